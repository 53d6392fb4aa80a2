/*
 * Builds the modeless Arrange Windows dialog and turns the user's choice into an arrange code.
 * Each radio button's toggle calls optArrange_Click, which maps the option's index through
 * kArrangeCode into mlngArrangeMode. OK hands that code to ArrangeMdiWindows and closes the
 * dialog; Cancel and Esc close it without arranging. Every handler runs its body inside Guard
 * under its own name.
 */
#include "frmDiaArrange.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "QxError.h"
#include "modMdiWinMisc.h"

namespace quendrix {

namespace {
// Arrange code of option i: Horizontal 1, Vertical 2, Cascade 0.
constexpr int32_t kArrangeCode[3] = {1, 2, 0};
}  // namespace

// ArrangeForm_Load runs last, after the toggled connections exist, so checking option 0 there
// already goes through optArrange_Click(0) and sets the mode to 1.
frmDiaArrange::frmDiaArrange(QWidget* parent) : QDialog(parent) {
    setObjectName("frmDiaArrange");
    setWindowTitle("Arrange Windows");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(false);
    fraArrange = new QGroupBox("Arrange", this);
    fraArrange->setObjectName("fraArrange");
    auto* options = new QVBoxLayout(fraArrange);
    const char* captions[3] = {"&Horizontal", "&Vertical", "C&ascade"};
    for (int i = 0; i < 3; ++i) {
        optArrange[i] = new QRadioButton(captions[i], fraArrange);
        optArrange[i]->setObjectName(QString("optArrange%1").arg(i));
        options->addWidget(optArrange[i]);
        // Selected by the user or by the program, as the option's click.
        connect(optArrange[i], &QRadioButton::toggled, this, [this, i](bool on) {
            // Only the option being switched on sets the mode. The radio buttons share one parent
            // and are exclusive, so the option switched off in the same change also emits toggled,
            // and that emission is ignored here.
            if (on) optArrange_Click(i);
        });
    }
    cmdArrangeOK = new QPushButton("&OK", this);
    cmdArrangeOK->setObjectName("cmdArrangeOK");
    cmdArrangeOK->setDefault(true);
    cmdArrangeCancel = new QPushButton("&Cancel", this);
    cmdArrangeCancel->setObjectName("cmdArrangeCancel");
    connect(cmdArrangeOK, &QPushButton::clicked, this, [this] { cmdArrangeOK_Click(); });
    connect(cmdArrangeCancel, &QPushButton::clicked, this, [this] { cmdArrangeCancel_Click(); });
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdArrangeOK);
    buttons->addWidget(cmdArrangeCancel);
    buttons->addStretch();
    auto* lay = new QHBoxLayout(this);
    lay->addWidget(fraArrange);
    lay->addLayout(buttons);
    // The dialog's size follows the layout's size hint and cannot be changed by the user.
    lay->setSizeConstraint(QLayout::SetFixedSize);
    ArrangeForm_Load();
}

void frmDiaArrange::ArrangeForm_Load() {
    Guard("ArrangeForm_Load", [this] { optArrange[0]->setChecked(true); });
}

void frmDiaArrange::optArrange_Click(int index) {
    Guard("optArrange_Click", [&] {
        // An index outside 0..2 is raised as a subscript error before kArrangeCode is read; for
        // example, index 2 (Cascade) gives code 0.
        if (index < 0 || index > 2) RaiseError(ErrSubscript);
        mlngArrangeMode = kArrangeCode[index];
    });
}

void frmDiaArrange::cmdArrangeOK_Click() {
    Guard("cmdArrangeOK_Click", [this] {
        // The windows are arranged only here, with the code of the last option chosen; clicking
        // options before OK moves nothing.
        ArrangeMdiWindows(mlngArrangeMode);
        done(QDialog::Accepted);
    });
}

void frmDiaArrange::cmdArrangeCancel_Click() {
    Guard("cmdArrangeCancel_Click", [this] { done(QDialog::Rejected); });
}

void frmDiaArrange::reject() { cmdArrangeCancel_Click(); }

// Returns at once after showing the dialog. Because of WA_DeleteOnClose, the dialog deletes itself
// when closed, so the returned pointer is valid only while it is open.
frmDiaArrange* ShowArrangeDialog(QWidget* owner) {
    auto* dlg = new frmDiaArrange(owner);
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    // adjustSize comes first so that width() and height() below are the laid-out size. For
    // example, an owner frame centred at (450, 325) and a 300x150 dialog give a top-left of (300,
    // 250).
    dlg->adjustSize();
    if (owner) {
        const QRect frame = owner->frameGeometry();
        dlg->move(frame.center() - QPoint(dlg->width() / 2, dlg->height() / 2));
    }
    dlg->show();
    dlg->raise();
    dlg->activateWindow();
    return dlg;
}

}  // namespace quendrix
