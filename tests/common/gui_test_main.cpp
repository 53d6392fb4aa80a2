// Entry of every GUI test program: one QApplication for all tests, and
// platform hooks that fail a test instead of blocking on an unexpected dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstring>

#include "GuiTestSupport.h"
#include "QxApplication.h"
#include "ShellPlatform.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0) listing = true;
    if (listing) return RUN_ALL_TESTS();  // listing needs no display
    quendrix::QxApplication app(argc, argv);  // as the program, with its backstop
    QApplication::setApplicationName("QuendrixTests");
    QApplication::setOrganizationName("QuendrixTests");
    quendrix::InstallPlatformServices();
    ::testing::AddGlobalTestEnvironment(new quendrix::test::GuiEnvironment);
    return RUN_ALL_TESTS();
}
