/*
 * Runs the modal Toolbars dialog, whose check boxes preview the toolbar settings live and commit
 * them to Shl's flags only on OK. Each box's toggled signal calls its click handler, which changes
 * the main window's toolbar at once through MainForm, SwitchButtons or SwichTooltip. OK stores the
 * boxes in Shl as -1/0 flags, while Cancel and Esc re-apply whatever the flags hold.
 */
#include "frmDiaToolbars.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include "QxError.h"
#include "ShellState.h"
#include "frmMain.h"

namespace quendrix {

namespace {
// The tooltips the dialog gives the 19 buttons, in toolbar order.
constexpr const char* kTooltips[frmMain::NoOfToolbarEntries] = {
    "New Project",         "Open Project File",      "Save Project File", "Print",
    "Cut",                 "Copy",                   "Paste",             "Insert Comment",
    "Initialize Optimization", "Calculate New Trial", "Enter Respoonse",  "Project Information",
    "Response Variables",  "1D Chart",               "2D Chart",          "View Database",
    "View Current Trial(s)", "View Chart",           "Quendrix Help",
};

// Gives -1 for a checked box and 0 for an unchecked one, the flag convention that the load and
// Cancel steps test with == -1.
int16_t Flag(const QCheckBox* box) { return box->isChecked() ? -1 : 0; }
}  // namespace

frmDiaToolbars::frmDiaToolbars(QWidget* parent) : QDialog(parent) {
    setObjectName("frmDiaToolbars");
    setWindowTitle("Toolbars");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    fraToolbars = new QGroupBox("Toolbars", this);
    fraToolbars->setObjectName("fraToolbars");
    chkQNToolbar = new QCheckBox("&Quendrix", fraToolbars);
    chkQNToolbar->setObjectName("chkQNToolbar");
    (new QVBoxLayout(fraToolbars))->addWidget(chkQNToolbar);
    fraTlbOptions = new QGroupBox("Options", this);
    fraTlbOptions->setObjectName("fraTlbOptions");
    chkLargeButt = new QCheckBox("&Large Buttons", fraTlbOptions);
    chkLargeButt->setObjectName("chkLargeButt");
    chkTooltips = new QCheckBox("&Show Tooltips", fraTlbOptions);
    chkTooltips->setObjectName("chkTooltips");
    auto* opts = new QVBoxLayout(fraTlbOptions);
    opts->addWidget(chkLargeButt);
    opts->addWidget(chkTooltips);
    cmdToolbarsOK = new QPushButton("&OK", this);
    cmdToolbarsOK->setObjectName("cmdToolbarsOK");
    cmdToolbarsOK->setDefault(true);
    cmdToolbarsCancel = new QPushButton("&Cancel", this);
    cmdToolbarsCancel->setObjectName("cmdToolbarsCancel");
    // A change of a box, by the user or by the program, is its click.
    connect(chkQNToolbar, &QCheckBox::toggled, this, [this] { chkQNToolbar_Click(); });
    connect(chkLargeButt, &QCheckBox::toggled, this, [this] { chkLargeButt_Click(); });
    connect(chkTooltips, &QCheckBox::toggled, this, [this] { chkTooltips_Click(); });
    connect(cmdToolbarsOK, &QPushButton::clicked, this, [this] { cmdToolbarsOK_Click(); });
    connect(cmdToolbarsCancel, &QPushButton::clicked, this, [this] { cmdToolbarsCancel_Click(); });
    auto* left = new QVBoxLayout;
    left->addWidget(fraToolbars);
    left->addWidget(fraTlbOptions);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdToolbarsOK);
    buttons->addWidget(cmdToolbarsCancel);
    buttons->addStretch();
    auto* lay = new QHBoxLayout(this);
    lay->addLayout(left);
    lay->addLayout(buttons);
    lay->setSizeConstraint(QLayout::SetFixedSize);
    DiaToolbarsForm_Load();
}

void frmDiaToolbars::DiaToolbarsForm_Load() {
    Guard("DiaToolbarsForm_Load", [this] {
        // A box starts unchecked, so only a flag of -1 checks it and fires its click; a flag of 0,
        // or any other value, leaves the box off and applies nothing.
        if (Shl.ToolbarVisible == -1) chkQNToolbar->setChecked(true);
        if (Shl.LargeButtons == -1) chkLargeButt->setChecked(true);
        if (Shl.ShowTooltips == -1) chkTooltips->setChecked(true);
    });
}

void frmDiaToolbars::chkQNToolbar_Click() {
    Guard("chkQNToolbar_Click", [this] {
        // Without a main window, the box still changes but no toolbar is shown or hidden.
        if (frmMain* main = MainForm()) main->tlbMain->setVisible(chkQNToolbar->isChecked());
    });
}

void frmDiaToolbars::chkLargeButt_Click() {
    // A checked box asks for the large pictures (1), an unchecked box for the small ones (0).
    Guard("chkLargeButt_Click", [this] { SwitchButtons(chkLargeButt->isChecked() ? 1 : 0); });
}

void frmDiaToolbars::chkTooltips_Click() {
    Guard("chkTooltips_Click", [this] { SwichTooltip(chkTooltips->isChecked() ? 1 : 0); });
}

void frmDiaToolbars::cmdToolbarsOK_Click() {
    Guard("cmdToolbarsOK_Click", [this] {
        // The Shl flags change only here; until OK, every change is just a preview on the toolbar.
        Shl.ToolbarVisible = Flag(chkQNToolbar);
        Shl.LargeButtons = Flag(chkLargeButt);
        Shl.ShowTooltips = Flag(chkTooltips);
        done(QDialog::Accepted);
    });
}

void frmDiaToolbars::cmdToolbarsCancel_Click() {
    Guard("cmdToolbarsCancel_Click", [this] {
        // All three settings are re-applied from the flags, whichever boxes the user touched, so
        // the toolbar returns to its state before the dialog opened.
        if (frmMain* main = MainForm()) main->tlbMain->setVisible(Shl.ToolbarVisible == -1);
        SwitchButtons(Shl.LargeButtons == -1 ? 1 : 0);
        SwichTooltip(Shl.ShowTooltips == -1 ? 1 : 0);
        done(QDialog::Rejected);
    });
}

void frmDiaToolbars::reject() { cmdToolbarsCancel_Click(); }

void frmDiaToolbars::closeEvent(QCloseEvent* e) {
    e->accept();
    // Calls QDialog::done directly rather than reject(), so the reverting override is not run. The
    // previewed settings stay on the toolbar while the flags keep their old values.
    QDialog::done(QDialog::Rejected);
}

void frmDiaToolbars::SwitchButtons(int32_t size) {
    Guard("SwitchButtons", [&] {
        // Values other than 0 and 1 return without touching the toolbar.
        if (size != 0 && size != 1) return;
        if (frmMain* main = MainForm()) main->SetToolbarImageList(size);
    });
}

void frmDiaToolbars::SwichTooltip(int32_t lngToolTipState) {
    Guard("SwichTooltip", [&] {
        if (lngToolTipState != 0 && lngToolTipState != 1) return;
        frmMain* main = MainForm();
        if (!main) return;
        // Entries 0 to NoOfToolbarEntries-1 are mapped through ToolbarEntryButton to the keyed
        // buttons in toolbar order. A missing action raises a subscript error, and entries already
        // changed before it keep their new tooltip.
        for (int k = 0; k < frmMain::NoOfToolbarEntries; ++k) {
            QAction* button = main->ToolbarEntryButton(k);
            if (!button) RaiseError(ErrSubscript);
            // These texts come from this file's kTooltips, not from frmMain's start tooltips. For
            // some entries they differ: entry 13 here is "1D Chart", while at start it is "Chart
            // Variable vs. Trial".
            button->setToolTip(lngToolTipState == 1 ? QString::fromUtf8(kTooltips[k]) : QString());
        }
    });
}

void ShowToolbarsDialog(QWidget* owner) {
    // Stack-owned: exec blocks until the dialog is closed, and the dialog is destroyed on return.
    frmDiaToolbars dlg(owner);
    dlg.exec();
}

}  // namespace quendrix
