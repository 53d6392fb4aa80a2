#include "QxCheckedFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <filesystem>
#include <system_error>
#endif

namespace quendrix {

CheckedFileSeams FileSeams;

namespace {

// The smallest number of links followed before a name counts as a loop.
constexpr int kMaxLinkDepth = 40;

QString RandomPart() {
    return QString::number(QRandomGenerator::global()->generate(), 16).rightJustified(8, QLatin1Char('0'));
}

void RemoveFile(const QString& path) {
    if (!path.isEmpty()) QFile::remove(path);
}

#ifdef Q_OS_UNIX
QByteArray Native(const QString& path) { return QFile::encodeName(path); }

std::string SystemText(int err) { return std::strerror(err); }

std::string KindText(mode_t mode) {
    return S_ISDIR(mode)                    ? "it is a folder"
           : S_ISFIFO(mode)                 ? "it is a named pipe"
           : S_ISCHR(mode) || S_ISBLK(mode) ? "it is a device"
           : S_ISSOCK(mode)                 ? "it is a socket"
                                            : "it is not a regular file";
}

FileIdentity IdentityFrom(const struct stat& st) {
    FileIdentity id;
    id.Exists = true;
    id.Device = static_cast<uint64_t>(st.st_dev);
    id.Inode = static_cast<uint64_t>(st.st_ino);
    id.Size = static_cast<int64_t>(st.st_size);
    id.ModifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    return id;
}

// "" or what the system said.
std::string RenameOver(const QString& from, const QString& to) {
    return ::rename(Native(from).constData(), Native(to).constData()) == 0 ? std::string() : SystemText(errno);
}

std::string HardLink(const QString& existing, const QString& link) {
    return ::link(Native(existing).constData(), Native(link).constData()) == 0 ? std::string() : SystemText(errno);
}

// The new names in a folder are durable only once the folder itself is.
void SyncFolderOf(const QString& file) {
    const int fd = ::open(Native(QFileInfo(file).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
#else
std::filesystem::path Native(const QString& path) { return std::filesystem::path(path.toStdWString()); }

std::string RenameOver(const QString& from, const QString& to) {
    std::error_code ec;
    std::filesystem::rename(Native(from), Native(to), ec);
    return ec ? ec.message() : std::string();
}

std::string HardLink(const QString& existing, const QString& link) {
    std::error_code ec;
    std::filesystem::create_hard_link(Native(existing), Native(link), ec);
    return ec ? ec.message() : std::string();
}

void SyncFolderOf(const QString&) {}
#endif

// Where a new file for `path` goes: the name itself, or the file that a
// symbolic link leads to (the link stays).  False with `why` for a name that
// leads to anything but a regular file or to nothing; `existed` tells
// whether a file stands there.
bool ResolveTarget(const QString& path, QString& target, bool& existed, std::string& why) {
    target = path;
    existed = false;
#ifdef Q_OS_UNIX
    const QByteArray native = Native(path);
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0) {
        if (errno == ENOENT) return true;
        why = PathProblem(errno);
        return false;
    }
    if (S_ISLNK(st.st_mode)) {
        if (::stat(native.constData(), &st) != 0) {
            const int err = errno;
            if (err != ENOENT) {
                why = PathProblem(err);
                return false;
            }
            // A link to nothing yet: the new file is made where it leads.
            QFileInfo link(path);
            for (int depth = 0; link.isSymLink(); ++depth) {
                if (depth == kMaxLinkDepth) {
                    why = PathProblem(ELOOP);
                    return false;
                }
                link.setFile(link.symLinkTarget());
            }
            target = link.filePath();
            return true;
        }
        if (!S_ISREG(st.st_mode)) {
            why = KindText(st.st_mode) + ", not a regular file";
            return false;
        }
        target = QFileInfo(path).canonicalFilePath();
        if (target.isEmpty()) {
            why = PathProblem(ENOENT);
            return false;
        }
    } else if (!S_ISREG(st.st_mode)) {
        why = KindText(st.st_mode) + ", not a regular file";
        return false;
    }
    existed = true;
    if (::access(Native(target).constData(), W_OK) != 0) {
        why = "it is write-protected (" + SystemText(errno) + ")";
        return false;
    }
    return true;
#else
    const QFileInfo info(path);
    if (info.isSymLink()) {
        if (!info.exists()) {
            target = info.symLinkTarget();
            return true;
        }
        target = info.canonicalFilePath();
    }
    if (!info.exists()) return true;
    if (!info.isFile()) {
        why = info.isDir() ? "it is a folder, not a regular file" : "it is not a regular file";
        return false;
    }
    existed = true;
    if (!info.isWritable()) {
        why = "it is write-protected";
        return false;
    }
    return true;
#endif
}

}  // namespace

// --- what a name leads to ------------------------------------------------------

std::string PathProblem(int err) {
    switch (err) {
    case ELOOP: return "its path runs into a loop of symbolic links (" + std::string(std::strerror(err)) + ")";
    case ENAMETOOLONG: return "its path is longer than the system allows (" + std::string(std::strerror(err)) + ")";
    case ENOTDIR: return "a part of its path is not a folder";
    default: return std::strerror(err);
    }
}

PathCheck OpenRegularFile(const QString& path, QFile& file, qint64& size) {
#ifdef Q_OS_UNIX
    const QByteArray native = Native(path);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0) {
        const int err = errno;
        if (err == ENOENT) return {PathKind::Missing, {}};
        return {PathKind::Unreachable, PathProblem(err)};
    }
    if (!S_ISREG(st.st_mode)) return {PathKind::NotAFile, KindText(st.st_mode)};
    // Opened without waiting, then checked again: the name may have been
    // given to something else in between.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return {PathKind::Unreachable, PathProblem(errno)};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return {PathKind::NotAFile, KindText(st.st_mode)};
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {PathKind::Unreachable, file.errorString().toStdString()};
    }
    size = st.st_size;
#else
    const QFileInfo info(path);
    if (!info.exists()) return {PathKind::Missing, {}};
    if (info.isDir()) return {PathKind::NotAFile, "it is a folder"};
    if (!info.isFile()) return {PathKind::NotAFile, "it is not a regular file"};
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {PathKind::Unreachable, file.errorString().toStdString()};
    size = file.size();
#endif
    return {PathKind::Regular, {}};
}

std::string SaveTargetProblem(const QString& path) {
    QString target;
    bool existed = false;
    std::string why;
    ResolveTarget(path, target, existed, why);
    return why;
}

FileIdentity IdentityOf(const QString& path) {
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::stat(Native(path).constData(), &st) != 0) return {};
    return IdentityFrom(st);
#else
    const QFileInfo info(path);
    if (!info.exists()) return {};
    FileIdentity id;
    id.Exists = true;
    id.Size = info.size();
    id.ModifiedNs = info.lastModified().toMSecsSinceEpoch() * 1'000'000;
    return id;
#endif
}

FileIdentity IdentityOf(const QFile& openFile) {
#ifdef Q_OS_UNIX
    struct stat st {};
    if (!openFile.isOpen() || ::fstat(openFile.handle(), &st) != 0) return {};
    return IdentityFrom(st);
#else
    return IdentityOf(openFile.fileName());
#endif
}

// --- one file ------------------------------------------------------------------

CheckedFileWriter::CheckedFileWriter(const std::string& path) : path_(path) {}

CheckedFileWriter::~CheckedFileWriter() { Discard(); }

bool CheckedFileWriter::Fail(const std::string& why) {
    if (error_.empty()) error_ = why.empty() ? "Unknown error" : why;
    Discard();
    return false;
}

void CheckedFileWriter::RemoveTemporary() {
    RemoveFile(temp_);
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
        const QString name = target_ + QLatin1Char('.') + RandomPart() + QStringLiteral(".tmp");
        file_.setFileName(name);
        if (file_.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            temp_ = name;
            break;
        }
        if (attempt == 8 || !QFileInfo::exists(name)) return Fail(file_.errorString().toStdString());
    }
    state_ = State::Writing;
    // The new file keeps the old one's permissions.
    if (existed_) {
#ifdef Q_OS_UNIX
        struct stat st {};
        if (::stat(Native(target_).constData(), &st) == 0) ::fchmod(file_.handle(), st.st_mode & 07777);
#else
        file_.setPermissions(QFile::permissions(target_));
#endif
    }
    return true;
}

bool CheckedFileWriter::Write(const char* data, size_t size) {
    if (state_ != State::Writing) return Fail("the file is not open");
    while (size > 0) {
        const qint64 n = file_.write(data, static_cast<qint64>(size));
        if (n <= 0) return Fail(file_.errorString().toStdString());
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool CheckedFileWriter::Finish() {
    if (state_ != State::Writing) return Fail("the file is not open");
    // The data must be on the device before the new file replaces the old:
    // some file systems report a full disk or a device error only here.
#ifdef Q_OS_UNIX
    if (::fdatasync(file_.handle()) != 0 && errno != EINVAL)  // EINVAL: a file that cannot be synced
        return Fail(SystemText(errno));
#else
    if (!file_.flush()) return Fail(file_.errorString().toStdString());
#endif
    if (FileSeams.FailBeforeCommit)
        if (const int err = FileSeams.FailBeforeCommit(path_)) return Fail(std::strerror(err));
    identity_ = IdentityOf(file_);
    file_.close();
    state_ = State::Finished;
    return true;
}

bool CheckedFileWriter::Commit() {
    if (!Finish()) return false;
    if (FileSeams.FailRename)
        if (const int err = FileSeams.FailRename(path_)) return Fail(std::strerror(err));
    if (const std::string err = RenameOver(temp_, target_); !err.empty()) return Fail(err);
    temp_.clear();
    state_ = State::Done;
    SyncFolderOf(target_);
    return true;
}

// --- files together ------------------------------------------------------------

CheckedFileSet::~CheckedFileSet() { Discard(); }

CheckedFileWriter& CheckedFileSet::Add(const std::string& path) {
    files_.push_back(std::make_unique<CheckedFileWriter>(path));
    CheckedFileWriter& file = *files_.back();
    if (done_)
        file.Fail("the files were already put in place");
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
}

bool CheckedFileSet::Commit() {
    if (done_) return FailWith(std::string(), "the files were already put in place");
    auto fail = [&](const std::string& path, const std::string& why) {
        FailWith(path, why);
        Discard();
        return false;
    };
    for (auto& f : files_)
        if (!f->Error().empty() || !f->Finish()) return fail(f->Path(), f->Error());

    // The old files are kept under a second name until every new file is in place.
    const size_t n = files_.size();
    std::vector<QString> kept(n);
    auto dropKept = [&] {
        for (QString& k : kept) RemoveFile(k);
    };
    for (size_t i = 0; i < n; ++i) {
        const QString& target = files_[i]->target_;
        if (!QFileInfo::exists(target)) continue;
        const QString name = target + QLatin1Char('.') + RandomPart() + QStringLiteral(".old");
        std::string err = HardLink(target, name);
        if (!err.empty() && QFile::copy(target, name)) err.clear();  // no hard links here: a copy
        if (!err.empty()) {
            dropKept();
            return fail(files_[i]->Path(), "its old file could not be kept while the new one was put in place (" +
                                               err + ")");
        }
        kept[i] = name;
    }

    for (size_t i = 0; i < n; ++i) {
        CheckedFileWriter& f = *files_[i];
        std::string err;
        if (FileSeams.FailRename)
            if (const int e = FileSeams.FailRename(f.path_)) err = std::strerror(e);
        if (err.empty()) err = RenameOver(f.temp_, f.target_);
        if (err.empty()) {
            f.temp_.clear();
            f.state_ = CheckedFileWriter::State::Done;
            continue;
        }
        // Part way: the files already in place get their old contents back.
        FailWith(f.path_, err);
        for (size_t j = i; j-- > 0;) {
            const QString& target = files_[j]->target_;
            if (kept[j].isEmpty()) {
                RemoveFile(target);  // it was new
            } else if (RenameOver(kept[j], target).empty()) {
                kept[j].clear();
            } else {
                error_ += "; the old file " + target.toStdString() + " is kept as " + kept[j].toStdString();
                kept[j].clear();  // never deleted: it is the only copy left
            }
        }
        dropKept();
        Discard();
        return false;
    }
    dropKept();
    QStringList folders;
    for (const auto& f : files_) {
        const QString folder = QFileInfo(f->target_).absolutePath();
        if (folders.contains(folder)) continue;
        folders.append(folder);
        SyncFolderOf(f->target_);
    }
    done_ = true;
    return true;
}

}  // namespace quendrix
