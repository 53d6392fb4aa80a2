#include "ShellState.h"

namespace quendrix {

ShellState Shl;

}  // namespace quendrix
