#include "QxRandom.h"

#include <chrono>

#include "EngineState.h"

namespace quendrix {

double UniformRandom::Next() {
    if (Feed) return Feed();
    // 53 random bits give every double of [0, 1) on the grid 2^-53.
    return static_cast<double>(engine_() >> 11) * (1.0 / 9007199254740992.0);
}

namespace {
constexpr uint64_t GoldenGamma = 0x9E3779B97F4A7C15ull;
}

uint64_t SplitMix64(uint64_t x) {
    uint64_t z = x + GoldenGamma;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t UniformRandom::ClockSeed() {
    const uint64_t clock =
        Clock ? Clock()
              : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    uint64_t seed = 0;
    do {
        // The count moves the state by the gamma per seed, as SplitMix64's own sequence does.
        seed = SplitMix64(clock + clockSeeds_ * GoldenGamma);
        ++clockSeeds_;
    } while (clockSeeds_ > 1 && seed == lastClockSeed_);
    lastClockSeed_ = seed;
    if (SeedWatch) SeedWatch(seed);
    return seed;
}

double Rnd() { return EngServices.Random.Next(); }

}  // namespace quendrix
