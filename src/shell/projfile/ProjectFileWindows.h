// What opening and saving a project file asks of the windows.  The shell
// installs the real implementation; until then every call does nothing, so
// the file code runs (and is tested) without any window.
#pragma once
#include <QByteArray>
#include <cstdint>
#include <string>

namespace quendrix {

class ProjectFileWindows {
public:
    virtual ~ProjectFileWindows() = default;

    // Closes the project's windows and puts every project variable, the menu
    // state and the status bar back into the state of a started program.
    virtual void ClearOptimization() {}
    // Re-create the windows counted in MdiWinInfo after a file was read.
    virtual void CreateDbaseWinForFileLoad() {}
    virtual void LoadChartsFromFile() {}
    // Reads the chart file at `path` whole, for LoadChartsFromFile to show
    // (an open reads the chart files with the project file); false with
    // `why` where it cannot be read, as the chart windows say it.
    virtual bool ReadChartFile(const std::string& /*path*/, QByteArray& /*bytes*/, std::string& /*why*/) {
        return false;
    }
    virtual void CreateCurrTrialWinForFileLoad() {}
    // Writes every chart window to its chart file in ProjFileInfo.FileDir and
    // records the names in ChartInfoList and MdiWinInfo.NextChartFileNo.
    virtual void SaveChartsToFile() {}
    // Applies the menu states (mode 1: every slot, whatever was applied).
    virtual void UpdateAllMCStatus(int32_t /*mode*/) {}
    // Status text and panels of the phase of a project just opened.
    virtual void SetOpenStatusBarMessage() {}
};

// The installed implementation (never null: a do-nothing one until installed).
ProjectFileWindows& FileWindows();
// Installs `windows` (nullptr puts back the do-nothing one); returns the previous one.
ProjectFileWindows* SetProjectFileWindows(ProjectFileWindows* windows);

}  // namespace quendrix
