// The project the Edit Database tests edit.
#pragma once
// (before Qt, whose "slots" keyword these engine helpers use as a name)
#include "SimplexTestSupport.h"

namespace quendrix::test {

// The worked example after its first move: the first simplex (10, 10) 80,
// (12, 10) 60, (11, 12) 40 in rows 0 to 2 with memberships 0.8, 0.6, 0.4
// (one response maximized from 0 to 100), and the proposed trial 4 in row 3,
// with the response `response` when it is given (>= 0).
inline void WorkedExampleAfterFirstMove(double response = -1.0) {
    DefineProject(2, 1, 0, 3);
    Eng.Pstd.clear();
    Eng.RVarInfoList[0].Name = "y";
    Eng.CVarInfoList[0].Unit = "u1";
    std::vector<TrialRec> v = {MakeVertex({10, 10}, 0.8, 0), MakeVertex({12, 10}, 0.6, 1),
                               MakeVertex({11, 12}, 0.4, 2)};
    v[0].RVarVal[0] = 80;
    v[1].RVarVal[0] = 60;
    v[2].RVarVal[0] = 40;
    SetFirstSimplex(v);
    FirstMove();
    if (response >= 0) {
        Eng.EvTrial.RVarVal[0] = response;
        EnterMembership(response / 100.0);
    }
}

}  // namespace quendrix::test
