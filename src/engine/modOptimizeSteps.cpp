#include "modOptimizeSteps.h"

#include <algorithm>
#include <cmath>

#include "EngineHost.h"
#include "modCalcSimVert.h"
#include "modCalcStartSim.h"
#include "modChangeSimplex.h"
#include "modCounters.h"
#include "modDbase.h"
#include "modReEvaluate.h"
#include "modRestart.h"
#include "modStepUndo.h"
#include "modTests.h"

namespace quendrix {

namespace {
// The end of OK for a stored trial: the evaluated mark, the plausibility and
// objective tests, the notice, menu state `mcStatus` and status text 8.
void TestEvaluatedTrial(int32_t mcStatus) {
    Eng.CurrTrialInfo.Evaluated = 1;
    CheckRespReasonable();
    CheckObjReached();
    Host().ProjectChanged({.Kind = ProjectChangeKind::TrialEvaluated, .Row = Eng.CurrTrialInfo.LastTrackNo});
    Host().SetMCStatus(mcStatus, 0);
    Host().SetMainStatusBarMessage(8, "");
}
}  // namespace

bool ProposeFirstSimplex() {
    AllOrNothingStep step;
    CalculateFirstSimplex();
    FirstSimToCurrSimList();
    if (!step.Failed() &&
        ((Eng.ProjStatus.MixtureProject == -1 && CheckFirstSimMixConstraint() == 1) || CheckCalcFirstSimDet() == 1)) {
        step.Undo();
        return false;
    }
    return step.End();
}

void UncolourFlaggedResponses() {
    if (Eng.CurrTrialInfo.RespFlagged != 1) return;
    for (int32_t r = 0; r <= Eng.NoOfRVar - 1; ++r)
        Host().ProjectChanged(
            {.Kind = ProjectChangeKind::ResponseUnflagged, .Row = Eng.CurrTrialInfo.LastTrackNo, .Index = r});
    Eng.CurrTrialInfo.RespFlagged = 0;
}

bool SettlePendingReEvaluation() {
    if (Eng.ProjStatus.ReEvPending != -1) return true;
    if (Eng.CurrTrialInfo.Evaluated == 1) {
        PutReEvTrialToCurrSim();
        Eng.ProjStatus.ReEvPending = 0;
        Eng.ProjStatus.ReEvIndex = -1;
        return true;
    }
    if (Host().QuendrixMessage(6, "") == MessageAnswerYes) {
        // Proposed like any trial: the working sheet shows it as the trial to run next.
        ReEvaluate();
        Host().SetMCStatus(MCNewTrialCalculated, 0);
        Host().SetMainStatusBarMessage(9, "");
        return false;
    }
    Eng.ProjStatus.ReEvPending = 0;
    return true;
}

void ProposeNextTrial() {
    int32_t code = MCNewTrialCalculated;
    if (Eng.ProjStatus.FirstReflectionDone == 0) {
        CalcFirstReflection();
        TrapTrialMixConstraintViolation();
        code = MCFirstReflectionDone;
    } else if (Eng.ProjStatus.CVarChangeActive == -1) {
        // The restart put off after an added control variable stores and shows
        // its trial itself.  A vertex copied while its responses were still
        // to come is copied again, so the restart ranks what was measured.
        RecopyVerticesFromDbase();
        RestartCurrentSimplex();
        Host().SetMCStatus(MCCVarAdded, 0);
        Eng.ProjStatus.CVarChangeActive = 0;
        return;
    } else if (Eng.ProjStatus.UserDefRestart == 1) {
        CalcUserDefRestartReflection();
        TrapTrialMixConstraintViolation();
        Eng.ProjStatus.UserDefRestart = 0;
    } else {
        CalcReflection(0);
        TrapTrialMixConstraintViolation();
    }
    Host().SetMCStatus(code, 0);
    Host().SetMainStatusBarMessage(9, "");
    TrialInfoToDbases(TiNewTrial);
}

namespace {
// Every way on from here adds a trial (a reevaluation one keeps the number).
// A number that cannot be read is the step's to report.
bool RefusedWithoutRoomForATrial() {
    bool refused = false;
    Guard("RefusedWithoutRoomForATrial", [&] {
        double last = 0.0;
        refused =
            RefusedWithoutRoom(Counter::TrialRow, Eng.CurrTrialInfo.LastTrackNo) ||
            (ReadLastOrdinaryTrialNumber(last) &&
             RefusedWithoutRoom(Counter::TrialNumber, static_cast<int64_t>(std::min(std::nearbyint(last), 1e18))));
    });
    return refused;
}
}  // namespace

bool CalculateNextTrial() {
    if (RefusedWithoutRoomForATrial()) return false;
    AllOrNothingStep step;
    if (Eng.ProjStatus.CVarChangeActive == 0 && Eng.ProjStatus.ReEvPending == 0) CheckTimesRetained();
    UncolourFlaggedResponses();
    if (SettlePendingReEvaluation() && Eng.ProjStatus.ReEvPending == 0) ProposeNextTrial();
    Eng.ProjStatus.CVarChangeActive = 0;
    return step.End();
}

bool StoreEvaluatedTrial() {
    AllOrNothingStep step;
    TrialInfoToDbases(TiTrialEvaluated);
    TestEvaluatedTrial(MCTrialEvaluated);
    return step.End();
}

bool StoreEvaluatedReEvTrial() {
    AllOrNothingStep step;
    TrialInfoToDbases(TiReEvTrialEvaluated);
    TestEvaluatedTrial(MCTrialReEvaluated);
    return step.End();
}

bool StoreEvaluatedFirstSimplex() {
    AllOrNothingStep step;
    TrialInfoToDbases(TiFirstSimEvaluated);
    Eng.ProjStatus.FirstSimEvaluated = 1;
    CheckCurrSimFailTrial();
    CheckObjReached();
    Host().ProjectChanged({.Kind = ProjectChangeKind::FirstSimplexEvaluated});
    Host().SetMCStatus(MCFirstSimplexEvaluated, 0);
    Host().SetMainStatusBarMessage(8, "");
    return step.End();
}

}  // namespace quendrix
