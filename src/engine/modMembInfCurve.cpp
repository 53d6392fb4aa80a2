/*
 * Builds the 201-point preview curve of one response's membership times its influence.
 */
#include "modMembInfCurve.h"

#include <cmath>

#include "modCalcResp.h"

namespace quendrix {

MembInfValues MembInfCurve(const RVarRec& v) {
    MembInfValues c;
    // 200 steps give 201 points, so limits 0 and 10 step by 0.05 and end near 10.
    const double step = (v.HighLimit - v.LowLimit) / 200.0;
    double x = v.LowLimit;
    for (std::size_t i = 0; i < MembInfPoints; ++i) {
        if (i > 0) x = x + step;
        c.X[i] = x;
        const double y = PreviewMembership(x, v) * v.Influence;
        c.Y[i] = std::isfinite(y) ? y : 0.0;
    }
    return c;
}

}  // namespace quendrix
