// The journal of a save of a set of files (CheckedFileSet) and the names of
// a save's own files, as the set writes them and the recovery reads them.
//
// Names: the journal is "<owner>.qx<T>-<R>.jnl", the set's temporary and
// kept files "<target>.qx<T>-<R>.tmp" and ".old", T being a hash of the
// owner's file name (which project they belong to) and R the save's random
// number.
//
// The journal's text: a first line that names its format and the hash of
// its digests, one line per file (paths relative to the journal's folder,
// so that a copy of the folder finds its own files), closed by a line with
// the count and a checksum of all before it.  A journal without that last
// line, or whose checksum is wrong, was cut short by a kill: its save never
// began to put files in place.  Formats read: 1 (device, inode and size of
// the new file only), 2 (sizes and SHA-256 of the new and the old file), 3
// (as 2, with the hash named).
#pragma once
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QString>
#include <QStringList>
#include <chrono>
#include <vector>

#include "QxCheckedFileHash.h"
#include "QxCheckedFileRecovery.h"
#include "QxCheckedFileSystem.h"

namespace quendrix::checkedfile {

QString RandomPart();
// Which project a save's files belong to: its owner's file name, hashed.
QString OwnerTag(const QString& ownerName);
QString SaveSuffix(const QString& tag, const QString& id);

// "<Base>.qx<Tag>-<Id>.<Kind>", Kind tmp, old or jnl.
struct SaveFileName {
    QString Base, Tag, Id, Kind;
};
bool ParseSaveFileName(const QString& name, SaveFileName& out);
// The names in `dir` that look like a save's own files (checked further by ParseSaveFileName).
QStringList SaveFilesIn(const QString& dir);
// Removes the temporary and kept files in `dir` of the save `tag`-`id`.
void RemoveFilesOfSave(const QDir& dir, const QString& tag, const QString& id);

// One file of a set as its journal records it (absolute paths).
struct JournalEntry {
    QString Target;
    QString Temp;
    QString Kept;          // "" when nothing stood at the target
    FileIdentity New;      // device, inode and size of the new file
    QByteArray NewDigest;  // of its bytes (hex); empty in a journal of the first format
    int64_t OldSize = -1;  // of the kept old file
    QByteArray OldDigest;
    HashKind Hash = HashKind::Sha256;  // of the digests
    bool HashKnown = true;             // this build can compute it
};

// The journal's text for `entries`, their digests of `hash`.
QByteArray JournalText(const QString& journal, HashKind hash, const std::vector<JournalEntry>& entries);

// A journal as it was found.
enum class JournalTaken {
    Taken,  // opened and locked: no save is under way with it
    Busy,   // a save under way holds it (in another copy of the program)
    Gone,   // not there (any more)
};
// Opens and locks the journal at `path`, waiting up to `wait` while a save
// under way holds it.
JournalTaken TakeJournal(const QString& path, QFile& file,
                         std::chrono::milliseconds wait = std::chrono::milliseconds(0));
// The files of the locked journal `file` of the owner tag `tag`; false when
// it is not complete (or not this program's).
bool ReadTakenJournal(QFile& file, const QString& tag, std::vector<JournalEntry>& entries);

// --- shared by the set's commit and the recovery (QxCheckedFileRecovery.cpp) ---

// Puts `from` in place of `to` for the file of a save named `path` (where a
// test's FileSeams.FailRename can make it fail); "" or what went wrong.
std::string RenameInSave(const QString& from, const QString& to, const std::string& path);

// Undoes the save of a complete journal when every one of its files can be
// made what it was before that save; else changes nothing.  `save` tells
// what was found and done; `touched` gets the files whose folders need a sync.
void UndoSave(const std::vector<JournalEntry>& entries, InterruptedSave& save, QStringList& touched);

// Once a save of `owner` is committed, the earlier interrupted saves of
// `owner` are moot: its project file is a newer one now, so none of them
// can be put back to a set of one save.  Their journals go with their
// temporary and kept files (the files they put in place stay).  `names` is
// what SaveFilesIn gave for `owner`'s folder.
void ClearSupersededSaves(const QString& owner, const QStringList& names);

// RemoveSaveLeftovers, with what SaveFilesIn gave for the folder `listed`
// taken as that folder's names (a save lists its folder once).
void RemoveSaveLeftovers(const std::string& owner, const std::vector<std::string>& files, const QString& listed,
                         const QStringList& names);

}  // namespace quendrix::checkedfile
