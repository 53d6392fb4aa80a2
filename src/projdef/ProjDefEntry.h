// What the other parts of the program call of the project definition: the
// project dialog and the first-simplex dialogs.  Nothing else of this folder
// is included from outside it.
#pragma once

class QWidget;

namespace quendrix {

// File > New and the Optimize > Settings items: loads the project dialog
// without showing it, selects tab `tab` (1..4) and shows it modally.
void ShowDefProjDialog(int tab);
// Optimize > Initialize Optimization for a user-defined first simplex:
// "Enter First Simplex", modally.
void ShowFirstSimDialog(QWidget* mainWindow);
// Optimize > Enter Response before the first move: "Trials in First
// Simplex" loaded, its response tab selected, shown modally.
void ShowFirstVertDialog(QWidget* mainWindow);

}  // namespace quendrix
