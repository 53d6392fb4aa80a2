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
};
bool ParseSaveFileName(const QString& name, SaveFileName& out);

// The files in `dir` named as a save's own, their names taken apart: a
// save's clearing lists its folder once; an open twice, once to put right
// interrupted saves and once, after the file is read and its chart files
// known, to remove what they left.
// Where the folder cannot be listed, `why` says why (and the list is
// empty); without `why` that is taken as no file.
std::vector<SaveFileName> SaveFilesIn(const QString& dir, std::string* why = nullptr);

// `path` is a file of `kind` ("tmp", "old") of a save of `tag`, named after
// the file `target` and beside it.
bool NamedAfter(const QString& path, const QString& target, const QString& tag, const char* kind);
// The file that `path`, a file of `kind` of a save of `tag`, is named after
// (beside it); "" when `path` is not named so.
QString TargetNamedBy(const QString& path, const QString& tag, const char* kind);

}  // namespace quendrix::checkedfile
