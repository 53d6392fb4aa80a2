// The membership surface of two responses: a table of pure cases, the grid's
// values and limits, the aggregation shared with the trials, and a point
// whose value cannot be computed.
#include <gtest/gtest.h>

#include <cmath>

#include "RecordingHost.h"
#include "SimplexTestSupport.h"
#include "modCalcResp.h"
#include "modMembSurf.h"

using namespace quendrix;
using namespace quendrix::test;

namespace {

class MembSurf : public ::testing::Test {
protected:
    RecordingHost host;
    // r responses, each maximization over 0..100 with exponent 1 and influence 1.
    void Project(int32_t r) { DefineProject(2, r); }
    RVarRec& R(int32_t j) { return Eng.RVarInfoList[j]; }
};

TEST_F(MembSurf, GridSpansTheLimitsInEqualSteps) {
    Project(2);
    R(1).LowLimit = -4.0;
    R(1).HighLimit = 6.0;
    R(1).Name = "Purity";
    R(0).Name = "Yield";
    const MembSurfData d = CreateMembSurfData(0, 1, 21);
    ASSERT_EQ(d.N, 21);
    EXPECT_EQ(d.XName, "Yield");
    EXPECT_EQ(d.YName, "Purity");
    EXPECT_EQ(d.XStep, 5.0);
    EXPECT_EQ(d.YStep, 0.5);
    EXPECT_EQ(d.XVal.front(), 0.0);
    EXPECT_EQ(d.XVal.back(), 100.0);
    EXPECT_EQ(d.YVal.front(), -4.0);
    EXPECT_EQ(d.YVal.back(), 6.0);
    EXPECT_EQ(d.YVal[3], 3 * 0.5 + -4.0);
    EXPECT_EQ(d.ZVal.size(), 441u);
    EXPECT_EQ(d.FailedPoints, 0);
}

// One pure case: the two responses' definitions, a grid point and the value.
struct PureCase {
    const char* name;
    int32_t responses;
    int32_t xRVar, yRVar;
    // response 0 and 1 objective, target, exponent, influence
    int32_t obj0, obj1;
    double infl0, infl1, infl2;
    int32_t i, j;  // grid point (first index x), 21 x 21 over 0..100 (target 50)
    double expected;
};

class MembSurfPure : public MembSurf, public ::testing::WithParamInterface<PureCase> {};

TEST_P(MembSurfPure, Value) {
    const PureCase& c = GetParam();
    Project(c.responses);
    R(0).Objective = c.obj0;
    R(1).Objective = c.obj1;
    R(0).Influence = c.infl0;
    R(1).Influence = c.infl1;
    if (c.responses > 2) R(2).Influence = c.infl2;
    const MembSurfData d = CreateMembSurfData(c.xRVar, c.yRVar, 21);
    EXPECT_NEAR(d.Z(c.i, c.j), c.expected, 1e-12) << c.name;
    EXPECT_EQ(d.FailedPoints, 0);
}

const double kThird = 1.0 / 3.0;
INSTANTIATE_TEST_SUITE_P(
    Cases, MembSurfPure,
    ::testing::Values(
        // The target response peaks at its target and is 0 at both limits.
        PureCase{"target at target", 2, 0, 1, ObjTargetValue, ObjMaximization, 1, 1, 0, 10, 20, 1.0},
        PureCase{"target at low", 2, 0, 1, ObjTargetValue, ObjMaximization, 1, 1, 0, 0, 20, 0.0},
        PureCase{"target at high", 2, 0, 1, ObjTargetValue, ObjMaximization, 1, 1, 0, 20, 20, 0.0},
        // Minimization is 1 at its low limit, 0 at its high limit; maximization the reverse.
        PureCase{"min at low", 2, 0, 1, ObjMinimization, ObjMaximization, 1, 1, 0, 0, 20, 1.0},
        PureCase{"min at high", 2, 0, 1, ObjMinimization, ObjMaximization, 1, 1, 0, 20, 20, 0.0},
        PureCase{"max at low is 0", 2, 0, 1, ObjMaximization, ObjMaximization, 1, 1, 0, 0, 20, 0.0},
        // A zero membership on either axis gives 0.
        PureCase{"zero on y", 2, 0, 1, ObjMaximization, ObjMaximization, 1, 1, 0, 20, 0, 0.0},
        // Equal influences: (mx * my) ^ (1 / NoOfRVar), the third response perfect.
        PureCase{"equal influences", 3, 0, 1, ObjMaximization, ObjMaximization, 1, 1, 1, 10, 5, std::pow(0.5 * 0.25, kThird)},
        PureCase{"equal influences of 2", 3, 0, 1, ObjMaximization, ObjMaximization, 2, 2, 2, 4, 16,
                 std::pow(0.2 * 0.8, kThird)},
        // Other weights: mx ^ (wx / W) * my ^ (wy / W).
        PureCase{"weights", 3, 0, 1, ObjMaximization, ObjMaximization, 3, 1, 0, 10, 5, std::pow(0.5, 0.75) * std::pow(0.25, 0.25)},
        // All influences 0: every weight counts as 1 (no 0 / 0).
        PureCase{"all influences 0", 3, 0, 1, ObjMaximization, ObjMaximization, 0, 0, 0, 10, 5, std::pow(0.5 * 0.25, kThird)},
        // x and y on the responses the other way round.
        PureCase{"swapped axes", 2, 1, 0, ObjMinimization, ObjMaximization, 1, 1, 0, 10, 5, std::sqrt(0.5 * 0.75)}),
    [](const ::testing::TestParamInfo<PureCase>& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(MembSurf, SameResponseOnBothAxesVariesAlongXOnly) {
    Project(2);
    const MembSurfData d = CreateMembSurfData(0, 0, 21);
    for (int32_t i = 0; i < 21; ++i) {
        for (int32_t j = 1; j < 21; ++j) ASSERT_EQ(d.Z(i, j), d.Z(i, 0)) << i << "," << j;
    }
    EXPECT_LT(d.Z(5, 0), d.Z(15, 0));
    EXPECT_NEAR(d.Z(10, 7), std::sqrt(0.5), 1e-12);  // the second response is perfect
}

TEST_F(MembSurf, AgreesWithTheTrialsAggregatedMembership) {
    Project(3);
    R(0).Objective = ObjTargetValue;
    R(0).MFunction = 2.0;
    R(1).Influence = 0.5;
    R(2).Influence = 4.0;
    const MembSurfData d = CreateMembSurfData(0, 1, 11);
    TrialRec t = MakeVertex({0, 0}, 0, 0);
    t.Evaluated = 1;
    t.RVarVal.assign({d.XVal[3], d.YVal[8], 100.0});
    UpdateAggrMembership(t);
    EXPECT_EQ(d.Z(3, 8), t.CurrMemb);
}

TEST_F(MembSurf, AnyGridSizeAndAHundredSquared) {
    Project(15);
    const MembSurfData d = CreateMembSurfData(3, 9, 100);
    ASSERT_EQ(d.ZVal.size(), 10000u);
    EXPECT_EQ(d.Z(99, 99), 1.0);
    EXPECT_EQ(d.Z(0, 50), 0.0);
    EXPECT_THROW(CreateMembSurfData(0, 1, 1), QxError);
    EXPECT_THROW(CreateMembSurfData(0, 15, 21), QxError);
}

TEST_F(MembSurf, APointThatCannotBeComputedIsZeroAndCountedOnce) {
    Project(2);
    // A target on its low limit: the rising half divides 0 by 0 there.
    R(0).Objective = ObjTargetValue;
    R(0).TargetValue = 0.0;
    const MembSurfData d = CreateMembSurfData(0, 1, 21);
    EXPECT_EQ(d.FailedPoints, 0);  // x = T takes the falling half: (0 - 100) / (0 - 100)
    R(0).LowLimit = 0.0;
    R(0).HighLimit = 0.0;  // a range of nothing: every step is 0, every point divides by 0
    R(0).TargetValue = 0.0;
    R(0).Objective = ObjMaximization;
    R(0).LowLimit = 5.0;
    R(0).HighLimit = 5.0;
    const MembSurfData bad = CreateMembSurfData(0, 1, 21);
    EXPECT_EQ(bad.FailedPoints, 0);  // y <= L answers before any division
    R(0).Objective = ObjTargetValue;
    R(0).TargetValue = 5.0;
    const MembSurfData worse = CreateMembSurfData(0, 1, 21);
    EXPECT_EQ(worse.FailedPoints, 441);
    EXPECT_EQ(worse.FirstErrorNumber, ErrOverflow);
    for (double z : worse.ZVal) ASSERT_EQ(z, 0.0);
    EXPECT_TRUE(host.Errors.empty());
}

}  // namespace
