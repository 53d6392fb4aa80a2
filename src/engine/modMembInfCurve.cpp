#include "modMembInfCurve.h"

#include <cmath>

namespace quendrix {

double PreviewMembership(double x, const RVarRec& v) {
    const double L = v.LowLimit, H = v.HighLimit, T = v.TargetValue, M = v.MFunction;
    switch (v.Objective) {
    case ObjMinimization:
        if (x <= L) return 1.0;
        if (x >= H) return 0.0;
        return std::pow((H - x) / (H - L), M);
    case ObjMaximization:
        if (x <= L) return 0.0;
        if (x >= H) return 1.0;
        return std::pow((x - L) / (H - L), M);
    case ObjTargetValue: {
        if (x < L || x > H) return 0.0;
        if (x == T) return 1.0;
        const double d = x >= T ? H : L;
        return std::pow((x - d) / (T - d), M);
    }
    default:
        return 0.0;
    }
}

MembInfValues MembInfCurve(const RVarRec& v) {
    MembInfValues c;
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
