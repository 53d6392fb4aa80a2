// The membership surface of two responses: the aggregated membership a trial
// would get with the x response at x, the y response at y and every other
// response perfect (membership 1), over an n x n grid spanning the two
// responses' low and high limits.  Built on the trial memberships and their
// aggregation, with the same comparisons.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "DynList.h"

namespace quendrix {

struct MembSurfData {
    int32_t N = 0;
    int32_t XRVarIndex = 0;
    int32_t YRVarIndex = 0;
    std::string XName, YName;  // the responses' names (axis titles)
    double XLow = 0, XHigh = 0, XStep = 0;
    double YLow = 0, YHigh = 0, YStep = 0;
    std::vector<double> XVal;  // N values from the low limit in N - 1 equal steps
    std::vector<double> YVal;
    std::vector<double> ZVal;  // N x N, first index x: ZVal[i * N + j]
    // Points whose value could not be computed: drawn at 0; the first error kept.
    int32_t FailedPoints = 0;
    int32_t FirstErrorNumber = 0;
    std::string FirstErrorText;

    double Z(int32_t i, int32_t j) const { return ZVal[static_cast<size_t>(i) * static_cast<size_t>(N) + static_cast<size_t>(j)]; }
};

// The membership of every response at the grid point (x, y) into `memb`
// (re-dimensioned to the responses): the x response's at x, the y
// response's at y unless both are the same response, every other 1.0.
void CalcMembSurfDesirability(int32_t xRVar, int32_t yRVar, double x, double y, DynList<double>& memb);
// The aggregated membership of one grid point (0 or below when a membership is 0).
double MembSurfAggrMemb(const DynList<double>& memb);
// The whole grid (n >= 2); each value is the aggregate when it is at least 0,
// else 0.  Bad response indexes raise; an error at one point sets it to 0.
MembSurfData CreateMembSurfData(int32_t xRVar, int32_t yRVar, int32_t n);

}  // namespace quendrix
