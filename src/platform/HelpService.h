// The program's help service: shows a topic of the help file by its context
// number.  There is no viewer for the original help format, so a help file
// that cannot be found or opened gives a clear message instead.
#pragma once
#include <cstdint>
#include <string>

namespace quendrix {

// The text of the message shown when topic `contextId` of `helpFilePath` cannot be shown.
std::string HelpUnavailableText(const std::string& helpFilePath, int32_t contextId);

// Shows topic `contextId` of the program's help file (PlatformHelpFilePath).
void ShowHelpContext(int32_t contextId);

// Help > Quendrix Help: the program's help file, opened whole.
void ShowHelpFile();
// Help > Using Help: how the help file is shown.  The system's own viewer for
// the file's type shows it, so this says so (or that the file is missing).
void ShowHelpOnHelp();
// The texts of the two messages: the help file cannot be opened; how it is shown.
std::string HelpFileUnavailableText(const std::string& helpFilePath);
std::string UsingHelpText(const std::string& helpFilePath);

}  // namespace quendrix
