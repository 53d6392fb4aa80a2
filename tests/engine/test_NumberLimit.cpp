// The number limit of a project, and steps whose numbers would leave it:
// such a step changes nothing, tells the windows nothing and says so once.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "RecordingHost.h"
#include "SimplexTestSupport.h"
#include "modCalcResp.h"
#include "modReEvaluate.h"
#include "modRounding.h"
#include "modStepUndo.h"

using namespace quendrix;
using namespace quendrix::test;

namespace {

TEST(NumberLimit, RangeOfTheNumbersAProjectHolds) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double x;
        bool within;
    } cases[] = {
        {0.0, true},
        {1e-300, true},
        {UndefinedValue, true},
        {1e100, true},
        {-1e100, true},
        {std::nextafter(1e100, inf), false},
        {-std::nextafter(1e100, inf), false},
        {-9e307, false},
        {1e308, false},
        {inf, false},
        {-inf, false},
        {std::numeric_limits<double>::quiet_NaN(), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WithinNumberLimit(c.x), c.within) << c.x;
        if (c.within) {
            EXPECT_EQ(CheckNumberLimit(c.x), c.x);
        } else {
            try {
                CheckNumberLimit(c.x);
                ADD_FAILURE() << c.x << " passed";
            } catch (const QxError& e) {
                EXPECT_EQ(e.Number, ErrOverflow);
            }
        }
    }
    EXPECT_EQ(NumberLimitText(), "-1E+100 to 1E+100");
    EXPECT_NE(NumberLimitEntryMessage().find("-1E+100 to 1E+100"), std::string::npos);
    EXPECT_NE(NumberLimitStepMessage().find("-1E+100 to 1E+100"), std::string::npos);
}

TEST(NumberLimit, ATypedNumberBeyondItIsRefusedWithTheMessage) {
    RecordingHost host;
    EXPECT_FALSE(RefusedBeyondLimit(-1e100));
    EXPECT_TRUE(host.Log.empty());
    EXPECT_TRUE(RefusedBeyondLimit(-9e307));
    EXPECT_EQ(host.Log, std::vector<std::string>{"QuendrixMessage 5000 " + NumberLimitEntryMessage()});
}

// What a step may change, as it stood.
struct StepParts {
    DynList<TrialRec> CurrSimList, MainDbaseList;
    TrialRec RTrial, CwTrial, CrTrial, ETrial, EvTrial, ReEvTrial;
    CurrTrialInfoRec CurrTrialInfo;
    ProjStatusRec ProjStatus;
    ReEvInfoRec ReEvInfo;
    DynList<int32_t> RVarUnreasonable;
    bool operator==(const StepParts&) const = default;
};
StepParts Now() {
    return {Eng.CurrSimList, Eng.MainDbaseList, Eng.RTrial,        Eng.CwTrial,    Eng.CrTrial,  Eng.ETrial,
            Eng.EvTrial,     Eng.ReEvTrial,     Eng.CurrTrialInfo, Eng.ProjStatus, Eng.ReEvInfo, Eng.RVarUnreasonable};
}

class LimitedStep : public ::testing::Test {
protected:
    // The worked example after its first move, trial 4 evaluated.
    void SetUp() override {
        WorkedExampleProject();
        Eng.RVarUnreasonable.assign(1, 0);
        FirstMove();
        EnterMembership(0.7);
    }
    // The simplex as a project file might hold it: settings 1E+306 times the example's.
    static void SimplexBeyondTheLimit() {
        for (TrialRec& v : Eng.CurrSimList)
            for (double& x : v.CVarVal) x *= 1e306;
    }
    RecordingHost host;
};

TEST_F(LimitedStep, AStepBeyondTheLimitChangesNothingTellsNothingAndSaysSo) {
    SimplexBeyondTheLimit();
    const StepParts before = Now();
    host.Clear();
    EXPECT_FALSE(CalculateNextTrial());
    EXPECT_EQ(Now(), before);
    // No notice, no menu state, no status text, no error report: one message.
    EXPECT_EQ(host.Log, std::vector<std::string>{"QuendrixMessage 5000 " + NumberLimitStepMessage()});
    // The model as it was, so the same command fails the same way again.
    EXPECT_FALSE(CalculateNextTrial());
    EXPECT_EQ(Now(), before);
}

// The question of a pending reevaluation lets the cleared flags through to
// the windows; when the step then fails, the cells get their colour back.
TEST_F(LimitedStep, CellsUncolouredBeforeAQuestionGetTheirColourBack) {
    Eng.CurrTrialInfo.RespFlagged = 1;
    Eng.RVarUnreasonable[0] = 1;
    Eng.CurrSimList[0].TimesRet = 10;  // the reevaluation rule fires
    SimplexBeyondTheLimit();
    const StepParts before = Now();
    host.Clear();
    host.Answers = {7};  // No: the step goes on to the next trial
    EXPECT_FALSE(CalculateNextTrial());
    EXPECT_EQ(Now(), before);
    EXPECT_EQ(host.Log, (std::vector<std::string>{"Notice ResponseUnflagged 3 0", "QuendrixMessage 6",
                                                  "Notice ResponseFlagged 3 0",
                                                  "QuendrixMessage 5000 " + NumberLimitStepMessage()}));
}

// A dialog's own step takes in the engine's: nothing reaches the windows
// before the dialog's step ends, and a failure undoes the part that went well.
class StepInADialog : public LimitedStep {
protected:
    void SetUp() override {
        LimitedStep::SetUp();
        NextStep();
        Eng.EvTrial.RVarVal[0] = 0.0;  // as the vertices: plausible
        Eng.EvTrial.Evaluated = 1;
        host.Clear();
    }
};

TEST_F(StepInADialog, WhatTheEngineAnnouncesWaitsForTheDialogsStep) {
    {
        AllOrNothingStep dialogs;
        CalculateAggrMembership(Eng.EvTrial);
        EXPECT_TRUE(StoreEvaluatedTrial());
        EXPECT_TRUE(host.Log.empty());
        EXPECT_TRUE(dialogs.End());
    }
    EXPECT_EQ(host.LogOf("Notice"),
              (std::vector<std::string>{"Notice TrialResponsesStored 4", "Notice TrialEvaluated 4"}));
    EXPECT_EQ(Eng.MainDbaseList[4], Eng.EvTrial);
}

TEST_F(StepInADialog, AFailureUndoesThePartThatWentWell) {
    const StepParts before = Now();
    {
        AllOrNothingStep dialogs;
        CalculateAggrMembership(Eng.EvTrial);
        EXPECT_TRUE(StoreEvaluatedTrial());
        Eng.EvTrial.CVarVal[0] = std::numeric_limits<double>::infinity();  // what an overflow would leave
        EXPECT_FALSE(dialogs.End());
    }
    EXPECT_EQ(Now(), before);
    EXPECT_EQ(host.Log, std::vector<std::string>{"QuendrixMessage 5000 " + NumberLimitStepMessage()});
}

TEST_F(LimitedStep, AFirstSimplexBeyondTheLimitIsNotProposed) {
    DefineProject(2);
    for (CVarRec& c : Eng.CVarInfoList) c.StepSize = c.RefValue = 1e100;  // each within, the vertices not
    Eng.AlgoInfo.FirstSimplexType = FirstSimClassical;
    const StepParts before = Now();
    host.Clear();
    EXPECT_FALSE(ProposeFirstSimplex());
    EXPECT_EQ(Now(), before);
    EXPECT_EQ(host.Log, std::vector<std::string>{"QuendrixMessage 5000 " + NumberLimitStepMessage()});

    for (CVarRec& c : Eng.CVarInfoList) c.StepSize = c.RefValue = 1e99;
    host.Clear();
    EXPECT_TRUE(ProposeFirstSimplex());
    EXPECT_TRUE(host.Log.empty());
}

}  // namespace
