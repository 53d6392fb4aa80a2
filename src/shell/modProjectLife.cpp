#include "modProjectLife.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStandardPaths>
#include <climits>
#include <vector>

#include "EngineState.h"
#include "PlatformServices.h"
#include "QxChart2DFile.h"
#include "QxCharFilter.h"
#include "QxCheckedFileNames.h"
#include "QxError.h"
#include "QxText.h"
#include "ShellState.h"
#include "modMdiWinMisc.h"
#include "modMenuControl.h"
#include "modMessage.h"
#include "modProjectFile.h"
#include "modRegistry.h"

namespace quendrix {

// The boxes whose texts are saved stop where a text of the project file ends,
// and the one-line boxes where a file read takes their texts.
static_assert(MaxSavedTextBytes == QNPMaxTextBytes);
static_assert(MaxLineTextChars == QNPMaxLineTextChars);

namespace {

const char* const kProjectFilter = "Quendrix Project (*.qdp)";
const std::string kProjectExt = ".qdp";

// Closes one child window the way the user would: its frame when it sits in
// the main window's MDI area, else the window itself.
void UnloadWindow(QWidget* w) {
    if (!w) return;
    if (auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
        frame->close();
    else
        w->close();
}

void EmptyFileNames() {
    ProjFileInfoRec& p = Eng.ProjFileInfo;
    p.FilePath.clear();
    p.FileDir.clear();
    p.FileName.clear();
    p.FileBaseName.clear();
}

// Message 700 for a defined project.  Yes saves (and the save sets `flag`
// only when the file was written), No lets the command go on, Cancel stops it.
void AskSaveQuestion(int16_t& flag) {
    const int32_t answer = QuendrixMessage(700);
    if (answer == AnswerYes)
        FileSave();
    else if (answer == AnswerNo)
        flag = -1;
}

void SetAllProceedFlags() {
    Shl.mintProceedNew = -1;
    Shl.mintProceedOpen = -1;
    Shl.mintProceedClose = -1;
    Shl.mintProceedQuit = -1;
}

void SetHourglass(bool on) {
    if (Shl.MainWindow) Shl.MainWindow->SetHourglass(on);
}

bool FolderExists(const QString& folder) { return !folder.isEmpty() && QDir(folder).exists(); }

// Where Open and Save As start: the open project's folder, else the folder of
// the most recent project that still exists, else the user's documents folder
// (the home folder when there is none).  Never the program's working folder,
// which may be any folder the program was started from.
std::string ProjectFileStartFolder() {
    const QString own = QString::fromStdString(Eng.ProjFileInfo.FileDir);
    if (FolderExists(own)) return own.toStdString();
    for (const std::string& recent : Shl.RecentFileCaption) {
        if (recent.empty()) continue;
        const QString folder = QFileInfo(QString::fromStdString(recent)).absolutePath();
        if (FolderExists(folder)) return folder.toStdString();
    }
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return (FolderExists(documents) ? documents : QDir::homePath()).toStdString();
}

FileDialogRequest ProjectFileDialog(bool save) {
    FileDialogRequest r;
    r.Save = save;
    r.Title = save ? "Save As" : "Open";
    r.Filter = kProjectFilter;
    r.InitialDir = ProjectFileStartFolder();
    return r;
}

// A refused file leaves the project as it was, so its own status text comes
// back in place of "Opening project.".
void SetStatusOfUnchangedProject() {
    if (Eng.ProjStatus.ProjDefined == 1)
        SetOpenStatusBarMessage();
    else
        SetMainStatusBarMessage(3);
}

}  // namespace

void UnloadAllWin() {
    Guard("UnloadAllWin", [] {
        if (Eng.ProjStatus.FirstSimInitialized != 1) return;
        // Database, current-trial and chart windows, in that order.  Each
        // window takes itself out of its list when it unloads; a slot without
        // a window is passed over.
        for (DynList<QPointer<QWidget>>* list : {&Shl.DbaseWinList, &Shl.CurrTrialWinList, &Shl.ChartWinList}) {
            std::vector<QPointer<QWidget>> windows;
            for (int32_t i = 0; i <= list->UBound(); ++i) windows.push_back((*list)[i]);
            for (const QPointer<QWidget>& w : windows) UnloadWindow(w.data());
        }
    });
}

void ClearOptimization() {
    Guard("ClearOptimization", [] {
        UnloadAllWin();
        SetVariableStartValues();
        SetMCStatus(0, 0);
        SetMainStatusBarMessage(3);
        SetNoOfCVarStatusBarMessage(1);
        SetNoOfRVarStatusBarMessage(1);
        SetTrialsStatusBarMessage(1);
    });
}

void SetNewProjCap() {
    Guard("SetNewProjCap", [] {
        std::string& cap = Eng.MdiWinInfo.ProjCaption;
        const std::string& title = Eng.BasicInfo.ProjTitle;
        // The caption title begins every child window's caption: a long title shows its start.
        if (cap.empty()) {
            if (!title.empty()) {
                cap = NameInText(title);
            } else {
                if (Shl.UntitledCount == INT32_MAX) RaiseError(ErrOverflow);
                ++Shl.UntitledCount;
                cap = "project" + IntToText(Shl.UntitledCount);
            }
        } else if (Eng.ProjFileInfo.HasFile == 0 && !title.empty()) {
            cap = NameInText(title);
        }
    });
}

bool FileNew() {
    bool showDialog = false;
    Guard("mnuFileNew_Click", [&] {
        Shl.mintProceedNew = 0;
        if (Eng.ProjStatus.ProjDefined == 1)
            AskSaveQuestion(Shl.mintProceedNew);
        else
            Shl.mintProceedNew = -1;
        if (Shl.mintProceedNew != -1) return;
        SetHourglass(true);
        if (Eng.ProjStatus.ProjDefined == 1) {
            EmptyFileNames();
            ClearOptimization();
        }
        SetProjectDefaultValues();
        showDialog = true;
    });
    SetHourglass(false);
    return showDialog;
}

namespace {
// Asks the save question for a defined project before another one is opened;
// true when the opening may go on.
bool MayOpenAnother() {
    if (Eng.ProjStatus.ProjDefined == 1) {
        Shl.mintProceedOpen = 0;
        AskSaveQuestion(Shl.mintProceedOpen);
    } else {
        Shl.mintProceedOpen = -1;
    }
    return Shl.mintProceedOpen == -1;
}
}  // namespace

void FileOpen() {
    Guard("mnuFileOpen_Click", [&] {
        SetMainStatusBarMessage(22);
        // Cancel, at the save question or in the dialog: the project stays, and so does its next step.
        if (!MayOpenAnother()) return SetStatusOfUnchangedProject();
        const std::string name = ShowFileDialog(ProjectFileDialog(false));
        if (name.empty()) return SetStatusOfUnchangedProject();
        // A file that cannot be opened leaves the project, its names and the
        // recent-file list as they were.
        if (OpenProjectFileAt(name))
            AddFileToFileList(Eng.ProjFileInfo.FilePath);
        else
            SetStatusOfUnchangedProject();
    });
}

void FileFileList(int index) {
    Guard("mnuFileFilelist_Click", [&] {
        if (index < 0 || index > 5) RaiseError(ErrSubscript);
        const std::string path = Shl.RecentFileCaption[static_cast<size_t>(index)];
        if (path == Eng.ProjFileInfo.FilePath) {
            Shl.mintProceedOpen = 0;
            return;
        }
        if (!MayOpenAnother()) return;
        if (OpenProjectFileAt(path))
            AddFileToFileList(path);
        else
            SetStatusOfUnchangedProject();
    });
}

void FileClose() {
    Guard("mnuFileClose_Click", [&] {
        Shl.mintProceedClose = 0;
        if (Eng.ProjStatus.ProjDefined == 1)
            AskSaveQuestion(Shl.mintProceedClose);
        else if (QuendrixMessage(701) == AnswerYes)
            Shl.mintProceedClose = -1;
        if (Shl.mintProceedClose != -1) return;
        EmptyFileNames();
        ClearOptimization();
    });
}

void FileSave() {
    Guard("mnuFileSave_Click", [&] {
        if (Eng.ProjFileInfo.HasFile == 0) {
            FileSaveAs();
            return;
        }
        const std::string remembered = GetMainStatusBarMessage();
        SetMainStatusBarMessage(18);
        // Only a written file lets a waiting New, Open, Close or Exit go on.
        if (SaveProjectFile()) SetAllProceedFlags();
        SetMainStatusBarMessage(101, remembered);
    });
}

void FileSaveAs() {
    Guard("mnuFileSaveAs_Click", [&] {
        const std::string remembered = GetMainStatusBarMessage();
        SetMainStatusBarMessage(18);
        FileDialogRequest r = ProjectFileDialog(true);
        // A name that a save can write, however long the caption.
        r.InitialName = TextLeftBytes(CreateValidFilename(Eng.MdiWinInfo.ProjCaption),
                                      checkedfile::SavedNameBytes - kProjectExt.size()) +
                        kProjectExt;
        std::string name = ShowFileDialog(r);
        if (name.empty()) return SetMainStatusBarMessage(101, remembered);  // Cancel: the proceed flags stay
        if (name.size() < kProjectExt.size() || name.compare(name.size() - kProjectExt.size(), kProjectExt.size(),
                                                             kProjectExt) != 0)
            name += kProjectExt;
        const ProjFileInfoRec previousFile = Eng.ProjFileInfo;
        const std::string previousCaption = Eng.MdiWinInfo.ProjCaption;
        std::vector<std::string> previousChartNames;
        for (const ChartRec& c : Eng.ChartInfoList) previousChartNames.push_back(c.ChartFileName);
        Eng.ProjFileInfo.FilePath = name;
        SplitQNPFileNamePath();
        if (Eng.ProjFileInfo.FilePath != previousFile.FilePath) {
            // Another project file: the old one keeps its chart files.  Nothing
            // of it is deleted, and every chart is written under a name of the new project.
            Eng.ProjFileInfo.NoOfKillChartFiles = 0;
            Eng.ProjFileInfo.KillChartFileList.ReDim(0);
            for (ChartRec& c : Eng.ChartInfoList) c.ChartFileName.clear();
        }
        UpdateMdiWindowCaptionFileName();
        if (SaveProjectFile()) {
            AddFileToFileList(Eng.ProjFileInfo.FilePath);
            SetAllProceedFlags();
        } else {
            // Nothing was written: the project keeps its old file and captions,
            // so the next Save does not aim at the name that failed.
            Eng.ProjFileInfo = previousFile;
            for (int32_t i = 0; i < Eng.ChartInfoList.Count() && i < static_cast<int32_t>(previousChartNames.size()); ++i)
                Eng.ChartInfoList[i].ChartFileName = previousChartNames[i];
            RenameProjectCaption(previousCaption);
        }
        SetMainStatusBarMessage(101, remembered);
    });
}

void FileExit() {
    Guard("mnuFileExit_Click", [&] {
        if (Shl.MainWindow) Shl.MainWindow->CloseWindow();
    });
}

void MDIForm_QueryUnload(bool& cancel) {
    cancel = true;  // an error on the way keeps the window open
    Guard("MDIForm_QueryUnload", [&] {
        Shl.mintProceedQuit = 0;
        if (Eng.ProjStatus.ProjDefined == 1)
            AskSaveQuestion(Shl.mintProceedQuit);
        else
            Shl.mintProceedQuit = -1;
        cancel = Shl.mintProceedQuit != -1;
    });
}

void MDIForm_Unload() {
    Guard("MDIForm_Unload", [&] {
        if (QMdiArea* area = Shl.MainWindow ? Shl.MainWindow->MdiArea() : nullptr) area->closeAllSubWindows();
    });
    EndApp();
}

// --- the windows' side of opening and saving a project file ---

void ShellFileWindows::ClearOptimization() { quendrix::ClearOptimization(); }

void ShellFileWindows::CreateDbaseWinForFileLoad() {
    if (Shl.WindowCreators.CreateDbaseWinForFileLoad) Shl.WindowCreators.CreateDbaseWinForFileLoad();
}

void ShellFileWindows::LoadChartsFromFile() {
    if (Shl.WindowCreators.LoadChartsFromFile) Shl.WindowCreators.LoadChartsFromFile();
}

bool ShellFileWindows::ReadChartFile(const std::string& path, QByteArray& bytes, std::string& why) {
    return ReadChart2DFile(QString::fromStdString(path), bytes, &why);
}

namespace {

// The newest open window of a list (the one Window > Database, Current Trial
// or Chart brings to the front), null when that slot holds none.
QMdiSubWindow* NewestWindow(const DynList<QPointer<QWidget>>& list, int32_t nextIndex) {
    if (nextIndex < 1 || nextIndex > list.Count()) return nullptr;
    QWidget* w = list[nextIndex - 1].data();
    if (!w) return nullptr;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) return sub;
    return qobject_cast<QMdiSubWindow*>(w->parentWidget());
}

// A chart dropped at the open (its definition damaged) closed as the program
// closes a window: where it was the active one, the window now active takes
// the activation (the current trial's, opened last, or a database's); where
// no window is left, all are closed.  A file whose charts all open keeps its
// menu states.
void SettleMenusOfDroppedCharts(const MCStatusRec& stored) {
    const MdiWinInfoRec& m = Eng.MdiWinInfo;
    if (m.NoOfChartWin >= PFile.Staging.MdiWinInfo.NoOfChartWin) return;
    if (m.NoOfDbaseWin + m.NoOfChartWin + m.NoOfCurrTrialWin == 0)
        WriteWantedColumn(WcAllClosed, PrinterDriverInstalled);
    else if (m.NoOfChartWin == 0 && ActivationShownByMenus(stored) == MCChartWinActivate)
        WriteWantedColumn(m.NoOfCurrTrialWin > 0 ? WcCurrTrial : WcDbaseOn, PrinterDriverInstalled);
}

// The windows of a file have been re-created, each activated as it opened.
// The file keeps no record of the active window, but its menu states show
// the kind of window whose activation set them last: the newest window of
// that kind becomes active again (when they show none, the window opened
// last stays active, as after Initialize Optimization).  The activations of
// the re-creation are no events of the user's: the menu states become those
// stored again, so that a save after the open stores what the open read.
void ActivateWindowOfStoredMenus() {
    Guard("ActivateWindowOfStoredMenus", [] {
        const MCStatusRec& stored = PFile.Staging.MCStatus;
        const MdiWinInfoRec& m = Eng.MdiWinInfo;
        QMdiSubWindow* window = nullptr;
        switch (ActivationShownByMenus(stored)) {
        case MCDbaseWinActivate: window = NewestWindow(Shl.DbaseWinList, m.NextDbaseWinIndex); break;
        case MCCurrTrialWinActivate: window = NewestWindow(Shl.CurrTrialWinList, m.NextCurrTrialWinIndex); break;
        case MCChartWinActivate: window = NewestWindow(Shl.ChartWinList, m.NextChartWinIndex); break;
        default: break;
        }
        if (window && window->mdiArea() && window->mdiArea()->activeSubWindow() != window)
            window->mdiArea()->setActiveSubWindow(window);
        Eng.MCStatus = stored;
        SettleMenusOfDroppedCharts(stored);
    });
}

}  // namespace

// The current-trial windows are the last of the re-created windows.
void ShellFileWindows::CreateCurrTrialWinForFileLoad() {
    if (Shl.WindowCreators.CreateCurrTrialWinForFileLoad) Shl.WindowCreators.CreateCurrTrialWinForFileLoad();
    ActivateWindowOfStoredMenus();
}

void ShellFileWindows::SaveChartsToFile() {
    if (Shl.WindowCreators.SaveChartsToFile) Shl.WindowCreators.SaveChartsToFile();
}

void ShellFileWindows::UpdateAllMCStatus(int32_t mode) { quendrix::UpdateAllMCStatus(mode); }

void ShellFileWindows::SetOpenStatusBarMessage() { quendrix::SetOpenStatusBarMessage(); }

}  // namespace quendrix
