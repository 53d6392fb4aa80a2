// Start-up, the settings, the recent-file list, the About box and the whole
// life of a project as a new user meets it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <cstdlib>
#include <sys/stat.h>

#include "EngineState.h"
#include "GuiTestSupport.h"
#include "PhaseMenuStates.h"
#include "ShellHost.h"
#include "ShellState.h"
#include "Twips.h"
#include "frmAbout.h"
#include "frmMain.h"
#include "frmSplash.h"
#include "modMain.h"
#include "modMessage.h"
#include "modProjectFile.h"
#include "modRegistry.h"

using namespace quendrix;

namespace {

using Paths = std::vector<std::string>;

void ClearSettings() {
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, "Quendrix", "Quendrix");
    s.clear();
    s.sync();
}

Paths Shown() {
    Paths p;
    for (size_t i = 0; i < 6; ++i)
        if (Shl.RecentFileVisible[i]) p.push_back(Shl.RecentFileCaption[i]);
    return p;
}

class RecentFiles : public ::testing::Test {
protected:
    void SetUp() override {
        test::ClearRecentFiles();
        ClearSettings();
    }
    void TearDown() override {
        test::ClearRecentFiles();
        ClearSettings();
    }
    void Fill(const Paths& newestFirst) {
        for (auto it = newestFirst.rbegin(); it != newestFirst.rend(); ++it) AddFileToFileList(*it);
    }
};

TEST_F(RecentFiles, ANewPathGoesOnTopAndTheOldLastEntryIsNeverCopied) {
    struct Case {
        std::string Open;
        Paths Want;
    };
    const Case cases[] = {
        {"C", {"C", "A", "B", "D", "E", "F"}},  // found: the old last item stays last
        {"G", {"G", "A", "B", "C", "D", "E"}},  // new: F drops out
        {"F", {"F", "A", "B", "C", "D", "E"}},  // the last item itself goes on top
        {"A", {"A", "B", "C", "D", "E", "F"}},
        {"c", {"c", "A", "B", "C", "D", "E"}},  // case matters
    };
    for (const Case& c : cases) {
        test::ClearRecentFiles();
        Fill({"A", "B", "C", "D", "E", "F"});
        AddFileToFileList(c.Open);
        EXPECT_EQ(Shown(), c.Want) << c.Open;
    }
    test::ClearRecentFiles();
    Fill({"A", "B"});
    AddFileToFileList("B");
    EXPECT_EQ(Shown(), (Paths{"B", "A"}));
    EXPECT_TRUE(Shl.RecentFileSepVisible);
}

// Settings that cannot be written (here a folder stands where the settings
// file belongs): a file added to the list and File > Exit each report the
// failed write under its own name once, and the program still ends.
TEST_F(RecentFiles, AFailedSettingsWriteIsReported) {
    const QString file = QSettings(QSettings::NativeFormat, QSettings::UserScope, "Quendrix", "Quendrix").fileName();
    {
        ShellHost host;
        SetEngineHost(&host);
        test::ScriptedDialogs dialogs;
        frmMain win;
        win.show();
        Fill({"/p/a.qdp", "/p/b.qdp"});  // stored as they are added
        ASSERT_TRUE(dialogs.Boxes.empty());
        QFile::remove(file);
        ASSERT_TRUE(QDir().mkpath(file));
        AddFileToFileList("/p/c.qdp");
        ASSERT_EQ(dialogs.Boxes.size(), 1u);
        win.mnuFileExit_Click();
        SetEngineHost(nullptr);
        EXPECT_TRUE(QDir(file).removeRecursively());
        ASSERT_EQ(dialogs.Boxes.size(), 2u);
        for (const MessageBoxRequest& b : dialogs.Boxes)
            EXPECT_NE(b.Text.find("Procedure: StoreKeyValue"), std::string::npos) << b.Text;
        EXPECT_FALSE(win.isVisible());
    }
    // Written again once the settings can be written.
    SetRecentFileList();
    EXPECT_EQ(QueryValue(HKEY_LOCAL_MACHINE_ROOT, kRegKeyRecentFiles, "File1"), "/p/c.qdp");
    EXPECT_EQ(QueryValue(HKEY_LOCAL_MACHINE_ROOT, kRegKeyRecentFiles, "File2"), "/p/a.qdp");
}

TEST_F(RecentFiles, SettingsInAndOutLeaveHigherValuesAlone) {
    StoreKeyValue(HKEY_LOCAL_MACHINE_ROOT, kRegKeyRecentFiles, "File1", "/p/a.qdp", REG_SZ_TYPE);
    StoreKeyValue(HKEY_LOCAL_MACHINE_ROOT, kRegKeyRecentFiles, "File2", "/p/b.qdp", REG_SZ_TYPE);
    StoreKeyValue(HKEY_LOCAL_MACHINE_ROOT, kRegKeyRecentFiles, "File5", "/old/e.qdp", REG_SZ_TYPE);
    StoreKeyValue(HKEY_LOCAL_MACHINE_ROOT, kRegKeyProgram, "Company", "Mill AB", REG_SZ_TYPE);
    StoreKeyValue(HKEY_LOCAL_MACHINE_ROOT, kRegKeyProgram, "Count", "42", REG_DWORD_TYPE);
    EXPECT_EQ(QueryValue(HKEY_LOCAL_MACHINE_ROOT, kRegKeyProgram, "Company"), "Mill AB");
    EXPECT_EQ(QueryValue(HKEY_LOCAL_MACHINE_ROOT, kRegKeyProgram, "Count"), "42");
    EXPECT_EQ(QueryValue(HKEY_LOCAL_MACHINE_ROOT, kRegKeyProgram, "Name"), "");
    EXPECT_EQ(QueryValue(HKEY_LOCAL_MACHINE_ROOT, "SOFTWARE\\Quendrix\\Quendrix\\9.9", "Name"), "");

    for (size_t i = 0; i < 6; ++i)
        Shl.RecentFileValues[i] =
            QueryValue(HKEY_LOCAL_MACHINE_ROOT, kRegKeyRecentFiles, "File" + std::to_string(i + 1));
    GetRecentFileList();
    // File5 without File3 and File4: the registry's order stays, gaps close up.
    EXPECT_EQ(Shown(), (Paths{"/p/a.qdp", "/p/b.qdp", "/old/e.qdp"}));

    AddFileToFileList("/p/b.qdp");  // b, a, e
    SetRecentFileList();
    EXPECT_EQ(QueryValue(HKEY_LOCAL_MACHINE_ROOT, kRegKeyRecentFiles, "File1"), "/p/b.qdp");
    EXPECT_EQ(QueryValue(HKEY_LOCAL_MACHINE_ROOT, kRegKeyRecentFiles, "File2"), "/p/a.qdp");
    EXPECT_EQ(QueryValue(HKEY_LOCAL_MACHINE_ROOT, kRegKeyRecentFiles, "File3"), "/old/e.qdp");
    EXPECT_EQ(QueryValue(HKEY_LOCAL_MACHINE_ROOT, kRegKeyRecentFiles, "File4"), "");
    EXPECT_EQ(QueryValue(HKEY_LOCAL_MACHINE_ROOT, kRegKeyRecentFiles, "File5"), "/old/e.qdp");  // never deleted
}

// The list is stored as a file is added to it, and written again only when it
// differs from the stored one, so Exit normally writes nothing (a write of the
// settings file flushes it to disk, which can take long).
TEST_F(RecentFiles, TheListIsWrittenOnlyWhenItChanged) {
    const std::string file =
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "Quendrix", "Quendrix").fileName().toStdString();
    auto inode = [&] {
        struct stat st {};
        return ::stat(file.c_str(), &st) == 0 ? st.st_ino : ino_t{0};
    };
    Fill({"/p/a.qdp", "/p/b.qdp"});
    const ino_t written = inode();
    ASSERT_NE(written, ino_t{0});
    SetRecentFileList();
    EXPECT_EQ(inode(), written);  // as stored: not written again

    AddFileToFileList("/p/c.qdp");
    const ino_t added = inode();
    EXPECT_NE(added, written);
    SetRecentFileList();
    EXPECT_EQ(inode(), added);
    Shl.RecentFileCaption[1] = "/p/d.qdp";  // a list that differs from the stored one is written
    SetRecentFileList();
    EXPECT_NE(inode(), added);
    EXPECT_EQ(QueryValue(HKEY_LOCAL_MACHINE_ROOT, kRegKeyRecentFiles, "File2"), "/p/d.qdp");
    Shl.RecentFileCaption[1] = "/p/a.qdp";
    SetRecentFileList();
    const Paths want = {"/p/c.qdp", "/p/a.qdp", "/p/b.qdp"};
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(QueryValue(HKEY_LOCAL_MACHINE_ROOT, kRegKeyRecentFiles, "File" + std::to_string(i + 1)), want[i]);
}

TEST_F(RecentFiles, MenuItemsShowTheList) {
    frmMain win;
    SetMainWindowHost(&win);
    ShowRecentFileItems();
    EXPECT_FALSE(win.mnuFileSep3->isVisible());
    for (QAction* a : win.mnuFileFileList) EXPECT_FALSE(a->isVisible());
    Fill({"/p/a&b.qdp", "/p/c.qdp"});
    EXPECT_TRUE(win.mnuFileSep3->isVisible());
    EXPECT_TRUE(win.mnuFileFileList[0]->isVisible());
    EXPECT_EQ(win.mnuFileFileList[0]->data().toString().toStdString(), "/p/a&b.qdp");
    EXPECT_EQ(win.mnuFileFileList[1]->text().toStdString(), "/p/c.qdp");
    EXPECT_FALSE(win.mnuFileFileList[2]->isVisible());
}

// --- start-up facts ---

TEST(StartUpRules, CommandLineSplashDelayAndFonts) {
    EXPECT_EQ(CommandLineText({}), "");
    EXPECT_EQ(CommandLineText({"/p/a.qdp"}), "/p/a.qdp");
    EXPECT_EQ(CommandLineText({"/p/My", "Files/a.qdp"}), "/p/My Files/a.qdp");
    EXPECT_EQ(CommandLineText({"\"/p/My Files/a.qdp\""}), "/p/My Files/a.qdp");
    EXPECT_EQ(CommandLineText({"\"\"x\"\""}), "\"x\"");  // one pair only
    EXPECT_EQ(CommandLineText({"\""}), "\"");

    // Up to the whole second nearest the appearance (halves to even) plus 3 s.
    EXPECT_EQ(SplashWaitMilliseconds(100.5), 2500);
    EXPECT_EQ(SplashWaitMilliseconds(101.5), 3500);
    EXPECT_EQ(SplashWaitMilliseconds(100.2), 2800);
    EXPECT_EQ(SplashWaitMilliseconds(100.7), 3300);
    EXPECT_EQ(SplashWaitMilliseconds(86399.9), 3100);  // just before midnight: no wrap

    EXPECT_EQ(LargeFontsForDpi(96), 0);
    EXPECT_EQ(LargeFontsForDpi(108), 1);
    EXPECT_EQ(LargeFontsForDpi(120), 1);
    SetScreenDpiForTests(120, 120);
    GetSysInfo();
    EXPECT_EQ(Shl.LargeFonts, 1);
    SetScreenDpiForTests(0, 0);
}

TEST(StartUpWindows, SplashAndAboutBox) {
    frmSplash splash;
    EXPECT_EQ(splash.lblSplashVer->text().toStdString(), "98");
    EXPECT_EQ(splash.width(), TwipsToPixelsX(8610));

    test::ScriptedDialogs dialogs;
    Eng.RegUserName = "Anna Ek";
    Shl.RegCompany = "Mill AB";
    auto* about = ShowAboutBox(nullptr);
    EXPECT_EQ(about->windowTitle().toStdString(), "About Quendrix 98");
    EXPECT_EQ(about->lblAboutVer->text().toStdString(), "98");
    EXPECT_EQ(about->lblVersion->text().toStdString(), "Version 2.0 Service Pack 0");
    EXPECT_EQ(VersionText(2, 0, 2), "Version 2.0 Service Pack 2");
    EXPECT_EQ(about->lblName->text().toStdString(), "Anna Ek");
    EXPECT_EQ(about->lblCompany->text().toStdString(), "Mill AB");
    about->cmdSysInfo->click();
    ASSERT_EQ(dialogs.Boxes.size(), 1u);
    EXPECT_EQ(dialogs.Boxes[0].Text, "System Information Is Unavailable At This Time");
    EXPECT_EQ(dialogs.Boxes[0].Buttons, MsgButtons::OK);
    EXPECT_EQ(dialogs.Boxes[0].Icon, MsgIcon::None);
    EXPECT_EQ(dialogs.Boxes[0].Title, "Quendrix 98");
    QPointer<frmAbout> guard(about);
    about->cmdOK->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    Eng.RegUserName.clear();
    Shl.RegCompany.clear();
}

// --- a new user's first session: open from the command line, save under a
// new name, quit, start again and find it among the recent files ---

class FirstSession : public ::testing::Test {
protected:
    void SetUp() override {
        QApplication::setQuitOnLastWindowClosed(false);
        test::ClearRecentFiles();
        ClearSettings();
        services.SplashWait = [this](int64_t ms) { waits.push_back(ms); };
    }
    void TearDown() override {
        delete MainForm();
        SetProjectFileWindows(nullptr);
        SetEngineHost(nullptr);
        Plat.DialogParent = nullptr;
        test::ClearRecentFiles();
        ClearSettings();
        Eng.ProjFileInfo = ProjFileInfoRec();
    }
    // Quits through File > Exit, answering the save question with `answer`.
    void Quit(test::ScriptedDialogs& dialogs, int32_t answer) {
        QPointer<frmMain> form(MainForm());
        dialogs.Answers = {answer};
        form->mnuFileExit_Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(form.isNull());
        EXPECT_EQ(Shl.MainWindow, nullptr);
    }

    QTemporaryDir dir;
    MainServices services;
    std::vector<int64_t> waits;
};

TEST_F(FirstSession, CommandLineProjectSavedUnderANewNameIsRecentAfterARestart) {
    // A project file as another run of the program left it.
    const std::string first = (dir.path() + "/first run.qdp").toStdString();
    {
        SetVariableStartValues();
        SetProjectDefaultValues();
        Eng.SimplexDim = 2;
        Eng.ProjStatus.ProjDefined = 1;
        test::PutMenuStatesOfPhase(Eng);
        Eng.BasicInfo.ProjTitle = "Mill";
        Eng.MdiWinInfo.ProjCaption = "Mill";
        Eng.ProjFileInfo.FilePath = first;
        ASSERT_TRUE(SplitQNPFileNamePath());
        ASSERT_TRUE(SaveProjectFile());
        SetVariableStartValues();
        Eng.ProjFileInfo = ProjFileInfoRec();
    }
    test::ScriptedDialogs dialogs;

    // Start with the file named in quotes, as a file manager passes it.
    Main(services, {"\"" + QString::fromStdString(first) + "\""});
    ASSERT_NE(MainForm(), nullptr);
    EXPECT_TRUE(MainForm()->isVisible());
    ASSERT_EQ(waits.size(), 1u);
    EXPECT_LE(waits[0], 3500);
    EXPECT_EQ(Eng.ProjFileInfo.FilePath, first);
    EXPECT_EQ(Eng.BasicInfo.ProjTitle, "Mill");
    EXPECT_EQ(Shown(), (Paths{first}));
    EXPECT_EQ(MainForm()->mnuFileFileList[0]->data().toString().toStdString(), first);
    EXPECT_TRUE(dialogs.Boxes.empty());

    // Save As under a new name.
    const std::string second = (dir.path() + "/second").toStdString();
    dialogs.FileAnswers = {second};
    MainForm()->mnuFileSaveAs_Click();
    EXPECT_TRUE(QFile::exists(QString::fromStdString(second + ".qdp")));
    EXPECT_EQ(Eng.MdiWinInfo.ProjCaption, "second");
    Quit(dialogs, AnswerNo);

    // The next run shows both, the newer first.
    test::ClearRecentFiles();
    SetVariableStartValues();
    Eng.ProjFileInfo = ProjFileInfoRec();
    Main(services, {});
    ASSERT_NE(MainForm(), nullptr);
    EXPECT_EQ(Shown(), (Paths{second + ".qdp", first}));
    EXPECT_TRUE(MainForm()->mnuFileFileList[1]->isVisible());
    EXPECT_EQ(GetMainStatusBarMessage(), "No project is yet defined.");
    dialogs.Boxes.clear();
    Quit(dialogs, AnswerNo);
    EXPECT_TRUE(dialogs.Boxes.empty());  // nothing defined: no question
}

TEST_F(FirstSession, CommandLineRelativeToTheStartFolderAndAMissingFile) {
    const QString startDir = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    SetVariableStartValues();
    SetProjectDefaultValues();
    Eng.SimplexDim = 2;
    Eng.ProjStatus.ProjDefined = 1;
    test::PutMenuStatesOfPhase(Eng);
    Eng.ProjFileInfo.FilePath = (dir.path() + "/my mill.qdp").toStdString();
    ASSERT_TRUE(SplitQNPFileNamePath());
    ASSERT_TRUE(SaveProjectFile());
    SetVariableStartValues();
    Eng.ProjFileInfo = ProjFileInfoRec();
    test::ScriptedDialogs dialogs;

    // Unquoted, the shell splits the name in two; the program joins it again.
    Main(services, {"my", "mill.qdp"});
    EXPECT_EQ(Eng.ProjFileInfo.FilePath, QDir::toNativeSeparators(dir.path() + "/my mill.qdp").toStdString());
    EXPECT_EQ(Shown(), (Paths{Eng.ProjFileInfo.FilePath}));
    Quit(dialogs, AnswerNo);

    // A file that is not there: its own message, no project, no recent entry.
    test::ClearRecentFiles();
    ClearSettings();
    SetVariableStartValues();
    Eng.ProjFileInfo = ProjFileInfoRec();
    dialogs.Boxes.clear();
    Main(services, {"gone.qdp"});
    EXPECT_EQ(dialogs.Boxes.size(), 1u);
    EXPECT_TRUE(Eng.ProjFileInfo.FilePath.empty());
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(GetMainStatusBarMessage(), "No project is yet defined.");
    Quit(dialogs, AnswerNo);
    QDir::setCurrent(startDir);
}

TEST_F(FirstSession, CommandLineRefusesWhatIsNoProjectFileAtOnce) {
    const std::string pipe = (dir.path() + "/pipe.qdp").toStdString();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.qdp"));
    {
        QFile f(dir.path() + "/huge.qdp");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(QNPMaxFileBytes + 1));  // sparse: takes no room
    }
    const struct {
        std::string path;
        const char* says;
    } cases[] = {{pipe, "it is a named pipe, not a project file."},
                 {(dir.path() + "/folder.qdp").toStdString(), "it is a folder, not a project file."},
                 {"/dev/zero", "it is a device, not a project file."},
                 {(dir.path() + "/huge.qdp").toStdString(), "more than a project file can be"}};
    test::ScriptedDialogs dialogs;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        test::ClearRecentFiles();
        ClearSettings();
        SetVariableStartValues();
        Eng.ProjFileInfo = ProjFileInfoRec();
        dialogs.Boxes.clear();
        Main(services, {QString::fromStdString(c.path)});
        ASSERT_NE(MainForm(), nullptr);
        EXPECT_TRUE(MainForm()->isVisible());
        ASSERT_EQ(dialogs.Boxes.size(), 1u);
        EXPECT_NE(dialogs.Boxes[0].Text.find(c.says), std::string::npos) << dialogs.Boxes[0].Text;
        EXPECT_TRUE(Eng.ProjFileInfo.FilePath.empty());
        EXPECT_EQ(Eng.ProjStatus.ProjDefined, 0);
        EXPECT_TRUE(Shown().empty());
        EXPECT_EQ(GetMainStatusBarMessage(), "No project is yet defined.");
        Quit(dialogs, AnswerNo);
    }
}

// The message about a damaged file named on the command line comes up once
// the main window is on the screen, centred on it as every other message.
TEST_F(FirstSession, DamagedCommandLineFileIsReportedOverTheShownMainWindow) {
    const QString damaged = dir.path() + "/damaged.qdp";
    {
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("no project file at all");
    }
    const auto unexpected = Plat.MessageBoxHook;
    Plat.MessageBoxHook = nullptr;  // the real box
    QString text;
    bool mainExposed = false;
    QRect box, main;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* b = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!b || !b->isVisible()) return;
        answer.stop();
        text = b->text();
        mainExposed = MainForm()->windowHandle() && MainForm()->windowHandle()->isExposed();
        box = b->frameGeometry();
        main = MainForm()->frameGeometry();
        b->button(QMessageBox::Ok)->click();
    });
    answer.start(10);
    Main(services, {damaged});
    Plat.MessageBoxHook = unexpected;
    ASSERT_NE(MainForm(), nullptr);
    EXPECT_TRUE(text.contains("damaged")) << text.toStdString();
    EXPECT_TRUE(mainExposed);
    const QPoint off = box.center() - main.center();
    EXPECT_LT(std::abs(off.x()), main.width() / 6) << off.x();
    EXPECT_LT(std::abs(off.y()), main.height() / 6) << off.y();
    EXPECT_TRUE(Eng.ProjFileInfo.FilePath.empty());
    EXPECT_TRUE(Shown().empty());
    test::ScriptedDialogs dialogs;
    Quit(dialogs, AnswerNo);
}

}  // namespace
