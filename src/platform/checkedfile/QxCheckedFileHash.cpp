/*
 * Computes digests of file contents and keeps a small cache of them, so that a save can tell a
 * file's old, new and changed versions apart. ContentHash hides an XXH3-128 state or a
 * QCryptographicHash behind State; Add feeds it, and Hex finishes it once. DigestOfFile streams a
 * file through it. A process-wide list holds at most 64 identity-to-digest pairs. RememberDigest
 * fills it, and DataSince and DigestWhileReading::Remember both call that. DigestOf reads from it
 * so a file need not be read again. LookAtFile records a file's identity, and a digest only where
 * inode numbers do not last. DataSince later compares a second such look against it.
 */
#include "QxCheckedFileHash.h"

#include "QxCheckedFileSeams.h"

#include <QCryptographicHash>
#include <cstring>
#include <deque>
#include <utility>

#ifdef QX_HAVE_XXHASH
#define XXH_INLINE_ALL
#include <xxhash.h>
#if XXH_VERSION_NUMBER < 800
#error "xxHash 0.8 or later is needed for XXH3-128"
#endif
#endif

namespace quendrix {

HashKind SaveHash() {
#ifdef QX_HAVE_XXHASH
    return HashKind::Xxh3_128;
#else
    return HashKind::Sha256;
#endif
}

QByteArray HashName(HashKind kind) { return kind == HashKind::Xxh3_128 ? "xxh3-128" : "sha256"; }

// "xxh3-128" is recognised only in builds with xxHash; elsewhere the function returns false and
// leaves `kind` untouched.
bool HashNamed(const QByteArray& name, HashKind& kind) {
    if (name == "sha256") {
        kind = HashKind::Sha256;
        return true;
    }
#ifdef QX_HAVE_XXHASH
    if (name == "xxh3-128") {
        kind = HashKind::Xxh3_128;
        return true;
    }
#endif
    return false;
}

bool IsLowerHex(const QByteArray& field, qsizetype shortest, qsizetype longest) {
    if (field.size() < shortest || field.size() > longest) return false;
    for (const char c : field)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

bool IsDigest(const QByteArray& field, HashKind kind) {
    // XXH3-128 gives 16 bytes, so 32 hex digits; SHA-256 gives 32 bytes, so 64.
    const qsizetype length = kind == HashKind::Xxh3_128 ? 32 : 64;
    return IsLowerHex(field, length, length);
}

struct ContentHash::State {
    // If XXH3 creation fails, `xxh` stays null and no SHA object is made, so Add does nothing and
    // Hex returns empty. A failed reset drops the state with the same result.
    explicit State(HashKind k) : kind(k) {
#ifdef QX_HAVE_XXHASH
        if (kind == HashKind::Xxh3_128) {
            xxh = XXH3_createState();
            if (xxh && XXH3_128bits_reset(xxh) != XXH_OK) Drop();
            return;
        }
#endif
        sha = std::make_unique<QCryptographicHash>(QCryptographicHash::Sha256);
    }
    ~State() { Drop(); }
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    void Drop() {
#ifdef QX_HAVE_XXHASH
        XXH3_freeState(xxh);
        xxh = nullptr;
#endif
        sha.reset();
    }
    HashKind kind;
#ifdef QX_HAVE_XXHASH
    XXH3_state_t* xxh = nullptr;
#endif
    std::unique_ptr<QCryptographicHash> sha;
};

ContentHash::ContentHash(HashKind kind) : state_(std::make_unique<State>(kind)) {}
ContentHash::~ContentHash() = default;

void ContentHash::Add(const char* data, size_t size) {
    // The byte count grows even after the state was dropped, so Bytes() reflects what callers
    // passed, not what was hashed.
    bytes_ += static_cast<qint64>(size);
#ifdef QX_HAVE_XXHASH
    if (state_->xxh) {
        // A failed update drops the state, so Hex yields empty rather than a digest of partial
        // input.
        if (XXH3_128bits_update(state_->xxh, data, size) != XXH_OK) state_->Drop();
        return;
    }
#endif
    if (state_->sha) state_->sha->addData(QByteArrayView(data, static_cast<qsizetype>(size)));
}

QByteArray ContentHash::Hex() {
    QByteArray hex;
#ifdef QX_HAVE_XXHASH
    if (state_->xxh) {
        XXH128_canonical_t canonical;
        // The canonical form stores the 128-bit value big-endian, so the hex is the usual XXH128
        // text.
        XXH128_canonicalFromHash(&canonical, XXH3_128bits_digest(state_->xxh));
        hex = QByteArray(reinterpret_cast<const char*>(canonical.digest), sizeof canonical.digest).toHex();
    }
#endif
    if (state_->sha) hex = state_->sha->result().toHex();
    // Dropping here ends the hash: a second Hex call returns empty.
    state_->Drop();
    return hex;
}

namespace {

// The digest of the bytes of the open `file`, read to its end; empty where a read fails.
QByteArray DigestOfOpenFile(QFile& file, HashKind kind, std::string* why) {
    ContentHash hash(kind);
    // The buffer is 1 MiB and left uninitialised, since only the `n` bytes each read fills are
    // hashed.
    QByteArray buffer(qsizetype{1} << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(buffer.data(), buffer.size());
        if (n < 0) {
            if (why) *why = file.errorString().toStdString();
            return {};
        }
        // A zero read is end of file, so an empty file yields the digest of no bytes, not an empty
        // result.
        if (n == 0) return hash.Hex();
        hash.Add(buffer.constData(), static_cast<size_t>(n));
    }
}

// Opens `path` as a regular file for reading; else `why` says what is there.
bool OpenToDigest(const QString& path, QFile& file, std::string* why) {
    // A nonzero error number from the FailDigestRead seam fails the open with that error's text.
    if (FileSeams.FailDigestRead)
        if (const int err = FileSeams.FailDigestRead(path.toStdString())) {
            if (why) *why = std::strerror(err);
            return false;
        }
    qint64 size = 0;
    const PathCheck opened = OpenRegularFile(path, file, size);
    if (opened.Kind == PathKind::Regular) return true;
    if (why) *why = opened.Kind == PathKind::Missing ? std::string("it is not there") : opened.Why;
    return false;
}

}  // namespace

QByteArray DigestOfFile(const QString& path, HashKind kind, std::string* why) {
    QFile file;
    return OpenToDigest(path, file, why) ? DigestOfOpenFile(file, kind, why) : QByteArray();
}

namespace {

// The last files remembered, the newest last; a project's files are a few.
constexpr size_t kRemembered = 64;

std::deque<std::pair<FileIdentity, QByteArray>>& Remembered() {
    static std::deque<std::pair<FileIdentity, QByteArray>> known;
    return known;
}

}  // namespace

void RememberDigest(const FileIdentity& file, const QByteArray& digest) {
    if (!file.Exists || file.Inode == 0 || digest.isEmpty()) return;  // who a file is needs its inode
    auto& known = Remembered();
    // Entries match on device and inode only, so a stale digest of the same file is replaced
    // rather than kept beside the new one.
    std::erase_if(known, [&](const auto& k) { return k.first.Device == file.Device && k.first.Inode == file.Inode; });
    known.emplace_back(file, digest);
    // The oldest entry goes once the list passes 64, so the 65th distinct file evicts the first.
    if (known.size() > kRemembered) known.pop_front();
}

void ForgetDigests() { Remembered().clear(); }

QByteArray RememberedDigest(const FileIdentity& file) {
    if (!file.Exists || file.Inode == 0) return {};
    for (const auto& [known, digest] : Remembered())
        if (known == file) return digest;
    return {};
}

QByteArray DigestOf(const QString& path, HashKind kind) {
    const FileIdentity id = IdentityOf(path);
    if (!id.Exists) return {};
    // Only the save hash is cached, and only trusted where inodes last; any other kind always
    // reads the bytes.
    if (kind == SaveHash() && id.InodeLasts)
        if (QByteArray known = RememberedDigest(id); !known.isEmpty()) return known;
    return DigestOfFile(path, kind);
}

SeenFile LookAtFile(const QString& path) {
    SeenFile seen;
    seen.Identity = IdentityOf(path);
    // (Never the remembered one: who the file is tells no write of the same size within its time.)
    if (!seen.Identity.Exists || seen.Identity.InodeLasts) return seen;
    QFile file;
    if (!OpenToDigest(path, file, &seen.Unread)) return seen;
    const QByteArray digest = DigestOfOpenFile(file, SaveHash(), &seen.Unread);
    if (digest.isEmpty()) return seen;
    // Of the file looked at only where it is still that file, written by no one meanwhile.
    const FileIdentity read = IdentityOf(file);
    // The read must cover the whole file as first seen. If a 100-byte file grows to 120 after the
    // read stopped at 100, Size 120 differs from pos 100 and the digest is rejected.
    if (!read.SameData(seen.Identity) || read.Size != file.pos()) {
        seen.Unread = "it was written to while it was read";
        return seen;
    }
    seen.Digest = digest;
    return seen;
}

DataIs DataSince(const SeenFile& seen, const SeenFile& now, const QString& path, std::string& why) {
    // A different size or data time settles Changed without reading any bytes.
    if (!now.Identity.SameData(seen.Identity)) return DataIs::Changed;
    if (seen.Identity.InodeLasts && now.Identity.InodeLasts) return DataIs::Same;
    const QByteArray& known = seen.Digest;
    // Where its bytes could not be read then, all that was had of it tells.
    if (known.isEmpty() && !seen.Unread.empty()) return DataIs::Same;
    if (known.isEmpty()) {
        why = "what it held then is not known";
        return DataIs::Untold;
    }
    std::string unread = now.Unread;
    // The digest LookAtFile already took is reused; otherwise the file is read now.
    const QByteArray digest = !now.Digest.isEmpty() ? now.Digest : DigestOfFile(path, SaveHash(), &unread);
    if (digest.isEmpty()) {
        why = "it cannot be read (" + (unread.empty() ? std::string("its bytes could not be had") : unread) + ")";
        return DataIs::Untold;
    }
    if (digest != known) return DataIs::Changed;
    // A matching digest is remembered under the current identity, so a later DigestOf can skip the
    // read.
    RememberDigest(now.Identity, digest);
    return DataIs::Same;
}

QByteArray DigestWhileReading::Remember(const QFile& file) {
    const FileIdentity id = IdentityOf(file);
    // The file's size must equal the bytes hashed: a 500-byte file fed only 400 returns empty. Hex
    // is then not called, so the hash stays open.
    if (!id.Exists || id.Size != hash_.Bytes()) return {};
    const QByteArray digest = hash_.Hex();
    RememberDigest(id, digest);
    return digest;
}

}  // namespace quendrix
