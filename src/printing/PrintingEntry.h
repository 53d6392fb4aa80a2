// What the other parts of the program call of printing and its measures.
#pragma once
#include <cstdint>

namespace quendrix {

// Width of the longest text of the current-trial report (at least "Trial No"),
// as n + 1 letters "S" in the hidden form's font, in units of `scaleMode`
// (1 twips, 6 millimetres); 0 after a reported failure.
double MaxTextLength(int32_t scaleMode);

}  // namespace quendrix
