// The program-wide variables of trial evaluation: one struct, one instance.
#pragma once
#include <cstdint>

namespace quendrix {

struct TrialEvalState {
    // The first-simplex vertex the tutorial simulators work on next; not
    // stored in the project file and not reset with the project.
    int32_t TutorVertexIndex = 0;
};

extern TrialEvalState Tev;

}  // namespace quendrix
