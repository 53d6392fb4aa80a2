// The About box: title, version, the registered user and organization, and a
// button that starts the system-information program where there is one.
#pragma once
#include <QDialog>
#include <cstdint>
#include <string>

class QLabel;
class QPushButton;

namespace quendrix {

// The program's version as the About box shows it.
constexpr int32_t AppVersionMajor = 2;
constexpr int32_t AppVersionMinor = 0;
constexpr int32_t AppVersionRevision = 0;

// "Version 2.0 Service Pack 0" for 2.0.0.
std::string VersionText(int32_t major, int32_t minor, int32_t revision);

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

    QWidget* picIcon = nullptr;
    QLabel* lblAboutVer = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblName = nullptr;
    QLabel* lblCompany = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdSysInfo = nullptr;

    void cmdOK_Click();
    void cmdSysInfo_Click();
};

// Shows the About box modeless over `owner` (Help > About).
frmAbout* ShowAboutBox(QWidget* owner);

// Reads a text value under the local machine's root; false when the key or
// the value is missing.
bool GetKeyValue(int32_t root, const std::string& keyPath, const std::string& valueName, std::string& value);

// Starts the system-information program; where there is none (always on this
// platform but Windows) it says "System Information Is Unavailable At This Time".
void StartSysInfo();

}  // namespace quendrix
