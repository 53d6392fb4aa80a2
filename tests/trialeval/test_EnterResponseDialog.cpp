// "Enter Response": the load, OK with its stores, tests and refreshes, bad
// response rows, Impossible, Cancel, the clipboard keys of the control grid,
// the keys and the close box, and the layout.
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>
#include <cstdlib>

#include "EnterResponseFixture.h"
#include "frmDiaVertDisp.h"

using namespace quendrix;
using namespace quendrix::test;

namespace {

// Every helper addresses grid row 2, the single trial row under the two fixed header rows.
// Response columns start at 1 because column 0 holds the trial number, so R(1) reads cell (2, 2),
// the second response.
class EnterResponseDialog : public EnterResponseDialogFixture<frmDiaVertDisp> {
protected:
    QString R(int var = 0) const { return dlg->msgVertDispRVar->TextMatrix(2, 1 + var); }
    QString C(int col) const { return dlg->msgVertDispCVar->TextMatrix(2, col); }
    // PutR writes the grid cell directly and skips all key handling, so it can place text such as
    // "abc" that typing might refuse. TypeR and TypeC instead go through the cell's edit text box
    // by way of TypeCell.
    void PutR(int var, const QString& t) { dlg->msgVertDispRVar->SetTextMatrix(2, 1 + var, t); }
    void TypeR(int var, const QString& t) { TypeCell(dlg->msgVertDispRVar, dlg->txtVertDispRVar, 2, 1 + var, t); }
    void TypeC(int col, const QString& t) { TypeCell(dlg->msgVertDispCVar, dlg->txtVertDispCVar, 2, col, t); }
};

// These are the cell background colours checked below. Plain response cells are white, the control
// settings are yellow, and a response marked unreasonable on a flagged trial is cyan.
const QColor kWhite(255, 255, 255);
const QColor kYellow(255, 255, 192);
const QColor kCyan(128, 255, 255);

TEST_F(EnterResponseDialog, LoadOfANewlyProposedTrial) {
    // With one response and no decimals, the proposed trial is number 4 at (11, 8), which is what
    // the grids' trial row shows.
    Proposed();
    auto& d = Open();
    EXPECT_EQ(d.windowTitle(), "Enter Response");
    EXPECT_EQ(d.HelpContextID, 74);
    EXPECT_EQ(d.fraVertDispCVar->title(), "Control Variables");
    EXPECT_EQ(d.fraVertDispRVar->title(), "Response Variables");
    const QxFlexGrid& c = *d.msgVertDispCVar;
    const QxFlexGrid& r = *d.msgVertDispRVar;
    EXPECT_EQ(c.Rows(), 3);
    EXPECT_EQ(c.FixedRows(), 2);
    EXPECT_EQ(c.Cols(), 3);
    EXPECT_EQ(r.Cols(), 2);
    EXPECT_EQ(c.TextMatrix(0, 0), "Trial No");
    EXPECT_EQ(c.TextMatrix(0, 1), "X1");
    EXPECT_EQ(c.TextMatrix(1, 2), "u2");
    EXPECT_EQ(c.TextMatrix(2, 0), "4");
    EXPECT_EQ(C(1), "11");
    EXPECT_EQ(C(2), "8");
    EXPECT_EQ(r.TextMatrix(0, 0), "Trial No");
    EXPECT_EQ(r.TextMatrix(0, 1), "y");
    EXPECT_EQ(r.TextMatrix(1, 1), "-");
    EXPECT_EQ(r.TextMatrix(2, 0), "4");
    EXPECT_EQ(R(), "");
    // The control setting is coloured yellow while the empty response cell stays white.
    EXPECT_EQ(c.CellBackColorAt(2, 1), kYellow);
    EXPECT_EQ(r.CellBackColorAt(2, 1), kWhite);
    // The current cell starts on the first response, so typed keys go there first.
    EXPECT_EQ(r.Row(), 2);
    EXPECT_EQ(r.Col(), 1);
    EXPECT_FALSE(d.chkUserDefRestart->isVisible());
    EXPECT_EQ(d.chkUserDefRestart->text(), "&Restart");
    EXPECT_EQ(d.cmdVerDispOK->text(), "&OK");
    EXPECT_EQ(d.cmdVertDispCancel->text(), "&Cancel");
    EXPECT_EQ(d.cmdVertDispUserDef->text(), "&User Def");
    EXPECT_EQ(d.cmdVertDispImposs->text(), "&Impossible");
    EXPECT_EQ(d.cmdVertDispHelp->text(), "&Help");
    EXPECT_EQ(d.txtVertDispRVar->font().family(), "Arial");
    EXPECT_EQ(d.txtVertDispCVar->font().pointSizeF(), 8.25);
    for (QPushButton* b : {d.cmdVerDispOK, d.cmdVertDispCancel, d.cmdVertDispUserDef, d.cmdVertDispImposs,
                           d.cmdVertDispHelp}) {
        EXPECT_TRUE(b->isEnabled());
        EXPECT_FALSE(b->autoDefault());
    }
    EXPECT_EQ(d.mblnUserDefTrial, 0);
    EXPECT_EQ(d.mblnUserDefEdit, 0);
}

// The response row by the trial's state: texts, colours, current cell.
TEST_F(EnterResponseDialog, LoadOfTheResponsesByTheTrialsState) {
    struct Case {
        const char* Name;
        int32_t Impossible, Evaluated, RespFlagged;
        std::vector<int32_t> Unreasonable;
        std::vector<QString> Texts;
        std::vector<QColor> Colours;
    };
    // Cyan appears only in the flagged case, on the response whose Unreasonable entry is 1. In the
    // evaluated case the first response's flag shows no colour because RespFlagged is 0. "--"
    // appears only when the trial is both impossible and evaluated.
    const std::vector<Case> cases = {
        {"new", 0, 0, 0, {1, 0}, {"", ""}, {kWhite, kWhite}},
        {"evaluated", 0, 1, 0, {1, 0}, {"0.7", "0.25"}, {kWhite, kWhite}},
        {"flagged", 0, 1, 1, {0, 1}, {"0.7", "0.25"}, {kWhite, kCyan}},
        {"impossible", 1, 1, 1, {1, 1}, {"--", "--"}, {kWhite, kWhite}},
        {"impossible, not evaluated", 1, 0, 0, {0, 0}, {"", ""}, {kWhite, kWhite}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case calls Proposed again and Open makes a new dialog, so no state carries over
        // from the previous case.
        Proposed(2);
        Eng.EvTrial.Impossible = c.Impossible;
        Eng.EvTrial.Evaluated = c.Evaluated;
        Eng.EvTrial.RVarVal = DynList<double>{0.7, 0.25};
        Eng.CurrTrialInfo.RespFlagged = c.RespFlagged;
        Eng.RVarUnreasonable = DynList<int32_t>(c.Unreasonable.begin(), c.Unreasonable.end());
        auto& d = Open();
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(R(i), c.Texts[static_cast<size_t>(i)]);
            EXPECT_EQ(d.msgVertDispRVar->CellBackColorAt(2, i + 1), c.Colours[static_cast<size_t>(i)]);
        }
        EXPECT_EQ(d.msgVertDispRVar->Row(), 2);
        EXPECT_EQ(d.msgVertDispRVar->Col(), 1);
        EXPECT_EQ(d.mlngImpossible, c.Impossible);
    }
}

// Settings as stored, to 15 significant digits; a removed slot gets no column.
TEST_F(EnterResponseDialog, ControlRowShowsTheSlotsInUseUnrounded) {
    Proposed();
    // Slot 1 is marked removed (-1), so with three slots and two variables in use the columns go
    // to slots 0 and 2. mlngColSlot records that mapping.
    Eng.NoOfCVar = 2;
    Eng.ProjStatus.NoOfCVarSlots = 3;
    Eng.ProjStatus.CVarInUse = DynList<int32_t>{1, -1, 1};
    // The list is resized so that index 2 exists, and it receives a copy of entry 1 renamed X3.
    Eng.CVarInfoList.ReDimPreserve(2);
    Eng.CVarInfoList[2] = Eng.CVarInfoList[1];
    Eng.CVarInfoList[2].Name = "X3";
    // The values are shown to 15 significant digits. For example, 1/3 shows as 0.333333333333333,
    // and 123456.789012345678 rounds to 123456.789012346.
    Eng.EvTrial.CVarVal = DynList<double>{1.0 / 3.0, 5.0, 123456.789012345678};
    auto& d = Open();
    const QxFlexGrid& c = *d.msgVertDispCVar;
    ASSERT_EQ(c.Cols(), 3);
    EXPECT_EQ(c.TextMatrix(0, 1), "X1");
    EXPECT_EQ(c.TextMatrix(0, 2), "X3");
    EXPECT_EQ(C(1), "0.333333333333333");
    EXPECT_EQ(C(2), "123456.789012346");
    EXPECT_EQ(d.mlngColSlot, (std::vector<int32_t>{0, 2}));
}

TEST_F(EnterResponseDialog, OkStoresTheResponsesTestsAndRefreshes) {
    Proposed();
    auto& d = Open();
    TypeR(0, "0.7");
    // Enter only writes the typed text into the cell; the dialog closes on the OK click.
    EXPECT_FALSE(d.IsUnloaded());  // Enter wrote the cell, pressed nothing
    d.cmdVerDispOK->click();
    ASSERT_TRUE(d.IsUnloaded());
    // The responses' and memberships' cells, then the charts and current-trial windows.
    EXPECT_EQ(host.Log, (std::vector<std::string>{"Notice TrialResponsesStored 3", "Notice TrialEvaluated 3",
                                                  "SetMCStatus 5"}));
    EXPECT_EQ(Eng.EvTrial.RVarVal[0], 0.7);
    // For this response's range, a value of 0.7 gives a current and a used membership of 0.7 as
    // well.
    EXPECT_DOUBLE_EQ(Eng.EvTrial.CurrMemb, 0.7);
    EXPECT_DOUBLE_EQ(Eng.EvTrial.UsedMemb, 0.7);
    EXPECT_EQ(Eng.EvTrial.Evaluated, 1);
    EXPECT_EQ(Eng.EvTrial.Impossible, 0);
    // OK copies the whole evaluated trial into its database row.
    EXPECT_EQ(Eng.MainDbaseList[3], Eng.EvTrial);
    EXPECT_EQ(Eng.CurrTrialInfo.Evaluated, 1);
    EXPECT_EQ(Status(), "Please, calculate the next trial.");
    // A valid row shows no message box.
    EXPECT_TRUE(Codes().empty());
}

// The tests' messages come before the refreshes; the objective reached brings
// the main window forward after the dialog closed.
TEST_F(EnterResponseDialog, OkRunsTheTestsBeforeTheRefreshes) {
    Proposed();
    auto& d = Open();
    // A response of 1 triggers message 15, which is logged between the stored and evaluated
    // notices. ObjReachedMsgShown is then set to -1.
    TypeR(0, "1");
    d.cmdVerDispOK->click();
    ASSERT_TRUE(d.IsUnloaded());
    EXPECT_EQ(host.Log, (std::vector<std::string>{"Notice TrialResponsesStored 3", "Message 15",
                                                  "Notice TrialEvaluated 3", "SetMCStatus 5"}));
    EXPECT_EQ(Eng.ObjReachedMsgShown, -1);
}

TEST_F(EnterResponseDialog, ImpossibleAndOkStoreAnImpossibleTrial) {
    Proposed(2);
    auto& d = Open();
    TypeR(0, "0.5");
    // Impossible replaces every response cell with "--" at once, but only sets the dialog's mark;
    // the engine's trial is untouched until OK.
    d.cmdVertDispImposs->click();
    EXPECT_EQ(R(0), "--");
    EXPECT_EQ(R(1), "--");
    EXPECT_EQ(d.mlngImpossible, 1);
    EXPECT_EQ(Eng.EvTrial.Impossible, 0);  // nothing before OK
    d.cmdVerDispOK->click();
    ASSERT_TRUE(d.IsUnloaded());
    // On OK, an impossible trial is stored as evaluated with responses of 0 and both memberships
    // at -1.
    EXPECT_EQ(Eng.EvTrial.Impossible, 1);
    EXPECT_EQ(Eng.EvTrial.RVarVal[0], 0.0);
    EXPECT_EQ(Eng.EvTrial.RVarVal[1], 0.0);
    EXPECT_EQ(Eng.EvTrial.UsedMemb, -1.0);
    EXPECT_EQ(Eng.EvTrial.CurrMemb, -1.0);
    EXPECT_EQ(Eng.EvTrial.Evaluated, 1);
    EXPECT_EQ(Eng.MainDbaseList[3].CurrMemb, -1.0);
    // Opened again: "--" in every cell; OK stores the trial again.
    auto& again = Open();
    EXPECT_EQ(R(0), "--");
    again.cmdVerDispOK->click();
    EXPECT_TRUE(again.IsUnloaded());
    EXPECT_EQ(Eng.EvTrial.Impossible, 1);
}

// A row that is not all numbers or all "--": a message, the dialog stays open
// with its contents, and nothing is stored.
TEST_F(EnterResponseDialog, OkRefusesBadResponseRows) {
    struct Case {
        const char* Name;
        QString First, Second;
        int32_t Message;
    };
    // An empty cell, or a mix of numbers and "--", gives message 601. Text that is not a number,
    // including a lone sign, point or comma, gives 13.
    const std::vector<Case> cases = {
        {"empty", "", "0.5", 601},      {"lone minus", "-", "0.5", 13},     {"lone point", ".", "0.5", 13},
        {"comma", ",", "0.5", 13},      {"pasted text", "abc", "0.5", 13}, {"mixed", "--", "0.5", 601},
        {"mixed the other way", "0.5", "--", 601},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Proposed(2);
        dialogs.Boxes.clear();
        // The trial and the database are copied before OK so the test can show that a refused OK
        // changes neither of them.
        const TrialRec before = Eng.EvTrial;
        const auto store = Eng.MainDbaseList;
        auto& d = Open();
        PutR(0, c.First);
        PutR(1, c.Second);
        d.cmdVerDispOK->click();
        EXPECT_EQ(Codes(), (std::vector<int32_t>{c.Message}));
        EXPECT_FALSE(d.IsUnloaded());
        EXPECT_EQ(R(0), c.First);
        EXPECT_EQ(R(1), c.Second);
        EXPECT_TRUE(Eng.EvTrial == before);
        EXPECT_TRUE(Eng.MainDbaseList == store);
        // No status change is recorded, so the refusal stops before any refresh.
        EXPECT_TRUE(host.MCCodes.empty());
    }
}

// A typed key takes back the impossible mark in the dialog only: Cancel
// leaves the stored trial impossible.
TEST_F(EnterResponseDialog, KeyThenCancelKeepsTheImpossibleMark) {
    Proposed();
    // This stored trial is impossible and evaluated, with both memberships at -1, so its load
    // shows "--".
    Eng.EvTrial.Impossible = 1;
    Eng.EvTrial.Evaluated = 1;
    Eng.EvTrial.UsedMemb = Eng.EvTrial.CurrMemb = -1.0;
    auto& d = Open();
    EXPECT_EQ(R(), "--");
    // A typed key clears mlngImpossible, but only in the dialog.
    TypeR(0, "5");
    EXPECT_EQ(d.mlngImpossible, 0);
    d.cmdVertDispCancel->click();
    EXPECT_TRUE(d.IsUnloaded());
    EXPECT_EQ(Eng.EvTrial.Impossible, 1);
    EXPECT_EQ(Eng.EvTrial.CurrMemb, -1.0);
    EXPECT_TRUE(host.MCCodes.empty());
    // The status bar still asks for a response, because Cancel set no status.
    EXPECT_EQ(Status(), "Please, enter response for the current trial.");
}

TEST_F(EnterResponseDialog, CancelDuringTheRemoveSequenceMarksItCancelled) {
    // Cancel copies CVarChangeActive into Cancelled: 0 stays 0, and -1 during the remove sequence
    // becomes -1.
    for (int16_t active : {int16_t{0}, int16_t{-1}}) {
        Proposed();
        Eng.ProjStatus.CVarChangeActive = active;
        Eng.CVarChangeInfo.Cancelled = 0;
        auto& d = Open();
        d.cmdVertDispCancel->click();
        EXPECT_TRUE(d.IsUnloaded());
        EXPECT_EQ(Eng.CVarChangeInfo.Cancelled, active);
    }
}

TEST_F(EnterResponseDialog, DeleteOnTheResponseGridEmptiesTheCell) {
    Proposed();
    Eng.EvTrial.Evaluated = 1;
    Eng.EvTrial.RVarVal[0] = 0.7;
    auto& d = Open();
    ASSERT_EQ(R(), "0.7");
    d.msgVertDispRVar->setFocus();
    // On the response grid, Delete empties the cell, unlike on the read-only control grid below.
    QTest::keyClick(d.msgVertDispRVar, Qt::Key_Delete);
    EXPECT_EQ(R(), "");
}

// Outside the edit mode the settings are read only: Cut, Paste and Delete
// refused, Copy works; in the edit mode the clipboard keys act.
TEST_F(EnterResponseDialog, ClipboardKeysOnTheControlGrid) {
    Proposed();
    auto& d = Open();
    d.msgVertDispCVar->setFocus();
    d.msgVertDispCVar->SetCurrentCell(2, 1);
    // Four keys are sent on the control setting: Ctrl+X, Ctrl+V, Delete and the digit 5. None of
    // them changes the cell, and only Ctrl+C reaches the clipboard hooks.
    QTest::keyClick(d.msgVertDispCVar, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(d.msgVertDispCVar, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(d.msgVertDispCVar, Qt::Key_Delete);
    QTest::keyClick(d.msgVertDispCVar, Qt::Key_5);
    QTest::keyClick(d.msgVertDispCVar, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(gCuts, 0);
    EXPECT_EQ(gPastes, 0);
    EXPECT_EQ(gCopies, 1);
    // Two beeps are counted, the cut and paste counters stay at 0, and the typed 5 opens no edit
    // text box.
    EXPECT_EQ(dialogs.Beeps, 2);
    EXPECT_EQ(C(1), "11");
    EXPECT_FALSE(d.txtVertDispCVar->isVisible());
    // User Def switches the dialog to its edit mode, where Ctrl+V reaches the paste hook and sets
    // mblnUserDefKeyTyped to -1.
    d.cmdVertDispUserDef->click();
    QTest::keyClick(d.msgVertDispCVar, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(gPastes, 1);
    EXPECT_EQ(d.mblnUserDefKeyTyped, -1);
}

// --- keys and the close box ---

TEST_F(EnterResponseDialog, EnterMovesOnAndEscCancels) {
    Proposed(2);
    auto& d = Open();
    QApplication::setActiveWindow(&d);
    TypeR(0, "0.7");
    EXPECT_FALSE(d.IsUnloaded());
    EXPECT_EQ(R(0), "0.7");
    // Right writes the cell and moves to the next response.
    d.msgVertDispRVar->SetCurrentCell(2, 1);
    QTest::keyClick(d.msgVertDispRVar, Qt::Key_3);
    // Right, pressed in the edit box, writes the 3 into the cell and moves on to column 2.
    QTest::keyClick(d.txtVertDispRVar, Qt::Key_Right);
    EXPECT_EQ(R(0), "3");
    EXPECT_EQ(d.msgVertDispRVar->Col(), 2);
    // Return on the grid does not close the dialog.
    QTest::keyClick(d.msgVertDispRVar, Qt::Key_Return);
    EXPECT_FALSE(d.IsUnloaded());
    // Esc does nothing while Cancel is disabled (the edit mode) ...
    d.cmdVertDispUserDef->click();
    QTest::keyClick(d.msgVertDispCVar, Qt::Key_Escape);
    EXPECT_FALSE(d.IsUnloaded());
    d.cmdVertDispUserDef->click();
    // ... and is Cancel otherwise.
    QTest::keyClick(d.msgVertDispRVar, Qt::Key_Escape);
    EXPECT_TRUE(d.IsUnloaded());
    // Esc acted as Cancel, so the typed responses were never stored.
    EXPECT_EQ(Eng.EvTrial.Evaluated, 0);
}

TEST_F(EnterResponseDialog, CloseBoxCancelsAlsoInTheEditMode) {
    Proposed();
    Eng.ProjStatus.CVarChangeActive = -1;
    auto& d = Open();
    PutR(0, "0.7");
    d.cmdVertDispUserDef->click();
    // In the edit mode the close box still cancels. The text put in the cell is not stored, and
    // because CVarChangeActive is -1 the sequence is marked as cancelled.
    d.close();
    EXPECT_TRUE(d.IsUnloaded());
    EXPECT_EQ(Eng.EvTrial.Evaluated, 0);
    EXPECT_EQ(Eng.CVarChangeInfo.Cancelled, -1);
    EXPECT_TRUE(host.MCCodes.empty());
}

TEST_F(EnterResponseDialog, ResizeLayout) {
    const VertDispLayout design{{0, 120, 9015, 1335},    {120, 240, 8775, 975},  {0, 1560, 9015, 1335},
                                {120, 240, 8775, 975},   {1440, 3000, 1095, 255}, {2640, 3000, 1095, 375},
                                {3840, 3000, 1095, 375}, {5160, 3000, 1095, 375}, {6360, 3000, 1095, 375},
                                {7800, 3000, 1095, 375}};
    // Working the layout through at 8985 by 3465 twips: Help keeps x 7800 = 8985 - 90 - 1095, and
    // every button's top is 3000 = 3465 - 90 - 375. Each button is then spaced from the button to
    // its right: Imposs at 6390, UserDef at 5190, Cancel at 3885, OK at 2685, Restart at 1275.
    const VertDispLayout l = DiaVertDispForm_Resize(design, 8985, 3465);
    EXPECT_EQ(l.Help, (TwipsRect{7800, 3000, 1095, 375}));
    EXPECT_EQ(l.Imposs, (TwipsRect{6390, 3000, 1095, 375}));
    EXPECT_EQ(l.UserDef, (TwipsRect{5190, 3000, 1095, 375}));
    EXPECT_EQ(l.Cancel, (TwipsRect{3885, 3000, 1095, 375}));
    EXPECT_EQ(l.OK, (TwipsRect{2685, 3000, 1095, 375}));
    EXPECT_EQ(l.Restart, (TwipsRect{1275, 3000, 1095, 255}));
    // The frames take the new width. Each frame's height is 1350, and the response frame starts at
    // 1560 = 120 + 1350 + 90.
    EXPECT_EQ(l.CVarFrame, (TwipsRect{0, 120, 8985, 1350}));
    EXPECT_EQ(l.RVarFrame, (TwipsRect{0, 1560, 8985, 1350}));
    // Each grid sits 90 twips in from its frame: width 8805 = 8985 - 2 * 90 and height 990 = 1350
    // - 270 - 90.
    EXPECT_EQ(l.CVarGrid, (TwipsRect{90, 270, 8805, 990}));
    EXPECT_EQ(l.RVarGrid, (TwipsRect{90, 270, 8805, 990}));
    // Shrunk until h is 0 or less: the frames keep their heights, the grids their sizes.
    const VertDispLayout s = DiaVertDispForm_Resize(design, 100, 400);
    EXPECT_EQ(s.CVarFrame.Height, 1335);
    // When the window is too small, the frames keep their design height of 1335. The response
    // frame then starts at 1545 = 120 + 1335 + 90, and the grids keep their design sizes.
    EXPECT_EQ(s.RVarFrame, (TwipsRect{0, 1545, 100, 1335}));
    EXPECT_EQ(s.CVarGrid, (TwipsRect{90, 270, 8775, 975}));
}

// As shown: the buttons at the bottom right, both grids inside their frames.
TEST_F(EnterResponseDialog, ShownGeometryFollowsTheLayout) {
    Proposed();
    auto& d = Open();
    QApplication::processEvents();
    // The dialog is shown at the laid-out width, converted from twips to pixels.
    EXPECT_NEAR(d.width(), TwipsToPixelsX(8985), 1);
    d.resize(900, 400);
    // On a busy machine the resize reaches the window a while later: wait until the layout followed it.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return d.width() == 900 &&
               std::abs(d.cmdVertDispHelp->geometry().right() - (d.width() - 1 - TwipsToPixelsX(90))) <= 2;
    }));
    const QRect help = d.cmdVertDispHelp->geometry();
    EXPECT_NEAR(help.right(), d.width() - 1 - TwipsToPixelsX(90), 2);
    EXPECT_NEAR(help.bottom(), d.height() - 1 - TwipsToPixelsY(90), 2);
    EXPECT_GT(d.msgVertDispRVar->width(), 800);
    EXPECT_LT(d.fraVertDispCVar->geometry().bottom(), d.fraVertDispRVar->geometry().top());
    EXPECT_LT(d.fraVertDispRVar->geometry().bottom(), help.top());
    // A grid's geometry is relative to its frame, so it is moved by the frame's top-left corner
    // into dialog coordinates before the containment check.
    EXPECT_TRUE(d.fraVertDispRVar->geometry().contains(d.msgVertDispRVar->geometry().translated(
        d.fraVertDispRVar->geometry().topLeft())));
}

}  // namespace
