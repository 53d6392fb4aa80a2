#include <gtest/gtest.h>

#include <string>
#include <vector>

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
