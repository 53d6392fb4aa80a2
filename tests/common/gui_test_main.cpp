// Entry of every GUI test program: one QApplication for all tests, and
// platform hooks that fail a test instead of blocking on an unexpected dialog.
#include <gtest/gtest.h>

#include <QApplication>

#include "GuiTestSupport.h"
#include "QxApplication.h"
#include "ShellPlatform.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);  // takes its own flags out of argv
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();  // listing needs no display
    quendrix::QxApplication app(argc, argv);  // as the program, with its backstop
    QApplication::setApplicationName("QuendrixTests");
    QApplication::setOrganizationName("QuendrixTests");
    quendrix::InstallPlatformServices();
    ::testing::AddGlobalTestEnvironment(new quendrix::test::GuiEnvironment);
    return RUN_ALL_TESTS();
}
