#include "TrialEvalState.h"

namespace quendrix {

TrialEvalState Tev;

}  // namespace quendrix
