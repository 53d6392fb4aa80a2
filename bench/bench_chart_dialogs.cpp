// The chart dialogs with the large project (10,000 trials, 15 control
// variables, 15 responses): the membership surface's values on a 100 x 100
// grid, the Membership Surface dialog's Update (21 x 21 computed and drawn),
// and the column picker filled and widened.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>

#include "BenchProjects.h"
#include "MainWindowBench.h"
#include "EngineHost.h"
#include "EngineState.h"
#include "PlatformServices.h"
#include "QxFlexGrid.h"
#include "QxSurfaceChart.h"
#include "frmMain.h"
#include "frmMembSurfChart.h"
#include "frmSelectChartData.h"
#include "modChartCols.h"
#include "modMain.h"
#include "modMembSurf.h"

namespace {

using namespace quendrix;

using Program = bench::MainWindowProgram;
Program* program = nullptr;

// A project of 15 responses with every objective: the surface of two of them.
void BM_MembSurfGrid(benchmark::State& state) {
    bench::MakeLargeProject(100);
    for (int32_t j = 0; j < bench::kRVar; ++j) Eng.RVarInfoList[j].Objective = j % 3 == 2 ? 3 : j % 2;
    const int32_t n = static_cast<int32_t>(state.range(0));
    double sum = 0;
    for (auto _ : state) {
        const MembSurfData d = CreateMembSurfData(2, 7, n);
        sum += d.ZVal[static_cast<size_t>(n)];
        benchmark::DoNotOptimize(sum);
    }
    state.counters["points"] = n * n;
}
BENCHMARK(BM_MembSurfGrid)->Arg(100)->Unit(benchmark::kMillisecond);

// Update on the open dialog: the 21 x 21 values computed, handed to the chart and drawn.
void BM_MembSurfUpdate(benchmark::State& state) {
    bench::MakeLargeProject(100);
    frmMembSurfChart d(program->win);
    d.show();
    QApplication::processEvents();
    int32_t step = 0;
    for (auto _ : state) {
        d.cboMembSurfRVar[0]->setCurrentIndex(step % bench::kRVar);
        ++step;
        d.cmdMembSurfUpdate_Click();
        d.chaMembSurf->DrawingWidget()->repaint();
        QApplication::processEvents();
    }
    state.counters["3D"] = d.chaMembSurf->Is3D() ? 1 : 0;
    d.Unload();
}
BENCHMARK(BM_MembSurfUpdate)->Unit(benchmark::kMillisecond);

// The picker over every trial and every column: filled and widened.
void BM_SelectChartDataLoad(benchmark::State& state) {
    bench::MakeLargeProject(static_cast<int32_t>(state.range(0)));
    ChartSel.SelChartDataMode = 2;
    for (auto _ : state) {
        frmSelectChartData p(program->win);
        benchmark::DoNotOptimize(p.msgSelectChartData->Rows());
    }
    state.counters["cells"] = static_cast<double>(state.range(0)) * (bench::kCVar + bench::kRVar + 2);
}
BENCHMARK(BM_SelectChartDataLoad)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunMainWindowBenchmarks(argc, argv, program); }
