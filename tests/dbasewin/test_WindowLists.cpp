// Both window lists (database and current-trial windows): create, close, the
// counters and captions, the menu states, the keys and popups of the windows,
// and the re-creation of the windows after a project file is opened.
#include <gtest/gtest.h>

#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include "ChildWindowFixture.h"
#include "GuiTestSupport.h"
#include "QxFlexGrid.h"
#include "QxRichTextBox.h"
#include "mdiCurrTrial.h"
#include "mdiDbase.h"
#include "modMdiWinMisc.h"
#include "modProjectFile.h"
#include "modProjectLife.h"

using namespace quendrix;
using namespace quendrix::test;

namespace {

// One kind of child window seen through its list and its counters.
struct Kind {
    const char* Name;
    void (*Create)();
    DynList<QPointer<QWidget>>* List;
    int32_t MdiWinInfoRec::*NoOf;
    int32_t MdiWinInfoRec::*CaptionNo;
    int32_t MdiWinInfoRec::*Next;
    DynList<std::string> MdiWinInfoRec::*Captions;
    const char* CaptionWord;
};
const Kind kKinds[] = {
    {"database", &CreateDbaseWin, &Shl.DbaseWinList, &MdiWinInfoRec::NoOfDbaseWin, &MdiWinInfoRec::DbaseWinCaptionNo,
     &MdiWinInfoRec::NextDbaseWinIndex, &MdiWinInfoRec::DbaseWinCaption, "Database:"},
    {"current trial", &CreateCurrTrialWin, &Shl.CurrTrialWinList, &MdiWinInfoRec::NoOfCurrTrialWin,
     &MdiWinInfoRec::CurrTrialWinCaptionNo, &MdiWinInfoRec::NextCurrTrialWinIndex, &MdiWinInfoRec::CurrTrialWinCaption,
     "Current Trial(s):"},
};

int32_t IndexOf(QWidget* w) {
    if (auto* d = qobject_cast<mdiDbase*>(w)) return d->mlngDbaseWinIndex;
    if (auto* c = qobject_cast<mdiCurrTrial*>(w)) return c->mlngCurrTrialWinIndex;
    return -99;
}

class WindowLists : public ChildWindowFixture {
protected:
    void SetUp() override {
        ChildWindowFixture::SetUp();
        SmallProjectWithTrials();
        prevFileWindows = SetProjectFileWindows(&fileWindows);
    }
    void TearDown() override {
        SetProjectFileWindows(prevFileWindows);
        ChildWindowFixture::TearDown();
    }
    // Slot, index and caption suffix of every window of a kind.
    std::vector<std::string> Listed(const Kind& k) {
        std::vector<std::string> out;
        for (int32_t i = 0; i <= k.List->UBound(); ++i) {
            QWidget* w = (*k.List)[i].data();
            if (!w) {
                out.push_back("-");
                continue;
            }
            const std::string title = w->windowTitle().toStdString();
            out.push_back(std::to_string(IndexOf(w)) + " " + title.substr(title.find(k.CaptionWord)));
        }
        return out;
    }
    void Close(const Kind& k, int32_t slot) {
        (*k.List)[slot]->close();
        QApplication::processEvents();
    }
    ShellFileWindows fileWindows;
    ProjectFileWindows* prevFileWindows = nullptr;
};

TEST_F(WindowLists, CreateCloseMiddleCloseLast) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.Name);
        const MdiWinInfoRec& m = Eng.MdiWinInfo;
        for (int i = 0; i < 3; ++i) k.Create();
        using V = std::vector<std::string>;
        EXPECT_EQ(Listed(k), (V{std::string("0 ") + k.CaptionWord + "1", std::string("1 ") + k.CaptionWord + "2",
                                std::string("2 ") + k.CaptionWord + "3"}));
        EXPECT_EQ((m.*k.Captions)[0], std::string("project1 - ") + k.CaptionWord + "1");
        EXPECT_EQ(m.*k.NoOf, 3);
        EXPECT_EQ(m.*k.Next, 3);
        EXPECT_EQ(m.*k.CaptionNo, 3);
        // Close the middle one: the third moves to slot 1 with its caption.
        Close(k, 1);
        EXPECT_EQ(Listed(k), (V{std::string("0 ") + k.CaptionWord + "1", std::string("1 ") + k.CaptionWord + "3"}));
        EXPECT_EQ((m.*k.Captions)[1], std::string("project1 - ") + k.CaptionWord + "3");
        EXPECT_EQ(m.*k.NoOf, 2);
        EXPECT_EQ(m.*k.Next, 2);
        k.Create();
        EXPECT_EQ(Listed(k).back(), std::string("2 ") + k.CaptionWord + "4");
        // Close all, the last one last: one empty slot, counters 0, the caption number kept.
        Close(k, 2);
        Close(k, 1);
        Close(k, 0);
        EXPECT_EQ(Listed(k), (V{"-"}));
        EXPECT_EQ(m.*k.NoOf, 0);
        EXPECT_EQ(m.*k.Next, 0);
        EXPECT_EQ(m.*k.CaptionNo, 4);
    }
    EXPECT_TRUE(host.Errors.empty());
}

// New Window and Arrange are switched off only when no window of any kind is left.
TEST_F(WindowLists, AllWindowsClosedOnlyWhenNoneIsLeft) {
    CreateDbaseWin();
    CreateCurrTrialWin();
    EXPECT_TRUE(NewWindowEnabled());
    Close(kKinds[0], 0);
    EXPECT_TRUE(NewWindowEnabled());
    EXPECT_FALSE(AllMdiWinClosed());
    Close(kKinds[1], 0);
    EXPECT_TRUE(AllMdiWinClosed());
    EXPECT_FALSE(NewWindowEnabled());
    ShowCurrTrialWindow();
    EXPECT_TRUE(NewWindowEnabled());
    EXPECT_EQ(Eng.MdiWinInfo.CurrTrialWinCaptionNo, 2);
}

// Window > New Window makes a second window of the active kind.
TEST_F(WindowLists, NewWindowOfTheActiveKind) {
    CreateDbaseWin();
    CreateCurrTrialWin();
    Area().setActiveSubWindow(qobject_cast<QMdiSubWindow*>(Shl.DbaseWinList[0].data()));
    win->mnuWindowNewWindow_Click();
    EXPECT_EQ(Eng.MdiWinInfo.NoOfDbaseWin, 2);
    Area().setActiveSubWindow(qobject_cast<QMdiSubWindow*>(Shl.CurrTrialWinList[0].data()));
    win->mnuWindowNewWindow_Click();
    EXPECT_EQ(Eng.MdiWinInfo.NoOfCurrTrialWin, 2);
    // Window > Database brings the last one forward instead of opening another.
    win->mnuWindowDatabase_Click();
    EXPECT_EQ(Eng.MdiWinInfo.NoOfDbaseWin, 2);
    EXPECT_EQ(Area().activeSubWindow(), Shl.DbaseWinList[1].data());
}

// Saved with two windows of each kind, reopened with their captions and indexes.
TEST_F(WindowLists, FileReopensTheWindowsWithTheirCaptions) {
    QTemporaryDir dir;
    for (int i = 0; i < 3; ++i) {
        CreateDbaseWin();
        CreateCurrTrialWin();
    }
    Close(kKinds[0], 0);
    Close(kKinds[1], 1);
    Eng.ProjFileInfo.FilePath = dir.filePath("two.qdp").toStdString();
    SplitQNPFileNamePath();
    ASSERT_TRUE(SaveProjectFile());
    const MdiWinInfoRec saved = Eng.MdiWinInfo;
    ASSERT_TRUE(OpenProjectFile());
    QApplication::processEvents();
    EXPECT_EQ(Area().subWindowList().size(), 4);
    using V = std::vector<std::string>;
    EXPECT_EQ(Listed(kKinds[0]), (V{"0 Database:2", "1 Database:3"}));
    EXPECT_EQ(Listed(kKinds[1]), (V{"0 Current Trial(s):1", "1 Current Trial(s):3"}));
    EXPECT_EQ(Eng.MdiWinInfo, saved);
    // The next window continues the numbering; closing one removes exactly it.
    CreateDbaseWin();
    EXPECT_EQ(Listed(kKinds[0]).back(), "2 Database:4");
    Close(kKinds[0], 0);
    EXPECT_EQ(Listed(kKinds[0]), (V{"0 Database:3", "1 Database:4"}));
    EXPECT_TRUE(host.Errors.empty());
}

// A damaged count creates no more windows than there are captions, and at most 64.
TEST_F(WindowLists, DamagedCountCreatesAtMostTheCap) {
    struct Case {
        int32_t count, captions, created;
    };
    for (const Case c : {Case{5, 2, 2}, Case{100, 100, 64}, Case{-3, 1, 0}, Case{1, 1, 1}}) {
        for (const Kind& k : kKinds) {
            SCOPED_TRACE(std::string(k.Name) + " " + std::to_string(c.count));
            Area().closeAllSubWindows();
            QApplication::processEvents();
            SmallProjectWithTrials();
            MdiWinInfoRec& m = Eng.MdiWinInfo;
            m.*k.NoOf = c.count;
            m.*k.Next = c.count;
            (m.*k.Captions).ReDim(c.captions - 1);
            for (auto& s : m.*k.Captions) s = "f - x";
            if (k.List == &Shl.DbaseWinList)
                CreateDbaseWinForFileLoad();
            else
                CreateCurrTrialWinForFileLoad();
            EXPECT_EQ(Area().subWindowList().size(), c.created);
            EXPECT_EQ(m.*k.NoOf, c.created);
            EXPECT_EQ(m.*k.Next, c.created);
        }
    }
    EXPECT_TRUE(host.Errors.empty());
}

// Save As renames every window and the caption lists, through the one renaming path.
TEST_F(WindowLists, SaveAsRenamesEveryWindow) {
    CreateDbaseWin();
    CreateCurrTrialWin();
    CreateCurrTrialWin();
    Eng.ProjFileInfo.FileBaseName = "Tablets";
    UpdateMdiWindowCaptionFileName();
    EXPECT_EQ(Shl.CurrTrialWinList[1]->windowTitle(), QStringLiteral("Tablets - Current Trial(s):2"));
    EXPECT_EQ(Shl.DbaseWinList[0]->windowTitle(), QStringLiteral("Tablets - Database:1"));
    EXPECT_EQ(Eng.MdiWinInfo.CurrTrialWinCaption[1], "Tablets - Current Trial(s):2");
    EXPECT_EQ(Eng.MdiWinInfo.DbaseWinCaption[0], "Tablets - Database:1");
}

// Closing the active window activates the one that was active before it,
// whichever was opened first.
TEST_F(WindowLists, ClosingTheActiveWindowActivatesTheOneActiveBefore) {
    CreateDbaseWin();
    CreateCurrTrialWin();
    CreateDbaseWin();
    auto frame = [](const QPointer<QWidget>& w) { return qobject_cast<QMdiSubWindow*>(w.data()); };
    QMdiSubWindow* firstDbase = frame(Shl.DbaseWinList[0]);
    QMdiSubWindow* currTrial = frame(Shl.CurrTrialWinList[0]);
    QMdiSubWindow* secondDbase = frame(Shl.DbaseWinList[1]);
    Area().setActiveSubWindow(secondDbase);
    Area().setActiveSubWindow(firstDbase);
    Area().setActiveSubWindow(currTrial);
    QTest::keyClick(currTrial->widget(), Qt::Key_W, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(Area().activeSubWindow(), firstDbase);
    QTest::keyClick(firstDbase->widget(), Qt::Key_W, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(Area().activeSubWindow(), secondDbase);
}

// The windows' keys: Ctrl+W and Ctrl+F4 close, Ctrl+Shift+W does nothing,
// Ctrl+F6 and Ctrl+Tab send the window behind the others.
TEST_F(WindowLists, WindowKeys) {
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool closes;
        bool behind;
    };
    const Case cases[] = {
        {Qt::Key_W, Qt::ControlModifier, true, false},
        {Qt::Key_F4, Qt::ControlModifier, true, false},
        {Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier, false, false},
        {Qt::Key_F6, Qt::ControlModifier, false, true},
        {Qt::Key_Tab, Qt::ControlModifier, false, true},
    };
    for (const Kind& k : kKinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(k.Name) + " " + QKeySequence(c.key | c.mods).toString().toStdString());
            Area().closeAllSubWindows();
            QApplication::processEvents();
            k.Create();
            k.Create();
            auto* top = qobject_cast<QMdiSubWindow*>((*k.List)[1].data());
            Area().setActiveSubWindow(top);
            QWidget* target = top->widget();
            target->setFocus();
            QTest::keyClick(target, c.key, c.mods);
            QApplication::processEvents();
            EXPECT_EQ(Eng.MdiWinInfo.*k.NoOf, c.closes ? 1 : 2);
            if (!c.closes) {
                EXPECT_EQ(Area().activeSubWindow() != top, c.behind);
            }
        }
    }
}

// A right click on the window's grid or report shows the main window's popup; a left click nothing.
TEST_F(WindowLists, RightClickShowsThePopup) {
    CreateDbaseWin();
    CreateCurrTrialWin();
    struct Case {
        QWidget* target;
        const char* menu;
    };
    auto* dbase = qobject_cast<mdiDbase*>(Shl.DbaseWinList[0].data());
    auto* curr = qobject_cast<mdiCurrTrial*>(Shl.CurrTrialWinList[0].data());
    for (const Case c : {Case{dbase->msgDbase->viewport(), "mnuPopDbase"},
                         Case{curr->rtxCurrTrial->viewport(), "mnuPopCurrTrial"}}) {
        SCOPED_TRACE(c.menu);
        QTest::mouseClick(c.target, Qt::LeftButton, {}, QPoint(40, 40));
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        QTest::mouseClick(c.target, Qt::RightButton, {}, QPoint(40, 40));
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->objectName(), QString::fromLatin1(c.menu));
        popup->close();
    }
}

}  // namespace
