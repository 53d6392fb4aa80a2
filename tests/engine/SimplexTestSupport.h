// Small helpers for the engine tests of the simplex: a defined project as the
// project dialog's OK leaves it, hand-made vertices, and the user's part of
// a step (the commands themselves are the engine's).
#pragma once
#include <cmath>
#include <initializer_list>
#include <vector>

#include "EngineState.h"
#include "QxText.h"
#include "modCalcSimVert.h"
#include "modDbase.h"
#include "modOptimizeSteps.h"
#include "modRestart.h"

namespace quendrix::test {

// A project with `n` control variables (the last `mixture` of them mixture
// components, the last of those the fill) and `r` responses, default settings,
// every slot in use, before any first simplex.
inline void DefineProject(int32_t n, int32_t r = 1, int32_t mixture = 0, int32_t decimals = 3) {
    SetVariableStartValues();
    SetProjectDefaultValues();
    Eng.NoOfCVar = n;
    Eng.NoOfRVar = r;
    Eng.CVarInfoList.ReDim(n - 1);
    Eng.RVarInfoList.ReDim(r - 1);
    for (int32_t i = 0; i < n; ++i) {
        CVarRec& v = Eng.CVarInfoList[i];
        v.Name = "X" + IntToText(i + 1);
        v.StepSize = 1.0;
        v.RefValue = 10.0;
        v.Decimals = decimals;
        v.Mixture = i >= n - mixture ? 1 : 0;
        v.MixFill = (mixture >= 2 && i == n - 1) ? 1 : 0;
    }
    for (int32_t j = 0; j < r; ++j) {
        RVarRec& v = Eng.RVarInfoList[j];
        v.Influence = 1.0;
        v.Objective = ObjMaximization;
        v.MFunction = 1.0;
        v.LowLimit = 0.0;
        v.HighLimit = 100.0;
        v.TargetValue = 50.0;
    }
    Eng.ProjStatus.NoOfCVarSlots = n;
    Eng.ProjStatus.CVarInUse.assign(static_cast<size_t>(n), 1);
    if (mixture >= 2) {
        Eng.ProjStatus.MixtureProject = -1;
        Eng.ProjStatus.MixFillCVarIndex = n - 1;
        Eng.SimplexDim = n - 1;
    } else {
        Eng.ProjStatus.MixtureProject = 0;
        Eng.ProjStatus.MixFillCVarIndex = -1;
        Eng.SimplexDim = n;
    }
    Eng.ProjStatus.ProjDefined = 1;
}

// A vertex with the given values in the first slotCount and membership `memb`.
inline TrialRec MakeVertex(std::initializer_list<double> values, double memb, int32_t trackNo) {
    TrialRec t;
    const int32_t slotCount = Eng.ProjStatus.NoOfCVarSlots;
    t.CVarStatus.assign(static_cast<size_t>(slotCount), 1);
    t.CVarVal.assign(static_cast<size_t>(slotCount), 0.0);
    int32_t j = 0;
    for (double v : values) t.CVarVal[j++] = v;
    t.RVarVal.assign(static_cast<size_t>(Eng.NoOfRVar), 0.0);
    t.Evaluated = 1;
    t.InSimplex = 1;
    t.TrackNo = trackNo;
    t.CommentIndex = -1;
    t.TrialNo = IntToText(trackNo + 1);
    t.TrialType = TrialTypeF;
    t.UsedMemb = t.CurrMemb = memb;
    return t;
}

// Makes `vertices` the evaluated first simplex (row i = vertex i, labels 1 ..).
inline void SetFirstSimplex(const std::vector<TrialRec>& vertices) {
    Eng.CurrSimList.assign(vertices.begin(), vertices.end());
    const int32_t k = Eng.CurrSimList.UBound();
    Eng.CurrTrialInfo.LastTrackNo = k;
    Eng.CurrTrialInfo.LastTrialNo = IntToText(k + 1);
    Eng.ProjStatus.LastNumTrialNo = Eng.CurrTrialInfo.LastTrialNo.Text();
    Eng.MainDbaseList.assign(vertices.begin(), vertices.end());
    Eng.ProjStatus.FirstSimInitialized = 1;
    Eng.ProjStatus.FirstSimEvaluated = 1;
}

// The project of the worked example: two variables, default settings, the
// evaluated first simplex (10, 10) 0.8, (12, 10) 0.6, (11, 12) 0.4, and no
// centroid kept from an earlier project.
inline void WorkedExampleProject(int32_t responses = 1) {
    DefineProject(2, responses);
    Eng.Pstd.clear();
    SetFirstSimplex({MakeVertex({10, 10}, 0.8, 0), MakeVertex({12, 10}, 0.6, 1), MakeVertex({11, 12}, 0.4, 2)});
}

// The first move from the evaluated first simplex, as Calculate New Trial makes it.
inline void FirstMove() { CalculateNextTrial(); }

// The user's result for the proposed trial: its membership, stored as Enter
// Response's OK stores it.
inline void EnterMembership(double memb) {
    Eng.EvTrial.CurrMemb = Eng.EvTrial.UsedMemb = memb;
    Eng.EvTrial.Evaluated = 1;
    StoreEvaluatedTrial();
}

// A later step, as Calculate New Trial makes it.
inline void NextStep() { CalculateNextTrial(); }

inline std::vector<double> Values(const TrialRec& t) { return {t.CVarVal.begin(), t.CVarVal.end()}; }

// True when every number of the project (settings, responses, memberships,
// definitions, coefficients) is finite.
inline bool EveryNumberFinite() {
    auto finite = [](const TrialRec& t) {
        for (const DynList<double>* l : {&t.CVarVal, &t.RVarVal})
            for (double x : *l)
                if (!std::isfinite(x)) return false;
        return std::isfinite(t.UsedMemb) && std::isfinite(t.CurrMemb);
    };
    for (const DynList<TrialRec>* l : {&Eng.CurrSimList, &Eng.MainDbaseList})
        for (const TrialRec& t : *l)
            if (!finite(t)) return false;
    for (const TrialRec* t : {&Eng.RTrial, &Eng.CwTrial, &Eng.CrTrial, &Eng.ETrial, &Eng.EvTrial, &Eng.ReEvTrial})
        if (!finite(*t)) return false;
    for (const CVarRec& c : Eng.CVarInfoList)
        if (!std::isfinite(c.StepSize) || !std::isfinite(c.RefValue)) return false;
    for (const RVarRec& r : Eng.RVarInfoList)
        for (double x : {r.Influence, r.MFunction, r.LowLimit, r.HighLimit, r.TargetValue})
            if (!std::isfinite(x)) return false;
    const AlgoRec& a = Eng.AlgoInfo;
    for (double x : {a.RCoeff, a.CposCoeff, a.CnegCoeff, a.ECoeff})
        if (!std::isfinite(x)) return false;
    return true;
}

}  // namespace quendrix::test
