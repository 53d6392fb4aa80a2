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
#include <string>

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
// cannot be read (`why`, where given, says why).
QByteArray DigestOfFile(const QString& path, HashKind kind, std::string* why = nullptr);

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

// A file as it was looked at: who it was and, where inode numbers do not
// last (so that neither a number nor a time kept to a second or two tells
// another copy's write of the same size), the digest of the save's hash of
// its bytes then; `Unread` says why that digest could not be taken.
struct SeenFile {
    FileIdentity Identity;
    QByteArray Digest;
    std::string Unread;
};
// The file at `path` as it is now: its bytes read only where inode numbers
// do not last.
SeenFile LookAtFile(const QString& path);

enum class DataIs { Same, Changed, Untold };
// Whether the file at `path`, which is `now`, holds what the file `seen`
// held: Changed where its size or the time of its data tell so; where inode
// numbers do not last, the digests tell (`now`'s read where it has none;
// where `seen`'s bytes could not be read, its size and time alone), and
// where one cannot be had it is Untold, `why` saying why.  The digest of
// `now` found the same is remembered.
DataIs DataSince(const SeenFile& seen, const SeenFile& now, const QString& path, std::string& why);

// Remembers the digest of a file read whole, from its bytes as they are read
// (the open of a project), so that the first save after it need not read
// the file again.
class DigestWhileReading {
public:
    void Add(const char* data, size_t size) { hash_.Add(data, size); }
    // Every byte of the open `file` was added: its digest is remembered,
    // and returned (empty where the file is no longer what was read).
    QByteArray Remember(const QFile& file);

private:
    ContentHash hash_;
};

}  // namespace quendrix
