// "Trials in First Simplex": the load, OK with every kind of response row,
// Impossible, the edit mode (User Def and Done) with its checks, the clipboard
// keys outside the edit mode, the keys and the layout.
#include <QTest>
#include <cstdlib>

#include "FirstSimplexFixture.h"
#include "frmDiaFirstVert.h"
#include "modFlexGridMisc.h"
#include "modOptimize.h"

using namespace quendrix;
using namespace quendrix::test;

namespace {

// Counters for the clipboard commands. They are globals because the lambdas handed to
// SetClipboardCommands capture nothing.
int gCuts = 0, gCopies = 0, gPastes = 0;

class FirstVertDialog : public FirstSimplexFixture {
protected:
    // Installs counting clipboard commands. Tests can then see which of cut, copy or paste the
    // dialog ran without touching the system clipboard.
    void SetUp() override {
        FirstSimplexFixture::SetUp();
        gCuts = gCopies = gPastes = 0;
        ClipboardCommands c;
        c.DoCut = [] { ++gCuts; };
        c.DoCopy = [] { ++gCopies; };
        c.DoPaste = [] { ++gPastes; };
        SetClipboardCommands(c);
    }
    // Restores default clipboard commands after the dialog is gone, so later tests do not count
    // into these globals.
    void TearDown() override {
        dlg.reset();
        SetClipboardCommands(ClipboardCommands());
        FirstSimplexFixture::TearDown();
    }
    // The worked example with settings of 2 decimals, initialized (not evaluated).
    void Initialized(const std::vector<std::vector<double>>& settings = {{10, 10}, {12, 10}, {11, 12}}) {
        // Each vertex gets its settings, response 0 and track number i, and starts unevaluated.
        // LastTrackNo 2 matches the three default vertices. MCCodes is cleared after
        // InitializeFirstSimplex, so tests see only codes raised by the dialog.
        WorkedExampleDefinition(FirstSimUserDef, 2);
        std::vector<TrialRec> v;
        for (size_t i = 0; i < settings.size(); ++i) {
            TrialRec t = MakeVertex({settings[i][0], settings[i][1]}, 0.0, static_cast<int32_t>(i));
            t.Evaluated = 0;
            v.push_back(t);
        }
        Eng.CurrSimList.assign(v.begin(), v.end());
        Eng.CurrTrialInfo.LastTrackNo = 2;
        InitializeFirstSimplex();
        host.MCCodes.clear();
    }
    frmDiaFirstVert& Open() {
        dlg = std::make_unique<frmDiaFirstVert>(&win);
        // Selected before show, so the dialog opens on the response tab (index 1).
        dlg->SelectTab(1);
        dlg->show();
        return *dlg;
    }
    // R and S map a trial and variable to grid cell (2 + trial, 1 + var) of the response and
    // settings grids. R defaults to the first response.
    QString R(int trial, int var = 0) const { return dlg->msgFirstVertRVar->TextMatrix(2 + trial, 1 + var); }
    QString S(int trial, int var) const { return dlg->msgFirstVertCVar->TextMatrix(2 + trial, 1 + var); }
    void PutR(int trial, int var, const QString& t) { dlg->msgFirstVertRVar->SetTextMatrix(2 + trial, 1 + var, t); }
    // Types through the response editor in column 1, the first response only.
    void TypeR(int trial, const QString& t) {
        TypeCell(dlg->msgFirstVertRVar, dlg->txtFirstVertRVar, 2 + trial, 1, t);
    }
    void TypeS(int trial, int var, const QString& t) {
        TypeCell(dlg->msgFirstVertCVar, dlg->txtFirstVertCVar, 2 + trial, 1 + var, t);
    }
    // Writes entry i as the first response of trial i without the key filter.
    void Responses(const std::vector<QString>& r) {
        for (size_t i = 0; i < r.size(); ++i) PutR(static_cast<int>(i), 0, r[i]);
    }
    std::unique_ptr<frmDiaFirstVert> dlg;
};

TEST_F(FirstVertDialog, LoadOfANewFirstSimplex) {
    Initialized();
    auto& d = Open();
    EXPECT_EQ(d.windowTitle(), "Trials in First Simplex");
    EXPECT_EQ(d.HelpContextID, 72);
    EXPECT_EQ(d.sstbFirstVert->tabText(0), "Co&ntrol Variables");
    EXPECT_EQ(d.sstbFirstVert->tabText(1), "&Response Variables");
    EXPECT_EQ(d.sstbFirstVert->currentIndex(), 1);
    const QxFlexGrid& s = *d.msgFirstVertCVar;
    const QxFlexGrid& r = *d.msgFirstVertRVar;
    EXPECT_EQ(s.Rows(), 5);
    EXPECT_EQ(s.Cols(), 3);
    EXPECT_EQ(r.Cols(), 2);
    EXPECT_EQ(s.TextMatrix(0, 1), "X1");
    EXPECT_EQ(s.TextMatrix(1, 2), "u2");
    EXPECT_EQ(r.TextMatrix(0, 1), "y");
    EXPECT_EQ(r.TextMatrix(4, 0), "Trial 3");
    EXPECT_EQ(S(1, 0), "12");
    EXPECT_EQ(S(2, 1), "12");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(R(i), "");
    // Cell (3, 1) is trial 1's first setting. Its tint (255, 255, 192) turns white in the edit
    // mode.
    EXPECT_EQ(s.CellBackColorAt(3, 1), QColor(255, 255, 192));
    for (QPushButton* b : {d.cmdFirstVertOK, d.cmdFirstVertCancel, d.cmdFirstVertUserDef, d.cmdFirstVertImposs,
                           d.cmdFirstVertHelp})
        EXPECT_TRUE(b->isEnabled());
    EXPECT_EQ(d.cmdFirstVertUserDef->text(), "&User Def");
    EXPECT_EQ(d.cmdFirstVertImposs->text(), "&Impossible");
    EXPECT_EQ(d.txtFirstVertRVar->font().family(), "Arial");
}

// With one response per trial, CurrMemb equals the typed response, and the main database rows are
// marked evaluated as well.
TEST_F(FirstVertDialog, OkEvaluatesTheFirstSimplex) {
    Initialized();
    auto& d = Open();
    TypeR(0, "0.8");
    TypeR(1, "0.6");
    TypeR(2, "0.4");
    d.cmdFirstVertOK->click();
    EXPECT_TRUE(d.IsUnloaded());
    EXPECT_TRUE(Codes().empty());
    const double expected[] = {0.8, 0.6, 0.4};
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Eng.CurrSimList[i].Evaluated, 1);
        EXPECT_EQ(Eng.CurrSimList[i].RVarVal[0], expected[i]);
        EXPECT_DOUBLE_EQ(Eng.CurrSimList[i].CurrMemb, expected[i]);
        EXPECT_EQ(Eng.MainDbaseList[i].Evaluated, 1);
    }
    EXPECT_EQ(Eng.ProjStatus.FirstSimEvaluated, 1);
    EXPECT_EQ(host.MCCodes, (std::vector<int32_t>{MCFirstSimplexEvaluated}));
    EXPECT_EQ(Status(), "Please, calculate the next trial.");
    // The rows' responses and memberships, then the charts and current-trial windows.
    EXPECT_EQ(host.LogOf("Notice"), (std::vector<std::string>{"Notice FirstSimplexResponsesStored",
                                                              "Notice FirstSimplexEvaluated"}));
}

// Response rows at OK: numbers, all "--", mixed, no number, empty.
TEST_F(FirstVertDialog, OkWithEveryKindOfResponseRow) {
    // Holds trial 3's two responses, the expected messages, whether OK stored, and trial 3's
    // Impossible flag.
    struct Case {
        const char* Name;
        std::vector<QString> Row2;  // responses of trial 2 (two responses)
        std::vector<int32_t> Messages;
        bool Stored;
        int32_t Impossible;
    };
    // Two "--" mark the trial Impossible. A single "--" beside a number, or an empty cell, gives
    // 600. A lone "-" or "." or pasted text gives 13.
    const std::vector<Case> cases = {
        {"numbers", {"0.4", "1"}, {}, true, 0},
        {"impossible", {"--", "--"}, {}, true, 1},
        {"mixed", {"--", "1"}, {600}, false, 0},
        {"lone sign", {"-", "1"}, {13}, false, 0},
        {"lone separator", {".", "1"}, {13}, false, 0},
        {"pasted text", {"abc", "1"}, {13}, false, 0},
        {"empty", {"", "1"}, {600}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Initialized();
        // Adds a second response copied from the first. Each vertex's RVarVal is resized so index
        // 1 exists.
        Eng.NoOfRVar = 2;
        Eng.RVarInfoList.ReDimPreserve(1);
        Eng.RVarInfoList[1] = Eng.RVarInfoList[0];
        for (auto& v : Eng.CurrSimList) v.RVarVal.ReDim(1);
        dialogs.Boxes.clear();
        auto& d = Open();
        PutR(0, 0, "0.8");
        PutR(0, 1, "1");
        PutR(1, 0, "0.6");
        // Overwritten at once by the next line, so trial 2 ends with two numbers.
        PutR(1, 1, "--");  // trial 2: one "--" (the one cell of a mixed row) would be refused
        PutR(1, 1, "1");
        PutR(2, 0, c.Row2[0]);
        PutR(2, 1, c.Row2[1]);
        d.cmdFirstVertOK->click();
        EXPECT_EQ(Codes(), c.Messages);
        EXPECT_EQ(d.IsUnloaded(), c.Stored);
        EXPECT_EQ(Eng.ProjStatus.FirstSimEvaluated, c.Stored ? 1 : 0);
        EXPECT_EQ(Eng.CurrSimList[2].Evaluated, c.Stored ? 1 : 0);
        // Trial 0's responses were valid, yet it stays unevaluated on failure: OK stores all or
        // nothing.
        EXPECT_EQ(Eng.CurrSimList[0].Evaluated, c.Stored ? 1 : 0);  // nothing stored on failure
        EXPECT_EQ(Eng.CurrSimList[2].Impossible, c.Impossible);
        // An Impossible trial is stored with membership −1 and response 0.
        if (c.Impossible == 1) {
            EXPECT_EQ(Eng.CurrSimList[2].CurrMemb, -1.0);
            EXPECT_EQ(Eng.CurrSimList[2].RVarVal[0], 0.0);
        }
    }
}

TEST_F(FirstVertDialog, ReopeningShowsTheStoredResponses) {
    Initialized();
    {
        auto& d = Open();
        Responses({"0.8", "0.6", "0.4"});
        // On tab 0, Impossible takes its trial from the settings grid's current row: row 3 is
        // trial 1, hence R(1) reads "--".
        d.sstbFirstVert->setCurrentIndex(0);
        d.msgFirstVertCVar->SetCurrentCell(3, 1);
        d.cmdFirstVertImposs->click();  // on tab 0: the trial of the settings grid's row
        EXPECT_EQ(R(1), "--");
        d.cmdFirstVertOK->click();
        ASSERT_TRUE(d.IsUnloaded());
    }
    // A new dialog loads the stored responses, and shows the Impossible trial as "--".
    Open();
    EXPECT_EQ(R(0), "0.8");
    EXPECT_EQ(R(1), "--");
    EXPECT_EQ(R(2), "0.4");
}

// On the response tab, row 4 is trial 2: its "0.3" is replaced by "--", and other rows are
// untouched.
TEST_F(FirstVertDialog, ImpossibleMarksTheRowOfTheResponseTab) {
    Initialized();
    auto& d = Open();
    PutR(2, 0, "0.3");
    d.msgFirstVertRVar->SetCurrentCell(4, 1);
    d.cmdFirstVertImposs->click();
    EXPECT_EQ(R(2), "--");
    EXPECT_EQ(R(0), "");
}

// --- the edit mode ---

TEST_F(FirstVertDialog, UserDefEntersTheEditMode) {
    Initialized();
    auto& d = Open();
    d.cmdFirstVertUserDef->click();
    EXPECT_EQ(d.cmdFirstVertUserDef->text(), "&Done");
    EXPECT_EQ(d.sstbFirstVert->currentIndex(), 0);
    EXPECT_FALSE(d.cmdFirstVertOK->isEnabled());
    EXPECT_FALSE(d.cmdFirstVertCancel->isEnabled());
    EXPECT_FALSE(d.cmdFirstVertImposs->isEnabled());
    EXPECT_EQ(d.msgFirstVertCVar->CellBackColorAt(3, 1), QColor(255, 255, 255));
    EXPECT_EQ(d.mblnUserDefSimplex, -1);
    EXPECT_EQ(d.mdblOrigSimplex[1][0], 12.0);
}

// A Done with no key leaves the edit mode but keeps mblnUserDefSimplex at −1. The colour comes
// back and the tab stays on settings.
TEST_F(FirstVertDialog, DoneWithoutKeysKeepsTheSettingsPending) {
    Initialized();
    auto& d = Open();
    d.cmdFirstVertUserDef->click();
    d.cmdFirstVertUserDef->click();
    EXPECT_EQ(d.mblnUserDefMode, 0);
    EXPECT_EQ(d.mblnUserDefSimplex, -1);
    EXPECT_EQ(d.cmdFirstVertUserDef->text(), "&User Def");
    EXPECT_EQ(d.sstbFirstVert->currentIndex(), 0);  // the tab stays
    EXPECT_EQ(d.msgFirstVertCVar->CellBackColorAt(3, 1), QColor(255, 255, 192));
    EXPECT_TRUE(Codes().empty());
}

// Typing 12 over 12 and pressing Done sets both mblnUserDefSimplex and mblnCVarEdited to 0.
TEST_F(FirstVertDialog, DoneWithAValueRetypedToItselfClearsTheUserSimplex) {
    Initialized();
    auto& d = Open();
    d.cmdFirstVertUserDef->click();
    TypeS(1, 0, "12");
    d.cmdFirstVertUserDef->click();
    EXPECT_EQ(d.mblnUserDefMode, 0);
    EXPECT_EQ(d.mblnUserDefSimplex, 0);
    EXPECT_EQ(d.mblnCVarEdited, 0);
}

// Two decimals: 0.125 becomes 0.13 and −0.125 becomes −0.12, so halves round upward, not away from
// zero. OK writes the new settings to both the simplex and the main database; trial 1 keeps 12,
// 10.
TEST_F(FirstVertDialog, DoneRoundsHalvesUpAndOkStoresTheSettings) {
    Initialized();
    auto& d = Open();
    d.cmdFirstVertUserDef->click();
    TypeS(0, 0, "0.125");
    TypeS(0, 1, "-0.125");
    d.cmdFirstVertUserDef->click();
    EXPECT_EQ(d.mblnUserDefMode, 0);
    EXPECT_EQ(S(0, 0), "0.13");
    EXPECT_EQ(S(0, 1), "-0.12");
    EXPECT_TRUE(Codes().empty());
    Responses({"0.8", "0.6", "0.4"});
    d.cmdFirstVertOK->click();
    ASSERT_TRUE(d.IsUnloaded());
    EXPECT_EQ(Values(Eng.CurrSimList[0]), (std::vector<double>{0.13, -0.12}));
    EXPECT_EQ(Values(Eng.MainDbaseList[0]), (std::vector<double>{0.13, -0.12}));
    EXPECT_EQ(Values(Eng.CurrSimList[1]), (std::vector<double>{12, 10}));
}

// Trial 2 retyped to (10, 10) equals trial 1, which gives message 2. Yes keeps the edit mode (−1,
// "&Done"); No leaves it.
TEST_F(FirstVertDialog, DegenerateSettingsAskToReenter) {
    for (int32_t answer : {AnswerYes, AnswerNo}) {
        Initialized();
        dialogs.Boxes.clear();
        dialogs.Answers = {answer};
        auto& d = Open();
        d.cmdFirstVertUserDef->click();
        TypeS(1, 0, "10");  // trial 2 = trial 1
        d.cmdFirstVertUserDef->click();
        EXPECT_EQ(Codes(), (std::vector<int32_t>{2}));
        EXPECT_EQ(d.mblnUserDefMode, answer == AnswerYes ? -1 : 0);
        EXPECT_EQ(d.cmdFirstVertUserDef->text(), answer == AnswerYes ? "&Done" : "&User Def");
    }
}

TEST_F(FirstVertDialog, MixtureBreakKeepsTheEditMode) {
    DefineProject(3, 1, 3, 2);
    WorkedExampleDefinition(FirstSimUserDef, 2);
    DefineProject(3, 1, 3, 2);
    // With the classical first simplex, InitializeOptimization builds and initializes the simplex
    // the dialog then loads.
    Eng.AlgoInfo.FirstSimplexType = FirstSimClassical;
    InitializeOptimization(&win);
    ASSERT_EQ(Eng.ProjStatus.FirstSimInitialized, 1);
    auto& d = Open();
    d.cmdFirstVertUserDef->click();
    // Changing trial 0's first setting breaks the mixture sum, so Done shows 904 and stays in the
    // edit mode.
    TypeS(0, 0, "12");
    d.cmdFirstVertUserDef->click();
    EXPECT_EQ(Codes(), (std::vector<int32_t>{904}));
    EXPECT_EQ(d.mblnUserDefMode, -1);
    // A Done that keeps the edit mode rounds and checks again, also with the setting typed back.
    TypeS(0, 0, QString::fromStdString(NumToText(d.mdblOrigSimplex[0][0])));
    d.cmdFirstVertUserDef->click();
    EXPECT_EQ(d.mblnUserDefMode, 0);
}

TEST_F(FirstVertDialog, DoneRefusesEmptyAndNonNumberSettings) {
    struct Case {
        QString Text;
        int32_t Message;
    };
    // An empty cell gives 12; "-" and "abc" give 13.
    for (const Case& c : {Case{"", 12}, Case{"-", 13}, Case{"abc", 13}}) {
        Initialized();
        dialogs.Boxes.clear();
        auto& d = Open();
        d.cmdFirstVertUserDef->click();
        // Any key marks the settings edited, so Done checks them. Cell (3, 2) is trial 1's second
        // setting.
        QTest::keyClick(d.msgFirstVertCVar, Qt::Key_Right);  // a key: the settings count as edited
        d.msgFirstVertCVar->SetTextMatrix(3, 2, c.Text);
        d.cmdFirstVertUserDef->click();
        EXPECT_EQ(Codes(), (std::vector<int32_t>{c.Message}));
        EXPECT_EQ(d.mblnUserDefMode, -1);
        // The refused Done rounds nothing, so trial 0 still shows "10".
        EXPECT_EQ(S(0, 0), "10");  // nothing rounded or stored
    }
}

// A second edit that changes nothing keeps the settings an earlier Done accepted.
TEST_F(FirstVertDialog, SecondEntryKeepsTheAcceptedSettings) {
    // After 13 was accepted, a second entry retyping 13 leaves mblnUserDefSimplex at −1, and OK
    // stores 13 for trial 2.
    Initialized();
    auto& d = Open();
    d.cmdFirstVertUserDef->click();
    TypeS(2, 1, "13");
    d.cmdFirstVertUserDef->click();
    ASSERT_EQ(d.mblnUserDefMode, 0);
    d.cmdFirstVertUserDef->click();
    TypeS(2, 1, "13");
    d.cmdFirstVertUserDef->click();
    EXPECT_EQ(d.mblnUserDefSimplex, -1);
    Responses({"0.8", "0.6", "0.4"});
    d.cmdFirstVertOK->click();
    EXPECT_EQ(Values(Eng.CurrSimList[2]), (std::vector<double>{11, 13}));
}

// Outside the edit mode the settings are read-only: Cut and Paste refused, Copy works.
TEST_F(FirstVertDialog, ClipboardKeysOnTheSettingsOutsideTheEditMode) {
    // Cut and Paste each beep once (2 beeps) and call nothing. Copy calls DoCopy once. The
    // settings stay unchanged and no editor opens.
    Initialized();
    auto& d = Open();
    d.SelectTab(0);
    d.msgFirstVertCVar->SetCurrentCell(2, 1);
    QTest::keyClick(d.msgFirstVertCVar, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(d.msgFirstVertCVar, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(d.msgFirstVertCVar, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(gCuts, 0);
    EXPECT_EQ(gPastes, 0);
    EXPECT_EQ(gCopies, 1);
    EXPECT_EQ(dialogs.Beeps, 2);
    EXPECT_EQ(S(0, 0), "10");
    EXPECT_FALSE(d.txtFirstVertCVar->isVisible());
    // In the edit mode the clipboard commands act.
    d.cmdFirstVertUserDef->click();
    QTest::keyClick(d.msgFirstVertCVar, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(gCuts, 1);
    EXPECT_EQ(d.mblnCVarEdited, -1);
}

// --- keys and the close box ---

TEST_F(FirstVertDialog, EnterMovesTheCellAndEscCancels) {
    Initialized();
    auto& d = Open();
    QApplication::setActiveWindow(&d);
    TypeR(0, "0.8");
    EXPECT_FALSE(d.IsUnloaded());
    EXPECT_EQ(R(0), "0.8");
    // Typing trial 0 at row 2 ended with Enter, which moved the response grid to row 3, trial 1.
    EXPECT_EQ(d.msgFirstVertRVar->Row(), 3);  // Enter moved on
    // Esc does nothing while Cancel is disabled (the edit mode) ...
    d.cmdFirstVertUserDef->click();
    QTest::keyClick(d.msgFirstVertCVar, Qt::Key_Escape);
    EXPECT_FALSE(d.IsUnloaded());
    d.cmdFirstVertUserDef->click();
    // ... and is Cancel otherwise.
    QTest::keyClick(d.msgFirstVertRVar, Qt::Key_Escape);
    EXPECT_TRUE(d.IsUnloaded());
    EXPECT_EQ(Eng.CurrSimList[0].Evaluated, 0);
}

// The close box cancels even while Cancel is disabled by the edit mode: nothing is evaluated and
// the host hears no code.
TEST_F(FirstVertDialog, CloseBoxCancelsAlsoInTheEditMode) {
    Initialized();
    auto& d = Open();
    PutR(0, 0, "0.8");
    d.cmdFirstVertUserDef->click();
    d.close();
    EXPECT_TRUE(d.IsUnloaded());
    EXPECT_EQ(Eng.CurrSimList[0].Evaluated, 0);
    EXPECT_TRUE(host.MCCodes.empty());
}

TEST_F(FirstVertDialog, ResizeLayout) {
    // A design layout in twips, resized to 8985 × 6330.
    FirstVertLayout design{{0, 0, 9015, 5745},   {90, 540, 8835, 5025},   {3660, 5880, 1095, 375},
                           {4860, 5880, 1095, 375}, {6165, 5880, 1095, 375}, {7365, 5880, 1095, 375},
                           {8775, 5880, 1095, 375}};
    const FirstVertLayout l = FirstVertForm_Resize(design, 8985, 6330);
    // Button tops are 6330 − 90 − 375 = 5865, and Help's right edge 8895 is 90 inside the width.
    EXPECT_EQ(l.Help, (TwipsRect{7800, 5865, 1095, 375}));
    EXPECT_EQ(l.Imposs, (TwipsRect{6390, 5865, 1095, 375}));
    EXPECT_EQ(l.UserDef, (TwipsRect{5190, 5865, 1095, 375}));
    EXPECT_EQ(l.Cancel, (TwipsRect{3885, 5865, 1095, 375}));
    EXPECT_EQ(l.OK, (TwipsRect{2685, 5865, 1095, 375}));
    EXPECT_EQ(l.Tab, (TwipsRect{0, 0, 8985, 5775}));
    // The grid keeps its offsets 90 and 540 and is 8985 − 2 × 90 = 8805 wide.
    EXPECT_EQ(l.Grid, (TwipsRect{90, 540, 8805, 5055}));
    // A dialog smaller than its margins: heights kept, widths not below 0.
    const FirstVertLayout s = FirstVertForm_Resize(design, 100, 400);
    EXPECT_EQ(s.Tab.Height, 5745);
    EXPECT_EQ(s.Grid.Height, 5025);
    EXPECT_EQ(s.Grid.Width, 0);
}

// The dialog as shown: the grid of the shown tab lies inside the tab page.
TEST_F(FirstVertDialog, ShownGeometryFollowsTheLayout) {
    Initialized();
    auto& d = Open();
    d.resize(800, 500);
    // On a busy machine the resize reaches the window a while later: wait until the layout followed it.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return d.width() == 800 &&
               std::abs(d.cmdFirstVertHelp->geometry().right() - (d.width() - 1 - TwipsToPixelsX(90))) <= 2;
    }));
    const QRect help = d.cmdFirstVertHelp->geometry();
    EXPECT_NEAR(help.right(), d.width() - 1 - TwipsToPixelsX(90), 2);
    EXPECT_NEAR(help.bottom(), d.height() - 1 - TwipsToPixelsY(90), 2);
    EXPECT_GT(d.msgFirstVertRVar->width(), 700);
    EXPECT_TRUE(d.msgFirstVertRVar->isVisible());
    // The grid lies 540 twips below the tab control's top and 90 right of its left, inside its page.
    const QPoint at = d.msgFirstVertRVar->mapTo(&d, QPoint(0, 0));
    EXPECT_NEAR(at.y(), d.sstbFirstVert->y() + TwipsToPixelsY(540), 1);
    EXPECT_NEAR(at.x(), d.sstbFirstVert->x() + TwipsToPixelsX(90), 1);
    // The corner, in the parent's coordinates, lies inside the parent page's rectangle.
    EXPECT_TRUE(d.msgFirstVertRVar->parentWidget()->rect().contains(d.msgFirstVertRVar->geometry().topLeft()));
}

}  // namespace
