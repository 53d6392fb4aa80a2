// The rules of a valid project, which tie the fields of a project file
// together.  Open checks them on the staging copy before anything changes,
// Save on the engine's variables before anything is written: what Save
// writes, open accepts.
#pragma once
#include <cstdint>

#include "QNPCodec.h"

namespace quendrix {

// The rules of a valid project, which every file read and every state saved
// must keep: every number finite; the phase flags; the counts of control
// variables, slots, responses, comments, windows and trials against the
// lists they count; the simplex dimension against the variables; the
// decimals, the simplex method and the reevaluation setting as the project
// dialog gives them; the indices of the fill variable, of the vertex to be
// reevaluated, of the vertices' and the trials' rows, of the comments and of
// the earlier evaluations of a reevaluation; every trial's lists against the
// slots and responses; the proposed trial, a pending reevaluation trial and
// the candidates as the next step takes them; how often a trial was
// retained; the last trial number the next one follows; the chart files;
// and the menu's Calculate New Trial against the phase.  Raises
// QNPFormatError naming the first rule broken.
void CheckStagedProject(const QNPStagingRec& s);
// The same rules on the engine's variables as a save writes them, under the
// header `header`: a save checks them before it writes anything.
void CheckProjectToSave(const EngineState& e, const QNPHeaderRec& header);
// The rules on what the chart code sets while a save is under way (the
// chart files' names): a save checks them again once it has named them.
void CheckChartFilesToSave(const EngineState& e);

// The slot of Optimize > Calculate New Trial in the menu states.
inline constexpr int32_t QNPCalculateNewTrialSlot = 24;

}  // namespace quendrix
