#include "QxCheckedFileSystem.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#ifndef Q_OS_UNIX
// Without these calls a save is not durable, a second save or another
// copy's open is not kept out, and files are not told apart.
#error "Saves need the POSIX calls (fdatasync, fcntl locks, link, inodes): give this file the system's own first"
#endif
#include <acl/libacl.h>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/acl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef Q_OS_LINUX
#include <linux/fs.h>
#include <sys/vfs.h>
#endif
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "QxCheckedFileSeams.h"

namespace quendrix {
namespace {

// The smallest number of links followed before a name counts as a loop.
constexpr int kMaxLinkDepth = 40;

// A call that makes a save durable was done, or a lock taken.
void Told(FileCall call, const QString& path) {
    if (FileSeams.OnCall) FileSeams.OnCall(call, path.toStdString());
}

void WaitForServer(const SimulatedNameCache& cache);

// A system call, made again while a signal interrupts it (EINTR: a signal
// handler installed without SA_RESTART, a file system that lets a signal
// end a slow call); its result, with errno as the last call left it.  A
// test's FileSeams.Interrupt stands for such a signal.
template <class Call>
auto Uninterrupted(FileCall call, const QString& path, Call&& make) {
    for (;;) {
        if (FileSeams.Interrupt && FileSeams.Interrupt(call, path.toStdString())) continue;
        if (FileSeams.NameCache) WaitForServer(*FileSeams.NameCache);
        const auto result = make();
        if (result != -1 || errno != EINTR) return result;
    }
}

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

std::string SystemText(int err) { return std::strerror(err); }

// The folder's lock file (kFolderLockName) in `folder`.
QString LockFilePath(const QString& folder) {
    return QDir(folder).filePath(QString::fromLatin1(checkedfile::kFolderLockName));
}

QByteArray FolderOf(const QByteArray& native) {
    return QFile::encodeName(QFileInfo(QFile::decodeName(native)).absolutePath());
}

// The names in the folder `native` as the system lists them now (ListFolder); 0, or -1 with errno.
int ListFolderNow(const QByteArray& native, bool foldersLeftOut, QStringList& names) {
    names.clear();
    DIR* listing = nullptr;
    const QString folder = QFile::decodeName(native);
    if (Uninterrupted(FileCall::Open, folder, [&] { return (listing = ::opendir(native.constData())) ? 0 : -1; }) != 0)
        return -1;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(listing);
        if (!entry) break;
        if (entry->d_type != DT_DIR || !foldersLeftOut)
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                names.append(QFile::decodeName(entry->d_name));
    }
    const int err = errno;
    ::closedir(listing);
    errno = err;
    return err != 0 ? -1 : 0;
}

}  // namespace

// The cache of names, attributes and folders' lists of a computer, as an NFS
// client keeps one: a look at a name or a list of a folder is answered from
// it until its entry is older than the cache's lifetime; a folder's entries
// (its names and its list) go when a copy on that computer changes a name in
// it.  Every other call on a file goes to the server, and takes a while.  The
// copies of one computer (FileSeams.Computer) share one cache: in this process
// alone, or, given a store, through a file per computer there, read and
// written whole under its lock, so that copies in other processes share it.
class SimulatedNameCache {
public:
    SimulatedNameCache(std::chrono::milliseconds lifetime, std::chrono::microseconds serverCall, std::string store,
                       bool lists)
        : lifetime_(lifetime), serverCall_(serverCall), store_(std::move(store)), lists_(lists) {}
    std::chrono::microseconds ServerCall() const { return serverCall_; }
    int Look(const QByteArray& native, bool follow, struct stat& st) {
        const Entry e = Answer({Absolute(native), follow ? kStat : kLstat}, [&] {
            Entry fresh;
            fresh.Result = follow ? ::stat(native.constData(), &fresh.St) : ::lstat(native.constData(), &fresh.St);
            fresh.Error = errno;
            return fresh;
        });
        st = e.St;
        errno = e.Error;
        return e.Result;
    }
    // The names in `folder` as ListFolderNow gives them; -1 with errno where it cannot be listed.
    int List(const QByteArray& folder, bool foldersLeftOut, QStringList& names) {
        const auto list = [&] {
            Entry fresh;
            fresh.Result = ListFolderNow(folder, foldersLeftOut, fresh.Names);
            fresh.Error = errno;
            return fresh;
        };
        const Entry e = lists_ ? Answer({Absolute(folder), foldersLeftOut ? kListFiles : kList}, list) : list();
        names = e.Names;
        errno = e.Error;
        return e.Result;
    }
    void Forget(const QByteArray& folder) {
        WithEntries([&](Entries& entries) {
            return std::erase_if(entries, [&](const auto& e) {
                       const auto& [path, kind] = e.first;
                       return kind >= kList ? path == folder : FolderOf(path) == folder;
                   }) > 0;
        });
    }

private:
    enum Kind : qint8 { kLstat, kStat, kList, kListFiles };
    struct Entry {
        qint32 Result = -1;
        qint32 Error = 0;
        struct stat St {};
        QStringList Names;
        qint64 At = 0;  // steady clock's nanoseconds, which every process of the machine shares
    };
    using Key = std::pair<QByteArray, qint8>;
    using Entries = std::map<Key, Entry>;

    static QByteArray Absolute(const QByteArray& native) {
        return QFile::encodeName(QDir::cleanPath(QFileInfo(QFile::decodeName(native)).absoluteFilePath()));
    }
    static qint64 Now() {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    // The entry of `key`, asked of the server (`ask`) where there is none or it is too old.
    template <class Ask>
    Entry Answer(const Key& key, Ask&& ask) {
        Entry answer;
        const qint64 now = Now();
        WithEntries([&](Entries& entries) {
            auto at = entries.find(key);
            if (at != entries.end() && now - at->second.At <= std::chrono::nanoseconds(lifetime_).count()) {
                answer = at->second;
                return false;
            }
            answer = ask();
            answer.At = now;
            entries.insert_or_assign(key, answer);
            return true;
        });
        return answer;
    }
    // `use` on this computer's entries; it says whether it changed them.
    template <class Use>
    void WithEntries(Use&& use) {
        if (store_.empty()) {
            use(memory_[FileSeams.Computer]);
            return;
        }
        const int saved = errno;
        const std::string path =
            store_ + "/computer-" + QByteArray::fromStdString(FileSeams.Computer).toHex().toStdString();
        ::mkdir(store_.c_str(), 0777);
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd >= 0) ::fchmod(fd, 0666);  // (where it is this user's: copies of other users share it)
        while (fd >= 0 && ::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        Entries entries;
        QByteArray bytes;
        for (char buffer[65536]; fd >= 0;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0) break;
            bytes.append(buffer, n);
        }
        QDataStream in(bytes);
        qint32 count = 0;
        in >> count;
        for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
            Key key;
            Entry e;
            QByteArray st;
            in >> key.first >> key.second >> e.Result >> e.Error >> st >> e.Names >> e.At;
            if (st.size() == sizeof e.St) std::memcpy(&e.St, st.constData(), sizeof e.St);
            if (in.status() == QDataStream::Ok) entries.insert_or_assign(key, e);
        }
        if (use(entries) && fd >= 0) {
            QByteArray out;
            QDataStream s(&out, QIODevice::WriteOnly);
            s << qint32(entries.size());
            for (const auto& [key, e] : entries)
                s << key.first << key.second << e.Result << e.Error
                  << QByteArray(reinterpret_cast<const char*>(&e.St), sizeof e.St) << e.Names << e.At;
            [[maybe_unused]] const bool written =
                ::ftruncate(fd, 0) == 0 && ::pwrite(fd, out.constData(), size_t(out.size()), 0) == out.size();
        }
        if (fd >= 0) ::close(fd);  // (its lock with it)
        errno = saved;
    }

    std::chrono::milliseconds lifetime_;
    std::chrono::microseconds serverCall_;
    std::string store_;
    bool lists_;
    std::map<std::string, Entries> memory_;  // without a store: each computer's
};

std::shared_ptr<SimulatedNameCache> SimulateNameCache(std::chrono::milliseconds lifetime,
                                                      std::chrono::microseconds serverCall, const std::string& store,
                                                      bool lists) {
    return std::make_shared<SimulatedNameCache>(lifetime, serverCall, store, lists);
}

namespace {

void WaitForServer(const SimulatedNameCache& cache) {
    if (cache.ServerCall().count() > 0) ::usleep(static_cast<useconds_t>(cache.ServerCall().count()));
}

// A look at a name (lstat, or stat where `follow`), which a network file
// system's client may answer from its cache (FileSeams.NameCache stands for one).
int LookAtName(const QByteArray& native, bool follow, struct stat& st) {
    if (FileSeams.NameCache) return FileSeams.NameCache->Look(native, follow, st);
    return follow ? ::stat(native.constData(), &st) : ::lstat(native.constData(), &st);
}

// This copy made, renamed or removed a name in the folder of `path`: a cache of its names is out of date.
void ChangedNameIn(const QString& path) {
    if (FileSeams.NameCache) FileSeams.NameCache->Forget(FolderOf(Native(path)));
}

// What is at `path` as the file system has it now (its server, on a network
// file system): the status of the file through an open of the name, which
// goes to the server where a look at the name may be answered from the
// client's cache.  Where the name cannot be opened (a symbolic link not
// followed, a file this user may not read, a socket), as a look at it says.
// Opened without waiting and never as a terminal: a named pipe or a device
// is not waited for.  0, or -1 with errno.
int StatusNow(const QString& path, bool follow, struct stat& st) {
    const QByteArray native = Native(path);
    const int fd = Uninterrupted(FileCall::Open, path, [&] {
        return ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW));
    });
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return -1;
        return LookAtName(native, follow, st);
    }
    const int got = ::fstat(fd, &st);
    const int err = errno;
    ::close(fd);
    errno = err;
    return got;
}

std::string KindText(mode_t mode) {
    return S_ISDIR(mode)                    ? "it is a folder"
           : S_ISFIFO(mode)                 ? "it is a named pipe"
           : S_ISCHR(mode) || S_ISBLK(mode) ? "it is a device"
           : S_ISSOCK(mode)                 ? "it is a socket"
                                            : "it is not a regular file";
}

}  // namespace

namespace checkedfile {
namespace {
bool NumbersLastOnDevice(uint64_t device, const QString& path);
}  // namespace
}  // namespace checkedfile

namespace {

// A time as a file system that keeps times to FileSeams.TimesKeptTo tells it.
int64_t KeptToTick(int64_t ns) {
    const int64_t tick = FileSeams.TimesKeptTo.count();
    if (tick <= 0) return ns;
    const int64_t within = ns % tick;
    return ns - (within < 0 ? within + tick : within);
}

// Who the file at `path` (its name, or the name it was opened by) is, as its status `st` says.
FileIdentity IdentityFrom(const struct stat& st, const QString& path) {
    FileIdentity id;
    id.Exists = true;
    id.Device = static_cast<uint64_t>(st.st_dev);
    id.Inode = static_cast<uint64_t>(st.st_ino);
    id.Size = static_cast<int64_t>(st.st_size);
    id.ModifiedNs = KeptToTick(static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec);
    id.ChangedNs = KeptToTick(static_cast<int64_t>(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec);
    id.InodeLasts = checkedfile::NumbersLastOnDevice(id.Device, path);
    return id;
}

// Its data and size on the device (a file that cannot be synced, such as a
// device's, counts as synced).
bool SyncData(int fd, const QString& path, std::string& why) {
    if (Uninterrupted(FileCall::SyncData, path, [&] { return ::fdatasync(fd); }) != 0 && errno != EINVAL) {
        why = SystemText(errno);
        return false;
    }
    Told(FileCall::SyncData, path);
    return true;
}

using checkedfile::LockIs;
using checkedfile::LockTry;

// A lock on the open `fd` as a test's FileSeams.Locks has it be where that
// is not the system's own: failing, taken whoever holds it (another
// computer's, where locks stay on the computer that takes them), or refused
// as NFS refuses a lock that the file's opening does not allow.
std::optional<LockTry> LockAsSeamsSay(int fd, bool shared) {
    switch (FileSeams.Locks) {
    case LocksAre::Failing: return LockTry{LockIs::Failed, SystemText(ENOLCK)};
    case LocksAre::LocalOnly:
        // Another computer's locks are its own: they neither keep out nor are kept out by this one's.
        if (!FileSeams.Computer.empty()) return LockTry{LockIs::Taken, {}};
        break;
    case LocksAre::Nfs: {
        const int mode = ::fcntl(fd, F_GETFL) & O_ACCMODE;
        if (shared ? mode == O_WRONLY : mode == O_RDONLY) return LockTry{LockIs::Failed, SystemText(EBADF)};
        break;
    }
    case LocksAre::System: break;
    }
    return std::nullopt;
}

// The bytes of a lock file that its locks cover.  Of a folder's lock file:
// the pending lock, which a copy waiting for the exclusive lock holds, and
// the lock itself.  Of a save's journal: its save under way, and its mark
// while its files are being changed.
constexpr off_t kPendingByte = 0;
constexpr off_t kLockByte = 1;
constexpr off_t kUnderWayByte = 0;
constexpr off_t kChangingByte = 1;

// A lock of `type` (F_RDLCK, F_WRLCK, F_UNLCK) on the byte `at` of the open
// `fd`, held by this opening of the file (not by the process: two openings
// in one process keep each other out, and closing another opening of the
// file keeps it), not waiting; 0 or -1.  On NFS such a lock is held at the
// server, for every computer.
int RangeLock(int fd, const QString& path, short type, off_t at, off_t length = 1) {
#ifdef F_OFD_SETLK
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = at;
    range.l_len = length;
    const int locked = Uninterrupted(FileCall::Lock, path, [&] { return ::fcntl(fd, F_OFD_SETLK, &range); });
    if (locked == 0 && type != F_UNLCK) Told(FileCall::Lock, path);
    return locked;
#else
    // A system without such locks: they fail, and the writers' records keep copies apart.
    (void)fd, (void)path, (void)type, (void)at, (void)length;
    errno = EINVAL;
    return -1;
#endif
}

LockTry RangeLocked(int fd, const QString& path, bool shared, off_t at) {
    if (const std::optional<LockTry> seam = LockAsSeamsSay(fd, shared)) return *seam;
    if (RangeLock(fd, path, shared ? F_RDLCK : F_WRLCK, at) == 0) return {LockIs::Taken, {}};
    if (errno == EAGAIN || errno == EACCES) return {LockIs::Held, {}};
    return {LockIs::Failed, SystemText(errno)};
}

// Whether another opening of the file holds a lock of any kind on the byte
// `at` of the open `fd`, without taking one: Held, Taken (none holds it:
// it could be taken), or Failed where the file system cannot tell.
// The kind of the first lock that another opening of the file holds on the
// byte `at` of the open `fd` (F_RDLCK, F_WRLCK; F_UNLCK where none), or -1
// with errno where the file system cannot tell.
int HolderKind(int fd, const QString& path, off_t at) {
#ifdef F_OFD_GETLK
    struct flock range {};
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    range.l_start = at;
    range.l_len = 1;
    if (Uninterrupted(FileCall::Lock, path, [&] { return ::fcntl(fd, F_OFD_GETLK, &range); }) != 0) return -1;
    return range.l_type;
#else
    (void)fd, (void)path, (void)at;
    errno = EINVAL;
    return -1;
#endif
}

LockTry RangeTested(int fd, const QString& path, off_t at) {
    if (FileSeams.Locks == LocksAre::Failing) return {LockIs::Failed, SystemText(ENOLCK)};
    // Another computer's locks do not show on this one, nor this one's there.
    if (FileSeams.Locks == LocksAre::LocalOnly && !FileSeams.Computer.empty()) return {LockIs::Taken, {}};
    const int kind = HolderKind(fd, path, at);
    if (kind < 0) return {LockIs::Failed, SystemText(errno)};
    return {kind == F_UNLCK ? LockIs::Taken : LockIs::Held, {}};
}

// The open `fd` is still the regular file of the name `path` (not a link to
// it), as an open of the name finds: a look at the name may be answered
// from a network file system's cache after another computer removed that
// name and made it again.
bool StillNamed(int fd, const QString& path) {
    struct stat mine {};
    struct stat named {};
    return ::fstat(fd, &mine) == 0 && StatusNow(path, false, named) == 0 && S_ISREG(named.st_mode) &&
           mine.st_dev == named.st_dev && mine.st_ino == named.st_ino;
}

// --- what a folder gives its users on the files the copies share ----------------

// Rights of one class of users, as a mode's bits of one class.
constexpr mode_t kRead = 4, kWrite = 2, kEnter = 1;

// The rights on a file of the program's own in a folder that the rights
// `folder` of one class of its users there give, of `kinds`: read to
// whoever may list or enter the folder (and so hold the folder's lock
// shared while reading), write to whoever may write it (and so take the
// lock for a save).
mode_t GivenOnFile(mode_t folder, mode_t kinds) {
    const mode_t given = (folder & (kRead | kWrite | kEnter) ? kRead : 0) | (folder & kWrite ? kWrite : 0);
    return given & kinds;
}

// An ACL of libacl's, freed with it.
class Acl {
public:
    explicit Acl(acl_t acl) : acl_(acl) {}
    ~Acl() {
        if (acl_) acl_free(acl_);
    }
    Acl(const Acl&) = delete;
    Acl& operator=(const Acl&) = delete;
    explicit operator bool() const { return acl_ != nullptr; }
    acl_t& operator*() { return acl_; }  // (a new entry may move it)

private:
    acl_t acl_;
};

constexpr std::pair<mode_t, acl_perm_t> kAclRights[] = {{kRead, ACL_READ}, {kWrite, ACL_WRITE}, {kEnter, ACL_EXECUTE}};

mode_t RightsOf(acl_entry_t entry) {
    acl_permset_t set = nullptr;
    mode_t rights = 0;
    if (acl_get_permset(entry, &set) == 0)
        for (const auto& [right, perm] : kAclRights)
            if (acl_get_perm(set, perm) == 1) rights |= right;
    return rights;
}

// A user or group that an ACL names (ACL_USER, ACL_GROUP), with its rights.
struct NamedRights {
    acl_tag_t Tag;
    id_t Id;
    mode_t Rights;
};

// The entry of `tag` in `acl`, of the user or group `id` where it names one; null where there is none.
acl_entry_t EntryOf(acl_t acl, acl_tag_t tag, const id_t* id) {
    acl_entry_t entry = nullptr;
    for (int at = ACL_FIRST_ENTRY; acl_get_entry(acl, at, &entry) == 1; at = ACL_NEXT_ENTRY) {
        acl_tag_t t = ACL_UNDEFINED_TAG;
        if (acl_get_tag_type(entry, &t) != 0 || t != tag) continue;
        if (!id) return entry;
        void* q = acl_get_qualifier(entry);
        const bool same = q && *static_cast<const id_t*>(q) == *id;
        if (q) acl_free(q);
        if (same) return entry;
    }
    return nullptr;
}

// Who a folder lets in, and how far (rights of one class each): its
// owning group and others, and the users and groups its ACL names, as its
// mask lets them.
struct FolderAccess {
    mode_t OwningGroup = 0, Other = 0;
    std::vector<NamedRights> Named;
};
FolderAccess AccessOf(const QString& folder, const struct stat& dir) {
    FolderAccess access;
    access.OwningGroup = (dir.st_mode >> 3) & 7;
    access.Other = dir.st_mode & 7;
    Acl acl(acl_get_file(Native(folder).constData(), ACL_TYPE_ACCESS));
    if (!acl) return access;  // no ACLs there: its mode's bits say it all
    mode_t mask = 7;
    acl_entry_t entry = nullptr;
    for (int at = ACL_FIRST_ENTRY; acl_get_entry(*acl, at, &entry) == 1; at = ACL_NEXT_ENTRY) {
        acl_tag_t tag = ACL_UNDEFINED_TAG;
        if (acl_get_tag_type(entry, &tag) != 0) continue;
        if (tag == ACL_MASK) mask = RightsOf(entry);
        if (tag == ACL_GROUP_OBJ) access.OwningGroup = RightsOf(entry);
        if (tag != ACL_USER && tag != ACL_GROUP) continue;
        void* q = acl_get_qualifier(entry);
        if (!q) continue;
        access.Named.push_back({tag, *static_cast<const id_t*>(q), RightsOf(entry)});
        acl_free(q);
    }
    access.OwningGroup &= mask;
    for (NamedRights& n : access.Named) n.Rights &= mask;
    return access;
}

// The entry of `tag` (and `id`) in `acl` lets at least `rights` through,
// made where there is none; true where it was widened or made.
bool WidenEntry(Acl& acl, acl_tag_t tag, const id_t* id, mode_t rights) {
    acl_entry_t entry = EntryOf(*acl, tag, id);
    bool widened = false;
    if (!entry) {
        if (rights == 0) return false;
        if (acl_create_entry(&*acl, &entry) != 0 || acl_set_tag_type(entry, tag) != 0 ||
            (id && acl_set_qualifier(entry, id) != 0))
            return false;
        widened = true;
    }
    acl_permset_t set = nullptr;
    if (acl_get_permset(entry, &set) != 0) return false;
    for (const auto& [right, perm] : kAclRights)
        if ((rights & right) && acl_get_perm(set, perm) != 1) {
            acl_add_perm(set, perm);
            widened = true;
        }
    return widened && acl_set_permset(entry, set) == 0;
}

// The open file `fd` (of `st`) gets at least `mode`'s rights for its owner,
// group and others, and those of `named` by ACL entries, its mask widened
// to let them through; where the file system has no ACLs, the mode's bits.
void WidenAccess(int fd, const struct stat& st, mode_t mode, const std::vector<NamedRights>& named) {
    const mode_t before = st.st_mode & 07777, widened = before | mode;
    Acl acl(named.empty() ? nullptr : acl_get_fd(fd));
    if (!acl) {
        if (widened != before) ::fchmod(fd, widened);
        return;
    }
    const mode_t group = (mode >> 3) & 7;
    bool changed = WidenEntry(acl, ACL_USER_OBJ, nullptr, (mode >> 6) & 7);
    changed = WidenEntry(acl, ACL_GROUP_OBJ, nullptr, group) || changed;
    changed = WidenEntry(acl, ACL_OTHER, nullptr, mode & 7) || changed;
    mode_t through = group;  // what the mask must let through
    for (const NamedRights& n : named) {
        changed = WidenEntry(acl, n.Tag, &n.Id, n.Rights) || changed;
        through |= n.Rights;
    }
    // A mask there is widened; one made anew lets through what the entries of the group's class let.
    if (EntryOf(*acl, ACL_MASK, nullptr))
        changed = WidenEntry(acl, ACL_MASK, nullptr, through) || changed;
    else if (changed && acl_calc_mask(&*acl) != 0)
        return;
    if (changed && acl_set_fd(fd, *acl) != 0 && widened != before) ::fchmod(fd, widened);
}

// The open file `fd` at `path`, one of this user's that the program's
// copies share in its folder (the folder's lock file, a journal), gets the
// rights of `kinds` that the folder gives each of its users on it
// (GivenOnFile): as its mode's bits for its group and others, and as ACL
// entries for the users and groups that the folder's ACL names, and for the
// folder's owner where that is another user.  Where the
// folder's group gets all of `kinds`, the file is made that group's (a
// member of it only may give it), else that group gets an entry of its own.
// Nothing is narrowed; a file of another user's is left as it is.
void FitToFolder(int fd, const QString& path, mode_t kinds) {
    struct stat st {};
    struct stat dir {};
    const QString folder = QFileInfo(path).absolutePath();
    if (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid() || LookAtName(Native(folder), true, dir) != 0) return;
    const FolderAccess access = AccessOf(folder, dir);
    const mode_t group = GivenOnFile(access.OwningGroup, kinds);
    if (group == kinds && st.st_gid != dir.st_gid && ::fchown(fd, static_cast<uid_t>(-1), dir.st_gid) == 0)
        st.st_gid = dir.st_gid;
    std::vector<NamedRights> named;
    if (group && st.st_gid != dir.st_gid) named.push_back({ACL_GROUP, static_cast<id_t>(dir.st_gid), group});
    for (const NamedRights& n : access.Named)
        if (const mode_t given = GivenOnFile(n.Rights, kinds)) named.push_back({n.Tag, n.Id, given});
    // The folder's owner, where another user made the file, by an entry of its own (root needs none).
    if (dir.st_uid != st.st_uid && dir.st_uid != 0)
        if (const mode_t given = GivenOnFile((dir.st_mode >> 6) & 7, kinds))
            named.push_back({ACL_USER, static_cast<id_t>(dir.st_uid), given});
    WidenAccess(fd, st, (kinds << 6) | (group << 3) | GivenOnFile(access.Other, kinds), named);
}

// The lock file open in `fd` gets the permissions its folder gives (where
// this user owns it: one made before with fewer is widened).
void FitLockFile(int fd, const QString& path) { FitToFolder(fd, path, kRead | kWrite); }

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

namespace {

// OpenRegularFile's checks; the file open without waiting, or -1.
int OpenRegular(const QString& path, bool writable, struct stat& st, PathCheck& check) {
    const QByteArray native = Native(path);
    // Looked at before it is opened; a name that a cache says is missing is
    // asked after again by an open (another computer may have made it).
    if (LookAtName(native, true, st) != 0 && (errno != ENOENT || StatusNow(path, true, st) != 0)) {
        const int err = errno;
        check = err == ENOENT ? PathCheck{PathKind::Missing, {}} : PathCheck{PathKind::Unreachable, PathProblem(err)};
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        check = {PathKind::NotAFile, KindText(st.st_mode)};
        return -1;
    }
    // Opened without waiting, then checked again: the name may have been
    // given to something else in between.
    const int fd = Uninterrupted(FileCall::Open, path, [&] {
        return ::open(native.constData(), (writable ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    });
    if (fd < 0) {
        check = {errno == ENOENT ? PathKind::Missing : PathKind::Unreachable, PathProblem(errno)};
        return -1;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        check = {PathKind::NotAFile, KindText(st.st_mode)};
        return -1;
    }
    check = {PathKind::Regular, {}};
    return fd;
}

}  // namespace

PathCheck OpenRegularFile(const QString& path, QFile& file, qint64& size) {
    struct stat st {};
    PathCheck check;
    const int fd = OpenRegular(path, false, st, check);
    if (fd < 0) return check;
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {PathKind::Unreachable, file.errorString().toStdString()};
    }
    size = st.st_size;
    return check;
}

PathCheck OpenNamedRegularFile(const QString& path, QFile& file, qint64& size, bool writable) {
    struct stat st {};
    PathCheck check;
    const int fd = OpenRegular(path, writable, st, check);
    if (fd < 0) return check;
    // Opened again by its name, which the file keeps (an opening of a
    // handle has none): a regular file's, so that it does not wait (only
    // one put in its place this very moment could), and held against the
    // file found.
    file.setFileName(path);
    const bool opened = file.open((writable ? QIODevice::ReadWrite : QIODevice::ReadOnly) | QIODevice::ExistingOnly |
                                  QIODevice::Unbuffered);
    struct stat again {};
    const bool same = opened && ::fstat(file.handle(), &again) == 0 && again.st_dev == st.st_dev &&
                      again.st_ino == st.st_ino;
    ::close(fd);
    if (!same) {
        const std::string why = opened ? "it was replaced as it was opened" : file.errorString().toStdString();
        file.close();
        return {PathKind::Unreachable, why};
    }
    size = again.st_size;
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
    struct stat st {};
    if (StatusNow(path, true, st) != 0) return {};
    FileIdentity id = IdentityFrom(st, path);
    // A file looked at by its name may have been forgotten by its file system since the last look.
    if (FileSeams.InodeNumbers) id.Inode = FileSeams.InodeNumbers(path.toStdString(), id.Inode);
    return id;
}

FileIdentity IdentityOf(const QFile& openFile) {
    struct stat st {};
    if (!openFile.isOpen() || ::fstat(openFile.handle(), &st) != 0) return {};
    return IdentityFrom(st, openFile.fileName());
}

// --- operations of the checked files' own sources --------------------------------
namespace checkedfile {

bool ResolveTarget(const QString& path, QString& target, bool& existed, std::string& why) {
    target = path;
    existed = false;
    const QByteArray native = Native(path);
    struct stat st {};
    if (LookAtName(native, false, st) != 0) {
        if (errno == ENOENT) return true;
        why = PathProblem(errno);
        return false;
    }
    if (S_ISLNK(st.st_mode)) {
        if (LookAtName(native, true, st) != 0) {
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
    // In a folder whose files only their owners may replace (the sticky bit,
    // as /tmp's), another user's file cannot be replaced by a rename: refused
    // before anything is made beside it (a second name of it made here could
    // not be removed either).
    const uid_t me = ::geteuid();
    struct stat dir {};
    if (me != 0 && LookAtName(Native(QFileInfo(target).absolutePath()), true, dir) == 0 && (dir.st_mode & S_ISVTX) &&
        dir.st_uid != me && st.st_uid != me) {
        why = "it belongs to another user, in a folder whose files only their owners may replace";
        return false;
    }
    return true;
}

bool NothingAt(const QString& path) {
    struct stat st {};
    return StatusNow(path, false, st) != 0 && errno == ENOENT;
}

bool RegularFileAt(const QString& path) {
    struct stat st {};
    return StatusNow(path, false, st) == 0 && S_ISREG(st.st_mode);
}

bool HasOtherNames(const QString& path) {
    struct stat st {};
    return StatusNow(path, false, st) == 0 && st.st_nlink > 1;
}

std::string RenameOver(const QString& from, const QString& to) {
    const QByteArray a = Native(from), b = Native(to);
    const int renamed = Uninterrupted(FileCall::Rename, to, [&] { return ::rename(a.constData(), b.constData()); });
    const int err = errno;
    ChangedNameIn(from);
    ChangedNameIn(to);
    if (renamed != 0) return SystemText(err);
    Told(FileCall::Rename, to);
    return {};
}

std::string HardLink(const QString& existing, const QString& link) {
    if (FileSeams.FailLink)
        if (const int err = FileSeams.FailLink(link.toStdString())) return SystemText(err);
    const QByteArray a = Native(existing), b = Native(link);
    const int linked = Uninterrupted(FileCall::Link, link, [&] { return ::link(a.constData(), b.constData()); });
    const int err = errno;
    ChangedNameIn(link);
    if (linked != 0) return SystemText(err);
    Told(FileCall::Link, link);
    return {};
}

// Written straight to the name the caller gave (never through a hidden
// temporary file of another name, which a kill would leave unnamed), read
// and written a megabyte at a time.
std::string CopyToNew(const QString& from, const QString& to) {
    const QByteArray source = Native(from), copy = Native(to);
    const int in = Uninterrupted(FileCall::Open, from, [&] {
        return ::open(source.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    });
    if (in < 0) return SystemText(errno);
    struct stat st {};
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return "it is not a regular file";
    }
    const int out = Uninterrupted(FileCall::Open, to, [&] {
        return ::open(copy.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, S_IRUSR | S_IWUSR);
    });
    ChangedNameIn(to);
    if (out < 0) {
        const std::string why = SystemText(errno);
        ::close(in);
        return why;
    }
    ::fchmod(out, st.st_mode & 07777);  // where the file system keeps permissions (FAT keeps none)
    std::string why;
    std::vector<char> buffer(size_t{1} << 20);
    while (why.empty()) {
        const ssize_t n = Uninterrupted(FileCall::Read, from, [&] { return ::read(in, buffer.data(), buffer.size()); });
        if (n <= 0) {
            if (n < 0) why = SystemText(errno);
            break;
        }
        for (ssize_t done = 0; done < n && why.empty();) {
            const ssize_t w = Uninterrupted(FileCall::Write, to,
                                            [&] { return ::write(out, buffer.data() + done, size_t(n - done)); });
            if (w > 0)
                done += w;
            else
                why = SystemText(w < 0 ? errno : ENOSPC);
        }
    }
    if (why.empty()) SyncData(out, to, why);
    ::close(in);
    if (::close(out) != 0 && why.empty()) why = SystemText(errno);
    if (!why.empty()) RemoveNamed(to);
    return why;
}

std::string RemoveNamed(const QString& path) {
    if (path.isEmpty()) return {};  // no file (a file of a set that had no kept file, a temporary one put in place)
    const QByteArray native = Native(path);
    const int removed = Uninterrupted(FileCall::Remove, path, [&] { return ::unlink(native.constData()); });
    const int err = errno;
    ChangedNameIn(path);
    if (removed != 0) return err == ENOENT ? std::string() : SystemText(err);
    Told(FileCall::Remove, path);
    return {};
}

bool SyncFile(QFile& file, std::string& why) { return SyncData(file.handle(), file.fileName(), why); }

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
    const QByteArray native = Native(folder);
    const int fd = Uninterrupted(FileCall::Open, folder,
                                 [&] { return ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (fd < 0) return {};
    const int synced = Uninterrupted(FileCall::SyncFolder, folder, [&] { return ::fsync(fd); });
    const int err = errno;
    ::close(fd);
    if (synced != 0 && err != EINVAL && err != ENOTSUP && err != EROFS) return SystemText(err);
    Told(FileCall::SyncFolder, QDir::cleanPath(folder));
    return {};
}

bool ListFolder(const QString& folder, QStringList& names, std::string& why, bool foldersLeftOut) {
    const QByteArray native = Native(folder);
    const int listed = FileSeams.NameCache ? FileSeams.NameCache->List(native, foldersLeftOut, names)
                                           : ListFolderNow(native, foldersLeftOut, names);
    if (listed == 0) return true;
    names.clear();
    if (errno == ENOENT || errno == ENOTDIR) return true;  // no folder there: no file in it
    why = SystemText(errno);
    return false;
}

void CopyPermissions(const QString& from, QFile& to) {
    // Its status through an open, as StatusNow asks (a look at the name where it cannot be opened).
    const QByteArray source = Native(from), copy = Native(to.fileName());
    const int in = Uninterrupted(FileCall::Open, from, [&] {
        return ::open(source.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    });
    struct stat st {};
    if (in >= 0 ? ::fstat(in, &st) == 0 : LookAtName(source, true, st) == 0) {
        // The group first: a change of group takes the set-group-id bit off.
        [[maybe_unused]] const int given = ::fchown(to.handle(), static_cast<uid_t>(-1), st.st_gid);  // a member only
        const int copied = in >= 0 ? perm_copy_fd(source.constData(), in, copy.constData(), to.handle(), nullptr)
                                   : perm_copy_file(source.constData(), copy.constData(), nullptr);
        if (copied != 0) ::fchmod(to.handle(), st.st_mode & 07777);
    }
    if (in >= 0) ::close(in);
}

std::string OwnerOf(const QString& path) {
    struct stat st {};
    if (StatusNow(path, false, st) != 0) return {};
    struct passwd entry {};
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(st.st_uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return "the user " + std::string(found->pw_name);
    return "the user with id " + std::to_string(st.st_uid);
}

namespace {

// Opens `path` for reading, not following a link, never waiting; the file
// descriptor, or -1 with errno.
int OpenToLook(const QString& path) {
    const QByteArray native = Native(path);
    return Uninterrupted(FileCall::Open, path, [&] {
        return ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW);
    });
}

bool KeptOut(int err) { return err == EACCES || err == EPERM; }

}  // namespace

std::string OpenRefused(const QString& path) {
    const int fd = OpenToLook(path);
    if (fd >= 0) {
        ::close(fd);
        return {};
    }
    return KeptOut(errno) ? SystemText(errno) : std::string();
}

void MadeName(const QString& path) { ChangedNameIn(path); }

void LetFolderUsersRead(QFile& file) {
    if (file.isOpen()) FitToFolder(file.handle(), file.fileName(), kRead);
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

LockTry LockJournal(QFile& file) {
    return RangeLocked(file.handle(), file.fileName(), !file.isWritable(), kUnderWayByte);
}

LockTry MarkChanging(QFile& journal) {
    return RangeLocked(journal.handle(), journal.fileName(), !journal.isWritable(), kChangingByte);
}

void UnmarkChanging(QFile& journal) {
    if (journal.isOpen()) RangeLock(journal.handle(), journal.fileName(), F_UNLCK, kChangingByte);
}

MarkIs MarkOf(const QString& journal) {
    const int fd = OpenToLook(journal);
    if (fd < 0) return errno == ENOENT ? MarkIs::None : KeptOut(errno) ? MarkIs::Unopened : MarkIs::Unknown;
    const LockTry mark = RangeTested(fd, journal, kChangingByte);
    ::close(fd);
    return mark.Is == LockIs::Taken ? MarkIs::None : mark.Is == LockIs::Held ? MarkIs::Marked : MarkIs::Unknown;
}

LockTry FolderLock::TryLock(const QString& folder, bool shared) {
    const QString path = LockFilePath(folder);
    // A try for the exclusive lock goes on from its pending lock.
    if (fd_ >= 0 && !(pending_ && !taken_ && !shared && path == path_)) Release();
    for (int attempt = 0;; ++attempt) {
        if (fd_ < 0)
            if (const LockTry opened = Open(path, shared); opened.Is != LockIs::Taken) return opened;
        const LockTry got = Take(shared);
        if (got.Is != LockIs::Taken) {
            if (got.Is == LockIs::Failed || !pending_) Release();
            return got;
        }
        // Still the file of that name: a user may have deleted it meanwhile
        // (the program never does), and another copy made it again.
        if (StillNamed(fd_, path_)) {
            taken_ = true;
            return got;
        }
        ::close(fd_);
        fd_ = -1;
        pending_ = false;
        if (attempt == 8) return {LockIs::Held, {}};
    }
}

// The lock file at `path`, made where it is not there, opened for writing
// where it can be (for reading only, a shared lock is all it can have).
LockTry FolderLock::Open(const QString& path, bool shared) {
    path_ = path;
    pending_ = taken_ = false;
    const QByteArray native = Native(path);
    const auto open = [&](int flags) {
        return Uninterrupted(FileCall::Open, path, [&] {
            return ::open(native.constData(), flags | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK, 0666);
        });
    };
    for (int attempt = 0;; ++attempt) {
        fd_ = open(O_RDWR | O_CREAT | O_EXCL);
        int err = errno;
        if (fd_ >= 0) ChangedNameIn(path);
        if (fd_ < 0) {
            fd_ = open(O_RDWR);
            // One of this user's own that the folder's permissions were not given to (made by an older version):
            // widened, then opened for writing.
            if (fd_ < 0 && errno == EACCES)
                if (const int own = open(O_RDONLY); own >= 0) {
                    FitLockFile(own, path);
                    ::close(own);
                    fd_ = open(O_RDWR);
                }
            if (fd_ < 0 && shared && errno != ENOENT) fd_ = open(O_RDONLY);
            if (fd_ < 0 && err == EEXIST) err = errno;
        }
        if (fd_ >= 0) break;
        if (err != ENOENT || attempt == 8) return {LockIs::Failed, SystemText(err)};  // removed meanwhile: made again
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        return {LockIs::Failed, KindText(st.st_mode) + ", not a regular file"};
    }
    FitLockFile(fd_, path);
    return {LockIs::Taken, {}};
}

// Shared: not while a copy waits for the exclusive lock or holds it.
// Exclusive: the pending lock first, kept while the shared holders finish.
LockTry FolderLock::Take(bool shared) {
    if (shared) {
        if (const LockTry pending = RangeLocked(fd_, path_, true, kPendingByte); pending.Is != LockIs::Taken)
            return pending;
        const LockTry got = RangeLocked(fd_, path_, true, kLockByte);
        RangeLock(fd_, path_, F_UNLCK, kPendingByte);
        return got;
    }
    if (!pending_) {
        if (const LockTry pending = RangeLocked(fd_, path_, false, kPendingByte); pending.Is != LockIs::Taken)
            return pending;
        pending_ = true;
    }
    return RangeLocked(fd_, path_, false, kLockByte);
}

bool FolderLock::HeldByReadersOnly() const { return fd_ >= 0 && HolderKind(fd_, path_, kLockByte) == F_RDLCK; }

void FolderLock::Release() {
    if (fd_ < 0) return;
    // The lock file stays: a name removed here may be opened meanwhile by
    // another copy, which would then lock a file without a name (or, on a
    // network file system, take one from a cache of names for the file of
    // that name).
    ::close(fd_);  // releases its locks
    fd_ = -1;
    pending_ = taken_ = false;
}

namespace {

// A file that the program's copies share in a folder (its lock file, a later
// save's record) opened by its name for `access` (O_RDONLY, O_RDWR,
// O_WRONLY | O_APPEND, with O_CREAT to make it), never waiting nor through
// a link; -1 with errno where it cannot be, or is not a regular file.
int OpenSharedFile(const QString& path, int access) {
    const QByteArray native = Native(path);
    const int fd = Uninterrupted(FileCall::Open, path, [&] {
        return ::open(native.constData(), access | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    });
    struct stat st {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    if (fd >= 0 && (access & O_CREAT)) ChangedNameIn(path);
    return fd;
}

// The bytes `text` written at `from` on (at its end, where it was opened to
// append: from < 0), "" or what the system said.
std::string WriteAll(int fd, const QString& path, const QByteArray& text, qint64 from) {
    qint64 put = 0;
    while (put < text.size()) {
        const ssize_t n = Uninterrupted(FileCall::Write, path, [&] {
            const char* bytes = text.constData() + put;
            const auto size = static_cast<size_t>(text.size() - put);
            return from < 0 ? ::write(fd, bytes, size) : ::pwrite(fd, bytes, size, static_cast<off_t>(from + put));
        });
        if (n <= 0) return SystemText(n < 0 ? errno : EIO);
        put += n;
    }
    return {};
}

}  // namespace

QByteArray SharedFileText(const QString& path, qint64 most) {
    QByteArray text;
    const int fd = OpenSharedFile(path, O_RDONLY);
    if (fd < 0) return text;
    struct stat st {};
    most = ::fstat(fd, &st) == 0 ? std::min<qint64>(most, st.st_size) : 0;
    text.resize(most);
    qint64 got = 0;
    while (got < most) {
        const ssize_t n = Uninterrupted(FileCall::Read, path, [&] {
            return ::pread(fd, text.data() + got, static_cast<size_t>(most - got), static_cast<off_t>(got));
        });
        if (n <= 0) break;
        got += n;
    }
    ::close(fd);
    text.truncate(got);
    return text;
}

QByteArray FolderLockFileText(const QString& folder, qint64 most) { return SharedFileText(LockFilePath(folder), most); }

std::string AppendToSharedFile(const QString& path, const QByteArray& text, qint64* before) {
    const int fd = OpenSharedFile(path, O_WRONLY | O_APPEND | O_CREAT);
    if (fd < 0) return SystemText(errno);
    FitLockFile(fd, path);
    struct stat st {};
    // (Unknown: -1, so that nothing is ever cut back past what others wrote.)
    if (before) *before = ::fstat(fd, &st) == 0 ? static_cast<qint64>(st.st_size) : -1;
    std::string why = WriteAll(fd, path, text, -1);
    if (why.empty()) SyncData(fd, path, why);
    ::close(fd);
    return why;
}

namespace {

// The open file `fd` (at `path`) cut to `length`; "" or what the system said.
std::string CutTo(int fd, const QString& path, qint64 length) {
    if (Uninterrupted(FileCall::Write, path, [&] { return ::ftruncate(fd, static_cast<off_t>(length)); }) != 0)
        return SystemText(errno);
    return {};
}

}  // namespace

std::string CutSharedFile(const QString& path, qint64 length) {
    const int fd = OpenSharedFile(path, O_WRONLY);
    if (fd < 0) return SystemText(errno);
    std::string why = CutTo(fd, path, length);
    if (why.empty()) SyncData(fd, path, why);
    ::close(fd);
    return why;
}

std::string SetFolderLockFileText(const QString& folder, const QByteArray& text, bool durable) {
    const QString path = LockFilePath(folder);
    const int fd = OpenSharedFile(path, O_RDWR);
    if (fd < 0) return SystemText(errno);
    // Written over what was there, then cut to its length: a kill in between
    // leaves whole lines before what is left of the old ones, never none.
    std::string why = WriteAll(fd, path, text, 0);
    if (why.empty()) why = CutTo(fd, path, text.size());
    if (why.empty() && durable) SyncData(fd, path, why);
    ::close(fd);
    return why;
}

namespace {

// The first line of a small file of the system's ("" where there is none).
std::string FirstLineOf(const char* path) {
    QFile f(QString::fromLatin1(path));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readLine(256).trimmed().toStdString();
}

// When the process `pid` began, in clock ticks since the computer was
// started (the 22nd field of its stat file); 0 where it is not known.
int64_t StartOf(int64_t pid) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray stat = f.read(4096);
    // The command's name, in parentheses, may hold spaces: the fields count from its end.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 19 ? fields[19].toLongLong() : 0;
}

}  // namespace

SaveWriter ThisWriter() {
    SaveWriter w;
    w.Machine = FirstLineOf("/etc/machine-id");
    if (w.Machine.empty()) w.Machine = FirstLineOf("/var/lib/dbus/machine-id");
    w.Boot = FirstLineOf("/proc/sys/kernel/random/boot_id");
    // Without an identity of its own (a container may have none), the
    // computer is known for this run of it alone.
    if (w.Machine.empty() && !w.Boot.empty()) w.Machine = "run " + w.Boot;
    w.Namespace = QFile::symLinkTarget(QStringLiteral("/proc/self/ns/pid")).section('/', -1).toStdString();
    w.Process = ::getpid();
    w.Started = StartOf(w.Process);
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) == 0) w.Host = host;
    if (!FileSeams.Computer.empty()) w.Machine = w.Boot = w.Host = FileSeams.Computer;
    return w;
}

WriterIs StateOf(const SaveWriter& writer) {
    const SaveWriter me = ThisWriter();
    // (Another run of a computer of the same identity may be a copy of its
    // disk's image, running now: its processes are not known here.)
    if (writer.Machine.empty() || writer.Machine != me.Machine || me.Boot.empty() || writer.Boot != me.Boot ||
        writer.Namespace.empty() || writer.Namespace != me.Namespace || writer.Process <= 0)
        return WriterIs::Unknown;
    if (::kill(static_cast<pid_t>(writer.Process), 0) != 0 && errno == ESRCH) return WriterIs::Ended;
    const int64_t started = StartOf(writer.Process);
    return started != 0 && started != writer.Started ? WriterIs::Ended : WriterIs::Running;
}

#ifdef Q_OS_LINUX
namespace {

// The type of the file system that holds `folder`, what is mounted there
// and its options, as the system's table of mounts names them ("fuseblk",
// "nfs4" with "rw,vers=4.2,...,local_lock=none"); "" where it does not tell.
struct Mounted {
    std::string Type;
    QByteArray Source;  // what is mounted ("/dev/sdb1", "server:/export", "fusefat")
    QList<QByteArray> Options;
};
Mounted MountOf(const QString& folder) {
    const QString path = QFileInfo(folder).canonicalFilePath();
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    Mounted found;
    if (path.isEmpty() || !table.open(QIODevice::ReadOnly)) return found;
    qsizetype longest = -1;
    for (const QByteArray& line : table.readAll().split('\n')) {
        // "id parent major:minor root mount-point options ... - type source super-options"
        const QList<QByteArray> f = line.split(' ');
        const qsizetype dash = f.indexOf("-");
        if (f.size() < 5 || dash < 0 || dash + 3 >= f.size()) continue;
        const QString point = QString::fromUtf8(f[4]).replace(QStringLiteral("\\040"), QStringLiteral(" "));
        const bool holds = path == point || path.startsWith(point.endsWith('/') ? point : point + '/');
        if (holds && point.size() > longest) {
            longest = point.size();
            found = {f[dash + 1].toStdString(), f[dash + 2], f[dash + 3].split(',')};
        }
    }
    return found;
}

// FUSE file systems that lie over a disk or an image file of this
// computer, written only from here: their locks are the kernel's, as a
// disk's are.  The table of mounts names them by type ("fuse.fusefat");
// "fuseblk" is any such file system over a block device.
bool FuseOfThisComputer(const Mounted& m) {
    static const char* const kLocal[] = {"fuseblk",         "fuse.fusefat",    "fuse.fuse2fs",    "fuse.fuse-ext2",
                                         "fuse.ext4fuse",   "fuse.exfat",      "fuse.exfat-fuse", "fuse.ntfs-3g",
                                         "fuse.lowntfs-3g", "fuse.squashfuse", "fuse.fuse-zip",   "fuse.archivemount",
                                         "fuse.fuseiso",    "fuse.vdfuse",     "fuse.dislocker"};
    return std::any_of(std::begin(kLocal), std::end(kLocal), [&](const char* t) { return m.Type == t; }) ||
           m.Source.startsWith("/dev/");
}

// FUSE file systems that give each file a number of its own that lasts
// (fuse2fs: the inode numbers of an ext2, ext3 or ext4 image, its type
// named after the one it reads); the others number a file anew each time
// the system asks for it after forgetting it.
bool FuseKeepsNumbers(const Mounted& m) {
    static const char* const kKept[] = {"fuse.fuse2fs", "fuse.ext2", "fuse.ext3", "fuse.ext4"};
    return std::any_of(std::begin(kKept), std::end(kKept), [&](const char* t) { return m.Type == t; });
}

// Whether the file system of `fs`, which holds `path`, keeps a file's inode number when it forgets the file.
bool NumbersLastOn(const struct statfs& fs, const QString& path) {
    switch (static_cast<uint32_t>(fs.f_type)) {
    case 0x4d44:      // FAT (msdos, vfat): a number for each time a file is read in
    case 0x2011BAB0:  // exFAT: the same
        return false;
    case 0x65735546: return FuseKeepsNumbers(MountOf(path));  // FUSE
    case 0xFF534D42:                                          // CIFS
    case 0xFE534D42:                                          // SMB2: the server's numbers, unless told not to
        return !MountOf(path).Options.contains("noserverino");
    default: return true;
    }
}

}  // namespace
#endif

namespace {

// The table of mounts changed since the last call (a device's number may
// have gone to another file system): as the system tells a reader of the
// table that waits for its changes.  Never where there is no table.
bool MountsChanged() {
#ifdef Q_OS_LINUX
    static int table = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    if (table < 0) return false;
    struct pollfd changed {};
    changed.fd = table;
    changed.events = POLLPRI;
    return ::poll(&changed, 1, 0) > 0 && (changed.revents & (POLLPRI | POLLERR)) != 0;
#else
    return false;
#endif
}

// Whether the file system of `device`, which holds `path`, keeps inode
// numbers: asked of it once, then known for the process, until the table of
// mounts changes.
bool NumbersLastOnDevice(uint64_t device, const QString& path) {
    if (FileSeams.InodeNumbers) return false;
    if (FileSeams.NumbersLast) return FileSeams.NumbersLast(path.toStdString());
#ifdef Q_OS_LINUX
    static std::mutex lock;
    static std::map<uint64_t, bool> known;
    const std::lock_guard<std::mutex> held(lock);
    if (MountsChanged()) known.clear();
    if (const auto at = known.find(device); at != known.end()) return at->second;
    struct statfs fs {};
    if (::statfs(Native(path).constData(), &fs) != 0) return true;
    return known[device] = NumbersLastOn(fs, path);
#else
    (void)device, (void)path;
    return true;
#endif
}

}  // namespace

bool InodeNumbersLast(const QString& path) {
    struct stat st {};
    if (StatusNow(path, true, st) != 0) return true;
    return NumbersLastOnDevice(static_cast<uint64_t>(st.st_dev), path);
}

#ifdef Q_OS_LINUX
namespace {

// Who may share the file system of `fs`, which holds `folder`, and see its locks.
enum class SharedBy {
    ThisComputer,   // a disk or an image of this computer (also through FUSE)
    NfsServer,      // NFS with its lock service: its locks are held at the server
    NfsLocalLocks,  // NFS told to keep its locks on the computer that takes them
    Fuse,           // a FUSE file system that another computer may share (sshfs ...)
    Network,        // SMB and the other network file systems
};
struct Sharing {
    SharedBy By = SharedBy::ThisComputer;
    Mounted Mount;  // as the table of mounts has it (not asked of a disk's)
};
Sharing SharingOf(const struct statfs& fs, const QString& folder) {
    switch (static_cast<uint32_t>(fs.f_type)) {
    case 0x6969: {  // NFS: its locks go to the server, unless it was told to keep them here
        // (The folder's lock is of the one kind, a journal's of the other: either kept here is local.)
        const Mounted m = MountOf(folder);
        const bool local = m.Type.empty() || m.Options.contains("nolock") || m.Options.contains("local_lock=all") ||
                           m.Options.contains("local_lock=flock") || m.Options.contains("local_lock=posix");
        return {local ? SharedBy::NfsLocalLocks : SharedBy::NfsServer, m};
    }
    case 0x65735546: {  // FUSE: a disk or an image of this computer, or sshfs and others
        const Mounted m = MountOf(folder);
        return {FuseOfThisComputer(m) ? SharedBy::ThisComputer : SharedBy::Fuse, m};
    }
    case 0x517B:      // SMB
    case 0xFF534D42:  // CIFS
    case 0xFE534D42:  // SMB2
    case 0x01021997:  // 9P
    case 0x5346414F:  // AFS
    case 0x00C36400:  // Ceph
    case 0x73757245:  // Coda
    case 0x7461636F:  // OCFS2
    case 0x01161970:  // GFS2
        return {SharedBy::Network, MountOf(folder)};
    default: return {};
    }
}

}  // namespace
#endif

std::string LocalLocksWhy(const QString& folder) {
    const std::string network = "the folder is on a network file system";
    if (FileSeams.Locks == LocksAre::LocalOnly) return network;
    if (FileSeams.Locks == LocksAre::Nfs) return {};  // with its lock service
#ifdef Q_OS_LINUX
    struct statfs fs {};
    if (::statfs(Native(folder).constData(), &fs) != 0)
        return "the kind of file system the folder is on cannot be told (" + SystemText(errno) + ")";
    const Sharing s = SharingOf(fs, folder);
    const auto on = [&](const char* kind) {
        return s.Mount.Type.empty() ? network : "the folder is on " + std::string(kind) + " (" + s.Mount.Type + ")";
    };
    switch (s.By) {
    case SharedBy::ThisComputer:
    case SharedBy::NfsServer: return {};
    case SharedBy::NfsLocalLocks:
        return s.Mount.Type.empty()
                   ? network
                   : network + " (" + s.Mount.Type + ") whose locks stay on the computer that takes them";
    case SharedBy::Fuse: return on("a FUSE file system") + ", which another computer may share";
    case SharedBy::Network: return on("a network file system");
    }
    return network;
#else
    (void)folder;
    return "the kind of file system the folder is on cannot be told here";
#endif
}

bool ListsMayLag(const QString& folder) {
    if (FileSeams.NameCache || FileSeams.Locks == LocksAre::Nfs || FileSeams.Locks == LocksAre::LocalOnly) return true;
#ifdef Q_OS_LINUX
    struct statfs fs {};
    if (::statfs(Native(folder).constData(), &fs) != 0) return true;
    return SharingOf(fs, folder).By != SharedBy::ThisComputer;
#else
    (void)folder;
    return true;
#endif
}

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
