// The menu-state machine's entry.
#pragma once
#include <cstdint>

namespace quendrix {

// Records program event `code` as the wanted states of the menu slots and applies them.
void SetMCStatus(int32_t code, int32_t value);

}  // namespace quendrix
