// The curve of the project dialog's membership preview: the membership of a
// response across its range from low to high limit, times its influence.
#pragma once
#include <array>
#include <cstddef>

#include "EngineState.h"

namespace quendrix {

constexpr std::size_t MembInfPoints = 201;

struct MembInfValues {
    std::array<double, MembInfPoints> X{};  // the response value of each point
    std::array<double, MembInfPoints> Y{};  // membership times influence
};

// x starts at the low limit and each next x adds (high - low) / 200 to the
// previous one, so the last x carries the error of the 200 additions.
// A point exactly on the target value has membership 1 (also where the
// formula would give 0 / 0 while the limits are being typed), and a value
// that is not finite is drawn as 0: the curve never holds NaN or infinity.
MembInfValues MembInfCurve(const RVarRec& v);

}  // namespace quendrix
