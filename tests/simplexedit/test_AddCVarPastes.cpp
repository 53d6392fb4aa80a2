// Add Control Variable refuses a value that is no number in a row outside
// the new simplex, as every other grid does: a paste that the key filter
// could not type is refused where it is pasted (a beep), and a text that
// still is no number ("--1") gives message 13 at OK with its cell current,
// instead of the trial silently getting no value.
#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QtTest/QTest>

#include "GuiTestSupport.h"
#include "QxTextBox.h"
#include "SimplexEditFixture.h"
#include "frmAddCVar.h"
#include "modClipboard.h"

using namespace quendrix;
using namespace quendrix::test;

namespace {

class AddCVarPastes : public SimplexEditFixture {
protected:
    void SetUp() override {
        SimplexEditFixture::SetUp();
        InstallClipboardCommands();
        RunningExample();
        SequenceStarted();
        before = Eng.MainDbaseList;
        // Name, decimals and mixture given; values in the starred rows of the new column.
        dlg = std::make_unique<frmAddCVar>(&win);
        dlg->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
        dlg->txtAddCVarName->setText("Temp");
        dlg->txtAddCVarDecimal->setText("1");
        QxFlexGrid& g = *dlg->msgAddCVar;
        for (int32_t r = 2, k = 0; r < g.Rows(); ++r)
            if (g.TextMatrix(r, 0).startsWith("* ")) g.SetTextMatrix(r, kNewCol, QString::number(10 + 8 * k++));
    }
    void TearDown() override {
        dlg.reset();
        SimplexEditFixture::TearDown();
    }
    // The first row that is not part of the extended simplex.
    int32_t PlainRow() const {
        const QxFlexGrid& g = *dlg->msgAddCVar;
        for (int32_t r = 2; r < g.Rows(); ++r)
            if (!g.TextMatrix(r, 0).startsWith("* ")) return r;
        return -1;
    }
    static constexpr int32_t kNewCol = 3;
    DynList<TrialRec> before;
    std::unique_ptr<frmAddCVar> dlg;
};

TEST_F(AddCVarPastes, TextsThatAreNoNumberOutsideTheSimplex) {
    const struct {
        const char* Text;
        bool RefusedAtPaste;
    } cases[] = {{"inf", true}, {"nan", true}, {"1e", true}, {"--1", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        TearDown();
        SetUp();
        QxFlexGrid& g = *dlg->msgAddCVar;
        const int32_t row = PlainRow();
        ASSERT_GE(row, 2);
        // Ctrl+V on the cell of the new variable.
        QApplication::clipboard()->setText(QString::fromLatin1(c.Text));
        GiveFocus(&g);
        g.SetCurrentCell(row, kNewCol);
        QTest::keyClick(&g, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(dialogs.Beeps, c.RefusedAtPaste ? 1 : 0);
        EXPECT_EQ(g.TextMatrix(row, kNewCol), c.RefusedAtPaste ? "" : c.Text);
        // The text in the cell however it came there: OK refuses it.
        g.SetTextMatrix(row, kNewCol, QString::fromLatin1(c.Text));
        g.SetCurrentCell(2, kNewCol);
        dlg->cmdAddCVarOK->click();
        EXPECT_EQ(ShownMessageCodes(dialogs), std::vector<int32_t>{13});
        EXPECT_FALSE(dlg->IsUnloaded());
        EXPECT_EQ(std::make_pair(g.Row(), g.Col()), std::make_pair(row, kNewCol));
        EXPECT_EQ(Eng.NoOfCVar, 2);
        EXPECT_EQ(Eng.MainDbaseList, before);
        // "--" or nothing there: the trial has no value, as before.
        g.SetTextMatrix(row, kNewCol, QStringLiteral("--"));
        dlg->cmdAddCVarOK->click();
        EXPECT_TRUE(dlg->IsUnloaded());
        EXPECT_EQ(Eng.MainDbaseList[row - 2].CVarStatus[2], -1);
        dialogs.Boxes.clear();
        dialogs.Beeps = 0;
    }
}

}  // namespace
