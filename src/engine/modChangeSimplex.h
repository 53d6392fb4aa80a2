// Changes of the simplex by hand (Change Current Simplex, Add and Remove
// Control Variable): the default replacement of the last vertex, copying the
// chosen trials into the simplex and moving the in-simplex marks.  The chosen
// rows come from ChangeSimInfo.
#pragma once
#include <cstdint>

namespace quendrix {

// The newest row that is neither impossible nor a vertex; 0 when there is none.
int32_t GetLastTrialTrackNo();
// The rows ChangeSimInfo.SelSimTrackNoList(0 .. n - 1) become the current
// simplex (re-dimensioned to n vertices during an add or remove sequence).
void PutChangedSimplexToCurrSimList(int32_t n);
// Clears the marks of the old vertex rows and sets those of the new ones, in
// the store and in every database window.
void UpdateTrialsInUseInfo();

// Every vertex that has a database row becomes a fresh copy of that row (with
// its in-simplex flag set), so a vertex copied before its responses were
// entered carries them.  A hidden vertex (no row) stays as it is.
void RecopyVerticesFromDbase();

}  // namespace quendrix
