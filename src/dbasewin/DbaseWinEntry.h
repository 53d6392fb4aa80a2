// What the other parts of the program use of the database windows: the
// column layout that every database window shares, the window list
// (creation, removal, the refresh of every open window) and the re-creation
// of the windows after a project file is opened; the comment dialog and the
// Edit Database dialog.
#pragma once
#include <cstdint>

class QWidget;

namespace quendrix {

// The program-wide state of the database windows.  The project's reset
// leaves it alone: the columns are set again at every refresh.
struct DbaseWinStateRec {
    // Columns of the shared layout (SetDbaseWinColIndex).
    int32_t DbaseColInSimplex = 0;
    int32_t DbaseColTrialNo = 0;
    int32_t DbaseColFirstCVar = 1;
    int32_t DbaseColFirstRVar = 0;
    int32_t DbaseColUsedMemb = 0;
    int32_t DbaseColCurrMemb = 0;
    int32_t DbaseColTRet = 0;
    int32_t DbaseColType = 0;
    // -1 while the saved windows are re-created after a file was opened,
    // until the next CreateDbaseWin; 0 otherwise.
    int16_t DbaseWinFileLoad = 0;
    // The active database window's current cell when the comment dialog was
    // last opened; the dialog works on the trial of row CommentRow.
    int32_t CommentRow = 0;
    int32_t CommentCol = 0;
};
extern DbaseWinStateRec Dbw;

// Opens a new database window in the next free slot and loads it.
void CreateDbaseWin();
// Re-creates MdiWinInfo.NoOfDbaseWin windows with their stored captions.
void CreateDbaseWinForFileLoad();
// Takes the window of slot `index` out of the list and renumbers the rest.
void RemoveDbaseWin(int32_t& index);
// Headers and contents of every open database window again.
void UpdateAllDbaseWinInfo();
// Every open database window rebuilt: size, headers, contents, column colours.
void RedoAllDbaseWinInfo();
// Greys the columns of control-variable slots not in use, in every window.
void UpdateDbaseWinCellForeColor();
// Brings the database window of the last slot forward, or opens one.
void ShowDbaseWindow();

// Edit > Insert Comment: while that command is enabled, the comment dialog
// for the trial under the active database window's current cell.
void InsertComment();
// Edit > Edit Database: the Edit Database dialog, modal over `owner`.
void ShowEditDatabaseDialog(QWidget* owner);

}  // namespace quendrix
