// What other subsystems call of the project-definition dialogs.
#pragma once

class QWidget;

namespace quendrix {

// Optimize > Initialize Optimization for a user-defined first simplex:
// "Enter First Simplex", modally.
void ShowFirstSimDialog(QWidget* mainWindow);
// Optimize > Enter Response before the first move: "Trials in First
// Simplex" loaded, its response tab selected, shown modally.
void ShowFirstVertDialog(QWidget* mainWindow);

}  // namespace quendrix
