#include "modCalcResp.h"

#include <cmath>

#include "QxError.h"

namespace quendrix {

CalcRespState CalcResp;

namespace {

// The arithmetic of the membership formula.  The engine's is checked: an
// invalid power, a division by zero or an overflow raises, so no such result
// is ever stored.  The preview draws while the limits are being typed, so it
// never raises: a fault gives NaN or infinity (drawn as 0), and a value on
// the target gives 1 also where the ratio would be 0 / 0.
struct CheckedArithmetic {
    static constexpr bool OneOnTarget = false;
    static double Div(double a, double b) { return CheckedDiv(a, b); }
    static double Pow(double base, double s) {
        const double r = std::pow(base, s);
        if (std::isnan(r)) RaiseError(ErrInvalidCall);
        return CheckReal(r);
    }
};

struct PlainArithmetic {
    static constexpr bool OneOnTarget = true;
    static double Div(double a, double b) { return a / b; }
    static double Pow(double base, double s) { return std::pow(base, s); }
};

template <class A>  // CheckedArithmetic or PlainArithmetic
double Membership(double y, const RVarRec& v) {
    const double L = v.LowLimit, H = v.HighLimit, T = v.TargetValue, s = v.MFunction;
    switch (v.Objective) {
    case ObjMinimization:
        if (y <= L) return 1.0;
        if (y >= H) return 0.0;
        return A::Pow(A::Div(H - y, H - L), s);
    case ObjMaximization:
        if (y <= L) return 0.0;
        if (y >= H) return 1.0;
        return A::Pow(A::Div(y - L, H - L), s);
    case ObjTargetValue:
        if (y < L || y > H) return 0.0;
        if (A::OneOnTarget && y == T) return 1.0;
        if (y < T) return A::Pow(A::Div(y - L, T - L), s);
        return A::Pow(A::Div(y - H, T - H), s);
    default:
        return 0.0;  // no such objective can be defined: counts as unacceptable
    }
}

}  // namespace

double RVarMembership(double y, const RVarRec& v) { return Membership<CheckedArithmetic>(y, v); }

double PreviewMembership(double y, const RVarRec& v) { return Membership<PlainArithmetic>(y, v); }

namespace {

// The influence-weighted geometric mean of the first n memberships, all above 0.
double WeightedGeometricMean(const DynList<double>& memb, int32_t n) {
    double W = 0.0, S = 0.0;
    for (int32_t i = 0; i <= n - 1; ++i) {
        const double w = Eng.RVarInfoList[i].Influence;
        W = W + w;
        S = S + w * std::log(memb[i]);
    }
    if (W == 0.0) {
        // Every influence is 0: the weighted mean would be 0 / 0, so
        // take the plain geometric mean (every weight 1) instead.
        S = 0.0;
        for (int32_t i = 0; i <= n - 1; ++i) {
            W = W + 1.0;
            S = S + std::log(memb[i]);
        }
    }
    return CheckReal(std::exp(CheckedDiv(S, W)));
}

// The aggregated membership of the trial into CalcResp.AggrMemb.
void ComputeAggr(const TrialRec& trial) {
    CalcResp.RVarMembList.ReDim(Eng.NoOfRVar - 1);
    CalculateDesirability(trial);
    AcceptCheck();
    CalcAggrMemb();
}

}  // namespace

void CalculateDesirability(const TrialRec& trial) {
    Guard("CalculateDesirability", [&] {
        for (int32_t i = 0; i <= Eng.NoOfRVar - 1; ++i)
            CalcResp.RVarMembList[i] = RVarMembership(trial.RVarVal[i], Eng.RVarInfoList[i]);
    });
}

void AcceptCheck() {
    Guard("AcceptCheck", [] {
        CalcResp.AllAccepted = -1;
        CalcResp.NoOfNotAccepted = 0;
        for (int32_t i = 0; i <= CalcResp.RVarMembList.UBound(); ++i) {
            if (!(CalcResp.RVarMembList[i] > 0.0)) {
                CalcResp.AllAccepted = 0;
                CalcResp.NoOfNotAccepted = CalcResp.NoOfNotAccepted + 1;
            }
        }
    });
}

void CalcAggrMemb() {
    Guard("CalcAggrMemb", [] {
        if (CalcResp.AllAccepted == -1) {
            CalcResp.AggrMemb = WeightedGeometricMean(CalcResp.RVarMembList, Eng.NoOfRVar);
        } else {
            CalcResp.AggrMemb = CheckedDiv(1.0 - CalcResp.NoOfNotAccepted, static_cast<double>(Eng.NoOfRVar));
        }
    });
}

double AggregateMemberships(const DynList<double>& memb) {
    int32_t zeros = 0;
    for (double m : memb)
        if (!(m > 0.0)) ++zeros;
    if (zeros == 0) return WeightedGeometricMean(memb, memb.Count());
    return CheckedDiv(1.0 - zeros, static_cast<double>(memb.size()));
}

void CalculateAggrMembership(TrialRec& trial) {
    Guard("CalculateAggrMembership", [&] {
        if (trial.Impossible == 1) return;
        ComputeAggr(trial);
        trial.UsedMemb = CalcResp.AggrMemb;
        trial.CurrMemb = CalcResp.AggrMemb;
    });
}

void UpdateAggrMembership(TrialRec& trial) {
    Guard("UpdateAggrMembership", [&] {
        if (trial.Impossible == 1) {
            trial.CurrMemb = ImpossibleMemb;
            return;
        }
        ComputeAggr(trial);
        trial.CurrMemb = CalcResp.AggrMemb;
    });
}

void CalcFirstSimAggrMembership() {
    Guard("CalcFirstSimAggrMembership", [] {
        for (int32_t i = 0; i <= Eng.SimplexDim; ++i) CalculateAggrMembership(Eng.CurrSimList[i]);
    });
}

void UpdateMainDbaseListAggrMembership() {
    Guard("UpdateMainDbaseListAggrMembership", [] {
        const int32_t hi = Eng.MainDbaseList.UBound();
        for (int32_t r = 0; r <= hi; ++r)
            if (Eng.MainDbaseList[r].Evaluated == 1) UpdateAggrMembership(Eng.MainDbaseList[r]);
    });
}

void UpdateCurrSimListAggrMembership() {
    Guard("UpdateCurrSimListAggrMembership", [] {
        const int32_t hi = Eng.CurrSimList.UBound();
        for (int32_t i = 0; i <= hi; ++i)
            if (Eng.CurrSimList[i].Evaluated == 1) UpdateAggrMembership(Eng.CurrSimList[i]);
    });
}

}  // namespace quendrix
