/*
 * Default EngineHost behaviour for running without windows: messages, status texts, beeps, menu
 * states, list resets and change notices do nothing. The error report goes to standard error, and
 * numbers and dates use the C library with '.' as the separator. Host hands out the installed host
 * or a function-local fallback, and SetEngineHost swaps them.
 */
#include "EngineHost.h"

#include <cstdio>
#include <ctime>

#include "EngineState.h"

namespace quendrix {

// 1 stands for the pressed button, since nothing is shown.
int32_t EngineHost::QuendrixMessage(int32_t, const std::string&) { return 1; }
void EngineHost::SetMainStatusBarMessage(int32_t, const std::string&) {}
std::string EngineHost::GetMainStatusBarMessage() { return {}; }
void EngineHost::SetNoOfCVarStatusBarMessage(int32_t) {}
void EngineHost::SetNoOfRVarStatusBarMessage(int32_t) {}
void EngineHost::SetTrialsStatusBarMessage(int32_t) {}
void EngineHost::UnanticipatedErrorMessage(const std::string& procedure, int32_t number,
                                           const std::string& description) {
    std::fprintf(stderr, "Quendrix: unanticipated error in %s: %d %s\n", procedure.c_str(),
                 static_cast<int>(number), description.c_str());
}
void EngineHost::Beep() {}
void EngineHost::SetMCStatus(int32_t, int32_t) {}
// %.15g turns 0.1 into "0.1" and 1e20 into "1e+20".
std::string EngineHost::SystemFormatNumber(double x) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", x);
    return buf;
}
// The whole text must be read: "2.5" gives true, while "2.5x", "2.5 " and "" give false.
bool EngineHost::SystemParseNumber(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end != text.c_str() && *end == '\0';
}
char EngineHost::SystemDecimalChar() { return '.'; }
std::string EngineHost::TodayShortDate() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
    return buf;
}
void EngineHost::ResetWindowLists() {}
void EngineHost::ProjectChanged(const ProjectChange&) {}

EngineHost& Host() {
    static EngineHost fallback;  // the do-nothing host used before one is installed
    return EngServices.HostPtr ? *EngServices.HostPtr : fallback;
}

// Returns the previous host so that a caller can put it back.
EngineHost* SetEngineHost(EngineHost* host) {
    EngineHost* prev = EngServices.HostPtr;
    EngServices.HostPtr = host;
    return prev;
}

}  // namespace quendrix
