// Start-up of Quendrix.
#include <QApplication>

#include "EngineState.h"
#include "PlatformServices.h"
#include "ShellHost.h"
#include "frmMain.h"
#include "modMessage.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quendrix");
    QApplication::setOrganizationName("Quendrix");

    quendrix::ShellHost host;
    quendrix::SetEngineHost(&host);
    quendrix::SetVariableStartValues();

    quendrix::frmMain mainWindow;
    quendrix::Plat.DialogParent = &mainWindow;
    quendrix::SetProjectDefaultValues();
    quendrix::SetMainStatusBarMessage(3);
    mainWindow.show();
    const int rc = QApplication::exec();
    quendrix::SetEngineHost(nullptr);
    return rc;
}
