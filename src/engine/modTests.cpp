#include "modTests.h"

#include <algorithm>
#include <cmath>

#include "EngineHost.h"
#include "QxError.h"
#include "QxText.h"
#include "modDeterminant.h"

namespace quendrix {

const std::string& CellGrid::TextMatrix(int32_t row, int32_t col) const {
    if (row < 0 || static_cast<size_t>(row) >= Text.size()) RaiseError(ErrSubscript);
    const auto& r = Text[static_cast<size_t>(row)];
    if (col < 0 || static_cast<size_t>(col) >= r.size()) RaiseError(ErrSubscript);
    return r[static_cast<size_t>(col)];
}

namespace {

// What a trial, a grid row or a list of values holds for one mixture slot.
enum class MixSlot { Value, NoValue, NotANumber };

// The mixture test over the slots of the mixture variables, in slot order:
// `read(s, x)` says what slot s holds and puts its value into x.  Every
// value is added, also after a violation; the sum is judged only when no
// component was out of range.  1 = violates, 0 = conforms.
template <class Read>
int32_t MixtureVerdict(Read read) {
    bool bad = false;
    double sum = 0.0;
    ForEachMixtureSlot(Eng.CVarInfoList, Eng.ProjStatus.NoOfCVarSlots, [&](int32_t s) {
        double x = 0.0;
        const MixSlot got = read(s, x);
        if (got == MixSlot::NoValue) return;
        if (got == MixSlot::NotANumber) {
            bad = true;
            return;
        }
        if (MixComponentOutside(x)) bad = true;
        sum = sum + x;
    });
    if (!bad) bad = MixSumMisses100(sum);
    return bad ? 1 : 0;
}

}  // namespace

bool MixComponentOutside(double x) { return !(x >= 0.0 && x <= 100.0); }

bool MixSumMisses100(double sum) { return std::fabs(sum - 100.0) > MixSumTolerance; }

bool MixRefStepOutside(double ref, double step) { return ref + 0.5 * step > 100.0 || ref - 0.5 * step < 0.0; }

bool MixtureSumMisses(double sum, int32_t n, double magnitude) {
    const double tolerance = 1e-12 + 1e-15 * (n + 1) * magnitude;
    return !(std::fabs(sum - 100.0) <= tolerance);
}

int32_t CheckTrialMixConstraint(const TrialRec& trial) {
    int32_t result = 0;
    Guard("CheckTrialMixConstraint", [&] {
        result = MixtureVerdict([&](int32_t s, double& x) {
            x = trial.CVarVal[s];
            return MixSlot::Value;
        });
    });
    return result;
}

int32_t CheckCurrSimMixConstraint() {
    int32_t result = 0;
    Guard("CheckCurrSimMixConstraint", [&] {
        for (int32_t i = 0; i <= Eng.CurrSimList.UBound(); ++i) {
            if (CheckTrialMixConstraint(Eng.CurrSimList[i]) == 1) {
                result = 1;
                return;
            }
        }
    });
    return result;
}

int32_t CheckFirstSimMixConstraint() {
    int32_t result = 0;
    Guard("CheckFirstSimMixConstraint", [&] {
        if (CheckCurrSimMixConstraint() == 1) {
            Host().QuendrixMessage(903, "");
            result = 1;
        }
    });
    return result;
}

int32_t CheckMsgTrialMixConstraint(const CellGrid& grid, int32_t row, int32_t firstCol) {
    int32_t result = 0;
    Guard("CheckMsgTrialMixConstraint", [&] {
        result = MixtureVerdict([&](int32_t s, double& x) {
            const std::string& text = grid.TextMatrix(row, firstCol + s);
            if (text == NoValueText) return MixSlot::NoValue;
            // A cell that holds no number cannot conform.
            return TextToNum(text, x) ? MixSlot::Value : MixSlot::NotANumber;
        });
    });
    return result;
}

int32_t CheckMsgTrialMixConstraint(const DynList<double>& slotValues) {
    int32_t result = 0;
    Guard("CheckMsgTrialMixConstraint", [&] {
        result = MixtureVerdict([&](int32_t s, double& x) {
            x = slotValues[s];
            return x == UndefinedValue ? MixSlot::NoValue : MixSlot::Value;
        });
    });
    return result;
}

int32_t CheckMsgMixConstraint(const CellGrid& grid, int32_t, int32_t) {
    int32_t result = 0;
    Guard("CheckMsgMixConstraint", [&] {
        for (int32_t i = 0; i <= Eng.SimplexDim; ++i)
            if (CheckMsgTrialMixConstraint(grid, grid.FixedRows + i, grid.FixedCols) == 1) result = 1;
    });
    return result;
}

int32_t CheckMsgMixConstraint(const std::vector<DynList<double>>& vertexSlotValues) {
    int32_t result = 0;
    Guard("CheckMsgMixConstraint", [&] {
        const DynList<DynList<double>> rows(vertexSlotValues);
        for (int32_t i = 0; i <= Eng.SimplexDim; ++i)
            if (CheckMsgTrialMixConstraint(rows[i]) == 1) result = 1;
    });
    return result;
}

bool AllCVarMixture() {
    bool result = false;
    Guard("AllCVarMixture", [&] {
        const bool all = AllCVarMixture(Eng.ProjStatus, Eng.CVarInfoList);
        // A definition beyond the marks is a slot without a mark.
        if (all && Eng.ProjStatus.CVarInUse.Count() < Eng.CVarInfoList.Count()) RaiseError(ErrSubscript);
        result = all;
    });
    return result;
}

bool AllCVarMixture(const ProjStatusRec& ps, const DynList<CVarRec>& cvars) {
    const int32_t slots = std::min(cvars.Count(), ps.CVarInUse.Count());
    for (int32_t s = 0; s < slots; ++s)
        if (ps.CVarInUse[s] == 1 && cvars[s].Mixture == 0) return false;
    return true;
}

void CheckTimesRetained() {
    Guard("CheckTimesRetained", [&] {
        const int32_t threshold =
            CLng(static_cast<double>(Eng.NoOfCVar) + static_cast<double>(Eng.AlgoInfo.ReEvSetting));
        Eng.ProjStatus.ReEvPending = 0;
        for (int32_t i = 0; i <= Eng.SimplexDim; ++i) {
            if (Eng.CurrSimList[i].TimesRet >= threshold) {
                Eng.ProjStatus.ReEvPending = -1;
                Eng.ProjStatus.ReEvIndex = i;
                Eng.CurrTrialInfo.Evaluated = 0;
                return;
            }
        }
    });
}

double OwnAverage(const DynList<double>& list) {
    double avg = 0.0;
    Guard("OwnAverage", [&] {
        double sum = 0.0;
        for (int32_t i = 0; i <= list.UBound(); ++i) sum = sum + list[i];
        avg = CheckedDiv(sum, static_cast<double>(list.UBound() + 1));
    });
    return avg;
}

namespace {

// A trial marked impossible holds the 0 stored for its "--": no measurement.
bool Measured(const TrialRec& t) { return t.Impossible == 0; }

// Response i of the measured trials of `trials` (at most `count` of them).
template <class List>
DynList<double> MeasuredValues(const List& trials, int32_t count, int32_t i) {
    DynList<double> values;
    for (int32_t r = 0; r < count; ++r)
        if (Measured(trials[r])) values.push_back(trials[r].RVarVal[i]);
    return values;
}

// The newest trial: the reevaluation trial while one is pending.
const TrialRec& NewestTrial() { return Eng.ProjStatus.ReEvPending != 0 ? Eng.ReEvTrial : Eng.EvTrial; }

// The responses of the newest trial outside its plausible band.  Every band
// is computed before a response is flagged, so that a failure of the
// arithmetic flags nothing.
std::vector<int32_t> ImplausibleResponses() {
    std::vector<int32_t> flagged;
    const int32_t H = Eng.MainDbaseList.UBound();
    const int32_t k = Eng.SimplexDim;
    const TrialRec& tested = NewestTrial();
    // A trial just marked impossible has no measured values to doubt.
    if (!Measured(tested)) return flagged;
    for (int32_t i = 0; i < Eng.NoOfRVar; ++i) {
        // The band comes from measurements only.  Without two earlier
        // ones there is no range, without a measured vertex no centre:
        // then nothing is doubted.
        const DynList<double> earlier = MeasuredValues(Eng.MainDbaseList, H, i);
        const DynList<double> vertices = MeasuredValues(Eng.CurrSimList, k + 1, i);
        if (earlier.Count() < 2 || vertices.Count() < 1) continue;
        const double lo = OwnMin(earlier);
        const double hi = OwnMax(earlier);
        const double centre = OwnAverage(vertices);
        const double upper = (hi - lo) * PlausibleBandWidth + centre;
        const double lower = centre - (hi - lo) * PlausibleBandWidth;
        const double value = tested.RVarVal[i];
        // A bound itself is plausible; a value that is no number is not.
        if (!(value <= upper && value >= lower)) flagged.push_back(i);
    }
    return flagged;
}

}  // namespace

void CheckRespReasonable() {
    Guard("CheckRespReasonable", [&] {
        Eng.RespUnreasonableMsgShown = 0;
        Eng.RVarUnreasonable.ReDim(Eng.NoOfRVar - 1);
        const std::vector<int32_t> flagged = ImplausibleResponses();
        const int32_t row = NewestTrial().TrackNo;
        for (int32_t i : flagged) {
            Eng.RVarUnreasonable[i] = 1;
            Eng.CurrTrialInfo.RespFlagged = 1;
            if (row != -1)  // a hidden trial has no row
                Host().ProjectChanged({.Kind = ProjectChangeKind::ResponseFlagged, .Row = row, .Index = i});
            Host().QuendrixMessage(9, "");
            Eng.RespUnreasonableMsgShown = -1;
        }
    });
}

void FindFlaggedResponses() {
    Guard("FindFlaggedResponses", [] {
        Eng.RVarUnreasonable.ReDim(Eng.NoOfRVar - 1);
        // Only trials entered after the first move are tested; before it the
        // mark may be left from an earlier run of the project.
        if (Eng.CurrTrialInfo.RespFlagged != 1 || Eng.ProjStatus.FirstReflectionDone != 1) return;
        for (const int32_t i : ImplausibleResponses()) Eng.RVarUnreasonable[i] = 1;
    });
}

void CheckCurrSimFailTrial() {
    Guard("CheckCurrSimFailTrial", [&] {
        Eng.FailTrialMsgShown = 0;
        int32_t count = 0;
        for (int32_t j = 0; j <= Eng.SimplexDim; ++j) {
            const TrialRec& v = Eng.CurrSimList[j];
            if (v.Impossible == 1 || !(v.CurrMemb > 0.0)) ++count;
        }
        if (count > 1) {
            Host().QuendrixMessage(14, "");
            Eng.FailTrialMsgShown = -1;
        }
    });
}

void CheckObjReached() {
    Guard("CheckObjReached", [&] {
        Eng.ObjReachedMsgShown = 0;
        if (Eng.ProjStatus.FirstReflectionDone == 0) {
            std::vector<std::string> labels;
            for (int32_t j = 0; j <= Eng.SimplexDim; ++j)
                if (Eng.CurrSimList[j].CurrMemb >= ObjectiveMemb) labels.push_back(Eng.CurrSimList[j].TrialNo.Trimmed());
            const size_t c = labels.size();
            if (c > 0) {
                std::string text;
                for (size_t n = 1; n <= c; ++n) {
                    text += labels[n - 1];
                    text += n == c ? "." : (n == c - 1 ? " and " : ", ");
                }
                Host().QuendrixMessage(15, text);
                Eng.ObjReachedMsgShown = -1;
            }
        } else if (Eng.ProjStatus.FirstReflectionDone == 1) {
            const TrialRec& t = Eng.ProjStatus.ReEvPending != 0 ? Eng.ReEvTrial : Eng.EvTrial;
            if (t.CurrMemb >= ObjectiveMemb) {
                Host().QuendrixMessage(15, t.TrialNo.Trimmed() + ".");
                Eng.ObjReachedMsgShown = -1;
            }
        }
    });
}

}  // namespace quendrix
