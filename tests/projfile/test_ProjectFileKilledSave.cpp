// A save that is killed part way (between two renames, while its journal is
// written, or while an earlier interrupted save is being undone): the next
// open finds the project file and its chart files of one save, byte for byte,
// and what interrupted saves left beside them is removed by that open or by
// the next save, and only what is this project's.
//
// A kill is played by a child process that ends at once (_exit: no
// destructor, no clean-up) when the save reaches a given step.
#include <fcntl.h>
#include <linux/fs.h>
#include <pwd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <thread>

#include "FileTestSupport.h"
#include "QxCheckedFile.h"
#include "QxCheckedFileRecovery.h"
#include "QxCheckedFileSeams.h"
#include "QxCheckedFileSystem.h"

namespace quendrix::test {
namespace {

using Files = std::map<QString, std::string>;


Files Joined(Files a, const Files& b) {
    a.insert(b.begin(), b.end());
    return a;
}

// A file as the messages name it in its project's folder.
std::string NameOf(const QString& path) { return QFileInfo(path).fileName().toStdString(); }
std::string NameOf(const std::string& path) { return NameOf(QString::fromStdString(path)); }

// The time of the file's data set `seconds` from now: as a write that long before or after.
void DataTimeFromNow(const QString& path, int seconds) {
    struct timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) + seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0) << path.toStdString();
}

// What a message about an interrupted save says of its files' versions, held
// against the files in `folder` after the open: each file it calls the
// version from before that save, or the one that save wrote (a target, a
// kept or a temporary file, or one it says to copy for either set), holds
// those bytes (`before`, `written`: by the name of the target); each it says
// is not there, or gone, is not there; a kept file it says was changed since
// is not the version from before (or no regular file); each it calls
// neither version holds neither's bytes; a mix it keeps has
// files that are versions of that save, not all of one; a file it says to
// delete was not there before that save.  Targets of neither set are not held.
void ExpectToldAsOnDisk(const std::string& told, const QString& folder, const Files& before, const Files& written) {
    const auto at = [&](const QString& name) { return QDir(folder).filePath(name); };
    const auto is = [&](const QString& file, const Files& set, const QString& target, const char* claim) {
        if (!set.count(target)) return;
        EXPECT_TRUE(QFileInfo::exists(at(file)) && ReadAll(at(file)) == set.at(target))
            << file.toStdString() << " is called " << claim << " of " << target.toStdString() << ":\n"
            << told;
    };
    const auto notThere = [&](const QString& file) {
        EXPECT_FALSE(QFileInfo::exists(at(file)) || QFileInfo(at(file)).isSymLink())
            << file.toStdString() << " is said not to be there:\n"
            << told;
    };
    const QString text = QString::fromStdString(told);
    for (const QString& line : text.split(QStringLiteral("\r\n"))) {
        static const QRegularExpression fileLine(QStringLiteral("^([^ :]+): (.*)$"));
        const QRegularExpressionMatch m = fileLine.match(line);
        if (!m.hasMatch() || !(before.count(m.captured(1)) || written.count(m.captured(1)))) continue;
        const QString target = m.captured(1), rest = m.captured(2);
        if (rest.startsWith(QStringLiteral("the version that save wrote")) ||
            rest.startsWith(QStringLiteral("still the version that save wrote")))
            is(target, written, target, "the version that save wrote");
        if (rest.startsWith(QStringLiteral("the version from before that save")))
            is(target, before, target, "the version from before that save");
        if (rest.startsWith(QStringLiteral("not there"))) notThere(target);
        // Neither version only where its bytes are neither.
        if (rest.startsWith(QStringLiteral("neither version"))) {
            for (const Files* set : {&before, &written}) {
                if (set->count(target)) {
                    EXPECT_FALSE(QFileInfo::exists(at(target)) && ReadAll(at(target)) == set->at(target))
                        << target.toStdString() << " is called neither version:\n"
                        << told;
                }
            }
        }
        static const QRegularExpression keptIn(
            QStringLiteral("The version from before that save is kept in ([^ ]+)\\."));
        if (const QRegularExpressionMatch k = keptIn.match(rest); k.hasMatch())
            is(k.captured(1), before, target, "the version from before that save");
        static const QRegularExpression writtenIn(QStringLiteral("The version that save wrote is in ([^ ]+)\\."));
        if (const QRegularExpressionMatch w = writtenIn.match(rest); w.hasMatch())
            is(w.captured(1), written, target, "the version that save wrote");
    }
    // A mix is of files that are versions of that save, not all of one (where each file is listed).
    if (text.contains(QStringLiteral("keeps this mix.")) && text.contains(QStringLiteral("as they are now"))) {
        static const QRegularExpression line(QStringLiteral("\r\n[^ :]+: ([^.(]+)"));
        QSet<QString> said;
        for (auto l = line.globalMatch(text); l.hasNext();) {
            const QString is = l.next().captured(1).trimmed();
            said.insert(is == QStringLiteral("the version from before that save") ||
                                is == QStringLiteral("not there, as before that save")
                            ? QStringLiteral("before")
                        : is.endsWith(QStringLiteral("the version that save wrote")) ? QStringLiteral("written")
                                                                                     : QStringLiteral("neither"));
        }
        EXPECT_TRUE((said.contains("before") || said.contains("written")) && said.size() > 1)
            << "a mix of files that are not versions of that save, or all of one:\n"
            << told;
    }
    static const QRegularExpression copies(
        QStringLiteral("((?:(?:copy [^ ,]+ to|delete) [^ ,]+(?:, | and )?)+) \\(the files (from before that save|that "
                       "save wrote)\\)"));
    for (auto c = copies.globalMatch(text); c.hasNext();) {
        const QRegularExpressionMatch m = c.next();
        const bool wrote = m.captured(2) == QStringLiteral("that save wrote");
        static const QRegularExpression copy(QStringLiteral("copy ([^ ,]+) to ([^ ,]+)"));
        for (auto one = copy.globalMatch(m.captured(1)); one.hasNext();) {
            const QRegularExpressionMatch o = one.next();
            is(o.captured(1), wrote ? written : before, o.captured(2),
               wrote ? "the version that save wrote" : "the version from before that save");
        }
        // A file to delete for the set from before that save is one that save made.
        static const QRegularExpression remove(QStringLiteral("delete ([^ ,]+)"));
        for (auto one = remove.globalMatch(m.captured(1)); one.hasNext();) {
            const QString target = one.next().captured(1);
            EXPECT_FALSE(before.count(target))
                << target.toStdString() << " is to be deleted, but it was there before that save:\n"
                << told;
        }
    }
    static const QRegularExpression keptGone(QStringLiteral(
        "the version of ([^ ]+) from before that save, kept in ([^ ,]+), (is gone|has been changed since)"));
    for (auto k = keptGone.globalMatch(text); k.hasNext();) {
        const QRegularExpressionMatch m = k.next();
        if (m.captured(3) == QStringLiteral("is gone")) {
            notThere(m.captured(2));
        } else if (before.count(m.captured(1))) {  // (a link is no kept file, whatever it leads to)
            const QFileInfo kept(at(m.captured(2)));
            EXPECT_TRUE(kept.isSymLink() || !kept.isFile() || ReadAll(at(m.captured(2))) != before.at(m.captured(1)))
                << m.captured(2).toStdString() << " is said to be changed since:\n"
                << told;
        }
    }
}

// Runs `work` in a child process that ends when the `nth` step `at` is done;
// true when it ended there.
bool EndedAt(SaveStep at, int nth, const std::function<void()>& work) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        int seen = 0;
        FileSeams.AtStep = [&](SaveStep s, const std::string&) {
            if (s == at && ++seen == nth) ::_exit(0);
        };
        work();
        ::_exit(3);
    }
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A host that ends the process while its message is shown (a kill before the user answered).
class DiesOnMessage : public FileTestHost {
public:
    int32_t QuendrixMessage(int32_t, const std::string&) override { ::_exit(0); }
};

// Rewrites the journal at `path` as an earlier version or another build
// wrote it: another first line, each file's line made by `line` from its
// fields (today's "file" lines, without their first word; the lines of the
// files made go), and the checksum again.
void RewriteJournal(const QString& path, const QByteArray& firstLine,
                    const std::function<QByteArray(const QList<QByteArray>& fields)>& line) {
    const QList<QByteArray> lines = QByteArray::fromStdString(ReadAll(path)).split('\n');
    QByteArray body = firstLine + '\n';
    for (qsizetype i = 1; i < lines.size() && !lines[i].startsWith("end "); ++i)
        if (lines[i].startsWith("file\t")) body += line(lines[i].split('\t').mid(1)) + '\n';
    WriteAll(path, EndedJournal(body).toStdString());
}

// Makes the file at `path` one that can be neither written nor removed
// (`on`: immutable, where this process may make it so), or as before.
// Gives what opening it for writing says, "" where it can be written.
std::string MakeUnwritable(const QString& path, bool on) {
    const QByteArray native = QFile::encodeName(path);
    if (const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC); fd >= 0) {
        int flags = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        ::close(fd);
    }
    const int fd = ::open(native.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    ::close(fd);
    return {};
}

// The first format: no sizes and hashes of the bytes.
void MakeFirstFormat(const QString& path) {
    RewriteJournal(path, "Quendrix save journal 1", [](const QList<QByteArray>& f) { return f.mid(0, 6).join('\t'); });
}

class KilledSave : public ProjectFileTest {
protected:
    void SetUp() override {
        ProjectFileTest::SetUp();
        OldProject();
        ASSERT_TRUE(SaveProjectFile());
        oldSet = FolderContents(Dir.path());
        ASSERT_EQ(oldSet.size(), 2u);
        NewProject("p.qdp");
        ASSERT_TRUE(SaveProjectFile());
        newSet = FolderContents(Dir.path());
        ASSERT_EQ(newSet.size(), 3u);

        // What is not this project's: another project's interrupted save
        // (its project file there, which the next open of it tells of that
        // save), and files of the user's that look alike.
        ResetFolder(oldSet);
        NewProject("q.qdp");
        ASSERT_TRUE(EndedAt(SaveStep::Written, 1, [] { SaveProjectFile(); }));
        WriteAll(Dir.filePath("q.qdp"), "q's project");
        // and what an earlier one of q.qdp left after its journal was gone
        for (const QString& name : QDir(Dir.path()).entryList({"*.tmp"}, QDir::Files)) {
            QString earlier = name;
            WriteAll(Dir.filePath(earlier.replace(earlier.size() - 12, 12, "0badf00d.old")), "q's kept file");
        }
        for (const char* name : {"p.qdp.1a2b3c4d.tmp", "p.qdp.qx00000000-00000000.tmp", "p.qdp.qx00000000-00000000.jnl",
                                 "pch0.oc2.old", "p.qdp.qx.tmp"})
            WriteAll(Dir.filePath(name), std::string("the user's ") + name);
        others = FolderContents(Dir.path());
        for (const auto& [name, bytes] : oldSet) others.erase(name);
        ASSERT_EQ(others.size(), 13u);  // q's file, journal, three temporary and three kept files, five of the user's
        toldBefore = oldSet;
        toldWritten = newSet;
        ResetProgram();
    }
    void TearDown() override {
        FileSeams = {};
        ProjectFileTest::TearDown();
    }

    // Before: the project file and one chart file.
    void OldProject() {
        MakeRichProject();
        Eng.BasicInfo.ProjNotes = "old";
        UseFile(PathIn("p.qdp"));
        Windows.OnSaveCharts = [] {
            PFile.SaveFiles->Add(ChartFilePath("pch0.oc2")).Write("chart a old", 11);
            Eng.ChartInfoList[0].ChartFileName = "pch0.oc2";
        };
    }
    // After: the chart file replaced and a second one made, under `name`
    // (`version`: what its notes and charts hold).
    void NewProject(const std::string& name, const std::string& version = "new") {
        MakeRichProject();
        Eng.BasicInfo.ProjNotes = version;
        UseFile(PathIn(name));
        PFile.LastSeen = {};
        Windows.OnSaveCharts = [version] {
            const std::string a = "chart a " + version, b = "chart b " + version;
            PFile.SaveFiles->Add(ChartFilePath("pch0.oc2")).Write(a.data(), a.size());
            PFile.SaveFiles->Add(ChartFilePath("pch1.oc2")).Write(b.data(), b.size());
            Eng.ChartInfoList[0].ChartFileName = "pch0.oc2";
            Eng.ChartInfoList[1].ChartFileName = "pch1.oc2";
            Eng.MdiWinInfo.NextChartFileNo = 2;
        };
    }
    void ResetFolder(const Files& files) {
        QDir d(Dir.path());
        for (const QString& name : d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            ASSERT_TRUE(QFileInfo(d.filePath(name)).isDir() && !QFileInfo(d.filePath(name)).isSymLink()
                            ? QDir(d.filePath(name)).removeRecursively()
                            : d.remove(name));
        for (const auto& [name, bytes] : files) WriteAll(d.filePath(name), bytes);
    }
    // The one file of `kind` ("jnl", "old") that p.qdp's interrupted save has of `target`.
    QString SaveFileOf(const QString& target, const QString& kind) {
        QStringList ours;
        for (const QString& n : QDir(Dir.path()).entryList({target + ".qx*." + kind}, QDir::Files))
            if (!others.count(n)) ours.append(n);
        return ours.size() == 1 ? Dir.filePath(ours[0]) : QString();
    }
    std::string Open(const std::string& name) { return OpenAt(QString::fromStdString(PathIn(name))); }
    // What the open says of the save of `name` that it put back: `replaced`
    // the files it put back; "" none (every file was as before that save).
    std::string PutBackText(const std::string& name, const std::string& replaced) const {
        return PutBackTextAt(QString::fromStdString(PathIn(name)), replaced);
    }

    // Opens `path`; what each message says of the versions of the files is
    // held against the disk after the open (toldBefore, toldWritten).
    std::string OpenAt(const QString& path) {
        ResetProgram();
        HostRec.Clear();
        const std::string opened = OpenProjectFileAt(path.toStdString()) ? Eng.BasicInfo.ProjNotes : "not opened";
        for (const std::string& told : HostRec.Texts)
            ExpectToldAsOnDisk(told, QFileInfo(path).absolutePath(), toldBefore, toldWritten);
        return opened;
    }
    static std::string PutBackTextAt(const QString& path, const std::string& replaced) {
        return "The last save of the project " + path.toStdString() +
               (replaced.empty() ? " was interrupted before it was complete; its files are as they were before that "
                                   "save."
                                 : " was interrupted before it was complete. Its files were put back as they were "
                                   "before that save: " +
                                       replaced + ".") +
               kEnterAgain;
    }
    // Of a save cut short while its journal was written.
    static std::string CutShortTextAt(const QString& path) {
        return "The last save of the project " + path.toStdString() +
               " was interrupted before it had replaced any of its files: they are as they were before that save." +
               kEnterAgain;
    }
    static constexpr char kEnterAgain[] =
        " What that save was to store is not in the project and has to be entered again.\r\n";
    // The files a save of `project` had replaced when it was killed after
    // `renamed` of its renames (pch0.oc2, pch1.oc2, then the project file).
    static std::string Replaced(int renamed, const std::string& project = "p.qdp") {
        const std::string lists[] = {"", "pch0.oc2", "pch0.oc2 and pch1.oc2", project + ", pch0.oc2 and pch1.oc2"};
        return lists[renamed];
    }
    // Of a save that had put every file in place when it was killed: it stands.
    static std::string CompletedTextAt(const QString& path) {
        return "The last save of the project " + path.toStdString() +
               " was interrupted, but it had put all of its files in place: it was completed.\r\n";
    }
    // What the open says of a save of `path` killed at `at`, `nth`.
    static std::string KilledTextAt(const QString& path, SaveStep at, int nth) {
        if (at == SaveStep::Written || at == SaveStep::Kept) return CutShortTextAt(path);
        if (at == SaveStep::Renamed && nth == 3) return CompletedTextAt(path);
        return PutBackTextAt(path,
                             at == SaveStep::Renamed ? Replaced(nth, QFileInfo(path).fileName().toStdString()) : "");
    }
    // The message of a save whose files were left as they are: why, one line
    // per file (the project file first), that saving keeps the mix and how
    // to make one set (`toOneSet`), and the versions beside them that the
    // next save removes.
    std::string LeftAsTheyAreText(const std::string& name, const std::string& why,
                                  const std::vector<std::string>& lines, const std::string& toOneSet,
                                  const std::vector<std::string>& beside, const std::string& until = "") const {
        std::string text = "The last save of the project " + PathIn(name) +
                           " was interrupted before it was complete. Its files could not be put back as they were "
                           "before that save, because " +
                           why + ". Nothing was changed or removed.\r\n\r\nThe project is opened from the files in " +
                           Dir.path().toStdString() + " as they are now:";
        for (const std::string& l : lines) text += "\r\n" + l;
        text += "\r\n\r\nSaving the project now keeps this mix." +
                (toOneSet.empty() ? ""
                                  : " For one consistent set, close the project without saving, then " + toOneSet +
                                        ", and open it again.");
        text += "\r\n\r\nThe files ";
        for (size_t i = 0; i < beside.size(); ++i)
            text += (i == 0 ? "" : i + 1 == beside.size() ? " and " : ", ") + beside[i];
        if (!until.empty())
            return text + " are kept until " + until + ". To keep any of them, copy it to another folder. Until " +
                   until + ", each open of it shows this message again.\r\n";
        return text +
               " are removed when this project is next saved. To keep any of them, copy it to another folder before "
               "you save. Until this project is next saved, each open of it shows this message again.\r\n";
    }

    // Opens p.qdp, then saves it as "mine": what each said, a line each
    // (what the open gave, its messages, saved or not, the save's messages).
    std::string OpenThenSaveTold() {
        std::string said = Open("p.qdp") + "\n";
        for (const std::string& t : HostRec.Texts) said += t + "\n";
        NewProject("p.qdp", "mine");
        HostRec.Clear();
        said += SaveProjectFile() ? "saved\n" : "not saved\n";
        for (const std::string& t : HostRec.Texts) said += t + "\n";
        return said;
    }

    // The files of a save's own (named ".qx<tag>-<id>.<kind>") beside the
    // project's that are not the fixture's others.
    Files LeftBeside() const {
        Files left;
        for (const auto& [name, bytes] : FolderContents(Dir.path()))
            if (!others.count(name) && name.contains(".qx")) left[name] = bytes;
        return left;
    }

    // A save of the project killed after its `renamed`th rename, whose journal then cannot be read (each read
    // of it fails with EIO); its journal.
    QString KilledWithJournalUnread(int renamed = 1) {
        NewProject("p.qdp");
        EXPECT_TRUE(EndedAt(SaveStep::Renamed, renamed, [] { SaveProjectFile(); }));
        const QString journal = SaveFileOf("p.qdp", "jnl");
        FileSeams.FailJournalRead = [journal](const std::string& path, int) {
            return path == journal.toStdString() ? JournalReadFault{EIO} : JournalReadFault{};
        };
        return journal;
    }

    // The next save of the project ends what an interrupted save left: the open after it tells nothing.
    void ExpectTheNextSaveEndsIt(const std::string& what) {
        NewProject("p.qdp", "after");
        ASSERT_TRUE(SaveProjectFile()) << what;
        EXPECT_EQ(Open("p.qdp"), "after") << what;
        EXPECT_TRUE(HostRec.Texts.empty()) << what;
        EXPECT_TRUE(LeftBeside().empty()) << what;
    }

    Files oldSet, newSet, others;
    // The versions from before the save that an open finds interrupted, and
    // of that save: the files of the messages are held against them.
    Files toldBefore, toldWritten;
};

TEST_F(KilledSave, TheNextOpenFindsOneSaveWhereverTheSaveWasKilled) {
    struct Case {
        SaveStep at;
        int nth;
        const char* what;
        bool mixedBefore;  // the files as the kill left them are of two saves
        bool endsNew;
    };
    const Case cases[] = {
        {SaveStep::Written, 1, "every file written, none in place", false, false},
        {SaveStep::Kept, 1, "the old files kept, the journal not complete", false, false},
        {SaveStep::Journaled, 1, "the journal complete, none in place", false, false},
        {SaveStep::Renamed, 1, "after the first rename (a chart file)", true, false},
        {SaveStep::Renamed, 2, "after the second (a new chart file)", true, false},
        {SaveStep::Renamed, 3, "after the last (the project file): complete, it stands", false, true},
        {SaveStep::Committed, 1, "after the commit", false, true},
    };
    for (const Case& c : cases) {
        ResetFolder(Joined(oldSet, others));
        NewProject("p.qdp");
        ASSERT_TRUE(EndedAt(c.at, c.nth, [] { SaveProjectFile(); })) << c.what;
        const bool chartNew = ReadAll(Dir.filePath("pch0.oc2")) == newSet["pch0.oc2"];
        const bool projectNew = ReadAll(Dir.filePath("p.qdp")) == newSet["p.qdp"];
        EXPECT_EQ(chartNew != projectNew, c.mixedBefore) << c.what;

        EXPECT_EQ(Open("p.qdp"), c.endsNew ? "new" : "old") << c.what;
        EXPECT_EQ(FolderContents(Dir.path()), Joined(c.endsNew ? newSet : oldSet, others)) << c.what;
        EXPECT_EQ(HostRec.Texts, c.at == SaveStep::Committed
                                     ? std::vector<std::string>()
                                     : std::vector{KilledTextAt(QString::fromStdString(PathIn("p.qdp")), c.at, c.nth)})
            << c.what;
    }
}

// Where inode numbers do not last, the system may number a file anew at
// every look (but a journal, which is held open while it is compared): the
// open tells which files it put back all the same.
TEST_F(KilledSave, WhereInodeNumbersDoNotLastTheOpenTellsWhatItPutBack) {
    for (const int renamed : {1, 2}) {
        ResetFolder(Joined(oldSet, others));
        NewProject("p.qdp");
        ASSERT_TRUE(EndedAt(SaveStep::Renamed, renamed, [] { SaveProjectFile(); })) << renamed;
        uint64_t looks = 0;
        FileSeams.InodeNumbers = [&](const std::string& path, uint64_t inode) {
            return QString::fromStdString(path).endsWith(".jnl") ? inode : inode + ++looks;
        };
        EXPECT_EQ(Open("p.qdp"), "old") << renamed;
        FileSeams = {};
        EXPECT_EQ(FolderContents(Dir.path()), Joined(oldSet, others)) << renamed;
        EXPECT_EQ(HostRec.Texts,
                  std::vector{KilledTextAt(QString::fromStdString(PathIn("p.qdp")), SaveStep::Renamed, renamed)})
            << renamed;
    }
}

// A kill while the journal was written leaves it cut short: no file had been
// put in place yet.  A kill while an interrupted save is undone leaves the
// undo part way: the next open takes it up again.  A journal that lost its
// end (a machine stopped) names fewer of the files its save made: the open
// removes those it names and those named after the project's files, the
// next save the others.
TEST_F(KilledSave, AKillWhileTheJournalIsWrittenOrASaveIsUndoneStillEndsInOneSave) {
    // A part of it written; or (a machine stopped) its length but a block of it never written.
    for (const double part : {0.0, 0.25, 0.5, 0.99, -0.5}) {
        ResetFolder(Joined(oldSet, others));
        NewProject("p.qdp");
        ASSERT_TRUE(EndedAt(SaveStep::Journaled, 1, [] { SaveProjectFile(); }));
        QFile journal(SaveFileOf("p.qdp", "jnl"));
        ASSERT_TRUE(journal.open(QIODevice::ReadWrite));
        const qint64 size = journal.size();
        if (part >= 0) {
            ASSERT_TRUE(journal.resize(static_cast<qint64>(static_cast<double>(size) * part)));
        } else {
            ASSERT_TRUE(journal.seek(size / 2));
            ASSERT_EQ(journal.write(QByteArray(std::min<qint64>(size / 4, 16), '\0')), std::min<qint64>(size / 4, 16));
        }
        const QString name = QFileInfo(journal).fileName();
        const QString save = name.left(name.size() - 4);  // "p.qdp.qx<tag>-<id>"
        journal.close();
        EXPECT_EQ(Open("p.qdp"), "old") << part;
        Files left = FolderContents(Dir.path());
        std::erase_if(left, [&](const auto& f) { return f.first.contains(save.mid(5)) && !others.count(f.first); });
        EXPECT_EQ(left, Joined(oldSet, others)) << part;
        if (part == 0.99) {
            EXPECT_EQ(FolderContents(Dir.path()), Joined(oldSet, others));
        }
        NewProject("p.qdp");
        ASSERT_TRUE(SaveProjectFile());
        EXPECT_EQ(FolderContents(Dir.path()), Joined(newSet, others)) << part;
    }
    for (const int nth : {1, 2, 3}) {
        ResetFolder(Joined(oldSet, others));
        NewProject("p.qdp");
        ASSERT_TRUE(EndedAt(SaveStep::Renamed, 2, [] { SaveProjectFile(); }));
        ASSERT_TRUE(EndedAt(SaveStep::PutBack, nth, [this] { OpenProjectFileAt(PathIn("p.qdp")); })) << nth;
        // and once more, at the same step of the second undo
        ASSERT_TRUE(EndedAt(SaveStep::PutBack, nth, [this] { OpenProjectFileAt(PathIn("p.qdp")); })) << nth;
        EXPECT_EQ(Open("p.qdp"), "old") << nth;
        EXPECT_EQ(FolderContents(Dir.path()), Joined(oldSet, others)) << nth;
    }
}

TEST_F(KilledSave, TheNextSaveRemovesWhatInterruptedSavesOfThisProjectLeftAndNothingElse) {
    ResetFolder(Joined(oldSet, others));
    NewProject("p.qdp");
    ASSERT_TRUE(EndedAt(SaveStep::Written, 1, [] { SaveProjectFile(); }));
    ASSERT_TRUE(EndedAt(SaveStep::Renamed, 2, [] { SaveProjectFile(); }));
    ASSERT_TRUE(EndedAt(SaveStep::Committed, 1, [] { SaveProjectFile(); }));
    EXPECT_GE(FolderContents(Dir.path()).size(), newSet.size() + others.size() + 6);
    NewProject("p.qdp");
    ASSERT_TRUE(SaveProjectFile());
    EXPECT_EQ(HostRec.Reports(), 0u);
    EXPECT_EQ(FolderContents(Dir.path()), Joined(newSet, others));
}

// Save As: the new name's file is new, the chart files are the old name's
// (a chart keeps its file name).  Opening either name after the kill finds
// the files of one save: the old project's, the new name gone again; or,
// where every file had been put in place, the new name's, which stands.
TEST_F(KilledSave, ASaveUnderANewNameIsUndoneFromEitherName) {
    struct Case {
        int renamed;  // files in place when killed: of pch0, pch1, r.qdp
        const char* opened;
        std::vector<std::string> told;
    };
    const auto undoneThere = [&](const std::string& putBack) {
        return "An interrupted save of the project " + PathIn("r.qdp") + " in the same folder was undone: " + putBack +
               " put back as before that save. What that save was to store is not in that project and has to be "
               "entered again.\r\n";
    };
    const Case cases[] = {
        {2, "p.qdp", {undoneThere("pch0.oc2 and pch1.oc2 were")}},
        {1, "p.qdp", {undoneThere("pch0.oc2 was")}},
        {2, "r.qdp", {PutBackText("r.qdp", Replaced(2)), "The project file " + PathIn("r.qdp") + " does not exist."}},
        {1, "r.qdp", {PutBackText("r.qdp", Replaced(1)), "The project file " + PathIn("r.qdp") + " does not exist."}},
        {3,
         "p.qdp",
         {"A save of the project " + PathIn("r.qdp") +
          " in the same folder was interrupted, but it had put all of its files in place: it was completed.\r\n"}},
        {3, "r.qdp", {CompletedTextAt(QString::fromStdString(PathIn("r.qdp")))}},
    };
    for (const Case& c : cases) {
        ResetFolder(Joined(oldSet, others));
        NewProject("r.qdp");
        ASSERT_TRUE(EndedAt(SaveStep::Renamed, c.renamed, [] { SaveProjectFile(); }));
        if (c.renamed == 3) {  // the save stands: r.qdp and both chart files are the ones it wrote
            const std::string opened = Open(c.opened);
            EXPECT_EQ(opened, c.opened == std::string("p.qdp") ? "old" : "new");
            EXPECT_EQ(HostRec.Texts, c.told) << c.opened;
            Files expected = Joined(oldSet, others);
            for (const char* name : {"pch0.oc2", "pch1.oc2"}) expected[name] = newSet[name];
            expected["r.qdp"] = ReadAll(Dir.filePath("r.qdp"));
            EXPECT_EQ(FolderContents(Dir.path()), expected) << c.opened;
            EXPECT_EQ(Open("r.qdp"), "new");
            EXPECT_TRUE(HostRec.Texts.empty());
            continue;
        }
        EXPECT_EQ(Open(c.opened), c.opened == std::string("p.qdp") ? "old" : "not opened");
        EXPECT_EQ(HostRec.Texts, c.told) << c.opened << c.renamed;
        Files left = FolderContents(Dir.path());
        // Opening p.qdp leaves r.qdp's temporary files to r.qdp.
        if (c.opened == std::string("p.qdp"))
            std::erase_if(left, [&](const auto& f) {
                return !others.count(f.first) && f.first.contains(".qx") && f.first.endsWith(".tmp");
            });
        EXPECT_EQ(left, Joined(oldSet, others)) << c.opened << c.renamed;
        EXPECT_EQ(Open("r.qdp"), "not opened");
        EXPECT_EQ(FolderContents(Dir.path()), Joined(oldSet, others)) << c.opened << c.renamed;
    }
}

// Where a file cannot be put back, the user is told which file is of which
// save, and the next open tries again.  A kept file that no longer holds the
// file from before the save is never put back: nothing of that save is
// changed.  A put back that the system refuses leaves that file, the others
// are put back.
TEST_F(KilledSave, AFileThatCannotBePutBackIsNamedAndTriedAgain) {
    for (const bool keptIsFolder : {true, false}) {
        ResetFolder(Joined(oldSet, others));
        NewProject("p.qdp");
        ASSERT_TRUE(EndedAt(SaveStep::Renamed, 1, [] { SaveProjectFile(); }));
        const QString kept = SaveFileOf("pch0.oc2", "old");
        const QString written1 = SaveFileOf("pch1.oc2", "tmp"), written2 = SaveFileOf("p.qdp", "tmp");
        ASSERT_FALSE(kept.isEmpty());
        if (keptIsFolder) {
            ASSERT_TRUE(QFile::remove(kept));
            ASSERT_TRUE(QDir().mkdir(kept));
        } else {
            FileSeams.FailRename = [this](const std::string& p) { return p == PathIn("pch0.oc2") ? EIO : 0; };
        }
        const Files before = FolderContents(Dir.path());
        EXPECT_EQ(Open("p.qdp"), "old");
        FileSeams = {};
        if (keptIsFolder) {
            EXPECT_EQ(HostRec.Texts,
                      std::vector{LeftAsTheyAreText("p.qdp",
                                                    "the version of pch0.oc2 from before that save, kept in " +
                                                        NameOf(kept) + ", has been changed since",
                                                    {"p.qdp: the version from before that save.",
                                                     "pch0.oc2: the version that save wrote.",
                                                     "pch1.oc2: not there, as before that save."},
                                                    "copy " + NameOf(written2) + " to p.qdp and copy " +
                                                        NameOf(written1) + " to pch1.oc2 (the files that save wrote)",
                                                    {NameOf(written2), NameOf(kept), NameOf(written1)})});
            EXPECT_EQ(FolderContents(Dir.path()), before);
            ASSERT_TRUE(QDir().rmdir(kept));
            WriteAll(kept, oldSet["pch0.oc2"]);
        } else {
            EXPECT_EQ(HostRec.Texts,
                      std::vector<std::string>{
                          "The last save of the project " + PathIn("p.qdp") +
                          " was interrupted before it was complete, and not all of its files could be put back as "
                          "they were before that save; the next open tries again. In " +
                          Dir.path().toStdString() +
                          ":\r\npch0.oc2: still the version that save wrote (Input/output error).\r\n\r\nSaving the "
                          "project now keeps this mix. For one consistent set, close the project without saving, "
                          "then copy " +
                          NameOf(kept) +
                          " to pch0.oc2 (the files from before that save), and open it again.\r\n\r\nThe files " +
                          NameOf(written2) + ", " + NameOf(kept) + " and " + NameOf(written1) +
                          " are removed when this project is next saved. To keep any of them, copy it to another "
                          "folder before you save.\r\n"});
            EXPECT_EQ(ReadAll(Dir.filePath("pch0.oc2")), newSet["pch0.oc2"]);
            EXPECT_FALSE(QFile::exists(Dir.filePath("pch1.oc2")));  // the others were put back
            EXPECT_EQ(ReadAll(Dir.filePath("p.qdp")), oldSet["p.qdp"]);
        }
        EXPECT_EQ(Open("p.qdp"), "old");
        EXPECT_EQ(HostRec.Texts, std::vector{PutBackText("p.qdp", Replaced(1))});
        EXPECT_EQ(FolderContents(Dir.path()), Joined(oldSet, others));
    }
}

// The folder copied or moved to another file system between the kill and
// the open: device and inode are another's there, the bytes are not.
TEST_F(KilledSave, AFolderCopiedOrMovedAfterTheKillOpensAsOneSave) {
    QTemporaryDir copies;
    QTemporaryDir elsewhere(QStringLiteral("/dev/shm/quendrix-test-XXXXXX"));  // tmpfs: another file system
    ASSERT_TRUE(copies.isValid());
    struct Transfer {
        const char* what;
        std::function<QString(const QString& from, const QString& to)> run;  // where the folder is now
    };
    const Transfer transfers[] = {
        {"copied with cp -a",
         [](const QString& from, const QString& to) {
             return QProcess::execute("cp", {"-a", from, to}) == 0 ? to : QString();
         }},
        {"copied file by file",
         [](const QString& from, const QString& to) {
             QDir().mkpath(to);
             for (const QString& name : QDir(from).entryList(QDir::Files | QDir::Hidden))
                 if (!QFile::copy(from + "/" + name, to + "/" + name)) return QString();
             return to;
         }},
        {"moved to another file system",
         [&](const QString& from, const QString& name) {
             const QString to = elsewhere.path() + "/" + QFileInfo(name).fileName();
             const bool moved = elsewhere.isValid() && QProcess::execute("mv", {from, to}) == 0;
             QDir().mkpath(from);  // the fixture's folder, for the next case
             return moved ? to : QString();
         }},
    };
    struct Kill {
        SaveStep at;
        int nth;
        bool endsNew;
    };
    const Kill kills[] = {{SaveStep::Written, 1, false}, {SaveStep::Journaled, 1, false},
                          {SaveStep::Renamed, 1, false}, {SaveStep::Renamed, 2, false},
                          {SaveStep::Renamed, 3, true},  {SaveStep::Committed, 1, true}};
    int n = 0;
    for (const Transfer& t : transfers) {
        if (!elsewhere.isValid() && t.what == transfers[2].what) {
            ADD_FAILURE() << "no folder on /dev/shm";
            continue;
        }
        for (const Kill& k : kills) {
            const std::string what =
                std::string(t.what) + ", killed at step " + std::to_string(int(k.at)) + "/" + std::to_string(k.nth);
            ResetFolder(Joined(oldSet, others));
            NewProject("p.qdp");
            ASSERT_TRUE(EndedAt(k.at, k.nth, [] { SaveProjectFile(); })) << what;
            const QString there = t.run(Dir.path(), copies.path() + "/" + QString::number(++n));
            ASSERT_FALSE(there.isEmpty()) << what;
            EXPECT_EQ(OpenAt(there + "/p.qdp"), k.endsNew ? "new" : "old") << what;
            EXPECT_EQ(HostRec.Texts, k.at == SaveStep::Committed
                                         ? std::vector<std::string>()
                                         : std::vector{KilledTextAt(there + "/p.qdp", k.at, k.nth)})
                << what;
            EXPECT_EQ(FolderContents(there), Joined(k.endsNew ? newSet : oldSet, others)) << what;
        }
    }
}

// Where a file is neither the new one nor the old one, or the old one's
// kept bytes are no longer there, nothing of the save is changed, the
// message gives the reason that applies and names every file with its
// version, the project file first; saving the project again removes the
// versions it named.
TEST_F(KilledSave, FilesThatCannotBeToldApartAreNamedAndLeftAsTheyAre) {
    const std::string neither =
        "%c cannot be told to be either its version from before that save or the one that save "
        "wrote";
    struct Case {
        const char* what;
        std::function<void(const QString& chart, const QString& kept)> spoil;
        std::string why;        // %c the chart file, %k the kept file
        const char* chartLine;  // of pch0.oc2
        bool keptThere;         // else the files that save wrote make the one set: %1 pch1's, %2 p.qdp's
        std::string toOneSet;
    };
    const std::string toBefore = "copy %k to %c (the files from before that save)";
    const std::string toWritten = "copy %2 to p.qdp and copy %1 to pch1.oc2 (the files that save wrote)";
    const Case cases[] = {
        {"the new chart file cut short", [](const QString& chart, const QString&) { QFile::resize(chart, 5); }, neither,
         ": neither version, as far as can be told.", true, toBefore},
        {"the new chart file changed by hand",
         [](const QString& chart, const QString&) { WriteAll(chart, "chart a NEW"); }, neither,
         ": neither version, as far as can be told.", true, toBefore},
        {"the kept old file cut short", [](const QString&, const QString& kept) { QFile::resize(kept, 3); },
         "the version of %c from before that save, kept in %k, has been changed since",
         ": the version that save wrote.", true, toWritten},
        {"the kept old file gone", [](const QString&, const QString& kept) { QFile::remove(kept); },
         "the version of %c from before that save, kept in %k, is gone", ": the version that save wrote.", false,
         toWritten},
    };
    for (const Case& c : cases) {
        ResetFolder(Joined(oldSet, others));
        NewProject("p.qdp");
        ASSERT_TRUE(EndedAt(SaveStep::Renamed, 1, [] { SaveProjectFile(); })) << c.what;
        const std::string kept = SaveFileOf("pch0.oc2", "old").toStdString();
        const std::string written1 = SaveFileOf("pch1.oc2", "tmp").toStdString();
        const std::string written2 = SaveFileOf("p.qdp", "tmp").toStdString();
        c.spoil(Dir.filePath("pch0.oc2"), QString::fromStdString(kept));
        const Files before = FolderContents(Dir.path());
        auto fill = [&](std::string text) {
            for (const auto& [mark, by] : {std::pair{"%c", std::string("pch0.oc2")}, std::pair{"%k", NameOf(kept)},
                                           std::pair{"%1", NameOf(written1)}, std::pair{"%2", NameOf(written2)}})
                if (const size_t at = text.find(mark); at != std::string::npos) text.replace(at, 2, by);
            return text;
        };
        std::vector<std::string> beside = {written2, written1};
        if (c.keptThere) beside.insert(beside.begin() + 1, kept);
        std::vector<std::string> besideNames;
        for (const std::string& b : beside) besideNames.push_back(NameOf(b));
        const std::string told =
            LeftAsTheyAreText("p.qdp", fill(c.why),
                              {"p.qdp: the version from before that save.", "pch0.oc2" + fill(c.chartLine),
                               "pch1.oc2: not there, as before that save."},
                              fill(c.toOneSet), besideNames);
        for (int open = 0; open < 2; ++open) {  // and again at the next open
            EXPECT_EQ(Open("p.qdp"), "old") << c.what;
            EXPECT_EQ(HostRec.Texts, std::vector{told}) << c.what;
            EXPECT_EQ(FolderContents(Dir.path()), before) << c.what;
        }
        NewProject("p.qdp");
        ASSERT_TRUE(SaveProjectFile()) << c.what;
        EXPECT_EQ(FolderContents(Dir.path()), Joined(newSet, others)) << c.what;
        for (const std::string& named : beside) EXPECT_FALSE(QFile::exists(QString::fromStdString(named))) << c.what;
    }
}

// The next save of the project removes the versions that the message named
// also where it writes fewer files than the interrupted save did (a chart
// closed): the project file is a newer one, so that save can never be put
// back again, and no open names it any more.
TEST_F(KilledSave, TheNextSaveEndsAnInterruptedSaveThatWasLeftAsItIs) {
    ResetFolder(Joined(oldSet, others));
    NewProject("p.qdp");
    ASSERT_TRUE(EndedAt(SaveStep::Renamed, 1, [] { SaveProjectFile(); }));
    QFile::remove(SaveFileOf("pch0.oc2", "old"));
    EXPECT_EQ(Open("p.qdp"), "old");
    ASSERT_EQ(HostRec.Texts.size(), 1u);
    EXPECT_NE(HostRec.Texts[0].find(", is gone. Nothing was changed or removed."), std::string::npos)
        << HostRec.Texts[0];
    OldProject();  // one chart file: pch1.oc2 is not written again
    ASSERT_TRUE(SaveProjectFile());
    EXPECT_EQ(FolderContents(Dir.path()), Joined(oldSet, others));
    EXPECT_EQ(Open("p.qdp"), "old");
    EXPECT_EQ(HostRec.Reports(), 0u);
}

// A kept old file that the user deleted after the kill keeps the save from
// being put back only where its file was already replaced; the message then
// says so (not that the files cannot be told apart).  Where every file had
// been put in place, the save stands and no kept file is needed.
TEST_F(KilledSave, AKeptFileThatIsGoneIsNamedOnlyWhereItWasNeeded) {
    struct Case {
        int renamed;       // files put in place when killed: pch0, pch1, p.qdp
        const char* gone;  // whose kept file is deleted
        bool putBack;
    };
    const Case cases[] = {
        {1, "p.qdp", true}, {2, "p.qdp", true}, {1, "pch0.oc2", false}, {3, "p.qdp", false}, {3, "pch0.oc2", false},
    };
    for (const Case& c : cases) {
        if (c.renamed != 3) continue;
        const std::string what = std::string(c.gone) + " after rename 3";
        ResetFolder(Joined(oldSet, others));
        NewProject("p.qdp");
        ASSERT_TRUE(EndedAt(SaveStep::Renamed, c.renamed, [] { SaveProjectFile(); })) << what;
        ASSERT_TRUE(QFile::remove(SaveFileOf(c.gone, "old"))) << what;
        EXPECT_EQ(Open("p.qdp"), "new") << what;
        EXPECT_EQ(HostRec.Texts, std::vector{CompletedTextAt(QString::fromStdString(PathIn("p.qdp")))}) << what;
        EXPECT_EQ(FolderContents(Dir.path()), Joined(newSet, others)) << what;
    }
    for (const Case& c : cases) {
        if (c.renamed == 3) continue;
        const std::string what = std::string(c.gone) + " after rename " + std::to_string(c.renamed);
        ResetFolder(Joined(oldSet, others));
        NewProject("p.qdp");
        ASSERT_TRUE(EndedAt(SaveStep::Renamed, c.renamed, [] { SaveProjectFile(); })) << what;
        const QString kept = SaveFileOf(c.gone, "old");
        ASSERT_TRUE(QFile::remove(kept)) << what;
        const Files before = FolderContents(Dir.path());
        const std::string opened = Open("p.qdp");
        ASSERT_EQ(HostRec.Texts.size(), 1u) << what;
        const std::string& told = HostRec.Texts[0];
        if (c.putBack) {
            EXPECT_EQ(opened, "old") << what;
            EXPECT_EQ(told, PutBackText("p.qdp", Replaced(c.renamed))) << what;
            EXPECT_EQ(FolderContents(Dir.path()), Joined(oldSet, others)) << what;
            continue;
        }
        EXPECT_EQ(opened, "old") << what;
        EXPECT_NE(told.find("because the version of " + std::string(c.gone) + " from before that save, kept in " +
                            NameOf(kept) + ", is gone. Nothing was changed or removed."),
                  std::string::npos)
            << told;
        EXPECT_EQ(told.find("cannot be told"), std::string::npos) << told;
        EXPECT_EQ(FolderContents(Dir.path()), before) << what;
    }
}

// A journal of the first format (no sizes and hashes of the bytes) is undone
// where device and inode tell the files apart; in a copy they do not, and
// the save is left as it is.
TEST_F(KilledSave, AJournalOfTheFirstFormatNeverPutsBackWhatItCannotTell) {
    QTemporaryDir copies;
    for (const bool copied : {false, true}) {
        ResetFolder(Joined(oldSet, others));
        NewProject("p.qdp");
        ASSERT_TRUE(EndedAt(SaveStep::Renamed, 1, [] { SaveProjectFile(); }));
        MakeFirstFormat(SaveFileOf("p.qdp", "jnl"));
        QString folder = Dir.path();
        if (copied) {
            folder = copies.path() + "/copy";
            ASSERT_EQ(QProcess::execute("cp", {"-a", Dir.path(), folder}), 0);
        }
        const Files before = FolderContents(folder);
        const QString kept = folder + "/" + QFileInfo(SaveFileOf("pch0.oc2", "old")).fileName();
        const QString written = folder + "/" + QFileInfo(SaveFileOf("p.qdp", "tmp")).fileName();
        EXPECT_EQ(OpenAt(folder + "/p.qdp"), "old");
        if (!copied) {
            EXPECT_EQ(HostRec.Texts, std::vector{PutBackText("p.qdp", Replaced(1))});
            EXPECT_EQ(FolderContents(folder), Joined(oldSet, others));
            continue;
        }
        ASSERT_EQ(HostRec.Texts.size(), 1u);
        const std::string& told = HostRec.Texts[0];
        EXPECT_NE(told.find("because pch0.oc2 cannot be told to be either its version from before that save or the "
                            "one that save wrote. Nothing was changed or removed.\r\n\r\nThe project is opened from "
                            "the files in " +
                            folder.toStdString() + " as they are now:"),
                  std::string::npos)
            << told;
        EXPECT_NE(told.find("\r\np.qdp: the version from before that save.\r\npch0.oc2: which version it is cannot be "
                            "told.\r\n"),
                  std::string::npos)
            << told;
        EXPECT_NE(told.find("For one consistent set, close the project without saving, then copy " + NameOf(kept) +
                            " to pch0.oc2 (the files from before that save), and open it again.\r\n\r\nThe files " +
                            NameOf(written) + ", "),
                  std::string::npos)
            << told;
        EXPECT_EQ(FolderContents(folder), before);
    }
}

// A journal of the second format (the SHA-256 of the bytes) is undone as
// one of today's, also in a copy of the folder; one that names a hash this
// build does not know changes nothing and names the files.
TEST_F(KilledSave, AJournalOfTheSecondFormatIsUndoneAndAnUnknownHashChangesNothing) {
    QTemporaryDir copies;
    auto sha256 = [](const std::string& bytes) {
        return QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha256).toHex();
    };
    struct Case {
        const char* what;
        bool knownHash;
        bool copied;
        int renamed;
    };
    const Case cases[] = {
        {"second format, after the first rename", true, false, 1},
        {"second format, after the second rename", true, false, 2},
        {"second format, in a copy of the folder, after the last rename: it stands", true, true, 3},
        {"a hash this build does not know", false, false, 3},
    };
    for (const Case& c : cases) {
        ResetFolder(Joined(oldSet, others));
        NewProject("p.qdp");
        ASSERT_TRUE(EndedAt(SaveStep::Renamed, c.renamed, [] { SaveProjectFile(); })) << c.what;
        const QString journal = SaveFileOf("p.qdp", "jnl");
        if (c.knownHash) {
            RewriteJournal(journal, "Quendrix save journal 2", [&](QList<QByteArray> f) {
                const QString name = QString::fromUtf8(QByteArray::fromPercentEncoding(f[0]));
                f[6] = sha256(newSet[name]);
                if (f[8] != "-") f[8] = sha256(oldSet[name]);
                return f.join('\t');
            });
        } else {
            RewriteJournal(journal, "Quendrix save journal 3 blake9-256", [](QList<QByteArray> f) {
                f[6] = QByteArray(64, 'a');
                if (f[8] != "-") f[8] = QByteArray(64, 'b');
                return f.join('\t');
            });
        }
        QString folder = Dir.path();
        if (c.copied) {
            folder = copies.path() + "/" + QString::number(c.renamed);
            ASSERT_EQ(QProcess::execute("cp", {"-a", Dir.path(), folder}), 0);
        }
        const Files before = FolderContents(folder);
        EXPECT_EQ(OpenAt(folder + "/p.qdp"), c.renamed < 3 ? "old" : "new") << c.what;
        if (c.knownHash) {
            EXPECT_EQ(HostRec.Texts, std::vector{c.renamed < 3 ? PutBackTextAt(folder + "/p.qdp", Replaced(c.renamed))
                                                               : CompletedTextAt(folder + "/p.qdp")})
                << c.what;
            EXPECT_EQ(FolderContents(folder), Joined(c.renamed < 3 ? oldSet : newSet, others)) << c.what;
            continue;
        }
        ASSERT_EQ(HostRec.Texts.size(), 1u) << c.what;
        EXPECT_NE(HostRec.Texts[0].find("because p.qdp, pch0.oc2 and pch1.oc2"
                                        " cannot be told to be either their versions from before that save or the "
                                        "ones that save wrote. Nothing"),
                  std::string::npos)
            << HostRec.Texts[0];
        EXPECT_EQ(FolderContents(folder), before) << c.what;
    }
}

// The user hears of a put-back save at least once: its journal goes only
// after the message, so an open killed before or while it is shown leaves
// the telling to the next open.
TEST_F(KilledSave, AnOpenKilledWhilePuttingASaveRightLeavesTheTellingToTheNextOpen) {
    struct Case {
        const char* what;
        std::optional<SaveStep> at;  // none: killed while the message is shown
        int nth;
        bool toldAgain;
        const char* replaced;  // what the next open finds to put back
    };
    const Case cases[] = {
        {"after the first file put back", SaveStep::PutBack, 1, true, "pch1.oc2"},
        {"after the last file put back", SaveStep::PutBack, 3, true, ""},
        {"while the message is shown", std::nullopt, 0, true, ""},
        {"after its journal was cleared", SaveStep::Cleared, 1, false, ""},
    };
    for (const Case& c : cases) {
        ResetFolder(Joined(oldSet, others));
        NewProject("p.qdp");
        ASSERT_TRUE(EndedAt(SaveStep::Renamed, 2, [] { SaveProjectFile(); })) << c.what;
        const auto open = [this] { OpenProjectFileAt(PathIn("p.qdp")); };
        if (c.at) {
            ASSERT_TRUE(EndedAt(*c.at, c.nth, open)) << c.what;
        } else {
            ASSERT_TRUE(EndedAt(SaveStep::Committed, 1, [&] {  // a step an open never reaches: only the message ends it
                DiesOnMessage dies;
                open();
            })) << c.what;
        }
        EXPECT_EQ(Open("p.qdp"), "old") << c.what;
        EXPECT_EQ(HostRec.Texts,
                  c.toldAgain ? std::vector{PutBackText("p.qdp", c.replaced)} : std::vector<std::string>())
            << c.what;
        EXPECT_EQ(FolderContents(Dir.path()), Joined(oldSet, others)) << c.what;
    }
}

// What interrupted saves left is removed by the open and by the next save
// only where it is named after the project file or a chart file of the
// project (the one opened, or the one saved), with the project's tag (by
// the open, of a save whose journal is gone, only what holds its target's
// bytes: here each file named after one of the project's holds them).
TEST_F(KilledSave, OnlyTheTemporaryAndKeptFilesOfTheProjectsOwnFilesAreLeftovers) {
    ResetFolder(Joined(oldSet, others));
    NewProject("p.qdp");
    ASSERT_TRUE(EndedAt(SaveStep::Written, 1, [] { SaveProjectFile(); }));
    const QString journal = QFileInfo(SaveFileOf("p.qdp", "jnl")).fileName();
    ASSERT_FALSE(journal.isEmpty());
    const QString tag = journal.mid(journal.indexOf(".qx") + 3, 8);
    struct Name {
        QString name;
        bool leftAtOpen, leftAtSave;
    };
    const Name names[] = {
        {"notes.txt.qx" + tag + "-0000beef.tmp", true, true},  {"notes.txt.qx" + tag + "-0000beef.old", true, true},
        {"pch7.oc2.qx" + tag + "-0000beef.tmp", true, true},   // a chart file the project does not name
        {"pch1.oc2.qx" + tag + "-0000beef.old", true, false},  // named by the project saved, not the one opened
        {"pch0.oc2.qx" + tag + "-0000beef.old", false, false}, {"p.qdp.qx" + tag + "-0000beef.tmp", false, false},
    };
    for (const bool atSave : {false, true}) {
        ResetFolder(Joined(oldSet, others));
        const auto bytesOf = [&](const QString& name) {  // its target's, where it is one of the project's
            const QString target = name.left(name.indexOf(".qx"));
            return oldSet.count(target) ? oldSet[target] : std::string("left");
        };
        for (const Name& n : names) WriteAll(Dir.filePath(n.name), bytesOf(n.name));
        if (atSave) {
            NewProject("p.qdp");
            ASSERT_TRUE(SaveProjectFile());
        } else {
            EXPECT_EQ(Open("p.qdp"), "old");
            EXPECT_EQ(HostRec.Reports(), 0u);
        }
        Files expected = Joined(atSave ? newSet : oldSet, others);
        for (const Name& n : names)
            if (atSave ? n.leftAtSave : n.leftAtOpen) expected[n.name] = bytesOf(n.name);
        EXPECT_EQ(FolderContents(Dir.path()), expected) << (atSave ? "at the save" : "at the open");
    }
}

// Another copy of the program saving the project, or putting right a save of
// it that was interrupted, holds the save's journal while its files change:
// an open waits for it (for a while), then finds the files of one save; a
// copy that takes longer than that is named and the project not opened.
// Where the file system's locks fail, the journal's writer and the claim of
// a copy putting a save right tell the same.
TEST_F(KilledSave, AnOpenWaitsForAnotherCopyThatIsChangingTheFiles) {
    struct Case {
        const char* what;
        bool killedBefore;  // a save cut off after its second rename, which the other copy puts right
        SaveStep slowAt;
        int holdMs;
        int waitMs;  // how long the open waits
        const char* opened;
    };
    const Case cases[] = {
        {"saving, slowed before its renames", false, SaveStep::Journaled, 300, 5000, "new"},
        {"putting a cut-off save right, slowed after its first file", true, SaveStep::PutBack, 300, 5000, "old"},
        {"saving for longer than the open waits", false, SaveStep::Journaled, 60000, 200, "not opened"},
    };
    for (const LocksAre locks : {LocksAre::System, LocksAre::Failing}) {
        FileSeams.Locks = locks;
        for (const Case& c : cases) {
            ResetFolder(Joined(oldSet, others));
            NewProject("p.qdp");
            if (c.killedBefore) {
                ASSERT_TRUE(EndedAt(SaveStep::Renamed, 2, [] { SaveProjectFile(); })) << c.what;
            }
            int ready[2];
            ASSERT_EQ(::pipe(ready), 0);
            const pid_t other = ::fork();
            if (other == 0) {
                bool held = false;
                FileSeams.AtStep = [&](SaveStep s, const std::string&) {
                    if (s != c.slowAt || held) return;
                    held = true;
                    [[maybe_unused]] const ssize_t said = ::write(ready[1], "!", 1);
                    ::usleep(static_cast<useconds_t>(c.holdMs) * 1000);
                };
                if (c.killedBefore)
                    OpenProjectFileAt(PathIn("p.qdp"));
                else
                    SaveProjectFile();
                ::_exit(0);
            }
            ASSERT_GT(other, 0);
            char said = 0;
            ASSERT_EQ(::read(ready[0], &said, 1), 1) << c.what;
            ::close(ready[0]);
            ::close(ready[1]);
            const Files during = FolderContents(Dir.path());
            FileSeams.JournalWait = std::chrono::milliseconds(c.waitMs);
            EXPECT_EQ(Open("p.qdp"), c.opened) << c.what;
            FileSeams = {};
            FileSeams.Locks = locks;
            int status = 0;
            if (c.opened == std::string("not opened")) {
                EXPECT_EQ(HostRec.Texts,
                          std::vector<std::string>{
                              "The project " + PathIn("p.qdp") +
                              " was not opened: another copy of the program is saving it, or putting "
                              "right a save of it that was interrupted, and its files are changing. Please "
                              "open it again when that copy is done.\r\n"})
                    << c.what;
                EXPECT_EQ(FolderContents(Dir.path()), during) << c.what;
                ::kill(other, SIGKILL);
                ASSERT_EQ(::waitpid(other, &status, 0), other);
                EXPECT_EQ(Open("p.qdp"), "old") << c.what;  // its save had not begun to put files in place
                EXPECT_EQ(FolderContents(Dir.path()), Joined(oldSet, others)) << c.what;
                continue;
            }
            ASSERT_EQ(::waitpid(other, &status, 0), other);
            // The other copy told the user of the save it put right; this open may have found it so too.
            const std::vector<std::string> told = c.killedBefore && !HostRec.Texts.empty()
                                                      ? std::vector{PutBackText("p.qdp", "")}
                                                      : std::vector<std::string>();
            EXPECT_EQ(HostRec.Texts, told) << c.what;
            EXPECT_TRUE(HostRec.Errors.empty()) << c.what;
            EXPECT_EQ(FolderContents(Dir.path()), Joined(c.killedBefore ? oldSet : newSet, others)) << c.what;
        }
    }
}

// Two copies of the program save the project at the same moment, or one
// saves while the other puts right a save of it that was cut off: the other
// copy holds the folder from keeping the old files (or putting back the
// first one) to its end.  This save waits for it and then saves (but where
// that copy saved the project meanwhile, it says so and changes nothing:
// the next save asks), or, where that copy is not done when the wait ends,
// says so and changes nothing.  Either way the files are those of one save,
// never a mix; also where the file system's locks fail.
TEST_F(KilledSave, TwoCopiesChangingTheFilesAtOnceEndInTheFilesOfOneSave) {
    struct Case {
        const char* what;
        bool puttingRight;  // the other copy opens the project after a save of it was cut off; else it saves
        bool waitsItOut;    // that copy goes on once this save waits; else only after this save's wait ended
    };
    const Case cases[] = {
        {"saving, done while this save waits", false, true},
        {"saving, longer than this save waits", false, false},
        {"putting right, done while this save waits", true, true},
        {"putting right, longer than this save waits", true, false},
    };
    const auto setOf = [&](const std::string& version) {
        return Joined({{"p.qdp", ReadAll(Dir.filePath("p.qdp"))},
                       {"pch0.oc2", "chart a " + version},
                       {"pch1.oc2", "chart b " + version}},
                      others);
    };
    for (const LocksAre locks : {LocksAre::System, LocksAre::Failing, LocksAre::Nfs}) {
        for (const Case& c : cases) {
            ResetFolder(Joined(oldSet, others));
            FileSeams.Locks = locks;
            if (c.puttingRight) {
                NewProject("p.qdp");
                ASSERT_TRUE(EndedAt(SaveStep::Renamed, 2, [] { SaveProjectFile(); })) << c.what;
            }
            int ready[2], go[2];
            ASSERT_EQ(::pipe(ready), 0);
            ASSERT_EQ(::pipe(go), 0);
            const pid_t other = ::fork();
            if (other == 0) {
                ::close(go[1]);  // goes on also when this test ends
                if (locks == LocksAre::Nfs) FileSeams.Computer = "elsewhere";
                bool held = false;
                FileSeams.AtStep = [&](SaveStep s, const std::string&) {
                    if (s != (c.puttingRight ? SaveStep::PutBack : SaveStep::Kept) || held) return;
                    held = true;
                    char byte = 0;
                    [[maybe_unused]] const ssize_t said = ::write(ready[1], "!", 1);
                    [[maybe_unused]] const ssize_t heard = ::read(go[0], &byte, 1);
                };
                bool done = false;
                if (c.puttingRight) {
                    // It reads the files it put back, or those of this save, which
                    // went on once they were put back (and may take the folder
                    // before this open reads).
                    done = OpenProjectFileAt(PathIn("p.qdp")) &&
                           (Eng.BasicInfo.ProjNotes == "old" || (c.waitsItOut && Eng.BasicInfo.ProjNotes == "mine"));
                    if (!done) std::fprintf(stderr, "the other copy read \"%s\"\n", Eng.BasicInfo.ProjNotes.c_str());
                } else {
                    NewProject("p.qdp", "other");
                    done = SaveProjectFile();
                }
                ::_exit(done ? 0 : 1);
            }
            ASSERT_GT(other, 0);
            char said = 0;
            ASSERT_EQ(::read(ready[0], &said, 1), 1) << c.what;
            bool letGone = false;
            const auto letGo = [&] {
                if (!letGone) {
                    EXPECT_EQ(::write(go[1], "!", 1), 1);
                }
                letGone = true;
            };
            const Files during = FolderContents(Dir.path());
            NewProject("p.qdp", "mine");
            HostRec.Clear();
            if (c.waitsItOut) {
                FileSeams.AtStep = [&](SaveStep s, const std::string&) {
                    if (s == SaveStep::Waiting) letGo();
                };
            } else {
                FileSeams.JournalWait = std::chrono::milliseconds(50);
            }
            const bool saved = SaveProjectFile();
            FileSeams = {};
            FileSeams.Locks = locks;
            // A project file that the other copy saved meanwhile is not replaced unasked.
            const bool otherSaved = c.waitsItOut && !c.puttingRight;
            EXPECT_EQ(saved, c.waitsItOut && !otherSaved) << c.what;
            if (otherSaved) {
                EXPECT_EQ(HostRec.Texts,
                          std::vector<std::string>{
                              "The project could not be saved to " + PathIn("p.qdp") +
                              ": another copy of the program saved the project while this save was under way; please "
                              "save again to choose whether to replace what that copy saved. The project file and its "
                              "chart files on disk were left as they were."})
                    << c.what;
                EXPECT_TRUE(letGone) << c.what;  // it waited
                letGo();
            } else if (!c.waitsItOut) {
                EXPECT_EQ(HostRec.Texts,
                          std::vector<std::string>{
                              "The project could not be saved to " + PathIn("p.qdp") +
                              ": another copy of the program is saving a project in its folder, or putting right a save "
                              "there that was interrupted; please save again when that copy is done. The project file "
                              "and its chart files on disk were left as they were."})
                    << c.what;
                EXPECT_EQ(FolderContents(Dir.path()), during) << c.what;
                letGo();
            } else {
                EXPECT_TRUE(HostRec.Texts.empty()) << c.what;
                EXPECT_TRUE(letGone) << c.what;  // it waited
                letGo();
            }
            int status = 0;
            ASSERT_EQ(::waitpid(other, &status, 0), other);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.what;  // that copy saved, or put back
            for (const int fd : {ready[0], ready[1], go[0], go[1]}) ::close(fd);
            const std::string last = c.waitsItOut && !otherSaved ? "mine" : c.puttingRight ? "old" : "other";
            EXPECT_EQ(Open("p.qdp"), last) << c.what;
            EXPECT_TRUE(HostRec.Texts.empty()) << c.what;
            EXPECT_EQ(FolderContents(Dir.path()), last == "old" ? Joined(oldSet, others) : setOf(last)) << c.what;
        }
    }
}

// A save run in another process that stops after the `nth` step `at` until
// Go(); Saved() waits for its end and tells whether it saved.
class PausedSave {
public:
    PausedSave(SaveStep at, int nth, const std::function<bool()>& save) {
        if (::pipe(ready_) != 0 || ::pipe(go_) != 0) return;
        pid_ = ::fork();
        if (pid_ != 0) return;
        int seen = 0;
        FileSeams.AtStep = [&](SaveStep s, const std::string&) {
            if (s != at || ++seen != nth) return;
            char byte = 0;
            [[maybe_unused]] const ssize_t said = ::write(ready_[1], "!", 1);
            [[maybe_unused]] const ssize_t heard = ::read(go_[0], &byte, 1);
        };
        ::_exit(save() ? 0 : 1);
    }
    ~PausedSave() {
        Go();
        if (pid_ > 0 && !ended_) ::waitpid(pid_, nullptr, 0);
        for (const int fd : {ready_[0], ready_[1], go_[0], go_[1]}) ::close(fd);
    }
    // It has reached its step.
    bool Paused() {
        char byte = 0;
        return pid_ > 0 && ::read(ready_[0], &byte, 1) == 1;
    }
    void Go() {
        if (!gone_ && pid_ > 0) [[maybe_unused]] const ssize_t said = ::write(go_[1], "!", 1);
        gone_ = true;
    }
    bool Saved() {
        Go();
        int status = 0;
        ended_ = pid_ > 0 && ::waitpid(pid_, &status, 0) == pid_;
        return ended_ && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    int ready_[2] = {-1, -1}, go_[2] = {-1, -1};
    pid_t pid_ = -1;
    bool gone_ = false, ended_ = false;
};

// A save stopped as it made its journal, before its first line was whole,
// had made nothing: the journal goes, and files of the user's named with its
// tag (another number, after no file of the save) stay.
TEST_F(KilledSave, ASaveStoppedAsItMadeItsJournalHadMadeNothing) {
    const QString save = SaveSuffix(OwnerTag("p.qdp"), "0000abcd");
    for (const char* text : {"", "Quendrix save jour"}) {
        Files users = Joined(oldSet, others);
        users["notes.txt" + SaveSuffix(OwnerTag("p.qdp"), "0000abce") + ".old"] = "the user's notes";
        ResetFolder(users);
        WriteAll(Dir.filePath("p.qdp" + save + ".jnl"), text);
        EXPECT_EQ(Open("p.qdp"), "old") << text;
        EXPECT_EQ(HostRec.Texts, std::vector{CutShortTextAt(Dir.filePath("p.qdp"))}) << text;
        EXPECT_EQ(FolderContents(Dir.path()), users) << text;
    }
}

// A save holds its folder from before its journal exists until the journal
// is locked: an open in that moment waits, and never takes the new journal
// for one of a save cut short (which it would remove, telling of a save
// interrupted while that save goes on).
TEST_F(KilledSave, AnOpenNeverTakesAJournalThatASaveHasJustMade) {
    // On NFS the open stands for a copy on another computer: the folder's lock is held at the server.
    for (const LocksAre locks : {LocksAre::System, LocksAre::Nfs}) {
        ResetFolder(Joined(oldSet, others));
        NewProject("p.qdp");
        std::vector<InterruptedSave> found;
        FileSeams.Locks = locks;
        FileSeams.JournalWait = std::chrono::milliseconds(50);
        FileSeams.Interrupt = [&](FileCall call, const std::string& path) {
            if (call != FileCall::Lock || !path.ends_with(".jnl") || !found.empty()) return false;
            FileSeams.Computer = locks == LocksAre::Nfs ? "elsewhere" : "";
            found = RecoverInterruptedSaves(PathIn("p.qdp"));  // another copy's open, between the two calls
            ClearInterruptedSaves(found);
            FileSeams.Computer.clear();
            return false;
        };
        EXPECT_TRUE(SaveProjectFile());
        FileSeams = {};
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].Result, InterruptedSave::Outcome::Busy);
        EXPECT_EQ(Open("p.qdp"), "new");
        EXPECT_TRUE(HostRec.Texts.empty());
        EXPECT_EQ(FolderContents(Dir.path()), Joined(newSet, others));
    }
}

// Where the file system's locks cannot tell whether a journal's save is
// under way (they fail; or another computer's lock may not show here), the
// journal tells who wrote it: a save of a copy of this computer that has
// ended is put right as ever, one still running is waited for, and one of
// another computer, or of a journal that does not say, is left as it is and
// named: nothing of it is changed, and the project is not saved over it.
TEST_F(KilledSave, WhereLocksCannotTellOnlyASaveWhoseCopyHasEndedIsPutRight) {
    struct Case {
        const char* what;
        LocksAre locks;
        bool running;    // the copy that saves still runs, paused after its first rename
        bool format4;    // its journal rewritten as an earlier version's, which does not say who wrote it
        bool otherComputer;  // this open is on another computer
    };
    const Case cases[] = {
        {"locks fail, the copy ended", LocksAre::Failing, false, false, false},
        {"locks fail, the copy runs", LocksAre::Failing, true, false, false},
        {"locks fail, the journal does not say who wrote it", LocksAre::Failing, false, true, false},
        {"locks show on one computer, the open on another", LocksAre::LocalOnly, false, false, true},
    };
    const std::string host = ThisWriter().Host;
    for (const Case& c : cases) {
        ResetFolder(Joined(oldSet, others));
        NewProject("p.qdp");
        std::optional<PausedSave> running;
        if (c.running) {
            running.emplace(SaveStep::Renamed, 1, [] { return SaveProjectFile(); });
            ASSERT_TRUE(running->Paused()) << c.what;
        } else {
            ASSERT_TRUE(EndedAt(SaveStep::Renamed, 1, [] { SaveProjectFile(); })) << c.what;
        }
        const QString journal = SaveFileOf("p.qdp", "jnl");
        if (c.format4)
            RewriteJournal(journal, "Quendrix save journal 4 xxh3-128",
                           [](const QList<QByteArray>& f) { return "file\t" + f.join('\t'); });
        const Files killed = FolderContents(Dir.path());
        FileSeams.Locks = c.locks;
        FileSeams.Computer = c.otherComputer ? "elsewhere" : "";
        FileSeams.JournalWait = std::chrono::milliseconds(50);
        const std::string opened = Open("p.qdp");
        if (!c.running && !c.format4 && !c.otherComputer) {
            EXPECT_EQ(opened, "old") << c.what;
            EXPECT_EQ(HostRec.Texts, std::vector{PutBackText("p.qdp", Replaced(1))}) << c.what;
            EXPECT_EQ(FolderContents(Dir.path()), Joined(oldSet, others)) << c.what;
            continue;
        }
        EXPECT_EQ(FolderContents(Dir.path()), killed) << c.what;  // nothing changed
        if (c.running) {
            EXPECT_EQ(opened, "not opened") << c.what;
            EXPECT_EQ(HostRec.Texts, std::vector<std::string>{"The project " + PathIn("p.qdp") +
                                                              " was not opened: another copy of the program is saving "
                                                              "it, or putting right a save of it that was interrupted, "
                                                              "and its files are changing. Please open it again when "
                                                              "that copy is done.\r\n"})
                << c.what;
            FileSeams = {};
            EXPECT_TRUE(running->Saved()) << c.what;
            EXPECT_EQ(Open("p.qdp"), "new") << c.what;
            EXPECT_EQ(FolderContents(Dir.path()), Joined(newSet, others)) << c.what;
            continue;
        }
        ASSERT_EQ(HostRec.Texts.size(), 1u) << c.what;
        const std::string why =
            c.format4 ? "its file system could not lock it (No locks available), and it does not say which copy of "
                        "the program wrote it"
                      : "it was written by a copy of the program on the computer " + host +
                            ", and this computer may not see that copy's lock on it (the folder is on a network file "
                            "system)";
        EXPECT_EQ(HostRec.Texts[0].substr(0, HostRec.Texts[0].find("\r\n")),
                  "A save of the project, " + PathIn("p.qdp") +
                      ", may be under way in another copy of the program: its record of that save, " +
                      NameOf(journal) + ", is there, and " + why +
                      ". So it was left as it is; nothing of that save was changed or removed.")
            << c.what;
        EXPECT_NE(HostRec.Texts[0].find(c.format4 ? "If that save was interrupted, copy the folder"
                                                  : "If that save was interrupted, open the project on " + host +
                                                        ", or copy the folder"),
                  std::string::npos)
            << HostRec.Texts[0];
        // Nor is the project saved over it: its files would be of two saves.
        HostRec.Clear();
        EXPECT_FALSE(SaveProjectFile()) << c.what;
        ASSERT_EQ(HostRec.Texts.size(), 1u) << c.what;
        EXPECT_NE(HostRec.Texts[0].find("another copy of the program may be under way"), std::string::npos)
            << HostRec.Texts[0];
        EXPECT_EQ(FolderContents(Dir.path()), killed) << c.what;
        // Where the locks and the journal tell, the open puts it right.
        FileSeams = {};
        EXPECT_EQ(Open("p.qdp"), "old") << c.what;
        EXPECT_EQ(FolderContents(Dir.path()), Joined(oldSet, others)) << c.what;
    }
}

// An open reads the project file and its chart files of one save, also
// while another copy saves the project: with the folder's lock held shared,
// that copy waits until they are read; where the locks fail, the open sees
// that a save put files in place meanwhile, and reads them again, also
// where that save's project file has the size and time of the one read and
// inode numbers do not last (as on FAT, whose clock ticks every 2 seconds).
TEST_F(KilledSave, AnOpenReadsTheProjectFileAndItsChartFilesOfOneSave) {
    const struct {
        LocksAre locks;
        bool asOnFat;
        const char* what;
    } cases[] = {{LocksAre::System, false, "locks"},
                 {LocksAre::Failing, false, "locks that fail"},
                 {LocksAre::Nfs, false, "NFS"},
                 {LocksAre::Failing, true, "locks that fail, as on FAT"}};
    for (const auto& [locks, asOnFat, what] : cases) {
        ResetFolder(Joined(newSet, others));
        NewProject("p.qdp", "mine");
        ASSERT_TRUE(SaveProjectFile());
        FileSeams.Locks = locks;
        struct stat read {};
        ASSERT_EQ(::stat(PathIn("p.qdp").c_str(), &read), 0);
        if (asOnFat)
            FileSeams.InodeNumbers = [](const std::string& path, uint64_t inode) {
                static uint64_t shift = 0;
                return path.ends_with("/p.qdp") ? inode + (++shift << 32) : inode;
            };
        pid_t other = -1;
        Windows.OnReadChart = [&](const std::string&) {
            if (other >= 0) return;
            // Another copy saves the project between the reads of the project file and its first chart.
            int said[2];
            ASSERT_EQ(::pipe(said), 0);
            other = ::fork();
            if (other == 0) {
                ::close(said[0]);
                // The other copy is a program of its own: not a holder of this open's lock on the folder.
                for (const QFileInfo& fd : QDir("/proc/self/fd").entryInfoList(QDir::AllEntries | QDir::System))
                    if (fd.symLinkTarget().startsWith(Dir.path())) ::close(fd.fileName().toInt());
                NewProject("p.qdp", "them");  // (this lambda stays: it runs now, and reads no chart again)
                if (locks == LocksAre::Nfs) FileSeams.Computer = "elsewhere";  // another computer's copy
                FileSeams.AtStep = [&](SaveStep s, const std::string&) {
                    if (s == SaveStep::Waiting) [[maybe_unused]] const ssize_t n = ::write(said[1], "w", 1);
                };
                ::_exit(SaveProjectFile() ? 0 : 1);
            }
            ::close(said[1]);
            char byte = 0;  // it waits for the open, or (the locks failing) it has saved
            [[maybe_unused]] const ssize_t heard = ::read(said[0], &byte, 1);
            ::close(said[0]);
            if (asOnFat) {  // its project file within the tick of the one read
                struct stat saved {};
                ASSERT_EQ(::stat(PathIn("p.qdp").c_str(), &saved), 0);
                ASSERT_EQ(saved.st_size, read.st_size);
                const timespec times[2] = {read.st_atim, read.st_mtim};
                ASSERT_EQ(::utimensat(AT_FDCWD, PathIn("p.qdp").c_str(), times, 0), 0);
            }
        };
        const std::string opened = Open("p.qdp");
        Windows.OnReadChart = nullptr;
        int status = 0;
        ASSERT_EQ(::waitpid(other, &status, 0), other) << what;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << what;  // that copy saved
        const std::string version = locks == LocksAre::Failing ? "them" : "mine";
        EXPECT_EQ(opened, version) << what;
        EXPECT_EQ(Windows.ChartsShown, (std::vector<std::string>{"chart a " + version, "chart b " + version})) << what;
        FileSeams = {};
        EXPECT_EQ(Open("p.qdp"), "them") << what;
    }
}

// The project file renamed or copied beside between the kill and the open.
// Where every file of the save had been put in place (the project file
// found under its new name by device and inode, or still there beside its
// copy), the save stands.  Else the open of that name puts the interrupted
// save of the old name back (its chart files are the old name's), but never
// makes the project file again where its old version is the file the user
// moved: it says only what it replaced.  Where the file opened holds what
// that save wrote, it says that its charts were put back.
TEST_F(KilledSave, AProjectFileRenamedOrCopiedAfterTheKillIsToldWhatWasPutBack) {
    struct Case {
        int renamed;  // files put in place when killed: pch0, pch1, p.qdp
        bool copy;    // else renamed
        bool pch1Deleted;  // by the user, after the kill
        const char* name;
        const char* opened;
        std::string told;                    // %n the name opened
        std::vector<const char*> old, made;  // the files as before that save, and those as that save made them
    };
    const std::string completed = "The project file %n is the one that a save of the project " + PathIn("p.qdp") +
                                  " wrote. That save was interrupted, but it had put all of its files in place: it "
                                  "was completed.\r\n";
    const Case cases[] = {
        {3, false, false, "r.qdp", "new", completed, {}, {"pch0.oc2", "pch1.oc2"}},
        {3, true, false, "s.qdp", "new", completed, {}, {"p.qdp", "pch0.oc2", "pch1.oc2"}},
        {1,
         false,
         false,
         "r.qdp",
         "old",
         "An interrupted save of the project " + PathIn("p.qdp") +
             " in the same folder was undone: pch0.oc2 was put back as before that save. What that save was to store "
             "is not in that project and has to be entered again.\r\n",
         {"pch0.oc2"},
         {}},
        {3,
         true,
         true,
         "s.qdp",
         "new",
         "The project file %n is the one that a save of the project " + PathIn("p.qdp") +
             " wrote; that save was interrupted before it was complete, and the file was renamed or copied since. The "
             "save was undone, so the files of p.qdp are again as they were before it: p.qdp and pch0.oc2 were put "
             "back to their earlier versions. s.qdp names these chart files too, so it opens with them as they are "
             "now, not with the charts it was saved with.\r\n",
         {"p.qdp", "pch0.oc2"},
         {}},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.name) + " after rename " + std::to_string(c.renamed) +
                                 (c.pch1Deleted ? ", pch1.oc2 deleted" : "");
        ResetFolder(Joined(oldSet, others));
        NewProject("p.qdp");
        ASSERT_TRUE(EndedAt(SaveStep::Renamed, c.renamed, [] { SaveProjectFile(); })) << what;
        const std::string moved = ReadAll(Dir.filePath("p.qdp"));
        ASSERT_TRUE(c.copy ? QFile::copy(Dir.filePath("p.qdp"), Dir.filePath(c.name))
                           : QFile::rename(Dir.filePath("p.qdp"), Dir.filePath(c.name)))
            << what;
        if (c.pch1Deleted) {
            ASSERT_TRUE(QFile::remove(Dir.filePath("pch1.oc2")));
        }
        EXPECT_EQ(Open(c.name), c.opened) << what;
        std::string told = c.told;
        if (const size_t at = told.find("%n"); at != std::string::npos) told.replace(at, 2, PathIn(c.name));
        EXPECT_EQ(HostRec.Texts, std::vector{told}) << what;
        Files expected = others;
        expected[QString::fromLatin1(c.name)] = moved;
        for (const char* name : c.old) expected[name] = oldSet[name];
        for (const char* name : c.made) expected[name] = newSet[name];
        EXPECT_EQ(FolderContents(Dir.path()), expected) << what;
    }
}

// A complete journal that this version cannot read, of a later version's
// format or one whose lines do not parse, is never taken for one cut short:
// nothing is changed or removed, the files are named with the files that
// lie beside them (what those hold, which the journal would tell, is not
// said), and the next save of the project ends that save.
TEST_F(KilledSave, AJournalOfALaterFormatOrThatDoesNotParseChangesNothingAndNamesTheFiles) {
    struct Case {
        const char* what;
        std::function<QByteArray(const QByteArray& firstLine, const QByteArray& lines)> journal;
        std::string why;  // %j the journal
    };
    const Case cases[] = {
        {"format 5",
         [](const QByteArray& first, const QByteArray& lines) {
             return QByteArray(first).replace(" 5 ", " 6 ") + lines;
         },
         "its record of that save, %j, was written by a later version of the program (journal format 6)"},
        {"format 12, with lines of a kind this version does not know",
         [](const QByteArray& first, const QByteArray& lines) {
             return QByteArray(first).replace(" 5 ", " 12 ") + "chunk\t7\n" + lines;
         },
         "its record of that save, %j, was written by a later version of the program (journal format 12)"},
        {"a digest that does not parse",
         [](const QByteArray& first, const QByteArray& lines) {
             QByteArray spoiled = lines;
             const qsizetype at = spoiled.lastIndexOf('\t');
             return first + spoiled.replace(at + 1, 4, "zzzz");
         },
         "its record of that save, %j, is damaged"},
        {"a first line of no format",
         [](const QByteArray&, const QByteArray& lines) { return "Quendrix save journal four\n" + lines; },
         "its record of that save, %j, is damaged"},
    };
    for (const Case& c : cases) {
        ResetFolder(Joined(oldSet, others));
        NewProject("p.qdp");
        ASSERT_TRUE(EndedAt(SaveStep::Renamed, 1, [] { SaveProjectFile(); })) << c.what;
        const QString journal = SaveFileOf("p.qdp", "jnl");
        const QByteArray text = QByteArray::fromStdString(ReadAll(journal));
        const qsizetype firstEnd = text.indexOf('\n') + 1;
        const QByteArray body = text.left(text.lastIndexOf("end "));
        WriteAll(journal, EndedJournal(c.journal(body.left(firstEnd), body.mid(firstEnd))).toStdString());
        const std::string kept0 = NameOf(SaveFileOf("pch0.oc2", "old")), kept2 = NameOf(SaveFileOf("p.qdp", "old"));
        const std::string written1 = NameOf(SaveFileOf("pch1.oc2", "tmp")),
                          written2 = NameOf(SaveFileOf("p.qdp", "tmp"));
        std::string why = c.why;
        why.replace(why.find("%j"), 2, NameOf(journal));
        const Files before = FolderContents(Dir.path());
        EXPECT_EQ(Open("p.qdp"), "old") << c.what;
        EXPECT_EQ(HostRec.Texts,
                  std::vector<std::string>{
                      "The last save of the project " + PathIn("p.qdp") +
                      " was interrupted before it was complete. Its files could not be put back as they were before "
                      "that save, because " +
                      why + ". Nothing was changed or removed.\r\n\r\nThe project is opened from the files in " +
                      Dir.path().toStdString() +
                      " as they are now:\r\np.qdp: which version it is cannot be told. That save left " +
                      kept2 + " and " + written2 +
                      " beside it, whose versions cannot be told.\r\npch0.oc2: which version it is cannot be told. "
                      "That save left " +
                      kept0 + " beside it, whose version cannot be told.\r\npch1.oc2: not there. That save left " +
                      written1 +
                      " beside it, whose version cannot be told.\r\n\r\nSaving the project now keeps its files as "
                      "they are, which may be of two saves." +
                      (why.find("later version") != std::string::npos
                           ? " To have its files put back, open the project with the version of the program that "
                             "saved it."
                           : "") +
                      "\r\n\r\nThe files " + written2 + ", " + kept2 + ", " + kept0 + " and " + written1 +
                      " are removed when this project is next saved. To keep any of them, copy it to another folder "
                      "before you save. Until this project is next saved, each open of it shows this message "
                      "again.\r\n"})
            << c.what;
        EXPECT_EQ(FolderContents(Dir.path()), before) << c.what;
        NewProject("p.qdp");
        ASSERT_TRUE(SaveProjectFile()) << c.what;
        EXPECT_EQ(FolderContents(Dir.path()), Joined(newSet, others)) << c.what;
    }
}

// Another project's save that had begun, of a later version's format, its
// project file not there: no save of that project can end it, and the
// message does not say one will.
TEST_F(KilledSave, ASaveOfAProjectThatIsGoneIsNotSaidToEndAtItsNextSave) {
    ResetFolder(oldSet);
    NewProject("q.qdp");
    ASSERT_TRUE(EndedAt(SaveStep::Renamed, 1, [] { SaveProjectFile(); }));
    ASSERT_FALSE(QFileInfo::exists(Dir.filePath("q.qdp")));
    const QStringList journals = QDir(Dir.path()).entryList({"q.qdp.qx*.jnl"});
    ASSERT_EQ(journals.size(), 1);
    RewriteJournal(Dir.filePath(journals[0]), "Quendrix save journal 6 sha256",
                   [](const QList<QByteArray>& f) { return "file\t" + f.join('\t'); });
    EXPECT_EQ(Open("p.qdp"), "old");
    ASSERT_EQ(HostRec.Texts.size(), 1u);
    const std::string& told = HostRec.Texts[0];
    EXPECT_NE(told.find("are kept until the project q.qdp is there again and saved. To keep any of them, copy it to "
                        "another folder. Until the project q.qdp is there again and saved, each open in this folder "
                        "shows this message again."),
              std::string::npos)
        << told;
    EXPECT_EQ(told.find("next saved"), std::string::npos) << told;
    // Nor is it said that saving it, or opening it as it is, would do anything.
    EXPECT_NE(told.find("Its project file q.qdp is not there. To have its files put back, open that project, once its "
                        "file is there again, with the version of the program that saved it."),
              std::string::npos)
        << told;
    EXPECT_EQ(told.find("Saving that project"), std::string::npos) << told;
}

// A journal that can be neither written nor removed (a read-only medium, an
// immutable file) is not taken for one that is gone: the open changes
// nothing of a save that had begun, names the files and says what the user
// can do; of a save cut short it removes what that save made and can be
// removed, and names the rest.  Once the journal can be written, the next
// open puts the save back.
TEST_F(KilledSave, AJournalThatCannotBeWrittenIsNamedUntilItCanBe) {
    for (const int renamed : {1, 0}) {  // 0: cut short, before its journal was complete
        ResetFolder(Joined(oldSet, others));
        NewProject("p.qdp");
        ASSERT_TRUE(EndedAt(renamed > 0 ? SaveStep::Renamed : SaveStep::Written, 1, [] { SaveProjectFile(); }));
        const QString journal = SaveFileOf("p.qdp", "jnl");
        const std::string why = MakeUnwritable(journal, true);
        if (why.empty()) GTEST_SKIP() << "no file can be made immutable here";
        const std::string kept0 = NameOf(SaveFileOf("pch0.oc2", "old"));
        const QString temp = SaveFileOf("p.qdp", "tmp");
        const std::string written1 = NameOf(SaveFileOf("pch1.oc2", "tmp")), written2 = NameOf(temp);
        if (renamed == 0) MakeUnwritable(temp, true);  // one that cannot be removed either
        Files after = FolderContents(Dir.path());
        if (renamed == 0)
            for (const QString& removed : {SaveFileOf("pch0.oc2", "tmp"), SaveFileOf("pch1.oc2", "tmp")})
                after.erase(QFileInfo(removed).fileName());
        const std::string record =
            "Its record of that save, " + NameOf(journal) + ", cannot be opened for writing (" + why + ")";
        const std::string told =
            renamed == 0
                ? "The last save of the project " + PathIn("p.qdp") +
                      " was interrupted before it had replaced any of its files: they are as they were before that "
                      "save. What that save was to store is not in the project and has to be entered again. " +
                      record + ", so it could not be cleared, nor could " + written2 +
                      ", which that save left beside its files and which is of no use; until it can, each open of "
                      "the project says this again.\r\n"
                : LeftAsTheyAreText(
                      "p.qdp",
                      "its record of that save, " + NameOf(journal) + ", cannot be opened for writing (" + why + ")",
                      {"p.qdp: the version from before that save.", "pch0.oc2: the version that save wrote.",
                       "pch1.oc2: not there, as before that save."},
                      "either copy " + kept0 + " to pch0.oc2 (the files from before that save), or copy " + written2 +
                          " to p.qdp and copy " + written1 + " to pch1.oc2 (the files that save wrote)",
                      {written2, kept0, written1}, NameOf(journal) + " can be written");
        for (int open = 0; open < 2; ++open) {
            EXPECT_EQ(Open("p.qdp"), "old") << renamed;
            std::string expected = told;
            if (renamed > 0)  // what the user can do about the journal, before how to make one set
                expected.insert(expected.find(" For one consistent set"),
                                " To have its files put back, make " + NameOf(journal) +
                                    " writable for you, or copy the folder to a place where you may write and open the "
                                    "project there.");
            EXPECT_EQ(HostRec.Texts, std::vector{expected}) << renamed;
            EXPECT_EQ(FolderContents(Dir.path()), after) << renamed;
        }
        ASSERT_EQ(MakeUnwritable(journal, false), "");
        MakeUnwritable(temp, false);
        EXPECT_EQ(Open("p.qdp"), "old");
        EXPECT_EQ(HostRec.Texts, std::vector{renamed > 0 ? PutBackText("p.qdp", Replaced(renamed))
                                                         : CutShortTextAt(QString::fromStdString(PathIn("p.qdp")))});
        EXPECT_EQ(FolderContents(Dir.path()), Joined(oldSet, others)) << renamed;
    }
}

// A journal that the user may not write but may remove (read-only, in a
// folder the user may write) is read and locked through an open for
// reading, as nothing writes to it any more: the open puts the save back and
// clears it, or a save of the project clears it with the files it names.
TEST_F(KilledSave, AJournalTheUserMayNotWriteIsPutBackAndCleared) {
    struct Case {
        int renamed;  // 0: cut short, before its journal was complete
        bool openFirst;
    };
    for (const Case c : {Case{1, true}, Case{0, true}, Case{1, false}, Case{0, false}}) {
        const std::string what = std::to_string(c.renamed) + (c.openFirst ? " open" : " save");
        ResetFolder(Joined(oldSet, others));
        NewProject("p.qdp");
        ASSERT_TRUE(EndedAt(c.renamed > 0 ? SaveStep::Renamed : SaveStep::Written, 1, [] { SaveProjectFile(); }));
        const QString journal = SaveFileOf("p.qdp", "jnl");
        ASSERT_EQ(::chmod(QFile::encodeName(journal).constData(), 0444), 0);
        // Whoever may write every file (root) is refused as the user would be.
        if (::geteuid() == 0)
            FileSeams.FailJournalOpen = [j = journal.toStdString()](const std::string& p) {
                return p == j ? EACCES : 0;
            };
        if (c.openFirst) {
            EXPECT_EQ(Open("p.qdp"), "old") << what;
            EXPECT_EQ(HostRec.Texts,
                      std::vector{c.renamed > 0 ? PutBackText("p.qdp", Replaced(c.renamed))
                                                : CutShortTextAt(QString::fromStdString(PathIn("p.qdp")))})
                << what;
            EXPECT_EQ(FolderContents(Dir.path()), Joined(oldSet, others)) << what;
        }
        NewProject("p.qdp");
        ASSERT_TRUE(SaveProjectFile()) << what;
        EXPECT_EQ(FolderContents(Dir.path()), Joined(newSet, others)) << what;
        FileSeams.FailJournalOpen = nullptr;
    }
}

// A save cut off before its journal was complete, its project file renamed
// and saved under the new name: the open of that name, or its save, clears
// what the cut-off save left (its journal, its temporary and kept files),
// the open telling of it; a file of the user's that carries that save's tag
// and number but is named after no file of that save stays, also where the
// project was not renamed.  The save is cut off at every point of it before
// its journal is complete: each of its files is named in its journal before
// it is made (three temporary files, then every file written, two kept
// ones), so none is left that the journal does not name.
TEST_F(KilledSave, ACutOffSaveOfAProjectRenamedSinceIsClearedInItsFolder) {
    const std::pair<SaveStep, int> kills[] = {{SaveStep::Named, 1},   {SaveStep::Named, 2}, {SaveStep::Named, 3},
                                              {SaveStep::Written, 1}, {SaveStep::Named, 4}, {SaveStep::Named, 5},
                                              {SaveStep::Kept, 1}};
    for (const auto& [at, nth] : kills)
        for (const int how : {0, 1, 2}) {  // renamed, opened and saved; renamed and saved; opened (not renamed)
            const bool openFirst = how != 1, rename = how != 2;
            const std::string what = std::string(at == SaveStep::Named ? "named " + std::to_string(nth)
                                                 : at == SaveStep::Written ? "written"
                                                                           : "kept") +
                                     (how == 0 ? ", renamed, opened, saved" : how == 1 ? ", renamed, saved" : ", opened");
            ResetFolder(Joined(oldSet, others));
            NewProject("p.qdp");
            ASSERT_TRUE(EndedAt(at, nth, [] { SaveProjectFile(); })) << what;
            const QString journal = QFileInfo(SaveFileOf("p.qdp", "jnl")).fileName();
            const QString save = journal.mid(5, journal.size() - 9);  // ".qx<tag>-<id>"
            Files mine = others;
            for (const char* kind : {".tmp", ".old"}) {
                mine["notes.txt" + save + kind] = "the user's notes";
                WriteAll(Dir.filePath("notes.txt" + save + kind), "the user's notes");
            }
            if (!rename) {
                EXPECT_EQ(Open("p.qdp"), "old") << what;
                EXPECT_EQ(HostRec.Texts, std::vector{CutShortTextAt(QString::fromStdString(PathIn("p.qdp")))}) << what;
                EXPECT_EQ(FolderContents(Dir.path()), Joined(oldSet, mine)) << what;
                continue;
            }
            ASSERT_TRUE(QFile::rename(Dir.filePath("p.qdp"), Dir.filePath("r.qdp")));
            Files renamed = Joined(oldSet, mine);
            renamed.erase("p.qdp");
            renamed["r.qdp"] = oldSet["p.qdp"];
            if (openFirst) {
                EXPECT_EQ(Open("r.qdp"), "old") << what;
                EXPECT_EQ(HostRec.Texts,
                          std::vector<std::string>{
                              "An interrupted save of the project " + PathIn("p.qdp") +
                              ", whose project file is not there, had not replaced any of its files; what "
                              "it left beside them was removed. What that save was to store is not in "
                              "that project and has to be entered again.\r\n"})
                    << what;
                EXPECT_EQ(FolderContents(Dir.path()), renamed) << what;
            }
            NewProject("r.qdp");
            HostRec.Clear();
            ASSERT_TRUE(SaveProjectFile()) << what;
            EXPECT_EQ(HostRec.Reports(), 0u) << what;
            Files saved = mine;
            for (const char* name : {"r.qdp", "pch0.oc2", "pch1.oc2"}) saved[name] = ReadAll(Dir.filePath(name));
            EXPECT_EQ(FolderContents(Dir.path()), saved) << what;
        }
}

// Journals that another copy of the program holds while it saves are waited
// for together: one wait for the folder, not one for each.
TEST_F(KilledSave, AnOpenWaitsOnceForAllTheJournalsThatAnotherCopyHolds) {
    ResetFolder(Joined(oldSet, others));
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t other = ::fork();
    if (other == 0) {
        std::vector<std::unique_ptr<CheckedFileSet>> saves;
        for (int i = 0; i < 3; ++i) {
            saves.push_back(std::make_unique<CheckedFileSet>(PathIn("p.qdp")));
            saves.back()->Add(PathIn("p.qdp")).Write("a save under way", 16);
        }
        [[maybe_unused]] const ssize_t said = ::write(ready[1], "!", 1);
        ::pause();
        ::_exit(0);
    }
    ASSERT_GT(other, 0);
    char said = 0;
    ASSERT_EQ(::read(ready[0], &said, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    int waits = 0;
    // (Long enough for the open to reach its first wait on a busy machine, with sanitizers.)
    FileSeams.JournalWait = std::chrono::milliseconds(1000);
    FileSeams.AtStep = [&](SaveStep s, const std::string&) {
        if (s == SaveStep::Waiting && ++waits == 1) ::usleep(1100000);  // the wait's time is up meanwhile
    };
    EXPECT_EQ(Open("p.qdp"), "not opened");
    FileSeams = {};
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(HostRec.Texts, std::vector<std::string>{
                                 "The project " + PathIn("p.qdp") +
                                 " was not opened: another copy of the program is saving it, or putting right a save "
                                 "of it that was interrupted, and its files are changing. Please open it again when "
                                 "that copy is done.\r\n"});
    ::kill(other, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(other, &status, 0), other);
    // The three saves cut short, told once.
    EXPECT_EQ(Open("p.qdp"), "old");
    EXPECT_EQ(HostRec.Texts, std::vector{CutShortTextAt(QString::fromStdString(PathIn("p.qdp")))});
    EXPECT_EQ(FolderContents(Dir.path()), Joined(oldSet, others));
}

// Verify, then act, then tell: what an open does with an interrupted save
// follows from what the disk shows of every file its journal names (the old
// version, the new one, or unknown), never from the journal alone.  Each
// case is checked against the disk: which version each of p.qdp, pch0.oc2
// and pch1.oc2 is after the open ("o" old, "n" new, "-" not there), what
// lies beside them, and what the message says.
TEST_F(KilledSave, TheOpenActsOnWhatTheDiskShowsAndTellsWhatItDid) {
    const QString outside = Dir.path() + "-outside";
    struct Case {
        const char* what;
        SaveStep at;
        int nth;
        std::function<void()> act;  // after the kill, before the open
        const char* opened;
        const char* versions;    // after the open: p.qdp, pch0.oc2, pch1.oc2
        bool unchanged;          // nothing changed or removed by the open
        std::string told;        // a part of what the message says
        bool firstSave = false;  // of a new project: no file of it there before
    };
    // The journal's text changed after the kill.
    const auto spoil = [this](std::function<void(QByteArray&)> how) {
        return [this, how] {
            const QString journal = SaveFileOf("p.qdp", "jnl");
            QByteArray text = QByteArray::fromStdString(ReadAll(journal));
            how(text);
            WriteAll(journal, text.toStdString());
        };
    };
    const std::string damaged = ", is damaged. Nothing was changed or removed.";
    const Case cases[] = {
        {"one bit flipped in a line of a complete journal", SaveStep::Renamed, 2,
         spoil([](QByteArray& j) { j[j.indexOf("file\t") + 7] = char(j[j.indexOf("file\t") + 7] ^ 0x01); }), "p.qdp",
         "onn", true, damaged},
        {"the last 5 bytes of a complete journal cut off", SaveStep::Renamed, 2,
         spoil([](QByteArray& j) { j.chop(5); }), "p.qdp", "onn", true, damaged},
        {"a line put into a complete journal", SaveStep::Renamed, 2, spoil([](QByteArray& j) {
             const qsizetype a = j.indexOf('\n') + 1, b = j.indexOf('\n', a) + 1;
             j.insert(j.indexOf("file\t"), j.mid(a, b - a));
         }),
         "p.qdp", "onn", true, damaged},
        {"a complete journal cut to its first line after a rename", SaveStep::Renamed, 1,
         spoil([](QByteArray& j) { j.truncate(j.indexOf('\n') + 1); }), "p.qdp", "on-", true, damaged},
        {"a complete journal cut after its second line after a rename", SaveStep::Renamed, 1,
         spoil([](QByteArray& j) { j.truncate(j.indexOf('\n', j.indexOf('\n') + 1) + 1); }), "p.qdp", "on-", true,
         damaged},
        {"every file new, one bit flipped", SaveStep::Renamed, 3,
         spoil([](QByteArray& j) { j[j.lastIndexOf("file\t") + 7] = char(j[j.lastIndexOf("file\t") + 7] ^ 0x01); }),
         "p.qdp", "nnn", true, damaged},
        {"every read of the journal a device error", SaveStep::Renamed, 2,
         [] {
             FileSeams.FailJournalRead = [](const std::string& j, int) {
                 return j.find("/p.qdp.qx") != std::string::npos ? JournalReadFault{EIO, -1} : JournalReadFault{};
             };
         },
         "p.qdp", "onn", true, "cannot be read (Input/output error). Nothing was changed or removed."},
        {"one read of the journal a device error, one short", SaveStep::Renamed, 2,
         [] {
             FileSeams.FailJournalRead = [](const std::string&, int attempt) {
                 return attempt == 0   ? JournalReadFault{EIO, -1}
                        : attempt == 1 ? JournalReadFault{0, 10}
                                       : JournalReadFault{};
             };
         },
         "p.qdp", "oo-", false, "Its files were put back as they were before that save: pch0.oc2 and pch1.oc2."},
        {"a kept file replaced by a link to a file outside with its bytes", SaveStep::Renamed, 1,
         [&] {
             const QString kept = SaveFileOf("pch0.oc2", "old");
             WriteAll(outside, ReadAll(kept));
             QFile::remove(kept);
             QFile::link(outside, kept);
         },
         "p.qdp", "on-", true, ", has been changed since. Nothing was changed or removed."},
        {"a journal of a later format, a temporary file emptied since", SaveStep::Renamed, 1,
         [this, spoil] {
             spoil([](QByteArray& j) { j = EndedJournal(j.left(j.lastIndexOf("end ")).replace(" 5 ", " 9 ")); })();
             QFile::resize(SaveFileOf("p.qdp", "tmp"), 0);
         },
         "p.qdp", "on-", true, "was written by a later version of the program (journal format 9)"},
        {"a temporary file holding the bytes from before that save, a kept file gone", SaveStep::Renamed, 1,
         [this] {
             QFile::remove(SaveFileOf("pch0.oc2", "old"));
             WriteAll(SaveFileOf("p.qdp", "tmp"), oldSet["p.qdp"]);
         },
         "p.qdp", "on-", true, ", is gone. Nothing was changed or removed."},
        {"the first save of a new project, killed after its last rename: it stands", SaveStep::Renamed, 3, [] {},
         "p.qdp", "nnn", false,
         "The last save of the project %d/p.qdp was interrupted, but it had put all of its files in place: it was "
         "completed.\r\n",
         true},
        {"the project file renamed after the commit, its kept files not yet removed", SaveStep::Committed, 1,
         [this] { QFile::rename(Dir.filePath("p.qdp"), Dir.filePath("r.qdp")); }, "r.qdp", "-nn", false, ""},
        {"cut short, opened under another spelling of its name (the same file)", SaveStep::Written, 1,
         [this] { QFile::link(Dir.filePath("p.qdp"), Dir.filePath("P.QDP")); }, "P.QDP", "oo-", false,
         "The last save of the project %d/P.QDP was interrupted before it had replaced any of its files"},
        {"cut short, opened under another spelling that shows another inode", SaveStep::Written, 1,
         [this] {
             QProcess::execute("cp", {"-p", Dir.filePath("p.qdp"), Dir.filePath("P.QDP")});
         },
         "P.QDP", "oo-", false,
         "The last save of the project %d/P.QDP was interrupted before it had replaced any of its files"},
        {"put back, opened under another spelling of its name", SaveStep::Renamed, 1,
         [this] { QFile::link(Dir.filePath("p.qdp"), Dir.filePath("P.QDP")); }, "P.QDP", "oo-", false,
         "The last save of the project %d/P.QDP was interrupted before it was complete. Its files were put back as "
         "they "
         "were before that save: pch0.oc2."},
    };
    for (const Case& c : cases) {
        ResetFolder(c.firstSave ? others : Joined(oldSet, others));
        QFile::remove(outside);
        NewProject("p.qdp");
        ASSERT_TRUE(EndedAt(c.at, c.nth, [] { SaveProjectFile(); })) << c.what;
        c.act();
        const Files before = FolderContents(Dir.path());
        Open(c.opened);
        FileSeams = {};
        const std::string versions = c.versions;
        const char* names[] = {"p.qdp", "pch0.oc2", "pch1.oc2"};
        for (size_t i = 0; i < 3; ++i) {
            const QString file = Dir.filePath(names[i]);
            const auto is = [&](const Files& set) { return set.count(names[i]) && ReadAll(file) == set.at(names[i]); };
            const std::string found = !QFileInfo::exists(file) ? "-" : is(oldSet) ? "o" : is(newSet) ? "n" : "?";
            EXPECT_EQ(found, versions.substr(i, 1)) << c.what << ": " << names[i];
        }
        std::string told = c.told;
        if (const size_t at = told.find("%d"); at != std::string::npos) told.replace(at, 2, Dir.path().toStdString());
        if (told.empty()) {
            EXPECT_TRUE(HostRec.Texts.empty()) << c.what;
        } else {
            ASSERT_EQ(HostRec.Texts.size(), 1u) << c.what;
            EXPECT_NE(HostRec.Texts[0].find(told), std::string::npos) << c.what << "\n" << HostRec.Texts[0];
        }
        if (c.unchanged) {
            EXPECT_EQ(FolderContents(Dir.path()), before) << c.what;
        }
        if (c.at == SaveStep::Written || c.at == SaveStep::Committed || !c.unchanged) {
            // Nothing of that save is left beside the files.
            EXPECT_EQ(LeftBeside(), Files()) << c.what;
        }
        // The next save of the project opened leaves its files and nothing of that save.
        if (!c.unchanged) {
            NewProject(c.opened);
            ASSERT_TRUE(SaveProjectFile()) << c.what;
            EXPECT_EQ(LeftBeside(), Files()) << c.what;
        }
    }
    QFile::remove(outside);
}

// Two saves of the project interrupted one after the other, with no open in
// between: the later began from the mix the earlier left.  An open puts the
// later one back first (whatever the journals' names), then the earlier,
// and finds the files from before both; where the later had put every file
// in place, it stands.
TEST_F(KilledSave, TwoInterruptedSavesArePutRightNewestFirst) {
    const auto newer = [this] {
        MakeRichProject();
        Eng.BasicInfo.ProjNotes = "newer";
        PFile.LastSeen = {};
        Windows.OnSaveCharts = [] {
            PFile.SaveFiles->Add(ChartFilePath("pch0.oc2")).Write("chart a newer", 13);
            PFile.SaveFiles->Add(ChartFilePath("pch1.oc2")).Write("chart b newer", 13);
            Eng.ChartInfoList[0].ChartFileName = "pch0.oc2";
            Eng.ChartInfoList[1].ChartFileName = "pch1.oc2";
            Eng.MdiWinInfo.NextChartFileNo = 2;
        };
    };
    struct Case {
        int laterRenamed;
        const char* opened;
        std::vector<std::string> told;
    };
    const Case cases[] = {
        {2, "old", {PutBackText("p.qdp", "pch0.oc2 and pch1.oc2") + PutBackText("p.qdp", "pch0.oc2")}},
        {1, "old", {PutBackText("p.qdp", "pch0.oc2")}},  // two alike, told once
    };
    for (const Case& c : cases)
        for (const char* laterId : {"00000000", "ffffffff"}) {  // its journal's name sorts first, or last
            const std::string what = std::to_string(c.laterRenamed) + " " + laterId;
            ResetFolder(Joined(oldSet, others));
            NewProject("p.qdp");
            ASSERT_TRUE(EndedAt(SaveStep::Renamed, 1, [] { SaveProjectFile(); }));
            const QString earlier = SaveFileOf("p.qdp", "jnl");
            newer();
            UseFile(PathIn("p.qdp"));
            ASSERT_TRUE(EndedAt(SaveStep::Renamed, c.laterRenamed, [] { SaveProjectFile(); }));
            // The later save's number made `laterId`, in the names of its files and in its journal's lines.
            for (const QString& name : QDir(Dir.path()).entryList({"p.qdp.qx*.jnl"})) {
                if (others.count(name) || Dir.filePath(name) == earlier) continue;
                const QString save = name.mid(5).chopped(4), renumbered = save.chopped(8) + laterId;
                QByteArray text = QByteArray::fromStdString(ReadAll(Dir.filePath(name)));
                text = EndedJournal(text.left(text.lastIndexOf("end ")).replace(save.toUtf8(), renumbered.toUtf8()));
                ASSERT_TRUE(QFile::remove(Dir.filePath(name)));
                WriteAll(Dir.filePath("p.qdp" + renumbered + ".jnl"), text.toStdString());
                for (const QString& file : QDir(Dir.path()).entryList({"*" + save + ".*"}))
                    ASSERT_TRUE(QFile::rename(Dir.filePath(file),
                                              Dir.filePath(QString(file).replace(save, renumbered))));
            }
            EXPECT_EQ(Open("p.qdp"), c.opened) << what;
            EXPECT_EQ(HostRec.Texts, c.told) << what;
            EXPECT_EQ(FolderContents(Dir.path()), Joined(oldSet, others)) << what;
        }
}

// A save cut short whose journal can be neither written nor removed, its
// project file renamed since: the open of the new name says so, each time,
// until the journal can be cleared.
TEST_F(KilledSave, ACutShortSaveThatCannotBeClearedIsNamedAfterItsProjectWasRenamed) {
    ResetFolder(Joined(oldSet, others));
    NewProject("p.qdp");
    ASSERT_TRUE(EndedAt(SaveStep::Written, 1, [] { SaveProjectFile(); }));
    const QString journal = SaveFileOf("p.qdp", "jnl");
    const std::string why = MakeUnwritable(journal, true);
    if (why.empty()) GTEST_SKIP() << "no file can be made immutable here";
    ASSERT_TRUE(QFile::rename(Dir.filePath("p.qdp"), Dir.filePath("r.qdp")));
    for (int open = 0; open < 2; ++open) {
        EXPECT_EQ(Open("r.qdp"), "old");
        ASSERT_EQ(HostRec.Texts.size(), 1u);
        EXPECT_NE(HostRec.Texts[0].find("Its record of that save, " + NameOf(journal) +
                                        ", cannot be opened for writing (" + why + "), so it could not be cleared"),
                  std::string::npos)
            << HostRec.Texts[0];
    }
    ASSERT_EQ(MakeUnwritable(journal, false), "");
    EXPECT_EQ(Open("r.qdp"), "old");
    EXPECT_EQ(LeftBeside(), Files());
}

// A save of the previous version's format cut short (its journal names no
// file it made), its project file renamed since: the open and the save
// under the new name clear its temporary and kept files, those named after
// the project's chart files too (the open those of the charts it names).
TEST_F(KilledSave, ACutShortSaveOfTheThirdFormatOfAProjectRenamedSinceLeavesNothing) {
    for (const bool openFirst : {true, false}) {
        ResetFolder(Joined(oldSet, others));
        NewProject("p.qdp");
        ASSERT_TRUE(EndedAt(SaveStep::Kept, 1, [] { SaveProjectFile(); }));
        WriteAll(SaveFileOf("p.qdp", "jnl"), "Quendrix save journal 3 xxh3-128\n");
        ASSERT_TRUE(QFile::rename(Dir.filePath("p.qdp"), Dir.filePath("r.qdp")));
        if (openFirst) {  // what is left is named after no file of r.qdp as it was (pch1.oc2 is the save's new one)
            EXPECT_EQ(Open("r.qdp"), "old");
            for (const auto& [name, bytes] : LeftBeside())
                EXPECT_TRUE(name.startsWith("pch1.oc2.qx")) << name.toStdString();
        }
        NewProject("r.qdp");
        ASSERT_TRUE(SaveProjectFile());
        EXPECT_EQ(LeftBeside(), Files()) << openFirst;
    }
}

// A save whose journal is gone (deleted, or a folder in its place) is told
// apart only by comparing each file it left beside a target with that
// target: a kept file that holds its target's bytes, or a temporary file
// that does, is redundant.  Where each is, or where no temporary file is
// left and every kept file differs from its target (every file was put in
// place), what it left goes, as before.  Else the open removes nothing of
// it and says which version each file is, as the files beside them show,
// and which to copy back for one set; the next save removes them.  The
// user's files that carry that save's tag and number stay.
TEST_F(KilledSave, ASaveWhoseJournalIsGoneKeepsWhatIsNotRedundantAndSaysWhichVersionEachFileIs) {
    enum class Told { Mix, NoneReplaced, Nothing };
    struct Case {
        const char* what;
        SaveStep at;
        int nth;
        bool folder;  // a folder in the journal's place, else it is deleted
        Told told;
    };
    const Case cases[] = {
        {"after the first rename", SaveStep::Renamed, 1, false, Told::Mix},
        {"after the second rename", SaveStep::Renamed, 2, false, Told::Mix},
        {"after the first rename, a folder in the journal's place", SaveStep::Renamed, 1, true, Told::Mix},
        {"every file written, none in place", SaveStep::Written, 1, false, Told::NoneReplaced},
        {"the journal complete, none in place", SaveStep::Journaled, 1, true, Told::NoneReplaced},
        {"after the last rename: every file in place", SaveStep::Renamed, 3, false, Told::Nothing},
    };
    for (const Case& c : cases) {
        ResetFolder(Joined(oldSet, others));
        NewProject("p.qdp");
        ASSERT_TRUE(EndedAt(c.at, c.nth, [] { SaveProjectFile(); })) << c.what;
        const QString journal = SaveFileOf("p.qdp", "jnl");
        const QString save = QFileInfo(journal).fileName().mid(5).chopped(4);  // ".qx<tag>-<id>"
        Files mine;
        for (const QString& name :
             {"notes.txt" + save + ".tmp", "notes.txt" + save + ".old", "pch9.oc2" + save + ".old"})
            mine[name] = "the user's " + name.toStdString();
        for (const auto& [name, bytes] : mine) WriteAll(Dir.filePath(name), bytes);
        ASSERT_TRUE(QFile::remove(journal)) << c.what;
        if (c.folder) {
            ASSERT_TRUE(QDir().mkdir(journal)) << c.what;
        }
        const std::string record = "its record of that save, " + NameOf(journal) +
                                   (c.folder ? ", is not a file (it is a folder)" : ", is gone");
        const std::string tempP = NameOf(SaveFileOf("p.qdp", "tmp")), tempC = NameOf(SaveFileOf("pch0.oc2", "tmp")),
                          keptC = NameOf(SaveFileOf("pch0.oc2", "old"));
        std::string told;
        if (c.told == Told::Mix) {
            told =
                LeftAsTheyAreText("p.qdp", record,
                                  {"p.qdp: the version from before that save.",
                                   "pch0.oc2: the version that save wrote."},
                                  "copy " + keptC + " to pch0.oc2 (the files from before that save)", {tempP, keptC});
            told.replace(told.find(" as they are now:"), 17,
                         " as they are now, as the files that save left beside them show:");
        } else if (c.told == Told::NoneReplaced) {
            told = "The last save of the project " + PathIn("p.qdp") +
                   " was interrupted before it had replaced any of its files, as the files it left beside them show: "
                   "they are as they were before that save. I" +
                   record.substr(1) +
                   ". Nothing was changed or removed. What that save was to store is not in the project and has to "
                   "be entered again.\r\n\r\nThe files " +
                   tempP + " and " + tempC +
                   " are removed when this project is next saved. To keep any of them, copy it to another folder "
                   "before you save. Until this project is next saved, each open of it shows this message again.\r\n";
        }
        const Files before = FolderContents(Dir.path());
        for (int open = 0; open < 2; ++open) {  // and again at the next open
            EXPECT_EQ(Open("p.qdp"), c.told == Told::Nothing ? "new" : "old") << c.what;
            EXPECT_EQ(HostRec.Texts, told.empty() ? std::vector<std::string>() : std::vector{told}) << c.what;
            if (c.told != Told::Nothing) {
                EXPECT_EQ(FolderContents(Dir.path()), before) << c.what;
            } else {
                EXPECT_EQ(FolderContents(Dir.path()), Joined(Joined(newSet, others), mine)) << c.what;
            }
        }
        NewProject("p.qdp");
        ASSERT_TRUE(SaveProjectFile()) << c.what;
        Files saved = Joined(Joined(newSet, others), mine);
        if (c.folder) saved[QFileInfo(journal).fileName()] = "not a file";  // a folder is no file of a save's
        EXPECT_EQ(FolderContents(Dir.path()), saved) << c.what;
    }
}

// The same of a project renamed since: the open of its new name leaves what
// that save left and names it, and the save under the new name removes it.
TEST_F(KilledSave, ASaveWhoseJournalIsGoneOfAProjectRenamedSinceIsNamedAndEndedByTheNextSave) {
    ResetFolder(Joined(oldSet, others));
    NewProject("p.qdp");
    ASSERT_TRUE(EndedAt(SaveStep::Renamed, 1, [] { SaveProjectFile(); }));
    const QString journal = SaveFileOf("p.qdp", "jnl");
    const std::string keptC = NameOf(SaveFileOf("pch0.oc2", "old"));
    ASSERT_TRUE(QFile::remove(journal));
    ASSERT_TRUE(QFile::rename(Dir.filePath("p.qdp"), Dir.filePath("r.qdp")));
    const Files before = FolderContents(Dir.path());
    EXPECT_EQ(Open("r.qdp"), "old");
    ASSERT_EQ(HostRec.Texts.size(), 1u);
    const std::string& told = HostRec.Texts[0];
    for (const std::string& part :
         {"The last save of the project " + PathIn("p.qdp") + " was interrupted before it was complete.",
          "because its record of that save, " + NameOf(journal) + ", is gone. Nothing was changed or removed.",
          std::string("\r\npch0.oc2: the version that save wrote.\r\n"),
          "copy " + keptC + " to pch0.oc2 (the files from before that save)",
          std::string(" are removed when this project is next saved.")})
        EXPECT_NE(told.find(part), std::string::npos) << part << "\n" << told;
    EXPECT_EQ(FolderContents(Dir.path()), before);
    NewProject("r.qdp");
    ASSERT_TRUE(SaveProjectFile());
    EXPECT_EQ(LeftBeside(), Files());
}

// A journal whose lines name the files of another save (their tag and
// number not those of its own name: another save's journal copied, or
// renamed) is not that save's: nothing is put back, completed or removed
// through it; it is named as damaged.  Where it was renamed, the save whose
// files its lines name has no journal any more, and is told as such.
TEST_F(KilledSave, AJournalWhoseLinesNameAnotherSavesFilesChangesNothingThroughIt) {
    struct Case {
        const char* what;
        SaveStep at;
        bool copied;  // else renamed
    };
    const Case cases[] = {
        {"complete, renamed", SaveStep::Renamed, false},
        {"complete, copied", SaveStep::Renamed, true},
        {"cut short, renamed", SaveStep::Kept, false},
        {"cut short, copied", SaveStep::Kept, true},
    };
    for (const Case& c : cases) {
        ResetFolder(Joined(oldSet, others));
        NewProject("p.qdp");
        ASSERT_TRUE(EndedAt(c.at, 1, [] { SaveProjectFile(); })) << c.what;
        const QString journal = SaveFileOf("p.qdp", "jnl");
        const QString other = journal.chopped(12) + "0badf00d.jnl";
        ASSERT_TRUE(c.copied ? QFile::copy(journal, other) : QFile::rename(journal, other)) << c.what;
        const Files before = FolderContents(Dir.path());
        EXPECT_EQ(Open("p.qdp"), "old") << c.what;
        std::string texts;
        for (const std::string& t : HostRec.Texts) texts += t;
        EXPECT_NE(texts.find("its record of that save, " + NameOf(other) +
                             ", is damaged. Nothing was changed or removed."),
                  std::string::npos)
            << c.what << "\n"
            << texts;
        if (c.copied) {  // its own journal puts that save right
            Files after = Joined(oldSet, others);
            after[QFileInfo(other).fileName()] = before.at(QFileInfo(other).fileName());
            EXPECT_EQ(FolderContents(Dir.path()), after) << c.what;
        } else {
            // The renamed journal still names its save's files: they are told of, none removed.
            EXPECT_EQ(FolderContents(Dir.path()), before) << c.what;
            EXPECT_NE(texts.find("That save left " + NameOf(journal.chopped(4) + ".old")), std::string::npos)
                << c.what << "\n"
                << texts;
        }
        NewProject("p.qdp");
        ASSERT_TRUE(SaveProjectFile()) << c.what;
        EXPECT_EQ(FolderContents(Dir.path()), Joined(newSet, others)) << c.what;
    }
}

// A complete journal of a project renamed since, whose files are one
// version as their bytes show, the project file found under its new name
// (the file opened holds its version), is cleared at the open of that name
// once the user is told, and not told again at every open.
TEST_F(KilledSave, ACompleteJournalOfAProjectRenamedSinceIsClearedOnceItsFilesAreOneVersion) {
    QTemporaryDir copies;
    struct Case {
        const char* what;
        bool putBackBefore;  // an open put every file back and was killed before it told the user
        bool copied;         // the folder copied (cp -a) before the rename: every file a new inode
        const char* opened;
        std::string told;  // %n the name opened
    };
    const Case cases[] = {
        {"put back, not yet told", true, false, "old",
         "An interrupted save of the project %p in the same folder had left its files as they were before it; what "
         "it left beside them was removed. What that save was to store is not in that project and has to be entered "
         "again.\r\n"},
        {"put back, not yet told, in a copy of the folder", true, true, "old",
         "An interrupted save of the project %p in the same folder had left its files as they were before it; what "
         "it left beside them was removed. What that save was to store is not in that project and has to be entered "
         "again.\r\n"},
        {"every file in place, in a copy of the folder", false, true, "new",
         "The project file %n is the one that a save of the project %p wrote. That save was interrupted, but it had "
         "put all of its files in place: it was completed.\r\n"},
    };
    int n = 0;
    for (const Case& c : cases) {
        ResetFolder(Joined(oldSet, others));
        NewProject("p.qdp");
        ASSERT_TRUE(EndedAt(SaveStep::Renamed, c.putBackBefore ? 2 : 3, [] { SaveProjectFile(); })) << c.what;
        if (c.putBackBefore) {
            ASSERT_TRUE(EndedAt(SaveStep::PutBack, 3, [this] { OpenProjectFileAt(PathIn("p.qdp")); })) << c.what;
        }
        QString folder = Dir.path();
        if (c.copied) {
            folder = copies.path() + "/" + QString::number(++n);
            ASSERT_EQ(QProcess::execute("cp", {"-a", Dir.path(), folder}), 0) << c.what;
        }
        ASSERT_TRUE(QFile::rename(folder + "/p.qdp", folder + "/r.qdp")) << c.what;
        std::string told = c.told;
        for (const auto& [mark, by] :
             {std::pair{"%n", folder.toStdString() + "/r.qdp"}, std::pair{"%p", folder.toStdString() + "/p.qdp"}})
            if (const size_t at = told.find(mark); at != std::string::npos) told.replace(at, 2, by);
        for (int open = 0; open < 2; ++open) {
            EXPECT_EQ(OpenAt(folder + "/r.qdp"), c.opened) << c.what;
            EXPECT_EQ(HostRec.Texts, open == 0 ? std::vector{told} : std::vector<std::string>()) << c.what;
        }
        Files expected = Joined(c.putBackBefore ? oldSet : newSet, others);
        expected["r.qdp"] = expected["p.qdp"];
        expected.erase("p.qdp");
        EXPECT_EQ(FolderContents(folder), expected) << c.what;
    }
}

// A complete journal of an earlier save of the project, put back beside the
// journal of a save killed since, after a save in between had replaced
// every file: the later save is put back; the earlier, none of whose files
// is a version of it any more, changes nothing, is named, and is not called
// a mix; the next save ends it.
TEST_F(KilledSave, AnOlderCompleteJournalBesideANewerOneChangesNothingAndIsNotCalledAMix) {
    ResetFolder(Joined(oldSet, others));
    NewProject("p.qdp");
    ASSERT_TRUE(EndedAt(SaveStep::Renamed, 1, [] { SaveProjectFile(); }));
    const QString older = SaveFileOf("p.qdp", "jnl");
    const std::string olderText = ReadAll(older);
    EXPECT_EQ(Open("p.qdp"), "old");
    NewProject("p.qdp", "middle");
    ASSERT_TRUE(SaveProjectFile());
    const Files middle = FolderContents(Dir.path());
    NewProject("p.qdp");
    ASSERT_TRUE(EndedAt(SaveStep::Renamed, 2, [] { SaveProjectFile(); }));
    WriteAll(older, olderText);
    toldBefore = toldWritten = {};  // the messages of two saves: each is held below
    EXPECT_EQ(Open("p.qdp"), "middle");
    ASSERT_EQ(HostRec.Texts.size(), 1u);
    const std::string& told = HostRec.Texts[0];
    EXPECT_NE(told.find(PutBackText("p.qdp", Replaced(2))), std::string::npos) << told;
    EXPECT_NE(told.find("because p.qdp, pch0.oc2 and pch1.oc2 cannot be told to be either their versions from before "
                        "that save or the ones that save wrote. Nothing was changed or removed."),
              std::string::npos)
        << told;
    EXPECT_NE(told.find("Saving the project now keeps its files as they are."), std::string::npos) << told;
    Files after = middle;
    after[QFileInfo(older).fileName()] = olderText;
    EXPECT_EQ(FolderContents(Dir.path()), after);
    NewProject("p.qdp");
    ASSERT_TRUE(SaveProjectFile());
    EXPECT_EQ(FolderContents(Dir.path()), Joined(newSet, others));
}

// What a save whose journal is gone left tells which version each file is
// only while no other save of the project has left anything that shows it
// may have changed the files since: a later save, killed after its last
// rename, that stands (completed) at the open; or the later save of two
// whose journals are gone.  Then each file of the earlier save is told only
// where a comparison proves it (a kept file with its target's bytes): never
// as "not yet replaced" or "replaced" by that save, never with a file to
// delete or copy for one set, never as a mix; nothing of it is removed, and
// the next save removes it.
TEST_F(KilledSave, ASaveWhoseJournalIsGoneIsToldByTheFilesBesideOnlyWhileNoOtherSaveLeftAnything) {
    struct Case {
        const char* what;
        SaveStep earlierAt, laterAt;
        int laterNth;
        bool laterJournalGone;
        const char* opened;
        size_t texts;
        const char* untold;  // what is not said either: every file is the later save's
    };
    const Case cases[] = {
        {"a later save completed at the open", SaveStep::Renamed, SaveStep::Renamed, 3, false, "later", 2,
         ": the version from before that save"},
        {"a later save whose journal is gone too", SaveStep::Written, SaveStep::Renamed, 1, true, "old", 1, "this mix"},
    };
    for (const Case& c : cases) {
        ResetFolder(Joined(oldSet, others));
        NewProject("p.qdp");
        ASSERT_TRUE(EndedAt(c.earlierAt, 1, [] { SaveProjectFile(); })) << c.what;
        const QString earlier = SaveFileOf("p.qdp", "jnl");
        ASSERT_TRUE(QFile::remove(earlier)) << c.what;
        NewProject("p.qdp", c.laterJournalGone ? "new" : "later");
        ASSERT_TRUE(EndedAt(c.laterAt, c.laterNth, [] { SaveProjectFile(); })) << c.what;
        if (c.laterJournalGone) {
            ASSERT_TRUE(QFile::remove(SaveFileOf("p.qdp", "jnl"))) << c.what;
        }
        const Files before = FolderContents(Dir.path());
        if (!c.laterJournalGone) toldBefore = toldWritten = {};  // its message held against the disk below
        EXPECT_EQ(Open("p.qdp"), c.opened) << c.what;
        ASSERT_EQ(HostRec.Texts.size(), c.texts) << c.what;
        if (!c.laterJournalGone) {
            EXPECT_EQ(HostRec.Texts[0], CompletedTextAt(QString::fromStdString(PathIn("p.qdp")))) << c.what;
        }
        const std::string& told = HostRec.Texts.back();
        EXPECT_NE(told.find(NameOf(earlier) + ", is gone"), std::string::npos) << c.what << "\n" << told;
        for (const char* guess : {": the version that save wrote", "they are as they were before that save",
                                  "For one consistent set", "this mix", c.untold})
            EXPECT_EQ(told.find(guess), std::string::npos) << c.what << ": " << guess << "\n" << told;
        const QString save = QFileInfo(earlier).fileName().mid(5).chopped(4);  // ".qx<tag>-<id>"
        for (const auto& [name, bytes] : before)
            if (name.contains(save)) {
                EXPECT_TRUE(QFileInfo::exists(Dir.filePath(name))) << c.what;
            }
        NewProject("p.qdp");
        ASSERT_TRUE(SaveProjectFile()) << c.what;
        EXPECT_EQ(FolderContents(Dir.path()), Joined(newSet, others)) << c.what;
        toldBefore = oldSet;
        toldWritten = newSet;
    }
}

// The same where the file system has no hard links (the old files kept as
// copies): a save cut off once every kept copy was made, or while the
// project file's was being copied (the last file its journal names, part
// made), its project file renamed since, is cleared at the open of the new
// name, which holds the bytes kept of the project file (or more of them).
TEST_F(KilledSave, ACutOffSaveWithoutHardLinksOfAProjectRenamedSinceIsCleared) {
    for (const bool cutWhileCopied : {false, true}) {
        ResetFolder(Joined(oldSet, others));
        NewProject("p.qdp");
        ASSERT_TRUE(EndedAt(SaveStep::Kept, 1, [] {
            FileSeams.FailLink = [](const std::string&) { return EPERM; };
            SaveProjectFile();
        }));
        const QString kept = SaveFileOf("p.qdp", "old");
        ASSERT_FALSE(kept.isEmpty());
        if (cutWhileCopied) WriteAll(kept, ReadAll(kept).substr(0, 100));
        ASSERT_TRUE(QFile::rename(Dir.filePath("p.qdp"), Dir.filePath("r.qdp")));
        EXPECT_EQ(Open("r.qdp"), "old") << cutWhileCopied;
        EXPECT_EQ(HostRec.Texts,
                  std::vector<std::string>{"An interrupted save of the project " + PathIn("p.qdp") +
                                           ", whose project file is not there, had not replaced any of its files; "
                                           "what it left beside them was removed. What that save was to store is not "
                                           "in that project and has to be entered again.\r\n"})
            << cutWhileCopied;
        for (const auto& [name, bytes] : LeftBeside())
            EXPECT_TRUE(name.startsWith("pch1.oc2.qx")) << name.toStdString();
    }
}

// A host that, as a user who reads slowly, keeps its first message up until
// the test lets it go; it tells the test when that message is up, and
// whether any lock of the files was held then.
class SlowReader : public FileTestHost {
public:
    SlowReader(int shown, int go) : shown_(shown), go_(go) {}
    int32_t QuendrixMessage(int32_t, const std::string&) override {
        if (std::exchange(read_, true)) return 1;
        const char up = FileLocksHeld().empty() ? 'f' : 'L';
        [[maybe_unused]] const ssize_t said = ::write(shown_, &up, 1);
        char byte = 0;
        [[maybe_unused]] const ssize_t heard = ::read(go_, &byte, 1);
        return 1;
    }

private:
    int shown_, go_;
    bool read_ = false;
};

// No copy of the program waits for another one that only shows a message:
// whatever an open has to tell (a damaged file, a file that is not there, a
// save it put right), it tells it with no lock held, and a save of a project
// in the same folder by another copy goes through meanwhile.
TEST_F(KilledSave, AMessageShownKeepsNoOtherCopyWaiting) {
    struct Case {
        const char* what;
        const char* opens;  // what the other copy opens
        std::function<void()> make;
    };
    const Case cases[] = {
        {"a damaged project file", "q.qdp", [&] { WriteAll(Dir.filePath("q.qdp"), "not a project"); }},
        {"a project file that is not there", "gone.qdp", [] {}},
        {"a save of the project put back", "p.qdp",
         [&] {
             NewProject("p.qdp");
             ASSERT_TRUE(EndedAt(SaveStep::Renamed, 1, [] { SaveProjectFile(); }));
         }},
    };
    for (const Case& c : cases) {
        ResetFolder(Joined(oldSet, others));
        c.make();
        int shown[2], go[2];
        ASSERT_EQ(::pipe(shown), 0);
        ASSERT_EQ(::pipe(go), 0);
        const pid_t other = ::fork();
        if (other == 0) {
            SlowReader reader(shown[1], go[0]);
            OpenProjectFileAt(PathIn(c.opens));
            ::_exit(0);
        }
        ASSERT_GT(other, 0);
        char up = 0;
        ASSERT_EQ(::read(shown[0], &up, 1), 1) << c.what;
        EXPECT_EQ(up, 'f') << c.what << ": a lock was held while its message was up";
        NewProject("p.qdp", "mine");
        HostRec.Clear();
        FileSeams.JournalWait = std::chrono::milliseconds(200);  // it must not need to wait at all
        EXPECT_TRUE(SaveProjectFile()) << c.what;
        EXPECT_EQ(HostRec.Texts, std::vector<std::string>{}) << c.what;
        FileSeams = {};
        EXPECT_EQ(::write(go[1], "!", 1), 1);
        ASSERT_EQ(::waitpid(other, nullptr, 0), other);
        for (const int fd : {shown[0], shown[1], go[0], go[1]}) ::close(fd);
        EXPECT_EQ(Open("p.qdp"), "mine") << c.what;
    }
}

// A save that waits for opens to finish reading keeps new opens out until it
// is done, as a database's writer keeps new readers out: copies that read
// the project one after another, their reads overlapping, never starve it.
TEST_F(KilledSave, ReadsOneAfterAnotherNeverStarveASave) {
    ResetFolder(Joined(newSet, others));
    int stop[2];
    ASSERT_EQ(::pipe(stop), 0);
    std::vector<pid_t> readers;
    for (int i = 0; i < 6; ++i) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(stop[1]);
            ::fcntl(stop[0], F_SETFL, O_NONBLOCK);
            // Each read takes a while, and the next begins at once, so that the reads of the copies overlap
            // all the time.
            char byte = 0;
            while (::read(stop[0], &byte, 1) < 0 && errno == EAGAIN) {
                SetRead reading;
                if (reading.Begin(PathIn("p.qdp"), QDeadlineTimer(std::chrono::seconds(10)))) ::usleep(100'000);
            }
            ::_exit(0);
        }
        ASSERT_GT(pid, 0);
        readers.push_back(pid);
    }
    ::close(stop[0]);
    ::usleep(200'000);  // the opens are under way
    for (const char* version : {"one", "two", "three"}) {
        NewProject("p.qdp", version);
        HostRec.Clear();
        EXPECT_TRUE(SaveProjectFile()) << version;
        EXPECT_EQ(HostRec.Texts, std::vector<std::string>{}) << version;
    }
    ::close(stop[1]);
    for (const pid_t pid : readers) ::waitpid(pid, nullptr, 0);
    EXPECT_EQ(Open("p.qdp"), "three");
}

// A save that waits longer than it may for an open of another copy that is
// still reading (a slow disk or share) says that this is what that copy
// does, and changes nothing; a save or a putting right still is told as one.
TEST_F(KilledSave, ASaveHeldOutByAReadingCopySaysSo) {
    for (const bool reading : {true, false}) {
        ResetFolder(Joined(newSet, others));
        int held[2];
        ASSERT_EQ(::pipe(held), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            FolderLock lock;
            lock.TryLock(Dir.path(), reading);
            char byte = 1;
            [[maybe_unused]] const ssize_t n = ::write(held[1], &byte, 1);
            ::sleep(30);
            ::_exit(0);
        }
        ASSERT_GT(pid, 0);
        char byte = 0;
        ASSERT_EQ(::read(held[0], &byte, 1), 1);
        FileSeams.JournalWait = std::chrono::milliseconds(300);
        const Files before = FolderContents(Dir.path());
        NewProject("p.qdp", "mine");
        HostRec.Clear();
        EXPECT_FALSE(SaveProjectFile()) << reading;
        ASSERT_EQ(HostRec.Texts.size(), 1u) << reading;
        EXPECT_NE(HostRec.Texts[0].find(reading ? kAnotherCopyReads : kAnotherCopyCommits), std::string::npos)
            << HostRec.Texts[0];
        EXPECT_EQ(FolderContents(Dir.path()), before) << reading;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        ::close(held[0]);
        ::close(held[1]);
        FileSeams = {};
    }
}

// A message calls a file neither version of a save only where its bytes are
// neither; where they cannot be told, it says so.  Here a save whose
// journal is gone is told by the files beside it while an older journal of
// the project lies in the folder too (another save may have changed the
// files since): which version each file it replaced is cannot be told.
TEST_F(KilledSave, AFileIsCalledNeitherVersionOnlyWhereItsBytesAreNeither) {
    ResetFolder(Joined(oldSet, others));
    NewProject("p.qdp", "first");
    ASSERT_TRUE(EndedAt(SaveStep::Renamed, 1, [] { SaveProjectFile(); }));
    const QString older = SaveFileOf("p.qdp", "jnl");
    const std::string olderText = ReadAll(older);
    ASSERT_EQ(Open("p.qdp"), "old");
    NewProject("p.qdp", "second");
    ASSERT_TRUE(EndedAt(SaveStep::Renamed, 1, [] { SaveProjectFile(); }));
    ASSERT_TRUE(QFile::remove(SaveFileOf("p.qdp", "jnl")));
    WriteAll(older, olderText);
    toldBefore = toldWritten = {};  // two saves' messages: held below, each against its own
    EXPECT_EQ(Open("p.qdp"), "old");
    ASSERT_EQ(HostRec.Texts.size(), 2u);
    // The first save's: pch0.oc2 holds the second save's chart, neither of the first's.
    EXPECT_NE(HostRec.Texts[0].find("\r\np.qdp: the version from before that save.\r\npch0.oc2: neither version, as "
                                    "far as can be told.\r\n"),
              std::string::npos)
        << HostRec.Texts[0];
    // The second save's, told without its journal: its chart is what it wrote, which cannot be told here.
    EXPECT_NE(HostRec.Texts[1].find("\r\npch0.oc2: which version it is cannot be told.\r\n"), std::string::npos)
        << HostRec.Texts[1];
    EXPECT_EQ(ReadAll(Dir.filePath("pch0.oc2")), "chart a second");
}

// A save that had put every file in place (killed once its journal was
// removed) is told by the files beside it: a target whose temporary file
// is gone is the version that save wrote, also where its kept file was
// replaced by a symbolic link since (which is named, never followed).
TEST_F(KilledSave, ATargetWhoseKeptFileBecameALinkIsStillTheVersionThatSaveWrote) {
    ResetFolder(Joined(oldSet, others));
    NewProject("p.qdp");
    ASSERT_TRUE(EndedAt(SaveStep::Committed, 1, [] { SaveProjectFile(); }));
    const QString kept = SaveFileOf("pch0.oc2", "old");
    ASSERT_FALSE(kept.isEmpty());
    QTemporaryDir outside;
    WriteAll(outside.filePath("elsewhere"), "chart a old");
    ASSERT_TRUE(QFile::remove(kept));
    ASSERT_TRUE(QFile::link(outside.filePath("elsewhere"), kept));
    EXPECT_EQ(Open("p.qdp"), "new");
    ASSERT_EQ(HostRec.Texts.size(), 1u);
    const std::string& told = HostRec.Texts[0];
    EXPECT_NE(told.find("are all the versions that its last save wrote (p.qdp and pch0.oc2)"), std::string::npos)
        << told;
    EXPECT_EQ(told.find("neither version"), std::string::npos) << told;
    EXPECT_EQ(ReadAll(outside.filePath("elsewhere")), "chart a old");  // the link leads nowhere it changes
}

// A save committed after an interrupted one ends it, also where it was
// killed right after its commit, before it could clear the earlier save:
// the next open never undoes the later save's complete set, nor advises to.
TEST_F(KilledSave, ASaveCommittedAfterAnInterruptedOneEndsItAlsoWhenKilledRightAfter) {
    ResetFolder(Joined(oldSet, others));
    NewProject("p.qdp", "first");
    ASSERT_TRUE(EndedAt(SaveStep::Renamed, 1, [] { SaveProjectFile(); }));  // a mix, with its journal
    // Another copy, which opened the project before, saves it whole and is killed right after its commit.
    NewProject("p.qdp", "second");
    ASSERT_TRUE(EndedAt(SaveStep::Committed, 1, [] { SaveProjectFile(); }));
    const Files second = {{"p.qdp", ReadAll(Dir.filePath("p.qdp"))},
                          {"pch0.oc2", "chart a second"},
                          {"pch1.oc2", "chart b second"}};
    EXPECT_EQ(Open("p.qdp"), "second");
    EXPECT_EQ(HostRec.Texts, std::vector<std::string>{});
    EXPECT_EQ(FolderContents(Dir.path()), Joined(second, others));
}

// A file of the user's named like a kept file of the project file is never
// removed, whichever spelling of the project file's name opened it (here a
// second name of the same file, as a file system that compares names
// without case shows one).
TEST_F(KilledSave, AUsersFileNamedLikeAKeptFileStaysUnderAnySpellingOfTheProject) {
    for (const char* opened : {"p.qdp", "P.QDP"}) {
        Files users = Joined(oldSet, others);
        users["p.qdp.qx12345678-9abcdef0.old"] = "the user's notes";
        users["pch0.oc2.qx12345678-9abcdef0.old"] = "the user's chart notes";
        ResetFolder(users);
        ASSERT_EQ(::link(QFile::encodeName(Dir.filePath("p.qdp")).constData(),
                         QFile::encodeName(Dir.filePath("P.QDP")).constData()),
                  0);
        EXPECT_EQ(Open(opened), "old") << opened;
        EXPECT_EQ(ReadAll(Dir.filePath("p.qdp.qx12345678-9abcdef0.old")), "the user's notes") << opened;
        NewProject(opened, "new");
        ASSERT_TRUE(SaveProjectFile()) << opened;
        EXPECT_EQ(ReadAll(Dir.filePath("p.qdp.qx12345678-9abcdef0.old")), "the user's notes") << opened;
        ASSERT_TRUE(QFile::remove(Dir.filePath("P.QDP")));
    }
}

// An older save's journal and kept files put back beside a later save that
// this open completes, and that began from the older one's files: the later
// save ended the older one, whose files are never advised over its set.
TEST_F(KilledSave, AnOlderSaveEndedByALaterOneThatThisOpenCompletesIsNotPutBackNorAdvised) {
    ResetFolder(Joined(oldSet, others));
    NewProject("p.qdp", "first");
    ASSERT_TRUE(EndedAt(SaveStep::Renamed, 3, [] { SaveProjectFile(); }));  // every file in place
    Files first;
    for (const auto& [name, bytes] : FolderContents(Dir.path()))
        if (name.contains(".qx") && !others.count(name)) first[name] = bytes;  // its journal and kept files
    ASSERT_EQ(Open("p.qdp"), "first");
    NewProject("p.qdp", "second");
    ASSERT_TRUE(EndedAt(SaveStep::Renamed, 3, [] { SaveProjectFile(); }));
    for (const auto& [name, bytes] : first) WriteAll(Dir.filePath(name), bytes);
    const Files second = {{"p.qdp", ReadAll(Dir.filePath("p.qdp"))},
                          {"pch0.oc2", "chart a second"},
                          {"pch1.oc2", "chart b second"}};
    toldBefore = toldWritten = {};
    EXPECT_EQ(Open("p.qdp"), "second");
    EXPECT_EQ(HostRec.Texts, std::vector{CompletedTextAt(Dir.filePath("p.qdp"))});
    EXPECT_EQ(FolderContents(Dir.path()), Joined(second, others));
}

// A lock held on a folder's lock file that no longer has its name: taken
// where a copy took a file for the one of that name that is not (any more).
bool LockOnANamelessLockFile() {
    for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::AllEntries | QDir::System)) {
        const QString target = fd.symLinkTarget();
        if (!target.contains(QLatin1String(checkedfile::kFolderLockName))) continue;
        QFile info(QStringLiteral("/proc/self/fdinfo/") + fd.fileName());
        // (A file without a name shows as "<its last name> (deleted)".)
        if (info.open(QIODevice::ReadOnly) && info.readAll().contains("\nlock:") && !QFileInfo(target).exists())
            return true;
    }
    return false;
}

// A save in its commit marks its journal, and no other copy changes the
// files of the folder's saves while one is marked, whatever the folder's
// lock says: where the user deleted its file during the commit (the other
// copy takes a new one), or where another user's copy cannot open the lock
// file for writing (it was made by a copy of a user whose permissions did
// not let others write it).  The other copy waits for the mark, and then
// finds the project saved meanwhile (or, where the mark stays longer than
// it waits, changes nothing); both are never told saved, and the files are
// of one save.  A save that has not marked yet is passed over: it finds the
// other's save when it marks, and changes nothing.
TEST_F(KilledSave, ASavesOwnMarkIsNeverPassedOverWhateverTheFolderLockSays) {
    struct Case {
        const char* what;
        SaveStep at;  // where the first copy's save stands
        int nth;
        bool otherUser;  // the first copy is another user's, who cannot write the folder's lock file
        bool marked;     // it stands with its journal marked
    };
    const Case cases[] = {
        {"the lock file deleted while another copy stands in its commit", SaveStep::Renamed, 2, false, true},
        {"the lock file deleted while another copy stands before its renames", SaveStep::Journaled, 1, false, true},
        {"another user's copy stands in its commit", SaveStep::Renamed, 2, true, true},
        {"another user's copy stands before its renames", SaveStep::Journaled, 1, true, true},
        {"another user's copy stands before its journal is complete", SaveStep::Kept, 1, true, false},
    };
    const uid_t lockOwner = 4242, otherUser = 4343;
    const std::string savedMeanwhile =
        "The project could not be saved to " + PathIn("p.qdp") +
        ": another copy of the program saved the project while this save was under way; please save again to choose "
        "whether to replace what that copy saved. The project file and its chart files on disk were left as they "
        "were.";
    const std::string busy = "The project could not be saved to " + PathIn("p.qdp") + ": " + kAnotherCopyCommits +
                             ". The project file and its chart files on disk were left as they were.";
    const auto setOf = [&](const std::string& version) {
        return Joined({{"p.qdp", ReadAll(Dir.filePath("p.qdp"))},
                       {"pch0.oc2", "chart a " + version},
                       {"pch1.oc2", "chart b " + version}},
                      others);
    };
    for (const Case& c : cases) {
        if (c.otherUser && ::geteuid() != 0) {
            std::printf("(skipped without root: %s)\n", c.what);
            continue;
        }
        for (const bool waitsItOut : {true, false}) {
            if (!c.marked && !waitsItOut) continue;
            const std::string what = std::string(c.what) + (waitsItOut ? "" : ", longer than the save waits");
            ResetFolder(Joined(oldSet, others));
            const QString lockFile = Dir.filePath(checkedfile::kFolderLockName);
            if (c.otherUser) {
                // A folder that both users may write, with a lock file that only its maker may write.
                ASSERT_EQ(::chmod(QFile::encodeName(Dir.path()).constData(), 0777), 0);
                for (const QString& name : QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden))
                    ::chmod(QFile::encodeName(Dir.filePath(name)).constData(), 0666);
                WriteAll(lockFile, "");
                ASSERT_EQ(::chmod(QFile::encodeName(lockFile).constData(), 0644), 0);
                ASSERT_EQ(::chown(QFile::encodeName(lockFile).constData(), lockOwner, lockOwner), 0);
            }
            NewProject("p.qdp", "first");
            PausedSave first(c.at, c.nth, [&] {
                if (c.otherUser) BecomeUser({otherUser, otherUser, {}});
                return SaveProjectFile();
            });
            ASSERT_TRUE(first.Paused()) << what;
            if (!c.otherUser) {
                ASSERT_TRUE(QFile::remove(lockFile)) << what;
            }
            const Files during = FolderContents(Dir.path());
            // This copy opened the project before that save began.
            NewProject("p.qdp", "second");
            HostRec.Clear();
            bool waited = false;
            FileSeams.AtStep = [&](SaveStep s, const std::string&) {
                if (s != SaveStep::Waiting) return;
                waited = true;
                if (waitsItOut) first.Go();
            };
            if (!waitsItOut) FileSeams.JournalWait = std::chrono::milliseconds(50);
            const bool saved = SaveProjectFile();
            FileSeams = {};
            EXPECT_EQ(waited, c.marked) << what;
            if (!c.marked) {
                EXPECT_TRUE(saved) << what;
                EXPECT_TRUE(HostRec.Texts.empty()) << what;
            } else {
                EXPECT_FALSE(saved) << what;
                EXPECT_EQ(HostRec.Texts, std::vector{waitsItOut ? savedMeanwhile : busy}) << what;
                if (!waitsItOut) {
                    EXPECT_EQ(FolderContents(Dir.path()), during) << what;
                }
            }
            // The first copy is saved where this one waited for it, and refused where this one saved first.
            EXPECT_EQ(first.Saved(), c.marked) << what;
            const std::string last = c.marked ? "first" : "second";
            ::chmod(QFile::encodeName(Dir.path()).constData(), 0700);
            EXPECT_EQ(Open("p.qdp"), last) << what;
            EXPECT_TRUE(HostRec.Texts.empty()) << what;
            EXPECT_EQ(FolderContents(Dir.path()), setOf(last)) << what;
        }
    }
}

// How the system names the owner of a file of the user `uid` (a test's users may have no names).
std::string UserNamed(uid_t uid) {
    const struct passwd* user = ::getpwuid(uid);
    return user ? "the user " + std::string(user->pw_name) : "the user with id " + std::to_string(uid);
}

// A folder of one user's group (mode 2770, owner 4242, group 4200) that
// grants another user, who is not of the group, every right by an ACL entry
// alone (u:4343:rwx), with a lock file that the owner's copy made earlier
// (0660): the owner's copy stands in its commit while the other user's
// saves or opens the project.  The lock file and the journal follow what
// the folder grants, so the other copy waits for the folder's lock; where
// both were narrowed since (as an older version left them: that user may
// open neither), it waits for the journal it may not open all the same.
// It is never told saved while that save is under way, nor reads a set of
// two saves; where that save stands longer than it waits, it says why,
// changing nothing, and names who may put that journal right.
TEST_F(KilledSave, AUserGrantedByAnAclEntryAloneNeverPassesOverAnotherUsersSave) {
    if (::geteuid() != 0) GTEST_SKIP() << "other users' copies of the program need root";
    if (!AclsIn(Dir.path())) GTEST_SKIP() << "the file system of " << Dir.path().toStdString() << " keeps no ACLs";
    struct Case {
        const char* what;
        mode_t umask;   // the owner's copy's
        bool narrowed;  // the lock file and the journal narrowed to their owner and group
        bool opens;     // the other copy opens the project, else it saves it
    };
    const Case cases[] = {
        {"a save, the owner's umask 007", 007, false, false},
        {"a save, the owner's umask 077", 077, false, false},
        {"a save, the lock file and the journal narrowed since", 007, true, false},
        {"an open, the owner's umask 007", 007, false, true},
        {"an open, the lock file and the journal narrowed since", 007, true, true},
    };
    const uid_t owner = 4242, granted = 4343;
    const gid_t group = 4200;
    const QByteArray folder = QFile::encodeName(Dir.path());
    const QString lockFile = Dir.filePath(checkedfile::kFolderLockName);
    const std::string p = PathIn("p.qdp");
    const std::string leftAsTheyWere = ". The project file and its chart files on disk were left as they were.";
    const std::string savedMeanwhile =
        "The project could not be saved to " + p +
        ": another copy of the program saved the project while this save was under way; please save again to choose "
        "whether to replace what that copy saved" +
        leftAsTheyWere;
    const std::string saveBusy = "The project could not be saved to " + p + ": " + kAnotherCopyCommits + leftAsTheyWere;
    const std::string openBusy = "The project " + p +
                                 " was not opened: another copy of the program is saving it, or putting right a save "
                                 "of it that was interrupted, and its files are changing. Please open it again when "
                                 "that copy is done.\r\n";
    for (const Case& c : cases) {
        for (const bool waitsItOut : {true, false}) {
            const std::string what = std::string(c.what) + (waitsItOut ? "" : ", longer than the other copy waits");
            // Each file of the save there before it, writable by both users.
            ResetFolder(Joined(Joined(oldSet, {{"pch1.oc2", "chart b old"}}), others));
            for (const QString& name : QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden))
                ::chmod(QFile::encodeName(Dir.filePath(name)).constData(), 0666);
            ASSERT_EQ(::chown(folder.constData(), owner, group), 0);
            ASSERT_EQ(::chmod(folder.constData(), 02770), 0);
            ASSERT_TRUE(SetAcl(Dir.path(), "u::rwx,u:4343:rwx,g::rwx,m::rwx,o::---"));
            WriteAll(lockFile, "");
            ASSERT_EQ(::chown(QFile::encodeName(lockFile).constData(), owner, group), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(lockFile).constData(), 0660), 0);

            NewProject("p.qdp", "first");
            PausedSave first(SaveStep::Renamed, 1, [&] {
                BecomeUser({owner, group, {group}, c.umask});
                return SaveProjectFile();
            });
            ASSERT_TRUE(first.Paused()) << what;
            const QString journal = SaveFileOf("p.qdp", "jnl");
            ASSERT_FALSE(journal.isEmpty()) << what;
            if (c.narrowed) {
                ASSERT_TRUE(SetAcl(lockFile, "u::rw-,g::rw-,o::---")) << what;
                ASSERT_TRUE(SetAcl(journal, "u::rw-,g::rw-,o::---")) << what;
            }
            const Files during = FolderContents(Dir.path());
            const std::string told = AsUser({granted, granted, {}}, [&] {
                bool waited = false;
                FileSeams.AtStep = [&](SaveStep s, const std::string&) {
                    if (s != SaveStep::Waiting || waited) return;
                    waited = true;
                    if (waitsItOut) first.Go();
                };
                if (!waitsItOut) FileSeams.JournalWait = std::chrono::milliseconds(50);
                ResetProgram();
                HostRec.Clear();
                std::string result;
                bool opened = false;
                if (c.opens) {
                    opened = OpenProjectFileAt(p);
                    result = opened ? Eng.BasicInfo.ProjNotes : "not opened";
                } else {
                    NewProject("p.qdp", "second");  // opened before that save began
                    result = SaveProjectFile() ? "saved" : "not saved";
                }
                // (A wait shorter than that save may be over before it is told.)
                if (waited && waitsItOut) result += " after a wait";
                if (opened)
                    for (const std::string& chart : Windows.ChartsShown) result += ", " + chart;
                for (const std::string& text : HostRec.Texts) result += "\n" + text;
                return result;
            });
            const std::string mayBeSaving =
                c.opens ? "The project " + p +
                              " was not opened: its files could not be read as those of one save. The record of a "
                              "save in its folder, " +
                              NameOf(journal) +
                              ", is there, and this user may not open it (Permission denied), so whether another copy "
                              "of the program is saving there now, changing the project's files, cannot be told. "
                              "Please open the project again when that copy is done. If none is saving, that save was "
                              "interrupted: " +
                              UserNamed(owner) + ", who owns that record, can put it right by opening its project.\r\n"
                        : "The project could not be saved to " + p +
                              ": another copy of the program may be saving the project: the record of that save, " +
                              journal.toStdString() +
                              ", is there, and this user may not open it (Permission denied); please save again when "
                              "that copy is done (if none is saving, that save was interrupted: " +
                              UserNamed(owner) + ", who owns that record, can put it right by opening the project)" +
                              leftAsTheyWere;
            // Where that save stands longer than this copy waits: why it changed nothing.
            const std::string refused = c.narrowed ? mayBeSaving : c.opens ? openBusy : saveBusy;
            const std::string expected = !waitsItOut ? (c.opens ? "not opened\n" : "not saved\n") + refused
                                         : c.opens   ? "first after a wait, chart a first, chart b first"
                                                     : "not saved after a wait\n" + savedMeanwhile;
            EXPECT_EQ(told, expected) << what;
            if (!waitsItOut) {
                EXPECT_EQ(FolderContents(Dir.path()), during) << what;
            }
            EXPECT_TRUE(first.Saved()) << what;
            EXPECT_EQ(Open("p.qdp"), "first") << what;
            EXPECT_TRUE(HostRec.Texts.empty()) << what;
            EXPECT_EQ(FolderContents(Dir.path()), Joined({{"p.qdp", ReadAll(Dir.filePath("p.qdp"))},
                                                          {"pch0.oc2", "chart a first"},
                                                          {"pch1.oc2", "chart b first"}},
                                                         others))
                << what;
        }
    }
    ASSERT_TRUE(SetAcl(Dir.path(), "u::rwx,g::---,o::---"));
    ::chown(folder.constData(), 0, 0);
}

// The simulated NFS client's cache is one per computer: a change of a name
// that a copy makes is seen at once in the folder's list by the other copies
// of its computer, and by a copy of another computer only once the list it
// had cached is older than the cache's lifetime.  The copies of one computer
// share it in one process (one cache), or in several (a store each is given).
TEST(SimulatedNfsCache, IsOnePerComputer) {
    for (const bool stored : {false, true}) {
        const char* what = stored ? "copies in processes of their own, through a store" : "copies in one process";
        QTemporaryDir dir, store;
        const auto lifetime = std::chrono::milliseconds(500);
        const std::string storePath = stored ? store.path().toStdString() : "";
        const auto one = SimulateNameCache(lifetime, {}, storePath);
        struct Copy {
            std::string Computer;
            std::shared_ptr<SimulatedNameCache> Cache;
        };
        const auto copy = [&](const std::string& computer) {
            return Copy{computer, stored ? SimulateNameCache(lifetime, {}, storePath) : one};
        };
        const Copy a = copy(""), b = copy(""), elsewhere = copy("elsewhere");
        const auto as = [](const Copy& c) {
            FileSeams = {};
            FileSeams.Computer = c.Computer;
            FileSeams.NameCache = c.Cache;
        };
        const auto listed = [&](const Copy& c) {
            as(c);
            QStringList names;
            std::string why;
            EXPECT_TRUE(ListFolder(dir.path(), names, why)) << what << ": " << why;
            names.sort();
            return names.join(' ').toStdString();
        };
        const QString made = dir.filePath("made");
        for (const Copy& c : {a, b, elsewhere}) EXPECT_EQ(listed(c), "") << what;
        as(a);
        QFile(made).open(QIODevice::WriteOnly);
        checkedfile::MadeName(made);
        EXPECT_EQ(listed(b), "made") << what << ": a copy of the computer that made it";
        EXPECT_EQ(listed(elsewhere), "") << what << ": a copy of another computer, its list not yet too old";
        as(b);
        EXPECT_EQ(checkedfile::RemoveNamed(made), "");
        EXPECT_EQ(listed(a), "") << what << ": a copy of the computer that removed it";
        std::this_thread::sleep_for(lifetime + std::chrono::milliseconds(100));
        QFile(dir.filePath("later")).open(QIODevice::WriteOnly);
        EXPECT_EQ(listed(elsewhere), "later") << what << ": a copy of another computer, once its list is too old";
        EXPECT_EQ(listed(a), "later") << what;
        FileSeams = {};
    }
}

// Copies on two computers of an NFS whose clients answer a look at a name
// and a list of a folder from a cache of their computer's for half a minute
// (opens go to the server): two save the project again and again on one
// computer while one opens it again and again on the other.  Every open
// reads the files of one save; no copy ever holds a lock on a lock file that
// has lost its name (the lock file is never removed, and its name is checked
// by opening it); where a user deletes the lock file now and then, the
// journals' marks keep the copies apart all the same, but only where a
// folder's list is not cached (where it is, a list may lag by the cache's
// lifetime, and the marks alone do not keep copies on two computers apart).
TEST_F(KilledSave, CopiesOnTwoComputersKeepApartWhateverTheirCachesOfNamesSay) {
    for (const bool deleting : {false, true}) {
        const char* what = deleting ? "the lock file deleted now and then" : "the lock file left alone";
        ResetFolder(Joined(newSet, others));
        QTemporaryDir caches;   // the computers' caches, which the copies of each share
        bool nameless = false;  // this copy took a lock on a lock file without a name
        const auto onNfs = [&](const std::string& computer) {
            FileSeams = {};
            FileSeams.Locks = LocksAre::Nfs;
            FileSeams.Computer = computer;
            FileSeams.NameCache = SimulateNameCache(std::chrono::seconds(30), std::chrono::milliseconds(1),
                                                    caches.path().toStdString(), !deleting);
            FileSeams.OnCall = [&](FileCall call, const std::string& path) {
                if (call == FileCall::Lock && QString::fromStdString(path).endsWith(checkedfile::kFolderLockName) &&
                    !deleting && LockOnANamelessLockFile())
                    nameless = true;
            };
        };
        std::vector<pid_t> copies;
        for (int copy = 0; copy < (deleting ? 3 : 2); ++copy) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                if (copy == 2) {  // a user who deletes the lock file
                    for (int i = 0; i < 100; ++i) {
                        QFile::remove(Dir.filePath(checkedfile::kFolderLockName));
                        ::usleep(10000);
                    }
                    ::_exit(0);
                }
                onNfs("elsewhere");
                int saved = 0;
                for (int i = 0; i < 12; ++i) {
                    NewProject("p.qdp", "copy " + std::to_string(copy) + " save " + std::to_string(i));
                    HostRec.Clear();
                    saved += SaveProjectFile() ? 1 : 0;
                    ::usleep(2000);
                }
                ::_exit(nameless ? 5 : saved > 0 ? 0 : 6);
            }
            ASSERT_GT(pid, 0);
            copies.push_back(pid);
        }
        onNfs("");
        int opens = 0, torn = 0;
        std::map<pid_t, int> ended;  // each copy's exit status
        for (;;) {
            for (const pid_t pid : copies)
                if (int status = 0; !ended.count(pid) && ::waitpid(pid, &status, WNOHANG) == pid) ended[pid] = status;
            const bool running = ended.size() < copies.size();
            ResetProgram();
            HostRec.Clear();
            if (OpenProjectFileAt(PathIn("p.qdp"))) {
                ++opens;
                const std::string version = Eng.BasicInfo.ProjNotes;
                const std::vector<std::string> charts = Windows.ChartsShown;
                if (version != "new" &&
                    charts != std::vector<std::string>{"chart a " + version, "chart b " + version}) {
                    ++torn;
                    ADD_FAILURE() << what << ": read " << version << " with charts " << testing::PrintToString(charts);
                }
            }
            if (!running) break;
        }
        for (const auto& [pid, status] : ended)
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << what << ": a copy ended with " << status << " (5: it held a lock on a lock file without a name)";
        EXPECT_GT(opens, 0) << what;
        EXPECT_EQ(torn, 0) << what;
        EXPECT_FALSE(nameless) << what << ": this copy held a lock on a lock file without a name";
        FileSeams = {};
        EXPECT_NE(Open("p.qdp"), "not opened") << what;
        EXPECT_TRUE(HostRec.Texts.empty()) << what;
    }
}

// Copies on two computers of an NFS whose clients keep a folder's list for
// half a minute: computer B has opened the project (its list of the folder
// cached, without a journal), then computer A's save of it is cut off at one
// of its steps, and B opens it again within that time.  B puts that save
// right and says so, as where its list is fresh: the journal, which its list
// lacks, is named in the folder's lock file.  So also where A's save is cut
// off as B's open, having put right what there was, is about to read the
// files (there, on a disk of this computer too).  The next save takes the
// line off; on a disk of this computer the lock file stays empty.
TEST_F(KilledSave, AnOpenFindsASaveInterruptedOnAnotherComputerThatItsListOfTheFolderLacks) {
    struct Case {
        SaveStep at;
        int nth;
        bool asItReads;  // cut off as B's open is about to read the files; else before that open
        bool nfs;        // else a disk of this computer, both copies on one
    };
    std::vector<Case> cases;
    for (const bool asItReads : {false, true})
        for (const auto& [at, nth] :
             {std::pair{SaveStep::Journaled, 1}, {SaveStep::Renamed, 1}, {SaveStep::Renamed, 2}, {SaveStep::Renamed, 3}})
            for (const bool nfs : {true, false})
                if (nfs || asItReads) cases.push_back({at, nth, asItReads, nfs});
    const QString lockFile = Dir.filePath(checkedfile::kFolderLockName);
    for (const Case& c : cases) {
        const std::string what = std::string(c.nfs ? "NFS" : "a disk of this computer") +
                                 (c.asItReads ? ", cut off as the open reads" : ", cut off before the open") +
                                 ", at step " + std::to_string(static_cast<int>(c.at)) + " " + std::to_string(c.nth);
        ResetFolder(Joined(oldSet, others));
        FileSeams = {};
        if (c.nfs) {
            FileSeams.Locks = LocksAre::Nfs;
            FileSeams.NameCache = SimulateNameCache(std::chrono::seconds(30));
            FileSeams.Computer = "b";
        }
        const auto cutOff = [&] {
            return EndedAt(c.at, c.nth, [&] {
                if (c.nfs) FileSeams.Computer = "a";
                NewProject("p.qdp");
                SaveProjectFile();
            });
        };
        ASSERT_EQ(Open("p.qdp"), "old") << what;  // B's list of the folder cached
        bool cut = false;
        if (c.asItReads) {
            FileSeams.AtStep = [&](SaveStep s, const std::string&) {
                if (s == SaveStep::Reading && !cut) cut = cutOff();
            };
        } else {
            cut = cutOff();
            EXPECT_EQ(ReadAll(lockFile) == "", !c.nfs) << what;
        }
        const bool endsNew = c.at == SaveStep::Renamed && c.nth == 3;
        EXPECT_EQ(Open("p.qdp"), endsNew ? "new" : "old") << what;
        EXPECT_TRUE(cut) << what;
        const std::vector<std::string> charts =
            endsNew ? std::vector<std::string>{"chart a new", "chart b new"} : std::vector<std::string>{"chart a old"};
        EXPECT_EQ(Windows.ChartsShown, charts) << what;
        EXPECT_EQ(HostRec.Texts,
                  std::vector<std::string>{KilledTextAt(QString::fromStdString(PathIn("p.qdp")), c.at, c.nth)})
            << what;
        EXPECT_EQ(FolderContents(Dir.path()), Joined(endsNew ? newSet : oldSet, others)) << what;
        if (!c.nfs) {
            EXPECT_EQ(ReadAll(lockFile), "") << what << ": on a disk of this computer no save names its journal";
        }
        FileSeams.AtStep = nullptr;
        NewProject("p.qdp", "mine");
        EXPECT_TRUE(SaveProjectFile()) << what;
        EXPECT_EQ(ReadAll(lockFile), "") << what << ": a save takes off the lines of journals that are gone";
    }
}

// What the folder's lock file holds is outside input: garbage, a NUL, a
// line longer than a name, paths elsewhere, a named pipe under a journal's
// name.  The open of a copy on NFS whose list of the folder is cached (the
// lines are read) reads nothing outside the folder, waits for nothing, and
// says and does what it does with the lock file as the interrupted save left
// it; the next save drops those lines.
TEST_F(KilledSave, WhatTheFolderLockFileHoldsChangesNothingOfWhatAnOpenSaysOrDoes) {
    QTemporaryDir beside;
    const QString tag = checkedfile::OwnerTag("p.qdp");
    const QByteArray journalName = QFile::encodeName("p.qdp" + checkedfile::SaveSuffix(tag, "00000001") + ".jnl");
    const QString elsewhere = QDir(beside.path()).filePath(QString::fromLatin1(journalName));
    const QByteArray toElsewhere = "../" + QFile::encodeName(QFileInfo(beside.path()).fileName()) + "/" + journalName;
    struct Case {
        const char* what;
        QByteArray lines;
        bool pipe;  // a named pipe under the journal's name that the lines name
    };
    const Case cases[] = {
        {"garbage", QByteArray("\xff\xfe garbage\x01\n\n\t\nend 3 0\n"), false},
        {"a NUL", journalName + QByteArray("\0x\n", 3) + QByteArray("\0\n", 2), false},
        {"a very long line", QByteArray(300, 'p') + ".jnl\n" + QByteArray(200000, 'x') + "\n", false},
        {"paths elsewhere",
         "../x.qxAAAAAAAA-00000001.jnl\n/etc/passwd\n" + toElsewhere + "\n" + QFile::encodeName(elsewhere) + "\n",
         false},
        {"a named pipe under a journal's name", journalName + "\n", true},
    };
    const QString lockFile = Dir.filePath(checkedfile::kFolderLockName);
    // The open as the kill left the folder, with `lines` added to the lock file (and the pipe made):
    // what it gave and said, the folder's names after, and each name a system call was made on.
    struct Seen {
        std::string Opened;
        std::vector<std::string> Told;
        QStringList Names;
        QStringList Looked;
    };
    const auto openWith = [&](const Case& c, const QByteArray& lines) {
        ResetFolder(Joined(oldSet, others));
        WriteAll(elsewhere, "a file of another folder's");
        FileSeams = {};
        FileSeams.Locks = LocksAre::Nfs;
        FileSeams.NameCache = SimulateNameCache(std::chrono::seconds(30));
        Seen seen;
        if (Open("p.qdp") != "old") return seen;  // this copy's list of the folder cached
        NewProject("p.qdp");
        if (!EndedAt(SaveStep::Renamed, 2, [] { SaveProjectFile(); })) return seen;
        if (c.pipe && ::mkfifo(QFile::encodeName(Dir.filePath(journalName)).constData(), 0600) != 0) return seen;
        const std::string held = ReadAll(lockFile) + lines.toStdString();
        WriteAll(lockFile, held);
        FileSeams.Interrupt = [&](FileCall, const std::string& path) {
            seen.Looked.append(QString::fromStdString(path));
            return false;
        };
        seen.Opened = Open("p.qdp");
        FileSeams.Interrupt = nullptr;
        seen.Told = HostRec.Texts;
        seen.Names = QDir(Dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        EXPECT_EQ(ReadAll(lockFile), held) << c.what << ": an open never writes the lock file";
        return seen;
    };
    for (const Case& c : cases) {
        const Seen without = openWith(c, {});
        ASSERT_EQ(without.Opened, "old") << c.what;
        const Seen with = openWith(c, c.lines);
        EXPECT_EQ(with.Opened, without.Opened) << c.what;
        EXPECT_EQ(with.Told, without.Told) << c.what;
        EXPECT_EQ(with.Names, without.Names) << c.what;
        EXPECT_EQ(FolderContents(Dir.path()).at("p.qdp"), oldSet.at("p.qdp")) << c.what;
        EXPECT_EQ(ReadAll(elsewhere), "a file of another folder's") << c.what;
        for (const QString& path : with.Looked)
            EXPECT_TRUE(QFileInfo(path).absolutePath() == QDir(Dir.path()).absolutePath() ||
                        QFileInfo(path).absoluteFilePath() == QDir(Dir.path()).absolutePath())
                << c.what << ": " << path.toStdString();
        NewProject("p.qdp", "mine");
        EXPECT_TRUE(SaveProjectFile()) << c.what;
        EXPECT_EQ(ReadAll(lockFile), "") << c.what << ": a save drops what names no journal that is there";
        QFile::remove(Dir.filePath(journalName));
    }
}

// A journal emptied after its save had put some files in place (cut to
// nothing, or to a part of its first line) says nothing of that save, but
// the files it made still lie beside their targets: the open tells each
// file as those show it, says that the record is damaged, and removes
// nothing; the next save of the project clears it.
TEST_F(KilledSave, AnEmptiedJournalChangesNothingAndTellsWhatTheFilesBesideShow) {
    for (const int renamed : {1, 2, 3}) {
        for (const int bytes : {0, 10, 32}) {
            const std::string what = std::to_string(renamed) + " renamed, " + std::to_string(bytes) + " bytes left";
            ResetFolder(Joined(oldSet, others));
            NewProject("p.qdp");
            ASSERT_TRUE(EndedAt(SaveStep::Renamed, renamed, [] { SaveProjectFile(); })) << what;
            const QString journal = SaveFileOf("p.qdp", "jnl");
            WriteAll(journal, ReadAll(journal).substr(0, static_cast<size_t>(bytes)));
            const Files left = FolderContents(Dir.path());
            EXPECT_EQ(Open("p.qdp"), renamed == 3 ? "new" : "old") << what;
            ASSERT_EQ(HostRec.Texts.size(), 1u) << what;
            const std::string& told = HostRec.Texts[0];
            EXPECT_NE(told.find("its record of that save, " + NameOf(journal) + ", is damaged: it holds no whole line"),
                      std::string::npos)
                << what << "\n"
                << told;
            EXPECT_NE(told.find("Nothing was changed or removed."), std::string::npos) << what << "\n" << told;
            // What the files beside show, file by file (ExpectToldAsOnDisk holds every claim against the disk).
            EXPECT_NE(told.find(renamed == 3 ? "are all the versions that its last save wrote (p.qdp and pch0.oc2)"
                                             : "\r\np.qdp: the version from before that save.\r\npch0.oc2: the "
                                               "version that save wrote.\r\n"),
                      std::string::npos)
                << what << "\n"
                << told;
            if (renamed == 1) {
                EXPECT_NE(told.find("pch1.oc2: not there, as before that save."), std::string::npos)
                    << what << "\n"
                    << told;
            }
            EXPECT_EQ(FolderContents(Dir.path()), left) << what;
            NewProject("p.qdp", "after");
            ASSERT_TRUE(SaveProjectFile()) << what;
            EXPECT_EQ(Open("p.qdp"), "after") << what;
            EXPECT_TRUE(HostRec.Texts.empty()) << what;
            EXPECT_TRUE(LeftBeside().empty()) << what;
        }
    }
}

// A journal emptied after its save had put a chart file in place, while a
// file of that save is changed on disk by something else: no file is called
// a version that save wrote, or the one from before it, where the disk
// does not show it (its data written later than that save kept the old
// file, or wrote its own beside it, also in a copy of the folder, where
// every status changed as it was made; or times kept to a second or two,
// as on FAT, where nothing shows the order).
TEST_F(KilledSave, AnEmptiedJournalNamesAVersionOnlyWhereTheDiskShowsIt) {
    const auto later = [](const QString& path) { DataTimeFromNow(path, 60); };
    QTemporaryDir copies;
    struct Case {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> lines;  // what the message says of p.qdp and pch0.oc2
        bool copied = false;             // the folder copied (cp -a) after the change: every status changed
    };
    const Case cases[] = {
        {"the chart file that save put in place written again in place",
         [&] {
             WriteAll(Dir.filePath("pch0.oc2"), "chart a other");
             later(Dir.filePath("pch0.oc2"));
         },
         {"p.qdp: the version from before that save.", "pch0.oc2: which version it is cannot be told."}},
        {"the chart file that save put in place replaced by another program",
         [&] {
             WriteAll(Dir.filePath("pch0.oc2.edited"), "chart a other");
             later(Dir.filePath("pch0.oc2.edited"));
             ASSERT_TRUE(::rename(QFile::encodeName(Dir.filePath("pch0.oc2.edited")).constData(),
                                  QFile::encodeName(Dir.filePath("pch0.oc2")).constData()) == 0);
         },
         {"p.qdp: the version from before that save.", "pch0.oc2: which version it is cannot be told."}},
        {"the chart file that save put in place written again, then the folder copied",
         [&] {
             WriteAll(Dir.filePath("pch0.oc2"), "chart a other");
             later(Dir.filePath("pch0.oc2"));
         },
         {"p.qdp: the version from before that save.", "pch0.oc2: which version it is cannot be told."},
         true},
        {"nothing changed, the folder copied",
         [] {},
         {"p.qdp: the version from before that save.", "pch0.oc2: the version that save wrote."},
         true},
        {"the project file that save had not replaced written in place (its kept file a second name of it)",
         [&] {
             QFile f(Dir.filePath("p.qdp"));
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             f.seek(f.size() - 1);
             f.write("\x7f");
             f.close();
             later(Dir.filePath("p.qdp"));
         },
         {"p.qdp: which version it is cannot be told.", "pch0.oc2: the version that save wrote."}},
        {"nothing changed, times kept to a second or two (inode numbers that do not last)",
         [&] { FileSeams.InodeNumbers = [](const std::string&, uint64_t inode) { return inode; }; },
         {"p.qdp: which version it is cannot be told.", "pch0.oc2: which version it is cannot be told."}},
    };
    for (const Case& c : cases) {
        ResetFolder(Joined(oldSet, others));
        NewProject("p.qdp");
        ASSERT_TRUE(EndedAt(SaveStep::Renamed, 1, [] { SaveProjectFile(); })) << c.what;
        const QString journal = SaveFileOf("p.qdp", "jnl");
        WriteAll(journal, "");
        c.change();
        QString folder = Dir.path();
        if (c.copied) {
            folder = copies.path() + "/" + QString::number(&c - cases);
            ASSERT_EQ(QProcess::execute("cp", {"-a", Dir.path(), folder}), 0) << c.what;
        }
        const Files left = FolderContents(folder);
        OpenAt(folder + "/p.qdp");
        FileSeams = {};
        ASSERT_GE(HostRec.Texts.size(), 1u) << c.what;  // (a project file written since may not read)
        const std::string& told = HostRec.Texts[0];
        EXPECT_NE(told.find("its record of that save, " + NameOf(journal) + ", is damaged: it holds no whole line"),
                  std::string::npos)
            << c.what << "\n"
            << told;
        EXPECT_NE(told.find("\r\n" + c.lines[0] + "\r\n" + c.lines[1] + "\r\npch1.oc2: not there"), std::string::npos)
            << c.what << "\n"
            << told;
        EXPECT_EQ(FolderContents(folder), left) << c.what;
        if (!c.copied) ExpectTheNextSaveEndsIt(c.what);
    }
}

// A save cut short (killed once it had kept the old files, before its
// journal was complete), then a save of another copy that opened the
// project before, put whole in place and killed right after its commit:
// the later save ended the earlier one, whose files go without a word, as
// that save's commit would have cleared them (with hard links, and where
// the old files are kept as copies).
TEST_F(KilledSave, ASaveCutShortThatALaterWholeSaveEndedGoesWithoutAWord) {
    for (const bool links : {true, false}) {
        ResetFolder(Joined(oldSet, others));
        if (!links) FileSeams.FailLink = [](const std::string&) { return EPERM; };
        NewProject("p.qdp", "first");
        ASSERT_TRUE(EndedAt(SaveStep::Kept, 1, [] { SaveProjectFile(); })) << links;
        NewProject("p.qdp", "second");
        ASSERT_TRUE(EndedAt(SaveStep::Committed, 1, [] { SaveProjectFile(); })) << links;
        FileSeams = {};
        const Files second = {
            {"p.qdp", ReadAll(Dir.filePath("p.qdp"))}, {"pch0.oc2", "chart a second"}, {"pch1.oc2", "chart b second"}};
        EXPECT_EQ(Open("p.qdp"), "second") << links;
        EXPECT_EQ(HostRec.Texts, std::vector<std::string>{}) << links;
        EXPECT_EQ(FolderContents(Dir.path()), Joined(second, others)) << links;
    }
}

// In a folder whose files only their owners may remove or replace (the
// sticky bit), another user's project: a save is refused before anything
// is made beside its files (a second name of them could not be removed
// either), and what interrupted saves left there that cannot be removed
// (here kept files of an earlier save, second names of that user's files)
// is named at every open, not left without a word.
TEST_F(KilledSave, InAStickyFolderAnotherUsersProjectIsNotSavedOverAndWhatCannotGoIsNamed) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to stand for two users";
    const uid_t owner = 4242, me = 4343;
    ResetFolder(Joined(oldSet, others));
    const QString save = SaveSuffix(OwnerTag("p.qdp"), "0badcafe");
    for (const char* name : {"p.qdp", "pch0.oc2"}) {
        const QByteArray path = QFile::encodeName(Dir.filePath(name));
        ASSERT_EQ(::chown(path.constData(), owner, owner), 0);
        ASSERT_EQ(::chmod(path.constData(), 0666), 0);
        ASSERT_EQ(::link(path.constData(), QFile::encodeName(Dir.filePath(name + save + ".old")).constData()), 0);
    }
    ASSERT_EQ(::chmod(QFile::encodeName(Dir.path()).constData(), 01777), 0);
    const Files before = FolderContents(Dir.path());
    const std::string out = AsUser({me, me, {}}, [&] { return OpenThenSaveTold(); });
    ::chmod(QFile::encodeName(Dir.path()).constData(), 0700);
    const std::string left = "The files p.qdp" + save.toStdString() + ".old and pch0.oc2" + save.toStdString() +
                             ".old, which interrupted saves left beside the files of the project " + PathIn("p.qdp") +
                             ", are of no use, but could not be removed (Operation not permitted): please remove them, "
                             "or ask someone who may (the owner of the folder or of the files). Until then, each open "
                             "of the project says this again.\r\n";
    const std::string refused = "The project could not be saved to " + PathIn("p.qdp") +
                                ": it belongs to another user, in a folder whose files only their owners may replace. "
                                "Nothing was changed on disk.";
    EXPECT_EQ(out, "old\n" + left + "\nnot saved\n" + refused + "\n");
    EXPECT_EQ(FolderContents(Dir.path()), before);
}

// A journal found on disk is outside input (another copy's, a damaged
// disk's, one handed on with the folder).  Every path it names is taken only
// as a name its save would write (in its folder, of that save's tag and
// number, no NUL or other control byte, at which the system would cut the
// name), a claim is its three lines alone, and a journal renamed to another
// number still names its save's files.  Else it is damaged: the open removes
// nothing it names or that its save left, and says so; the next save ends
// it, and no file of the user's is ever removed.
TEST_F(KilledSave, AJournalActsOnlyOnTheFilesItsSaveWouldWrite) {
    const auto append = [](const QByteArray& line) {
        return [line](const QString& journal) {
            const QByteArray save = QFileInfo(journal).fileName().mid(5).chopped(4).toUtf8();  // ".qx<tag>-<id>"
            WriteAll(journal, ReadAll(journal) + QByteArray(line).replace("<save>", save).toStdString());
        };
    };
    const auto claimAfterWriter = [](const QString& journal) {
        std::string text = ReadAll(journal);
        text.insert(text.find('\n', text.find("\nby\t") + 1) + 1, "claim\n");
        WriteAll(journal, text);
    };
    const auto renumbered = [](const QString& journal) {
        ASSERT_TRUE(QFile::rename(journal, journal.chopped(12) + "0badf00d.jnl"));
    };
    struct Case {
        const char* what;
        SaveStep at;
        int nth;
        std::function<void(const QString& journal)> spoil;
    };
    const Case cases[] = {
        {"a NUL naming the project file", SaveStep::Kept, 1, append("tmp\tp.qdp%00<save>.tmp\n")},
        {"a NUL naming a file of the user's", SaveStep::Kept, 1, append("tmp\tnotes.txt%00<save>.tmp\n")},
        {"a raw NUL", SaveStep::Kept, 1, append(QByteArray("tmp\tp.qdp\0<save>.tmp\n", 21))},
        {"a line feed in a name", SaveStep::Kept, 1, append("old\tp.qdp%0A<save>.old\n")},
        {"a claim line after the writer's, 2 renamed", SaveStep::Renamed, 2, claimAfterWriter},
        {"a claim line after the writer's, 3 renamed", SaveStep::Renamed, 3, claimAfterWriter},
        {"renamed to another number, 3 renamed", SaveStep::Renamed, 3, renumbered},
    };
    for (const Case& c : cases) {
        ResetFolder(Joined(oldSet, others));
        WriteAll(Dir.filePath("notes.txt"), "the user's notes");
        NewProject("p.qdp");
        ASSERT_TRUE(EndedAt(c.at, c.nth, [] { SaveProjectFile(); })) << c.what;
        c.spoil(SaveFileOf("p.qdp", "jnl"));
        const Files left = FolderContents(Dir.path());
        EXPECT_NE(Open("p.qdp"), "not opened") << c.what;
        EXPECT_EQ(FolderContents(Dir.path()), left) << c.what;
        std::string texts;
        for (const std::string& t : HostRec.Texts) texts += t;
        EXPECT_NE(texts.find(", is damaged. Nothing was changed or removed."), std::string::npos)
            << c.what << "\n"
            << texts;
        NewProject("p.qdp", "after");
        ASSERT_TRUE(SaveProjectFile()) << c.what;
        EXPECT_EQ(Open("p.qdp"), "after") << c.what;
        EXPECT_TRUE(HostRec.Texts.empty()) << c.what;
        EXPECT_TRUE(LeftBeside().empty()) << c.what;
        EXPECT_EQ(ReadAll(Dir.filePath("notes.txt")), "the user's notes") << c.what;
    }
}

// Something other than a regular file under a journal's name (a named pipe,
// a socket) is never opened for its bytes: it is named as a damaged record,
// a save passes it by without waiting and never removes it (no file of the
// program's), and every open says so until someone removes it.
TEST_F(KilledSave, SomethingElseUnderAJournalsNameIsNamedAndNeverWaitedFor) {
    for (const bool socket : {false, true}) {
        ResetFolder(Joined(oldSet, others));
        const QString journal = Dir.filePath("p.qdp" + SaveSuffix(OwnerTag("p.qdp"), "0badf00d") + ".jnl");
        const QByteArray native = QFile::encodeName(journal);
        int bound = -1;
        if (socket) {
            bound = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un at{};
            at.sun_family = AF_UNIX;
            ASSERT_LT(native.size(), static_cast<qsizetype>(sizeof at.sun_path));
            std::memcpy(at.sun_path, native.constData(), static_cast<size_t>(native.size()));
            ASSERT_EQ(::bind(bound, reinterpret_cast<const sockaddr*>(&at), sizeof at), 0);
        } else {
            ASSERT_EQ(::mkfifo(native.constData(), 0600), 0);
        }
        const std::string record = "its record of that save, " + NameOf(journal) + ", is damaged: it is " +
                                   (socket ? "a socket" : "a named pipe") +
                                   ", not a regular file. Nothing was changed or removed.";
        const std::string repeats = "Until " + NameOf(journal) + " is removed, each open of it shows this message again.";
        for (const char* version : {"old", "new"}) {
            EXPECT_EQ(Open("p.qdp"), version) << socket;
            ASSERT_EQ(HostRec.Texts.size(), 1u) << socket;
            EXPECT_NE(HostRec.Texts[0].find(record), std::string::npos) << HostRec.Texts[0];
            EXPECT_NE(HostRec.Texts[0].find(repeats), std::string::npos) << HostRec.Texts[0];
            NewProject("p.qdp");
            ASSERT_TRUE(SaveProjectFile()) << socket;
            struct stat st {};
            EXPECT_TRUE(::lstat(native.constData(), &st) == 0 && (socket ? S_ISSOCK(st.st_mode) : S_ISFIFO(st.st_mode)))
                << socket;
        }
        if (bound >= 0) ::close(bound);
    }
}

// A journal that cannot be read is kept with the files its save left until
// it can be, and the message says so: no save removes what it cannot check.
// Each save leaves beside it a record of the files it put in place.
TEST_F(KilledSave, AJournalThatCannotBeReadIsKeptWithItsFilesUntilItCanBe) {
    ResetFolder(Joined(oldSet, others));
    const QString journal = KilledWithJournalUnread();
    Files left = LeftBeside();
    const QString record = checkedfile::LaterSavesRecordOf(journal);
    const std::string kept = " are kept until " + NameOf(journal) + " can be read.";
    const std::string repeats = "Until " + NameOf(journal) + " can be read, each open of it shows this message again.";
    for (const char* version : {"old", "mine"}) {
        EXPECT_EQ(Open("p.qdp"), version);
        ASSERT_EQ(HostRec.Texts.size(), 1u);
        EXPECT_NE(HostRec.Texts[0].find("cannot be read (Input/output error)"), std::string::npos) << HostRec.Texts[0];
        EXPECT_NE(HostRec.Texts[0].find(kept), std::string::npos) << HostRec.Texts[0];
        EXPECT_NE(HostRec.Texts[0].find(repeats), std::string::npos) << HostRec.Texts[0];
        EXPECT_EQ(HostRec.Texts[0].find("next saved"), std::string::npos) << HostRec.Texts[0];
        NewProject("p.qdp", "mine");
        ASSERT_TRUE(SaveProjectFile());
        // (Each file once, however many saves are made.)
        left[QFileInfo(record).fileName()] = "pch0.oc2\npch1.oc2\np.qdp\n";
        EXPECT_EQ(LeftBeside(), left);
    }
}

// Where inode numbers do not last and times are kept to a tick, a chart file
// that another program wrote in place since the last save, its size and
// times as they were, is not what that save wrote: the next save's journal
// holds the digest of what it keeps, so that an open after a kill puts that
// file back.
TEST_F(KilledSave, WhereNumbersDoNotLastAKeptFileIsToldByItsOwnBytes) {
    ResetFolder(Joined(oldSet, others));
    FileSeams.InodeNumbers = [](const std::string&, uint64_t inode) { return inode; };
    FileSeams.TimesKeptTo = std::chrono::nanoseconds(int64_t{1} << 62);
    NewProject("p.qdp", "mine");
    ASSERT_TRUE(SaveProjectFile());
    const std::string other(ReadAll(Dir.filePath("pch0.oc2")).size(), 'x');
    {
        QFile chart(Dir.filePath("pch0.oc2"));
        ASSERT_TRUE(chart.open(QIODevice::ReadWrite));
        ASSERT_EQ(chart.write(other.data(), static_cast<qint64>(other.size())), static_cast<qint64>(other.size()));
    }
    NewProject("p.qdp", "next");
    ASSERT_TRUE(EndedAt(SaveStep::Renamed, 1, [] { SaveProjectFile(); }));
    EXPECT_EQ(Open("p.qdp"), "mine");
    ASSERT_EQ(HostRec.Texts.size(), 1u);
    EXPECT_NE(HostRec.Texts[0].find("put back"), std::string::npos) << HostRec.Texts[0];
    EXPECT_EQ(ReadAll(Dir.filePath("pch0.oc2")), other);
    EXPECT_TRUE(LeftBeside().empty());
}

// A save past a journal that cannot be read whose record beside it cannot
// be written fails, changing nothing: else, once that journal could be read,
// an open could put its save back over this one.  What it added beside
// another such journal goes too; once the record can be written, it saves.
TEST_F(KilledSave, ASaveThatCannotRecordItselfBesideAJournalThatCouldNotBeReadChangesNothing) {
    for (const int journals : {1, 2}) {
        ResetFolder(Joined(oldSet, others));
        QStringList unread = {KilledWithJournalUnread()};
        if (journals == 2) {
            NewProject("p.qdp", "second");
            ASSERT_TRUE(EndedAt(SaveStep::Renamed, 1, [] { SaveProjectFile(); }));
            for (const QString& n : QDir(Dir.path()).entryList({"p.qdp.qx*.jnl"}, QDir::Files))
                if (!others.count(n) && !unread.contains(Dir.filePath(n))) unread.append(Dir.filePath(n));
            ASSERT_EQ(unread.size(), 2);
            FileSeams.FailJournalRead = [unread](const std::string& path, int) {
                return unread.contains(QString::fromStdString(path)) ? JournalReadFault{EIO} : JournalReadFault{};
            };
        }
        Open("p.qdp");
        // (The journals are recorded beside in the order of their names: the later one's record is blocked.)
        std::sort(unread.begin(), unread.end(), [](const QString& a, const QString& b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
        const QString blocked = checkedfile::LaterSavesRecordOf(unread.back());
        ASSERT_TRUE(QDir().mkdir(blocked)) << journals;
        const Files before = FolderContents(Dir.path());
        NewProject("p.qdp", "mine");
        HostRec.Clear();
        EXPECT_FALSE(SaveProjectFile()) << journals;
        ASSERT_EQ(HostRec.Texts.size(), 1u) << journals;
        EXPECT_EQ(HostRec.Texts[0], "The project could not be saved to " + PathIn("p.qdp") + ": its record beside " +
                                        NameOf(unread.back()) +
                                        ", the record of an interrupted save that an open must not put back over "
                                        "this one, could not be written (Is a directory). The project file and its "
                                        "chart files on disk were left as they were.")
            << journals;
        Files now = FolderContents(Dir.path());
        if (journals == 2) {  // the other record holds no line: never written, or cut back
            const QString other = checkedfile::LaterSavesRecordOf(unread.front());
            EXPECT_EQ(ReadAll(other), "") << journals;
            now.erase(QFileInfo(other).fileName());
        }
        EXPECT_EQ(now, before) << journals;
        ASSERT_TRUE(QDir().rmdir(blocked));
        HostRec.Clear();
        EXPECT_TRUE(SaveProjectFile()) << journals;
        EXPECT_EQ(HostRec.Texts, std::vector<std::string>{}) << journals;
        for (const QString& j : unread)
            EXPECT_EQ(ReadAll(checkedfile::LaterSavesRecordOf(j)), "pch0.oc2\npch1.oc2\np.qdp\n") << journals;
        FileSeams = {};
    }
}

// A journal that could not be read, whose save left a mix that the user then
// saved as it is (the open said saving keeps it), readable again: the next
// open never puts that save's kept files back over the files saved since,
// nor a part of them, though their bytes are versions of that save; it
// leaves them as they are, says which were written after that save, and
// gives no copy that would undo them; the next save clears that save.  So
// also in a copy of the folder that keeps times (cp -a), where no file is
// the one a save made any more; and where the times cannot tell (a copy
// that did not keep them, FAT), by the record that the save made meanwhile
// left beside that journal.
TEST_F(KilledSave, AJournalReadableAgainNeverUndoesTheSaveMadeMeanwhile) {
    QTemporaryDir copies;
    enum class Then {
        Here,
        CopiedKeepingTimes,   // cp -a once the mix was saved: no file is the one a save made
        CopiedWithoutTimes,   // cp -r: every file's time is the copy's
        AsOnFat,              // inode numbers that do not last, times that tell nothing
        AsOnFatWithoutLocks,  // ... and a file system that cannot lock, since the save made meanwhile
    };
    struct Case {
        const char* what;
        int renamed;  // of the save whose journal could not be read
        Then then;
        std::string since;  // what the message names as written after that save
        std::vector<std::string> lines;
    };
    const std::vector<std::string> oneReplaced = {"p.qdp: the version from before that save.",
                                                  "pch0.oc2: the version that save wrote.",
                                                  "pch1.oc2: not there, as before that save."};
    const std::vector<std::string> twoReplaced = {"p.qdp: the version from before that save.",
                                                  "pch0.oc2: the version that save wrote.",
                                                  "pch1.oc2: the version that save wrote."};
    const Case cases[] = {
        {"a chart file replaced, then the mix saved", 1, Then::Here, "p.qdp and pch0.oc2 were", oneReplaced},
        {"two chart files replaced, then the mix saved (the second chart not in it)", 2, Then::Here,
         "p.qdp and pch0.oc2 were", twoReplaced},
        {"a chart file replaced, the mix saved a minute later, then the folder copied", 1, Then::CopiedKeepingTimes,
         "p.qdp and pch0.oc2 were", oneReplaced},
        {"a chart file replaced, the mix saved, then the folder copied without its times", 1, Then::CopiedWithoutTimes,
         "p.qdp and pch0.oc2 were", oneReplaced},
        {"two chart files replaced, then the mix saved, on a file system whose times tell nothing", 2, Then::AsOnFat,
         "p.qdp and pch0.oc2 were", twoReplaced},
        {"a chart file replaced, then the mix saved, on a file system whose times tell nothing and that cannot lock", 1,
         Then::AsOnFatWithoutLocks, "p.qdp and pch0.oc2 were", oneReplaced},
    };
    for (const Case& c : cases) {
        ResetFolder(Joined(oldSet, others));
        for (const auto& [name, bytes] : oldSet) DataTimeFromNow(Dir.filePath(name), -60);
        KilledWithJournalUnread(c.renamed);
        EXPECT_EQ(Open("p.qdp"), "old") << c.what;
        ASSERT_EQ(HostRec.Texts.size(), 1u) << c.what;
        EXPECT_NE(HostRec.Texts[0].find("Saving the project now keeps its files as they are"), std::string::npos)
            << HostRec.Texts[0];
        // Saved as it was opened: the old project file, the chart file that save wrote.
        OldProject();
        Windows.OnSaveCharts = [] {
            PFile.SaveFiles->Add(ChartFilePath("pch0.oc2")).Write("chart a new", 11);
            Eng.ChartInfoList[0].ChartFileName = "pch0.oc2";
        };
        const bool asOnFat = c.then == Then::AsOnFat || c.then == Then::AsOnFatWithoutLocks;
        if (c.then == Then::AsOnFatWithoutLocks) FileSeams.Locks = LocksAre::Failing;
        ASSERT_TRUE(SaveProjectFile()) << c.what;
        // (As a user saves, a while after the open: the clock that stamps files ticks a few milliseconds at a time.)
        if (!asOnFat)
            for (const char* name : {"p.qdp", "pch0.oc2"}) DataTimeFromNow(Dir.filePath(name), 60);
        QString folder = Dir.path();
        if (c.then == Then::CopiedKeepingTimes || c.then == Then::CopiedWithoutTimes) {
            folder = copies.path() + "/" + QString::number(&c - cases);
            const QString how = c.then == Then::CopiedKeepingTimes ? "-a" : "-r";
            ASSERT_EQ(QProcess::execute("cp", {how, Dir.path(), folder}), 0) << c.what;
        }
        const Files saved = FolderContents(folder);
        ASSERT_EQ(saved.at("p.qdp"), oldSet.at("p.qdp")) << c.what;
        ASSERT_EQ(saved.at("pch0.oc2"), newSet.at("pch0.oc2")) << c.what;
        FileSeams = {};
        if (asOnFat) FileSeams.InodeNumbers = [](const std::string&, uint64_t inode) { return inode; };
        if (c.then == Then::AsOnFatWithoutLocks) FileSeams.Locks = LocksAre::Failing;
        EXPECT_EQ(OpenAt(folder + "/p.qdp"), "old") << c.what;
        EXPECT_EQ(FolderContents(folder), saved) << c.what;
        ASSERT_EQ(HostRec.Texts.size(), 1u) << c.what;
        const std::string& told = HostRec.Texts[0];
        EXPECT_NE(told.find("because " + c.since +
                            " written after that save, which putting it back would undo. "
                            "Nothing was changed or removed."),
                  std::string::npos)
            << c.what << "\n"
            << told;
        std::string lines;
        for (const std::string& l : c.lines) lines += "\r\n" + l;
        EXPECT_NE(told.find(lines + "\r\n\r\nSaving the project now keeps this mix.\r\n\r\nThe files "),
                  std::string::npos)
            << c.what << "\n"
            << told;
        EXPECT_NE(told.find("are removed when this project is next saved."), std::string::npos) << told;
        if (c.then == Then::Here || asOnFat) ExpectTheNextSaveEndsIt(c.what);
    }
}

// A save made while a journal could not be read, killed once its file was
// in place (before it recorded itself beside that journal): the open that
// finds it complete records it there as its commit would have, so that the
// journal, readable again, never puts its save back over it, where the times
// tell nothing either.  Where that record cannot be written, the open says
// so and asks for a save, which records it.
TEST_F(KilledSave, ASaveAnOpenCompletesIsRecordedBesideAJournalThatCouldNotBeRead) {
    for (const bool blocked : {false, true}) {
        ResetFolder(Joined(oldSet, others));
        const QString journal = KilledWithJournalUnread();
        EXPECT_EQ(Open("p.qdp"), "old") << blocked;
        // The project file saved as that save wrote it, the chart files left as they are.
        NewProject("p.qdp");
        Windows.OnSaveCharts = [] {
            Eng.ChartInfoList[0].ChartFileName = "pch0.oc2";
            Eng.ChartInfoList[1].ChartFileName = "pch1.oc2";
            Eng.MdiWinInfo.NextChartFileNo = 2;
        };
        ASSERT_TRUE(EndedAt(SaveStep::Renamed, 1, [] { SaveProjectFile(); })) << blocked;
        ASSERT_EQ(FolderContents(Dir.path()).at("p.qdp"), newSet.at("p.qdp")) << blocked;
        const QString record = checkedfile::LaterSavesRecordOf(journal);
        ASSERT_FALSE(QFileInfo::exists(record)) << blocked;
        if (blocked) {
            ASSERT_TRUE(QDir().mkdir(record));
        }
        EXPECT_EQ(Open("p.qdp"), "new") << blocked;
        ASSERT_EQ(HostRec.Texts.size(), 1u) << blocked;
        const std::string completed = "The last save of the project " + PathIn("p.qdp") +
                                      " was interrupted, but it had put all of its files in place: it was completed.";
        // (After what it says of the journal it cannot read.)
        const std::string& told = HostRec.Texts[0];
        if (!blocked) {
            EXPECT_TRUE(told.ends_with("\r\n" + completed + "\r\n")) << told;
            EXPECT_EQ(ReadAll(record), "p.qdp\n");
        } else {
            EXPECT_TRUE(told.ends_with("\r\n" + completed + " But its record beside " + NameOf(journal) +
                                       ", the record of an interrupted save that an open must not put back over "
                                       "this one, could not be written (Is a directory): please save the project " +
                                       PathIn("p.qdp") +
                                       " again, or an open may yet put that interrupted save back over the files of "
                                       "this one.\r\n"))
                << told;
            // As asked: the save records itself there.
            ASSERT_TRUE(QDir().rmdir(record));
            NewProject("p.qdp", "mine");
            ASSERT_TRUE(SaveProjectFile());
            EXPECT_EQ(ReadAll(record), "pch0.oc2\npch1.oc2\np.qdp\n");
        }
        const Files saved = FolderContents(Dir.path());
        FileSeams = {};
        FileSeams.InodeNumbers = [](const std::string&, uint64_t inode) { return inode; };
        EXPECT_EQ(Open("p.qdp"), blocked ? "mine" : "new") << blocked;
        EXPECT_EQ(FolderContents(Dir.path()), saved) << blocked;
        ASSERT_EQ(HostRec.Texts.size(), 1u) << blocked;
        // (Blocked: the save asked for wrote other bytes than either version of that save's.)
        EXPECT_NE(HostRec.Texts[0].find(blocked ? "p.qdp, pch0.oc2 and pch1.oc2 cannot be told to be either"
                                                : "because p.qdp was written after that save, which putting it back "
                                                  "would undo. Nothing was changed or removed."),
                  std::string::npos)
            << HostRec.Texts[0];
        EXPECT_NE(HostRec.Texts[0].find("Nothing was changed or removed."), std::string::npos) << HostRec.Texts[0];
        ExpectTheNextSaveEndsIt(blocked ? "recorded by the save asked for" : "the journal readable again");
        FileSeams = {};
    }
}

// A later save's record beside a journal is outside input: a line counts
// only whole, as a path in the folder that names a file of that journal's
// save; anything else under its name is never waited on nor followed, and
// changes nothing of what the open does or says.  The record goes with its
// journal, where it is a regular file.
TEST_F(KilledSave, ALaterSavesRecordCountsOnlyWholeLinesThatNameItsSavesFiles) {
    QTemporaryDir beside;
    const QString elsewhere = QDir(beside.path()).filePath("record");
    WriteAll(elsewhere, "pch0.oc2\np.qdp\n");
    enum class Kind { Text, Pipe, Link };
    struct Case {
        const char* what;
        Kind kind;
        QByteArray text;
        bool counts;  // the save is left as it is, pch0.oc2 named as written after it
    };
    const QByteArray absolute = QFile::encodeName(Dir.filePath("pch0.oc2"));
    const Case cases[] = {
        {"garbage", Kind::Text, QByteArray("\xff\xfe garbage\x01\n\n\t\n"), false},
        {"a NUL", Kind::Text, QByteArray("pch0.oc2\0\n", 10), false},
        {"paths elsewhere", Kind::Text, "../pch0.oc2\n./pch0.oc2\n" + absolute + "\n", false},
        {"a line cut short", Kind::Text, "pch0.oc2", false},
        {"a named pipe", Kind::Pipe, {}, false},
        {"a link to a record elsewhere", Kind::Link, {}, false},
        {"a whole line", Kind::Text, "pch0.oc2\n", true},
    };
    const auto killed = [&] {
        ResetFolder(Joined(oldSet, others));
        NewProject("p.qdp");
        EXPECT_TRUE(EndedAt(SaveStep::Renamed, 1, [] { SaveProjectFile(); }));
        return checkedfile::LaterSavesRecordOf(SaveFileOf("p.qdp", "jnl"));
    };
    killed();
    ASSERT_EQ(Open("p.qdp"), "old");
    const std::vector<std::string> putBack = HostRec.Texts;
    ASSERT_EQ(putBack.size(), 1u);
    const auto namesNow = [&] {
        QStringList names =
            QDir(Dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        names.sort();
        return names;
    };
    const QStringList names = namesNow();
    for (const Case& c : cases) {
        const QString record = killed();
        const QByteArray native = QFile::encodeName(record);
        if (c.kind == Kind::Text) WriteAll(record, c.text.toStdString());
        if (c.kind == Kind::Pipe) {
            ASSERT_EQ(::mkfifo(native.constData(), 0600), 0) << c.what;
        } else if (c.kind == Kind::Link) {
            ASSERT_EQ(::symlink(QFile::encodeName(elsewhere).constData(), native.constData()), 0) << c.what;
        }
        EXPECT_EQ(Open("p.qdp"), "old") << c.what;
        ASSERT_EQ(HostRec.Texts.size(), 1u) << c.what;
        if (c.counts) {
            EXPECT_NE(HostRec.Texts[0].find("because pch0.oc2 was written after that save, which putting it back "
                                            "would undo. Nothing was changed or removed."),
                      std::string::npos)
                << HostRec.Texts[0];
            ExpectTheNextSaveEndsIt(c.what);
            continue;
        }
        EXPECT_EQ(HostRec.Texts, putBack) << c.what;
        QStringList expected = names;
        if (c.kind != Kind::Text) expected.append(QFileInfo(record).fileName());
        expected.sort();
        EXPECT_EQ(namesNow(), expected) << c.what << ": only a record that is a regular file goes with its journal";
        ::unlink(native.constData());
    }
    EXPECT_EQ(ReadAll(elsewhere), "pch0.oc2\np.qdp\n");
    // One whose journal is gone (a kill between the two removals) goes with the next save; what else stands
    // under such a name stays.
    const QString tag = checkedfile::OwnerTag("p.qdp");
    const QString orphan = Dir.filePath("p.qdp" + checkedfile::SaveSuffix(tag, "00000001") + ".end");
    const QString pipe = Dir.filePath("p.qdp" + checkedfile::SaveSuffix(tag, "00000002") + ".end");
    WriteAll(orphan, "p.qdp\n");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    NewProject("p.qdp", "mine");
    ASSERT_TRUE(SaveProjectFile());
    EXPECT_FALSE(QFileInfo::exists(orphan));
    EXPECT_TRUE(QFileInfo(pipe).exists());
}

// In a folder this user may enter and write but not read, whether a save
// was interrupted cannot be told: the open says so, and no save relies on a
// listing it did not get (a save killed there left a mix, which no save
// writes over untold).
TEST_F(KilledSave, AFolderThatCannotBeListedIsSaidSoAndNotSavedIn) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to stand for a user who may not read the folder";
    ResetFolder(Joined(oldSet, others));
    NewProject("p.qdp");
    ASSERT_TRUE(EndedAt(SaveStep::Renamed, 1, [] { SaveProjectFile(); }));
    for (const QString& name : QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden))
        ASSERT_EQ(::chmod(QFile::encodeName(Dir.filePath(name)).constData(), 0666), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(Dir.path()).constData(), 0333), 0);
    const Files before = FolderContents(Dir.path());
    const std::string out = AsUser({4343, 4343, {}}, [&] { return OpenThenSaveTold(); });
    ::chmod(QFile::encodeName(Dir.path()).constData(), 0700);
    EXPECT_NE(out.find("The files in " + Dir.path().toStdString() +
                       " cannot be listed (Permission denied), so whether the last save of the project " +
                       PathIn("p.qdp") + " was interrupted, and left its files a mix of two saves, cannot be told"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("not saved\n"), std::string::npos) << out;
    EXPECT_NE(out.find("the files of its folder cannot be listed (Permission denied)"), std::string::npos) << out;
    EXPECT_EQ(FolderContents(Dir.path()), before);
}

// Two interrupted saves are settled in the order they happened: a later
// save whose journal is complete is put right first (put back to the files
// it found, or completed), and a later save that put every file in place
// ends an earlier one whatever state the earlier journal is in (cut short
// after its links, emptied by a power cut, or complete with no file in
// place yet), as its commit would have.
// No message calls a whole set damaged, untold or of two saves, nor says
// the earlier save left its files as they were before it.
TEST_F(KilledSave, ALaterWholeSaveEndsAnEarlierInterruptedOneInEveryOrder) {
    struct Case {
        const char* what;
        SaveStep earlierAt;  // where the earlier save was killed: after its links, or once its journal was complete
        bool emptied;        // the earlier journal holds no byte (a power cut)
        SaveStep at;         // where the later save was killed
        int nth;
        bool endsNew;
    };
    const Case cases[] = {
        {"cut short, the later one after 1 rename", SaveStep::Kept, false, SaveStep::Renamed, 1, false},
        {"cut short, the later one after 2 renames", SaveStep::Kept, false, SaveStep::Renamed, 2, false},
        {"cut short, the later one after 3 renames", SaveStep::Kept, false, SaveStep::Renamed, 3, true},
        {"cut short, the later one after its commit", SaveStep::Kept, false, SaveStep::Committed, 1, true},
        {"emptied, the later one after 3 renames", SaveStep::Kept, true, SaveStep::Renamed, 3, true},
        {"emptied, the later one after its commit", SaveStep::Kept, true, SaveStep::Committed, 1, true},
        {"complete, none in place, the later one after 3 renames", SaveStep::Journaled, false, SaveStep::Renamed, 3,
         true},
        {"complete, none in place, the later one after its commit", SaveStep::Journaled, false, SaveStep::Committed, 1,
         true},
    };
    for (const Case& c : cases) {
        ResetFolder(Joined(oldSet, others));
        NewProject("p.qdp", "earlier");
        ASSERT_TRUE(EndedAt(c.earlierAt, 1, [] { SaveProjectFile(); })) << c.what;
        if (c.emptied) WriteAll(SaveFileOf("p.qdp", "jnl"), "");
        NewProject("p.qdp");  // a copy that opened the project before
        ASSERT_TRUE(EndedAt(c.at, c.nth, [] { SaveProjectFile(); })) << c.what;
        for (int open = 0; open < 2; ++open) {
            EXPECT_EQ(Open("p.qdp"), c.endsNew ? "new" : "old") << c.what;
            std::string texts;
            for (const std::string& t : HostRec.Texts) texts += t;
            for (const char* untrue : {"damaged", "cannot be told", "may be of two saves", "the version from before",
                                       "Nothing was changed or removed"})
                EXPECT_EQ(texts.find(untrue), std::string::npos) << c.what << ": " << untrue << "\n" << texts;
            if (c.endsNew) {
                EXPECT_EQ(texts.find("had not replaced any of its files"), std::string::npos) << c.what << "\n"
                                                                                             << texts;
            }
            EXPECT_EQ(FolderContents(Dir.path()), Joined(c.endsNew ? newSet : oldSet, others)) << c.what;
        }
        EXPECT_TRUE(HostRec.Texts.empty()) << c.what;  // the second open has nothing to tell
    }
}

// Two interruptions chained: a save cut short after its links, then a later
// save that put every file in place and was killed while its commit cleared
// what the earlier one left (after 1, 2 ... of its removals).  The later
// save's kept files show it found what the earlier one found, and ended it:
// the open ends the earlier one too, without a word, whatever of its files
// are gone.
TEST_F(KilledSave, ASaveKilledWhileItClearsAnEarlierOneEndsItAtTheNextOpen) {
    for (int removed = 1; removed <= 4; ++removed) {
        ResetFolder(Joined(oldSet, others));
        NewProject("p.qdp", "earlier");
        ASSERT_TRUE(EndedAt(SaveStep::Kept, 1, [] { SaveProjectFile(); })) << removed;
        const QString earlier = SaveFileOf("p.qdp", "jnl");
        NewProject("p.qdp");
        const pid_t pid = ::fork();
        if (pid == 0) {
            int seen = 0;
            bool committed = false;
            FileSeams.AtStep = [&](SaveStep step, const std::string&) { committed = committed || step == SaveStep::Committed; };
            FileSeams.OnCall = [&](FileCall call, const std::string&) {
                if (committed && call == FileCall::Remove && ++seen == removed) ::_exit(0);
            };
            SaveProjectFile();
            ::_exit(3);
        }
        int status = 0;
        ASSERT_TRUE(pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << removed;
        if (!QFileInfo::exists(earlier)) continue;  // its journal went already: nothing of it is owed
        EXPECT_EQ(Open("p.qdp"), "new") << removed;
        EXPECT_TRUE(HostRec.Texts.empty()) << removed << "\n" << (HostRec.Texts.empty() ? "" : HostRec.Texts[0]);
        EXPECT_EQ(FolderContents(Dir.path()), Joined(newSet, others)) << removed;
    }
}

}  // namespace
}  // namespace quendrix::test
