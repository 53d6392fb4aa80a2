#include <gtest/gtest.h>

#include <cmath>

#include "RecordingHost.h"
#include "SimplexTestSupport.h"
#include "modCalcResp.h"

using namespace quendrix;
using namespace quendrix::test;

namespace {

class Memberships : public ::testing::Test {
protected:
    RecordingHost host;

    void OneResponse(int32_t objective, double s, double L = 0, double T = 50, double H = 100) {
        DefineProject(2, 1);
        RVarRec& v = Eng.RVarInfoList[0];
        v.Objective = objective;
        v.MFunction = s;
        v.LowLimit = L;
        v.TargetValue = T;
        v.HighLimit = H;
    }
    static TrialRec Responses(std::initializer_list<double> y) {
        TrialRec t = MakeVertex({0, 0}, 0, 0);
        t.RVarVal.assign(y);
        return t;
    }
};

TEST_F(Memberships, CurvesAndTheirEnds) {
    struct Case {
        int32_t objective;
        double s, y, expected;
    };
    const Case cases[] = {
        {ObjMinimization, 1, 0, 1.0},  {ObjMinimization, 1, 100, 0.0}, {ObjMinimization, 1, 25, 0.75},
        {ObjMinimization, 1, -5, 1.0}, {ObjMinimization, 1, 120, 0.0}, {ObjMaximization, 2, 50, 0.25},
        {ObjMaximization, 0.5, 50, std::sqrt(0.5)},                     {ObjMaximization, 1, 0, 0.0},
        {ObjTargetValue, 1, 50, 1.0},  {ObjTargetValue, 1, 25, 0.5},    {ObjTargetValue, 1, 75, 0.5},
        {ObjTargetValue, 1, 0, 0.0},   {ObjTargetValue, 1, 100, 0.0},   {ObjTargetValue, 1, -1, 0.0},
        {ObjTargetValue, 1, 101, 0.0},
    };
    for (const auto& c : cases) {
        OneResponse(c.objective, c.s);
        CalcResp.RVarMembList.ReDim(0);
        CalculateDesirability(Responses({c.y}));
        EXPECT_EQ(CalcResp.RVarMembList[0], c.expected) << c.objective << " s=" << c.s << " y=" << c.y;
    }
    EXPECT_TRUE(host.Errors.empty());
}

TEST_F(Memberships, AggregationWeightsAndCountRule) {
    struct Case {
        std::vector<double> memb, influence;
        double expected;
    };
    const Case cases[] = {
        {{0.64, 0.25}, {1, 1}, 0.4},
        {{0.64, 0.25}, {1, 0}, 0.64},
        {{0.64, 0.25}, {0, 0}, 0.4},  // every influence 0: the plain geometric mean
        {{0.5, 0.0, 0.7}, {1, 1, 1}, 0.0},
        {{0.0, 0.5, 0.0}, {1, 1, 1}, -1.0 / 3},
        {{0.0, 0.0, 0.0}, {1, 1, 1}, -2.0 / 3},
        {{0.0}, {1}, 0.0},
        {{0.0, 0.9}, {0, 1}, 0.0},  // the count rule ignores the influences
    };
    for (const auto& c : cases) {
        const int32_t n = static_cast<int32_t>(c.memb.size());
        DefineProject(2, n);
        for (int32_t i = 0; i < n; ++i) {
            // maximization over 0 .. 1 makes the membership the response itself
            Eng.RVarInfoList[i].HighLimit = 1.0;
            Eng.RVarInfoList[i].Influence = c.influence[i];
        }
        TrialRec t = Responses({});
        t.RVarVal.assign(c.memb.begin(), c.memb.end());
        t.UsedMemb = t.CurrMemb = 0.123;
        CalculateAggrMembership(t);
        EXPECT_NEAR(t.CurrMemb, c.expected, 1e-15);
        EXPECT_EQ(t.UsedMemb, t.CurrMemb);
        EXPECT_FALSE(std::isnan(t.CurrMemb));
    }
    EXPECT_TRUE(host.Errors.empty());
}

TEST_F(Memberships, ImpossibleTrialsAndTheStoreUpdate) {
    OneResponse(ObjMaximization, 1);
    TrialRec imp = Responses({0});
    imp.Impossible = 1;
    imp.UsedMemb = imp.CurrMemb = -1.0;
    const TrialRec before = imp;
    CalculateAggrMembership(imp);
    EXPECT_EQ(imp, before);

    // New limits: every evaluated row gets a new CurrMemb and keeps UsedMemb;
    // an impossible row gets -1, an unevaluated one is left alone.
    Eng.MainDbaseList.assign({Responses({50}), Responses({80}), imp, Responses({30})});
    for (auto& r : Eng.MainDbaseList) CalculateAggrMembership(r);
    Eng.MainDbaseList[2].CurrMemb = 0.5;
    Eng.MainDbaseList[3].Evaluated = 0;
    Eng.RVarInfoList[0].HighLimit = 200;
    UpdateMainDbaseListAggrMembership();
    EXPECT_EQ(Eng.MainDbaseList[0].UsedMemb, 0.5);
    EXPECT_EQ(Eng.MainDbaseList[0].CurrMemb, 0.25);
    EXPECT_EQ(Eng.MainDbaseList[1].CurrMemb, 0.4);
    EXPECT_EQ(Eng.MainDbaseList[2].CurrMemb, -1.0);
    EXPECT_EQ(Eng.MainDbaseList[2].UsedMemb, -1.0);
    EXPECT_EQ(Eng.MainDbaseList[3].CurrMemb, 0.3);
    EXPECT_TRUE(host.Errors.empty());
}

}  // namespace
