// The main window of a benchmark run: the program's services, a shown
// frmMain, and the run's main() around Google Benchmark.
#pragma once
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMdiArea>

#include "EngineHost.h"
#include "PlatformServices.h"
#include "frmMain.h"
#include "modMain.h"
#include "ProjectFileWindows.h"

namespace quendrix::bench {

struct MainWindowProgram {
    MainServices services;
    frmMain* win = nullptr;
    MainWindowProgram() {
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

// Makes the run's program (P derives from MainWindowProgram), runs the
// benchmarks, closes the main window.
template <class P>
int RunMainWindowBenchmarks(int argc, char** argv, P*& program) {
    QApplication app(argc, argv);
    program = new P;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete program->win;
    return 0;
}

}  // namespace quendrix::bench
