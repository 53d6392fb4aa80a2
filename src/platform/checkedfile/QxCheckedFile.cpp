#include "QxCheckedFile.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "QxCheckedFileHash.h"
#include "QxCheckedFileJournal.h"
#include "QxCheckedFileNames.h"
#include "QxCheckedFileRecovery.h"

namespace quendrix {

using namespace checkedfile;

namespace {

// How many new bytes are handed to the device at once while a file is
// written (a large project's save took a tenth less with 1 MB than with one
// sync at the end; with 256 kB or 4 MB less is won).
constexpr qint64 kWriteBackBytes = qint64{1} << 20;

}  // namespace

// --- one file ------------------------------------------------------------------

CheckedFileWriter::CheckedFileWriter(const std::string& path) : path_(path) {}

CheckedFileWriter::CheckedFileWriter(const std::string& path, SaveJournal& journal)
    : path_(path), journal_(&journal), hash_(std::make_unique<ContentHash>()) {}

CheckedFileWriter::~CheckedFileWriter() { Discard(); }

bool CheckedFileWriter::Fail(const std::string& why) {
    if (error_.empty()) error_ = why.empty() ? "Unknown error" : why;
    Discard();
    return false;
}

void CheckedFileWriter::RemoveTemporary() {
    RemoveNamed(temp_);
    temp_.clear();
}

void CheckedFileWriter::Discard() {
    if (state_ == State::Done) return;
    state_ = State::Done;
    if (file_.isOpen()) file_.close();
    RemoveTemporary();
}

bool CheckedFileWriter::Open() {
    if (state_ != State::New) return Fail("the file is already open");
    std::string why;
    if (!ResolveTarget(QString::fromStdString(path_), target_, existed_, why)) return Fail(why);
    if (const std::string fault = SavedNameFault(target_); !fault.empty()) return Fail(fault);
    // A temporary file of our own beside the target, so that it can be
    // renamed onto it; never one that someone else made.  A file of a set
    // goes on its save's record first, and carries its save's number (a
    // journal that names another number is not that save's): where that
    // name is taken, the save fails.
    for (int attempt = 0;; ++attempt) {
        const QString middle =
            !journal_ ? QLatin1Char('.') + RandomPart() : SaveSuffix(journal_->Tag(), journal_->Id());
        const QString name = target_ + middle + QStringLiteral(".tmp");
        if (journal_ && !NothingAt(name)) return Fail(std::strerror(EEXIST));
        if (journal_)
            if (const std::string why = journal_->WillMake(QFileInfo(name).absoluteFilePath(), "tmp"); !why.empty())
                return Fail("its save journal could not be written (" + why + ")");
        file_.setFileName(name);
        if (file_.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            MadeName(name);
            temp_ = name;
            break;
        }
        if (attempt == 8 || !QFileInfo::exists(name)) return Fail(file_.errorString().toStdString());
    }
    state_ = State::Writing;
    // The new file keeps the old one's permissions.
    if (existed_) CopyPermissions(target_, file_);
    return true;
}

bool CheckedFileWriter::Write(const char* data, size_t size) {
    if (state_ != State::Writing) return Fail("the file is not open");
    while (size > 0) {
        const qint64 n = file_.write(data, static_cast<qint64>(size));
        if (n <= 0) return Fail(file_.errorString().toStdString());
        if (hash_) hash_->Add(data, static_cast<size_t>(n));
        data += n;
        size -= static_cast<size_t>(n);
        written_ += n;
    }
    // The device takes the bytes while the rest is made and written.
    if (written_ - writtenBack_ >= kWriteBackBytes) {
        StartWriteBack(file_, writtenBack_, written_ - writtenBack_);
        writtenBack_ = written_;
    }
    return true;
}

// Every byte was handed to the system: the new file's identity is known (it
// keeps it when put in place).
bool CheckedFileWriter::Finish() {
    if (state_ != State::Writing) return Fail("the file is not open");
    if (FileSeams.FailBeforeCommit)
        if (const int err = FileSeams.FailBeforeCommit(path_)) return Fail(std::strerror(err));
    identity_ = IdentityOf(file_);
    if (hash_) {
        digest_ = hash_->Hex();
        if (digest_.isEmpty()) return Fail("its bytes could not be hashed");
    }
    state_ = State::Finished;
    return true;
}

// The data must be on the device before the new file replaces the old:
// some file systems report a full disk or a device error only here.
bool CheckedFileWriter::MakeDurable() {
    if (state_ != State::Finished) return Fail("the file is not open");
    if (std::string why; !SyncFile(file_, why)) return Fail(why);
    file_.close();
    return true;
}

void CheckedFileWriter::Placed() {
    temp_.clear();
    state_ = State::Done;
    const FileIdentity placed = IdentityOf(target_);
    if (placed.SameData(identity_)) {
        identity_ = placed;
    } else if (placed.Exists && !placed.InodeLasts && !digest_.isEmpty() &&
               DigestOfFile(target_, SaveHash()) == digest_) {
        // Some file systems (FAT through FUSE) stamp a file's time when it is
        // renamed, not when written: its bytes tell it is still this one.
        identity_ = placed;
    }
}

bool CheckedFileWriter::Commit() {
    if (!Finish() || !MakeDurable()) return false;
    if (const std::string err = RenameInSave(temp_, target_, path_); !err.empty()) return Fail(err);
    Placed();
    SyncFolderOf(target_);
    return true;
}

// --- files together ------------------------------------------------------------

CheckedFileSet::CheckedFileSet() = default;
CheckedFileSet::CheckedFileSet(const std::string& owner) : owner_(owner) {}
CheckedFileSet::~CheckedFileSet() { Discard(); }

// The journal is made (empty: nothing to undo) and locked before the first
// temporary file, so that every file of the save is known to be one of a
// save under way.
bool CheckedFileSet::StartJournal(const std::string& firstPath) {
    if (owner_.empty()) owner_ = firstPath;
    auto j = std::make_unique<SaveJournal>();
    if (const std::string why = j->Begin(QString::fromStdString(owner_)); !why.empty()) return FailWith(owner_, why);
    journal_ = std::move(j);
    return true;
}

CheckedFileWriter& CheckedFileSet::Add(const std::string& path) {
    if (!done_ && !journal_ && error_.empty()) StartJournal(path);
    files_.push_back(journal_ ? std::unique_ptr<CheckedFileWriter>(new CheckedFileWriter(path, *journal_))
                              : std::make_unique<CheckedFileWriter>(path));
    CheckedFileWriter& file = *files_.back();
    if (done_) {
        file.Fail("the files were already put in place");
    } else if (!journal_) {
        file.Fail(error_);  // the save could not begin
    } else if (!file.Open()) {
        FailWith(file);
    }
    return file;
}

bool CheckedFileSet::Ok() const {
    if (!error_.empty()) return false;
    for (const auto& f : files_)
        if (!f->Error().empty()) return false;
    return true;
}

const std::string& CheckedFileSet::Error() const {
    if (error_.empty())
        for (const auto& f : files_)
            if (!f->Error().empty()) return f->Error();
    return error_;
}

const std::string& CheckedFileSet::FailedPath() const {
    if (error_.empty())
        for (const auto& f : files_)
            if (!f->Error().empty()) return f->Path();
    return failedPath_;
}

bool CheckedFileSet::FailWith(const CheckedFileWriter& file) { return FailWith(file.Path(), file.Error()); }

bool CheckedFileSet::FailWith(const std::string& path, const std::string& why) {
    if (error_.empty()) {
        error_ = why.empty() ? "Unknown error" : why;
        failedPath_ = path;
    }
    return false;
}

bool CheckedFileSet::Abort(const std::string& path, const std::string& why) {
    FailWith(path, why);
    Discard();
    return false;
}

void CheckedFileSet::Discard() {
    done_ = true;
    for (auto& f : files_) f->Discard();
    if (journal_ && !keepJournal_) journal_->Abandon();
    journal_.reset();  // closes the journal and releases its lock
}

// Every byte of every file handed over: each file's identity and digest known.
bool CheckedFileSet::FinishFiles() {
    for (auto& f : files_)
        if (!f->Error().empty() || !f->Finish()) return Abort(f->Path(), f->Error());
    return true;
}

bool CheckedFileSet::MakeFilesDurable() {
    for (auto& f : files_)
        if (!f->MakeDurable()) return Abort(f->Path(), f->Error());
    return true;
}

// A new file could not be put in place: the files already in place are
// undone as an interrupted save is, file by file.
bool CheckedFileSet::Undo(const std::vector<JournalEntry>& entries, const std::string& path, const std::string& why) {
    FailWith(path, why);
    std::vector<SavedFile> found;
    QStringList touched;
    const PlayedBack played = PlayBack(entries, found, touched);
    if (played != PlayedBack::All) {
        keepJournal_ = true;  // the next open tries again
        // The files still new: those that could not be put back, or (none changed) those in place.
        for (const SavedFile& k : found) {
            if (played == PlayedBack::NotAll ? k.Why.empty() : k.Is != SavedFileIs::New) continue;
            error_ += "; " + k.Path + " is still the new version" + (k.Why.empty() ? "" : " (" + k.Why + ")");
            if (!k.Kept.empty() && k.KeptIs == SavedFileIs::Old) error_ += ", the old one is kept as " + k.Kept;
        }
    }
    SyncFolders(touched);
    Discard();
    return false;
}

// Once the new files stand: their kept old files go, their digests are
// remembered, and what earlier interrupted saves of the owner left goes.
void CheckedFileSet::ClearAfterCommit(const std::vector<JournalEntry>& entries) {
    ForgetDigests();
    std::vector<std::string> paths;
    for (size_t i = 0; i < entries.size(); ++i) {
        RememberDigest(files_[i]->identity_, entries[i].NewDigest);
        paths.push_back(files_[i]->path_);
    }
    const QString save = journal_->Tag() + '-' + journal_->Id();
    const QString journal = journal_->Path();
    journal_.reset();
    done_ = true;
    const QString owner = QString::fromStdString(owner_);
    const QString folder = QFileInfo(owner).absolutePath();
    std::vector<SaveFileName> records;
    const std::vector<SaveFileName> names = SaveFilesIn(folder, nullptr, &records);
    ClearEndedSaves(owner, names, records);
    checkedfile::RemoveSaveLeftovers(owner_, paths, folder, names, save);
    // Its own kept files last: while they are there, the next open sees that
    // a save has put its files in place since the others' were left.
    for (const JournalEntry& e : entries) RemoveNamed(e.Kept);
    UnregisterJournal(journal);
}

bool CheckedFileSet::Commit() {
    if (done_) return FailWith(std::string(), "the files were already put in place");
    if (!error_.empty()) return Abort(failedPath_, error_);
    if (!FinishFiles()) return false;
    if (!journal_) {  // nothing was added
        done_ = true;
        return true;
    }
    FileSeams.Step(SaveStep::Written, owner_);

    std::vector<JournalEntry> entries;
    std::vector<std::string> names;
    for (const auto& f : files_) {
        JournalEntry e;
        e.Target = QFileInfo(f->target_).absoluteFilePath();
        e.Temp = QFileInfo(f->temp_).absoluteFilePath();
        e.New = f->identity_;
        e.NewDigest = f->digest_;
        e.Hash = SaveHash();
        entries.push_back(e);
        names.push_back(f->path_);
    }
    SaveJournal& j = *journal_;
    // One commit at a time in the folder: another copy's save of the same
    // files, or its putting right of an interrupted save, ends before this
    // one keeps a file, or this one changes nothing.  Where the folder's
    // lock cannot be taken, the journals of other copies' saves tell.
    FolderLock commits;
    const QDeadlineTimer deadline(FileSeams.JournalWait);
    std::string heldBy;
    const LockIs held = HoldFolder(commits, QFileInfo(j.Path()).absolutePath(), deadline, &heldBy);
    if (held == LockIs::Held) return Abort(owner_, heldBy);
    if (const std::string why = OtherSaveUnderWay(j, held == LockIs::Taken, deadline); !why.empty())
        return Abort(owner_, why);
    // What the caller saw of the owner before the save began (and asked the
    // user about) is what this save replaces: another copy's save may have
    // ended since.
    const auto ownerMoved = [&]() -> std::string {
        if (!ownerSeen_) return {};
        const QString owner = QString::fromStdString(owner_);
        const SeenFile now{IdentityOf(owner), {}, {}};
        std::string untold;
        const DataIs data = now.Identity.Exists != ownerSeen_->Identity.Exists ? DataIs::Changed
                            : now.Identity.Exists ? DataSince(*ownerSeen_, now, owner, untold)
                                                  : DataIs::Same;
        if (data == DataIs::Changed)
            return "another copy of the program saved the project while this save was under way; please save again "
                   "to choose whether to replace what that copy saved";
        if (data == DataIs::Untold)
            return "whether another copy of the program saved the project while this save was under way cannot be "
                   "told: on this file system only the project file's bytes tell, and " +
                   untold + "; please save again";
        return {};
    };
    if (const std::string why = ownerMoved(); !why.empty()) return Abort(owner_, why);
    const auto journalFailed = [&](const std::string& why) {
        return Abort(owner_, "its save journal could not be written (" + why + ")");
    };
    size_t failed = 0;
    if (const std::string why = j.KeepOldFiles(entries, failed); !why.empty())
        return Abort(failed < entries.size() ? names[failed] : owner_, why);
    FileSeams.Step(SaveStep::Kept, owner_);
    if (const std::string why = j.Write(entries); !why.empty()) return journalFailed(why);
    // The new files' data, then the journal's and the folders' names: all
    // durable before the first rename.
    if (!MakeFilesDurable()) return false;
    if (const std::string why = j.MakeDurable(entries); !why.empty()) return Abort(owner_, why);
    // Its journal's mark keeps every other copy from changing the files of
    // the folder's saves meanwhile, whatever the folder's lock says; a
    // commit of another copy that ended before is seen here.  (A wait of
    // its own: making the files durable may have taken a while.)
    if (QString unopened; j.ChangeFiles(QDeadlineTimer(FileSeams.JournalWait), &unopened) == LockIs::Held)
        return Abort(owner_, unopened.isEmpty() ? kAnotherCopyCommits : UnopenedJournalWhy(unopened, j.Tag()));
    if (const std::string why = ownerMoved(); !why.empty()) return Abort(owner_, why);
    // Where a list of the folder may lag, another computer's copy finds this
    // journal through the lock file should the save be cut off from here on.
    RegisterJournal(j.Path());
    FileSeams.Step(SaveStep::Journaled, owner_);
    size_t placed = 0;
    const std::string notPlaced = j.PutInPlace(entries, names, placed);
    for (size_t i = 0; i < placed; ++i) files_[i]->Placed();
    if (!notPlaced.empty()) return Undo(entries, files_[placed]->Path(), notPlaced);
    if (const std::string why = j.RecordPast(entries); !why.empty()) return Undo(entries, owner_, why);
    j.End(entries);
    FileSeams.Step(SaveStep::Committed, owner_);
    ClearAfterCommit(entries);
    return true;
}

}  // namespace quendrix
