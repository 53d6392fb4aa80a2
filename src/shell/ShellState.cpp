/*
 * Defines the one ShellState instance and the accessors for the main window it records.
 */
#include "ShellState.h"

namespace quendrix {

ShellState Shl;

MainWindowHost* SetMainWindowHost(MainWindowHost* host) {
    MainWindowHost* previous = Shl.MainWindow;
    Shl.MainWindow = host;
    return previous;
}

QWidget* MainWindowWidget() { return Shl.MainWindow ? Shl.MainWindow->Window() : nullptr; }

}  // namespace quendrix
