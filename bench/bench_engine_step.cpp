// Cost of one optimization step of the engine: Enter Response (aggregated
// membership, store) followed by Calculate New Trial (decision, accepted
// move, re-sort, candidates, proposal, store), with k = 15 and a trial store
// that already holds many trials.  The cost per step must not depend on the
// size of the store.
#include <benchmark/benchmark.h>

#include <cmath>

#include "EngineHost.h"
#include "EngineState.h"
#include "QxText.h"
#include "modCalcResp.h"
#include "modCalcSimVert.h"
#include "modCalcStartSim.h"
#include "modDbase.h"
#include "modRestart.h"

using namespace quendrix;

namespace {

// One database window whose writers do nothing.
class OneWindowHost : public EngineHost {
public:
    int32_t DbaseWinSlotCount() override { return 1; }
    bool DbaseWinExists(int32_t) override { return true; }
};

constexpr int32_t K = 15;

double Response(const TrialRec& t) {
    double s = 0;
    for (int32_t j = 0; j < K; ++j) {
        const double d = t.CVarVal[j] - (12.0 + 0.25 * j);
        s += d * d;
    }
    return 100.0 - s;
}

// A k = 15 project with its first simplex evaluated, a store of `rows`
// trials and the first reflection proposed.
void Prepare(int32_t rows) {
    SetVariableStartValues();
    SetProjectDefaultValues();
    Eng.NoOfCVar = K;
    Eng.SimplexDim = K;
    Eng.NoOfRVar = 1;
    Eng.CVarInfoList.ReDim(K - 1);
    for (auto& v : Eng.CVarInfoList) {
        v.StepSize = 1.0;
        v.RefValue = 10.0;
        v.Decimals = 3;
    }
    Eng.RVarInfoList[0].HighLimit = 100.0;
    Eng.ProjStatus.NoOfCVarSlots = K;
    Eng.ProjStatus.CVarInUse.assign(K, 1);
    Eng.AlgoInfo.FirstSimplexType = FirstSimClassical;

    CalculateFirstSimplex();
    FirstSimToCurrSimList();
    RoundCurrentSimplex();
    TrialInfoToDbases(TiFirstSim);
    for (auto& v : Eng.CurrSimList) {
        v.RVarVal[0] = Response(v);
        v.Evaluated = 1;
    }
    CalcFirstSimAggrMembership();
    TrialInfoToDbases(TiFirstSimEvaluated);

    // Earlier trials of a long optimization fill the store up to `rows`.
    TrialRec old = Eng.MainDbaseList[0];
    old.InSimplex = 0;
    for (int32_t r = K + 1; r < rows; ++r) {
        old.TrackNo = r;
        old.TrialNo = IntToText(r + 1);
        Eng.MainDbaseList.push_back(old);
    }
    Eng.CurrTrialInfo.LastTrackNo = Eng.MainDbaseList.UBound();
    Eng.ProjStatus.LastNumTrialNo = FixedText32(IntToText(rows)).Text();

    // The first move.
    CalcFirstReflection();
    TrialInfoToDbases(TiNewTrial);
}

void BM_EngineStep(benchmark::State& state) {
    OneWindowHost host;
    EngineHost* previous = SetEngineHost(&host);
    const auto rows = static_cast<int32_t>(state.range(0));
    Prepare(rows);
    for (auto _ : state) {
        // Enter Response
        Eng.EvTrial.RVarVal[0] = Response(Eng.EvTrial);
        Eng.EvTrial.Evaluated = 1;
        CalculateAggrMembership(Eng.EvTrial);
        TrialInfoToDbases(TiTrialEvaluated);
        Eng.CurrTrialInfo.Evaluated = 1;
        // Calculate New Trial
        CalcReflection(0);
        TrialInfoToDbases(TiNewTrial);
        benchmark::DoNotOptimize(Eng.EvTrial.CVarVal[0]);
    }
    state.counters["store_rows_at_end"] = static_cast<double>(Eng.MainDbaseList.Count());
    SetEngineHost(previous);
}
BENCHMARK(BM_EngineStep)->Arg(100)->Arg(10000)->Arg(100000)->Iterations(20000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
