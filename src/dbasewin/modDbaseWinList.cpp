// The list of database windows.
#include "DbaseWinEntry.h"

namespace quendrix {

void CreateDbaseWin() {}
void CreateDbaseWinForFileLoad() {}
void RemoveDbaseWin(int32_t&) {}
void UpdateAllDbaseWinInfo() {}
void RedoAllDbaseWinInfo() {}
void UpdateDbaseWinCellForeColor() {}

}  // namespace quendrix
