// The checks the two first-simplex dialogs make on a grid of typed settings:
// trial i in row FixedRows + i, control variable j in column FixedCols + j.
#pragma once
#include <cstdint>

#include "modTests.h"

namespace quendrix {

class QxFlexGrid;

// The grid's texts as the engine's tests read them.
CellGrid GridTexts(const QxFlexGrid& grid);
// Every setting cell, trial by trial and within a trial variable by
// variable, must hold a number within the number limit: the first empty cell
// shows message 12, the first cell that is no number message 13, the first
// number beyond the limit the limit's message (the first offending cell decides).
bool AllSettingCellsNumbers(const QxFlexGrid& grid);
// Every setting cell := OwnRound(its number, the variable's Decimals), written back as text.
void RoundSettingCells(QxFlexGrid& grid);
// The degeneracy of the typed simplex (the fill variable left out): message 3
// when it is close to degenerating, 2 when degenerated.  True when the user
// answers Yes (re-enter); false otherwise and when no message was shown.
bool AskReenterDegenerateSimplex(const QxFlexGrid& grid);
// The mixture constraint of every trial row (fill variable included): 1
// after message 904 when a row breaks it, else 0.
int32_t CheckSettingRowsMixture(const QxFlexGrid& grid);
// The number in a setting cell (the cells have passed AllSettingCellsNumbers).
double SettingValue(const QxFlexGrid& grid, int32_t trial, int32_t var);

}  // namespace quendrix
