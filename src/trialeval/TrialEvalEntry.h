// What the other parts of the program call of trial evaluation: the Enter
// Response dialogs, the current-trial windows and their refresh.
#pragma once
#include <cstdint>

class QWidget;

namespace quendrix {

// Optimize > Enter Response after the first move, and Edit > Remove Control
// Variable(s) for a proposed trial without responses: "Enter Response" for
// EvTrial, loaded afresh and shown modally.
void ShowDiaVertDisp(QWidget* mainWindow);
// Optimize > Enter Response while a reevaluation is pending: "Enter Response
// for Reevaluated Trial" for ReEvTrial, loaded afresh and shown modally.
void ShowDiaReEvVertDisp(QWidget* mainWindow);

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
