// What the other parts of the program call of simplex editing: the Change
// Simplex to Use dialog (a plain change of the current simplex) and the
// restart from the chosen trials.  Nothing else of this folder is included
// from outside it.
#pragma once
#include <cstdint>

class QWidget;

namespace quendrix {

// The program-wide counts of simplex editing, set by the change dialog's Load.
struct SimplexEditStateRec {
    int32_t NoOfSimTrialsToSelect = 0;  // n: the trials of the new simplex
    int32_t ChangeSimNoOfCVarCols = 0;  // control-variable columns of both grids
};
extern SimplexEditStateRec Sed;

// Edit > Change Current Simplex: the change dialog, loaded afresh, shown modally.
void ShowChangeCurrSimplexDialog(QWidget* mainWindow);
// The Remove sequence's first step: "Select Control Variables to Remove",
// loaded afresh and shown modally; its OK runs the change step and commits.
void ShowSelectCVarDelDialog(QWidget* mainWindow);
// Edit > Add Control Variable: the change dialog in its Add form, then the
// Add Control Variable dialog, both modal (unless the user re-chooses the
// trials from the second, which then stays open modeless).
void RunAddCVarSequence(QWidget* mainWindow);
// The chosen trials become the current simplex, the engine restarts from it,
// and the in-simplex marks move.  Needs no dialog.
void NewTrialRestart();

}  // namespace quendrix
