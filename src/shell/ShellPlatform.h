// The platform's questions to the program, answered by the shell.
#pragma once

namespace quendrix {

// Sets the platform's hooks for the decimal separator (the engine host's) and
// the help file (the engine's HelpFilePath).  Called once at start-up.
void InstallPlatformServices();

}  // namespace quendrix
