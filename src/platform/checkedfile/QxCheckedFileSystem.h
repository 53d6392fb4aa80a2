// What a name leads to and who a file is, and the few operations on files
// that the checked files need (rename over, hard link, copy, sync, lock),
// each written once, with the POSIX calls (a system without them is refused
// at the build: its saves would be neither durable nor locked).  What a
// name is, is asked of the file system itself by opening the name: on a
// network file system a look at a name (stat) may be answered from the
// client's cache after another computer changed it, an open goes to the
// server.  Each call is made again where a signal interrupted it (EINTR).
// The calls that make a save durable are told to FileSeams.OnCall
// (QxCheckedFileSeams.h).
#pragma once
#include <QFile>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>

namespace quendrix {

// --- what a name leads to ------------------------------------------------------

enum class PathKind {
    Regular,      // a regular file (also behind symbolic links)
    Missing,      // nothing of that name
    NotAFile,     // a folder, a named pipe, a device, a socket
    Unreachable,  // the system refused to look (a loop of links, a name too long, no permission)
};

struct PathCheck {
    PathKind Kind = PathKind::Missing;
    // For NotAFile what it is ("it is a named pipe"); for Unreachable what the
    // system says is wrong ("its path runs into a loop of symbolic links (...)").
    std::string Why;
};

// What the system's error number says is wrong with a path.
std::string PathProblem(int err);

// Opens `path` for reading when it names a regular file, without ever
// waiting (opening a named pipe would wait for a writer for ever), and gives
// its size.  Else the file stays closed and the answer says what is there.
// Every file the program did not just make itself is opened so.  (The file
// has no name then: the system's handle is all it holds.)
PathCheck OpenRegularFile(const QString& path, QFile& file, qint64& size);
// As OpenRegularFile, for reading and writing where `writable` (never
// made), the file keeping its name (a journal, whose name says whose it is).
PathCheck OpenNamedRegularFile(const QString& path, QFile& file, qint64& size, bool writable = false);

// "" when a new file may be written at `path` (a regular file or nothing is
// there); else what is wrong ("it is a named pipe, not a regular file").
std::string SaveTargetProblem(const QString& path);

// Who a file is on disk.  A new file under the name has another inode, and
// a write changes the size or the time of the last change of its data (kept
// to the nanosecond), so two identities differ whenever the file was
// replaced or written in between.  The time of the last change of the file
// itself (its status) moves also where a write of the same size had its
// data's time set back; so does a new link, a rename or new permissions.
// Where the file system does not keep inode numbers (FAT, exFAT, most FUSE
// file systems: checkedfile::InodeNumbersLast), a file keeps its number
// only while the system holds it (open, or in its cache): once forgotten it
// comes back under another number with nothing written, and its times are
// kept to a second or two.  There a number tells the same file only while
// it is held open, and what a file holds is told by its size, the time of
// its data and, where a verdict rests on it, the digest of its bytes
// (DataSince in QxCheckedFileHash.h).
struct FileIdentity {
    bool Exists = false;
    uint64_t Device = 0;
    uint64_t Inode = 0;
    int64_t Size = 0;
    int64_t ModifiedNs = 0;
    int64_t ChangedNs = 0;   // the status's change; 0 where the system has none
    bool InodeLasts = true;  // its file system keeps its inode number when it forgets the file
    // The same file in every respect, its status too: its bytes are those of then.
    bool operator==(const FileIdentity&) const = default;
    // Nothing was done to the file since it was `then`, as far as its file
    // system tells: the same in every respect; where inode numbers do not
    // last, SameData (or neither there).
    bool Unchanged(const FileIdentity& then) const {
        if (NumbersLast(then) || !Exists || !then.Exists) return *this == then;
        return SameData(then);
    }
    // The same file with the same data as far as its size and the time of its
    // data tell, whatever was done to its names and permissions since (where
    // inode numbers do not last, whatever its number).
    bool SameData(const FileIdentity& o) const {
        return Exists && o.Exists && Device == o.Device && (Inode == o.Inode || !NumbersLast(o)) && Size == o.Size &&
               ModifiedNs == o.ModifiedNs;
    }
    // The same file (there), whatever was written to it since.  Where inode
    // numbers do not last, only of a file held open meanwhile.
    bool SameFile(const FileIdentity& o) const { return Exists && o.Exists && Device == o.Device && Inode == o.Inode; }

private:
    bool NumbersLast(const FileIdentity& o) const { return InodeLasts && o.InodeLasts; }
};
FileIdentity IdentityOf(const QString& path);  // follows symbolic links
FileIdentity IdentityOf(const QFile& openFile);

// --- operations of the checked files' own sources --------------------------------
namespace checkedfile {

// Where a new file for `path` goes: the name itself, or the file that a
// symbolic link leads to (the link stays).  False with `why` for a name that
// leads to anything but a regular file or to nothing; `existed` tells
// whether a file stands there.
bool ResolveTarget(const QString& path, QString& target, bool& existed, std::string& why);

// Nothing of that name, not even a link that leads nowhere (false also when
// the system refused to look).
bool NothingAt(const QString& path);
// A regular file of that name itself, not a symbolic link to one.
bool RegularFileAt(const QString& path);
// The file of that name (not followed, if a link) has other names too (hard
// links); false where the system cannot tell.
bool HasOtherNames(const QString& path);

// Each returns "" or what the system said.
std::string RenameOver(const QString& from, const QString& to);
std::string HardLink(const QString& existing, const QString& link);
// Copies the regular file `from` to `to`, a new file made here (never one
// that stands there), with its permissions, its data durable: the second
// name of a file where the file system has no hard links.  A copy that
// fails is removed.
std::string CopyToNew(const QString& from, const QString& to);
std::string RemoveNamed(const QString& path);  // nothing there, or no name, counts as removed

// This copy made a file of the name `path` (other than through the calls
// here): a cache of names of its folder is out of date.
void MadeName(const QString& path);

// The permissions that a file of a save's own that other copies of the
// program look at (a journal) gets beside its owner's read and write: read
// for whoever may enter its folder, so that every copy that may save there
// sees it and its marks, whatever the umask of the copy that made it.  Its
// folder's ACL counts too: a user or group that it names (as far as its mask
// lets them) gets an ACL entry on the file; where the folder's group may
// enter, the file is that group's (where this user may give it), else that
// group gets an entry of its own.  Nothing is narrowed.
void LetFolderUsersRead(QFile& file);

// Data and size of an open file on the device (a file that cannot be synced,
// such as a device's, counts as synced).
bool SyncFile(QFile& file, std::string& why);
// Asks the device to begin taking the bytes `from` .. `from` + `length` of
// an open file, without waiting: the sync that follows then has less left
// to wait for.  Does nothing where the system has no such call.
void StartWriteBack(QFile& file, qint64 from, qint64 length);
// The new names in a folder are durable only once the folder itself is.
// "" or what the system said (a folder that cannot be synced, as on some
// file systems, counts as synced).
std::string SyncFolderOf(const QString& file);
// Every distinct folder of `files`, synced once, in their order; "" or the first failure.
std::string SyncFolders(const QStringList& files);

// Every name in `folder` but "." and ".." (and, `foldersLeftOut`, those the
// system lists as folders), as the system lists them now (an NFS client
// may answer from its cache: FileSeams.NameCache stands for one); false with `why`
// where it cannot be listed (a folder this user may enter and write but not
// read): an empty list then says nothing of its files.  Where no folder is
// there, it lists nothing.
bool ListFolder(const QString& folder, QStringList& names, std::string& why, bool foldersLeftOut = false);

// The open file `to` gets the permissions of the file at `from`: its
// group (where this user may give it), its mode's bits and its ACL entries
// (where the file system has no ACLs, the mode's bits alone).
void CopyPermissions(const QString& from, QFile& to);

// Who owns the file at `path`, as the system names the user ("the user
// alice", or "the user with id 4242" where it knows no name); "" where the
// file cannot be looked at.
std::string OwnerOf(const QString& path);
// Why this user may not open the file at `path` for reading, where its
// permissions keep this user out (EACCES, EPERM): what the system says; ""
// where it may be opened, is not there, or fails for another reason.
std::string OpenRefused(const QString& path);

// Why the name of the open file `file` cannot be removed by this process
// (its folder may not be written, or the system keeps the file from being
// removed: immutable, append-only); "" where it can.
std::string RemovalProblem(const QFile& file);

// What a try for a lock found.
enum class LockIs {
    Taken,   // this process holds it now
    Held,    // another process holds it
    Failed,  // the file system could not lock the file (a network file system without locks): who else
             // may hold it is not known
};
struct LockTry {
    LockIs Is = LockIs::Failed;
    std::string Why;  // of Failed: what the system said
};

// The journal of a save under way is locked by its process; a kill releases
// the lock.  The kind of lock is the one the file's opening allows: the save
// and a copy that may act on the journal open it for writing and lock it
// exclusively; a copy that can only read it asks with a shared lock, which a
// save's lock keeps out just as well (and which a network file system grants
// a file open for reading only).  Every lock here is one on a byte range of
// a regular file, held by its opening of the file: on NFS the server holds
// it, for every computer.
LockTry LockJournal(QFile& file);

// A journal's mark: a lock of its own that a save's journal holds while its
// files are being changed (its commit), as does the journal of an
// interrupted save while an open puts it right.  Whoever is about to change
// files of a folder's saves marks first and then looks for the marks of
// others (ChangingFiles in QxCheckedFileJournal.h): of two that do so at
// once, at least one sees the other.  A save's own lock is thus the last
// word on whether its files are changing, whoever holds the folder's lock.
LockTry MarkChanging(QFile& journal);
void UnmarkChanging(QFile& journal);
enum class MarkIs {
    None,      // no copy changes the files of that journal's save now (or it is gone)
    Marked,    // another copy does
    Unopened,  // this user may not open the journal (OpenRefused): it may be marked
    Unknown,   // the file system cannot tell (it cannot lock), or the journal cannot be opened otherwise
};
// The mark of the journal at `path` as another opening of it sees it.
MarkIs MarkOf(const QString& path);

// The name of the file in a folder through whose lock the copies of the
// program keep apart there (FolderLock); it stays.  Where a list of the
// folder may lag (ListsMayLag), it names the journals of the saves that are
// putting their files in place there, a line each (QxCheckedFileNames.h);
// else it holds no bytes.
inline constexpr char kFolderLockName[] = ".quendrix.lock";

// The bytes of the lock file of `folder` (kFolderLockName), at most `most`,
// read through an open of its name (on a network file system an open goes
// to the server, where a look at the name may come from the client's
// cache), never waiting and never through a link: "" where there is none or
// it is not a regular file.
QByteArray FolderLockFileText(const QString& folder, qint64 most);
// The bytes of a small file that the program's copies share in a folder (a
// later save's record, QxCheckedFileJournal.h), as FolderLockFileText.
QByteArray SharedFileText(const QString& path, qint64 most);
// `text` added at the end of such a file, made where none is there (with
// the rights that its folder gives its users to read and write it, as the
// lock file), its data durable; never through a link, never waiting; "" or
// what the system said.  `before`, where given, is set to its length before
// (once it is open; -1 where that cannot be told).
std::string AppendToSharedFile(const QString& path, const QByteArray& text, qint64* before = nullptr);
// Such a file cut back to `length`, its data durable: what an append that
// must not stand added goes; "" or what the system said.
std::string CutSharedFile(const QString& path, qint64 length);
// The lock file of `folder` holds `text` in place of what it held, written
// into the file that stands (never made, never replaced: its owner,
// permissions and locks stay), its data durable where `durable`; "" or
// what the system said.
std::string SetFolderLockFileText(const QString& folder, const QByteArray& text, bool durable);

// The lock on a folder that lets one copy of the program at a time change
// the files of the saves in it: one save's commit, the making of a save's
// journal, or the putting right of interrupted saves; shared, it keeps
// these out while an open reads a project's files.  It is a lock on a
// regular file in the folder (kFolderLockName), opened for writing where
// it can be, as an embedded database locks its own file: on a network file
// system such a lock is held at the server, where a folder's lock stays on
// the computer that takes it.  Nothing of it stays when its holder is
// killed (the system releases it).  The empty file stays in the folder for
// good: a copy never removes it, since another copy may have opened it
// meanwhile (it would lock a file without a name), and a network file
// system's client may take a name from its cache.  Its permissions follow
// the folder's, so that every user who may save there can take the lock:
// read for whoever may enter the folder, write for whoever may write it,
// by its mode's bits and by ACL entries for the users and groups that the
// folder's ACL names (as LetFolderUsersRead), never narrowed.
// A copy that waits for the lock exclusively keeps a pending lock
// meanwhile, as a database's writer does: new shared holders wait for it,
// so that opens one after another never starve a save.
class FolderLock {
public:
    FolderLock() = default;
    ~FolderLock() { Release(); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    // Not waiting; a try for the exclusive lock that finds it held keeps
    // its pending lock until the next try or Release.  Failed where the
    // lock file can be neither made nor opened (for writing, to take it
    // exclusively), or the file system cannot lock it.
    LockTry TryLock(const QString& folder, bool shared = false);
    // After a try for the exclusive lock that found it held: every copy that
    // holds it holds it shared (reads a project's files), none changes them.
    bool HeldByReadersOnly() const;
    void Release();

private:
    LockTry Open(const QString& folder, bool shared);
    LockTry Take(bool shared);

    int fd_ = -1;
    QString path_;
    bool pending_ = false;  // the pending lock is held (exclusive, waiting for the shared holders)
    bool taken_ = false;
};

// --- who writes a save ----------------------------------------------------------

// The copy of the program that writes a save's journal, so that another
// copy can tell whether that save may still be under way where the file
// system's lock cannot say: it could not lock, or it is a network file
// system, whose locks only the computer that took them may see.
struct SaveWriter {
    std::string Machine;    // the computer, as long as it is installed ("" where the system does not tell)
    std::string Boot;       // its run since it was last started
    std::string Namespace;  // the processes it shares ids with (a container has its own)
    int64_t Process = 0;
    int64_t Started = 0;  // when that process began, so that a later one of the same id is told apart
    std::string Host;     // the computer's name, for messages
    // Of a journal's writer: when its save made the journal, on the clock
    // that every process of the computer shares (nanoseconds).
    int64_t Began = 0;
    bool operator==(const SaveWriter&) const = default;
};
// This copy of the program (FileSeams.Computer stands for another computer).
SaveWriter ThisWriter();
enum class WriterIs {
    Running,  // that process runs still
    Ended,    // it has ended
    Unknown,  // of another computer or container, or one the system does not tell
};
WriterIs StateOf(const SaveWriter& writer);

// Another computer may take a lock on a file in `folder` that this one does
// not see: a network file system whose locks stay on the computer that
// takes them (NFS told to keep them there, SMB, sshfs and the FUSE file
// systems but those over a disk or an image of this computer); also where
// the system does not tell.  LocalLocksWhy says so in words true of that
// file system ("the folder is on a network file system (cifs)"); "" where
// every computer sees the locks (a disk of this computer, NFS with its lock
// service).
std::string LocalLocksWhy(const QString& folder);
inline bool LocksMayBeLocalOnly(const QString& folder) { return !LocalLocksWhy(folder).empty(); }

// A list of `folder` may lag behind what copies on other computers did
// there: a network file system, whose client may answer a list from its
// cache (NFS for up to its attribute cache's time), or one that another
// computer may share through FUSE; also where the system does not tell.
// False on a disk of this computer.  (A test's FileSeams.NameCache, and its
// Locks of NFS or of another computer, stand for a network file system.)
bool ListsMayLag(const QString& folder);

// The file system that holds `path` keeps a file's inode number when it
// forgets the file (memory pressure, a dropped cache): false on FAT and
// exFAT, whose numbers the system makes up as it reads a file, on SMB
// mounted without the server's numbers, and on the FUSE file systems but
// those known to keep their own (fuse2fs); true where the system does not
// tell.  Asked once per device for the process, again after the table of
// mounts changed.  (FileSeams.InodeNumbers makes every file system one whose
// numbers do not last.)
bool InodeNumbersLast(const QString& path);

}  // namespace checkedfile
}  // namespace quendrix
