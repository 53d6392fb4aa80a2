// The shell's implementation of the engine's interface toward the windows.
#pragma once
#include <QLocale>

#include "EngineHost.h"

namespace quendrix {

class ShellHost : public EngineHost {
public:
    ShellHost();
    // Reads the system's number and date formats again (after a change of the regional settings).
    void RefreshLocale();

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
    QLocale locale_;
    char decimalChar_ = '.';
};

}  // namespace quendrix
