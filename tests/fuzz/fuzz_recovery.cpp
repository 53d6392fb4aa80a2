// Fuzz target for the open's putting right of interrupted saves (clang's
// libFuzzer; built and run by scripts/fuzz, and over its stored inputs by the
// test fuzz_recovery_corpus).  Each input lays out, in a folder of its own, a
// project's set (p.qdp, pch0.oc2, pch1.oc2) as a save of it (number
// 0000abcd) left it at one of its steps, with a bystander (notes.txt), a
// file of the user's named as a save of the project's with another number,
// files of another project's save, a file named after the project with
// another tag, a folder inside and one beside it; and a journal whose name
// and text the input gives.  Then it runs what an open runs:
// RecoverInterruptedSaves, ClearInterruptedSaves, RemoveSaveLeftovers.
//
// The input's first byte is the set's state: bits 0-2 the step (mod 6: 0 the
// journal alone, 1 the new files written beside their targets, 2 the old ones
// kept, 3 to 5 that many new files put in place), bit 3 the kept files copies
// (a file system without hard links) instead of second names, bit 4
// pch1.oc2 there before the save (else the save made it), bit 5 locks that
// only the computer taking them sees (a network file system: whether a save
// is under way cannot be told), bit 6 a later save (number 0000abcf) that put
// each file in place over what this one left and was stopped before it
// removed its kept files, bit 7 a file system whose inode numbers do not
// last (as FAT's, whose times are kept to two seconds: every file laid out
// has the same time).  The second is the journal's name: bits 0-2 the file
// it is named after (p.qdp, pch0.oc2, pch1.oc2, notes.txt, q.qdp, gone.qdp,
// P.qdp, or p.qdp under another project's tag: no journal at all), bit 3 the
// number 0000abce instead of the set's, bit 4 a valid end line after the
// text's whole lines, bit 5 the same text under the other number too, laid
// out after it (bit 6: before it, so that it is the older one), bit 7 a later
// save's record beside the journal of the number bit 3 gives (its name with
// ".end" for ".jnl", as the program names it).  The rest is the journal's
// text; with bit 7, up to its first form feed, the record's text being what
// follows it, or, where it holds none, a line for each of the set's files
// as a later save that put them all in place writes them.  So setting that
// one bit of any input gives a record that names the whole set (whose save
// the open must then never put back over them), and the fuzzer's own bytes
// after a form feed give records of some files, spelt otherwise, cut short,
// or of no use.
//
// What the machine does meanwhile changes nothing the putting right sees, so
// that a run from a fixed seed finds the same inputs however busy the
// machine: each file laid out has a time of its own, not the clock's (which
// of two files is newer, and whether two have the same time, does not
// depend on how long the laying out took); whether inode numbers last is
// the input's, not the table of mounts' (another program may mount or
// unmount something at any time); an open never waits; no lock fails (no
// claim with a number drawn at random is made); Qt's hashes take a fixed
// seed, and a run alone lays out in a folder of the same name every time
// (TakeSlot).
//
// Properties (a later save's record counts as a file of the save of the
// journal it lies beside where they tell the saves' files apart):
// - nothing outside the folder changes, nor in the folder inside it;
// - the bystander, and every file that is neither one of the set's nor named
//   as a file of the set's save or of a journal's save, stays byte for byte,
//   and no file is made but the set's and the folder's lock;
// - the record laid out stays byte for byte, or goes together with its
//   journal: never while its journal stays, never before it (removed while
//   its journal is there); the open makes no record (no file whose name ends
//   in ".end");
// - where the journal beside the record is complete (read as the program
//   reads it, under its own tag), each target of its save that a whole line
//   of the record names (the line, percent-decoded, is the target's path
//   relative to the folder, byte for byte) is as it was after the open (its
//   bytes, there or not), unless another journal laid out (bits 5 and 6 of
//   the second byte) names it too, as a target of one of its lines that the
//   reader takes apart, whether complete, cut short or damaged: the save of
//   that one may be put back;
// - no file holds the bytes of another file's family (a file, and the
//   temporary and kept files named after it, are one family);
// - the project file is removed by nothing (but the undo of a save whose
//   journal says that save made the file);
// - a journal stays byte for byte, or goes where its save was put back or
//   completed, where it is a claim (its third line "claim", nothing after it
//   but an end line), or where another save of its project left files (a
//   later save may have ended it);
// - a journal of another save of the project keeps the set's files that its
//   lines name as temporary or kept files.
//
// QX_FUZZ_RECOVERY_SEEDS=<folder> writes the seeds of its corpus there
// instead: the journal that a save of the set writes, as it stands at each
// step, the same beside a later save's record, and the inputs that found
// faults (or would, where the record is not heeded).
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHashFunctions>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "QxCheckedFile.h"
#include "QxCheckedFileHash.h"
#include "QxCheckedFileJournal.h"
#include "QxCheckedFileNames.h"
#include "QxCheckedFileRecovery.h"
#include "QxCheckedFileSeams.h"

namespace {

using namespace quendrix;
using namespace quendrix::checkedfile;

const QString kId = QStringLiteral("0000abcd");  // the number of the set's save
const QString kOtherId = QStringLiteral("0000abce");
const QString kLaterId = QStringLiteral("0000abcf");  // a later save's
const QString kUserId = QStringLiteral("0000beef");  // of a file of the user's named as a save's
const QString kOwner = QStringLiteral("p.qdp");
const QString kBystander = QStringLiteral("notes.txt");
const QString kOtherProject = QStringLiteral("q.qdp");
// The set's files, in the order its save puts them in place.
const QStringList kSet{QStringLiteral("pch0.oc2"), QStringLiteral("pch1.oc2"), kOwner};
// The files a journal may be named after (the last with another project's tag).
const QStringList kJournalBases{kOwner, "pch0.oc2", "pch1.oc2", kBystander, kOtherProject, "gone.qdp", "P.qdp", kOwner};
// A writer's line of no copy of the program (the seeds say nothing of the computer that made them).
const QByteArray kWriterLine = "by\tm\tb\tns\t1\t2\thost\t3\n";

QString& Root() {
    static QString root;
    return root;
}

// (Never before there is one: a QDir of no path is the working folder.)
void RemoveRoot() {
    if (!Root().isEmpty()) QDir(Root()).removeRecursively();
}

[[noreturn]] void Stop(const QString& what) {
    std::fprintf(stderr, "%s\n", qPrintable(what));
    RemoveRoot();
    std::abort();
}

QString Tag() { return OwnerTag(kOwner); }

// The versions of a file: before the set's save, as that save wrote it, as a later save wrote it.
enum class Is { Old, Written, Later };

// A version of a file of `family`, the family's own bytes.
QByteArray Version(const QString& family, Is is) {
    return family.toUtf8() + (is == Is::Old       ? " before the save\n"
                              : is == Is::Written ? " as the save wrote it, a line longer than before\n"
                                                  : " as a later save wrote it\n");
}

// What an input lays out.
struct Layout {
    int Step = 0;
    bool Copies = false;
    bool Pch1Before = false;
    bool LocalLocks = false;
    bool Later = false;
    bool Fat = false;
    QStringList Journals;  // their names, in the order they are laid out
    QByteArray Text;
    QString Recorded;  // the journal beside which a later save's record lies, else ""
    QByteArray RecordText;
};

QString JournalName(const QString& base, bool tagged, const QString& id) {
    return base + SaveSuffix(OwnerTag(tagged ? base : kOtherProject), id) + QStringLiteral(".jnl");
}

Layout LayoutOf(const uint8_t* data, size_t size) {
    Layout l;
    const uint8_t set = size > 0 ? data[0] : 0, journal = size > 1 ? data[1] : 0;
    l.Step = (set & 7) % 6;
    l.Copies = set & 8;
    l.Pch1Before = set & 16;
    l.LocalLocks = set & 32;
    l.Later = set & 64;
    l.Fat = set & 128;
    const int base = journal & 7;
    const bool tagged = base != 7, other = journal & 8;
    l.Journals.append(JournalName(kJournalBases[base], tagged, other ? kOtherId : kId));
    if (journal & 128) l.Recorded = l.Journals.first();
    if (journal & 32) l.Journals.append(JournalName(kJournalBases[base], tagged, other ? kId : kOtherId));
    if (journal & 64) std::reverse(l.Journals.begin(), l.Journals.end());
    if (size > 2) l.Text = QByteArray(reinterpret_cast<const char*>(data) + 2, static_cast<qsizetype>(size - 2));
    // The record's text: what follows the first form feed (the journal's text what precedes it), else a line
    // for each of the set's files.
    if (const qsizetype cut = l.Text.indexOf('\f'); !l.Recorded.isEmpty() && cut >= 0) {
        l.RecordText = l.Text.mid(cut + 1);
        l.Text.truncate(cut);
    } else if (!l.Recorded.isEmpty()) {
        l.RecordText = kSet.join('\n').toUtf8() + '\n';
    }
    // Its whole lines, closed by a valid end line.
    if (const QByteArray whole = l.Text.left(l.Text.lastIndexOf('\n') + 1); (journal & 16) && !whole.isEmpty())
        l.Text = whole + EndLine(whole);
    return l;
}

// When the next file laid out was written, and how much later each one after it.
struct LayClock {
    int64_t NextNs = 1767225600'000'000'000;  // 2026-01-01
    int64_t StepNs = 1'000'000;
};
LayClock& Clock() {
    static LayClock clock;
    return clock;
}

void Put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        Stop("cannot write " + path);
    f.close();
    LayClock& clock = Clock();
    const timespec at{static_cast<time_t>(clock.NextNs / 1'000'000'000),
                      static_cast<long>(clock.NextNs % 1'000'000'000)};
    const timespec times[2]{at, at};
    if (::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) != 0)
        Stop("cannot set the time of " + path);
    clock.NextNs += clock.StepNs;
}

void Link(const QString& from, const QString& to) {
    if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) Stop("cannot link " + to);
}

void MakeFolder(const QString& path) {
    if (!QDir().mkpath(path)) Stop("cannot make " + path);
}

void ClearRoot() {
    const QDir root(Root());
    for (const QString& name : root.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (!QDir(root.filePath(name)).removeRecursively() && !QFile::remove(root.filePath(name)))
            Stop("cannot clear " + root.filePath(name));
}

QString Proj() { return Root() + QStringLiteral("/proj"); }
QString In(const QString& name) { return Proj() + '/' + name; }
QString Named(const QString& base, const QString& tag, const char* kind, const QString& id = kId) {
    return base + SaveSuffix(tag, id) + '.' + kind;
}

// A kept file at `kept` of the file at `target`: a second name, or a copy.
void Keep(const QString& target, const QString& kept, bool copy, Is is) {
    if (copy)
        Put(kept, Version(QFileInfo(target).fileName(), is));
    else
        Link(target, kept);
}

// The set as its save left it at `l.Step`, and what lies around it; the journals only where `journals`.
void Lay(const Layout& l, bool journals) {
    ClearRoot();
    Clock() = {};
    if (l.Fat) Clock().StepNs = 0;
    MakeFolder(Proj() + QStringLiteral("/sub"));
    MakeFolder(Root() + QStringLiteral("/other"));
    Put(Root() + "/other/" + kOwner, Version(kOwner, Is::Old));
    Put(Root() + "/other/" + Named(kOwner, Tag(), "old"), Version(kOwner, Is::Old));
    Put(Root() + "/other/" + kBystander, "not the project's\n");
    Put(Proj() + "/sub/" + Named(kOwner, Tag(), "tmp"), Version(kOwner, Is::Written));
    Put(In(kBystander), "the user's notes\n");
    // A file of the user's named with the project's tag and a number of no save here.
    Put(In(Named(kBystander, Tag(), "tmp", kUserId)), "the user's file\n");
    // Another project of the folder, sharing a chart file, and what a save of it left.
    const QString q = OwnerTag(kOtherProject);
    Put(In(kOtherProject), Version(kOtherProject, Is::Old));
    Put(In(Named(kOtherProject, q, "old")), Version(kOtherProject, Is::Old));
    Put(In(Named(kSet[0], q, "tmp")), Version(kSet[0], Is::Written));
    // Named after the project, with the tag of no file here.
    Put(In(Named(kOwner, QStringLiteral("00000000"), "old")), Version(kOwner, Is::Old));
    for (qsizetype i = 0; i < kSet.size(); ++i) {
        const QString& target = kSet[i];
        const bool before = target != kSet[1] || l.Pch1Before, placed = l.Step >= 3 + i;
        if (placed) Put(In(target), Version(target, Is::Written));
        if (before && !placed) Put(In(target), Version(target, Is::Old));
        if (l.Step >= 1 && !placed) Put(In(Named(target, Tag(), "tmp")), Version(target, Is::Written));
        if (l.Step >= 2 && before) Keep(In(target), In(Named(target, Tag(), "old")), placed || l.Copies, Is::Old);
        // A later save put its file in place over what this one left, and was stopped before it cleared its
        // kept files.
        if (l.Later) {
            if (QFileInfo::exists(In(target)))
                Keep(In(target), In(Named(target, Tag(), "old", kLaterId)), l.Copies, placed ? Is::Written : Is::Old);
            QFile::remove(In(target));
            Put(In(target), Version(target, Is::Later));
        }
    }
    if (!journals) return;
    for (const QString& j : l.Journals) Put(In(j), l.Text);
    if (!l.Recorded.isEmpty()) Put(In(LaterSavesRecordOf(l.Recorded)), l.RecordText);
}

// What is in the root: each file's bytes, each folder "", by its path relative to the root.
struct Entry {
    bool Folder = false;
    QByteArray Bytes;
    bool operator==(const Entry&) const = default;
};
using Tree = std::map<QString, Entry>;

Tree Look() {
    const QDir root(Root());
    QStringList paths;
    for (QDirIterator it(Root(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
         it.hasNext();)
        paths.append(it.next());
    paths.sort();  // the same order whatever the file system's
    Tree tree;
    for (const QString& path : paths) {
        Entry e;
        e.Folder = QFileInfo(path).isDir();
        if (!e.Folder) {
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly)) Stop("cannot read " + path);
            e.Bytes = f.readAll();
        }
        tree[root.relativeFilePath(path)] = e;
    }
    return tree;
}

// The file's name where it lies in the project's folder itself, else "".
QString InFolder(const QString& relative) {
    const QString prefix = QStringLiteral("proj/");
    if (!relative.startsWith(prefix) || relative.indexOf('/', prefix.size()) >= 0) return {};
    return relative.mid(prefix.size());
}

// `name` taken apart as a file of a save's: a later save's record counts as one of the save of the journal it
// lies beside.
bool ParseFileOfSave(const QString& name, SaveFileName& n) {
    return ParseSaveFileName(name, n) || ParseLaterSavesRecordName(name, n);
}

// The file that `name` is, or is named after.
QString FamilyOf(const QString& name) {
    SaveFileName n;
    return ParseFileOfSave(name, n) ? n.Base : name;
}

// Third line "claim", nothing after it but an end line.
bool IsClaim(const QByteArray& text) {
    QList<QByteArray> lines = text.left(text.lastIndexOf('\n') + 1).split('\n');
    lines.removeLast();
    return lines.size() >= 3 && lines[2] == "claim" &&
           (lines.size() == 3 || (lines.size() == 4 && lines[3].startsWith("end ")));
}

// The set's temporary and kept files that `text` names as such, exactly as a save writes them: "tmp" and "old"
// lines, and the fields of a file's line (with or without its first word "file").
QStringList SetFilesNamedIn(const QByteArray& text) {
    QStringList named;
    for (const QByteArray& line : text.split('\n')) {
        QList<QByteArray> f = line.split('\t');
        if (f.size() == 2 && (f[0] == "tmp" || f[0] == "old")) {
            for (const QString& target : kSet)
                if (f[1] == Named(target, Tag(), f[0].constData()).toUtf8()) named.append(QString::fromUtf8(f[1]));
            continue;
        }
        if (!f.isEmpty() && f[0] == "file") f.removeFirst();
        if (f.size() < 3 || !kSet.contains(QString::fromUtf8(f[0]))) continue;
        const QString target = QString::fromUtf8(f[0]);
        if (f[1] == Named(target, Tag(), "tmp").toUtf8()) named.append(QString::fromUtf8(f[1]));
        if (f[2] == Named(target, Tag(), "old").toUtf8()) named.append(QString::fromUtf8(f[2]));
    }
    return named;
}

using Outcome = InterruptedSave::Outcome;

bool Ended(const std::vector<InterruptedSave>& saves, const QString& journal) {
    return std::any_of(saves.begin(), saves.end(), [&](const InterruptedSave& s) {
        return (s.Result == Outcome::PutBack || s.Result == Outcome::Completed) &&
               QFileInfo(QString::fromStdString(s.Journal)).fileName() == journal;
    });
}

// A save was undone whose journal says it made the project file: that undo removes it.
bool OwnerMadeAndUndone(const std::vector<InterruptedSave>& saves) {
    const std::string owner = QDir::cleanPath(In(kOwner)).toStdString();
    return std::any_of(saves.begin(), saves.end(), [&](const InterruptedSave& s) {
        return (s.Result == Outcome::PutBack || s.Result == Outcome::NotAllPutBack) &&
               std::any_of(s.Files.begin(), s.Files.end(), [&](const InterruptedSave::File& f) {
                   return f.Path == owner && f.Kept.empty() && f.Changed;
               });
    });
}

// Outside the project's folder and in the folder inside it, nothing changes.
void OutsideKept(const Tree& before, const Tree& after) {
    for (const Tree* tree : {&before, &after})
        for (const auto& [path, entry] : *tree) {
            if (!InFolder(path).isEmpty()) continue;
            const auto b = before.find(path), a = after.find(path);
            if (b == before.end() || a == after.end() || !(b->second == a->second))
                Stop(path + " changed, outside the project's folder or in a folder inside it");
        }
}

// The file `name` of the project's folder is there after as before.
void Stays(const QString& name, const Tree& before, const Tree& after, const char* why) {
    const auto b = before.find("proj/" + name), a = after.find("proj/" + name);
    if (a == after.end()) Stop(name + " was removed; " + why);
    if (!(a->second == b->second)) Stop(name + " changed; " + why);
}

// The journal `name` laid out stays, or its save was put back or completed,
// or it is a claim, or a later save of its project (another number, the
// same tag) left files and may have ended it.
void JournalKept(const Layout& l, const QString& name, const Tree& before, const Tree& after,
                 const std::vector<InterruptedSave>& saves) {
    if (after.count("proj/" + name)) return Stays(name, before, after, "a journal that stays");
    SaveFileName n;
    ParseSaveFileName(name, n);
    const bool later = std::any_of(before.begin(), before.end(), [&](const auto& other) {
        SaveFileName m;
        return ParseSaveFileName(InFolder(other.first), m) && m.Tag == n.Tag && m.Id != n.Id;
    });
    if (!n.IsJournal() || !(Ended(saves, name) || IsClaim(l.Text) || later))
        Stop("the journal " + name + " was removed, though its save was neither put back nor completed");
}

// The later save's record laid out stays byte for byte, or went once its journal had gone (`recordFirst`: it was
// removed while its journal was there); the open makes no record.
void RecordKept(const Layout& l, const Tree& before, const Tree& after, bool recordFirst) {
    for (const auto& [path, entry] : after)
        if (const QString name = InFolder(path); name.endsWith(QLatin1String(".end")) && !before.count(path))
            Stop("a later save's record " + name + " was made");
    if (l.Recorded.isEmpty()) return;
    const QString record = LaterSavesRecordOf(l.Recorded);
    if (after.count("proj/" + record)) return Stays(record, before, after, "a later save's record");
    if (recordFirst || after.count("proj/" + l.Recorded))
        Stop("the later save's record " + record + " was removed before its journal, or without it");
}

// Of the save of the journal beside which the record lies, where that journal is complete: each target that a
// whole line of the record names (its path relative to the folder, percent-encoded as a journal's paths) and no
// other journal laid out names (as a file of its save, or on a line of it that the reader takes apart) stays as it
// was, there or not.
void RecordedKept(const Layout& l, const Tree& before, const Tree& after) {
    SaveFileName j;
    if (l.Recorded.isEmpty() || !ParseSaveFileName(l.Recorded, j)) return;
    const JournalRead read = ReadJournal(l.Text, In(l.Recorded), j.Tag);
    if (read.Is != JournalRead::State::Complete) return;
    QStringList elsewhere;
    for (const QString& other : l.Journals)
        if (SaveFileName o; other != l.Recorded && ParseSaveFileName(other, o)) {
            const JournalRead r = ReadJournal(l.Text, In(other), o.Tag);
            for (const std::vector<JournalEntry>* files : {&r.Entries, &r.Made, &r.Written, &r.Named})
                for (const JournalEntry& e : *files) elsewhere.append(e.Target);
        }
    QList<QByteArray> lines = l.RecordText.left(l.RecordText.lastIndexOf('\n') + 1).split('\n');
    lines.removeLast();
    const QDir folder(Proj()), root(Root());
    for (const JournalEntry& e : read.Entries) {
        const QByteArray spelt = folder.relativeFilePath(e.Target).toUtf8();
        if (elsewhere.contains(e.Target) || std::none_of(lines.begin(), lines.end(), [&](const QByteArray& line) {
                return QByteArray::fromPercentEncoding(line) == spelt;
            }))
            continue;
        const QString path = root.relativeFilePath(e.Target);
        const auto b = before.find(path), a = after.find(path);
        if ((b == before.end()) != (a == after.end()) || (b != before.end() && !(b->second == a->second)))
            Stop(path + " changed, though the later save's record beside " + l.Recorded + " names it");
    }
}

// No file is made but the set's, and each file holds bytes that a file of its family held.
void FamiliesKept(const Tree& before, const Tree& after) {
    std::map<QString, std::vector<QByteArray>> family;
    for (const auto& [path, entry] : before)
        if (const QString name = InFolder(path); !name.isEmpty()) family[FamilyOf(name)].push_back(entry.Bytes);
    for (const auto& [path, entry] : after) {
        const QString name = InFolder(path);
        if (name.isEmpty() || name == QLatin1String(kFolderLockName)) continue;
        if (!before.count(path) && !kSet.contains(name)) Stop(name + " was made");
        const std::vector<QByteArray>& own = family[FamilyOf(name)];
        if (std::find(own.begin(), own.end(), entry.Bytes) == own.end())
            Stop(name + " holds bytes of another file's family");
    }
}

void Check(const Layout& l, const Tree& before, const Tree& after, const std::vector<InterruptedSave>& saves,
           bool recordFirst) {
    OutsideKept(before, after);
    RecordKept(l, before, after, recordFirst);
    RecordedKept(l, before, after);
    // The journals laid out, where each is one: its save's tag and number.
    std::vector<SaveFileName> journals;
    for (const QString& j : l.Journals)
        if (SaveFileName n; ParseSaveFileName(j, n) && n.IsJournal()) journals.push_back(n);
    // The set's files, and those of its save, of a later one, or of a journal's save.
    const auto changeable = [&](const QString& name) {
        SaveFileName n;
        if (kSet.contains(name) || name == QLatin1String(kFolderLockName)) return true;
        if (!ParseFileOfSave(name, n)) return false;
        if (n.Tag == Tag() && (n.Id == kId || (l.Later && n.Id == kLaterId))) return true;
        return std::any_of(journals.begin(), journals.end(),
                           [&](const SaveFileName& j) { return n.Tag == j.Tag && n.Id == j.Id; });
    };
    for (const auto& [path, entry] : before) {
        const QString name = InFolder(path);
        if (name.isEmpty()) continue;
        if (name == kBystander) Stays(name, before, after, "the bystander");
        if (name == kOwner && !after.count(path) && !OwnerMadeAndUndone(saves)) Stop("the project file was removed");
        if (!l.Recorded.isEmpty() && name == LaterSavesRecordOf(l.Recorded)) continue;  // (RecordKept)
        if (l.Journals.contains(name))
            JournalKept(l, name, before, after, saves);
        else if (!changeable(name))
            Stays(name, before, after, "not a file of the set's save or of a journal's save");
    }
    // A journal of another save of the project that names the set's files: they are that journal's to put right.
    if (l.Journals.size() == 1 && journals.size() == 1 && journals[0].Tag == Tag() && journals[0].Id != kId &&
        !Ended(saves, l.Journals[0]))
        for (const QString& name : SetFilesNamedIn(l.Text))
            if (before.count("proj/" + name))
                Stays(name, before, after, "named in the journal of another save of the project");
    FamiliesKept(before, after);
}

void RunOpen(const Layout& l) {
    Lay(l, true);
    ForgetDigests();
    const Tree before = Look();
    const std::string owner = In(kOwner).toStdString();
    FileSeams.Locks = l.LocalLocks ? LocksAre::LocalOnly : LocksAre::System;
    FileSeams.NumbersLast = [fat = l.Fat](const std::string&) { return !fat; };
    bool recordFirst = false;  // the record removed while its journal was there
    if (!l.Recorded.isEmpty())
        FileSeams.OnCall = [&, record = In(LaterSavesRecordOf(l.Recorded)),
                            journal = In(l.Recorded)](FileCall call, const std::string& path) {
            if (call == FileCall::Remove && QDir::cleanPath(QString::fromStdString(path)) == record &&
                QFileInfo::exists(journal))
                recordFirst = true;
        };
    std::vector<InterruptedSave> saves = RecoverInterruptedSaves(owner);
    ClearInterruptedSaves(saves);
    if (std::none_of(saves.begin(), saves.end(), [](const InterruptedSave& s) { return s.Result == Outcome::Busy; }))
        RemoveSaveLeftovers(owner, {In(kSet[0]).toStdString(), In(kSet[1]).toStdString()}, saves);
    FileSeams.Locks = LocksAre::System;
    FileSeams.NumbersLast = nullptr;
    FileSeams.OnCall = nullptr;
    Check(l, before, Look(), saves, recordFirst);
}

// --- the seeds ---------------------------------------------------------------------

void WriteSeed(const QString& folder, const QString& name, uint8_t set, uint8_t journal, const QByteArray& text) {
    Put(folder + '/' + name, QByteArray(1, static_cast<char>(set)) + static_cast<char>(journal) + text);
}

// The journal of a save of the set, made by the program's own save, as it is
// complete, with the set's number and a writer's line of no computer: the
// same text at every run.
QByteArray SavedJournal(bool pch1Before) {
    Layout l;
    l.Pch1Before = pch1Before;
    Lay(l, false);
    QByteArray text;
    FileSeams.AtStep = [&](SaveStep step, const std::string&) {
        if (step != SaveStep::Journaled) return;
        for (const SaveFileName& n : SaveFilesIn(Proj()))
            if (n.IsJournal()) {
                QFile f(In(n.Name));
                if (f.open(QIODevice::ReadOnly)) text = f.readAll();
                text.replace(SaveSuffix(Tag(), n.Id).toUtf8(), SaveSuffix(Tag(), kId).toUtf8());
            }
    };
    CheckedFileSet set(In(kOwner).toStdString());
    for (const QString& target : kSet)
        if (!set.Add(In(target).toStdString()).Write(Version(target, Is::Written))) Stop("the seeds' save failed");
    if (!set.Commit()) Stop(QString::fromStdString("the seeds' save failed: " + set.Error()));
    FileSeams.AtStep = nullptr;
    QList<QByteArray> lines = text.split('\n');
    lines.removeLast();  // after the last newline
    lines.removeLast();  // the end line
    lines[1] = kWriterLine.chopped(1);
    // The new files' device and inode, which this format does not look at, the same in every seed.
    for (QByteArray& line : lines)
        if (QList<QByteArray> f = line.split('\t'); f.size() == 10 && f[0] == "file") {
            f[4] = "1";
            f[5] = "1";
            line = f.join('\t');
        }
    const QByteArray body = lines.join('\n') + '\n';
    return body + EndLine(body);
}

// The first lines of `text` up to the last that starts with `word` (the first two where none does).
QByteArray UpToLast(const QByteArray& text, const QByteArray& word) {
    const QList<QByteArray> lines = text.split('\n');
    qsizetype last = 1;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].startsWith(word + '\t')) last = i;
    return lines.mid(0, last + 1).join('\n') + '\n';
}

// The journal of the set's save as it stands at `step`.
QByteArray JournalAt(const QByteArray& complete, int step) {
    return step == 0   ? UpToLast(complete, "by")
           : step == 1 ? UpToLast(complete, "tmp")
           : step == 2 ? UpToLast(complete, "old")
                       : complete;
}

void WriteSeeds(const QString& folder) {
    MakeFolder(folder);
    const uint8_t own = 0, other = 8;  // the journal's number: the set's, or another
    const uint8_t copies = 8, there = 16, localLocks = 32, later = 64, fat = 128;
    const uint8_t bothNumbers = 32, otherFirst = 64;  // of the journal's byte
    for (const bool pch1Before : {false, true}) {
        const QByteArray complete = SavedJournal(pch1Before);
        const QString pch1 = pch1Before ? QStringLiteral("-pch1-there") : QStringLiteral("-pch1-made");
        const uint8_t state = pch1Before ? there : 0;
        for (int step = 0; step <= 5; ++step)
            WriteSeed(folder, QStringLiteral("step%1").arg(step) + pch1, static_cast<uint8_t>(step | state), own,
                      JournalAt(complete, step));
        WriteSeed(folder, "step4-copies" + pch1, static_cast<uint8_t>(4 | copies | state), own, complete);
    }
    const QByteArray complete = SavedJournal(false);
    for (const int step : {2, 4, 5})
        WriteSeed(folder, QStringLiteral("step%1-later-save").arg(step), static_cast<uint8_t>(step | later), own,
                  JournalAt(complete, step));
    for (const int step : {1, 4})
        WriteSeed(folder, QStringLiteral("step%1-local-locks").arg(step), static_cast<uint8_t>(step | localLocks), own,
                  JournalAt(complete, step));
    // On FAT: no second names, so the kept files are copies.
    for (const int step : {1, 2, 4, 5})
        WriteSeed(folder, QStringLiteral("step%1-fat").arg(step), static_cast<uint8_t>(step | copies | fat), own,
                  JournalAt(complete, step));
    // The same journal under both numbers, the set's the newer one, or the older.
    WriteSeed(folder, "step4-both-numbers", 4, bothNumbers, complete);
    WriteSeed(folder, "step4-both-numbers-other-first", 4, bothNumbers | otherFirst, complete);
    // What found faults: a line "claim" after the writer's (a damaged journal, not a claim) had the journal
    // removed, and with it the record of the kept files, which went too where every file was in place.
    QList<QByteArray> lines = complete.split('\n');
    lines.insert(2, "claim");
    WriteSeed(folder, "claim-line-inserted-journal-removed-step3", 3, own, lines.join('\n'));
    WriteSeed(folder, "claim-line-inserted-kept-files-removed-step5", 5, own, lines.join('\n'));
    // A complete journal under another number: the kept files that its lines name went (every file in place).
    WriteSeed(folder, "renamed-journal-kept-files-removed-step5", 5, other, complete);
    WriteSeed(folder, "renamed-journal-step4", 4, other, complete);
    // Names that the system cuts at a NUL byte (percent-encoded, or as it is): the file of the name before it
    // was removed.
    const QByteArray head = "Quendrix save journal 5 xxh3-128\n" + kWriterLine;
    const auto nul = [&](const QString& file, const QByteArray& byte) {
        return head + "tmp\t" + file.toUtf8() + byte + SaveSuffix(Tag(), kId).toUtf8() + ".tmp\n";
    };
    WriteSeed(folder, "nul-in-name-removes-p-qdp", 0, own, nul(kOwner, "%00"));
    WriteSeed(folder, "nul-in-name-removes-notes-txt", 0, own, nul(kBystander, "%00"));
    WriteSeed(folder, "nul-byte-in-name-removes-p-qdp", 0, own, nul(kOwner, QByteArray(1, '\0')));
    // A line of a journal cut short naming a file of another number of the project's tag: the user's file, as
    // one its save made, was removed.
    WriteSeed(folder, "other-number-line-removes-user-file", 0, own,
              head + "tmp\t" + Named(kBystander, Tag(), "tmp", kUserId).toUtf8() + "\n");
    // A later save's record beside the journal: a line for each of the set's files, or what follows a form feed.
    const uint8_t recorded = 128;
    // On FAT, where nothing else shows which save came first: the files that the later save wrote, put back.
    WriteSeed(folder, "later-saves-record-step4-fat", 4 | copies | fat, own | recorded, complete);
    // Every file in place: the save is completed, and its record goes with its journal.
    WriteSeed(folder, "later-saves-record-step5-fat", 5 | copies | fat, own | recorded, complete);
    WriteSeed(folder, "later-saves-record-step4-later-save", 4 | later, own | recorded, complete);
    WriteSeed(folder, "later-saves-record-step4-both-numbers", 4, bothNumbers | recorded, complete);
    // One file, spelt percent-encoded; lines that name nothing: empty, with a "." part, cut short.
    WriteSeed(folder, "later-saves-record-of-pch1-step4", 4, own | recorded, complete + "\f%70ch1.oc2\n");
    WriteSeed(folder, "later-saves-record-naming-nothing-step4-fat", 4 | copies | fat, own | recorded,
              complete + "\f\n./p.qdp\npch0.oc2");
}

// The folder to lay out in: "root" inside the first of base's folders
// "qx-fuzz-recovery-1", "-2", ... that is this user's alone and that no other
// run holds (by a lock on its ".lock", held until this one ends).  Each
// path the putting right sees starts with it, and the hashes of sets of
// paths (where two paths meet in one bucket of a QSet) follow the bytes of
// every path: a name drawn at random would make whether they meet differ
// from run to run.  So a run alone lays out in the same folder every time.
QString TakeSlot(const QString& base) {
    for (int slot = 1; slot <= 64; ++slot) {
        const QString folder = base + QStringLiteral("/qx-fuzz-recovery-%1").arg(slot);
        const QByteArray native = QFile::encodeName(folder);
        // (Made, or there from an earlier run: what follows tells, and the same way in either case, so that
        // the first run on a machine takes the branches that the next ones take.)
        ::mkdir(native.constData(), 0700);
        struct stat st {};
        // Only a folder of this user's that no one else may write to (never one that a name of another's leads to).
        if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
            (st.st_mode & 077) != 0)
            continue;
        const int lock =
            ::open((native + "/.lock").constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
        if (lock < 0) continue;
        if (::flock(lock, LOCK_EX | LOCK_NB) != 0) {
            ::close(lock);
            continue;
        }
        const QString root = folder + QStringLiteral("/root");  // (the lock file stays, whatever a run leaves)
        if (!QDir(root).removeRecursively() || !QDir().mkpath(root)) Stop("cannot make " + root);
        return root;  // (the lock is held until the process ends)
    }
    Stop("cannot make a folder of this user's alone in " + base);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Names cut at a NUL byte make Qt warn at every call: the run's output says nothing of them.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    // Nothing else holds a lock here: an open need not wait, and never waits for as long as the clock says.
    FileSeams.JournalWait = std::chrono::milliseconds(0);
    // The hashes of QSet and QHash walk their entries in the same order in every run.
    QHashSeed::setDeterministicGlobalSeed();
    // On a file system in memory where there is one: its syncs cost nothing.
    const QString shm = QStringLiteral("/dev/shm");
    const QString base = QFileInfo(shm).isDir() && QFileInfo(shm).isWritable() ? shm : QDir::tempPath();
    Root() = TakeSlot(base);
    std::atexit(RemoveRoot);
    if (const char* seeds = std::getenv("QX_FUZZ_RECOVERY_SEEDS")) {
        WriteSeeds(QString::fromLocal8Bit(seeds));
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RunOpen(LayoutOf(data, size));
    return 0;
}
