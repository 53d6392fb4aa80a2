/*
 * Builds the text of an unexpected-failure report and shows it in a critical message box through
 * ShowBoxWithStatus. Shl.ReportingError keeps one report from starting inside another. A nested
 * report, or a failure of the box itself, goes to standard error instead.
 */
#include "modErrHandler.h"

#include <cstdio>

#include "PlatformServices.h"
#include "QxText.h"
#include "ShellState.h"
#include "modMessage.h"

namespace quendrix {

std::string UnanticipatedErrorText(const std::string& procedure, int32_t number, const std::string& description) {
    return "An unanticipated error occured. Please report the following information to Quendrix AB (publ.):\r\n"
           "Procedure: " +
           procedure + "\r\nError: " + IntToText(number) + " " + description;
}

void UnanticipatedErrorMessage(const std::string& procedure, int32_t number, const std::string& description) {
    // A failure while reporting (or a report from inside the report) must not loop or crash:
    // it goes to standard error instead.
    if (Shl.ReportingError) {
        std::fprintf(stderr, "Quendrix: %s: error %d %s\n", procedure.c_str(), static_cast<int>(number),
                     description.c_str());
        return;
    }
    Shl.ReportingError = true;
    try {
        MessageBoxRequest r;
        r.Text = UnanticipatedErrorText(procedure, number, description);
        r.Title = Shl.AppTitle;
        r.Icon = MsgIcon::Critical;
        r.Buttons = MsgButtons::OK;
        ShowBoxWithStatus(r, 10, 3);
    } catch (...) {
        std::fprintf(stderr, "Quendrix: the error report failed; %s: error %d %s\n", procedure.c_str(),
                     static_cast<int>(number), description.c_str());
    }
    // The flag is cleared on both the normal and the failed path, so the next failure gets its box
    // again.
    Shl.ReportingError = false;
}

}  // namespace quendrix
