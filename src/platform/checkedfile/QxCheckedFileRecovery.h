// Putting right a save of a set of files that was interrupted (the program
// killed, the machine stopped), from its journal (QxCheckedFileJournal.h):
// verify, then act, then tell.  First every file the journal names (or what
// can be read of it) is found to be the old version, the new one or
// unknown, by identity and digest.  Where every file is the new version the
// save stands (it had put all in place): its kept and temporary files go.
// Else, where every file can be made the old version, each target that holds
// the new bytes gets its kept old file back (a regular file with the old
// bytes), a target that was new is removed, and a kept file goes only where
// its target is that same old version, and none over a file written after
// that save (as the times, or in its own folder the files, show).  Where a
// file is neither, or its old bytes are lost, or the journal cannot be read,
// or neither written nor removed, nothing of that save is changed and the
// caller names the files.
// A journal without a valid end counts as cut short only where the disk
// agrees (every kept file still its target's very file, or none made):
// then nothing had been put in place, and what it made goes; one that holds
// no whole line only where no file of its save lies beside it (else it was
// emptied since: nothing of it goes, and its files are told by what lies
// beside them).  A save cut short whose files a later whole save of its
// project replaced is ended as that save's commit would have ended it.  The
// message is built from what the disk shows after.  Every step looks at what
// is on disk, so it can be killed and run again; the journal goes only when the
// caller has told the user (ClearInterruptedSaves), so that a kill in
// between tells the user at the next open.  And clearing what interrupted
// saves left: at an open and after a save, only files that a journal names,
// or that are named after the project's own files, are removed; at an open,
// of a save whose journal is gone, only those that are redundant.
#pragma once
#include <QDeadlineTimer>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "QxCheckedFileJournal.h"
#include "QxCheckedFileNames.h"

namespace quendrix {

// A save of `Owner`'s set that was interrupted and what putting it right did.
struct InterruptedSave {
    enum class Outcome {
        PutBack,        // every file is as it was before that save
        NotAllPutBack,  // the files with a Why could not be put back, the others were; tried again at the next open
        Untouched,      // not every file could be told apart or brought back, or the journal could not be
                        // read, or neither written nor removed (JournalIs): none was changed or removed (of
                        // a save cut short: what it made, where that can go)
        Busy,           // another copy of the program is saving or putting it right still, or may be (a
                        // journal this user may not open, JournalIs Unreadable): nothing was looked at
        Completed,      // every file was the version that save wrote: it stands, what it left beside them went
        LeftBehind,     // files that interrupted saves left, of no use, that could not be removed (Left; JournalWhy:
                        // what the system said of the first)
        Unlisted,       // the folder cannot be listed (JournalWhy): whether a save there was interrupted cannot be
                        // told, and nothing was looked at
    };
    // What the journal was, where it kept the save from being put back.
    enum class Record {
        Read,        // read whole
        Later,       // complete, of a later version's format (JournalFormat)
        Damaged,     // complete, but its lines do not parse
        Unwritable,  // read, but it can be neither opened for writing nor removed (JournalWhy)
        Unreadable,  // it cannot be read at all (JournalWhy)
        // Whether the save is another copy's under way cannot be told
        // (JournalWhy): neither the file system's lock nor its writer says.
        MayBeUnderWay,
        Gone,     // not there, or something else in its place (JournalWhy: what): its files are told apart only by
                  // comparing each with what lies beside it
        Emptied,  // it holds no whole line, though its save made files (emptied, or its data lost to a power cut):
                  // as Gone, its files are told apart by what lies beside them
        NotAFile,  // something else than a regular file stands under its name (JournalWhy: what), never opened
                   // for its bytes: as a damaged record, and it stays until someone removes it
    };
    std::string Owner;  // as the journal names it; the file being opened, spelled as opened, where it is that file
    bool Own = false;   // a save of the project being opened (the same file, however its name is spelled)
    Outcome Result = Outcome::PutBack;
    Record JournalIs = Record::Read;
    int JournalFormat = 0;
    std::string JournalWhy;
    // Who owns the journal, where this user may not open it (OwnerOf).
    std::string JournalOwner;
    // The computer whose copy of the program wrote the journal, where it says ("" where not).
    std::string WrittenOn;
    // The journal was complete: the save may have begun to put files in place
    // (else every file is as before it, and Files is empty).
    bool Complete = true;
    // The save's project file is not there (renamed or deleted since).
    bool OwnerGone = false;
    // Each file of the save as it was found, before anything was put back
    // (where the journal could not be read: each file that its lines or the
    // names of the files beside it name, Unknown).
    using File = SavedFile;
    std::vector<File> Files;
    // Of a save cut short whose journal cannot be removed: the temporary and
    // kept files it made that could not be removed either (of no use).
    std::vector<std::string> Left;
    // A save of another project whose project file, as the save wrote it, is
    // the file being opened (renamed or copied there since).
    bool OpenedIsItsNewFile = false;
    // Of a save completed: why it could not be recorded beside a journal it
    // did not end, whose save an open may then put back over it
    // (RecordLaterSave; "" where it was, or there was none).
    std::string RecordWhy;
    std::string Journal;  // its record; stays until ClearInterruptedSaves
};

// Puts right what interrupted saves left beside `owner` (the project file):
// every save of a set in its folder that had begun to put files in place is
// undone, whatever project it belonged to (projects in one folder may share
// chart files), where its files can be told apart; a save of `owner` that
// never began to put files in place, or one of a project whose file is gone,
// has the files its journal names removed.  Saves under way in another copy
// of the program are waited for, all of them together for no longer than
// CheckedFileSeams::JournalWait; `owner`'s own that is still under way then
// is returned as Busy (once), another project's is left alone.  Safe to run
// at any time and again after a kill.  Returns the saves that were
// interrupted: those of `owner`, those of other projects that had begun to
// put files in place, and those of projects whose file is gone.  Their
// journals stay until ClearInterruptedSaves, so that a kill before the user
// was told finds them again.
std::vector<InterruptedSave> RecoverInterruptedSaves(const std::string& owner);

// The project `owner` is not read while the journal at `journal`, which this
// user may not open, is there: it may be another user's save under way.
InterruptedSave BusyWithUnopened(const std::string& owner, const QString& journal);

// Once the user was told: the journals of the saves that were put back or completed go.
// The others stay, and the next open looks at their files again.
void ClearInterruptedSaves(const std::vector<InterruptedSave>& saves);

// At an open, what interrupted saves of `owner`'s sets left and no journal
// claims any more: "<file>.qx<T>-<R>.tmp" and ".old" of `owner` and of each
// of `files` (its chart files), beside the file a name leads to, T being
// `owner`'s tag (and those of saves of projects whose file is gone, named
// after these files or their own).  Nothing else is touched, whatever it is
// named.  What the saves that this open has put right (`putRight`, as
// RecoverInterruptedSaves gave them) left goes.  A save whose journal is gone
// loses only what is redundant (a kept or temporary file with its target's
// bytes, or kept files where each file was put in place); else none of its
// files is removed, and it is returned (Record::Gone, Untouched) with each
// file as the files beside it show it, for the user to be told.  What was
// to go and could not be removed (a folder whose files only their owners
// may remove, an immutable file) is returned too (LeftBehind), to be named.
std::vector<InterruptedSave> RemoveSaveLeftovers(const std::string& owner, const std::vector<std::string>& files,
                                                 const std::vector<InterruptedSave>& putRight = {});

// The look under which an open reads a project file and its chart files,
// so that they are all of one save: the folder's lock held shared, which a
// commit waits for; and, since another copy may not hold the same lock (a
// user deleted its file, another user cannot open it for writing) or a file
// system may fail to keep other copies out with it, what shows that a save
// changed the files meanwhile: a journal of the project marked (its files
// changing), a journal made or removed, a file of the project's saves made,
// renamed or removed, the project file replaced.
class SetRead {
public:
    // Waits until `deadline` while another copy commits a save in the
    // folder of `owner` or puts one of `owner` right (its journal marked),
    // or, where locks do not keep that copy out, a save of `owner` is under
    // way; false where one still is.
    bool Begin(const std::string& owner, const QDeadlineTimer& deadline);
    // No save changed the project's files since Begin, as far as the files
    // of the folder's saves, the project file and the journals' marks show.
    // A journal of the project's that this user may not open counts as marked.
    // `read` is the project file as it was read: where inode numbers do not
    // last, its bytes tell that it is still that one (DataSince).
    bool Unchanged(const SeenFile& read) const;
    // Of a Begin or Unchanged that found the files changing: a journal of the
    // project's that this user may not open, where that is what is there; "" else.
    QString Unopened() const;
    // Since Begin, a journal of the project is there that none of `seen`
    // names (the saves that the open put right or told of) and that no save
    // under way holds: a save interrupted after the open put right what there
    // was (found late where a list of the folder lags), whose files may be a
    // mix.  The open puts right again before it reads them.
    bool NewlyInterrupted(const std::vector<InterruptedSave>& seen) const;

private:
    struct Look {
        FileIdentity Owner;
        QStringList Journals;  // the journals, and every file of the project's saves
        bool operator==(const Look& o) const { return Owner.Unchanged(o.Owner) && Journals == o.Journals; }
    };
    Look LookNow() const;
    bool Changing() const;  // a journal of the project's is marked, or may be

    checkedfile::FolderLock lock_;
    QString owner_;
    Look begun_;
};

namespace checkedfile {

// Once a save of `owner` is committed, the earlier interrupted saves of
// `owner` are moot: its project file is a newer one now, so none of them
// can be put back to a set of one save.  Their journals go with the files
// they name as made (the files they put in place stay); so do those of
// saves cut short of projects whose file is gone.  `names` is what
// SaveFilesIn gave for `owner`'s folder, `records` its later saves'
// records: those whose journals are gone go too.
void ClearEndedSaves(const QString& owner, const std::vector<SaveFileName>& names,
                     const std::vector<SaveFileName>& records = {});

// After a save: what RemoveSaveLeftovers finds goes whole, whatever it is
// (the save's new files make it moot), but the files of the save `except`
// ("<tag>-<id>": that save's own), with what SaveFilesIn gave for the folder
// `listed` taken as that folder's names (a save lists its folder once).
void RemoveSaveLeftovers(const std::string& owner, const std::vector<std::string>& files, const QString& listed,
                         const std::vector<SaveFileName>& names, const QString& except = {});

}  // namespace checkedfile
}  // namespace quendrix
