// Reevaluation of a vertex that has been retained for many steps: the vertex
// is measured again as a trial of its own, labelled after the vertex, its
// responses are averaged with earlier measurements of the same point, and the
// result takes the vertex's place in the simplex.  The rule that flags the
// vertex (CheckTimesRetained) is in modTests.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "EngineState.h"
#include "QxText.h"

namespace quendrix {

// GetReEvTrial, DetReEvTrialNo, ReflectReEvTrial, then the store (mode 101).
void ReEvaluate();
// ReEvTrial := the flagged vertex with its trial flags cleared.
void GetReEvTrial();
// Finds the earlier evaluations of the point (EarlierEvaluations of the rows
// before the newest) and sets their number and the label ReEvInfo.ReEvTrialNo.
void DetReEvTrialNo();
// Makes ReEvTrial the newest trial of the project.
void ReflectReEvTrial();
// Each response of ReEvTrial := its mean with the ReEvTrialsBack newest earlier evaluations.
void CalcReEvMeanResponse();
// The evaluated reevaluation trial takes the flagged vertex's slot (no re-sort).
void PutReEvTrialToCurrSim();

// The base of a label: the part before its first "RE" (any case), or the
// whole label; the label is taken without leading and trailing blanks.
std::string ReEvLabelBase(std::string_view label);
// Whether a trial labelled `label` is an evaluation of the point whose base
// is `base` (a base: no "RE" in it): the label's base is `base`.
bool IsEvaluationOf(std::string_view label, std::string_view base);
// The rows before row `end` that are evaluations of the point of base
// `base` (IsEvaluationOf): the earlier evaluations that a reevaluation of a
// trial of that base finds.
std::vector<int32_t> EarlierEvaluations(const DynList<TrialRec>& rows, std::string_view base, int32_t end);
// The trial number that `label` holds: an ordinary trial's label read as a
// number, as the number of the last trial is read; a reevaluation's
// ("7RE2", `reEvaluation` true) the number of its base, the trial it
// measures again.  False when it holds none.  Digits padded with blanks,
// as the program numbers trials, are read here at once (it is asked of every
// row), eight blanks at a time; any other label by OtherTrialLabelNumber.
bool OtherTrialLabelNumber(std::string_view label, double& number, bool& reEvaluation);
inline bool TrialLabelNumber(std::string_view label, double& number, bool& reEvaluation) {
    const size_t size = label.size();
    size_t i = 0;
    int64_t n = 0;
    while (i < size && i < 15 && static_cast<unsigned char>(label[i] - '0') < 10) n = n * 10 + (label[i++] - '0');
    if (i == 0 || !OnlyBlanksFrom(label, i)) return OtherTrialLabelNumber(label, number, reEvaluation);
    number = static_cast<double>(n);
    reEvaluation = false;
    return true;
}

}  // namespace quendrix
