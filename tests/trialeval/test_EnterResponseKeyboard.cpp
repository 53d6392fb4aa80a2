// Enter Response by keyboard only, as a new user would: the responses typed
// on the grid that has the focus, the buttons reached by Tab and pressed
// with Space, Esc.
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QMdiArea>
#include <QPushButton>
#include <QtTest/QTest>

#include "EnterResponseFixture.h"
#include "frmDiaVertDisp.h"

using namespace quendrix;
using namespace quendrix::test;

namespace {

class EnterResponseKeyboard : public EnterResponseFixture {
protected:
    // Keys go to the widget that has the focus in the dialog, as typed.
    static void Keys(QWidget& d, const QString& text) {
        for (QChar ch : text) QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &d,
                                              ch.toLatin1());
    }
    static void Key(QWidget& d, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &d, key, mods);
    }
    // Tab until the control has the focus (it must be reachable), then Space.
    static void TabTo(QWidget& d, QWidget* control, bool press = true) {
        for (int i = 0; i < 12 && QApplication::focusWidget() != control; ++i) Key(d, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), control) << control->objectName().toStdString();
        if (press) Key(d, Qt::Key_Space);
    }
    // Saves a picture of the dialog when QX_SHOTS names a folder.
    static void Shot(QWidget& d, const char* name) {
        const QByteArray dir = qgetenv("QX_SHOTS");
        if (!dir.isEmpty()) d.grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(QLatin1String(name)));
    }
};

TEST_F(EnterResponseKeyboard, UserDefRestartAndOkByKeys) {
    Proposed(2);
    win.show();
    SetMCStatus(MCFirstReflectionDone, 0);
    const DialogEnd end = WithDialog<frmDiaVertDisp>(
        [&](frmDiaVertDisp& d) {
            d.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
            ASSERT_EQ(QApplication::focusWidget(), d.msgVertDispRVar);
            Keys(d, "0.7");
            Key(d, Qt::Key_Return);  // written; the next response is current
            Key(d, Qt::Key_Right);
            Keys(d, "0.25");
            Key(d, Qt::Key_Return);
            EXPECT_EQ(d.msgVertDispRVar->TextMatrix(2, 1), "0.7");
            EXPECT_EQ(d.msgVertDispRVar->TextMatrix(2, 2), "0.25");
            EXPECT_FALSE(d.IsUnloaded());
            Shot(d, "1-responses.png");
            TabTo(d, d.cmdVertDispUserDef);
            ASSERT_EQ(d.mblnUserDefEdit, -1);
            EXPECT_EQ(QApplication::focusWidget(), d.msgVertDispCVar);
            d.msgVertDispCVar->SetCurrentCell(2, 1);
            Keys(d, "12");
            Key(d, Qt::Key_Return);
            TabTo(d, d.chkUserDefRestart);
            EXPECT_TRUE(d.chkUserDefRestart->isChecked());
            Key(d, Qt::Key_Escape);  // Cancel is disabled in the edit: nothing
            EXPECT_FALSE(d.IsUnloaded());
            Shot(d, "2-edit.png");
            TabTo(d, d.cmdVertDispUserDef);  // Done
            EXPECT_EQ(d.mblnUserDefEdit, 0);
            EXPECT_EQ(d.msgVertDispCVar->TextMatrix(2, 1), "12");
            Shot(d, "3-done.png");
            TabTo(d, d.cmdVerDispOK);
        },
        [&] { win.mnuOptimizeEnterResponse->trigger(); });
    ASSERT_EQ(end, DialogEnd::Closed);
    EXPECT_EQ(Values(Eng.EvTrial), (std::vector<double>{12, 8}));
    EXPECT_EQ(Eng.EvTrial.RVarVal[1], 0.25);
    EXPECT_EQ(Eng.ProjStatus.UserDefRestart, 1);
    win.MdiArea()->closeAllSubWindows();
}

TEST_F(EnterResponseKeyboard, ImpossibleThenEscStoresNothing) {
    Proposed();
    win.show();
    SetMCStatus(MCFirstReflectionDone, 0);
    const DialogEnd end = WithDialog<frmDiaVertDisp>(
        [&](frmDiaVertDisp& d) {
            d.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
            TabTo(d, d.cmdVertDispImposs);
            EXPECT_EQ(d.msgVertDispRVar->TextMatrix(2, 1), "--");
            Shot(d, "4-impossible.png");
            Key(d, Qt::Key_Escape);
        },
        [&] { win.mnuOptimizeEnterResponse->trigger(); });
    EXPECT_EQ(end, DialogEnd::Closed);
    EXPECT_EQ(Eng.EvTrial.Evaluated, 0);
    EXPECT_EQ(Eng.EvTrial.Impossible, 0);
    win.MdiArea()->closeAllSubWindows();
}

}  // namespace
