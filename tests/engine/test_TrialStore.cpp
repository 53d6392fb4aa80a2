#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommentInvariant.h"
#include "RecordingHost.h"
#include "SimplexTestSupport.h"

using namespace quendrix;
using namespace quendrix::test;

namespace {

class TrialStore : public ::testing::Test {
protected:
    RecordingHost host;

    // A two-variable project whose first simplex is stored and whose next
    // trial (row 3) is proposed (and stored when `store`).
    void Stored(bool store = true) {
        WorkedExampleProject();
        TrialInfoToDbases(TiFirstSim);
        Eng.EvTrial = MakeVertex({11, 8}, 0, 3);
        Eng.CurrTrialInfo.LastTrackNo = 3;
        if (store) TrialInfoToDbases(TiNewTrial);
    }
    // Comments as the comment dialog leaves them: comment i on row rows[i],
    // the proposed trials following their rows.
    static void Commented(const std::vector<int32_t>& rows) {
        const auto n = static_cast<int32_t>(rows.size());
        Eng.CommentList.ReDim(std::max(n, 1) - 1);
        for (int32_t i = 0; i < n; ++i) {
            const int32_t r = rows[static_cast<size_t>(i)];
            Eng.CommentList[i] = CommentRec{r, "note " + std::to_string(i)};
            Eng.MainDbaseList[r].CommentIndex = i;
            for (TrialRec* t : {&Eng.EvTrial, &Eng.ReEvTrial})
                if (t->TrackNo == r) t->CommentIndex = i;
        }
        Eng.NoOfComments = n;
        ASSERT_EQ(CommentListFault(), "");
    }
    std::vector<std::string> Writers() const {
        std::vector<std::string> w;
        for (const auto& l : host.Log)
            if (l.rfind("Error", 0) != 0) w.push_back(l);
        return w;
    }
};

// Each mode announces the rows it stored once, whatever windows are open;
// the windows write their own cells from the notice.
TEST_F(TrialStore, ModeTableAnnouncesWhatWasStored) {
    struct Case {
        int32_t mode;
        std::vector<std::string> notices;
    };
    const Case cases[] = {
        {TiFirstSim, {}},
        {TiFirstSimEvaluated, {"FirstSimplexResponsesStored"}},
        {TiNewTrial, {"TrialProposed 3"}},
        {TiTrialCVarChanged, {"TrialSettingsChanged 3"}},
        {TiTrialEvaluated, {"TrialResponsesStored 3"}},
        {TiReEvTrial, {"TrialProposed 3"}},
        {TiReEvTrialEvaluated, {"TrialResponsesStored 3"}},
        {1, {}},
        {6, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        Stored();
        Eng.ReEvTrial = Eng.EvTrial;
        host.Clear();
        TrialInfoToDbases(c.mode);
        std::vector<std::string> expected;
        for (const auto& n : c.notices) expected.push_back("Notice " + n);
        expected.push_back("SetTrialsStatusBarMessage 0");
        EXPECT_EQ(Writers(), expected);
        EXPECT_TRUE(host.Errors.empty());
    }
}

TEST_F(TrialStore, StoreStepsOfTheModes) {
    // Mode 0 in a mixture of three: exactly three rows, each a copy of its vertex.
    DefineProject(3, 1, 3);
    SetFirstSimplex({MakeVertex({20, 30, 50}, 0, 0), MakeVertex({30, 20, 50}, 0, 1), MakeVertex({25, 35, 40}, 0, 2)});
    Eng.MainDbaseList.assign(7, TrialRec{});
    TrialInfoToDbases(TiFirstSim);
    ASSERT_EQ(Eng.MainDbaseList.Count(), 3);
    for (int32_t i = 0; i <= 2; ++i) EXPECT_EQ(Eng.MainDbaseList[i], Eng.CurrSimList[i]);

    // Mode 3 adds row 3; a restart without responses (LastTrackNo unchanged) rewrites it.
    Stored(false);
    TrialInfoToDbases(TiNewTrial);
    ASSERT_EQ(Eng.MainDbaseList.Count(), 4);
    EXPECT_EQ(Eng.MainDbaseList[3], Eng.EvTrial);
    Eng.EvTrial.CVarVal[0] = 9;
    TrialInfoToDbases(TiNewTrial);
    ASSERT_EQ(Eng.MainDbaseList.Count(), 4);
    EXPECT_EQ(Eng.MainDbaseList[3].CVarVal[0], 9);

    // Mode 5 rewrites the newest row; an unknown mode changes nothing.
    Eng.EvTrial.RVarVal[0] = 42;
    TrialInfoToDbases(TiTrialEvaluated);
    EXPECT_EQ(Eng.MainDbaseList[3].RVarVal[0], 42);
    const auto before = Eng.MainDbaseList;
    Eng.EvTrial.RVarVal[0] = 43;
    TrialInfoToDbases(7);
    EXPECT_EQ(Eng.MainDbaseList, before);
    EXPECT_TRUE(host.Errors.empty());
}

// A new first simplex rebuilds the store from scratch: the comments of the
// trials it discards go with them, whether the new store is shorter (a
// comment on a row that is no more) or as long (a comment that would land on
// the new trial in its row); the list is as after a reset.
TEST_F(TrialStore, ANewFirstSimplexTakesTheCommentsOfTheDiscardedTrials) {
    struct Case {
        int32_t vertices;  // of the new first simplex
        std::vector<int32_t> commented;
    };
    const Case cases[] = {{3, {3}}, {4, {3}}, {3, {1, 3, 0}}, {4, {2}}, {3, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.commented) + " under a new simplex of " + std::to_string(c.vertices));
        Stored();  // rows 0 to 3, the proposed trial in row 3
        Eng.ReEvTrial = Eng.MainDbaseList[1];
        Commented(c.commented);
        std::vector<TrialRec> fresh;
        for (int32_t i = 0; i < c.vertices; ++i) {
            fresh.push_back(MakeVertex({20.0 + i, 30.0 - i}, 0, i));
            fresh.back().Evaluated = 0;
        }
        Eng.CurrSimList.assign(fresh.begin(), fresh.end());
        Eng.SimplexDim = c.vertices - 1;
        Eng.CurrTrialInfo.LastTrackNo = Eng.SimplexDim;
        TrialInfoToDbases(TiFirstSim);
        ASSERT_EQ(Eng.MainDbaseList.Count(), c.vertices);
        EXPECT_EQ(Eng.NoOfComments, 0);
        EXPECT_EQ(Eng.CommentList, (DynList<CommentRec>{CommentRec{}}));
        for (const TrialRec& row : Eng.MainDbaseList) EXPECT_EQ(row.CommentIndex, -1);
        EXPECT_EQ(Eng.EvTrial.CommentIndex, -1);
        EXPECT_EQ(Eng.ReEvTrial.CommentIndex, -1);
        EXPECT_EQ(CommentListFault(), "");
        EXPECT_TRUE(host.Errors.empty());
    }
}

// A row written again keeps its comment, whatever trial is written into it,
// and that trial then carries the row's comment: the first simplex's
// responses (a copy of each vertex), a restart that proposes its trial in
// the row of an unevaluated one, the proposed trial's settings and
// responses, and a reevaluation trial's responses.  A new row has none,
// whatever the trial written into it carried before.
TEST_F(TrialStore, ARowWrittenAgainKeepsItsComment) {
    struct Case {
        const char* what;
        int32_t mode;
        int32_t row;
    };
    const Case cases[] = {{"first simplex responses", TiFirstSimEvaluated, 1},
                          {"restart into the unevaluated row", TiNewTrial, 3},
                          {"settings of the proposed trial", TiTrialCVarChanged, 3},
                          {"responses of the proposed trial", TiTrialEvaluated, 3},
                          {"responses of the reevaluation trial", TiReEvTrialEvaluated, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stored();
        Eng.ProjStatus.FirstReflectionDone = 1;
        Commented({2, c.row});
        // The trial written carries no comment: a vertex of the first
        // simplex, or a trial the engine has just made.
        TrialRec& written = c.mode == TiFirstSimEvaluated    ? Eng.CurrSimList[c.row]
                            : c.mode == TiReEvTrialEvaluated ? Eng.ReEvTrial
                                                             : Eng.EvTrial;
        if (c.mode == TiReEvTrialEvaluated) {
            Eng.ReEvTrial = Eng.EvTrial;
            Eng.ProjStatus.ReEvPending = -1;
        }
        written.CommentIndex = -1;
        written.RVarVal[0] = 77;
        TrialInfoToDbases(c.mode);
        EXPECT_EQ(Eng.MainDbaseList[c.row].RVarVal[0], 77);
        EXPECT_EQ(Eng.MainDbaseList[c.row].CommentIndex, 1);
        EXPECT_EQ(written.CommentIndex, 1);
        EXPECT_EQ(Eng.MainDbaseList[2].CommentIndex, 0);
        EXPECT_EQ(CommentListFault(), "");
        EXPECT_TRUE(host.Errors.empty());
    }
    // A new row: the proposed trial's stale index does not come along.
    Stored();
    Commented({3});
    Eng.EvTrial = MakeVertex({13, 9}, 0, 4);
    Eng.EvTrial.CommentIndex = 0;
    Eng.CurrTrialInfo.LastTrackNo = 4;
    TrialInfoToDbases(TiNewTrial);
    ASSERT_EQ(Eng.MainDbaseList.Count(), 5);
    EXPECT_EQ(Eng.MainDbaseList[4].CommentIndex, -1);
    EXPECT_EQ(Eng.EvTrial.CommentIndex, -1);
    EXPECT_EQ(CommentListFault(), "");
}

TEST_F(TrialStore, AFailedStoreStepIsReportedAndTheWindowsStillHearOfIt) {
    Stored();
    host.Clear();
    Eng.CurrTrialInfo.LastTrackNo = 9;  // no such row
    TrialInfoToDbases(TiTrialEvaluated);
    EXPECT_EQ(host.Errors, (std::vector<std::string>{"CurrTrialToDbase|9|Subscript out of range"}));
    EXPECT_EQ(Writers(), (std::vector<std::string>{"Notice TrialResponsesStored 9", "SetTrialsStatusBarMessage 0"}));
}

TEST_F(TrialStore, MarksAndTimesRetPassOverRowMinusOne) {
    Stored();
    host.Clear();
    UpdateTrialsInsimplex(-1, 1);
    UpdateTrialsInsimplex(2, -1);
    TimesRetDbasesUpdate(-1, 5);
    TimesRetDbasesUpdate(0, 4);
    EXPECT_EQ(Eng.MainDbaseList[1].InSimplex, 1);
    EXPECT_EQ(Eng.MainDbaseList[2].InSimplex, 0);
    EXPECT_EQ(Eng.MainDbaseList[0].TimesRet, 4);
    EXPECT_EQ(host.Log, (std::vector<std::string>{"Notice VertexReplaced -1 1", "Notice VertexReplaced 2 -1",
                                                  "Notice TimesRetChanged 0"}));
    EXPECT_TRUE(host.Errors.empty());
}

TEST_F(TrialStore, TrialCompleteIgnoresRemovedVariables) {
    Stored();
    Eng.MainDbaseList[0].CVarStatus[1] = -1;
    EXPECT_FALSE(TrialComplete(0));
    Eng.ProjStatus.CVarInUse[1] = -1;  // that variable was removed
    EXPECT_TRUE(TrialComplete(0));
    Eng.MainDbaseList[1].CVarStatus[0] = 0;  // 0 counts as present
    EXPECT_TRUE(TrialComplete(1));
    EXPECT_FALSE(TrialComplete(99));  // reported, then false
    EXPECT_EQ(host.Errors.size(), 1u);
}

}  // namespace
