// The program's one uniform random generator.  It starts from a fixed seed,
// so its sequence is the same in every run of the program until something
// seeds it (the tutorials' noise source does).  Tests can feed it their own
// numbers through `Feed`.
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

private:
    std::mt19937_64 engine_;
};

// The next number of the program-wide generator (EngServices.Random).
double Rnd();

}  // namespace quendrix
