/*
 * Converts between an AlgoRec's four coefficient fields and an array in the tab's order R, C-, C+,
 * E, and checks that array against the Modified method's ranges, where C+ and E scale with the
 * array's own R.
 */
#include "modCoefficients.h"

namespace quendrix {

Coefficients CoefficientsOf(const AlgoRec& a) { return {a.RCoeff, a.CnegCoeff, a.CposCoeff, a.ECoeff}; }

void SetCoefficients(AlgoRec& a, const Coefficients& c) {
    a.RCoeff = c[CoeffR];
    a.CnegCoeff = c[CoeffCneg];
    a.CposCoeff = c[CoeffCpos];
    a.ECoeff = c[CoeffE];
}

// The products are those of 64-bit reals, as the tab has always computed them.
CoeffRange ModifiedCoeffRange(int32_t which, double r) {
    switch (which) {
    case CoeffR: return {1.0, 2.0};
    case CoeffCneg: return {0.3, 0.7};
    case CoeffCpos: return {0.3 * r, 0.7 * r};
    default: return {1.5 * r, 3.0 * r};
    }
}

int32_t CoeffOutsideModifiedRanges(const Coefficients& c) {
    for (int32_t i = 0; i < static_cast<int32_t>(c.size()); ++i) {
        const CoeffRange range = ModifiedCoeffRange(i, c[CoeffR]);
        // The negated test also treats a NaN as outside its range, because a NaN fails both
        // comparisons.
        if (!(c[i] >= range.Low && c[i] <= range.High)) return i;
    }
    return -1;
}

}  // namespace quendrix
