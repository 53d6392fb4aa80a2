// Helpers shared by the grids of the simplex-editing dialogs.
#pragma once
#include <cstdint>

namespace quendrix {

class QxFlexGrid;

// The two header rows of a trial grid: "Trial No", the name and unit of each
// control variable in use from `firstCVar` up to `firstRVar`, of each
// response from `firstRVar`, and the two membership columns.
void LoadTrialGridHeaders(QxFlexGrid& g, int32_t firstCVar, int32_t firstRVar, int32_t usedMemb, int32_t currMemb);

}  // namespace quendrix
