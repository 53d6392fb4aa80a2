/*
 * Simulated measurements for three tutorial projects: each function reads the control settings by
 * slot, shifts or scales them, evaluates a fixed formula for the requested response and adds
 * random noise from GASDEV. CheckReal checks each intermediate value, and Guard wraps each whole
 * calculation. A response number other than 1 or 2 leaves tutorials B and C returning 0.0, while
 * tutorial A ignores the number.
 */
#include "modTutor.h"

#include <cmath>

#include "QxError.h"
#include "modMathMisc.h"

namespace quendrix {

namespace {

// The settings with checked access: a missing setting raises "Subscript out of range".
double Setting(const std::vector<double>& settings, size_t i) {
    // Reading past the supplied settings raises the subscript error instead of reading out of
    // bounds.
    if (i >= settings.size()) RaiseError(ErrSubscript);
    return settings[i];
}

// Tutorial C's response polynomial in u, v, w with the coefficients c0 .. c9.
double TutorCPolynomial(const double (&c)[10], double u, double v, double w) {
    // This is a full quadratic with a constant, three linear, three cross and three squared terms,
    // so at u = v = w = 0 it returns c[0].
    return c[0] + c[1] * u + c[2] * v + c[3] * w + c[4] * u * v + c[5] * u * w + c[6] * v * w + c[7] * (u * u) +
           c[8] * (v * v) + c[9] * (w * w);
}

constexpr double NOxCoeff[10] = {92.5337,  -1298.68, -0.0876641,  4.52009,  -1.25205,
                                 -99.7282, -0.0178053, 20372.6,   0.000986138, 2.89301};
constexpr double NH3Coeff[10] = {3.78891,  144.803,    0.00844571, -2.37226,    0.114113,
                                 -45.8281, -0.0413625, 343.022,    0.000352533, -0.271473};

}  // namespace

double TutorialAReponse(const std::vector<double>& settings, int32_t /*response*/) {
    double result = 0.0;
    Guard("TutorialAReponse", [&] {
        // The settings are scaled by 1/100, so a setting of 50 enters the formula as 0.5.
        const double x1 = Setting(settings, 0) / 100;
        const double x2 = Setting(settings, 1) / 100;
        const double x3 = Setting(settings, 2) / 100;
        // Two separate x1*x3 terms and no x2*x3 term.
        const double s = CheckReal(82.32 * x2 + 5.45 * x1 + 3.14 * x3 + 49.85 * x1 * x2 - 0.25 * x1 * x3 -
                                   105.67 * x1 * x3 - 213.2 * x1 * x2 * x3);
        const double g = GASDEV();
        result = CheckReal(s + 0.8 * g);
    });
    return result;
}

double TutorialBReponse(const std::vector<double>& settings, int32_t response) {
    double result = 0.0;
    Guard("TutorialBReponse", [&] {
        const double u = Setting(settings, 0) - 0.35;
        const double v = Setting(settings, 1) - 1.75;
        if (response == 1) {
            const double t =
                CheckReal(0.0890211 * u - 2.25033 + 1.0593 * v - 7.56478 * (u * u) + 0.0926439 * (v * v));
            const double s = CheckReal(std::exp(t) + 0.01);
            const double g = GASDEV();
            // The noise is relative, so with s = 2 and g = 1 the result is 2 + 2 * 0.05 = 2.1.
            result = CheckReal(s + s * 0.05 * g);
        } else if (response == 2) {
            const double s =
                CheckReal(0.318621 * (u * u) + 0.0553333 * u + 0.0303103 + 0.0122222 * v + 0.0336245 * (v * v));
            const double g = GASDEV();
            result = CheckReal(s + s * 0.15 * g);
        }
    });
    return result;
}

double TutorialCReponse(const std::vector<double>& settings, int32_t response) {
    double result = 0.0;
    Guard("TutorialCReponse", [&] {
        const double density = Setting(settings, 0);
        // Density is kept unshifted because the NH3 cutoff below compares the raw setting.
        const double u = density - 1.031;
        const double v = Setting(settings, 1) - 245;
        const double w = Setting(settings, 2) - 2.9;
        if (response == 1) {
            const double s = CheckReal(TutorCPolynomial(NOxCoeff, u, v, w));
            const double g = GASDEV();
            result = CheckReal(s + s * 0.05 * g);
        } else if (response == 2) {
            // Below this density the process forms no NH3 at all.
            if (density < 1.005) {
                // This return leaves only the guarded lambda, and result stays 0.0 with no noise
                // drawn.
                result = 0.0;
                return;
            }
            const double t = CheckReal(TutorCPolynomial(NH3Coeff, u, v, w));
            const double g = GASDEV();
            // The noise on NH3 only ever adds.
            result = t < 0 ? 0.1 * std::fabs(g) : CheckReal(t + 0.1 * t * std::fabs(g));
        }
    });
    return result;
}

}  // namespace quendrix
