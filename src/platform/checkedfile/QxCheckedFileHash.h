// What tells the files of a save apart after an interruption: a digest of
// each file's bytes, recorded in the save's journal.  The digest has only to
// tell a file from another one (the new file, the old one, a file changed
// since), not to stand against someone forging one, so the save takes
// XXH3-128, a fast hash made for telling data apart, where the build has
// xxHash; SHA-256 otherwise.  A journal names its hash; SHA-256 stays known
// for the journals of earlier versions, which recorded it.
#pragma once
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <memory>

#include "QxCheckedFileSystem.h"

namespace quendrix {

enum class HashKind { Xxh3_128, Sha256 };

// The hash that this build's saves record.
HashKind SaveHash();
// The name a journal gives the hash ("xxh3-128", "sha256").
QByteArray HashName(HashKind kind);
// The hash of that name, where this build can compute it.
bool HashNamed(const QByteArray& name, HashKind& kind);
// `field` is lower-case hex of `shortest` to `longest` digits.
bool IsLowerHex(const QByteArray& field, qsizetype shortest, qsizetype longest);
// `field` is a digest of that hash as a journal writes it (lower-case hex).
bool IsDigest(const QByteArray& field, HashKind kind);

// The digest of bytes handed over piece by piece.
class ContentHash {
public:
    explicit ContentHash(HashKind kind = SaveHash());
    ~ContentHash();
    ContentHash(const ContentHash&) = delete;
    ContentHash& operator=(const ContentHash&) = delete;
    void Add(const char* data, size_t size);
    // The digest in hex; empty when it could not be computed.  Ends the hash.
    QByteArray Hex();
    // How many bytes were added.
    qint64 Bytes() const { return bytes_; }

private:
    struct State;
    std::unique_ptr<State> state_;
    qint64 bytes_ = 0;
};

// The digest of the bytes of the regular file at `path`; empty when it
// cannot be read.
QByteArray DigestOfFile(const QString& path, HashKind kind);

// Digests of the save's hash known for files that stay who they were, to
// the time of the last change of their status (FileIdentity: a write moves
// it also where the time of the data was set back): the files a save has
// just put in place, and a project file that was read whole, are the old
// files of the next save, which then need not be read again.
void RememberDigest(const FileIdentity& file, const QByteArray& digest);
// The files a save has put in place replace what was remembered before.
void ForgetDigests();
// The digest of the save's hash remembered for the file that is `file` in
// every respect; empty when there is none.
QByteArray RememberedDigest(const FileIdentity& file);
// The digest of the file at `path`: the remembered one while the file is who
// it was then (where inode numbers last: elsewhere a write of the same size
// within the time its file system tells may leave all it tells as it was),
// else from its bytes.
QByteArray DigestOf(const QString& path, HashKind kind);

// The file at `path`, which is `now`, holds what the file `seen` held, as
// far as can be told: the same data as its size and time tell (SameData);
// and where inode numbers do not last, so that neither a number nor a time
// kept to a second or two tells another copy's write, the digest of its
// bytes is the one remembered for `seen`, where one is (of a file a save put
// in place, or a project file read whole); it is then remembered for `now`.
bool HoldsSameData(const FileIdentity& seen, const FileIdentity& now, const QString& path);

// Remembers the digest of a file read whole, from its bytes as they are read
// (the open of a project), so that the first save after it need not read
// the file again.
class DigestWhileReading {
public:
    void Add(const char* data, size_t size) { hash_.Add(data, size); }
    // Every byte of the open `file` was added: its digest is remembered.
    void Remember(const QFile& file);

private:
    ContentHash hash_;
};

}  // namespace quendrix
