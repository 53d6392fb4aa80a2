/*
 * Rounds numbers to a variable's decimals, enforces the project's number limit with its messages,
 * and detects the system decimal separator. The rounding and limit checks raise errors through
 * RaiseError, and the public functions catch them in Guard under their own names.
 */
#include "modRounding.h"

#include <cmath>

#include "EngineHost.h"
#include "QxError.h"
#include "QxText.h"

namespace quendrix {

namespace {
double OwnRoundSteps(double x, int32_t n) {
    const double p = std::pow(10.0, static_cast<double>(n));
    // Adding 0.5 before floor rounds halves upward: -1.25 at one decimal gives -12.5 + 0.5 = -12,
    // hence -1.2.
    const double t = CheckReal(x * p + 0.5);
    const double f = std::floor(t);
    return CheckReal(f / std::pow(10.0, static_cast<double>(n)));
}
}  // namespace

double OwnRound(double x, int32_t n) {
    double r = 0.0;
    Guard("OwnRound", [&] { r = OwnRoundSteps(x, n); });
    return r;
}

double OwnCRound(double x, int32_t n) {
    double r = 0.0;
    Guard("OwnCRound", [&] {
        const double scaled = CheckReal(x * 10000.0);
        // std::nearbyint follows the current rounding mode, which is halves to even by default.
        const double whole = std::nearbyint(scaled);  // halves to even
        // The four-decimal fixed-point range is that of a signed 64-bit count of 1/10000.
        if (whole >= 9223372036854775808.0 || whole < -9223372036854775808.0) RaiseError(ErrOverflow);
        const double c = static_cast<double>(static_cast<int64_t>(whole)) / 10000.0;
        r = OwnRoundSteps(c, n);
    });
    return r;
}

// Comparisons with NaN are false, so NaN fails, and infinities exceed the limit.
bool WithinNumberLimit(double x) { return std::fabs(x) <= NumberLimit; }  // false for NaN

double CheckNumberLimit(double x) {
    if (!WithinNumberLimit(x)) RaiseError(ErrOverflow);
    return x;
}

std::string NumberLimitText() { return NumToText(-NumberLimit, '.') + " to " + NumToText(NumberLimit, '.'); }

std::string NumberLimitEntryMessage() {
    return "A number outside the range from " + NumberLimitText() +
           " has been entered. Please, enter numbers within that range!";
}

bool RefusedBeyondLimit(double x) {
    if (WithinNumberLimit(x)) return false;
    Host().QuendrixMessage(5000, NumberLimitEntryMessage());
    return true;
}

std::string NotCarriedOutText() {
    return "It has not been carried out: the simplex and the trials are as they were before it.";
}

std::string NumberLimitStepMessage() {
    return "The calculation would give numbers outside the range from " + NumberLimitText() + ". " +
           NotCarriedOutText();
}

std::string DecimalSeparator() {
    std::string r;
    Guard("DecimalSeparator", [&] {
        // The system formats 1.1. A "." is looked for before a ",", and text with neither leaves
        // the result empty.
        const std::string t = Host().SystemFormatNumber(1.1);
        if (t.find('.') != std::string::npos)
            r = ".";
        else if (t.find(',') != std::string::npos)
            r = ",";
    });
    return r;
}

bool NumValTest() {
    bool r = false;
    bool failed = false;
    const bool ok = Guard("NumValTest", [&] {
        const std::string sep = DecimalSeparator();
        if (sep == "." || sep == ",") {
            double v = 0.0;
            // The number must parse with the detected separator and show it again when formatted
            // back.
            if (Host().SystemParseNumber("1" + sep + "1", v)) {
                const std::string back = Host().SystemFormatNumber(v);
                if (back.find(sep) != std::string::npos) {
                    r = true;
                    return;
                }
            }
        }
        failed = true;
    });
    // Message 1000 appears only when the body reached its end without success and Guard reported
    // it ran without error.
    if (ok && failed) Host().QuendrixMessage(1000, "");
    return r;
}

}  // namespace quendrix
