// The shell's program-wide variables: one struct, one instance.
#pragma once
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <string>

#include "DynList.h"

namespace quendrix {

class frmMain;

struct ShellState {
    std::string AppTitle = "Quendrix 98";
    std::string AppDir;
    std::string PrevStatusText;   // panel 1's text before the last SetMainStatusBarMessage
    int32_t UntitledCount = 0;
    int16_t ToolbarVisible = -1;
    int16_t LargeButtons = 0;
    int16_t ShowTooltips = -1;
    bool ReportingError = false;  // the error reporter is showing its box

    frmMain* MainForm = nullptr;  // the main window once it is loaded

    // The open child windows by slot (slot 0 exists also when empty).
    DynList<QPointer<QWidget>> DbaseWinList = DynList<QPointer<QWidget>>(1);
    DynList<QPointer<QWidget>> ChartWinList = DynList<QPointer<QWidget>>(1);
    DynList<QPointer<QWidget>> CurrTrialWinList = DynList<QPointer<QWidget>>(1);
};

extern ShellState Shl;

}  // namespace quendrix
