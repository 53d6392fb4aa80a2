#include "QxCheckedFileSystem.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef Q_OS_LINUX
#include <linux/fs.h>
#endif
#else
#include <filesystem>
#include <system_error>
#endif

#include "QxCheckedFileSeams.h"

namespace quendrix {
namespace {

// The smallest number of links followed before a name counts as a loop.
constexpr int kMaxLinkDepth = 40;

// A call that makes a save durable was done.
void Told(FileCall call, const QString& path) {
    if (FileSeams.OnCall) FileSeams.OnCall(call, path.toStdString());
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
    id.ChangedNs = static_cast<int64_t>(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec;
    return id;
}
#else
std::filesystem::path Native(const QString& path) { return std::filesystem::path(path.toStdWString()); }
#endif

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
    checkedfile::ResolveTarget(path, target, existed, why);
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
    id.ChangedNs = info.metadataChangeTime().toMSecsSinceEpoch() * 1'000'000;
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

// --- operations of the checked files' own sources --------------------------------
namespace checkedfile {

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

bool NothingAt(const QString& path) {
#ifdef Q_OS_UNIX
    struct stat st {};
    return ::lstat(Native(path).constData(), &st) != 0 && errno == ENOENT;
#else
    return !QFileInfo::exists(path) && !QFileInfo(path).isSymLink();
#endif
}

bool RegularFileAt(const QString& path) {
#ifdef Q_OS_UNIX
    struct stat st {};
    return ::lstat(Native(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
#else
    const QFileInfo info(path);
    return !info.isSymLink() && info.isFile();
#endif
}

bool HasOtherNames(const QString& path) {
#ifdef Q_OS_UNIX
    struct stat st {};
    return ::lstat(Native(path).constData(), &st) == 0 && st.st_nlink > 1;
#else
    (void)path;
    return false;
#endif
}

#ifdef Q_OS_UNIX
std::string RenameOver(const QString& from, const QString& to) {
    if (::rename(Native(from).constData(), Native(to).constData()) != 0) return SystemText(errno);
    Told(FileCall::Rename, to);
    return {};
}

std::string HardLink(const QString& existing, const QString& link) {
    if (::link(Native(existing).constData(), Native(link).constData()) != 0) return SystemText(errno);
    Told(FileCall::Link, link);
    return {};
}

std::string RemoveNamed(const QString& path) {
    if (path.isEmpty()) return {};  // no file (a file of a set that had no kept file, a temporary one put in place)
    if (::unlink(Native(path).constData()) != 0) return errno == ENOENT ? std::string() : SystemText(errno);
    Told(FileCall::Remove, path);
    return {};
}

bool SyncFile(QFile& file, std::string& why) {
    if (::fdatasync(file.handle()) != 0 && errno != EINVAL) {
        why = SystemText(errno);
        return false;
    }
    Told(FileCall::SyncData, file.fileName());
    return true;
}

void StartWriteBack(QFile& file, qint64 from, qint64 length) {
#ifdef Q_OS_LINUX
    ::sync_file_range(file.handle(), from, length, SYNC_FILE_RANGE_WRITE);
#else
    (void)file, (void)from, (void)length;
#endif
}

std::string SyncFolderOf(const QString& file) {
    const QString folder = QFileInfo(file).absolutePath();
    // A folder that cannot be opened for reading (a drop box) cannot be synced.
    const int fd = ::open(Native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return {};
    const int synced = ::fsync(fd);
    const int err = errno;
    ::close(fd);
    if (synced != 0 && err != EINVAL && err != ENOTSUP && err != EROFS) return SystemText(err);
    Told(FileCall::SyncFolder, QDir::cleanPath(folder));
    return {};
}

void CopyPermissions(const QString& from, QFile& to) {
    struct stat st {};
    if (::stat(Native(from).constData(), &st) == 0) ::fchmod(to.handle(), st.st_mode & 07777);
}

std::string RemovalProblem(const QFile& file) {
    const QByteArray folder = Native(QFileInfo(file.fileName()).absolutePath());
    if (::faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) != 0)
        return "its folder cannot be written (" + SystemText(errno) + ")";
#ifdef Q_OS_LINUX
    if (int flags = 0;
        ::ioctl(file.handle(), FS_IOC_GETFLAGS, &flags) == 0 && (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL)))
        return SystemText(EPERM);
#endif
    // In a folder whose files only their owners may remove (as /tmp).
    struct stat dir {};
    struct stat own {};
    const uid_t me = ::geteuid();
    if (me != 0 && ::stat(folder.constData(), &dir) == 0 && (dir.st_mode & S_ISVTX) && dir.st_uid != me &&
        ::fstat(file.handle(), &own) == 0 && own.st_uid != me)
        return SystemText(EPERM);
    return {};
}

bool LockJournal(QFile& file) { return ::flock(file.handle(), LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK; }
#else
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

std::string RemoveNamed(const QString& path) {
    if (path.isEmpty()) return {};
    QFile file(path);
    return !file.exists() || file.remove() ? std::string() : file.errorString().toStdString();
}

void StartWriteBack(QFile&, qint64, qint64) {}

bool SyncFile(QFile& file, std::string& why) {
    if (file.flush()) return true;
    why = file.errorString().toStdString();
    return false;
}

std::string SyncFolderOf(const QString&) { return {}; }

void CopyPermissions(const QString& from, QFile& to) { to.setPermissions(QFile::permissions(from)); }

std::string RemovalProblem(const QFile& file) {
    return QFileInfo(QFileInfo(file.fileName()).absolutePath()).isWritable() ? std::string()
                                                                             : "its folder cannot be written";
}

bool LockJournal(QFile&) { return true; }
#endif

std::string SyncFolders(const QStringList& files) {
    QStringList folders;
    std::string first;
    for (const QString& f : files) {
        const QString folder = QFileInfo(f).absolutePath();
        if (folders.contains(folder)) continue;
        folders.append(folder);
        if (std::string why = SyncFolderOf(f); first.empty()) first = why;
    }
    return first;
}

}  // namespace checkedfile
}  // namespace quendrix
