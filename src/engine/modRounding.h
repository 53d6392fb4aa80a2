// Rounding to a variable's decimals and the system's decimal separator.
#pragma once
#include <cstdint>
#include <string>

namespace quendrix {

// x rounded to n decimals, halves up (toward plus infinity) also for negative x.
double OwnRound(double x, int32_t n);
// OwnRound after first reducing x to four decimals (halves to even there).
double OwnCRound(double x, int32_t n);
// ".", "," or empty text.
std::string DecimalSeparator();
// True when numbers survive the round trip text -> number -> text; else message 1000.
bool NumValTest();

}  // namespace quendrix
