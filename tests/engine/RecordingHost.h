// An engine host for tests: logs every call toward the windows as one line
// of text (a change notice as "Notice " and NoticeText), keeps the notices,
// answers message boxes from a script and lets a test choose the system's
// number format and today's date.
#pragma once
#include <deque>
#include <string>
#include <vector>

#include "EngineHost.h"
#include "NoticeText.h"

namespace quendrix::test {

class RecordingHost : public EngineHost {
public:
    RecordingHost();
    ~RecordingHost() override;

    std::vector<std::string> Log;       // every call, in order
    std::deque<int32_t> Answers;         // answers for message boxes; 1 (OK) when empty
    std::vector<int32_t> Messages;       // codes of the message boxes shown
    std::vector<std::string> Errors;     // "procedure|number|description" of each report
    char DecimalChar = '.';              // the system's separator; anything else is "unusable"
    std::string Date = "2026-12-14";
    std::vector<ProjectChange> Notices;  // every change notice, in order
    std::string StatusText;

    // The notices' texts (NoticeText) in order.
    std::vector<std::string> NoticeTexts() const;
    // Only the lines of the log that start with `prefix`.
    std::vector<std::string> LogOf(const std::string& prefix) const;
    void Clear();

    int32_t QuendrixMessage(int32_t code, const std::string& extra) override;
    void SetMainStatusBarMessage(int32_t code, const std::string& text) override;
    std::string GetMainStatusBarMessage() override;
    void SetNoOfCVarStatusBarMessage(int32_t mode) override;
    void SetNoOfRVarStatusBarMessage(int32_t mode) override;
    void SetTrialsStatusBarMessage(int32_t mode) override;
    void UnanticipatedErrorMessage(const std::string& procedure, int32_t number,
                                   const std::string& description) override;
    void Beep() override;
    void SetMCStatus(int32_t code, int32_t value) override;
    std::string SystemFormatNumber(double x) override;
    bool SystemParseNumber(const std::string& text, double& out) override;
    char SystemDecimalChar() override;
    std::string TodayShortDate() override;
    void ResetWindowLists() override;
    void ProjectChanged(const ProjectChange& change) override;

private:
    void Rec(const std::string& line) { Log.push_back(line); }
    EngineHost* previous_;
};

}  // namespace quendrix::test
