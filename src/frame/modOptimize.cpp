#include "modOptimize.h"

#include <QApplication>
#include <QCursor>

#include "ChartsEntry.h"
#include "EngineHost.h"
#include "EngineState.h"
#include "OptimizeHooks.h"
#include "ProjDefEntry.h"
#include "QxError.h"
#include "QxHourglass.h"
#include "TrialEvalState.h"
#include "modCalcSimVert.h"
#include "modCalcStartSim.h"
#include "modChangeSimplex.h"
#include "modDbase.h"
#include "modMessage.h"
#include "modProjectLife.h"
#include "modReEvaluate.h"
#include "modRestart.h"
#include "modTests.h"
#include "DbaseWinEntry.h"
#include "TrialEvalEntry.h"

namespace quendrix {

namespace {

// What FirstSimToCurrSimList sets, kept so that a rejected simplex can be undone.
struct FirstSimBackup {
    DynList<TrialRec> CurrSimList;
    int32_t LastTrackNo;
    FixedText32 LastTrialNo;
    std::string LastNumTrialNo;
    DynList<int32_t> CVarInUse;
    int32_t NoOfCVarSlots;

    FirstSimBackup()
        : CurrSimList(Eng.CurrSimList),
          LastTrackNo(Eng.CurrTrialInfo.LastTrackNo),
          LastTrialNo(Eng.CurrTrialInfo.LastTrialNo),
          LastNumTrialNo(Eng.ProjStatus.LastNumTrialNo),
          CVarInUse(Eng.ProjStatus.CVarInUse),
          NoOfCVarSlots(Eng.ProjStatus.NoOfCVarSlots) {}
    void Restore() const {
        Eng.CurrSimList = CurrSimList;
        Eng.CurrTrialInfo.LastTrackNo = LastTrackNo;
        Eng.CurrTrialInfo.LastTrialNo = LastTrialNo;
        Eng.ProjStatus.LastNumTrialNo = LastNumTrialNo;
        Eng.ProjStatus.CVarInUse = CVarInUse;
        Eng.ProjStatus.NoOfCVarSlots = NoOfCVarSlots;
    }
};

// Step 2 of Calculate New Trial: the newest row's response cells, coloured by
// the plausibility test, turn light yellow again in every database window.
void UncolourFlaggedResponses() {
    if (Eng.CurrTrialInfo.RespFlagged != 1) return;
    for (int32_t r = 0; r <= Eng.NoOfRVar - 1; ++r)
        Host().SetDbaseWinCellColor(Eng.CurrTrialInfo.LastTrackNo, r, 0xFFFFC0);
    Eng.CurrTrialInfo.RespFlagged = 0;
}

// Step 3: a pending reevaluation.  False when the command ends here (the
// reevaluation trial is now the proposed trial).
bool SettlePendingReEvaluation() {
    if (Eng.ProjStatus.ReEvPending != -1) return true;
    if (Eng.CurrTrialInfo.Evaluated == 1) {
        PutReEvTrialToCurrSim();
        Eng.ProjStatus.ReEvPending = 0;
        Eng.ProjStatus.ReEvIndex = -1;
        return true;
    }
    if (QuendrixMessage(6) == AnswerYes) {
        ReEvaluate();
        Host().SetMCStatus(MCNewTrialCalculated, 0);
        SetMainStatusBarMessage(9);
        // The working sheet shows the trial to run next: now the reevaluation.
        Host().UpdateCurrTrialWinData();
        return false;
    }
    Eng.ProjStatus.ReEvPending = 0;
    return true;
}

// Step 4: the engine proposes the next trial.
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
    SetMainStatusBarMessage(9);
    TrialInfoToDbases(TiNewTrial);
    Host().UpdateCurrTrialWinData();
}

void OpenFirstSimplexWindows() {
    CreateDbaseWin();
    CreateChart(ChartLine, {Eng.NoOfCVar + Eng.NoOfRVar});
    CreateCurrTrialWin();
}

}  // namespace

void InitializeFirstSimplex() {
    Guard("InitializeFirstSimplex", [] {
        RoundCurrentSimplex();
        TrialInfoToDbases(TiFirstSim);
        UnloadAllWin();
        OpenFirstSimplexWindows();
        Eng.ProjStatus.FirstSimInitialized = 1;
        Tev.TutorVertexIndex = 0;
        SetNoOfCVarStatusBarMessage(0);
        SetNoOfRVarStatusBarMessage(0);
    });
}

void InstallOptimizeHooks() {
    OptimizeHooks hooks;
    hooks.InitializeFirstSimplex = &InitializeFirstSimplex;
    SetOptimizeHooks(hooks);
}

void InitializeOptimization(QWidget* mainWindow) {
    Hourglass hourglass;
    Guard("mnuOptimizeInitializeOptimization_Click", [&] {
        const std::string remembered = GetMainStatusBarMessage();
        SetMainStatusBarMessage(6);
        if (Eng.AlgoInfo.FirstSimplexType == FirstSimUserDef) {
            // The dialog's OK initializes; the old windows stay open until then.
            hourglass.Restore();
            ShowFirstSimDialog(mainWindow);
            return;
        }
        const FirstSimBackup before;
        CalculateFirstSimplex();
        FirstSimToCurrSimList();
        // A rejected simplex is undone before any window closes, so the
        // running optimization stays as it was.
        if (Eng.ProjStatus.MixtureProject == -1 && CheckFirstSimMixConstraint() == 1) {
            before.Restore();
            SetMainStatusBarMessage(101, remembered);
            return;
        }
        UnloadAllWin();
        InitializeFirstSimplex();
        Host().SetMCStatus(MCProjectInitialized, 0);
        SetMainStatusBarMessage(7);
    });
}

void CalculateNewTrial() {
    Guard("mnuOptimizeCalculateNewTrial_Click", [] {
        if (Eng.ProjStatus.CVarChangeActive == 0 && Eng.ProjStatus.ReEvPending == 0) CheckTimesRetained();
        UncolourFlaggedResponses();
        if (SettlePendingReEvaluation() && Eng.ProjStatus.ReEvPending == 0) ProposeNextTrial();
        Eng.ProjStatus.CVarChangeActive = 0;
    });
}

void EnterResponse(QWidget* mainWindow) {
    Guard("mnuOptimizeEnterResponse_Click", [&] {
        if (Eng.ProjStatus.ReEvPending == -1)
            ShowDiaReEvVertDisp(mainWindow);
        else if (Eng.ProjStatus.FirstReflectionDone != 0)
            ShowDiaVertDisp(mainWindow);
        else
            ShowFirstVertDialog(mainWindow);
    });
}

}  // namespace quendrix
