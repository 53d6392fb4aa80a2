// Column measures of the printed reports and of the current-trial report.
#include "PrintingEntry.h"

namespace quendrix {

double MaxTextLength(int32_t) { return 0.0; }

}  // namespace quendrix
