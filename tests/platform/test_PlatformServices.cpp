// What the platform asks of the program (the decimal separator, the help
// file, the beep) comes through its own services, whoever answers the
// engine's questions.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "GuiTestSupport.h"
#include "HelpService.h"
#include "PlatformServices.h"
#include "QxCharFilter.h"
#include "QxFlexGrid.h"

namespace quendrix::test {
namespace {

// Keeps the program's hooks and puts them back after the test.
class PlatformServicesTest : public ::testing::Test {
protected:
    void TearDown() override {
        Plat.DecimalCharHook = decimal_;
        Plat.HelpFilePathHook = help_;
    }
    ScriptedDialogs dialogs;

private:
    std::function<char()> decimal_ = Plat.DecimalCharHook;
    std::function<std::string()> help_ = Plat.HelpFilePathHook;
};

TEST_F(PlatformServicesTest, GeneralAlignmentReadsNumbersWithTheGivenSeparator) {
    QxFlexGrid g;
    g.SetCellAlignmentAt(1, 1, QxAlignGeneral);
    const auto right = [&](const char* text) {
        return (g.TextAlignmentAt(1, 1, QString::fromLatin1(text)) & Qt::AlignHorizontal_Mask) == Qt::AlignRight;
    };
    struct Case {
        std::function<char()> hook;
        const char* text;
        bool right;
    };
    const Case cases[] = {
        {nullptr, "1.5", true},  // unset: a point
        {nullptr, "1,5", false},
        {[] { return ','; }, "1,5", true},
        {[] { return ','; }, "1.5", false},
        {[] { return '.'; }, "-2.25", true},
        {[] { return '.'; }, "abc", false},
    };
    for (const Case& c : cases) {
        Plat.DecimalCharHook = c.hook;
        EXPECT_EQ(right(c.text), c.right) << c.text;
    }
}

TEST_F(PlatformServicesTest, HelpOpensTheFileTheProgramNames) {
    QTemporaryDir dir;
    const std::string path = QDir(dir.path()).filePath("other.hlp").toStdString();
    Plat.HelpFilePathHook = [path] { return path; };
    ShowHelpContext(7);
    Plat.HelpFilePathHook = nullptr;
    ShowHelpFile();
    ASSERT_EQ(dialogs.Boxes.size(), 2u);
    EXPECT_EQ(dialogs.Boxes[0].Text, HelpUnavailableText(path, 7));
    EXPECT_EQ(dialogs.Boxes[1].Text, "The help file \"quendrix.hlp\" could not be opened.");
}

// The engine's host here is the default one, which does not beep.
TEST_F(PlatformServicesTest, RefusedCharactersBeepThroughThePlatform) {
    QLineEdit box;
    AcceptOnlyStorableText(box);
    box.show();
    box.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    box.setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(box.hasFocus());
    for (const QString& ch : {QStringLiteral("a"), QString(QChar(0x03A9))}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, ch);
        QApplication::sendEvent(&box, &press);
    }
    EXPECT_EQ(box.text(), QStringLiteral("a"));
    EXPECT_EQ(dialogs.Beeps, 1);
}

}  // namespace
}  // namespace quendrix::test
