/*
 * Dialog that shows the trials of the first simplex in two grids: control-variable settings on one
 * tab and responses on the other. Loading fills both grids from Eng.CurrSimList. User Def switches
 * the settings grid into an edit mode, and Done leaves that mode only after the edited settings
 * pass the number, rounding, degeneracy and mixture checks. OK validates every response cell,
 * writes the responses (and the settings, if a user-defined simplex is pending) back into the
 * engine lists, then computes memberships and stores the simplex as one all-or-nothing step.
 * Layout is computed in twips from the current widget rectangles on every resize.
 */
#include "frmDiaFirstVert.h"

#include <QApplication>
#include <QFont>
#include <QPushButton>
#include <QResizeEvent>
#include <QTabWidget>

#include "EngineHost.h"
#include "EngineState.h"
#include "HelpService.h"
#include "ProjDefEntry.h"
#include "QxError.h"
#include "QxFlexGrid.h"
#include "QxHourglass.h"
#include "QxText.h"
#include "QxTextBox.h"
#include "modCalcResp.h"
#include "modDbase.h"
#include "modFirstSimGrid.h"
#include "modFlexGridMisc.h"
#include "modMessage.h"
#include "modOptimizeSteps.h"
#include "modRounding.h"
#include "modStepUndo.h"
#include "modTests.h"

namespace quendrix {

namespace {

// Client size in twips that the constructor gives the dialog.
constexpr double kInnerWidth = 8985, kInnerHeight = 6330;
constexpr double kButtonWidth = 1095, kButtonHeight = 375;
// Background of the settings cells outside the edit mode; they turn white while editing.
const QColor kReadOnlyBack(255, 255, 192);
const QColor kWhite(255, 255, 255);

// Rectangle of `w` in the coordinates of `in`, converted to twips, so that every rectangle
// FirstVertForm_Resize works on shares one origin.
TwipsRect PlaceIn(const QWidget* w, const QWidget* in) {
    const QPoint p = w->mapTo(in, QPoint(0, 0));
    return {PixelsToTwipsX(p.x()), PixelsToTwipsY(p.y()), PixelsToTwipsX(w->width()), PixelsToTwipsY(w->height())};
}

// A response cell: a number, or "--" for a trial impossible to perform.
bool IsNoValue(const QString& t) { return t == QLatin1String(NoValueText); }

}  // namespace

// Buttons are laid out right to left from the right edge, all 90 twips above the bottom edge. With
// W=8985, H=6330 and 1095x375 buttons: Help.Left=7800, Imposs=6390, UserDef=5190, Cancel=3885,
// OK=2685, every Top=5865. The tab then gets Width 8985 and Height 5775, and the grid gets Width
// 8805 and Height 5055. A non-positive tab or grid height keeps the current one.
FirstVertLayout FirstVertForm_Resize(const FirstVertLayout& current, double W, double H) {
    FirstVertLayout l = current;
    l.Help.Left = W - l.Help.Width - 90;
    l.Imposs.Left = l.Help.Left - l.Imposs.Width - 315;
    l.UserDef.Left = l.Imposs.Left - l.UserDef.Width - 105;
    l.Cancel.Left = l.UserDef.Left - l.Cancel.Width - 210;
    l.OK.Left = l.Cancel.Left - l.OK.Width - 105;
    for (TwipsRect* b : {&l.Help, &l.Imposs, &l.UserDef, &l.Cancel, &l.OK}) b->Top = H - b->Height - 90;
    l.Tab.Width = W;
    const double tabHeight = H - l.Help.Height - 180;
    if (tabHeight > 0) l.Tab.Height = tabHeight;
    l.Grid.Left = l.Tab.Left + 90;
    l.Grid.Top = l.Tab.Top + 540;
    l.Grid.Width = l.Tab.Width - 180 > 0 ? l.Tab.Width - 180 : 0;
    const double gridHeight = l.Tab.Height - 720;
    if (gridHeight > 0) l.Grid.Height = gridHeight;
    return l;
}

// Controls must exist before the load fills them; the size is set last, once the grids hold their
// content.
frmDiaFirstVert::frmDiaFirstVert(QWidget* parent) : QxModalDialog(parent) {
    setWindowTitle(QStringLiteral("Trials in First Simplex"));
    setSizeGripEnabled(true);
    BuildControls();
    FirstVertForm_Load();
    ResizeTwips(this, kInnerWidth, kInnerHeight);
}

void frmDiaFirstVert::BuildControls() {
    sstbFirstVert = new QTabWidget(this);
    sstbFirstVert->setObjectName(QStringLiteral("sstbFirstVert"));
    // The tab widget takes ownership of both pages through addTab.
    QWidget* pages[2] = {new QWidget, new QWidget};
    sstbFirstVert->addTab(pages[0], QStringLiteral("Co&ntrol Variables"));
    sstbFirstVert->addTab(pages[1], QStringLiteral("&Response Variables"));
    QFont editorFont(QStringLiteral("Arial"));
    editorFont.setPointSizeF(8.25);
    // Each page gets its grid plus a hidden, frameless editor with the shared font; both are
    // children of the page, not of the dialog.
    auto makeGrid = [&](QWidget* page, QxFlexGrid*& grid, QxTextBox*& editor, const char* g, const char* t) {
        grid = new QxFlexGrid(page);
        grid->setObjectName(QLatin1String(g));
        editor = new QxTextBox(page);
        editor->setObjectName(QLatin1String(t));
        editor->setFrame(false);
        editor->setFont(editorFont);
        editor->hide();
    };
    makeGrid(pages[0], msgFirstVertCVar, txtFirstVertCVar, "msgFirstVertCVar", "txtFirstVertCVar");
    makeGrid(pages[1], msgFirstVertRVar, txtFirstVertRVar, "msgFirstVertRVar", "txtFirstVertRVar");
    // Page resizes, moves and shows reach eventFilter, which re-places the grids inside their
    // pages.
    for (QWidget* page : pages) page->installEventFilter(this);

    cmdFirstVertOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdFirstVertCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdFirstVertUserDef = new QPushButton(QStringLiteral("&User Def"), this);
    cmdFirstVertImposs = new QPushButton(QStringLiteral("&Impossible"), this);
    cmdFirstVertHelp = new QPushButton(QStringLiteral("&Help"), this);
    for (QPushButton* b : {cmdFirstVertOK, cmdFirstVertCancel, cmdFirstVertUserDef, cmdFirstVertImposs, cmdFirstVertHelp})
        b->resize(TwipsToPixelsX(kButtonWidth), TwipsToPixelsY(kButtonHeight));
    setTabOrder(sstbFirstVert, cmdFirstVertOK);
    setTabOrder(cmdFirstVertOK, cmdFirstVertCancel);
    setTabOrder(cmdFirstVertCancel, cmdFirstVertUserDef);
    setTabOrder(cmdFirstVertUserDef, cmdFirstVertImposs);
    setTabOrder(cmdFirstVertImposs, cmdFirstVertHelp);

    // Settings: editable only in the edit mode; outside it only Copy acts.
    CellEditorWiring cvar;
    cvar.Mode = [] { return static_cast<int32_t>(KeyValidSignedReal); };
    // Settings cells accept edits only while the edit mode is on (mblnUserDefMode == -1).
    cvar.MayEdit = [this](int32_t, int32_t) { return mblnUserDefMode == -1; };
    cvar.ReadOnlyKeyPress = [this](int16_t& k) {
        // Key codes 24 and 22 on a read-only cell are swallowed with a beep. Every other key goes
        // through KeyPressCCP.
        if ((k == 24 || k == 22) && CurrentCellReadOnly(*msgFirstVertCVar)) {
            Host().Beep();
            k = 0;
            return;
        }
        k = KeyPressCCP(k);
    };
    // The settings are written back only by the LeaveCell connection below, and only in the edit
    // mode, so leaving a cell outside it changes nothing.
    cvar.LeaveCellWritesBack = false;
    WireCellEditor(*msgFirstVertCVar, *txtFirstVertCVar, cvar);
    connect(msgFirstVertCVar, &QxFlexGrid::LeaveCell, this, [this] {
        if (mblnUserDefMode == -1) FlexGridLeaveCell(*msgFirstVertCVar, *txtFirstVertCVar);
    });
    // Every key that reaches the settings or their editor in the edit mode counts as an edit.
    auto edited = [this] {
        if (mblnUserDefMode == -1) mblnCVarEdited = -1;
    };
    connect(msgFirstVertCVar, &QxFlexGrid::KeyPress, this, [edited](int16_t&) { edited(); });
    connect(msgFirstVertCVar, &QxFlexGrid::KeyDown, this, [edited](int16_t&, int16_t) { edited(); });
    connect(txtFirstVertCVar, &QxTextBox::KeyDown, this, [edited](int16_t&, int16_t) { edited(); });
    connect(txtFirstVertCVar, &QxTextBox::KeyPress, this, [edited](int16_t&) { edited(); });

    // The response grid gets only the signed-real key mode; none of the settings grid's edit-mode
    // restrictions apply to it.
    CellEditorWiring rvar;
    rvar.Mode = [] { return static_cast<int32_t>(KeyValidSignedReal); };
    WireCellEditor(*msgFirstVertRVar, *txtFirstVertRVar, rvar);

    // A tab change raises the shown grid and its editor (sstbFirstVert_Click).
    connect(sstbFirstVert, &QTabWidget::currentChanged, this, [this] { sstbFirstVert_Click(); });
    connect(cmdFirstVertOK, &QPushButton::clicked, this, [this] { cmdFirstVertOK_Click(); });
    connect(cmdFirstVertCancel, &QPushButton::clicked, this, [this] { cmdFirstVertCancel_Click(); });
    connect(cmdFirstVertUserDef, &QPushButton::clicked, this, [this] { cmdFirstVertUserDef_Click(); });
    connect(cmdFirstVertImposs, &QPushButton::clicked, this, [this] { cmdFirstVertImposs_Click(); });
    connect(cmdFirstVertHelp, &QPushButton::clicked, this, [this] { cmdFirstVertHelp_Click(); });
    SetCancelButton(cmdFirstVertCancel, [this] { cmdFirstVertCancel_Click(); });
}

// ---------------------------------------------------------------------------
// Load

void frmDiaFirstVert::FirstVertForm_Load() {
    // Shows the busy cursor for as long as this object lives, which covers the whole load.
    Hourglass hourglass;
    Guard("FirstVertForm_Load", [&] {
        HelpContextID = 72;
        // Opens outside the edit mode, with no user-defined simplex pending.
        mblnUserDefSimplex = 0;
        mblnUserDefMode = 0;
        LoadMsgFirstVertCVar();
        LoadMsgFirstVertRVar();
    });
}

namespace {
// Rows, columns, names, units and trial labels of a first-simplex grid.
void ShapeTrialGrid(QxFlexGrid& g, int32_t vars, const std::function<const std::string&(int32_t)>& name,
                    const std::function<const std::string&(int32_t)>& unit) {
    // Two fixed header rows (names, units) plus one row per trial. With SimplexDim=3 that is 6
    // rows, with trials 1 to 4 in rows 2 to 5; column 0 holds the trial labels.
    g.SetRows(Eng.SimplexDim + 3);
    g.SetCols(vars + 1);
    g.SetFixedRows(2);
    g.SetFixedCols(1);
    for (int32_t j = 0; j < vars; ++j) {
        g.SetTextMatrix(0, j + 1, QString::fromStdString(name(j)));
        g.SetTextMatrix(1, j + 1, QString::fromStdString(unit(j)));
    }
    for (int32_t i = 0; i <= Eng.SimplexDim; ++i)
        g.SetTextMatrix(i + 2, 0, QStringLiteral("Trial ") + QString::number(i + 1));
}
}  // namespace

void frmDiaFirstVert::LoadMsgFirstVertCVar() {
    Guard("LoadMsgFirstVertCVar", [&] {
        QxFlexGrid& g = *msgFirstVertCVar;
        ShapeTrialGrid(
            g, Eng.NoOfCVar, [](int32_t j) -> const std::string& { return Eng.CVarInfoList[j].Name; },
            [](int32_t j) -> const std::string& { return Eng.CVarInfoList[j].Unit; });
        // Trial i's settings go to row i+2 and variable j's to column j+1, the same offsets
        // SettingValue is read back with.
        for (int32_t i = 0; i <= Eng.SimplexDim; ++i)
            for (int32_t j = 0; j <= Eng.NoOfCVar - 1; ++j)
                g.SetTextMatrix(i + 2, j + 1, QString::fromStdString(NumToText(Eng.CurrSimList[i].CVarVal[j])));
        ColourSettingCells();
        g.SetCurrentCell(2, 1);
        AutoAdjustFlexGrid(g, -1);
    });
}

// Only evaluated trials are filled in; the rows of the others stay empty, and OK refuses them
// (message 600) until they are typed.
void frmDiaFirstVert::LoadMsgFirstVertRVar() {
    Guard("LoadMsgFirstVertRVar", [&] {
        QxFlexGrid& g = *msgFirstVertRVar;
        ShapeTrialGrid(
            g, Eng.NoOfRVar, [](int32_t j) -> const std::string& { return Eng.RVarInfoList[j].Name; },
            [](int32_t j) -> const std::string& { return Eng.RVarInfoList[j].Unit; });
        for (int32_t i = 0; i <= Eng.SimplexDim; ++i) {
            const TrialRec& t = Eng.CurrSimList[i];
            if (t.Evaluated != 1) continue;
            for (int32_t j = 0; j <= Eng.NoOfRVar - 1; ++j)
                g.SetTextMatrix(i + 2, j + 1,
                                t.CurrMemb == -1.0 ? QString::fromLatin1(NoValueText)
                                                   : QString::fromStdString(NumToText(t.RVarVal[j])));
        }
        g.SetCurrentCell(2, 1);
        AutoAdjustFlexGrid(g, -1);
    });
}

void frmDiaFirstVert::ColourSettingCells() {
    QxFlexGrid& g = *msgFirstVertCVar;
    // One colour for the grid background and for every non-fixed cell, chosen by the edit mode.
    const QColor c = mblnUserDefMode == -1 ? kWhite : kReadOnlyBack;
    g.SetBackColor(c);
    for (int32_t r = g.FixedRows(); r < g.Rows(); ++r)
        for (int32_t col = g.FixedCols(); col < g.Cols(); ++col) g.SetCellBackColorAt(r, col, c);
}

// ---------------------------------------------------------------------------
// Layout and tabs

FirstVertLayout frmDiaFirstVert::Layout() const {
    // The order must follow FirstVertLayout's fields: tab, grid, OK, Cancel, UserDef, Imposs,
    // Help. The settings grid stands for both grids, which share one place.
    return {PlaceIn(sstbFirstVert, this),      PlaceIn(msgFirstVertCVar, this),   PlaceIn(cmdFirstVertOK, this),
            PlaceIn(cmdFirstVertCancel, this), PlaceIn(cmdFirstVertUserDef, this), PlaceIn(cmdFirstVertImposs, this),
            PlaceIn(cmdFirstVertHelp, this)};
}

void frmDiaFirstVert::resizeEvent(QResizeEvent* e) {
    // The base class handles the event first; then the layout is computed from the current
    // rectangles and the new client size.
    QxModalDialog::resizeEvent(e);
    Guard("FirstVertForm_Resize", [&] {
        const FirstVertLayout l =
            FirstVertForm_Resize(Layout(), PixelsToTwipsX(e->size().width()), PixelsToTwipsY(e->size().height()));
        SetGeometryTwips(sstbFirstVert, l.Tab);
        SetGeometryTwips(cmdFirstVertOK, l.OK);
        SetGeometryTwips(cmdFirstVertCancel, l.Cancel);
        SetGeometryTwips(cmdFirstVertUserDef, l.UserDef);
        SetGeometryTwips(cmdFirstVertImposs, l.Imposs);
        SetGeometryTwips(cmdFirstVertHelp, l.Help);
        // The grid rectangle is in dialog coordinates and is kept so that PlaceGrids can re-apply
        // it when a page moves or shows.
        gridPlace_ = l.Grid;
        PlaceGrids();
        // Re-raises the shown tab's grid above the other page's widgets after the move.
        sstbFirstVert_Click();
    });
}

void frmDiaFirstVert::PlaceGrids() {
    // Nothing has been computed yet while the stored rectangle is still empty.
    if (gridPlace_.Width <= 0 && gridPlace_.Height <= 0) return;
    for (QxFlexGrid* g : {msgFirstVertCVar, msgFirstVertRVar}) {
        QWidget* page = g->parentWidget();
        // Converts the dialog-relative rectangle to the page's coordinates; without this the grid
        // would be offset by the tab bar.
        const QPoint origin = page->mapTo(this, QPoint(0, 0));
        TwipsRect r = gridPlace_;
        r.Left -= PixelsToTwipsX(origin.x());
        r.Top -= PixelsToTwipsY(origin.y());
        SetGeometryTwips(g, r);
    }
}

bool frmDiaFirstVert::eventFilter(QObject* watched, QEvent* e) {
    if ((e->type() == QEvent::Resize || e->type() == QEvent::Move || e->type() == QEvent::Show) &&
        (watched == msgFirstVertCVar->parentWidget() || watched == msgFirstVertRVar->parentWidget()))
        Guard("FirstVertForm_Resize", [&] { PlaceGrids(); });
    return QxModalDialog::eventFilter(watched, e);
}

void frmDiaFirstVert::sstbFirstVert_Click() {
    Guard("sstbFirstVert_Click", [&] {
        // The grid of the shown tab and its editor above it.
        if (sstbFirstVert->currentIndex() == 0) {
            msgFirstVertCVar->raise();
            txtFirstVertCVar->raise();
        } else {
            msgFirstVertRVar->raise();
            txtFirstVertRVar->raise();
        }
    });
}

void frmDiaFirstVert::SelectTab(int tab) { sstbFirstVert->setCurrentIndex(tab); }

// ---------------------------------------------------------------------------
// Impossible

void frmDiaFirstVert::cmdFirstVertImposs_Click() {
    Guard("cmdFirstVertImposs_Click", [&] {
        // The row is taken from whichever grid is shown. Both grids have the same rows, so the
        // same trial is marked on the response grid.
        QxFlexGrid& shown = sstbFirstVert->currentIndex() == 0 ? *msgFirstVertCVar : *msgFirstVertRVar;
        const int32_t row = shown.Row();
        if (row < msgFirstVertRVar->FixedRows()) return;
        // Closes any open response edit first, so its text cannot overwrite the "--" cells
        // afterwards.
        FlexGridLeaveCell(*msgFirstVertRVar, *txtFirstVertRVar);
        for (int32_t c = msgFirstVertRVar->FixedCols(); c < msgFirstVertRVar->Cols(); ++c)
            msgFirstVertRVar->SetTextMatrix(row, c, QString::fromLatin1(NoValueText));
    });
}

// ---------------------------------------------------------------------------
// User Def and Done

void frmDiaFirstVert::cmdFirstVertUserDef_Click() {
    Guard("cmdFirstVertUserDef_Click", [&] {
        if (mblnUserDefMode == 0)
            EnterEditMode();
        else
            Done();
    });
}

void frmDiaFirstVert::EnterEditMode() {
    cmdFirstVertUserDef->setText(QStringLiteral("&Done"));
    // Marks the simplex as user-defined from the moment editing starts; Done may clear this again
    // if nothing changed.
    mblnUserDefSimplex = -1;
    mblnUserDefMode = -1;
    mblnCVarEdited = 0;
    mblnSimChanged = 0;
    ColourSettingCells();
    // Snapshots the grid values after entering the mode; Done compares against this snapshot.
    StoreOrigSimplex();
    // OK, Cancel and Impossible stay disabled until Done leaves the mode.
    cmdFirstVertOK->setEnabled(false);
    cmdFirstVertCancel->setEnabled(false);
    cmdFirstVertImposs->setEnabled(false);
    SelectTab(0);
    msgFirstVertCVar->setFocus();
}

// Returns while still in the edit mode when a setting is not a number, when the user chooses to
// re-enter a degenerate simplex, or when a mixture row breaks the constraint.
void frmDiaFirstVert::Done() {
    FlexGridLeaveCell(*msgFirstVertCVar, *txtFirstVertCVar);
    if (mblnCVarEdited != 0) {
        // Every setting must be a number before it is compared or rounded.
        if (!AllSettingCellsNumbers(*msgFirstVertCVar)) return;
        CompareOrigSimToNew();
        if (mblnSimChanged == 0) {
            // Settings a Done of this showing accepted stay pending.
            mblnUserDefSimplex = ChangedSettingsAccepted ? -1 : 0;
            mblnCVarEdited = 0;
        } else {
            // Rounds before the checks, so the degeneracy and mixture tests see the values that
            // will be stored.
            RoundUserDefSimplex();
            // -1 means the user chose to go back and re-enter the settings.
            const bool reenter = CheckChangedFirstSimDet() == -1;
            const bool mixtureBroken =
                Eng.ProjStatus.MixtureProject == -1 && CheckChangedFirstSimMixConstraint() == 1;
            if (reenter || mixtureBroken) return;
            // Lets a later unchanged Done in the same showing keep this simplex pending.
            ChangedSettingsAccepted = true;
        }
    }
    LeaveEditMode();
}

void frmDiaFirstVert::LeaveEditMode() {
    cmdFirstVertUserDef->setText(QStringLiteral("&User Def"));
    mblnUserDefMode = 0;
    ColourSettingCells();
    cmdFirstVertOK->setEnabled(true);
    cmdFirstVertCancel->setEnabled(true);
    cmdFirstVertImposs->setEnabled(true);
}

void frmDiaFirstVert::StoreOrigSimplex() {
    Guard("StoreOrigSimplex", [&] {
        // Sized (SimplexDim+1) x NoOfCVar, matching the loops that fill and compare it.
        mdblOrigSimplex.assign(static_cast<size_t>(Eng.SimplexDim + 1),
                               std::vector<double>(static_cast<size_t>(Eng.NoOfCVar), 0.0));
        for (int32_t i = 0; i <= Eng.SimplexDim; ++i)
            for (int32_t j = 0; j <= Eng.NoOfCVar - 1; ++j)
                mdblOrigSimplex[static_cast<size_t>(i)][static_cast<size_t>(j)] =
                    SettingValue(*msgFirstVertCVar, i, j);
    });
}

void frmDiaFirstVert::CompareOrigSimToNew() {
    Guard("CompareOrigSimToNew", [&] {
        // Compares exact values. It only ever sets mblnSimChanged to -1; EnterEditMode resets it
        // to 0.
        for (int32_t i = 0; i <= Eng.SimplexDim; ++i)
            for (int32_t j = 0; j <= Eng.NoOfCVar - 1; ++j)
                if (SettingValue(*msgFirstVertCVar, i, j) !=
                    mdblOrigSimplex.at(static_cast<size_t>(i)).at(static_cast<size_t>(j))) {
                    mblnSimChanged = -1;
                    return;
                }
    });
}

void frmDiaFirstVert::RoundUserDefSimplex() {
    Guard("RoundUserDefSimplex", [&] { RoundSettingCells(*msgFirstVertCVar); });
}

int16_t frmDiaFirstVert::CheckChangedFirstSimDet() {
    int16_t result = 0;
    Guard("CheckChangedFirstSimDet", [&] { result = AskReenterDegenerateSimplex(*msgFirstVertCVar) ? -1 : 0; });
    return result;
}

int32_t frmDiaFirstVert::CheckChangedFirstSimMixConstraint() {
    int32_t result = 0;
    Guard("CheckChangedFirstSimMixConstraint", [&] { result = CheckSettingRowsMixture(*msgFirstVertCVar); });
    return result;
}

// ---------------------------------------------------------------------------
// OK, Cancel, Help

int32_t frmDiaFirstVert::CheckFirstVertRVal() {
    int32_t result = 0;
    Guard("CheckFirstVertRVal", [&] {
        const QxFlexGrid& g = *msgFirstVertRVar;
        for (int32_t r = g.FixedRows(); r < g.Rows(); ++r) {
            bool noValue = false, number = false;
            for (int32_t c = g.FixedCols(); c < g.Cols(); ++c) {
                const QString t = g.TextMatrix(r, c);
                double x = 0.0;
                if (t.isEmpty()) {
                    QuendrixMessage(600);
                    return;
                }
                if (IsNoValue(t)) {
                    noValue = true;
                } else if (TextToNum(t.toStdString(), x)) {
                    if (RefusedBeyondLimit(x)) return;
                    number = true;
                } else {
                    QuendrixMessage(13);
                    return;
                }
            }
            // A trial is either impossible (every cell "--") or measured.
            if (noValue && number) {
                QuendrixMessage(600);
                return;
            }
        }
        result = 1;
    });
    return result;
}

// Each setting goes into the same row of both MainDbaseList and CurrSimList; KeepRowForUndo is
// called before each write so the change can be undone.
void frmDiaFirstVert::PutFirstVertCVarVal() {
    Guard("PutFirstVertCVarVal", [&] {
        for (int32_t i = 0; i <= Eng.SimplexDim; ++i)
            for (int32_t j = 0; j <= Eng.NoOfCVar - 1; ++j) {
                const double x = SettingValue(*msgFirstVertCVar, i, j);
                KeepRowForUndo(i);
                Eng.MainDbaseList[i].CVarVal[j] = x;
                Eng.CurrSimList[i].CVarVal[j] = x;
            }
        Host().ProjectChanged({.Kind = ProjectChangeKind::FirstSimplexSettingsChanged});
    });
}

// Each cell overwrites Impossible and the memberships, so a trial's result is decided by its last
// column. CheckFirstVertRVal having refused mixed rows keeps all columns agreeing. Every trial
// ends up marked evaluated.
void frmDiaFirstVert::PutFirstVertRVarVal() {
    Guard("PutFirstVertRVarVal", [&] {
        const QxFlexGrid& g = *msgFirstVertRVar;
        for (int32_t i = 0; i <= Eng.SimplexDim; ++i) {
            TrialRec& t = Eng.CurrSimList[i];
            for (int32_t j = 0; j <= Eng.NoOfRVar - 1; ++j) {
                const QString text = g.TextMatrix(i + 2, j + 1);
                if (IsNoValue(text)) {
                    t.RVarVal[j] = 0.0;
                    t.Impossible = 1;
                    t.UsedMemb = t.CurrMemb = -1.0;
                } else {
                    double x = 0.0;
                    // A cell that is not a number raises ErrTypeMismatch, which Guard catches.
                    if (!TextToNum(text.toStdString(), x)) RaiseError(ErrTypeMismatch);
                    t.RVarVal[j] = x;
                    t.Impossible = 0;
                    t.UsedMemb = t.CurrMemb = 0.0;
                }
            }
            t.Evaluated = 1;
        }
    });
}

void frmDiaFirstVert::PutFirstVertVal() {
    Guard("PutFirstVertVal", [&] {
        // Settings are written only while a user-defined simplex is pending; the responses always
        // are.
        if (mblnUserDefSimplex == -1) PutFirstVertCVarVal();
        PutFirstVertRVarVal();
    });
}

void frmDiaFirstVert::cmdFirstVertOK_Click() {
    Guard("cmdFirstVertOK_Click", [&] {
        FlexGridLeaveCell(*msgFirstVertCVar, *txtFirstVertCVar);
        FlexGridLeaveCell(*msgFirstVertRVar, *txtFirstVertRVar);
        // Nothing is stored unless every response cell is valid.
        if (CheckFirstVertRVal() != 1) return;
        // All or nothing: a calculation that overflows leaves the first
        // simplex as it was, and the dialog open with what was typed.
        AllOrNothingStep step;
        PutFirstVertVal();
        CalcFirstSimAggrMembership();
        StoreEvaluatedFirstSimplex();
        // The step failed and was undone: the dialog stays open with its typed values.
        if (!step.End()) return;
        // Clears the pending user-defined simplex once it has been stored.
        mblnUserDefSimplex = 0;
        Unload();
        // After a failed-trial or objective-reached notice, brings the main window forward.
        if (Eng.FailTrialMsgShown == -1 || Eng.ObjReachedMsgShown == -1) {
            if (QWidget* main = parentWidget()) {
                main->raise();
                main->activateWindow();
            }
        }
    });
}

void frmDiaFirstVert::cmdFirstVertCancel_Click() {
    Guard("cmdFirstVertCancel_Click", [&] { Unload(); });
}

void frmDiaFirstVert::cmdFirstVertHelp_Click() {
    Guard("cmdFirstVertHelp_Click", [&] { ShowHelpContext(72); });
}

void ShowFirstVertDialog(QWidget* mainWindow) {
    Guard("ShowFirstVertDialog", [&] {
        frmDiaFirstVert dlg(mainWindow);
        // Opens on the response tab with the response grid focused.
        dlg.SelectTab(1);
        // The user types the responses at once.
        dlg.msgFirstVertRVar->setFocus();
        dlg.exec();
    });
}

}  // namespace quendrix
