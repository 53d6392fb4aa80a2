// Fuzz target for the project-file reader (clang's libFuzzer; built and run
// by scripts/fuzz).  For any input:
// - it is refused with QNPFormatError or decodes, and read piece by piece, in
//   pieces of a few bytes, it gives the same values or the same refusal;
// - what decodes opens as the program opens it (the staging copy taken into
//   the engine's variables) and saves again: the saved bytes are the decoded
//   file's own encoding, and they read back to the same project;
// - what the windows that the file re-creates read of the opened project
//   (the database window's rows, the current-trial report) is there.
// Any error report on the way aborts the run.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "EngineHost.h"
#include "EngineState.h"
#include "QNPCodec.h"
#include "QxError.h"
#include "modProjectFile.h"

namespace {

using namespace quendrix;

[[noreturn]] void Stop(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

class AbortOnReport : public EngineHost {
public:
    void UnanticipatedErrorMessage(const std::string& procedure, int32_t number,
                                   const std::string& description) override {
        std::fprintf(stderr, "error reported in %s: %d %s\n", procedure.c_str(), static_cast<int>(number),
                     description.c_str());
        std::abort();
    }
    int32_t QuendrixMessage(int32_t code, const std::string& extra) override {
        std::fprintf(stderr, "message %d: %s\n", static_cast<int>(code), extra.c_str());
        std::abort();
    }
};

// The headers and rows of a database window: every slot of every trial, and
// the responses of the evaluated ones.
void ReadAsADatabaseWindow() {
    Guard("database window", [] {
        const int32_t slotCount = Eng.ProjStatus.NoOfCVarSlots;
        for (int32_t s = 0; s < slotCount; ++s) {
            if (Eng.ProjStatus.CVarInUse[s] == 1) (void)Eng.CVarInfoList[s].Name;
            (void)Eng.CVarInfoList[s].Unit;
        }
        for (int32_t j = 0; j < Eng.NoOfRVar; ++j) (void)Eng.RVarInfoList[j].Name;
        for (int32_t t = 0; t <= Eng.CurrTrialInfo.LastTrackNo; ++t) {
            const TrialRec& trial = Eng.MainDbaseList[t];
            for (int32_t s = 0; s < slotCount; ++s)
                if (trial.CVarStatus[s] == 1) (void)trial.CVarVal[s];
            if (trial.Evaluated == 1)
                for (int32_t j = 0; j < Eng.NoOfRVar; ++j) (void)trial.RVarVal[j];
        }
    });
}

// The current-trial report: the trials to run next (the first simplex
// before the first move, else the newest trial), in the slots in use.
void ReadAsTheCurrentTrialReport() {
    Guard("current-trial report", [] {
        std::vector<int32_t> inUse;
        for (int32_t s = 0; s < Eng.ProjStatus.NoOfCVarSlots; ++s)
            if (Eng.ProjStatus.CVarInUse[s] == 1) inUse.push_back(s);
        for (int32_t s : inUse) (void)Eng.CVarInfoList[s].StepSize;
        for (int32_t j = 0; j < Eng.NoOfRVar; ++j) (void)Eng.RVarInfoList[j].Influence;
        int32_t first = Eng.CurrTrialInfo.LastTrackNo, last = first;
        bool responses = Eng.CurrTrialInfo.Evaluated == 1;
        if (Eng.ProjStatus.FirstReflectionDone == 0) {
            first = 0;
            last = Eng.SimplexDim;
            responses = Eng.ProjStatus.FirstSimEvaluated == 1;
        }
        for (int32_t t = first; t <= last; ++t) {
            const TrialRec& trial = Eng.MainDbaseList[t];
            for (int32_t s : inUse) (void)trial.CVarVal[s];
            if (responses)
                for (int32_t j = 0; j < Eng.NoOfRVar; ++j) (void)trial.RVarVal[j];
        }
    });
}

// As many windows of a kind as the file counts and names are re-created.
bool ReCreated(int32_t count, const DynList<std::string>& captions) { return std::min(count, captions.Count()) > 0; }

// Opening: the staging copy into the engine's variables, then what the
// re-created windows read.  Returns the bytes that saving then writes.
std::string OpenAndSave(const QNPStagingRec& decoded) {
    PFile.Staging = decoded;
    for (ChartRec& c : PFile.Staging.ChartInfoList)
        if (!c.ChartFileName.empty() && c.ChartFileName != "F" && !IsPlainChartFileName(c.ChartFileName))
            c.ChartFileName = "F";
    const std::string expected = EncodeStaging(PFile.Staging);
    SetVariableStartValues();
    QNPInfoToOptimization();
    const MdiWinInfoRec& w = Eng.MdiWinInfo;
    if (ReCreated(w.NoOfDbaseWin, w.DbaseWinCaption)) ReadAsADatabaseWindow();
    if (ReCreated(w.NoOfCurrTrialWin, w.CurrTrialWinCaption)) ReadAsTheCurrentTrialReport();

    if (!GetSaveListLen()) Stop("the opened project cannot be saved");
    PFile.Staging.Header = {Eng.NoOfCVar, Eng.NoOfRVar, Eng.SimplexDim};
    std::string saved = EncodeProjectFile(Eng, PFile.Staging);
    if (saved != expected) Stop("opening and saving changes the project");
    return saved;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static AbortOnReport host;
    SetEngineHost(&host);
    QNPStagingRec first, pieces;
    std::string refusal, piecesRefusal;
    try {
        DecodeProjectFile(reinterpret_cast<const char*>(data), size, first);
    } catch (const QNPFormatError& e) {
        refusal = e.what();
    }
    size_t at = 0;
    QNPReader byPieces(size, [&](char* to, size_t n) {
        n = std::min(n, size - at);
        std::memcpy(to, data + at, n);
        at += n;
        return n;
    }, 3);
    try {
        DecodeProjectFile(byPieces, pieces);
    } catch (const QNPFormatError& e) {
        piecesRefusal = e.what();
    }
    // Compared by their bytes, as they are compared below.
    if (refusal != piecesRefusal || (refusal.empty() && EncodeStaging(pieces) != EncodeStaging(first)))
        Stop("reading piece by piece differs from reading at once");
    if (!refusal.empty()) return 0;

    const std::string saved = OpenAndSave(first);
    QNPStagingRec again;
    try {
        DecodeProjectFile(saved.data(), saved.size(), again);
    } catch (const QNPFormatError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        Stop("a saved project does not open again");
    }
    if (EncodeStaging(again) != saved) Stop("a saved project does not read back as written");
    return 0;
}
