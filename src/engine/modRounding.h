// Rounding to a variable's decimals and the system's decimal separator.
#pragma once
#include <cstdint>
#include <string>

namespace quendrix {

// x rounded to n decimals, halves up (toward plus infinity) also for negative x.
double OwnRound(double x, int32_t n);
// OwnRound after first reducing x to four decimals (halves to even there).
double OwnCRound(double x, int32_t n);
// The largest magnitude of a number that a project holds: every setting,
// response, step size, reference value, limit, target and coefficient.  With
// every number within it (coefficients included), the simplex arithmetic
// stays far inside the range of doubles (about 1.8E+308):
//   a centroid or a difference of settings is at most 2 x 1E+100;
//   a candidate, centroid + coefficient x difference, at most about 2E+200;
//   OwnRound multiplies that by 10^9 at the most (Decimals 0..9): 2E+209;
//   sums of up to 2^31 values (averages, the plausibility band) stay below
//   3E+109;
//   the degeneracy measure scales every column to 0..1 first (differences of
//   at most 2E+100), so its determinant over at most 15 columns no longer
//   depends on the magnitudes; memberships are ratios of such differences.
// A step whose results would leave the range fails, so that the model keeps
// to it and the next step's arithmetic is finite again.
inline constexpr double NumberLimit = 1E+100;
// True when x is finite and |x| <= NumberLimit.
bool WithinNumberLimit(double x);
// x itself; outside the limit (or not finite) raises "Overflow".
double CheckNumberLimit(double x);
// The allowed range as the messages name it: "-1E+100 to 1E+100".
std::string NumberLimitText();
// The texts of the two messages about the limit (shown as message 5000): a
// typed number beyond it is refused, and a step that would go beyond it is
// not carried out.
std::string NumberLimitEntryMessage();
std::string NumberLimitStepMessage();
// What a step that was not carried out says after its reason.
std::string NotCarriedOutText();
// Where a number is typed: a number beyond the limit is refused with
// NumberLimitEntryMessage (true); a number within it passes (false).
bool RefusedBeyondLimit(double x);

// ".", "," or empty text.
std::string DecimalSeparator();
// True when numbers survive the round trip text -> number -> text; else message 1000.
bool NumValTest();

}  // namespace quendrix
