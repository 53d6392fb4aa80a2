/*
 * Implements the "Enter First Simplex" dialog. It shows a grid with two header rows (names, units)
 * and one row per trial, one column per control variable, and a hidden text box wired as the
 * grid's cell editor. OK commits the cell being edited, then runs the checks of modFirstSimGrid in
 * a fixed order: all cells numbers, rounding, the mixture constraint (mixture projects only), then
 * degeneracy. Only when every check passes does it write the trials into the engine's current
 * simplex list and initialize the first simplex. Each handler runs inside Guard under its own
 * name, and resizing goes through FirstSimForm_Resize, which maps the current places in twips to
 * new ones.
 */
#include "frmFirstSim.h"

#include <QPushButton>
#include <QResizeEvent>

#include "EngineHost.h"
#include "EngineState.h"
#include "HelpService.h"
#include "OptimizeHooks.h"
#include "ProjDefEntry.h"
#include "QxError.h"
#include "QxFlexGrid.h"
#include "QxText.h"
#include "QxTextBox.h"
#include "modFirstSimGrid.h"
#include "modFlexGridMisc.h"
#include "modMessage.h"

namespace quendrix {

namespace {
// The inner size in twips that the constructor gives the dialog once Load has filled the grid; the
// buttons keep the given size.
constexpr double kInnerWidth = 8985, kInnerHeight = 6330;
constexpr double kButtonWidth = 1095, kButtonHeight = 375;

// Converts pixel geometry back to twips, so Layout reports places in the unit FirstSimForm_Resize
// works in.
TwipsRect PlaceOf(const QWidget* w) {
    const QRect g = w->geometry();
    return {PixelsToTwipsX(g.x()), PixelsToTwipsY(g.y()), PixelsToTwipsX(g.width()), PixelsToTwipsY(g.height())};
}
}  // namespace

// Worked example: with W 8985, H 6330 and 1095 x 375 buttons, Help.Left is 8985-1095-90 = 7800,
// Cancel.Left 7800-1095-315 = 6390, OK.Left 6390-1095-105 = 5190, every button Top 6330-375-90 =
// 5865, and the grid height 6330-375-180 = 5775; the button places are computed even when W or H
// is not above 0.
FirstSimLayout FirstSimForm_Resize(const FirstSimLayout& current, double W, double H) {
    FirstSimLayout l = current;
    if (W > 0) l.Grid.Width = W;
    // The grid leaves room below it for the OK button's height plus 180 twips.
    const double gridHeight = H - l.OK.Height - 180;
    if (gridHeight > 0) l.Grid.Height = gridHeight;
    l.Help.Left = W - l.Help.Width - 90;
    l.Cancel.Left = l.Help.Left - l.Cancel.Width - 315;
    l.OK.Left = l.Cancel.Left - l.OK.Width - 105;
    for (TwipsRect* b : {&l.OK, &l.Cancel, &l.Help}) b->Top = H - b->Height - 90;
    return l;
}

frmFirstSim::frmFirstSim(QWidget* parent) : QxModalDialog(parent) {
    setWindowTitle(QStringLiteral("Enter First Simplex"));
    setSizeGripEnabled(true);
    msgFirstSim = new QxFlexGrid(this);
    msgFirstSim->setObjectName(QStringLiteral("msgFirstSim"));
    txtFirstSim = new QxTextBox(this);
    txtFirstSim->setObjectName(QStringLiteral("txtFirstSim"));
    // The editor starts frameless, hidden and about one cell in size; WireCellEditor ties it to
    // the grid.
    txtFirstSim->setFrame(false);
    txtFirstSim->resize(TwipsToPixelsX(975), TwipsToPixelsY(285));
    txtFirstSim->hide();
    cmdFirstSimOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdFirstSimCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdFirstSimHelp = new QPushButton(QStringLiteral("&Help"), this);
    SetGeometryTwips(msgFirstSim, {0, 0, 9015, 5775});
    SetGeometryTwips(cmdFirstSimOK, {5160, 5880, kButtonWidth, kButtonHeight});
    SetGeometryTwips(cmdFirstSimCancel, {6360, 5880, kButtonWidth, kButtonHeight});
    SetGeometryTwips(cmdFirstSimHelp, {7800, 5880, kButtonWidth, kButtonHeight});
    setTabOrder(msgFirstSim, cmdFirstSimOK);
    setTabOrder(cmdFirstSimOK, cmdFirstSimCancel);
    setTabOrder(cmdFirstSimCancel, cmdFirstSimHelp);

    CellEditorWiring wiring;
    // Every cell gets the same key mode, signed reals.
    wiring.Mode = [] { return static_cast<int32_t>(KeyValidSignedReal); };
    WireCellEditor(*msgFirstSim, *txtFirstSim, wiring);
    connect(cmdFirstSimOK, &QPushButton::clicked, this, [this] { cmdFirstSimOK_Click(); });
    connect(cmdFirstSimCancel, &QPushButton::clicked, this, [this] { cmdFirstSimCancel_Click(); });
    connect(cmdFirstSimHelp, &QPushButton::clicked, this, [this] { cmdFirstSimHelp_Click(); });
    // The dialog's cancel action runs the Cancel button's handler, so both paths set the status
    // message and unload.
    SetCancelButton(cmdFirstSimCancel, [this] { cmdFirstSimCancel_Click(); });

    FirstSimForm_Load();
    ResizeTwips(this, kInnerWidth, kInnerHeight);
}

// Example: with SimplexDim 3 and three control variables the grid has 2+3+1 = 6 rows and 4
// columns, and the trial labels run "Trial 1" to "Trial 4"; the current cell is the first setting
// cell.
void frmFirstSim::FirstSimForm_Load() {
    Guard("FirstSimForm_Load", [&] {
        HelpContextID = 0;
        QxFlexGrid& g = *msgFirstSim;
        g.SetRows(2 + Eng.SimplexDim + 1);
        g.SetCols(1 + Eng.NoOfCVar);
        g.SetFixedRows(2);
        g.SetFixedCols(1);
        g.SetBackColor(QColor(255, 255, 255));
        for (int32_t j = 0; j <= Eng.NoOfCVar - 1; ++j) {
            g.SetTextMatrix(0, j + 1, QString::fromStdString(Eng.CVarInfoList[j].Name));
            g.SetTextMatrix(1, j + 1, QString::fromStdString(Eng.CVarInfoList[j].Unit));
        }
        for (int32_t i = 0; i <= Eng.SimplexDim; ++i)
            g.SetTextMatrix(i + 2, 0, QStringLiteral("Trial ") + QString::number(i + 1));
        g.SetCurrentCell(2, 1);
    });
}

// The order of the places follows the struct's fields: Grid, OK, Cancel, Help.
FirstSimLayout frmFirstSim::Layout() const {
    return {PlaceOf(msgFirstSim), PlaceOf(cmdFirstSimOK), PlaceOf(cmdFirstSimCancel), PlaceOf(cmdFirstSimHelp)};
}

void frmFirstSim::resizeEvent(QResizeEvent* e) {
    QxModalDialog::resizeEvent(e);
    Guard("FirstSimForm_Resize", [&] {
        const FirstSimLayout l =
            FirstSimForm_Resize(Layout(), PixelsToTwipsX(e->size().width()), PixelsToTwipsY(e->size().height()));
        SetGeometryTwips(msgFirstSim, l.Grid);
        SetGeometryTwips(cmdFirstSimOK, l.OK);
        SetGeometryTwips(cmdFirstSimCancel, l.Cancel);
        SetGeometryTwips(cmdFirstSimHelp, l.Help);
    });
}

// ok starts false, so the caller sees true only when the check ran to its end and passed.
bool frmFirstSim::AllFirstSimValSet() {
    bool ok = false;
    Guard("AllFirstSimValSet", [&] { ok = AllSettingCellsNumbers(*msgFirstSim); });
    return ok;
}

void frmFirstSim::RoundFirstSimValues() {
    Guard("RoundFirstSimValues", [&] { RoundSettingCells(*msgFirstSim); });
}

int32_t frmFirstSim::CheckUserDefFirstSimMixConstraint() {
    int32_t result = 0;
    Guard("CheckUserDefFirstSimMixConstraint", [&] { result = CheckSettingRowsMixture(*msgFirstSim); });
    return result;
}

bool frmFirstSim::CheckFirstSimDet() {
    bool reenter = false;
    Guard("CheckFirstSimDet", [&] { reenter = AskReenterDegenerateSimplex(*msgFirstSim); });
    return reenter;
}

// Builds SimplexDim+1 unevaluated first-simplex trials straight from the grid. Trial i gets
// TrackNo i and TrialNo text i+1. The variable arrays are dimensioned by the slot count, but only
// the first NoOfCVar get a value and status 1. RvarVal is sized but left unset. Example: k = 3
// gives trials "1" to "4", LastTrackNo 3 and LastTrialNo "4".
void frmFirstSim::PutManSimToCurrSimList() {
    Guard("PutManSimToCurrSimList", [&] {
        const int32_t k = Eng.SimplexDim;
        const int32_t slotCount = Eng.ProjStatus.NoOfCVarSlots;
        DynList<TrialRec> sim(k + 1);
        for (int32_t i = 0; i <= k; ++i) {
            TrialRec& v = sim[i];
            v.Evaluated = 0;
            v.InSimplex = 1;
            v.TrackNo = i;
            v.CommentIndex = -1;
            v.TrialNo = IntToText(i + 1);
            v.TrialType = TrialTypeF;
            v.TimesRet = 0;
            v.CVarStatus.ReDim(slotCount - 1);
            v.CVarVal.ReDim(slotCount - 1);
            for (int32_t j = 0; j <= Eng.NoOfCVar - 1; ++j) {
                v.CVarVal[j] = SettingValue(*msgFirstSim, i, j);
                v.CVarStatus[j] = 1;
            }
            v.RVarVal.ReDim(Eng.NoOfRVar - 1);
        }
        Eng.CurrSimList = sim;
        Eng.CurrTrialInfo.LastTrackNo = k;
        Eng.CurrTrialInfo.LastTrialNo = IntToText(k + 1);
        Eng.ProjStatus.LastNumTrialNo = Eng.CurrTrialInfo.LastTrialNo.Text();
    });
}

void frmFirstSim::cmdFirstSimOK_Click() {
    Guard("cmdFirstSimOK_Click", [&] {
        // The text still in the editor must reach the grid before the checks read it.
        FlexGridLeaveCell(*msgFirstSim, *txtFirstSim);
        if (!AllFirstSimValSet()) return;
        // The tests judge the values that will be stored: rounded to each
        // variable's decimals, as the grid now shows them.
        RoundFirstSimValues();
        // On a mixture failure the dialog stays open with status message 100, so the user can
        // correct the row.
        if (Eng.ProjStatus.MixtureProject == -1 && CheckUserDefFirstSimMixConstraint() == 1) {
            SetMainStatusBarMessage(100);
            return;
        }
        // True means the user chose to re-enter a degenerate simplex, so the dialog stays open.
        if (CheckFirstSimDet()) return;
        // The engine state is written only after every check has passed.
        hide();
        PutManSimToCurrSimList();
        CallInitializeFirstSimplex();
        Host().SetMCStatus(MCProjectInitialized, 0);
        SetMainStatusBarMessage(7);
        Unload();
    });
}

void frmFirstSim::cmdFirstSimCancel_Click() {
    Guard("cmdFirstSimCancel_Click", [&] {
        // Nothing was initialized: the next step is what it was.
        SetMainStatusBarMessage(NextStepStatusCode());
        Unload();
    });
}

void frmFirstSim::cmdFirstSimHelp_Click() {
    Guard("cmdFirstSimHelp_Click", [&] { ShowHelpContext(0); });
}

// The constructor has already loaded the grid; exec blocks until the dialog is closed.
void ShowFirstSimDialog(QWidget* mainWindow) {
    Guard("ShowFirstSimDialog", [&] {
        frmFirstSim dlg(mainWindow);
        dlg.exec();
    });
}

}  // namespace quendrix
