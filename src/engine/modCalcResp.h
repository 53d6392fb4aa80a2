// Memberships of the responses and the aggregated membership of a trial.
#pragma once
#include <cstdint>

#include "EngineState.h"

namespace quendrix {

// Working state of the membership computation, rewritten for every trial.
// It stands apart from Eng on purpose: it is no part of a project (never
// saved, never reset by SetVariableStartValues), only the scratch values of
// one computation, which re-dimensions and fills them before it reads them.
struct CalcRespState {
    DynList<double> RVarMembList;  // one membership per response variable
    int16_t AllAccepted = 0;       // -1 when every membership is above 0
    int32_t NoOfNotAccepted = 0;   // memberships not above 0
    double AggrMemb = 0.0;         // the aggregated membership last computed
};
extern CalcRespState CalcResp;

// The membership of response value y under the definition of its variable
// (minimization, maximization or target value, with its exponent).  An
// arithmetic fault (0 / 0, an overflow, an invalid power) raises an error.
double RVarMembership(double y, const RVarRec& v);
// The same membership as the preview draws it: a fault gives NaN or infinity
// instead of an error, and y exactly on the target value gives 1.
double PreviewMembership(double y, const RVarRec& v);
// The aggregated membership of one membership per response (entry j belongs
// to response j, whose Influence weighs it): when every membership is above
// 0 the influence-weighted geometric mean (every weight 1 when the
// influences add up to 0), else (1 - the count not above 0) / the count.
double AggregateMemberships(const DynList<double>& memb);

// UsedMemb and CurrMemb of an evaluated trial (an impossible trial is left alone).
void CalculateAggrMembership(TrialRec& trial);
// CurrMemb under the current definitions; -1.0 for an impossible trial.
void UpdateAggrMembership(TrialRec& trial);
// The membership of each response of the trial into RVarMembList.
void CalculateDesirability(const TrialRec& trial);
void AcceptCheck();
void CalcAggrMemb();
// CalculateAggrMembership for every vertex of the current simplex.
void CalcFirstSimAggrMembership();
// UpdateAggrMembership for every evaluated row of the trial store / vertex of the simplex.
void UpdateMainDbaseListAggrMembership();
void UpdateCurrSimListAggrMembership();

}  // namespace quendrix
