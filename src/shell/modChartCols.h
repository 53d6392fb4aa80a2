// Chart-data column numbers: the numbering of the chart-data lists (the
// control variables in use in slot order, then the responses, then the
// current membership) and its decoding against the counts of the moment.
#pragma once
#include <cstdint>
#include <vector>

#include "TaggedValue.h"

namespace quendrix {

// Kind of column `col`: 0 control variable, 1 response, 2 current membership
// (also for every larger or negative number); with mode 10 always 1.
int32_t SelColToSelType(int32_t mode, int32_t col);
// The variable within its kind: the control-variable slot, the response index, or 0.
int32_t SelColTypeToTypeIndex(int32_t col, int32_t kind);
// The slot of the n-th control-variable slot in use (from 0); 0 when there is none.
int32_t GetCVarIndexForListIndex(int32_t n);

// The column numbers held by a chart definition's SelCols: a list of 32-bit
// numbers, or a list of 16-bit values.  Anything else raises a type mismatch.
std::vector<int32_t> SelColsNumbers(const TaggedValue& selCols);

}  // namespace quendrix
