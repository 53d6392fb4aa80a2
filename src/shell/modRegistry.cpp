#include "modRegistry.h"

#include <QCoreApplication>
#include <QSettings>
#include <QThread>

#include "QxError.h"
#include "ShellState.h"

namespace quendrix {

const char* const kRegKeyProgram = "SOFTWARE\\Quendrix\\Quendrix\\2.0";
const char* const kRegKeyRecentFiles = "SOFTWARE\\Quendrix\\Quendrix\\2.0\\Recent File List";

namespace {

const std::string kOwnPrefix = "SOFTWARE\\Quendrix\\Quendrix";

// The program's own keys: the machine's registry on Windows, the user's
// configuration folder elsewhere (where there is no machine-wide store that a
// user may write).
constexpr QSettings::Scope kOwnScope =
#ifdef Q_OS_WIN
    QSettings::SystemScope;
#else
    QSettings::UserScope;
#endif

bool StartsWithNoCase(const std::string& s, const std::string& prefix) {
    return QString::fromStdString(s).startsWith(QString::fromStdString(prefix), Qt::CaseInsensitive);
}

}  // namespace

RegKey OpenRegKey(int32_t root, const std::string& keyPath, bool create) {
    if (root != HKEY_LOCAL_MACHINE_ROOT) return nullptr;
    if (StartsWithNoCase(keyPath, kOwnPrefix) &&
        (keyPath.size() == kOwnPrefix.size() || keyPath[kOwnPrefix.size()] == '\\')) {
        auto s = std::make_unique<QSettings>(QSettings::NativeFormat, kOwnScope, "Quendrix", "Quendrix");
        QString group = QString::fromStdString(keyPath.substr(kOwnPrefix.size()));
        group.replace('\\', '/');
        const QStringList parts = group.split('/', Qt::SkipEmptyParts);
        for (const QString& part : parts) {
            if (!create && !s->childGroups().contains(part)) return nullptr;
            s->beginGroup(part);
        }
        return s;
    }
#ifdef Q_OS_WIN
    // Keys of other programs are only read.
    auto s = std::make_unique<QSettings>(QString::fromStdString("HKEY_LOCAL_MACHINE\\" + keyPath),
                                         QSettings::NativeFormat);
    if (!create && s->allKeys().isEmpty() && s->childGroups().isEmpty()) return nullptr;
    return s;
#else
    return nullptr;
#endif
}

int32_t ReadValueFromKey(QSettings* key, const std::string& valueName, std::string& value) {
    if (!key) return REG_NOT_FOUND;
    const QString name = QString::fromStdString(valueName);
    if (!key->contains(name)) return REG_NOT_FOUND;
    const QVariant v = key->value(name);
    switch (v.typeId()) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
        value = v.toString().toStdString();
        return REG_OK;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        value = std::to_string(static_cast<int32_t>(v.toLongLong()));
        return REG_OK;
    default:
        return -1;
    }
}

namespace {

// Sets the value in the open key without writing the store; false for a type it does not take.
bool PutValue(QSettings& key, const std::string& valueName, int32_t type, const std::string& value) {
    const QString name = QString::fromStdString(valueName);
    if (type == REG_SZ_TYPE) {
        key.setValue(name, QString::fromStdString(value));
    } else if (type == REG_DWORD_TYPE) {
        bool ok = false;
        const int v = QString::fromStdString(value).toInt(&ok);
        key.setValue(name, ok ? v : 0);
    } else {
        return false;
    }
    return true;
}

// Writes the store; 5 (access denied) when that failed.
int32_t WriteKey(QSettings& key) {
    key.sync();
    return key.status() == QSettings::NoError ? REG_OK : static_cast<int32_t>(5);
}

}  // namespace

int32_t WriteValueToKey(QSettings* key, const std::string& valueName, int32_t type, const std::string& value) {
    if (!key) return REG_NOT_FOUND;
    if (!PutValue(*key, valueName, type, value)) return REG_OK;
    return WriteKey(*key);
}

std::string QueryValue(int32_t root, const std::string& keyPath, const std::string& valueName) {
    std::string value;
    Guard("QueryValue", [&] {
        RegKey key = OpenRegKey(root, keyPath, false);
        std::string v;
        if (ReadValueFromKey(key.get(), valueName, v) == REG_OK) value = v;
    });
    return value;
}

bool StoreKeyValue(int32_t root, const std::string& keyPath, const std::string& valueName, const std::string& value,
                   int32_t type) {
    return Guard("StoreKeyValue", [&] {
        RegKey key = OpenRegKey(root, keyPath, true);
        if (WriteValueToKey(key.get(), valueName, type, value) != REG_OK) RaiseError(ErrPathFileAccess);
    });
}

bool StoreKeyValues(int32_t root, const std::string& keyPath, const std::vector<KeyValue>& values, int32_t type) {
    return Guard("StoreKeyValue", [&] {
        RegKey key = OpenRegKey(root, keyPath, true);
        if (!key) RaiseError(ErrPathFileAccess);
        for (const KeyValue& v : values) {
            std::string stored;
            if (ReadValueFromKey(key.get(), v.Name, stored) == REG_OK && stored == v.Value) continue;
            PutValue(*key, v.Name, type, v.Value);
        }
        // Writes only when a value is waiting: one set above, or one that an
        // earlier failed write left, which is tried again.
        if (WriteKey(*key) != REG_OK) RaiseError(ErrPathFileAccess);
    });
}

// --- recent-file list ---

void ShowRecentFileItems() {
    if (Shl.MainWindow)
        Shl.MainWindow->ShowRecentFileItems(Shl.RecentFileCaption, Shl.RecentFileVisible, Shl.RecentFileSepVisible);
}

namespace {

// Puts `path` on top of the recent-file list and shows the list.
void PutFileOnTop(const std::string& path) {
    auto& cap = Shl.RecentFileCaption;
    std::array<std::string, 7> entry;
    entry[0] = path;
    for (size_t i = 0; i < 6; ++i) entry[i + 1] = cap[i];
    cap[0] = path;
    size_t n = 1;
    for (size_t i = 1; i <= 5; ++i) {
        if (entry[i] != path) {
            cap[n] = entry[i];
            ++n;
        }
    }
    // entry 6, the old last item, is never copied; items are never hidden
    for (size_t i = 0; i < 6; ++i) {
        if (!cap[i].empty()) {
            Shl.RecentFileVisible[i] = true;
            Shl.RecentFileSepVisible = true;
        }
    }
    ShowRecentFileItems();
}

}  // namespace

void AddFileToFileList(const std::string& path) {
    Guard("AddFileToFileList", [&] {
        PutFileOnTop(path);
        // Stored at once, while the user waits on a file anyway, so that Exit
        // finds the list stored and writes nothing.
        SetRecentFileList();
    });
}

void GetRecentFileList() {
    Guard("GetRecentFileList", [] {
        // The list read back is the stored one: nothing to write.
        for (int i = 5; i >= 0; --i) {
            const std::string& v = Shl.RecentFileValues[static_cast<size_t>(i)];
            if (!v.empty()) PutFileOnTop(v);
        }
    });
}

void SetRecentFileList() {
    Guard("SetRecentFileList", [] {
        // One write for the whole list, none when it is stored already: each
        // write of the settings file flushes a lock file and the file itself
        // to disk, which on a slow disk made Exit take more than a second.
        std::vector<KeyValue> items;
        for (size_t i = 0; i < 6; ++i)
            if (Shl.RecentFileVisible[i]) items.push_back({"File" + std::to_string(i + 1), Shl.RecentFileCaption[i]});
        StoreKeyValues(HKEY_LOCAL_MACHINE_ROOT, kRegKeyRecentFiles, items, REG_SZ_TYPE);
    });
}

void EndApp() {
    Guard("EndApp", [] {
        SetRecentFileList();
        // Ends the program's event loop.  Without a running loop (the window
        // driven directly) there is nothing to end, and exit() would make
        // every later modal loop return at once.
        if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(0);
    });
}

}  // namespace quendrix
