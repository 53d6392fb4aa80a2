// Cost of Optimize > Calculate New Trial in a long optimization: 15 control
// variables, 15 responses, three database windows open and a trial store of
// 100 or 10,000 trials.  Only the new row is written, so the cost at 10,000
// trials must stay within twice the cost at 100 (and under 16 ms).
#include <benchmark/benchmark.h>

#include "DbaseWinEntry.h"
#include "OptimizeBenchSupport.h"
#include "ShellHost.h"
#include "frmMain.h"

using namespace quendrix;
using namespace quendrix::bench;

namespace {

void BM_CalculateNewTrial(benchmark::State& state) {
    ShellHost host;
    EngineHost* previous = SetEngineHost(&host);
    {
        frmMain win;
        win.show();
        PrepareLongOptimization(&win, 15, 15, static_cast<int32_t>(state.range(0)));
        // Three database windows, each showing the whole store.
        CreateDbaseWin();
        CreateDbaseWin();
        RedoAllDbaseWinInfo();
        QApplication::processEvents();
        for (auto _ : state) {
            state.PauseTiming();
            EnterResponse();
            state.ResumeTiming();
            CalculateNewTrial();
            benchmark::DoNotOptimize(Eng.EvTrial.CVarVal[0]);
        }
        state.counters["store_rows_at_end"] = static_cast<double>(Eng.MainDbaseList.Count());
        SetVariableStartValues();
    }
    SetEngineHost(previous);
}
BENCHMARK(BM_CalculateNewTrial)->Arg(100)->Arg(10000)->Iterations(500)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    UseOffscreenWithoutDisplay();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
