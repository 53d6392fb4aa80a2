#include "QxCheckedFileRecovery.h"

#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <map>

#include "QxCheckedFile.h"
#include "QxCheckedFileJournal.h"

namespace quendrix {

using namespace checkedfile;

namespace {

// What the file at `path` is for the save of `e`, by its bytes.  Old before
// New: where the new bytes are the old ones, the file is as before that save.
SavedFileIs ByBytes(const QString& path, const JournalEntry& e) {
    const FileIdentity now = IdentityOf(path);
    if (!now.Exists) return NothingAt(path) ? SavedFileIs::Missing : SavedFileIs::Unknown;
    if (!e.HashKnown) return SavedFileIs::Unknown;
    const bool maybeOld = !e.Kept.isEmpty() && now.Size == e.OldSize;
    const bool maybeNew = now.Size == e.New.Size;
    if (!maybeOld && !maybeNew) return SavedFileIs::Unknown;
    const QByteArray digest = DigestOf(path, e.Hash);
    if (digest.isEmpty()) return SavedFileIs::Unknown;
    if (maybeOld && digest == e.OldDigest) return SavedFileIs::Old;
    if (maybeNew && digest == e.NewDigest) return SavedFileIs::New;
    return SavedFileIs::Unknown;
}

// A journal of the first format knows the new file by its device and inode
// only, which a copy of the folder does not keep: there the new file is
// Unknown, and the save is left as it is.
SavedFileIs TargetByIdentity(const JournalEntry& e) {
    const FileIdentity now = IdentityOf(e.Target);
    if (!now.Exists) return NothingAt(e.Target) ? SavedFileIs::Missing : SavedFileIs::Unknown;
    if (now.Device == e.New.Device && now.Inode == e.New.Inode && now.Size == e.New.Size) return SavedFileIs::New;
    if (e.Kept.isEmpty()) return SavedFileIs::Unknown;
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
};

Look LookAt(const JournalEntry& e) {
    const bool hashed = !e.NewDigest.isEmpty();
    Look l;
    l.Target = hashed ? ByBytes(e.Target, e) : TargetByIdentity(e);
    if (!e.Kept.isEmpty()) {
        const SavedFileIs kept =
            hashed ? ByBytes(e.Kept, e)
                   : (NothingAt(e.Kept) ? SavedFileIs::Missing
                                        : (QFileInfo(e.Kept).isFile() ? SavedFileIs::Old : SavedFileIs::Unknown));
        l.Kept = kept == SavedFileIs::Old || kept == SavedFileIs::Missing ? kept : SavedFileIs::Unknown;
    }
    return l;
}

// The file can be made what it was before that save.
bool CanPutBack(const JournalEntry& e, const Look& l) {
    if (e.Kept.isEmpty()) return l.Target == SavedFileIs::New || l.Target == SavedFileIs::Missing;
    return l.Target == SavedFileIs::Old ||
           ((l.Target == SavedFileIs::New || l.Target == SavedFileIs::Missing) && l.Kept == SavedFileIs::Old);
}

// Makes one file of an interrupted save what it was before that save, as
// CanPutBack allows; "" or what the system said.
std::string PutBack(const JournalEntry& e, const Look& l) {
    if (l.Target == SavedFileIs::Old) {
        if (!e.Kept.isEmpty()) RemoveNamed(e.Kept);  // the old file stands: its second name goes
        return {};
    }
    if (!e.Kept.isEmpty()) return RenameInSave(e.Kept, e.Target, e.Target.toStdString());
    return l.Target == SavedFileIs::New ? RemoveNamed(e.Target) : std::string();
}

// The save's new file not yet in place, where it is still there as written
// (by its bytes; for a journal of the first format, by its name and size).
std::string WrittenOf(const JournalEntry& e) {
    SavedFileIs is = SavedFileIs::Unknown;
    if (!e.NewDigest.isEmpty())
        is = ByBytes(e.Temp, e);
    else if (const FileIdentity t = IdentityOf(e.Temp); t.Exists && t.Size == e.New.Size)
        is = SavedFileIs::New;
    return is == SavedFileIs::New || is == SavedFileIs::Old ? e.Temp.toStdString() : std::string();
}

// Where the files of the project file `owner` are made: the file itself, or
// the one a symbolic link leads to.
QString TargetOf(const QString& owner) {
    QString target;
    bool existed = false;
    std::string why;
    ResolveTarget(owner, target, existed, why);
    return QDir::cleanPath(QFileInfo(target).absoluteFilePath());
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

}  // namespace

namespace checkedfile {

std::string RenameInSave(const QString& from, const QString& to, const std::string& path) {
    if (FileSeams.FailRename)
        if (const int err = FileSeams.FailRename(path)) return std::strerror(err);
    return RenameOver(from, to);
}

void UndoSave(const std::vector<JournalEntry>& entries, InterruptedSave& save, QStringList& touched) {
    std::vector<Look> looks;
    bool all = true;
    for (const JournalEntry& e : entries) {
        looks.push_back(LookAt(e));
        all = all && CanPutBack(e, looks.back());
        InterruptedSave::File f;
        f.Path = e.Target.toStdString();
        f.Is = looks.back().Target;
        f.Kept = e.Kept.toStdString();
        f.KeptIs = looks.back().Kept;
        save.Files.push_back(f);
    }
    if (!all) {
        save.Result = InterruptedSave::Outcome::Untouched;
        for (size_t i = 0; i < entries.size(); ++i)
            if (save.Files[i].Is != SavedFileIs::New) save.Files[i].Written = WrittenOf(entries[i]);
        return;
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        touched.append(entries[i].Target);
        if (std::string err = PutBack(entries[i], looks[i]); !err.empty()) {
            save.Files[i].Why = err;
            save.Result = InterruptedSave::Outcome::NotAllPutBack;
        } else {
            FileSeams.Step(SaveStep::PutBack, entries[i].Target.toStdString());
        }
    }
}

void ClearSupersededSaves(const QString& owner, const QStringList& names) {
    const QFileInfo ownerInfo(owner);
    const QDir dir = ownerInfo.absoluteDir();
    const QString tag = OwnerTag(ownerInfo.fileName());
    for (const QString& name : names) {
        SaveFileName n;
        if (!ParseSaveFileName(name, n) || n.Kind != QLatin1String("jnl") || n.Tag != tag ||
            n.Base != ownerInfo.fileName())
            continue;
        const QString path = dir.filePath(name);
        QFile file;
        if (TakeJournal(path, file) != JournalTaken::Taken) continue;  // a save under way
        std::vector<JournalEntry> entries;
        if (ReadTakenJournal(file, n.Tag, entries)) {
            for (const JournalEntry& e : entries) {
                RemoveNamed(e.Temp);
                if (!e.Kept.isEmpty()) RemoveNamed(e.Kept);
            }
        } else {
            RemoveFilesOfSave(dir, n.Tag, n.Id);  // it never began to put files in place
        }
        RemoveNamed(path);
    }
}

}  // namespace checkedfile

std::vector<InterruptedSave> RecoverInterruptedSaves(const std::string& owner) {
    std::vector<InterruptedSave> found;
    const QFileInfo ownerInfo(QString::fromStdString(owner));
    const QDir dir = ownerInfo.absoluteDir();
    const QString ownerName = ownerInfo.fileName();
    const QString tag = OwnerTag(ownerName);
    for (const QString& name : SaveFilesIn(dir.path())) {
        SaveFileName n;
        if (!ParseSaveFileName(name, n) || n.Kind != QLatin1String("jnl")) continue;
        const bool own = n.Tag == tag && n.Base == ownerName;
        const QString path = dir.filePath(name);
        InterruptedSave save;
        save.Owner = dir.filePath(n.Base).toStdString();
        save.Journal = path.toStdString();
        QFile file;
        // A save under way in another copy of the program, or its undo, is
        // waited for: its files are changing.
        if (const JournalTaken taken = TakeJournal(path, file, FileSeams.JournalWait); taken != JournalTaken::Taken) {
            if (taken == JournalTaken::Busy && own) {
                save.Result = InterruptedSave::Outcome::Busy;
                found.push_back(save);
            }
            continue;
        }
        std::vector<JournalEntry> entries;
        const bool complete = ReadTakenJournal(file, n.Tag, entries);
        // Another project's save that never began to put files in place is its own to clear.
        if (!complete && !own) continue;
        const QString ownerTarget = TargetOf(dir.filePath(n.Base));
        if (complete && !own)
            save.OpenedIsItsNewFile = HoldsItsNewFile(ownerInfo.absoluteFilePath(), ownerTarget, entries);
        QStringList touched{path};
        if (complete) UndoSave(entries, save, touched);
        for (InterruptedSave::File& f : save.Files) f.IsOwner = QString::fromStdString(f.Path) == ownerTarget;
        // What the save made beside its files is of no use once they are as before it.
        if (save.Result == InterruptedSave::Outcome::PutBack) {
            if (complete)
                for (const JournalEntry& e : entries) RemoveNamed(e.Temp);  // also one beside a linked target
            else
                RemoveFilesOfSave(dir, n.Tag, n.Id);
        }
        SyncFolders(touched);
        found.push_back(save);
    }
    return found;
}

void ClearInterruptedSaves(const std::vector<InterruptedSave>& saves) {
    for (const InterruptedSave& s : saves) {
        if (s.Result != InterruptedSave::Outcome::PutBack || s.Journal.empty()) continue;
        const QString path = QString::fromStdString(s.Journal);
        QFile file;
        if (TakeJournal(path, file) != JournalTaken::Taken) continue;
        RemoveNamed(path);
        FileSeams.Step(SaveStep::Cleared, s.Journal);
    }
}

void RemoveSaveLeftovers(const std::string& owner, const std::vector<std::string>& files) {
    checkedfile::RemoveSaveLeftovers(owner, files, QString(), QStringList());
}

namespace checkedfile {

void RemoveSaveLeftovers(const std::string& owner, const std::vector<std::string>& files, const QString& listed,
                         const QStringList& names) {
    const QFileInfo ownerInfo(QString::fromStdString(owner));
    const QString tag = OwnerTag(ownerInfo.fileName());
    // By folder, the names of the files that the names given lead to
    // (where their files were made, whatever they are now).
    std::map<QString, QSet<QString>> targets;
    auto add = [&](const std::string& path) {
        const QFileInfo t(TargetOf(QString::fromStdString(path)));
        targets[t.absolutePath()].insert(t.fileName());
    };
    add(owner);
    for (const std::string& f : files) add(f);
    for (const auto& [folder, bases] : targets) {
        const QDir dir(folder);
        for (const QString& name : folder == listed ? names : SaveFilesIn(folder)) {
            SaveFileName n;
            if (!ParseSaveFileName(name, n) || n.Tag != tag || n.Kind == QLatin1String("jnl") ||
                !bases.contains(n.Base))
                continue;
            // A save whose journal is there is under way, or not yet put right.
            if (QFileInfo::exists(ownerInfo.absoluteFilePath() + SaveSuffix(n.Tag, n.Id) + QStringLiteral(".jnl")))
                continue;
            RemoveNamed(dir.filePath(name));
        }
    }
}

}  // namespace checkedfile

}  // namespace quendrix
