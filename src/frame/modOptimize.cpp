/*
 * Runs the Optimize menu commands against the shared Eng and Tev state, each inside Guard under
 * its menu handler's name. InitializeOptimization either hands over to the user-defined
 * first-simplex dialog or proposes a simplex, closes every child window and calls
 * InitializeFirstSimplex. InitializeFirstSimplex closes the windows before it opens the three new
 * ones, so these are the only windows open afterwards. InstallOptimizeHooks publishes
 * InitializeFirstSimplex through SetOptimizeHooks, so the dialogs can reach it.
 */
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
#include "modDbase.h"
#include "modMessage.h"
#include "modOptimizeSteps.h"
#include "modProjectLife.h"
#include "DbaseWinEntry.h"
#include "TrialEvalEntry.h"

namespace quendrix {

namespace {

void OpenFirstSimplexWindows() {
    CreateDbaseWin();
    // The chart's one argument is the sum of Eng.NoOfCVar and Eng.NoOfRVar; for example, 3 and 2
    // give 5.
    CreateChart(ChartLine, {Eng.NoOfCVar + Eng.NoOfRVar});
    CreateCurrTrialWin();
}

}  // namespace

void InitializeFirstSimplex() {
    Guard("InitializeFirstSimplex", [] {
        // Rounding the simplex and storing it in the databases come before any window is created,
        // so the windows opened below are made after the trials are in place.
        RoundCurrentSimplex();
        TrialInfoToDbases(TiFirstSim);
        UnloadAllWin();
        OpenFirstSimplexWindows();
        Eng.ProjStatus.FirstSimInitialized = 1;
        // The tutor vertex index and both status-bar counters start again from 0 for the new
        // simplex.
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
        // The status-bar text from before message 6 is kept, so a rejected proposal can restore it
        // through message 101.
        const std::string remembered = GetMainStatusBarMessage();
        SetMainStatusBarMessage(6);
        if (Eng.AlgoInfo.FirstSimplexType == FirstSimUserDef) {
            // The dialog's OK initializes; the old windows stay open until then.
            hourglass.Restore();
            ShowFirstSimDialog(mainWindow);
            return;
        }
        // A rejected simplex is undone before any window closes.
        if (!ProposeFirstSimplex()) {
            SetMainStatusBarMessage(101, remembered);
            return;
        }
        // Only the proposed-simplex path closes the windows here; the user-defined path leaves
        // them open until the dialog's OK.
        UnloadAllWin();
        InitializeFirstSimplex();
        Host().SetMCStatus(MCProjectInitialized, 0);
        SetMainStatusBarMessage(7);
    });
}

void CalculateNewTrial() {
    Guard("mnuOptimizeCalculateNewTrial_Click", [] { CalculateNextTrial(); });
}

void EnterResponse(QWidget* mainWindow) {
    Guard("mnuOptimizeEnterResponse_Click", [&] {
        // ReEvPending of -1 picks the re-evaluation dialog first; otherwise a nonzero
        // FirstReflectionDone picks the vertex dialog, and zero picks the first-vertex dialog.
        if (Eng.ProjStatus.ReEvPending == -1)
            ShowDiaReEvVertDisp(mainWindow);
        else if (Eng.ProjStatus.FirstReflectionDone != 0)
            ShowDiaVertDisp(mainWindow);
        else
            ShowFirstVertDialog(mainWindow);
    });
}

}  // namespace quendrix
