// The File commands and the project's life, driven through the real main
// window with scripted message boxes and file dialogs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QDialog>
#include <QFileDialog>
#include <QComboBox>
#include <algorithm>
#include <climits>
#include <sys/stat.h>

#include "EngineState.h"
#include "GuiTestSupport.h"
#include "QxError.h"
#include "ShellHost.h"
#include "ShellState.h"
#include "frmMain.h"
#include "modMdiWinMisc.h"
#include "modMenuControl.h"
#include "modMessage.h"
#include "PhaseMenuStates.h"
#include "modProjectFile.h"
#include "modProjectLife.h"
#include "modRegistry.h"

using namespace quendrix;

namespace {

// A defined two-variable project that has not been initialized.
void DefineProject(const std::string& title) {
    // Start values come first and the defaults second, so every case that calls this within one
    // test starts from the same state.
    SetVariableStartValues();
    SetProjectDefaultValues();
    Eng.SimplexDim = 2;
    Eng.ProjStatus.ProjDefined = 1;
    Eng.BasicInfo.ProjTitle = title;
    Eng.CVarInfoList[0].Name = "Temp";
    Eng.CVarInfoList[1].Name = "Time";
    Eng.RVarInfoList[0].Name = "Yield";
    Eng.MdiWinInfo.ProjCaption = title;
    // The menus are put into the states that belong to a defined project that has not been
    // initialized.
    test::PutMenuStatesOfPhase(Eng);
}

// Closes every modal dialog a command opens (the project dialog of File >
// New) as Cancel would, and counts them.
class ModalCloser {
public:
    // A timer with a zero interval fires on each turn of the event loop, and that includes the
    // loop a modal dialog runs. A dialog that a command opens is therefore rejected while the
    // command still waits on it.
    ModalCloser() {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                Names.push_back(d->objectName().toStdString());
                d->reject();
            }
        });
        timer_.start();
    }
    std::vector<std::string> Names;

private:
    QTimer timer_;
};

class ProjectLife : public ::testing::Test {
protected:
    void SetUp() override {
        // The Exit cases hide the main window. Without this, closing the last window would quit
        // the application and stop the event loop that later tests need.
        QApplication::setQuitOnLastWindowClosed(false);
        SetEngineHost(&host);
        // The windows in use before the test are kept so that TearDown can put them back.
        prevWindows = SetProjectFileWindows(&windows);
        test::ClearRecentFiles();
        Eng.ProjFileInfo = ProjFileInfoRec();
        SetVariableStartValues();
        Shl.UntitledCount = 0;
        win.show();
        SetMCStatus(0, 0);  // the menu of a started program, whatever a test before left
        SetMainStatusBarMessage(3);
    }
    void TearDown() override {
        SetProjectFileWindows(prevWindows);
        SetEngineHost(nullptr);
        Eng.ProjFileInfo = ProjFileInfoRec();
        test::ClearRecentFiles();
    }
    // The temporary folder is removed with the fixture, so each test starts in an empty folder of
    // its own.
    std::string Path(const std::string& name) const { return (dir.path() + "/").toStdString() + name; }
    // A defined project saved to `name` in the test folder (the open project).
    std::string SavedProject(const std::string& name) {
        DefineProject("Mill");
        Eng.ProjFileInfo.FilePath = Path(name);
        // These EXPECTs fail the test but let it go on, so the path is returned either way.
        EXPECT_TRUE(SplitQNPFileNamePath());
        EXPECT_TRUE(SaveProjectFile());
        return Eng.ProjFileInfo.FilePath;
    }
    std::string Status() const { return GetMainStatusBarMessage(); }

    ShellHost host;
    ShellFileWindows windows;
    ProjectFileWindows* prevWindows = nullptr;
    QTemporaryDir dir;
    frmMain win;
    test::ScriptedDialogs dialogs;
    // This is declared last, so it is destroyed first: its timer stops before the scripted dialogs
    // and the main window go.
    ModalCloser modals;
};

// --- the save question over New, Open, Close and Exit ---

enum class Cmd { New, Open, Close, Exit };
// YesSaveFails answers Yes for a project whose path lies in a missing folder. YesNoFileCancel
// answers Yes for a project marked as having no file, where the name dialog that follows is given
// no name.
enum class Reply { None, Yes, YesSaveFails, YesNoFileCancel, No, Cancel };

struct MatrixCase {
    Cmd Command;
    bool Defined;
    Reply Answer;
    // Whether the command is expected to go on and do its work after the question.
    bool Proceeds;
};

class SaveQuestion : public ProjectLife, public ::testing::WithParamInterface<MatrixCase> {};

// Each case sets up a project, scripts the answer to the save question, runs the command, and then
// checks both the question that was asked and whether the command did its work.
TEST_P(SaveQuestion, CommandGoesOnOnlyAfterNoOrAWrittenFile) {
    const MatrixCase c = GetParam();
    if (c.Defined) {
        const std::string saved = SavedProject("mill.qdp");
        // The save that Yes asks for cannot write into a folder that does not exist.
        if (c.Answer == Reply::YesSaveFails) {
            Eng.ProjFileInfo.FilePath = Path("no such folder/mill.qdp");
            SplitQNPFileNamePath();
        }
        // With HasFile at 0, Yes must first ask for a name, and no name is scripted.
        if (c.Answer == Reply::YesNoFileCancel) Eng.ProjFileInfo.HasFile = 0;
    } else {
        // There is no defined project, but the path is kept so that Close can be seen clearing it.
        SetVariableStartValues();
        Eng.ProjFileInfo.FilePath = Path("kept.qdp");
    }
    const std::string pathBefore = Eng.ProjFileInfo.FilePath;
    switch (c.Answer) {
    case Reply::Yes:
    case Reply::YesSaveFails:
    // The three Yes cases give the same answer and differ only in what the save then meets.
    case Reply::YesNoFileCancel: dialogs.Answers = {AnswerYes}; break;
    case Reply::No: dialogs.Answers = {AnswerNo}; break;
    case Reply::Cancel: dialogs.Answers = {AnswerCancel}; break;
    case Reply::None: break;
    }
    // Close without a project asks question 701 instead, and the case answers Yes exactly when it
    // expects Close to go on.
    if (c.Command == Cmd::Close && !c.Defined) dialogs.Answers = {c.Proceeds ? AnswerYes : AnswerNo};

    switch (c.Command) {
    case Cmd::New: win.mnuFileNew_Click(); break;
    case Cmd::Open: win.mnuFileOpen_Click(); break;
    case Cmd::Close: win.mnuFileClose_Click(); break;
    case Cmd::Exit: win.mnuFileExit_Click(); break;
    }

    // The question asked: 700 for a defined project, 701 for Close without one.
    ASSERT_FALSE(c.Defined && dialogs.Boxes.empty());
    if (c.Defined) { EXPECT_EQ(dialogs.Boxes[0].Text, MessageRequest(700, "").Text); }
    if (!c.Defined && c.Command == Cmd::Close) { EXPECT_EQ(dialogs.Boxes.at(0).Text, MessageRequest(701, "").Text); }
    if (!c.Defined && c.Command != Cmd::Close) { EXPECT_TRUE(dialogs.Boxes.empty()); }

    // Only Open dialogs are counted, so a Save dialog that a Yes answer may open is left out.
    const size_t openDialogs = std::count_if(dialogs.FileDialogs.begin(), dialogs.FileDialogs.end(),
                                             [](const FileDialogRequest& r) { return !r.Save; });
    switch (c.Command) {
    case Cmd::New:
        // New clears a defined project and sets the defaults of a new one.
        EXPECT_EQ(Eng.ProjStatus.ProjDefined == 0 && Eng.NoOfCVar == 2, c.Proceeds);
        if (c.Defined && c.Proceeds) { EXPECT_TRUE(Eng.ProjFileInfo.FilePath.empty()); }
        // ModalCloser rejects the project dialog at once, so its count is the only trace that New
        // opened it.
        EXPECT_EQ(modals.Names.size(), c.Proceeds ? 1u : 0u);  // the project dialog
        break;
    case Cmd::Open: EXPECT_EQ(openDialogs, c.Proceeds ? 1u : 0u); break;
    case Cmd::Close:
        EXPECT_EQ(Eng.ProjFileInfo.FilePath.empty(), c.Proceeds);
        if (!c.Proceeds) { EXPECT_EQ(Eng.ProjFileInfo.FilePath, pathBefore); }
        break;
    // When Exit goes on, only the window is hidden, because quitting on the last window is turned
    // off in SetUp.
    case Cmd::Exit: EXPECT_EQ(win.isVisible(), !c.Proceeds); break;
    }
    // A command that does not go on leaves the project defined, whatever the answer was.
    if (!c.Proceeds && c.Defined) { EXPECT_EQ(Eng.ProjStatus.ProjDefined, 1); }
}

// Each command gets five answers for a defined project plus one case with no project. Close gets
// two such cases, one for each answer to 701, which makes 6 + 6 + 7 + 6 = 25 cases in all.
std::vector<MatrixCase> MatrixCases() {
    std::vector<MatrixCase> v;
    for (Cmd cmd : {Cmd::New, Cmd::Open, Cmd::Close, Cmd::Exit}) {
        v.push_back({cmd, true, Reply::Yes, true});
        v.push_back({cmd, true, Reply::YesSaveFails, false});
        v.push_back({cmd, true, Reply::YesNoFileCancel, false});
        v.push_back({cmd, true, Reply::No, true});
        v.push_back({cmd, true, Reply::Cancel, false});
        if (cmd == Cmd::Close) {
            v.push_back({cmd, false, Reply::None, true});   // 701 answered Yes
            v.push_back({cmd, false, Reply::None, false});  // 701 answered No
        } else {
            v.push_back({cmd, false, Reply::None, true});
        }
    }
    return v;
}

INSTANTIATE_TEST_SUITE_P(Matrix, SaveQuestion, ::testing::ValuesIn(MatrixCases()));

// The chosen name has no extension, so the save is expected to write chosen.qdp and put that full
// path on top of the recent list.
TEST_F(ProjectLife, YesWithoutAFileAsksForANameAndSavesThere) {
    DefineProject("Mill");
    dialogs.Answers = {AnswerYes};
    dialogs.FileAnswers = {Path("chosen")};
    win.mnuFileClose_Click();
    ASSERT_EQ(dialogs.FileDialogs.size(), 1u);
    EXPECT_TRUE(dialogs.FileDialogs[0].Save);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(Path("chosen.qdp"))));
    EXPECT_EQ(Eng.ProjStatus.ProjDefined, 0);  // closed after the save
    EXPECT_EQ(Shl.RecentFileCaption[0], Path("chosen.qdp"));
}

// The hook raises an error instead of giving an answer, and Exit must then leave the window shown.
TEST_F(ProjectLife, AnErrorWhileAskingKeepsTheMainWindowOpen) {
    DefineProject("Mill");
    Plat.MessageBoxHook = [](const MessageBoxRequest&) -> int32_t { RaiseError(ErrInternal); };
    win.mnuFileExit_Click();
    EXPECT_TRUE(win.isVisible());
}

// --- Save As ---

TEST_F(ProjectLife, SaveAsOffersTheCaptionAndAppendsTheExtensionUnlessItIsExactlyQdp) {
    // Caption is what the project is called and Offered is the name the dialog proposes. Answer is
    // what the user picks, Written is the file that appears, and BaseName is the caption
    // afterwards, the part before the first dot: "x.y.qdp" gives "x".
    struct Case {
        std::string Caption, Offered, Answer, Written, BaseName;
    };
    auto times = [](const char* s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += s;
        return out;
    };
    // "trial.QDP" does not end in exactly ".qdp", so ".qdp" is added after it. In UTF-8 "é" takes
    // 2 bytes, so 113 letters make 226 bytes and, with ".qdp", 230 bytes, within 231; 114 letters
    // would make 232. The 300 x's are cut to 227 so that 227 + 4 = 231.
    const Case cases[] = {
        {"project1", "project1.qdp", "trial", "trial.qdp", "trial"},
        {"a:b/c", "a_b_c.qdp", "trial.qdp", "trial.qdp", "trial"},
        {"Mill", "Mill.qdp", "trial.QDP", "trial.QDP.qdp", "trial"},
        {"A-B", "A-B.qdp", "x.y.qdp", "x.y.qdp", "x"},
        // A long caption offers the longest name a save can write: 231 bytes, whole characters.
        {std::string(300, 'x'), std::string(227, 'x') + ".qdp", std::string(227, 'x') + ".qdp",
         std::string(227, 'x') + ".qdp", std::string(227, 'x')},
        {times("\u00e9", 200), times("\u00e9", 113) + ".qdp", "e.qdp", "e.qdp", "e"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Answer);
        DefineProject("Mill");
        Eng.MdiWinInfo.ProjCaption = c.Caption;
        dialogs.FileDialogs.clear();
        dialogs.FileAnswers = {Path(c.Answer)};
        // A successful Save As is expected to set this flag to -1, so it starts from 0 to show
        // that change.
        Shl.mintProceedNew = 0;
        win.mnuFileSaveAs_Click();
        ASSERT_EQ(dialogs.FileDialogs.size(), 1u);
        EXPECT_EQ(dialogs.FileDialogs[0].InitialName, c.Offered);
        EXPECT_TRUE(QFile::exists(QString::fromStdString(Path(c.Written))));
        EXPECT_EQ(Eng.ProjFileInfo.FilePath, Path(c.Written));
        EXPECT_EQ(Eng.ProjFileInfo.HasFile, 1);
        EXPECT_EQ(Eng.MdiWinInfo.ProjCaption, c.BaseName);
        EXPECT_EQ(Shl.RecentFileCaption[0], Path(c.Written));
        EXPECT_EQ(Shl.mintProceedNew, -1);
    }
}

// A cancelled Save As or Open leaves no "Saving current project." or
// "Opening project." behind: the text says again what to do next.
TEST_F(ProjectLife, CancelledDialogsGiveBackTheNextStep) {
    DefineProject("Mill");
    SetMCStatus(MCProjectDefined, 0);
    SetMainStatusBarMessage(5);
    win.mnuFileSaveAs_Click();
    EXPECT_EQ(Status(), "Please, initialize the optimization.");
    dialogs.Answers = {AnswerNo};  // not saved first; then the dialog's Cancel
    win.mnuFileOpen_Click();
    EXPECT_EQ(Status(), "Please, initialize the optimization.");
    SetVariableStartValues();
    win.mnuFileOpen_Click();
    EXPECT_EQ(Status(), "No project is yet defined.");
}

TEST_F(ProjectLife, FailedSaveAsSetsNoProceedFlagAndAddsNoRecentFile) {
    DefineProject("Mill");
    const ProjFileInfoRec before = Eng.ProjFileInfo;
    const std::string caption = Eng.MdiWinInfo.ProjCaption;
    Shl.mintProceedQuit = 0;
    // The folder does not exist, so the save fails and its own message box reports it.
    dialogs.FileAnswers = {Path("missing folder/trial")};
    win.mnuFileSaveAs_Click();
    ASSERT_EQ(dialogs.Boxes.size(), 1u);  // the save's own report
    EXPECT_EQ(Shl.mintProceedQuit, 0);
    EXPECT_FALSE(Shl.RecentFileVisible[0]);
    // The project keeps its old file and caption: the next Save does not aim at the failed name.
    EXPECT_EQ(Eng.ProjFileInfo, before);
    EXPECT_EQ(Eng.MdiWinInfo.ProjCaption, caption);
    EXPECT_EQ(Status(), "Please, initialize the optimization.");  // the remembered text is back
}

// A name longer than a save can write (the save's own files add 24 bytes
// to it) is refused before anything is written, and the message says why.
TEST_F(ProjectLife, SaveAsUnderANameTooLongToSaveSaysSoAndWritesNothing) {
    DefineProject("Mill");
    // 228 + 4 = 232 bytes, one byte over the limit; 231 plus the 24 added bytes is 255.
    const std::string name = std::string(228, 'n') + ".qdp";  // 232 bytes
    dialogs.FileAnswers = {Path(name)};
    win.mnuFileSaveAs_Click();
    ASSERT_EQ(dialogs.Boxes.size(), 1u);
    EXPECT_NE(dialogs.Boxes[0].Text.find("its name has 232 bytes, more than the 231 that the name of a saved file can "
                                         "have. No file was written."),
              std::string::npos)
        << dialogs.Boxes[0].Text;
    EXPECT_EQ(Eng.ProjFileInfo.HasFile, 0);
    // Hidden files are listed too, so no partial or temporary file may be left in the folder.
    EXPECT_TRUE(QDir(QString::fromStdString(Path(""))).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// The caption must stay the same in the widget, in its MDI frame and in the stored list of
// captions.
TEST_F(ProjectLife, FailedSaveAsKeepsTheChildWindowCaptions) {
    DefineProject("Mill");  // untitled: no file yet
    auto* child = new QWidget;
    child->setWindowTitle("Mill - Database:1");
    QMdiSubWindow* sub = win.mdiArea->addSubWindow(child);
    sub->show();
    Shl.DbaseWinList.ReDim(0);
    Shl.DbaseWinList[0] = child;
    Eng.MdiWinInfo.DbaseWinCaption.ReDim(0);
    Eng.MdiWinInfo.DbaseWinCaption[0] = "Mill - Database:1";
    dialogs.FileAnswers = {Path("missing folder/trial")};
    win.mnuFileSaveAs_Click();
    EXPECT_EQ(Eng.MdiWinInfo.ProjCaption, "Mill");
    EXPECT_EQ(child->windowTitle().toStdString(), "Mill - Database:1");
    EXPECT_EQ(sub->windowTitle().toStdString(), "Mill - Database:1");
    EXPECT_EQ(Eng.MdiWinInfo.DbaseWinCaption[0], "Mill - Database:1");
    // Deleting the frame also deletes the child it holds, and the lists are then emptied so that
    // no entry remains for a later test.
    delete sub;
    Shl.DbaseWinList.ReDim(0);
    Eng.MdiWinInfo.DbaseWinCaption.ReDim(0);
}

// The file has content that is no project, so the open fails. The open project, its file record,
// its title and the recent list stay as they were, and bad.qdp is not added as a second entry.
TEST_F(ProjectLife, FailedOpenKeepsTheProjectItsNamesAndTheRecentList) {
    const std::string good = SavedProject("good.qdp");
    AddFileToFileList(good);
    const std::string bad = Path("bad.qdp");
    QFile f(QString::fromStdString(bad));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a project");
    f.close();
    const ProjFileInfoRec before = Eng.ProjFileInfo;
    dialogs.Answers = {AnswerNo};  // the save question
    dialogs.FileAnswers = {bad};
    win.mnuFileOpen_Click();
    EXPECT_EQ(Eng.ProjFileInfo, before);
    EXPECT_EQ(Eng.ProjStatus.ProjDefined, 1);
    EXPECT_EQ(Eng.BasicInfo.ProjTitle, "Mill");
    EXPECT_EQ(Shl.RecentFileCaption[0], good);
    EXPECT_FALSE(Shl.RecentFileVisible[1]);
}

// A refused file leaves no "Opening project." behind: the status text is that
// of the project as it stands, defined or not.
TEST_F(ProjectLife, FailedOpenSetsTheStatusTextAgain) {
    // The first open runs with no project and the second with a saved, defined one, and each time
    // the status text must match the state at hand.
    const std::string bad = Path("bad.qdp");
    QFile f(QString::fromStdString(bad));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a project");
    f.close();
    dialogs.FileAnswers = {bad};
    win.mnuFileOpen_Click();
    ASSERT_EQ(dialogs.Boxes.size(), 1u);  // the file's own report
    EXPECT_EQ(Status(), "No project is yet defined.");

    SavedProject("good.qdp");
    SetMCStatus(MCProjectDefined, 0);
    SetOpenStatusBarMessage();
    dialogs.Answers = {AnswerNo};  // the save question
    dialogs.FileAnswers = {bad};
    win.mnuFileOpen_Click();
    EXPECT_EQ(Status(), "Please, initialize the optimization.");
}

// The real file dialog shows the project filter once, not "(.qdp) (*.qdp)".
TEST_F(ProjectLife, FileDialogsShowTheFilterOnce) {
    // With the hook removed the real file dialog opens. The zero-delay timer runs inside that
    // dialog's event loop, reads its filter list and the text of its type box, then rejects it.
    Plat.FileDialogHook = nullptr;
    for (bool save : {false, true}) {
        QStringList filters;
        QString shown;
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) {
                    filters = d->nameFilters();
                    if (auto* combo = d->findChild<QComboBox*>("fileTypeCombo")) shown = combo->currentText();
                    d->reject();
                }
        });
        if (save) {
            DefineProject("Mill");
            win.mnuFileSaveAs_Click();
        } else {
            win.mnuFileOpen_Click();
        }
        EXPECT_EQ(filters.join('|').toStdString(), "Quendrix Project (*.qdp)") << save;
        EXPECT_EQ(shown.toStdString(), "Quendrix Project (*.qdp)") << save;
        // The project is cleared so that the next Open asks no save question.
        SetVariableStartValues();
    }
}

// Two projects are saved, then cleared from the engine, so the first Open finds no project and
// asks no question.
TEST_F(ProjectLife, OpenAndRecentItemsLoadTheFileAndPutItOnTop) {
    const std::string a = SavedProject("a.qdp");
    DefineProject("Other");
    Eng.ProjFileInfo.FilePath = Path("b.qdp");
    SplitQNPFileNamePath();
    ASSERT_TRUE(SaveProjectFile());
    const std::string b = Eng.ProjFileInfo.FilePath;
    ClearOptimization();
    Eng.ProjFileInfo = ProjFileInfoRec();

    dialogs.FileAnswers = {a};
    win.mnuFileOpen_Click();
    EXPECT_EQ(Eng.ProjFileInfo.FilePath, a);
    EXPECT_EQ(Eng.BasicInfo.ProjTitle, "Mill");
    EXPECT_EQ(Shl.RecentFileCaption[0], a);

    AddFileToFileList(b);  // b on top, a second
    dialogs.Answers = {AnswerNo};
    // Entry 1 is a, the project already open, so nothing is asked. The scripted No is there for
    // the save question of entry 0.
    win.mnuFileFileList_Click(1);  // a: the open project, nothing happens
    EXPECT_TRUE(dialogs.Boxes.empty());
    win.mnuFileFileList_Click(0);  // b
    EXPECT_EQ(Eng.ProjFileInfo.FilePath, b);
    EXPECT_EQ(Eng.BasicInfo.ProjTitle, "Other");
    EXPECT_EQ(Shl.RecentFileCaption[0], b);
    EXPECT_EQ(Shl.RecentFileCaption[1], a);
}

// Close empties the path and its three parts but leaves HasFile at 1.
TEST_F(ProjectLife, CloseClearsNamesButKeepsHasFile) {
    SavedProject("mill.qdp");
    dialogs.Answers = {AnswerNo};
    win.mnuFileClose_Click();
    EXPECT_TRUE(Eng.ProjFileInfo.FilePath.empty());
    EXPECT_TRUE(Eng.ProjFileInfo.FileDir.empty());
    EXPECT_TRUE(Eng.ProjFileInfo.FileName.empty());
    EXPECT_TRUE(Eng.ProjFileInfo.FileBaseName.empty());
    EXPECT_EQ(Eng.ProjFileInfo.HasFile, 1);
    EXPECT_EQ(Status(), "No project is yet defined.");
}

// Open and Save As start in the open project's folder, else in the folder of
// the most recent project that is still there, else in the documents folder
// (the home folder without one): never in the program's working folder.
TEST_F(ProjectLife, FileDialogsStartInAProjectFolderNeverTheWorkingFolder) {
    // Each folder is temporary. "gone" is removed at once, leaving a path that no longer exists.
    QTemporaryDir home, projects, recent, gone, working;
    // The destructor runs on every way out of the test, an ASSERT's early return included.
    struct Restore {  // the home and working folders of the test program, also after a failure
        QByteArray Home = qgetenv("HOME");
        QString Working = QDir::currentPath();
        ~Restore() {
            QDir::setCurrent(Working);
            qputenv("HOME", Home);
        }
    } restore;
    // HOME points at a temporary folder so that the documents and home cases are checked there.
    // The working folder is set to a folder of its own, so a dialog starting there would fail
    // every case.
    qputenv("HOME", home.path().toLocal8Bit());
    QDir::setCurrent(working.path());
    const QString goneFolder = gone.path();
    gone.remove();
    struct Case {
        const char* What;
        QString OwnFolder;                 // the open project's folder ("" none)
        std::vector<QString> RecentFiles;  // the recent-file list, top first
        bool Documents;                    // the home folder holds a documents folder
        QString Want;
    };
    const QString documents = home.path() + "/Documents";
    const Case cases[] = {
        {"the open project's folder", projects.path() + "/", {recent.path() + "/a.qdp"}, true, projects.path()},
        {"the last project's folder", "", {recent.path() + "/a.qdp"}, true, recent.path()},
        {"a vanished folder is passed over", "", {goneFolder + "/b.qdp", recent.path() + "/a.qdp"}, true, recent.path()},
        {"the documents folder", "", {}, true, documents},
        {"the home folder", "", {}, false, home.path()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        if (c.Documents)
            QDir().mkpath(documents);
        else
            QDir(documents).removeRecursively();
        test::ClearRecentFiles();
        // Each file added goes on top of the list, so adding them in reverse leaves the first
        // listed file on top.
        for (auto it = c.RecentFiles.rbegin(); it != c.RecentFiles.rend(); ++it) AddFileToFileList(it->toStdString());
        for (bool save : {false, true}) {
            DefineProject("Mill");
            // Open on a project that is not defined asks no save question, while Save As needs a
            // defined project.
            Eng.ProjStatus.ProjDefined = save ? 1 : 0;  // Open asks nothing first
            Eng.ProjFileInfo.FileDir = c.OwnFolder.toStdString();
            dialogs.FileDialogs.clear();
            if (save)
                win.mnuFileSaveAs_Click();
            else
                win.mnuFileOpen_Click();
            ASSERT_EQ(dialogs.FileDialogs.size(), 1u);
            EXPECT_EQ(dialogs.FileDialogs[0].Save, save);
            // Canonical paths are compared, so the trailing slash of OwnFolder and any link in a
            // temporary path make no difference.
            EXPECT_EQ(QDir(QString::fromStdString(dialogs.FileDialogs[0].InitialDir)).canonicalPath(),
                      QDir(c.Want).canonicalPath())
                << save;
        }
    }
}

// --- names and captions ---

TEST_F(ProjectLife, SetNewProjCapNamesProjects) {
    // The untitled counter carries over from one case to the next: project1, then project2. A
    // title replaces an untitled caption, a caption that comes from a file is kept while HasFile
    // is 1, and with no title the caption stays as it is.
    struct Case {
        std::string Caption, Title;
        int32_t HasFile;
        std::string Want;
    };
    const Case cases[] = {
        {"", "", 0, "project1"}, {"", "", 0, "project2"},   {"", "Mill", 0, "Mill"},
        {"project3", "Mill", 0, "Mill"}, {"trial7", "Mill", 1, "trial7"}, {"project4", "", 0, "project4"},
    };
    for (const Case& c : cases) {
        Eng.MdiWinInfo.ProjCaption = c.Caption;
        Eng.BasicInfo.ProjTitle = c.Title;
        Eng.ProjFileInfo.HasFile = c.HasFile;
        SetNewProjCap();
        EXPECT_EQ(Eng.MdiWinInfo.ProjCaption, c.Want);
    }
    // At INT32_MAX there is no next number to use, so the caption stays empty and a report that
    // names SetNewProjCap is shown.
    Shl.UntitledCount = INT32_MAX;
    Eng.MdiWinInfo.ProjCaption.clear();
    Eng.BasicInfo.ProjTitle.clear();
    dialogs.Answers = {AnswerOK};
    SetNewProjCap();
    EXPECT_TRUE(Eng.MdiWinInfo.ProjCaption.empty());
    ASSERT_EQ(dialogs.Boxes.size(), 1u);
    EXPECT_NE(dialogs.Boxes[0].Text.find("SetNewProjCap"), std::string::npos);
    Shl.UntitledCount = 0;
}

// The expected captions show the rules. The old caption is replaced when it stands at the front.
// When it is empty or does not match, the text before the first " - " is replaced. A caption with
// no " - " is simply preceded by the base name.
TEST(MdiCaptions, NewCaptionReplacesTheProjectCaptionWhole) {
    Eng.ProjFileInfo.FileBaseName = "trial7";
    struct Case {
        std::string Caption, Old, Want;
    };
    const Case cases[] = {
        {"project1 - Database:2", "project1", "trial7 - Database:2"},
        {"project1 - Chart:1", "", "trial7 - Chart:1"},
        {"Chart:1", "", "trial7Chart:1"},
        {"A-B - Chart:1", "A-B", "trial7 - Chart:1"},
        {"A-B - Chart:1", "", "trial7 - Chart:1"},
        {"A - B - Current Trial(s):1", "A - B", "trial7 - Current Trial(s):1"},
        {"other - Database:1", "A - B", "trial7 - Database:1"},
    };
    for (const Case& c : cases) EXPECT_EQ(NewMdiCaption(c.Caption, c.Old), c.Want) << c.Caption;
    EXPECT_EQ(CreateValidFilename("a:b/c"), "a_b_c");
    EXPECT_EQ(CreateValidFilename("<x>\"y\"\\z|*?"), "_x__y__z_*?");
    EXPECT_EQ(CreateValidFilename(std::string(300, 'q')), std::string(255, 'q'));
    // Characters, not bytes: a long caption of accented letters keeps 255 whole letters.
    std::string accented, cut;
    for (int i = 0; i < 300; ++i) accented += "\u00e9";
    for (int i = 0; i < 255; ++i) cut += "\u00e9";
    EXPECT_EQ(CreateValidFilename(accented), cut);
    EXPECT_EQ(CreateValidFilename("M\u00f6lle:1"), "M\u00f6lle_1");
    // This test has no fixture, so it resets the file record itself.
    Eng.ProjFileInfo = ProjFileInfoRec();
}

TEST_F(ProjectLife, SaveAsRenamesTheChildWindows) {
    // The title itself contains " - ", so the rename must replace the old caption as a whole. Save
    // As to "mill" gives "mill - Database:1".
    DefineProject("A - B");
    auto* child = new QWidget;
    child->setWindowTitle("A - B - Database:1");
    QMdiSubWindow* sub = win.mdiArea->addSubWindow(child);
    sub->show();
    Shl.DbaseWinList.ReDim(0);
    Shl.DbaseWinList[0] = child;
    Eng.MdiWinInfo.DbaseWinCaption.ReDim(0);
    Eng.MdiWinInfo.DbaseWinCaption[0] = "A - B - Database:1";
    dialogs.FileAnswers = {Path("mill")};
    win.mnuFileSaveAs_Click();
    EXPECT_EQ(child->windowTitle().toStdString(), "mill - Database:1");
    EXPECT_EQ(Eng.MdiWinInfo.DbaseWinCaption[0], "mill - Database:1");

    // A project with windows: ClearOptimization closes them all.
    Eng.ProjStatus.FirstSimInitialized = 1;
    child->setAttribute(Qt::WA_DeleteOnClose);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    ClearOptimization();
    // Closing with WA_DeleteOnClose only posts the deletion, so the posted deletions are run
    // before the list of subwindows is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(win.mdiArea->subWindowList().isEmpty());
    EXPECT_EQ(Eng.ProjStatus.ProjDefined, 0);
    EXPECT_EQ(Eng.ProjFileInfo.FilePath, Path("mill.qdp"));  // names are File > Close's business
}

TEST_F(ProjectLife, UnloadAllWinDoesNothingBeforeAFirstSimplex) {
    auto* child = new QWidget;
    QMdiSubWindow* sub = win.mdiArea->addSubWindow(child);
    sub->show();
    Shl.DbaseWinList.ReDim(0);
    Shl.DbaseWinList[0] = child;
    Eng.ProjStatus.FirstSimInitialized = 0;
    UnloadAllWin();
    EXPECT_TRUE(sub->isVisible());
    delete sub;
    Shl.DbaseWinList.ReDim(0);
}

// --- names that are no project file, chosen through File > Open ---

// Makes what each case names: a named pipe, a folder, a device and a file
// over the size limit (sparse, so it takes no room).
struct HostileFile {
    // The label used in the trace.
    const char* What;
    // This builds the object and returns its path.
    std::string (*Make)(const QString& dir);
    // A part of the text the refusal must contain.
    const char* Says;
};

// Each object except the device is made in the test folder; the device is /dev/zero.
const HostileFile kHostileFiles[] = {
    {"named pipe",
     [](const QString& dir) {
         const std::string p = (dir + "/pipe.qdp").toStdString();
         // No writer ever opens this pipe, and the test expects a refusal rather than a wait.
         EXPECT_EQ(::mkfifo(p.c_str(), 0600), 0);
         return p;
     },
     "it is a named pipe, not a project file."},
    {"folder",
     [](const QString& dir) {
         EXPECT_TRUE(QDir(dir).mkdir("folder.qdp"));
         return (dir + "/folder.qdp").toStdString();
     },
     "it is a folder, not a project file."},
    {"device", [](const QString&) { return std::string("/dev/zero"); }, "it is a device, not a project file."},
    {"file over the limit",
     [](const QString& dir) {
         QFile f(dir + "/huge.qdp");
         EXPECT_TRUE(f.open(QIODevice::WriteOnly));
         // The file is made one byte larger than a project file may be.
         EXPECT_TRUE(f.resize(QNPMaxFileBytes + 1));
         return (dir + "/huge.qdp").toStdString();
     },
     "more than a project file can be"},
};

TEST_F(ProjectLife, OpenRefusesWhatIsNoProjectFileAtOnceAndChangesNothing) {
    const std::string good = SavedProject("good.qdp");
    AddFileToFileList(good);
    for (const HostileFile& h : kHostileFiles) {
        SCOPED_TRACE(h.What);
        const std::string path = h.Make(dir.path());
        const ProjFileInfoRec before = Eng.ProjFileInfo;
        dialogs.Boxes.clear();
        dialogs.Answers = {AnswerNo};  // the save question
        dialogs.FileAnswers = {path};
        win.mnuFileOpen_Click();
        // Two boxes are shown: the save question, answered No, and then the refusal, which names
        // the path and says why.
        ASSERT_EQ(dialogs.Boxes.size(), 2u);  // the save question, then the refusal
        EXPECT_NE(dialogs.Boxes[1].Text.find(path), std::string::npos) << dialogs.Boxes[1].Text;
        EXPECT_NE(dialogs.Boxes[1].Text.find(h.Says), std::string::npos) << dialogs.Boxes[1].Text;
        EXPECT_EQ(Eng.ProjFileInfo, before);
        EXPECT_EQ(Eng.BasicInfo.ProjTitle, "Mill");
        EXPECT_EQ(Shl.RecentFileCaption[0], good);
        EXPECT_FALSE(Shl.RecentFileVisible[1]);
        // The program goes on answering: its event loop runs.
        bool ran = false;
        // The timer runs only if the event loop still gets a turn, and processEvents gives it that
        // turn.
        QTimer::singleShot(0, [&] { ran = true; });
        QCoreApplication::processEvents();
        EXPECT_TRUE(ran);
    }
}

}  // namespace
