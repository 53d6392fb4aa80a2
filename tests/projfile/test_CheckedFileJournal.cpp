// The save's journal: what each of its formats is read as (a journal cut
// short, complete, of a later version, damaged), the commit's steps one by
// one, and the order of the system calls that make a save durable.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <csignal>
#include <string>
#include <vector>

#include "FileTestSupport.h"
#include "QxCheckedFile.h"
#include "QxCheckedFileJournal.h"
#include "QxCheckedFileNames.h"
#include "QxCheckedFileRecovery.h"
#include "QxCheckedFileSeams.h"

namespace quendrix::test {
namespace {

using namespace checkedfile;
using State = JournalRead::State;

TEST(CheckedFileJournal, EachFormatIsReadAsWhatItIsAndALaterOneIsToldByItsNumber) {
    const QTemporaryDir dir;
    const QString tag = OwnerTag("p.qdp"), save = SaveSuffix(tag, "0000abcd");
    const QString journal = dir.filePath("p.qdp" + save + ".jnl");
    const QByteArray temp = ("p.qdp" + save + ".tmp").toUtf8(), kept = ("p.qdp" + save + ".old").toUtf8();
    const QByteArray digest(64, 'a');
    // The one file's fields in formats 2 to 4: target, temporary and kept file, the new file's device, inode,
    // size and digest, the old one's size and digest.
    const QByteArray fields = "p.qdp\t" + temp + '\t' + kept + "\t1\t2\t3\t" + digest + "\t4\t" + digest;
    const QByteArray made = "tmp\t" + temp + "\nold\t" + kept + '\n';
    const QByteArray v4 = "Quendrix save journal 4 sha256\n";
    const QByteArray v5 = "Quendrix save journal 5 sha256\nby\tm\tb\tpid%3A%5B1%5D\t7\t8\thost\t9\n";
    // The same files under another save's number.
    const QByteArray other = SaveSuffix(tag, "0badf00d").toUtf8();
    const QByteArray othersFields = QByteArray(fields).replace(save.toUtf8(), other);
    struct Case {
        const char* what;
        QByteArray text;
        State is;
        int format;
        size_t entries, made, named;
    };
    const Case cases[] = {
        {"format 4", EndedJournal(v4 + made + "file\t" + fields + '\n'), State::Complete, 4, 1, 0, 0},
        {"format 3", EndedJournal("Quendrix save journal 3 sha256\n" + fields + '\n'), State::Complete, 3, 1, 0, 0},
        {"format 2", EndedJournal("Quendrix save journal 2\n" + fields + '\n'), State::Complete, 2, 1, 0, 0},
        {"format 1", EndedJournal("Quendrix save journal 1\np.qdp\t" + temp + '\t' + kept + "\t1\t2\t3\n"),
         State::Complete, 1, 1, 0, 0},
        {"format 4 cut short", v4 + made, State::CutShort, 4, 0, 2, 0},
        {"format 4 cut short in a line", v4 + made + "file\tp.q", State::CutShort, 4, 0, 2, 0},
        // Every path a journal names is one its save would write, or nothing of it is acted on.
        {"format 4 cut short, a made file not named after one", v4 + "tmp\tnotes.txt\n" + made, State::Damaged, 4, 0,
         0, 2},
        {"format 5 cut short, a NUL in a made file's name", v5 + made + "tmp\tp.qdp%00" + save.toUtf8() + ".tmp\n",
         State::Damaged, 5, 0, 0, 2},
        {"format 5 cut short, a NUL before another file's name",
         v5 + made + "tmp\tnotes.txt%00" + save.toUtf8() + ".tmp\n", State::Damaged, 5, 0, 0, 2},
        {"format 5 cut short, a raw NUL", v5 + made + QByteArray("tmp\tp.qdp\0", 10) + save.toUtf8() + ".tmp\n",
         State::Damaged, 5, 0, 0, 2},
        {"format 5 cut short, a control byte", v5 + made + "tmp\tp.qdp%01" + save.toUtf8() + ".tmp\n", State::Damaged,
         5, 0, 0, 2},
        {"format 5 cut short, bytes that are not UTF-8", v5 + made + "tmp\tp.qdp%FF" + save.toUtf8() + ".tmp\n",
         State::Damaged, 5, 0, 0, 2},
        {"format 5 cut short, an absolute path", v5 + made + "tmp\t/tmp/p.qdp" + save.toUtf8() + ".tmp\n",
         State::Damaged, 5, 0, 0, 2},
        {"format 5, a target up and back down", EndedJournal(v5 + made + "file\tsub/../" + fields + '\n'),
         State::Damaged, 5, 0, 0, 2},
        {"format 5, a NUL in a target", EndedJournal(v5 + made + "file\tp.qdp%00x" + fields.mid(5) + '\n'),
         State::Damaged, 5, 0, 0, 2},
        // A claim is its three lines alone.
        {"a claim", v5 + "claim\n", State::CutShort, 5, 0, 0, 0},
        {"a claim line among a save's lines", v5 + "claim\n" + made, State::CutShort, 5, 0, 2, 0},
        {"empty", "", State::CutShort, 0, 0, 0, 0},
        {"its checksum wrong", EndedJournal(v4 + made + "file\t" + fields + '\n').replace("file", "fike"),
         State::CutShort, 4, 0, 2, 0},
        {"format 5", EndedJournal(v5 + made + "file\t" + fields + '\n'), State::Complete, 5, 1, 0, 0},
        {"format 5 cut short", v5 + made, State::CutShort, 5, 0, 2, 0},
        {"format 5 without the line of its writer",
         EndedJournal("Quendrix save journal 5 sha256\n" + made + "file\t" + fields + '\n'), State::Damaged, 5, 0, 0, 3},
        {"format 6", EndedJournal("Quendrix save journal 6 sha256\n" + made + "file\t" + fields + '\n'), State::Later,
         6, 0, 0, 3},
        {"format 10 (10 > 4 as a number)",
         EndedJournal("Quendrix save journal 10 blake9\nchunk\t7\n" + made + "file\t" + fields + "\tmore\n"),
         State::Later, 10, 0, 0, 3},
        {"format 4, a digest that does not parse",
         EndedJournal(v4 + made + "file\t" + QByteArray(fields).replace(digest, "zz") + '\n'), State::Damaged, 4, 0, 0,
         3},
        {"format 4, a line of no kind it knows", EndedJournal(v4 + "chunk\t7\nfile\t" + fields + '\n'), State::Damaged,
         4, 0, 0, 1},
        {"format 3, its temporary file not named after its target",
         EndedJournal("Quendrix save journal 3 sha256\n" + QByteArray(fields).replace(temp, "x.tmp") + '\n'),
         State::Damaged, 3, 0, 0, 1},
        {"no format", EndedJournal("Quendrix save journal four\n" + fields + '\n'), State::Damaged, 0, 0, 0, 1},
        // (Another save's files are named too, for the user to be told of them, never acted on.)
        {"format 4, a file line naming another save's files", EndedJournal(v4 + made + "file\t" + othersFields + '\n'),
         State::Damaged, 4, 0, 0, 3},
        {"format 4, a made line naming another save's file",
         EndedJournal(v4 + "tmp\tp.qdp" + other + ".tmp\n" + made + "file\t" + fields + '\n'), State::Damaged, 4, 0, 0,
         4},
        {"format 4 cut short, a made line naming another save's file", v4 + made + "old\tp.qdp" + other + ".old\n",
         State::Damaged, 4, 0, 0, 3},
        {"format 3, another save's number (not kept by formats 1 to 3)",
         EndedJournal("Quendrix save journal 3 sha256\n" + othersFields + '\n'), State::Complete, 3, 1, 0, 0},
        {"not a journal", EndedJournal("some text\n"), State::Damaged, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const JournalRead r = ReadJournal(c.text, journal, tag);
        EXPECT_EQ(r.Is, c.is) << c.what;
        EXPECT_EQ(r.Format, c.format) << c.what;
        EXPECT_EQ(r.Entries.size(), c.entries) << c.what;
        EXPECT_EQ(static_cast<size_t>(r.Made.size()), c.made) << c.what;
        EXPECT_EQ(r.Named.size(), c.named) << c.what;
        // Format 5 names its writer (where its line is there).
        EXPECT_EQ(r.WriterKnown, c.format == 5 && c.text.contains("\nby\t")) << c.what;
        if (r.WriterKnown) {
            EXPECT_EQ(r.Writer, (SaveWriter{"m", "b", "pid:[1]", 7, 8, "host", 9})) << c.what;
        }
        // (the files of a journal of formats 1 to 3 carry any number)
        const QByteArray number = c.text.contains(other) ? other : save.toUtf8();
        for (const JournalEntry& e : r.Entries) {
            EXPECT_EQ(e.Target, QDir::cleanPath(dir.filePath("p.qdp"))) << c.what;
            EXPECT_EQ(e.Temp, QDir::cleanPath(dir.filePath(QByteArray(temp).replace(save.toUtf8(), number)))) << c.what;
            EXPECT_EQ(e.Kept, QDir::cleanPath(dir.filePath(QByteArray(kept).replace(save.toUtf8(), number)))) << c.what;
        }
        // A journal not read whole still names its files, where its lines do (one entry a line), only
        // names a save of its project could write; one cut short the files it made.
        const auto isOne = [&](const QString& path, const QByteArray& name) {
            return path.isEmpty() || path == QDir::cleanPath(dir.filePath(name)) ||
                   path == QDir::cleanPath(dir.filePath(QByteArray(name).replace(save.toUtf8(), other)));
        };
        for (const std::vector<JournalEntry>* named : {&r.Named, &r.Made})
            for (const JournalEntry& e : *named) {
                EXPECT_EQ(e.Target, QDir::cleanPath(dir.filePath("p.qdp"))) << c.what;
                EXPECT_TRUE(isOne(e.Temp, temp)) << c.what;
                EXPECT_TRUE(isOne(e.Kept, kept)) << c.what;
            }
        EXPECT_EQ(r.Claim, QByteArray(c.what) == "a claim") << c.what;
    }
}

// A read of the journal that fails (a device error) or ends early is read
// again; one that still cannot be read whole is told as unread, never taken
// for a journal cut short.
// Whether the copy that wrote a journal still runs is known on its own
// computer, in its run, only: there by its process (a later process of the
// same id is another); else unknown (another run of a computer of the same
// identity may be a copy of its disk's image, running now).
TEST(CheckedFileJournal, AJournalsWriterIsKnownToRunOnlyOnItsOwnComputer) {
    const SaveWriter me = ThisWriter();
    ASSERT_FALSE(me.Machine.empty());
    ASSERT_GT(me.Started, 0);
    const pid_t ended = ::fork();
    if (ended == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
    auto with = [&](auto change) {
        SaveWriter w = me;
        change(w);
        return w;
    };
    const struct {
        const char* what;
        SaveWriter writer;
        WriterIs is;
    } cases[] = {
        {"this copy", me, WriterIs::Running},
        {"a process that ended", with([&](SaveWriter& w) { w.Process = ended; }), WriterIs::Ended},
        {"a later process of its id", with([](SaveWriter& w) { ++w.Started; }), WriterIs::Ended},
        {"another run of the computer", with([](SaveWriter& w) { w.Boot = "an earlier run"; }), WriterIs::Unknown},
        {"another container", with([](SaveWriter& w) { w.Namespace = "pid:[1]"; }), WriterIs::Unknown},
        {"another computer", with([](SaveWriter& w) { w.Machine = "elsewhere"; }), WriterIs::Unknown},
        {"a computer that does not say", with([](SaveWriter& w) { w.Machine.clear(); }), WriterIs::Unknown},
    };
    for (const auto& c : cases) EXPECT_EQ(StateOf(c.writer), c.is) << c.what;
}

TEST(CheckedFileJournal, AReadThatFailsIsTriedAgainAndNeverTakenForAJournalCutShort) {
    const QTemporaryDir dir;
    const QString tag = OwnerTag("p.qdp");
    const QString journal = dir.filePath("p.qdp" + SaveSuffix(tag, "0000abcd") + ".jnl");
    const QByteArray text = EndedJournal("Quendrix save journal 4 sha256\n");
    WriteAll(journal, text.toStdString());
    struct Case {
        const char* what;
        JournalReadFault fault;
        int failedReads;  // the first reads that fail so
        State is;
        const char* why;
    };
    const Case cases[] = {
        {"one read error", {EIO, -1}, 1, State::Complete, ""},
        {"two short reads", {0, 5}, 2, State::Complete, ""},
        {"every read an error", {EIO, -1}, 99, State::Unread, "Input/output error"},
        {"every read short", {0, 5}, 99, State::Unread, "only 5 of its 54 bytes could be read"},
        {"every read empty", {0, 0}, 99, State::Unread, "only 0 of its 54 bytes could be read"},
    };
    ASSERT_EQ(text.size(), 54);
    for (const Case& c : cases) {
        int reads = 0;
        FileSeams.FailJournalRead = [&](const std::string& path, int attempt) {
            EXPECT_EQ(path, journal.toStdString());
            EXPECT_EQ(attempt, reads++) << c.what;
            return attempt < c.failedReads ? c.fault : JournalReadFault{};
        };
        QFile file(journal);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const JournalRead r = ReadJournalIn(file, tag);
        FileSeams = {};
        EXPECT_EQ(r.Is, c.is) << c.what;
        EXPECT_EQ(r.Why, c.why) << c.what;
    }
}

// Where a list of the folder may lag (NFS), the journals named on the lines
// of the folder's lock file count as listed; what the file holds is outside
// input: a line counts only as the whole name (its end of line too) of a
// journal of a save of a project in the folder, by its tag, that is there as
// a regular file (opened by its name, never followed out of the folder).
// Garbage, a NUL, a line longer than a name, paths, a named pipe or a link
// under a journal's name, another file of a save, a name of no file: nothing.
TEST(CheckedFileJournal, TheLockFileNamesOnlyJournalsThatAreThereInItsFolder) {
    const QTemporaryDir dir, other;
    const QString tag = OwnerTag("p.qdp");
    const auto named = [&](const char* base, const QString& t, const char* id, const char* kind = "jnl") {
        return QString::fromLatin1(base) + SaveSuffix(t, QString::fromLatin1(id)) + '.' + kind;
    };
    const QString there = named("p.qdp", tag, "00000001"), user = named("p.qdp", tag, "00000002"),
                  pipe = named("p.qdp", tag, "00000003"), link = named("p.qdp", tag, "00000004"),
                  outside = named("p.qdp", tag, "00000005"), ofQ = named("q.qdp", OwnerTag("q.qdp"), "00000006"),
                  otherTag = named("p.qdp", OwnerTag("q.qdp"), "00000007"),
                  temp = named("p.qdp", tag, "00000001", "tmp"), none = named("p.qdp", tag, "00000008"),
                  unended = named("p.qdp", tag, "0000000a");
    FileSeams = {};
    FileSeams.Locks = LocksAre::Nfs;
    FileSeams.NameCache = SimulateNameCache(std::chrono::seconds(30));
    ASSERT_TRUE(ListsMayLag(dir.path()));
    WriteAll(dir.filePath(kFolderLockName), "");
    EXPECT_TRUE(SaveFilesIn(dir.path()).empty());  // the list cached without what follows
    for (const QString& f : {there, user, ofQ, otherTag, temp, unended}) WriteAll(dir.filePath(f), "a file");
    WriteAll(other.filePath(outside), "another folder's");
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath(pipe)).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(other.filePath(outside), dir.filePath(link)));
    const auto line = [](const QString& name) { return QFile::encodeName(name) + '\n'; };
    const QByteArray lines = line(there) + line(there) + QFile::encodeName(user) + QByteArray("\0x\n", 3) + line(pipe) +
                             line(link) + "../" + QFile::encodeName(QFileInfo(other.path()).fileName()) + '/' +
                             line(outside) + line(other.filePath(outside)) + "/etc/passwd\n" + line(ofQ) +
                             line(otherTag) + line(temp) + line(none) + QByteArray(300, 'p') +
                             ".jnl\n\xff\xfe\x01 garbage\n\n" + QFile::encodeName(unended);
    WriteAll(dir.filePath(kFolderLockName), lines.toStdString());
    QStringList looked;
    FileSeams.Interrupt = [&](FileCall, const std::string& path) {
        looked.append(QString::fromStdString(path));
        return false;
    };
    QStringList found;
    for (const SaveFileName& n : SaveFilesIn(dir.path())) found.append(n.Name);
    EXPECT_EQ(found, QStringList({there, ofQ}));
    for (const QString& path : looked) EXPECT_FALSE(path.startsWith(other.path())) << path.toStdString();
    EXPECT_EQ(ReadAll(dir.filePath(kFolderLockName)), lines.toStdString()) << "a list never writes the lock file";
    FileSeams = {};
    EXPECT_FALSE(ListsMayLag(dir.path())) << "a disk of this computer";
}

class CommitSteps : public ProjectFileTest {
protected:
    void TearDown() override {
        FileSeams = {};
        ProjectFileTest::TearDown();
    }
    QString In(const QString& name) const { return Dir.filePath(name); }
};

// Each step of the commit alone, and what it leaves on disk and in the journal.
TEST_F(CommitSteps, EachStepLeavesWhatItNames) {
    WriteAll(In("a.qdp"), "old a");
    SaveJournal j;
    ASSERT_EQ(j.Begin(In("a.qdp")), "");
    const auto read = [&] { return ReadJournalAt(j.Path(), j.Tag()); };
    EXPECT_EQ(read().Is, State::CutShort);
    EXPECT_EQ(read().Format, kJournalFormat);

    std::vector<JournalEntry> entries;
    std::vector<std::string> names;
    for (const char* name : {"a.qdp", "b.oc2"}) {
        JournalEntry e;
        e.Target = In(name);
        e.Temp = e.Target + SaveSuffix(j.Tag(), j.Id()) + ".tmp";
        ASSERT_EQ(j.WillMake(e.Temp, "tmp"), "");  // on record before it is made
        WriteAll(e.Temp, std::string("new ") + name);
        e.New = IdentityOf(e.Temp);
        e.NewDigest = DigestOfFile(e.Temp, SaveHash());
        e.Hash = SaveHash();
        entries.push_back(e);
        names.push_back(name);
    }
    ASSERT_EQ(read().Made.size(), 2u);
    for (size_t i = 0; i < 2; ++i) EXPECT_EQ(read().Made[i].Temp, entries[i].Temp);

    // 1. The old file kept under a second name, with what tells it apart.
    size_t failed = 99;
    ASSERT_EQ(j.KeepOldFiles(entries, failed), "");
    EXPECT_EQ(failed, entries.size());
    ASSERT_FALSE(entries[0].Kept.isEmpty());
    EXPECT_TRUE(entries[1].Kept.isEmpty());  // nothing stood there
    EXPECT_EQ(IdentityOf(entries[0].Kept).Inode, IdentityOf(entries[0].Target).Inode);
    EXPECT_EQ(entries[0].OldSize, 5);
    EXPECT_EQ(entries[0].OldDigest, DigestOfFile(In("a.qdp"), SaveHash()));
    EXPECT_EQ(read().Made.size(), 3u);
    EXPECT_EQ(read().Is, State::CutShort);

    // 2. The journal complete: it reads as it was written.
    ASSERT_EQ(j.Write(entries), "");
    const JournalRead written = read();
    ASSERT_EQ(written.Is, State::Complete);
    ASSERT_EQ(written.Entries.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(written.Entries[i].Target, entries[i].Target);
        EXPECT_EQ(written.Entries[i].Temp, entries[i].Temp);
        EXPECT_EQ(written.Entries[i].Kept, entries[i].Kept);
        EXPECT_EQ(written.Entries[i].NewDigest, entries[i].NewDigest);
        EXPECT_EQ(written.Entries[i].OldDigest, entries[i].OldDigest);
    }

    // 3. Durable: nothing on disk moves.
    const auto before = FolderContents(Dir.path());
    ASSERT_EQ(j.MakeDurable(entries), "");
    EXPECT_EQ(FolderContents(Dir.path()), before);

    // 4. In place, stopping at the first that fails.
    FileSeams.FailRename = [](const std::string& path) { return path == "b.oc2" ? EIO : 0; };
    size_t placed = 99;
    EXPECT_EQ(j.PutInPlace(entries, names, placed), "Input/output error");
    EXPECT_EQ(placed, 1u);
    EXPECT_EQ(ReadAll(In("a.qdp")), "new a.qdp");
    FileSeams = {};
    std::vector<JournalEntry> rest(entries.begin() + 1, entries.end());
    ASSERT_EQ(j.PutInPlace(rest, {"b.oc2"}, placed), "");
    EXPECT_EQ(ReadAll(In("b.oc2")), "new b.oc2");

    // 5. The end: the journal goes, the kept file is left to the set.
    j.End(entries);
    EXPECT_FALSE(QFileInfo::exists(j.Path()));
    EXPECT_EQ(ReadAll(entries[0].Kept), "old a");
    QFile::remove(entries[0].Kept);
}

// A save under way writes to its journal as it makes its files: an open that
// looks at the journal while a line goes in still knows it for the file of
// that name, held by a save, and waits for it; it is not taken for one gone.
TEST_F(CommitSteps, AJournalWrittenToWhileAnOpenLooksAtItIsASaveUnderWay) {
    WriteAll(In("p.qdp"), "old p");
    CheckedFileSet set(In("p.qdp").toStdString());  // its journal made and held, as another copy's would be
    ASSERT_TRUE(set.Add(In("p.qdp").toStdString()).Write("new", 3));
    const QStringList journals = QDir(Dir.path()).entryList({"p.qdp.qx*.jnl"});
    ASSERT_EQ(journals.size(), 1);
    const QString journal = In(journals[0]);
    int appended = 0;
    FileSeams.BetweenLooks = [&](const std::string& path) {
        ASSERT_EQ(path, journal.toStdString());
        QFile f(journal);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("tmp\tpch0.oc2" + journals[0].mid(5, 20).toUtf8() + ".tmp\n");
        ++appended;
    };
    FileSeams.JournalWait = std::chrono::milliseconds(30);
    const std::vector<InterruptedSave> saves = RecoverInterruptedSaves(In("p.qdp").toStdString());
    FileSeams = {};
    EXPECT_GE(appended, 1);
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].Result, InterruptedSave::Outcome::Busy);
    set.Discard();
    EXPECT_EQ(FolderContents(Dir.path()), (std::map<QString, std::string>{{"p.qdp", "old p"}}));
}

// A file's name as the trace below shows it: "D/..." in the project's
// folder, "E/..." in the other, a save's suffix as "~".
std::string Shown(const QString& dirD, const QString& dirE, const std::string& path) {
    QString p = QString::fromStdString(path);
    p.replace(QRegularExpression("\\.qx[0-9a-f]{8}-[0-9a-f]{8}"), "~");
    if (p == dirD || p.startsWith(dirD + '/')) p = "D" + p.mid(dirD.size());
    if (p == dirE || p.startsWith(dirE + '/')) p = "E" + p.mid(dirE.size());
    return p.toStdString();
}

// The order that makes a save durable where the system may write its steps
// to the device in any order until a sync: the new files' data and the
// journal's, then the folders that hold their names (the journal's first),
// all before the first rename; after the last rename the folders that
// received one, then the journal removed, then its folder.  One file of the
// set is a link into another folder, where its new file is made.
// Where the file system has no hard links, the old files are kept as copies,
// their data durable before the journal is complete.  On NFS, whose lists
// of a folder may lag, the journal's name goes on a line of the folder's
// lock file, durable, before the first rename; on a disk of this computer
// nothing more is synced.
TEST_F(CommitSteps, TheSyncsComeInTheOrderThatMakesTheSaveDurable) {
    const QTemporaryDir other;
    const QString dirD = QFileInfo(Dir.path()).canonicalFilePath(), dirE = QFileInfo(other.path()).canonicalFilePath();
    ASSERT_TRUE(QFile::link(dirE + "/real.oc2", In("link.oc2")));
    for (const auto& [links, nfs] : {std::pair{true, false}, {false, false}, {true, true}}) {
        FileSeams.Locks = nfs ? LocksAre::Nfs : LocksAre::System;
        WriteAll(In("p.qdp"), "old p");
        WriteAll(dirE + "/real.oc2", "old real");
        std::vector<std::string> calls;
        const char* const callNames[] = {"sync data", "sync folder", "link", "rename", "remove"};
        FileSeams.OnCall = [&](FileCall call, const std::string& path) {
            if (call == FileCall::Lock) return;  // (told too, in no order of durability)
            calls.push_back(std::string(callNames[static_cast<int>(call)]) + " " + Shown(dirD, dirE, path));
        };
        FileSeams.AtStep = [&](SaveStep step, const std::string&) {
            if (step == SaveStep::Committed) calls.push_back("committed");
        };
        if (!links) FileSeams.FailLink = [](const std::string&) { return EPERM; };
        CheckedFileSet set(In("p.qdp").toStdString());
        for (const char* name : {"pch0.oc2", "link.oc2", "p.qdp"}) set.Add(In(name).toStdString()).Write("new", 3);
        ASSERT_TRUE(set.Commit());
        FileSeams = {};
        const std::string keep = links ? "link " : "sync data ";
        std::vector<std::string> expected = {
            // 1. the old files kept
            keep + "E/real.oc2~.old",
            keep + "D/p.qdp~.old",
            // 3. durable: the new files' data, the journal's, then the folders of the journal, the new and the kept files
            "sync data D/pch0.oc2~.tmp",
            "sync data E/real.oc2~.tmp",
            "sync data D/p.qdp~.tmp",
            "sync data D/p.qdp~.jnl",
            "sync folder D",
            "sync folder E",
            // 4. in place
            "rename D/pch0.oc2",
            "rename E/real.oc2",
            "rename D/p.qdp",
            // 5. the end: the folders that received a rename, the journal removed, its folder
            "sync folder D",
            "sync folder E",
            "remove D/p.qdp~.jnl",
            "sync folder D",
            "committed",
            // and then the kept files
            "remove E/real.oc2~.old",
            "remove D/p.qdp~.old",
        };
        if (nfs) expected.insert(expected.begin() + 8, "sync data D/" + std::string(kFolderLockName));
        EXPECT_EQ(calls, expected) << links << nfs;
        EXPECT_EQ(ReadAll(dirE + "/real.oc2"), "new");
        QFile::remove(In("pch0.oc2"));
    }
}

// Without hard links (FAT) every file a save makes still gets its name from
// the journal before it is made: the old files' copies too, written under
// their kept names.  A save killed while the large old project file is
// copied (where the file grows past what the process may write), or later,
// leaves no file that its journal does not name, and the open puts back the
// old set, the copies with the old files' permissions.
TEST_F(CommitSteps, WithoutHardLinksAKilledSaveLeavesOnlyFilesItsJournalNames) {
    const std::map<QString, std::string> before = {{"p.qdp", std::string(size_t{1} << 20, 'p')},
                                                   {"pch0.oc2", "old chart"}};
    struct Case {
        const char* what;
        rlim_t writable;  // the most bytes the saving process may write to one file
        SaveStep at;      // else where it is killed
        int nth;
    };
    const Case cases[] = {
        {"killed while the project file is copied", rlim_t{1} << 18, SaveStep::Committed, 1},
        {"killed once the old files are kept", RLIM_INFINITY, SaveStep::Kept, 1},
        {"killed after the first rename", RLIM_INFINITY, SaveStep::Renamed, 1},
    };
    for (const Case& c : cases) {
        for (const auto& [name, bytes] : before) {
            WriteAll(In(name), bytes);
            ASSERT_EQ(::chmod(QFile::encodeName(In(name)).constData(), 0640), 0);
        }
        const pid_t pid = ::fork();
        if (pid == 0) {
            const rlimit none{0, 0}, limit{c.writable, c.writable};
            ::setrlimit(RLIMIT_CORE, &none);
            ::setrlimit(RLIMIT_FSIZE, &limit);
            int seen = 0;
            FileSeams.AtStep = [&](SaveStep s, const std::string&) {
                if (s == c.at && ++seen == c.nth) ::_exit(0);
            };
            FileSeams.FailLink = [](const std::string&) { return EPERM; };
            CheckedFileSet set(In("p.qdp").toStdString());
            for (const char* name : {"pch0.oc2", "p.qdp"}) set.Add(In(name).toStdString()).Write("new", 3);
            set.Commit();
            ::_exit(3);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(c.writable == RLIM_INFINITY ? WIFEXITED(status) && WEXITSTATUS(status) == 0
                                                : WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ)
            << c.what;
        const QStringList journals = QDir(Dir.path()).entryList({"p.qdp.qx*.jnl"});
        ASSERT_EQ(journals.size(), 1) << c.what;
        const JournalRead read = ReadJournalAt(In(journals[0]), OwnerTag("p.qdp"));
        QStringList named = journals;
        for (const std::vector<JournalEntry>* files : {&read.Made, &read.Entries})
            for (const JournalEntry& e : *files) named << QFileInfo(e.Temp).fileName() << QFileInfo(e.Kept).fileName();
        for (const auto& [name, bytes] : FolderContents(Dir.path()))
            EXPECT_TRUE(before.count(name) || named.contains(name)) << c.what << ": " << name.toStdString();

        const std::vector<InterruptedSave> saves = RecoverInterruptedSaves(In("p.qdp").toStdString());
        ClearInterruptedSaves(saves);
        RemoveSaveLeftovers(In("p.qdp").toStdString(), {In("pch0.oc2").toStdString()}, saves);
        EXPECT_EQ(FolderContents(Dir.path()), before) << c.what;
        for (const auto& [name, bytes] : before) {
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(In(name)).constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0640u) << c.what << ": " << name.toStdString();
        }
    }
}

// A save whose project file is a link into another folder is put back there;
// a journal that names a file neither in its folder nor led to by a link
// in it is none of this program's saves, and that file is never touched
// (here one whose bytes it gives as a new file's, which an undo removes).
TEST_F(CommitSteps, AnUndoTouchesOnlyFilesThatASaveInTheFolderCanHaveMade) {
    const QTemporaryDir other;
    const QString elsewhere = QFileInfo(other.path()).canonicalFilePath();
    WriteAll(elsewhere + "/real.qdp", "old real");
    WriteAll(In("pch0.oc2"), "old chart");
    ASSERT_TRUE(QFile::link(elsewhere + "/real.qdp", In("p.qdp")));
    const pid_t pid = ::fork();
    if (pid == 0) {  // killed after its second rename, the project file's, before a new chart file's
        int renamed = 0;
        FileSeams.AtStep = [&](SaveStep s, const std::string&) {
            if (s == SaveStep::Renamed && ++renamed == 2) ::_exit(0);
        };
        CheckedFileSet set(In("p.qdp").toStdString());
        for (const char* name : {"pch0.oc2", "p.qdp", "pch1.oc2"}) set.Add(In(name).toStdString()).Write("new", 3);
        set.Commit();
        ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(ReadAll(elsewhere + "/real.qdp"), "new");
    std::vector<InterruptedSave> saves = RecoverInterruptedSaves(In("p.qdp").toStdString());
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].Result, InterruptedSave::Outcome::PutBack);
    EXPECT_EQ(ReadAll(elsewhere + "/real.qdp"), "old real");
    EXPECT_EQ(ReadAll(In("pch0.oc2")), "old chart");
    ClearInterruptedSaves(saves);

    // A journal that names a file elsewhere as a file its save made (and
    // the project file, where the link leads).
    WriteAll(elsewhere + "/victim.txt", "victim");
    const QString tag = OwnerTag("p.qdp"), save = SaveSuffix(tag, "0000abcd");
    const QByteArray target = QDir(Dir.path()).relativeFilePath(elsewhere + "/victim.txt").toUtf8();
    const QByteArray real = QDir(Dir.path()).relativeFilePath(elsewhere + "/real.qdp").toUtf8();
    WriteAll(In("p.qdp" + save + ".jnl"),
             EndedJournal("Quendrix save journal 4 sha256\nfile\t" + target + '\t' + target + save.toUtf8() +
                          ".tmp\t-\t1\t2\t6\t" + DigestOfFile(elsewhere + "/victim.txt", HashKind::Sha256) +
                          "\t-\t-\nfile\t" + real + '\t' + real + save.toUtf8() + ".tmp\t-\t1\t2\t3\t" +
                          QByteArray(64, 'a') + "\t-\t-\n")
                 .toStdString());
    saves = RecoverInterruptedSaves(In("p.qdp").toStdString());
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].Result, InterruptedSave::Outcome::Untouched);
    EXPECT_EQ(saves[0].JournalIs, InterruptedSave::Record::Damaged);
    EXPECT_EQ(ReadAll(elsewhere + "/victim.txt"), "victim");
    // The project file named once, where its files are made.
    ASSERT_EQ(saves[0].Files.size(), 1u);
    EXPECT_EQ(saves[0].Files[0].Path, (elsewhere + "/real.qdp").toStdString());
    EXPECT_TRUE(saves[0].Files[0].IsOwner);
    QFile::remove(In("p.qdp" + save + ".jnl"));
}

// A FUSE file system over an image file of this computer (a FAT image
// through fusefat) is written only from here: its locks are this
// computer's, so a journal that a save left as it made it (before it named
// its writer) is put right as on a disk, never taken for another
// computer's save under way (which would keep every save there out).
TEST_F(CommitSteps, AFuseFileSystemOverAnImageOfThisComputerIsPutRightAsADisk) {
    const QString mount = In("fat");
    const FatImageMount fat(In("fat.img"), mount);
    if (!fat.Unavailable().empty()) GTEST_SKIP() << fat.Unavailable();
    const QString p = mount + "/p.qdp";
    EXPECT_EQ(LocalLocksWhy(mount), "");
    WriteAll(p, "old p");
    WriteAll(mount + "/pch0.oc2", "old chart");
    const QString journal = p + SaveSuffix(OwnerTag("p.qdp"), "00c0ffee") + ".jnl";
    WriteAll(journal, "");
    const std::vector<InterruptedSave> saves = RecoverInterruptedSaves(p.toStdString());
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].Result, InterruptedSave::Outcome::PutBack);
    EXPECT_FALSE(saves[0].Complete);
    ClearInterruptedSaves(saves);
    EXPECT_FALSE(QFileInfo::exists(journal));
    {
        CheckedFileSet set(p.toStdString());
        for (const char* name : {"/pch0.oc2", "/p.qdp"}) set.Add((mount + name).toStdString()).Write("new", 3);
        EXPECT_TRUE(set.Commit()) << set.Error();
    }
    EXPECT_EQ(ReadAll(p), "new");
}

}  // namespace
}  // namespace quendrix::test
