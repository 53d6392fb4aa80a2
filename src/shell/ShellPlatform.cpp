#include "ShellPlatform.h"

#include "EngineHost.h"
#include "EngineState.h"
#include "PlatformServices.h"

namespace quendrix {

void InstallPlatformServices() {
    // Both are read when asked: the locale and the help file may change later.
    Plat.DecimalCharHook = [] { return Host().SystemDecimalChar(); };
    Plat.HelpFilePathHook = [] { return Eng.HelpFilePath; };
}

}  // namespace quendrix
