// What other subsystems call of the chart windows: creating and reloading
// them, their incremental update after a response, and their chart files.
#pragma once
#include <cstdint>
#include <vector>

class QWidget;

#include "DynList.h"
#include "EngineState.h"

namespace quendrix {

// The program-wide state of the chart windows (not stored in the project file).
struct ChartWinStateRec {
    // -1 while the saved chart windows are re-created after a file was
    // opened, until the next CreateChart; 0 otherwise.
    int16_t ChartWinFileLoad = 0;
    // The step the newest trial asked of every chart window when the change
    // notice NewestPointNotice came: UpdateChartData's mode (-1 nothing) and
    // the charted flag that follows.
    uint64_t NewestPointNotice = 0;
    int32_t NewestPointMode = -1;
    int32_t NewestPointCharted = 0;
};
extern ChartWinStateRec Chw;

// Opens a new chart window of `type` (ChartTypeCode) over the chart-data columns `cols`
// (one for a line or bar chart, x and y for an XY chart).  All or nothing:
// when the window cannot be made and loaded, no window and no list entry stays.
void CreateChart(int32_t type, const std::vector<int32_t>& cols);
// Every chart window reloads its data.
void LoadChartWinData();
// The newest trial's point in every chart window after its responses were entered.
void UpdateChartWinData();
// Every chart window reloads its data (after definitions or past trials changed).
void UpdateAllChartWinData();
// Window > Chart: the newest chart window comes forward, or a new membership chart opens.
void ShowChartWindow();

// The main window's commands on its active child window `w`: whether it is
// a chart window; a new chart window of the same type and columns; the
// chart's customize editor shown at
// the main window's position (left, top in pixels).
bool IsChartWindow(const QWidget* w);
void NewChartWindowLike(QWidget* w);
void CustomizeChartWindow(QWidget* w, int left, int top);

// The Chart menu's dialogs, each loaded afresh and shown modally over the
// main window: "Chart Variable vs. Trial", "Chart Variable vs. Variable"
// and "Membership Surface".
void ShowCreate1DChartDialog(QWidget* mainWindow);
void ShowCreate2DChartDialog(QWidget* mainWindow);
void ShowMembSurfChartDialog(QWidget* mainWindow);

// The chart files of the project (called through the shell's window creators).
void SaveChartsToFile();
void CreateChartWinForFileLoad();
void LoadChartsFromFile();

}  // namespace quendrix
