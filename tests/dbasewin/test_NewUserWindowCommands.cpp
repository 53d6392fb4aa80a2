// A new user's session with the window commands: a project with a database,
// a current-trial and a chart window; database cells copied out to another
// program and text from another program pasted into Edit Database (through
// xclip, on the real X clipboard); every popup menu; the windows arranged
// side by side; large buttons tried and cancelled; Ctrl+W; Help without a
// help file.
#include <gtest/gtest.h>

// (before Qt, whose "slots" keyword these engine helpers use as a name)
#include "EditDbaseProject.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "ChartsEntry.h"
#include "DbaseDialogTestSupport.h"
#include "GuiTestSupport.h"
#include "OptimizeTestSupport.h"
#include "QxChart2D.h"
#include "QxRichTextBox.h"
#include "frmDiaArrange.h"
#include "frmDiaToolbars.h"
#include "frmEditDatabase.h"
#include "modClipboard.h"
#include "modFlexGridMisc.h"
#include "QxTextBox.h"
#include "mdiChart.h"
#include "mdiCurrTrial.h"

using namespace quendrix;
using namespace quendrix::test;

namespace {

// Another program's view of the clipboard.
QByteArray OtherProgramReads(const QStringList& extra = {}) {
    QProcess p;
    p.start("xclip", QStringList{"-selection", "clipboard", "-o"} + extra);
    // The program must go on answering the other one while it waits.
    EXPECT_TRUE(QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, 5000));
    return p.readAllStandardOutput();
}

void OtherProgramWrites(const QByteArray& text) {
    QProcess p;
    p.start("xclip", {"-selection", "clipboard", "-i"});
    p.write(text);
    p.closeWriteChannel();
    EXPECT_TRUE(QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([] { return !QApplication::clipboard()->ownsClipboard(); }, 5000));
}

void SaveShot(QWidget* w, const QString& name) {
    const QString dir = qEnvironmentVariable("QX_SHOT_DIR");
    if (!dir.isEmpty()) w->grab().save(QDir(dir).filePath(name + ".png"));
}

class NewUser : public ChildWindowFixture {
protected:
    void SetUp() override {
        ChildWindowFixture::SetUp();
        Shl.ToolbarVisible = -1;
        Shl.LargeButtons = 0;
        Shl.ShowTooltips = -1;
    }
    void TearDown() override {
        ChildWindowFixture::TearDown();
        Shl.ChartWinList.ReDim(0);
    }
    // A menu item as the user chooses it: only while it is enabled.
    void Choose(const char* name) {
        QAction* a = Action(name);
        ASSERT_TRUE(a) << name;
        ASSERT_TRUE(a->isEnabled()) << name;
        a->trigger();
        QApplication::processEvents();
    }
    // Right click on `target`, then the item with access key `key` of the popup.
    void PopupItem(QWidget* target, char key, const char* menu) {
        QTest::mouseClick(target, Qt::RightButton, {}, QPoint(30, 30));
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr) << menu;
        ASSERT_EQ(popup->objectName(), QString::fromLatin1(menu));
        QTest::keyClick(popup, key);
        QApplication::processEvents();
    }
    QMdiSubWindow* Active() { return Area().activeSubWindow(); }
    ScriptedDialogs dialogs;
};

TEST_F(NewUser, WindowsClipboardArrangeToolbarsAndHelp) {
    if (QStandardPaths::findExecutable("xclip").isEmpty()) GTEST_SKIP() << "xclip is not installed";
    WorkedExampleAfterFirstMove(70);
    SetMCStatus(MCProjectInitialized, 0);
    SetMCStatus(MCFirstReflectionDone, 0);
    SetMCStatus(MCTrialEvaluated, 0);
    win->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(win));

    // The three windows from the Window menu.
    Choose("mnuWindowDatabase");
    Choose("mnuWindowCurrentTrail");
    Choose("mnuWindowChart");
    ASSERT_EQ(Area().subWindowList().size(), 3);
    auto* dbase = &DbaseWinAt(0);
    auto* curr = qobject_cast<mdiCurrTrial*>(Shl.CurrTrialWinList[0].data());
    auto* chart = qobject_cast<mdiChart*>(Shl.ChartWinList[0].data());
    ASSERT_TRUE(dbase && curr && chart);

    // Database cells out to another program: a click, Shift+arrows, Ctrl+C.
    Area().setActiveSubWindow(dbase);
    QxFlexGrid& g = *dbase->msgDbase;
    g.SetCurrentCell(g.FixedRows(), 1);
    const QPoint cellAt = g.viewport()->mapFrom(&g, g.CellRect().center());
    g.SetCurrentCell(g.FixedRows() + 1, 2);
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, cellAt);
    ASSERT_EQ(QApplication::focusWidget(), &g);
    ASSERT_EQ(g.Row(), g.FixedRows());
    ASSERT_EQ(g.Col(), 1);
    QTest::keyClick(&g, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&g, Qt::Key_Down, Qt::ShiftModifier);
    const QString cells = g.Clip(ClipboardLineEnd());
    const QString dbaseCellBefore = g.TextMatrix(g.FixedRows(), 1);
    ASSERT_EQ(cells.count('\t'), 2);
    ASSERT_EQ(cells.count(ClipboardLineEnd()), 1);
    QTest::keyClick(&g, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QString::fromUtf8(OtherProgramReads()), cells);

    // Text from another program (its line ends with LF) into Edit Database.
    OtherProgramWrites("72.5\n");
    std::string pasted, yellowAfterCut, clipAfterCut = "-";
    auto user = [&](frmEditDatabase& d) {
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &d; }));
        QxFlexGrid& eg = *d.msgEditDbase;
        eg.setFocus();
        eg.SetCurrentCell(2, 1);
        QTest::keyClick(&eg, Qt::Key_V, Qt::ControlModifier);
        FlexGridLeaveCell(eg, *d.txtEditDbase);
        pasted = eg.TextMatrix(2, 1).toStdString();
        // Cut on a read-only (light yellow) cell: the cells stay, the clipboard empties.
        eg.setFocus();
        eg.SetCurrentCell(2, 4);
        const QString before = eg.TextMatrix(2, 4);
        QTest::keyClick(&eg, Qt::Key_X, Qt::ControlModifier);
        yellowAfterCut = eg.TextMatrix(2, 4) == before ? "kept" : "changed";
        clipAfterCut = OtherProgramReads().toStdString();
        SaveShot(&d, "newuser-editdatabase");
        d.cmdEditDbaseCancel->click();
    };
    ASSERT_EQ(WithDialog<frmEditDatabase>(user, [&] { Choose("mnuEditEditDatabase"); }), DialogEnd::Closed);
    EXPECT_EQ(pasted, "72.5");
    EXPECT_EQ(g.TextMatrix(g.FixedRows(), 1), dbaseCellBefore);  // the paste went to the dialog only
    EXPECT_EQ(yellowAfterCut, "kept");
    EXPECT_EQ(clipAfterCut, "");
    win->activateWindow();  // (a window manager gives the main window the focus back)
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == win; }));

    // Every popup: Copy, and the items that bring the other windows forward.
    Area().setActiveSubWindow(dbase);
    g.SetCurrentCell(g.FixedRows(), 0);
    PopupItem(g.viewport(), 'c', "mnuPopDbase");
    EXPECT_EQ(QString::fromUtf8(OtherProgramReads()), g.Clip(ClipboardLineEnd()));
    PopupItem(g.viewport(), 'u', "mnuPopDbase");
    EXPECT_EQ(Active(), curr);
    Area().setActiveSubWindow(dbase);
    PopupItem(g.viewport(), 'h', "mnuPopDbase");
    EXPECT_EQ(Active(), chart);

    Area().setActiveSubWindow(curr);
    QxRichTextBox& rtx = *curr->rtxCurrTrial;
    // Part of the report selected with the mouse (Ctrl+A is Window > Current Trial).
    QTest::mousePress(rtx.viewport(), Qt::LeftButton, {}, QPoint(4, 4));
    QTest::mouseMove(rtx.viewport(), QPoint(200, 60));
    QTest::mouseRelease(rtx.viewport(), Qt::LeftButton, {}, QPoint(200, 60));
    ASSERT_EQ(QApplication::focusWidget(), &rtx);
    const QString report = rtx.textCursor().selectedText().replace(QChar::ParagraphSeparator, '\n');
    ASSERT_FALSE(report.isEmpty());
    PopupItem(rtx.viewport(), 'c', "mnuPopCurrTrial");
    EXPECT_EQ(QString::fromUtf8(OtherProgramReads()), report);
    PopupItem(rtx.viewport(), 'd', "mnuPopCurrTrial");
    EXPECT_EQ(Active(), dbase);
    Area().setActiveSubWindow(curr);
    PopupItem(rtx.viewport(), 'h', "mnuPopCurrTrial");
    EXPECT_EQ(Active(), chart);

    QxChart2D& c = *chart->cha2DChart;
    PopupItem(c.viewport(), 'c', "mnuPopChart");
    EXPECT_TRUE(OtherProgramReads({"-t", "TARGETS"}).contains("image/png"));
    EXPECT_FALSE(OtherProgramReads({"-t", "image/png"}).isEmpty());
    PopupItem(c.viewport(), 'd', "mnuPopChart");
    EXPECT_EQ(Active(), dbase);
    Area().setActiveSubWindow(chart);
    PopupItem(c.viewport(), 'u', "mnuPopChart");
    EXPECT_EQ(Active(), curr);
    Area().setActiveSubWindow(chart);
    bool editorShown = false;
    QTimer::singleShot(0, [&] {
        if (QWidget* m = QApplication::activeModalWidget()) {
            editorShown = true;
            m->close();
        }
    });
    PopupItem(c.viewport(), 's', "mnuPopChart");
    EXPECT_TRUE(editorShown);

    // Window > Arrange..., Vertical, OK: side by side at full height.
    Choose("mnuWindowArrange");
    auto* arrange = win->findChild<frmDiaArrange*>();
    ASSERT_TRUE(arrange);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == arrange; }));
    SaveShot(arrange, "newuser-arrange");
    QTest::keyClick(arrange, Qt::Key_V, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return arrange->optArrange[1]->isChecked(); }));
    arrange->cmdArrangeOK->click();
    QApplication::processEvents();
    const QRect room = Area().viewport()->rect();
    int left = 0;
    for (QMdiSubWindow* s : Area().subWindowList(QMdiArea::CreationOrder)) {
        EXPECT_EQ(s->geometry().top(), 0);
        EXPECT_EQ(s->geometry().height(), room.height());
        EXPECT_EQ(s->geometry().left(), left);
        left = s->geometry().right() + 1;
    }
    EXPECT_EQ(left, room.width());
    SaveShot(win, "newuser-vertical");

    // View > Toolbars...: Large Buttons, then Cancel: the small pictures are back.
    QSize whileLarge;
    QTimer::singleShot(0, [&] {
        auto* t = qobject_cast<frmDiaToolbars*>(QApplication::activeModalWidget());
        if (!t) return;
        SaveShot(t, "newuser-toolbars");
        QTest::mouseClick(t->chkLargeButt, Qt::LeftButton);
        whileLarge = win->tlbMain->iconSize();
        SaveShot(win, "newuser-largebuttons");
        t->cmdToolbarsCancel->click();
    });
    Choose("mnuViewToolbars");
    EXPECT_EQ(whileLarge, QSize(32, 32));
    EXPECT_EQ(win->tlbMain->iconSize(), QSize(16, 16));
    EXPECT_EQ(Shl.LargeButtons, 0);

    // Ctrl+W closes the window in front.
    Area().setActiveSubWindow(dbase);
    g.setFocus();
    QTest::keyClick(&g, Qt::Key_W, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(Area().subWindowList().size(), 2);
    EXPECT_EQ(Eng.MdiWinInfo.NoOfDbaseWin, 0);

    // Help without a help file: F1 says so.
    QTemporaryDir dir;
    Eng.HelpFilePath = QDir(dir.path()).filePath("quendrix.hlp").toStdString();
    win->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(win));
    QTest::keyClick(win, Qt::Key_F1);
    ASSERT_EQ(dialogs.Boxes.size(), 1u);
    EXPECT_EQ(dialogs.Boxes[0].Text, "The help file \"" + Eng.HelpFilePath + "\" could not be opened.");
    EXPECT_TRUE(host.Errors.empty()) << host.Errors.front();
}

}  // namespace

