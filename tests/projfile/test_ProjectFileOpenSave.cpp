// Opening and saving: what comes back, what the windows are asked, and what
// a failed save or open leaves behind.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "FileTestSupport.h"

namespace quendrix::test {
namespace {

// Adds nothing to ProjectFileTest: every test here drives the shared engine Eng through its
// helpers and reads what the recorders Windows and HostRec caught.
class ProjectFileOpenSave : public ProjectFileTest {};

TEST_F(ProjectFileOpenSave, RichProjectComesBackWhole) {
    MakeRichProject();
    ASSERT_TRUE(SaveTo(PathIn("rich.qdp")));
    const StoredState saved = TakeStoredState();

    // Something else entirely is open when the file is read.
    MakeDefinedTwoVariableProject();
    // Set to a value the file does not hold, so the expectation of 2 below shows that the open
    // takes the count from the file rather than keeping it.
    Eng.NoOfComments = 9;
    // Emptied so that the expected log holds only the calls the open makes, in the order it makes
    // them.
    Windows.Log.clear();
    ASSERT_TRUE(OpenProjectFileAt(PathIn("rich.qdp")));

    EXPECT_EQ(TakeStoredState(), saved);
    EXPECT_EQ(Eng.ProjFileInfo.HasFile, 1);
    EXPECT_EQ(Eng.ProjFileInfo.FileName, "rich.qdp");
    // Six calls in a fixed order; UpdateAllMCStatus is logged with its argument, here 1.
    EXPECT_EQ(Windows.Log, (std::vector<std::string>{"ClearOptimization", "CreateDbaseWinForFileLoad",
                                                       "LoadChartsFromFile", "CreateCurrTrialWinForFileLoad",
                                                       "UpdateAllMCStatus 1", "SetOpenStatusBarMessage"}));
    EXPECT_EQ(HostRec.Reports(), 0u);
    // The comment count came with the file: the next comment goes after the loaded ones.
    EXPECT_EQ(Eng.NoOfComments, 2);
    // The staging copy keeps the header and highest indices read (its trial
    // lists moved on into the engine), and the project encodes to the file.
    EXPECT_EQ(PFile.Staging.MainDbaseListLen, 6);
    EXPECT_EQ(PFile.Staging.Header, (QNPHeaderRec{2, 2, 1}));
    // Encoding the loaded engine with the staging copy gives the same bytes as the file on disk,
    // so the open lost nothing that the encoder writes.
    EXPECT_TRUE(EncodeProjectFile(Eng, PFile.Staging) == ReadAll(QString::fromStdString(PathIn("rich.qdp"))));
}

// Closing every chart window leaves the lists with one element, the
// definition and caption of the last window closed, and no window counted.
TEST_F(ProjectFileOpenSave, ProjectWithEveryChartWindowClosedComesBackWhole) {
    MakeRichProject();
    MdiWinInfoRec& w = Eng.MdiWinInfo;
    // Keeps only the element at index 1 of the rich project's chart list; the caption list is cut
    // the same way on the next line.
    Eng.ChartInfoList = DynList<ChartRec>({Eng.ChartInfoList[1]});
    w.ChartWinCaption = DynList<std::string>({w.ChartWinCaption[1]});
    w.NoOfChartWin = w.NextChartWinIndex = 0;
    ASSERT_TRUE(SaveTo(PathIn("closed.qdp")));
    EXPECT_EQ(HostRec.Reports(), 0u);
    const StoredState saved = TakeStoredState();
    MakeDefinedTwoVariableProject();
    ASSERT_TRUE(OpenProjectFileAt(PathIn("closed.qdp")));
    EXPECT_EQ(HostRec.Reports(), 0u);
    EXPECT_EQ(TakeStoredState(), saved);
}

// Removed charts' files go only once the project file that no longer names them is written.
TEST_F(ProjectFileOpenSave, SaveSavesChartsThenWritesThenDeletesRemovedChartFiles) {
    MakeRichProject();
    UseFile(PathIn("p.qdp"));
    WriteAll(QString::fromStdString(PathIn("old1.oc2")), "chart");
    // Slot 0 stays empty and the one name to delete is at slot 1; after the save the list is back
    // to the single empty slot and the count is 0.
    Eng.ProjFileInfo.KillChartFileList = DynList<std::string>({"", "old1.oc2"});
    Eng.ProjFileInfo.NoOfKillChartFiles = 1;
    // Runs inside the save: old1.oc2 still exists here, so deleting comes after the charts are
    // saved. The new name and number set here come back after the reopen, so the project file is
    // encoded after this callback returns.
    Windows.OnSaveCharts = [&] {
        EXPECT_TRUE(QFile::exists(QString::fromStdString(PathIn("old1.oc2"))));
        Eng.ChartInfoList[1].ChartFileName = "p4.oc2";
        Eng.MdiWinInfo.NextChartFileNo = 5;
    };
    ASSERT_TRUE(SaveProjectFile());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(PathIn("old1.oc2"))));
    EXPECT_EQ(Windows.Log, std::vector<std::string>{"SaveChartsToFile"});
    EXPECT_EQ(Eng.ProjFileInfo.HasFile, 1);
    EXPECT_EQ(Eng.ProjFileInfo.NoOfKillChartFiles, 0);
    EXPECT_EQ(Eng.ProjFileInfo.KillChartFileList, DynList<std::string>({""}));

    // Clears the engine so that the values checked next can only have come from the file.
    ResetProgram();
    ASSERT_TRUE(OpenProjectFileAt(PathIn("p.qdp")));
    EXPECT_EQ(Eng.ChartInfoList[1].ChartFileName, "p4.oc2");
    EXPECT_EQ(Eng.MdiWinInfo.NextChartFileNo, 5);
}

TEST_F(ProjectFileOpenSave, OpeningEmptiesTheListOfChartFilesToDelete) {
    MakeRichProject();
    ASSERT_TRUE(SaveTo(PathIn("p.qdp")));
    WriteAll(QString::fromStdString(PathIn("gone.oc2")), "chart");
    Eng.ProjFileInfo.KillChartFileList = DynList<std::string>({"gone.oc2"});
    Eng.ProjFileInfo.NoOfKillChartFiles = 1;
    // Cleared so that the check further down shows the open sets it again.
    Eng.ProjFileInfo.HasFile = 0;
    // Opens the path that SaveTo left in ProjFileInfo.
    ASSERT_TRUE(OpenProjectFile());
    EXPECT_EQ(Eng.ProjFileInfo.KillChartFileList, DynList<std::string>({""}));
    EXPECT_EQ(Eng.ProjFileInfo.NoOfKillChartFiles, 0);
    EXPECT_EQ(Eng.ProjFileInfo.HasFile, 1);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(PathIn("gone.oc2"))));  // opening deletes nothing
}

TEST_F(ProjectFileOpenSave, TooLongTextRefusesTheSaveAndKeepsTheOldFile) {
    MakeRichProject();
    ASSERT_TRUE(SaveTo(PathIn("p.qdp")));
    const std::string good = ReadAll(QString::fromStdString(PathIn("p.qdp")));
    WriteAll(QString::fromStdString(PathIn("old.oc2")), "chart");
    Eng.ProjFileInfo.KillChartFileList = DynList<std::string>({"old.oc2"});
    Eng.ProjFileInfo.NoOfKillChartFiles = 1;
    Eng.ProjFileInfo.HasFile = 0;
    Windows.Log.clear();

    // One character past the 65,535 that the next test shows to be the limit.
    Eng.CommentList[1].CommentText = std::string(65536, 'a');
    EXPECT_FALSE(SaveProjectFile());
    // A single report with code 5000 and nothing in Errors: the refusal is a message to the user,
    // not an internal error.
    ASSERT_EQ(HostRec.Codes, std::vector<int32_t>{5000});
    EXPECT_NE(HostRec.Texts[0].find("65536 characters"), std::string::npos) << HostRec.Texts[0];
    EXPECT_TRUE(HostRec.Errors.empty());
    EXPECT_EQ(ReadAll(QString::fromStdString(PathIn("p.qdp"))), good);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(PathIn("old.oc2"))));
    // The chart code was never called, so the refusal comes before the chart files are saved,
    // before anything is deleted and before HasFile is set.
    EXPECT_TRUE(Windows.Log.empty());
    EXPECT_EQ(Eng.ProjFileInfo.HasFile, 0);
    EXPECT_EQ(Eng.ProjFileInfo.NoOfKillChartFiles, 1);
}

TEST_F(ProjectFileOpenSave, LongestTextCountsWindows1252Bytes) {
    struct Case {
        std::string text;
        bool saves;
    };
    std::string e65535;
    for (int i = 0; i < 65535; ++i) e65535 += "\xC3\xA9";  // 131,070 UTF-8 bytes, 65,535 in the file
    // The second case is 65,535 "é", one byte each in Windows-1252. The last adds "€", which is
    // also one byte there, for 65,536 bytes, and is refused.
    const Case cases[] = {{std::string(65535, 'a'), true}, {e65535, true}, {std::string(65536, 'a'), false},
                          {e65535 + "\xE2\x82\xAC", false}};
    for (const Case& c : cases) {
        MakeDefinedTwoVariableProject();
        // Cleared on every pass, so the count of codes checked below belongs to this case only.
        HostRec.Clear();
        Eng.BasicInfo.ProjNotes = c.text;
        EXPECT_EQ(SaveTo(PathIn("n.qdp")), c.saves);
        EXPECT_EQ(HostRec.Codes.size(), c.saves ? 0u : 1u);
        if (c.saves) {
            ResetProgram();
            UseFile(PathIn("n.qdp"));
            ASSERT_TRUE(OpenProjectFile());
            EXPECT_EQ(Eng.BasicInfo.ProjNotes, c.text);
        }
        // Removed so that each case starts without a file from the case before.
        QFile::remove(QString::fromStdString(PathIn("n.qdp")));
    }
}

TEST_F(ProjectFileOpenSave, FailedWriteIsReportedAndChangesNothing) {
    MakeRichProject();
    Eng.ProjFileInfo.KillChartFileList = DynList<std::string>({"x.oc2"});
    Eng.ProjFileInfo.NoOfKillChartFiles = 1;
    const StoredState before = TakeStoredState();
    // The folder does not exist, so writing the file fails.
    EXPECT_FALSE(SaveTo(PathIn("no such folder/p.qdp")));
    ASSERT_EQ(HostRec.Codes, std::vector<int32_t>{5000});
    EXPECT_NE(HostRec.Texts[0].find("could not be saved"), std::string::npos);
    // The failed save does not create the missing folder.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(PathIn("no such folder"))));
    StoredState after = TakeStoredState();
    after.FileInfo = before.FileInfo;  // only the path was set by the test
    EXPECT_EQ(after, before);
    EXPECT_EQ(Eng.ProjFileInfo.HasFile, 0);
    EXPECT_EQ(Eng.ProjFileInfo.NoOfKillChartFiles, 1);
}

TEST_F(ProjectFileOpenSave, ListWithoutRecordsCannotBeSaved) {
    MakeDefinedTwoVariableProject();
    // An empty trial database is refused before any file is made.
    Eng.MainDbaseList.clear();
    EXPECT_FALSE(SaveTo(PathIn("p.qdp")));
    EXPECT_TRUE(HostRec.Errors.empty());
    ASSERT_EQ(HostRec.Codes, std::vector<int32_t>{5000});
    EXPECT_NE(HostRec.Texts[0].find("the trial database holds 0 trials"), std::string::npos) << HostRec.Texts[0];
    EXPECT_FALSE(QFile::exists(QString::fromStdString(PathIn("p.qdp"))));
}

TEST_F(ProjectFileOpenSave, FailedOpenKeepsTheProjectItsNamesAndItsWindows) {
    MakeRichProject();
    ASSERT_TRUE(SaveTo(PathIn("mine.qdp")));
    // Marked as having a file, so the checks below show that a failed open does not clear it.
    Eng.ProjFileInfo.HasFile = 1;
    Windows.Log.clear();
    const StoredState before = TakeStoredState();

    const std::string missing = PathIn("missing.qdp");
    EXPECT_FALSE(OpenProjectFileAt(missing));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(missing)));  // opening creates nothing
    // The test's own folder: a path that exists but is not a file.
    EXPECT_FALSE(OpenProjectFileAt(Dir.path().toStdString()));     // a folder
    // One message for each failed open; the first says the file does not exist.
    EXPECT_EQ(HostRec.Codes, (std::vector<int32_t>{5000, 5000}));
    EXPECT_NE(HostRec.Texts[0].find("does not exist"), std::string::npos);
    EXPECT_TRUE(HostRec.Errors.empty());
    EXPECT_EQ(TakeStoredState(), before);
    // The path of the project already open is not replaced by the path that failed.
    EXPECT_EQ(Eng.ProjFileInfo.FilePath, PathIn("mine.qdp"));
    EXPECT_TRUE(Windows.Log.empty());
}

TEST_F(ProjectFileOpenSave, ChartFileNamesOtherThanPlainNamesCountAsFailed) {
    MakeRichProject();
    // A parent step, an absolute path, a subfolder, a drive-relative name, a bare ".." and a
    // backslash: none of them is a plain name.
    const std::string names[] = {"../x.oc2", "/etc/passwd", "sub/x.oc2", "c:x.oc2", "..", "a\\b.oc2"};
    for (const std::string& n : names) {
        Eng.ChartInfoList[0].ChartFileName = n;
        ASSERT_TRUE(SaveTo(PathIn("p.qdp")));
        ASSERT_TRUE(OpenProjectFile());
        // A name that is not plain is saved as it is but read back as "F".
        EXPECT_EQ(Eng.ChartInfoList[0].ChartFileName, "F") << n;
        EXPECT_EQ(Eng.ChartInfoList[1].ChartFileName, "F");
        // Rebuilt so that each name is tried on its own.
        MakeRichProject();
    }
    Eng.ChartInfoList[0].ChartFileName = "p 1.oc2";
    ASSERT_TRUE(SaveTo(PathIn("p.qdp")));
    ASSERT_TRUE(OpenProjectFile());
    EXPECT_EQ(Eng.ChartInfoList[0].ChartFileName, "p 1.oc2");
    // A plain name is joined to the folder of the project file; a name that is not plain gives an
    // empty path.
    EXPECT_EQ(ChartFilePath("p 1.oc2"), PathIn("p 1.oc2"));
    EXPECT_EQ(ChartFilePath("../p.oc2"), "");
}

TEST_F(ProjectFileOpenSave, KillChartFileDeletesOnlyPlainNamesAndGoesOn) {
    QDir dir(Dir.path());
    // Makes a folder named sub.oc2 inside proj, so deleting it as a file fails.
    ASSERT_TRUE(dir.mkpath("proj/sub.oc2"));  // a folder: cannot be deleted as a file
    const QString proj = Dir.path() + "/proj/";
    for (const char* f : {"a.oc2", "c.oc2", "keep.oc2"}) WriteAll(proj + f, "x");
    WriteAll(Dir.path() + "/b.oc2", "x");  // outside the project's folder
    UseFile(PathIn("proj/p.qdp"));
    // "", "F", a missing file, a parent step and an absolute path are each passed over without a
    // report. Only sub.oc2 fails, and the loop goes on to c.oc2 after it.
    Eng.ProjFileInfo.KillChartFileList =
        DynList<std::string>({"", "F", "a.oc2", "missing.oc2", "../b.oc2", "sub.oc2", "c.oc2",
                              Dir.path().toStdString() + "/b.oc2"});
    // Names are looked up in the folder of the project file that UseFile set.
    KillChartFile();
    EXPECT_FALSE(QFile::exists(proj + "a.oc2"));
    EXPECT_FALSE(QFile::exists(proj + "c.oc2"));  // after the one that could not be deleted
    EXPECT_TRUE(QFile::exists(proj + "keep.oc2"));
    EXPECT_TRUE(QFile::exists(Dir.path() + "/b.oc2"));
    ASSERT_EQ(HostRec.Codes, std::vector<int32_t>{5000});  // the folder; a missing file is no failure
    EXPECT_NE(HostRec.Texts[0].find("sub.oc2"), std::string::npos);
    EXPECT_TRUE(HostRec.Errors.empty());
}

TEST(ProjectFileNames, PlainChartFileNames) {
    // Dots are allowed anywhere, even leading or doubled; only the names "." and ".." are refused.
    for (const char* ok : {"a.oc2", "Mill 12.oc2", ".hidden", "x..y"}) EXPECT_TRUE(IsPlainChartFileName(ok)) << ok;
    // Either kind of slash and a drive prefix make a name not plain, as does an empty name.
    for (const char* bad : {"", ".", "..", "/a.oc2", "a/b", "..\\a", "C:a.oc2", "C:\\a.oc2"})
        EXPECT_FALSE(IsPlainChartFileName(bad)) << bad;
}

TEST(ProjectFileNames, SplitQNPFileNamePath) {
    // Catches the error that the failed split records, checked at the end.
    FileTestHost host;
    struct Case {
        const char* path;
        const char* dir;
        const char* name;
        const char* base;
    };
    // The folder part keeps its trailing slash. The base name ends at the first dot, so
    // "Test.old.qdp" gives "Test" and ".qdp" gives an empty base.
    const Case cases[] = {
        {"/work/Test.old.qdp", "/work/", "Test.old.qdp", "Test"},
        {"/a/b/noext", "/a/b/", "noext", "noext"},
        {"/a/.qdp", "/a/", ".qdp", ""},
        {"/a/b/", "/a/b/", "", ""},
        {"\"/q/x.qdp\"", "\"/q/", "x.qdp\"", "x"},  // quotes stay where they are
    };
    for (const Case& c : cases) {
        Eng.ProjFileInfo.FilePath = c.path;
        ASSERT_TRUE(SplitQNPFileNamePath()) << c.path;
        EXPECT_EQ(Eng.ProjFileInfo.FileDir, c.dir);
        EXPECT_EQ(Eng.ProjFileInfo.FileName, c.name);
        EXPECT_EQ(Eng.ProjFileInfo.FileBaseName, c.base);
    }
    // Without a separator the split fails and leaves the parts as they were.
    Eng.ProjFileInfo.FilePath = "Test.qdp";
    EXPECT_FALSE(SplitQNPFileNamePath());
    // Still the folder from the last case above.
    EXPECT_EQ(Eng.ProjFileInfo.FileDir, "\"/q/");
    EXPECT_EQ(host.Errors, std::vector<std::string>{"SplitQNPFileNamePath|5"});
    // Eng is shared by every test, so the fields this test set are cleared here.
    Eng.ProjFileInfo = {};
}

}  // namespace
}  // namespace quendrix::test

namespace quendrix::test {
namespace {

TEST_F(ProjectFileOpenSave, ResetStateSavesAndOpensAgain) {
    MakeRichProject();
    SetVariableStartValues();  // what closing a project leaves, with the menu of a started program
    // Done before the snapshot, so the saved state includes it.
    Host().SetMCStatus(MCQNStarted, 0);
    const StoredState reset = TakeStoredState();
    ASSERT_TRUE(SaveTo(PathIn("empty.qdp")));
    MakeDefinedTwoVariableProject();
    ASSERT_TRUE(OpenProjectFileAt(PathIn("empty.qdp")));
    StoredState after = TakeStoredState();
    // The save and the open change the file information, so only the stored project is compared.
    after.FileInfo = reset.FileInfo;
    EXPECT_EQ(after.Stored, reset.Stored);
    EXPECT_EQ(HostRec.Reports(), 0u);
}

}  // namespace
}  // namespace quendrix::test
