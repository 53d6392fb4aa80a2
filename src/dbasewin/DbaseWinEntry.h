// What the other parts of the program call of the database windows: the
// window list (creation, removal, the refresh of every open window) and the
// re-creation of the windows after a project file is opened.
#pragma once
#include <cstdint>

namespace quendrix {

// Opens a new database window in the next free slot and loads it.
void CreateDbaseWin();
// Re-creates MdiWinInfo.NoOfDbaseWin windows with their stored captions.
void CreateDbaseWinForFileLoad();
// Takes the window of slot `index` out of the list and renumbers the rest.
void RemoveDbaseWin(int32_t& index);
// Brings the contents of every open database window up to date.
void UpdateAllDbaseWinInfo();
// Rebuilds every open database window: columns, headers and cells.
void RedoAllDbaseWinInfo();
// Greys the columns of control-variable slots not in use, in every window.
void UpdateDbaseWinCellForeColor();

}  // namespace quendrix
