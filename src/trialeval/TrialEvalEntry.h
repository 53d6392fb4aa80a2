// What the other parts of the program call of trial evaluation: the
// current-trial windows and their refresh.
#pragma once
#include <cstdint>

class QWidget;

namespace quendrix {

// Opens a new current-trial window in the next free slot and writes its report.
void CreateCurrTrialWin();
// Re-creates MdiWinInfo.NoOfCurrTrialWin windows with their stored captions.
void CreateCurrTrialWinForFileLoad();
// Takes the window of slot `index` out of the list and renumbers the rest.
void RemoveCurrTrialWin(int32_t& index);
// Rewrites the report of every open current-trial window (slots 0 to NoOfCurrTrialWin - 1).
void UpdateCurrTrialWinData();
// Rewrites the report of the window in every slot of the list.
void UpdateAllCurrTrialWinData();
// Brings the current-trial window of the last slot forward, or opens one.
void ShowCurrTrialWindow();

// Help > Simulators: the simulator of tutorial A, B or C, shown modally.
void ShowTutorADialog(QWidget* mainWindow);
void ShowTutorBDialog(QWidget* mainWindow);
void ShowTutorCDialog(QWidget* mainWindow);

}  // namespace quendrix
