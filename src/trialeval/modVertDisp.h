// What the two Enter Response dialogs share.  Their grids: one data row
// under two header rows (names, units) and one header column (the trial's
// label); the control grid shows one column per control-variable slot in use,
// in slot order, the response grid one column per response variable.  And
// the end of their OK, once the trial is stored.
#pragma once
#include <QColor>
#include <QString>
#include <cstdint>
#include <vector>

#include "EngineState.h"

namespace quendrix {

class QxFlexGrid;
class QxModalDialog;

// The data row of both grids.
inline constexpr int32_t VertDispDataRow = 2;
// Light yellow: cells the user cannot change.
inline const QColor VertDispReadOnlyBack(255, 255, 192);
// Light cyan: a response that the plausibility test flagged.
inline const QColor VertDispFlaggedBack(128, 255, 255);

// The control-variable colSlots in use (ProjStatus.CVarInUse = 1), in slot
// order: entry c - 1 is the slot shown in column c.
std::vector<int32_t> SlotsInUse();
// Rows, columns, colours of the header cells and of the area beyond the cells.
void ShapeVertDispGrid(QxFlexGrid& grid, int32_t vars, const QColor& back);
// The control grid of `trial`: names, units, the label without blanks and
// each setting as the system writes the number (not rounded).
void LoadVertDispCVarGrid(QxFlexGrid& grid, const TrialRec& trial, const std::vector<int32_t>& colSlots);
// The response grid of `trial` under `label`: "--" in every cell of an
// evaluated impossible trial, the stored responses of an evaluated trial, and
// the cell colours of the last plausibility test.  With `walkColouredCells`
// each cell is made the current cell as it is coloured, so the last response
// cell ends current; otherwise the current cell is left alone.
void LoadVertDispRVarGrid(QxFlexGrid& grid, const TrialRec& trial, const QString& label, bool walkColouredCells);
// The response cells of the data row at OK.  The first empty cell shows
// `emptyMessage`; a cell that is neither a number nor (when `noValueAllowed`)
// "--" shows message 13, a number beyond the number limit the limit's
// message; a row that mixes "--" with numbers shows `emptyMessage`.  1 when
// the row passes, else 0.
int32_t CheckVertDispResponseRow(const QxFlexGrid& grid, int32_t emptyMessage, bool noValueAllowed);
// True when the cell reads "--", the mark of an impossible trial.
bool IsNoValueCell(const QString& text);
// The number in a cell that has passed the checks ("Type mismatch" otherwise).
double VertDispCellValue(const QxFlexGrid& grid, int32_t col);
// A key typed on a grid that is only shown: Ctrl+C copies; Ctrl+X and Ctrl+V
// beep and are dropped; any other key is left as it is.
void ReadOnlyGridKeyPress(int16_t& keyAscii);
// The end of OK once the trial is stored: the dialog is unloaded and the
// main window comes to the front when a test showed its message.
void FinishEnterResponse(QxModalDialog& dialog);

}  // namespace quendrix
