#include "ChartsEntry.h"

namespace quendrix {

void CreateChart(int32_t /*type*/, const std::vector<int32_t>& /*cols*/) {
    // Call point: the chart windows open here once they exist.
}

void LoadChartWinData() {
    // Call point: every chart window reloads its data here once they exist.
}

void UpdateChartWinData() {
    // Call point: every chart window takes the newest trial's point here once they exist.
}

}  // namespace quendrix
