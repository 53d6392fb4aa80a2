// The steps of a save of a set of files and of putting an interrupted save
// right, as a test sees them, and the seams through which a test makes a
// step fail (as a full disk or a failing device would), watches the system
// calls that make a save durable, or ends the process at a step (as a kill
// would).
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace quendrix {

// The steps of a set's commit and of putting an interrupted save right.
enum class SaveStep {
    Named,      // a file that the save is about to make named in its journal, not made yet (that file)
    Written,    // every byte of every file of the set handed to the system (path: the owner)
    Kept,       // the old files kept under a second name; the journal not complete yet (the owner)
    Journaled,  // the files and the complete journal durable, nothing renamed yet (the owner)
    Renamed,    // one new file put in place (that file)
    Committed,  // the journal deleted: the new files stand (the owner)
    Waiting,    // an open begins to wait for a journal that another copy of the program holds (the journal), or a
                // save or an open for the folder that another copy's commit or putting right holds (the folder)
    PutBack,    // while an interrupted save is undone: one file as it was (that file)
    Cleared,    // an undone save's journal deleted once the user was told (the journal)
    Reading,    // an open, its interrupted saves put right, is about to read the project's files (the project file)
};

// The system calls whose order makes a save durable, each told once it was
// done; a lock, told once it is taken (the file it is on may have lost its
// name meanwhile: a test looks at the process's open files then); and the
// others that a signal can interrupt, never told.
enum class FileCall {
    SyncData,    // a file's data on the device (path: the file)
    SyncFolder,  // a folder's names on the device (path: the folder)
    Link,        // a second name for a file (path: the new name)
    Rename,      // a file put in place of another (path: where it went)
    Remove,      // a name removed (path: that name)
    Open,        // a file or a folder opened (path: it)
    Read,        // bytes read from a file (path: it)
    Write,       // bytes written to a file (path: it)
    Lock,        // a lock taken (path: the file locked)
};

// Seams for tests.  When set, FailBeforeCommit is asked after every byte of
// a file was handed to the system and before the file is put in place, and
// FailRename just before a new file is put in place, or an old one put back
// by an undo; a non-zero error number (ENOSPC, EIO ...) makes that step
// fail.  Both get the file's name as the writer was given it (an undo: the
// file it puts back).  AtStep is told each step when it is done (a test ends
// the process there to stand for a kill); OnCall each system call of
// FileCall.  BetweenLooks is told between the two looks that tell whether a
// journal just opened is still the file of its name (a test writes to it
// there, as another copy of the program saving would).  FailJournalOpen,
// when it gives a non-zero error number, makes opening an existing journal
// for writing fail with it (EACCES: a journal the user may not write, for a
// test that runs where every file may be written).  FailJournalRead is
// asked at each try to read a journal whole (`attempt` 0, 1, ...) and makes
// that read fail as a device would: its Error (EIO) fails the read, else
// Bytes >= 0 ends it after that many bytes (a short read).  FailDigestRead,
// when it gives a non-zero error number, makes reading a file's bytes for
// their digest (DigestOfFile, LookAtFile) fail with it.  FailLink, when
// it gives a non-zero error number, makes giving an old file a second name
// fail with it (EPERM: a file system without hard links, where the old
// file is copied).  Interrupt, when it gives true, has a system call of
// FileCall fail as a signal arriving during it would (EINTR), before the
// call is made.  JournalWait is how long an open waits, for all the
// journals of its folder together, for saves under way in another copy of
// the program, and a save's commit for another copy's commit or putting
// right in its folder (tests shorten it).  Locks makes the locks behave as
// LocksAre says; Computer, where not empty, stands for this computer's
// identity in a save's journal (and its name in messages): a test's copy of
// the program on another computer.  InodeNumbers, when set, makes every
// file system one whose inode numbers do not last (as FAT's, which numbers a
// file anew each time the system reads it in after forgetting it), and gives
// the number that IdentityOf reports for the file it looks at by the name
// `path` whose number is `inode` (a test gives another one where the system
// would have forgotten the file); a file held open keeps its number.
// NumbersLast, when set, tells whether the file system of `path` keeps its
// inode numbers, in place of the system and its table of mounts (which
// another program may change at any time).  TimesKeptTo, when above zero,
// has every look at a file (IdentityOf) tell the times of its data and of
// its status as a file system that keeps them to that tick would: each
// rounded down to a whole number of ticks (FAT keeps the time of a file's
// data to 2 s, and no finer time of its status); with InodeNumbers, a file
// system as FAT's on any other.
// Locks, as a test has them behave (CheckedFileSeams::Locks): as the system's;
// each failing as on a file system without them (ENOLCK); or each taken
// whoever holds it, as on a file system whose locks only the computer that
// takes them sees, in a copy of the program on another computer (with
// CheckedFileSeams::Computer naming that one); or as on NFS with its lock
// service, in a copy on another computer: a folder's lock stays on the
// computer that takes it (taken whoever holds it), a regular file's lock is
// held at the server (the system's, here) and needs the file open for
// writing to be exclusive and for reading to be shared (else EBADF), and the
// file system says it is NFS with its lock service.
enum class LocksAre { System, Failing, LocalOnly, Nfs };

// A read of a journal as FailJournalRead makes it fail.
struct JournalReadFault {
    int Error = 0;       // the read fails with this error number
    int64_t Bytes = -1;  // the read ends after this many bytes; -1: as many as the file has
};

// The cache of names and of folders' lists of an NFS client that
// CheckedFileSeams::NameCache stands for (QxCheckedFileSystem.cpp), one per
// computer (CheckedFileSeams::Computer); SimulateNameCache makes one.  Its
// entries last `lifetime`; each call that goes to the server takes
// `serverCall`.  With a `store` (a folder), the copies of one computer in
// other processes that are given the same store share its entries; without
// one, only the copies of this process do.  Where not `lists`, a folder's
// list is never cached.
class SimulatedNameCache;
std::shared_ptr<SimulatedNameCache> SimulateNameCache(std::chrono::milliseconds lifetime,
                                                      std::chrono::microseconds serverCall = {},
                                                      const std::string& store = {}, bool lists = true);

struct CheckedFileSeams {
    std::function<int(const std::string& path)> FailBeforeCommit;
    std::function<int(const std::string& path)> FailRename;
    std::function<void(SaveStep step, const std::string& path)> AtStep;
    std::function<void(FileCall call, const std::string& path)> OnCall;
    std::function<void(const std::string& journal)> BetweenLooks;
    std::function<int(const std::string& journal)> FailJournalOpen;
    std::function<JournalReadFault(const std::string& journal, int attempt)> FailJournalRead;
    std::function<int(const std::string& path)> FailDigestRead;
    std::function<int(const std::string& link)> FailLink;
    std::function<bool(FileCall call, const std::string& path)> Interrupt;
    std::function<uint64_t(const std::string& path, uint64_t inode)> InodeNumbers;
    std::function<bool(const std::string& path)> NumbersLast;
    std::chrono::nanoseconds TimesKeptTo{0};
    std::chrono::milliseconds JournalWait{5000};
    LocksAre Locks = LocksAre::System;
    std::string Computer;
    std::shared_ptr<SimulatedNameCache> NameCache;
    void Step(SaveStep step, const std::string& path) const {
        if (AtStep) AtStep(step, path);
    }
};
inline CheckedFileSeams FileSeams;

}  // namespace quendrix
