// The worked example end to end through the main window's menus and the real
// dialogs: two control variables, one response maximized from 0 to 1 with
// shape 1 and influence 1 (membership = response), a User Defined first
// simplex (10, 10), (12, 10), (11, 12) answered 0.8, 0.6, 0.4; Calculate New
// Trial proposes R = (11, 8) as trial 4.
#include <gtest/gtest.h>

#include <QAction>
#include <QMdiArea>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest/QTest>

#include "OptimizeTestSupport.h"
#include "QxFlexGrid.h"
#include "QxTextBox.h"
#include "ShellState.h"
#include "frmDiaFirstVert.h"
#include "frmFirstSim.h"
#include "frmMain.h"
#include "mdiDbase.h"
#include "modMenuControl.h"

using namespace quendrix;
using namespace quendrix::test;

namespace {

// The whole first cycle of the worked example runs through the menus: the typed simplex, its
// responses, then one Calculate New Trial. The expected move is the reflection of the worst vertex
// (11, 12) through the centre of the other two, ((10+12)/2, (10+10)/2) = (11, 10), which gives
// 2·(11, 10) − (11, 12) = (11, 8).
TEST(OptimizeWorkedExample, FirstSimplexTypedAnsweredAndTheFirstMove) {
    CommandRecordingHost host;
    SetEngineHost(&host);
    ScriptedDialogs dialogs;
    frmMain win;
    win.show();
    WorkedExampleDefinition(FirstSimUserDef, 0);
    Eng.MCStatus = MCStatusRec();
    SetMCStatus(MCProjectDefined, 0);
    SetMainStatusBarMessage(5);

    ASSERT_TRUE(win.mnuOptimizeInitializeOptimization->isEnabled());
    // The first lambda acts on the dialog that the second lambda's menu trigger opens, and the
    // result tells how that dialog ended.
    const DialogEnd typed = WithDialog<frmFirstSim>(
        [](frmFirstSim& d) {
            const char* cells[3][2] = {{"10", "10"}, {"12", "10"}, {"11", "12"}};
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 2; ++j) TypeCell(d.msgFirstSim, d.txtFirstSim, 2 + i, 1 + j, cells[i][j]);
            QTest::mouseClick(d.cmdFirstSimOK, Qt::LeftButton);
        },
        [&] { win.mnuOptimizeInitializeOptimization->trigger(); });
    ASSERT_EQ(typed, DialogEnd::Closed);
    EXPECT_EQ(GetMainStatusBarMessage(), "Please, enter response for the first simplex trials.");
    EXPECT_EQ(Eng.ProjStatus.FirstSimInitialized, 1);

    ASSERT_TRUE(win.mnuOptimizeEnterResponse->isEnabled());
    const DialogEnd answered = WithDialog<frmDiaFirstVert>(
        [](frmDiaFirstVert& d) {
            // The Enter Response dialog is expected to open on its second tab, the one that holds
            // the response grid.
            EXPECT_EQ(d.sstbFirstVert->currentIndex(), 1);
            const char* responses[3] = {"0.8", "0.6", "0.4"};
            for (int i = 0; i < 3; ++i) TypeCell(d.msgFirstVertRVar, d.txtFirstVertRVar, 2 + i, 1, responses[i]);
            QTest::mouseClick(d.cmdFirstVertOK, Qt::LeftButton);
        },
        [&] { win.mnuOptimizeEnterResponse->trigger(); });
    ASSERT_EQ(answered, DialogEnd::Closed);
    EXPECT_EQ(GetMainStatusBarMessage(), "Please, calculate the next trial.");
    // No message box was shown, so all three responses were accepted.
    EXPECT_TRUE(ShownMessageCodes(dialogs).empty());

    ASSERT_TRUE(win.mnuOptimizeCalculateNewTrial->isEnabled());
    // The codes are cleared so that only those sent by Calculate New Trial are compared below.
    host.MCCodes.clear();
    win.mnuOptimizeCalculateNewTrial->trigger();
    EXPECT_EQ(Values(Eng.EvTrial), (std::vector<double>{11, 8}));
    EXPECT_EQ(Eng.EvTrial.TrialNo.Trimmed(), "4");
    EXPECT_EQ(Eng.EvTrial.TrialType, TrialTypeR);
    EXPECT_EQ(host.MCCodes, (std::vector<int32_t>{MCFirstReflectionDone}));
    EXPECT_EQ(GetMainStatusBarMessage(), "Please, enter response for the current trial.");
    // The store's new row, which every database window shows.
    ASSERT_EQ(Eng.MainDbaseList.Count(), 4);
    EXPECT_EQ(Values(Eng.MainDbaseList[3]), (std::vector<double>{11, 8}));
    EXPECT_EQ(Eng.MainDbaseList[3].TrialNo.Trimmed(), "4");
    // The first database window is cast to its real type, and the cast yields null when the entry
    // is not such a window.
    auto* dbase = qobject_cast<mdiDbase*>(Shl.DbaseWinList[0].data());
    ASSERT_NE(dbase, nullptr);
    const QxFlexGrid& g = *dbase->msgDbase;
    // Four trial rows sit below the fixed header rows, one for each of the three vertices and one
    // for the new trial.
    ASSERT_EQ(g.Rows(), g.FixedRows() + 4);
    EXPECT_EQ(g.TextMatrix(g.FixedRows() + 3, 0).trimmed(), "4");
    EXPECT_EQ(g.TextMatrix(g.FixedRows() + 3, 1), "11");
    EXPECT_EQ(g.TextMatrix(g.FixedRows() + 3, 2), "8");
    // Column 3 shows the response, so the row of trial 1 shows the 0.8 typed for it.
    EXPECT_EQ(g.TextMatrix(g.FixedRows() + 0, 3), "0.8");
    // The first simplex as sorted: (10, 10) 0.8, (12, 10) 0.6, (11, 12) 0.4.
    EXPECT_EQ(Values(Eng.CurrSimList[0]), (std::vector<double>{10, 10}));
    EXPECT_EQ(Values(Eng.CurrSimList[2]), (std::vector<double>{11, 12}));
    // While a proposed trial waits for its response, only Enter Response is offered.
    EXPECT_FALSE(win.mnuOptimizeCalculateNewTrial->isEnabled());
    EXPECT_TRUE(win.mnuOptimizeEnterResponse->isEnabled());

    // The child windows are closed and the pending events are run, so that no window of this test
    // outlives it; then the engine state is reset.
    win.MdiArea()->closeAllSubWindows();
    QApplication::processEvents();
    SetVariableStartValues();
    SetEngineHost(nullptr);
}

}  // namespace
