// Opening the Membership Surface dialog until its chart is on the screen:
// the 3D surface with a graph of its own (the graph's OpenGL start-up and
// first frame included), with the graph a closed dialog left behind, and the
// flat map where OpenGL is refused; beside them the bare 3D graph's own
// start-up (created, given a 21 x 21 surface, first frame) with the
// library's settings and with the chart's.  The counters split an opening:
// `build` the dialog's construction (the graph's creation and the data
// included), `frame` from show() until the chart's first frame is drawn.
// Where no OpenGL context can be made (QT_QPA_PLATFORM=offscreen, no
// display) the 3D benchmarks are skipped with a message; the flat map's runs.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <QtDataVisualization/Q3DSurface>
#include <QtDataVisualization/QSurface3DSeries>
#include <QtDataVisualization/QSurfaceDataProxy>

#include "BenchProjects.h"
#include "MainWindowBench.h"
#include "QxSurfaceChart.h"
#include "frmMembSurfChart.h"

namespace {

using namespace quendrix;

using Program = bench::MainWindowProgram;
Program* program = nullptr;

// Returns once the window has been exposed: its expose event, which draws
// the first frame, has then been handled.
void WaitExposed(QWindow* w) {
    while (!w->isExposed()) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

double Ms(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

// False, with the benchmark skipped, where the 3D graph cannot draw (the
// graph would fail at its first call).
bool CanDraw3D(benchmark::State& state) {
    if (QxSurfaceChart::OpenGLAvailable()) return true;
    const std::string why = "the 3D graph cannot draw: no OpenGL context it can use on the platform \"" +
                            QGuiApplication::platformName().toStdString() + "\"";
    state.SkipWithError(why.c_str());
    return false;
}

enum class Graph { Own, Kept, Flat };

void OpenDialog(benchmark::State& state, Graph kind) {
    if (kind != Graph::Flat && !CanDraw3D(state)) return;
    bench::MakeLargeProject(100);
    QxSurfaceChart::SetOpenGLDisabledForTests(kind == Graph::Flat);
    double build = 0, frame = 0;
    bool is3D = false;
    for (auto _ : state) {
        if (kind == Graph::Own) QxSurfaceChart::DropKeptGraph();
        QElapsedTimer t;
        t.start();
        auto* d = new frmMembSurfChart(program->win);
        const double built = Ms(t);
        d->show();
        QWindow* graph = d->chaMembSurf->Surface3D();
        WaitExposed(graph ? graph : d->windowHandle());
        const double all = Ms(t);
        state.SetIterationTime(all / 1000.0);
        build += built;
        frame += all - built;
        is3D = d->chaMembSurf->Is3D();
        d->Unload();
        delete d;
        QApplication::processEvents();
    }
    QxSurfaceChart::SetOpenGLDisabledForTests(false);
    state.counters["build"] = benchmark::Counter(build, benchmark::Counter::kAvgIterations);
    state.counters["frame"] = benchmark::Counter(frame, benchmark::Counter::kAvgIterations);
    state.counters["3D"] = is3D ? 1 : 0;
}

void BM_MembSurfOpen3DOwnGraph(benchmark::State& state) { OpenDialog(state, Graph::Own); }
void BM_MembSurfOpen3DKeptGraph(benchmark::State& state) { OpenDialog(state, Graph::Kept); }
void BM_MembSurfOpen2D(benchmark::State& state) { OpenDialog(state, Graph::Flat); }
BENCHMARK(BM_MembSurfOpen3DOwnGraph)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MembSurfOpen3DKeptGraph)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MembSurfOpen2D)->UseManualTime()->Unit(benchmark::kMillisecond);

// The bare graph in a window of the dialog's chart size: arg 0 the
// library's own settings (multisampling, shadows), arg 1 the chart's on a
// software renderer (neither).
void BM_SurfaceGraphStart(benchmark::State& state) {
    const bool lean = state.range(0) == 1;
    if (!CanDraw3D(state)) return;
    double build = 0, frame = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        QWidget top;
        top.resize(672, 336);
        auto* box = new QVBoxLayout(&top);
        box->setContentsMargins(0, 0, 0, 0);
        QSurfaceFormat format;
        format.setDepthBufferSize(24);
        format.setStencilBufferSize(8);
        format.setVersion(2, 1);
        format.setSamples(0);
        auto* graph = lean ? new Q3DSurface(&format) : new Q3DSurface;
        if (!graph->hasContext()) {
            delete graph;
            state.SkipWithError("the 3D graph could not make its OpenGL context");
            break;
        }
        if (lean) graph->setShadowQuality(QAbstract3DGraph::ShadowQualityNone);
        auto* series = new QSurface3DSeries;
        graph->addSeries(series);
        auto* rows = new QSurfaceDataArray;
        for (int j = 0; j < 21; ++j) {
            auto* row = new QSurfaceDataRow(21);
            for (int i = 0; i < 21; ++i)
                (*row)[i].setPosition(QVector3D(static_cast<float>(i), static_cast<float>(i * j) / 400.0f, static_cast<float>(j)));
            rows->append(row);
        }
        series->dataProxy()->resetArray(rows);
        box->addWidget(QWidget::createWindowContainer(graph, &top));
        const double built = Ms(t);
        top.show();
        WaitExposed(graph);
        const double all = Ms(t);
        state.SetIterationTime(all / 1000.0);
        build += built;
        frame += all - built;
    }
    state.counters["build"] = benchmark::Counter(build, benchmark::Counter::kAvgIterations);
    state.counters["frame"] = benchmark::Counter(frame, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SurfaceGraphStart)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunMainWindowBenchmarks(argc, argv, program); }
