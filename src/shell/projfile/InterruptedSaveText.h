// What the user is told of a save that was interrupted (the program killed,
// the machine stopped) and of what the open did about it: the reason in one
// sentence, the files in a list, and what the user can do.
#pragma once
#include <string>

#include "QxCheckedFileRecovery.h"

namespace quendrix {

// The message on `s`, found by the open of the project file `opened`.
std::string InterruptedSaveText(const InterruptedSave& s, const std::string& opened);

}  // namespace quendrix
