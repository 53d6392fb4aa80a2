// Cost of changing a response's high limit in a running optimization: 10,000
// trials, 15 control variables, 15 responses, after the first move, with
// three database windows and one current-trial window open.  The membership
// follow-ups (the store's and the simplex's memberships, and the restart from
// the re-sorted simplex) must stay under 10 ms; the whole OK of the project
// dialog under 300 ms.
#include <benchmark/benchmark.h>

#include "DbaseWinEntry.h"
#include "OptimizeBenchSupport.h"
#include "ShellHost.h"
#include "TrialEvalEntry.h"
#include "frmDiaDefProj.h"
#include "QxTextBox.h"
#include "frmMain.h"
#include "modCalcResp.h"
#include "modRestart.h"

using namespace quendrix;
using namespace quendrix::bench;

namespace {

constexpr int32_t kTrials = 10000;

// The long optimization with its windows: the database and current-trial
// windows of the initialization and two more database windows.
void PrepareWithWindows(frmMain& win) {
    PrepareLongOptimization(&win, 15, 15, kTrials);
    CreateDbaseWin();
    CreateDbaseWin();
    RedoAllDbaseWinInfo();
    QApplication::processEvents();
}

// Response 1's high limit, changed by turns so that every round is a change.
double NextHighLimit(int round) { return round % 2 == 0 ? 101.0 : 100.0; }

void BM_MembershipFollowUps(benchmark::State& state) {
    ShellHost host;
    EngineHost* previous = SetEngineHost(&host);
    {
        frmMain win;
        win.show();
        PrepareWithWindows(win);
        int round = 0;
        for (auto _ : state) {
            state.PauseTiming();
            Eng.RVarInfoList[0].HighLimit = NextHighLimit(round++);
            state.ResumeTiming();
            UpdateMainDbaseListAggrMembership();
            UpdateCurrSimListAggrMembership();
            if (state.range(0) == 1) RestartCurrentSimplex();
            benchmark::DoNotOptimize(Eng.MainDbaseList[0].CurrMemb);
        }
        SetVariableStartValues();
    }
    SetEngineHost(previous);
}
// 0: the memberships alone; 1: with the restart from the re-sorted simplex.
BENCHMARK(BM_MembershipFollowUps)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_WholeOK(benchmark::State& state) {
    ShellHost host;
    EngineHost* previous = SetEngineHost(&host);
    {
        frmMain win;
        win.show();
        PrepareWithWindows(win);
        int round = 0;
        for (auto _ : state) {
            state.PauseTiming();
            auto dlg = std::make_unique<frmDiaDefProj>(&win);
            dlg->SelectDefProjTab(3);
            dlg->SetBoxText(dlg->txtRVarHighLimit, NumToText(NextHighLimit(round++)));
            state.ResumeTiming();
            dlg->cmdDefProjOK_Click();
            state.PauseTiming();
            if (!dlg->IsUnloaded() || dlg->RVarMembChanged == 0) state.SkipWithError("OK did not commit");
            dlg.reset();
            state.ResumeTiming();
        }
        state.counters["store_rows_at_end"] = static_cast<double>(Eng.MainDbaseList.Count());
        SetVariableStartValues();
    }
    SetEngineHost(previous);
}
// The parts of the OK after the memberships: the database windows, the current-trial window.
void BM_WindowFollowUps(benchmark::State& state) {
    ShellHost host;
    EngineHost* previous = SetEngineHost(&host);
    {
        frmMain win;
        win.show();
        PrepareWithWindows(win);
        for (auto _ : state) {
            if (state.range(0) == 0)
                UpdateAllDbaseWinInfo();
            else
                UpdateAllCurrTrialWinData();
        }
        SetVariableStartValues();
    }
    SetEngineHost(previous);
}
// 0: the three database windows; 1: the current-trial window.
BENCHMARK(BM_WindowFollowUps)->Arg(0)->Arg(1)->Iterations(10)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_WholeOK)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    UseOffscreenWithoutDisplay();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
