// Writing and reading a project of 10,000 trials with 15 control variables
// and 15 responses: the whole save and open, and the encoding alone.
#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "BenchProjects.h"
#include "EngineState.h"
#include "modProjectFile.h"

namespace {

using namespace quendrix;

constexpr int32_t kTrials = 10000;

void MakeLargeProject() { bench::MakeLargeProject(kTrials); }

struct BenchFile {
    QTemporaryDir dir;
    std::string path;
    BenchFile() : path(dir.path().toStdString() + "/large.qdp") {
        MakeLargeProject();
        Eng.ProjFileInfo.FilePath = path;
        SplitQNPFileNamePath();
    }
};

void BM_SaveProjectFile(benchmark::State& state) {
    BenchFile f;
    for (auto _ : state) {
        if (!SaveProjectFile()) state.SkipWithError("save failed");
    }
    state.counters["file_MB"] = static_cast<double>(QFileInfo(QString::fromStdString(f.path)).size()) / 1e6;
}
BENCHMARK(BM_SaveProjectFile)->Unit(benchmark::kMillisecond);

void BM_OpenProjectFile(benchmark::State& state) {
    BenchFile f;
    SaveProjectFile();
    for (auto _ : state) {
        if (!OpenProjectFile()) state.SkipWithError("open failed");
    }
    if (Eng.MainDbaseList.Count() != kTrials) state.SkipWithError("wrong number of trials");
}
BENCHMARK(BM_OpenProjectFile)->Unit(benchmark::kMillisecond);

void BM_EncodeProjectFile(benchmark::State& state) {
    BenchFile f;
    GetSaveListLen();
    for (auto _ : state) benchmark::DoNotOptimize(EncodeProjectFile(Eng, PFile.Staging));
}
BENCHMARK(BM_EncodeProjectFile)->Unit(benchmark::kMillisecond);

void BM_DecodeProjectFile(benchmark::State& state) {
    BenchFile f;
    GetSaveListLen();
    const std::string bytes = EncodeProjectFile(Eng, PFile.Staging);
    for (auto _ : state) {
        QNPStagingRec s;
        DecodeProjectFile(bytes.data(), bytes.size(), s);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_DecodeProjectFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
