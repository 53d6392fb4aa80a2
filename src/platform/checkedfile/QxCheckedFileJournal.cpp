#include "QxCheckedFileJournal.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "QxCheckedFileNames.h"
#include "QxCheckedFileSeams.h"

namespace quendrix::checkedfile {

namespace {

// "Quendrix save journal <N>", then in formats 3 and later " <hash>".
constexpr char kFirstLine[] = "Quendrix save journal ";
constexpr qint64 kMaxJournalBytes = qint64{16} << 20;

uint64_t TextHash(const QByteArray& bytes) {
    uint64_t h = 14695981039346656037ull;  // FNV-1a
    for (const char c : bytes) {
        h ^= static_cast<uint8_t>(c);
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace

QByteArray EndLine(const QByteArray& body) {
    return "end " + QByteArray::number(body.count('\n') - 1) + ' ' +
           QByteArray::number(static_cast<qulonglong>(TextHash(body)), 16) + '\n';
}

namespace {

QByteArray JournalPath(const QDir& dir, const QString& path) {
    return dir.relativeFilePath(path).toUtf8().toPercentEncoding("/");
}

// A path field as this program writes it: a name relative to the journal's
// folder (of a file beside the journal, or beside the file that a link
// there leads to), percent-encoded UTF-8.  Anything else decodes to "": a
// byte that no name of the program's holds (a NUL, at which the system
// would cut the name, or another control byte), bytes that are not UTF-8,
// an absolute path, an empty or a "." part, a ".." after a name.
QString PathIn(const QDir& dir, const QByteArray& field) {
    const QByteArray bytes = QByteArray::fromPercentEncoding(field);
    const QString path = QString::fromUtf8(bytes);
    if (bytes.isEmpty() || path.toUtf8() != bytes ||
        std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<uint8_t>(c) < 0x20 || c == 0x7f; }))
        return {};
    bool named = false;
    for (const QStringView part : QStringView(path).split(QLatin1Char('/'))) {
        if (part.isEmpty() || part == QLatin1String(".") || (named && part == QLatin1String(".."))) return {};
        named = named || part != QLatin1String("..");
    }
    return QDir::cleanPath(dir.absoluteFilePath(path));
}

// The line that names the copy of the program writing the journal (format
// 5 on): "by", then the computer, its run, its processes' namespace, the
// process and when it began, the computer's name, and when the save made
// the journal, each percent-encoded.
QByteArray WriterLine(const SaveWriter& w) {
    QByteArray line = "by";
    for (const std::string& field : {w.Machine, w.Boot, w.Namespace, std::to_string(w.Process),
                                     std::to_string(w.Started), w.Host, std::to_string(w.Began)})
        line += '\t' + QByteArray::fromStdString(field).toPercentEncoding();
    return line + '\n';
}

bool ParseWriter(const QList<QByteArray>& f, SaveWriter& w) {
    if (f.size() != 8 || f[0] != "by") return false;
    auto text = [&](int i) { return QByteArray::fromPercentEncoding(f[i]).toStdString(); };
    bool p = false, t = false, b = false;
    w = {text(1), text(2), text(3), QByteArray::fromPercentEncoding(f[4]).toLongLong(&p),
         QByteArray::fromPercentEncoding(f[5]).toLongLong(&t), text(6),
         QByteArray::fromPercentEncoding(f[7]).toLongLong(&b)};
    return p && t && b;
}

// The format's number that a first line gives; 0 where it gives none.
int FormatOf(const QByteArray& firstLine) {
    if (!firstLine.startsWith(kFirstLine)) return 0;
    const QByteArray rest = firstLine.mid(static_cast<qsizetype>(sizeof kFirstLine) - 1);
    const qsizetype space = rest.indexOf(' ');
    const QByteArray number = space < 0 ? rest : rest.left(space);
    bool ok = false;
    const int n = number.toInt(&ok);
    return ok && n > 0 && number == QByteArray::number(n) ? n : 0;
}

// The fields of one file of a journal of format `format` (a "file" line of
// format 4 without its first word); false where they do not parse, or where
// a temporary or kept file is not named after its target, beside it.
bool ParseEntry(const QList<QByteArray>& f, int format, HashKind hash, bool hashKnown, const QDir& dir,
                const QString& tag, JournalEntry& e) {
    const bool hashed = format >= 2;
    if (f.size() != (hashed ? 9 : 6)) return false;
    auto isDigest = [&](const QByteArray& d) { return hashKnown ? IsDigest(d, hash) : IsLowerHex(d, 16, 128); };
    e = {};
    e.Hash = hash;
    e.HashKnown = hashKnown;
    e.Target = PathIn(dir, f[0]);
    e.Temp = PathIn(dir, f[1]);
    if (f[2] != "-") e.Kept = PathIn(dir, f[2]);
    if (e.Target.isEmpty()) return false;
    bool d = false, n = false, z = false;
    e.New = {true, f[3].toULongLong(&d), f[4].toULongLong(&n), f[5].toLongLong(&z), 0, 0};
    if (hashed) {
        e.NewDigest = f[6];
        bool o = e.Kept.isEmpty();
        if (!o) e.OldSize = f[7].toLongLong(&o);
        if (!e.Kept.isEmpty()) e.OldDigest = f[8];
        if (!o || !isDigest(e.NewDigest) || (e.Kept.isEmpty() ? f[7] != "-" || f[8] != "-" : !isDigest(e.OldDigest)))
            return false;
    }
    // Only files named after their target, beside it, are ever renamed or removed.
    return d && n && z && NamedAfter(e.Temp, e.Target, tag, "tmp") &&
           (e.Kept.isEmpty() || NamedAfter(e.Kept, e.Target, tag, "old"));
}

// A "tmp" or "old" line's fields: the file made, as Temp or Kept of `e`,
// and its Target, "" where the file is not named after one beside it; false
// where the fields are not such a line.
bool MadeLine(const QList<QByteArray>& f, const QDir& dir, const QString& tag, JournalEntry& e) {
    if (f.size() != 2 || (f[0] != "tmp" && f[0] != "old")) return false;
    const QString made = PathIn(dir, f[1]);
    e = {};
    e.Target = TargetNamedBy(made, tag, f[0].constData());
    (f[0] == "tmp" ? e.Temp : e.Kept) = made;
    return true;
}

// The files that each line of a journal not read whole names, for the user
// to be told of them: a "tmp" or "old" line the file made, a "file" line
// (and a line of formats 1 to 3) its first three fields, target, temporary
// and kept file; only names that a save of its project could have written
// (a journal renamed to another save's number still names its save's
// files, which nothing then takes for leftovers of a save without a record).
void NameFiles(const QList<QByteArray>& lines, const QDir& dir, const QString& tag, JournalRead& r) {
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QList<QByteArray> f = lines[i].split('\t');
        if (JournalEntry made; MadeLine(f, dir, tag, made)) {
            if (!made.Target.isEmpty()) r.Named.push_back(made);
            continue;
        }
        if (!f.isEmpty() && f[0] == "by") continue;
        if (!f.isEmpty() && f[0] == "file") f.removeFirst();
        if (f.size() < 3) continue;
        JournalEntry e;
        e.Target = PathIn(dir, f[0]);
        if (e.Target.isEmpty()) continue;
        if (const QString temp = PathIn(dir, f[1]); NamedAfter(temp, e.Target, tag, "tmp")) e.Temp = temp;
        if (const QString kept = PathIn(dir, f[2]); f[2] != "-" && NamedAfter(kept, e.Target, tag, "old"))
            e.Kept = kept;
        r.Named.push_back(e);
    }
}

// Every file that the lines of a journal of `format` name is one that its
// save would have written: a name as PathIn takes it, each temporary and
// kept file of the save's tag and kind, named after its target beside it,
// and, from format 4 on, of the save's number `id` (where the journal's
// name gives one).  A journal that names anything else is none the program
// wrote as it stands: nothing it names is acted on.
bool NamesOnlyItsOwn(const QList<QByteArray>& lines, int format, const QDir& dir, const QString& tag,
                     const QString& id) {
    const auto own = [&](const QByteArray& field, const char* kind, const QString& target) {
        const QString path = PathIn(dir, field);
        SaveFileName n;
        return !path.isEmpty() && ParseSaveFileName(QFileInfo(path).fileName(), n) && n.Tag == tag && n.Is(kind) &&
               (format < 4 || id.isEmpty() || n.Id == id) &&
               (target.isEmpty() ? !TargetNamedBy(path, tag, kind).isEmpty() : NamedAfter(path, target, tag, kind));
    };
    const bool lined = format == 0 || format >= 4;  // each line says what it is
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QList<QByteArray> f = lines[i].split('\t');
        if (lined && f.size() == 2 && (f[0] == "tmp" || f[0] == "old")) {
            if (!own(f[1], f[0].constData(), {})) return false;
            continue;
        }
        if (lined && (f.isEmpty() || f.takeFirst() != "file")) continue;
        if (f.size() < 3) continue;  // no file line (an end line)
        const QString target = PathIn(dir, f[0]);
        if (target.isEmpty() || !own(f[1], "tmp", target) || (f[2] != "-" && !own(f[2], "old", target)))
            return false;
    }
    return true;
}

// The hash that a first line of `format` names; false where it does not parse.
bool HashOf(const QByteArray& firstLine, int format, HashKind& hash, bool& hashKnown) {
    hash = HashKind::Sha256;
    hashKnown = true;
    if (format >= 3) {
        const QByteArray name = firstLine.mid(firstLine.lastIndexOf(' ') + 1);
        if (firstLine.count(' ') != 4 || name.isEmpty()) return false;
        hashKnown = HashNamed(name, hash);
        return true;
    }
    return firstLine == kFirstLine + QByteArray::number(format);
}

// Of a journal without a valid end, its "file" lines (of formats 1 to 3,
// every line after the first): how many, and those that parse.
void ReadFileLines(const QList<QByteArray>& lines, const QDir& dir, const QString& tag, JournalRead& r) {
    HashKind hash = HashKind::Sha256;
    bool hashKnown = true;
    if (r.Format < 1 || r.Format > kJournalFormat || !HashOf(lines[0], r.Format, hash, hashKnown)) return;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QList<QByteArray> f = lines[i].split('\t');
        if (r.Format >= 4 && (f.isEmpty() || f.takeFirst() != "file")) continue;
        ++r.FileLines;
        if (JournalEntry e; ParseEntry(f, r.Format, hash, hashKnown, dir, tag, e)) r.Written.push_back(e);
    }
}

// A complete journal of a format this version reads (its names checked,
// NamesOnlyItsOwn): its files, or false.
bool ReadEntries(const QList<QByteArray>& lines, int format, const QDir& dir, const QString& tag,
                 std::vector<JournalEntry>& entries) {
    HashKind hash = HashKind::Sha256;
    bool hashKnown = true;
    if (!HashOf(lines[0], format, hash, hashKnown)) return false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QList<QByteArray> f = lines[i].split('\t');
        if (format >= 5 && i == 1) {
            if (SaveWriter w; !ParseWriter(f, w)) return false;
            continue;
        }
        if (format >= 4) {
            if (JournalEntry made; MadeLine(f, dir, tag, made)) {
                if (made.Target.isEmpty()) return false;
                continue;
            }
            if (f.isEmpty() || f.takeFirst() != "file") return false;
        }
        JournalEntry e;
        if (!ParseEntry(f, format, hash, hashKnown, dir, tag, e)) return false;
        entries.push_back(e);
    }
    return true;
}

}  // namespace

JournalRead ReadJournal(const QByteArray& text, const QString& journal, const QString& tag) {
    JournalRead r;
    const QDir dir = QFileInfo(journal).absoluteDir();
    SaveFileName named;
    const QString id = ParseSaveFileName(QFileInfo(journal).fileName(), named) ? named.Id : QString();
    // Whole lines only: a kill may have cut the last one.
    QList<QByteArray> lines = text.left(text.lastIndexOf('\n') + 1).split('\n');
    lines.removeLast();
    if (lines.isEmpty()) {
        r.NoLine = true;
        return r;
    }
    r.Format = FormatOf(lines[0]);
    r.WriterKnown = r.Format >= 5 && lines.size() > 1 && ParseWriter(lines[1].split('\t'), r.Writer);
    // A claim is its three lines and nothing else: a line "claim" among a
    // save's lines does not make that save's journal one.
    r.Claim = r.WriterKnown && lines.size() == 3 && lines[2] == "claim" && text.endsWith('\n');

    const bool complete = lines.size() > 1 && text.endsWith('\n') &&
                          lines.last() + '\n' == EndLine(text.left(text.size() - lines.last().size() - 1));
    if (!NamesOnlyItsOwn(lines, r.Format, dir, tag, id)) {
        r.Is = r.Format > kJournalFormat && complete ? JournalRead::State::Later : JournalRead::State::Damaged;
        NameFiles(lines, dir, tag, r);
        return r;
    }
    if (!complete) {
        // What a cut-short save made, as its journal names it.
        if (r.Format >= 4)
            for (qsizetype i = 1; i < lines.size(); ++i)
                if (JournalEntry made; MadeLine(lines[i].split('\t'), dir, tag, made) && !made.Target.isEmpty())
                    r.Made.push_back(made);
        ReadFileLines(lines, dir, tag, r);
        return r;
    }
    lines.removeLast();
    if (r.Format >= 1 && r.Format <= kJournalFormat && ReadEntries(lines, r.Format, dir, tag, r.Entries)) {
        r.Is = JournalRead::State::Complete;
        return r;
    }
    r.Entries.clear();
    r.Is = r.Format > kJournalFormat ? JournalRead::State::Later : JournalRead::State::Damaged;
    NameFiles(lines, dir, tag, r);
    return r;
}

namespace {

// How often a journal whose read fails, or ends before its size, is read again.
constexpr int kJournalReads = 3;

// One read of the whole journal open in `file`, into `text`; "" or what went
// wrong (a read the system refused, or fewer bytes than the file has).
std::string ReadWhole(QFile& file, int attempt, QByteArray& text) {
    const JournalReadFault fault = FileSeams.FailJournalRead
                                       ? FileSeams.FailJournalRead(file.fileName().toStdString(), attempt)
                                       : JournalReadFault{};
    if (fault.Error != 0) return std::strerror(fault.Error);
    const qint64 size = IdentityOf(file).Size;
    if (!file.seek(0)) return file.errorString().toStdString();
    text.resize(static_cast<qsizetype>(size));
    const qint64 wanted = fault.Bytes >= 0 ? std::min<qint64>(fault.Bytes, size) : size;
    qint64 got = 0;
    while (got < wanted) {
        const qint64 n = file.read(text.data() + got, wanted - got);
        if (n < 0) return file.errorString().toStdString();
        if (n == 0) break;
        got += n;
    }
    if (got < size) return "only " + std::to_string(got) + " of its " + std::to_string(size) + " bytes could be read";
    return {};
}

}  // namespace

JournalRead ReadJournalIn(QFile& file, const QString& tag) {
    if (IdentityOf(file).Size > kMaxJournalBytes) {
        JournalRead r;
        r.Is = JournalRead::State::Damaged;
        return r;
    }
    // A read error is not a journal cut short: it is read again, and one that
    // still cannot be read whole is told as such.
    QByteArray text;
    std::string why;
    for (int attempt = 0; attempt < kJournalReads; ++attempt)
        if ((why = ReadWhole(file, attempt, text)).empty()) return ReadJournal(text, file.fileName(), tag);
    JournalRead r;
    r.Is = JournalRead::State::Unread;
    r.Why = why;
    return r;
}

JournalRead ReadJournalAt(const QString& path, const QString& tag) {
    QFile file;
    qint64 size = 0;
    if (const PathCheck opened = OpenNamedRegularFile(path, file, size); opened.Kind != PathKind::Regular) {
        JournalRead r;
        // Something else in a journal's place is no record a save wrote.
        r.Is = opened.Kind == PathKind::NotAFile ? JournalRead::State::Damaged : JournalRead::State::Unread;
        r.Why = opened.Kind == PathKind::Missing ? std::strerror(ENOENT) : opened.Why;
        return r;
    }
    return ReadJournalIn(file, tag);
}

bool WaitedFor(const QString& what, const QDeadlineTimer& deadline, bool& waiting) {
    if (deadline.hasExpired()) return false;
    if (!waiting) FileSeams.Step(SaveStep::Waiting, what.toStdString());
    waiting = true;
    QThread::msleep(10);
    return true;
}

namespace {

// Who wrote the journal open in `file`: false where its first lines do not say.
bool WriterOf(QFile& file, SaveWriter& writer) {
    if (!file.seek(0)) return false;
    const QList<QByteArray> lines = file.read(4096).split('\n');
    return lines.size() > 2 && FormatOf(lines[0]) >= 5 && ParseWriter(lines[1].split('\t'), writer);
}

enum class Holder {
    None,    // no save under way holds the journal
    Saving,  // a save under way holds it
    Unsure,  // this copy cannot tell
};

// Whether a save under way holds the journal open in `file`, which this
// process could lock (`lock` Taken) or not (Failed).  Where the file system
// is this computer's own, its lock is all there is to see.  On one that
// other computers may share, their locks may not show here: a save of
// another computer, or of a journal that does not say who wrote it, may be
// under way.  Where the file system cannot lock, only the state of the
// journal's writer tells, known on its own computer.  `why` says why this
// copy cannot tell.
Holder HolderOf(QFile& file, const LockTry& lock, std::string& why) {
    SaveWriter w;
    const bool known = WriterOf(file, w);
    const WriterIs state = known ? StateOf(w) : WriterIs::Unknown;
    const std::string on = known ? "the computer " + (w.Host.empty() ? w.Machine : w.Host) : std::string();
    if (lock.Is == LockIs::Taken) {
        const std::string local =
            state == WriterIs::Unknown ? LocalLocksWhy(QFileInfo(file.fileName()).absolutePath()) : std::string();
        if (local.empty()) return Holder::None;
        why = known ? "it was written by a copy of the program on " + on +
                          ", and this computer may not see that copy's lock on it (" + local + ")"
                    : "it does not say which copy of the program wrote it, and this computer may not see another "
                      "computer's lock on it (" +
                          local + ")";
        return Holder::Unsure;
    }
    if (state == WriterIs::Running) return Holder::Saving;
    if (state == WriterIs::Ended) return Holder::None;
    why = "its file system could not lock it (" + lock.Why + "), and " +
          (known ? "it was written by a copy of the program on " + on + ", whose state this computer cannot see"
                 : "it does not say which copy of the program wrote it");
    return Holder::Unsure;
}

}  // namespace

JournalTaken TakeJournal(const QString& path, QFile& file, const QDeadlineTimer& deadline, std::string& why) {
    bool waiting = false;
    for (;;) {
        // Never made here (a journal deleted meanwhile would come back
        // empty), and never waited for: what is not a regular file is named.
        const int refused = FileSeams.FailJournalOpen ? FileSeams.FailJournalOpen(path.toStdString()) : 0;
        qint64 size = 0;
        const PathCheck opened = refused ? PathCheck{PathKind::Unreachable, std::strerror(refused)}
                                         : OpenNamedRegularFile(path, file, size, true);
        const bool writable = opened.Kind == PathKind::Regular;
        if (!writable) {
            if (opened.Kind == PathKind::NotAFile) {
                why = opened.Why;
                return JournalTaken::NotAFile;
            }
            if (opened.Kind == PathKind::Missing || NothingAt(path)) return JournalTaken::Gone;
            why = opened.Why;
            if (const PathCheck read = OpenNamedRegularFile(path, file, size); read.Kind != PathKind::Regular) {
                if (read.Kind == PathKind::NotAFile) {
                    why = read.Why;
                    return JournalTaken::NotAFile;
                }
                if (read.Kind == PathKind::Missing) return JournalTaken::Gone;
                // One this user may not open may be another user's save under way.
                if (MarkOf(path) != MarkIs::Unopened) return JournalTaken::Unwritable;
                why = read.Why;
                if (!WaitedFor(path, deadline, waiting)) return JournalTaken::Unopened;
                continue;
            }
        }
        // Locked, and still the file of that name (not one that was put right
        // and deleted meanwhile); a save under way may write to it between
        // the two looks.
        const LockTry lock = LockJournal(file);
        const FileIdentity identity = IdentityOf(file);
        if (FileSeams.BetweenLooks) FileSeams.BetweenLooks(path.toStdString());
        if (!identity.SameFile(IdentityOf(path))) {
            file.close();
            return JournalTaken::Gone;
        }
        std::string unsure;
        const Holder holder = lock.Is == LockIs::Held ? Holder::Saving : HolderOf(file, lock, unsure);
        if (holder == Holder::Unsure) {
            why = unsure;
            return JournalTaken::Unsure;
        }
        if (holder == Holder::None) {
            if (!writable && !RemovalProblem(file).empty()) return JournalTaken::Unwritable;
            why.clear();
            return JournalTaken::Taken;
        }
        file.close();
        if (!WaitedFor(path, deadline, waiting)) return JournalTaken::Busy;
    }
}

SaveUnderWay HeldBySave(const QString& path) {
    QFile file;
    qint64 size = 0;
    if (OpenNamedRegularFile(path, file, size).Kind != PathKind::Regular) return SaveUnderWay::No;
    const LockTry lock = LockJournal(file);
    std::string why;
    switch (lock.Is == LockIs::Held ? Holder::Saving : HolderOf(file, lock, why)) {
    case Holder::Saving: return SaveUnderWay::Yes;
    case Holder::Unsure: return SaveUnderWay::Unsure;
    case Holder::None: break;
    }
    return SaveUnderWay::No;
}

LockIs HoldFolder(FolderLock& lock, const QString& folder, const QDeadlineTimer& deadline, std::string* held,
                  bool shared) {
    for (bool waiting = false;;) {
        const LockTry got = lock.TryLock(folder, shared);
        if (got.Is == LockIs::Held && WaitedFor(folder, deadline, waiting)) continue;
        if (got.Is == LockIs::Held) {
            if (held) *held = lock.HeldByReadersOnly() ? kAnotherCopyReads : kAnotherCopyCommits;
            lock.Release();  // its pending lock too
        }
        return got.Is;
    }
}

JournalTaken TakeInFolder(FolderLock& lock, const QString& path, QFile& file, const QDeadlineTimer& deadline,
                          std::string& why) {
    const QString folder = QFileInfo(path).absolutePath();
    for (bool waiting = false;;) {
        if (HoldFolder(lock, folder, deadline) == LockIs::Held) return JournalTaken::Busy;
        const JournalTaken taken = TakeJournal(path, file, QDeadlineTimer(0), why);
        if (taken != JournalTaken::Busy && taken != JournalTaken::Unopened) return taken;
        lock.Release();
        if (!WaitedFor(path, deadline, waiting)) return taken;
    }
}

LockIs ChangeFilesOf(const std::vector<QFile*>& own, const QString& folder, const QDeadlineTimer& deadline,
                     QString* unopened, QStringList* others) {
    if (own.empty()) return LockIs::Taken;
    QStringList mine;
    for (const QFile* j : own) mine.append(QFileInfo(j->fileName()).fileName());
    const QString first = *std::min_element(mine.begin(), mine.end());
    const auto unmark = [&] {
        for (QFile* j : own) UnmarkChanging(*j);
    };
    const auto othersIn = [&](const std::vector<SaveFileName>& names) {
        if (!others) return;
        others->clear();
        for (const SaveFileName& n : names)
            if (n.IsJournal() && !mine.contains(n.Name)) others->append(QDir(folder).filePath(n.Name));
    };
    bool marked = false;
    for (bool waiting = false;;) {
        if (!marked) {
            for (QFile* j : own)
                if (MarkChanging(*j).Is == LockIs::Failed) {
                    unmark();
                    othersIn(SaveFilesIn(folder));
                    return LockIs::Failed;
                }
            marked = true;
        }
        // Marked first, then the others looked at: of two copies that do so
        // at once, at least one sees the other's mark.
        bool other = false, before = false;
        std::string unlisted;
        const std::vector<SaveFileName> names = SaveFilesIn(folder, &unlisted);
        if (!unlisted.empty()) {  // no mark can be seen: nothing is changed
            unmark();
            return LockIs::Held;
        }
        QString notOpened;
        for (const SaveFileName& n : names) {
            if (!n.Is("jnl") || mine.contains(n.Name)) continue;
            const MarkIs mark = MarkOf(QDir(folder).filePath(n.Name));
            // This copy would never see the mark of one it may not open taken off: it gives way.
            const bool notOpen = mark == MarkIs::Unopened && n.IsJournal();
            if (mark != MarkIs::Marked && !notOpen) continue;
            other = true;
            before = before || notOpen || n.Name < first;
            if (notOpen) notOpened = QDir(folder).filePath(n.Name);
        }
        if (!other) {
            othersIn(names);
            return LockIs::Taken;
        }
        // The one whose journal's name comes later gives way: two never wait for each other.
        if (before) {
            unmark();
            marked = false;
        }
        if (!WaitedFor(folder, deadline, waiting)) {
            unmark();
            if (unopened) *unopened = notOpened;
            return LockIs::Held;
        }
    }
}

std::string OtherSaveUnderWay(const SaveJournal& own, bool lockedOut, const QDeadlineTimer& deadline,
                              bool unsureStops) {
    const QFileInfo mine(own.Path());
    const SaveWriter& me = own.Writer();
    for (bool waiting = false;;) {
        QString earlier;   // a save under way that began before this one
        QString unopened;  // a journal this user may not open: perhaps a save under way
        std::string unlisted;
        const std::vector<SaveFileName> names = SaveFilesIn(mine.absolutePath(), &unlisted);
        if (!unlisted.empty())
            return "the files of its folder cannot be listed (" + unlisted +
                   "), so whether another copy of the program is saving there, or a save there was interrupted, "
                   "cannot be told; please make the folder readable for you and save again";
        for (const SaveFileName& n : names) {
            if (!n.IsJournal() || n.Name == mine.fileName()) continue;
            const QString path = mine.absoluteDir().filePath(n.Name);
            QFile file;
            qint64 size = 0;
            if (const PathCheck opened = OpenNamedRegularFile(path, file, size); opened.Kind != PathKind::Regular) {
                if (unsureStops && opened.Kind == PathKind::Unreachable && MarkOf(path) == MarkIs::Unopened)
                    unopened = path;
                continue;
            }
            const LockTry lock = LockJournal(file);
            std::string why;
            const Holder holder = lock.Is == LockIs::Held ? Holder::Saving : HolderOf(file, lock, why);
            if (holder == Holder::Unsure && unsureStops && n.Tag == own.Tag()) {
                SaveWriter w;
                // (Opening it on the computer that wrote it helps only where that is another.)
                const std::string on = !WriterOf(file, w) || w.Host == ThisWriter().Host ? std::string()
                                       : w.Host.empty()                                   ? w.Machine
                                                                                          : w.Host;
                return "a save of the project by another copy of the program may be under way: its record of that "
                       "save, " +
                       file.fileName().toStdString() + ", is there, and " + why +
                       "; please save again when that copy is done (if that save was interrupted, " +
                       (on.empty() ? std::string() : "open the project on " + on + ", or ") +
                       "copy the folder to a disk of this computer and open the project there, which puts it right)";
            }
            if (holder != Holder::Saving || lockedOut) continue;
            SaveWriter w;
            if (!WriterOf(file, w) || w.Began < me.Began || (w.Began == me.Began && n.Name < mine.fileName()))
                earlier = file.fileName();
        }
        if (earlier.isEmpty() && unopened.isEmpty()) return {};
        if (!WaitedFor(unopened.isEmpty() ? earlier : unopened, deadline, waiting))
            return unopened.isEmpty() ? kAnotherCopyCommits : UnopenedJournalWhy(unopened, own.Tag());
    }
}

std::string UnopenedJournalWhy(const QString& path, const QString& tag) {
    SaveFileName n;
    const bool ofProject = ParseSaveFileName(QFileInfo(path).fileName(), n) && n.Tag == tag;
    const std::string refused = OpenRefused(path), owner = OwnerOf(path);
    if (refused.empty()) return kAnotherCopyCommits;  // (it may be opened now, or it is gone)
    return "another copy of the program may be saving " +
           std::string(ofProject ? "the project" : "a project in its folder") + ": the record of that save, " +
           path.toStdString() + ", is there, and this user may not open it (" + refused +
           "); please save again when that copy is done (if none is saving, that save was interrupted: " +
           (owner.empty() ? std::string("the owner of that record") : owner + ", who owns that record,") +
           " can put it right by opening " + (ofProject ? "the project" : "its project") + ")";
}

std::string RenameInSave(const QString& from, const QString& to, const std::string& path) {
    if (FileSeams.FailRename)
        if (const int err = FileSeams.FailRename(path)) return std::strerror(err);
    return RenameOver(from, to);
}

// --- the commit's steps ---------------------------------------------------------

std::string SaveJournal::Begin(const QString& ownerPath, bool claim) {
    if (std::string fault = SavedNameFault(ownerPath); !fault.empty()) return fault;
    const QFileInfo owner(ownerPath);
    tag_ = OwnerTag(owner.fileName());
    // The folder's lock is held from before the journal exists until it is
    // locked and says who writes it: an open putting right interrupted saves
    // holds it too while it looks at a journal, and so never meets one that
    // is not yet locked.
    FolderLock making;
    if (std::string held; HoldFolder(making, owner.absolutePath(), QDeadlineTimer(FileSeams.JournalWait), &held) ==
                          LockIs::Held)
        return held;
    // Its first lines are written as soon as it exists, so that where the
    // file system cannot lock it, it says at once who is saving.
    writer_ = ThisWriter();
    const QByteArray head = kFirstLine + QByteArray::number(kJournalFormat) + ' ' + HashName(SaveHash()) + '\n';
    const QByteArray tail = claim ? QByteArray("claim\n") : QByteArray();
    for (int attempt = 0;; ++attempt) {
        id_ = RandomPart();
        path_ = owner.absoluteFilePath() + SaveSuffix(tag_, id_) + QStringLiteral(".jnl");
        file_.setFileName(path_);
        if (file_.open(QIODevice::ReadWrite | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            MadeName(path_);
            LetFolderUsersRead(file_);
            // Stamped once it exists: a save whose stamp is later made its journal later.
            writer_.Began = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                std::chrono::steady_clock::now().time_since_epoch())
                                .count();
            if (std::string why = Append(head + WriterLine(writer_) + tail); !why.empty()) {
                file_.close();
                RemoveNamed(path_);
                return "its save journal could not be written (" + why + ")";
            }
            // Locked while it is still the file of that name (no other copy cleared it in between).
            if (LockJournal(file_).Is != LockIs::Held && IdentityOf(file_).SameFile(IdentityOf(path_))) break;
            file_.close();
            text_.clear();
        } else if (!QFileInfo::exists(path_)) {
            return file_.errorString().toStdString();
        }
        if (attempt == 8) return "its save could not begin: " + std::string(std::strerror(EEXIST));
    }
    return {};
}

std::string SaveJournal::Append(const QByteArray& lines) {
    if (file_.write(lines) != lines.size()) return file_.errorString().toStdString();
    text_ += lines;
    return {};
}

std::string SaveJournal::WillMake(const QString& path, const char* kind) {
    if (std::string why = Append(kind + ('\t' + JournalPath(QFileInfo(path_).absoluteDir(), path)) + '\n');
        !why.empty())
        return why;
    FileSeams.Step(SaveStep::Named, path.toStdString());
    return {};
}

std::string SaveJournal::KeepOldFiles(std::vector<JournalEntry>& entries, size_t& failed) {
    for (failed = 0; failed < entries.size(); ++failed) {
        JournalEntry& e = entries[failed];
        const FileIdentity old = IdentityOf(e.Target);
        if (!old.Exists) continue;
        // Taken before the second name changes the file's status; only where
        // who the file is tells every write (DigestOf).
        const QByteArray known = old.InodeLasts ? RememberedDigest(old) : QByteArray();
        // Under the save's number, as every file it makes (a name that is taken fails the save).
        const std::string taken = std::strerror(EEXIST);
        std::string err = taken;
        bool copied = false;
        e.Kept = e.Target + SaveSuffix(tag_, id_) + QStringLiteral(".old");
        if (NothingAt(e.Kept)) {
            if (std::string why = WillMake(e.Kept, "old"); !why.empty()) {
                e.Kept.clear();
                failed = entries.size();
                return "its save journal could not be written (" + why + ")";
            }
            err = HardLink(e.Target, e.Kept);
            if (!err.empty() && err != taken) {  // no hard links here: a copy, under the name on record
                err = CopyToNew(e.Target, e.Kept);
                copied = err.empty();
            }
        }
        if (!err.empty()) {
            e.Kept.clear();
            return "its old file could not be kept while the new one was put in place (" + err + ")";
        }
        kept_.append(e.Kept);
        // What tells the old file apart, taken from what was kept.
        const FileIdentity kept = IdentityOf(e.Kept);
        e.OldSize = kept.Size;
        e.OldDigest = !copied && !known.isEmpty() && kept.SameData(old) ? known : DigestOfFile(e.Kept, SaveHash());
        if (e.OldDigest.isEmpty())
            return "its old file could not be kept while the new one was put in place (it cannot be read)";
    }
    return {};
}

std::string SaveJournal::Write(const std::vector<JournalEntry>& entries) {
    const QDir dir = QFileInfo(path_).absoluteDir();
    QByteArray lines;
    for (const JournalEntry& e : entries) {
        const bool kept = !e.Kept.isEmpty();
        lines += "file\t" + JournalPath(dir, e.Target) + '\t' + JournalPath(dir, e.Temp) + '\t' +
                 (kept ? JournalPath(dir, e.Kept) : QByteArray("-")) + '\t' +
                 QByteArray::number(static_cast<qulonglong>(e.New.Device)) + '\t' +
                 QByteArray::number(static_cast<qulonglong>(e.New.Inode)) + '\t' +
                 QByteArray::number(static_cast<qlonglong>(e.New.Size)) + '\t' + e.NewDigest + '\t' +
                 (kept ? QByteArray::number(static_cast<qlonglong>(e.OldSize)) : QByteArray("-")) + '\t' +
                 (kept ? e.OldDigest : QByteArray("-")) + '\n';
    }
    lines += EndLine(text_ + lines);
    return Append(lines);
}

std::string SaveJournal::MakeDurable(const std::vector<JournalEntry>& entries) {
    if (std::string why; !SyncFile(file_, why)) return "its save journal could not be written (" + why + ")";
    // The journal's name, and the temporary and kept files' beside their targets.
    QStringList names{path_};
    for (const JournalEntry& e : entries) names.append(e.Target);
    if (std::string why = SyncFolders(names); !why.empty())
        return "the names of its new files could not be made durable (" + why + ")";
    return {};
}

std::string SaveJournal::PutInPlace(const std::vector<JournalEntry>& entries, const std::vector<std::string>& names,
                                    size_t& placed) {
    for (placed = 0; placed < entries.size(); ++placed) {
        const JournalEntry& e = entries[placed];
        if (std::string err = RenameInSave(e.Temp, e.Target, names[placed]); !err.empty()) return err;
        FileSeams.Step(SaveStep::Renamed, names[placed]);
    }
    return {};
}

void SaveJournal::End(const std::vector<JournalEntry>& entries) {
    QStringList targets;
    for (const JournalEntry& e : entries) targets.append(e.Target);
    // A failed sync of these folders is not told, and the journal goes all
    // the same: every new file is in place and its data durable, so the save
    // has succeeded as far as this program can see; a journal kept would
    // have the next open undo a save the user was told succeeded.
    SyncFolders(targets);
    RemoveNamed(path_);
    SyncFolderOf(path_);
    file_.close();
}

LockIs SaveJournal::ChangeFiles(const QDeadlineTimer& deadline, QString* unopened) {
    return ChangeFilesOf({&file_}, QFileInfo(path_).absolutePath(), deadline, unopened, &others_);
}

std::string SaveJournal::RecordPast(const std::vector<JournalEntry>& entries) const {
    return RecordLaterSave(others_, entries);
}

void SaveJournal::Abandon() {
    // The journal goes last: while it is there, the next open clears the save.
    for (const QString& k : kept_) RemoveNamed(k);
    RemoveNamed(path_);
    file_.close();
}

// --- later saves' records ---------------------------------------------------------

namespace {

// The paths that the whole lines of a record's `text` in `dir` name, as a journal there would.
QSet<QString> RecordedPaths(const QDir& dir, const QByteArray& text) {
    QSet<QString> paths;
    QList<QByteArray> lines = text.split('\n');
    lines.removeLast();  // (after the last end of a line: none, or a line cut short)
    for (const QByteArray& line : lines)
        if (const QString path = PathIn(dir, line); !path.isEmpty()) paths.insert(path);
    return paths;
}

}  // namespace

std::string RecordLaterSave(const QString& journal, const std::vector<JournalEntry>& entries, qint64* before) {
    if (before) *before = -1;
    const QString record = LaterSavesRecordOf(journal);
    if (record.isEmpty()) return "it is no journal";
    const QDir dir = QFileInfo(journal).absoluteDir();
    // Each file once, however many saves pass the journal; a line a kill cut short is ended first.
    const QByteArray text = SharedFileText(record, kLaterSavesRecordBytes);
    const QSet<QString> there = RecordedPaths(dir, text);
    QByteArray lines;
    for (const JournalEntry& e : entries)
        if (!there.contains(QDir::cleanPath(e.Target))) lines += JournalPath(dir, e.Target) + '\n';
    if (lines.isEmpty()) return {};
    if (!text.isEmpty() && !text.endsWith('\n')) lines.prepend('\n');
    return AppendToSharedFile(record, lines, before);
}

std::string RecordLaterSave(const QStringList& journals, const std::vector<JournalEntry>& entries) {
    std::vector<std::pair<QString, qint64>> added;  // each record written to, and its length before
    QSet<QString> mine;
    for (const JournalEntry& e : entries) mine.insert(QDir::cleanPath(e.Target));
    for (const QString& other : journals) {
        SaveFileName n;
        if (!ParseSaveFileName(QFileInfo(other).fileName(), n) || !RegularFileAt(other) ||
            HeldBySave(other) != SaveUnderWay::No)
            continue;
        // Only a save that an open may put back: one whose journal is complete and names a file of this
        // save's, or cannot be read.
        const JournalRead read = ReadJournalAt(other, n.Tag);
        if (read.Is == JournalRead::State::Unread ||
            (read.Is == JournalRead::State::Complete &&
             std::any_of(read.Entries.begin(), read.Entries.end(),
                         [&](const JournalEntry& e) { return mine.contains(QDir::cleanPath(e.Target)); }))) {
            qint64 before = -1;
            const std::string why = RecordLaterSave(other, entries, &before);
            if (before >= 0) added.emplace_back(LaterSavesRecordOf(other), before);
            if (why.empty()) continue;
            for (const auto& [record, length] : added) CutSharedFile(record, length);
            return "its record beside " + QFileInfo(other).fileName().toStdString() +
                   ", the record of an interrupted save that an open must not put back over this one, could not be "
                   "written (" +
                   why + ")";
        }
    }
    return {};
}

QSet<QString> WrittenByLaterSaves(const QString& journal) {
    const QString record = LaterSavesRecordOf(journal);
    if (record.isEmpty()) return {};
    return RecordedPaths(QFileInfo(journal).absoluteDir(), SharedFileText(record, kLaterSavesRecordBytes));
}

std::string RemoveJournal(const QString& journal) {
    std::string why = RemoveNamed(journal);
    if (const QString record = LaterSavesRecordOf(journal); why.empty() && RegularFileAt(record)) RemoveNamed(record);
    return why;
}

// --- the playback ---------------------------------------------------------------

// Old before New: where the new bytes are the old ones, the file is as before that save.
SavedFileIs ByBytes(const QString& path, const JournalEntry& e) {
    const FileIdentity now = IdentityOf(path);
    if (!now.Exists) return NothingAt(path) ? SavedFileIs::Missing : SavedFileIs::Unknown;
    if (!e.HashKnown) return SavedFileIs::Unknown;
    const bool maybeOld = !e.Kept.isEmpty() && now.Size == e.OldSize;
    const bool maybeNew = now.Size == e.New.Size;
    if (!maybeOld && !maybeNew) return SavedFileIs::Neither;
    const QByteArray digest = DigestOf(path, e.Hash);
    if (digest.isEmpty()) return SavedFileIs::Unknown;
    if (maybeOld && digest == e.OldDigest) return SavedFileIs::Old;
    if (maybeNew && digest == e.NewDigest) return SavedFileIs::New;
    return SavedFileIs::Neither;
}

namespace {

// A journal of the first format knows the new file by its device and inode
// only, which a copy of the folder does not keep: there the new file is
// Unknown, and the save is left as it is.
SavedFileIs TargetByIdentity(const JournalEntry& e) {
    const FileIdentity now = IdentityOf(e.Target);
    if (!now.Exists) return NothingAt(e.Target) ? SavedFileIs::Missing : SavedFileIs::Unknown;
    if (now.Device == e.New.Device && now.Inode == e.New.Inode && now.Size == e.New.Size) return SavedFileIs::New;
    if (e.Kept.isEmpty() || !RegularFileAt(e.Kept)) return SavedFileIs::Unknown;
    const FileIdentity kept = IdentityOf(e.Kept);
    if (!kept.Exists || kept.Size != now.Size) return SavedFileIs::Unknown;
    // The old file and its hard link, or a copy of it byte for byte.
    if (kept.Device == now.Device && kept.Inode == now.Inode) return SavedFileIs::Old;
    const QByteArray keptDigest = DigestOf(e.Kept, SaveHash());
    return !keptDigest.isEmpty() && keptDigest == DigestOf(e.Target, SaveHash()) ? SavedFileIs::Old
                                                                                 : SavedFileIs::Unknown;
}

struct Look {
    SavedFileIs Target = SavedFileIs::Missing;
    SavedFileIs Kept = SavedFileIs::Missing;  // Old, Missing or Unknown
    bool Moved = false;                       // a target not there whose version is under another name
};

// What a save kept: only a regular file (never a link, which would lead a
// put back, and the next save through it, somewhere else) that holds the old
// file's bytes; for a journal of the first format, any regular file.
SavedFileIs KeptAs(const JournalEntry& e) {
    if (NothingAt(e.Kept)) return SavedFileIs::Missing;
    if (!RegularFileAt(e.Kept)) return SavedFileIs::Unknown;
    return e.NewDigest.isEmpty() || ByBytes(e.Kept, e) == SavedFileIs::Old ? SavedFileIs::Old : SavedFileIs::Unknown;
}

// A target that is not there, whose version is under another name: its new
// file renamed or copied to the file opened (by its bytes; of the first
// format, by device and inode), or its old file, whose kept copy has another
// name too or whose bytes the file opened holds (also where the kept copy is
// gone).  The file opened stands for the save's project file only.
void LookForMoved(const JournalEntry& e, const OpenedFile& opened, Look& l) {
    if (l.Target != SavedFileIs::Missing || opened.Path.isEmpty() || e.Target != opened.Owner) return;
    const bool hashed = !e.NewDigest.isEmpty();
    const FileIdentity o = IdentityOf(opened.Path);
    if (!o.Exists) return;
    const SavedFileIs is = hashed ? ByBytes(opened.Path, e) : SavedFileIs::Unknown;
    if (hashed ? is == SavedFileIs::New : o.Device == e.New.Device && o.Inode == e.New.Inode && o.Size == e.New.Size) {
        l.Target = SavedFileIs::New;
        l.Moved = true;
    } else if (is == SavedFileIs::Old || (l.Kept == SavedFileIs::Old && HasOtherNames(e.Kept))) {
        l.Moved = true;
    }
}

Look LookAt(const JournalEntry& e, const OpenedFile& opened = {}) {
    Look l;
    l.Target = !e.NewDigest.isEmpty() ? ByBytes(e.Target, e) : TargetByIdentity(e);
    if (!e.Kept.isEmpty()) l.Kept = KeptAs(e);
    LookForMoved(e, opened, l);
    return l;
}

// The file can be made what it was before that save.
bool CanPutBack(const JournalEntry& e, const Look& l) {
    if (l.Target == SavedFileIs::Missing && l.Moved) return true;  // it is, under another name
    if (e.Kept.isEmpty()) return l.Target == SavedFileIs::New || l.Target == SavedFileIs::Missing;
    return l.Target == SavedFileIs::Old ||
           ((l.Target == SavedFileIs::New || l.Target == SavedFileIs::Missing) && l.Kept == SavedFileIs::Old);
}

// Makes one file of an interrupted save what it was before that save, as
// CanPutBack allows; "" or what the system said.  `changed`: the target was
// replaced or removed.
std::string PutBack(const JournalEntry& e, const Look& l, bool& changed) {
    changed = false;
    // The old file stands (here, or under the name it was moved to): its second name goes.
    if (l.Target == SavedFileIs::Old || (l.Target == SavedFileIs::Missing && l.Moved)) {
        RemoveNamed(e.Kept);
        return {};
    }
    if (!e.Kept.isEmpty()) {
        std::string err = RenameInSave(e.Kept, e.Target, e.Target.toStdString());
        changed = err.empty();
        return err;
    }
    if (l.Target != SavedFileIs::New || l.Moved) return {};
    std::string err = RemoveNamed(e.Target);
    changed = err.empty();
    return err;
}

// The save's new file not yet in place, where it is still there as written:
// by its bytes (those of the old file only where the new ones are the
// same); for a journal of the first format, by device, inode and size, which
// a copy of the folder does not keep.
std::string WrittenOf(const JournalEntry& e) {
    if (e.NewDigest.isEmpty()) {
        const FileIdentity t = IdentityOf(e.Temp);
        const bool written = t.Exists && RegularFileAt(e.Temp) && t.Device == e.New.Device && t.Inode == e.New.Inode &&
                             t.Size == e.New.Size;
        return written ? e.Temp.toStdString() : std::string();
    }
    const SavedFileIs is = ByBytes(e.Temp, e);
    const bool sameBytes = e.OldDigest == e.NewDigest && e.OldSize == e.New.Size;
    return is == SavedFileIs::New || (is == SavedFileIs::Old && sameBytes) ? e.Temp.toStdString() : std::string();
}

SavedFile FoundAs(const JournalEntry& e, const Look& l) {
    SavedFile f;
    f.Path = e.Target.toStdString();
    f.Is = l.Target;
    f.Kept = e.Kept.toStdString();
    f.KeptIs = l.Kept;
    f.Moved = l.Moved;
    return f;
}

// Each file of the save of `entries` as it is found now (`looks`).
std::vector<SavedFile> FoundFiles(const std::vector<JournalEntry>& entries, const OpenedFile& opened,
                                  std::vector<Look>& looks) {
    std::vector<SavedFile> files;
    for (const JournalEntry& e : entries) {
        looks.push_back(LookAt(e, opened));
        files.push_back(FoundAs(e, looks.back()));
    }
    return files;
}

// The save's new file where it lies beside a file that is not it; else its
// temporary file, where one is there.
void AddWritten(const std::vector<JournalEntry>& entries, std::vector<SavedFile>& files) {
    for (size_t i = 0; i < entries.size(); ++i) {
        if (files[i].Is != SavedFileIs::New) files[i].Written = WrittenOf(entries[i]);
        files[i].Temp = files[i].Written.empty() && !NothingAt(entries[i].Temp) ? entries[i].Temp.toStdString() : "";
    }
}

// After a put back, as the disk shows: which files it made as before that
// save, and what still lies beside each (its kept file, the save's new one).
// `kept`: who each kept file was before the put back.
void LookAgain(const std::vector<JournalEntry>& entries, const std::vector<bool>& changed,
               const std::vector<FileIdentity>& kept, std::vector<SavedFile>& files) {
    for (size_t i = 0; i < entries.size(); ++i) {
        const JournalEntry& e = entries[i];
        SavedFile& f = files[i];
        const Look now = LookAt(e);
        f.Changed = changed[i] && (e.Kept.isEmpty() ? NothingAt(e.Target) : IdentityOf(e.Target).SameData(kept[i]));
        if (!e.Kept.isEmpty() && NothingAt(e.Kept)) f.KeptIs = SavedFileIs::Missing;
        f.Written = now.Target == SavedFileIs::New ? std::string() : WrittenOf(e);
        f.Temp = f.Written.empty() && !NothingAt(e.Temp) ? e.Temp.toStdString() : "";
    }
}

}  // namespace

std::vector<SavedFile> LookAtSave(const std::vector<JournalEntry>& entries, const OpenedFile& opened) {
    std::vector<Look> looks;
    std::vector<SavedFile> files = FoundFiles(entries, opened, looks);
    AddWritten(entries, files);
    return files;
}

PlayedBack PlayBack(const std::vector<JournalEntry>& entries, std::vector<SavedFile>& files, QStringList& touched,
                    bool completes, const OpenedFile& opened) {
    std::vector<Look> looks;
    files = FoundFiles(entries, opened, looks);
    const auto is = [&](SavedFileIs want) {
        return std::all_of(looks.begin(), looks.end(), [&](const Look& l) { return l.Target == want; });
    };
    if (completes && !entries.empty() && is(SavedFileIs::New)) {
        // The save had put every file in place: what it kept and wrote beside them goes.
        for (size_t i = 0; i < entries.size(); ++i) {
            touched.append(entries[i].Target);
            RemoveNamed(entries[i].Kept);
            RemoveNamed(entries[i].Temp);
            if (!entries[i].Kept.isEmpty() && NothingAt(entries[i].Kept)) files[i].KeptIs = SavedFileIs::Missing;
        }
        return PlayedBack::Completed;
    }
    bool all = true;
    for (size_t i = 0; i < entries.size(); ++i) all = all && CanPutBack(entries[i], looks[i]);
    if (!all) {
        AddWritten(entries, files);
        return PlayedBack::None;
    }
    PlayedBack played = PlayedBack::All;
    std::vector<bool> changed(entries.size(), false);
    std::vector<FileIdentity> kept;
    for (const JournalEntry& e : entries) kept.push_back(e.Kept.isEmpty() ? FileIdentity{} : IdentityOf(e.Kept));
    for (size_t i = 0; i < entries.size(); ++i) {
        touched.append(entries[i].Target);
        bool c = false;
        if (std::string err = PutBack(entries[i], looks[i], c); !err.empty()) {
            files[i].Why = err;
            played = PlayedBack::NotAll;
        } else {
            FileSeams.Step(SaveStep::PutBack, entries[i].Target.toStdString());
        }
        changed[i] = c;
    }
    // Every file as before that save: the save's new files beside them are of no use.
    if (played == PlayedBack::All)
        for (const JournalEntry& e : entries) RemoveNamed(e.Temp);  // also one beside a linked target
    LookAgain(entries, changed, kept, files);
    return played;
}

}  // namespace quendrix::checkedfile
