// Printing with many trials (15 control variables, 15 responses): the
// database listing laid out on the printer's Qt text surface, the listing
// written into a PDF file, and the preview's opening and its Next, which draw
// only the page shown whatever the number of pages.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMdiArea>
#include <QPushButton>
#include <QTemporaryDir>

#include "BenchProjects.h"
#include "MainWindowBench.h"
#include "DbaseWinEntry.h"
#include "EngineHost.h"
#include "PlatformServices.h"
#include "PrinterService.h"
#include "PrintingEntry.h"
#include "frmMain.h"
#include "frmPreview.h"
#include "modMain.h"
#include "modPrint.h"

namespace {

using namespace quendrix;

// The main window with one database window of the large project.
struct Program : bench::MainWindowProgram {
    QTemporaryDir dir;
    Program() {
        // Every print goes into a PDF file of the run's own folder.
        Plat.PrintDialogHook = [this](const PrintDialogRequest&) {
            PrintDialogAnswer a;
            a.Accepted = true;
            a.OutputFile = dir.filePath(QStringLiteral("listing.pdf")).toStdString();
            return a;
        };
        RunPrintDialog(win, false);
    }
    // The large project of `trials` trials in one database window, printed
    // from it.  Sampled: the trials carry the values of every (10,000 /
    // trials)th trial of the 10,000, so both sizes print the same kind of
    // numbers (a number needing all 15 digits takes longer to write, and the
    // larger project has more of them).
    void Load(int32_t trials, bool sampled = false) {
        win->MdiArea()->closeAllSubWindows();
        QApplication::processEvents();
        bench::MakeLargeProject(trials);
        if (sampled)
            for (int32_t i = 0; i < trials; ++i) {
                TrialRec& t = Eng.MainDbaseList[i];
                const TrialRec like = bench::LargeProjectTrial(i * (10000 / trials));
                t.CVarVal = like.CVarVal;
                t.RVarVal = like.RVarVal;
                t.CurrMemb = like.CurrMemb;
            }
        CreateDbaseWin();
        QApplication::processEvents();
        SetPrintSourceForm(win->MdiArea()->activeSubWindow());
    }
};
Program* program = nullptr;

// Arguments: trials, and 1 for the sampled project.
void BM_ListingLayout(benchmark::State& state) {
    program->Load(static_cast<int32_t>(state.range(0)), state.range(1) == 1);
    for (auto _ : state)
        if (!PrintDbaseToPrinterFile()) state.SkipWithError("layout failed");
    state.counters["pages"] = Prt.NoOfPrintPages;
    state.counters["records"] = static_cast<double>(Prt.PrintFileRecs.size());
}
BENCHMARK(BM_ListingLayout)->Args({1000, 0})->Args({1000, 1})->Args({10000, 0})->Unit(benchmark::kMillisecond);

// The first layout of a run: the print file starts out empty, with no room kept from before.
void BM_ListingLayoutFromEmpty(benchmark::State& state) {
    program->Load(static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        Prt = PrintFileState();
        state.ResumeTiming();
        if (!PrintDbaseToPrinterFile()) state.SkipWithError("layout failed");
    }
}
BENCHMARK(BM_ListingLayoutFromEmpty)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(5);

// The laid-out listing printed into the PDF file (the print dialog answered).
void BM_ListingToPdf(benchmark::State& state) {
    program->Load(static_cast<int32_t>(state.range(0)), state.range(1) == 1);
    PrintDbaseToPrinterFile();
    for (auto _ : state) DoPrint();
    state.counters["pages"] = Prt.NoOfPrintPages;
}
BENCHMARK(BM_ListingToPdf)
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({10000, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// The preview opened on the laid-out listing: page 1 drawn.
void BM_PreviewOpen(benchmark::State& state) {
    program->Load(static_cast<int32_t>(state.range(0)));
    PrintDbaseToPrinterFile();
    for (auto _ : state) {
        frmPreview preview(program->win);
        preview.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(preview.PagesDrawn.data());
        state.PauseTiming();
        preview.Unload();
        state.ResumeTiming();
    }
    state.counters["pages"] = Prt.NoOfPrintPages;
}
BENCHMARK(BM_PreviewOpen)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// "&Next" through the pages (back to page 1 at the end, untimed).
void BM_PreviewNext(benchmark::State& state) {
    program->Load(static_cast<int32_t>(state.range(0)));
    PrintDbaseToPrinterFile();
    frmPreview preview(program->win);
    preview.show();
    QApplication::processEvents();
    for (auto _ : state) {
        if (!preview.cmdPVNext->isEnabled()) {
            state.PauseTiming();
            preview.mlngCurrPage = 0;
            preview.cmdPVNext->setEnabled(true);
            state.ResumeTiming();
        }
        preview.cmdPVNext->click();
        QApplication::processEvents();
    }
    preview.Unload();
    state.counters["pages"] = Prt.NoOfPrintPages;
}
BENCHMARK(BM_PreviewNext)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunMainWindowBenchmarks(argc, argv, program); }
