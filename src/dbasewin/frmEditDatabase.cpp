/*
 * Construction, loading and layout of the Edit Database dialog. The constructor builds a grid with
 * two header rows and one header column, a hidden text box wired as the cell editor, a Restart
 * check box and OK, Cancel and Help buttons, then loads. Loading sizes the grid to every trial and
 * column, writes headers and trial rows in the database window's layout, and marks read-only cells
 * light yellow, which the editor's MayEdit test reads back. The column indexes set here are the
 * ones OK's commit reads. Resizing keeps the buttons at the bottom right and stretches the grid.
 */
#include "frmEditDatabase.h"

#include <QCheckBox>
#include <QPushButton>
#include <QResizeEvent>

#include "DbaseWinEntry.h"
#include "EngineState.h"
#include "HelpService.h"
#include "QxError.h"
#include "QxFlexGrid.h"
#include "QxTextBox.h"
#include "ShellState.h"
#include "mdiDbase.h"
#include "modFlexGridMisc.h"
#include "modMessage.h"

namespace quendrix {

namespace {
// Inner size in twips, applied after loading.
constexpr double kInnerWidth = 8790, kInnerHeight = 6480;
// Given both to HelpContextID and to the Help button.
constexpr int32_t kHelpContext = 159;
// The name row and the unit row.
constexpr int32_t kFixedRows = 2;
const QColor kLightYellow(255, 255, 192);
const QColor kGrey(192, 192, 192);
const QColor kDarkGrey(128, 128, 128);

// The widget's place in its parent, pixels converted to twips.
TwipsRect PlaceOf(const QWidget* w) {
    const QRect g = w->geometry();
    return {PixelsToTwipsX(g.x()), PixelsToTwipsY(g.y()), PixelsToTwipsX(g.width()), PixelsToTwipsY(g.height())};
}
}  // namespace

// Both records carry TrackNo, the row of the newest trial.
const TrialRec& NewestProposedTrial() { return Eng.ProjStatus.ReEvPending != 0 ? Eng.ReEvTrial : Eng.EvTrial; }

// With W 8790, H 6480 and buttons 1095 x 375: grid height 5925, Help at 7605 (top 6015), Cancel
// 6195, OK 4995, Restart 3585 level with OK.
EditDbaseLayout EditDatabaseForm_Resize(const EditDbaseLayout& current, double W, double H) {
    EditDbaseLayout l = current;
    if (W > 0) l.Grid.Width = W;
    const double gridHeight = H - l.OK.Height - 180;
    if (gridHeight > 0) l.Grid.Height = gridHeight;
    l.Help.Left = W - l.Help.Width - 90;
    l.Help.Top = H - l.Help.Height - 90;
    l.Cancel.Left = l.Help.Left - l.Cancel.Width - 315;
    l.Cancel.Top = H - l.Cancel.Height - 90;
    l.OK.Left = l.Cancel.Left - l.OK.Width - 105;
    l.OK.Top = H - l.OK.Height - 90;
    l.Restart.Left = l.OK.Left - l.Restart.Width - 315;
    l.Restart.Top = l.OK.Top;
    return l;
}

frmEditDatabase::frmEditDatabase(QWidget* parent) : QxModalDialog(parent) {
    setObjectName(QStringLiteral("frmEditDatabase"));
    setWindowTitle(QStringLiteral("Edit Database"));
    setSizeGripEnabled(true);
    EscapeCancels = false;

    msgEditDbase = new QxFlexGrid(this);
    msgEditDbase->setObjectName(QStringLiteral("msgEditDbase"));
    txtEditDbase = new QxTextBox(this);
    txtEditDbase->setObjectName(QStringLiteral("txtEditDbase"));
    txtEditDbase->setFrame(false);
    txtEditDbase->hide();
    chkEditDbaseRestart = new QCheckBox(QStringLiteral("&Restart"), this);
    chkEditDbaseRestart->setObjectName(QStringLiteral("chkEditDbaseRestart"));
    cmdEditDbaseOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdEditDbaseOK->setObjectName(QStringLiteral("cmdEditDbaseOK"));
    cmdEditDbaseCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdEditDbaseCancel->setObjectName(QStringLiteral("cmdEditDbaseCancel"));
    cmdEditDbaseHelp = new QPushButton(QStringLiteral("&Help"), this);
    cmdEditDbaseHelp->setObjectName(QStringLiteral("cmdEditDbaseHelp"));
    SetGeometryTwips(msgEditDbase, {0, 0, 8415, 4575});
    SetGeometryTwips(txtEditDbase, {720, 1680, 975, 285});
    SetGeometryTwips(chkEditDbaseRestart, {1080, 5640, 1095, 255});
    SetGeometryTwips(cmdEditDbaseOK, {3960, 5640, 1215, 375});
    SetGeometryTwips(cmdEditDbaseCancel, {5400, 5640, 1215, 375});
    SetGeometryTwips(cmdEditDbaseHelp, {6960, 5640, 1215, 375});
    setTabOrder(msgEditDbase, chkEditDbaseRestart);
    setTabOrder(chkEditDbaseRestart, cmdEditDbaseOK);
    setTabOrder(cmdEditDbaseOK, cmdEditDbaseCancel);
    setTabOrder(cmdEditDbaseCancel, cmdEditDbaseHelp);

    // Grid colours: data cells in the window colours, read-only ones light
    // yellow; grey beyond the last cell.
    QxFlexGrid& g = *msgEditDbase;
    // Column 0 holds the trial number and stays fixed.
    g.SetFixedRows(kFixedRows);
    g.SetFixedCols(1);
    g.SetBackColor(palette().color(QPalette::Base));
    g.SetForeColor(palette().color(QPalette::Text));
    g.SetBackColorFixed(palette().color(QPalette::Button));
    g.SetForeColorFixed(palette().color(QPalette::ButtonText));
    QPalette pal = g.palette();
    pal.setColor(QPalette::Base, kGrey);
    g.setPalette(pal);

    CellEditorWiring wiring;
    // Every editable cell takes the same signed-real key mode.
    wiring.Mode = [] { return static_cast<int32_t>(KeyValidSignedReal); };
    // Light yellow is the only read-only mark; header cells are never edited.
    wiring.MayEdit = [this](int32_t r, int32_t c) {
        const QxFlexGrid& grid = *msgEditDbase;
        return r >= grid.FixedRows() && c >= grid.FixedCols() && !CellReadOnly(grid, r, c);
    };
    wiring.ReadOnlyKeyPress = [](int16_t& k) { k = KeyPressCCP(k); };
    WireCellEditor(*msgEditDbase, *txtEditDbase, wiring);
    connect(chkEditDbaseRestart, &QCheckBox::clicked, this, [this] { chkEditDbaseRestart_Click(); });
    connect(cmdEditDbaseOK, &QPushButton::clicked, this, [this] { cmdEditDbaseOK_Click(); });
    connect(cmdEditDbaseCancel, &QPushButton::clicked, this, [this] { cmdEditDbaseCancel_Click(); });
    connect(cmdEditDbaseHelp, &QPushButton::clicked, this, [this] { cmdEditDbaseHelp_Click(); });
    SetCancelButton(cmdEditDbaseCancel, [this] { cmdEditDbaseCancel_Click(); });

    // Load sets the buttons to 1095 x 375 before this resize, whose event places them through
    // EditDatabaseForm_Resize.
    EditDatabaseForm_Load();
    ResizeTwips(this, kInnerWidth, kInnerHeight);
}

// --- load ----------------------------------------------------------------

void frmEditDatabase::EditDatabaseForm_Load() {
    Guard("EditDatabaseForm_Load", [&] {
        HelpContextID = kHelpContext;
        // Restart starts off at every load.
        EditDbaseRestartWanted = 0;
        SetMainStatusBarMessage(12);
        SetupEditDbaseControlMeasures();
        QxFlexGrid& g = *msgEditDbase;
        // Redraw stays off while columns, headers, rows and colours are written; it comes back on
        // after the guarded block.
        g.SetRedraw(false);
        // With 3 slots and 2 responses: 10 columns, settings 1–3, responses 4–5, then Used,
        // Current, T Ret and Type at 6–9.
        g.SetCols(Eng.NoOfRVar + Eng.ProjStatus.NoOfCVarSlots + 5);
        // Two header rows and trials 0 through LastTrackNo: LastTrackNo 9 gives 12 rows.
        g.SetRows(Eng.CurrTrialInfo.LastTrackNo + 3);
        SetEditDbaseWinColIndex();
        LoadEditDbaseWinAllHeaders();
        LoadEditDbaseWinDbaseInfo();
        SetEditDbaseColor();
        AutoAdjustFlexGrid(g, -1);
        // The cursor starts on the first setting of the first trial.
        g.SetCurrentCell(g.FixedRows(), g.FixedCols());
    });
    msgEditDbase->SetRedraw(true);
}

// The buttons and the check box keep their positions and take 1095 x 375, which Layout() later
// reads back.
void frmEditDatabase::SetupEditDbaseControlMeasures() {
    Guard("SetupEditDbaseControlMeasures", [&] {
        for (QWidget* w : std::initializer_list<QWidget*>{cmdEditDbaseHelp, cmdEditDbaseCancel, cmdEditDbaseOK,
                                                          chkEditDbaseRestart}) {
            TwipsRect r = PlaceOf(w);
            r.Width = 1095;
            r.Height = 375;
            SetGeometryTwips(w, r);
        }
    });
}

// The trial number and the in-simplex mark share column 0; the rest follow the settings and
// responses in order.
void frmEditDatabase::SetEditDbaseWinColIndex() {
    Guard("SetEditDbaseWinColIndex", [&] {
        const int32_t noOfSlots = Eng.ProjStatus.NoOfCVarSlots;
        EditDbaseColInSimplex = 0;
        EditDbaseColTrialNo = 0;
        EditDbaseColFirstCVar = 1;
        EditDbaseColFirstRVar = noOfSlots + 1;
        EditDbaseColUsedMemb = noOfSlots + Eng.NoOfRVar + 1;
        EditDbaseColCurrMemb = EditDbaseColUsedMemb + 1;
        EditDbaseColTRet = EditDbaseColUsedMemb + 2;
        EditDbaseColType = EditDbaseColUsedMemb + 3;
    });
}

void frmEditDatabase::LoadEditDbaseWinAllHeaders() {
    Guard("LoadEditDbaseWinAllHeaders", [&] {
        QxFlexGrid& g = *msgEditDbase;
        g.SetTextMatrix(0, EditDbaseColTrialNo, QStringLiteral("Trial No"));
        g.SetTextMatrix(0, EditDbaseColUsedMemb, QStringLiteral("Used Membership"));
        g.SetTextMatrix(0, EditDbaseColCurrMemb, QStringLiteral("Current Membership"));
        g.SetTextMatrix(0, EditDbaseColTRet, QStringLiteral("T Ret"));
        g.SetTextMatrix(0, EditDbaseColType, QStringLiteral("Type"));
        // Slots not in use keep their columns, with names and units in dark grey.
        for (int32_t s = 0; s < Eng.ProjStatus.NoOfCVarSlots; ++s) {
            const int32_t c = EditDbaseColFirstCVar + s;
            const QColor colour = Eng.ProjStatus.CVarInUse[s] == 1 ? QColor(Qt::black) : kDarkGrey;
            for (int32_t r = 0; r <= 1; ++r) g.SetCellForeColorAt(r, c, colour);
            g.SetTextMatrix(0, c, QString::fromStdString(Eng.CVarInfoList[s].Name));
            g.SetTextMatrix(1, c, QString::fromStdString(Eng.CVarInfoList[s].Unit));
        }
        for (int32_t j = 0; j < Eng.NoOfRVar; ++j) {
            g.SetTextMatrix(0, EditDbaseColFirstRVar + j, QString::fromStdString(Eng.RVarInfoList[j].Name));
            g.SetTextMatrix(1, EditDbaseColFirstRVar + j, QString::fromStdString(Eng.RVarInfoList[j].Unit));
        }
    });
}

void frmEditDatabase::LoadEditDbaseWinDbaseInfo() {
    Guard("LoadEditDbaseWinDbaseInfo", [&] {
        const DbaseGridCols cols{EditDbaseColInSimplex, EditDbaseColTrialNo, EditDbaseColFirstCVar,
                                 EditDbaseColFirstRVar, EditDbaseColUsedMemb, EditDbaseColCurrMemb,
                                 EditDbaseColTRet,      EditDbaseColType};
        // One row per trial, 0 through LastTrackNo inclusive, matching the rows set at load.
        for (int32_t t = 0; t <= Eng.CurrTrialInfo.LastTrackNo; ++t) WriteDbaseTrialRow(*msgEditDbase, cols, t);
    });
}

void frmEditDatabase::SetEditDbaseColor() {
    Guard("SetEditDbaseColor", [&] {
        QxFlexGrid& g = *msgEditDbase;
        // Every data row; r2 is the last, the newest trial's.
        const int32_t r1 = g.FixedRows(), r2 = g.Rows() - 1;
        // Memberships, T Ret and Type are read-only for every trial.
        for (int32_t c : {EditDbaseColUsedMemb, EditDbaseColCurrMemb, EditDbaseColTRet, EditDbaseColType})
            SetMsgItemColor(g, 1, kLightYellow, r1, r2, c, c);
        // The newest trial without responses cannot be edited.
        if (NewestProposedTrial().Evaluated == 0) SetMsgItemColor(g, 1, kLightYellow, r2, r2, g.FixedCols(), g.Cols() - 1);
    });
}

// --- events ----------------------------------------------------------------

void frmEditDatabase::chkEditDbaseRestart_Click() {
    Guard("chkEditDbaseRestart_Click", [&] {
        // OK restarts the current simplex only for -1.
        EditDbaseRestartWanted = chkEditDbaseRestart->isChecked() ? -1 : 0;
    });
}

void frmEditDatabase::cmdEditDbaseCancel_Click() {
    Guard("cmdEditDbaseCancel_Click", [&] {
        // Nothing was written back, so closing drops every grid edit.
        SetMainStatusBarMessage(100);
        Unload();
    });
}

void frmEditDatabase::cmdEditDbaseHelp_Click() {
    Guard("cmdEditDbaseHelp_Click", [&] { ShowHelpContext(kHelpContext); });
}

// In the order of EditDbaseLayout's fields: grid, Restart, OK, Cancel, Help.
EditDbaseLayout frmEditDatabase::Layout() const {
    return {PlaceOf(msgEditDbase), PlaceOf(chkEditDbaseRestart), PlaceOf(cmdEditDbaseOK), PlaceOf(cmdEditDbaseCancel),
            PlaceOf(cmdEditDbaseHelp)};
}

// The base class handles the event first; the new size goes to the layout in twips.
void frmEditDatabase::resizeEvent(QResizeEvent* e) {
    QxModalDialog::resizeEvent(e);
    Guard("EditDatabaseForm_Resize", [&] {
        const EditDbaseLayout l =
            EditDatabaseForm_Resize(Layout(), PixelsToTwipsX(e->size().width()), PixelsToTwipsY(e->size().height()));
        SetGeometryTwips(msgEditDbase, l.Grid);
        SetGeometryTwips(chkEditDbaseRestart, l.Restart);
        SetGeometryTwips(cmdEditDbaseOK, l.OK);
        SetGeometryTwips(cmdEditDbaseCancel, l.Cancel);
        SetGeometryTwips(cmdEditDbaseHelp, l.Help);
    });
}

// A fresh dialog each time, loaded from the current database; exec blocks until it unloads.
void ShowEditDatabaseDialog(QWidget* owner) {
    Guard("mnuEditEditDatabase_Click", [&] {
        frmEditDatabase dlg(owner);
        dlg.exec();
    });
}

}  // namespace quendrix
