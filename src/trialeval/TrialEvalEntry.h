// What the other parts of the program call of trial evaluation: the
// current-trial windows and their refresh.
#pragma once
#include <cstdint>

namespace quendrix {

// Opens a new current-trial window in the next free slot and writes its report.
void CreateCurrTrialWin();
// Re-creates MdiWinInfo.NoOfCurrTrialWin windows with their stored captions.
void CreateCurrTrialWinForFileLoad();
// Takes the window of slot `index` out of the list and renumbers the rest.
void RemoveCurrTrialWin(int32_t& index);
// Rewrites the report of every open current-trial window.
void UpdateCurrTrialWinData();
// The same refresh, under the name the window-list callers use.
void UpdateAllCurrTrialWinData();

}  // namespace quendrix
