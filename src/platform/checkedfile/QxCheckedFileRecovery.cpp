#include "QxCheckedFileRecovery.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "QxCheckedFileHash.h"
#include "QxCheckedFileSeams.h"

namespace quendrix {

using namespace checkedfile;

namespace {

// Where the files of the project file `owner` are made: the file itself, or
// the one a symbolic link leads to.
QString TargetOf(const QString& owner) {
    QString target;
    bool existed = false;
    std::string why;
    ResolveTarget(owner, target, existed, why);
    return QDir::cleanPath(QFileInfo(target).absoluteFilePath());
}

// `read`, with only the files that a save in `dir` can have made: those
// named after a file in it, or after the file that a link in it leads to (a
// project or chart file that is a link).  A complete journal that names
// another target is none of this program's saves: it counts as damaged.
JournalRead WithinReach(JournalRead read, const QDir& dir) {
    const QString folder = QDir::cleanPath(dir.absolutePath());
    QStringList linked;
    bool listed = false;
    auto reached = [&](const QString& target) {
        if (QFileInfo(target).absolutePath() == folder) return true;
        if (!listed)
            for (const QString& name : dir.entryList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot))
                if (QFileInfo(dir.filePath(name)).isSymLink()) linked.append(TargetOf(dir.filePath(name)));
        listed = true;
        return linked.contains(target);
    };
    if (!std::all_of(read.Entries.begin(), read.Entries.end(),
                     [&](const JournalEntry& e) { return reached(e.Target); })) {
        read.Is = JournalRead::State::Damaged;
        read.Named = std::move(read.Entries);
        read.Entries.clear();
    }
    for (std::vector<JournalEntry>* named : {&read.Named, &read.Made})
        std::erase_if(*named, [&](const JournalEntry& e) { return !reached(e.Target); });
    return read;
}

// The file being opened, `opened`, holds what the save of `entries` wrote
// to its project file `ownerTarget` (it was renamed or copied since).
bool HoldsItsNewFile(const QString& opened, const QString& ownerTarget, const std::vector<JournalEntry>& entries) {
    const auto e =
        std::find_if(entries.begin(), entries.end(), [&](const JournalEntry& j) { return j.Target == ownerTarget; });
    if (e == entries.end() || QDir::cleanPath(QFileInfo(opened).absoluteFilePath()) == ownerTarget) return false;
    const FileIdentity now = IdentityOf(opened);
    if (!now.Exists || now.Size != e->New.Size) return false;
    if (e->NewDigest.isEmpty()) return now.Device == e->New.Device && now.Inode == e->New.Inode;
    return e->HashKnown && DigestOf(opened, e->Hash) == e->NewDigest;
}

// The temporary and kept files of the save of `journal` (in `dir`) named
// after its project file, which is one of its targets in every format.
QStringList OwnersFilesOf(const QDir& dir, const SaveFileName& journal, const std::vector<SaveFileName>& names) {
    QStringList files;
    for (const SaveFileName& n : names)
        if (n.Base == journal.Base && n.Tag == journal.Tag && n.Id == journal.Id && !n.Is("jnl"))
            files.append(dir.filePath(n.Name));
    return files;
}

// The files of the save of a journal that cannot be read whole, each as
// Unknown: those its lines name, those beside it named after a file with
// the save's tag and number (for naming only), and its project file.  What
// its temporary and kept files hold cannot be told either.
std::vector<SavedFile> NamedFiles(const JournalRead& read, const QDir& dir, const SaveFileName& journal,
                                  const std::vector<SaveFileName>& names) {
    std::map<QString, SavedFile> byTarget;
    auto add = [&](const QString& target, const QString& temp, const QString& kept) {
        SavedFile& f = byTarget[target];
        f.Path = target.toStdString();
        f.Is = NothingAt(target) ? SavedFileIs::Missing : SavedFileIs::Unknown;
        if (!temp.isEmpty() && !NothingAt(temp)) f.Temp = temp.toStdString();  // what it holds cannot be told
        if (!kept.isEmpty() && !NothingAt(kept)) {
            f.Kept = kept.toStdString();
            f.KeptIs = SavedFileIs::Unknown;
        }
    };
    add(TargetOf(dir.filePath(journal.Base)), {}, {});  // where its files are made, as the lines name it
    for (const std::vector<JournalEntry>* named : {&read.Named, &read.Made})
        for (const JournalEntry& e : *named) add(e.Target, e.Temp, e.Kept);
    for (const SaveFileName& n : names)
        if (n.Tag == journal.Tag && n.Id == journal.Id && !n.Is("jnl"))
            add(QDir::cleanPath(dir.filePath(n.Base)), n.Is("tmp") ? dir.filePath(n.Name) : QString(),
                n.Is("old") ? dir.filePath(n.Name) : QString());
    std::vector<SavedFile> files;
    for (const auto& [target, f] : byTarget) files.push_back(f);
    return files;
}

// Removes the files that the save of `journal` made and its journal names
// (a journal of formats 1 to 3 names none while cut short: then those named
// after its project file), never the journal itself.
void RemoveFilesOfSave(const JournalRead& read, const QDir& dir, const SaveFileName& journal,
                       const std::vector<SaveFileName>& names) {
    for (const QString& f : OwnersFilesOf(dir, journal, names)) RemoveNamed(f);
    for (const std::vector<JournalEntry>* entries : {&read.Entries, &read.Named, &read.Made})
        for (const JournalEntry& e : *entries) {
            if (!e.Temp.isEmpty()) RemoveNamed(e.Temp);
            if (!e.Kept.isEmpty()) RemoveNamed(e.Kept);
        }
}

InterruptedSave::Record RecordOf(JournalTaken taken, const JournalRead& read) {
    if (taken == JournalTaken::NotAFile) return InterruptedSave::Record::NotAFile;
    switch (read.Is) {
    case JournalRead::State::Unread: return InterruptedSave::Record::Unreadable;
    case JournalRead::State::Later: return InterruptedSave::Record::Later;
    case JournalRead::State::Damaged: return InterruptedSave::Record::Damaged;
    case JournalRead::State::Complete:
    case JournalRead::State::CutShort: break;
    }
    return taken == JournalTaken::Unwritable ? InterruptedSave::Record::Unwritable : InterruptedSave::Record::Read;
}

// `a` and `b` are one file: the same name; or the same device and inode;
// or, as a file system that compares names without case may show one file
// under two spellings with an inode number of each, names in one folder
// that differ only in case, of the same size, time and bytes.
bool SameFileAs(const QString& a, const QString& b) {
    if (QDir::cleanPath(a) == QDir::cleanPath(b)) return true;
    const FileIdentity x = IdentityOf(a), y = IdentityOf(b);
    if (x.SameFile(y)) return true;
    const QFileInfo fa(a), fb(b);
    if (!x.Exists || !y.Exists || fa.absolutePath() != fb.absolutePath() ||
        fa.fileName().compare(fb.fileName(), Qt::CaseInsensitive) != 0 || x.Size != y.Size ||
        x.ModifiedNs != y.ModifiedNs)
        return false;
    const QByteArray digest = DigestOf(a, SaveHash());
    return !digest.isEmpty() && digest == DigestOf(b, SaveHash());
}

// The file `name` in `dir` is the project file `owner`, however its name is spelled.
bool IsOwnersFile(const QDir& dir, const QString& name, const QFileInfo& owner) {
    return name == owner.fileName() || SameFileAs(dir.filePath(name), owner.absoluteFilePath());
}

// `a` and `b` are regular files with the same bytes (one file, or two).
bool SameBytes(const QString& a, const QString& b) {
    if (!RegularFileAt(a)) return false;
    const FileIdentity x = IdentityOf(a), y = IdentityOf(b);
    if (!x.Exists || !y.Exists) return false;
    if (x.SameFile(y)) return true;
    if (x.Size != y.Size) return false;
    const QByteArray digest = DigestOf(a, SaveHash());
    return !digest.isEmpty() && digest == DigestOf(b, SaveHash());
}

// A kept file that may go without losing a version: its target is that very
// file (a hard link) or a copy of its bytes; where its target is not there
// (moved since), the kept file has another name too, or the file being
// opened (`opened`: the project file renamed) holds its bytes.
bool KeptIsItsTarget(const QString& kept, const QString& target, const QString& opened = {}) {
    if (NothingAt(kept)) return true;
    if (!IdentityOf(target).Exists)
        return NothingAt(target) && RegularFileAt(kept) &&
               (HasOtherNames(kept) || (!opened.isEmpty() && SameBytes(kept, opened)));
    return SameBytes(kept, target);
}

// The bytes of the regular file `part` are the first bytes of the file
// `whole`, which has more.
bool FirstBytesOf(const QString& part, const QString& whole) {
    QFile a, b;
    qint64 sizeA = 0, sizeB = 0;
    if (OpenRegularFile(part, a, sizeA).Kind != PathKind::Regular ||
        OpenRegularFile(whole, b, sizeB).Kind != PathKind::Regular || sizeA >= sizeB)
        return false;
    for (qint64 left = sizeA; left > 0;) {
        const qint64 n = std::min<qint64>(left, qint64{1} << 20);
        const QByteArray x = a.read(n), y = b.read(n);
        if (x.size() != n || x != y) return false;
        left -= n;
    }
    return true;
}

// The last file that a save cut short named, a kept file being copied
// (where the file system has no hard links), is of no use, part made, while
// its target's temporary file is still there: no rename had begun, and the
// target is still the old file.  Where the target is not there, its
// project file renamed since, the file being opened (`opened`) stands for
// it where the part made holds its first bytes.
bool CopyCutShort(const JournalEntry& e, const std::vector<JournalEntry>& made, const QString& ownerTarget,
                  const QString& opened) {
    const bool tempThere = std::any_of(made.begin(), made.end(), [&](const JournalEntry& m) {
        return m.Target == e.Target && !m.Temp.isEmpty() && RegularFileAt(m.Temp);
    });
    if (!RegularFileAt(e.Kept) || !tempThere) return false;
    const FileIdentity k = IdentityOf(e.Kept), t = IdentityOf(e.Target);
    if (t.Exists) return k.Size < t.Size;
    return !opened.isEmpty() && QDir::cleanPath(e.Target) == ownerTarget && NothingAt(e.Target) &&
           FirstBytesOf(e.Kept, opened);
}

// A journal without a valid end whose save, as the disk shows, never put a
// file in place: every kept file it made is still its target (or a copy of
// it), and no file of its "file" lines is the one that save wrote.  Where it
// has such lines (a save writes them all at once, with its end: it may be a
// complete journal damaged since, by a flipped bit, a lost end, a line too
// many), every temporary file it made must still be there where its target
// stands, but the last one named (a kill may come between naming a file and
// making it).  Else its files are left as they are.  A journal of formats 1
// to 3 names nothing made: the kept files beside it with its save's tag and
// number stand for its lines.
// After a save (`saved`), a kept file whose target that save has just put
// in place (its digest remembered), or whose target is gone (the project
// file renamed and saved under its new name), is moot as well; at an open,
// one whose target is gone and whose bytes the file opened (`opened`)
// holds.
bool CutShortOnDisk(const JournalRead& read, const QDir& dir, const SaveFileName& journal,
                    const std::vector<SaveFileName>& names, bool saved = false, const QString& opened = {}) {
    // A save writes its first line before it makes anything else: one that
    // holds no whole line made nothing, unless the files beside it say
    // otherwise (it was emptied since, or its bytes lost to a power cut).
    if (read.NoLine)
        return std::none_of(names.begin(), names.end(), [&](const SaveFileName& n) {
            return n.Tag == journal.Tag && n.Id == journal.Id && !n.Is("jnl");
        });
    std::vector<JournalEntry> made = read.Made;
    // The last file the journal names; the kept files beside it with its
    // save's tag and number that its lines do not name (of formats 1 to 3,
    // or, where a target stands, lines lost from a damaged journal) are
    // looked at after them.
    const size_t named = read.Format < 4 ? 0 : made.size();
    for (const SaveFileName& n : names)
        if (n.Tag == journal.Tag && n.Id == journal.Id && n.Is("old")) {
            const QString kept = dir.filePath(n.Name);
            if (read.Format >= 4 && NothingAt(dir.filePath(n.Base))) continue;
            if (std::any_of(made.begin(), made.end(), [&](const JournalEntry& m) {
                    return !m.Kept.isEmpty() && QDir::cleanPath(m.Kept) == QDir::cleanPath(kept);
                }))
                continue;
            JournalEntry e;
            e.Target = QDir::cleanPath(dir.filePath(n.Base));
            e.Kept = kept;
            made.push_back(e);
        }
    for (const SavedFile& f : LookAtSave(read.Written))
        if (f.Is == SavedFileIs::New) return false;
    for (size_t i = 0; i < made.size(); ++i) {
        const JournalEntry& e = made[i];
        const bool placed = saved && (NothingAt(e.Target) || !RememberedDigest(IdentityOf(e.Target)).isEmpty());
        const bool last = named > 0 ? i + 1 == named : i + 1 == made.size();
        if (!e.Kept.isEmpty() && !placed && !KeptIsItsTarget(e.Kept, e.Target, opened) &&
            !(last && read.FileLines == 0 &&
              CopyCutShort(e, made, TargetOf(dir.filePath(journal.Base)), opened)))
            return false;
        if (read.FileLines > 0 && !e.Temp.isEmpty() && !last && NothingAt(e.Temp) && !NothingAt(e.Target)) {
            // Put in place, unless its target's kept file shows the target is still the old one.
            const bool keptLinked = std::any_of(made.begin(), made.end(), [&](const JournalEntry& k) {
                return k.Target == e.Target && !k.Kept.isEmpty() && IdentityOf(k.Kept).SameFile(IdentityOf(e.Target));
            });
            if (!keptLinked) return false;
        }
    }
    return true;
}

// A later save of the project of `journal` ended it, as the disk shows:
// that later save left no journal and no temporary file (it put every file
// in place), and a file it kept as the one it replaced (`kept`, of
// `target`) shows that it followed the save of `journal`.  As a committed
// save ends the earlier interrupted saves of its project, which a kill
// right after its commit keeps it from doing.
bool EndedByALaterSave(const QDir& dir, const SaveFileName& journal, const std::vector<SaveFileName>& names,
                       const std::function<bool(const QString& target, const QString& kept)>& follows) {
    std::map<QString, bool> later;  // by the number of each other save of the project: it followed this one
    for (const SaveFileName& n : names) {
        if (n.Tag != journal.Tag || n.Id == journal.Id) continue;
        bool& followed = later.try_emplace(n.Id, false).first->second;
        if (n.Is("old") && !followed) followed = follows(QDir::cleanPath(dir.filePath(n.Base)), dir.filePath(n.Name));
    }
    return std::any_of(later.begin(), later.end(), [&](const auto& save) {
        return save.second && std::none_of(names.begin(), names.end(), [&](const SaveFileName& n) {
                   return n.Tag == journal.Tag && n.Id == save.first && (n.Is("jnl") || n.Is("tmp"));
               });
    });
}

// Of a complete journal: the later save kept a file that holds what the
// earlier save wrote to it, where that differs from what was there before;
// or, of a file that the earlier save had not put in place (its temporary
// file is still there), the version from before it, which the later save
// then replaced.  Putting the earlier save back would then undo the later one.
bool EndedByLaterSave(const std::vector<JournalEntry>& entries, const QDir& dir, const SaveFileName& journal,
                      const std::vector<SaveFileName>& names) {
    return EndedByALaterSave(dir, journal, names, [&](const QString& target, const QString& kept) {
        return std::any_of(entries.begin(), entries.end(), [&](const JournalEntry& e) {
            if (e.Target != target || !RegularFileAt(kept)) return false;
            const SavedFileIs is = ByBytes(kept, e);
            return (is == SavedFileIs::New && e.OldDigest != e.NewDigest) ||
                   (is == SavedFileIs::Old && RegularFileAt(e.Temp) && !SameBytes(target, kept));
        });
    });
}

// Of a save cut short (its journal without an end): the later save kept a
// file with the bytes of the file that the save cut short had kept of the
// same target, whose temporary files are all there still (but the last one
// it named, which it may not have made): the later save replaced the very
// file that the earlier one found there and had not replaced.  Putting the
// earlier save right would keep the later one's files from being cleared,
// and tell of a save that the later one ended.
bool CutShortEndedByLaterSave(const JournalRead& read, const QDir& dir, const SaveFileName& journal,
                              const std::vector<SaveFileName>& names) {
    if (read.Format < 4 || read.FileLines > 0 || read.Made.empty()) return false;
    for (size_t i = 0; i + 1 < read.Made.size(); ++i)
        if (!read.Made[i].Temp.isEmpty() && !RegularFileAt(read.Made[i].Temp)) return false;
    return EndedByALaterSave(dir, journal, names, [&](const QString& target, const QString& kept) {
        return std::any_of(read.Made.begin(), read.Made.end(), [&](const JournalEntry& m) {
            return !m.Kept.isEmpty() && QDir::cleanPath(m.Target) == target && RegularFileAt(m.Kept) &&
                   SameBytes(kept, m.Kept);
        });
    });
}

// A save that a later one ended, as that one's commit would have: the
// files it made and its journal (held locked by the caller) go.
void EndSave(const std::vector<JournalEntry>& entries, const QString& journal) {
    for (const JournalEntry& e : entries) {
        RemoveNamed(e.Temp);
        RemoveNamed(e.Kept);
    }
    RemoveJournal(journal);
    SyncFolderOf(journal);
}

// The temporary and kept files beside the targets that carry the number of
// the save of `journal` (what a journal that names nothing made, as their
// names show), each as a Temp or a Kept of its target.
std::vector<JournalEntry> FilesByName(const QDir& dir, const SaveFileName& journal,
                                      const std::vector<SaveFileName>& names) {
    std::vector<JournalEntry> files;
    for (const SaveFileName& n : names) {
        if (n.Tag != journal.Tag || n.Id != journal.Id || n.Is("jnl")) continue;
        JournalEntry e;
        e.Target = QDir::cleanPath(dir.filePath(n.Base));
        (n.Is("old") ? e.Kept : e.Temp) = dir.filePath(n.Name);
        files.push_back(e);
    }
    return files;
}

// Of a save cut short, or whose journal holds no whole line: a later save
// of its project ended it, as the disk shows (that save left no journal and
// no temporary file, EndedByALaterSave): a file it replaced, and changed, it
// had kept with the bytes that this save kept of the same target (both found
// the same version there), whatever of this save's files that save's
// clearing had removed before it was cut off.
bool KeptFilesEndedByLaterSave(const QDir& dir, const SaveFileName& journal, const std::vector<SaveFileName>& names) {
    const std::vector<JournalEntry> own = FilesByName(dir, journal, names);
    return EndedByALaterSave(dir, journal, names, [&](const QString& target, const QString& kept) {
        return std::any_of(own.begin(), own.end(), [&](const JournalEntry& m) {
            return !m.Kept.isEmpty() && m.Target == target && RegularFileAt(m.Kept) && RegularFileAt(kept) &&
                   SameBytes(kept, m.Kept) && !SameBytes(target, kept);
        });
    });
}

// A save cut short that a later save ended: what its journal names it made,
// and the files beside the targets that carry its number, go with it.
void EndCutShortSave(const QDir& dir, const SaveFileName& journal, const std::vector<SaveFileName>& names,
                     const std::vector<JournalEntry>& made) {
    std::vector<JournalEntry> files = FilesByName(dir, journal, names);
    files.insert(files.end(), made.begin(), made.end());
    EndSave(files, dir.filePath(journal.Name));
}

// A complete journal taken (open and locked) whose save is to be put right.
struct Pending {
    InterruptedSave Save;
    std::vector<JournalEntry> Entries;
    QString OwnerTarget;          // where its project file is made
    std::unique_ptr<QFile> File;  // open and locked until the open ends
    int64_t WrittenNs = 0;        // when the journal was last written
    bool Done = false;
};

// The save of `later` began from the files that the save of `earlier` wrote
// (a kept old file of the one is a new file of the other).
bool Follows(const std::vector<JournalEntry>& later, const std::vector<JournalEntry>& earlier) {
    for (const JournalEntry& l : later)
        for (const JournalEntry& e : earlier)
            if (l.Target == e.Target && !l.Kept.isEmpty() && !e.NewDigest.isEmpty() && l.Hash == e.Hash &&
                l.OldSize == e.New.Size && l.OldDigest == e.NewDigest)
                return true;
    return false;
}

// A save of `p`'s project that this open found to have put every file in
// place (completed) began from a file that the save of `p` had written
// (one it kept holds what `p`'s save wrote there, where that differs from
// what was there before), or from one that `p`'s save had not put in place
// (what it found there, which it then changed): its commit ended `p`'s save,
// whose files are not to be put back over its own.
bool EndedByCompletedSave(const Pending& p, const std::vector<Pending>& pending) {
    return std::any_of(pending.begin(), pending.end(), [&](const Pending& q) {
        if (&q == &p || q.Save.Result != InterruptedSave::Outcome::Completed) return false;
        for (const JournalEntry& l : q.Entries)
            for (const JournalEntry& e : p.Entries)
                if (l.Target == e.Target && !l.Kept.isEmpty() && !e.NewDigest.isEmpty() && l.Hash == e.Hash &&
                    ((e.OldDigest != e.NewDigest && l.OldSize == e.New.Size && l.OldDigest == e.NewDigest) ||
                     // (of a file the earlier save had not put in place: the version it found, which the later one
                     // replaced)
                     (!e.Kept.isEmpty() && RegularFileAt(e.Temp) && l.OldDigest != l.NewDigest &&
                      l.OldSize == e.OldSize && l.OldDigest == e.OldDigest)))
                    return true;
        return false;
    });
}

// Of a save cut short or whose journal holds no whole line: a save of its
// project that this open completed began from the files it found (a file
// that save replaced, and changed, held the bytes that this save kept of
// it), so that save's commit would have ended it.
bool CutShortEndedByCompletedSave(const QDir& dir, const SaveFileName& journal, const std::vector<SaveFileName>& names,
                                  const std::vector<JournalEntry>& made, const std::vector<Pending>& pending) {
    std::vector<JournalEntry> kept = FilesByName(dir, journal, names);
    kept.insert(kept.end(), made.begin(), made.end());
    std::erase_if(kept, [](const JournalEntry& k) { return k.Kept.isEmpty() || !RegularFileAt(k.Kept); });
    return std::any_of(pending.begin(), pending.end(), [&](const Pending& q) {
        SaveFileName n;
        if (q.Save.Result != InterruptedSave::Outcome::Completed ||
            !ParseSaveFileName(QFileInfo(QString::fromStdString(q.Save.Journal)).fileName(), n) || n.Tag != journal.Tag)
            return false;
        for (const JournalEntry& l : q.Entries)
            for (const JournalEntry& k : kept)
                if (l.Target == k.Target && !l.Kept.isEmpty() && l.HashKnown && l.OldDigest != l.NewDigest &&
                    IdentityOf(k.Kept).Size == l.OldSize && DigestOf(k.Kept, l.Hash) == l.OldDigest)
                    return true;
        return false;
    });
}

// The order in which saves are put right: newest first, as their files tell
// (a save that began from another's files is the later one), else as their
// journals were last written.
std::vector<size_t> NewestFirst(const std::vector<Pending>& pending) {
    std::vector<size_t> left(pending.size());
    for (size_t i = 0; i < left.size(); ++i) left[i] = i;
    std::stable_sort(left.begin(), left.end(),
                     [&](size_t a, size_t b) { return pending[a].WrittenNs > pending[b].WrittenNs; });
    std::vector<size_t> order;
    while (!left.empty()) {
        auto newest = std::find_if(left.begin(), left.end(), [&](size_t a) {
            return std::none_of(left.begin(), left.end(),
                                [&](size_t b) { return b != a && Follows(pending[b].Entries, pending[a].Entries); });
        });
        if (newest == left.end()) newest = left.begin();  // they disagree: each is named as it is found
        order.push_back(*newest);
        left.erase(newest);
    }
    return order;
}

// The folder is the one that the save of `entries` wrote its files in, as
// the disk shows: a temporary file of that save is still the very file it
// made, its status unchanged since the journal was complete (`journalNs`).
// Not in a copy of the folder (whose files may take the numbers that the
// files copied had, where those were removed first: their status changed
// as they were made), nor where inode numbers do not last.
bool ItsOwnFolder(const std::vector<JournalEntry>& entries, int64_t journalNs) {
    return std::any_of(entries.begin(), entries.end(), [&](const JournalEntry& e) {
        if (e.Temp.isEmpty()) return false;
        const FileIdentity t = IdentityOf(e.Temp);
        return t.Exists && t.InodeLasts && t.Device == e.New.Device && t.Inode == e.New.Inode &&
               t.Size == e.New.Size && t.ChangedNs <= journalNs;
    });
}

// The times of the files of the save of `entries`, whose journal was last
// written at `journalNs`, are those it left: in the folder it wrote them in
// (`ownFolder`, as ItsOwnFolder tells), or a copy that keeps times (cp -a, a move to another file
// system): no kept or temporary file of that save was written after its
// journal was complete, and a kept file before it.  (A copy that does not
// keep them writes those copied after the journal later.)  Not where inode
// numbers do not last (FAT, exFAT, most FUSE file systems): there times are
// kept to two seconds, and a rename may stamp a file's.
bool TimesItsOwn(const std::vector<JournalEntry>& entries, int64_t journalNs, bool ownFolder) {
    bool before = false, after = false;
    for (const JournalEntry& e : entries)
        for (const QString& f : {e.Target, e.Temp, e.Kept}) {
            if (f.isEmpty()) continue;
            const FileIdentity id = IdentityOf(f);
            if (!id.Exists) continue;
            if (!id.InodeLasts) return false;
            if (f == e.Target) continue;
            after = after || id.ModifiedNs > journalNs;
            before = before || (f == e.Kept && id.ModifiedNs < journalNs);
        }
    return ownFolder || (before && !after);
}

// Of the save of the complete journal `p`: each target whose bytes are a
// version of that save but that was written after it, as the disk shows:
// a later save's record beside its journal names it (that save put it in
// place, RecordLaterSave); where the times are that save's own, its data is
// later than the journal's (that save wrote nothing once its journal was
// complete); in the folder that save wrote, it has the bytes that save wrote
// and is not the file it wrote (a later save wrote them again).  Putting that
// save back over such a file, or the others beside it, would undo what was
// written since: where that save would change a file (its files neither all
// the versions it wrote nor all those from before it), it is left as it is,
// with each file as found (true).
bool KeepsWritesSince(Pending& p, const OpenedFile& opened) {
    const QSet<QString> recorded = WrittenByLaterSaves(QString::fromStdString(p.Save.Journal));
    const bool ownFolder = ItsOwnFolder(p.Entries, p.WrittenNs);
    const bool timesOwn = TimesItsOwn(p.Entries, p.WrittenNs, ownFolder);
    if (!timesOwn && recorded.isEmpty()) return false;
    // First by the record, identity and times alone, so that the files are read only where one may have been
    // written since (a target that is its kept file, or the very file that save wrote, was not).
    std::vector<bool> byRecord(p.Entries.size(), false), byTime(p.Entries.size(), false),
        byFile(p.Entries.size(), false);
    for (size_t i = 0; i < p.Entries.size(); ++i) {
        const JournalEntry& e = p.Entries[i];
        byRecord[i] = recorded.contains(e.Target);
        if (!timesOwn) continue;
        const FileIdentity t = IdentityOf(e.Target);
        byTime[i] = t.Exists && t.ModifiedNs > p.WrittenNs;
        byFile[i] = t.Exists && ownFolder && t.Size == e.New.Size && (e.Kept.isEmpty() || !t.SameFile(IdentityOf(e.Kept))) &&
                    !(t.Device == e.New.Device && t.Inode == e.New.Inode);
    }
    const auto any = [](const std::vector<bool>& v) { return std::find(v.begin(), v.end(), true) != v.end(); };
    if (!any(byRecord) && !any(byTime) && !any(byFile)) return false;
    std::vector<SavedFile> files = LookAtSave(p.Entries, opened);
    bool since = false;
    for (size_t i = 0; i < files.size(); ++i) {
        files[i].WrittenSince = (files[i].Is == SavedFileIs::New && (byRecord[i] || byTime[i] || byFile[i])) ||
                                (files[i].Is == SavedFileIs::Old && (byRecord[i] || byTime[i]));
        since = since || files[i].WrittenSince;
    }
    // (Completing it, or putting back a save none of whose files it replaced, changes no file.)
    const bool allWritten =
        std::all_of(files.begin(), files.end(), [](const SavedFile& f) { return f.Is == SavedFileIs::New; });
    const bool allBefore = std::all_of(files.begin(), files.end(), [](const SavedFile& f) {
        return f.Is == SavedFileIs::Old || (f.Is == SavedFileIs::Missing && f.Kept.empty());
    });
    if (!since || allWritten || allBefore) return false;
    p.Save.Files = std::move(files);
    return true;
}

// Puts right the saves of complete journals, newest first, each as soon as
// its files allow (putting back a later save may make an earlier one's
// files those it wrote); those whose files never allow it are left as they
// are.  `opened`: the file being opened.
// Gives the order in which they were put right (those left as they are last).
std::vector<size_t> PutRight(std::vector<Pending>& pending, const QString& opened) {
    using Outcome = InterruptedSave::Outcome;
    const std::vector<size_t> order = NewestFirst(pending);
    std::vector<size_t> done;
    for (bool acted = true; acted;) {
        acted = false;
        for (const size_t i : order) {
            Pending& p = pending[i];
            if (p.Done) continue;
            if (KeepsWritesSince(p, {opened, p.OwnerTarget})) {
                p.Save.Result = Outcome::Untouched;
                continue;
            }
            QStringList touched{QString::fromStdString(p.Save.Journal)};
            const PlayedBack played = PlayBack(p.Entries, p.Save.Files, touched, true, {opened, p.OwnerTarget});
            p.Save.Result = played == PlayedBack::All         ? Outcome::PutBack
                            : played == PlayedBack::NotAll    ? Outcome::NotAllPutBack
                            : played == PlayedBack::Completed ? Outcome::Completed
                                                              : Outcome::Untouched;
            if (played == PlayedBack::None) continue;
            SyncFolders(touched);
            p.Done = acted = true;
            done.push_back(i);
        }
    }
    for (const size_t i : order)
        if (!pending[i].Done) done.push_back(i);
    return done;
}

// A journal with a line that does not parse where its save wrote whole lines
// (a complete one damaged, or a "file" line of one cut short): what that line
// named cannot be known.
bool DamagedPastReading(const JournalRead& read) {
    return read.Is == JournalRead::State::Damaged ||
           (read.Is == JournalRead::State::CutShort && read.FileLines > static_cast<int>(read.Written.size()));
}

// The saves that the journals of `listing` (in `dir`) stand for,
// "<tag>-<id>": each journal's own, and every save whose files its lines
// name (a journal renamed to another number, or damaged since, names the
// files of its save); of a journal that cannot be read, or whose damaged
// lines cannot tell what they named, every save of its project
// ("<tag>-*").  Something else under a journal's name names nothing; a
// journal gone since the listing stands for none.
QSet<QString> SavesNamedByJournals(const QDir& dir, const std::vector<SaveFileName>& listing) {
    QSet<QString> named;
    for (const SaveFileName& j : listing) {
        if (!j.Is("jnl")) continue;
        QFile file;
        qint64 size = 0;
        const PathCheck opened = OpenNamedRegularFile(dir.filePath(j.Name), file, size);
        if (opened.Kind == PathKind::Missing) continue;
        named.insert(j.Tag + '-' + j.Id);
        if (opened.Kind == PathKind::NotAFile) continue;  // no bytes: it names nothing
        if (opened.Kind != PathKind::Regular) {
            named.insert(j.Tag + QStringLiteral("-*"));
            continue;
        }
        const JournalRead read = ReadJournalIn(file, j.Tag);
        if (read.Is == JournalRead::State::Unread || DamagedPastReading(read)) {
            named.insert(j.Tag + QStringLiteral("-*"));
            continue;
        }
        for (const std::vector<JournalEntry>* files : {&read.Entries, &read.Made, &read.Written, &read.Named})
            for (const JournalEntry& e : *files)
                for (const QString& f : {e.Temp, e.Kept})
                    if (SaveFileName n; ParseSaveFileName(QFileInfo(f).fileName(), n)) named.insert(n.Tag + '-' + n.Id);
    }
    return named;
}

// What interrupted saves left beside a project's files that no journal
// claims: the files of one save (its tag and number) in one folder.
struct Leftovers {
    QString Folder, Tag, Id;
    // Its project file, where a file named after it has its tag: the project's
    // own (any spelling of its name), or one whose file is gone (renamed
    // since); "" where none has (its journal cleared as cut short, or the
    // save ended by a later save).
    QString Owner;
    bool Own = false;  // a save of the project
    // No other save of its project has left a journal or files in the folder:
    // nothing shows that another save has changed its files since.
    bool Alone = true;
    QStringList Files;
};

// What interrupted saves of `owner`'s sets left beside it and beside each
// of `files` (its chart files) and no journal claims any more, save by save:
// "<file>.qx<T>-<R>.tmp" and ".old" of these files, beside the file a name
// leads to, T being `owner`'s tag; and of saves of projects whose file is
// gone, those named after these files or their own project file.  Nothing
// else, whatever it is named.  `names`: what SaveFilesIn gave for the
// folder `listed`.
std::vector<Leftovers> LeftoversOf(const std::string& owner, const std::vector<std::string>& files,
                                   const QString& listed, const std::vector<SaveFileName>& names) {
    const QFileInfo ownerInfo(QString::fromStdString(owner));
    // By folder, the files that the names given lead to (where their files
    // were made, whatever they are now).
    std::map<QString, QStringList> targets;
    auto add = [&](const std::string& path) {
        const QFileInfo t(TargetOf(QString::fromStdString(path)));
        targets[t.absolutePath()].append(t.fileName());
    };
    add(owner);
    for (const std::string& f : files) add(f);
    std::vector<Leftovers> found;
    for (const auto& [folder, inFolder] : targets) {
        const QStringList& bases = inFolder;  // a variable of its own: the lambdas below take it
        const QDir dir(folder);
        const std::vector<SaveFileName> listing = folder == listed ? names : SaveFilesIn(folder);
        // Whose saves' files these are: the project's, under any spelling of
        // its file's name (each spelling gives its own tag); and, for the
        // names of these files, those of saves that have ended (no journal)
        // of projects whose file is gone (renamed since).
        QSet<QString> tags{OwnerTag(ownerInfo.fileName())};
        // By tag, the project file's name as the saves of that tag spell it.
        std::map<QString, QString> ownerBase{{OwnerTag(ownerInfo.fileName()), ownerInfo.fileName()}};
        QSet<QString> endedGone;  // "<tag>-<id>"
        QStringList goneOwners;
        for (const SaveFileName& n : listing) {
            if (OwnerTag(n.Base) != n.Tag) continue;
            if (IsOwnersFile(QDir(ownerInfo.absolutePath()), n.Base, ownerInfo) && dir == ownerInfo.absoluteDir()) {
                tags.insert(n.Tag);
                ownerBase[n.Tag] = n.Base;
            } else if (NothingAt(dir.filePath(n.Base))) {
                endedGone.insert(n.Tag + '-' + n.Id);
                goneOwners.append(n.Base);
                ownerBase[n.Tag] = n.Base;
            }
        }
        const auto named = [&](const QString& base) {
            return bases.contains(base) || std::any_of(bases.begin(), bases.end(), [&](const QString& b) {
                       return SameFileAs(dir.filePath(base), dir.filePath(b));
                   });
        };
        // A save whose project file's own files are gone too (cleared with
        // its journal cut short, which named nothing made, or ended by a
        // save of the project under a new name): its tag is that of no file
        // in the folder.  Its files named after the project's chart files
        // (not its project file, whose name a user may have taken) go.
        QSet<QString> present;
        QStringList all;
        std::string unlisted;
        if (!ListFolder(folder, all, unlisted, true)) continue;  // nothing is known of its files
        for (const QString& name : all)
            if (SaveFileName n; !ParseSaveFileName(name, n)) present.insert(OwnerTag(name));
        // (Its project file's name as the file system compares names: a file named after it under
        // another spelling is named after it too.)
        const auto ofNoFileHere = [&](const SaveFileName& n) {
            return !tags.contains(n.Tag) && !present.contains(n.Tag) &&
                   !SameFileAs(dir.filePath(n.Base), dir.filePath(bases.first())) && named(n.Base);
        };
        // A save whose journal is there is under way, or not yet put right;
        // so is one whose files another journal there names (renamed to
        // another number, or damaged since), or one of a project with a
        // journal there that cannot be read.
        const QSet<QString> claimed = SavesNamedByJournals(dir, listing);
        const auto journalThere = [&](const SaveFileName& n) {
            return claimed.contains(n.Tag + '-' + n.Id) || claimed.contains(n.Tag + QStringLiteral("-*"));
        };
        std::map<QString, Leftovers> bySave;
        for (const SaveFileName& n : listing) {
            if (n.Is("jnl")) continue;
            const bool ours = tags.contains(n.Tag) && named(n.Base);
            const bool gone = endedGone.contains(n.Tag + '-' + n.Id) &&
                              (named(n.Base) || (goneOwners.contains(n.Base) && OwnerTag(n.Base) == n.Tag));
            if ((!ours && !gone && !ofNoFileHere(n)) || journalThere(n)) continue;
            Leftovers& l = bySave[n.Tag + '-' + n.Id];
            l.Folder = folder;
            l.Tag = n.Tag;
            l.Id = n.Id;
            l.Own = ours;
            if (ours || gone) l.Owner = (ours ? ownerInfo.absoluteDir() : dir).filePath(ownerBase.at(n.Tag));
            l.Files.append(dir.filePath(n.Name));
        }
        for (auto& entry : bySave) {
            Leftovers& l = entry.second;
            l.Alone = std::none_of(listing.begin(), listing.end(),
                                   [&](const SaveFileName& n) { return n.IsJournal() && n.Tag == l.Tag; }) &&
                      std::none_of(bySave.begin(), bySave.end(), [&](const auto& other) {
                          return other.second.Tag == l.Tag && other.second.Id != l.Id;
                      });
        }
        for (auto& [save, l] : bySave) found.push_back(std::move(l));
    }
    return found;
}

// The disk shows that the data of `file` was written no later than `then`
// (of a file of a save, its data's time or, `status`, its status's change):
// by times kept finely, with a status's change (not where inode numbers do
// not last, as on FAT, whose times are kept to two seconds).
bool WrittenNoLaterThan(const QString& file, const QString& then, bool status) {
    const FileIdentity f = IdentityOf(file), t = IdentityOf(then);
    const auto fine = [](const FileIdentity& id) { return id.Exists && id.InodeLasts && id.ChangedNs != 0; };
    return fine(f) && fine(t) && f.ModifiedNs <= (status ? t.ChangedNs : t.ModifiedNs);
}

// A save whose journal is gone (deleted, or something else in its place), or
// holds no whole line (`uselessGo` false: each file is told, whatever it is):
// what it left beside its files, `left`, is told apart only by comparing
// each file with its target.  A kept or a temporary file with its target's
// bytes is redundant; so is each kept file of a save that put every file in
// place, as the disk shows: no temporary file left (only its rename takes
// one away; a target may have been renamed since).  Where each file is
// redundant (and `uselessGo`), the save is told of no more (no Files): its
// files are for the caller to remove.  Else each target is what the files
// beside it show:
// where its kept file holds its bytes, not replaced (the version from
// before that save); and, where no later save may have changed the files
// since (`alone`), where a temporary file that is not its bytes lies beside
// it, not yet replaced (the version from before), where its kept file
// differs from it and no temporary file is left, replaced (the version that
// save wrote, the kept one the version from before); else neither can be
// told.  Each only where the times of the disk agree: a target called what
// that save wrote was written no later than it kept the old file (its kept
// file's status changed, by the link, or by the rename that put the target
// in place) and than it wrote the files it did not put in place, one called
// the version from before no later than that save wrote its temporary file
// (where its kept file is a second name of it, a write to either is a write
// to both).  No temporary file is said to be what that save wrote: without its
// record, nothing tells that it was written whole.  `opened`: the file being
// opened.
InterruptedSave WithoutJournal(const Leftovers& left, const std::string& opened, bool alone, bool uselessGo) {
    struct Beside {
        QString Kept, Temp;
    };
    std::map<QString, Beside> byTarget;
    for (const QString& f : left.Files) {
        SaveFileName n;
        ParseSaveFileName(QFileInfo(f).fileName(), n);
        Beside& b = byTarget[QDir::cleanPath(QDir(left.Folder).filePath(n.Base))];
        (n.Is("old") ? b.Kept : b.Temp) = f;
    }
    bool placed = true, redundant = true;
    for (const auto& [target, b] : byTarget) {
        placed = placed && b.Temp.isEmpty() && (b.Kept.isEmpty() || RegularFileAt(b.Kept));
        redundant = redundant && (b.Kept.isEmpty() || SameBytes(b.Kept, target)) &&
                    (b.Temp.isEmpty() || SameBytes(b.Temp, target));
    }
    InterruptedSave save;
    if (uselessGo && (placed || redundant)) return save;  // of no use: the caller removes them
    const QString ownerTarget = TargetOf(left.Owner);
    // A save writes its files in the order it puts them in place, the project file last: one it put in place
    // was written no later than the temporary files it left, or, where it left none, than its project file.
    // (Times that a copy or a move of the folder keeps, as a status's change is not.)
    std::optional<int64_t> wroteBy;
    for (const auto& [target, b] : byTarget)
        if (const FileIdentity t = b.Temp.isEmpty() ? FileIdentity{} : IdentityOf(b.Temp); t.Exists)
            wroteBy = std::max(wroteBy.value_or(t.ModifiedNs), t.ModifiedNs);
    if (const FileIdentity o = IdentityOf(ownerTarget); !wroteBy && o.Exists) wroteBy = o.ModifiedNs;
    for (const auto& [target, b] : byTarget) {
        SavedFile f;
        f.Path = target.toStdString();
        f.IsOwner = target == ownerTarget;
        f.Kept = b.Kept.toStdString();
        f.KeptIs = b.Kept.isEmpty() ? SavedFileIs::Missing : SavedFileIs::Unknown;
        f.Temp = b.Temp.toStdString();
        if (!IdentityOf(target).Exists) {
            f.Is = NothingAt(target) ? SavedFileIs::Missing : SavedFileIs::Unknown;
            // The project file renamed since: the file opened holds its kept bytes.
            f.Moved = f.IsOwner && !b.Kept.isEmpty() && SameBytes(b.Kept, QString::fromStdString(opened));
            if (f.Moved) f.KeptIs = SavedFileIs::Old;
        } else if (!b.Kept.isEmpty() && SameBytes(b.Kept, target)) {
            const bool oneFile = IdentityOf(b.Kept).SameFile(IdentityOf(target));
            f.Is = !oneFile || (!b.Temp.isEmpty() && WrittenNoLaterThan(target, b.Temp, false)) ? SavedFileIs::Old
                                                                                                : SavedFileIs::Unknown;
            f.KeptIs = f.Is;
        } else if (!alone) {
            f.Is = SavedFileIs::Unknown;
        } else if (!b.Kept.isEmpty()) {
            // Only its rename takes a temporary file away: the target is what that save wrote, whatever has
            // become of its kept file since.
            const bool replaced = b.Temp.isEmpty() && WrittenNoLaterThan(target, b.Kept, true) &&
                                  (!wroteBy || IdentityOf(target).ModifiedNs <= *wroteBy);
            f.Is = replaced ? SavedFileIs::New : SavedFileIs::Unknown;
            if (replaced && RegularFileAt(b.Kept)) f.KeptIs = SavedFileIs::Old;
        } else {
            // A temporary file lies beside it: not yet replaced.
            f.Is = WrittenNoLaterThan(target, b.Temp, false) ? SavedFileIs::Old : SavedFileIs::Unknown;
        }
        save.Files.push_back(f);
    }
    save.Owner = left.Own ? opened : left.Owner.toStdString();
    save.Own = left.Own;
    save.OwnerGone = NothingAt(left.Owner);
    save.Result = InterruptedSave::Outcome::Untouched;
    save.JournalIs = InterruptedSave::Record::Gone;
    const QString journal = left.Owner + SaveSuffix(left.Tag, left.Id) + QStringLiteral(".jnl");
    save.Journal = journal.toStdString();
    QFile file;
    qint64 size = 0;
    save.JournalWhy = OpenRegularFile(journal, file, size).Why;  // what is there in its place, if anything
    return save;
}

}  // namespace

std::vector<InterruptedSave> RecoverInterruptedSaves(const std::string& owner) {
    using Outcome = InterruptedSave::Outcome;
    std::vector<InterruptedSave> found;
    std::vector<Pending> pending;
    const QFileInfo ownerInfo(QString::fromStdString(owner));
    const QString opened = QDir::cleanPath(ownerInfo.absoluteFilePath());
    const QDir dir = ownerInfo.absoluteDir();
    const auto ownAs = [&](Outcome result) {
        InterruptedSave save;
        save.Owner = owner;
        save.Own = true;
        save.Result = result;
        return save;
    };
    // One wait for the whole folder, however many saves are under way in it.
    const QDeadlineTimer deadline(FileSeams.JournalWait);
    std::string unlisted;
    std::vector<SaveFileName> names;
    {
        // Where a list of the folder may lag, the journals of the saves that
        // were putting their files in place are named in its lock file too:
        // read once no other copy's commit holds the folder (a commit cut
        // off meanwhile has named its journal there).
        FolderLock looking;
        if (ListsMayLag(dir.absolutePath()) &&
            HoldFolder(looking, dir.absolutePath(), deadline, nullptr, true) == LockIs::Held)
            return {ownAs(Outcome::Busy)};
        names = SaveFilesIn(dir.path(), &unlisted);
    }
    if (!unlisted.empty()) {
        InterruptedSave blind = ownAs(Outcome::Unlisted);
        blind.JournalWhy = unlisted;
        return {blind};
    }
    // Where the folder's lock fails, a claim stands for it: other copies'
    // saves and opens wait for it as for a save under way, and this open for
    // theirs that began before it.
    std::unique_ptr<SaveJournal> claim;
    if (FolderLock probe; probe.TryLock(dir.absolutePath()).Is == LockIs::Failed) {
        claim = std::make_unique<SaveJournal>();
        if (!claim->Begin(QString::fromStdString(owner), true).empty()) claim.reset();
    }
    if (claim && !OtherSaveUnderWay(*claim, false, deadline, false).empty()) {
        claim->Abandon();
        return {ownAs(Outcome::Busy)};
    }
    bool busy = false;
    // A save cut short (or whose journal holds no whole line) that its files
    // do not settle yet, where another journal of its project is there: it
    // is judged once the saves of complete journals are put right, in the
    // order the saves happened (a later one may have ended it, or be put
    // back to the files it found).
    struct Deferred {
        InterruptedSave Save;
        JournalRead Read;
        SaveFileName Name;
        std::unique_ptr<QFile> File;  // open and locked until the open ends
    };
    std::vector<Deferred> deferred;
    // Of a save cut short that never put a file in place: what it made goes (where its journal cannot, it is named).
    const auto clearCutShort = [&](InterruptedSave save, const JournalRead& read, const SaveFileName& n, QFile& file,
                                   JournalTaken taken, const std::string& why) {
        save.Complete = false;
        // Locked, what it made can go even where the journal cannot.
        if (file.isOpen()) RemoveFilesOfSave(read, dir, n, names);
        if (taken != JournalTaken::Taken) {
            save.Result = Outcome::Untouched;
            save.JournalIs = InterruptedSave::Record::Unwritable;
            save.JournalWhy = why;
            QStringList left = OwnersFilesOf(dir, n, names);
            for (const JournalEntry& e : read.Made) left.append(e.Temp.isEmpty() ? e.Kept : e.Temp);
            left.removeDuplicates();
            for (const QString& f : left)
                if (!NothingAt(f)) save.Left.push_back(f.toStdString());
        }
        found.push_back(save);
    };
    // Its record says nothing: what lies beside its files tells them apart; nothing of it goes.
    const auto tellEmptied = [&](const SaveFileName& n, bool own, const QString& path) {
        Leftovers left{dir.absolutePath(), n.Tag, n.Id, dir.filePath(n.Base), own, true, {}};
        QStringList bases;
        for (const SaveFileName& m : names)
            if (m.Tag == n.Tag && m.Id == n.Id && !m.Is("jnl")) {
                left.Files.append(dir.filePath(m.Name));
                bases.append(m.Base);
            }
        // Alone: no other save of the project has left a journal, or files beside these targets.
        for (const SaveFileName& m : names)
            if (m.Tag == n.Tag && m.Id != n.Id && (m.IsJournal() || bases.contains(m.Base))) left.Alone = false;
        InterruptedSave told = WithoutJournal(left, owner, left.Alone, false);
        told.JournalIs = InterruptedSave::Record::Emptied;
        told.JournalWhy.clear();
        told.Journal = path.toStdString();
        found.push_back(told);
    };
    // Left as it is: its files named as its journal and the disk tell them.
    const auto tellUntouched = [&](InterruptedSave save, const JournalRead& read, const SaveFileName& n,
                                   JournalTaken taken, const std::string& why) {
        const QString ownerTarget = TargetOf(dir.filePath(n.Base));
        save.Result = Outcome::Untouched;
        save.JournalIs = RecordOf(taken, read);
        save.JournalFormat = read.Format;
        save.JournalWhy = read.Is == JournalRead::State::Unread ? read.Why : why;
        save.Files = read.Is == JournalRead::State::Complete ? LookAtSave(read.Entries, {opened, ownerTarget})
                                                             : NamedFiles(read, dir, n, names);
        for (InterruptedSave::File& f : save.Files) f.IsOwner = QString::fromStdString(f.Path) == ownerTarget;
        found.push_back(save);
    };
    for (const SaveFileName& n : names) {
        if (!n.IsJournal()) continue;
        const bool own = IsOwnersFile(dir, n.Base, ownerInfo);
        const QString path = dir.filePath(n.Name);
        const QString saveOwner = dir.filePath(n.Base);
        InterruptedSave save;
        save.Owner = own ? owner : saveOwner.toStdString();
        save.Own = own;
        save.Journal = path.toStdString();
        save.OwnerGone = NothingAt(saveOwner);
        auto file = std::make_unique<QFile>();
        std::string why;
        // A save under way in another copy of the program, or its undo, is
        // waited for: its files are changing.  Nor is anything changed while
        // another copy commits a save here, or makes a journal.
        FolderLock commits;
        const JournalTaken taken = TakeInFolder(commits, path, *file, deadline, why);
        if (taken == JournalTaken::Gone) continue;
        if (taken == JournalTaken::NotAFile) {  // named by the files beside it; it has no bytes to read
            tellUntouched(save, JournalRead{}, n, taken, why);
            continue;
        }
        if (taken == JournalTaken::Busy || taken == JournalTaken::Unopened) {
            if (own && !busy) {
                save.Result = Outcome::Busy;
                found.push_back(taken == JournalTaken::Busy ? save : BusyWithUnopened(owner, path));
                busy = true;
            }
            continue;
        }
        JournalRead read = WithinReach(file->isOpen() ? ReadJournalIn(*file, n.Tag) : ReadJournalAt(path, n.Tag), dir);
        if (read.Claim) {  // no save's: one left by a copy that ended goes
            if (taken == JournalTaken::Taken) RemoveNamed(path);
            continue;
        }
        if (taken == JournalTaken::Unsure) {
            // Perhaps another copy's save under way: nothing of it is touched.
            // Its files are named (as far as its journal tells) where its
            // project is opened, or where it had begun to put them in place.
            const bool complete = read.Is == JournalRead::State::Complete;
            if (!own && !complete) continue;
            save.Result = Outcome::Untouched;
            save.JournalIs = InterruptedSave::Record::MayBeUnderWay;
            save.JournalWhy = why;
            save.Complete = complete;
            // (Opening it on the computer that wrote it helps only where that is another.)
            if (read.WriterKnown && read.Writer.Host != ThisWriter().Host)
                save.WrittenOn = read.Writer.Host.empty() ? read.Writer.Machine : read.Writer.Host;
            const QString ownerTarget = TargetOf(saveOwner);
            save.Files = complete ? LookAtSave(read.Entries, {opened, ownerTarget}) : NamedFiles(read, dir, n, names);
            for (InterruptedSave::File& f : save.Files) f.IsOwner = QString::fromStdString(f.Path) == ownerTarget;
            found.push_back(save);
            continue;
        }
        if (read.Is == JournalRead::State::CutShort) {
            // Another project's save that never began is its own to clear
            // while its project file is there to be opened.
            if (!own && !save.OwnerGone) continue;
            if (CutShortOnDisk(read, dir, n, names, false, opened)) {
                clearCutShort(save, read, n, *file, taken, why);
                continue;
            }
            if (taken == JournalTaken::Taken && ((!read.NoLine && CutShortEndedByLaterSave(read, dir, n, names)) ||
                                                 KeptFilesEndedByLaterSave(dir, n, names))) {
                EndCutShortSave(dir, n, names, read.Made);
                continue;
            }
            if (taken == JournalTaken::Taken &&
                std::any_of(names.begin(), names.end(),
                            [&](const SaveFileName& m) { return m.IsJournal() && m.Tag == n.Tag && m.Id != n.Id; })) {
                deferred.push_back({save, read, n, std::move(file)});
                continue;
            }
            if (read.NoLine) {
                tellEmptied(n, own, path);
                continue;
            }
            read.Is = JournalRead::State::Damaged;  // the disk says its save had begun to put files in place
        }
        const QString ownerTarget = TargetOf(saveOwner);
        if (taken == JournalTaken::Taken && read.Is == JournalRead::State::Complete) {
            if (EndedByLaterSave(read.Entries, dir, n, names)) {
                EndSave(read.Entries, path);
                continue;
            }
            if (!own) save.OpenedIsItsNewFile = HoldsItsNewFile(opened, ownerTarget, read.Entries);
            Pending p{save, read.Entries, ownerTarget, std::move(file), IdentityOf(path).ModifiedNs};
            pending.push_back(std::move(p));
            continue;
        }
        tellUntouched(save, read, n, taken, why);
    }
    // Nor is a save put right while another copy commits a save here: the
    // folder's lock held, and the journals to be put right marked, once no
    // other copy's mark is there (whatever the folder's lock says).
    FolderLock puttingRight;
    std::vector<QFile*> toPutRight;
    for (Pending& p : pending) toPutRight.push_back(p.File.get());
    for (Deferred& d : deferred) toPutRight.push_back(d.File.get());
    QString unopened;
    QStringList others;  // the journals beside those to be put right
    if (!toPutRight.empty() &&
        (HoldFolder(puttingRight, dir.absolutePath(), deadline) == LockIs::Held ||
         ChangeFilesOf(toPutRight, dir.absolutePath(), deadline, &unopened, &others) == LockIs::Held)) {
        std::vector<const InterruptedSave*> held;
        for (const Pending& p : pending) held.push_back(&p.Save);
        for (const Deferred& d : deferred) held.push_back(&d.Save);
        for (const InterruptedSave* s : held)
            if (s->Own && !busy) {
                found.push_back(unopened.isEmpty() ? *s : BusyWithUnopened(owner, unopened));
                found.back().Result = Outcome::Busy;
                busy = true;
            }
        pending.clear();
        deferred.clear();
    }
    for (const size_t i : PutRight(pending, opened)) {
        Pending& p = pending[i];
        // Completed as its commit would have been: recorded past the saves it did not end.
        if (p.Save.Result == Outcome::Completed) p.Save.RecordWhy = RecordLaterSave(others, p.Entries);
        if (p.Save.Result == Outcome::Untouched && EndedByCompletedSave(p, pending)) {
            EndSave(p.Entries, QString::fromStdString(p.Save.Journal));
            continue;
        }
        for (InterruptedSave::File& f : p.Save.Files) f.IsOwner = QString::fromStdString(f.Path) == p.OwnerTarget;
        found.push_back(p.Save);  // (a copy: the saves cut short below look at what it became)
    }
    for (Deferred& d : deferred) {
        const QString path = QString::fromStdString(d.Save.Journal);
        if (CutShortOnDisk(d.Read, dir, d.Name, names, false, opened)) {  // a later save was put back
            clearCutShort(d.Save, d.Read, d.Name, *d.File, JournalTaken::Taken, {});
        } else if (CutShortEndedByCompletedSave(dir, d.Name, names, d.Read.Made, pending)) {
            EndCutShortSave(dir, d.Name, names, d.Read.Made);
        } else if (d.Read.NoLine) {
            tellEmptied(d.Name, d.Save.Own, path);
        } else {
            d.Read.Is = JournalRead::State::Damaged;  // the disk says its save had begun to put files in place
            tellUntouched(d.Save, d.Read, d.Name, JournalTaken::Taken, {});
        }
    }
    if (claim) claim->Abandon();
    return found;
}

InterruptedSave BusyWithUnopened(const std::string& owner, const QString& journal) {
    InterruptedSave busy;
    busy.Owner = owner;
    busy.Own = true;
    busy.Result = InterruptedSave::Outcome::Busy;
    busy.Journal = journal.toStdString();
    busy.JournalIs = InterruptedSave::Record::Unreadable;
    busy.JournalWhy = OpenRefused(journal);
    busy.JournalOwner = OwnerOf(journal);
    return busy;
}

void ClearInterruptedSaves(const std::vector<InterruptedSave>& saves) {
    for (const InterruptedSave& s : saves) {
        const bool ended =
            s.Result == InterruptedSave::Outcome::PutBack || s.Result == InterruptedSave::Outcome::Completed;
        if (!ended || s.Journal.empty()) continue;
        const QString path = QString::fromStdString(s.Journal);
        QFile file;
        std::string why;
        if (TakeJournal(path, file, QDeadlineTimer(0), why) != JournalTaken::Taken) continue;
        RemoveJournal(path);
        SyncFolderOf(path);
        FileSeams.Step(SaveStep::Cleared, s.Journal);
    }
}

bool SetRead::Begin(const std::string& owner, const QDeadlineTimer& deadline) {
    const QFileInfo info(QString::fromStdString(owner));
    owner_ = info.absoluteFilePath();
    const QDir dir = info.absoluteDir();
    for (bool waiting = false;;) {
        const LockTry got = lock_.TryLock(dir.absolutePath(), true);
        if (got.Is == LockIs::Held) {
            if (!WaitedFor(dir.absolutePath(), deadline, waiting)) return false;
            continue;
        }
        begun_ = LookNow();
        // A copy that changes the project's files marks its journal, whatever
        // the folder's lock says (Unchanged looks again).
        bool underWay = Changing();
        // Where locks cannot keep another copy's commit out, a save of the
        // project under way might put files in place while they are read,
        // with its journal there before and after.
        if (got.Is != LockIs::Taken || LocksMayBeLocalOnly(dir.absolutePath()))
            underWay =
                underWay || std::any_of(begun_.Journals.begin(), begun_.Journals.end(), [&](const QString& name) {
                    SaveFileName n;
                    return ParseSaveFileName(name, n) && n.IsJournal() && IsOwnersFile(dir, n.Base, info) &&
                           HeldBySave(dir.filePath(name)) == SaveUnderWay::Yes;
                });
        if (!underWay) return true;
        lock_.Release();
        if (!WaitedFor(owner_, deadline, waiting)) return false;
    }
}

bool SetRead::Unchanged(const SeenFile& read) const {
    const Look now = LookNow();
    if (!(now == begun_) || Changing()) return false;
    std::string untold;
    return DataSince(read, SeenFile{now.Owner, {}, {}}, owner_, untold) == DataIs::Same;
}

bool SetRead::Changing() const {
    const QFileInfo info(owner_);
    const QDir dir = info.absoluteDir();
    return std::any_of(begun_.Journals.begin(), begun_.Journals.end(), [&](const QString& name) {
        SaveFileName n;
        if (!ParseSaveFileName(name, n) || !n.IsJournal() || !IsOwnersFile(dir, n.Base, info)) return false;
        const MarkIs mark = MarkOf(dir.filePath(name));
        return mark == MarkIs::Marked || mark == MarkIs::Unopened;
    });
}

QString SetRead::Unopened() const {
    const QFileInfo info(owner_);
    const QDir dir = info.absoluteDir();
    for (const QString& name : begun_.Journals)
        if (SaveFileName n; ParseSaveFileName(name, n) && n.IsJournal() && IsOwnersFile(dir, n.Base, info) &&
                            MarkOf(dir.filePath(name)) == MarkIs::Unopened)
            return dir.filePath(name);
    return {};
}

bool SetRead::NewlyInterrupted(const std::vector<InterruptedSave>& seen) const {
    const QFileInfo info(owner_);
    const QDir dir = info.absoluteDir();
    return std::any_of(begun_.Journals.begin(), begun_.Journals.end(), [&](const QString& name) {
        SaveFileName n;
        if (!ParseSaveFileName(name, n) || !n.IsJournal() || !IsOwnersFile(dir, n.Base, info)) return false;
        const QString path = dir.filePath(name);
        const auto told = [&](const InterruptedSave& s) {
            return QFileInfo(QString::fromStdString(s.Journal)).fileName() == name;
        };
        return std::none_of(seen.begin(), seen.end(), told) && RegularFileAt(path) &&
               HeldBySave(path) == SaveUnderWay::No;
    });
}

SetRead::Look SetRead::LookNow() const {
    Look look;
    look.Owner = IdentityOf(owner_);
    // The journals of the folder's saves, and every file of the project's
    // saves: a copy that changes the project's files meanwhile (a commit, a
    // putting right) makes, renames or removes some of them.
    const QString tag = OwnerTag(QFileInfo(owner_).fileName());
    for (const SaveFileName& n : SaveFilesIn(QFileInfo(owner_).absolutePath()))
        if (n.IsJournal() || n.Tag == tag) look.Journals.append(n.Name);
    look.Journals.sort();
    return look;
}

std::vector<InterruptedSave> RemoveSaveLeftovers(const std::string& owner, const std::vector<std::string>& files,
                                                 const std::vector<InterruptedSave>& putRight) {
    std::vector<InterruptedSave> found;
    InterruptedSave stuck;  // what could not be removed
    stuck.Owner = owner;
    stuck.Own = true;
    stuck.Result = InterruptedSave::Outcome::LeftBehind;
    const auto remove = [&](const QStringList& left) {
        for (const QString& f : left)
            if (const std::string why = RemoveNamed(f); !why.empty()) {
                if (stuck.Left.empty()) stuck.JournalWhy = why;
                stuck.Left.push_back(f.toStdString());
            }
    };
    QSet<QString> ended;  // "<tag>-<id>" of the saves that this open put right (their journals cleared)
    for (const InterruptedSave& s : putRight)
        if (SaveFileName n;
            (s.Result == InterruptedSave::Outcome::PutBack || s.Result == InterruptedSave::Outcome::Completed) &&
            ParseSaveFileName(QFileInfo(QString::fromStdString(s.Journal)).fileName(), n))
            ended.insert(n.Tag + '-' + n.Id);
    for (Leftovers& left : LeftoversOf(owner, files, QString(), {})) {
        if (left.Owner.isEmpty() || ended.contains(left.Tag + '-' + left.Id)) {
            remove(left.Files);
            continue;
        }
        // Nor has a save of its project that this open put right changed its files since.
        const bool alone = left.Alone && std::none_of(putRight.begin(), putRight.end(), [&](const InterruptedSave& s) {
                               SaveFileName n;
                               return ParseSaveFileName(QFileInfo(QString::fromStdString(s.Journal)).fileName(), n) &&
                                      n.Tag == left.Tag && n.Id != left.Id;
                           });
        InterruptedSave save = WithoutJournal(left, owner, alone, true);
        if (save.Files.empty()) {  // redundant, or every file put in place: it goes
            remove(left.Files);
            continue;
        }
        // Where the folder's lock keeps no other copy out, a save of its that
        // ended meanwhile (its files put in place, then its journal removed)
        // shows fewer files than were listed: it is not told of.
        if (!std::all_of(left.Files.begin(), left.Files.end(), [](const QString& f) { return !NothingAt(f); }))
            continue;
        found.push_back(std::move(save));
    }
    if (!stuck.Left.empty()) found.push_back(std::move(stuck));
    return found;
}

namespace checkedfile {

void ClearEndedSaves(const QString& owner, const std::vector<SaveFileName>& names,
                     const std::vector<SaveFileName>& records) {
    const QFileInfo ownerInfo(owner);
    const QDir dir = ownerInfo.absoluteDir();
    for (const SaveFileName& n : names) {
        if (!n.IsJournal()) continue;
        const bool own = IsOwnersFile(dir, n.Base, ownerInfo);
        if (!own && !NothingAt(dir.filePath(n.Base))) continue;  // its own project's to clear
        const QString path = dir.filePath(n.Name);
        QFile file;
        std::string why;
        if (TakeJournal(path, file, QDeadlineTimer(0), why) != JournalTaken::Taken) continue;  // under way
        const JournalRead read = WithinReach(ReadJournalIn(file, n.Tag), dir);
        // A record that cannot be read is kept, and its files with it, until it can be.
        if (read.Is == JournalRead::State::Unread) continue;
        // Another project's save that had begun is put back by an open.
        if (!own && (read.Is != JournalRead::State::CutShort || !CutShortOnDisk(read, dir, n, names, true))) continue;
        RemoveFilesOfSave(read, dir, n, names);
        RemoveJournal(path);
    }
    for (const SaveFileName& r : records)
        if (NothingAt(dir.filePath(JournalOfRecord(r))) && RegularFileAt(dir.filePath(r.Name)))
            RemoveNamed(dir.filePath(r.Name));
}

void RemoveSaveLeftovers(const std::string& owner, const std::vector<std::string>& files, const QString& listed,
                         const std::vector<SaveFileName>& names, const QString& except) {
    for (const Leftovers& left : LeftoversOf(owner, files, listed, names))
        if (left.Tag + '-' + left.Id != except)
            for (const QString& f : left.Files) RemoveNamed(f);
}

}  // namespace checkedfile
}  // namespace quendrix
