/*
 * Computes the membership surface of two responses over a grid. Each point sets the x and y
 * responses' memberships, leaves the others at 1 and aggregates them. CreateMembSurfData turns a
 * point's error into a value of 0 and keeps the failure count and the first error.
 */
#include "modMembSurf.h"

#include "EngineState.h"
#include "QxError.h"
#include "modCalcResp.h"

namespace quendrix {

void CalcMembSurfDesirability(int32_t xRVar, int32_t yRVar, double x, double y, DynList<double>& memb) {
    memb.ReDim(Eng.NoOfRVar - 1);
    for (int32_t k = 0; k <= Eng.NoOfRVar - 1; ++k) {
        // When xRVar equals yRVar, this first branch is taken, so the x value wins.
        if (k == xRVar)
            memb[k] = RVarMembership(x, Eng.RVarInfoList[k]);
        else if (k == yRVar)
            memb[k] = RVarMembership(y, Eng.RVarInfoList[k]);
        else
            memb[k] = 1.0;
    }
}

double MembSurfAggrMemb(const DynList<double>& memb) { return AggregateMemberships(memb); }

MembSurfData CreateMembSurfData(int32_t xRVar, int32_t yRVar, int32_t n) {
    if (n < 2) RaiseError(ErrInvalidCall);
    MembSurfData d;
    d.N = n;
    d.XRVarIndex = xRVar;
    d.YRVarIndex = yRVar;
    const RVarRec& xv = Eng.RVarInfoList[xRVar];
    const RVarRec& yv = Eng.RVarInfoList[yRVar];
    d.XName = xv.Name;
    d.YName = yv.Name;
    d.XLow = xv.LowLimit;
    d.XHigh = xv.HighLimit;
    // The n - 1 steps span the limits: n = 5 with limits 0 and 8 gives step 2 and values 0, 2, 4,
    // 6, 8.
    d.XStep = (xv.HighLimit - xv.LowLimit) / (n - 1);
    d.YLow = yv.LowLimit;
    d.YHigh = yv.HighLimit;
    d.YStep = (yv.HighLimit - yv.LowLimit) / (n - 1);
    d.XVal.resize(static_cast<size_t>(n));
    d.YVal.resize(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        d.XVal[static_cast<size_t>(i)] = i * d.XStep + d.XLow;
        d.YVal[static_cast<size_t>(i)] = i * d.YStep + d.YLow;
    }
    d.ZVal.assign(static_cast<size_t>(n) * static_cast<size_t>(n), 0.0);
    DynList<double> memb;
    for (int32_t j = 0; j < n; ++j) {
        for (int32_t i = 0; i < n; ++i) {
            double v = 0.0;
            try {
                CalcMembSurfDesirability(xRVar, yRVar, d.XVal[static_cast<size_t>(i)], d.YVal[static_cast<size_t>(j)],
                                         memb);
                v = MembSurfAggrMemb(memb);
            } catch (const QxError& e) {
                // The post-increment tests the count from before this failure, so only the first
                // failure's error is kept.
                if (d.FailedPoints++ == 0) {
                    d.FirstErrorNumber = e.Number;
                    d.FirstErrorText = e.Description;
                }
                v = 0.0;
            }
            // Negative aggregates are stored as 0; the index i * n + j puts x first, matching Z(i,
            // j).
            d.ZVal[static_cast<size_t>(i) * static_cast<size_t>(n) + static_cast<size_t>(j)] = v >= 0 ? v : 0.0;
        }
    }
    return d;
}

}  // namespace quendrix
