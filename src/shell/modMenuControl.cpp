#include "modMenuControl.h"

namespace quendrix {

// The state machine is not wired yet: program events are accepted and ignored.
void SetMCStatus(int32_t, int32_t) {}

}  // namespace quendrix
