// "Enter Response" stores a response only as the user typed or pasted it: a
// paste that a response cell cannot take whole is refused with a beep, on the
// cell and in its editor, and a clipboard without text (a chart's picture)
// pastes nothing, so that OK stores what the cell showed before.
#include <QApplication>
#include <QClipboard>
#include <QPushButton>

#include "EnterResponseFixture.h"
#include "GuiTestSupport.h"
#include "frmDiaVertDisp.h"
#include "modClipboard.h"

using namespace quendrix;
using namespace quendrix::test;

namespace {

class EnterResponsePastes : public EnterResponseDialogFixture<frmDiaVertDisp> {
protected:
    void SetUp() override {
        EnterResponseDialogFixture::SetUp();
        InstallClipboardCommands();
        Proposed();
    }
    frmDiaVertDisp& Open() {
        EnterResponseDialogFixture::Open();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
        return *dlg;
    }
    QxFlexGrid& Grid() { return *dlg->msgVertDispRVar; }
    QxTextBox& Editor() { return *dlg->txtVertDispRVar; }
    QString Response() { return Grid().TextMatrix(2, 1); }
    // Ctrl+V on the response cell.
    void PasteOnCell() {
        GiveFocus(&Grid());
        Grid().SetCurrentCell(2, 1);
        QTest::keyClick(&Grid(), Qt::Key_V, Qt::ControlModifier);
    }
    // Ctrl+V over the whole text of the cell's open editor, then Enter.
    void PasteInEditor() {
        GiveFocus(&Grid());
        emit Grid().DblClick();
        ASSERT_TRUE(Editor().Visible());
        Editor().selectAll();
        QTest::keyClick(&Editor(), Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(&Editor(), Qt::Key_Return);
    }
};

// Full-width and Arabic-Indic digits, and Arabic or Cyrillic text: the cell
// keeps the typed 0.7, which OK then stores.
TEST_F(EnterResponsePastes, ForeignDigitsAndLettersAreRefusedWhole) {
    auto& d = Open();
    TypeCell(&Grid(), &Editor(), 2, 1, "0.7");
    int beeps = 0;
    for (const QString& p : ForeignNumberTexts()) {
        SCOPED_TRACE(p.toStdString());
        QApplication::clipboard()->setText(p);
        PasteOnCell();
        EXPECT_EQ(Response(), "0.7");
        PasteInEditor();
        EXPECT_EQ(Response(), "0.7");
        EXPECT_EQ(dialogs.Beeps, beeps += 2);
    }
    // A number the cell can take is pasted as it is.
    QApplication::clipboard()->setText("0.25");
    PasteOnCell();
    EXPECT_EQ(Response(), "0.25");
    EXPECT_EQ(dialogs.Beeps, beeps);
    d.cmdVerDispOK->click();
    ASSERT_TRUE(d.IsUnloaded());
    EXPECT_EQ(Eng.EvTrial.RVarVal[0], 0.25);
    EXPECT_EQ(Eng.MainDbaseList[3].RVarVal[0], 0.25);
    EXPECT_TRUE(Codes().empty());
}

// After Edit > Copy of a chart the clipboard holds a picture only: on a trial
// that has its response, Ctrl+V changes nothing but beeps, and OK keeps it.
TEST_F(EnterResponsePastes, PictureOnlyClipboardKeepsTheTrialsResponse) {
    Open();
    TypeCell(&Grid(), &Editor(), 2, 1, "0.7");
    dlg->cmdVerDispOK->click();
    ASSERT_TRUE(dlg->IsUnloaded());
    const TrialRec evaluated = Eng.EvTrial;
    auto& d = Open();  // Enter Response again, for the same trial
    ASSERT_EQ(Response(), "0.7");
    PutChartPictureOnClipboard();
    PasteOnCell();
    PasteInEditor();
    EXPECT_EQ(Response(), "0.7");
    EXPECT_EQ(dialogs.Beeps, 2);
    d.cmdVerDispOK->click();
    ASSERT_TRUE(d.IsUnloaded());
    EXPECT_EQ(Eng.EvTrial, evaluated);
    EXPECT_EQ(Eng.MainDbaseList[3], evaluated);
    EXPECT_TRUE(Codes().empty());
}

}  // namespace
