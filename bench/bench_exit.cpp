// File > Exit answered No, as the running program meets it: the large project
// (10,000 trials, 15 control variables, 15 responses) with three database
// windows, a current-trial window and two chart windows open and six recent
// files.  Timed from the answer to the main window gone: the child windows
// closed, the recent-file list written to the settings and the main window
// deleted (the process's own end after that is not in it).  The settings
// file lies in a temporary folder on disk, so its writes are real.
// Must stay under 200 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <array>
#include <string>

#include "BenchProjects.h"
#include "ChartsEntry.h"
#include "DbaseWinEntry.h"
#include "MainWindowBench.h"
#include "PlatformServices.h"
#include "ShellState.h"
#include "TrialEvalEntry.h"
#include "frmMain.h"
#include "modRegistry.h"

namespace {

using namespace quendrix;

struct Program : bench::MainWindowProgram {
    // A new main window with the project, its windows and the recent files:
    // the six stored ones (`listChanged` false, the usual case), or a new one
    // on top of the first five that is not stored yet.
    void OpenWithProject(bool listChanged) {
        win = new frmMain;
        win->frmMainMDIForm_Load();
        Plat.DialogParent = win;
        win->resize(1400, 1000);
        win->show();
        bench::MakeLargeProject(10000);
        for (int i = 0; i < 3; ++i) CreateDbaseWin();
        CreateCurrTrialWin();
        CreateChart(ChartLine, {Eng.NoOfCVar + Eng.NoOfRVar});
        CreateChart(ChartXY, {0, Eng.NoOfCVar});
        QApplication::processEvents();
        for (size_t i = 0; i < 6; ++i) {
            const std::string stored = StoredRecentFile(i);
            StoreKeyValue(HKEY_LOCAL_MACHINE_ROOT, kRegKeyRecentFiles, "File" + std::to_string(i + 1), stored,
                          REG_SZ_TYPE);
            Shl.RecentFileCaption[i] = listChanged ? (i == 0 ? "/projects/new.qdp" : StoredRecentFile(i - 1)) : stored;
            Shl.RecentFileVisible[i] = true;
        }
        Shl.RecentFileSepVisible = true;
    }
    static std::string StoredRecentFile(size_t i) { return "/projects/mill " + std::to_string(i + 1) + ".qdp"; }
};
Program* program = nullptr;

void BM_ExitAnsweredNo(benchmark::State& state) {
    QTemporaryDir settings(QDir::currentPath() + "/exit-bench-XXXXXX");  // on disk, not in memory
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    delete program->win;
    const auto answer = Plat.MessageBoxHook;
    Plat.MessageBoxHook = [](const MessageBoxRequest&) { return int32_t{AnswerNo}; };
    for (auto _ : state) {
        state.PauseTiming();
        program->OpenWithProject(state.range(0) == 1);
        state.ResumeTiming();
        program->win->mnuFileExit_Click();
        delete program->win;
        state.PauseTiming();
        program->win = nullptr;
        if (Shl.MainWindow) state.SkipWithError("the main window stayed");
        state.ResumeTiming();
    }
    Plat.MessageBoxHook = answer;
    program->win = new frmMain;  // for the run's end
}
// 1: a recent-file list that differs from the stored one; 0: as stored.
BENCHMARK(BM_ExitAnsweredNo)->Arg(1)->Arg(0)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunMainWindowBenchmarks(argc, argv, program); }
