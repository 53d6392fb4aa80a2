// Projects that tests build field by field get the menu states that the
// program's own events leave on the road into their phase, so that a save
// takes them.
#pragma once
#include "EngineState.h"
#include "modMenuStates.h"

namespace quendrix::test {

// The wanted menu states of the program-wide project `e` (Eng), as the events
// of its run write them, a printer installed: started, defined, initialized,
// the first simplex measured, the first move, a trial measured, a
// reevaluation proposed and measured, as far as its marks go; then a control
// variable added whose restart is to come, and the windows all closed where
// it stores none.
inline void PutMenuStatesOfPhase(EngineState& e) {
    const RunPhase phase = PhaseOfRun(e.ProjStatus, e.CurrTrialInfo);
    auto write = [](int32_t column) { WriteWantedColumn(column, [] { return true; }); };
    write(WcStarted);
    if (phase == RunPhase::NotDefined) return;
    write(WcDefined);
    if (phase == RunPhase::Defined) return;
    write(WcInitialized);
    if (phase >= RunPhase::FirstSimplexEvaluated) write(WcFirstSimEvaluated);
    if (phase >= RunPhase::TrialProposed) write(WcFirstReflection);
    if (phase >= RunPhase::TrialEvaluated) write(WcTrialEvaluated);
    if (phase >= RunPhase::ReEvaluationProposed) write(WcNewTrial);
    if (phase == RunPhase::ReEvaluationEvaluated) write(WcReEvaluated);
    if (e.ProjStatus.CVarChangeActive == -1 && phase >= RunPhase::TrialProposed) write(WcAddCVar);
    const MdiWinInfoRec& w = e.MdiWinInfo;
    if (w.NoOfDbaseWin + w.NoOfChartWin + w.NoOfCurrTrialWin == 0) write(WcAllClosed);
}

}  // namespace quendrix::test
