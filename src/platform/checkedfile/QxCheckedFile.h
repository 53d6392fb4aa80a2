// Files the program writes and reads itself, so that a failure can never
// pass for success and a name never leads somewhere it should not.
//
// Writing: the bytes go into a temporary file beside the target, opened
// unbuffered, so every write reaches the system at once and its result is
// checked (a buffered write keeps small writes in memory and loses their
// error at the end, which then puts an empty file in place of the old one).
// QFile makes such a write again where a signal interrupted it, and writes
// the rest where the system took only a part.
// Before the new file replaces the old one its data is made durable, and
// that too is checked (the device is asked to take every megabyte as soon as
// it is written, so that the last sync has little left to wait for).  On any failure the temporary file is removed and
// the old file stays byte for byte.  A set of files (a project file and its chart files) is put in place together: all
// new, or all as they were, also when the program is killed part way (see CheckedFileSet).
//
// Only a regular file (or a name where nothing is yet) is written or read: a
// named pipe, a device, a folder or a loop of symbolic links is refused with
// the reason.  A symbolic link to a regular file is followed: the file it
// leads to is replaced and the link stays.
//
// Every file the program writes itself goes through these classes.
#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QxCheckedFileHash.h"
#include "QxCheckedFileSeams.h"
#include "QxCheckedFileSystem.h"

namespace quendrix {

// --- writing -------------------------------------------------------------------

class CheckedFileSet;
class ContentHash;
namespace checkedfile {
class SaveJournal;
struct JournalEntry;
}  // namespace checkedfile

class CheckedFileWriter {
public:
    // `path` is the file's name as the program holds it (UTF-8).
    explicit CheckedFileWriter(const std::string& path);
    ~CheckedFileWriter();  // an uncommitted file is discarded
    CheckedFileWriter(const CheckedFileWriter&) = delete;
    CheckedFileWriter& operator=(const CheckedFileWriter&) = delete;

    // Refuses a name that leads to anything but a regular file or to nothing.
    bool Open();
    // All `size` bytes handed to the system, or false.
    bool Write(const char* data, size_t size);
    bool Write(const QByteArray& bytes) { return Write(bytes.constData(), static_cast<size_t>(bytes.size())); }
    // Makes the data durable and puts the new file in place of the old one;
    // false (the old file untouched, no temporary file left) on any failure.
    bool Commit();
    // Discards what was written; the old file stays.
    void Discard();

    const std::string& Path() const { return path_; }
    // A file stood at the name when the writer was opened.
    bool Existed() const { return existed_; }
    // What went wrong, as the system says it ("No space left on device").
    const std::string& Error() const { return error_; }
    // The new file's identity once its data is durable; once it is in place,
    // as it stands there (a rename changes the time of its status).
    const FileIdentity& Identity() const { return identity_; }
    // The digest of the save's hash of its bytes (a file of a set), once every byte was handed over.
    const QByteArray& Digest() const { return digest_; }

private:
    friend class CheckedFileSet;
    enum class State { New, Writing, Finished, Done };
    // A file of a set: its temporary file is named after the set's save, and
    // named in the save's journal before it is made.
    CheckedFileWriter(const std::string& path, checkedfile::SaveJournal& journal);
    // Every byte handed over, its identity known; then durable and closed:
    // ready to be put in place.
    bool Finish();
    bool MakeDurable();
    // The new file was put in place.
    void Placed();
    bool Fail(const std::string& why);
    void RemoveTemporary();

    std::string path_;
    QString target_;  // where the new file goes: the name, or the file a symbolic link leads to
    QString temp_;
    checkedfile::SaveJournal* journal_ = nullptr;  // a file of a set: its save's
    QFile file_;
    std::unique_ptr<ContentHash> hash_;  // a file of a set: of its bytes as they are written
    QByteArray digest_;                  // their digest (hex) once every byte was handed over
    std::string error_;
    FileIdentity identity_;
    bool existed_ = false;
    qint64 written_ = 0;      // bytes handed to the system
    qint64 writtenBack_ = 0;  // of which the device has been asked to take
    State state_ = State::New;
};

// Several files written together: each goes to its own temporary file; only
// when every one was written and made durable are they put in place, in the
// order they were added.  When that fails part way, the files already put in
// place get their old contents back (kept as hard links, or copies where the
// file system has none, until every new file is in place).
//
// A kill between two renames must not leave a mix of old and new files, so
// the set keeps a journal beside its owner (the project file), as an
// embedded database keeps a rollback journal (QxCheckedFileJournal.h): made
// and locked with the first file, it names each temporary and kept file
// before it is made; the commit then goes in named steps (SaveJournal): keep the
// old files, write the journal (every file's target, temporary and kept
// file, and what tells the new file and the old one apart also in a copy of
// the folder: the size and the digest of each one's bytes, taken as the
// bytes are written, QxCheckedFileHash.h), make it durable (the new files'
// data, the journal's, then the folders that hold their names), put in
// place, and end the journal (the folders that received the renames synced,
// the journal deleted: the commit, its folder synced).  While a complete
// journal exists the save is undone by RecoverInterruptedSaves
// (QxCheckedFileRecovery.h); a journal cut short by a kill was never
// complete, so no rename had begun, and the files it names are removed.  A
// kill leaves what was written in the system's cache, so it stops the save
// at one of these steps; a power failure does too, as the syncs keep the
// steps in order on the device.  The journal is locked while its save runs,
// so that another copy of the program never undoes or clears a save under
// way; and the commit, from keeping the old files to the end, holds the lock
// on the journal's folder (FolderLock), which a second save's commit there,
// or another copy putting right an interrupted save there, waits for a few
// seconds (CheckedFileSeams::JournalWait) and then fails changing nothing:
// the files are of one save or the other, never a mix.  Where a list of the
// folder may lag (a network file system), the journal is named in the
// folder's lock file from before the first rename until it is gone
// (RegisterJournal), so that a copy on another computer finds it.
class CheckedFileSet {
public:
    CheckedFileSet();
    // `owner`: the file whose opening puts right an interrupted save of the
    // set (the project file).  Without one the first file added is the owner.
    explicit CheckedFileSet(const std::string& owner);
    ~CheckedFileSet();  // an uncommitted set is discarded
    CheckedFileSet(const CheckedFileSet&) = delete;
    CheckedFileSet& operator=(const CheckedFileSet&) = delete;

    // An opened writer for `path`.  When it cannot be opened the set has
    // failed; the writer refuses every write.
    CheckedFileWriter& Add(const std::string& path);
    // Every file was opened and every write went through so far.
    bool Ok() const;
    // True when every file is the new one; false when every file is as it
    // was.  No temporary file is left either way.  Afterwards what earlier
    // interrupted saves of the owner left beside these files is removed,
    // with their journals: the owner's new file makes them moot.
    bool Commit();
    void Discard();
    // The owner must still be `seen` (the same file with the same data, or
    // none) when the commit holds its folder: else another copy saved it
    // after the caller looked, and the commit fails, changing nothing (as
    // it does where that cannot be told: DataSince).
    void OwnerMustStay(const SeenFile& seen) { ownerSeen_ = seen; }
    // A failure of the caller's own (a file it could not make): the set will not be put in place.
    bool Fail(const std::string& path, const std::string& why) { return FailWith(path, why); }

    size_t Count() const { return files_.size(); }
    const CheckedFileWriter& File(size_t i) const { return *files_[i]; }
    // The first failure and the name of the file it concerns.
    const std::string& Error() const;
    const std::string& FailedPath() const;
    // A failed commit could not put back every file it had put in place:
    // the files are a mix (Error names the new ones) until the next open of
    // the owner puts them back.
    bool LeftMixed() const { return keepJournal_; }

private:
    bool FailWith(const CheckedFileWriter& file);
    bool FailWith(const std::string& path, const std::string& why);
    // Fails the set with `why` for `path`, discarded; false.
    bool Abort(const std::string& path, const std::string& why);
    bool StartJournal(const std::string& firstPath);
    // The commit's steps of the set's own (the others are the journal's).
    bool FinishFiles();
    bool MakeFilesDurable();
    bool Undo(const std::vector<checkedfile::JournalEntry>& entries, const std::string& path, const std::string& why);
    void ClearAfterCommit(const std::vector<checkedfile::JournalEntry>& entries);

    std::vector<std::unique_ptr<CheckedFileWriter>> files_;
    std::string owner_;
    std::optional<SeenFile> ownerSeen_;
    std::unique_ptr<checkedfile::SaveJournal> journal_;
    bool keepJournal_ = false;  // an undo failed part way: the journal stays for the next open
    std::string error_;
    std::string failedPath_;
    bool done_ = false;
};

}  // namespace quendrix
