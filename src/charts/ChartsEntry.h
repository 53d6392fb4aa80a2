// What other subsystems call of the chart windows.
#pragma once
#include <cstdint>
#include <vector>

#include "EngineState.h"

namespace quendrix {

// Opens a new chart window of `type` (ChartTypeCode) over the chart-data columns `cols`
// (one for a line or bar chart, x and y for an XY chart).
void CreateChart(int32_t type, const std::vector<int32_t>& cols);
// Every chart window reloads its data.
void LoadChartWinData();
// Every chart window brings the newest trial's point up to date.
void UpdateChartWinData();

}  // namespace quendrix
