// The one interface through which the engine reaches the windows: messages,
// status texts, menu states, the notice of what changed in the project, the
// error reporter and the system's number and date formats.  The shell
// installs the real implementation at start-up; engine tests install a
// recorder.  Every call has a harmless default so that the engine runs
// without any window.
#pragma once
#include <cstdint>
#include <string>

#include "ProjectChange.h"

namespace quendrix {

class EngineHost {
public:
    virtual ~EngineHost() = default;

    // --- messages, status bar, error reporter ---
    // Shows message `code` of the message table; returns the pressed button (1, 2, 6, 7).
    virtual int32_t QuendrixMessage(int32_t code, const std::string& extra);
    virtual void SetMainStatusBarMessage(int32_t code, const std::string& text);
    virtual std::string GetMainStatusBarMessage();
    virtual void SetNoOfCVarStatusBarMessage(int32_t mode);
    virtual void SetNoOfRVarStatusBarMessage(int32_t mode);
    virtual void SetTrialsStatusBarMessage(int32_t mode);
    virtual void UnanticipatedErrorMessage(const std::string& procedure, int32_t number,
                                           const std::string& description);
    virtual void Beep();

    // --- menu-state machine ---
    virtual void SetMCStatus(int32_t code, int32_t value);

    // --- system formats ---
    // The real number formatted as the system formats numbers (separator, no grouping).
    virtual std::string SystemFormatNumber(double x);
    // Text converted to a real number by the system's rules; false when it is no number.
    virtual bool SystemParseNumber(const std::string& text, double& out);
    // The system's decimal separator as one character (used by the shown-number routine).
    virtual char SystemDecimalChar();
    // Today's date in the system's short date format.
    virtual std::string TodayShortDate();

    // --- window lists ---
    // Re-dimensions the three child-window lists to one empty slot (no window is closed).
    virtual void ResetWindowLists();

    // --- the change notice ---
    // What changed in the project, for the windows to bring themselves up to date.
    virtual void ProjectChanged(const ProjectChange& change);
};

// The installed host (never null: a do-nothing host until one is installed).
EngineHost& Host();
// Installs `host` (nullptr puts back the do-nothing host); returns the previous one.
EngineHost* SetEngineHost(EngineHost* host);

}  // namespace quendrix
