// Projects that tests build field by field get the menu states that the
// program's own events leave in their phase, so that a save takes them.
#pragma once
#include "EngineState.h"
#include "modMenuStates.h"

namespace quendrix::test {

// The menu states that the phase of `e`'s run decides, as its events leave them.
inline void PutMenuStatesOfPhase(EngineState& e) {
    const RunPhase phase = PhaseOfRun(e.ProjStatus, e.CurrTrialInfo);
    for (int32_t slot = 0; slot < NoOfMenuSlots; ++slot)
        if (const int32_t state = PhaseMenuState(phase, slot); state >= 0) e.MCStatus.MenuStateWanted[slot] = state;
}

}  // namespace quendrix::test
