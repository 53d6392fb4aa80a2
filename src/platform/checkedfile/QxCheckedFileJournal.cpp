#include "QxCheckedFileJournal.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>

namespace quendrix::checkedfile {

QString RandomPart() {
    return QString::number(QRandomGenerator::global()->generate(), 16).rightJustified(8, QLatin1Char('0'));
}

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

bool ParseSaveFileName(const QString& name, SaveFileName& out) {
    static const QRegularExpression pattern(QStringLiteral("^(.+)\\.qx([0-9a-f]{8})-([0-9a-f]{8})\\.(tmp|old|jnl)$"));
    const QRegularExpressionMatch m = pattern.match(name);
    if (!m.hasMatch()) return false;
    out = {m.captured(1), m.captured(2), m.captured(3), m.captured(4)};
    return true;
}

QStringList SaveFilesIn(const QString& dir) {
    return QDir(dir).entryList({QStringLiteral("*.qx*-*.tmp"), QStringLiteral("*.qx*-*.old"),
                                QStringLiteral("*.qx*-*.jnl")},
                               QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

void RemoveFilesOfSave(const QDir& dir, const QString& tag, const QString& id) {
    for (const QString& name : SaveFilesIn(dir.path())) {
        SaveFileName n;
        if (ParseSaveFileName(name, n) && n.Tag == tag && n.Id == id && n.Kind != QLatin1String("jnl"))
            RemoveNamed(dir.filePath(name));
    }
}

namespace {

constexpr char kFirstLineV1[] = "Quendrix save journal 1";  // the new file's device, inode and size only
constexpr char kFirstLineV2[] = "Quendrix save journal 2";  // and the sizes and SHA-256 of the new and old files
constexpr char kFirstLine[] = "Quendrix save journal 3 ";   // followed by the name of the hash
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

// `path` (a temporary or kept file of the save `tag`) lies beside `target` and is named after it.
bool NamedAfter(const QString& path, const QString& target, const QString& tag, const char* kind) {
    SaveFileName n;
    const QFileInfo p(path), t(target);
    return ParseSaveFileName(p.fileName(), n) && n.Base == t.fileName() && n.Tag == tag &&
           n.Kind == QLatin1String(kind) && p.absolutePath() == t.absolutePath();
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
    HashKind hash = HashKind::Sha256;
    bool hashKnown = true;
    const bool hashed = lines[0] != kFirstLineV1;
    if (lines[0].startsWith(kFirstLine)) {
        const QByteArray name = lines[0].mid(static_cast<qsizetype>(sizeof kFirstLine) - 1);
        if (name.isEmpty() || name.contains(' ')) return false;
        hashKnown = HashNamed(name, hash);
    } else if (lines[0] != kFirstLineV2 && lines[0] != kFirstLineV1) {
        return false;
    }
    auto isDigest = [&](const QByteArray& f) { return hashKnown ? IsDigest(f, hash) : IsLowerHex(f, 16, 128); };
    const QDir dir = QFileInfo(journal).absoluteDir();
    auto path = [&](const QByteArray& field) {
        return QDir::cleanPath(dir.absoluteFilePath(QString::fromUtf8(QByteArray::fromPercentEncoding(field))));
    };
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> f = lines[i].split('\t');
        if (f.size() != (hashed ? 9 : 6)) return false;
        JournalEntry e;
        e.Hash = hash;
        e.HashKnown = hashKnown;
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
            if (!o || !isDigest(e.NewDigest) ||
                (e.Kept.isEmpty() ? f[7] != "-" || f[8] != "-" : !isDigest(e.OldDigest)))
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

}  // namespace

QByteArray JournalText(const QString& journal, HashKind hash, const std::vector<JournalEntry>& entries) {
    const QDir dir = QFileInfo(journal).absoluteDir();
    QByteArray text = QByteArray(kFirstLine) + HashName(hash) + '\n';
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

JournalTaken TakeJournal(const QString& path, QFile& file, std::chrono::milliseconds wait) {
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        file.setFileName(path);
        // Never made here: a journal deleted meanwhile would come back empty.
        if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) return JournalTaken::Gone;
        // Locked, and still the file of that name (not one that was put right and deleted meanwhile).
        const bool locked = LockJournal(file);
        const bool same = IdentityOf(file) == IdentityOf(path);
        if (locked && same) return JournalTaken::Taken;
        file.close();
        if (!same) return JournalTaken::Gone;
        if (waited.elapsed() >= wait.count()) return JournalTaken::Busy;
        QThread::msleep(10);
    }
}

bool ReadTakenJournal(QFile& file, const QString& tag, std::vector<JournalEntry>& entries) {
    return file.size() <= kMaxJournalBytes && ReadJournal(file.readAll(), file.fileName(), tag, entries);
}

}  // namespace quendrix::checkedfile
