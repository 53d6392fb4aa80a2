// The simplex step: candidates (reflection, contractions, expansion), the
// decision rules, the order of the vertices, times retained, the proposed
// trial, rounding, the mixture fill and the numbering of new trials.
#pragma once
#include <cstdint>
#include <string>

#include "EngineState.h"

namespace quendrix {

// One step: takes the evaluated proposed trial back, decides, numbers the next
// trial (unless hidden is 1), accepts and re-sorts, computes new candidates,
// proposes the next trial.
void CalcReflection(int32_t hidden);

// Centroid and the four candidates.
void CalcNewTrials();
void CalcSumr();
void CalcPstd();
void CalcPminW();
void CalcR();
void CalcCw();
void CalcCr();
void CalcE();

// Accepts the candidate of `kind` (TrialTypeCode 0..3) into the simplex.
void SwichWasteTrial(int32_t kind);

void SortFirstSimplex();        // vertices 0 .. k
void SortRemainingVertices();   // vertices 0 .. k - 1
void SortSimplexVertices(int32_t lo, int32_t hi);
void SwapVertices(int32_t i, int32_t j);

// Counts a retained move for the vertices.
void TimesRetUpdate();

// EvTrial := the candidate of the state, prepared for the user.
void GetEvTrial();
// The candidate of the state := the evaluated EvTrial.
void PutEvTrial();

// Rounds a trial's control values to each variable's decimals; in a mixture
// project the fill value is then formed again from the rounded values.
void RoundTrial(TrialRec& trial);
void RoundCurrentSimplex();
// The fill variable's value for the trial: 100 minus the other mixture values.
double GetTrialMixFill(const TrialRec& trial);

// The candidate record selected by a TrialTypeCode 0..3; nullptr for any other value.
TrialRec* CandidateOfType(int32_t type);

// LastNumTrialNo read as a number into `last`; false when it is none.
bool ReadLastOrdinaryTrialNumber(double& last);
// The label of the next ordinary trial: LastNumTrialNo as a whole number, plus 1.
// Raises on a label that is no whole number, and where no number is left
// (modCounters).
std::string NextOrdinaryTrialNo();

// Numbers the next trial: LastTrackNo + 1, the label after LastNumTrialNo,
// the newest-trial flags cleared.  Raises on a label that is no whole number,
// and where no row or number is left; callers run it inside their own guard.
void NumberNewTrial();

}  // namespace quendrix
