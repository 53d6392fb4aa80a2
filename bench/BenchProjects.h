// The large project the benchmarks share: `trials` evaluated trials with 15
// control variables and 15 responses, the last 16 of them the current simplex.
#pragma once
#include <string>

#include "EngineState.h"
#include "modMenuStates.h"

namespace quendrix::bench {

inline constexpr int32_t kCVar = 15;
inline constexpr int32_t kRVar = 15;

inline TrialRec LargeProjectTrial(int32_t track) {
    TrialRec t;
    t.Evaluated = 1;
    t.TrackNo = track;
    t.CommentIndex = -1;
    t.TrialNo = std::to_string(track + 1);
    t.UsedMemb = 0.5;
    t.CurrMemb = 0.25 + track * 1e-6;
    t.CVarStatus.assign(kCVar, 1);
    t.CVarVal.resize(kCVar);
    t.RVarVal.resize(kRVar);
    for (int32_t i = 0; i < kCVar; ++i) t.CVarVal[i] = 10.0 + i + track * 0.001;
    for (int32_t i = 0; i < kRVar; ++i) t.RVarVal[i] = 40.0 + i * 0.5 - track * 0.0001;
    return t;
}

inline void MakeLargeProject(int32_t trials = 10000) {
    SetVariableStartValues();
    SetProjectDefaultValues();
    EngineState& e = Eng;
    e.NoOfCVar = kCVar;
    e.SimplexDim = kCVar;
    e.NoOfRVar = kRVar;
    e.ProjStatus.ProjDefined = 1;
    e.ProjStatus.FirstSimInitialized = 1;
    e.ProjStatus.FirstSimEvaluated = 1;
    e.ProjStatus.FirstReflectionDone = 1;
    e.ProjStatus.CVarInUse.ReDim(kCVar - 1);
    for (auto& v : e.ProjStatus.CVarInUse) v = 1;
    e.ProjStatus.NoOfCVarSlots = kCVar;
    e.CVarInfoList.ReDim(kCVar - 1);
    for (int32_t i = 0; i < kCVar; ++i) e.CVarInfoList[i] = {"Factor " + std::to_string(i), "g/l", 1.5, 10.0 + i, 3, 0, 0};
    e.RVarInfoList.ReDim(kRVar - 1);
    for (int32_t i = 0; i < kRVar; ++i)
        e.RVarInfoList[i] = {"Response " + std::to_string(i), "%", 0.0, 1.0, 1, 1.0, 0.0, 100.0, 50.0};
    e.MainDbaseList.ReDim(trials - 1);
    for (int32_t i = 0; i < trials; ++i) e.MainDbaseList[i] = LargeProjectTrial(i);
    e.CurrSimList.ReDim(kCVar);
    for (int32_t i = 0; i <= kCVar; ++i) {
        e.MainDbaseList[trials - 1 - i].InSimplex = 1;
        e.CurrSimList[i] = e.MainDbaseList[trials - 1 - i];
    }
    e.CurrTrialInfo.LastTrackNo = trials - 1;
    e.CurrTrialInfo.LastTrialNo = std::to_string(trials);
    e.CurrTrialInfo.Evaluated = 1;
    e.ProjStatus.LastNumTrialNo = e.CurrTrialInfo.LastTrialNo.Text();
    e.EvTrial = e.MainDbaseList[trials - 1];  // the newest trial, proposed and measured
    // It was the reflection; the other candidates of that step stay unmeasured.
    e.CurrTrialInfo.EvTrialType = TrialTypeR;
    e.RTrial = e.EvTrial;
    for (TrialRec* t : {&e.CwTrial, &e.CrTrial, &e.ETrial}) {
        *t = LargeProjectTrial(trials);
        t->Evaluated = 0;
        t->TrackNo = -1;
        t->TrialNo = "";
    }
    e.MdiWinInfo.ProjCaption = "large";
    // The menu as the events of the run leave it, the last Enter Response's,
    // its windows closed (the file stores none).
    for (const int32_t code : {MCQNStarted, MCProjectDefined, MCProjectInitialized, MCFirstSimplexEvaluated,
                               MCFirstReflectionDone, MCTrialEvaluated, MCAllMdiWinClosed})
        WriteWantedColumn(WantedColumnOfEvent(code, 0), [] { return true; });
}

}  // namespace quendrix::bench
