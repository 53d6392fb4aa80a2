#include "QxRandom.h"

#include "EngineState.h"

namespace quendrix {

double UniformRandom::Next() {
    if (Feed) return Feed();
    // 53 random bits give every double of [0, 1) on the grid 2^-53.
    return static_cast<double>(engine_() >> 11) * (1.0 / 9007199254740992.0);
}

double Rnd() { return EngServices.Random.Next(); }

}  // namespace quendrix
