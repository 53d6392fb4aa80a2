/*
 * Runs the "Enter Response" dialog for Eng.EvTrial: two framed flex grids, one for settings and
 * one for responses, each with its own hidden inline editor. Load fills both grids and records in
 * mlngColSlot which control slot each settings column shows. User Def switches an edit mode for
 * the settings: StartEdit stores the original values, and Done compares, rounds and checks them.
 * OK validates the response row and writes both rows into EvTrial inside one all-or-nothing step.
 * The int16 flags use -1 for true and 0 for false, and the handlers share them.
 */
#include "frmDiaVertDisp.h"

#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QPushButton>
#include <QResizeEvent>

#include "EngineHost.h"
#include "EngineState.h"
#include "HelpService.h"
#include "QxError.h"
#include "QxFlexGrid.h"
#include "QxHourglass.h"
#include "QxText.h"
#include "QxTextBox.h"
#include "modCalcResp.h"
#include "modDbase.h"
#include "modDeterminant.h"
#include "modFlexGridMisc.h"
#include "modMessage.h"
#include "modOptimizeSteps.h"
#include "modRounding.h"
#include "modStepUndo.h"
#include "modTests.h"
#include "modVertDisp.h"

namespace quendrix {

namespace {

// The inner size that puts every control at its designed place.
constexpr double kInnerWidth = 8985, kInnerHeight = 3465;
// The standard button size in twips, used both for the designed placement and by
// SetupVertDispControlMeasures.
constexpr double kButtonWidth = 1095, kButtonHeight = 375;

// Gives w's position relative to the ancestor in, not to its direct parent, so Layout can report
// grids relative to their frames.
TwipsRect PlaceIn(const QWidget* w, const QWidget* in) {
    const QPoint p = w->mapTo(in, QPoint(0, 0));
    return {PixelsToTwipsX(p.x()), PixelsToTwipsY(p.y()), PixelsToTwipsX(w->width()), PixelsToTwipsY(w->height())};
}

QFont EditorFont() {
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(8.25);
    return f;
}

}  // namespace

// Example at the designed inner size 8985 x 3465 with 375-high buttons: every button top is
// 3465-375-90 = 3000, and Help.Left is 8985-1095-90 = 7800. h = (3000-90-120)*0.5-45 = 1350, so
// RVarFrame.Top = 120+1350+90 = 1560, and each grid width is 8985-180 = 8805.
VertDispLayout DiaVertDispForm_Resize(const VertDispLayout& current, double W, double H) {
    VertDispLayout l = current;
    // Bottom-aligns the buttons 90 twips above the lower edge.
    for (TwipsRect* b : {&l.OK, &l.Cancel, &l.UserDef, &l.Imposs, &l.Help}) b->Top = H - b->Height - 90;
    // Each Left is derived from the button to its right, so the order of these lines must follow
    // the chain Help, Imposs, UserDef, Cancel, OK, Restart.
    l.Help.Left = W - l.Help.Width - 90;
    l.Imposs.Left = l.Help.Left - l.Imposs.Width - 315;
    l.UserDef.Left = l.Imposs.Left - l.UserDef.Width - 105;
    l.Cancel.Left = l.UserDef.Left - l.Cancel.Width - 210;
    l.OK.Left = l.Cancel.Left - l.OK.Width - 105;
    l.Restart.Left = l.OK.Left - l.Restart.Width - 315;
    l.Restart.Top = l.OK.Top;
    // Splits the height between the frame top and the buttons into two halves with a 90-twip gap.
    // When the window is too short, h is 0 or less, and both frames keep their previous heights.
    const double h = (l.Help.Top - 90 - l.CVarFrame.Top) * 0.5 - 45;
    l.CVarFrame.Width = W;
    if (h > 0) l.CVarFrame.Height = h;
    l.RVarFrame.Top = l.CVarFrame.Top + l.CVarFrame.Height + 90;
    l.RVarFrame.Width = W;
    if (h > 0) l.RVarFrame.Height = h;
    // Grids sit 90 twips from the left and 270 from the top of their frame. Their width and height
    // shrink by 180 and 360 only while the result stays positive.
    for (auto [frame, grid] : {std::pair{&l.CVarFrame, &l.CVarGrid}, std::pair{&l.RVarFrame, &l.RVarGrid}}) {
        grid->Left = 90;
        grid->Top = 270;
        if (frame->Width - 180 > 0) grid->Width = frame->Width - 180;
        if (frame->Height - 360 > 0) grid->Height = frame->Height - 360;
    }
    return l;
}

// BuildControls must run before Load fills the grids. ResizeTwips comes last, and its resize event
// places every control for the designed size.
frmDiaVertDisp::frmDiaVertDisp(QWidget* parent) : QxModalDialog(parent) {
    setWindowTitle(QStringLiteral("Enter Response"));
    setSizeGripEnabled(true);
    BuildControls();
    VertDispForm_Load();
    ResizeTwips(this, kInnerWidth, kInnerHeight);
}

void frmDiaVertDisp::BuildControls() {
    // Creates a group box with a grid and a borderless editor as children. The editor starts
    // hidden.
    auto makeFrame = [&](QGroupBox*& frame, QxFlexGrid*& grid, QxTextBox*& editor, const char* f, const char* g,
                         const char* t, const char* caption) {
        frame = new QGroupBox(QLatin1String(caption), this);
        frame->setObjectName(QLatin1String(f));
        grid = new QxFlexGrid(frame);
        grid->setObjectName(QLatin1String(g));
        editor = new QxTextBox(frame);
        editor->setObjectName(QLatin1String(t));
        editor->setFrame(false);
        editor->setFont(EditorFont());
        editor->hide();
    };
    makeFrame(fraVertDispCVar, msgVertDispCVar, txtVertDispCVar, "fraVertDispCVar", "msgVertDispCVar",
              "txtVertDispCVar", "Control Variables");
    makeFrame(fraVertDispRVar, msgVertDispRVar, txtVertDispRVar, "fraVertDispRVar", "msgVertDispRVar",
              "txtVertDispRVar", "Response Variables");
    // These are the designed positions; resizeEvent replaces them on every resize.
    SetGeometryTwips(fraVertDispCVar, {0, 120, 9015, 1335});
    SetGeometryTwips(fraVertDispRVar, {0, 1560, 9015, 1335});
    for (QxFlexGrid* g : {msgVertDispCVar, msgVertDispRVar}) SetGeometryTwips(g, {120, 240, 8775, 975});
    SetGeometryTwips(txtVertDispCVar, {2280, 600, 975, 285});
    SetGeometryTwips(txtVertDispRVar, {2520, 600, 975, 285});

    chkUserDefRestart = new QCheckBox(QStringLiteral("&Restart"), this);
    chkUserDefRestart->setObjectName(QStringLiteral("chkUserDefRestart"));
    // The Restart box stays hidden except between StartEdit and Done.
    SetGeometryTwips(chkUserDefRestart, {1440, 3000, 1095, 255});
    chkUserDefRestart->hide();
    cmdVerDispOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdVertDispCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdVertDispUserDef = new QPushButton(QStringLiteral("&User Def"), this);
    cmdVertDispImposs = new QPushButton(QStringLiteral("&Impossible"), this);
    cmdVertDispHelp = new QPushButton(QStringLiteral("&Help"), this);
    // lefts and names pair with the buttons by index, so all three lists must keep the same order.
    const double lefts[] = {2640, 3840, 5160, 6360, 7800};
    const char* names[] = {"cmdVerDispOK", "cmdVertDispCancel", "cmdVertDispUserDef", "cmdVertDispImposs",
                           "cmdVertDispHelp"};
    int i = 0;
    for (QPushButton* b : {cmdVerDispOK, cmdVertDispCancel, cmdVertDispUserDef, cmdVertDispImposs, cmdVertDispHelp}) {
        b->setObjectName(QLatin1String(names[i]));
        SetGeometryTwips(b, {lefts[i++], 3000, kButtonWidth, kButtonHeight});
    }
    // The responses first: they are what the user came for.
    setTabOrder(msgVertDispRVar, msgVertDispCVar);
    setTabOrder(msgVertDispCVar, chkUserDefRestart);
    setTabOrder(chkUserDefRestart, cmdVerDispOK);
    setTabOrder(cmdVerDispOK, cmdVertDispCancel);
    setTabOrder(cmdVertDispCancel, cmdVertDispUserDef);
    setTabOrder(cmdVertDispUserDef, cmdVertDispImposs);
    setTabOrder(cmdVertDispImposs, cmdVertDispHelp);

    // Settings: editable only in the edit mode.  Outside it only Copy acts,
    // so no setting escapes the rounding and the checks of Done.
    CellEditorWiring cvar;
    // The settings grid takes edits only while mblnUserDefEdit is -1; outside edit mode
    // ReadOnlyGridKeyPress handles keys.
    cvar.Mode = [] { return static_cast<int32_t>(KeyValidSignedReal); };
    cvar.MayEdit = [this](int32_t, int32_t) { return mblnUserDefEdit == -1; };
    cvar.ReadOnlyKeyPress = &ReadOnlyGridKeyPress;
    // With LeaveCellWritesBack set to false, the LeaveCell handler below writes the editor back
    // only in edit mode.
    cvar.LeaveCellWritesBack = false;
    WireCellEditor(*msgVertDispCVar, *txtVertDispCVar, cvar);
    connect(msgVertDispCVar, &QxFlexGrid::LeaveCell, this, [this] {
        Guard("msgVertDispCVar_LeaveCell", [&] {
            if (mblnUserDefEdit == -1) FlexGridLeaveCell(*msgVertDispCVar, *txtVertDispCVar);
        });
    });
    // Every key in the edit counts as typed, a cursor key or a refused one too.
    auto typed = [this] {
        if (mblnUserDefEdit == -1) mblnUserDefKeyTyped = -1;
    };
    connect(msgVertDispCVar, &QxFlexGrid::KeyPress, this, [typed](int16_t&) { typed(); });
    connect(msgVertDispCVar, &QxFlexGrid::KeyDown, this, [typed](int16_t&, int16_t) { typed(); });
    connect(txtVertDispCVar, &QxTextBox::KeyDown, this, [typed](int16_t&, int16_t) { typed(); });
    connect(txtVertDispCVar, &QxTextBox::KeyPress, this, [typed](int16_t&) { typed(); });

    CellEditorWiring rvar;
    // The response grid is wired without the edit-mode gate that the settings grid has.
    rvar.Mode = [] { return static_cast<int32_t>(KeyValidSignedReal); };
    rvar.KeyDownDeletes = true;
    WireCellEditor(*msgVertDispRVar, *txtVertDispRVar, rvar);
    // A typed response takes back the dialog's impossible mark (the cells decide at OK).
    auto possible = [this] { mlngImpossible = 0; };
    connect(msgVertDispRVar, &QxFlexGrid::KeyPress, this, [possible](int16_t&) { possible(); });
    connect(txtVertDispRVar, &QxTextBox::KeyDown, this, [possible](int16_t&, int16_t) { possible(); });
    connect(txtVertDispRVar, &QxTextBox::KeyPress, this, [possible](int16_t&) { possible(); });

    connect(cmdVerDispOK, &QPushButton::clicked, this, [this] { cmdVerDispOK_Click(); });
    connect(cmdVertDispCancel, &QPushButton::clicked, this, [this] { cmdVertDispCancel_Click(); });
    connect(cmdVertDispUserDef, &QPushButton::clicked, this, [this] { cmdVertDispUserDef_Click(); });
    connect(cmdVertDispImposs, &QPushButton::clicked, this, [this] { cmdVertDispImposs_Click(); });
    connect(cmdVertDispHelp, &QPushButton::clicked, this, [this] { cmdVertDispHelp_Click(); });
    // The dialog's cancel action runs the same handler as the button.
    SetCancelButton(cmdVertDispCancel, [this] { cmdVertDispCancel_Click(); });
}

// ---------------------------------------------------------------------------
// Load

void frmDiaVertDisp::VertDispForm_Load() {
    // Resets the edit flags and copies the trial's impossible mark before loading. The settings
    // grid is loaded first because it sets mlngColSlot.
    Guard("VertDispForm_Load", [&] {
        HelpContextID = 74;
        Hourglass hourglass;
        mblnUserDefTrial = 0;
        mblnUserDefEdit = 0;
        mlngImpossible = Eng.EvTrial.Impossible;
        LoadMsgVertDispCVar();
        LoadMsgVertDispRVar();
        msgVertDispRVar->SetCurrentCell(VertDispDataRow, 1);
        SetupVertDispControlMeasures();
    });
    // Focus is set outside Guard, so the response grid gets it even when loading failed.
    msgVertDispRVar->setFocus(Qt::OtherFocusReason);
}

void frmDiaVertDisp::LoadMsgVertDispCVar() {
    Guard("LoadMsgVertDispCVar", [&] {
        // Column c shows slot mlngColSlot[c-1]. Rounding, the checks and the mixture test all read
        // slots through this mapping.
        mlngColSlot = SlotsInUse();
        LoadVertDispCVarGrid(*msgVertDispCVar, Eng.EvTrial, mlngColSlot);
        msgVertDispCVar->SetCurrentCell(VertDispDataRow, 1);
        AutoAdjustFlexGrid(*msgVertDispCVar, -1);
    });
}

void frmDiaVertDisp::LoadMsgVertDispRVar() {
    Guard("LoadMsgVertDispRVar", [&] {
        // The trimmed trial number is passed along with the trial for the response grid.
        LoadVertDispRVarGrid(*msgVertDispRVar, Eng.EvTrial, QString::fromStdString(Eng.EvTrial.TrialNo.Trimmed()),
                             false);
        AutoAdjustFlexGrid(*msgVertDispRVar, -1);
    });
}

void frmDiaVertDisp::SetupVertDispControlMeasures() {
    Guard("SetupVertDispControlMeasures", [&] {
        for (QPushButton* b :
             {cmdVerDispOK, cmdVertDispCancel, cmdVertDispUserDef, cmdVertDispImposs, cmdVertDispHelp})
            b->resize(TwipsToPixelsX(kButtonWidth), TwipsToPixelsY(kButtonHeight));
    });
}

// White marks editable setting cells; otherwise the read-only colour is used. Fixed columns keep
// their own colour.
void frmDiaVertDisp::ColourSettingCells() {
    QxFlexGrid& g = *msgVertDispCVar;
    const QColor c = mblnUserDefEdit == -1 ? QColor(Qt::white) : VertDispReadOnlyBack;
    g.SetBackColor(c);
    for (int32_t col = g.FixedCols(); col < g.Cols(); ++col) g.SetCellBackColorAt(VertDispDataRow, col, c);
}

// ---------------------------------------------------------------------------
// Layout

VertDispLayout frmDiaVertDisp::Layout() const {
    // Aggregate initialisation: the order must follow the field order of VertDispLayout.
    return {PlaceIn(fraVertDispCVar, this),    PlaceIn(msgVertDispCVar, fraVertDispCVar),
            PlaceIn(fraVertDispRVar, this),    PlaceIn(msgVertDispRVar, fraVertDispRVar),
            PlaceIn(chkUserDefRestart, this),  PlaceIn(cmdVerDispOK, this),
            PlaceIn(cmdVertDispCancel, this),  PlaceIn(cmdVertDispUserDef, this),
            PlaceIn(cmdVertDispImposs, this),  PlaceIn(cmdVertDispHelp, this)};
}

// Starts from the current places so that tops and lefts not recomputed, such as CVarFrame.Top, are
// kept. The new size is converted to twips first.
void frmDiaVertDisp::resizeEvent(QResizeEvent* e) {
    QxModalDialog::resizeEvent(e);
    Guard("DiaVertDispForm_Resize", [&] {
        const VertDispLayout l =
            DiaVertDispForm_Resize(Layout(), PixelsToTwipsX(e->size().width()), PixelsToTwipsY(e->size().height()));
        SetGeometryTwips(fraVertDispCVar, l.CVarFrame);
        SetGeometryTwips(msgVertDispCVar, l.CVarGrid);
        SetGeometryTwips(fraVertDispRVar, l.RVarFrame);
        SetGeometryTwips(msgVertDispRVar, l.RVarGrid);
        SetGeometryTwips(chkUserDefRestart, l.Restart);
        SetGeometryTwips(cmdVerDispOK, l.OK);
        SetGeometryTwips(cmdVertDispCancel, l.Cancel);
        SetGeometryTwips(cmdVertDispUserDef, l.UserDef);
        SetGeometryTwips(cmdVertDispImposs, l.Imposs);
        SetGeometryTwips(cmdVertDispHelp, l.Help);
    });
}

// ---------------------------------------------------------------------------
// Impossible, Help, Cancel

void frmDiaVertDisp::cmdVertDispImposs_Click() {
    Guard("cmdVertDispImposs_Click", [&] {
        // Writes back a pending edit before every response cell is overwritten with NoValueText.
        FlexGridLeaveCell(*msgVertDispRVar, *txtVertDispRVar);
        for (int32_t i = 0; i <= Eng.NoOfRVar - 1; ++i)
            msgVertDispRVar->SetTextMatrix(VertDispDataRow, i + 1, QString::fromLatin1(NoValueText));
        mlngImpossible = 1;
    });
}

void frmDiaVertDisp::cmdVertDispHelp_Click() {
    Guard("cmdVertDispHelp_Click", [&] { ShowHelpContext(74); });
}

void frmDiaVertDisp::cmdVertDispCancel_Click() {
    // Marks the change cancelled only while a control-variable change is active. The Restart
    // choice of a Done is dropped, because only OK writes it.
    Guard("cmdVertDispCancel_Click", [&] {
        if (Eng.ProjStatus.CVarChangeActive == -1) Eng.CVarChangeInfo.Cancelled = -1;
        Unload();
    });
}

// ---------------------------------------------------------------------------
// User Def and Done

void frmDiaVertDisp::cmdVertDispUserDef_Click() {
    Guard("cmdVertDispUserDef_Click", [&] {
        // The same button starts the edit and, showing "&Done", ends it.
        if (mblnUserDefEdit == 0)
            StartEdit();
        else
            Done();
    });
}

// mblnUserDefTrial is set to -1 as soon as the edit starts; Done clears it only when no setting
// changed and no earlier Done accepted changes. OK, Cancel and Impossible are disabled so the
// dialog can't be left in mid-edit.
void frmDiaVertDisp::StartEdit() {
    cmdVertDispUserDef->setText(QStringLiteral("&Done"));
    mblnUserDefTrial = -1;
    mblnUserDefEdit = -1;
    mblnUserDefKeyTyped = 0;
    mblnUserDefValChanged = 0;
    ColourSettingCells();
    // A negative count gives an empty vector. StoreOrigTrial indexes it with at() up to NoOfCVar -
    // 1.
    mdblUserDefOrigVal.assign(static_cast<size_t>(Eng.NoOfCVar > 0 ? Eng.NoOfCVar : 0), 0.0);
    CreateDetRef();
    StoreOrigTrial();
    cmdVerDispOK->setEnabled(false);
    cmdVertDispCancel->setEnabled(false);
    cmdVertDispImposs->setEnabled(false);
    chkUserDefRestart->show();
    msgVertDispCVar->setFocus(Qt::OtherFocusReason);
}

void frmDiaVertDisp::Done() {
    // Commits the editor first so the checks see the typed text.
    FlexGridLeaveCell(*msgVertDispCVar, *txtVertDispCVar);
    if (mblnUserDefKeyTyped == -1) {
        // Every setting must be a number before it is compared or rounded.
        if (!SettingCellsAreNumbers()) return;
        CompareOrigToNew();
        // A changed trial is rounded, then tested for degeneration, which only shows messages.
        // Only the mixture constraint can keep the edit open.
        if (mblnUserDefValChanged == -1) {
            RoundUserDefTrial();
            CheckDetUserDef();
            if (Eng.ProjStatus.MixtureProject == -1 && CheckUserDefTrialMixConstraint() == 1) return;
            mblnChangedSettingsAccepted = true;
        } else {
            // Settings a Done of this showing accepted stay to be stored.
            mblnUserDefTrial = mblnChangedSettingsAccepted ? -1 : 0;
            mblnUserDefKeyTyped = 0;
        }
    }
    cmdVertDispUserDef->setText(QStringLiteral("&User Def"));
    mblnUserDefEdit = 0;
    ColourSettingCells();
    cmdVerDispOK->setEnabled(true);
    cmdVertDispCancel->setEnabled(true);
    cmdVertDispImposs->setEnabled(true);
    // Recorded as 1 or 0; it replaces the -1 that means no Done yet.
    mlngUserDefRestart = chkUserDefRestart->isChecked() ? 1 : 0;
    chkUserDefRestart->hide();
    msgVertDispRVar->setFocus(Qt::OtherFocusReason);
}

bool frmDiaVertDisp::SettingCellsAreNumbers() {
    // Checks the columns in order and stops at the first bad one: message 12 for an empty cell, 13
    // for text that is no number. A value that RefusedBeyondLimit refuses also stops the check.
    for (int32_t c = 1; c <= static_cast<int32_t>(mlngColSlot.size()); ++c) {
        const QString t = msgVertDispCVar->TextMatrix(VertDispDataRow, c);
        double x = 0.0;
        if (t.isEmpty()) {
            QuendrixMessage(12);
            return false;
        }
        if (!TextToNum(t.toStdString(), x)) {
            QuendrixMessage(13);
            return false;
        }
        if (RefusedBeyondLimit(x)) return false;
    }
    return true;
}

void frmDiaVertDisp::StoreOrigTrial() {
    Guard("StoreOrigTrial", [&] {
        // Column c is stored at index c-1, the index CompareOrigToNew reads.
        for (int32_t c = 1; c <= Eng.NoOfCVar; ++c)
            mdblUserDefOrigVal.at(static_cast<size_t>(c - 1)) = VertDispCellValue(*msgVertDispCVar, c);
    });
}

void frmDiaVertDisp::CompareOrigToNew() {
    Guard("CompareOrigToNew", [&] {
        // Compares with exact inequality. The first difference sets the flag, and the return ends
        // only the lambda. StartEdit, not this method, resets the flag.
        for (int32_t c = 1; c <= Eng.NoOfCVar; ++c)
            if (VertDispCellValue(*msgVertDispCVar, c) != mdblUserDefOrigVal.at(static_cast<size_t>(c - 1))) {
                mblnUserDefValChanged = -1;
                return;
            }
    });
}

void frmDiaVertDisp::RoundUserDefTrial() {
    // Writes the rounded value back as text, so the cells show it and the later checks and OK read
    // the rounded value.
    Guard("RoundUserDefTrial", [&] {
        for (int32_t c = 1; c <= Eng.NoOfCVar; ++c) {
            const int32_t slot = mlngColSlot.at(static_cast<size_t>(c - 1));
            const double x = OwnRound(VertDispCellValue(*msgVertDispCVar, c), Eng.CVarInfoList[slot].Decimals);
            msgVertDispCVar->SetTextMatrix(VertDispDataRow, c, QString::fromStdString(NumToText(x)));
        }
    });
}

void frmDiaVertDisp::CheckDetUserDef() {
    Guard("CheckDetUserDef", [&] {
        // The moving variables (not the fill of a mixture), in column order.
        std::vector<int32_t> cols;
        // cols must end up with at least SimplexDim entries, because at() is read for j up to k-1.
        for (int32_t c = 1; c <= Eng.NoOfCVar; ++c)
            if (Eng.CVarInfoList[mlngColSlot.at(static_cast<size_t>(c - 1))].MixFill == 0) cols.push_back(c);
        const int32_t k = Eng.SimplexDim;
        // Example with k = 2 and columns 1 to 3, where column 3 is a mixture fill: cols = {1, 2},
        // rows 0 and 1 hold CurrSimList[0] and [1] at those columns' slots, and row 2 holds the
        // edited cells.
        VertexMatrix m(k + 1, k);
        for (int32_t i = 0; i <= k; ++i)
            for (int32_t j = 0; j <= k - 1; ++j) {
                const int32_t c = cols.at(static_cast<size_t>(j));
                m(i, j) = i < k ? Eng.CurrSimList[i].CVarVal[mlngColSlot[static_cast<size_t>(c - 1)]]
                                : VertDispCellValue(*msgVertDispCVar, c);
            }
        // Result 1 shows message 8 and result 2 shows message 7; any other result shows nothing.
        const int32_t result = CheckSimDegeneration(m, 1);
        if (result == 1)
            QuendrixMessage(8);
        else if (result == 2)
            QuendrixMessage(7);
    });
}

int32_t frmDiaVertDisp::CheckUserDefTrialMixConstraint() {
    int32_t result = 0;
    Guard("CheckUserDefTrialMixConstraint", [&] {
        // Each column's value under the slot it shows; the other slots hold no value.
        DynList<double> slotValues(static_cast<size_t>(Eng.ProjStatus.NoOfCVarSlots), UndefinedValue);
        for (int32_t c = 1; c <= static_cast<int32_t>(mlngColSlot.size()); ++c)
            slotValues[mlngColSlot[static_cast<size_t>(c - 1)]] = VertDispCellValue(*msgVertDispCVar, c);
        if (CheckMsgTrialMixConstraint(slotValues) == 1) {
            QuendrixMessage(906);
            result = 1;
        }
    });
    // Returns 1 only when message 906 was shown; Done then stays in edit mode.
    return result;
}

// ---------------------------------------------------------------------------
// OK

int32_t frmDiaVertDisp::CheckVertRVal() {
    int32_t result = 0;
    // Returns 1 when the response row is accepted; 601 is the message number passed to the row
    // check.
    Guard("CheckVertRVal", [&] { result = CheckVertDispResponseRow(*msgVertDispRVar, 601, true); });
    return result;
}

void frmDiaVertDisp::PutVertDispCVarVal() {
    Guard("PutVertDispCVarVal", [&] {
        size_t next = 0;
        // The n-th in-use slot gets column n, which matches mlngColSlot only if it lists the
        // in-use slots in ascending order. Slots not in use, or beyond the column count, get
        // UndefinedValue.
        for (int32_t s = 0; s <= Eng.ProjStatus.NoOfCVarSlots - 1; ++s) {
            if (Eng.ProjStatus.CVarInUse[s] == 1 && next < mlngColSlot.size())
                Eng.EvTrial.CVarVal[s] = VertDispCellValue(*msgVertDispCVar, static_cast<int32_t>(++next));
            else
                Eng.EvTrial.CVarVal[s] = UndefinedValue;
        }
    });
}

void frmDiaVertDisp::PutVertDispRVarVal() {
    Guard("PutVertDispRVarVal", [&] {
        // The row has passed CheckVertRVal: all "--" (impossible) or all numbers.
        TrialRec& t = Eng.EvTrial;
        // Only the first cell is tested, because the checked row is all "--" or all numbers.
        const bool impossible = IsNoValueCell(msgVertDispRVar->TextMatrix(VertDispDataRow, 1));
        for (int32_t i = 0; i <= Eng.NoOfRVar - 1; ++i)
            t.RVarVal[i] = impossible ? 0.0 : VertDispCellValue(*msgVertDispRVar, i + 1);
        t.Impossible = impossible ? 1 : 0;
        // An impossible trial gets memberships of -1; a possible one gets 0 until
        // CalculateAggrMembership sets them.
        t.UsedMemb = t.CurrMemb = impossible ? -1.0 : 0.0;
        t.Evaluated = 1;
    });
}

void frmDiaVertDisp::cmdVerDispOK_Click() {
    Guard("cmdVerDispOK_Click", [&] {
        FlexGridLeaveCell(*msgVertDispRVar, *txtVertDispRVar);
        // Commits the pending response edit before checking the row.
        if (CheckVertRVal() != 1) return;
        // The settings to store must be numbers too (nothing is stored otherwise).
        if (mblnUserDefTrial == -1 && !SettingCellsAreNumbers()) return;
        // All or nothing: a calculation that overflows leaves the trial as it
        // was, and the dialog open with what was typed.
        AllOrNothingStep step;
        // The Restart choice is written only if a Done took place during this showing.
        if (mlngUserDefRestart != -1) Eng.ProjStatus.UserDefRestart = mlngUserDefRestart;
        if (mblnUserDefTrial == -1) {
            PutVertDispCVarVal();
            // The settings go into EvTrial before the databases are told of the change.
            TrialInfoToDbases(TiTrialCVarChanged);
        }
        PutVertDispRVarVal();
        // Reads the responses that PutVertDispRVarVal has just put into EvTrial.
        CalculateAggrMembership(Eng.EvTrial);
        StoreEvaluatedTrial();
        // On failure the step leaves EvTrial as it was, and the dialog stays open with the typed
        // values.
        if (!step.End()) return;
        mblnUserDefTrial = 0;
        FinishEnterResponse(*this);
    });
}

}  // namespace quendrix
