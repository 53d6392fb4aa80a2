/*
 * Draws standard normal deviates by the polar method: each accepted point yields two, and the
 * second is handed out on the next call through a flag and value kept in EngServices. Each uniform
 * draw first reseeds the shared generator from its clock seed.
 */
#include "modMathMisc.h"

#include <cmath>

#include "EngineState.h"
#include "QxError.h"
#include "QxRandom.h"

namespace quendrix {

namespace {
// A uniform number from a freshly reseeded generator, in single precision.
float ReseededUniform() {
    EngServices.Random.Seed(EngServices.Random.ClockSeed());
    return static_cast<float>(Rnd());
}
}  // namespace

double GASDEV() {
    double result = 0.0;
    Guard("GASDEV", [&] {
        EngineServices& s = EngServices;
        if (s.SavedDeviateValid == 1) {
            s.SavedDeviateValid = 0;
            result = s.SavedDeviate;
            return;
        }
        double p = 0.0, q = 0.0, rho = 0.0;
        do {
            const float r1 = ReseededUniform();
            const float r2 = ReseededUniform();
            p = 2.0 * static_cast<double>(r1) - 1.0;
            q = 2.0 * static_cast<double>(r2) - 1.0;
            rho = p * p + q * q;
        } while (rho >= 1.0 || rho == 0.0);
        const double f = CheckReal(std::sqrt(-2.0 * std::log(rho) / rho));
        s.SavedDeviate = p * f;
        s.SavedDeviateValid = 1;
        result = q * f;
    });
    return result;
}

}  // namespace quendrix
