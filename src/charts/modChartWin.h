// The chart windows' own procedures (inside the charts folder): the data of
// one window and the window list.
#pragma once
#include <cstdint>

namespace quendrix {

class mdiChart;

// Full load of one window from the trial database; false when it failed (reported).
bool LoadChartData(mdiChart& win);
// The newest trial in one window: mode 0 appends it, 1 replaces the last
// point by it, 2 drops the last point.  False when it failed (reported).
bool UpdateChartData(mdiChart& win, int32_t mode);
// The newest trial's point in one window after a TrialEvaluated notice
// (`notice` its number), as UpdateChartWinData puts it in every window.
void UpdateNewestChartPoint(mdiChart& win, uint64_t notice);
// True when the window shows a control variable no longer in use.
bool ShowsRemovedCVar(const mdiChart& win);
// Takes the window of slot `index` out of the three lists and renumbers the rest.
void RemoveChartWin(int32_t index);
// The chart window in slot `slot`, or null.
mdiChart* ChartWinAt(int32_t slot);

}  // namespace quendrix
