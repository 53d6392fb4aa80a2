// "Edit Database": the grid and its read-only cells, the editor, the keys,
// Cancel and the layout; then OK as tables of edits and what they give.
#include <gtest/gtest.h>

// (before Qt, whose "slots" keyword these engine helpers use as a name)
#include "EditDbaseProject.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include "DbaseDialogTestSupport.h"
#include "GuiTestSupport.h"
#include "OptimizeTestSupport.h"
#include "QxTextBox.h"
#include "frmEditDatabase.h"
#include "modFlexGridMisc.h"
#include "modMessage.h"
#include "modOptimize.h"

using namespace quendrix;
using namespace quendrix::test;

namespace {

const QColor kReadOnlyYellow = QColor::fromRgb(ReadOnlyCellRgb);  // the light yellow of cells the user cannot change

class EditDatabaseTest : public ChildWindowFixture {
protected:
    frmEditDatabase& Open() {
        dlg = std::make_unique<frmEditDatabase>(win);
        dlg->show();
        return *dlg;
    }
    void TearDown() override {
        dlg.reset();
        ChildWindowFixture::TearDown();
    }
    QxFlexGrid& Grid() { return *dlg->msgEditDbase; }
    std::string Cell(int r, int c) { return Grid().TextMatrix(r, c).toStdString(); }
    // Text put into a cell as a paste does (no key filter).
    void Put(int r, int c, const char* text) { Grid().SetTextMatrix(r, c, QString::fromLatin1(text)); }
    bool EditorOpens(int r, int c, bool byDoubleClick) {
        Grid().SetCurrentCell(r, c);
        if (byDoubleClick) {
            emit Grid().DblClick();
        } else {
            Grid().setFocus();
            QTest::keyClick(&Grid(), '5');
        }
        const bool open = dlg->txtEditDbase->Visible();
        FlexGridLeaveCell(Grid(), *dlg->txtEditDbase);
        return open;
    }
    std::unique_ptr<frmEditDatabase> dlg;
};

TEST_F(EditDatabaseTest, LoadShowsTheDatabaseLikeTheDatabaseWindow) {
    WorkedExampleAfterFirstMove(70);
    Eng.ProjStatus.NoOfCVarSlots = 3;  // a third slot, removed
    Eng.ProjStatus.CVarInUse.assign({1, 1, -1});
    Eng.CVarInfoList.ReDimPreserve(2);
    Eng.CVarInfoList[2].Name = "X3";
    for (auto& t : Eng.MainDbaseList) {
        t.CVarStatus.assign({1, 1, -1});
        t.CVarVal.push_back(0.0);
    }
    SetMainStatusBarMessage(101, "Before.");
    frmEditDatabase& d = Open();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Edit Database"));
    EXPECT_EQ(GetMainStatusBarMessage(), "Editing database.");
    EXPECT_EQ(d.HelpContextID, 159);
    // 3 slots + 1 response + 5 columns; two header rows and four trials.
    EXPECT_EQ(Grid().Cols(), 9);
    EXPECT_EQ(Grid().Rows(), 6);
    EXPECT_EQ(d.EditDbaseColFirstRVar, 4);
    EXPECT_EQ(d.EditDbaseColType, 8);
    using V = std::vector<std::string>;
    const std::vector<V> expected = {
        {"Trial No", "X1", "X2", "X3", "y", "Used Membership", "Current Membership", "T Ret", "Type"},
        {"", "u1", "", "", "", "", "", "", ""},
        {"1 *", "10", "10", "--", "80", "0.8", "0.8", "0", "F"},
        {"2 *", "12", "10", "--", "60", "0.6", "0.6", "0", "F"},
        {"3 *", "11", "12", "--", "40", "0.4", "0.4", "0", "F"},
        {"4", "11", "8", "--", "70", "0.7", "0.7", "0", "R"},
    };
    for (int r = 0; r < 6; ++r) {
        SCOPED_TRACE(r);
        V row;
        for (int c = 0; c < 9; ++c) row.push_back(Cell(r, c));
        EXPECT_EQ(row, expected[r]);
    }
    // Only the removed slot's header is dimmed; its cells stay editable.
    EXPECT_EQ(Grid().CellForeColorAt(0, 3), QColor(128, 128, 128));
    EXPECT_EQ(Grid().CellForeColorAt(1, 3), QColor(128, 128, 128));
    EXPECT_EQ(Grid().CellForeColorAt(0, 1), QColor(Qt::black));
    EXPECT_NE(Grid().CellForeColorAt(3, 3), QColor(192, 192, 192));
    EXPECT_TRUE(EditorOpens(3, 3, true));
    // No comment pictures; the cursor on the first setting.
    Grid().SetCurrentCell(2, 0);
    EXPECT_TRUE(Grid().CellPicture().isNull());
    EXPECT_TRUE(host.Errors.empty());
}

// Light yellow marks the read-only cells: the four last columns always, and
// the newest row while its trial (the pending reevaluation trial while one is
// pending) has no responses.
TEST_F(EditDatabaseTest, ReadOnlyMap) {
    struct Case {
        int32_t evEvaluated, reEvPending, reEvEvaluated;
        bool lastRowReadOnly;
    };
    const Case cases[] = {
        {0, 0, 0, true},
        {1, 0, 0, false},
        {1, -1, 0, true},
        {0, -1, 1, false},
        {1, -1, 1, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.evEvaluated) + std::to_string(k.reEvPending) + std::to_string(k.reEvEvaluated));
        WorkedExampleAfterFirstMove(70);
        Eng.EvTrial.Evaluated = k.evEvaluated;
        Eng.ProjStatus.ReEvPending = static_cast<int16_t>(k.reEvPending);
        Eng.ReEvTrial.Evaluated = k.reEvEvaluated;
        Open();
        for (int r = 2; r < 6; ++r)
            for (int c = 1; c < Grid().Cols(); ++c) {
                const bool memberOrType = c >= 4;
                const bool readOnly = memberOrType || (r == 5 && k.lastRowReadOnly);
                EXPECT_EQ(Grid().CellBackColorAt(r, c) == kReadOnlyYellow, readOnly) << r << "," << c;
            }
        // The editor by key and by double click, only on cells not yellow.
        EXPECT_FALSE(EditorOpens(2, 4, false));
        EXPECT_FALSE(EditorOpens(2, 6, true));
        EXPECT_TRUE(EditorOpens(2, 1, false));
        EXPECT_EQ(EditorOpens(5, 1, true), !k.lastRowReadOnly);
        EXPECT_EQ(EditorOpens(5, 3, false), !k.lastRowReadOnly);
        dlg.reset();
    }
}

// The clipboard keys reach the clipboard commands also on read-only cells.
TEST_F(EditDatabaseTest, ClipboardKeysOnReadOnlyCells) {
    WorkedExampleAfterFirstMove(70);
    static int copies = 0;
    copies = 0;
    ClipboardCommands commands;
    commands.DoCopy = [] { ++copies; };
    SetClipboardCommands(commands);
    Open();
    Grid().setFocus();
    Grid().SetCurrentCell(3, 5);
    QTest::keyClick(&Grid(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(copies, 1);
    EXPECT_FALSE(dlg->txtEditDbase->Visible());
    SetClipboardCommands(ClipboardCommands());
}

// Cancel, the close box and Esc: Esc ends an open cell edit and does nothing
// more, the other two discard every edit; reopening shows the stored values
// with "&Restart" cleared.
TEST_F(EditDatabaseTest, CancelCloseBoxAndKeys) {
    WorkedExampleAfterFirstMove(70);
    const auto before = Eng.MainDbaseList;
    const auto simplex = Eng.CurrSimList;
    SetMainStatusBarMessage(101, "Before.");
    frmEditDatabase& d = Open();
    QApplication::setActiveWindow(&d);
    Grid().setFocus();
    Grid().SetCurrentCell(2, 1);
    QTest::keyClick(&Grid(), '9');
    QTest::keyClick(d.txtEditDbase, Qt::Key_Escape);  // ends the edit only: the cell keeps its text
    EXPECT_FALSE(d.txtEditDbase->Visible());
    EXPECT_EQ(Cell(2, 1), "10");
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_FALSE(d.IsUnloaded());
    // Enter ends the edit and moves down; it never presses OK.
    QTest::keyClick(&Grid(), '9');
    QTest::keyClick(d.txtEditDbase, Qt::Key_Return);
    EXPECT_FALSE(d.IsUnloaded());
    EXPECT_EQ(Cell(2, 1), "9");
    EXPECT_EQ(Grid().Row(), 3);
    QTest::keyClick(&Grid(), Qt::Key_Return);
    EXPECT_FALSE(d.IsUnloaded());
    d.chkEditDbaseRestart->click();
    EXPECT_EQ(d.EditDbaseRestartWanted, -1);
    d.chkEditDbaseRestart->click();
    EXPECT_EQ(d.EditDbaseRestartWanted, 0);
    d.chkEditDbaseRestart->click();
    d.cmdEditDbaseCancel->click();
    EXPECT_TRUE(d.IsUnloaded());
    EXPECT_EQ(GetMainStatusBarMessage(), "Before.");
    EXPECT_EQ(Eng.MainDbaseList, before);
    EXPECT_EQ(Eng.CurrSimList, simplex);

    frmEditDatabase& e = Open();
    EXPECT_EQ(Cell(2, 1), "10");
    EXPECT_FALSE(e.chkEditDbaseRestart->isChecked());
    EXPECT_EQ(e.EditDbaseRestartWanted, 0);
    Put(2, 1, "9");
    e.close();
    EXPECT_TRUE(e.IsUnloaded());
    EXPECT_EQ(Eng.MainDbaseList, before);
    EXPECT_TRUE(host.Errors.empty());
}

TEST_F(EditDatabaseTest, ResizeKeepsTheRowOfButtonsAtTheBottomRight) {
    const EditDbaseLayout design{{0, 0, 8415, 4575},
                                 {1080, 5640, 1095, 375},
                                 {3960, 5640, 1095, 375},
                                 {5400, 5640, 1095, 375},
                                 {6960, 5640, 1095, 375}};
    struct Case {
        double W, H;
        TwipsRect grid, restart, ok, cancel, help;
    };
    const Case cases[] = {
        {8790, 6480, {0, 0, 8790, 5925}, {3585, 6015, 1095, 375}, {4995, 6015, 1095, 375},
         {6195, 6015, 1095, 375}, {7605, 6015, 1095, 375}},
        {12000, 9000, {0, 0, 12000, 8445}, {6795, 8535, 1095, 375}, {8205, 8535, 1095, 375},
         {9405, 8535, 1095, 375}, {10815, 8535, 1095, 375}},
        // too small: the grid keeps its height where it would fall to 0 or below
        {3000, 400, {0, 0, 3000, 4575}, {-2205, -65, 1095, 375}, {-795, -65, 1095, 375},
         {405, -65, 1095, 375}, {1815, -65, 1095, 375}},
        {0, 0, {0, 0, 8415, 4575}, {-5205, -465, 1095, 375}, {-3795, -465, 1095, 375},
         {-2595, -465, 1095, 375}, {-1185, -465, 1095, 375}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.W);
        const EditDbaseLayout l = EditDatabaseForm_Resize(design, k.W, k.H);
        EXPECT_EQ(l.Grid, k.grid);
        EXPECT_EQ(l.Restart, k.restart);
        EXPECT_EQ(l.OK, k.ok);
        EXPECT_EQ(l.Cancel, k.cancel);
        EXPECT_EQ(l.Help, k.help);
    }
}

TEST_F(EditDatabaseTest, OpenedByTheEditMenu) {
    WorkedExampleAfterFirstMove(70);
    SetMCStatus(MCProjectInitialized, 0);
    SetMCStatus(MCFirstReflectionDone, 0);
    SetMCStatus(MCTrialEvaluated, 0);
    ASSERT_TRUE(Action("mnuEditEditDatabase")->isEnabled());
    QString caption;
    bool restartShown = false;
    auto user = [&](frmEditDatabase& d) {
        caption = d.windowTitle();
        restartShown = d.chkEditDbaseRestart->isVisible();
        d.cmdEditDbaseCancel->click();
    };
    EXPECT_EQ(WithDialog<frmEditDatabase>(user, [&] { Action("mnuEditEditDatabase")->trigger(); }),
              DialogEnd::Closed);
    EXPECT_EQ(caption, QStringLiteral("Edit Database"));
    EXPECT_TRUE(restartShown);
}

}  // namespace
