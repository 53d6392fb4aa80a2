// A project saved and opened again comes back with the child window that was
// active and with the menu states it was saved with, so that the next save
// stores the same bytes.  The file holds no record of the active window: its
// menu states show which kind of window was activated last.
#include <gtest/gtest.h>

#include <QFile>
#include <QMdiArea>
#include <QTemporaryDir>
#include <functional>

#include "MenuRunSupport.h"
#include "OptimizeTestSupport.h"
#include "ShellState.h"
#include "frmMain.h"
#include "modMenuControl.h"
#include "modProjectFile.h"
#include "modProjectLife.h"

using namespace quendrix;
using namespace quendrix::test;

namespace {

struct ActiveCase {
    const char* What;
    std::function<void(frmMain&)> Windows;  // what the user did with the windows before the save
    const char* Active;                     // the kind active at the save
};

class ReopenActiveWindow : public MenuRunFixture<::testing::TestWithParam<ActiveCase>> {};

TEST_P(ReopenActiveWindow, SameWindowAndMenusAndTheNextSaveStoresTheSameBytes) {
    const ActiveCase& c = GetParam();
    WorkedExampleDefinition(FirstSimClassical, 2);
    Eng.MCStatus = MCStatusRec();
    SetMCStatus(MCProjectDefined, 0);
    win.mnuOptimizeInitializeOptimization_Click();
    c.Windows(win);
    ASSERT_EQ(ChildWindowKind(win.ActiveChild()), c.Active);

    QTemporaryDir dir;
    const std::string path = (dir.path() + "/active.qdp").toStdString();
    dialogs.FileAnswers = {path};
    win.mnuFileSaveAs_Click();
    const QByteArray saved = FileBytes(QString::fromStdString(path));
    ASSERT_FALSE(saved.isEmpty());
    const MCStatusRec menus = Eng.MCStatus;
    const std::vector<bool> enabled = {win.mnuEditCut->isEnabled(), win.mnuEditCopy->isEnabled(),
                                       win.mnuEditPaste->isEnabled(), win.mnuEditInsertComment->isEnabled(),
                                       win.mnuChartCustomize->isEnabled()};

    dialogs.FileAnswers = {path};
    dialogs.Answers = {AnswerNo};  // the save question before the open
    win.mnuFileOpen_Click();
    QApplication::processEvents();
    EXPECT_EQ(ChildWindowKind(win.ActiveChild()), c.Active);
    EXPECT_EQ(Eng.MCStatus, menus);
    EXPECT_EQ((std::vector<bool>{win.mnuEditCut->isEnabled(), win.mnuEditCopy->isEnabled(),
                                 win.mnuEditPaste->isEnabled(), win.mnuEditInsertComment->isEnabled(),
                                 win.mnuChartCustomize->isEnabled()}),
              enabled);
    win.mnuFileSave_Click();
    EXPECT_TRUE(FileBytes(QString::fromStdString(path)) == saved);
    EXPECT_EQ(ShownMessageCodes(dialogs), std::vector<int32_t>{700});
}

const ActiveCase kActiveCases[] = {
    {"AfterInitialize", [](frmMain&) {}, "current trial"},
    {"Database", [](frmMain& w) { w.mnuWindowDatabase_Click(); }, "database"},
    {"Chart", [](frmMain& w) { w.mnuWindowChart_Click(); }, "chart"},
    {"CurrentTrialAfterTheDatabase",
     [](frmMain& w) {
         w.mnuWindowDatabase_Click();
         w.mnuWindowCurrentTrail_Click();
     },
     "current trial"},
    {"ChartAfterTheDatabase",
     [](frmMain& w) {
         w.mnuWindowDatabase_Click();
         w.mnuWindowChart_Click();
     },
     "chart"},
    // The database window closed behind the active one takes no menu item with it.
    {"AnotherDatabaseWindowClosed",
     [](frmMain& w) {
         w.mnuWindowDatabase_Click();
         QMdiSubWindow* first = w.ActiveChild();
         w.mnuWindowNewWindow_Click();
         first->close();
         EXPECT_TRUE(w.mnuEditInsertComment->isEnabled());
     },
     "database"},
    {"SecondDatabaseWindow",
     [](frmMain& w) {
         w.mnuWindowDatabase_Click();
         w.mnuWindowNewWindow_Click();
     },
     "database"},
};

INSTANTIATE_TEST_SUITE_P(Windows, ReopenActiveWindow, ::testing::ValuesIn(kActiveCases),
                         [](const ::testing::TestParamInfo<ActiveCase>& i) { return std::string(i.param.What); });

// The activation that a pattern of menu states shows last, after sequences
// of program events.
TEST(ActivationShownByMenus, TheLastActivationOrNone) {
    struct Case {
        const char* What;
        std::vector<std::pair<int32_t, int32_t>> Events;  // code, value
        int32_t Shown;
    };
    const Case cases[] = {
        {"a started program", {}, 0},
        {"initialized", {{MCProjectInitialized, 0}}, 0},
        {"database", {{MCProjectInitialized, 0}, {MCDbaseWinActivate, 1}}, MCDbaseWinActivate},
        {"current trial", {{MCDbaseWinActivate, 1}, {MCDbaseWinActivate, 0}, {MCCurrTrialWinActivate, 0}},
         MCCurrTrialWinActivate},
        {"chart after initialize (Insert Comment stays on)", {{MCProjectInitialized, 0}, {MCChartWinActivate, 1}},
         MCChartWinActivate},
        {"chart after the database",
         {{MCDbaseWinActivate, 1}, {MCDbaseWinActivate, 0}, {MCChartWinActivate, 1}},
         MCChartWinActivate},
        {"database after the chart",
         {{MCChartWinActivate, 1}, {MCChartWinActivate, 0}, {MCDbaseWinActivate, 1}},
         MCDbaseWinActivate},
        {"the database closed last", {{MCDbaseWinActivate, 1}, {MCDbaseWinActivate, 0}}, 0},
        {"a trial evaluated since", {{MCDbaseWinActivate, 1}, {MCTrialEvaluated, 0}, {MCNewTrialCalculated, 0}},
         MCDbaseWinActivate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        SetVariableStartValues();
        SetMCStatus(MCQNStarted, 0);
        for (const auto& [code, value] : c.Events) SetMCStatus(code, value);
        EXPECT_EQ(ActivationShownByMenus(Eng.MCStatus), c.Shown);
    }
    SetVariableStartValues();
}

}  // namespace
