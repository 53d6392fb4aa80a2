#include "modMain.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QEventLoop>
#include <QTime>
#include <QTimer>
#include <QWindow>
#include <cmath>
#include <memory>

#include "EngineState.h"
#include "PlatformServices.h"
#include "QxError.h"
#include "ShellPlatform.h"
#include "ShellState.h"
#include "Twips.h"
#include "frmMain.h"
#include "frmSplash.h"
#include "modMenuControl.h"
#include "modMessage.h"
#include "modProjectFile.h"
#include "modRegistry.h"
#include "modRounding.h"

namespace quendrix {

namespace {

// Waits on an event loop that handles no user input, so the splash is
// repainted when it must be, the processor rests and no click or key reaches
// a window before the main window is shown.
void WaitWithoutInput(int64_t ms) {
    if (ms <= 0) return;
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(ms), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// Waits, handling no user input, until the window is on the screen (at the
// size the window manager gave it), at most `limitMs`: what is placed over
// the window afterwards is centred on it as it stands.
void WaitUntilExposed(const QWidget& w, int64_t limitMs) {
    QElapsedTimer waited;
    waited.start();
    while (!(w.windowHandle() && w.windowHandle()->isExposed()) && waited.elapsed() < limitMs) WaitWithoutInput(10);
}

double SecondsSinceMidnight() { return QTime::currentTime().msecsSinceStartOfDay() / 1000.0; }

}  // namespace

std::string CommandLineText(const QStringList& arguments) {
    std::string text = arguments.join(' ').toStdString();
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    return text;
}

int64_t SplashWaitMilliseconds(double secondsSinceMidnight) {
    const double t0 = std::nearbyint(secondsSinceMidnight);  // halves to even
    const double left = (t0 + 3.0 - secondsSinceMidnight) * 1000.0;
    return left > 0.0 ? static_cast<int64_t>(std::nearbyint(left)) : 0;
}

int32_t LargeFontsForDpi(double dpi) { return dpi >= 108.0 ? 1 : 0; }

void GetFontSize() {
    Guard("GetFontSize", [] { Shl.LargeFonts = LargeFontsForDpi(ScreenDpiX()); });
}

void GetSysInfo() {
    Guard("GetSysInfo", [] {
        // The platform number of a Windows NT family system; the chart
        // windows treat every other value than 1 alike.
        Shl.OSPlatform = 2;
        GetFontSize();
    });
}

void Main(MainServices& services, const QStringList& arguments) {
    std::unique_ptr<frmSplash> splash;
    Guard("Main", [&] {
        SetEngineHost(&services.Host);
        InstallPlatformServices();
        SetProjectFileWindows(&services.FileWindows);

        // 1-2. The splash, painted at once; the moment it appeared.
        splash = std::make_unique<frmSplash>();
        splash->show();
        splash->repaint();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QElapsedTimer shown;
        shown.start();
        const int64_t splashMs = SplashWaitMilliseconds(SecondsSinceMidnight());

        // 3. A decimal separator that does not survive a round trip is reported.
        NumValTest();
        // 4. The command line.
        const std::string commandLine = CommandLineText(arguments);
        // 5-6.
        Shl.ToolbarVisible = -1;
        Shl.LargeButtons = 0;
        Shl.ShowTooltips = -1;
        SetVariableStartValues();
        // 7. Settings.
        Shl.RegCompany = QueryValue(HKEY_LOCAL_MACHINE_ROOT, kRegKeyProgram, "Company");
        Eng.RegUserName = QueryValue(HKEY_LOCAL_MACHINE_ROOT, kRegKeyProgram, "Name");
        for (size_t i = 0; i < 6; ++i)
            Shl.RecentFileValues[i] =
                QueryValue(HKEY_LOCAL_MACHINE_ROOT, kRegKeyRecentFiles, "File" + std::to_string(i + 1));
        // 8-9.
        GetSysInfo();
        Shl.AppTitle = ProgramTitle;
        Shl.AppDir = QDir::toNativeSeparators(QCoreApplication::applicationDirPath()).toStdString();
        const std::string sep = QString(QDir::separator()).toStdString();
        Eng.HelpFilePath = Shl.AppDir + (Shl.AppDir.size() >= sep.size() &&
                                                 Shl.AppDir.compare(Shl.AppDir.size() - sep.size(), sep.size(), sep) == 0
                                             ? ""
                                             : sep) +
                           "quendrix.hlp";
        // 10. The main window, loaded but not shown.
        auto* form = new frmMain;
        form->setAttribute(Qt::WA_DeleteOnClose);
        SetMainWindowHost(form);
        Plat.DialogParent = form;
        form->frmMainMDIForm_Load();
        // 11.
        SetMCStatus(0, 0);
        // 12. The splash stays until its time is up.
        const int64_t left = splashMs - shown.elapsed();
        if (services.SplashWait)
            services.SplashWait(left > 0 ? left : 0);
        else
            WaitWithoutInput(left);
        // 13-15.
        SetMainStatusBarMessage(3);
        splash.reset();
        form->showMaximized();
        // 16. A project file named on the command line.
        // A name relative to the folder the program was started in (as a shell
        // passes it) is made whole, since the file's folder is kept apart.
        if (!commandLine.empty()) WaitUntilExposed(*form, 2000);
        if (!commandLine.empty() &&
            OpenProjectFileAt(
                QDir::toNativeSeparators(QFileInfo(QString::fromStdString(commandLine)).absoluteFilePath())
                    .toStdString()))
            AddFileToFileList(Eng.ProjFileInfo.FilePath);
    });
}

}  // namespace quendrix
