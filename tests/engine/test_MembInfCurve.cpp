// The membership preview's curve: 201 points from the low limit, x accumulated,
// y = membership times influence, never NaN or infinity.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "modMembInfCurve.h"

using namespace quendrix;

namespace {

RVarRec Resp(int32_t objective, double M, double L, double T, double H, double I = 1.0) {
    RVarRec v;
    v.Objective = objective;
    v.MFunction = M;
    v.LowLimit = L;
    v.TargetValue = T;
    v.HighLimit = H;
    v.Influence = I;
    return v;
}

// Expected y at a few point indexes; -1 as index checks every point strictly inside.
struct Probe {
    int index;
    double y;
};

struct CurveCase {
    const char* name;
    RVarRec v;
    std::vector<Probe> probes;
};

TEST(MembInfCurve, EdgeCases) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const CurveCase cases[] = {
        {"max straight line", Resp(ObjMaximization, 1, 0, 50, 100), {{0, 0.0}, {1, 0.005}, {100, 0.5}, {200, 1.0}}},
        {"min mirror image", Resp(ObjMinimization, 1, 0, 50, 100), {{0, 1.0}, {1, 0.995}, {100, 0.5}, {200, 0.0}}},
        {"influence 0.33", Resp(ObjMaximization, 1, 0, 50, 100, 0.33), {{0, 0.0}, {100, 0.165}, {200, 0.33}}},
        {"target tent", Resp(ObjTargetValue, 1, 0, 50, 100), {{0, 0.0}, {50, 0.5}, {100, 1.0}, {150, 0.5}, {200, 0.0}}},
        {"max shape 3", Resp(ObjMaximization, 3, 0, 50, 100), {{100, 0.125}, {200, 1.0}}},
        {"max shape 0.3", Resp(ObjMaximization, 0.3, 0, 50, 100), {{100, std::pow(0.5, 0.3)}, {200, 1.0}}},
        {"min shape 3", Resp(ObjMinimization, 3, 0, 50, 100), {{0, 1.0}, {100, 0.125}}},
        {"max shape 0", Resp(ObjMaximization, 0, 0, 50, 100, 0.67), {{0, 0.0}, {-1, 0.67}, {200, 0.67}}},
        {"min shape 0", Resp(ObjMinimization, 0, 0, 50, 100, 0.67), {{0, 0.67}, {-1, 0.67}, {200, 0.0}}},
        {"min L = H", Resp(ObjMinimization, 1, 5, 5, 5, 0.33), {{0, 0.33}, {-1, 0.33}, {200, 0.33}}},
        {"max L = H", Resp(ObjMaximization, 1, 5, 5, 5), {{0, 0.0}, {-1, 0.0}, {200, 0.0}}},
        {"min L > H", Resp(ObjMinimization, 1, 100, 50, 0, 0.67), {{0, 0.67}, {-1, 0.67}, {200, 0.67}}},
        {"max L > H", Resp(ObjMaximization, 1, 100, 50, 0), {{0, 0.0}, {-1, 0.0}, {200, 0.0}}},
        {"target L > H", Resp(ObjTargetValue, 1, 100, 50, 0), {{0, 0.0}, {-1, 0.0}, {200, 0.0}}},
        {"other objective", Resp(2, 1, 0, 50, 100), {{0, 0.0}, {-1, 0.0}, {200, 0.0}}},
        // 0 / 0: the target on the high limit with a point exactly on it, and on both limits
        {"target = high limit", Resp(ObjTargetValue, 1, 0, 100, 100, 0.67), {{0, 0.0}, {100, 0.335}, {200, 0.67}}},
        {"target = both limits", Resp(ObjTargetValue, 1, 7, 7, 7), {{0, 1.0}, {-1, 1.0}, {200, 1.0}}},
        {"target = low limit", Resp(ObjTargetValue, 1, 0, 0, 100), {{0, 1.0}, {100, 0.5}, {200, 0.0}}},
        // a negative shape (only from a file) would give 1 / 0 at the limits
        {"target shape -1", Resp(ObjTargetValue, -1, 0, 50, 100), {{0, 0.0}, {100, 1.0}, {200, 0.0}}},
        {"NaN limit", Resp(ObjMinimization, 1, nan, 50, 100), {{0, 0.0}, {200, 0.0}}},
        {"huge range", Resp(ObjTargetValue, 1, -1e308, 0, 1e308), {{0, 0.0}, {200, 0.0}}},
    };
    for (const auto& c : cases) {
        const MembInfValues curve = MembInfCurve(c.v);
        for (const double y : curve.Y) ASSERT_TRUE(std::isfinite(y)) << c.name;
        for (const Probe& p : c.probes) {
            if (p.index >= 0) {
                EXPECT_NEAR(curve.Y[p.index], p.y, 1e-12) << c.name << " point " << p.index;
            } else {
                for (int i = 1; i < 200; ++i) EXPECT_NEAR(curve.Y[i], p.y, 1e-12) << c.name << " point " << i;
            }
        }
    }
}

TEST(MembInfCurve, StraightLineIsExactWhereTheStepIsExact) {
    const MembInfValues c = MembInfCurve(Resp(ObjMaximization, 1, 0, 50, 100));
    for (int i = 0; i <= 200; ++i) {
        EXPECT_EQ(c.X[i], 0.5 * i);
        EXPECT_DOUBLE_EQ(c.Y[i], i / 200.0);
    }
}

TEST(MembInfCurve, XIsAccumulatedNotMultiplied) {
    // 1 + 200 additions of 0.005 falls short of 2 by the rounding of the additions.
    const MembInfValues c = MembInfCurve(Resp(ObjMaximization, 1, 1, 1.5, 2));
    double x = 1.0;
    for (int i = 1; i <= 200; ++i) x = x + (2.0 - 1.0) / 200.0;
    EXPECT_EQ(c.X[200], x);
    EXPECT_NE(c.X[200], 2.0);
    EXPECT_LT(c.Y[200], 1.0);  // the last point lies just below the high limit
    EXPECT_NEAR(c.Y[200], 1.0, 1e-12);
    // 0 + 200 additions of 0.005 overshoots 1: the last point is past the high limit.
    const MembInfValues t = MembInfCurve(Resp(ObjTargetValue, 1, 0, 1, 1));
    EXPECT_GT(t.X[200], 1.0);
    EXPECT_EQ(t.Y[200], 0.0);
    EXPECT_NEAR(t.Y[199], 0.995, 1e-12);
}

}  // namespace
