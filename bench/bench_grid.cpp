// The grid at database size: filling 10,000 data rows of 36 columns, and one
// cell write (text and colour) in a filled grid, which must cost in
// proportion to the cell, not to the grid.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QColor>
#include <QString>

#include "QxFlexGrid.h"

namespace {

using namespace quendrix;

constexpr int32_t kRows = 10000;
constexpr int32_t kCols = 36;

void Fill(QxFlexGrid& grid) {
    grid.SetCols(kCols);
    grid.SetRows(kRows + 2);
    grid.SetFixedRows(2);
    for (int32_t c = 0; c < kCols; ++c) {
        grid.SetTextMatrix(0, c, QStringLiteral("Name %1").arg(c));
        grid.SetTextMatrix(1, c, QStringLiteral("unit"));
    }
    for (int32_t r = 2; r < kRows + 2; ++r) {
        grid.SetTextMatrix(r, 0, QString::number(r - 1));
        for (int32_t c = 1; c < kCols; ++c) grid.SetTextMatrix(r, c, QStringLiteral("%1.25").arg(r * c));
    }
}

void BM_GridFill(benchmark::State& state) {
    for (auto _ : state) {
        QxFlexGrid grid;
        grid.resize(880, 580);
        Fill(grid);
        benchmark::DoNotOptimize(grid.Rows());
    }
}
BENCHMARK(BM_GridFill)->Unit(benchmark::kMillisecond);

void BM_GridCellWrite(benchmark::State& state) {
    QxFlexGrid grid;
    grid.resize(880, 580);
    grid.show();
    Fill(grid);
    QApplication::processEvents();
    int32_t i = 0;
    for (auto _ : state) {
        grid.SetCurrentCell(9000, 20);
        grid.SetCellBackColor(QColor(128, 255, 255));
        grid.SetTextMatrix(9000, 20, QString::number(++i));
        QApplication::processEvents();
    }
}
BENCHMARK(BM_GridCellWrite)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
