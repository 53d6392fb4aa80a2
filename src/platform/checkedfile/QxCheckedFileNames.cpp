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

bool ParseSaveFileName(const QString& name, SaveFileName& out) {
    // A name with a control character (a NUL above all, at which the system
    // would cut the name) or a separator is none of a save's.
    static const QRegularExpression pattern(
        QStringLiteral("^([^\\x00-\\x1f\\x7f/]+)\\.qx([0-9a-f]{8})-([0-9a-f]{8})\\.(tmp|old|jnl)$"));
    const QRegularExpressionMatch m = pattern.match(name);
    if (!m.hasMatch()) return false;
    out = {name, m.captured(1), m.captured(2), m.captured(3), m.captured(4)};
    return true;
}

std::vector<SaveFileName> SaveFilesIn(const QString& dir, std::string* why) {
    std::vector<SaveFileName> files;
    QStringList names;
    std::string failed;
    if (!ListFolder(dir, names, failed, true)) {
        if (why) *why = failed;
        return files;
    }
    names.sort(Qt::CaseInsensitive);
    for (const QString& name : names)
        if (SaveFileName n; ParseSaveFileName(name, n)) files.push_back(n);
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
