// The windows' share of the work with many trials (15 control variables, 15
// responses): the full load of one database window, one Calculate New Trial +
// Enter Response step's window work with three database windows and one
// current-trial window open, the two commands themselves with three database
// windows, two charts and one current-trial window open, opening the project
// file with its windows, and the Edit Database dialog and the comment dialog
// on that database.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include "BenchProjects.h"
#include "ChartsEntry.h"
#include "MainWindowBench.h"
#include "OptimizeBenchSupport.h"
#include "DbaseWinEntry.h"
#include "EngineHost.h"
#include "EngineState.h"
#include "PlatformServices.h"
#include "QxFlexGrid.h"
#include "ShellState.h"
#include "TrialEvalEntry.h"
#include "QxText.h"
#include "frmComment.h"
#include "frmDiaVertDisp.h"
#include "frmEditDatabase.h"
#include "frmMain.h"
#include "mdiDbase.h"
#include "modDbase.h"
#include "modDbaseWin.h"
#include "modMain.h"
#include "modOptimize.h"
#include "modProjectFile.h"
#include "modVertDisp.h"

namespace {

using namespace quendrix;

// The main window and the program's services, once for the whole run.
using Program = bench::MainWindowProgram;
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

// One step: a new trial stored (its writers, and the current-trial report
// written again on the same notice), the vertex swapped, T Ret of the k + 1
// vertices, the responses stored (their writers) and the flagged cells
// coloured back.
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
        for (int32_t j = 0; j < Eng.NoOfRVar; ++j)
            Host().ProjectChanged({.Kind = ProjectChangeKind::ResponseUnflagged, .Row = ci.LastTrackNo, .Index = j});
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

// A long optimization of `trials` trials through the Optimize commands, the
// first move made, with the windows a user keeps open: three database
// windows, a membership line chart and an XY chart, one current-trial window.
void OpenOptimizationWindows(int32_t trials) {
    program->CloseWindows();
    bench::PrepareLongOptimization(program->win, bench::kCVar, bench::kRVar, trials);
    CreateDbaseWin();
    CreateDbaseWin();
    CreateChart(ChartXY, {0, Eng.NoOfCVar});
    // Every window shows the whole store.
    RedoAllDbaseWinInfo();
    LoadChartWinData();
    UpdateAllCurrTrialWinData();
    QApplication::processEvents();
}

void CloseOptimizationWindows(benchmark::State& state) {
    state.counters["windows"] = program->win->MdiArea()->subWindowList().size();
    Plat.MessageBoxHook = nullptr;
    program->CloseWindows();
}

// Optimize > Calculate New Trial after each response, the windows above open.
void BM_CalculateNewTrialWithWindows(benchmark::State& state) {
    OpenOptimizationWindows(static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        bench::EnterResponse();
        QApplication::processEvents();
        state.ResumeTiming();
        CalculateNewTrial();
        state.PauseTiming();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    CloseOptimizationWindows(state);
}
BENCHMARK(BM_CalculateNewTrialWithWindows)->Arg(100)->Arg(10000)->Iterations(200)->Unit(benchmark::kMillisecond);

// OK of Optimize > Enter Response with the proposed trial's responses typed,
// the windows above open; the next trial is calculated between the steps.
void BM_EnterResponseWithWindows(benchmark::State& state) {
    OpenOptimizationWindows(static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto* d = new frmDiaVertDisp(program->win);
        for (int32_t j = 0; j < Eng.NoOfRVar; ++j)
            d->msgVertDispRVar->SetTextMatrix(
                VertDispDataRow, j + 1, QString::fromStdString(NumToText(bench::Response(Eng.EvTrial, Eng.NoOfCVar, j))));
        state.ResumeTiming();
        d->cmdVerDispOK_Click();
        state.PauseTiming();
        if (!d->IsUnloaded()) state.SkipWithError("OK refused");
        delete d;
        QApplication::processEvents();
        CalculateNewTrial();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    CloseOptimizationWindows(state);
}
BENCHMARK(BM_EnterResponseWithWindows)->Arg(100)->Arg(10000)->Iterations(200)->Unit(benchmark::kMillisecond);

// The 10,000-trial file opened with its windows: three database windows, one
// current-trial window and `charts` chart windows (0 or 2: a membership line
// chart and an XY chart, their chart files beside the project file).
void BM_OpenProjectFileWithWindows(benchmark::State& state) {
    program->CloseWindows();
    QTemporaryDir dir;
    bench::MakeLargeProject(10000);
    Eng.ProjFileInfo.FilePath = dir.filePath("large.qdp").toStdString();
    SplitQNPFileNamePath();
    Eng.ProjStatus.FirstSimInitialized = 1;
    for (int i = 0; i < 3; ++i) CreateDbaseWin();
    if (state.range(0) == 2) {
        CreateChart(ChartLine, {Eng.NoOfCVar + Eng.NoOfRVar});
        CreateChart(ChartXY, {0, Eng.NoOfCVar});
    }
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
// Argument: the chart windows.
BENCHMARK(BM_OpenProjectFileWithWindows)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

// The large project with a sound simplex (each of the first 15 vertices moved
// along its own variable) and its newest trial evaluated, so that Edit
// Database's OK asks nothing.
void MakeEditableProject(int32_t trials) {
    bench::MakeLargeProject(trials);
    for (int32_t i = 0; i <= Eng.SimplexDim; ++i) {
        TrialRec& row = Eng.MainDbaseList[Eng.CurrSimList[i].TrackNo];
        if (i < bench::kCVar) row.CVarVal[i] += 1.0;
        Eng.CurrSimList[i] = row;
    }
    Eng.EvTrial = Eng.MainDbaseList[trials - 1];
}

// Edit Database opened: its grid loaded from the whole database.
void BM_EditDatabaseLoad(benchmark::State& state) {
    program->CloseWindows();
    MakeEditableProject(static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        auto* d = new frmEditDatabase(program->win);
        state.PauseTiming();
        delete d;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EditDatabaseLoad)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

// Edit Database's OK after one edited cell, with three database windows open.
void BM_EditDatabaseOK(benchmark::State& state) {
    program->CloseWindows();
    MakeEditableProject(static_cast<int32_t>(state.range(0)));
    for (int i = 0; i < 3; ++i) CreateDbaseWin();
    CreateCurrTrialWin();
    QApplication::processEvents();
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto* d = new frmEditDatabase(program->win);
        d->msgEditDbase->SetTextMatrix(3, 1, QString::number(20 + (n++ % 7)));
        state.ResumeTiming();
        d->cmdEditDbaseOK_Click();
        state.PauseTiming();
        if (!d->IsUnloaded()) state.SkipWithError("OK refused");
        delete d;
        state.ResumeTiming();
    }
    program->CloseWindows();
}
BENCHMARK(BM_EditDatabaseOK)->Arg(10000)->Unit(benchmark::kMillisecond);

// A comment inserted through the dialog's Insert, and deleted through its
// Delete (the question answered OK), with three database windows open; the
// windows paint between the two, as they do between the user's clicks.
void BM_CommentInsertDelete(benchmark::State& state) {
    program->CloseWindows();
    MakeEditableProject(static_cast<int32_t>(state.range(0)));
    for (int i = 0; i < 3; ++i) CreateDbaseWin();
    QApplication::processEvents();
    Plat.MessageBoxHook = [](const MessageBoxRequest&) { return int32_t{AnswerOK}; };
    Plat.BeepHook = [] {};
    Dbw.CommentRow = 2 + Eng.CurrTrialInfo.LastTrackNo / 2;
    Dbw.CommentCol = 3;
    const bool deleting = state.range(1) == 1;
    for (auto _ : state) {
        state.PauseTiming();
        auto* insert = new frmComment(program->win);
        insert->txtComment->setPlainText(QStringLiteral("a comment"));
        auto* remove = new frmComment(program->win);
        if (deleting) {
            insert->cmdCommentInsert_Click();
            QApplication::processEvents();
            state.ResumeTiming();
            remove->cmdCommentDelete_Click();
        } else {
            state.ResumeTiming();
            insert->cmdCommentInsert_Click();
        }
        state.PauseTiming();
        if (!deleting) {
            QApplication::processEvents();
            remove->cmdCommentDelete_Click();
        }
        if (Eng.NoOfComments != 0) state.SkipWithError("comment not deleted");
        QApplication::processEvents();
        delete insert;
        delete remove;
        state.ResumeTiming();
    }
    Plat.MessageBoxHook = nullptr;
    Plat.BeepHook = nullptr;
    program->CloseWindows();
}
// Arguments: trials, and 0 to time the insert, 1 the delete.
BENCHMARK(BM_CommentInsertDelete)
    ->Args({100, 0})
    ->Args({100, 1})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunMainWindowBenchmarks(argc, argv, program); }
