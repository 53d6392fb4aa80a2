// An engine host for tests: logs every call toward the windows as one line
// of text, answers message boxes from a script and lets a test choose the
// system's number format and today's date.
#pragma once
#include <deque>
#include <string>
#include <vector>

#include "EngineHost.h"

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
    int32_t DbaseSlots = 0;              // slots of DbaseWinList
    std::vector<bool> DbaseOpen;         // which slots hold a window (default: all)
    std::string StatusText;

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
    int32_t DbaseWinSlotCount() override;
    bool DbaseWinExists(int32_t slot) override;
    void FirstSimRVarToDbaseWin(int32_t slot) override;
    void FirstSimMembToDbaseWin(int32_t slot) override;
    void UpdateWinDbaseLen(int32_t slot) override;
    void CurrTrialTrialNoToDbaseWin(int32_t slot) override;
    void CurrTrialCVarToDbaseWin(int32_t slot) override;
    void CurrTrialRVarToDbaseWin(int32_t slot) override;
    void CurrTrialMembToDbaseWin(int32_t slot) override;
    void CurrTrialTRetToDbaseWin(int32_t slot) override;
    void CurrTrialTypeToDbaseWin(int32_t slot) override;
    void SwitchDbaseWinTrialsInUse(int32_t slot, int32_t outRow, int32_t inRow) override;
    void ChangeDbaseWinTrialsInUse(int32_t slot, int32_t row, int32_t state) override;
    void UpdateDbaseWinTimesRet(int32_t row) override;
    void SetDbaseWinCellColor(int32_t trialRow, int32_t rvarIndex, uint32_t rgb) override;
    void UpdateCurrTrialWinData() override;

private:
    void Rec(const std::string& line) { Log.push_back(line); }
    EngineHost* previous_;
};

}  // namespace quendrix::test
