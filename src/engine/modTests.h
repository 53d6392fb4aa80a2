// Tests around each step: the mixture constraint of a trial, of the current
// simplex and of rows typed into a grid; the reevaluation rule; and the checks
// of freshly entered responses (plausibility, failed first simplex, objective
// reached).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "DynList.h"
#include "EngineState.h"

namespace quendrix {

// The cell texts of a grid as the tests read them: its fixed rows and columns
// and the text at (row, column), fixed cells included.  The dialogs copy their
// grid into one of these so that the engine needs no widget.
struct CellGrid {
    int32_t FixedRows = 0;
    int32_t FixedCols = 0;
    std::vector<std::vector<std::string>> Text;  // [row][column]
    // The text of one cell; a cell outside the grid raises "Subscript out of range".
    const std::string& TextMatrix(int32_t row, int32_t col) const;
};

inline constexpr double MixSumTolerance = 1e-13;
inline constexpr double PlausibleBandWidth = 3.0;
inline constexpr double ObjectiveMemb = 1.0;

// Calls `visit(slot)` for each slot below `below` that `info` marks as a
// mixture variable, in slot order: the walk every mixture sum takes.
template <class Visit>
void ForEachMixtureSlot(const DynList<CVarRec>& info, int32_t below, Visit visit) {
    for (int32_t slot = 0; slot < below; ++slot)
        if (info[slot].Mixture == 1) visit(slot);
}

// One mixture component outside 0 to 100 (or no number at all).
bool MixComponentOutside(double x);
// A mixture sum of values just formed or typed misses 100.
bool MixSumMisses100(double sum);
// A mixture variable's reference value lies less than half its step size
// within 0 to 100: the first simplex around it would leave the mixture's region.
bool MixRefStepOutside(double ref, double step);
// A mixture sum of `n` values of magnitudes summing to `magnitude` (100 at
// least) that a project file stores misses 100.  Looser than
// MixSumMisses100: the fill was rounded to 12 decimals when it was stored,
// and each of the n additions may be off by a few units in the last place
// of the magnitudes.
bool MixtureSumMisses(double sum, int32_t n, double magnitude);

// --- mixture tests: 1 = violates the constraint, 0 = conforms ---
int32_t CheckTrialMixConstraint(const TrialRec& trial);
int32_t CheckCurrSimMixConstraint();
// As CheckCurrSimMixConstraint, showing message 903 on a violation.
int32_t CheckFirstSimMixConstraint();
// The values typed in one grid row; the cell of slot s is at column firstCol + s.
// A cell that is not a number violates the constraint; "--" is skipped.
int32_t CheckMsgTrialMixConstraint(const CellGrid& grid, int32_t row, int32_t firstCol);
// The same on values held by slot; UndefinedValue is a value not given and is skipped.
int32_t CheckMsgTrialMixConstraint(const DynList<double>& slotValues);
// The k + 1 vertex rows below the fixed rows of a first-simplex grid; every row is tested.
int32_t CheckMsgMixConstraint(const CellGrid& grid, int32_t unused1 = 0, int32_t unused2 = 0);
// The same on the vertices' values held by slot, one list per vertex.
int32_t CheckMsgMixConstraint(const std::vector<DynList<double>>& vertexSlotValues);
// True when every control variable in use is a mixture variable.
bool AllCVarMixture();
// The same of the slots `ps` marks and the definitions `cvars`, as far as both reach.
bool AllCVarMixture(const ProjStatusRec& ps, const DynList<CVarRec>& cvars);

// --- reevaluation rule ---
void CheckTimesRetained();

// --- responses just entered ---
double OwnAverage(const DynList<double>& list);
// Flags each response of the trial just entered (the reevaluation trial while
// one is pending) that lies outside centre -/+ 3 x range: the range of the
// earlier rows' values, the centre the average of the vertices', both over
// measured trials only (none marked impossible).  A response with fewer than
// two measured earlier values or no measured vertex, and a trial marked
// impossible, are not tested.
void CheckRespReasonable();
// The flags of CheckRespReasonable found again from the stored trials, as
// an open needs them (they are not stored): the newest trial's responses
// outside their band while the project marks them flagged after the first
// move; none otherwise.
void FindFlaggedResponses();
void CheckCurrSimFailTrial();
void CheckObjReached();

}  // namespace quendrix
