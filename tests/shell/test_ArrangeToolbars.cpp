// The Arrange Windows and Toolbars dialogs on a real main window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHelpEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <vector>
#include <QPointer>

#include "EngineState.h"
#include "GuiTestSupport.h"
#include "PlatformServices.h"
#include "ShellHost.h"
#include "ShellState.h"
#include "frmDiaArrange.h"
#include "frmDiaToolbars.h"
#include "frmMain.h"
#include "modMenuControl.h"

using namespace quendrix;

namespace {

// Each test gets a main window that is loaded, shown at 1200 by 900 and exposed, with the toolbar
// shown, small buttons and tooltips on. These flags use -1 for on and 0 for off, as the OK tests
// below check.
class Dialogs : public ::testing::Test {
protected:
    // The host is installed before SetVariableStartValues, and the three toolbar flags are set
    // after it. Each test therefore starts from the same flags, whatever start values that call
    // leaves.
    void SetUp() override {
        SetEngineHost(&host);
        SetVariableStartValues();
        Shl.ToolbarVisible = -1;
        Shl.LargeButtons = 0;
        Shl.ShowTooltips = -1;
        win = new frmMain;
        win->frmMainMDIForm_Load();
        Plat.DialogParent = win;
        SetMCStatus(MCQNStarted, 0);
        win->showNormal();
        win->resize(1200, 900);
        // A fatal failure here makes googletest skip the test body, so no test runs against a
        // window that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(win));
    }
    // Child windows are closed before the main window is deleted. The flags are set back to the
    // SetUp values and the host is removed last, so the next test starts from the same state.
    void TearDown() override {
        win->mdiArea->closeAllSubWindows();
        delete win;
        Plat.DialogParent = nullptr;
        Shl.ToolbarVisible = -1;
        Shl.LargeButtons = 0;
        Shl.ShowTooltips = -1;
        SetEngineHost(nullptr);
    }
    // Tip reads the tooltip of the action at a toolbar position. Button maps that action to its
    // QToolButton on tlbMain, or returns null when the toolbar has no widget for it.
    QString Tip(int position) { return win->ToolbarButton(position)->toolTip(); }
    QToolButton* Button(int position) {
        return qobject_cast<QToolButton*>(win->tlbMain->widgetForAction(win->ToolbarButton(position)));
    }
    // Three child windows in the order they were opened.
    std::vector<QMdiSubWindow*> ThreeWindows() {
        // Each window is offset 30 px right and 20 px down from the one before and is 300 by 200.
        // The windows start overlapping and unequal, so any tiling or cascading the tests see
        // comes from the dialog.
        std::vector<QMdiSubWindow*> subs;
        for (int i = 0; i < 3; ++i) {
            QMdiSubWindow* s = win->mdiArea->addSubWindow(new QWidget);
            s->setWindowTitle(QString("Window %1").arg(i + 1));
            s->setGeometry(30 * i, 20 * i, 300, 200);
            s->show();
            subs.push_back(s);
        }
        return subs;
    }

    ShellHost host;
    test::ScriptedDialogs dialogs;
    frmMain* win = nullptr;
};

// ----------------------------------------------------------------- Toolbars

TEST_F(Dialogs, ToolbarsDialogAsLaidOut) {
    // The dialog is checked before show(). Its texts and check boxes are already set from the
    // flags once it is constructed.
    frmDiaToolbars dlg(win);
    EXPECT_EQ(dlg.windowTitle(), "Toolbars");
    EXPECT_TRUE(dlg.isModal());
    EXPECT_EQ(dlg.fraToolbars->title(), "Toolbars");
    EXPECT_EQ(dlg.chkQNToolbar->text(), "&Quendrix");
    EXPECT_EQ(dlg.fraTlbOptions->title(), "Options");
    EXPECT_EQ(dlg.chkLargeButt->text(), "&Large Buttons");
    EXPECT_EQ(dlg.chkTooltips->text(), "&Show Tooltips");
    EXPECT_EQ(dlg.cmdToolbarsOK->text(), "&OK");
    EXPECT_EQ(dlg.cmdToolbarsCancel->text(), "&Cancel");
    // The load checks the boxes whose flags are on.
    EXPECT_TRUE(dlg.chkQNToolbar->isChecked());
    EXPECT_FALSE(dlg.chkLargeButt->isChecked());
    EXPECT_TRUE(dlg.chkTooltips->isChecked());
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    // Nothing is cut off: every control lies inside the dialog.
    for (QWidget* w : std::vector<QWidget*>{dlg.chkQNToolbar, dlg.chkLargeButt, dlg.chkTooltips, dlg.cmdToolbarsOK,
                                            dlg.cmdToolbarsCancel})
        EXPECT_TRUE(dlg.rect().contains(QRect(w->mapTo(&dlg, QPoint(0, 0)), w->size()))) << w->objectName().toStdString();
    dlg.cmdToolbarsCancel->click();
}

// Opening the dialog with tooltips on gives the buttons the dialog's own texts, typos kept.
TEST_F(Dialogs, OpeningWithTooltipsOnTakesTheDialogsTexts) {
    EXPECT_EQ(Tip(8), "Cut");
    EXPECT_EQ(Tip(16), "Enter Response");
    EXPECT_EQ(Tip(21), "Chart Variable vs. Trial");
    EXPECT_EQ(Tip(25), "View Current Trail(s)");
    // Both OK and Cancel are tried. ApplyToolbarOptions first puts back the window's own tip
    // ("Enter Response" at position 16), so each pass starts from the same texts.
    for (bool ok : {true, false}) {
        win->ApplyToolbarOptions();
        ASSERT_EQ(Tip(16), "Enter Response");
        frmDiaToolbars dlg(win);
        if (ok)
            dlg.cmdToolbarsOK->click();
        else
            dlg.cmdToolbarsCancel->click();
        // These texts are indexed by toolbar entry (0 to 18) through ToolbarEntryButton, not by
        // toolbar position as Tip is.
        const char* expected[19] = {"New Project", "Open Project File", "Save Project File", "Print", "Cut", "Copy",
                                    "Paste", "Insert Comment", "Initialize Optimization", "Calculate New Trial",
                                    "Enter Respoonse", "Project Information", "Response Variables", "1D Chart",
                                    "2D Chart", "View Database", "View Current Trial(s)", "View Chart",
                                    "Quendrix Help"};
        for (int k = 0; k < 19; ++k)
            EXPECT_EQ(win->ToolbarEntryButton(k)->toolTip().toStdString(), expected[k]) << k << (ok ? " OK" : " Cancel");
    }
}

TEST_F(Dialogs, UncheckingTheToolbarHidesItAtOnceAndCancelShowsIt) {
    frmDiaToolbars dlg(win);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    // A click on the box hides the toolbar at once. Shl.ToolbarVisible stays -1, because only OK
    // stores the change.
    QTest::mouseClick(dlg.chkQNToolbar, Qt::LeftButton);
    EXPECT_FALSE(win->tlbMain->isVisible());
    EXPECT_EQ(Shl.ToolbarVisible, -1);
    dlg.cmdToolbarsCancel->click();
    EXPECT_TRUE(win->tlbMain->isVisible());
    EXPECT_FALSE(dlg.isVisible());
}

TEST_F(Dialogs, LargeButtonsThenCancelGivesBackTheSmallPictures) {
    frmDiaToolbars dlg(win);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    // Image list 1 goes with 32-pixel icons and image list 0 with 16-pixel icons. After Esc, both
    // must be back and LargeButtons must stay 0.
    QTest::mouseClick(dlg.chkLargeButt, Qt::LeftButton);
    EXPECT_EQ(win->ToolbarImageList(), 1);
    EXPECT_EQ(win->tlbMain->iconSize(), QSize(32, 32));
    QTest::keyClick(&dlg, Qt::Key_Escape);  // Esc is Cancel
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(win->ToolbarImageList(), 0);
    EXPECT_EQ(win->tlbMain->iconSize(), QSize(16, 16));
    EXPECT_EQ(Shl.LargeButtons, 0);
}

TEST_F(Dialogs, LargeButtonsWithOkAreKept) {
    frmDiaToolbars dlg(win);
    // click() works on a dialog that was never shown. OK stores LargeButtons as -1 and leaves the
    // other two flags at -1.
    dlg.chkLargeButt->click();
    dlg.cmdToolbarsOK->click();
    EXPECT_EQ(Shl.LargeButtons, -1);
    EXPECT_EQ(Shl.ToolbarVisible, -1);
    EXPECT_EQ(Shl.ShowTooltips, -1);
    EXPECT_EQ(win->tlbMain->iconSize(), QSize(32, 32));
    EXPECT_FALSE(win->ToolbarEntryButton(0)->icon().isNull());
}

// With tooltips off no tooltip appears: an empty tooltip never falls back to another text.
TEST_F(Dialogs, TooltipsOffWithOkShowNoTooltipAnywhere) {
    {
        // The dialog lives in its own block, so it is destroyed before the checks.
        frmDiaToolbars dlg(win);
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        QTest::mouseClick(dlg.chkTooltips, Qt::LeftButton);
        dlg.cmdToolbarsOK->click();
    }
    EXPECT_EQ(Shl.ShowTooltips, 0);
    // Qt shows tooltips only for an active window by default. Without activation, the missing
    // tooltip could come from inactivity rather than the empty text.
    win->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(win));
    for (int k = 0; k < frmMain::NoOfToolbarEntries; ++k) {
        const int pos = frmMain::ToolbarEntryPosition(k);
        QToolButton* b = Button(pos);
        ASSERT_TRUE(b);
        EXPECT_TRUE(win->ToolbarButton(pos)->toolTip().isEmpty()) << pos;
        EXPECT_TRUE(b->toolTip().isEmpty()) << pos;
        // Any tip left from the previous button is hidden first, so isVisible reflects only this
        // button's event.
        QToolTip::hideText();
        const QPoint at = b->rect().center();
        // This is the tooltip event Qt would deliver on hover, at the button's centre in local and
        // global coordinates. An ignored event would pass to the parents, which is what the check
        // rules out.
        QHelpEvent help(QEvent::ToolTip, at, b->mapToGlobal(at));
        QApplication::sendEvent(b, &help);
        EXPECT_FALSE(QToolTip::isVisible()) << pos;
    }
    // Opened again: the box is unchecked and nothing changes.
    frmDiaToolbars again(win);
    EXPECT_FALSE(again.chkTooltips->isChecked());
    EXPECT_TRUE(Tip(16).isEmpty());
    again.cmdToolbarsOK->click();
    EXPECT_TRUE(Tip(16).isEmpty());
    EXPECT_EQ(Shl.ShowTooltips, 0);
}

// The close box neither keeps nor reverts; the next opening starts from the flags again.
TEST_F(Dialogs, CloseBoxNeitherKeepsNorReverts) {
    {
        // close() goes through neither OK nor Cancel. The hidden toolbar and the unchanged flag
        // both remain after the dialog is gone.
        frmDiaToolbars dlg(win);
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        QTest::mouseClick(dlg.chkQNToolbar, Qt::LeftButton);
        dlg.close();
        EXPECT_FALSE(dlg.isVisible());
    }
    EXPECT_FALSE(win->tlbMain->isVisible());
    EXPECT_EQ(Shl.ToolbarVisible, -1);
    // Constructing the dialog alone shows the toolbar again, from ToolbarVisible -1, before any
    // button is pressed.
    frmDiaToolbars again(win);
    EXPECT_TRUE(again.chkQNToolbar->isChecked());
    EXPECT_TRUE(win->tlbMain->isVisible());
    again.cmdToolbarsCancel->click();
    EXPECT_TRUE(win->tlbMain->isVisible());
}

TEST_F(Dialogs, ToolbarsProceduresIgnoreOtherValues) {
    // After 1, 2 and then -1, the end state is image list 1 (large). After SwichTooltip(0) and
    // then 5, the tips are empty.
    frmDiaToolbars::SwitchButtons(1);
    frmDiaToolbars::SwitchButtons(2);
    frmDiaToolbars::SwitchButtons(-1);
    EXPECT_EQ(win->ToolbarImageList(), 1);
    frmDiaToolbars::SwichTooltip(0);
    frmDiaToolbars::SwichTooltip(5);
    EXPECT_TRUE(Tip(2).isEmpty());
    EXPECT_TRUE(win->ToolbarButton(1)->toolTip().isEmpty());  // separators have none either way
}

// View > Toolbars... shows the dialog modal.
TEST_F(Dialogs, ViewToolbarsOpensTheDialogModal) {
    bool sawModal = false;
    // The zero-delay timer is queued before the trigger. If the dialog runs modal, trigger blocks
    // in the dialog's loop, the timer fires there, sees it as the active modal widget and cancels
    // it so trigger returns. A modeless dialog would leave sawModal false.
    QTimer::singleShot(0, win, [&] {
        auto* dlg = qobject_cast<frmDiaToolbars*>(QApplication::activeModalWidget());
        sawModal = dlg != nullptr;
        if (dlg) dlg->cmdToolbarsCancel->click();
    });
    win->mnuViewToolbars->trigger();
    EXPECT_TRUE(sawModal);
}

// ----------------------------------------------------------------- Arrange Windows

TEST_F(Dialogs, ArrangeDialogAsLaidOut) {
    // ShowArrangeDialog returns the dialog already shown. It opens with Horizontal checked and
    // mode 1.
    frmDiaArrange* dlg = ShowArrangeDialog(win);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg));
    EXPECT_EQ(dlg->windowTitle(), "Arrange Windows");
    EXPECT_FALSE(dlg->isModal());
    EXPECT_EQ(dlg->fraArrange->title(), "Arrange");
    EXPECT_EQ(dlg->optArrange[0]->text(), "&Horizontal");
    EXPECT_EQ(dlg->optArrange[1]->text(), "&Vertical");
    EXPECT_EQ(dlg->optArrange[2]->text(), "C&ascade");
    EXPECT_EQ(dlg->cmdArrangeOK->text(), "&OK");
    EXPECT_EQ(dlg->cmdArrangeCancel->text(), "&Cancel");
    EXPECT_TRUE(dlg->optArrange[0]->isChecked());
    EXPECT_EQ(dlg->mlngArrangeMode, 1);
    // Centred on the main window.
    const QPoint off = dlg->frameGeometry().center() - win->frameGeometry().center();
    EXPECT_LE(std::abs(off.x()), 2);
    EXPECT_LE(std::abs(off.y()), 2);
    // Modeless: the main window's commands stay usable.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The codes are indexed by option: Horizontal 1, Vertical 2, Cascade 0. Clicking Vertical
    // first moves the mode away from its starting 1, so every click must change the value.
    const int32_t codes[3] = {1, 2, 0};
    for (int i : {1, 2, 0}) {
        QTest::mouseClick(dlg->optArrange[i], Qt::LeftButton);
        EXPECT_EQ(dlg->mlngArrangeMode, codes[i]);
    }
    dlg->cmdArrangeCancel->click();
}

TEST_F(Dialogs, OkWithNoOptionTouchedTilesHorizontally) {
    const std::vector<QMdiSubWindow*> subs = ThreeWindows();
    frmDiaArrange* dlg = ShowArrangeDialog(win);
    // The dialog may delete itself on closing. The QPointer becomes null if it does, and
    // processEvents lets a pending deletion run, so either null or hidden passes.
    QPointer<frmDiaArrange> alive(dlg);
    dlg->cmdArrangeOK->click();
    QApplication::processEvents();
    EXPECT_TRUE(!alive || !alive->isVisible());
    // The tiles must fill the viewport in opening order with no gap or overlap. In a viewport 600
    // px high, the tops are 0, 200 and 400, and each bottom+1 gives the next top, ending at 600.
    const QRect room = win->mdiArea->viewport()->rect();
    int top = 0;
    for (QMdiSubWindow* s : subs) {
        const QRect g = s->geometry();
        EXPECT_EQ(g.left(), 0);
        EXPECT_EQ(g.width(), room.width());
        EXPECT_EQ(g.top(), top);
        EXPECT_NEAR(g.height(), room.height() / 3.0, 1.0);
        top = g.bottom() + 1;
    }
    EXPECT_EQ(top, room.height());
}

TEST_F(Dialogs, VerticalPutsTheWindowsSideBySide) {
    const std::vector<QMdiSubWindow*> subs = ThreeWindows();
    // The middle window is made active first. The tiling still follows opening order, and that
    // window must stay active afterwards.
    win->mdiArea->setActiveSubWindow(subs[1]);
    frmDiaArrange* dlg = ShowArrangeDialog(win);
    QTest::mouseClick(dlg->optArrange[1], Qt::LeftButton);
    dlg->cmdArrangeOK->click();
    const QRect room = win->mdiArea->viewport()->rect();
    int left = 0;
    for (QMdiSubWindow* s : subs) {
        const QRect g = s->geometry();
        EXPECT_EQ(g.top(), 0);
        EXPECT_EQ(g.height(), room.height());
        EXPECT_EQ(g.left(), left);
        EXPECT_NEAR(g.width(), room.width() / 3.0, 1.0);
        left = g.right() + 1;
    }
    EXPECT_EQ(left, room.width());
    EXPECT_EQ(win->mdiArea->activeSubWindow(), subs[1]);  // the active window stays active
}

TEST_F(Dialogs, CascadeAndCancel) {
    const std::vector<QMdiSubWindow*> subs = ThreeWindows();
    // A maximized window shows that Cancel leaves every geometry untouched, even an unusual one,
    // and that OK's cascade un-maximizes it.
    subs[0]->showMaximized();
    std::vector<QRect> before;
    for (QMdiSubWindow* s : subs) before.push_back(s->geometry());
    frmDiaArrange* dlg = ShowArrangeDialog(win);
    QTest::mouseClick(dlg->optArrange[2], Qt::LeftButton);
    dlg->cmdArrangeCancel->click();
    for (size_t i = 0; i < subs.size(); ++i) EXPECT_EQ(subs[i]->geometry(), before[i]);

    // Cancel closed the first dialog, so a new one is opened for OK.
    dlg = ShowArrangeDialog(win);
    QTest::mouseClick(dlg->optArrange[2], Qt::LeftButton);
    dlg->cmdArrangeOK->click();
    // Cascaded: each window a step right of and below the one before, none maximized.
    for (QMdiSubWindow* s : subs) EXPECT_FALSE(s->isMaximized());
    // The positions are sorted because only the staircase is checked, not which window lands on
    // which step.
    std::vector<int> xs, ys;
    for (QMdiSubWindow* s : subs) {
        xs.push_back(s->x());
        ys.push_back(s->y());
    }
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    EXPECT_LT(xs[0], xs[1]);
    EXPECT_LT(xs[1], xs[2]);
    EXPECT_LT(ys[0], ys[1]);
    EXPECT_LT(ys[1], ys[2]);
}

TEST_F(Dialogs, WindowArrangeOpensTheDialogModeless) {
    // QAction::trigger does nothing on a disabled action, so the item is enabled first, whatever
    // menu state the fixture left.
    win->mnuWindowArrange->setEnabled(true);
    win->mnuWindowArrange->trigger();
    // The dialog deletes itself when it closes.
    QPointer<frmDiaArrange> dlg = win->findChild<frmDiaArrange*>();
    ASSERT_TRUE(dlg);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    QTest::keyClick(dlg, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(!dlg || !dlg->isVisible());
}

}  // namespace
