// Moves that do not come out of an accepted step: the first move from the
// evaluated first simplex, restarts from the current simplex after a change
// by hand, the restart from a trial the user defined in place of the proposed
// one; and the mixture trap, which steps over proposed trials that break the
// mixture constraint without showing them.
#pragma once
#include <cstdint>

namespace quendrix {

inline constexpr int32_t MaxHiddenSteps = 100;

// First move: numbers the next trial, sorts all vertices, proposes the reflection.
void CalcFirstReflection();
// Restart from the current simplex as it stands; the pending proposal's
// label and row are reused when it has no responses.
void CalcRestartReflection();
// Settles what is pending, restarts, runs the trap, stores and shows the new
// proposal and sets the menu state of a newly calculated trial.  All or
// nothing (AllOrNothingStep): a restart whose numbers overflow or leave the
// limit changes nothing and says so (NumberLimitStepMessage).
void RestartCurrentSimplex();
// The user's evaluated trial replaces the last vertex; then a first move and the trap.
void CalcUserDefRestartReflection();
// The last vertex := EvTrial, with the in-simplex marks moved.
void EvTrialToCurrSimListW();
// Hidden steps past proposed trials that break the mixture constraint (at most 100).
void TrapTrialMixConstraintViolation();
// Marks EvTrial impossible and takes a step without numbering.
void CalcHiddenImpossReflection();

// Before the simplex is restarted or replaced by hand, settles what Calculate
// New Trial would otherwise settle later on a simplex that no longer fits:
// an evaluated reevaluation trial is put back into the simplex, an
// unevaluated one is dropped (its row goes to the next ordinary label); an
// evaluated user-defined restart trial enters the last vertex position.  Both
// pending flags are cleared.  Rows that this puts into the simplex are added
// to ChangeSimInfo.OldSimTrackNoList so that a hand change under way clears
// their marks with the other old vertices.
void SettlePendingBeforeSimplexChange();

}  // namespace quendrix
