#include "QxCheckedFileNames.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include "QxCheckedFileSystem.h"

namespace quendrix::checkedfile {

QString RandomPart() {
    return QString::number(QRandomGenerator::system()->generate(), 16).rightJustified(8, QLatin1Char('0'));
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

std::string SavedNameFault(const QString& path) {
    const qsizetype bytes = QFileInfo(path).fileName().toUtf8().size();
    if (bytes <= SavedNameBytes) return {};
    return "its name has " + std::to_string(bytes) + " bytes, more than the " + std::to_string(SavedNameBytes) +
           " that the name of a saved file can have";
}

namespace {

bool ParseNameOfSave(const QString& name, SaveFileName& out) {
    // A name with a control character (a NUL above all, at which the system
    // would cut the name) or a separator is none of a save's.
    static const QRegularExpression pattern(
        QStringLiteral("^([^\\x00-\\x1f\\x7f/]+)\\.qx([0-9a-f]{8})-([0-9a-f]{8})\\.(tmp|old|jnl|end)$"));
    const QRegularExpressionMatch m = pattern.match(name);
    if (!m.hasMatch()) return false;
    out = {name, m.captured(1), m.captured(2), m.captured(3), m.captured(4)};
    return true;
}

}  // namespace

bool ParseSaveFileName(const QString& name, SaveFileName& out) {
    SaveFileName n;
    if (!ParseNameOfSave(name, n) || n.Is("end")) return false;
    out = n;
    return true;
}

bool ParseLaterSavesRecordName(const QString& name, SaveFileName& out) {
    SaveFileName n;
    if (!ParseNameOfSave(name, n) || !n.IsLaterSavesRecord()) return false;
    out = n;
    return true;
}

QString LaterSavesRecordOf(const QString& journal) {
    return journal.endsWith(QLatin1String(".jnl")) ? journal.chopped(4) + QStringLiteral(".end") : QString();
}

QString JournalOfRecord(const SaveFileName& record) {
    return record.Base + SaveSuffix(record.Tag, record.Id) + QStringLiteral(".jnl");
}

namespace {

// The names of journals on the lines of a lock file's `text`, each once, in
// their order: a whole line (its end too) that is the name of a journal of
// a save, as the system spells a name (bytes that are no name are none).
QStringList JournalLines(const QByteArray& text) {
    QStringList names;
    QList<QByteArray> lines = text.split('\n');
    lines.removeLast();  // (after the last end of a line: none, or a line cut short)
    for (const QByteArray& line : lines) {
        if (line.isEmpty() || line.size() > 255) continue;
        const QString name = QFile::decodeName(line);
        SaveFileName n;
        if (QFile::encodeName(name) == line && ParseSaveFileName(name, n) && n.IsJournal() && !names.contains(name))
            names.append(name);
    }
    return names;
}

// Of the journals that the lock file of `dir` names in `text`, those that
// are there, each a regular file of that name (asked by opening it), but
// those of `besides`.
QStringList JournalsThere(const QString& dir, const QByteArray& text, const QStringList& besides = {}) {
    QStringList there;
    for (const QString& name : JournalLines(text))
        if (!besides.contains(name) && RegularFileAt(QDir(dir).filePath(name))) there.append(name);
    return there;
}

QByteArray LinesOf(const QStringList& names) {
    QByteArray text;
    for (const QString& name : names) text += QFile::encodeName(name) + '\n';
    return text;
}

}  // namespace

std::string RegisterJournal(const QString& journal) {
    const QFileInfo j(journal);
    const QString dir = j.absolutePath();
    if (!ListsMayLag(dir)) return {};
    QStringList names = JournalsThere(dir, FolderLockFileText(dir, kLockFileBytes), {j.fileName()});
    names.append(j.fileName());
    return SetFolderLockFileText(dir, LinesOf(names), true);
}

void UnregisterJournal(const QString& journal) {
    const QFileInfo j(journal);
    const QString dir = j.absolutePath();
    if (!ListsMayLag(dir)) return;
    const QByteArray before = FolderLockFileText(dir, kLockFileBytes);
    // (Not made durable: a line whose journal is gone names nothing.)
    if (const QByteArray after = LinesOf(JournalsThere(dir, before, {j.fileName()})); after != before)
        SetFolderLockFileText(dir, after, false);
}

std::vector<SaveFileName> SaveFilesIn(const QString& dir, std::string* why, std::vector<SaveFileName>* records) {
    std::vector<SaveFileName> files;
    QStringList names;
    std::string failed;
    if (!ListFolder(dir, names, failed, true)) {
        if (why) *why = failed;
        return files;
    }
    if (ListsMayLag(dir)) names += JournalsThere(dir, FolderLockFileText(dir, kLockFileBytes), names);
    names.sort(Qt::CaseInsensitive);
    for (const QString& name : names) {
        SaveFileName n;
        if (!ParseNameOfSave(name, n)) continue;
        if (!n.Is("end"))
            files.push_back(n);
        else if (records && n.IsLaterSavesRecord())
            records->push_back(n);
    }
    return files;
}

bool NamedAfter(const QString& path, const QString& target, const QString& tag, const char* kind) {
    const QString named = TargetNamedBy(path, tag, kind);
    return !named.isEmpty() && named == QDir::cleanPath(QFileInfo(target).absoluteFilePath());
}

QString TargetNamedBy(const QString& path, const QString& tag, const char* kind) {
    const QFileInfo p(path);
    SaveFileName n;
    if (!ParseSaveFileName(p.fileName(), n) || n.Tag != tag || !n.Is(kind)) return {};
    return QDir::cleanPath(p.absoluteDir().filePath(n.Base));
}

}  // namespace quendrix::checkedfile
