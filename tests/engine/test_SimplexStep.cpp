#include <gtest/gtest.h>

#include <cmath>

#include "RecordingHost.h"
#include "SimplexTestSupport.h"
#include "modRounding.h"

using namespace quendrix;
using namespace quendrix::test;

namespace {

class SimplexStep : public ::testing::Test {
protected:
    RecordingHost host;

    // The worked example: two variables, default coefficients, method 1,
    // vertices (10, 10) 0.8, (12, 10) 0.6, (11, 12) 0.4.
    void WorkedExample(int32_t method = MethodModified) {
        WorkedExampleProject();
        Eng.AlgoInfo.SimplexMethod = method;
    }
    // The first vertex of 0 .. k - 1 that is not a first-simplex vertex; nullptr when none.
    const TrialRec* Accepted() const {
        for (int32_t i = 0; i < Eng.SimplexDim; ++i)
            if (Eng.CurrSimList[i].TrialType != TrialTypeF) return &Eng.CurrSimList[i];
        return nullptr;
    }
};

TEST_F(SimplexStep, WorkedExample) {
    WorkedExample();
    FirstMove();
    EXPECT_EQ(Values(Eng.RTrial), (std::vector<double>{11, 8}));
    EXPECT_EQ(Values(Eng.CwTrial), (std::vector<double>{11, 11}));
    EXPECT_EQ(Values(Eng.CrTrial), (std::vector<double>{11, 9}));
    EXPECT_EQ(Values(Eng.ETrial), (std::vector<double>{11, 6}));
    EXPECT_EQ(Values(Eng.EvTrial), (std::vector<double>{11, 8}));
    EXPECT_EQ(Eng.EvTrial.TrialNo.Trimmed(), "4");
    EXPECT_EQ(Eng.EvTrial.TrackNo, 3);

    EnterMembership(0.7);
    NextStep();
    EXPECT_EQ(Values(Eng.CurrSimList[0]), (std::vector<double>{10, 10}));
    EXPECT_EQ(Values(Eng.CurrSimList[1]), (std::vector<double>{11, 8}));
    EXPECT_EQ(Values(Eng.CurrSimList[2]), (std::vector<double>{12, 10}));
    EXPECT_EQ(Eng.CurrSimList[0].TimesRet, 1);
    EXPECT_EQ(Eng.CurrSimList[1].TimesRet, 1);
    EXPECT_EQ(Eng.CurrSimList[2].TimesRet, 0);
    EXPECT_EQ(Eng.Pstd, (DynList<double>{10.5, 9}));
    EXPECT_EQ(Values(Eng.EvTrial), (std::vector<double>{9, 8}));
    EXPECT_EQ(Eng.EvTrial.TrialNo.Trimmed(), "5");
    EXPECT_EQ(Eng.CurrTrialInfo.EvTrialType, TrialTypeR);

    // The store follows: the leaving vertex (row 2) lost its mark, R (row 3) has it.
    EXPECT_EQ(Eng.MainDbaseList[2].InSimplex, 0);
    EXPECT_EQ(Eng.MainDbaseList[3].InSimplex, 1);
    EXPECT_EQ(Eng.MainDbaseList[0].TimesRet, 1);
    EXPECT_EQ(Eng.MainDbaseList[3].TimesRet, 1);
    EXPECT_EQ(Eng.MainDbaseList.UBound(), 4);
    EXPECT_TRUE(host.Errors.empty());
}

struct DecisionCase {
    const char* name;
    int32_t method;
    double r;            // membership of the reflection
    int32_t proposed;    // state after R was evaluated (-1: R accepted at once)
    double second;       // membership of the proposed candidate
    int32_t accepted;    // kind that finally enters the simplex
};

TEST_F(SimplexStep, DecisionTableWithItsTies) {
    const std::vector<double> coords[] = {{11, 8}, {11, 11}, {11, 9}, {11, 6}};  // R, Cw, Cr, E
    const DecisionCase cases[] = {
        {"N < R < B accepts R", MethodModified, 0.7, -1, 0, TrialTypeR},
        {"N < R = B accepts R without expansion", MethodModified, 0.8, -1, 0, TrialTypeR},
        {"R > B, E better accepts E", MethodModified, 0.9, TrialTypeE, 0.95, TrialTypeE},
        {"E = R keeps R", MethodModified, 0.9, TrialTypeE, 0.9, TrialTypeR},
        {"R = N contracts toward R", MethodModified, 0.6, TrialTypeCr, 0.5, TrialTypeCr},
        {"impossible C+ is accepted", MethodModified, 0.5, TrialTypeCr, -1.0, TrialTypeCr},
        {"R = W contracts toward W", MethodModified, 0.4, TrialTypeCw, 0.3, TrialTypeCw},
        {"impossible C- is accepted", MethodModified, -1.0, TrialTypeCw, -1.0, TrialTypeCw},
        {"method 2 decides as method 1", MethodKeepCentroid, 0.9, TrialTypeE, 0.95, TrialTypeE},
        {"method 0 accepts an impossible R", MethodBasic, -1.0, -1, 0, TrialTypeR},
        {"method 0 accepts R worse than W", MethodBasic, 0.3, -1, 0, TrialTypeR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WorkedExample(c.method);
        FirstMove();
        EnterMembership(c.r);
        NextStep();
        if (c.proposed >= 0) {
            EXPECT_EQ(Eng.CurrTrialInfo.EvTrialType, c.proposed);
            EXPECT_EQ(Accepted(), nullptr);  // no move yet
            EXPECT_EQ(Values(Eng.EvTrial), coords[c.proposed]);
            EXPECT_EQ(Eng.EvTrial.TrialNo.Trimmed(), "5");
            EXPECT_EQ(Eng.CurrSimList[0].TimesRet, 0);
            EnterMembership(c.second);
            NextStep();
        }
        EXPECT_EQ(Eng.CurrTrialInfo.EvTrialType, TrialTypeR);
        const TrialRec* in = Accepted();
        ASSERT_NE(in, nullptr);
        EXPECT_EQ(in->TrialType, c.accepted);
        EXPECT_EQ(Values(*in), coords[c.accepted]);
        EXPECT_EQ(Values(Eng.CurrSimList[2]), (std::vector<double>{12, 10}));
    }
    EXPECT_TRUE(host.Errors.empty());
}

TEST_F(SimplexStep, SortWithEqualMembershipsIsTheExchangeSort) {
    DefineProject(3);
    Eng.CurrSimList.assign({MakeVertex({0}, 0.1, 0), MakeVertex({0}, 0.5, 1), MakeVertex({0}, 0.5, 2),
                            MakeVertex({0}, 0.9, 3)});
    SortFirstSimplex();
    std::vector<int32_t> order;
    for (const auto& v : Eng.CurrSimList) order.push_back(v.TrackNo);
    EXPECT_EQ(order, (std::vector<int32_t>{3, 2, 1, 0}));  // 0.9, q, p, 0.1
}

TEST_F(SimplexStep, TimesRetCountsTheLastVertexOnlyInAMixture) {
    // Without mixture (k = NoOfCVar = 2) the vertex in the last position is left out.
    WorkedExample();
    FirstMove();
    EnterMembership(0.7);
    NextStep();
    EXPECT_EQ(Eng.CurrSimList[2].TimesRet, 0);

    // Mixture of three (k = 2, NoOfCVar = 3): all three vertices count.
    DefineProject(3, 1, 3);
    SetFirstSimplex({MakeVertex({20, 30, 50}, 0.8, 0), MakeVertex({30, 20, 50}, 0.6, 1),
                     MakeVertex({25, 35, 40}, 0.4, 2)});
    FirstMove();
    EXPECT_EQ(Eng.RTrial.CVarStatus[2], -1);  // a candidate has no fill value
    EXPECT_EQ(Eng.EvTrial.CVarStatus[2], 1);  // the proposed trial has
    EXPECT_DOUBLE_EQ(Eng.EvTrial.CVarVal[0] + Eng.EvTrial.CVarVal[1] + Eng.EvTrial.CVarVal[2], 100.0);
    EnterMembership(0.7);
    NextStep();
    for (int32_t i = 0; i <= 2; ++i) {
        EXPECT_EQ(Eng.CurrSimList[i].TimesRet, 1) << i;
        EXPECT_EQ(Eng.MainDbaseList[Eng.CurrSimList[i].TrackNo].TimesRet, 1) << i;
    }
    EXPECT_TRUE(host.Errors.empty());
}

TEST_F(SimplexStep, HiddenStepKeepsLabelAndCountsNothing) {
    WorkedExample();
    FirstMove();
    // The mixture trap marks the proposed reflection impossible and steps over it.
    Eng.EvTrial.TrackNo = -1;
    Eng.EvTrial.Impossible = 1;
    Eng.EvTrial.CurrMemb = Eng.EvTrial.UsedMemb = -1.0;
    CalcReflection(1);
    EXPECT_EQ(Eng.CurrTrialInfo.EvTrialType, TrialTypeCw);
    EXPECT_EQ(Eng.EvTrial.TrialNo.Trimmed(), "4");
    EXPECT_EQ(Eng.EvTrial.TrackNo, 3);
    EXPECT_EQ(Eng.CurrTrialInfo.LastTrackNo, 3);

    // The hidden contraction is accepted as a vertex without a row.
    Eng.EvTrial.TrackNo = -1;
    Eng.EvTrial.Impossible = 1;
    Eng.EvTrial.CurrMemb = -1.0;
    CalcReflection(1);
    EXPECT_EQ(Eng.CurrTrialInfo.EvTrialType, TrialTypeR);
    const TrialRec* in = Accepted();
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->TrackNo, -1);
    for (const auto& v : Eng.CurrSimList) EXPECT_EQ(v.TimesRet, 0);
    EXPECT_EQ(Eng.MainDbaseList[2].InSimplex, 0);
    EXPECT_EQ(Eng.EvTrial.TrialNo.Trimmed(), "4");
    EXPECT_TRUE(host.Errors.empty());
}

TEST_F(SimplexStep, OrdinaryLabelsCountOnAfterAReevaluation) {
    WorkedExample();
    FirstMove();
    EnterMembership(0.7);
    // Trial "12" was the last ordinary trial; a reevaluation trial "12RE1" followed.
    Eng.ProjStatus.LastNumTrialNo = FixedText32("12").Text();
    Eng.ReEvTrial = Eng.CurrSimList[0];
    Eng.CurrTrialInfo.LastTrackNo += 1;
    Eng.CurrTrialInfo.LastTrialNo = "12RE1";
    Eng.ReEvTrial.TrackNo = Eng.CurrTrialInfo.LastTrackNo;
    Eng.ReEvTrial.TrialNo = Eng.CurrTrialInfo.LastTrialNo;
    TrialInfoToDbases(TiReEvTrial);
    NextStep();
    EXPECT_EQ(Eng.EvTrial.TrialNo.Trimmed(), "13");
    EXPECT_EQ(Eng.CurrTrialInfo.LastTrialNo.Trimmed(), "13");
    EXPECT_EQ(Eng.ProjStatus.LastNumTrialNo, FixedText32("13").Text());
    EXPECT_EQ(Eng.MainDbaseList.UBound(), 5);
    EXPECT_EQ(Eng.MainDbaseList[5].TrialNo.Trimmed(), "13");
    EXPECT_TRUE(host.Errors.empty());
}

// The candidates' memberships belong to their project: a new project's first
// proposal, an unmeasured row, carries none of the last project's.
TEST_F(SimplexStep, ANewProjectsFirstProposalCarriesNoMembershipOfTheLastOne) {
    WorkedExample();
    FirstMove();
    EnterMembership(0.9);  // better than the best vertex: the expansion follows
    NextStep();
    EnterMembership(0.95);
    NextStep();
    ASSERT_EQ(Eng.RTrial.CurrMemb, 0.9);
    ASSERT_EQ(Eng.ETrial.CurrMemb, 0.95);

    SetVariableStartValues();
    for (const TrialRec* t : {&Eng.RTrial, &Eng.CwTrial, &Eng.CrTrial, &Eng.ETrial}) {
        EXPECT_EQ(t->UsedMemb, 0.0);
        EXPECT_EQ(t->CurrMemb, 0.0);
    }
    WorkedExample();
    FirstMove();
    const TrialRec& row = Eng.MainDbaseList[Eng.CurrTrialInfo.LastTrackNo];
    EXPECT_EQ(row.Evaluated, 0);
    EXPECT_EQ(row.UsedMemb, 0.0);
    EXPECT_EQ(row.CurrMemb, 0.0);
    EXPECT_EQ(Eng.EvTrial.CurrMemb, 0.0);
    EXPECT_TRUE(host.Errors.empty());
}

TEST_F(SimplexStep, RoundingGoesUpOnExactBinaryHalves) {
    DefineProject(5);
    const int32_t decimals[] = {2, 2, 0, 0, 2};
    for (int32_t j = 0; j < 5; ++j) Eng.CVarInfoList[j].Decimals = decimals[j];
    TrialRec t = MakeVertex({0.125, -0.125, 2.5, -2.5, 1.005}, 0, 0);
    RoundTrial(t);
    EXPECT_EQ(Values(t), (std::vector<double>{0.13, -0.12, 3, -2, 1.0}));  // 1.005 lies below the half

    // The proposed trial is rounded before the user sees it.
    DefineProject(2, 1, 0, 1);
    SetFirstSimplex({MakeVertex({10, 10}, 0.8, 0), MakeVertex({10.1, 10}, 0.6, 1), MakeVertex({10, 10.1}, 0.4, 2)});
    FirstMove();
    EXPECT_EQ(Values(Eng.EvTrial), (std::vector<double>{10.1, 9.9}));
}

TEST_F(SimplexStep, MixtureFillIsFormedFromRoundedValues) {
    DefineProject(3, 1, 3);
    Eng.CVarInfoList[0].Decimals = 1;
    Eng.CVarInfoList[1].Decimals = 2;
    Eng.CVarInfoList[2].Decimals = 0;  // the fill
    Eng.RTrial = MakeVertex({33.34, 33.333, 0}, 0, 0);
    Eng.RTrial.CVarStatus[2] = -1;
    Eng.CurrTrialInfo.EvTrialType = TrialTypeR;
    GetEvTrial();
    EXPECT_EQ(Values(Eng.EvTrial), (std::vector<double>{33.3, 33.33, 33.37}));
    EXPECT_EQ(Eng.EvTrial.CVarStatus[2], 1);

    // Rounding the whole trial again (a user-defined trial) keeps the mixture at 100.
    Eng.CurrTrialInfo.RoundEvTrial = 1;
    Eng.EvTrial.CVarVal[0] = 40.04;
    PutEvTrial();
    EXPECT_EQ(Values(Eng.RTrial), (std::vector<double>{40.0, 33.33, 26.67}));
    Eng.CurrSimList.assign({Eng.RTrial, Eng.RTrial, Eng.RTrial});
    RoundCurrentSimplex();
    EXPECT_EQ(Values(Eng.CurrSimList[2]), (std::vector<double>{40.0, 33.33, 26.67}));

    // With equal decimals the fill is 100 less the other two as rounded (27.125 rounds up to 27.13).
    for (auto& v : Eng.CVarInfoList) v.Decimals = 2;
    const struct {
        double A, B, Fill;
    } fills[] = {{12.34, 0.0, 87.66}, {12.34, 33.33, 54.33}, {0.01, 27.125, 72.86},
                 {99.9, 0.07, 0.03},  {33.33, 33.33, 33.34}, {12.344, 0.006, 87.65}};
    for (const auto& f : fills) {
        TrialRec t = MakeVertex({f.A, f.B, 0}, 0, 0);
        RoundTrial(t);
        EXPECT_EQ(t.CVarVal[2], f.Fill) << f.A << " " << f.B;
    }
    EXPECT_TRUE(host.Errors.empty());
}

TEST_F(SimplexStep, MethodTwoKeepsAFittingCentroidAndComputesAMissingOne) {
    WorkedExample(MethodKeepCentroid);
    Eng.Pstd.clear();  // none computed since start-up
    CalcNewTrials();
    EXPECT_EQ(Values(Eng.RTrial), (std::vector<double>{11, 8}));

    Eng.Pstd.assign({1.0, 2.0, 3.0});  // from a project with more variables
    CalcNewTrials();
    EXPECT_EQ(Values(Eng.RTrial), (std::vector<double>{11, 8}));

    Eng.Pstd.assign({0.0, 0.0});  // a fitting centroid is kept
    CalcNewTrials();
    EXPECT_EQ(Values(Eng.RTrial), (std::vector<double>{-11, -12}));
    EXPECT_TRUE(host.Errors.empty());
}

TEST_F(SimplexStep, AFailureIsReportedUnderTheProcedureName) {
    WorkedExample();
    FirstMove();
    Eng.ProjStatus.LastNumTrialNo = "abc";
    EnterMembership(0.7);
    NextStep();
    ASSERT_FALSE(host.Errors.empty());
    EXPECT_EQ(host.Errors[0], "CalcReflection|13|Type mismatch");
    EXPECT_EQ(Eng.CurrTrialInfo.LastTrackNo, 4);  // the numbering had begun
}

}  // namespace
