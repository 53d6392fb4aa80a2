/*
 * Tests the three tutorial response models and the GASDEV normal-deviate generator they draw their
 * noise from. The fixture swaps the engine's uniform source for a scripted queue and counts each
 * draw. Deviate preloads the engine's saved deviate, so that a model call uses it without drawing.
 * The tests check noiseless values, the noise form of each model, the NH3 cut-off, how pairs of
 * deviates carry across calls, GASDEV's rejection loop and its float uniforms, overflow reports,
 * and the statistics and clock reseeding of the real generator.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <set>
#include <vector>

#include "EngineState.h"
#include "QxRandom.h"
#include "RecordingHost.h"
#include "modMathMisc.h"
#include "modTutor.h"

using namespace quendrix;

namespace {

class Tutor : public ::testing::Test {
protected:
    // Clearing the saved deviate keeps a pair left by an earlier test out of this one. The feed
    // hands out script values in order. On an empty script it records a failure but still returns
    // 0.75, so the model can finish and later checks still run.
    void SetUp() override {
        EngServices.SavedDeviateValid = 0;
        EngServices.SavedDeviate = 0.0;
        // A model that draws a deviate it was not given fails the test.
        EngServices.Random.Feed = [this] {
            ++draws;
            if (script.empty()) {
                ADD_FAILURE() << "a uniform number was drawn";
                return 0.75;
            }
            const double r = script.front();
            script.pop_front();
            return r;
        };
    }
    // All three hooks are nulled so that later tests, including the plain SplitMix64 test, do not
    // inherit this fixture's feed, clock or seed watcher.
    void TearDown() override {
        EngServices.Random.Feed = nullptr;
        EngServices.Random.Clock = nullptr;
        EngServices.Random.SeedWatch = nullptr;
        EngServices.SavedDeviateValid = 0;
    }
    // The next GASDEV call returns g without drawing.
    static void Deviate(double g) {
        // A model that uses this value clears the flag again, which the tests read to count the
        // deviates consumed.
        EngServices.SavedDeviateValid = 1;
        EngServices.SavedDeviate = g;
    }

    test::RecordingHost host;
    std::deque<double> script;  // uniform numbers the generator hands out
    // Stays zero in every test whose deviates are all preloaded.
    int draws = 0;
};

using Model = double (*)(const std::vector<double>&, int32_t);

// One model call: its settings, the response index passed, and the value expected.
struct ModelCase {
    Model model;
    std::vector<double> settings;
    int32_t response;
    double want;
};

TEST_F(Tutor, ModelsWithTheDeviateZero) {
    // Kept as an expression so the expected value has full precision; the check after the loop
    // pins it to about 0.115364.
    const double absorbance = std::exp(-2.25033) + 0.01;
    const ModelCase cases[] = {
        {TutorialAReponse, {100, 0, 0}, 1, 5.45},
        {TutorialAReponse, {0, 100, 0}, 1, 82.32},
        {TutorialAReponse, {0, 0, 100}, 1, 3.14},
        {TutorialAReponse, {50, 0, 50}, 1, -22.185},  // both x1*x3 terms act
        {TutorialAReponse, {0, 50, 50}, 1, 42.73},    // no x2*x3 term
        {TutorialAReponse, {0, 50, 50}, 2, 42.73},    // the response number is not used
        {TutorialBReponse, {0.35, 1.75}, 1, absorbance},
        {TutorialBReponse, {0.35, 1.75}, 2, 0.0303103},
        {TutorialCReponse, {1.031, 245, 2.9}, 1, 92.5337},
        {TutorialCReponse, {1.031, 245, 2.9}, 2, 3.78891},
    };
    for (const auto& c : cases) {
        // A deviate of zero cancels the noise term, so want is the noiseless value. The flag read
        // back as 0 shows that the call used this one deviate.
        Deviate(0.0);
        EXPECT_NEAR(c.model(c.settings, c.response), c.want, 1e-12) << c.settings[0] << " response " << c.response;
        EXPECT_EQ(EngServices.SavedDeviateValid, 0) << "one deviate per call";
    }
    EXPECT_NEAR(std::abs(absorbance - 0.115364), 0, 1e-6);
    EXPECT_EQ(draws, 0);
    EXPECT_TRUE(host.Errors.empty());
}

TEST_F(Tutor, NoiseIsAbsoluteInAAndRelativeInBAndC) {
    struct Noise {
        Model model;
        std::vector<double> settings;
        int32_t response;
        double g;
        double (*want)(double s, double g);
    };
    const Noise cases[] = {
        {TutorialAReponse, {0, 100, 0}, 1, 1.5, [](double s, double g) { return s + 0.8 * g; }},
        {TutorialBReponse, {0.5, 2.0}, 1, -2.0, [](double s, double g) { return s + s * 0.05 * g; }},
        {TutorialBReponse, {0.5, 2.0}, 2, 1.25, [](double s, double g) { return s + s * 0.15 * g; }},
        {TutorialCReponse, {1.04, 300, 3.5}, 1, -0.5, [](double s, double g) { return s + s * 0.05 * g; }},
        {TutorialCReponse, {1.04, 300, 3.5}, 2, -2.0, [](double s, double g) { return s + 0.1 * s * std::fabs(g); }},
    };
    for (const auto& c : cases) {
        Deviate(0.0);
        // s is the noiseless value, which the lambda then scales. For A with g = 1.5 the model
        // must give s + 1.2.
        const double s = c.model(c.settings, c.response);
        Deviate(c.g);
        // The comparison is exact, so the lambda must match the model's arithmetic, not only its
        // value.
        EXPECT_EQ(c.model(c.settings, c.response), c.want(s, c.g)) << "response " << c.response;
    }
    EXPECT_EQ(draws, 0);
}

TEST_F(Tutor, NH3ThresholdAndSign) {
    // Below a density of 1.005 NH3 is exactly 0 and the waiting deviate stays.
    Deviate(2.0);
    // 1.0049 is below the cut-off, and the flag still set shows that no deviate was consumed.
    EXPECT_EQ(TutorialCReponse({1.0049, 245, 2.9}, 2), 0.0);
    EXPECT_EQ(EngServices.SavedDeviateValid, 1);
    // At exactly 1.005 the polynomial applies: here it is negative, so NH3 is 0.1*|g|.
    EXPECT_EQ(TutorialCReponse({1.005, 245, 4.5}, 2), 0.1 * 2.0);
    // The flag is now clear, so the 2.0 preloaded above was used by this call.
    EXPECT_EQ(EngServices.SavedDeviateValid, 0);
    Deviate(-3.0);
    // A negative deviate gives the same magnitude, because |g| is taken.
    EXPECT_EQ(TutorialCReponse({1.005, 245, 4.5}, 2), 0.1 * 3.0);
    // Never negative, whatever the deviate, over the feasible ranges.
    for (double d : {1.005, 1.02, 1.031, 1.06})
        for (double f : {100.0, 245.0, 400.0})
            for (double p : {1.0, 2.9, 4.5})
                for (double g : {-4.0, -1.0, 0.0, 1.0, 4.0}) {
                    // Covers 4 × 3 × 3 × 5 = 180 calls.
                    Deviate(g);
                    EXPECT_GE(TutorialCReponse({d, f, p}, 2), 0.0) << d << " " << f << " " << p << " " << g;
                }
    EXPECT_EQ(draws, 0);
}

TEST_F(Tutor, PairingShiftsWhenNH3SkipsItsDraw) {
    script = {0.75, 0.25};  // p = 0.5, q = -0.5
    // rho = 0.5² + (−0.5)² = 0.5, so f = sqrt(−2·ln 0.5 / 0.5) ≈ 1.665.
    const double f = std::sqrt(-2.0 * std::log(0.5) / 0.5);
    Deviate(0.0);
    // Density 1.0 is below the cut-off, and the preloaded zero makes this the noiseless NOx.
    const double nox0 = TutorialCReponse({1.0, 245, 2.9}, 1);
    // One calculation at a density below 1.005: NOx draws the pair and uses q*f, NH3 draws nothing ...
    const double nox = TutorialCReponse({1.0, 245, 2.9}, 1);
    EXPECT_EQ(nox, nox0 + nox0 * 0.05 * (-0.5 * f));
    EXPECT_EQ(TutorialCReponse({1.0, 245, 2.9}, 2), 0.0);
    // Both uniforms were drawn for NOx's single deviate, and p·f waits in the saved slot.
    EXPECT_EQ(draws, 2);
    // ... so the next calculation's NOx takes p*f of the same pair without drawing.
    EXPECT_EQ(TutorialCReponse({1.0, 245, 2.9}, 1), nox0 + nox0 * 0.05 * (0.5 * f));
    EXPECT_EQ(draws, 2);
    EXPECT_EQ(EngServices.SavedDeviateValid, 0);
}

TEST_F(Tutor, GasdevReturnsQThenPOfOnePairAndReseedsBeforeEachDraw) {
    int seeds = 0;
    // At each reseed the count of seeds so far must equal the count of draws, so every reseed
    // falls before its draw.
    EngServices.Random.SeedWatch = [&](uint64_t) { EXPECT_EQ(seeds++, draws) << "a reseed precedes each draw"; };
    script = {0.75, 0.25};
    const double f = std::sqrt(-2.0 * std::log(0.5) / 0.5);
    // The first call returns q·f and keeps p·f for the next call.
    EXPECT_EQ(GASDEV(), -0.5 * f);
    EXPECT_EQ(EngServices.SavedDeviateValid, 1);
    EXPECT_EQ(EngServices.SavedDeviate, 0.5 * f);
    EXPECT_EQ(GASDEV(), 0.5 * f);
    EXPECT_EQ(draws, 2);
    EXPECT_EQ(seeds, 2);
    EXPECT_EQ(EngServices.SavedDeviateValid, 0);
}

TEST_F(Tutor, GasdevRejectsPointsOnOrOutsideTheCircleAndTheCentre) {
    // Pairs are rejected until 0 < rho < 1. For example, 0.99 gives p = q = 0.98 and rho ≈ 1.92.
    script = {0.0, 0.5,    // p = -1, q = 0: rho = 1
              0.5, 0.5,    // rho = 0
              0.99, 0.99,  // rho > 1
              0.6, 0.7};   // p = 0.2, q = 0.4
    // The uniforms are cast to float first, because GASDEV takes them in single precision.
    const double p = 2.0 * static_cast<double>(0.6f) - 1.0, q = 2.0 * static_cast<double>(0.7f) - 1.0;
    const double rho = p * p + q * q;
    const double f = std::sqrt(-2.0 * std::log(rho) / rho);
    EXPECT_EQ(GASDEV(), q * f);
    EXPECT_EQ(GASDEV(), p * f);
    // Three rejected pairs plus the accepted one make 8 draws.
    EXPECT_EQ(draws, 8);
}

TEST_F(Tutor, GasdevTakesTheUniformsInSinglePrecision) {
    script = {0.1, 0.3};
    // Neither 0.1 nor 0.3 is exact in binary, so the float and double roundings differ and p, q
    // and f shift with them.
    const float r1 = 0.1f, r2 = 0.3f;
    const double p = 2.0 * static_cast<double>(r1) - 1.0, q = 2.0 * static_cast<double>(r2) - 1.0;
    const double rho = p * p + q * q;
    const double f = std::sqrt(-2.0 * std::log(rho) / rho);
    const double g = GASDEV();
    EXPECT_EQ(g, q * f);
    // In double precision throughout the value would differ.
    const double pd = 2.0 * 0.1 - 1.0, qd = 2.0 * 0.3 - 1.0, rhod = pd * pd + qd * qd;
    EXPECT_NE(g, qd * std::sqrt(-2.0 * std::log(rhod) / rhod));
    EXPECT_EQ(GASDEV(), p * f);
}

TEST_F(Tutor, OverflowIsReportedUnderTheModelsNameAndGivesZero) {
    // The settings of 1e300 make each model's arithmetic overflow. Each case must return 0 and log
    // exactly one report.
    const ModelCase cases[] = {
        {TutorialAReponse, {1e300, 1e300, 0}, 1, 0.0},
        {TutorialAReponse, {1e300, 1e300, 1e300}, 1, 0.0},
        {TutorialBReponse, {1e300, 1.75}, 1, 0.0},
        {TutorialBReponse, {1e300, 1.75}, 2, 0.0},
        {TutorialCReponse, {1.031, 1e300, 2.9}, 1, 0.0},
        {TutorialCReponse, {1.031, 1e300, 2.9}, 2, 0.0},
    };
    const char* names[] = {"TutorialAReponse", "TutorialAReponse", "TutorialBReponse",
                           "TutorialBReponse", "TutorialCReponse", "TutorialCReponse"};
    for (size_t i = 0; i < std::size(cases); ++i) {
        host.Errors.clear();
        // This deviate is still pending after the call, which shows that the overflow stops the
        // model before any deviate is used.
        Deviate(0.5);
        EXPECT_EQ(cases[i].model(cases[i].settings, cases[i].response), 0.0) << i;
        ASSERT_EQ(host.Errors.size(), 1u) << i;
        // A report is recorded as procedure|number|description, under the model's own name.
        EXPECT_EQ(host.Errors[0], std::string(names[i]) + "|6|Overflow");
        EXPECT_EQ(EngServices.SavedDeviateValid, 1) << "no deviate is drawn before the overflow";
    }
    // A missing setting is reported, not a crash.
    host.Errors.clear();
    // Model B is given only one of its two settings.
    EXPECT_EQ(TutorialBReponse({0.35}, 1), 0.0);
    ASSERT_EQ(host.Errors.size(), 1u);
    EXPECT_EQ(host.Errors[0], "TutorialBReponse|9|Subscript out of range");
    EXPECT_EQ(draws, 0);
}

// The real generator reseeded from the clock before each draw.
TEST_F(Tutor, RealNoiseIsStandardNormalAndNeverRepeatsASeed) {
    // The first pass uses the generator's own clock. The second freezes the clock, so uniqueness
    // must come from the seed mixing alone.
    for (bool coarseClock : {false, true}) {
        EngServices.Random.Feed = nullptr;
        // A coarse clock: every reseed falls within one tick.
        if (coarseClock) EngServices.Random.Clock = [] { return uint64_t{1765000000}; };
        std::set<uint64_t> seeds;
        size_t reseeds = 0;
        EngServices.Random.SeedWatch = [&](uint64_t s) {
            seeds.insert(s);
            ++reseeds;
        };
        constexpr int N = 10000;
        double sum = 0, sum2 = 0;
        // 5000 pairs make N = 10000 deviates. The mean's standard error is 1/sqrt(10000) = 0.01,
        // so the 0.05 tolerance is five standard errors.
        for (int i = 0; i < N; i += 2) {
            const double a = GASDEV(), b = GASDEV();
            // The two halves of one pair come from different uniforms, so they differ.
            EXPECT_NE(a, b);
            sum += a + b;
            sum2 += a * a + b * b;
        }
        const double mean = sum / N, sd = std::sqrt(sum2 / N - mean * mean);
        EXPECT_NEAR(mean, 0.0, 0.05) << coarseClock;
        EXPECT_NEAR(sd, 1.0, 0.05) << coarseClock;
        // The set is as large as the reseed count only if no seed was repeated.
        EXPECT_EQ(seeds.size(), reseeds) << "a seed was repeated";
        // Each pair takes at least two uniforms, each reseeded, so there are at least N reseeds.
        EXPECT_GE(reseeds, static_cast<size_t>(N));
    }
    EXPECT_TRUE(host.Errors.empty());
}

TEST(SplitMix64, SuccessiveClockSeedsDifferWithinOneTick) {
    UniformRandom r;
    r.Clock = [] { return uint64_t{42}; };
    uint64_t last = r.ClockSeed();
    // A constant clock must still give a new seed on each of the 1000 calls.
    for (int i = 0; i < 1000; ++i) {
        const uint64_t s = r.ClockSeed();
        EXPECT_NE(s, last);
        last = s;
    }
    // The mixing is SplitMix64's known first output for the state 0.
    EXPECT_EQ(SplitMix64(0), 0xE220A8397B1DCDAFull);
}

}  // namespace
