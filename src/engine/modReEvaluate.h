// Reevaluation of a vertex that has been retained for many steps: the vertex
// is measured again as a trial of its own, labelled after the vertex, its
// responses are averaged with earlier measurements of the same point, and the
// result takes the vertex's place in the simplex.  The rule that flags the
// vertex (CheckTimesRetained) is in modTests.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace quendrix {

// GetReEvTrial, DetReEvTrialNo, ReflectReEvTrial, then the store (mode 101).
void ReEvaluate();
// ReEvTrial := the flagged vertex with its trial flags cleared.
void GetReEvTrial();
// Finds the earlier evaluations of the point and sets the label ReEvInfo.ReEvTrialNo.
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

}  // namespace quendrix
