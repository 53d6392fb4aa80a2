#include "QxCheckedFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

#ifdef QX_HAVE_LIBCRYPTO
#include <openssl/evp.h>
#else
#include <QCryptographicHash>
#endif

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <filesystem>
#include <system_error>
#endif

namespace quendrix {

CheckedFileSeams FileSeams;

// The SHA-256 of bytes handed over piece by piece.  The system's crypto
// library computes it many times faster than Qt's own code where the
// processor has instructions for it (a large project's save hashes tens of
// megabytes); both give the same digest.
struct ContentHash {
#ifdef QX_HAVE_LIBCRYPTO
    ContentHash() : ctx(EVP_MD_CTX_new()) {
        if (ctx && EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr) != 1) {
            EVP_MD_CTX_free(ctx);
            ctx = nullptr;
        }
    }
    ~ContentHash() { EVP_MD_CTX_free(ctx); }
    ContentHash(const ContentHash&) = delete;
    ContentHash& operator=(const ContentHash&) = delete;
    void Add(const char* data, size_t size) {
        if (ctx && EVP_DigestUpdate(ctx, data, size) != 1) {
            EVP_MD_CTX_free(ctx);
            ctx = nullptr;
        }
    }
    // The digest in hex; empty when the library failed.  Ends the hash.
    QByteArray Hex() {
        unsigned char md[EVP_MAX_MD_SIZE];
        unsigned int n = 0;
        const bool ok = ctx && EVP_DigestFinal_ex(ctx, md, &n) == 1;
        EVP_MD_CTX_free(ctx);
        ctx = nullptr;
        return ok ? QByteArray(reinterpret_cast<const char*>(md), static_cast<qsizetype>(n)).toHex() : QByteArray();
    }
    EVP_MD_CTX* ctx;
#else
    void Add(const char* data, size_t size) { hash.addData(QByteArrayView(data, static_cast<qsizetype>(size))); }
    QByteArray Hex() { return hash.result().toHex(); }
    QCryptographicHash hash{QCryptographicHash::Sha256};
#endif
};

namespace {

// The smallest number of links followed before a name counts as a loop.
constexpr int kMaxLinkDepth = 40;

QString RandomPart() {
    return QString::number(QRandomGenerator::global()->generate(), 16).rightJustified(8, QLatin1Char('0'));
}

void RemoveFile(const QString& path) {
    if (!path.isEmpty()) QFile::remove(path);
}

void Step(SaveStep step, const std::string& path) {
    if (FileSeams.AtStep) FileSeams.AtStep(step, path);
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

// "" or what the system said.
std::string RemoveNamed(const QString& path) {
    return ::unlink(Native(path).constData()) == 0 || errno == ENOENT ? std::string() : SystemText(errno);
}

// Data and size of an open file on the device.
bool SyncFile(QFile& file, std::string& why) {
    if (::fdatasync(file.handle()) == 0) return true;
    why = SystemText(errno);
    return false;
}

// The journal of a save under way is locked by its process; a kill releases
// the lock.  False when another process holds it (a file system without
// locks cannot tell, and counts as unlocked).
bool LockJournal(QFile& file) { return ::flock(file.handle(), LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK; }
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

std::string RemoveNamed(const QString& path) {
    QFile file(path);
    return !file.exists() || file.remove() ? std::string() : file.errorString().toStdString();
}

bool SyncFile(QFile& file, std::string& why) {
    if (file.flush()) return true;
    why = file.errorString().toStdString();
    return false;
}

bool LockJournal(QFile&) { return true; }
#endif

// Every distinct folder of `files`, synced once.
void SyncFolders(const QStringList& files) {
    QStringList folders;
    for (const QString& f : files) {
        const QString folder = QFileInfo(f).absolutePath();
        if (folders.contains(folder)) continue;
        folders.append(folder);
        SyncFolderOf(f);
    }
}

// --- the names of a save's own files --------------------------------------------

// Which project a save's files belong to: its owner's file name, hashed.
QString OwnerTag(const QString& ownerName) {
    uint32_t h = 2166136261u;  // FNV-1a
    for (const char c : ownerName.toUtf8()) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return QString::number(h, 16).rightJustified(8, QLatin1Char('0'));
}

QString SaveSuffix(const QString& tag, const QString& id) {
    return QStringLiteral(".qx") + tag + QLatin1Char('-') + id;
}

// "<Base>.qx<Tag>-<Id>.<Kind>", Kind tmp, old or jnl.
struct SaveFileName {
    QString Base, Tag, Id, Kind;
};

bool ParseSaveFileName(const QString& name, SaveFileName& out) {
    static const QRegularExpression pattern(QStringLiteral("^(.+)\\.qx([0-9a-f]{8})-([0-9a-f]{8})\\.(tmp|old|jnl)$"));
    const QRegularExpressionMatch m = pattern.match(name);
    if (!m.hasMatch()) return false;
    out = {m.captured(1), m.captured(2), m.captured(3), m.captured(4)};
    return true;
}

// The names in `dir` that look like a save's own files (checked further by ParseSaveFileName).
QStringList SaveFilesIn(const QString& dir) {
    return QDir(dir).entryList({QStringLiteral("*.qx*-*.tmp"), QStringLiteral("*.qx*-*.old"),
                                QStringLiteral("*.qx*-*.jnl")},
                               QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// --- what tells the new file and the old one apart --------------------------------

// Nothing of that name, not even a link that leads nowhere (false also when
// the system refused to look).
bool NothingAt(const QString& path) {
#ifdef Q_OS_UNIX
    struct stat st {};
    return ::lstat(Native(path).constData(), &st) != 0 && errno == ENOENT;
#else
    return !QFileInfo::exists(path) && !QFileInfo(path).isSymLink();
#endif
}

// The SHA-256 (hex) of the bytes of the regular file at `path`; empty when
// it cannot be read.
QByteArray DigestOfFile(const QString& path) {
    QFile file;
    qint64 size = 0;
    if (OpenRegularFile(path, file, size).Kind != PathKind::Regular) return {};
    ContentHash hash;
    QByteArray buffer(qsizetype{1} << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(buffer.data(), buffer.size());
        if (n < 0) return {};
        if (n == 0) return hash.Hex();
        hash.Add(buffer.constData(), static_cast<size_t>(n));
    }
}

// The files that the last commit put in place with the digests of their
// bytes: the old files of the next save, which need not be read again while
// they are who they were then (a write changes the size or the time of the
// last change).
std::vector<std::pair<FileIdentity, QByteArray>>& PlacedDigests() {
    static std::vector<std::pair<FileIdentity, QByteArray>> placed;
    return placed;
}

QByteArray DigestOf(const QString& path) {
    const FileIdentity id = IdentityOf(path);
    if (!id.Exists) return {};
    if (id.Inode != 0)  // who a file is needs its inode
        for (const auto& [known, digest] : PlacedDigests())
            if (known == id) return digest;
    return DigestOfFile(path);
}

// --- the journal ---------------------------------------------------------------

// One file of a set as its journal records it (absolute paths).
struct JournalEntry {
    QString Target;
    QString Temp;
    QString Kept;          // "" when nothing stood at the target
    FileIdentity New;      // device, inode and size of the new file
    QByteArray NewDigest;  // SHA-256 of its bytes (hex); empty in a journal of the first format
    int64_t OldSize = -1;  // of the kept old file
    QByteArray OldDigest;
};

// The first format recorded the new file's device, inode and size only.
constexpr char kJournalFirstLineV1[] = "Quendrix save journal 1";
constexpr char kJournalFirstLine[] = "Quendrix save journal 2";
constexpr qint64 kMaxJournalBytes = qint64{16} << 20;

uint64_t TextHash(const QByteArray& bytes) {
    uint64_t h = 14695981039346656037ull;  // FNV-1a
    for (const char c : bytes) {
        h ^= static_cast<uint8_t>(c);
        h *= 1099511628211ull;
    }
    return h;
}

QByteArray JournalPath(const QDir& dir, const QString& path) {
    return dir.relativeFilePath(path).toUtf8().toPercentEncoding("/");
}

// The journal's text: one line per file (paths relative to the journal's
// folder, so that a copy of the folder finds its own files), closed by a
// line with the count and a checksum of all before it.
QByteArray JournalText(const QString& journal, const std::vector<JournalEntry>& entries) {
    const QDir dir = QFileInfo(journal).absoluteDir();
    QByteArray text = QByteArray(kJournalFirstLine) + '\n';
    for (const JournalEntry& e : entries) {
        const bool kept = !e.Kept.isEmpty();
        text += JournalPath(dir, e.Target) + '\t' + JournalPath(dir, e.Temp) + '\t' +
                (kept ? JournalPath(dir, e.Kept) : QByteArray("-")) + '\t' +
                QByteArray::number(static_cast<qulonglong>(e.New.Device)) + '\t' +
                QByteArray::number(static_cast<qulonglong>(e.New.Inode)) + '\t' +
                QByteArray::number(static_cast<qlonglong>(e.New.Size)) + '\t' + e.NewDigest + '\t' +
                (kept ? QByteArray::number(static_cast<qlonglong>(e.OldSize)) : QByteArray("-")) + '\t' +
                (kept ? e.OldDigest : QByteArray("-")) + '\n';
    }
    return text + "end " + QByteArray::number(static_cast<qulonglong>(entries.size())) + ' ' +
           QByteArray::number(static_cast<qulonglong>(TextHash(text)), 16) + '\n';
}

// `name` (a temporary or kept file of the save `tag`) lies beside `target` and is named after it.
bool NamedAfter(const QString& path, const QString& target, const QString& tag, const char* kind) {
    SaveFileName n;
    const QFileInfo p(path), t(target);
    return ParseSaveFileName(p.fileName(), n) && n.Base == t.fileName() && n.Tag == tag &&
           n.Kind == QLatin1String(kind) && p.absolutePath() == t.absolutePath();
}

bool IsDigest(const QByteArray& field) {
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    return hex.match(QString::fromLatin1(field)).hasMatch();
}

// The files of a complete journal; false for a journal that a kill cut short
// (or one that is not this program's).
bool ReadJournal(const QByteArray& text, const QString& journal, const QString& tag,
                 std::vector<JournalEntry>& entries) {
    entries.clear();
    if (!text.endsWith('\n')) return false;
    const qsizetype endAt = text.lastIndexOf("\nend ", text.size() - 2);
    if (endAt < 0) return false;
    const QByteArray body = text.left(endAt + 1);
    const QList<QByteArray> end = text.mid(endAt + 1).trimmed().split(' ');
    QList<QByteArray> lines = body.split('\n');
    lines.removeLast();  // after the body's last line break
    bool ok = false;
    if (end.size() != 3 || end[1].toULongLong(&ok) != static_cast<qulonglong>(lines.size() - 1) || !ok ||
        end[2] != QByteArray::number(static_cast<qulonglong>(TextHash(body)), 16) || lines.isEmpty())
        return false;
    const bool hashed = lines[0] == kJournalFirstLine;
    if (!hashed && lines[0] != kJournalFirstLineV1) return false;
    const QDir dir = QFileInfo(journal).absoluteDir();
    auto path = [&](const QByteArray& field) {
        return QDir::cleanPath(dir.absoluteFilePath(QString::fromUtf8(QByteArray::fromPercentEncoding(field))));
    };
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> f = lines[i].split('\t');
        if (f.size() != (hashed ? 9 : 6)) return false;
        JournalEntry e;
        e.Target = path(f[0]);
        e.Temp = path(f[1]);
        if (f[2] != "-") e.Kept = path(f[2]);
        bool d = false, n = false, z = false;
        e.New = {true, f[3].toULongLong(&d), f[4].toULongLong(&n), f[5].toLongLong(&z), 0};
        if (hashed) {
            e.NewDigest = f[6];
            bool o = e.Kept.isEmpty();
            if (!o) e.OldSize = f[7].toLongLong(&o);
            if (!e.Kept.isEmpty()) e.OldDigest = f[8];
            if (!o || !IsDigest(e.NewDigest) ||
                (e.Kept.isEmpty() ? f[7] != "-" || f[8] != "-" : !IsDigest(e.OldDigest)))
                return false;
        }
        // Only files named after their target, beside it, are ever renamed or removed.
        if (!d || !n || !z || !NamedAfter(e.Temp, e.Target, tag, "tmp") ||
            (!e.Kept.isEmpty() && !NamedAfter(e.Kept, e.Target, tag, "old")))
            return false;
        entries.push_back(e);
    }
    return true;
}

// --- an interrupted save, file by file ------------------------------------------

// What the file at `path` is for the save of `e`, by its bytes.  Old before
// New: where the new bytes are the old ones, the file is as before that save.
SavedFileIs ByBytes(const QString& path, const JournalEntry& e) {
    const FileIdentity now = IdentityOf(path);
    if (!now.Exists) return NothingAt(path) ? SavedFileIs::Missing : SavedFileIs::Unknown;
    const bool maybeOld = !e.Kept.isEmpty() && now.Size == e.OldSize;
    const bool maybeNew = now.Size == e.New.Size;
    if (!maybeOld && !maybeNew) return SavedFileIs::Unknown;
    const QByteArray digest = DigestOf(path);
    if (digest.isEmpty()) return SavedFileIs::Unknown;
    if (maybeOld && digest == e.OldDigest) return SavedFileIs::Old;
    if (maybeNew && digest == e.NewDigest) return SavedFileIs::New;
    return SavedFileIs::Unknown;
}

// A journal of the first format knows the new file by its device and inode
// only, which a copy of the folder does not keep: there the new file is
// Unknown, and the save is left as it is.
SavedFileIs TargetByIdentity(const JournalEntry& e) {
    const FileIdentity now = IdentityOf(e.Target);
    if (!now.Exists) return NothingAt(e.Target) ? SavedFileIs::Missing : SavedFileIs::Unknown;
    if (now.Device == e.New.Device && now.Inode == e.New.Inode && now.Size == e.New.Size) return SavedFileIs::New;
    if (e.Kept.isEmpty()) return SavedFileIs::Unknown;
    const FileIdentity kept = IdentityOf(e.Kept);
    if (!kept.Exists || kept.Size != now.Size) return SavedFileIs::Unknown;
    // The old file and its hard link, or a copy of it byte for byte.
    if (kept.Device == now.Device && kept.Inode == now.Inode) return SavedFileIs::Old;
    const QByteArray keptDigest = DigestOf(e.Kept);
    return !keptDigest.isEmpty() && keptDigest == DigestOf(e.Target) ? SavedFileIs::Old : SavedFileIs::Unknown;
}

struct Look {
    SavedFileIs Target = SavedFileIs::Missing;
    SavedFileIs Kept = SavedFileIs::Missing;  // Old, Missing or Unknown
};

Look LookAt(const JournalEntry& e) {
    const bool hashed = !e.NewDigest.isEmpty();
    Look l;
    l.Target = hashed ? ByBytes(e.Target, e) : TargetByIdentity(e);
    if (!e.Kept.isEmpty()) {
        const SavedFileIs kept =
            hashed ? ByBytes(e.Kept, e)
                   : (NothingAt(e.Kept) ? SavedFileIs::Missing
                                        : (QFileInfo(e.Kept).isFile() ? SavedFileIs::Old : SavedFileIs::Unknown));
        l.Kept = kept == SavedFileIs::Old || kept == SavedFileIs::Missing ? kept : SavedFileIs::Unknown;
    }
    return l;
}

// The file can be made what it was before that save.
bool CanPutBack(const JournalEntry& e, const Look& l) {
    if (e.Kept.isEmpty()) return l.Target == SavedFileIs::New || l.Target == SavedFileIs::Missing;
    return l.Target == SavedFileIs::Old ||
           ((l.Target == SavedFileIs::New || l.Target == SavedFileIs::Missing) && l.Kept == SavedFileIs::Old);
}

// Makes one file of an interrupted save what it was before that save, as
// CanPutBack allows; "" or what the system said.
std::string PutBack(const JournalEntry& e, const Look& l) {
    if (l.Target == SavedFileIs::Old) {
        if (!e.Kept.isEmpty()) RemoveNamed(e.Kept);  // the old file stands: its second name goes
        return {};
    }
    if (!e.Kept.isEmpty()) {
        if (FileSeams.FailRename)
            if (const int err = FileSeams.FailRename(e.Target.toStdString())) return std::strerror(err);
        return RenameOver(e.Kept, e.Target);
    }
    return l.Target == SavedFileIs::New ? RemoveNamed(e.Target) : std::string();
}

// The save's new file not yet in place, where it is still there as written
// (by its bytes; for a journal of the first format, by its name and size).
std::string WrittenOf(const JournalEntry& e) {
    SavedFileIs is = SavedFileIs::Unknown;
    if (!e.NewDigest.isEmpty())
        is = ByBytes(e.Temp, e);
    else if (const FileIdentity t = IdentityOf(e.Temp); t.Exists && t.Size == e.New.Size)
        is = SavedFileIs::New;
    return is == SavedFileIs::New || is == SavedFileIs::Old ? e.Temp.toStdString() : std::string();
}

// Undoes the save of a complete journal when every one of its files can be
// made what it was before that save; else changes nothing.  `save` tells
// what was found and done.
void UndoSave(const std::vector<JournalEntry>& entries, InterruptedSave& save, QStringList& touched) {
    std::vector<Look> looks;
    bool all = true;
    for (const JournalEntry& e : entries) {
        looks.push_back(LookAt(e));
        all = all && CanPutBack(e, looks.back());
        InterruptedSave::File f;
        f.Path = e.Target.toStdString();
        f.Is = looks.back().Target;
        f.Kept = e.Kept.toStdString();
        f.KeptIs = looks.back().Kept;
        save.Files.push_back(f);
    }
    if (!all) {
        save.Result = InterruptedSave::Outcome::Untouched;
        for (size_t i = 0; i < entries.size(); ++i)
            if (save.Files[i].Is != SavedFileIs::New) save.Files[i].Written = WrittenOf(entries[i]);
        return;
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        touched.append(entries[i].Target);
        if (std::string err = PutBack(entries[i], looks[i]); !err.empty()) {
            save.Files[i].Why = err;
            save.Result = InterruptedSave::Outcome::NotAllPutBack;
        } else {
            Step(SaveStep::PutBack, entries[i].Target.toStdString());
        }
    }
}

// Removes the temporary and kept files in `dir` of the save `tag`-`id`.
void RemoveFilesOfSave(const QDir& dir, const QString& tag, const QString& id) {
    for (const QString& name : SaveFilesIn(dir.path())) {
        SaveFileName n;
        if (ParseSaveFileName(name, n) && n.Tag == tag && n.Id == id && n.Kind != QLatin1String("jnl"))
            RemoveNamed(dir.filePath(name));
    }
}

// Opens and locks the journal at `path`; false when a save under way holds
// it, or it is gone.
bool TakeJournal(const QString& path, QFile& file) {
    file.setFileName(path);
    if (!file.open(QIODevice::ReadWrite)) return false;
    // Locked, and still the file of that name (not one that was put right and deleted meanwhile).
    if (LockJournal(file) && IdentityOf(file) == IdentityOf(path)) return true;
    file.close();
    return false;
}

// The files of the locked journal `file`; false when it is not complete.
bool ReadTakenJournal(QFile& file, const QString& tag, std::vector<JournalEntry>& entries) {
    return file.size() <= kMaxJournalBytes && ReadJournal(file.readAll(), file.fileName(), tag, entries);
}

// Earlier interrupted saves of `owner` whose every file a save has just
// replaced (`targets`): nothing of them is left to put back, so their
// journals go with their temporary and kept files.  A save that never began
// to put files in place changed nothing.  The others wait for the next open.
void ClearReplacedSaves(const QString& owner, const QSet<QString>& targets) {
    const QFileInfo ownerInfo(owner);
    const QDir dir = ownerInfo.absoluteDir();
    const QString tag = OwnerTag(ownerInfo.fileName());
    for (const QString& name : SaveFilesIn(dir.path())) {
        SaveFileName n;
        if (!ParseSaveFileName(name, n) || n.Kind != QLatin1String("jnl") || n.Tag != tag ||
            n.Base != ownerInfo.fileName())
            continue;
        const QString path = dir.filePath(name);
        QFile file;
        if (!TakeJournal(path, file)) continue;  // a save under way
        std::vector<JournalEntry> entries;
        if (ReadTakenJournal(file, n.Tag, entries)) {
            if (!std::all_of(entries.begin(), entries.end(),
                             [&](const JournalEntry& e) { return targets.contains(e.Target); }))
                continue;
            for (const JournalEntry& e : entries) {
                RemoveNamed(e.Temp);
                if (!e.Kept.isEmpty()) RemoveNamed(e.Kept);
            }
        } else {
            RemoveFilesOfSave(dir, n.Tag, n.Id);
        }
        RemoveNamed(path);
    }
}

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

CheckedFileWriter::CheckedFileWriter(const std::string& path, const QString& saveTag, const QString& saveId)
    : path_(path), saveTag_(saveTag), saveId_(saveId), hash_(std::make_unique<ContentHash>()) {}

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
        if (hash_) hash_->Add(data, static_cast<size_t>(n));
        data += n;
        size -= static_cast<size_t>(n);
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
#ifdef Q_OS_UNIX
    if (::fdatasync(file_.handle()) != 0 && errno != EINVAL)  // EINVAL: a file that cannot be synced
        return Fail(SystemText(errno));
#else
    if (!file_.flush()) return Fail(file_.errorString().toStdString());
#endif
    file_.close();
    return true;
}

bool CheckedFileWriter::Commit() {
    if (!Finish() || !MakeDurable()) return false;
    if (FileSeams.FailRename)
        if (const int err = FileSeams.FailRename(path_)) return Fail(std::strerror(err));
    if (const std::string err = RenameOver(temp_, target_); !err.empty()) return Fail(err);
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
        for (const JournalEntry& e : journal_->Entries) RemoveFile(e.Kept);
        RemoveFile(journal_->Path);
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
    Step(SaveStep::Written, owner_);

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
                e.OldDigest = DigestOf(e.Kept);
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
    const QByteArray text = JournalText(j.Path, j.Entries);
    if (j.File.write(text) != text.size())
        return fail(owner_, "its save journal could not be written (" + j.File.errorString().toStdString() + ")");
    for (auto& f : files_)
        if (!f->MakeDurable()) return fail(f->Path(), f->Error());
    if (std::string why; !SyncFile(j.File, why))
        return fail(owner_, "its save journal could not be written (" + why + ")");
    Step(SaveStep::Journaled, owner_);

    for (size_t i = 0; i < n; ++i) {
        CheckedFileWriter& f = *files_[i];
        std::string err;
        if (FileSeams.FailRename)
            if (const int e = FileSeams.FailRename(f.path_)) err = std::strerror(e);
        if (err.empty()) err = RenameOver(f.temp_, f.target_);
        if (err.empty()) {
            f.temp_.clear();
            f.state_ = CheckedFileWriter::State::Done;
            Step(SaveStep::Renamed, f.path_);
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
    RemoveFile(j.Path);
    SyncFolders(touched);
    Step(SaveStep::Committed, owner_);
    QSet<QString> targets;
    std::vector<std::string> paths;
    PlacedDigests().clear();
    for (const JournalEntry& e : j.Entries) {
        RemoveFile(e.Kept);
        targets.insert(e.Target);
        PlacedDigests().emplace_back(e.New, e.NewDigest);
    }
    for (const auto& f : files_) paths.push_back(f->path_);
    journal_.reset();
    done_ = true;
    // What earlier interrupted saves of the owner left.
    ClearReplacedSaves(QString::fromStdString(owner_), targets);
    RemoveSaveLeftovers(owner_, paths);
    return true;
}

// --- interrupted saves -----------------------------------------------------------

std::vector<InterruptedSave> RecoverInterruptedSaves(const std::string& owner) {
    std::vector<InterruptedSave> found;
    const QFileInfo ownerInfo(QString::fromStdString(owner));
    const QDir dir = ownerInfo.absoluteDir();
    const QString ownerName = ownerInfo.fileName();
    const QString tag = OwnerTag(ownerName);
    for (const QString& name : SaveFilesIn(dir.path())) {
        SaveFileName n;
        if (!ParseSaveFileName(name, n) || n.Kind != QLatin1String("jnl")) continue;
        const bool own = n.Tag == tag && n.Base == ownerName;
        const QString path = dir.filePath(name);
        QFile file;
        if (!TakeJournal(path, file)) continue;  // a save under way
        std::vector<JournalEntry> entries;
        const bool complete = ReadTakenJournal(file, n.Tag, entries);
        // Another project's save that never began to put files in place is its own to clear.
        if (!complete && !own) continue;
        InterruptedSave save;
        save.Owner = dir.filePath(n.Base).toStdString();
        save.Journal = path.toStdString();
        QStringList touched{path};
        if (complete) UndoSave(entries, save, touched);
        // What the save made beside its files is of no use once they are as before it.
        if (save.Result == InterruptedSave::Outcome::PutBack) {
            if (complete)
                for (const JournalEntry& e : entries) RemoveNamed(e.Temp);  // also one beside a linked target
            else
                RemoveFilesOfSave(dir, n.Tag, n.Id);
        }
        SyncFolders(touched);
        found.push_back(save);
    }
    return found;
}

void ClearInterruptedSaves(const std::vector<InterruptedSave>& saves) {
    for (const InterruptedSave& s : saves) {
        if (s.Result != InterruptedSave::Outcome::PutBack || s.Journal.empty()) continue;
        const QString path = QString::fromStdString(s.Journal);
        QFile file;
        if (!TakeJournal(path, file)) continue;
        RemoveNamed(path);
        Step(SaveStep::Cleared, s.Journal);
    }
}

void RemoveSaveLeftovers(const std::string& owner, const std::vector<std::string>& files) {
    const QFileInfo ownerInfo(QString::fromStdString(owner));
    const QString tag = OwnerTag(ownerInfo.fileName());
    // By folder, the names of the files that the names given lead to.
    std::map<QString, QSet<QString>> targets;
    auto add = [&](const std::string& path) {
        QString target;
        bool existed = false;
        std::string why;
        ResolveTarget(QString::fromStdString(path), target, existed,
                      why);  // where its files were made, whatever it is now
        const QFileInfo t(target);
        targets[t.absolutePath()].insert(t.fileName());
    };
    add(owner);
    for (const std::string& f : files) add(f);
    for (const auto& [folder, names] : targets) {
        const QDir dir(folder);
        for (const QString& name : SaveFilesIn(folder)) {
            SaveFileName n;
            if (!ParseSaveFileName(name, n) || n.Tag != tag || n.Kind == QLatin1String("jnl") ||
                !names.contains(n.Base))
                continue;
            // A save whose journal is there is under way, or not yet put right.
            if (QFileInfo::exists(ownerInfo.absoluteFilePath() + SaveSuffix(n.Tag, n.Id) + QStringLiteral(".jnl")))
                continue;
            RemoveNamed(dir.filePath(name));
        }
    }
}

}  // namespace quendrix
