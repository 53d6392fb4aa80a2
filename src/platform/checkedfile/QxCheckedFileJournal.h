// The journal of a save of a set of files (CheckedFileSet): its format, the
// steps of the set's commit that write it, and its playback, which undoes a
// save interrupted between two of its renames; a rollback journal, as an
// embedded database keeps one.
//
// The journal's text: a first line that names its format by number and the
// hash of its digests ("Quendrix save journal 5 xxh3-128"); a "by" line
// that names the copy of the program writing it (its computer, process and
// when the save began: where the file system's lock cannot tell another
// copy whether the save is still under way, this can); then, as the
// save goes, a line for each file the save makes beside a target ("tmp" a
// temporary file, "old" a kept old file), written before the file is made
// (one for each name tried); once every file is written, a
// "file" line for each file of the set: its target, temporary and kept file
// and what tells the new file and the old one apart also in a copy of the
// folder (the new file's device, inode, size and digest, the old one's size
// and digest); and last "end <n> <checksum>": the number of lines between
// the first and the last, and an FNV-1a checksum of all before it.  Paths
// are relative to the journal's folder and percent-encoded, so that a copy
// of the folder finds its own files.
//
// What every format keeps, so that each version tells its own journals from
// those of other versions: the first line "Quendrix save journal <N>", N
// the format's number, compared as a number; the end line as above, and no
// file put in place before the journal is complete and durable; from format
// 4 on, the "tmp" and "old" lines as above, and every file a save makes
// named with its journal's number (a journal whose lines name another
// number is not that save's: it counts as damaged, its files of other
// numbers unnamed).  A journal without a valid end line was cut short, or
// damaged since: the recovery takes it as cut short (its save never began
// to put files in place, the files its "tmp" and "old" lines name are of no
// use) only where the disk agrees.  A journal
// that cannot be read whole is read again, then told as unread.  A complete journal of
// a later format, or one whose lines do not parse, changes nothing: its
// files are named to the user.  Formats read: 1 (device, inode and size of
// the new file only), 2 (sizes and SHA-256 of the new and the old file), 3
// (as 2, with the hash named), 4 (as 3, with the files made as they are
// made), 5 (as 4, with the "by" line).
#pragma once
#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QSet>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "QxCheckedFileHash.h"
#include "QxCheckedFileSystem.h"

namespace quendrix {

// What a file of an interrupted save is, as its bytes tell.
enum class SavedFileIs {
    Missing,  // nothing of that name
    New,      // the file the interrupted save wrote
    Old,      // the file from before that save
    Neither,  // by its bytes, neither of the two (changed since, cut short, another save's)
    Unknown,  // which it is cannot be told: not a regular file, one that cannot be read, one of a journal
              // that cannot be read or of a hash this build lacks, one told only by the files beside it
              // where another save may have changed it since, or, for a journal of the first format (no
              // digests), another file than the new one, or the new file in a copy of the folder
};

// A file of an interrupted save as it was found, before anything was put back.
struct SavedFile {
    std::string Path;      // the file the save replaced or made
    bool IsOwner = false;  // the save's project file
    SavedFileIs Is = SavedFileIs::Missing;
    std::string Kept;                           // where the file from before that save was kept; "" when there was none
    SavedFileIs KeptIs = SavedFileIs::Missing;  // Old, Missing or Unknown
    std::string Written;                        // the save's new file where it is still beside the target, not in place
    std::string Temp;  // else a temporary file of the save beside the target, not known to hold what it wrote
    std::string Why;                            // why this one could not be put back
    // Its version is under another name now (moved since, as the disk shows:
    // the file being opened, or another name of its kept file); it is not made again.
    bool Moved = false;
    bool Changed = false;  // this open made it as before that save (replaced or removed it), as the disk shows after
    // Written after that save, as the disk shows (whatever its bytes): putting that save back would undo it.
    bool WrittenSince = false;
};

namespace checkedfile {

// The format this version writes; a journal of a higher number is a later version's.
inline constexpr int kJournalFormat = 5;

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

// A journal as it was read.
struct JournalRead {
    enum class State {
        CutShort,  // no valid end line: cut short, or damaged (the disk tells which)
        Complete,  // read whole: Entries
        Later,     // complete, of a format of a later version (Format)
        Damaged,   // complete, but its first line or another one does not parse
        Unread,    // could not be opened or read whole, also when read again (Why)
    };
    State Is = State::CutShort;
    int Format = 0;  // the number its first line gives; 0 where it gives none
    std::vector<JournalEntry> Entries;
    // The temporary and kept files that a cut-short journal names as made,
    // each with its target (a Temp or a Kept).
    std::vector<JournalEntry> Made;
    // Of a journal without a valid end: how many "file" lines it has (a save
    // writes them all at once, with the end line: a journal with any may be a
    // complete one damaged since), and those that parse whole.
    int FileLines = 0;
    std::vector<JournalEntry> Written;
    // Of a complete journal that is not read whole: the target, temporary
    // and kept file of each line that names them, as far as they can be
    // read, one entry a line.
    std::vector<JournalEntry> Named;
    std::string Why;
    // Who wrote it (format 5 on), where its line was read.
    SaveWriter Writer;
    bool WriterKnown = false;
    // A claim (SaveJournal::Begin): never a save's, it names nothing.
    bool Claim = false;
    // Not one whole line: its save was stopped as it made it (a save writes
    // its first line before it makes anything else) and made nothing, or,
    // where files of its save lie beside it, it was emptied since (or its
    // bytes lost to a power cut): the recovery then tells those files by
    // what lies beside them and removes nothing.
    bool NoLine = false;
};

// The line that ends a journal whose text before it is `body`: "end <n>
// <checksum>\n", n the number of lines after the first, the checksum
// FNV-1a of `body`, in hex.
QByteArray EndLine(const QByteArray& body);

// What a journal's text says; `journal` is where it lies, `tag` its save's.
JournalRead ReadJournal(const QByteArray& text, const QString& journal, const QString& tag);
// The journal open in `file`, of the save of `tag`.
JournalRead ReadJournalIn(QFile& file, const QString& tag);
// The journal at `path`, opened for reading only.
JournalRead ReadJournalAt(const QString& path, const QString& tag);

// A journal as it was found.
enum class JournalTaken {
    Taken,       // opened and locked: no save is under way with it, and it can be removed
    Busy,        // a save under way holds it (in another copy of the program)
    Gone,        // not there (any more)
    Unwritable,  // there, but it cannot be opened for writing, nor removed (a read-only medium, an
                 // immutable file, a folder the user may not write); `file` is open and locked where it
                 // can be read
    Unsure,      // whether a save under way holds it cannot be told (the file system could not lock it,
                 // or may not show another computer's lock); `file` is open, and nothing may be done with it
    NotAFile,    // something else than a regular file stands in its place (a named pipe, a socket: `why`
                 // says which), never opened for its bytes: no record that a save wrote
    Unopened,    // there, but this user may not open it at all (MarkIs::Unopened): another user's save
                 // under way may hold it, and it was waited for until the deadline; `file` is closed
};
// Opens and locks the journal at `path`, waiting until `deadline` while a
// save under way holds it (SaveStep::Waiting is told when the wait begins).
// Where the lock cannot tell (HolderOf in the source), the journal's writer
// is asked after.  Nothing writes to a journal once its save has ended, so
// one that the user may not write but may remove (its folder's to allow) is
// taken through an open for reading.  `why` says what the system said of a
// journal that cannot be written or opened, or why it is Unsure.
JournalTaken TakeJournal(const QString& path, QFile& file, const QDeadlineTimer& deadline, std::string& why);

// Another copy of the program holds `what`: false once `deadline` has
// passed, else true after a moment's wait (SaveStep::Waiting told when the
// wait begins).
bool WaitedFor(const QString& what, const QDeadlineTimer& deadline, bool& waiting);

// Whether a save under way holds the journal at `path`, as TakeJournal would
// find, without taking it or waiting (No also where it is gone).
enum class SaveUnderWay { No, Yes, Unsure };
SaveUnderWay HeldBySave(const QString& path);

// Takes the lock on `folder` (FolderLock) that one save's commit, the making
// of a journal, or one putting right of interrupted saves holds while it
// changes the files of the saves there; waits until `deadline` while another
// copy of the program holds it (SaveStep::Waiting is told when the wait
// begins).  Held where that copy holds it still; Failed where the file
// system cannot lock (nothing is kept out then).  `held`, where given, gets
// what the copies that held it out were doing, for the user: saving (or
// putting right a save), or only reading a project's files (an open).
// `shared`: the lock held shared, as by a copy that reads only.
LockIs HoldFolder(FolderLock& lock, const QString& folder, const QDeadlineTimer& deadline, std::string* held = nullptr,
                  bool shared = false);

// TakeJournal under the lock of the journal's folder (`lock`, held on
// return unless Busy or Unopened), which no save makes its journal without: a journal
// taken so is never one that a save has just made and not yet locked.  It
// never waits for a save with the folder's lock held (that save may be
// waiting for the folder).
JournalTaken TakeInFolder(FolderLock& lock, const QString& path, QFile& file, const QDeadlineTimer& deadline,
                          std::string& why);

// Marks the journals `own` (open and locked: a save's own before its
// commit, or those of the interrupted saves that an open is about to put
// right), MarkChanging, and then waits until no other journal in `folder`
// is marked: whatever the folder's lock says (a user may have deleted its
// file, or a copy may not be able to open it for writing), two copies never
// change the files of the saves of one folder at once.  Of two copies that
// see each other's mark, the one whose journal's name comes later takes its
// own off until the other is done, so that two never wait for each other.
// A journal that this user may not open counts as marked, and as one this
// copy gives way to (it would never see that mark taken off).
// Taken: marked, no other mark seen; Held: another copy's mark was still
// there at `deadline` (own marks taken off; `unopened`, where given, names
// a journal this user may not open that was still there); Failed: the file
// system cannot lock (nothing is marked: the writers' records keep copies
// apart there, OtherSaveUnderWay).  The marks go with the journals' files'
// closing, or UnmarkChanging.
// `others`, where given, gets the other journals there, as listed once
// Taken or Failed.
LockIs ChangeFilesOf(const std::vector<QFile*>& own, const QString& folder, const QDeadlineTimer& deadline,
                     QString* unopened = nullptr, QStringList* others = nullptr);

// Why the save of the journal `own` may not put its files in place now ("" where it may): a
// save of its project whose journal cannot be told to be another copy's
// live one or not (it may be; its files would mix), or, where the folder's
// lock does not keep other copies out (`lockedOut` false: it could not be
// taken), a save in the folder under way in another copy that began before
// this one, waited for until `deadline` (the one that began later waits:
// two copies never wait for each other), or a journal in the folder that
// this user may not open (it may be a save under way of another user's
// copy), waited for until `deadline` (UnopenedJournalWhy).  Without
// `unsureStops`, only the saves under way count.  (Where the file system
// can lock, the marks keep two commits apart as well, ChangeFilesOf.)
class SaveJournal;
std::string OtherSaveUnderWay(const SaveJournal& own, bool lockedOut, const QDeadlineTimer& deadline,
                              bool unsureStops = true);

// Why the save of the project of `tag` cannot put its files in place: the
// journal at `path` in its folder, which this user may not open, may be
// another copy's save under way; the user who may put it right is named.
std::string UnopenedJournalWhy(const QString& path, const QString& tag);

// Why a save cannot change its files now: another copy holds its folder.
inline constexpr char kAnotherCopyCommits[] =
    "another copy of the program is saving a project in its folder, or putting right a save there that was "
    "interrupted; please save again when that copy is done";
// ... only to read a project's files, and for longer than a save waits (a slow disk or share).
inline constexpr char kAnotherCopyReads[] =
    "another copy of the program is opening a project in its folder and is still reading its files, which takes "
    "longer than usual there; nothing was changed on disk: please save again when that copy has opened it";

// Puts `from` in place of `to` for the file of a save named `path` (where a
// test's FileSeams.FailRename can make it fail); "" or what went wrong.
std::string RenameInSave(const QString& from, const QString& to, const std::string& path);

// --- the commit's steps ---------------------------------------------------------

// The journal of one save of a set, from its start to its end, and the
// steps of the set's commit that write it.  Each step returns "" or what
// went wrong; until End, the journal stays while the save runs, locked.
class SaveJournal {
public:
    SaveJournal() = default;
    SaveJournal(const SaveJournal&) = delete;
    SaveJournal& operator=(const SaveJournal&) = delete;

    // Makes the journal of a save beside `owner` (the project file), locked,
    // with its first line and the line of its writer.  A `claim` is the
    // journal of no save: where the folder's lock fails, a copy that puts
    // right interrupted saves makes one (a "claim" line after its writer's)
    // and abandons it when it is done, so that other copies' saves and opens
    // wait for it as for a save under way.
    std::string Begin(const QString& owner, bool claim = false);
    const QString& Path() const { return path_; }
    const QString& Tag() const { return tag_; }
    const QString& Id() const { return id_; }
    // Who writes it, and when it was made.
    const SaveWriter& Writer() const { return writer_; }
    // A file the save is about to make beside a target (`kind` "tmp",
    // "old"): it goes on record before it is made, so that a save cut short
    // leaves nothing that its journal does not name.  A name on record that
    // was never made (a kill in between, a name taken) does no harm:
    // removing it removes nothing.
    std::string WillMake(const QString& path, const char* kind);

    // 1. Keep the old files: each target that stands gets a second name (a
    // hard link, or a durable copy made under that name where the file
    // system has none) until the new file is in place, with its size and
    // digest.  `failed` is the entry
    // whose old file could not be kept, or entries.size() where the journal
    // could not be written.
    std::string KeepOldFiles(std::vector<JournalEntry>& entries, size_t& failed);
    // 2. Write the journal: a "file" line for each entry, and the end line.
    std::string Write(const std::vector<JournalEntry>& entries);
    // 3. Make it durable (once the new files' data is): the journal's data,
    // then the folders that hold it and the new and the kept files' names;
    // the reason names which failed.
    std::string MakeDurable(const std::vector<JournalEntry>& entries);
    // The save's files are about to change: its journal marked, once no
    // other copy's mark is there (ChangeFilesOf, until `deadline`).
    LockIs ChangeFiles(const QDeadlineTimer& deadline, QString* unopened = nullptr);
    // 4. Put in place: each new file onto its target, in order, until one
    // fails; `placed` is how many are in place.  `names` are the files'
    // names as the writers were given them.
    std::string PutInPlace(const std::vector<JournalEntry>& entries, const std::vector<std::string>& names,
                           size_t& placed);
    // Every file in place: the saves whose journals ChangeFiles saw beside
    // this one get this save's record (RecordLaterSave), before its journal
    // goes; "" or why one could not be written.
    std::string RecordPast(const std::vector<JournalEntry>& entries) const;
    // 5. End the journal: the folders that received a rename synced, then the
    // journal removed (the commit), then its folder synced.
    void End(const std::vector<JournalEntry>& entries);

    // A save given up: the kept files go, then the journal.
    void Abandon();

private:
    std::string Append(const QByteArray& lines);

    QString path_, tag_, id_;
    SaveWriter writer_;
    QFile file_;       // open and locked until the end
    QByteArray text_;  // what was written, for the checksum
    QStringList kept_;  // the kept files made
    QStringList others_;  // the other journals in its folder, once marked
};

// --- later saves' records ---------------------------------------------------------

// A save that puts its files in place while the journal of another save
// that no save under way holds is in its folder (an interrupted save, which
// its commit does not end where that journal cannot be read, or can end only
// after its own journal is gone) has written those files after that save:
// putting that save back would undo this one, and where the files' times are
// not the saves' own (FAT, exFAT, most FUSE file systems, a copy of the
// folder that did not keep them) nothing else on disk shows which came
// first.  So the later save adds, to a record beside that journal (its name
// with ".end" for ".jnl", LaterSavesRecordOf), a line for each file it put in
// place: its path as a journal spells it.  The record is shared as the
// folder's lock file is (each later save adds its lines), its data durable
// before the later save's journal goes.  "" or what went wrong; `before`,
// where given, is set to the record's length before (-1: nothing added).
std::string RecordLaterSave(const QString& journal, const std::vector<JournalEntry>& entries,
                            qint64* before = nullptr);
// The save of `entries`, every file in place, recorded beside each of
// `journals` that no save under way holds and whose save an open may put
// back: a complete journal that names a file of it, or one that cannot be
// read.  Where one cannot be written, what it added to the others is cut
// away again (the save is then undone: an open could put that earlier
// save back over it), and it says why.
std::string RecordLaterSave(const QStringList& journals, const std::vector<JournalEntry>& entries);
// The files that the record beside `journal` names (absolute): outside
// input, so a line counts only whole and as a path that a journal there
// could name, and is only ever compared with the journal's own files.  Read
// from at most kLaterSavesRecordBytes, never waiting nor through a link.
inline constexpr qint64 kLaterSavesRecordBytes = qint64{1} << 20;
QSet<QString> WrittenByLaterSaves(const QString& journal);
// A journal removed, then its later saves' record (which names nothing
// without it: the next save removes one left by a kill in between).  "" or
// what the system said of the journal.
std::string RemoveJournal(const QString& journal);

// --- the playback ---------------------------------------------------------------

// What playing a journal back did.
enum class PlayedBack {
    All,        // every file is as it was before that save
    NotAll,     // the files with a Why could not be put back, the others were
    None,       // not every file could be told apart or brought back: none was changed or removed
    Completed,  // every file was found to be the one that save wrote: it stands, its kept and temporary files went
};
// The file being opened, which stands for the project file of a save, where
// that is not there, when it holds that file's version (renamed or copied
// since).
struct OpenedFile {
    QString Path;
    QString Owner;  // where the save made its project file
};

// What the file at `path` is for the save of `e`, by its bytes (a file of
// the first format, which has no digests, is Unknown).
SavedFileIs ByBytes(const QString& path, const JournalEntry& e);

// Each file of the save of `entries` as it is found now, by its bytes (the
// first format: by device and inode), with the save's new file where it
// lies beside a file that is not it.  A kept file counts only as a regular
// file (never a link) with the old file's identity or bytes.  The file
// `opened` stands for the save's project file where that is not there and
// it holds that file's version (its new file by its bytes, or by device
// and inode; the old one by its bytes).
std::vector<SavedFile> LookAtSave(const std::vector<JournalEntry>& entries, const OpenedFile& opened = {});
// Undoes the save of a complete journal when every one of its files can be
// made what it was before that save; else changes nothing.  Where every
// file is the one that save wrote and `completes`, the save stands instead:
// only its kept and temporary files go.  `files` gets what was found, with
// what is beside each file after (its kept and written file where they are
// still there) and which files this put back; `touched` the files whose
// folders need a sync.  A target that is not there and whose version is
// under another name (Moved) is not made again: only its kept name goes.
PlayedBack PlayBack(const std::vector<JournalEntry>& entries, std::vector<SavedFile>& files, QStringList& touched,
                    bool completes = false, const OpenedFile& opened = {});

}  // namespace checkedfile
}  // namespace quendrix
