// The clipboard commands at database size: Copy of a 10,000 x 32 selection,
// Paste of that text into a grid of that size (text cells, and number cells
// whose key filter judges every part), and SetMsgItemColor over a 10,000-row
// column.  Each pass includes the repaint that follows; the counter "paints"
// is the number of repaints of the grid per pass (one).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QColor>
#include <QElapsedTimer>
#include <QEvent>
#include <QString>

#include "EngineHost.h"
#include "QxFlexGrid.h"
#include "ShellHost.h"
#include "modClipboard.h"
#include "modFlexGridMisc.h"

namespace {

using namespace quendrix;

constexpr int32_t kRows = 10000;
constexpr int32_t kCols = 32;

// Database-like texts: trial number, then values with a few decimals.
void Fill(QxFlexGrid& grid) {
    grid.SetCols(kCols + 1);
    grid.SetRows(kRows + 2);
    grid.SetFixedRows(2);
    for (int32_t r = 2; r < kRows + 2; ++r) {
        grid.SetTextMatrix(r, 0, QString::number(r - 1));
        for (int32_t c = 1; c <= kCols; ++c) grid.SetTextMatrix(r, c, QStringLiteral("%1.125").arg(r * 7 + c));
    }
}

void SelectAll(QxFlexGrid& grid) {
    grid.SetCurrentCell(2, 1);
    grid.SetRowSel(kRows + 1);
    grid.SetColSel(kCols);
}

// Counts the paint events of the grid's cell area.
class PaintCounter : public QObject {
public:
    int Paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++Paints;
        return false;
    }
};

struct ShownGrid {
    QxFlexGrid grid;
    PaintCounter counter;
    ShownGrid() {
        grid.resize(880, 580);
        Fill(grid);
        grid.show();
        grid.activateWindow();
        grid.setFocus();
        // The commands act on the focused control: wait until the grid has it.
        QElapsedTimer wait;
        wait.start();
        do QApplication::processEvents();
        while (QApplication::focusWidget() != &grid && wait.elapsed() < 5000);
        grid.viewport()->installEventFilter(&counter);
        InstallClipboardCommands();
    }
};

// False, with the benchmark skipped, when the grid never got the focus or the
// copy put no text on the clipboard: a pass would then measure nothing.
bool ReadyToMeasure(benchmark::State& state, const ShownGrid& g) {
    if (QApplication::focusWidget() != &g.grid) {
        state.SkipWithError("the grid did not get the focus");
        return false;
    }
    if (QApplication::clipboard()->text().isEmpty()) {
        state.SkipWithError("the copy put no text on the clipboard");
        return false;
    }
    return true;
}

// Runs `command`, then the repaint it asks for; adds each part's time (ns) to the totals.
template <class F>
void Timed(F&& command, int64_t& commandNs, int64_t& paintNs) {
    QElapsedTimer t;
    t.start();
    command();
    commandNs += t.nsecsElapsed();
    t.restart();
    QApplication::processEvents();
    paintNs += t.nsecsElapsed();
}

void Report(benchmark::State& state, int64_t commandNs, int64_t paintNs, int64_t passes) {
    state.counters["command_ms"] = static_cast<double>(commandNs) / 1e6 / static_cast<double>(passes);
    state.counters["repaint_ms"] = static_cast<double>(paintNs) / 1e6 / static_cast<double>(passes);
}

void BM_CopyDatabaseSelection(benchmark::State& state) {
    ShownGrid g;
    SelectAll(g.grid);
    DoCopy();
    if (!ReadyToMeasure(state, g)) return;
    int64_t cmd = 0, paint = 0, passes = 0;
    for (auto _ : state) {
        Timed([] { DoCopy(); }, cmd, paint);
        ++passes;
    }
    Report(state, cmd, paint, passes);
    state.counters["chars"] = static_cast<double>(QApplication::clipboard()->text().size());
}
BENCHMARK(BM_CopyDatabaseSelection)->Unit(benchmark::kMillisecond);

void PasteIntoGrid(benchmark::State& state, int32_t keyMode) {
    ShownGrid g;
    g.grid.SetKeyModeOf([keyMode](int32_t, int32_t c) { return c == 0 ? KeyValidText : keyMode; });
    SelectAll(g.grid);
    DoCopy();
    QApplication::processEvents();
    if (!ReadyToMeasure(state, g)) return;
    g.counter.Paints = 0;
    int64_t cmd = 0, paint = 0, passes = 0;
    for (auto _ : state) {
        Timed([] { DoPaste(); }, cmd, paint);
        ++passes;
    }
    Report(state, cmd, paint, passes);
    state.counters["paints"] = static_cast<double>(g.counter.Paints) / static_cast<double>(passes);
}

void BM_PasteIntoGrid(benchmark::State& state) { PasteIntoGrid(state, KeyValidText); }
BENCHMARK(BM_PasteIntoGrid)->Unit(benchmark::kMillisecond);

void BM_PasteIntoNumberCells(benchmark::State& state) { PasteIntoGrid(state, KeyValidSignedReal); }
BENCHMARK(BM_PasteIntoNumberCells)->Unit(benchmark::kMillisecond);

void BM_SetMsgItemColorColumn(benchmark::State& state) {
    ShownGrid g;
    g.counter.Paints = 0;
    int64_t cmd = 0, paint = 0, passes = 0;
    bool odd = false;
    for (auto _ : state) {
        odd = !odd;
        const QColor colour = odd ? QColor(255, 255, 192) : QColor(255, 255, 255);
        Timed([&] { SetMsgItemColor(g.grid, 1, colour, 2, kRows + 1, 5, 5); }, cmd, paint);
        ++passes;
    }
    Report(state, cmd, paint, passes);
    state.counters["paints"] = static_cast<double>(g.counter.Paints) / static_cast<double>(passes);
}
BENCHMARK(BM_SetMsgItemColorColumn)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The program's host: the number cells' checks ask it for the decimal separator.
    ShellHost host;
    SetEngineHost(&host);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SetEngineHost(nullptr);
    return 0;
}
