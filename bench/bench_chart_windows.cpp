// The chart windows with 10,000 trials (15 control variables, 15 responses),
// a membership line chart and an XY chart open: the full load of both, one
// step (a new trial's point appended, then its value replaced) and the chart
// files of both written and read back.  And a line chart and an XY chart of
// a project whose title, names and units have 20 characters, or as many as
// the dialogs take (32,767), opened, drawn and saved with the project: its
// time and memory (/usr/bin/time -v) should not grow with the names.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMdiArea>
#include <QTemporaryDir>

#include "BenchProjects.h"
#include "MainWindowBench.h"
#include "ChartsEntry.h"
#include "EngineHost.h"
#include "EngineState.h"
#include "PlatformServices.h"
#include "QxChart2D.h"
#include "ShellState.h"
#include "frmMain.h"
#include "mdiChart.h"
#include "modChartWin.h"
#include "modMain.h"
#include "modProjectFile.h"
#include "modProjectLife.h"

namespace {

using namespace quendrix;

struct Program : bench::MainWindowProgram {
    // The large project with a membership line chart and an XY chart open.
    void TwoCharts(int32_t trials) {
        CloseWindows();
        bench::MakeLargeProject(trials);
        CreateChart(ChartLine, {Eng.NoOfCVar + Eng.NoOfRVar});
        CreateChart(ChartXY, {0, Eng.NoOfCVar});
        QApplication::processEvents();
    }
};
Program* program = nullptr;

void BM_ChartWinFullLoad(benchmark::State& state) {
    program->TwoCharts(static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        LoadChartWinData();
        QApplication::processEvents();  // both charts drawn
    }
    state.counters["charts"] = 2;
    program->CloseWindows();
}
BENCHMARK(BM_ChartWinFullLoad)->Arg(10000)->Unit(benchmark::kMillisecond);

// A new trial's responses entered (append), then entered again (replace), with both charts drawn.
void BM_ChartWinStep(benchmark::State& state) {
    program->TwoCharts(static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        CurrTrialInfoRec& ci = Eng.CurrTrialInfo;
        ci.LastTrackNo += 1;
        TrialRec t = bench::LargeProjectTrial(ci.LastTrackNo);
        t.Charted = 0;
        Eng.MainDbaseList.push_back(t);
        UpdateChartWinData();
        QApplication::processEvents();
        Eng.MainDbaseList[ci.LastTrackNo].CurrMemb *= 0.5;
        UpdateChartWinData();
        QApplication::processEvents();
    }
    state.counters["charts"] = 2;
    program->CloseWindows();
}
BENCHMARK(BM_ChartWinStep)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ChartFilesSaveLoad(benchmark::State& state) {
    program->TwoCharts(static_cast<int32_t>(state.range(0)));
    QTemporaryDir dir;
    for (auto _ : state) {
        for (int32_t w = 0; w < 2; ++w) {
            QxChart2D& c = *ChartWinAt(w)->cha2DChart;
            const QString path = dir.filePath(QString("ch%1.oc2").arg(w));
            if (!c.Save(path) || !c.Load(path)) state.SkipWithError("chart file");
        }
    }
    state.counters["charts"] = 2;
    program->CloseWindows();
}
BENCHMARK(BM_ChartFilesSaveLoad)->Arg(10000)->Unit(benchmark::kMillisecond);

// The project's title and every name and unit `chars` characters long (a
// box takes 32,767).
void GiveNamesOfLength(int32_t chars) {
    auto longText = [chars](char c) { return std::string(static_cast<size_t>(chars), c); };
    Eng.BasicInfo.ProjTitle = longText('T');
    Eng.MdiWinInfo.ProjCaption.clear();
    SetNewProjCap();  // the windows' captions begin with the title
    for (int32_t i = 0; i < Eng.NoOfCVar; ++i) {
        Eng.CVarInfoList[i].Name = longText(static_cast<char>('a' + i));
        Eng.CVarInfoList[i].Unit = longText('u');
    }
    for (int32_t i = 0; i < Eng.NoOfRVar; ++i) {
        Eng.RVarInfoList[i].Name = longText(static_cast<char>('A' + i));
        Eng.RVarInfoList[i].Unit = longText('U');
    }
}

// A line chart of a response and an XY chart of a response against a control
// variable opened and drawn, then the project and both chart files saved,
// with names of the length given.
void BM_ChartWinNamesOfLength(benchmark::State& state) {
    QTemporaryDir dir;
    std::string refused;  // the text of a message box: the save was refused
    Plat.MessageBoxHook = [&](const MessageBoxRequest& r) {
        refused = r.Text;
        return int32_t{AnswerOK};
    };
    for (auto _ : state) {
        program->CloseWindows();
        bench::MakeLargeProject(100);
        GiveNamesOfLength(static_cast<int32_t>(state.range(0)));
        Eng.ProjFileInfo.FilePath = dir.filePath("long.qdp").toStdString();
        SplitQNPFileNamePath();
        CreateChart(ChartLine, {Eng.NoOfCVar});
        CreateChart(ChartXY, {0, Eng.NoOfCVar + 1});
        QApplication::processEvents();
        for (int32_t w = 0; w < 2; ++w) ChartWinAt(w)->cha2DChart->repaint();
        if (!SaveProjectFile()) state.SkipWithError(("the project was not saved: " + refused.substr(0, 200)).c_str());
    }
    state.counters["charts"] = 2;
    program->CloseWindows();
    Plat.MessageBoxHook = nullptr;
}
BENCHMARK(BM_ChartWinNamesOfLength)->Arg(20)->Arg(32767)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunMainWindowBenchmarks(argc, argv, program); }
