// The coefficients of the simplex methods as the Algorithm tab takes them:
// the Basic method works with fixed ones, the Modified method with ones in
// the ranges of the tab's labels.  The tab's OK and the project file's rules
// ask the same ranges.
#pragma once
#include <array>
#include <cstdint>

#include "EngineState.h"

namespace quendrix {

// The four coefficients in the order of the tab's boxes: R, C-, C+, E.
enum CoeffIndex : int32_t { CoeffR = 0, CoeffCneg = 1, CoeffCpos = 2, CoeffE = 3 };
using Coefficients = std::array<double, 4>;

// The coefficients of the Basic method, which the tab shows (disabled) for it.
inline constexpr Coefficients BasicCoefficients = {1.0, 0.5, 0.5, 2.0};

Coefficients CoefficientsOf(const AlgoRec& a);
void SetCoefficients(AlgoRec& a, const Coefficients& c);

// The range the tab takes for a coefficient of the Modified method, both
// ends included: R 1 to 2, C- 0.3 to 0.7, C+ 0.3 to 0.7 of R, E 1.5 to 3 of R.
struct CoeffRange {
    double Low;
    double High;
};
CoeffRange ModifiedCoeffRange(int32_t which, double r);
// The first coefficient (in the tab's order) outside its range; -1 when none.
int32_t CoeffOutsideModifiedRanges(const Coefficients& c);

}  // namespace quendrix
