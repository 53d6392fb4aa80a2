/*
 * Turns a flagged simplex vertex into a reevaluation trial and later puts it back, working on the
 * shared engine state `Eng`. ReEvaluate runs its parts in a fixed order: GetReEvTrial copies the
 * vertex, DetReEvTrialNo reads that copy's label, and ReflectReEvTrial uses the label it builds.
 * After responses are entered, CalcReEvMeanResponse reads the rows that DetReEvTrialNo found, and
 * PutReEvTrialToCurrSim writes the result into the vertex's slot. The label helpers split labels
 * such as "7RE2" into the base "7" and the "RE" suffix.
 */
#include "modReEvaluate.h"

#include "EngineState.h"
#include "QxError.h"
#include "QxText.h"
#include "modCounters.h"
#include "modDbase.h"
#include "modRounding.h"

namespace quendrix {

namespace {

// Only the space character counts as a blank here, not tabs.
std::string_view Trimmed(std::string_view s) {
    size_t a = 0, b = s.size();
    while (a < b && s[a] == ' ') ++a;
    while (b > a && s[b - 1] == ' ') --b;
    return s.substr(a, b - a);
}

// ReEvLabelBase without a copy: it is asked of every row.
std::string_view BaseOf(std::string_view label) {
    const std::string_view s = Trimmed(label);
    // The first "RE" in any case ends the base: "  7RE2 " gives "7", and "12" has none and stays
    // whole.
    for (size_t i = 0; i + 1 < s.size(); ++i)
        if ((s[i] == 'R' || s[i] == 'r') && (s[i + 1] == 'E' || s[i + 1] == 'e')) return s.substr(0, i);
    return s;
}

}  // namespace

std::string ReEvLabelBase(std::string_view label) { return std::string(BaseOf(label)); }

// The label, its blanks aside, is the base alone or the base and "RE"
// (BaseOf of it is the base).  Asked of every row, it decides most at their
// first character.
bool IsEvaluationOf(std::string_view label, std::string_view base) {
    size_t a = 0;
    while (a < label.size() && label[a] == ' ') ++a;
    // The base must match right after the leading blanks. `a` never exceeds the size, so the
    // subtraction cannot wrap.
    if (label.size() - a < base.size() || label.compare(a, base.size(), base) != 0) return false;
    const size_t rest = a + base.size();
    // Two characters must follow the base before they are read: "7RE1" with base "7" matches here,
    // while "17" with base "1" fails at the next line.
    if (rest + 1 < label.size() && (label[rest] == 'R' || label[rest] == 'r') &&
        (label[rest + 1] == 'E' || label[rest + 1] == 'e'))
        return true;
    return OnlyBlanksFrom(label, rest);
}

std::vector<int32_t> EarlierEvaluations(const DynList<TrialRec>& rows, std::string_view base, int32_t end) {
    std::vector<int32_t> found;
    // The result is ascending row indices, at most `end` of them.
    for (int32_t r = 0; r < end && r < rows.Count(); ++r)
        if (IsEvaluationOf(rows[r].TrialNo.Text(), base)) found.push_back(r);
    return found;
}

bool OtherTrialLabelNumber(std::string_view label, double& number, bool& reEvaluation) {
    const std::string_view s = Trimmed(label);
    const std::string_view base = BaseOf(s);
    // True exactly when BaseOf cut off an "RE" suffix: "7RE2" gives 7 and true.
    reEvaluation = base.size() != s.size();
    return TextToNum(base, '.', number);
}

void ReEvaluate() {
    Guard("ReEvaluate", [] {
        GetReEvTrial();
        DetReEvTrialNo();
        ReflectReEvTrial();
        TrialInfoToDbases(TiReEvTrial);
    });
}

void GetReEvTrial() {
    Guard("GetReEvTrial", [] {
        // A copy of the vertex at ReEvIndex. Its trial flags are cleared so that it counts as
        // neither evaluated nor in the simplex.
        Eng.ReEvTrial = Eng.CurrSimList[Eng.ProjStatus.ReEvIndex];
        TrialRec& t = Eng.ReEvTrial;
        t.Evaluated = 0;
        t.InSimplex = 0;
        t.Charted = 0;
        t.CommentIndex = -1;
        t.TimesRet = 0;
    });
}

void DetReEvTrialNo() {
    Guard("DetReEvTrialNo", [] {
        ReEvInfoRec& info = Eng.ReEvInfo;
        const std::string base = ReEvLabelBase(Eng.ReEvTrial.TrialNo.Text());
        // The newest row is not searched.  Found or not, the number is this
        // point's: none left from another's reevaluation.
        const std::vector<int32_t> found = EarlierEvaluations(Eng.MainDbaseList, base, Eng.MainDbaseList.UBound());
        // Labels are base, "RE" and the count: two earlier evaluations of base "7" give "7RE2".
        if (!found.empty()) info.ReEvFoundTrackNo = DynList<int32_t>(found);
        info.NoOfReEvFound = static_cast<int32_t>(found.size());
        info.ReEvTrialNo = base + "RE" + IntToText(info.NoOfReEvFound);
    });
}

void ReflectReEvTrial() {
    Guard("ReflectReEvTrial", [] {
        CurrTrialInfoRec& ct = Eng.CurrTrialInfo;
        // A fresh row number, taken from the trial-row counter. The label stays the "RE" label
        // rather than a new ordinary number.
        ct.LastTrackNo = RaisedCounter(Counter::TrialRow, ct.LastTrackNo);
        ct.LastTrialNo = Eng.ReEvInfo.ReEvTrialNo;
        ct.Evaluated = 0;
        ct.Charted = 0;
        ct.NoTimesRetUpdate = 0;
        ct.RespFlagged = 0;
        TrialRec& t = Eng.ReEvTrial;
        t.Evaluated = 0;
        t.InSimplex = 0;
        t.Charted = 0;
        t.TrackNo = ct.LastTrackNo;
        t.CommentIndex = -1;
        t.TrialNo = ct.LastTrialNo;
        t.TimesRet = 0;
        t.UsedMemb = 0.0;
        t.CurrMemb = 0.0;
        // Responses are zeroed until the user enters the new measurement.
        for (double& v : t.RVarVal) v = 0.0;
        // The point is measured again: an earlier impossible mark must not
        // keep the new responses out of the membership.
        t.Impossible = 0;
    });
}

void CalcReEvMeanResponse() {
    Guard("CalcReEvMeanResponse", [] {
        const int32_t n = Eng.ReEvInfo.NoOfReEvFound;
        const int32_t b = Eng.ReEvInfo.ReEvTrialsBack;
        // With no trials back to average, the entered responses stay as they are.
        if (b <= 0) return;
        DynList<double> sum(static_cast<size_t>(Eng.NoOfRVar > 0 ? Eng.NoOfRVar : 0), 0.0);
        for (int32_t i = 0; i <= b - 1; ++i) {
            // Takes the b newest found rows, from index n-1 downward, so b must not exceed
            // NoOfReEvFound. Example: b=2 with entered 10 and earlier 8 and 12 gives (10+8+12)/3 =
            // 10.
            const int32_t found = CLng(static_cast<double>(n) - 1.0 - static_cast<double>(i));
            const TrialRec& row = Eng.MainDbaseList[Eng.ReEvInfo.ReEvFoundTrackNo[found]];
            for (int32_t j = 0; j < Eng.NoOfRVar; ++j) sum[j] = row.RVarVal[j] + sum[j];
        }
        for (int32_t j = 0; j < Eng.NoOfRVar; ++j)
            Eng.ReEvTrial.RVarVal[j] = CheckNumberLimit((Eng.ReEvTrial.RVarVal[j] + sum[j]) / (b + 1));
    });
}

void PutReEvTrialToCurrSim() {
    Guard("PutReEvTrialToCurrSim", [] {
        Eng.ReEvTrial.InSimplex = 1;
        TrialRec& vertex = Eng.CurrSimList[Eng.ProjStatus.ReEvIndex];
        // The old row is saved before the copy overwrites TrackNo, so that UpdateTrialsInsimplex
        // can move the in-simplex mark from the old row to the new one.
        const int32_t outRow = vertex.TrackNo;
        const int32_t inRow = Eng.ReEvTrial.TrackNo;
        vertex = Eng.ReEvTrial;
        UpdateTrialsInsimplex(outRow, inRow);
    });
}

}  // namespace quendrix
