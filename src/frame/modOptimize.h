// The Optimize commands: the bodies of Initialize Optimization, Calculate New
// Trial and Enter Response, and the opening of a new first simplex's windows.
// The main window's menu items and toolbar buttons call these, and so do the
// tests and benchmarks, so every road runs the same code.
#pragma once

class QWidget;

namespace quendrix {

// Optimize > Initialize Optimization.  `mainWindow` owns the dialogs it opens.
void InitializeOptimization(QWidget* mainWindow);
// Optimize > Calculate New Trial: one step of the optimization.
void CalculateNewTrial();
// Optimize > Enter Response: the response dialog that fits the phase, modally.
void EnterResponse(QWidget* mainWindow);

// Opens the windows of a new first simplex: the simplex rounded and stored,
// every child window closed, one database window, one chart and one
// current-trial window opened, the first simplex marked initialized.
void InitializeFirstSimplex();

// Makes InitializeFirstSimplex reachable from the dialogs below the main window.
void InstallOptimizeHooks();

}  // namespace quendrix
