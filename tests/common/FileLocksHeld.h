// The locks that this process holds on the files through which copies of
// the program keep apart (a folder's lock file, a save's journal, a folder),
// as the system lists them: a message or a question shown while one is held
// keeps every other copy waiting for as long as the user takes to answer.
#pragma once
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include "QxCheckedFileSystem.h"

namespace quendrix::test {

// "" where none is held; else the files, one a line.
inline std::string FileLocksHeld() {
    std::string held;
    for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::AllEntries | QDir::System)) {
        QFile info(QStringLiteral("/proc/self/fdinfo/") + fd.fileName());
        if (!info.open(QIODevice::ReadOnly) || !info.readAll().contains("\nlock:")) continue;
        const QString target = fd.symLinkTarget();
        if (target.endsWith(QStringLiteral(".jnl")) || target.endsWith(QLatin1String(checkedfile::kFolderLockName)) ||
            QFileInfo(target).isDir())
            held += target.toStdString() + "\n";
    }
    return held;
}

}  // namespace quendrix::test
