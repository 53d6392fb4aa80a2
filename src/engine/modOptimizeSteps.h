// The optimization's steps as the Optimize commands and the response dialogs
// run them: a calculated first simplex proposed, Calculate New Trial's
// decisions, and an evaluated trial stored.  The menu handlers and dialogs
// call these inside their own guards (a failure is reported under the
// command's or button's name); the engine's tests call them directly.
//
// Each runs as an AllOrNothingStep (modStepUndo): when its arithmetic
// overflows, or would take a number beyond NumberLimit, it changes nothing,
// tells the windows nothing and shows NumberLimitStepMessage; it then
// returns false.
// Called inside a dialog's own step, it joins that step.
#pragma once
#include <string>

#include "EngineState.h"

namespace quendrix {

// The answer Yes of a message box that asks.
inline constexpr int32_t MessageAnswerYes = 6;

// Initialize Optimization for a calculated first simplex: the simplex is
// calculated and becomes the current one.  A mixture simplex that breaks the
// constraint (message 903), one that rounding to the variables' decimals
// leaves degenerated (message 908) or close to it when the user does not go
// on (message 909), and one whose numbers leave the limit, is undone, so the
// running optimization stays as it was, and false is returned.
bool ProposeFirstSimplex();

// Calculate New Trial, step 2: the newest row's responses flagged by the
// plausibility test lose their mark (the windows colour them back).
void UncolourFlaggedResponses();
// Step 3: a pending reevaluation is settled: an evaluated one goes into the
// simplex; otherwise message 6 asks whether to run it.  False when the
// command ends here (the reevaluation trial is now the proposed trial).
bool SettlePendingReEvaluation();
// Step 4: the next trial proposed (the first move, the restart put off after
// an added control variable, a user-defined restart or an ordinary step) and
// stored, with its menu state and status text 9.
void ProposeNextTrial();
// Calculate New Trial: the reevaluation rule, then steps 2 to 4; an add
// sequence ends here.  Refused at once, with the message that says why,
// when the trial database or the trial numbers have no room for a trial.
bool CalculateNextTrial();

// Enter Response's OK once the dialog has put the responses into EvTrial
// and its membership is calculated: the trial's database row written, the
// trial marked evaluated, its responses tested for plausibility (each
// flagged one announced, then message 9) and the objective tested (message
// 15); then the windows are told, with menu state MCTrialEvaluated and
// status text 8.
bool StoreEvaluatedTrial();
// The same for the reevaluation trial (ReEvTrial), its mean responses and
// membership calculated; menu state MCTrialReEvaluated.
bool StoreEvaluatedReEvTrial();
// The first simplex dialog's OK once the vertices' responses and memberships
// are in the current simplex: their rows written, the first simplex marked
// evaluated, the failed-trial and objective tests (messages 14 and 15); then
// the windows are told, with menu state MCFirstSimplexEvaluated and status
// text 8.
bool StoreEvaluatedFirstSimplex();

}  // namespace quendrix
