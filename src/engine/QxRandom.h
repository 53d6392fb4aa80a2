// The program's one uniform random generator.  It starts from a fixed seed,
// so its sequence is the same in every run of the program until something
// seeds it (the tutorials' noise source reseeds it from the clock before
// every draw).  Tests can feed it their own numbers through `Feed`.
#pragma once
#include <cstdint>
#include <functional>
#include <random>

namespace quendrix {

class UniformRandom {
public:
    static constexpr uint64_t StartSeed = 20260101u;

    UniformRandom() { Seed(StartSeed); }
    // Restarts the sequence from `seed`.
    void Seed(uint64_t seed) { engine_.seed(seed); }
    // The next number, uniform in [0, 1).  When `Feed` is set it supplies the number.
    double Next();

    // Test seam: when set, every draw comes from it instead of the generator.
    std::function<double()> Feed;

    // A seed taken from the system clock.  The clock value and a count of
    // such seeds go through SplitMix64, so two seeds taken within one tick of
    // a coarse clock still differ, and a seed never equals the one before.
    uint64_t ClockSeed();
    // Test seams: `Clock` stands in for the system clock; `SeedWatch` is told
    // every seed that ClockSeed hands out.
    std::function<uint64_t()> Clock;
    std::function<void(uint64_t)> SeedWatch;

private:
    std::mt19937_64 engine_;
    uint64_t clockSeeds_ = 0;  // seeds handed out so far
    uint64_t lastClockSeed_ = 0;
};

// One step of SplitMix64 from the state `x`: x plus the golden gamma, then
// its finalizer.  A bijection of 64-bit values, so different inputs always
// give different outputs.
uint64_t SplitMix64(uint64_t x);

// The next number of the program-wide generator (EngServices.Random).
double Rnd();

}  // namespace quendrix
