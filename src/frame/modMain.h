// Start-up: the splash window, the start-up facts and settings, the main
// window, and a project file named on the command line.
#pragma once
#include <QStringList>
#include <cstdint>
#include <functional>
#include <string>

#include "ShellHost.h"
#include "modProjectLife.h"

namespace quendrix {

// The services the running program installs; they live as long as the program.
struct MainServices {
    ShellHost Host;
    ShellFileWindows FileWindows;
    // Waits `ms` milliseconds while the splash window is up.  Unset: waits
    // on the event loop without taking user input; tests set it to skip the wait.
    std::function<void(int64_t ms)> SplashWait;
};

// The program's start: shows the splash, reads the settings and the system
// facts, loads and shows the main window (Shl.MainWindow) and opens the project
// file named by `arguments` (the arguments after the program's name).
void Main(MainServices& services, const QStringList& arguments);

// The project file named on the command line: the arguments joined with
// single blanks, without one pair of enclosing double quotes.
std::string CommandLineText(const QStringList& arguments);

// How long the splash stays after it appeared at `secondsSinceMidnight`: up
// to the whole second nearest that moment (halves to even) plus 3 seconds.
int64_t SplashWaitMilliseconds(double secondsSinceMidnight);

// Platform number and font size of the screen.
void GetSysInfo();
void GetFontSize();
// 1 when a screen of `dpi` logical pixels per inch has large fonts (108 or more).
int32_t LargeFontsForDpi(double dpi);

}  // namespace quendrix
