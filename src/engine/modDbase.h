// The trial store (MainDbaseList): every trial of the optimization, one row
// per trial; each change is announced to the windows.
#pragma once
#include <cstdint>

#include "EngineState.h"

namespace quendrix {

// Stores what `mode` (TrialInfoMode) reports, announces the changed rows,
// then refreshes the trial count.
void TrialInfoToDbases(int32_t mode);
// The trial in row outRow leaves the simplex, the one in row inRow enters it (-1 = none).
void UpdateTrialsInsimplex(int32_t outRow, int32_t inRow);
// TimesRet of a row (-1 = none) := timesRet, in the store, and announced.
void TimesRetDbasesUpdate(int32_t row, int32_t timesRet);
// True unless a control variable in use has no value in that row.
bool TrialComplete(int32_t row);

// Steps of the above, exposed for the windows' own reloads and for tests.
void FirstSimToDbase();
void FirstSimFirstInfoToDbase();
void FirstSimEvaluatedToDbase(bool evaluated);
void CurrSimToDbase();
void UpdateDbaseListLen();
void CurrTrialToDbase();
void CurrReEvTrialToDbase();
void CurrTrialUseToDbase(int32_t outRow, int32_t inRow);
void UpdateDbaseTimesRet(int32_t row, int32_t timesRet);

}  // namespace quendrix
