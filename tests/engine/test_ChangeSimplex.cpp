#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RecordingHost.h"
#include "SimplexTestSupport.h"
#include "modChangeSimplex.h"
#include "modReEvaluate.h"
#include "modRestart.h"
#include "modTests.h"

using namespace quendrix;
using namespace quendrix::test;

namespace {

std::vector<int32_t> VertexRows() {
    std::vector<int32_t> rows;
    for (const auto& v : Eng.CurrSimList) rows.push_back(v.TrackNo);
    return rows;
}

// Row r holds TrackNo r, the newest row is LastTrackNo, and exactly the rows
// of the current vertices carry the in-simplex mark.
void ExpectStoreConsistent(const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(Eng.MainDbaseList.UBound(), Eng.CurrTrialInfo.LastTrackNo);
    const std::vector<int32_t> vertices = VertexRows();
    for (int32_t r = 0; r <= Eng.MainDbaseList.UBound(); ++r) {
        EXPECT_EQ(Eng.MainDbaseList[r].TrackNo, r);
        const bool vertex = std::find(vertices.begin(), vertices.end(), r) != vertices.end();
        EXPECT_EQ(Eng.MainDbaseList[r].InSimplex, vertex ? 1 : 0) << "row " << r;
    }
}

class ChangeSimplex : public ::testing::Test {
protected:
    RecordingHost host;
    void SetUp() override {
        WorkedExampleProject();
        Eng.AlgoInfo.ReEvSetting = 1;  // flagged at TimesRet 3
        FirstMove();  // trial 4, row 3, proposed
        host.Clear();
    }
    // Calculate New Trial; `yes` answers message 6 (a reevaluation to run).
    void CalculateNewTrial(bool yes = true) {
        host.Answers.push_back(yes ? MessageAnswerYes : 7);
        CalculateNextTrial();
        host.Answers.clear();
    }
    void EnterReEvResponse(double memb) {
        Eng.ReEvTrial.CurrMemb = Eng.ReEvTrial.UsedMemb = memb;
        Eng.ReEvTrial.Evaluated = 1;
        StoreEvaluatedReEvTrial();
    }
    // The Change Simplex to Use dialog in a plain change: the current vertices
    // preselected, the last one replaced by `lastRow`, then its OK.
    void ChangeLastVertexTo(int32_t lastRow) {
        ChangeSimInfoRec& c = Eng.ChangeSimInfo;
        c.OldSimTrackNoList = DynList<int32_t>(VertexRows());
        c.SelSimTrackNoList = c.OldSimTrackNoList;
        c.SelSimTrackNoList[Eng.SimplexDim] = lastRow;
        PutChangedSimplexToCurrSimList(Eng.SimplexDim + 1);
        RestartCurrentSimplex();
        UpdateTrialsInUseInfo();
    }
    // Trial 4 measured, then trial 5 calculated with vertex 0 (label 1,
    // row 0) flagged and its reevaluation "1RE1" proposed in row 4.
    void ReevaluationProposed() {
        EnterMembership(0.7);
        Eng.CurrSimList[0].TimesRet = 3;
        CalculateNewTrial(true);
        ASSERT_EQ(Eng.ProjStatus.ReEvPending, -1);
        ASSERT_EQ(Eng.ProjStatus.ReEvIndex, 0);
        ASSERT_EQ(Eng.ReEvTrial.TrialNo.Trimmed(), "1RE1");
        ASSERT_EQ(Eng.ReEvTrial.TrackNo, 4);
        ExpectStoreConsistent("reevaluation proposed");
    }
};

TEST_F(ChangeSimplex, LastTrialTrackNo) {
    EXPECT_EQ(GetLastTrialTrackNo(), 3);  // the proposed trial: neither a vertex nor impossible
    Eng.MainDbaseList[3].Impossible = 1;
    EXPECT_EQ(GetLastTrialTrackNo(), 0);  // every row a vertex or impossible
    Eng.MainDbaseList[0].InSimplex = 0;
    EXPECT_EQ(GetLastTrialTrackNo(), 0);  // row 0 itself
    Eng.MainDbaseList[2].InSimplex = 0;
    EXPECT_EQ(GetLastTrialTrackNo(), 2);
    EXPECT_TRUE(host.Errors.empty());
}

TEST_F(ChangeSimplex, ChosenRowsBecomeTheSimplex) {
    EnterMembership(0.7);
    Eng.ChangeSimInfo.SelSimTrackNoList = DynList<int32_t>{3, 1, 0};
    PutChangedSimplexToCurrSimList(3);
    EXPECT_EQ(VertexRows(), (std::vector<int32_t>{3, 1, 0}));
    EXPECT_EQ(Eng.CurrSimList[0], Eng.MainDbaseList[3]);  // copied whole, not sorted

    // An add sequence with one vertex more grows the simplex.
    Eng.ProjStatus.CVarChangeActive = -1;
    Eng.ChangeSimInfo.SelSimTrackNoList = DynList<int32_t>{0, 1, 2, 3};
    PutChangedSimplexToCurrSimList(4);
    EXPECT_EQ(VertexRows(), (std::vector<int32_t>{0, 1, 2, 3}));
    // Outside a sequence the size stays, whatever n says.
    Eng.ProjStatus.CVarChangeActive = 0;
    PutChangedSimplexToCurrSimList(2);
    EXPECT_EQ(Eng.CurrSimList.Count(), 4);
    EXPECT_TRUE(host.Errors.empty());
}

TEST_F(ChangeSimplex, HiddenVertexIsKeptAndNoRowMinusOneIsRead) {
    Eng.CurrSimList[2].TrackNo = -1;
    Eng.ChangeSimInfo.SelSimTrackNoList = DynList<int32_t>{0, 1, -1};
    const TrialRec hidden = Eng.CurrSimList[2];
    PutChangedSimplexToCurrSimList(3);
    EXPECT_EQ(Eng.CurrSimList[2], hidden);
    Eng.ChangeSimInfo.OldSimTrackNoList = DynList<int32_t>{0, 1, -1};
    UpdateTrialsInUseInfo();
    EXPECT_TRUE(host.Errors.empty());
}

TEST_F(ChangeSimplex, MarksMoveInTheStoreThenAreAnnounced) {
    EnterMembership(0.7);
    Eng.ChangeSimInfo.OldSimTrackNoList = DynList<int32_t>{0, 1, 2};
    Eng.ChangeSimInfo.SelSimTrackNoList = DynList<int32_t>{3, 1, 0};
    PutChangedSimplexToCurrSimList(3);
    host.Clear();
    UpdateTrialsInUseInfo();
    // One notice: the old rows lose the mark, then the chosen rows get it.
    EXPECT_EQ(host.Log, std::vector<std::string>{"Notice SimplexChanged 0 1 2 / 3 1 0"});
    // Rows 0 and 1 are in both lists and stay marked.
    EXPECT_EQ(Eng.MainDbaseList[0].InSimplex, 1);
    EXPECT_EQ(Eng.MainDbaseList[1].InSimplex, 1);
    EXPECT_EQ(Eng.MainDbaseList[2].InSimplex, 0);
    EXPECT_EQ(Eng.MainDbaseList[3].InSimplex, 1);
}

// Calculate New Trial after a flagged response, the reevaluation accepted:
// the flag cleared first, then the question, then the reevaluation trial
// proposed in the next row (which the current-trial windows show).
TEST_F(ChangeSimplex, AcceptedReevaluationIsAnnouncedAfterTheFlagIsCleared) {
    EnterMembership(0.7);
    Eng.CurrTrialInfo.RespFlagged = 1;
    Eng.CurrSimList[0].TimesRet = 3;
    host.Clear();
    CalculateNewTrial(true);
    const std::vector<std::string> want = {"Notice ResponseUnflagged 3 0", "QuendrixMessage 6",
                                           "Notice TrialProposed 4",       "SetTrialsStatusBarMessage 0",
                                           "SetMCStatus 6 0",              "SetMainStatusBarMessage 9"};
    EXPECT_EQ(host.Log, want);
    EXPECT_EQ(Eng.CurrTrialInfo.RespFlagged, 0);
}

TEST_F(ChangeSimplex, EvaluatedReevaluationIsPutBackBeforeAHandChange) {
    ReevaluationProposed();
    EnterReEvResponse(0.85);
    ChangeLastVertexTo(3);  // the dialog was loaded before the put-back
    EXPECT_EQ(Eng.ProjStatus.ReEvPending, 0);
    EXPECT_EQ(Eng.ProjStatus.ReEvIndex, -1);
    std::vector<int32_t> rows = VertexRows();
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<int32_t>{0, 1, 3}));
    // The reevaluation trial keeps its row; the new proposal takes the next one.
    EXPECT_EQ(Eng.MainDbaseList[4].TrialNo.Trimmed(), "1RE1");
    EXPECT_EQ(Eng.EvTrial.TrialNo.Trimmed(), "5");
    EXPECT_EQ(Eng.EvTrial.TrackNo, 5);
    ExpectStoreConsistent("after the hand change");

    EnterMembership(0.3);
    CalculateNewTrial();
    EXPECT_EQ(Eng.EvTrial.TrialNo.Trimmed(), "6");
    ExpectStoreConsistent("next step");
    EXPECT_TRUE(host.Errors.empty());
}

TEST_F(ChangeSimplex, UnevaluatedReevaluationIsDroppedAndItsRowGetsAnOrdinaryLabel) {
    ReevaluationProposed();
    ChangeLastVertexTo(3);
    EXPECT_EQ(Eng.ProjStatus.ReEvPending, 0);
    EXPECT_EQ(Eng.EvTrial.TrackNo, 4);  // the row of the dropped trial is reused
    EXPECT_EQ(Eng.EvTrial.TrialNo.Trimmed(), "5");
    EXPECT_EQ(Eng.MainDbaseList[4].TrialNo.Trimmed(), "5");
    ExpectStoreConsistent("after the hand change");

    // Enter Response now goes to the ordinary dialog; the next step goes on
    // from trial 5 and writes no reevaluation trial into a wrong row.
    EnterMembership(0.3);
    CalculateNewTrial();
    EXPECT_EQ(Eng.EvTrial.TrialNo.Trimmed(), "6");
    EXPECT_EQ(Eng.EvTrial.TrackNo, 5);
    ExpectStoreConsistent("next step");

    // A later reevaluation of vertex "1" does not count row 4 as a repeat.
    EnterMembership(0.2);
    const auto it = std::find(Eng.CurrSimList.begin(), Eng.CurrSimList.end(), Eng.MainDbaseList[0]);
    ASSERT_NE(it, Eng.CurrSimList.end());
    it->TimesRet = 3;
    CalculateNewTrial(true);
    EXPECT_EQ(Eng.ReEvInfo.ReEvFoundTrackNo, DynList<int32_t>{0});
    EXPECT_EQ(Eng.ReEvTrial.TrialNo.Trimmed(), "1RE1");
    ExpectStoreConsistent("second reevaluation proposed");
    EXPECT_TRUE(host.Errors.empty());
}

TEST_F(ChangeSimplex, EvaluatedReevaluationEntersTheSimplexBeforeARestart) {
    ReevaluationProposed();
    EnterReEvResponse(0.85);
    RestartCurrentSimplex();  // e.g. the OK of the project dialog
    EXPECT_EQ(Eng.ProjStatus.ReEvPending, 0);
    EXPECT_EQ(Eng.CurrSimList[0].TrackNo, 4);  // 1RE1, the best after the sort
    EXPECT_EQ(Eng.EvTrial.TrialNo.Trimmed(), "5");
    EXPECT_EQ(Eng.EvTrial.TrackNo, 5);
    ExpectStoreConsistent("after the restart");
    EXPECT_TRUE(host.Errors.empty());
}

// An added control variable settles the measured reevaluation at once and
// puts the restart off to the next step: until then the reevaluation is the
// current trial, in the newest row, as the project file requires.
TEST_F(ChangeSimplex, EvaluatedReevaluationIsTheCurrentTrialUntilAPutOffRestart) {
    ReevaluationProposed();
    EnterReEvResponse(0.85);
    SettlePendingBeforeSimplexChange();
    Eng.ProjStatus.CVarChangeActive = -1;
    EXPECT_EQ(Eng.ProjStatus.ReEvPending, 0);
    EXPECT_EQ(Eng.EvTrial.TrackNo, Eng.CurrTrialInfo.LastTrackNo);
    EXPECT_EQ(Eng.EvTrial.TrialNo.Trimmed(), "1RE1");
    EXPECT_EQ(Eng.EvTrial.Evaluated, 1);
    ExpectStoreConsistent("settled, restart put off");

    CalculateNewTrial();
    EXPECT_EQ(Eng.ProjStatus.CVarChangeActive, 0);
    EXPECT_EQ(Eng.EvTrial.TrialNo.Trimmed(), "5");
    EXPECT_EQ(Eng.EvTrial.TrackNo, 5);
    ExpectStoreConsistent("after the restart");
    EXPECT_TRUE(host.Errors.empty());
}

TEST_F(ChangeSimplex, EvaluatedUserDefinedRestartEntersBeforeARestart) {
    Eng.EvTrial.CVarVal = DynList<double>{13, 13};
    TrialInfoToDbases(TiTrialCVarChanged);
    EnterMembership(0.9);
    Eng.ProjStatus.UserDefRestart = 1;
    RestartCurrentSimplex();  // e.g. the OK of Edit Database
    EXPECT_EQ(Eng.ProjStatus.UserDefRestart, 0);
    EXPECT_EQ(Eng.CurrSimList[0].TrackNo, 3);  // the user's trial, now the best vertex
    EXPECT_EQ(Eng.EvTrial.TrialNo.Trimmed(), "5");
    EXPECT_EQ(Eng.EvTrial.TrackNo, 4);
    ExpectStoreConsistent("after the restart");
    // The next Calculate New Trial is an ordinary step, not a second restart.
    EnterMembership(0.5);
    CalculateNewTrial();
    EXPECT_EQ(Eng.EvTrial.TrialNo.Trimmed(), "6");
    ExpectStoreConsistent("next step");
    EXPECT_TRUE(host.Errors.empty());
}

TEST_F(ChangeSimplex, UserDefinedRestartDuringAHandChangeClearsItsMarks) {
    Eng.EvTrial.CVarVal = DynList<double>{13, 13};
    TrialInfoToDbases(TiTrialCVarChanged);
    EnterMembership(0.9);
    Eng.ProjStatus.UserDefRestart = 1;
    ChangeLastVertexTo(2);  // the user keeps the old simplex
    EXPECT_EQ(Eng.ProjStatus.UserDefRestart, 0);
    std::vector<int32_t> rows = VertexRows();
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<int32_t>{0, 1, 2}));
    ExpectStoreConsistent("after the hand change");
}

TEST_F(ChangeSimplex, UnevaluatedUserDefinedTrialNeverEntersTheSimplex) {
    Eng.EvTrial.CVarVal = DynList<double>{13, 13};
    TrialInfoToDbases(TiTrialCVarChanged);
    Eng.ProjStatus.UserDefRestart = 1;  // Restart ticked, the dialog then cancelled
    RestartCurrentSimplex();
    EXPECT_EQ(Eng.ProjStatus.UserDefRestart, 0);
    std::vector<int32_t> rows = VertexRows();
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(Eng.EvTrial.TrackNo, 3);
    EXPECT_EQ(Eng.EvTrial.TrialNo.Trimmed(), "4");
    ExpectStoreConsistent("after the restart");
}

}  // namespace
