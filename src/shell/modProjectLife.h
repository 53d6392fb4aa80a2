// A project's life as the File menu sees it: clearing a project and closing
// its windows, the File commands (New, Open, the recent files, Close, Save,
// Save As, Exit) and the main window's close request.  The main window's
// handlers call these; the project file itself is read and written by
// modProjectFile.
#pragma once
#include <cstdint>

#include "ProjectFileWindows.h"

namespace quendrix {

// Closes every child window of the project (only once a first simplex is initialized).
void UnloadAllWin();
// Back to a started program without a project: windows closed, every project
// variable reset, menu state 0, status text 3, panels 3 to 5 blank.  The
// file's names and HasFile are left alone.
void ClearOptimization();
// Names a project that has just been defined (ProjCaption).
void SetNewProjCap();

// The File commands; each works on its proceed flag in Shl.
// New: true when the new project's defaults are set and the project dialog
// is to be shown on its first page (the main window opens it).
bool FileNew();
void FileOpen();
void FileFileList(int index);
void FileClose();
void FileSave();
void FileSaveAs();
void FileExit();
// The close request of the main window: `cancel` is left true unless the
// user's answer lets the window close (an error also keeps it open).
void MDIForm_QueryUnload(bool& cancel);
// The main window's unload once the close was allowed: the child windows
// close, then EndApp.
void MDIForm_Unload();

// What opening and saving a project file asks of the windows.
class ShellFileWindows : public ProjectFileWindows {
public:
    void ClearOptimization() override;
    void CreateDbaseWinForFileLoad() override;
    void LoadChartsFromFile() override;
    bool ReadChartFile(const std::string& path, QByteArray& bytes, std::string& why) override;
    void CreateCurrTrialWinForFileLoad() override;
    void SaveChartsToFile() override;
    void UpdateAllMCStatus(int32_t mode) override;
    void SetOpenStatusBarMessage() override;
};

}  // namespace quendrix
