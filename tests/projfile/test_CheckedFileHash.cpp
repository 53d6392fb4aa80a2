// The digests that tell a save's files apart: each is the digest of the hash
// its journal names (a journal written today is read by every later
// version), whatever pieces the bytes come in; a digest taken while a file
// was read whole stands for that file only while it stays who it was, to
// the time of the last change of its status.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <string>

#include "FileTestSupport.h"
#include "QxCheckedFileHash.h"

namespace quendrix::test {
namespace {

QByteArray DigestInPieces(HashKind kind, const std::string& bytes, size_t piece) {
    ContentHash hash(kind);
    for (size_t at = 0; at < bytes.size(); at += piece) hash.Add(bytes.data() + at, std::min(piece, bytes.size() - at));
    return hash.Hex();
}

TEST(CheckedFileHash, DigestsAreThoseOfTheHashTheJournalNames) {
    struct Case {
        HashKind kind;
        const char* name;
        std::string bytes;
        const char* digest;
    };
    const Case cases[] = {
        {HashKind::Xxh3_128, "xxh3-128", "", "99aa06d3014798d86001c324468d497f"},
        {HashKind::Xxh3_128, "xxh3-128", "abc", "06b05ab6733a618578af5f94892f3950"},
        {HashKind::Sha256, "sha256", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {HashKind::Sha256, "sha256", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    };
    for (const Case& c : cases) {
        HashKind named = HashKind::Sha256;
        if (c.kind == HashKind::Xxh3_128 && SaveHash() != HashKind::Xxh3_128) continue;  // a build without xxHash
        ASSERT_TRUE(HashNamed(c.name, named)) << c.name;
        EXPECT_EQ(named, c.kind);
        EXPECT_EQ(HashName(c.kind), c.name);
        EXPECT_EQ(DigestInPieces(c.kind, c.bytes, 1000), c.digest) << c.name << " of \"" << c.bytes << '"';
        EXPECT_TRUE(IsDigest(c.digest, c.kind));
    }
    HashKind unknown = HashKind::Sha256;
    EXPECT_FALSE(HashNamed("md5", unknown));
    // Pieces of any size, across the hashes' own blocks, give the digest of the whole.
    std::string bytes(300000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 131 + i / 7);
    for (const HashKind kind : {SaveHash(), HashKind::Sha256}) {
        const QByteArray whole = DigestInPieces(kind, bytes, bytes.size());
        for (const size_t piece : {size_t{1}, size_t{63}, size_t{64}, size_t{1023}, size_t{262144}})
            EXPECT_EQ(DigestInPieces(kind, bytes, piece), whole) << piece;
    }
}

TEST(CheckedFileHash, ADigestTakenWhileReadingStandsForTheFileUntilItChanges) {
    QTemporaryDir dir;
    const QString path = dir.filePath("p.qdp");
    WriteAll(path, "abc");
    const QByteArray real = DigestOfFile(path, SaveHash());
    ForgetDigests();
    // `bytes` added while the file is open, then remembered for it.
    auto readAs = [&](const std::string& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        DigestWhileReading digest;
        digest.Add(bytes.data(), bytes.size());
        digest.Remember(file);
    };
    readAs("ab");  // not every byte: nothing is remembered
    EXPECT_EQ(DigestOf(path, SaveHash()), real);
    readAs("xyz");  // as many bytes as the file has: taken for its digest while it is who it was
    EXPECT_EQ(DigestOf(path, SaveHash()), DigestInPieces(SaveHash(), "xyz", 3));
    if (SaveHash() != HashKind::Sha256) {  // another hash than the save's: read
        EXPECT_EQ(DigestOf(path, HashKind::Sha256), DigestOfFile(path, HashKind::Sha256));
    }
    // Written in place, as many bytes: the time of the last change tells
    // (it moves in steps of a few milliseconds).
    QThread::msleep(20);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_EQ(file.write("abc"), 3);
    file.close();
    EXPECT_EQ(DigestOf(path, SaveHash()), real);
    // Written in place, as many bytes, the time of its data set back to what
    // it was: the time of its status tells.
    readAs("xyz");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    QThread::msleep(20);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_EQ(file.write("abc"), 3);
    file.close();
    const timespec times[2] = {st.st_atim, st.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    EXPECT_EQ(DigestOf(path, SaveHash()), real);
    ForgetDigests();
}

}  // namespace
}  // namespace quendrix::test
