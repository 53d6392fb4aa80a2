// What the other parts of the program call of the project definition: the
// project dialog and, as they come, the first-simplex dialogs.  Nothing else
// of this folder is included from outside it.
#pragma once

namespace quendrix {

// File > New and the Optimize > Settings items: loads the project dialog
// without showing it, selects tab `tab` (1..4) and shows it modally.
void ShowDefProjDialog(int tab);

}  // namespace quendrix
