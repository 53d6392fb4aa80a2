// The shell's services reach the main window only through MainWindowHost:
// with a recorder installed instead of the real window they work as before.
#include <gtest/gtest.h>

#include "EngineState.h"
#include "GuiTestSupport.h"
#include "RecordingMainWindow.h"
#include "ShellHost.h"
#include "ShellState.h"
#include "modMenuControl.h"
#include "modMessage.h"
#include "modProjectLife.h"
#include "modRegistry.h"

using namespace quendrix;

namespace {

class ServicesWithoutFrame : public ::testing::Test {
protected:
    void SetUp() override {
        SetEngineHost(&host);
        SetVariableStartValues();
        Shl.RecentFileCaption = {};
        Shl.RecentFileVisible = {};
        Shl.RecentFileSepVisible = false;
    }
    void TearDown() override {
        SetEngineHost(nullptr);
        Shl.RecentFileCaption = {};
        Shl.RecentFileVisible = {};
        Shl.RecentFileSepVisible = false;
    }
    ShellHost host;
    test::ScriptedDialogs dialogs;
};

TEST_F(ServicesWithoutFrame, StatusTextsGoToThePanels) {
    test::RecordingMainWindow w;
    SetMainStatusBarMessage(22);
    EXPECT_EQ(w.Panels[0], "Opening project.");
    EXPECT_EQ(GetMainStatusBarMessage(), "Opening project.");
    SetMainStatusBarMessage(3);
    SetMainStatusBarMessage(100);  // the text before the last one
    EXPECT_EQ(w.Panels[0], "Opening project.");
    Eng.NoOfRVar = 2;
    SetNoOfRVarStatusBarMessage(0);
    EXPECT_EQ(w.Panels[3], "Y =  2");
}

TEST_F(ServicesWithoutFrame, MenuItemsAndButtonsAreSwitchedByName) {
    test::RecordingMainWindow w({"mnuFileSave"});
    SetFileSaveStatus(0);
    EXPECT_EQ(w.Log, (std::vector<std::string>{"item mnuFileSave 0", "button 2 0"}));
    EXPECT_EQ(Eng.MCStatus.MenuStateApplied[3], 0);
    EXPECT_TRUE(dialogs.Boxes.empty());
}

// A window without the slot's item: the setter reports it under its own name and records nothing.
TEST_F(ServicesWithoutFrame, AMissingItemIsReported) {
    test::RecordingMainWindow w;
    SetQNStartedMenuStatus();
    SetFileCloseStatus(1);
    ASSERT_EQ(dialogs.Boxes.size(), 1u);
    EXPECT_NE(dialogs.Boxes[0].Text.find("SetFileCloseStatus"), std::string::npos) << dialogs.Boxes[0].Text;
    EXPECT_NE(dialogs.Boxes[0].Text.find("91"), std::string::npos);
    EXPECT_EQ(Eng.MCStatus.MenuStateApplied[2], -1);
}

TEST_F(ServicesWithoutFrame, RecentFilesAreShown) {
    test::RecordingMainWindow w;
    AddFileToFileList("/p/a.qdp");
    AddFileToFileList("/p/b.qdp");
    EXPECT_EQ(w.RecentCaptions[0], "/p/b.qdp");
    EXPECT_EQ(w.RecentCaptions[1], "/p/a.qdp");
    EXPECT_TRUE(w.RecentVisible[1]);
    EXPECT_FALSE(w.RecentVisible[2]);
    EXPECT_TRUE(w.RecentSeparator);
}

TEST_F(ServicesWithoutFrame, NewShowsTheHourglassAndExitClosesTheWindow) {
    test::RecordingMainWindow w;
    EXPECT_TRUE(FileNew());  // no project defined: nothing is asked
    EXPECT_EQ(w.Log, (std::vector<std::string>{"hourglass 1", "hourglass 0"}));
    EXPECT_EQ(Shl.mintProceedNew, -1);
    FileExit();
    EXPECT_EQ(w.Closes, 1);
}

// The save question's Cancel: New stops, the dialog is not due and the hourglass never shows.
TEST_F(ServicesWithoutFrame, CancelledNewShowsNoDialog) {
    test::RecordingMainWindow w;
    Eng.ProjStatus.ProjDefined = 1;
    dialogs.Answers = {AnswerCancel};
    EXPECT_FALSE(FileNew());
    EXPECT_EQ(Shl.mintProceedNew, 0);
    EXPECT_EQ(w.Log, (std::vector<std::string>{"hourglass 0"}));
    Eng.ProjStatus.ProjDefined = 0;
}

}  // namespace
