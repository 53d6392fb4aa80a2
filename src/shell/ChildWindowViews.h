// What the shell asks of the child windows that live on the floors above:
// their re-creation after a project file is opened.  The frame installs the
// creators at start-up (tests install them themselves).  The shell never
// includes a window's own header.
#pragma once

namespace quendrix {

// The re-creation of the saved windows after a project file was read.
struct ChildWindowCreators {
    void (*CreateDbaseWinForFileLoad)() = nullptr;
    void (*CreateCurrTrialWinForFileLoad)() = nullptr;
    // The chart windows from their chart files, and the chart files written.
    void (*LoadChartsFromFile)() = nullptr;
    void (*SaveChartsToFile)() = nullptr;
};

}  // namespace quendrix
