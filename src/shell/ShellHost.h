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
    void ProjectChanged(const ProjectChange& change) override;

private:
    QLocale locale_;
    char decimalChar_ = '.';
};

}  // namespace quendrix
