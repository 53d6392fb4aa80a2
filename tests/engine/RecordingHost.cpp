/*
 * Serves as the engine's host in tests. Each call is written as a line to Log, and notices,
 * message codes and errors also go to lists of their own. Queries are answered from fields the
 * test sets (StatusText, DecimalChar, Date, queued Answers). Construction installs the object as
 * host and destruction restores the host it replaced.
 */
#include "RecordingHost.h"

#include <cstdio>
#include <cstdlib>

#include "QxText.h"

namespace quendrix::test {

namespace {
std::string S(int32_t v) { return std::to_string(v); }
}  // namespace

RecordingHost::RecordingHost() : previous_(SetEngineHost(this)) {}
RecordingHost::~RecordingHost() { SetEngineHost(previous_); }

// rfind from position 0 is a starts-with test: the prefix "Notice " keeps "Notice TrialProposed
// 4", and an empty prefix keeps every line.
std::vector<std::string> RecordingHost::LogOf(const std::string& prefix) const {
    std::vector<std::string> r;
    for (const auto& l : Log)
        if (l.rfind(prefix, 0) == 0) r.push_back(l);
    return r;
}

void RecordingHost::Clear() {
    Log.clear();
    Notices.clear();
    Messages.clear();
    Errors.clear();
}

int32_t RecordingHost::QuendrixMessage(int32_t code, const std::string& extra) {
    Rec("QuendrixMessage " + S(code) + (extra.empty() ? "" : " " + extra));
    Messages.push_back(code);
    // Queued answers are used front first; once they run out, every message answers 1.
    if (Answers.empty()) return 1;
    const int32_t a = Answers.front();
    Answers.pop_front();
    return a;
}
void RecordingHost::SetMainStatusBarMessage(int32_t code, const std::string& text) {
    Rec("SetMainStatusBarMessage " + S(code) + (text.empty() ? "" : " " + text));
}
std::string RecordingHost::GetMainStatusBarMessage() { return StatusText; }
void RecordingHost::SetNoOfCVarStatusBarMessage(int32_t mode) { Rec("SetNoOfCVarStatusBarMessage " + S(mode)); }
void RecordingHost::SetNoOfRVarStatusBarMessage(int32_t mode) { Rec("SetNoOfRVarStatusBarMessage " + S(mode)); }
void RecordingHost::SetTrialsStatusBarMessage(int32_t mode) { Rec("SetTrialsStatusBarMessage " + S(mode)); }
void RecordingHost::UnanticipatedErrorMessage(const std::string& procedure, int32_t number,
                                              const std::string& description) {
    // Log keeps only the procedure and number; Errors also keeps the description, joined with "|".
    Rec("Error " + procedure + " " + S(number));
    Errors.push_back(procedure + "|" + S(number) + "|" + description);
}
void RecordingHost::Beep() { Rec("Beep"); }
void RecordingHost::SetMCStatus(int32_t code, int32_t value) { Rec("SetMCStatus " + S(code) + " " + S(value)); }

std::string RecordingHost::SystemFormatNumber(double x) {
    // Formats with a point, then swaps every point for DecimalChar.
    std::string t = NumToText(x, '.');
    for (char& c : t)
        if (c == '.') c = DecimalChar;
    return t;
}
bool RecordingHost::SystemParseNumber(const std::string& text, double& out) {
    // Any other decimal char makes every parse fail.
    if (DecimalChar != '.' && DecimalChar != ',') return false;
    return TextToNum(text, DecimalChar, out);
}
char RecordingHost::SystemDecimalChar() { return DecimalChar; }
std::string RecordingHost::TodayShortDate() { return Date; }
void RecordingHost::ResetWindowLists() { Rec("ResetWindowLists"); }
// NoticeTexts rebuilds these lines later from the kept notices.
void RecordingHost::ProjectChanged(const ProjectChange& change) {
    Rec("Notice " + NoticeText(change));
    Notices.push_back(change);
}

std::vector<std::string> RecordingHost::NoticeTexts() const {
    std::vector<std::string> r;
    for (const auto& n : Notices) r.push_back(NoticeText(n));
    return r;
}

}  // namespace quendrix::test
