// The settings the program keeps outside project files (the registry on
// Windows, an ini file in the user's configuration folder elsewhere) and the
// recent-file list of the File menu.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QSettings;

namespace quendrix {

// The root that every key of the program lives under.
constexpr int32_t HKEY_LOCAL_MACHINE_ROOT = static_cast<int32_t>(0x80000002u);
// Value types.
constexpr int32_t REG_SZ_TYPE = 1;
constexpr int32_t REG_DWORD_TYPE = 4;
// Result codes: 0 read or written, 2 no such key or value.
constexpr int32_t REG_OK = 0;
constexpr int32_t REG_NOT_FOUND = 2;

extern const char* const kRegKeyProgram;     // "SOFTWARE\Quendrix\Quendrix\2.0"
extern const char* const kRegKeyRecentFiles; // "SOFTWARE\Quendrix\Quendrix\2.0\Recent File List"

// An open key: the settings store positioned at the key's group, or null when
// the key does not exist (or the platform has no such store).
using RegKey = std::unique_ptr<QSettings>;
// Opens `keyPath` under `root`; with `create` a key of the program's own is
// made when missing.  Null when the key cannot be opened.
RegKey OpenRegKey(int32_t root, const std::string& keyPath, bool create);

// The value as text: a string unchanged, a 32-bit value as its decimal
// digits, "" when the key or value is missing or has another type.
std::string QueryValue(int32_t root, const std::string& keyPath, const std::string& valueName);
int32_t ReadValueFromKey(QSettings* key, const std::string& valueName, std::string& value);
int32_t WriteValueToKey(QSettings* key, const std::string& valueName, int32_t type, const std::string& value);
// Creates or opens the key and writes the value; a failed write is reported
// under "StoreKeyValue" and gives false.
bool StoreKeyValue(int32_t root, const std::string& keyPath, const std::string& valueName, const std::string& value,
                   int32_t type);
struct KeyValue {
    std::string Name;
    std::string Value;
};
// The same for several values of one type in one write, leaving out values
// stored already (nothing is written when every one is).
bool StoreKeyValues(int32_t root, const std::string& keyPath, const std::vector<KeyValue>& values, int32_t type);

// --- the recent-file list (Shl.RecentFileCaption, shown in the File menu) ---
void AddFileToFileList(const std::string& path);
void GetRecentFileList();
void SetRecentFileList();
// Writes the recent-file list and ends the program's event loop.
void EndApp();
// Shows the list in the main window's recent-file items and their separator.
void ShowRecentFileItems();

}  // namespace quendrix
