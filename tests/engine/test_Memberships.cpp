#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>

#include "QxError.h"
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

// What one membership computation gave: a value, or the number of the error it raised.
struct Outcome {
    int32_t error;  // 0: the value was returned
    double value;
};
Outcome Is(double value) { return {0, value}; }
Outcome Raises(int32_t error) { return {error, 0.0}; }

template <class F>
Outcome OutcomeOf(F membership) {
    try {
        return Is(membership());
    } catch (const QxError& e) {
        return Raises(e.Number);
    }
}

// Equal to the last bit, the sign of a zero included; NaN matches any NaN
// (the preview draws every NaN as 0, the engine never returns one).
bool Same(const Outcome& a, const Outcome& b) {
    if (a.error != b.error) return false;
    if (std::isnan(a.value) || std::isnan(b.value)) return std::isnan(a.value) && std::isnan(b.value);
    return std::bit_cast<uint64_t>(a.value) == std::bit_cast<uint64_t>(b.value);
}

std::string Shown(const Outcome& o) {
    std::ostringstream s;
    if (o.error != 0)
        s << "error " << o.error;
    else
        s << std::hexfloat << o.value;
    return s.str();
}

// The engine's checked membership and the preview's plain one, against the
// results they gave when each had a formula of its own.  They differ only
// where the checked arithmetic raises: there the preview gets NaN or
// infinity (drawn as 0), or exactly 1 on the target value.
TEST(MembershipFormula, CheckedAndPreviewKeepTheirResultsToTheLastBit) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        int32_t objective;
        double L, T, H, s, y;
        Outcome checked, preview;
    };
    const Case cases[] = {
        // L = 0, T = 4, H = 10: outside, on and between the limits and the target
        {ObjMinimization, 0, 4, 10, 2.5, -inf, Is(1), Is(1)},
        {ObjMinimization, 0, 4, 10, 2.5, -1, Is(1), Is(1)},
        {ObjMinimization, 0, 4, 10, 2.5, 0, Is(1), Is(1)},
        {ObjMinimization, 0, 4, 10, 2.5, 2, Is(0x1.2515fdab8464ep-1), Is(0x1.2515fdab8464ep-1)},
        {ObjMinimization, 0, 4, 10, 2.5, 4, Is(0x1.1d8c1ce9414d7p-2), Is(0x1.1d8c1ce9414d7p-2)},
        {ObjMinimization, 0, 4, 10, 2.5, 7, Is(0x1.93d32bceafc29p-5), Is(0x1.93d32bceafc29p-5)},
        {ObjMinimization, 0, 4, 10, 2.5, 10, Is(0), Is(0)},
        {ObjMinimization, 0, 4, 10, 2.5, 11, Is(0), Is(0)},
        {ObjMinimization, 0, 4, 10, 2.5, inf, Is(0), Is(0)},
        {ObjMinimization, 0, 4, 10, 2.5, nan, Raises(ErrOverflow), Is(nan)},
        {ObjMaximization, 0, 4, 10, 0.3, -inf, Is(0), Is(0)},
        {ObjMaximization, 0, 4, 10, 0.3, -1, Is(0), Is(0)},
        {ObjMaximization, 0, 4, 10, 0.3, 0, Is(0), Is(0)},
        {ObjMaximization, 0, 4, 10, 0.3, 2, Is(0x1.3bebdcc9d061bp-1), Is(0x1.3bebdcc9d061bp-1)},
        {ObjMaximization, 0, 4, 10, 0.3, 4, Is(0x1.84f1ddc197989p-1), Is(0x1.84f1ddc197989p-1)},
        {ObjMaximization, 0, 4, 10, 0.3, 7, Is(0x1.cc0b43ba5c3d9p-1), Is(0x1.cc0b43ba5c3d9p-1)},
        {ObjMaximization, 0, 4, 10, 0.3, 10, Is(1), Is(1)},
        {ObjMaximization, 0, 4, 10, 0.3, 11, Is(1), Is(1)},
        {ObjMaximization, 0, 4, 10, 0.3, inf, Is(1), Is(1)},
        {ObjMaximization, 0, 4, 10, 0.3, nan, Raises(ErrOverflow), Is(nan)},
        {ObjTargetValue, 0, 4, 10, 2.5, -inf, Is(0), Is(0)},
        {ObjTargetValue, 0, 4, 10, 2.5, -1, Is(0), Is(0)},
        {ObjTargetValue, 0, 4, 10, 2.5, 0, Is(0), Is(0)},
        {ObjTargetValue, 0, 4, 10, 2.5, 2, Is(0x1.6a09e667f3bcdp-3), Is(0x1.6a09e667f3bcdp-3)},
        {ObjTargetValue, 0, 4, 10, 2.5, 4, Is(1), Is(1)},
        {ObjTargetValue, 0, 4, 10, 2.5, 7, Is(0x1.6a09e667f3bcdp-3), Is(0x1.6a09e667f3bcdp-3)},
        {ObjTargetValue, 0, 4, 10, 2.5, 10, Is(0), Is(0)},
        {ObjTargetValue, 0, 4, 10, 2.5, 11, Is(0), Is(0)},
        {ObjTargetValue, 0, 4, 10, 2.5, inf, Is(0), Is(0)},
        {ObjTargetValue, 0, 4, 10, 2.5, nan, Raises(ErrOverflow), Is(nan)},
        // the high limit of a target: a zero base of negative sign
        {ObjTargetValue, 0, 4, 10, 1, 10, Is(-0.0), Is(-0.0)},
        {ObjTargetValue, 0, 4, 10, 1, 7, Is(0.5), Is(0.5)},
        // shape 0 and a negative shape (only from a file): 0 ^ 0 and 0 ^ -1 at the limits
        {ObjTargetValue, 0, 4, 10, 0, 0, Is(1), Is(1)},
        {ObjTargetValue, 0, 4, 10, 0, 10, Is(1), Is(1)},
        {ObjTargetValue, 0, 4, 10, 0, 2, Is(1), Is(1)},
        {ObjTargetValue, 0, 4, 10, -1, 0, Raises(ErrOverflow), Is(inf)},
        {ObjTargetValue, 0, 4, 10, -1, 10, Raises(ErrOverflow), Is(-inf)},
        {ObjTargetValue, 0, 4, 10, -1, 7, Is(2), Is(2)},
        // a shape that is not a number: an invalid power except on the ends and the target
        {ObjMaximization, 0, 4, 10, nan, 2, Raises(ErrInvalidCall), Is(nan)},
        {ObjMaximization, 0, 4, 10, nan, 10, Is(1), Is(1)},
        {ObjTargetValue, 0, 4, 10, nan, 4, Is(1), Is(1)},
        // a power that overflows
        {ObjMaximization, 0, 0.5, 1, -2, 1e-320, Raises(ErrOverflow), Is(inf)},
        // degenerate limits: L = T = H
        {ObjMinimization, 5, 5, 5, 1, 4, Is(1), Is(1)},
        {ObjMinimization, 5, 5, 5, 1, 5, Is(1), Is(1)},
        {ObjMinimization, 5, 5, 5, 1, 6, Is(0), Is(0)},
        {ObjMaximization, 5, 5, 5, 1, 4, Is(0), Is(0)},
        {ObjMaximization, 5, 5, 5, 1, 5, Is(0), Is(0)},
        {ObjMaximization, 5, 5, 5, 1, 6, Is(1), Is(1)},
        {ObjTargetValue, 5, 5, 5, 1, 4, Is(0), Is(0)},
        {ObjTargetValue, 5, 5, 5, 1, 5, Raises(ErrOverflow), Is(1)},
        {ObjTargetValue, 5, 5, 5, 1, 6, Is(0), Is(0)},
        // T = L
        {ObjTargetValue, 0, 0, 10, 1, -1, Is(0), Is(0)},
        {ObjTargetValue, 0, 0, 10, 1, 0, Is(1), Is(1)},
        {ObjTargetValue, 0, 0, 10, 1, 5, Is(0.5), Is(0.5)},
        {ObjTargetValue, 0, 0, 10, 1, 10, Is(-0.0), Is(-0.0)},
        // T = H
        {ObjTargetValue, 0, 10, 10, 1, 5, Is(0.5), Is(0.5)},
        {ObjTargetValue, 0, 10, 10, 1, 10, Raises(ErrOverflow), Is(1)},
        {ObjTargetValue, 0, 10, 10, 1, 11, Is(0), Is(0)},
        // L > H
        {ObjMinimization, 10, 4, 0, 1, 5, Is(1), Is(1)},
        {ObjMinimization, 10, 4, 0, 1, 12, Is(0), Is(0)},
        {ObjMinimization, 10, 4, 0, 1, -1, Is(1), Is(1)},
        {ObjMaximization, 10, 4, 0, 1, 5, Is(0), Is(0)},
        {ObjMaximization, 10, 4, 0, 1, 12, Is(1), Is(1)},
        {ObjTargetValue, 10, 4, 0, 1, 5, Is(0), Is(0)},
        {ObjTargetValue, 10, 4, 0, 1, 4, Is(0), Is(0)},
        // H - L overflows
        {ObjMinimization, -1e+308, 0, 1e+308, 1, 0, Is(0), Is(0)},
        {ObjMaximization, -1e+308, 0, 1e+308, 1, 9e+307, Raises(ErrOverflow), Is(nan)},
        {ObjTargetValue, -1e+308, 0, 1e+308, 1, -5e+307, Is(0.5), Is(0.5)},
        {ObjTargetValue, -1e+308, 0, 1e+308, 1, 0, Is(1), Is(1)},
        // T - H overflows: inf / inf on the target
        {ObjTargetValue, -1e+308, -1e+308, 1e+308, 1, -1e+308, Raises(ErrOverflow), Is(1)},
        // a limit that is not a number
        {ObjMinimization, nan, 4, 10, 1, 5, Raises(ErrOverflow), Is(nan)},
        {ObjMaximization, nan, 4, 10, 1, 5, Raises(ErrOverflow), Is(nan)},
        {ObjTargetValue, nan, 4, 10, 1, 5, Is(0x1.aaaaaaaaaaaabp-1), Is(0x1.aaaaaaaaaaaabp-1)},
        {ObjTargetValue, nan, 4, 10, 1, 2, Raises(ErrOverflow), Is(nan)},
        // an infinite limit
        {ObjMaximization, 0, 4, inf, 1, 5, Is(0), Is(0)},
        {ObjMaximization, 0, 4, inf, 1, inf, Is(1), Is(1)},
        {ObjMinimization, 0, 4, inf, 1, inf, Is(0), Is(0)},
        // no such objective
        {2, 0, 4, 10, 1, 5, Is(0), Is(0)},
    };
    for (const Case& c : cases) {
        RVarRec v;
        v.Objective = c.objective;
        v.LowLimit = c.L;
        v.TargetValue = c.T;
        v.HighLimit = c.H;
        v.MFunction = c.s;
        const Outcome checked = OutcomeOf([&] { return RVarMembership(c.y, v); });
        const Outcome preview = OutcomeOf([&] { return PreviewMembership(c.y, v); });
        std::ostringstream where;
        where << "objective " << c.objective << " L=" << c.L << " T=" << c.T << " H=" << c.H << " s=" << c.s
              << " y=" << c.y;
        EXPECT_TRUE(Same(checked, c.checked))
            << where.str() << ": checked " << Shown(checked) << ", was " << Shown(c.checked);
        EXPECT_TRUE(Same(preview, c.preview))
            << where.str() << ": preview " << Shown(preview) << ", was " << Shown(c.preview);
    }
}

}  // namespace
