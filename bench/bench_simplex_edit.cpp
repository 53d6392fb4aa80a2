// Simplex editing on a long optimization (15 control variables, 15
// responses, 100 or 10,000 trials): opening the Change Simplex to Use dialog
// with its Select Trial dialog, the Select Trial dialog alone, the Remove and
// the Add Control Variable dialogs (each under 1 s at 10,000 trials); one
// Select + Deselect pair and Change All's preparation of the Select Trial
// dialog (labels only, under 20 ms); and the Add commit with no database
// window open (under 50 ms).
#include <benchmark/benchmark.h>

#include <QMdiArea>
#include <QTimer>
#include <QElapsedTimer>

#include "OptimizeBenchSupport.h"
#include "QxFlexGrid.h"
#include "ShellHost.h"
#include "frmAddCVar.h"
#include "frmChangeCurrSimplex.h"
#include "frmMain.h"
#include "frmSelectCVarDel.h"
#include "frmSelectTrial.h"
#include "modAddCVarCommit.h"
#include "modChangeSimplex.h"

using namespace quendrix;
using namespace quendrix::bench;

namespace {

struct Program {
    ShellHost host;
    frmMain* win = nullptr;
    int32_t rows = 0;
    Program() {
        SetEngineHost(&host);
        win = new frmMain;
        win->show();
    }
    // A running optimization of `n` trials with no child window open.
    void Prepare(int32_t n) {
        if (rows == n) return;
        PrepareLongOptimization(win, 15, 15, n);
        win->MdiArea()->closeAllSubWindows();
        QApplication::processEvents();
        rows = n;
    }
};
Program* program = nullptr;

void StartAddSequence() {
    Eng.ProjStatus.CVarChangeActive = -1;
    CVarChangeInfoRec& ci = Eng.CVarChangeInfo;
    ci.RemoveMode = 0;
    ci.NewNoOfCVar = Eng.NoOfCVar + 1;
    ci.AddMode = 0;
    ci.Cancelled = 0;
}

void EndSequence() { Eng.ProjStatus.CVarChangeActive = 0; }

// Opening a dialog ends when it is on the screen, painted.
void ShowAndPaint(QWidget& dlg) {
    dlg.show();
    QApplication::processEvents();
    dlg.hide();
}

void BM_ChangeDialogOpen(benchmark::State& state) {
    program->Prepare(static_cast<int32_t>(state.range(0)));
    { frmChangeCurrSimplex warmUp(program->win); }  // the first opening is BM_ChangeDialogFirstOpen
    for (auto _ : state) {
        frmChangeCurrSimplex dlg(program->win);
        ShowAndPaint(dlg);
    }
}
// Repeated openings (the memory of the first reused).  The first opening after the trials were made (no memory of an earlier
// opening of this size to reuse): the figure a user meets.
void BM_ChangeDialogFirstOpen(benchmark::State& state) {
    program->rows = 0;
    program->Prepare(100);
    program->Prepare(static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        frmChangeCurrSimplex dlg(program->win);
        ShowAndPaint(dlg);
        state.SetIterationTime(static_cast<double>(t.nsecsElapsed()) * 1e-9);
    }
}
BENCHMARK(BM_ChangeDialogFirstOpen)->Arg(10000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK(BM_ChangeDialogOpen)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_SelectTrialOpen(benchmark::State& state) {
    program->Prepare(static_cast<int32_t>(state.range(0)));
    frmChangeCurrSimplex owner(program->win);
    for (auto _ : state) {
        frmSelectTrial dlg(&owner);
        ShowAndPaint(dlg);
    }
}
BENCHMARK(BM_SelectTrialOpen)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_RemoveDialogOpen(benchmark::State& state) {
    program->Prepare(static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        frmSelectCVarDel dlg(program->win);
        ShowAndPaint(dlg);
    }
}
BENCHMARK(BM_RemoveDialogOpen)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_AddDialogOpen(benchmark::State& state) {
    program->Prepare(static_cast<int32_t>(state.range(0)));
    StartAddSequence();
    { frmChangeCurrSimplex choice(program->win); }
    for (auto _ : state) {
        frmAddCVar dlg(program->win);
        ShowAndPaint(dlg);
    }
    EndSequence();
}
BENCHMARK(BM_AddDialogOpen)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

// One Select and one Deselect of a trial after Change.
void BM_SelectDeselect(benchmark::State& state) {
    program->Prepare(static_cast<int32_t>(state.range(0)));
    frmChangeCurrSimplex dlg(program->win);
    frmSelectTrial& st = *dlg.SelectTrial;
    ChangeSimInfoRec& cs = Eng.ChangeSimInfo;
    cs.ChangeAll = 0;
    cs.ChangeVertexIndex = 0;
    cs.NoOfSelTrials = 0;
    cs.SelTrialTrackNoList.assign(1, -1);
    st.RemoveAllSelMarkers();
    st.UpdateInSimMarkers();
    const int32_t row = st.msgSelectTrial->Rows() / 2;
    int64_t marked = 0;
    for (auto _ : state) {
        st.msgSelectTrial->SetCurrentCell(row, 1);
        st.cmdSelectTrialSelect_Click();
        marked += st.msgSelectTrial->TextMatrix(row, 0).contains(QChar(SelMarkerSign)) ? 1 : 0;
        st.cmdSelectTrialDeselect_Click();
    }
    // 1 when every Select really marked the trial.
    state.counters["marked"] = static_cast<double>(marked) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SelectDeselect)->Arg(10000)->Unit(benchmark::kMillisecond);

// Change All: the marks of the earlier picks go, the in-simplex marks are
// drawn, the dialog comes up and is cancelled.
void BM_ChangeAll(benchmark::State& state) {
    program->Prepare(static_cast<int32_t>(state.range(0)));
    frmChangeCurrSimplex dlg(program->win);
    for (auto _ : state) {
        QTimer::singleShot(0, [&] { dlg.SelectTrial->cmdSelectTrialCancel_Click(); });
        dlg.cmdChangeCurrSimplexChangeAll_Click();
    }
}
BENCHMARK(BM_ChangeAll)->Arg(10000)->Unit(benchmark::kMillisecond);

// The Add commit of a new variable with a value for every trial; the
// proposed trial is not chosen, so the simplex restarts at once.
void BM_AddCommit(benchmark::State& state) {
    program->Prepare(static_cast<int32_t>(state.range(0)));
    const EngineState before = Eng;
    AddCVarCommitInput in;
    in.Name = "New";
    in.Unit = "g";
    in.Decimal = "2";
    in.Mixture = "N";
    for (int32_t t = 0; t <= Eng.CurrTrialInfo.LastTrackNo; ++t) in.Values.push_back(QString::number(5 + t % 7));
    for (auto _ : state) {
        state.PauseTiming();
        Eng = before;
        StartAddSequence();
        ChangeSimInfoRec& cs = Eng.ChangeSimInfo;
        cs.SelSimTrackNoList.clear();
        for (const TrialRec& v : Eng.CurrSimList) cs.SelSimTrackNoList.push_back(v.TrackNo);
        cs.SelSimTrackNoList.push_back(Eng.CurrSimList.Count());  // an earlier trial, no vertex
        cs.OldSimTrackNoList = cs.SelSimTrackNoList;
        state.ResumeTiming();
        if (!CommitAddCVar(in)) state.SkipWithError("commit refused");
    }
    Eng = before;
}
BENCHMARK(BM_AddCommit)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    UseOffscreenWithoutDisplay();
    QApplication app(argc, argv);
    program = new Program;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete program->win;
    return 0;
}
