// The Remove sequence: the marks and their limit, Cancel in the change step,
// the committed end state, and the Edit menu's command.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "ChartsEntry.h"
#include "QxChart2D.h"
#include "SimplexEditFixture.h"
#include "mdiChart.h"
#include "modChartCols.h"
#include "modChartWin.h"
#include "frmSelectCVarDel.h"
#include "modMessage.h"

using namespace quendrix;
using namespace quendrix::test;

namespace {

class RemoveCVar : public SimplexEditFixture {
protected:
    // Three control variables, the first simplex evaluated, two moves made;
    // the newest trial is proposed without responses.
    void RunningThreeVariables() {
        DefineProject(3);
        Eng.Pstd.clear();
        SetFirstSimplex({MakeVertex({10, 10, 10}, 0.8, 0), MakeVertex({12, 10, 10}, 0.6, 1),
                         MakeVertex({11, 12, 10}, 0.4, 2), MakeVertex({11, 11, 12}, 0.3, 3)});
        FirstMove();
        Eng.ProjStatus.FirstReflectionDone = 1;
        EnterMembership(0.7);
        NextStep();
        host.MCCodes.clear();
    }
    static void Mark(frmSelectCVarDel& d, int32_t col) {
        d.msgCVarDel->SetCurrentCell(2, col);
        d.cmdCVarDelSel_Click();
    }
    // OK of the Remove dialog with `user` played inside the change step.
    static void OKWithChangeStep(frmSelectCVarDel& d, const std::function<void(frmChangeCurrSimplex&)>& user) {
        QTimer::singleShot(0, [&] {
            if (auto* c = ShownDialog<frmChangeCurrSimplex>()) {
                user(*c);
                if (!c->IsUnloaded()) c->Unload();
            }
        });
        d.cmdCVarDelOK_Click();
    }
    static void SequenceStarted() {
        Eng.ProjStatus.CVarChangeActive = -1;
        Eng.CVarChangeInfo.RemoveMode = 1;
        Eng.CVarChangeInfo.NewNoOfCVar = Eng.NoOfCVar - 1;
        Eng.CVarChangeInfo.Cancelled = 0;
    }
};

TEST_F(RemoveCVar, LoadAndTheMarkLimit) {
    RunningThreeVariables();
    SequenceStarted();
    frmSelectCVarDel d(&win);
    QxFlexGrid& g = *d.msgCVarDel;
    EXPECT_EQ(d.windowTitle(), "Remove Sequence - Select Control Variables to Remove From Optimization");
    EXPECT_EQ(d.HelpContextID, 162);
    EXPECT_EQ(g.Rows(), Eng.CurrTrialInfo.LastTrackNo + 3);
    EXPECT_EQ(g.Cols(), 4);
    EXPECT_EQ(g.TextMatrix(0, 2), "X2");
    EXPECT_EQ(g.TextMatrix(2 + 1, 1).toStdString(), NumToText(12));
    Mark(d, 1);
    Mark(d, 2);
    Mark(d, 3);  // refused: one variable stays
    EXPECT_EQ(d.mlngNoSelected, 2);
    EXPECT_EQ(g.CellForeColorAt(5, 1), QColor(192, 192, 192));
    EXPECT_EQ(g.CellForeColorAt(0, 2), QColor(128, 128, 128));
    EXPECT_NE(g.CellForeColorAt(5, 3), QColor(192, 192, 192));
    Mark(d, 1);  // unmarked again
    EXPECT_EQ(d.mlngNoSelected, 1);
    EXPECT_EQ(g.CellForeColorAt(5, 1), QColor(Qt::black));
    g.SetCurrentCell(2, 0);
    d.cmdCVarDelSel_Click();  // column 0 is no variable
    EXPECT_EQ(d.mlngNoSelected, 1);
    Eng.ProjStatus.CVarChangeActive = 0;
}

TEST_F(RemoveCVar, MixtureVariablesAreNotListed) {
    DefineProject(4, 1, 2);
    SetFirstSimplex({MakeVertex({10, 10, 50, 50}, 0.8, 0), MakeVertex({12, 10, 40, 60}, 0.6, 1),
                     MakeVertex({11, 12, 30, 70}, 0.4, 2), MakeVertex({11, 11, 45, 55}, 0.3, 3)});
    frmSelectCVarDel d(&win);
    EXPECT_EQ(d.msgCVarDel->Cols(), 3);
    EXPECT_EQ(d.ColSlot, (std::vector<int32_t>{0, 1}));
}

// OK without a mark stays open; Cancel in the change step restores everything.
TEST_F(RemoveCVar, CancelInTheChangeStepRestoresAll) {
    RunningThreeVariables();
    SequenceStarted();
    const EngineState before = Eng;
    frmSelectCVarDel d(&win);
    d.cmdCVarDelOK_Click();
    EXPECT_FALSE(d.IsUnloaded());
    Mark(d, 2);
    bool stepShown = false;
    OKWithChangeStep(d, [&](frmChangeCurrSimplex& c) {
        stepShown = true;
        EXPECT_EQ(c.windowTitle(), "Remove Sequence - Change Simplex to Use");
        EXPECT_EQ(c.msgChangeCurrSimplex->Cols(), 2 + 1 + 3);  // X1, X3
        EXPECT_EQ(Eng.ProjStatus.CVarInUse[1], -1);
        // The proposed trial without responses is not offered.
        EXPECT_EQ(c.SelectTrial->msgSelectTrial->Rows(), Eng.CurrTrialInfo.LastTrackNo + 2);
        c.cmdChangeCurrSimplexCancel->click();
    });
    ASSERT_TRUE(stepShown);
    EXPECT_TRUE(d.IsUnloaded());
    EXPECT_EQ(Eng.ProjStatus.CVarInUse, before.ProjStatus.CVarInUse);
    EXPECT_EQ(Eng.NoOfCVar, 3);
    EXPECT_EQ(Eng.SimplexDim, 3);
    EXPECT_EQ(Eng.CurrSimList, before.CurrSimList);
    EXPECT_EQ(Eng.MainDbaseList, before.MainDbaseList);
    EXPECT_EQ(Eng.ProjStatus.CVarChangeActive, 0);
    EXPECT_TRUE(host.MCCodes.empty());
}

// The committed removal: one variable out, a simplex of SimplexDim + 1
// vertices, every per-slot list still the size of the slotCount, "X = 2".
TEST_F(RemoveCVar, CommitEndState) {
    RunningThreeVariables();
    SequenceStarted();
    frmSelectCVarDel d(&win);
    Mark(d, 2);
    OKWithChangeStep(d, [&](frmChangeCurrSimplex& c) { c.cmdChangeCurrSimplexOK->click(); });
    EXPECT_TRUE(d.IsUnloaded());
    EXPECT_EQ(Eng.NoOfCVar, 2);
    EXPECT_EQ(Eng.SimplexDim, 2);
    EXPECT_EQ(Eng.ProjStatus.CVarInUse, (DynList<int32_t>{1, -1, 1}));
    EXPECT_EQ(Eng.CurrSimList.Count(), Eng.SimplexDim + 1);
    const int32_t slotCount = Eng.ProjStatus.NoOfCVarSlots;
    EXPECT_EQ(slotCount, 3);
    EXPECT_EQ(Eng.CVarInfoList.Count(), slotCount);
    for (const TrialRec& t : Eng.MainDbaseList) {
        EXPECT_EQ(t.CVarVal.Count(), slotCount);
        EXPECT_EQ(t.CVarStatus.Count(), slotCount);
    }
    for (const TrialRec& t : Eng.CurrSimList) EXPECT_EQ(t.CVarVal.Count(), slotCount);
    int32_t inSimplex = 0;
    for (const TrialRec& t : Eng.MainDbaseList) inSimplex += t.InSimplex;
    EXPECT_EQ(inSimplex, Eng.SimplexDim + 1);
    EXPECT_EQ(host.MCCodes, (std::vector<int32_t>{MCNewTrialCalculated, MCCVarRemoved}));
    EXPECT_EQ(win.StatusPanel(3)->text().toStdString(), "X = " + SignedNumberText(2));
    EXPECT_EQ(Eng.EvTrial.Evaluated, 0);
}

// The commit closes the chart of the removed variable; the other charts keep
// their variables under the new numbering (a response chart stays on its response).
TEST_F(RemoveCVar, CommitClosesTheRemovedVariablesChartOnly) {
    RunningThreeVariables();
    Eng.RVarInfoList[0].Name = "Yield";
    CreateChart(ChartLine, {1});     // X2, to be removed
    CreateChart(ChartLine, {3});     // the response
    CreateChart(ChartXY, {2, 4});    // membership against X3
    ASSERT_EQ(Eng.MdiWinInfo.NoOfChartWin, 3);
    SequenceStarted();
    frmSelectCVarDel d(&win);
    Mark(d, 2);
    OKWithChangeStep(d, [&](frmChangeCurrSimplex& c) { c.cmdChangeCurrSimplexOK->click(); });
    QApplication::processEvents();
    ASSERT_EQ(Eng.NoOfCVar, 2);
    EXPECT_EQ(Eng.MdiWinInfo.NoOfChartWin, 2);
    ASSERT_EQ(Eng.ChartInfoList.Count(), 2);
    EXPECT_EQ(SelColsNumbers(Eng.ChartInfoList[0].SelCols), std::vector<int32_t>{2});
    EXPECT_EQ(SelColsNumbers(Eng.ChartInfoList[1].SelCols), (std::vector<int32_t>{1, 3}));
    UpdateAllChartWinData();
    EXPECT_EQ(ChartWinAt(0)->cha2DChart->HeaderText(), "Yield vs. Trial Number");
    EXPECT_EQ(ChartWinAt(1)->cha2DChart->HeaderText(), "Current Membership vs. X3");
}

// Closing the change step with its close box is Cancel there: nothing is removed.
TEST_F(RemoveCVar, CloseBoxOfTheChangeStepCancels) {
    RunningThreeVariables();
    SequenceStarted();
    frmSelectCVarDel d(&win);
    Mark(d, 1);
    OKWithChangeStep(d, [&](frmChangeCurrSimplex& c) { c.close(); });
    EXPECT_EQ(Eng.NoOfCVar, 3);
    EXPECT_EQ(Eng.ProjStatus.CVarInUse, (DynList<int32_t>{1, 1, 1}));
}

// Edit > Remove Control Variable(s): message 400 for a proposed trial
// without responses; No goes on to the Remove dialog; Cancel there ends it.
TEST_F(RemoveCVar, TheCommand) {
    RunningThreeVariables();
    SetMainStatusBarMessage(101, "before");
    dialogs.Answers = {7};
    std::string during;
    int16_t activeDuring = 0;
    const DialogEnd end = WithDialog<frmSelectCVarDel>(
        [&](frmSelectCVarDel& d) {
            during = GetMainStatusBarMessage();
            activeDuring = Eng.ProjStatus.CVarChangeActive;
            d.cmdCVarDelCancel->click();
        },
        [&] { win.mnuEditRemoveControlVariable_Click(); });
    EXPECT_EQ(end, DialogEnd::Closed);
    EXPECT_EQ(Codes(), (std::vector<int32_t>{400}));
    EXPECT_EQ(during, "Removing control variable.");
    EXPECT_EQ(activeDuring, -1);
    EXPECT_EQ(GetMainStatusBarMessage(), "before");
    EXPECT_EQ(Eng.ProjStatus.CVarChangeActive, 0);
    EXPECT_EQ(Eng.CVarChangeInfo.RemoveMode, 1);
    EXPECT_EQ(Eng.NoOfCVar, 3);
}

// The simplex that the Remove sequence leaves is tested before anything is
// committed, as the Add sequence tests its extended one.  Four variables
// Temp, Time, pH and Pressure; the current simplex holds two vertices that
// differ only in Pressure (153 / 21 / 2.58 with Pressure 1.2 and 0.8), so
// that taking Pressure out leaves a degenerated simplex of the first four
// vertices: message 500 tells so and asks.  Yes commits; No shows the change
// step again, where another choice of trials is tested anew and Cancel ends
// the sequence with nothing changed.  A simplex close to degenerating asks
// with message 501; a sound one commits without a word.
class RemoveCVarDegeneracy : public RemoveCVar {
protected:
    // The four-variable project; `time3` is Time of the fourth vertex.  The
    // first move is proposed (row 5) without responses.
    void FourVariables(double time3) {
        DefineProject(4);
        const char* names[] = {"Temp", "Time", "pH", "Pressure"};
        for (int32_t i = 0; i < 4; ++i) Eng.CVarInfoList[i].Name = names[i];
        Eng.Pstd.clear();
        SetFirstSimplex({MakeVertex({150, 20, 2.5, 1.0}, 0.8, 0), MakeVertex({153, 21, 2.58, 1.2}, 0.7, 1),
                         MakeVertex({147, 22, 2.4, 1.1}, 0.6, 2), MakeVertex({153, time3, 2.58, 0.8}, 0.5, 3),
                         MakeVertex({149, 19, 2.7, 0.9}, 0.4, 4)});
        FirstMove();
        ASSERT_EQ(Eng.EvTrial.TrackNo, 5);
        ASSERT_EQ(VertexRows(), (std::vector<int32_t>{0, 1, 2, 3, 4}));
        host.MCCodes.clear();
    }
    // Edit > Remove Control Variable(s), No to message 400, the variable of
    // column `col` marked, OK; each showing of the change step is played by
    // the next of `steps`.  Gives the number of showings.
    size_t Remove(int32_t col, const std::vector<std::function<void(frmChangeCurrSimplex&)>>& steps) {
        size_t shown = 0;
        std::function<void()> playNext = [&] {
            QTimer::singleShot(0, [&] {
                auto* c = ShownDialog<frmChangeCurrSimplex>();
                if (!c) return;
                const size_t i = shown++;
                if (i < steps.size()) steps[i](*c);
                if (!c->IsUnloaded()) c->cmdChangeCurrSimplexCancel->click();
                playNext();  // a next showing comes once this one has closed
            });
        };
        const DialogEnd end = WithDialog<frmSelectCVarDel>(
            [&](frmSelectCVarDel& d) {
                playNext();
                Mark(d, col);
                QTest::mouseClick(d.cmdCVarDelOK, Qt::LeftButton);
            },
            [&] { win.mnuEditRemoveControlVariable->trigger(); });
        QApplication::processEvents();  // the shot armed after the last showing
        EXPECT_EQ(end, DialogEnd::Closed);
        return shown;
    }
    static void OK(frmChangeCurrSimplex& c) { QTest::mouseClick(c.cmdChangeCurrSimplexOK, Qt::LeftButton); }
    static void Cancel(frmChangeCurrSimplex& c) { QTest::mouseClick(c.cmdChangeCurrSimplexCancel, Qt::LeftButton); }
    // Change on the fourth vertex: database trial 4 in its place, then OK.
    static void FourthVertexBecomesTrial4(frmChangeCurrSimplex& c) {
        c.msgChangeCurrSimplex->SetCurrentCell(3 + 2, 1);
        InSelectTrial(c, c.cmdChangeCurrSimplexChange, [](frmSelectTrial& st) {
            Pick(st, 4);
            st.cmdSelectTrialOK_Click();
        });
        OK(c);
    }
};

TEST_F(RemoveCVarDegeneracy, TheSimplexLeftIsTestedBeforeTheCommit) {
    using Step = std::function<void(frmChangeCurrSimplex&)>;
    struct Case {
        const char* what;
        double time3;
        int32_t col;                   // 1 Temp .. 4 Pressure
        std::vector<int32_t> answers;  // to 400, then to the degeneracy questions
        std::vector<Step> steps;
        std::vector<int32_t> codes;
        bool committed;
        std::vector<int32_t> vertexRows;  // after a commit
    };
    const Case cases[] = {
        {"Pressure out, degenerated, Yes", 21, 4, {AnswerNo, AnswerYes}, {OK}, {400, 500}, true, {0, 1, 2, 3}},
        {"Pressure out, degenerated, No, then Cancel", 21, 4, {AnswerNo, AnswerNo}, {OK, Cancel}, {400, 500}, false, {}},
        {"Pressure out, degenerated, No, then another trial",
         21,
         4,
         {AnswerNo, AnswerNo},
         {OK, FourthVertexBecomesTrial4},
         {400, 500},
         true,
         {0, 1, 2, 4}},
        {"Pressure out, close to degenerating, No, Yes",
         22,
         4,
         {AnswerNo, AnswerNo, AnswerYes},
         {OK, OK},
         {400, 501, 501},
         true,
         {0, 1, 2, 3}},
        {"Temp out, sound", 21, 1, {AnswerNo}, {OK}, {400}, true, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FourVariables(c.time3);
        ASSERT_FALSE(HasFatalFailure());
        const EngineState before = Eng;
        dialogs.Boxes.clear();
        dialogs.Answers.assign(c.answers.begin(), c.answers.end());
        EXPECT_EQ(Remove(c.col, c.steps), c.steps.size());
        // (Boxes 500 and 501 read as 100 and 101 of Edit Database do: compared by their texts.)
        std::vector<std::string> shown, expected;
        for (const MessageBoxRequest& b : dialogs.Boxes) shown.push_back(b.Text);
        for (int32_t code : c.codes) expected.push_back(MessageRequest(code, "").Text);
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(Eng.ProjStatus.CVarChangeActive, 0);
        if (!c.committed) {
            EXPECT_EQ(Eng.NoOfCVar, 4);
            EXPECT_EQ(Eng.ProjStatus.CVarInUse, before.ProjStatus.CVarInUse);
            EXPECT_EQ(Eng.CurrSimList, before.CurrSimList);
            EXPECT_EQ(Eng.MainDbaseList, before.MainDbaseList);
            EXPECT_EQ(Eng.EvTrial, before.EvTrial);
            EXPECT_TRUE(host.MCCodes.empty());
            continue;
        }
        EXPECT_EQ(Eng.NoOfCVar, 3);
        EXPECT_EQ(Eng.ProjStatus.CVarInUse[c.col - 1], -1);
        EXPECT_EQ(VertexRows(), c.vertexRows);
        EXPECT_EQ(host.MCCodes, (std::vector<int32_t>{MCNewTrialCalculated, MCCVarRemoved}));
    }
}

}  // namespace
