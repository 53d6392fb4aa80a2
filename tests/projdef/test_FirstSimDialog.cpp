// "Enter First Simplex": the grid, OK's checks and what it stores, Cancel,
// and the layout.
#include "FirstSimplexFixture.h"
#include "frmFirstSim.h"

using namespace quendrix;
using namespace quendrix::test;

namespace {

// Each test holds at most one frmFirstSim. The grid has two fixed header rows and one fixed
// column, so trial i and variable j are cell (2 + i, 1 + j): trial 0, variable 1 is cell (2, 2).
class FirstSimDialog : public FirstSimplexFixture {
protected:
    // Assigning a new dialog destroys the one from an earlier Open, so each loop case starts from
    // a freshly loaded grid. The returned reference stays valid until the next Open or TearDown.
    frmFirstSim& Open() {
        dlg = std::make_unique<frmFirstSim>(&win);
        dlg->show();
        return *dlg;
    }
    // The dialog is released before the base fixture's own teardown runs.
    void TearDown() override {
        dlg.reset();
        FirstSimplexFixture::TearDown();
    }
    QString Cell(int trial, int var) const { return dlg->msgFirstSim->TextMatrix(2 + trial, 1 + var); }
    // Goes through the cell editor txtFirstSim with keys, so the editor's key handling applies.
    // Put writes the cell directly instead.
    void Type(int trial, int var, const QString& text) {
        TypeCell(dlg->msgFirstSim, dlg->txtFirstSim, 2 + trial, 1 + var, text);
    }
    // Text put into a cell as a paste does (no key filter).
    void Put(int trial, int var, const QString& text) { dlg->msgFirstSim->SetTextMatrix(2 + trial, 1 + var, text); }
    // Row i of rows fills trial i and entry j fills variable j. Cells beyond the given rows and
    // entries keep what they held.
    void Fill(const std::vector<std::vector<QString>>& rows) {
        for (size_t i = 0; i < rows.size(); ++i)
            for (size_t j = 0; j < rows[i].size(); ++j) Put(static_cast<int>(i), static_cast<int>(j), rows[i][j]);
    }
    std::unique_ptr<frmFirstSim> dlg;
};

// The worked example has 3 trials and 2 variables, so the grid has 2 + 3 = 5 rows and 1 + 2 = 3
// columns.
TEST_F(FirstSimDialog, LoadShowsOneRowPerTrialAndOneColumnPerVariable) {
    WorkedExampleDefinition();
    auto& d = Open();
    const QxFlexGrid& g = *d.msgFirstSim;
    EXPECT_EQ(d.windowTitle(), "Enter First Simplex");
    EXPECT_EQ(g.Rows(), 5);
    EXPECT_EQ(g.Cols(), 3);
    EXPECT_EQ(g.FixedRows(), 2);
    EXPECT_EQ(g.FixedCols(), 1);
    EXPECT_EQ(g.TextMatrix(0, 1), "X1");
    EXPECT_EQ(g.TextMatrix(1, 2), "u2");
    EXPECT_EQ(g.TextMatrix(0, 0), "");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(g.TextMatrix(2 + i, 0), QString("Trial %1").arg(i + 1));
        EXPECT_EQ(Cell(i, 0), "");
        EXPECT_EQ(Cell(i, 1), "");
    }
    EXPECT_EQ(g.ColWidth(1), QxFlexGrid::DefaultColWidth);
    EXPECT_EQ(d.HelpContextID, 0);
    EXPECT_EQ(d.cmdFirstSimOK->text(), "&OK");
    EXPECT_EQ(d.cmdFirstSimCancel->text(), "&Cancel");
    EXPECT_EQ(d.cmdFirstSimHelp->text(), "&Help");
}

// Rows and columns both come out 3 beyond the fixed ones, the fill variable counted as a column of
// its own.
TEST_F(FirstSimDialog, MixtureProjectHasTheFillVariableAsAColumn) {
    DefineProject(3, 1, 3);
    auto& d = Open();
    EXPECT_EQ(d.msgFirstSim->Rows(), 2 + 3);
    EXPECT_EQ(d.msgFirstSim->Cols(), 1 + 3);
}

// After OK each trial holds its typed row in row order, and its bookkeeping fields start from
// their initial values. Track numbers count from 0; trial numbers count from 1.
TEST_F(FirstSimDialog, OkStoresTheTypedSimplexAndInitializes) {
    WorkedExampleDefinition();
    auto& d = Open();
    Type(0, 0, "10");
    Type(0, 1, "10");
    Type(1, 0, "12");
    Type(1, 1, "10");
    Type(2, 0, "11");
    Type(2, 1, "12");
    d.cmdFirstSimOK->click();
    EXPECT_TRUE(d.IsUnloaded());
    EXPECT_TRUE(Codes().empty());
    ASSERT_EQ(Eng.CurrSimList.Count(), 3);
    const std::vector<std::vector<double>> typed = {{10, 10}, {12, 10}, {11, 12}};
    for (int32_t i = 0; i < 3; ++i) {
        const TrialRec& v = Eng.CurrSimList[i];
        EXPECT_EQ(v.Evaluated, 0);
        EXPECT_EQ(v.InSimplex, 1);
        EXPECT_EQ(v.TrackNo, i);
        EXPECT_EQ(v.CommentIndex, -1);
        // TrialNo is stored as fixed-width text, so it is compared after Trimmed.
        EXPECT_EQ(v.TrialNo.Trimmed(), std::to_string(i + 1));
        EXPECT_EQ(v.TrialType, TrialTypeF);
        EXPECT_EQ(v.TimesRet, 0);
        EXPECT_EQ(v.Charted, 0);
        EXPECT_EQ(v.Impossible, 0);
        EXPECT_EQ(v.CurrMemb, 0.0);
        EXPECT_EQ(Values(v), typed[static_cast<size_t>(i)]);
        EXPECT_EQ(std::vector<int32_t>(v.CVarStatus.begin(), v.CVarStatus.end()), (std::vector<int32_t>{1, 1}));
        EXPECT_EQ(v.RVarVal.Count(), 1);
    }
    // The last of three trials: track 2 (counted from 0) and trial "3" (counted from 1).
    EXPECT_EQ(Eng.CurrTrialInfo.LastTrackNo, 2);
    EXPECT_EQ(Eng.CurrTrialInfo.LastTrialNo.Trimmed(), "3");
    EXPECT_EQ(Eng.ProjStatus.LastNumTrialNo, FixedText32("3").Text());
    // InitializeFirstSimplex ran: the store holds the first simplex.
    EXPECT_EQ(Eng.ProjStatus.FirstSimInitialized, 1);
    EXPECT_EQ(Eng.MainDbaseList.Count(), 3);
    // OK sends the host exactly one main-control code.
    EXPECT_EQ(host.MCCodes, (std::vector<int32_t>{MCProjectInitialized}));
    EXPECT_EQ(Status(), "Please, enter response for the first simplex trials.");
}

// The first offending cell in row order decides between 12 (empty) and 13 (no number).
TEST_F(FirstSimDialog, EmptyAgainstNonNumberCells) {
    // Holds the grid rows and the one message code OK must show.
    struct Case {
        std::vector<std::vector<QString>> Rows;
        int32_t Message;
    };
    // Scanned in row order. Case 2 reaches "abc" in trial 0 before the empty cell, giving 13. Case
    // 3 reaches the empty cell before the "-", giving 12. Case 4 reaches "-" in trial 1 before the
    // empty cell in trial 2, giving 13. A lone "," is no number.
    const std::vector<Case> cases = {
        {{{"10", "10"}, {"12", ""}, {"11", "12"}}, 12},
        {{{"10", "abc"}, {"12", ""}, {"11", "12"}}, 13},
        {{{"10", "10"}, {"", "-"}, {"11", "12"}}, 12},
        {{{"10", "10"}, {"12", "-"}, {"11", ""}}, 13},
        {{{"10", "10"}, {"12", "10"}, {"11", ","}}, 13},
    };
    WorkedExampleDefinition();
    for (const Case& c : cases) {
        auto& d = Open();
        Fill(c.Rows);
        // Boxes are cleared after Fill, so Codes() shows only what this click raised.
        dialogs.Boxes.clear();
        d.cmdFirstSimOK->click();
        EXPECT_EQ(Codes(), (std::vector<int32_t>{c.Message}));
        EXPECT_FALSE(d.IsUnloaded());
        EXPECT_EQ(Eng.ProjStatus.FirstSimInitialized, 0);
        EXPECT_TRUE(host.MCCodes.empty());
    }
}

// The third row sums to 20 + 40 + 41 = 101, not 100, which gives message 904.
TEST_F(FirstSimDialog, MixtureRowsMustSumToOneHundred) {
    DefineProject(3, 1, 3, 1);
    // Status messages are set in order, so the text the status bar steps back to after the refusal
    // can be checked.
    SetMCStatus(MCProjectDefined, 0);
    SetMainStatusBarMessage(5);
    SetMainStatusBarMessage(6);
    auto& d = Open();
    Fill({{"20", "30", "50"}, {"30", "30", "40"}, {"20", "40", "41"}});
    d.cmdFirstSimOK->click();
    EXPECT_EQ(Codes(), (std::vector<int32_t>{904}));
    EXPECT_FALSE(d.IsUnloaded());
    // The status bar steps back to the text before "Initializing.": the box
    // leaves no text of its own behind ("Exclamation message." would stay).
    EXPECT_EQ(Status(), "Please, initialize the optimization.");
    EXPECT_EQ(Eng.ProjStatus.FirstSimInitialized, 0);
}

// The checks judge the values as they will be stored, rounded to each
// variable's decimals: a row that sums to 100 only as typed is refused, one
// that sums to 100 once rounded passes and is stored rounded.
TEST_F(FirstSimDialog, MixtureIsJudgedOnTheRoundedValues) {
    // Variables have 0 decimals here. In the first row set 20.4 + 40.4 + 39.2 = 100 as typed, but
    // it rounds to 20 + 40 + 39 = 99 and is refused. In the second, 100.4 as typed rounds to 20 +
    // 40 + 40 = 100 and passes.
    DefineProject(3, 1, 3, 0);
    {
        auto& d = Open();
        Fill({{"20", "30", "50"}, {"30", "30", "40"}, {"20.4", "40.4", "39.2"}});
        d.cmdFirstSimOK->click();
        EXPECT_EQ(Codes(), (std::vector<int32_t>{904}));
        EXPECT_FALSE(d.IsUnloaded());
        EXPECT_EQ(Cell(2, 2), "39");  // the grid shows what was judged
    }
    // Cleared so the second block's Codes() sees only its own boxes.
    dialogs.Boxes.clear();
    {
        auto& d = Open();
        Fill({{"20", "30", "50"}, {"30", "30", "40"}, {"20.4", "40.4", "39.6"}});
        d.cmdFirstSimOK->click();
        EXPECT_TRUE(Codes().empty());
        EXPECT_TRUE(d.IsUnloaded());
        EXPECT_EQ(Values(Eng.CurrSimList[2]), (std::vector<double>{20, 40, 40}));
    }
}

// Degenerated (2) and nearly degenerated (3) simplexes: Yes re-enters, No accepts.
TEST_F(FirstSimDialog, DegeneracyAsksToReenter) {
    struct Case {
        std::vector<std::vector<QString>> Rows;
        int32_t Message;
        int32_t Answer;
        bool Initialized;
    };
    // In the first two cases trial 2 repeats trial 1 (message 2). In the last two, (10,10),
    // (11,11), (12,12.1) lie almost on one line (message 3).
    const std::vector<Case> cases = {
        {{{"10", "10"}, {"10", "10"}, {"11", "12"}}, 2, AnswerYes, false},
        {{{"10", "10"}, {"10", "10"}, {"11", "12"}}, 2, AnswerNo, true},
        {{{"10", "10"}, {"11", "11"}, {"12", "12.1"}}, 3, AnswerYes, false},
        {{{"10", "10"}, {"11", "11"}, {"12", "12.1"}}, 3, AnswerNo, true},
    };
    for (const Case& c : cases) {
        // The project is defined again for each case, so no simplex accepted in an earlier case
        // carries over.
        WorkedExampleDefinition(FirstSimUserDef, 1);
        auto& d = Open();
        Fill(c.Rows);
        dialogs.Boxes.clear();
        // Queues the reply the next question box receives.
        dialogs.Answers = {c.Answer};
        d.cmdFirstSimOK->click();
        EXPECT_EQ(Codes(), (std::vector<int32_t>{c.Message}));
        EXPECT_EQ(d.IsUnloaded(), c.Initialized);
        EXPECT_EQ(Eng.ProjStatus.FirstSimInitialized, c.Initialized ? 1 : 0);
    }
}

TEST_F(FirstSimDialog, CancelStoresNothing) {
    WorkedExampleDefinition();
    // Taken before the dialog opens, to show Cancel left the vertex list as it was.
    const int32_t vertices = Eng.CurrSimList.Count();
    auto& d = Open();
    Fill({{"10", "10"}, {"12", "10"}, {"11", "12"}});
    d.cmdFirstSimCancel->click();
    EXPECT_TRUE(d.IsUnloaded());
    EXPECT_EQ(Eng.CurrSimList.Count(), vertices);
    EXPECT_EQ(Eng.ProjStatus.FirstSimInitialized, 0);
    // The text of the next step again, not "Initializing.".
    EXPECT_EQ(Status(), StatusBarText(NextStepStatusCode()));
    EXPECT_TRUE(host.MCCodes.empty());
}

// Keys: Enter in the cell editor moves on and presses no button; Esc is
// Cancel; the close box is Cancel.
TEST_F(FirstSimDialog, EnterMovesTheCellEscAndTheCloseBoxCancel) {
    WorkedExampleDefinition();
    auto& d = Open();
    // Makes the dialog the active window so the key clicks below reach it.
    QApplication::setActiveWindow(&d);
    Type(0, 0, "10");
    EXPECT_FALSE(d.IsUnloaded());
    EXPECT_EQ(Cell(0, 0), "10");
    // The editor is hidden and the text is in the cell: the Enter that TypeCell ends with
    // committed the cell without pressing OK.
    EXPECT_FALSE(d.txtFirstSim->isVisible());
    QTest::keyClick(d.msgFirstSim, Qt::Key_Return);
    EXPECT_FALSE(d.IsUnloaded());
    QTest::keyClick(d.msgFirstSim, Qt::Key_Escape);
    EXPECT_TRUE(d.IsUnloaded());

    // The second Open replaces the first dialog; close() acts as the close box.
    auto& e = Open();
    e.close();
    EXPECT_TRUE(e.IsUnloaded());
    EXPECT_EQ(Eng.ProjStatus.FirstSimInitialized, 0);
}

TEST_F(FirstSimDialog, ResizeKeepsTheButtonsAtTheBottomRight) {
    // A design layout in twips, resized to 8985 × 6330.
    FirstSimLayout design{{0, 0, 9015, 5775}, {5160, 5880, 1095, 375}, {6360, 5880, 1095, 375}, {7800, 5880, 1095, 375}};
    const FirstSimLayout l = FirstSimForm_Resize(design, 8985, 6330);
    EXPECT_EQ(l.Grid, (TwipsRect{0, 0, 8985, 5775}));
    // Help's right edge is 7800 + 1095 = 8895, which is 90 inside the width 8985. Each button top
    // is 6330 − 90 − 375 = 5865.
    EXPECT_EQ(l.Help, (TwipsRect{7800, 5865, 1095, 375}));
    EXPECT_EQ(l.Cancel, (TwipsRect{6390, 5865, 1095, 375}));
    EXPECT_EQ(l.OK, (TwipsRect{5190, 5865, 1095, 375}));
    // Too small: the grid keeps its size where it would fall to 0 or below.
    const FirstSimLayout s = FirstSimForm_Resize(design, 0, 300);
    EXPECT_EQ(s.Grid, (TwipsRect{0, 0, 9015, 5775}));
    // At width 0, Help's left is 0 − 90 − 1095 = −1185: buttons are not clamped.
    EXPECT_EQ(s.Help.Left, -1185);
}

}  // namespace
