// Cost of one optimization step as the commands run it: Enter Response
// (aggregated membership, store) followed by Optimize > Calculate New Trial
// (reevaluation rule, decision, accepted move, re-sort, candidates,
// proposal, store), with k = 15, one response and a trial store that already
// holds many trials; the change notices reach no window.  The cost per step must
// not depend on the size of the store.
#include <benchmark/benchmark.h>

#include "EngineHost.h"
#include "OptimizeBenchSupport.h"
#include "frmMain.h"

using namespace quendrix;
using namespace quendrix::bench;

namespace {

void BM_EngineStep(benchmark::State& state) {
    EngineHost host;  // the notices go nowhere
    EngineHost* previous = SetEngineHost(&host);
    frmMain win;
    PrepareLongOptimization(&win, 15, 1, static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        EnterResponse();
        CalculateNewTrial();
        benchmark::DoNotOptimize(Eng.EvTrial.CVarVal[0]);
    }
    state.counters["store_rows_at_end"] = static_cast<double>(Eng.MainDbaseList.Count());
    SetEngineHost(previous);
}
BENCHMARK(BM_EngineStep)->Arg(100)->Arg(10000)->Arg(100000)->Iterations(20000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    UseOffscreenWithoutDisplay();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
