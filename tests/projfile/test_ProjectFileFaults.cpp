// Faults from outside: a write that fails after its bytes were handed to
// the system (a full disk, a failing device), a real full file system, and
// names that are not project files (a named pipe, a folder, a device, a file
// over the size limit, a symbolic-link loop, an over-long path, a missing
// file, a name the system's encoding cannot hold).
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "FileTestSupport.h"
#include "QxCheckedFile.h"

namespace quendrix::test {
namespace {

// Every entry of `dir` but `keep`: what a failed save may not leave behind
// (the folder's empty lock file stays for good).
QStringList OthersIn(const QString& dir, const QString& keep) {
    QStringList names = QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.removeAll(keep);
    names.removeAll(QLatin1String(checkedfile::kFolderLockName));
    return names;
}

class ProjectFileFaults : public ProjectFileTest {
protected:
    void TearDown() override {
        FileSeams.FailBeforeCommit = nullptr;
        ProjectFileTest::TearDown();
    }
};

// The seam makes the write fail where a full disk or a failing device shows
// itself at the latest: after every byte was handed over, before the commit.
TEST_F(ProjectFileFaults, WriteFailingBeforeTheCommitIsReportedAndKeepsTheOldFile) {
    struct Case {
        int err;
        const char* says;
    };
    const Case cases[] = {{ENOSPC, "No space left on device"}, {EIO, "Input/output error"}, {EDQUOT, "quota"}};
    for (const Case& c : cases) {
        MakeDefinedTwoVariableProject();
        ASSERT_TRUE(SaveTo(PathIn("p.qdp")));
        const std::string good = ReadAll(QString::fromStdString(PathIn("p.qdp")));
        MakeRichProject();  // the project has changed since
        UseFile(PathIn("p.qdp"));
        Eng.ProjFileInfo.HasFile = 0;
        Eng.ProjFileInfo.KillChartFileList = DynList<std::string>({"gone.oc2"});
        Eng.ProjFileInfo.NoOfKillChartFiles = 1;
        HostRec.Clear();
        std::string seenPath;
        FileSeams.FailBeforeCommit = [&](const std::string& path) {
            seenPath = path;
            return c.err;
        };

        EXPECT_FALSE(SaveProjectFile()) << c.says;
        FileSeams.FailBeforeCommit = nullptr;
        EXPECT_EQ(seenPath, PathIn("p.qdp"));
        ASSERT_EQ(HostRec.Codes, std::vector<int32_t>{5000});
        EXPECT_NE(HostRec.Texts[0].find("could not be saved to " + PathIn("p.qdp")), std::string::npos);
        EXPECT_NE(HostRec.Texts[0].find(c.says), std::string::npos) << HostRec.Texts[0];
        EXPECT_NE(HostRec.Texts[0].find("left as it was"), std::string::npos);
        EXPECT_TRUE(ReadAll(QString::fromStdString(PathIn("p.qdp"))) == good) << c.says;
        EXPECT_EQ(OthersIn(Dir.path(), "p.qdp"), QStringList()) << c.says;  // no temporary file left
        EXPECT_EQ(Eng.ProjFileInfo.HasFile, 0);
        EXPECT_EQ(Eng.ProjFileInfo.NoOfKillChartFiles, 1);
    }
}

TEST_F(ProjectFileFaults, FailedFirstSaveLeavesNoFileAndSaysSo) {
    MakeRichProject();
    FileSeams.FailBeforeCommit = [](const std::string&) { return ENOSPC; };
    EXPECT_FALSE(SaveTo(PathIn("new.qdp")));
    ASSERT_EQ(HostRec.Texts.size(), 1u);
    EXPECT_NE(HostRec.Texts[0].find("No file was written"), std::string::npos) << HostRec.Texts[0];
    EXPECT_EQ(OthersIn(Dir.path(), QString()), QStringList());
}

// A large project goes out in many chunks; the failure still comes before
// the commit, and a save after it writes the file whole.
TEST_F(ProjectFileFaults, LargeProjectFailsWholeAndSavesWholeAfterwards) {
    MakeRichProject();
    // Rows after the rich project's first six, numbered on; the pending reevaluation trial is the newest.
    TrialRec t = Eng.MainDbaseList[3];
    Eng.MainDbaseList.ReDimPreserve(19999);
    for (int32_t i = 6; i < 20000; ++i) {
        t.TrackNo = i;
        t.TrialNo = std::to_string(i + 1);
        Eng.MainDbaseList[i] = t;
    }
    Eng.ProjStatus.LastNumTrialNo = FixedText32("19999").Text();
    Eng.CurrTrialInfo.LastTrackNo = 19999;
    Eng.ReEvTrial.TrackNo = 19999;
    Eng.MainDbaseList[19999] = Eng.ReEvTrial;
    WriteAll(QString::fromStdString(PathIn("big.qdp")), "old");
    FileSeams.FailBeforeCommit = [](const std::string&) { return ENOSPC; };
    EXPECT_FALSE(SaveTo(PathIn("big.qdp")));
    EXPECT_EQ(ReadAll(QString::fromStdString(PathIn("big.qdp"))), "old");
    FileSeams.FailBeforeCommit = nullptr;
    EXPECT_TRUE(SaveTo(PathIn("big.qdp")));
    const std::string written = ReadAll(QString::fromStdString(PathIn("big.qdp")));
    ASSERT_GT(written.size(), 4 * QNPWriter::ChunkBytes);
    EXPECT_TRUE(written == EncodeProjectFile(Eng, PFile.Staging));  // every chunk, in order
    EXPECT_EQ(OthersIn(Dir.path(), "big.qdp"), QStringList());
}

// The real thing: a small file system filled to the last byte.  Mounting
// needs root; where it is not allowed the seam above stands in for it.
class FullFileSystem : public ProjectFileTest {
protected:
    void SetUp() override {
        ProjectFileTest::SetUp();
        mountPoint_ = Dir.path() + "/small";
        ASSERT_TRUE(QDir().mkpath(mountPoint_));
        if (::mount("tmpfs", QFile::encodeName(mountPoint_).constData(), "tmpfs", 0, "size=256k") != 0)
            GTEST_SKIP() << "cannot mount a small file system here (" << std::strerror(errno)
                         << "); the seam tests cover the failing write";
        mounted_ = true;
    }
    void TearDown() override {
        if (mounted_) ::umount2(QFile::encodeName(mountPoint_).constData(), MNT_DETACH);
        ProjectFileTest::TearDown();
    }
    // Fills the file system with one file until the system refuses a byte more.
    void Fill(const QString& path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const std::string block(4096, 'x');
        while (f.write(block.data(), static_cast<qint64>(block.size())) > 0) {
        }
        while (f.write("x", 1) > 0) {
        }
    }
    QString mountPoint_;
    bool mounted_ = false;
};

TEST_F(FullFileSystem, SaveOntoAFullDiskFailsKeepsTheOldFileAndWorksOnceThereIsRoom) {
    const std::string path = mountPoint_.toStdString() + "/mill.qdp";
    MakeDefinedTwoVariableProject();
    ASSERT_TRUE(SaveTo(path));
    const std::string good = ReadAll(QString::fromStdString(path));
    ASSERT_FALSE(good.empty());
    Fill(mountPoint_ + "/filler");

    MakeRichProject();  // a small project: its bytes fit in any write buffer
    const StoredState rich = TakeStoredState();
    HostRec.Clear();
    EXPECT_FALSE(SaveTo(path));
    ASSERT_EQ(HostRec.Codes, std::vector<int32_t>{5000});
    EXPECT_NE(HostRec.Texts[0].find("No space left on device"), std::string::npos) << HostRec.Texts[0];
    EXPECT_TRUE(ReadAll(QString::fromStdString(path)) == good);
    EXPECT_EQ(OthersIn(mountPoint_, "mill.qdp"), QStringList{"filler"});

    // Room again: the same save goes through and the file opens whole.
    ASSERT_TRUE(QFile::remove(mountPoint_ + "/filler"));
    HostRec.Clear();
    ASSERT_TRUE(SaveTo(path));
    EXPECT_EQ(HostRec.Reports(), 0u);
    MakeDefinedTwoVariableProject();
    ASSERT_TRUE(OpenProjectFileAt(path));
    EXPECT_EQ(EncodeProjectFile(Eng, PFile.Staging), ReadAll(QString::fromStdString(path)));
    EXPECT_EQ(Eng.MainDbaseList, rich.Stored.MainDbaseList);
    EXPECT_EQ(Eng.BasicInfo, rich.Stored.BasicInfo);
}

// --- names that are not project files ---------------------------------------

class ProjectFileRefusals : public ProjectFileTest {
protected:
    // Opens `path` over a defined project with a file and checks that it was
    // refused with one message holding `says`, and that nothing changed.
    void ExpectRefused(const std::string& path, const std::string& says) {
        MakeRichProject();
        ASSERT_TRUE(SaveTo(PathIn("mine.qdp")));
        Windows.Log.clear();
        HostRec.Clear();
        const StoredState before = TakeStoredState();
        EXPECT_FALSE(OpenProjectFileAt(path)) << path;
        ASSERT_EQ(HostRec.Codes, std::vector<int32_t>{5000}) << path;
        EXPECT_NE(HostRec.Texts[0].find(says), std::string::npos) << HostRec.Texts[0];
        EXPECT_TRUE(HostRec.Errors.empty());
        EXPECT_EQ(TakeStoredState(), before);
        EXPECT_TRUE(Windows.Log.empty());
    }
};

TEST_F(ProjectFileRefusals, AnythingButARegularFileIsRefusedAtOnce) {
    const std::string fifo = PathIn("pipe.qdp");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ExpectRefused(fifo, "could not be opened: it is a named pipe, not a project file.");
    ExpectRefused(Dir.path().toStdString(), "could not be opened: it is a folder, not a project file.");
    ExpectRefused("/dev/null", "could not be opened: it is a device, not a project file.");
    // A link to a pipe is judged by what it leads to.
    ASSERT_TRUE(QFile::link(QString::fromStdString(fifo), QString::fromStdString(PathIn("link.qdp"))));
    ExpectRefused(PathIn("link.qdp"), "it is a named pipe");
}

TEST_F(ProjectFileRefusals, FileOverTheLimitIsRefusedBeforeItIsRead) {
    QFile big(QString::fromStdString(PathIn("big.qdp")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(QNPMaxFileBytes + 1));  // sparse: takes no room
    big.close();
    ExpectRefused(PathIn("big.qdp"), "is 1073741825 bytes long, more than a project file can be (at most "
                                     "1073741824 bytes). The file was not opened.");
}

TEST_F(ProjectFileRefusals, LargeDamagedFileIsRefusedAtItsFirstBadByte) {
    // As large as a project file may be, and bad from its first bytes on: a
    // text of 65,535 bytes in the phase flags, then a list of -1 dimensions.
    QFile f(QString::fromStdString(PathIn("damaged.qdp")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const std::string bad(1 << 17, '\xFF');
    ASSERT_EQ(f.write(bad.data(), static_cast<qint64>(bad.size())), static_cast<qint64>(bad.size()));
    ASSERT_TRUE(f.resize(QNPMaxFileBytes));  // the rest sparse
    f.close();
    ExpectRefused(PathIn("damaged.qdp"), "is not a Quendrix project file, or it is damaged: a list has -1 "
                                         "dimensions (in the phase flags, at byte 65589)");
}

TEST_F(ProjectFileRefusals, MessagesSayWhatIsWrongWithThePath) {
    const QString loopA = Dir.path() + "/a.qdp", loopB = Dir.path() + "/b.qdp";
    ASSERT_TRUE(QFile::link(loopB, loopA));
    ASSERT_TRUE(QFile::link(loopA, loopB));
    ExpectRefused(loopA.toStdString(), "could not be opened: its path runs into a loop of symbolic links");

    const std::string longName = PathIn(std::string(300, 'n') + ".qdp");
    ExpectRefused(longName, "could not be opened: its path is longer than the system allows");

    ExpectRefused(PathIn("missing.qdp"), "The project file " + PathIn("missing.qdp") + " does not exist.");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(PathIn("missing.qdp"))));  // opening creates nothing

    WriteAll(Dir.path() + "/plain.qdp", "x");
    ExpectRefused(PathIn("plain.qdp/p.qdp"), "could not be opened: a part of its path is not a folder");

    // A name with bytes that are not UTF-8 reaches the program with them
    // replaced; the file it meant cannot be found by that name.  Qt cannot
    // name the file to remove it with the folder either: it is removed by
    // its bytes, also when the test fails.
    const QByteArray raw = QFile::encodeName(Dir.path()) + "/bad\xFF.qdp";
    const struct RemovedByBytes {
        const QByteArray& path;
        ~RemovedByBytes() { ::unlink(path.constData()); }
    } removed{raw};
    MakeRichProject();
    const std::string bytes = SavedBytes();
    FILE* f = std::fopen(raw.constData(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    const QString asGiven = QFile::decodeName(raw);
    if (QFile::encodeName(asGiven) == raw) {
        // This system keeps such names: the file opens.
        EXPECT_TRUE(OpenProjectFileAt(asGiven.toStdString()));
    } else {
        ExpectRefused(asGiven.toStdString(), "its name holds bytes that are not valid in the system's encoding");
    }
}

// --- reading piece by piece --------------------------------------------------

TEST(ProjectFilePieces, ReadingInPiecesGivesWhatReadingAtOnceGives) {
    FileTestHost host;
    MakeRichProject();
    const std::string good = SavedBytes();
    std::string damaged = good;
    damaged.resize(good.size() - 5);  // ends inside the last trial
    for (const std::string* bytes : {&good, static_cast<const std::string*>(&damaged)}) {
        QNPStagingRec atOnce;
        std::string refusal;
        try {
            DecodeProjectFile(bytes->data(), bytes->size(), atOnce);
        } catch (const QNPFormatError& e) {
            refusal = e.what();
        }
        EXPECT_EQ(refusal.empty(), bytes == &good);
        for (size_t chunk : {size_t{1}, size_t{7}, size_t{64}, size_t{4096}}) {
            size_t at = 0, calls = 0;
            QNPReader r(bytes->size(), [&](char* to, size_t n) {
                ++calls;
                n = std::min(n, bytes->size() - at);
                std::memcpy(to, bytes->data() + at, n);
                at += n;
                return n;
            }, chunk);
            QNPStagingRec pieces;
            std::string piecesRefusal;
            try {
                DecodeProjectFile(r, pieces);
            } catch (const QNPFormatError& e) {
                piecesRefusal = e.what();
            }
            EXPECT_EQ(piecesRefusal, refusal) << chunk;
            if (refusal.empty()) {
                EXPECT_TRUE(pieces == atOnce) << chunk;
            }
            if (chunk == 1) {
                EXPECT_GT(calls, bytes->size() / 40);  // really read in many pieces
            }
        }
    }
    ResetProgram();
}

TEST(ProjectFilePieces, FileThatShrinksWhileReadIsRefused) {
    FileTestHost host;
    MakeRichProject();
    const std::string bytes = SavedBytes();
    size_t at = 0;
    // The size was taken before reading; then half the file is gone.
    QNPReader r(bytes.size(), [&](char* to, size_t n) {
        n = std::min(n, bytes.size() / 2 - std::min(at, bytes.size() / 2));
        std::memcpy(to, bytes.data() + at, n);
        at += n;
        return n;
    }, 64);
    QNPStagingRec out;
    try {
        DecodeProjectFile(r, out);
        ADD_FAILURE() << "a shrunk file was read";
    } catch (const QNPFormatError& e) {
        EXPECT_NE(std::string(e.what()).find("the file ends too early"), std::string::npos) << e.what();
    }
    ResetProgram();
}

}  // namespace
}  // namespace quendrix::test
