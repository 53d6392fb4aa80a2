#include "QxCheckedFileRecovery.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <map>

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
// the save's tag and number (for naming only), and its project file.
std::vector<SavedFile> NamedFiles(const JournalRead& read, const QDir& dir, const SaveFileName& journal,
                                  const std::vector<SaveFileName>& names) {
    std::map<QString, SavedFile> byTarget;
    auto add = [&](const QString& target, const QString& temp, const QString& kept) {
        SavedFile& f = byTarget[target];
        f.Path = target.toStdString();
        f.Is = NothingAt(target) ? SavedFileIs::Missing : SavedFileIs::Unknown;
        if (!temp.isEmpty() && IdentityOf(temp).Exists) f.Written = temp.toStdString();
        if (!kept.isEmpty() && !NothingAt(kept)) {
            f.Kept = kept.toStdString();
            f.KeptIs = SavedFileIs::Unknown;
        }
    };
    add(TargetOf(dir.filePath(journal.Base)), {}, {});  // where its files are made, as the lines name it
    for (const JournalEntry& e : read.Named) add(e.Target, e.Temp, e.Kept);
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
    switch (read.Is) {
    case JournalRead::State::Unread: return InterruptedSave::Record::Unreadable;
    case JournalRead::State::Later: return InterruptedSave::Record::Later;
    case JournalRead::State::Damaged: return InterruptedSave::Record::Damaged;
    case JournalRead::State::Complete:
    case JournalRead::State::CutShort: break;
    }
    return taken == JournalTaken::Unwritable ? InterruptedSave::Record::Unwritable : InterruptedSave::Record::Read;
}

}  // namespace

std::vector<InterruptedSave> RecoverInterruptedSaves(const std::string& owner) {
    using Outcome = InterruptedSave::Outcome;
    std::vector<InterruptedSave> found;
    const QFileInfo ownerInfo(QString::fromStdString(owner));
    const QDir dir = ownerInfo.absoluteDir();
    const std::vector<SaveFileName> names = SaveFilesIn(dir.path());
    // One wait for the whole folder, however many saves are under way in it.
    const QDeadlineTimer deadline(FileSeams.JournalWait);
    bool busy = false;
    for (const SaveFileName& n : names) {
        if (!n.IsJournal()) continue;
        const bool own = n.Base == ownerInfo.fileName();
        const QString path = dir.filePath(n.Name);
        const QString saveOwner = dir.filePath(n.Base);
        InterruptedSave save;
        save.Owner = saveOwner.toStdString();
        save.Own = own;
        save.Journal = path.toStdString();
        save.OwnerGone = NothingAt(saveOwner);
        QFile file;
        std::string why;
        // A save under way in another copy of the program, or its undo, is
        // waited for: its files are changing.
        const JournalTaken taken = TakeJournal(path, file, deadline, why);
        if (taken == JournalTaken::Gone) continue;
        // Nor is anything changed while another copy commits a save here.
        FolderLock commits;
        if (taken == JournalTaken::Busy || !HoldFolder(commits, dir.absolutePath(), deadline)) {
            if (own && !busy) {
                save.Result = Outcome::Busy;
                found.push_back(save);
                busy = true;
            }
            continue;
        }
        const JournalRead read =
            WithinReach(file.isOpen() ? ReadJournalIn(file, n.Tag) : ReadJournalAt(path, n.Tag), dir);
        if (read.Is == JournalRead::State::CutShort) {
            // Another project's save that never began is its own to clear
            // while its project file is there to be opened.
            if (!own && (!save.OwnerGone || taken != JournalTaken::Taken)) continue;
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
            continue;
        }
        const QString ownerTarget = TargetOf(saveOwner);
        if (taken == JournalTaken::Taken && read.Is == JournalRead::State::Complete) {
            if (!own)
                save.OpenedIsItsNewFile = HoldsItsNewFile(ownerInfo.absoluteFilePath(), ownerTarget, read.Entries);
            QStringList touched{path};
            const PlayedBack played = PlayBack(read.Entries, save.Files, touched);
            save.Result = played == PlayedBack::All      ? Outcome::PutBack
                          : played == PlayedBack::NotAll ? Outcome::NotAllPutBack
                                                         : Outcome::Untouched;
            // What the save made beside its files is of no use once they are as before it.
            if (save.Result == Outcome::PutBack)
                for (const JournalEntry& e : read.Entries) RemoveNamed(e.Temp);  // also one beside a linked target
            SyncFolders(touched);
        } else {
            save.Result = Outcome::Untouched;
            save.JournalIs = RecordOf(taken, read);
            save.JournalFormat = read.Format;
            save.JournalWhy = read.Is == JournalRead::State::Unread ? read.Why : why;
            save.Files =
                read.Is == JournalRead::State::Complete ? LookAtSave(read.Entries) : NamedFiles(read, dir, n, names);
        }
        for (InterruptedSave::File& f : save.Files) f.IsOwner = QString::fromStdString(f.Path) == ownerTarget;
        found.push_back(save);
    }
    return found;
}

void ClearInterruptedSaves(const std::vector<InterruptedSave>& saves) {
    for (const InterruptedSave& s : saves) {
        if (s.Result != InterruptedSave::Outcome::PutBack || s.Journal.empty()) continue;
        const QString path = QString::fromStdString(s.Journal);
        QFile file;
        std::string why;
        if (TakeJournal(path, file, QDeadlineTimer(0), why) != JournalTaken::Taken) continue;
        RemoveNamed(path);
        SyncFolderOf(path);
        FileSeams.Step(SaveStep::Cleared, s.Journal);
    }
}

void RemoveSaveLeftovers(const std::string& owner, const std::vector<std::string>& files) {
    checkedfile::RemoveSaveLeftovers(owner, files, QString(), {});
}

namespace checkedfile {

void ClearEndedSaves(const QString& owner, const std::vector<SaveFileName>& names) {
    const QFileInfo ownerInfo(owner);
    const QDir dir = ownerInfo.absoluteDir();
    for (const SaveFileName& n : names) {
        if (!n.IsJournal()) continue;
        const bool own = n.Base == ownerInfo.fileName();
        if (!own && !NothingAt(dir.filePath(n.Base))) continue;  // its own project's to clear
        const QString path = dir.filePath(n.Name);
        QFile file;
        std::string why;
        if (TakeJournal(path, file, QDeadlineTimer(0), why) != JournalTaken::Taken) continue;  // under way
        const JournalRead read = WithinReach(ReadJournalIn(file, n.Tag), dir);
        // Another project's save that had begun is put back by an open.
        if (!own && read.Is != JournalRead::State::CutShort) continue;
        RemoveFilesOfSave(read, dir, n, names);
        RemoveNamed(path);
    }
}

void RemoveSaveLeftovers(const std::string& owner, const std::vector<std::string>& files, const QString& listed,
                         const std::vector<SaveFileName>& names) {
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
        for (const SaveFileName& n : folder == listed ? names : SaveFilesIn(folder)) {
            if (n.Tag != tag || n.Is("jnl") || !bases.contains(n.Base)) continue;
            // A save whose journal is there is under way, or not yet put right.
            if (QFileInfo::exists(ownerInfo.absoluteFilePath() + SaveSuffix(n.Tag, n.Id) + QStringLiteral(".jnl")))
                continue;
            RemoveNamed(dir.filePath(n.Name));
        }
    }
}

}  // namespace checkedfile
}  // namespace quendrix
