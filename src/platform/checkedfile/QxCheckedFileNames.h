// The names of a save's own files.  The journal is "<owner>.qx<T>-<R>.jnl",
// the set's temporary and kept files "<target>.qx<T>-<R>.tmp" and ".old"
// beside their targets, T being a hash of the owner's file name (which
// project they belong to) and R the save's random number (another one where
// the journal's name is taken; every file of one save carries its number).
// A name of this form says whose it may be; only the files that a journal
// names, or that are named after the project's own files, are ever removed.
#pragma once
#include <QString>
#include <string>
#include <vector>

namespace quendrix::checkedfile {

// Eight hex digits, at random (from the system: two processes, even one
// forked from the other, draw apart).
QString RandomPart();
// Which project a save's files belong to: its owner's file name, hashed.
QString OwnerTag(const QString& ownerName);
// ".qx<tag>-<id>"
QString SaveSuffix(const QString& tag, const QString& id);

// The most bytes of the name of a file that a save writes: a file's name
// has at most 255, and a save's own files add SaveSuffix and ".tmp",
// ".old" or ".jnl" (24 bytes) to the name of the file they belong to.
inline constexpr int SavedNameBytes = 255 - 24;
// Why the file at `path` cannot be saved under its name ("" when it can).
std::string SavedNameFault(const QString& path);

// "<Base>.qx<Tag>-<Id>.<Kind>", Kind tmp, old or jnl, taken apart.
struct SaveFileName {
    QString Name;  // the whole name
    QString Base, Tag, Id, Kind;
    bool Is(const char* kind) const { return Kind == QLatin1String(kind); }
    // A journal, of its base's tag, as a save names its journal (any other
    // name of this form is a file of someone else's).
    bool IsJournal() const { return Is("jnl") && Tag == OwnerTag(Base); }
    // A later save's record, as a save names it beside a journal.
    bool IsLaterSavesRecord() const { return Is("end") && Tag == OwnerTag(Base); }
};
bool ParseSaveFileName(const QString& name, SaveFileName& out);

// The record that later saves leave beside the journal of a save they did
// not end (QxCheckedFileJournal.h): "<Base>.qx<Tag>-<Id>.end", the journal's
// name with ".end" for ".jnl".  None of a save's own files: no save makes it
// as its own, and ParseSaveFileName takes no such name.
bool ParseLaterSavesRecordName(const QString& name, SaveFileName& out);
QString LaterSavesRecordOf(const QString& journal);   // "" where `journal` is no journal's name
QString JournalOfRecord(const SaveFileName& record);  // the name of the journal it stands beside

// The files in `dir` named as a save's own, their names taken apart: a
// save's clearing lists its folder once; an open twice, once to put right
// interrupted saves and once, after the file is read and its chart files
// known, to remove what they left.  Where a list of the folder may lag
// (ListsMayLag), the journals that its lock file names (RegisterJournal)
// count as listed too, each where a regular file stands under its name.
// Where the folder cannot be listed, `why` says why (and the list is
// empty); without `why` that is taken as no file.  `records`, where given,
// gets the later saves' records there.
std::vector<SaveFileName> SaveFilesIn(const QString& dir, std::string* why = nullptr,
                                      std::vector<SaveFileName>* records = nullptr);

// Where a list of the folder of `journal` may lag behind what other
// computers did there (ListsMayLag), a copy on another computer could miss
// a save that was interrupted as it put its files in place, and read them
// as that save left them.  So a save, holding its folder's lock, names its
// journal on a line of the folder's lock file, durable, before it puts a
// file in place (RegisterJournal), and takes its line off once its journal
// is gone (UnregisterJournal); each also drops the lines whose journals are
// gone.  The lock file is opened by its name, which on a network file
// system goes to the server.  What it holds is outside input: a line counts
// only as the name of a journal of a save of a project in its folder, no
// longer than a name, with no separator or control character, read from at
// most kLockFileBytes.  "" or why the line could not be written (the save
// goes on: the list shows it once it is fresh).  Elsewhere nothing is done.
inline constexpr qint64 kLockFileBytes = 64 * 1024;
std::string RegisterJournal(const QString& journal);
void UnregisterJournal(const QString& journal);

// `path` is a file of `kind` ("tmp", "old") of a save of `tag`, named after
// the file `target` and beside it.
bool NamedAfter(const QString& path, const QString& target, const QString& tag, const char* kind);
// The file that `path`, a file of `kind` of a save of `tag`, is named after
// (beside it); "" when `path` is not named so.
QString TargetNamedBy(const QString& path, const QString& tag, const char* kind);

}  // namespace quendrix::checkedfile
