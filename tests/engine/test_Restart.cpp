#include <gtest/gtest.h>

#include "RecordingHost.h"
#include "SimplexTestSupport.h"
#include "modRestart.h"
#include "modTests.h"

using namespace quendrix;
using namespace quendrix::test;

namespace {

// Every row r of the store holds TrackNo r, and the newest row is LastTrackNo.
void ExpectStoreRowsInOrder() {
    EXPECT_EQ(Eng.MainDbaseList.UBound(), Eng.CurrTrialInfo.LastTrackNo);
    for (int32_t r = 0; r <= Eng.MainDbaseList.UBound(); ++r) EXPECT_EQ(Eng.MainDbaseList[r].TrackNo, r) << r;
}

class MixtureTrap : public ::testing::Test {
protected:
    RecordingHost host;
    // Three mixture components, the third the fill: a two-dimensional simplex.
    void Simplex(std::initializer_list<double> a, std::initializer_list<double> b, std::initializer_list<double> c) {
        DefineProject(3, 1, 3);
        Eng.Pstd.clear();
        auto v = [](std::initializer_list<double> xy, double memb, int32_t row) {
            const double x = *xy.begin(), y = *(xy.begin() + 1);
            return MakeVertex({x, y, 100.0 - x - y}, memb, row);
        };
        SetFirstSimplex({v(a, 0.8, 0), v(b, 0.6, 1), v(c, 0.4, 2)});
        host.Clear();
    }
};

TEST_F(MixtureTrap, InfeasibleReflectionGivesTheContractionUnderTheSameLabel) {
    Simplex({10, 10}, {60, 10}, {10, 60});  // R = (60, -40), Cw = (22.5, 35)
    FirstMove();
    EXPECT_EQ(Eng.CurrTrialInfo.EvTrialType, TrialTypeCw);
    EXPECT_EQ(Values(Eng.EvTrial), (std::vector<double>{22.5, 35, 42.5}));
    EXPECT_EQ(Eng.EvTrial.TrialNo.Trimmed(), "4");
    EXPECT_EQ(Eng.EvTrial.TrackNo, 3);
    EXPECT_EQ(Eng.EvTrial.Impossible, 0);
    // The hidden reflection went back into its record, impossible, without a row.
    EXPECT_EQ(Eng.RTrial.TrackNo, -1);
    EXPECT_EQ(Eng.RTrial.Impossible, 1);
    EXPECT_EQ(Eng.RTrial.CurrMemb, -1.0);
    EXPECT_EQ(Eng.MainDbaseList.Count(), 4);
    ExpectStoreRowsInOrder();
    EXPECT_TRUE(host.Errors.empty());
}

TEST_F(MixtureTrap, InfeasibleExpansionAcceptsTheReflectionWithoutCounting) {
    Simplex({10, 10}, {20, 10}, {10, 20});  // R = (20, 0) feasible, E = (25, -10) not
    FirstMove();
    ASSERT_EQ(Eng.CurrTrialInfo.EvTrialType, TrialTypeR);
    EnterMembership(0.9);  // better than the best: the expansion is proposed
    CalcReflection(0);
    ASSERT_EQ(Eng.CurrTrialInfo.EvTrialType, TrialTypeE);
    TrapTrialMixConstraintViolation();
    TrialInfoToDbases(TiNewTrial);

    EXPECT_EQ(Eng.CurrTrialInfo.EvTrialType, TrialTypeR);
    EXPECT_EQ(Eng.CurrSimList[0].TrackNo, 3);  // R, row 3, is now the best vertex
    for (int32_t i = 0; i <= 2; ++i) EXPECT_EQ(Eng.CurrSimList[i].TimesRet, 0) << i;
    EXPECT_EQ(Eng.EvTrial.TrialNo.Trimmed(), "5");
    EXPECT_EQ(Eng.EvTrial.TrackNo, 4);
    EXPECT_EQ(Eng.MainDbaseList[3].InSimplex, 1);
    EXPECT_EQ(Eng.MainDbaseList[2].InSimplex, 0);
    ExpectStoreRowsInOrder();
    EXPECT_TRUE(host.Errors.empty());
}

TEST_F(MixtureTrap, StopsAfterOneHundredHiddenSteps) {
    Simplex({150, 0}, {160, 0}, {150, 5});  // every candidate breaks the constraint
    FirstMove();
    // Steps alternate: the reflection is hidden, then the contraction is hidden
    // and accepted.  100 steps accept 50 hidden vertices and end with R proposed.
    EXPECT_EQ(host.LogOf("Notice VertexReplaced").size(), 50u);
    EXPECT_EQ(Eng.CurrTrialInfo.EvTrialType, TrialTypeR);
    EXPECT_EQ(CheckTrialMixConstraint(Eng.EvTrial), 1);
    EXPECT_EQ(Eng.EvTrial.TrackNo, 3);
    EXPECT_EQ(Eng.EvTrial.TrialNo.Trimmed(), "4");
    // The best vertex stays; the other two are hidden vertices without rows.
    EXPECT_EQ(Eng.CurrSimList[0].TrackNo, 0);
    EXPECT_EQ(Eng.CurrSimList[1].TrackNo, -1);
    EXPECT_EQ(Eng.CurrSimList[2].TrackNo, -1);
    EXPECT_EQ(Eng.MainDbaseList[0].InSimplex, 1);
    EXPECT_EQ(Eng.MainDbaseList[1].InSimplex, 0);
    EXPECT_EQ(Eng.MainDbaseList[2].InSimplex, 0);
    EXPECT_EQ(Eng.MainDbaseList.Count(), 4);
    ExpectStoreRowsInOrder();
    EXPECT_TRUE(host.Errors.empty());
}

TEST_F(MixtureTrap, DoesNothingOutsideAMixtureProject) {
    DefineProject(2);
    TrialRec t = MakeVertex({150, -5}, 0.5, 7);
    Eng.EvTrial = t;
    TrapTrialMixConstraintViolation();
    EXPECT_EQ(Eng.EvTrial, t);
}

class Restarts : public ::testing::Test {
protected:
    RecordingHost host;
    void SetUp() override {
        WorkedExampleProject();
        FirstMove();
        host.Clear();
    }
};

TEST_F(Restarts, FirstMoveNumbersSortsAndCountsNothing) {
    EXPECT_EQ(Eng.ProjStatus.FirstReflectionDone, 1);
    EXPECT_EQ(Values(Eng.EvTrial), (std::vector<double>{11, 8}));
    EXPECT_EQ(Eng.EvTrial.TrialNo.Trimmed(), "4");
    for (int32_t i = 0; i <= 2; ++i) EXPECT_EQ(Eng.CurrSimList[i].TimesRet, 0);
}

TEST_F(Restarts, UnevaluatedProposalKeepsItsLabelAndRow) {
    Eng.CurrSimList[2].CurrMemb = 0.9;  // new memberships: the restart sorts again
    RestartCurrentSimplex();
    EXPECT_EQ(Eng.CurrSimList[0].TrackNo, 2);
    EXPECT_EQ(Eng.EvTrial.TrialNo.Trimmed(), "4");
    EXPECT_EQ(Eng.EvTrial.TrackNo, 3);
    EXPECT_EQ(Values(Eng.EvTrial), (std::vector<double>{9, 12}));
    EXPECT_EQ(Eng.MainDbaseList.Count(), 4);
    EXPECT_EQ(Eng.MainDbaseList[3], Eng.EvTrial);
    // One proposal, which the database and current-trial windows show.
    EXPECT_EQ(host.LogOf("Notice TrialProposed"), std::vector<std::string>{"Notice TrialProposed 3"});
    EXPECT_EQ(host.LogOf("SetMCStatus"), std::vector<std::string>{"SetMCStatus 6 0"});
    ExpectStoreRowsInOrder();
}

TEST_F(Restarts, EvaluatedProposalStaysAndTheNextLabelIsTaken) {
    EnterMembership(0.5);
    Eng.CurrTrialInfo.Charted = 1;
    Eng.CurrTrialInfo.RespFlagged = 1;  // its responses were coloured as implausible
    Eng.CurrTrialInfo.EvTrialType = TrialTypeCw;  // whatever was pending
    RestartCurrentSimplex();
    EXPECT_EQ(Eng.EvTrial.TrialNo.Trimmed(), "5");
    EXPECT_EQ(Eng.EvTrial.TrackNo, 4);
    EXPECT_EQ(Eng.EvTrial.TrialType, TrialTypeR);
    EXPECT_EQ(Eng.CurrTrialInfo.Charted, 0);
    EXPECT_EQ(Eng.CurrTrialInfo.Evaluated, 0);
    EXPECT_EQ(Eng.CurrTrialInfo.RespFlagged, 1);  // a restart leaves the colouring flag alone
    EXPECT_EQ(Eng.MainDbaseList[3].Evaluated, 1);
    EXPECT_EQ(Eng.MainDbaseList.Count(), 5);
    ExpectStoreRowsInOrder();
}

TEST_F(Restarts, UserDefinedRestartWhileAnExpansionIsPendingProposesTheReflection) {
    EnterMembership(0.9);
    NextStep();
    ASSERT_EQ(Eng.CurrTrialInfo.EvTrialType, TrialTypeE);  // E proposed as trial 5, row 4
    // The user types settings of their own, measures them and asks for a restart.
    Eng.EvTrial.CVarVal = DynList<double>{13, 13};
    TrialInfoToDbases(TiTrialCVarChanged);
    EnterMembership(0.85);
    Eng.ProjStatus.UserDefRestart = 1;
    const int32_t leaving = Eng.CurrSimList[2].TrackNo;

    NextStep();

    EXPECT_EQ(Eng.CurrTrialInfo.EvTrialType, TrialTypeR);
    EXPECT_EQ(Eng.EvTrial.TrialType, TrialTypeR);
    EXPECT_EQ(Eng.CurrSimList[0].TrackNo, 4);  // the user's trial, the best now
    EXPECT_EQ(Values(Eng.CurrSimList[0]), (std::vector<double>{13, 13}));
    EXPECT_EQ(Eng.MainDbaseList[4].InSimplex, 1);
    EXPECT_EQ(Eng.MainDbaseList[leaving].InSimplex, 0);
    EXPECT_EQ(Eng.EvTrial.TrialNo.Trimmed(), "6");
    EXPECT_EQ(Eng.EvTrial.TrackNo, 5);
    ExpectStoreRowsInOrder();
    EXPECT_TRUE(host.Errors.empty());
}

}  // namespace
