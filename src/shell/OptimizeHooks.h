// Procedures of the main window's command module (the top floor) that the
// dialogs below it call: the first-simplex dialog's OK opens the windows of
// the new optimization.  The command module installs them at start-up;
// until then the calls do nothing.
#pragma once

namespace quendrix {

struct OptimizeHooks {
    void (*InitializeFirstSimplex)() = nullptr;
};
void SetOptimizeHooks(const OptimizeHooks& hooks);

// Runs the installed InitializeFirstSimplex.
void CallInitializeFirstSimplex();

}  // namespace quendrix
