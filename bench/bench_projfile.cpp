// Writing and reading a project with 15 control variables and 15 responses
// at 10,000 and 100,000 trials: the whole save (again, and the first after an
// open) and open, the encoding and
// decoding alone, the rules of a valid project that a save checks before
// it writes (also with the trials' lists scattered over the heap, with a
// reevaluation proposed, and side by side with the save), and as the
// yardstick for the save, writing the same bytes to a new file with
// fdatasync.
//
// Counters: file_MB, the file's size; peak_MB, the largest resident memory
// during the runs above what the process held before them (the benchmark's
// own project included, as the real program holds it too); check_ms,
// save_ms and check_pct, the medians of the check and of the save timed in
// the same iterations, and the check in percent of the save.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "BenchProjects.h"
#include "EngineState.h"
#include "QxCheckedFileHash.h"
#include "modProjectFile.h"
#include "modReEvaluate.h"

namespace {

using namespace quendrix;

using bench::MakeLargeProject;

// Resident memory in kB from /proc/self/status ("VmRSS" or "VmHWM").
long StatusKb(const char* field) {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    long kb = 0;
    const size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, n) == 0 && line[n] == ':') kb = std::atol(line + n + 1);
    std::fclose(f);
    return kb;
}

// Peak resident memory from here on, above the memory resident now.
class PeakMemory {
public:
    PeakMemory() {
        if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {  // resets the peak to what is resident now
            std::fputs("5", f);
            std::fclose(f);
        }
        startKb_ = StatusKb("VmRSS");
    }
    double AboveStartMB() const { return static_cast<double>(StatusKb("VmHWM") - startKb_) / 1024.0; }

private:
    long startKb_;
};

struct BenchFile {
    QTemporaryDir dir;
    std::string path;
    explicit BenchFile(int32_t trials) : path(dir.path().toStdString() + "/large.qdp") {
        // The last project's blocks given back first, so that this one's
        // trials lie in order, as after opening a file, in every run.
        SetVariableStartValues();
        malloc_trim(0);
        MakeLargeProject(trials);
        Eng.ProjFileInfo.FilePath = path;
        SplitQNPFileNamePath();
    }
    double FileMB() const { return static_cast<double>(QFileInfo(QString::fromStdString(path)).size()) / 1e6; }
};

void BM_SaveProjectFile(benchmark::State& state) {
    BenchFile f(static_cast<int32_t>(state.range(0)));
    PeakMemory peak;
    for (auto _ : state) {
        if (!SaveProjectFile()) state.SkipWithError("save failed");
    }
    state.counters["peak_MB"] = peak.AboveStartMB();
    state.counters["file_MB"] = f.FileMB();
}
BENCHMARK(BM_SaveProjectFile)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The first save after an open, as in a new run of the program: the old
// file was not written by this run, so what tells it apart later is taken
// while the open reads it.
void BM_SaveProjectFileAfterOpen(benchmark::State& state) {
    BenchFile f(static_cast<int32_t>(state.range(0)));
    SaveProjectFile();
    for (auto _ : state) {
        state.PauseTiming();
        ForgetDigests();  // what the last save remembered of its files
        if (!OpenProjectFile()) state.SkipWithError("open failed");
        state.ResumeTiming();
        if (!SaveProjectFile()) state.SkipWithError("save failed");
    }
    state.counters["file_MB"] = f.FileMB();
}
BENCHMARK(BM_SaveProjectFileAfterOpen)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The yardstick of the save: the same bytes written to a new file in one
// piece, made durable with fdatasync, and renamed over the old one.
void BM_WriteSameBytesWithFdatasync(benchmark::State& state) {
    BenchFile f(static_cast<int32_t>(state.range(0)));
    GetSaveListLen();
    const std::string bytes = EncodeProjectFile(Eng, PFile.Staging);
    const std::string tmp = f.path + ".tmp";
    for (auto _ : state) {
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const bool ok = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
                        ::fdatasync(fd) == 0;
        if (fd >= 0) ::close(fd);
        if (!ok || std::rename(tmp.c_str(), f.path.c_str()) != 0) state.SkipWithError("write failed");
    }
    state.counters["file_MB"] = static_cast<double>(bytes.size()) / 1e6;
}
BENCHMARK(BM_WriteSameBytesWithFdatasync)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

double MedianOf(std::vector<double> v);

// The save against its yardstick in the same iterations, each timed, so
// that a machine or a disk busy with other work slows them alike: the
// yardstick writes the same bytes to a file of its own beside the project
// and replaces it (as the save replaces the project file), then the project
// is saved; the order alternates.  Counters: the medians of each, and of
// the save over the yardstick iteration by iteration (save_ratio).
void BM_SaveAgainstWrite(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    BenchFile f(static_cast<int32_t>(state.range(0)));
    GetSaveListLen();
    const std::string bytes = EncodeProjectFile(Eng, PFile.Staging);
    const std::string same = f.dir.path().toStdString() + "/same-bytes.qdp";
    const std::string tmp = same + ".tmp";
    auto write = [&] {
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const bool ok = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
                        ::fdatasync(fd) == 0;
        if (fd >= 0) ::close(fd);
        return ok && std::rename(tmp.c_str(), same.c_str()) == 0;
    };
    auto ms = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    };
    if (!SaveProjectFile() || !write()) state.SkipWithError("the first save or write failed");
    std::vector<double> saves, writes, ratios;
    bool saveFirst = false;
    for (auto _ : state) {
        double s = 0.0, w = 0.0;
        for (int k = 0; k < 2; ++k) {
            const Clock::time_point start = Clock::now();
            const bool ok = (k == 0) == saveFirst ? SaveProjectFile() : write();
            const double took = ms(start, Clock::now());
            if (!ok) state.SkipWithError("save or write failed");
            ((k == 0) == saveFirst ? s : w) = took;
        }
        saveFirst = !saveFirst;
        saves.push_back(s);
        writes.push_back(w);
        ratios.push_back(s / w);
    }
    state.counters["save_ms"] = MedianOf(saves);
    state.counters["write_ms"] = MedianOf(writes);
    state.counters["save_ratio"] = MedianOf(ratios);
}
BENCHMARK(BM_SaveAgainstWrite)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_OpenProjectFile(benchmark::State& state) {
    const int32_t trials = static_cast<int32_t>(state.range(0));
    BenchFile f(trials);
    SaveProjectFile();
    double peakMB = 0.0;
    for (auto _ : state) {
        // Each open starts from an empty program, as the first open of a run does.
        state.PauseTiming();
        SetVariableStartValues();
        malloc_trim(0);
        PeakMemory peak;
        state.ResumeTiming();
        if (!OpenProjectFile()) state.SkipWithError("open failed");
        state.PauseTiming();
        peakMB = std::max(peakMB, peak.AboveStartMB());
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = peakMB;
    state.counters["file_MB"] = f.FileMB();
    if (Eng.MainDbaseList.Count() != trials) state.SkipWithError("wrong number of trials");
}
BENCHMARK(BM_OpenProjectFile)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The trials copied anew in a shuffled order: each trial's lists lie
// together, but anywhere on the heap, as a long session of adding, editing
// and removing trials may leave them.  The hard case for a pass over the
// trials, which fetches each trial's lists from elsewhere.
void ScatterTrialLists() {
    DynList<TrialRec>& rows = Eng.MainDbaseList;
    std::vector<size_t> order(rows.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::shuffle(order.begin(), order.end(), std::mt19937(20261215));
    DynList<TrialRec> scattered(rows.size());
    for (const size_t i : order) scattered[static_cast<int64_t>(i)] = rows[static_cast<int64_t>(i)];
    rows = std::move(scattered);
}

// What a save checks before it writes anything: the rules of a valid
// project on the engine's variables.  Second argument 1: the trials' lists
// scattered over the heap.
void BM_CheckProjectToSave(benchmark::State& state) {
    BenchFile f(static_cast<int32_t>(state.range(0)));
    if (state.range(1) == 1) ScatterTrialLists();
    const QNPHeaderRec header{Eng.NoOfCVar, Eng.NoOfRVar, Eng.SimplexDim};
    for (auto _ : state) CheckProjectToSave(Eng, header);
}
BENCHMARK(BM_CheckProjectToSave)->ArgsProduct({{10000, 100000}, {0, 1}})->Unit(benchmark::kMillisecond);

// The same with a reevaluation of vertex 1 proposed as the newest trial, as
// the engine proposes it: the check finds the earlier evaluations of its
// point again in the rows.
void BM_CheckProjectToSaveWithAReevaluation(benchmark::State& state) {
    BenchFile f(static_cast<int32_t>(state.range(0)));
    Eng.ProjStatus.ReEvPending = -1;
    Eng.ProjStatus.ReEvIndex = 1;
    ReEvaluate();
    for (const int32_t code : {MCNewTrialCalculated, MCAllMdiWinClosed})
        WriteWantedColumn(WantedColumnOfEvent(code, 0), [] { return true; });
    const QNPHeaderRec header{Eng.NoOfCVar, Eng.NoOfRVar, Eng.SimplexDim};
    for (auto _ : state) CheckProjectToSave(Eng, header);
}
BENCHMARK(BM_CheckProjectToSaveWithAReevaluation)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The menu-state rule's own share of the check: the states the program's
// events can leave, worked out from the table for the project.
void BM_MenuStatesLeft(benchmark::State& state) {
    BenchFile f(100);
    const MenuStateFacts facts = MenuStateFactsOf(Eng.ProjStatus, Eng.CurrTrialInfo, Eng.MdiWinInfo, Eng.CVarInfoList,
                                                  Eng.NoOfCVar, Eng.NoOfRVar);
    for (auto _ : state) benchmark::DoNotOptimize(MenuStatesLeftIn(facts));
}
BENCHMARK(BM_MenuStatesLeft)->Unit(benchmark::kMicrosecond);

double MedianOf(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + static_cast<ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// The check's share of a save: each iteration checks the project as a save
// does before it writes, then saves it (the save checks it again), both
// timed, so that a machine busy with other work slows them alike.
void BM_CheckShareOfSave(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    BenchFile f(static_cast<int32_t>(state.range(0)));
    const QNPHeaderRec header{Eng.NoOfCVar, Eng.NoOfRVar, Eng.SimplexDim};
    std::vector<double> check, save;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        CheckProjectToSave(Eng, header);
        const Clock::time_point checked = Clock::now();
        if (!SaveProjectFile()) state.SkipWithError("save failed");
        const Clock::time_point saved = Clock::now();
        check.push_back(std::chrono::duration<double, std::milli>(checked - start).count());
        save.push_back(std::chrono::duration<double, std::milli>(saved - checked).count());
    }
    const double checkMs = MedianOf(check), saveMs = MedianOf(save);
    state.counters["check_ms"] = checkMs;
    state.counters["save_ms"] = saveMs;
    state.counters["check_pct"] = saveMs > 0.0 ? 100.0 * checkMs / saveMs : 0.0;
}
BENCHMARK(BM_CheckShareOfSave)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_EncodeProjectFile(benchmark::State& state) {
    BenchFile f(static_cast<int32_t>(state.range(0)));
    GetSaveListLen();
    for (auto _ : state) benchmark::DoNotOptimize(EncodeProjectFile(Eng, PFile.Staging));
}
BENCHMARK(BM_EncodeProjectFile)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_DecodeProjectFile(benchmark::State& state) {
    BenchFile f(static_cast<int32_t>(state.range(0)));
    GetSaveListLen();
    const std::string bytes = EncodeProjectFile(Eng, PFile.Staging);
    for (auto _ : state) {
        QNPStagingRec s;
        DecodeProjectFile(bytes.data(), bytes.size(), s);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_DecodeProjectFile)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
