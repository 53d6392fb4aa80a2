// The program's help service: shows a topic of the help file by its context
// number.  There is no viewer for the original help format, so a help file
// that cannot be found or opened gives a clear message instead.
#pragma once
#include <cstdint>
#include <string>

namespace quendrix {

// The text of the message shown when topic `contextId` of `helpFilePath` cannot be shown.
std::string HelpUnavailableText(const std::string& helpFilePath, int32_t contextId);

// Shows topic `contextId` of the program's help file (Eng.HelpFilePath).
void ShowHelpContext(int32_t contextId);

}  // namespace quendrix
