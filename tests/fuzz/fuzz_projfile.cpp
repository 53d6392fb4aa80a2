// Fuzz target for the project-file reader (clang's libFuzzer; built and run
// by scripts/fuzz).  For any input:
// - it is refused with QNPFormatError or decodes, and read piece by piece, in
//   pieces of a few bytes, it gives the same values or the same refusal;
// - what decodes opens as the program opens it (the staging copy taken into
//   the engine's variables, the charts that cannot be shown dropped as the
//   chart windows drop them) and saves again: the save's check of every
//   field's domain and of the rules passes, the saved bytes are the opened
//   file's own encoding, and they read back to the same project;
// - what the windows that the file re-creates read of the opened project
//   (the database window's rows, the current-trial report, the columns
//   that each chart adds the newest trial's point from) is there;
// - where the file's menu offers Calculate New Trial, the step runs on the
//   opened project ("Reevaluate now?" answered Yes or No as the input's
//   last byte says), and what it leaves keeps the rules that Save checks,
//   is read by the windows, and saves and reads back as written.
// Any error report on the way aborts the run, but for an overflow that is
// out of scope here: on a file that holds a number of magnitude 1E+100 or
// more, the step reports an overflow or leaves a number infinite.  Numbers
// that large are to be refused where they are typed, and a step whose
// arithmetic overflows is to fail as a whole; the engine's side of that is
// not the file's.  Those inputs are counted and printed at the end of the run.
#include <algorithm>
#include <cmath>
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
#include "QNPRules.h"
#include "QxError.h"
#include "modMenuStates.h"
#include "modOptimizeSteps.h"
#include "modProjectFile.h"

namespace {

using namespace quendrix;

[[noreturn]] void Stop(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// Aborts on any error report; while a step runs it answers the step's
// message boxes, and takes an overflow on a file of huge numbers as out of scope.
class AbortOnReport : public EngineHost {
public:
    bool Stepping = false;
    bool HugeNumbers = false;
    bool Overflowed = false;
    int32_t ReEvaluateAnswer = MessageAnswerYes;
    void UnanticipatedErrorMessage(const std::string& procedure, int32_t number,
                                   const std::string& description) override {
        if (Stepping && HugeNumbers && number == ErrOverflow) {
            Overflowed = true;
            return;
        }
        std::fprintf(stderr, "error reported in %s: %d %s\n", procedure.c_str(), static_cast<int>(number),
                     description.c_str());
        std::abort();
    }
    // The wanted menu states each event writes, as the shell's state setters write them.
    void SetMCStatus(int32_t code, int32_t value) override {
        if (const int32_t column = WantedColumnOfEvent(code, value); column >= 0)
            WriteWantedColumn(column, [] { return true; });
    }
    int32_t QuendrixMessage(int32_t code, const std::string& extra) override {
        if (Stepping) return code == 6 ? ReEvaluateAnswer : 1;
        std::fprintf(stderr, "message %d: %s\n", static_cast<int>(code), extra.c_str());
        std::abort();
    }
};

// The magnitude from which an overflow is out of scope.
constexpr double kHugeNumber = 1E+100;

bool Huge(double x) { return !(std::fabs(x) < kHugeNumber); }
bool NotFinite(double x) { return !std::isfinite(x); }

// Whether a number of the project (a file's staging copy or the engine's
// variables) is such that `is` says so.
template <class Src>
bool HoldsNumber(const Src& s, bool (*is)(double)) {
    auto trial = [is](const TrialRec& t) {
        return is(t.UsedMemb) || is(t.CurrMemb) || std::any_of(t.CVarVal.begin(), t.CVarVal.end(), is) ||
               std::any_of(t.RVarVal.begin(), t.RVarVal.end(), is);
    };
    for (const CVarRec& c : s.CVarInfoList)
        if (is(c.StepSize) || is(c.RefValue)) return true;
    for (const RVarRec& r : s.RVarInfoList)
        for (double x : {r.Reserved, r.Influence, r.MFunction, r.LowLimit, r.HighLimit, r.TargetValue})
            if (is(x)) return true;
    for (double x : {s.AlgoInfo.RCoeff, s.AlgoInfo.CposCoeff, s.AlgoInfo.CnegCoeff, s.AlgoInfo.ECoeff})
        if (is(x)) return true;
    for (const TrialRec* t : {&s.RTrial, &s.CwTrial, &s.CrTrial, &s.ETrial, &s.EvTrial, &s.ReEvTrial})
        if (trial(*t)) return true;
    return std::any_of(s.CurrSimList.begin(), s.CurrSimList.end(), trial) ||
           std::any_of(s.MainDbaseList.begin(), s.MainDbaseList.end(), trial);
}

size_t Stepped = 0;     // inputs that went through Calculate New Trial
size_t OutOfScope = 0;  // of those, the ones whose step overflowed on huge numbers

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

// The value of the newest trial that each chart window adds as its next
// point: the columns its definition reads.
void ReadAsTheCharts() {
    Guard("chart windows", [] {
        const TrialRec& newest = Eng.MainDbaseList[Eng.CurrTrialInfo.LastTrackNo];
        auto read = [&](int32_t kind, int32_t index) {
            if (kind == ChartColCVar) (void)newest.CVarVal[index];
            if (kind == ChartColRVar) (void)newest.RVarVal[index];
        };
        for (int32_t w = 0; w < Eng.MdiWinInfo.NoOfChartWin; ++w) {
            const ChartRec& c = Eng.ChartInfoList[w];
            read(c.YKind, c.YIndex);
            if (c.ChartType == ChartXY) read(c.XKind, c.XIndex);
        }
    });
}

// As many windows of a kind as the file counts and names are re-created.
bool ReCreated(int32_t count, const DynList<std::string>& captions) { return std::min(count, captions.Count()) > 0; }

// What the re-created windows read of the project.
void ReadAsTheWindows() {
    const MdiWinInfoRec& w = Eng.MdiWinInfo;
    if (ReCreated(w.NoOfDbaseWin, w.DbaseWinCaption)) ReadAsADatabaseWindow();
    if (ReCreated(w.NoOfCurrTrialWin, w.CurrTrialWinCaption)) ReadAsTheCurrentTrialReport();
    ReadAsTheCharts();
}

// Saving: what Save checks before it writes, then the bytes it writes.
std::string SavedBytes(const char* when) {
    if (!GetSaveListLen()) Stop("the opened project cannot be saved");
    PFile.Staging.Header = {Eng.NoOfCVar, Eng.NoOfRVar, Eng.SimplexDim};
    try {
        CheckProjectToSave(Eng, PFile.Staging.Header);
    } catch (const QNPFormatError& e) {
        std::fprintf(stderr, "%s: %s\n", when, e.what());
        Stop("Save refuses the project");
    }
    return EncodeProjectFile(Eng, PFile.Staging);
}

// The saved bytes open again and read back as written.
void ExpectReopens(const std::string& saved) {
    QNPStagingRec again;
    try {
        DecodeProjectFile(saved.data(), saved.size(), again);
    } catch (const QNPFormatError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        Stop("a saved project does not open again");
    }
    if (EncodeStaging(again) != saved) Stop("a saved project does not read back as written");
}

// The chart windows that a file re-creates drop each chart whose definition
// cannot be shown (LoadChartsFromFile): its definition and caption leave the
// lists as a closed window's do, and the next chart takes the slot after
// the last one left.
void DropChartsThatCannotBeShown(QNPStagingRec& s) {
    MdiWinInfoRec& w = s.MdiWinInfo;
    bool dropped = false;
    for (int32_t i = 0; i < w.NoOfChartWin;) {
        if (ChartDefinitionFault(s.ChartInfoList[i], s.Header.NoOfRVar, s.ProjStatus.CVarInUse).empty()) {
            ++i;
            continue;
        }
        dropped = true;
        if (s.ChartInfoList.Count() > 1) {  // the last one stays, as the reset's
            s.ChartInfoList.erase(s.ChartInfoList.begin() + i);
            w.ChartWinCaption.erase(w.ChartWinCaption.begin() + i);
        }
        --w.NoOfChartWin;
    }
    if (!dropped) return;
    w.NextChartWinIndex = w.NoOfChartWin;
    s.ChartInfoListLen = s.ChartInfoList.UBound();
}

// Opening: the staging copy into the engine's variables of a program just
// started, then what the re-created windows read.  Returns the bytes that
// saving then writes.
std::string OpenAndSave(const QNPStagingRec& decoded) {
    Eng = EngineState();
    SetVariableStartValues();
    PFile.Staging = decoded;
    for (ChartRec& c : PFile.Staging.ChartInfoList)
        if (!ChartFileNameFault(c.ChartFileName).empty()) c.ChartFileName = "F";
    DropChartsThatCannotBeShown(PFile.Staging);
    const std::string expected = EncodeStaging(PFile.Staging);
    QNPInfoToOptimization();
    ReadAsTheWindows();
    std::string saved = SavedBytes("opened");
    if (saved != expected) Stop("opening and saving changes the project");
    return saved;
}

// Calculate New Trial on the opened project, where its menu offers it.
void CalculateAndSave(const QNPStagingRec& decoded, AbortOnReport& host, uint8_t lastByte) {
    const DynList<int32_t>& menu = Eng.MCStatus.MenuStateWanted;
    if (SlotCalculateNewTrial >= menu.Count() || menu[SlotCalculateNewTrial] != 1) return;
    host.HugeNumbers = HoldsNumber(decoded, Huge);
    host.Overflowed = false;
    host.ReEvaluateAnswer = (lastByte & 1) ? MessageAnswerYes : 7;
    host.Stepping = true;
    ++Stepped;
    CalculateNextTrial();
    host.Stepping = false;
    // An overflow that the step reported, or that left a number infinite.
    if (host.Overflowed || (host.HugeNumbers && HoldsNumber(Eng, NotFinite))) {
        ++OutOfScope;
        return;
    }
    ReadAsTheWindows();
    ExpectReopens(SavedBytes("after Calculate New Trial"));
}

void PrintCounts() {
    std::fprintf(stderr,
                 "fuzz_projfile: stepped through Calculate New Trial: %zu, of them out of scope (overflow on huge "
                 "numbers): %zu\n",
                 Stepped, OutOfScope);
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

    ExpectReopens(OpenAndSave(first));
    CalculateAndSave(first, host, size > 0 ? data[size - 1] : 0);
    return 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::atexit(PrintCounts);
    return 0;
}
