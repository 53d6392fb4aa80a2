// Start-up of Quendrix.
#include <QApplication>

#include "EngineHost.h"
#include "PlatformServices.h"
#include "QxApplication.h"
#include "ShellState.h"
#include "frmMain.h"
#include "modMain.h"
#include "modProjectFile.h"

int main(int argc, char* argv[]) {
    quendrix::QxApplication app(argc, argv);
    QApplication::setApplicationName("Quendrix");
    QApplication::setOrganizationName("Quendrix");
    QApplication::setQuitOnLastWindowClosed(false);  // the program ends in EndApp

    quendrix::MainServices services;
    // Main gets the arguments without the program's name, and the event loop runs only when Main
    // left a main form.
    quendrix::Main(services, QApplication::arguments().mid(1));
    const int rc = quendrix::MainForm() ? QApplication::exec() : 0;
    delete quendrix::MainForm();
    // After the form is deleted, the dialog parent, the project-file windows and the engine host
    // are all set to null.
    quendrix::Plat.DialogParent = nullptr;
    quendrix::SetProjectFileWindows(nullptr);
    quendrix::SetEngineHost(nullptr);
    return rc;
}
