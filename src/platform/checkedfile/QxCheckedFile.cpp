#include "QxCheckedFile.h"

#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "QxCheckedFileHash.h"
#include "QxCheckedFileJournal.h"

namespace quendrix {

using namespace checkedfile;

CheckedFileSeams FileSeams;

namespace {

// How many new bytes are handed to the device at once while a file is
// written (a large project's save took a tenth less with 1 MB than with one
// sync at the end; with 256 kB or 4 MB less is won).
constexpr qint64 kWriteBackBytes = qint64{1} << 20;

}  // namespace

// --- one file ------------------------------------------------------------------

CheckedFileWriter::CheckedFileWriter(const std::string& path) : path_(path) {}

CheckedFileWriter::CheckedFileWriter(const std::string& path, const QString& saveTag, const QString& saveId)
    : path_(path), saveTag_(saveTag), saveId_(saveId), hash_(std::make_unique<ContentHash>()) {}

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
    // A temporary file of our own beside the target, so that it can be
    // renamed onto it; never one that someone else made.
    for (int attempt = 0;; ++attempt) {
        const QString middle = saveTag_.isEmpty() ? QLatin1Char('.') + RandomPart()
                                                  : SaveSuffix(saveTag_, attempt == 0 ? saveId_ : RandomPart());
        const QString name = target_ + middle + QStringLiteral(".tmp");
        file_.setFileName(name);
        if (file_.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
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

bool CheckedFileWriter::Commit() {
    if (!Finish() || !MakeDurable()) return false;
    if (const std::string err = RenameInSave(temp_, target_, path_); !err.empty()) return Fail(err);
    temp_.clear();
    state_ = State::Done;
    SyncFolderOf(target_);
    return true;
}

// --- files together ------------------------------------------------------------

struct CheckedFileSet::Journal {
    QString Path;
    QString Tag, Id;
    QFile File;  // open and locked while the save runs
    std::vector<JournalEntry> Entries;
    bool Keep = false;  // an undo failed part way: the journal stays for the next open
};

CheckedFileSet::CheckedFileSet() = default;
CheckedFileSet::CheckedFileSet(const std::string& owner) : owner_(owner) {}
CheckedFileSet::~CheckedFileSet() { Discard(); }

// The journal is made (empty: nothing to undo) and locked before the first
// temporary file, so that every file of the save is known to be one of a
// save under way.
bool CheckedFileSet::StartJournal(const std::string& firstPath) {
    if (owner_.empty()) owner_ = firstPath;
    const QFileInfo owner(QString::fromStdString(owner_));
    auto j = std::make_unique<Journal>();
    j->Tag = OwnerTag(owner.fileName());
    for (int attempt = 0;; ++attempt) {
        j->Id = RandomPart();
        j->Path = owner.absoluteFilePath() + SaveSuffix(j->Tag, j->Id) + QStringLiteral(".jnl");
        j->File.setFileName(j->Path);
        if (j->File.open(QIODevice::ReadWrite | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            // Locked while it is still the file of that name (no other copy cleared it in between).
            if (LockJournal(j->File) && IdentityOf(j->File) == IdentityOf(j->Path)) break;
            j->File.close();
        } else if (!QFileInfo::exists(j->Path)) {
            return FailWith(owner_, j->File.errorString().toStdString());
        }
        if (attempt == 8) return FailWith(owner_, "its save could not begin: " + std::string(std::strerror(EEXIST)));
    }
    journal_ = std::move(j);
    return true;
}

CheckedFileWriter& CheckedFileSet::Add(const std::string& path) {
    if (!done_ && !journal_ && error_.empty()) StartJournal(path);
    files_.push_back(journal_
                         ? std::unique_ptr<CheckedFileWriter>(new CheckedFileWriter(path, journal_->Tag, journal_->Id))
                         : std::make_unique<CheckedFileWriter>(path));
    CheckedFileWriter& file = *files_.back();
    if (done_)
        file.Fail("the files were already put in place");
    else if (!journal_)
        file.Fail(error_);  // the save could not begin
    else if (!file.Open())
        FailWith(file);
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

void CheckedFileSet::Discard() {
    done_ = true;
    for (auto& f : files_) f->Discard();
    if (!journal_) return;
    // The journal goes last: while it is there, the next open undoes the save again.
    if (!journal_->Keep) {
        for (const JournalEntry& e : journal_->Entries) RemoveNamed(e.Kept);
        RemoveNamed(journal_->Path);
    }
    journal_.reset();  // closes the journal and releases its lock
}

bool CheckedFileSet::Commit() {
    if (done_) return FailWith(std::string(), "the files were already put in place");
    auto fail = [&](const std::string& path, const std::string& why) {
        FailWith(path, why);
        Discard();
        return false;
    };
    if (!error_.empty()) return fail(failedPath_, error_);
    for (auto& f : files_)
        if (!f->Error().empty() || !f->Finish()) return fail(f->Path(), f->Error());
    if (!journal_) {  // nothing was added
        done_ = true;
        return true;
    }
    FileSeams.Step(SaveStep::Written, owner_);

    // The old files are kept under a second name until every new file is in place.
    Journal& j = *journal_;
    const size_t n = files_.size();
    QStringList touched{j.Path};
    for (size_t i = 0; i < n; ++i) {
        const CheckedFileWriter& f = *files_[i];
        JournalEntry e;
        e.Target = QFileInfo(f.target_).absoluteFilePath();
        e.Temp = QFileInfo(f.temp_).absoluteFilePath();
        e.New = f.identity_;
        e.NewDigest = f.digest_;
        e.Hash = SaveHash();
        touched.append(e.Target);
        if (QFileInfo::exists(e.Target)) {
            const std::string taken = std::strerror(EEXIST);
            std::string err = taken;
            for (int attempt = 0; attempt < 8 && err == taken; ++attempt) {
                e.Kept = e.Target + SaveSuffix(j.Tag, attempt == 0 ? j.Id : RandomPart()) + QStringLiteral(".old");
                if (QFileInfo::exists(e.Kept)) continue;
                err = HardLink(e.Target, e.Kept);
                if (!err.empty() && QFile::copy(e.Target, e.Kept)) err.clear();  // no hard links here: a copy
            }
            // What tells the old file apart, taken from what was kept.
            if (err.empty()) {
                e.OldSize = IdentityOf(e.Kept).Size;
                e.OldDigest = DigestOf(e.Kept, SaveHash());
                if (e.OldDigest.isEmpty()) {
                    RemoveNamed(e.Kept);
                    err = "it cannot be read";
                }
            }
            if (!err.empty()) {
                e.Kept.clear();
                return fail(f.Path(),
                            "its old file could not be kept while the new one was put in place (" + err + ")");
            }
        }
        j.Entries.push_back(e);
    }

    // The journal complete, then every new file and the journal durable,
    // before the first rename.  The journal goes last: where the file system
    // keeps its steps in order, the new files' syncs have carried it along.
    const QByteArray text = JournalText(j.Path, SaveHash(), j.Entries);
    if (j.File.write(text) != text.size())
        return fail(owner_, "its save journal could not be written (" + j.File.errorString().toStdString() + ")");
    for (auto& f : files_)
        if (!f->MakeDurable()) return fail(f->Path(), f->Error());
    if (std::string why; !SyncFile(j.File, why))
        return fail(owner_, "its save journal could not be written (" + why + ")");
    FileSeams.Step(SaveStep::Journaled, owner_);

    for (size_t i = 0; i < n; ++i) {
        CheckedFileWriter& f = *files_[i];
        const std::string err = RenameInSave(f.temp_, f.target_, f.path_);
        if (err.empty()) {
            f.temp_.clear();
            f.state_ = CheckedFileWriter::State::Done;
            FileSeams.Step(SaveStep::Renamed, f.path_);
            continue;
        }
        // Part way: undone as an interrupted save is, file by file.
        FailWith(f.path_, err);
        InterruptedSave undo;
        UndoSave(j.Entries, undo, touched);
        if (undo.Result != InterruptedSave::Outcome::PutBack) {
            j.Keep = true;  // the next open tries again
            for (const InterruptedSave::File& k : undo.Files)
                if (k.Is != SavedFileIs::Old && !k.Kept.empty())
                    error_ += "; the old file " + k.Path + " is kept as " + k.Kept;
        }
        SyncFolders(touched);
        Discard();
        return false;
    }

    // The commit: once the journal is gone the new files stand.  One sync of
    // the folders makes the renames and the commit durable, in that order
    // where the file system keeps its steps in order.
    RemoveNamed(j.Path);
    SyncFolders(touched);
    FileSeams.Step(SaveStep::Committed, owner_);
    std::vector<std::string> paths;
    ForgetDigests();
    for (const JournalEntry& e : j.Entries) {
        RemoveNamed(e.Kept);
        RememberDigest(e.New, e.NewDigest);
    }
    for (const auto& f : files_) paths.push_back(f->path_);
    journal_.reset();
    done_ = true;
    // What earlier interrupted saves of the owner left.
    const QString owner = QString::fromStdString(owner_);
    const QString folder = QFileInfo(owner).absolutePath();
    const QStringList names = SaveFilesIn(folder);
    ClearSupersededSaves(owner, names);
    RemoveSaveLeftovers(owner_, paths, folder, names);
    return true;
}

}  // namespace quendrix
