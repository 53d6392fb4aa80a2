// The number limit of a project, and steps whose numbers would leave it:
// such a step changes nothing, tells the windows nothing and says so once.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "RecordingHost.h"
#include "SimplexTestSupport.h"
#include "modCalcResp.h"
#include "modCounters.h"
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

namespace {

// A counter that a step raises, at its top: Calculate New Trial refuses at
// once with the message that names the counter (before the question of a
// reevaluation too), changes nothing and tells the windows nothing, and
// refuses the same way again; one below the top, it goes.  A restart, which
// numbers its trial inside its step, puts back what it changed and says why.
TEST_F(LimitedStep, AStepThatWouldRaiseACounterPastItsTopChangesNothingAndSaysWhy) {
    const std::string rowsFull =
        "The trial database holds 10000001 trials, the most a project can hold: no further trial can be added.";
    const std::string numbersFull =
        "The last trial is numbered 2147483646, the largest number a trial can take: no "
        "further trial can be numbered.";
    const struct {
        const char* What;
        int32_t LastTrackNo;
        const char* LastNumTrialNo;
        bool ReEvaluate;  // the reevaluation rule fires and the question is answered Yes
        void (*Command)();
        std::string Says;
    } cases[] = {
        {"the newest row at the top", CounterTop, "4", false, [] { CalculateNextTrial(); }, rowsFull},
        {"the newest row at the top, a reevaluation due", CounterTop, "4", true, [] { CalculateNextTrial(); },
         rowsFull},
        {"the last trial number at the top", 3, "2147483646", false, [] { CalculateNextTrial(); }, numbersFull},
        {"the last trial number at the top, padded as the file holds it", 3, "2147483646                      ", false,
         [] { CalculateNextTrial(); }, numbersFull},
        {"the last trial number at the top, a restart", 3, "2147483646", false, [] { RestartCurrentSimplex(); },
         numbersFull + " " + NotCarriedOutText()},
        {"the last trial number one below the top", 3, "2147483645", false, [] { CalculateNextTrial(); }, ""},
        {"the last trial number one below the top, a restart", 3, "2147483645", false, [] { RestartCurrentSimplex(); },
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        SetUp();
        Eng.CurrTrialInfo.LastTrackNo = c.LastTrackNo;
        Eng.ProjStatus.LastNumTrialNo = c.LastNumTrialNo;
        if (c.ReEvaluate) Eng.CurrSimList[0].TimesRet = 10;
        const StepParts before = Now();
        for (int round = 0; round < 2; ++round) {
            host.Clear();
            host.Answers = {MessageAnswerYes};
            c.Command();
            if (c.Says.empty()) break;
            EXPECT_EQ(Now(), before);
            EXPECT_EQ(host.Log, std::vector<std::string>{"QuendrixMessage 5000 " + c.Says});
        }
        if (!c.Says.empty()) continue;
        EXPECT_EQ(Eng.CurrTrialInfo.LastTrialNo.Trimmed(), "2147483646");
        EXPECT_TRUE(host.Errors.empty());
    }
}

TEST(Counters, EachHasRoomBelowItsTopAndNoneAtIt) {
    for (const Counter c : {Counter::TrialRow, Counter::TrialNumber, Counter::DbaseWinCaption, Counter::ChartWinCaption,
                            Counter::CurrTrialWinCaption, Counter::Comments, Counter::ChartFileNumber}) {
        const int64_t top = CounterMost(c);
        EXPECT_TRUE(CounterHasRoom(c, top - 1));
        EXPECT_EQ(RaisedCounter(c, top - 1), top);
        EXPECT_FALSE(CounterHasRoom(c, top));
        try {
            RaisedCounter(c, top);
            ADD_FAILURE() << CounterFullText(c, top);
        } catch (const QxError& e) {
            EXPECT_EQ(e.Number, ErrNoRoom);
            EXPECT_EQ(e.Description, CounterFullText(c, top));
        }
    }
    EXPECT_EQ(CounterMost(Counter::TrialRow), CounterTop);
    // The next trial number is a 32-bit whole number too.
    EXPECT_EQ(CounterMost(Counter::TrialNumber), 2147483646);
}

// The number a window's caption carries is the one its counter gave it,
// read after the mark of its kind; where a caption title or a chart's header
// holds marks of their own, the least, never more than the window's.
TEST(Counters, ACaptionCarriesTheNumberItsCounterGaveIt) {
    const struct {
        Counter Which;
        const char* Caption;
        int64_t Number;
    } cases[] = {
        {Counter::DbaseWinCaption, "Mill - Database:12", 12},
        {Counter::ChartWinCaption, "Mill - Chart:3 - Membership", 3},
        {Counter::CurrTrialWinCaption, "Mill - Current Trial(s):10000000", 10000000},
        {Counter::DbaseWinCaption, "x - Database:9 - Database:1", 1},
        {Counter::ChartWinCaption, "Mill - Chart:3 - Y - Chart:9 vs. Trial", 3},
        {Counter::DbaseWinCaption, "Mill - Database: 4 - Database:x - Database:6", 6},
        {Counter::ChartWinCaption, "Mill - Database:5", 0},
        {Counter::DbaseWinCaption, "Mill - Database 4", 0},
        {Counter::DbaseWinCaption, "Mill - Database:", 0},
        {Counter::DbaseWinCaption, "", 0},
        {Counter::DbaseWinCaption, "Mill - Database:99999999999999999999999", 999999999999999999},
    };
    for (const auto& c : cases) EXPECT_EQ(CaptionNumber(c.Which, c.Caption), c.Number) << c.Caption;
    for (const Counter c : {Counter::DbaseWinCaption, Counter::ChartWinCaption, Counter::CurrTrialWinCaption})
        EXPECT_EQ(CaptionNumber(c, NumberedCaption(c, "M - Chart:99 - Database:99 - Current Trial(s):99", 42)), 42);
    EXPECT_EQ(NumberedCaption(Counter::CurrTrialWinCaption, "Mill", 3), "Mill - Current Trial(s):3");
}

}  // namespace
