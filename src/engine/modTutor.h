// The simulated processes of the three tutorials: each call gives one noisy
// response for the settings passed, as a measurement of the real process
// would.  The settings are not tested for feasibility here.
#pragma once
#include <cstdint>
#include <vector>

namespace quendrix {

// Tutorial A, a three-component mixture: settings glycerol, propylene glycol
// and water in %; the solubility in mg/l (`response` is not used).
double TutorialAReponse(const std::vector<double>& settings, int32_t response);
// Tutorial B: settings reagent A and reagent B in ml; response 1 the
// absorbance (A.U.), 2 the decomposition (A.U./h).
double TutorialBReponse(const std::vector<double>& settings, int32_t response);
// Tutorial C: settings density (kg/m3), flow (kg/h) and pressure (bar);
// response 1 NOx, 2 NH3, both in ppm.
double TutorialCReponse(const std::vector<double>& settings, int32_t response);

}  // namespace quendrix
