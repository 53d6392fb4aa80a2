// The main window's Edit, View, Window and Help commands on real child
// windows: the clipboard from the windows and their popups, the commands
// that need a fitting active child, print Cancel, help without a help file
// and the debug form.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTimer>

#include "ChartsEntry.h"
#include "ChildWindowFixture.h"
#include "GuiTestSupport.h"
#include "HelpService.h"
#include "QxChart2D.h"
#include "QxFlexGrid.h"
#include "QxRichTextBox.h"
#include "frmTestDebug.h"
#include "mdiChart.h"
#include "mdiCurrTrial.h"
#include "mdiDbase.h"
#include "modClipboard.h"

using namespace quendrix;
using namespace quendrix::test;

namespace {

class FrameCommands : public ChildWindowFixture {
protected:
    void SetUp() override {
        ChildWindowFixture::SetUp();
        SmallProjectWithTrials();
        // Reporting an installed printer lets the print commands reach PrintDialogHook, which
        // counts each call in printDialogs and answers with a default PrintDialogAnswer, the
        // Cancel the tests expect.
        Plat.PrinterInstalledHook = [] { return true; };
        Plat.PrintDialogHook = [this](const PrintDialogRequest&) {
            ++printDialogs;
            return PrintDialogAnswer{};  // Cancel
        };
    }
    void TearDown() override {
        // Both hooks are cleared before the base teardown, so no later test meets this fixture's
        // printer or a lambda that still captures this destroyed fixture.
        Plat.PrinterInstalledHook = nullptr;
        Plat.PrintDialogHook = nullptr;
        ChildWindowFixture::TearDown();
        // The chart list is shrunk to zero after the base teardown, so the next test starts with
        // no chart entries left over.
        Shl.ChartWinList.ReDim(0);
    }
    void Activate(QWidget* child) {
        // The cast yields null for a widget that is not a subwindow; processEvents lets the
        // activation settle before the next command runs.
        Area().setActiveSubWindow(qobject_cast<QMdiSubWindow*>(child));
        QApplication::processEvents();
    }
    void Run(const char* action) {
        QAction* a = Action(action);
        ASSERT_TRUE(a) << action;
        // Each action is enabled before it is triggered, so a command runs even where the menu
        // state would have greyed it out; this is how the tests reach commands that have no
        // fitting active child.
        a->setEnabled(true);
        a->trigger();
    }
    static QString ClipText() { return QApplication::clipboard()->text(); }
    int printDialogs = 0;
    ScriptedDialogs dialogs;
};

// Without a fitting active child the commands open nothing and never fail
// on a missing window; New Window reports that no window is there.
TEST_F(FrameCommands, CommandsWithoutAFittingActiveChild) {
    // Each command runs with no child window at all, and none of them may leave a modal dialog
    // open.
    for (const char* a : {"mnufilePrint", "mnuChartCustomize", "mnuEditCut", "mnuEditCopy", "mnuEditPaste",
                          "mnuPopDbaseCopy", "mnuPopCurrTrialCopy", "mnuPopChartCopy"}) {
        Run(a);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << a;
    }
    EXPECT_EQ(printDialogs, 0);
    EXPECT_TRUE(dialogs.Boxes.empty());
    EXPECT_TRUE(host.Errors.empty()) << host.Errors.front();
    Run("mnuWindowNewWindow");
    // New Window is the one command that reports, with exactly this single error entry.
    EXPECT_EQ(host.Errors,
              std::vector<std::string>{"mnuWindowNewWindow_Click 91 Object variable or With block variable not set"});
    EXPECT_TRUE(Area().subWindowList().isEmpty());

    // A current-trial window is no chart: Customize Chart opens nothing.
    CreateCurrTrialWin();
    Activate(Shl.CurrTrialWinList[0].data());
    host.Errors.clear();
    bool modal = false;
    // The zero-delay timer fires inside any modal loop that Customize Chart starts, records it and
    // closes it, so the test cannot hang; if no modal widget exists it does nothing.
    QTimer::singleShot(0, [&] {
        if (QWidget* m = QApplication::activeModalWidget()) {
            modal = true;
            m->close();
        }
    });
    Run("mnuChartCustomize");
    // Without a modal loop the timer only fires here.
    QApplication::processEvents();
    EXPECT_FALSE(modal);
    EXPECT_TRUE(host.Errors.empty());
}

// Cancel in the print and print-setup dialogs returns without a word.
TEST_F(FrameCommands, PrintCancelIsSilent) {
    CreateDbaseWin();
    Activate(Shl.DbaseWinList[0].data());
    // The panel is given a known text so that any status message from the print commands would
    // show as a change.
    win->SetStatusPanelText(1, "Before.");
    Run("mnufilePrint");
    EXPECT_EQ(printDialogs, 1);
    Run("mnuFilePrintSetup");
    // Print and Print Setup both go through the same hook, so the count rises by one each.
    EXPECT_EQ(printDialogs, 2);
    EXPECT_TRUE(dialogs.Boxes.empty());
    EXPECT_TRUE(host.Errors.empty());
    EXPECT_EQ(win->StatusPanelText(1), "Before.");
}

TEST_F(FrameCommands, HelpWithoutAHelpFileSaysSo) {
    QTemporaryDir dir;
    // The path lies in a fresh empty temporary directory, so no help file exists there.
    Eng.HelpFilePath = QDir(dir.path()).filePath("quendrix.hlp").toStdString();
    Run("mnuHelpQuendrixHelp");
    win->tlbMain_ButtonClick(28);
    Run("mnuHelpUsingHelp");
    // Help, toolbar button 28 and Using Help each show one box, three in all.
    ASSERT_EQ(dialogs.Boxes.size(), 3u);
    const std::string missing = "The help file \"" + Eng.HelpFilePath + "\" could not be opened.";
    for (const MessageBoxRequest& b : dialogs.Boxes) {
        EXPECT_EQ(b.Text, missing);
        EXPECT_EQ(b.Title, "Quendrix 98");
    }
    EXPECT_TRUE(host.Errors.empty());
}

TEST_F(FrameCommands, UsingHelpTellsHowTheFileIsShown) {
    QTemporaryDir dir;
    Eng.HelpFilePath = QDir(dir.path()).filePath("quendrix.hlp").toStdString();
    QFile f(QString::fromStdString(Eng.HelpFilePath));
    // An empty file is written so that the help path exists and Using Help shows its explanation
    // rather than the missing-file message.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    Run("mnuHelpUsingHelp");
    ASSERT_EQ(dialogs.Boxes.size(), 1u);
    EXPECT_EQ(dialogs.Boxes[0].Text, UsingHelpText(Eng.HelpFilePath));
}

TEST_F(FrameCommands, DebugOpensAnEmptyModelessForm) {
    Run("mnuHelpDebug");
    auto* form = win->findChild<frmTestDebug*>();
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->isWindow());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(form->findChildren<QWidget*>().isEmpty());
    form->close();
    QApplication::processEvents();
    // Once closed, the form no longer appears among the main window's children.
    EXPECT_EQ(win->findChild<frmTestDebug*>(), nullptr);
}

// Edit > Copy and the popups' Copy items copy from the window the user works in.
TEST_F(FrameCommands, CopyFromEachKindOfChildWindow) {
    win->activateWindow();
    // The main window is made active first so that the setFocus calls below take effect.
    ASSERT_TRUE(QTest::qWaitForWindowActive(win));

    CreateDbaseWin();
    auto* dbase = qobject_cast<mdiDbase*>(Shl.DbaseWinList[0].data());
    Activate(dbase);
    QxFlexGrid& g = *dbase->msgDbase;
    g.setFocus();
    g.SetCurrentCell(g.FixedRows(), 0);
    // With the current cell at the first data row, column 0, the selection spans two rows and
    // columns 0 to 1, so the clip must hold a tab and a line end.
    g.SetRowSel(g.FixedRows() + 1);
    g.SetColSel(1);
    const QString expected = g.Clip(ClipboardLineEnd());
    ASSERT_TRUE(expected.contains('\t') && expected.contains(ClipboardLineEnd()));
    Run("mnuEditCopy");
    EXPECT_EQ(ClipText(), expected);
    // The clipboard is cleared between commands so each check sees that command's own copy.
    QApplication::clipboard()->clear();
    Run("mnuPopDbaseCopy");
    EXPECT_EQ(ClipText(), expected);
    QApplication::clipboard()->clear();
    win->tlbMain_ButtonClick(9);  // the Copy button
    EXPECT_EQ(ClipText(), expected);

    CreateCurrTrialWin();
    auto* curr = qobject_cast<mdiCurrTrial*>(Shl.CurrTrialWinList[0].data());
    Activate(curr);
    QxRichTextBox& rtx = *curr->rtxCurrTrial;
    rtx.setFocus();
    QTextCursor cur = rtx.textCursor();
    cur.setPosition(0);
    // The anchor stays at 0 while the position moves to 8, selecting the first eight characters.
    cur.setPosition(8, QTextCursor::KeepAnchor);
    rtx.setTextCursor(cur);
    Run("mnuPopCurrTrialCopy");
    EXPECT_EQ(ClipText(), rtx.toPlainText().left(8));

    CreateChart(0, {Eng.NoOfCVar + Eng.NoOfRVar});
    auto* chart = qobject_cast<mdiChart*>(Shl.ChartWinList[0].data());
    Activate(chart);
    chart->cha2DChart->setFocus();
    Run("mnuPopChartCopy");
    // A chart copies as an image, so only its presence is checked.
    EXPECT_FALSE(QApplication::clipboard()->image().isNull());
    EXPECT_TRUE(host.Errors.empty());
}

}  // namespace
