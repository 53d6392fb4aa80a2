// The shell's program-wide variables: one struct, one instance.
#pragma once
#include <QPointer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ChildWindowViews.h"
#include "DynList.h"
#include "MainWindowHost.h"
#include "PlatformServices.h"
#include "QxProjectNotifier.h"

namespace quendrix {

struct ShellState {
    std::string AppTitle = ProgramTitle;
    std::string AppDir;
    std::string PrevStatusText;   // panel 1's text before the last SetMainStatusBarMessage
    int32_t UntitledCount = 0;
    int16_t ToolbarVisible = -1;
    int16_t LargeButtons = 0;
    int16_t ShowTooltips = -1;
    bool ReportingError = false;  // the error reporter is showing its box

    // Start-up facts: the settings' "Company" and "File1".."File6" as read, the
    // platform number and whether the screen has large fonts (>= 108 dpi).
    std::string RegCompany;
    std::array<std::string, 6> RecentFileValues;
    int16_t OSPlatform = 0;
    int32_t LargeFonts = 0;

    // The recent-file items of the File menu: item 0 is the newest; a hidden
    // item is never written back to the settings.
    std::array<std::string, 6> RecentFileCaption;
    std::array<bool, 6> RecentFileVisible{};
    bool RecentFileSepVisible = false;

    MainWindowHost* MainWindow = nullptr;  // the main window once it is loaded
    // Menu slots held off whatever their wanted state (HoldMenuSlotsOff).
    std::vector<int32_t> MenuSlotsHeldOff;

    // The proceed flags of the File commands, -1 go on, 0 stop: New, Open (with
    // the recent-file items), Close and closing the main window.  A command
    // clears its flag before it asks; a written file sets all four to -1.
    int16_t mintProceedNew = 0;
    int16_t mintProceedOpen = 0;
    int16_t mintProceedClose = 0;
    int16_t mintProceedQuit = 0;

    // The open child windows by slot (slot 0 exists also when empty).
    DynList<QPointer<QWidget>> DbaseWinList = DynList<QPointer<QWidget>>(1);
    DynList<QPointer<QWidget>> ChartWinList = DynList<QPointer<QWidget>>(1);
    DynList<QPointer<QWidget>> CurrTrialWinList = DynList<QPointer<QWidget>>(1);
    // How the saved windows come back after a project file is opened
    // (installed by the main window; unset: nothing is re-created).
    ChildWindowCreators WindowCreators;
    // The change notice, which every child window subscribes to.
    QxProjectNotifier Notifier;
};

extern ShellState Shl;

}  // namespace quendrix
