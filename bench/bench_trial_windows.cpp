// The windows' share of the work with many trials (15 control variables, 15
// responses): the full load of one database window, one Calculate New Trial +
// Enter Response step's window work with three database windows and one
// current-trial window open, and opening the project file with those windows.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMdiArea>
#include <QTemporaryDir>

#include "BenchProjects.h"
#include "DbaseWinEntry.h"
#include "EngineHost.h"
#include "EngineState.h"
#include "PlatformServices.h"
#include "ShellState.h"
#include "TrialEvalEntry.h"
#include "frmMain.h"
#include "mdiDbase.h"
#include "modDbase.h"
#include "modMain.h"
#include "modProjectFile.h"

namespace {

using namespace quendrix;

// The main window and the program's services, once for the whole run.
struct Program {
    MainServices services;
    frmMain* win = nullptr;
    Program() {
        SetEngineHost(&services.Host);
        SetProjectFileWindows(&services.FileWindows);
        win = new frmMain;
        win->frmMainMDIForm_Load();
        Plat.DialogParent = win;
        win->resize(1400, 1000);
        win->show();
    }
    void CloseWindows() {
        win->MdiArea()->closeAllSubWindows();
        QApplication::processEvents();
    }
};
Program* program = nullptr;

void BM_DbaseWinFullLoad(benchmark::State& state) {
    program->CloseWindows();
    bench::MakeLargeProject(static_cast<int32_t>(state.range(0)));
    CreateDbaseWin();
    auto* w = qobject_cast<mdiDbase*>(Shl.DbaseWinList[0].data());
    for (auto _ : state) w->DoDbaseWinInfo();
    program->CloseWindows();
}
BENCHMARK(BM_DbaseWinFullLoad)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

// One step: a new trial stored (its writers), the vertex swapped, T Ret of the
// k + 1 vertices, the responses stored (their writers), the flagged cells
// coloured back, and the current-trial report written again.
void BM_StepWindowWork(benchmark::State& state) {
    program->CloseWindows();
    bench::MakeLargeProject(static_cast<int32_t>(state.range(0)));
    for (int i = 0; i < 3; ++i) CreateDbaseWin();
    CreateCurrTrialWin();
    QApplication::processEvents();
    int32_t vertex = 0;
    for (auto _ : state) {
        CurrTrialInfoRec& ci = Eng.CurrTrialInfo;
        ci.LastTrackNo += 1;
        TrialRec t = bench::LargeProjectTrial(ci.LastTrackNo);
        t.Evaluated = 0;
        Eng.EvTrial = t;
        TrialInfoToDbases(TiNewTrial);
        ci.Evaluated = 0;
        const int32_t out = Eng.CurrSimList[vertex].TrackNo;
        UpdateTrialsInsimplex(out, ci.LastTrackNo);
        Eng.CurrSimList[vertex] = Eng.MainDbaseList[ci.LastTrackNo];
        vertex = (vertex + 1) % (Eng.SimplexDim + 1);
        for (int32_t v = 0; v <= Eng.SimplexDim; ++v) TimesRetDbasesUpdate(Eng.CurrSimList[v].TrackNo, v);
        Eng.EvTrial.Evaluated = 1;
        TrialInfoToDbases(TiTrialEvaluated);
        ci.Evaluated = 1;
        for (int32_t j = 0; j < Eng.NoOfRVar; ++j) Host().SetDbaseWinCellColor(ci.LastTrackNo, j, 0xFFFFC0);
        UpdateCurrTrialWinData();
    }
    state.counters["rows_at_end"] = Eng.CurrTrialInfo.LastTrackNo + 1;
    program->CloseWindows();
}
BENCHMARK(BM_StepWindowWork)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The parts of the step: the current-trial report alone, and one database
// window's writers of a new trial alone.
void BM_CurrTrialReport(benchmark::State& state) {
    program->CloseWindows();
    bench::MakeLargeProject(10000);
    CreateCurrTrialWin();
    for (auto _ : state) UpdateCurrTrialWinData();
    program->CloseWindows();
}
BENCHMARK(BM_CurrTrialReport)->Unit(benchmark::kMicrosecond);

void BM_NewTrialWriters(benchmark::State& state) {
    program->CloseWindows();
    bench::MakeLargeProject(10000);
    CreateDbaseWin();
    for (auto _ : state) {
        Eng.CurrTrialInfo.LastTrackNo += 1;
        Eng.EvTrial = bench::LargeProjectTrial(Eng.CurrTrialInfo.LastTrackNo);
        TrialInfoToDbases(TiNewTrial);
        TrialInfoToDbases(TiTrialEvaluated);
    }
    program->CloseWindows();
}
BENCHMARK(BM_NewTrialWriters)->Unit(benchmark::kMicrosecond);

void BM_OpenProjectFileWithWindows(benchmark::State& state) {
    program->CloseWindows();
    QTemporaryDir dir;
    bench::MakeLargeProject(10000);
    Eng.ProjFileInfo.FilePath = dir.filePath("large.qdp").toStdString();
    SplitQNPFileNamePath();
    Eng.ProjStatus.FirstSimInitialized = 1;
    for (int i = 0; i < 3; ++i) CreateDbaseWin();
    CreateCurrTrialWin();
    if (!SaveProjectFile()) state.SkipWithError("save failed");
    for (auto _ : state) {
        if (!OpenProjectFile()) state.SkipWithError("open failed");
        state.PauseTiming();
        QApplication::processEvents();  // the closed windows go
        state.ResumeTiming();
    }
    state.counters["windows"] = program->win->MdiArea()->subWindowList().size();
    program->CloseWindows();
}
BENCHMARK(BM_OpenProjectFileWithWindows)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    program = new Program;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete program->win;
    return 0;
}
