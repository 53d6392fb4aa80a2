// Chart-data column numbers: the numbering of the chart-data lists (the
// control variables in use in slot order, then the responses, then the
// current membership) and its decoding against the counts of the moment.
#pragma once
#include <QPointer>
#include <cstdint>
#include <vector>

#include "DynList.h"
#include "TaggedValue.h"

class QComboBox;

namespace quendrix {

// The program-wide settings of the chart dialogs; they keep their last values
// between uses (no project holds them).
struct ChartDataSelRec {
    // What a chart-data list offers: 0 or 1 the Variable vs. Trial dialog's
    // chart type, 2 Variable vs. Variable, 10 the responses only.
    int32_t SelChartDataMode = 0;
    // The list into which the column picker writes the chosen entry.
    QPointer<QComboBox> SelChartDataTarget;
    // The last choice of the Variable vs. Variable dialog: -1 join an XY
    // chart's symbols by a line, 0 symbols only.
    int16_t ChartConnectSymbols = 0;
};
extern ChartDataSelRec ChartSel;

// Appends the chart-data entries ("n - Name") to `combo` (without clearing
// it) and selects entry 0: with SelChartDataMode 10 the responses alone,
// else the control variables in use in slot order, the responses and
// "Current Membership".
void LoadCboChartDataItems(QComboBox& combo);

// Kind of column `col`: 0 control variable, 1 response, 2 current membership
// (also for every larger or negative number); with mode 10 always 1.
int32_t SelColToSelType(int32_t mode, int32_t col);
// The variable within its kind: the control-variable slot, the response index, or 0.
int32_t SelColTypeToTypeIndex(int32_t col, int32_t kind);
// The slot of the n-th control-variable slot in use (from 0); 0 when there is none.
int32_t GetCVarIndexForListIndex(int32_t n);

// After control variables were added or removed: every chart definition's
// column numbers are renumbered from the old slots in use (`oldCVarInUse`,
// `oldNoOfCVar`) to the present ones, so they name the same variables.
void RemapChartSelCols(const DynList<int32_t>& oldCVarInUse, int32_t oldNoOfCVar);

// The column numbers held by a chart definition's SelCols: a list of 32-bit
// numbers, or a list of 16-bit values.  Anything else raises a type mismatch.
std::vector<int32_t> SelColsNumbers(const TaggedValue& selCols);

}  // namespace quendrix
