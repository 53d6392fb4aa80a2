// The list of current-trial windows.
#include "TrialEvalEntry.h"

namespace quendrix {

void CreateCurrTrialWin() {}
void CreateCurrTrialWinForFileLoad() {}
void RemoveCurrTrialWin(int32_t&) {}
void UpdateCurrTrialWinData() {}
void UpdateAllCurrTrialWinData() { UpdateCurrTrialWinData(); }

}  // namespace quendrix
