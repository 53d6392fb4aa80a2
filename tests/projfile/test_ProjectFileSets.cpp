// A save as one whole: the project file and its chart files are put in place
// together or not at all, names that lead to anything but a regular file are
// refused, and a file that another program changed since it was opened or
// saved here is overwritten only after the user agreed.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <set>

#include "FileTestSupport.h"
#include "QxCheckedFile.h"
#include "QxCheckedFileSystem.h"

namespace quendrix::test {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

class FileSets : public ProjectFileTest {
protected:
    void TearDown() override {
        FileSeams = {};
        ProjectFileTest::TearDown();
    }
    // Writes `bytes` to each of `paths` as one set; true when put in place.
    bool WriteSet(const std::vector<std::string>& paths, const std::string& bytes, std::string* error = nullptr,
                  std::string* failedPath = nullptr) {
        CheckedFileSet set;
        for (const std::string& p : paths) set.Add(p).Write(bytes.data(), bytes.size());
        const bool ok = set.Commit();
        if (error) *error = set.Error();
        if (failedPath) *failedPath = set.FailedPath();
        return ok;
    }
};

// Three files, the first and the last with old contents, the middle one new:
// whatever step fails for whichever file, every file stays as it was.
TEST_F(FileSets, AFailureAtAnyStepOfAnyFileLeavesEveryFileAsItWas) {
    const std::vector<std::string> paths = {PathIn("a.qdp"), PathIn("b.oc2"), PathIn("c.oc2")};
    WriteAll(Q(paths[0]), "old a");
    WriteAll(Q(paths[2]), "old c");
    const auto before = FolderContents(Dir.path());
    for (int step = 0; step < 2; ++step) {
        for (const std::string& failing : paths) {
            auto seam = [&](const std::string& p) { return p == failing ? EIO : 0; };
            FileSeams = {};
            (step == 0 ? FileSeams.FailBeforeCommit : FileSeams.FailRename) = seam;
            std::string error, failedPath;
            EXPECT_FALSE(WriteSet(paths, "new", &error, &failedPath)) << step << failing;
            EXPECT_EQ(failedPath, failing);
            EXPECT_EQ(error, "Input/output error");
            EXPECT_EQ(FolderContents(Dir.path()), before) << step << failing;  // no temporary file either
        }
    }
    FileSeams = {};
    ASSERT_TRUE(WriteSet(paths, "new"));
    for (const std::string& p : paths) EXPECT_EQ(ReadAll(Q(p)), "new");
    EXPECT_EQ(FolderContents(Dir.path()).size(), 3u);
}

// A signal that arrives during a system call of a save (its handler
// installed without SA_RESTART) can make the call fail with EINTR: each call
// is made again, and the save goes through byte for byte, with hard links
// and without (where the old files are copied).  Here every call fails so
// once for each file it is made on; and a timer signal arrives all through
// a save of several megabytes.
TEST_F(FileSets, ASystemCallThatASignalInterruptsIsMadeAgain) {
    const std::vector<std::string> paths = {PathIn("a.qdp"), PathIn("b.oc2"), PathIn("c.oc2")};
    std::string bytes(size_t{3} << 20, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + i / 4096);
    using Calls = std::set<FileCall>;
    const Calls everySaveCall = {FileCall::SyncData, FileCall::SyncFolder, FileCall::Rename,
                                 FileCall::Remove,   FileCall::Open,       FileCall::Lock};
    struct Case {
        const char* what;
        bool links;
        bool timer;  // a real signal, else the seam's
        Calls interrupted;
    };
    Calls withLinks = everySaveCall, withCopies = everySaveCall;
    withLinks.insert(FileCall::Link);
    withCopies.insert({FileCall::Read, FileCall::Write});
    const Case cases[] = {
        {"hard links", true, false, withLinks},
        {"copies", false, false, withCopies},
        {"copies, a timer signal", false, true, {}},
    };
    for (const Case& c : cases) {
        WriteAll(Q(paths[0]), std::string("old a ") + c.what);
        WriteAll(Q(paths[2]), bytes.substr(5));
        QFile::remove(Q(paths[1]));
        FileSeams = {};
        if (!c.links) FileSeams.FailLink = [](const std::string&) { return EPERM; };
        std::set<std::pair<FileCall, std::string>> seen;
        if (!c.timer)
            FileSeams.Interrupt = [&](FileCall call, const std::string& path) {
                return seen.insert({call, path}).second;
            };
        struct sigaction handler {};
        struct sigaction before {};
        handler.sa_handler = [](int) {};
        sigemptyset(&handler.sa_mask);
        handler.sa_flags = 0;  // no SA_RESTART
        const itimerval every{{0, 200}, {0, 200}}, off{};
        if (c.timer) {
            ASSERT_EQ(::sigaction(SIGALRM, &handler, &before), 0);
            ASSERT_EQ(::setitimer(ITIMER_REAL, &every, nullptr), 0);
        }
        std::string error;
        const bool saved = WriteSet(paths, bytes, &error);
        if (c.timer) {
            ::setitimer(ITIMER_REAL, &off, nullptr);
            ::sigaction(SIGALRM, &before, nullptr);
        }
        FileSeams = {};
        EXPECT_TRUE(saved) << c.what << ": " << error;
        for (const std::string& p : paths) EXPECT_TRUE(ReadAll(Q(p)) == bytes) << c.what << ": " << p;
        EXPECT_EQ(FolderContents(Dir.path()).size(), 3u) << c.what;
        Calls interrupted;
        for (const auto& [call, path] : seen) interrupted.insert(call);
        EXPECT_EQ(interrupted, c.interrupted) << c.what;
    }
}

TEST_F(FileSets, TheNewFileKeepsTheOldPermissionsAndItsIdentity) {
    const std::string p = PathIn("p.qdp");
    WriteAll(Q(p), "old");
    ASSERT_EQ(::chmod(p.c_str(), 0640), 0);
    CheckedFileSet set;
    CheckedFileWriter& w = set.Add(p);
    ASSERT_TRUE(w.Write("new", 3));
    EXPECT_TRUE(w.Existed());
    ASSERT_TRUE(set.Commit());
    struct stat st {};
    ASSERT_EQ(::stat(p.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(w.Identity(), IdentityOf(Q(p)));  // what a later save compares with
    // Its ACL entries too, where the file system keeps them.
    if (!AclsIn(Dir.path())) return;
    const char* entries = "u::rw-,u:4343:rw-,g::r--,g:4300:r--,m::rw-,o::---";
    ASSERT_TRUE(SetAcl(Q(p), entries));
    ASSERT_TRUE(WriteSet({p}, "newer"));
    EXPECT_EQ(AclOf(Q(p)), entries);
}

// The folder's lock file lets every user who may write the folder take the
// lock, whatever the umask of the copy that made it (it is never narrowed:
// the folder keeps out whom it keeps out); one of this user's made
// with fewer permissions (by an older version) is widened; where the
// folder's group may write, the file is that group's.
TEST_F(FileSets, TheFolderLockFileIsWritableByWhoeverMayWriteTheFolder) {
    struct Case {
        const char* what;
        mode_t folder, umask, before, after;  // before: 0 where there is no lock file yet
    };
    const Case cases[] = {
        {"a private folder", 0700, 022, 0, 0644},
        {"a folder others may read", 0755, 022, 0, 0644},
        {"a group's folder, a strict umask", 0770, 077, 0, 0660},
        {"a folder every user writes", 0777, 022, 0, 0666},
        {"a group's folder, a lock file made with an older umask", 0775, 002, 0644, 0664},
        {"a private folder, a lock file wider than it", 0700, 022, 0666, 0666},
    };
    const QString lockFile = Dir.filePath(checkedfile::kFolderLockName);
    const QByteArray folder = QFile::encodeName(Dir.path());
    const bool root = ::geteuid() == 0;
    const gid_t group = 4242;
    for (const Case& c : cases) {
        QFile::remove(lockFile);
        if (c.before) {
            WriteAll(lockFile, "");
            ASSERT_EQ(::chmod(QFile::encodeName(lockFile).constData(), c.before), 0);
        }
        ASSERT_EQ(::chmod(folder.constData(), c.folder), 0);
        if (root) {
            ASSERT_EQ(::chown(folder.constData(), static_cast<uid_t>(-1), group), 0);
        }
        const mode_t umaskBefore = ::umask(c.umask);
        const bool saved = WriteSet({PathIn("p.qdp")}, "new");
        ::umask(umaskBefore);
        ::chmod(folder.constData(), 0700);
        ASSERT_TRUE(saved) << c.what;
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(lockFile).constData(), &st), 0) << c.what;
        EXPECT_EQ(st.st_mode & 07777, c.after) << c.what;
        if (root) {
            EXPECT_EQ(st.st_gid == group, (c.folder & S_IWGRP) != 0) << c.what;
        }
    }
}

// The lock file and a save's journal follow the folder's ACL too: each user
// and group that it names gets an entry on them for what it may do in the
// folder, as far as the folder's mask lets it (read on the journal; on the
// lock file read, and write where it may write the folder); so does the
// folder's owner where another user makes them; an entry the lock file gives
// already is never narrowed.
TEST_F(FileSets, TheLockFileAndTheJournalGiveTheUsersAndGroupsThatTheFoldersAclNames) {
    if (!AclsIn(Dir.path())) GTEST_SKIP() << "the file system of " << Dir.path().toStdString() << " keeps no ACLs";
    struct Case {
        const char* what;
        const char* folder;
        const char* lockBefore;  // "": no lock file yet
        const char* lock;
        const char* journal;
        uid_t owner = 0;  // of the folder: another user's (as root only), else this user's
    };
    const Case cases[] = {
        {"a user who may write the folder", "u::rwx,u:4343:rwx,g::---,m::rwx,o::---", "",
         "u::rw-,u:4343:rw-,g::---,m::rw-,o::---", "u::rw-,u:4343:r--,g::---,m::r--,o::---"},
        {"a group that may read the folder", "u::rwx,g::---,g:4300:r-x,m::r-x,o::---", "",
         "u::rw-,g::---,g:4300:r--,m::r--,o::---", "u::rw-,g::---,g:4300:r--,m::r--,o::---"},
        {"a user whom the folder's mask lets read only", "u::rwx,u:4343:rwx,g::---,m::r-x,o::---", "",
         "u::rw-,u:4343:r--,g::---,m::r--,o::---", "u::rw-,u:4343:r--,g::---,m::r--,o::---"},
        {"the folder's group and others, by the mode's bits", "u::rwx,u:4343:rwx,g::rwx,m::rwx,o::r-x", "",
         "u::rw-,u:4343:rw-,g::rw-,m::rw-,o::r--", "u::rw-,u:4343:r--,g::r--,m::r--,o::r--"},
        {"a lock file that gave that user more before", "u::rwx,u:4343:rwx,g::---,m::rwx,o::---",
         "u::rw-,u:4343:rwx,g::---,m::rwx,o::---", "u::rw-,u:4343:rwx,g::---,m::rwx,o::---",
         "u::rw-,u:4343:r--,g::---,m::r--,o::---"},
        {"the folder's owner, another user", "u::rwx,g::---,o::---", "", "u::rw-,u:4242:rw-,g::---,m::rw-,o::---",
         "u::rw-,u:4242:r--,g::---,m::r--,o::---", 4242},
        {"the folder's owner, who may only read it", "u::r-x,g::---,o::---", "",
         "u::rw-,u:4242:r--,g::---,m::r--,o::---", "u::rw-,u:4242:r--,g::---,m::r--,o::---", 4242},
    };
    const QString lockFile = Dir.filePath(checkedfile::kFolderLockName);
    const QByteArray folder = QFile::encodeName(Dir.path());
    for (const Case& c : cases) {
        if (c.owner && ::geteuid() != 0) continue;  // (said below)
        if (c.owner) {
            ASSERT_EQ(::chown(folder.constData(), c.owner, static_cast<gid_t>(-1)), 0) << c.what;
        }
        QFile::remove(lockFile);
        if (*c.lockBefore) {
            WriteAll(lockFile, "");
            ASSERT_TRUE(SetAcl(lockFile, c.lockBefore)) << c.what;
        }
        ASSERT_TRUE(SetAcl(Dir.path(), c.folder)) << c.what;
        std::string journal;
        FileSeams.AtStep = [&](SaveStep s, const std::string&) {
            if (s != SaveStep::Written) return;
            const QStringList named = QDir(Dir.path()).entryList({"*.jnl"}, QDir::Files);
            journal = named.size() == 1 ? AclOf(Dir.filePath(named[0])) : "no one journal";
        };
        const mode_t umaskBefore = ::umask(077);
        const bool saved = WriteSet({PathIn("p.qdp")}, "new");
        ::umask(umaskBefore);
        FileSeams = {};
        ASSERT_TRUE(SetAcl(Dir.path(), "u::rwx,g::---,o::---"));
        if (c.owner) {
            ASSERT_EQ(::chown(folder.constData(), ::geteuid(), static_cast<gid_t>(-1)), 0);
        }
        ASSERT_TRUE(saved) << c.what;
        EXPECT_EQ(AclOf(lockFile), c.lock) << c.what;
        EXPECT_EQ(journal, c.journal) << c.what;
    }
    if (::geteuid() != 0) GTEST_SKIP() << "a folder of another user's needs root; its cases were not tried";
}

// A link is followed to a regular file; a link to nothing yet makes the file
// where it leads; anything else is refused and left alone.
TEST_F(FileSets, NamesAreFollowedToRegularFilesOnly) {
    const QString d = Dir.path();
    WriteAll(d + "/real.qdp", "old");
    ASSERT_TRUE(QFile::link(d + "/real.qdp", d + "/link.qdp"));
    ASSERT_TRUE(WriteSet({PathIn("link.qdp")}, "new"));
    EXPECT_EQ(QFileInfo(d + "/link.qdp").symLinkTarget(), d + "/real.qdp");
    EXPECT_EQ(ReadAll(d + "/real.qdp"), "new");

    ASSERT_TRUE(QFile::link(d + "/later.qdp", d + "/dangling.qdp"));
    ASSERT_TRUE(WriteSet({PathIn("dangling.qdp")}, "made"));
    EXPECT_TRUE(QFileInfo(d + "/dangling.qdp").isSymLink());
    EXPECT_EQ(ReadAll(d + "/later.qdp"), "made");

    ASSERT_EQ(::mkfifo(PathIn("pipe.qdp").c_str(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/null", d + "/null.qdp"));
    ASSERT_TRUE(QFile::link(d + "/loop2.qdp", d + "/loop1.qdp"));
    ASSERT_TRUE(QFile::link(d + "/loop1.qdp", d + "/loop2.qdp"));
    ASSERT_TRUE(QDir(d).mkdir("folder.qdp"));
    const auto before = FolderContents(d);
    const struct {
        const char* name;
        const char* says;
    } refused[] = {
        {"pipe.qdp", "it is a named pipe, not a regular file"},
        {"null.qdp", "it is a device, not a regular file"},
        {"loop1.qdp", "its path runs into a loop of symbolic links (Too many levels of symbolic links)"},
        {"folder.qdp", "it is a folder, not a regular file"},
    };
    for (const auto& c : refused) {
        std::string error;
        EXPECT_FALSE(WriteSet({PathIn("real.qdp"), PathIn(c.name)}, "x", &error)) << c.name;
        EXPECT_EQ(error, c.says);
        EXPECT_EQ(SaveTargetProblem(Q(PathIn(c.name))), c.says);
        EXPECT_EQ(FolderContents(d), before) << c.name;
    }
    struct stat st {};
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

// --- the project save -------------------------------------------------------

class ProjectSaveWhole : public FileSets {
protected:
    // The chart code's part of the save: two chart files, one that keeps
    // its name and one that draws a new one.
    void SaveTwoCharts(const std::string& tag) {
        Windows.OnSaveCharts = [this, tag] {
            ASSERT_NE(PFile.SaveFiles, nullptr);
            const std::string a = "chart a " + tag, b = "chart b " + tag;
            PFile.SaveFiles->Add(PathIn("pch0.oc2")).Write(a.data(), a.size());
            PFile.SaveFiles->Add(PathIn("pch1.oc2")).Write(b.data(), b.size());
            Eng.ChartInfoList[0].ChartFileName = "pch0.oc2";
            Eng.ChartInfoList[1].ChartFileName = "pch1.oc2";
            Eng.MdiWinInfo.NextChartFileNo = 2;
        };
    }
};

TEST_F(ProjectSaveWhole, AChartFileThatCannotBeWrittenOrPutInPlaceFailsTheWholeSave) {
    MakeRichProject();
    Eng.ChartInfoList[0].ChartFileName = "pch0.oc2";
    Eng.ChartInfoList[1].ChartFileName = "";
    Eng.MdiWinInfo.NextChartFileNo = 1;
    UseFile(PathIn("p.qdp"));
    Windows.OnSaveCharts = [this] {
        PFile.SaveFiles->Add(PathIn("pch0.oc2")).Write("first", 5);
        Eng.ChartInfoList[0].ChartFileName = "pch0.oc2";
    };
    ASSERT_TRUE(SaveProjectFile());
    WriteAll(Dir.path() + "/pdeleted.oc2", "closed chart");
    Eng.ProjFileInfo.KillChartFileList = DynList<std::string>({"pdeleted.oc2"});
    Eng.ProjFileInfo.NoOfKillChartFiles = 1;
    const StoredState before = TakeStoredState();
    const auto onDisk = FolderContents(Dir.path());

    struct Case {
        const char* failing;
        bool atRename;  // else just before the file is put in place
    };
    const Case cases[] = {
        {"pch1.oc2", false},
        {"pch0.oc2", true},
        {"p.qdp", true},  // the chart files already in place go back
    };
    for (const Case& c : cases) {
        SaveTwoCharts("new");
        HostRec.Clear();
        FileSeams = {};
        (c.atRename ? FileSeams.FailRename : FileSeams.FailBeforeCommit) = [&](const std::string& p) {
            return p == PathIn(c.failing) ? EIO : 0;
        };
        EXPECT_FALSE(SaveProjectFile()) << c.failing;
        ASSERT_EQ(HostRec.Codes, std::vector<int32_t>{5000});
        const std::string& text = HostRec.Texts[0];
        const std::string expectWhy = std::string(c.failing) == "p.qdp"
                                          ? std::string("Input/output error")
                                          : "its chart file " + PathIn(c.failing) + " could not be written (Input/output error)";
        EXPECT_EQ(text, "The project could not be saved to " + PathIn("p.qdp") + ": " + expectWhy +
                            ". The project file and its chart files on disk were left as they were.");
        EXPECT_EQ(FolderContents(Dir.path()), onDisk) << c.failing;
        EXPECT_EQ(TakeStoredState(), before) << c.failing;  // names, number, kill list: all as before
    }
    FileSeams = {};
    HostRec.Clear();
    ASSERT_TRUE(SaveProjectFile());
    EXPECT_EQ(HostRec.Reports(), 0u);
    EXPECT_EQ(ReadAll(Dir.path() + "/pch0.oc2"), "chart a new");
    EXPECT_EQ(ReadAll(Dir.path() + "/pch1.oc2"), "chart b new");
    EXPECT_FALSE(QFile::exists(Dir.path() + "/pdeleted.oc2"));
    EXPECT_EQ(FolderContents(Dir.path()).size(), 3u);
}

// A file that cannot be put in place, and then one already in place that
// cannot be put back: the message names that one as still new, with its
// kept old file, does not say the files were left as they were, and the
// next open puts it back.
TEST_F(ProjectSaveWhole, AFileThatCannotBePutBackIsNamedAndTheNextOpenPutsItBack) {
    MakeRichProject();
    UseFile(PathIn("p.qdp"));
    SaveTwoCharts("old");
    ASSERT_TRUE(SaveProjectFile());
    const auto onDisk = FolderContents(Dir.path());
    SaveTwoCharts("new");
    bool projectFailed = false;
    FileSeams.FailRename = [&](const std::string& p) {
        projectFailed = projectFailed || p == PathIn("p.qdp");
        return projectFailed && (p == PathIn("p.qdp") || p == PathIn("pch0.oc2")) ? EIO : 0;
    };
    HostRec.Clear();
    EXPECT_FALSE(SaveProjectFile());
    FileSeams = {};
    const QStringList kept = QDir(Dir.path()).entryList({"pch0.oc2.qx*.old"});
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(HostRec.Texts, std::vector<std::string>{
                                 "The project could not be saved to " + PathIn("p.qdp") + ": Input/output error; " +
                                 PathIn("pch0.oc2") +
                                 " is still the new version (Input/output error), the old one is "
                                 "kept as " +
                                 PathIn(kept[0].toStdString()) +
                                 ". Not all of its files could be put back as they were; the next open of the project "
                                 "tries again."});
    EXPECT_EQ(ReadAll(Dir.filePath("pch0.oc2")), "chart a new");
    EXPECT_EQ(ReadAll(Dir.filePath("pch1.oc2")), "chart b old");  // put back
    ResetProgram();
    HostRec.Clear();
    ASSERT_TRUE(OpenProjectFileAt(PathIn("p.qdp")));
    ASSERT_EQ(HostRec.Texts.size(), 1u);
    EXPECT_NE(HostRec.Texts[0].find("Its files were put back as they were before that save: pch0.oc2."),
              std::string::npos)
        << HostRec.Texts[0];
    EXPECT_EQ(FolderContents(Dir.path()), onDisk);
}

// A project file and its chart files that a user may write by an ACL entry
// alone (u:4343:rw-, in a folder of another user's group, mode 2770, that
// grants that user by an ACL entry too): each save by another user keeps
// their ACL entries and group, so that the user still opens the project
// and saves it, and the other user opens what that user saved.
TEST_F(ProjectSaveWhole, AUserGrantedByAnAclEntryAloneOpensAndSavesAfterAnotherUsersSave) {
    if (::geteuid() != 0) GTEST_SKIP() << "other users' copies of the program need root";
    if (!AclsIn(Dir.path())) GTEST_SKIP() << "the file system of " << Dir.path().toStdString() << " keeps no ACLs";
    const uid_t owner = 4242, granted = 4343;
    const gid_t group = 4200;
    MakeRichProject();
    Eng.BasicInfo.ProjNotes = "old";
    UseFile(PathIn("p.qdp"));
    SaveTwoCharts("old");
    ASSERT_TRUE(SaveProjectFile());
    const QByteArray folder = QFile::encodeName(Dir.path());
    ASSERT_EQ(::chown(folder.constData(), owner, group), 0);
    ASSERT_EQ(::chmod(folder.constData(), 02770), 0);
    ASSERT_TRUE(SetAcl(Dir.path(), "u::rwx,u:4343:rwx,g::rwx,m::rwx,o::---"));
    const char* entries = "u::rw-,u:4343:rw-,g::rw-,m::rw-,o::---";
    const QStringList files = {Dir.filePath("p.qdp"), Dir.filePath("pch0.oc2"), Dir.filePath("pch1.oc2")};
    for (const QString& f : files) {
        ASSERT_EQ(::chown(QFile::encodeName(f).constData(), owner, group), 0);
        ASSERT_TRUE(SetAcl(f, entries));
    }
    // A user's copy opens the project and saves it as `version`: what it found, and what it was told.
    const auto openAndSave = [&](const TestUser& user, const std::string& version) {
        return AsUser(user, [&] {
            ResetProgram();
            HostRec.Clear();
            const bool opened = OpenProjectFileAt(PathIn("p.qdp"));
            std::string said = opened ? Eng.BasicInfo.ProjNotes : "not opened";
            for (const std::string& chart : Windows.ChartsShown) said += ", " + chart;
            Eng.BasicInfo.ProjNotes = version;
            SaveTwoCharts(version);
            if (opened) said += SaveProjectFile() ? ", saved" : ", not saved";
            for (const std::string& text : HostRec.Texts) said += "\n" + text;
            return said;
        });
    };
    const TestUser owners{owner, group, {group}, 007}, grantedOnes{granted, granted, {}, 077};
    const std::pair<const TestUser*, std::string> saves[] = {
        {&owners, "old, chart a old, chart b old, saved"},
        {&grantedOnes, "first, chart a first, chart b first, saved"},
        {&owners, "second, chart a second, chart b second, saved"},
    };
    const char* versions[] = {"first", "second", "third"};
    for (size_t i = 0; i < std::size(saves); ++i) {
        EXPECT_EQ(openAndSave(*saves[i].first, versions[i]), saves[i].second) << versions[i];
        for (const QString& f : files) {
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(f).constData(), &st), 0);
            EXPECT_EQ(AclOf(f), entries) << versions[i] << " " << f.toStdString();
            EXPECT_EQ(st.st_gid, group) << versions[i] << " " << f.toStdString();
            EXPECT_EQ(st.st_uid, saves[i].first->Uid) << versions[i] << " " << f.toStdString();
        }
    }
    ASSERT_TRUE(SetAcl(Dir.path(), "u::rwx,g::---,o::---"));
    ::chown(folder.constData(), 0, 0);
}

TEST_F(ProjectSaveWhole, SavingOntoSomethingNotARegularFileIsRefusedAndLeavesItAlone) {
    const QString d = Dir.path();
    ASSERT_EQ(::mkfifo(PathIn("pipe.qdp").c_str(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/null", d + "/null.qdp"));
    ASSERT_TRUE(QFile::link(d + "/loop2.qdp", d + "/loop1.qdp"));
    ASSERT_TRUE(QFile::link(d + "/loop1.qdp", d + "/loop2.qdp"));
    const struct {
        const char* name;
        const char* says;
    } cases[] = {
        {"pipe.qdp", "it is a named pipe, not a regular file"},
        {"null.qdp", "it is a device, not a regular file"},
        {"loop1.qdp", "its path runs into a loop of symbolic links (Too many levels of symbolic links)"},
    };
    for (const auto& c : cases) {
        MakeRichProject();
        UseFile(PathIn(c.name));
        Eng.ProjFileInfo.KillChartFileList = DynList<std::string>({"gone.oc2"});
        Eng.ProjFileInfo.NoOfKillChartFiles = 1;
        const StoredState before = TakeStoredState();
        const auto onDisk = FolderContents(d);
        SaveTwoCharts("x");
        Windows.Log.clear();
        HostRec.Clear();
        EXPECT_FALSE(SaveProjectFile()) << c.name;
        ASSERT_EQ(HostRec.Codes, std::vector<int32_t>{5000});
        EXPECT_EQ(HostRec.Texts[0], "The project could not be saved to " + PathIn(c.name) + ": " + c.says +
                                        ". Nothing was changed on disk.");
        EXPECT_TRUE(Windows.Log.empty());  // refused before a chart is written
        EXPECT_EQ(FolderContents(d), onDisk);
        EXPECT_EQ(TakeStoredState(), before);
    }
    struct stat st {};
    ASSERT_EQ(::lstat(PathIn("pipe.qdp").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

// Saving through a link to a regular file (what the program did before and
// still does): the file it leads to is replaced, the link stays, and the
// chart files go beside the link, where opening through it looks for them.
TEST_F(ProjectSaveWhole, ALinkToARegularFileIsSavedThrough) {
    ASSERT_TRUE(QDir(Dir.path()).mkdir("elsewhere"));
    MakeRichProject();
    ASSERT_TRUE(SaveTo(PathIn("elsewhere/real.qdp")));
    ASSERT_TRUE(QFile::link(Dir.path() + "/elsewhere/real.qdp", Dir.path() + "/p.qdp"));
    Eng.BasicInfo.ProjNotes = "changed";
    SaveTwoCharts("via link");
    ASSERT_TRUE(SaveTo(PathIn("p.qdp")));
    EXPECT_TRUE(QFileInfo(Dir.path() + "/p.qdp").isSymLink());
    EXPECT_EQ(ReadAll(Dir.path() + "/elsewhere/real.qdp"), EncodeProjectFile(Eng, PFile.Staging));
    EXPECT_EQ(ReadAll(Dir.path() + "/pch0.oc2"), "chart a via link");
    ASSERT_TRUE(OpenProjectFileAt(PathIn("p.qdp")));
    EXPECT_EQ(Eng.BasicInfo.ProjNotes, "changed");
}

// --- two copies of the program, one file ------------------------------------

class ChangedOnDisk : public ProjectFileTest {
protected:
    void SetUp() override {
        ProjectFileTest::SetUp();
        MakeRichProject();
        Project = PathIn("p.qdp");
        ASSERT_TRUE(SaveTo(Project));
        mine = ReadAll(Q(Project));
        Eng.BasicInfo.ProjNotes = "my later work";
        HostRec.Clear();
    }
    void TearDown() override {
        FileSeams = {};
        ProjectFileTest::TearDown();
    }
    // Another copy saves its project: a new file put in place of the old one.
    void OtherCopySaves(const std::string& bytes) {
        const std::string other = QFileInfo(Q(Project)).path().toStdString() + "/other.tmp";
        WriteAll(Q(other), bytes);
        ASSERT_EQ(::rename(other.c_str(), Project.c_str()), 0);
    }
    // Another program writes the project file in place, its size and the time of its data left as they were.
    void WrittenInPlaceAsItWas(const std::string& bytes) {
        struct stat st {};
        ASSERT_EQ(::stat(Project.c_str(), &st), 0);
        ASSERT_EQ(static_cast<size_t>(st.st_size), bytes.size());
        WriteAll(Q(Project), bytes);
        const timespec times[2] = {st.st_atim, st.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, Project.c_str(), times, 0), 0);
    }
    // Another copy's save (a new file), or another program's write in place, of the same size and time.
    void WrittenAsItWas(const std::string& bytes, bool inPlace) {
        if (inPlace) return WrittenInPlaceAsItWas(bytes);
        struct stat st {};
        ASSERT_EQ(::stat(Project.c_str(), &st), 0);
        OtherCopySaves(bytes);
        const timespec times[2] = {st.st_atim, st.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, Project.c_str(), times, 0), 0);
    }
    // The save asks `question` (by default, that the file changed on disk), is answered No and changes nothing.
    void ExpectAskedAndRefused(const char* what, std::string question = {}) {
        if (question.empty())
            question = "The project file " + Project +
                       " has been changed on disk since this project was opened or last saved, perhaps by another "
                       "copy of the program. Saving now replaces those changes; No leaves the file as it is and the "
                       "project unsaved.\r\nDo you want to overwrite the file?\r\n";
        const std::string onDisk = ReadAll(Q(Project));
        const StoredState before = TakeStoredState();
        HostRec.Clear();
        HostRec.Answers = {AnswerNo};
        EXPECT_FALSE(SaveProjectFile()) << what;
        ASSERT_EQ(HostRec.Codes, std::vector<int32_t>{5001}) << what << (HostRec.Texts.empty() ? "" : HostRec.Texts[0]);
        EXPECT_EQ(HostRec.Texts[0], question) << what;
        EXPECT_TRUE(ReadAll(Q(Project)) == onDisk) << what;
        EXPECT_EQ(TakeStoredState(), before);
        EXPECT_EQ(FolderContents(QFileInfo(Q(Project)).path()).size(), 1u);
    }
    // The save says that another copy saved while it was under way, and leaves that copy's file.
    void ExpectSavedMeanwhile(const char* what) {
        ASSERT_FALSE(HostRec.Texts.empty()) << what;
        EXPECT_EQ(HostRec.Texts.back(), "The project could not be saved to " + Project +
                                            ": another copy of the program saved the project while this save was "
                                            "under way; please save again to choose whether to replace what that "
                                            "copy saved. The file on disk was left as it was.")
            << what;
    }
    static constexpr int32_t AnswerNo = 7, AnswerYes = 6;
    std::string Project;  // the project file
    std::string mine;
};

TEST_F(ChangedOnDisk, NoKeepsTheOtherCopysFileAndYesOverwritesIt) {
    OtherCopySaves("the other copy's project");
    ExpectAskedAndRefused("replaced");
    HostRec.Clear();
    HostRec.Answers = {AnswerYes};
    ASSERT_TRUE(SaveProjectFile());
    EXPECT_EQ(HostRec.Codes, std::vector<int32_t>{5001});
    EXPECT_EQ(ReadAll(Q(PathIn("p.qdp"))), EncodeProjectFile(Eng, PFile.Staging));
    // Now the file is ours again: the next save asks nothing.
    HostRec.Clear();
    ASSERT_TRUE(SaveProjectFile());
    EXPECT_EQ(HostRec.Reports(), 0u);
}

// "Changed" is the file's identity: device, inode, size and time of the
// last change to the nanosecond.  A new file (even of the same size and
// time) and a write in place both count.
TEST_F(ChangedOnDisk, ANewFileOrAWriteInPlaceCountsAsAChange) {
    struct stat st {};
    ASSERT_EQ(::stat(PathIn("p.qdp").c_str(), &st), 0);
    OtherCopySaves(std::string(mine.size(), 'x'));  // same size, same time, another inode
    const timespec times[2] = {st.st_atim, st.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, PathIn("p.qdp").c_str(), times, 0), 0);
    ExpectAskedAndRefused("same size and time, new file");

    HostRec.Answers = {AnswerYes};
    ASSERT_TRUE(SaveProjectFile());
    ASSERT_EQ(::stat(PathIn("p.qdp").c_str(), &st), 0);
    {
        QFile f(Q(PathIn("p.qdp")));  // written in place, a second later
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_EQ(f.write("Z", 1), 1);
    }
    timespec later[2] = {st.st_atim, st.st_mtim};
    later[1].tv_sec += 1;
    ASSERT_EQ(::utimensat(AT_FDCWD, PathIn("p.qdp").c_str(), later, 0), 0);
    ExpectAskedAndRefused("written in place");
}

TEST_F(ChangedOnDisk, TheFileAsOpenedIsWhatCounts) {
    ASSERT_TRUE(OpenProjectFileAt(PathIn("p.qdp")));
    HostRec.Clear();
    ASSERT_TRUE(SaveProjectFile());  // unchanged since it was opened
    EXPECT_EQ(HostRec.Reports(), 0u);
    ASSERT_TRUE(OpenProjectFileAt(PathIn("p.qdp")));
    OtherCopySaves(mine + "more");
    ExpectAskedAndRefused("changed after the open");
}

// Another copy's save that ends after this save looked (and, where the file
// had changed, asked) is not replaced unasked: the commit looks again once
// it holds the folder, changes nothing and says why; the next save asks.
TEST_F(ChangedOnDisk, ASaveEndedAfterTheCheckIsNotReplacedUnasked) {
    for (const bool changedBefore : {false, true}) {
        const char* what = changedBefore ? "asked and answered Yes before" : "unchanged when checked";
        if (changedBefore) OtherCopySaves("the other copy's first save");
        HostRec.Clear();
        HostRec.Answers = {AnswerYes};
        FileSeams.AtStep = [&](SaveStep step, const std::string&) {
            if (step == SaveStep::Written) OtherCopySaves("the other copy's save");
        };
        EXPECT_FALSE(SaveProjectFile()) << what;
        FileSeams = {};
        ExpectSavedMeanwhile(what);
        EXPECT_EQ(ReadAll(Q(PathIn("p.qdp"))), "the other copy's save") << what;
        ExpectAskedAndRefused(what);
    }
}

TEST_F(ChangedOnDisk, NoQuestionWhereNoOneElsesWorkIsLost) {
    // The file is gone: the save puts it back.
    ASSERT_TRUE(QFile::remove(Q(PathIn("p.qdp"))));
    ASSERT_TRUE(SaveProjectFile());
    EXPECT_EQ(HostRec.Reports(), 0u);
    // Another name (Save As asks before it overwrites a file), and a project
    // without a file, are not compared with the file last seen.
    WriteAll(Q(PathIn("q.qdp")), "someone's");
    ASSERT_TRUE(SaveTo(PathIn("q.qdp")));
    OtherCopySaves("changed");
    Eng.ProjFileInfo.HasFile = 0;
    ASSERT_TRUE(SaveTo(PathIn("p.qdp")));
    EXPECT_EQ(HostRec.Reports(), 0u);
}

// --- where inode numbers do not last -------------------------------------------

// The system numbers a file anew once it forgot it (FAT, most FUSE file
// systems), with nothing written: a new number alone is no change, whether
// it came after a save, after an open, while a save was under way (the
// commit looks again), or at every look at the file (an open looks before
// and after it reads).
TEST_F(ChangedOnDisk, WhereInodeNumbersDoNotLastANewNumberAloneIsNoChange) {
    enum class Renumbered { AfterASave, AfterAnOpen, WhileSaving, AtEveryLook };
    const struct {
        const char* what;
        Renumbered when;
    } cases[] = {{"after a save", Renumbered::AfterASave},
                 {"after an open", Renumbered::AfterAnOpen},
                 {"while a save is under way", Renumbered::WhileSaving},
                 {"at every look", Renumbered::AtEveryLook}};
    for (const auto& c : cases) {
        uint64_t shift = 0;
        FileSeams = {};
        FileSeams.JournalWait = std::chrono::milliseconds(300);
        FileSeams.InodeNumbers = [&](const std::string& path, uint64_t inode) {
            if (QFileInfo(Q(path)).fileName() != "p.qdp") return inode;
            if (c.when == Renumbered::AtEveryLook) ++shift;
            return inode + shift;
        };
        HostRec.Clear();
        if (c.when == Renumbered::AfterAnOpen || c.when == Renumbered::AtEveryLook)
            EXPECT_TRUE(OpenProjectFileAt(Project)) << c.what;
        else
            EXPECT_TRUE(SaveProjectFile()) << c.what;
        EXPECT_EQ(HostRec.Texts, std::vector<std::string>{}) << c.what;
        if (c.when == Renumbered::WhileSaving)
            FileSeams.AtStep = [&](SaveStep step, const std::string&) {
                if (step == SaveStep::Written) shift += 1000;
            };
        else
            shift += 1000;
        Eng.BasicInfo.ProjNotes = std::string("saved ") + c.what;
        EXPECT_TRUE(SaveProjectFile()) << c.what;
        EXPECT_EQ(HostRec.Texts, std::vector<std::string>{}) << c.what;
        EXPECT_TRUE(ReadAll(Q(Project)) == EncodeProjectFile(Eng, PFile.Staging)) << c.what;
    }
}

// Where inode numbers do not last and a file's time is kept to a second or
// two, another program's write of the same size within that time leaves
// all the system tells as it was but the number, which may change anyway:
// the digest of the bytes tells it, in place or as a new file, before the
// save (which asks) or while it is under way (which changes nothing).
TEST_F(ChangedOnDisk, WhereInodeNumbersDoNotLastAWriteOfTheSameSizeAndTimeIsStillAChange) {
    for (const bool renumbered : {false, true})
        for (const bool inPlace : {true, false})
            for (const bool whileSaving : {false, true}) {
                const std::string what = std::string(inPlace ? "in place" : "a new file") +
                                         (renumbered ? ", the number changed" : "") +
                                         (whileSaving ? ", while a save is under way" : "");
                uint64_t shift = 0;
                FileSeams = {};
                FileSeams.InodeNumbers = [&](const std::string&, uint64_t inode) { return inode + shift; };
                HostRec.Clear();
                HostRec.Answers = {AnswerYes};  // over the last case's file
                ASSERT_TRUE(SaveProjectFile()) << what;
                const std::string other(ReadAll(Q(Project)).size(), 'x');
                const auto write = [&] {
                    WrittenAsItWas(other, inPlace);
                    if (renumbered) shift += 1000;
                };
                if (whileSaving) {
                    FileSeams.AtStep = [&](SaveStep step, const std::string&) {
                        if (step == SaveStep::Written) write();
                    };
                    HostRec.Clear();
                    EXPECT_FALSE(SaveProjectFile()) << what;
                    FileSeams.AtStep = nullptr;
                    ExpectSavedMeanwhile(what.c_str());
                    EXPECT_TRUE(ReadAll(Q(Project)) == other) << what;
                } else {
                    write();
                }
                ExpectAskedAndRefused(what.c_str());
            }
}

// The same where this copy never read the file it saves over (saved as
// another file last, then saved back over this one): what it saw when its
// save began is told from another copy's save of the same size and time
// that ends while it is under way.
TEST_F(ChangedOnDisk, WhereInodeNumbersDoNotLastASaveOverAFileItNeverReadStillTellsAWriteMeanwhile) {
    for (const bool inPlace : {true, false}) {
        const char* what = inPlace ? "in place" : "a new file";
        uint64_t shift = 0;
        FileSeams = {};
        FileSeams.InodeNumbers = [&](const std::string& path, uint64_t inode) {
            return QFileInfo(Q(path)).fileName() == "p.qdp" ? inode + ++shift : inode;
        };
        ASSERT_TRUE(SaveTo(PathIn("elsewhere.qdp"))) << what;
        UseFile(Project);
        const std::string other(ReadAll(Q(Project)).size(), 'x');
        FileSeams.AtStep = [&](SaveStep step, const std::string&) {
            if (step == SaveStep::Written) WrittenAsItWas(other, inPlace);
        };
        HostRec.Clear();
        EXPECT_FALSE(SaveProjectFile()) << what;
        FileSeams.AtStep = nullptr;
        ExpectSavedMeanwhile(what);
        EXPECT_TRUE(ReadAll(Q(Project)) == other) << what;
        WriteAll(Q(Project), mine);
    }
}

// A file system that keeps times to a tick (FileSeams.TimesKeptTo, as FAT
// keeps the time of a file's data to 2 s) tells the times of a file's data
// and status rounded down to a whole tick, before 1970 too; with numbers
// that do not last, files written within one tick with as many bytes look
// the same but for their bytes, which the save still tells apart (its
// commit sees another copy's save that ended meanwhile, never read before).
TEST_F(ChangedOnDisk, TimesKeptToATickAreToldAsAFileSystemThatKeepsThemSoWould) {
    const std::string file = PathIn("t.bin");
    WriteAll(Q(file), "t");
    const int64_t second = 1'000'000'000;
    const struct {
        int64_t tick, sec, nsec, told;
    } cases[] = {{2 * second, 1'700'000'001, 999'999'999, 1'700'000'000 * second},
                 {2 * second, 1'700'000'000, 0, 1'700'000'000 * second},
                 {2 * second, -1, 500'000'000, -2 * second},
                 {2 * second, -3, 0, -4 * second},
                 {0, 1'700'000'001, 7, 1'700'000'001 * second + 7}};
    for (const auto& c : cases) {
        const timespec times[2] = {{c.sec, c.nsec}, {c.sec, c.nsec}};
        ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
        FileSeams.TimesKeptTo = std::chrono::nanoseconds(c.tick);
        const FileIdentity id = IdentityOf(Q(file));
        EXPECT_EQ(id.ModifiedNs, c.told) << c.tick << " " << c.sec << " " << c.nsec;
        EXPECT_TRUE(c.tick == 0 || id.ChangedNs % c.tick == 0) << c.tick << " " << c.sec << " " << c.nsec;
    }

    // Every time of now in one tick (2^62 ns: some 146 years), the project file numbered anew at every look.
    FileSeams.TimesKeptTo = std::chrono::nanoseconds(int64_t{1} << 62);
    uint64_t shift = 0;
    FileSeams.InodeNumbers = [&](const std::string& path, uint64_t inode) {
        return QFileInfo(Q(path)).fileName() == "p.qdp" ? inode + ++shift : inode;
    };
    ASSERT_TRUE(SaveTo(PathIn("elsewhere.qdp")));
    UseFile(Project);
    const std::string other(ReadAll(Q(Project)).size(), 'x');
    const FileIdentity before = IdentityOf(Q(Project));
    FileSeams.AtStep = [&](SaveStep step, const std::string&) {
        if (step != SaveStep::Written) return;
        OtherCopySaves(other);
        EXPECT_TRUE(IdentityOf(Q(Project)).SameData(before));
    };
    HostRec.Clear();
    EXPECT_FALSE(SaveProjectFile());
    FileSeams.AtStep = nullptr;
    ExpectSavedMeanwhile("within one tick");
    EXPECT_TRUE(ReadAll(Q(Project)) == other);
}

// Where the bytes must tell and cannot be read, the save never takes the
// file for the one it saw: before it begins it asks, saying why (Yes saves
// over it as it is); while it is under way it changes nothing and says why.
TEST_F(ChangedOnDisk, WhereInodeNumbersDoNotLastAFileThatCannotBeReadIsNotTakenForTheSame) {
    FileSeams.InodeNumbers = [](const std::string& path, uint64_t inode) {
        static uint64_t shift = 0;
        return QFileInfo(Q(path)).fileName() == "p.qdp" ? inode + ++shift : inode;
    };
    ASSERT_TRUE(SaveProjectFile());
    const auto unreadable = [](const std::string& path) { return path.ends_with("/p.qdp") ? EIO : 0; };
    FileSeams.FailDigestRead = unreadable;
    ExpectAskedAndRefused("unreadable when the save begins",
                          "Whether the project file " + Project +
                              " has been changed on disk since this project was opened or last saved cannot be "
                              "told: on its file system only its bytes tell, and it cannot be read (Input/output "
                              "error). Saving now replaces the file as it is; No leaves it as it is and the project "
                              "unsaved.\r\nDo you want to overwrite the file?\r\n");
    HostRec.Clear();
    HostRec.Answers = {AnswerYes};
    EXPECT_TRUE(SaveProjectFile());
    EXPECT_TRUE(ReadAll(Q(Project)) == EncodeProjectFile(Eng, PFile.Staging));

    FileSeams.FailDigestRead = nullptr;
    const std::string before = ReadAll(Q(Project));
    FileSeams.AtStep = [&](SaveStep step, const std::string&) {
        if (step == SaveStep::Written) FileSeams.FailDigestRead = unreadable;
    };
    HostRec.Clear();
    Eng.BasicInfo.ProjNotes = "unreadable while saving";
    EXPECT_FALSE(SaveProjectFile());
    ASSERT_FALSE(HostRec.Texts.empty());
    EXPECT_EQ(HostRec.Texts.back(), "The project could not be saved to " + Project +
                                        ": whether another copy of the program saved the project while this save "
                                        "was under way cannot be told: on this file system only the project file's "
                                        "bytes tell, and it cannot be read (Input/output error); please save again. "
                                        "The file on disk was left as it was.");
    EXPECT_TRUE(ReadAll(Q(Project)) == before);
    EXPECT_EQ(FolderContents(QFileInfo(Q(Project)).path()).size(), 1u);
}

// On FAT through FUSE (fusefat) a file's inode number changes when the
// system forgets the file (here, as under memory pressure, when its caches
// are dropped): a save after that, after an open, or while a save is under
// way says nothing of a change; another program's write of the same size
// right after a save (within the second that the file system keeps as its
// time) is still told.
TEST_F(ChangedOnDisk, OnFatThroughFuseAForgottenFileIsNoChangeAndAWriteStillIs) {
    const QString mount = QDir(Dir.path()).filePath("fat");
    const FatImageMount fat(QDir(Dir.path()).filePath("fat.img"), mount);
    if (!fat.Unavailable().empty()) GTEST_SKIP() << fat.Unavailable();
    EXPECT_FALSE(checkedfile::InodeNumbersLast(mount));
    Project = (mount + "/p.qdp").toStdString();
    ASSERT_TRUE(SaveTo(Project));
    const auto inode = [&] {
        struct stat st {};
        return ::stat(Project.c_str(), &st) == 0 ? st.st_ino : 0;
    };
    // The system forgets the project file; true once its number changed.
    const auto forget = [&] {
        const ino_t before = inode();
        for (int attempt = 0; attempt < 50; ++attempt) {
            QFile caches("/proc/sys/vm/drop_caches");
            if (!caches.open(QIODevice::WriteOnly) || caches.write("2") != 1) return false;
            caches.close();
            if (inode() != before) return true;
        }
        return false;
    };
    if (!forget()) GTEST_SKIP() << "dropping the caches does not renumber a file of fusefat here";
    for (const char* when : {"after a save", "after an open", "while a save is under way"}) {
        HostRec.Clear();
        bool forgotten = false;
        if (when == std::string("after an open")) {
            ASSERT_TRUE(OpenProjectFileAt(Project));
            EXPECT_EQ(HostRec.Texts, std::vector<std::string>{}) << when;
        }
        if (when == std::string("while a save is under way"))
            FileSeams.AtStep = [&](SaveStep step, const std::string&) {
                if (step == SaveStep::Written) forgotten = forget();
            };
        else
            forgotten = forget();
        Eng.BasicInfo.ProjNotes = std::string("saved ") + when;
        EXPECT_TRUE(SaveProjectFile()) << when;
        FileSeams = {};
        EXPECT_TRUE(forgotten) << when;
        EXPECT_EQ(HostRec.Texts, std::vector<std::string>{}) << when;
        EXPECT_TRUE(ReadAll(Q(Project)) == EncodeProjectFile(Eng, PFile.Staging)) << when;
    }
    // fusefat stamps a file's time when it is renamed: a save whose renames
    // come in a later tick of FAT's two-second clock than its writes is no
    // change to the next save.
    FileSeams.AtStep = [&](SaveStep step, const std::string&) {
        if (step != SaveStep::Journaled) return;
        const qint64 ms = QDateTime::currentMSecsSinceEpoch();
        QThread::msleep(static_cast<unsigned long>(2000 - ms % 2000 + 50));
    };
    Eng.BasicInfo.ProjNotes = "saved across a tick";
    EXPECT_TRUE(SaveProjectFile());
    FileSeams = {};
    HostRec.Clear();
    Eng.BasicInfo.ProjNotes = "saved after it";
    EXPECT_TRUE(SaveProjectFile());
    EXPECT_EQ(HostRec.Texts, std::vector<std::string>{}) << "after a save renamed in a later tick";
    QFile project(Q(Project));
    ASSERT_TRUE(project.open(QIODevice::ReadWrite));
    ASSERT_EQ(project.write(std::string(project.size(), 'x').c_str(), project.size()), project.size());
    project.close();
    ExpectAskedAndRefused("written in place");
}

}  // namespace
}  // namespace quendrix::test
