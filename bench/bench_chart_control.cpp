// The chart control with 10,000 points: a full load, one step of the charts
// after a response (append a point, then replace its value), a line chart and
// an XY chart with symbols, each with and without painting the chart into an
// 800 x 600 picture; the chart file written and read back; and one drawing of
// the project dialog's membership preview (201 points).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cmath>
#include <memory>

#include "QxChart2D.h"
#include "modMembInfCurve.h"

using namespace quendrix;

namespace {

constexpr int32_t kPoints = 10000;

double Value(int32_t p) { return 40.0 + 10.0 * std::sin(p * 0.01) + (p % 17) * 0.1; }

std::unique_ptr<QxChart2D> NewChart(bool xy) {
    auto c = std::make_unique<QxChart2D>();
    c->resize(800, 600);
    QxChart2D::Batch batch(*c);
    c->SetHeaderShown(true);
    c->SetLineColor(QColor(0, 0, 255));
    if (xy) {
        c->SetDataLayout(QxLayoutGeneral);
        c->SetSymbol(QxSymbolCircle);
        c->SetLinePattern(QxPatternNone);
        c->SetAxisAnnotation(QxAxisX, 0);
    } else {
        c->SetAxisAnnotation(QxAxisX, 1);
    }
    return c;
}

// The full load of a chart window: every plotted trial one point, its label, then the bounds.
void FullLoad(QxChart2D& c, bool xy) {
    QxChart2D::Batch batch(c);
    c.SetNumPoints(0);
    c.SetHeaderText(xy ? "Yield vs. Temperature" : "Current Membership vs. Trial Number");
    c.SetAxisTitle(QxAxisX, xy ? "Temperature, C" : "Trial Number");
    c.SetAxisTitle(QxAxisY, "Yield, %");
    for (int32_t p = 1; p <= kPoints; ++p) {
        c.SetNumPoints(p);
        if (xy) c.SetX(p, p * 0.003);
        c.SetY(p, Value(p));
        if (!xy) c.SetPointLabel(p, QString::number(p));
    }
    c.SetAxisMin(QxAxisX, c.AxisDataMin(QxAxisX));
    c.SetAxisMax(QxAxisX, c.AxisDataMax(QxAxisX));
    if (xy) {
        c.SetAxisMin(QxAxisY, c.AxisDataMin(QxAxisY));
        c.SetAxisMax(QxAxisY, c.AxisDataMax(QxAxisY));
    }
}

void Bounds(QxChart2D& c, bool xy) {
    c.SetAxisMin(QxAxisX, c.AxisDataMin(QxAxisX));
    c.SetAxisMax(QxAxisX, c.AxisDataMax(QxAxisX));
    if (xy) {
        c.SetAxisMin(QxAxisY, c.AxisDataMin(QxAxisY));
        c.SetAxisMax(QxAxisY, c.AxisDataMax(QxAxisY));
    }
}

void BM_FullLoad(benchmark::State& state) {
    const bool xy = state.range(0) != 0, paint = state.range(1) != 0;
    auto c = NewChart(xy);
    for (auto _ : state) {
        FullLoad(*c, xy);
        if (paint) benchmark::DoNotOptimize(c->ToImage());
    }
}
BENCHMARK(BM_FullLoad)->ArgNames({"xy", "paint"})->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

// One response entered and then entered again: append (mode 0), then replace
// (mode 1), each in its own batch; with paint, the chart is painted once after
// each as the screen would.  The added point is dropped outside the timing.
void BM_AppendThenReplace(benchmark::State& state) {
    const bool xy = state.range(0) != 0, paint = state.range(1) != 0;
    auto c = NewChart(xy);
    FullLoad(*c, xy);
    for (auto _ : state) {
        {
            QxChart2D::Batch batch(*c);
            const int32_t n = c->NumPoints() + 1;
            c->SetNumPoints(n);
            if (xy) c->SetX(n, n * 0.003);
            c->SetY(n, Value(n));
            if (!xy) c->SetPointLabel(n, QString::number(n));
            Bounds(*c, xy);
        }
        if (paint) benchmark::DoNotOptimize(c->ToImage());
        {
            QxChart2D::Batch batch(*c);
            const int32_t n = c->NumPoints();
            if (xy) c->SetX(n, n * 0.003 + 0.5);
            c->SetY(n, Value(n) + 30.0);
            Bounds(*c, xy);
        }
        if (paint) benchmark::DoNotOptimize(c->ToImage());
        state.PauseTiming();
        {
            QxChart2D::Batch batch(*c);
            c->SetNumPoints(c->NumPoints() - 1);
            Bounds(*c, xy);
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AppendThenReplace)->ArgNames({"xy", "paint"})->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

void BM_SaveThenLoad(benchmark::State& state) {
    auto c = NewChart(false);
    FullLoad(*c, false);
    QTemporaryDir dir;
    const QString path = dir.filePath("Benchch0.oc2");
    QxChart2D back;
    for (auto _ : state) {
        if (!c->Save(path) || !back.Load(path)) state.SkipWithError("save or load failed");
    }
}
BENCHMARK(BM_SaveThenLoad)->Unit(benchmark::kMillisecond);

// The membership preview: curve, 201 values in one call, one drawing; with paint
// the 400 x 200 chart is painted once.
void BM_MembInfPreview(benchmark::State& state) {
    const bool paint = state.range(0) != 0;
    QxChart2D c;
    c.resize(400, 200);
    c.SetAxisMin(QxAxisY, 0);
    c.SetAxisMax(QxAxisY, 1);
    RVarRec v;
    v.Objective = ObjTargetValue;
    v.Influence = 0.67;
    v.MFunction = 3;
    v.LowLimit = 10;
    v.TargetValue = 60;
    v.HighLimit = 90;
    for (auto _ : state) {
        v.HighLimit += 1e-3;
        const MembInfValues curve = MembInfCurve(v);
        {
            QxChart2D::Batch batch(c);
            c.SetYValues(curve.Y);
        }
        if (paint) benchmark::DoNotOptimize(c.ToImage());
    }
}
BENCHMARK(BM_MembInfPreview)->ArgName("paint")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
