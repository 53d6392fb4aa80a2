// "Edit Database" keeps what the user measured: a paste that a response cell
// cannot take whole, or a clipboard without text, leaves the cell as it was;
// a response cell emptied by the user is refused at OK in every row (message
// 201, the cell made current), and "--" is how a trial is marked impossible.
#include <gtest/gtest.h>

// (before Qt, whose "slots" keyword these engine helpers use as a name)
#include "EditDbaseProject.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "DbaseDialogTestSupport.h"
#include "GuiTestSupport.h"
#include "QxTextBox.h"
#include "frmEditDatabase.h"
#include "modClipboard.h"
#include "modFlexGridMisc.h"

using namespace quendrix;
using namespace quendrix::test;

namespace {

// Grid of the worked example: rows 2 to 4 the first simplex (the vertices),
// row 5 trial 4 with its response 70; column 3 the response y.
constexpr int kResponseCol = 3;
constexpr int kVertexRow = 3;
constexpr int kPlainRow = 5;

class EditDatabasePastes : public ChildWindowFixture {
protected:
    void SetUp() override {
        ChildWindowFixture::SetUp();
        InstallClipboardCommands();
        WorkedExampleAfterFirstMove(70);
        before = Eng.MainDbaseList;
        dlg = std::make_unique<frmEditDatabase>(win);
        dlg->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    }
    void TearDown() override {
        dlg.reset();
        ChildWindowFixture::TearDown();
    }
    QxFlexGrid& Grid() { return *dlg->msgEditDbase; }
    QxTextBox& Editor() { return *dlg->txtEditDbase; }
    // The grid focused on cell (r, c), as a click leaves it.
    void OnCell(int r, int c) {
        GiveFocus(&Grid());
        Grid().SetCurrentCell(r, c);
    }
    // Ctrl+V on the cell.
    void PasteOnCell(int r, int c) {
        OnCell(r, c);
        QTest::keyClick(&Grid(), Qt::Key_V, Qt::ControlModifier);
    }
    // Ctrl+V over the whole text of the cell's open editor, then Enter.
    void PasteInEditor(int r, int c) {
        OnCell(r, c);
        emit Grid().DblClick();
        ASSERT_TRUE(Editor().Visible());
        Editor().selectAll();
        QTest::keyClick(&Editor(), Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(&Editor(), Qt::Key_Return);
    }
    std::string Cell(int r, int c) { return Grid().TextMatrix(r, c).toStdString(); }
    std::pair<int, int> CurrentCell() { return {Grid().Row(), Grid().Col()}; }

    ScriptedDialogs dialogs;
    DynList<TrialRec> before;
    std::unique_ptr<frmEditDatabase> dlg;
};

// Texts a response cell cannot take whole: the paste is refused with a beep,
// on the cell and in its editor alike, and OK stores the trials unchanged.
TEST_F(EditDatabasePastes, ForeignDigitsAndLettersLeaveTheResponseCell) {
    int beeps = 0;
    for (const QString& p : ForeignNumberTexts()) {
        SCOPED_TRACE(p.toStdString());
        QApplication::clipboard()->setText(p);
        PasteOnCell(kPlainRow, kResponseCol);
        EXPECT_EQ(Cell(kPlainRow, kResponseCol), "70");
        PasteInEditor(kVertexRow, kResponseCol);
        EXPECT_EQ(Cell(kVertexRow, kResponseCol), "60");
        EXPECT_EQ(dialogs.Beeps, beeps += 2);
    }
    dlg->cmdEditDbaseOK->click();
    EXPECT_TRUE(dlg->IsUnloaded());
    EXPECT_EQ(Eng.MainDbaseList, before);
    EXPECT_TRUE(dialogs.Boxes.empty());
}

// Edit > Copy of a chart leaves a picture only: Ctrl+V changes nothing but
// beeps, and OK keeps every trial's responses.
TEST_F(EditDatabasePastes, PictureOnlyClipboardKeepsTheResponses) {
    PutChartPictureOnClipboard();
    PasteOnCell(kPlainRow, kResponseCol);
    PasteInEditor(kVertexRow, kResponseCol);
    EXPECT_EQ(Cell(kPlainRow, kResponseCol), "70");
    EXPECT_EQ(Cell(kVertexRow, kResponseCol), "60");
    EXPECT_EQ(dialogs.Beeps, 2);
    dlg->cmdEditDbaseOK->click();
    EXPECT_TRUE(dlg->IsUnloaded());
    EXPECT_EQ(Eng.MainDbaseList, before);
    EXPECT_EQ(Eng.MainDbaseList[3].Impossible, 0);
    EXPECT_EQ(Eng.MainDbaseList[3].RVarVal[0], 70.0);
    EXPECT_TRUE(dialogs.Boxes.empty());
}

// A response cell emptied by the user, in a row of the simplex or any other:
// OK shows message 201 with that cell current and stores nothing; "--" in
// the cell then makes the trial impossible.
TEST_F(EditDatabasePastes, EmptiedResponseIsRefusedAndNoValueMarksImpossible) {
    const std::pair<const char*, std::function<void(int)>> ways[] = {
        {"Ctrl+X on the cell",
         [this](int r) {
             OnCell(r, kResponseCol);
             QTest::keyClick(&Grid(), Qt::Key_X, Qt::ControlModifier);
         }},
        {"Delete in the editor",
         [this](int r) {
             OnCell(r, kResponseCol);
             emit Grid().DblClick();
             QTest::keyClick(&Editor(), Qt::Key_Delete);
         }},
    };
    for (int row : {kPlainRow, kVertexRow}) {
        for (const auto& [name, empty] : ways) {
            SCOPED_TRACE(std::string(name) + ", row " + std::to_string(row));
            TearDown();
            SetUp();
            empty(row);
            ASSERT_EQ(Cell(row, kResponseCol), "");
            OnCell(2, 1);
            dlg->cmdEditDbaseOK->click();
            EXPECT_EQ(ShownMessageCodes(dialogs), std::vector<int32_t>{201});
            EXPECT_FALSE(dlg->IsUnloaded());
            EXPECT_EQ(CurrentCell(), std::make_pair(row, kResponseCol));
            EXPECT_EQ(Eng.MainDbaseList, before);

            QApplication::clipboard()->setText("--");
            PasteOnCell(row, kResponseCol);
            dlg->cmdEditDbaseOK->click();
            ASSERT_TRUE(dlg->IsUnloaded());
            const TrialRec& t = Eng.MainDbaseList[row - 2];
            EXPECT_EQ(t.Impossible, 1);
            EXPECT_EQ(t.RVarVal[0], -1.0);
            EXPECT_EQ(t.CurrMemb, -1.0);
            EXPECT_EQ(t.UsedMemb, before[row - 2].UsedMemb);
            dialogs.Boxes.clear();
        }
    }
    EXPECT_TRUE(host.Errors.empty());
}

}  // namespace
