// Writing and reading a project of 10,000 trials with 15 control variables
// and 15 responses: the whole save and open, and the encoding alone.
#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "EngineState.h"
#include "modProjectFile.h"

namespace {

using namespace quendrix;

constexpr int32_t kTrials = 10000;
constexpr int32_t kCVar = 15;
constexpr int32_t kRVar = 15;

void MakeLargeProject() {
    SetVariableStartValues();
    SetProjectDefaultValues();
    EngineState& e = Eng;
    e.NoOfCVar = kCVar;
    e.SimplexDim = kCVar;
    e.NoOfRVar = kRVar;
    e.ProjStatus.ProjDefined = 1;
    e.ProjStatus.FirstSimInitialized = 1;
    e.ProjStatus.FirstSimEvaluated = 1;
    e.ProjStatus.FirstReflectionDone = 1;
    e.ProjStatus.CVarInUse.ReDim(kCVar - 1);
    for (auto& v : e.ProjStatus.CVarInUse) v = 1;
    e.ProjStatus.NoOfCVarSlots = kCVar;
    e.CVarInfoList.ReDim(kCVar - 1);
    for (int32_t i = 0; i < kCVar; ++i) e.CVarInfoList[i] = {"Factor " + std::to_string(i), "g/l", 1.5, 10.0 + i, 3, 0, 0};
    e.RVarInfoList.ReDim(kRVar - 1);
    for (int32_t i = 0; i < kRVar; ++i)
        e.RVarInfoList[i] = {"Response " + std::to_string(i), "%", 0.0, 1.0, 1, 1.0, 0.0, 100.0, 50.0};
    auto trial = [](int32_t track) {
        TrialRec t;
        t.Evaluated = 1;
        t.TrackNo = track;
        t.CommentIndex = -1;
        t.TrialNo = std::to_string(track + 1);
        t.UsedMemb = 0.5;
        t.CurrMemb = 0.25 + track * 1e-6;
        t.CVarStatus.assign(kCVar, 1);
        t.CVarVal.resize(kCVar);
        t.RVarVal.resize(kRVar);
        for (int32_t i = 0; i < kCVar; ++i) t.CVarVal[i] = 10.0 + i + track * 0.001;
        for (int32_t i = 0; i < kRVar; ++i) t.RVarVal[i] = 40.0 + i * 0.5 - track * 0.0001;
        return t;
    };
    e.MainDbaseList.ReDim(kTrials - 1);
    for (int32_t i = 0; i < kTrials; ++i) e.MainDbaseList[i] = trial(i);
    e.CurrSimList.ReDim(kCVar);
    for (int32_t i = 0; i <= kCVar; ++i) e.CurrSimList[i] = e.MainDbaseList[kTrials - 1 - i];
    e.CurrTrialInfo.LastTrackNo = kTrials - 1;
}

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
