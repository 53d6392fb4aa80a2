// The Add Control Variable dialog: both layouts, the mixture rules, the
// choice of a removed variable, the checks and their messages in order, bad
// input, the close box, the re-shown modeless dialog and the Edit command.
#include <gtest/gtest.h>

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "QxTextBox.h"
#include "SimplexEditFixture.h"
#include "frmAddCVar.h"
#include "modChangeSimplex.h"
#include "modMessage.h"
#include "modRounding.h"

using namespace quendrix;
using namespace quendrix::test;

namespace {

const QColor kLocked(255, 255, 192);

class AddCVar : public SimplexEditFixture {
protected:
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<frmAddCVar*>(w); d && d->isVisible()) d->Unload();
        QApplication::processEvents();
        SimplexEditFixture::TearDown();
    }
    // Four variables with X2 and X3 removed (their values kept), a simplex of three.
    void TwoRemovedVariables() {
        DefineProject(4);
        Eng.Pstd.clear();
        SetFirstSimplex({MakeVertex({10, 10, 10, 10}, 0.8, 0), MakeVertex({12, 10, 11, 10}, 0.6, 1),
                         MakeVertex({11, 12, 12, 10}, 0.4, 2), MakeVertex({11, 11, 13, 12}, 0.3, 3),
                         MakeVertex({13, 11, 14, 11}, 0.2, 4)});
        Eng.ProjStatus.CVarInUse = {1, -1, -1, 1};
        Eng.NoOfCVar = 2;
        Eng.SimplexDim = 2;
        Eng.CurrSimList.ReDimPreserve(2);
        Eng.MainDbaseList[3].InSimplex = 0;
        Eng.MainDbaseList[4].InSimplex = 0;
        Eng.MainDbaseList[4].CVarStatus[2] = -1;
        Eng.ProjStatus.FirstReflectionDone = 1;
    }
    static void Fill(frmAddCVar& d, const QString& name, const QString& decimal, const QString& mix) {
        d.txtAddCVarName->setText(name);
        d.txtAddCVarDecimal->setText(decimal);
        d.txtAddCVarMix->setText(mix);
    }
    // Every starred row of column `col` gets `text`.
    static void FillStarred(frmAddCVar& d, int32_t col, const QString& text) {
        QxFlexGrid& g = *d.msgAddCVar;
        for (int32_t r = 2; r < g.Rows(); ++r)
            if (g.TextMatrix(r, 0).startsWith("* ")) g.SetTextMatrix(r, col, text);
    }
    // Distinct values for the starred rows, so the extended simplex is sound.
    static void FillStarredDistinct(frmAddCVar& d, int32_t col) {
        QxFlexGrid& g = *d.msgAddCVar;
        int32_t k = 0;
        for (int32_t r = 2; r < g.Rows(); ++r) {
            if (!g.TextMatrix(r, 0).startsWith("* ")) continue;
            g.SetTextMatrix(r, col, QString::number(10 + 7 * (k % 3) + k));
            ++k;
        }
    }
};

TEST_F(AddCVar, LoadOfTheAddNewLayout) {
    RunningExample();
    SequenceStarted();
    frmAddCVar d(&win);
    QxFlexGrid& g = *d.msgAddCVar;
    EXPECT_EQ(d.windowTitle(), "Add Sequence -  Add Control Variable");
    EXPECT_EQ(d.HelpContextID, 161);
    EXPECT_EQ(d.mlngAddMode, 0);
    EXPECT_TRUE(d.optAddNew->isChecked());
    EXPECT_FALSE(d.optAddRemoved->isEnabled());  // nothing was removed
    EXPECT_EQ(d.txtAddCVarMix->text(), "N");
    EXPECT_FALSE(d.txtAddCVarMix->isEnabled());  // no mixture project
    EXPECT_EQ(g.Rows(), Eng.CurrTrialInfo.LastTrackNo + 3);
    EXPECT_EQ(g.Cols(), 4);
    EXPECT_EQ(g.TextMatrix(0, 0), "Trial No");
    EXPECT_EQ(g.TextMatrix(0, 2), "X2");
    EXPECT_EQ(g.TextMatrix(1, 1), "u1");
    for (int32_t t = 0; t <= Eng.CurrTrialInfo.LastTrackNo; ++t) {
        const QString label = QString::fromStdString(Eng.MainDbaseList[t].TrialNo.Trimmed());
        EXPECT_EQ(g.TextMatrix(t + 2, 0), d.IsInSelectedSimplex(t) == -1 ? "* " + label : label);
        EXPECT_EQ(g.TextMatrix(t + 2, 1).toStdString(), NumToText(Eng.MainDbaseList[t].CVarVal[0]));
        EXPECT_EQ(g.CellBackColorAt(t + 2, 1), kLocked);
        EXPECT_TRUE(d.CellEditable(t + 2, 3));
    }
    d.txtAddCVarName->setText("Temp");
    d.txtAddCVarUnit->setText("C");
    EXPECT_EQ(g.TextMatrix(0, 3), "Temp");
    EXPECT_EQ(g.TextMatrix(1, 3), "C");
    d.cmdAddCVarCancel->click();
}

// Empty boxes and cells: 300, 301, 302 and then 303; bad texts each give
// their message; nothing is stored.
TEST_F(AddCVar, MessagesInOrderAndBadInput) {
    RunningExample();
    SequenceStarted();
    const EngineState before = Eng;
    frmAddCVar d(&win);
    d.txtAddCVarMix->setText("");
    d.cmdAddCVarOK->click();
    EXPECT_EQ(Codes(), (std::vector<int32_t>{300, 301, 302, 303}));
    const struct {
        QString Decimal, Mix, Cell;
        std::vector<int32_t> Want;
    } cases[] = {
        {"12", "N", "5", {301}},  {"", "N", "5", {301}},  {"2", "NY", "5", {302}}, {"2", "y", "5", {302}},
        {"2", "N", "-", {303}},   {"2", "N", ".", {303}},  {"2", "N", "--", {303}}, {"2", "N", "1e", {303}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.Decimal + "/" + c.Mix + "/" + c.Cell).toStdString());
        dialogs.Boxes.clear();
        Fill(d, "Temp", c.Decimal, c.Mix);
        FillStarred(d, 3, c.Cell);
        d.cmdAddCVarOK->click();
        EXPECT_EQ(Codes(), c.Want);
        EXPECT_FALSE(d.IsUnloaded());
    }
    EXPECT_EQ(Eng.CVarInfoList, before.CVarInfoList);
    EXPECT_EQ(Eng.MainDbaseList, before.MainDbaseList);
    EXPECT_EQ(Eng.NoOfCVar, 2);
}

// Typing through the in-cell editor: a number goes in, a letter is refused,
// a locked cell opens no editor.
TEST_F(AddCVar, TypingIntoTheNewColumn) {
    RunningExample();
    SequenceStarted();
    frmAddCVar d(&win);
    d.show();
    QxFlexGrid& g = *d.msgAddCVar;
    g.setFocus();
    g.SetCurrentCell(2, 3);
    QTest::keyClicks(&g, "7");
    QTest::keyClicks(d.txtAddCVar, "a.5");
    QTest::keyClick(d.txtAddCVar, Qt::Key_Return);
    EXPECT_EQ(g.TextMatrix(2, 3).toStdString(), "7" + DecimalSeparator() + "5");
    EXPECT_EQ(g.Row(), 3);
    g.SetCurrentCell(2, 1);
    QTest::keyClicks(&g, "9");
    EXPECT_FALSE(d.txtAddCVar->isVisible());
    EXPECT_EQ(g.TextMatrix(2, 1).toStdString(), NumToText(Eng.MainDbaseList[0].CVarVal[0]));
    d.cmdAddCVarCancel->click();
}

// A degenerate extended simplex: 500 or 501, No keeps the dialog open with
// nothing changed, Yes commits and closes it.
TEST_F(AddCVar, DegenerateSimplexAsksAndNoChangesNothing) {
    RunningExample();
    SequenceStarted();
    const EngineState before = Eng;
    frmAddCVar d(&win);
    Fill(d, "Temp", "1", "N");
    FillStarred(d, 3, "5");  // the same value at every vertex: no extent in the new direction
    dialogs.Answers = {7};
    d.cmdAddCVarOK->click();
    ASSERT_EQ(dialogs.Boxes.size(), 1u);
    const std::string asked = dialogs.Boxes[0].Text;
    EXPECT_TRUE(asked == MessageRequest(500, "").Text || asked == MessageRequest(501, "").Text) << asked;
    EXPECT_EQ(dialogs.Boxes[0].DefaultButton, 2);
    EXPECT_FALSE(d.IsUnloaded());
    EXPECT_EQ(Eng.MainDbaseList, before.MainDbaseList);
    EXPECT_EQ(Eng.NoOfCVar, 2);
    dialogs.Answers = {6};
    d.cmdAddCVarOK->click();
    EXPECT_TRUE(d.IsUnloaded());
    EXPECT_EQ(Eng.NoOfCVar, 3);
    EXPECT_EQ(Eng.CVarInfoList[2].Name, "Temp");
}

// A sound simplex commits without a question; the values typed are stored.
TEST_F(AddCVar, OKCommits) {
    RunningExample();
    SequenceStarted();
    frmAddCVar d(&win);
    Fill(d, "Temp", "1", "N");
    FillStarredDistinct(d, 3);
    d.msgAddCVar->SetTextMatrix(2, 3, "4.5");
    const QString row0 = d.msgAddCVar->TextMatrix(2, 3);
    d.cmdAddCVarOK->click();
    EXPECT_TRUE(Codes().empty());
    EXPECT_TRUE(d.IsUnloaded());
    EXPECT_EQ(Eng.NoOfCVar, 3);
    EXPECT_EQ(Eng.MainDbaseList[0].CVarVal[2], 4.5);
    EXPECT_EQ(row0, "4.5");
}

// Add Removed: every slot shown, removed columns dimmed, the last removed one
// chosen by default; Insert moves the choice and dims the first again; the
// new column's values survive New, Removed, New.
TEST_F(AddCVar, AddRemovedLayoutAndInsert) {
    TwoRemovedVariables();
    SequenceStarted();
    frmAddCVar d(&win);
    QxFlexGrid& g = *d.msgAddCVar;
    ASSERT_TRUE(d.optAddRemoved->isEnabled());
    d.txtAddCVarName->setText("New");
    g.SetTextMatrix(3, g.Cols() - 1, "42");
    d.optAddRemoved->click();
    EXPECT_EQ(d.mlngAddMode, 1);
    EXPECT_TRUE(d.cmdAddCVarInsert->isVisibleTo(&d));
    EXPECT_FALSE(d.fraAddCVarNewInfo->isVisibleTo(&d));
    EXPECT_EQ(g.Cols(), 5);
    EXPECT_EQ(g.TextMatrix(0, 2), "X2");
    EXPECT_EQ(g.TextMatrix(4 + 2, 3), "--");
    EXPECT_EQ(d.mlngRemCVarCol, 3);
    EXPECT_TRUE(d.CellDimmed(5, 2));
    EXPECT_TRUE(d.CellDimmed(0, 3));
    EXPECT_EQ(g.CellForeColorAt(0, 3), QColor(128, 128, 128));
    EXPECT_EQ(g.CellForeColorAt(5, 3), QColor(192, 192, 192));
    EXPECT_FALSE(d.CellEditable(5, 3));
    g.SetCurrentCell(2, 1);
    EXPECT_FALSE(d.cmdAddCVarInsert->isEnabled());
    g.SetCurrentCell(2, 2);
    EXPECT_TRUE(d.cmdAddCVarInsert->isEnabled());
    d.cmdAddCVarInsert->click();
    EXPECT_EQ(d.mlngRemCVarCol, 2);
    EXPECT_FALSE(d.CellDimmed(5, 2));
    EXPECT_TRUE(d.CellEditable(5, 2));
    g.SetCurrentCell(3, 3);
    d.msgAddCVar_DblClick();  // a double click on the other removed column chooses it
    EXPECT_EQ(d.mlngRemCVarCol, 3);
    EXPECT_TRUE(d.CellDimmed(5, 2));
    EXPECT_FALSE(d.CellEditable(5, 2));
    EXPECT_TRUE(d.CellEditable(5, 3));
    d.optAddNew->click();
    EXPECT_EQ(g.Cols(), 4);
    EXPECT_EQ(g.TextMatrix(3, 3), "42");
    EXPECT_EQ(g.TextMatrix(0, 3), "New");
    d.cmdAddCVarCancel->click();
}

// Without Insert the last removed variable is added; a starred row showing
// "--" in it gives 303; with values everywhere it goes back with its definition.
TEST_F(AddCVar, AddRemovedWithoutInsert) {
    TwoRemovedVariables();
    SequenceStarted();
    ASSERT_EQ(SelSim().back(), 4);
    frmAddCVar d(&win);
    d.optAddRemoved->click();
    dialogs.Answers = {6};
    d.cmdAddCVarOK->click();
    EXPECT_EQ(Codes(), std::vector<int32_t>{303});
    EXPECT_FALSE(d.IsUnloaded());
    Eng.MainDbaseList[4].CVarStatus[2] = 1;
    d.optAddNew->click();
    d.optAddRemoved->click();
    dialogs.Boxes.clear();
    d.cmdAddCVarOK->click();
    EXPECT_TRUE(d.IsUnloaded());
    EXPECT_EQ(Eng.ProjStatus.CVarInUse, (DynList<int32_t>{1, -1, 1, 1}));
    EXPECT_EQ(Eng.ProjStatus.NoOfCVarSlots, 4);
    EXPECT_EQ(Eng.CVarInfoList[2].Name, "X3");
    EXPECT_EQ(Eng.CurrSimList.Count(), 4);
}

// Mixture rules: "Y" sets the unit to "%" and opens the mixture cells;
// another unit puts "N" back and locks them; "N" after "Y" empties "%".
// Values that break the constraint give 907 once; sound ones are stored.
TEST_F(AddCVar, MixtureModeAnd907Once) {
    DefineProject(3, 1, 2);  // X2 and X3 mixture components
    Eng.Pstd.clear();
    SetFirstSimplex({MakeVertex({10, 40, 60}, 0.8, 0), MakeVertex({12, 50, 50}, 0.6, 1),
                     MakeVertex({11, 30, 70}, 0.4, 2), MakeVertex({14, 20, 80}, 0.3, 3)});
    Eng.ProjStatus.FirstReflectionDone = 1;
    Eng.MainDbaseList[3].InSimplex = 0;
    SequenceStarted();
    frmAddCVar d(&win);
    d.show();
    QxFlexGrid& g = *d.msgAddCVar;
    ASSERT_TRUE(d.txtAddCVarMix->isEnabled());
    d.txtAddCVarMix->setFocus();
    d.txtAddCVarMix->selectAll();
    QTest::keyClicks(d.txtAddCVarMix, "y");
    EXPECT_EQ(d.txtAddCVarMix->text(), "Y");
    EXPECT_EQ(d.txtAddCVarUnit->text(), "%");
    EXPECT_EQ(d.mintAddMixMode, -1);
    EXPECT_TRUE(d.CellEditable(3, 2));
    EXPECT_FALSE(d.CellEditable(3, 1));
    d.txtAddCVarUnit->setText("kg");
    EXPECT_EQ(d.txtAddCVarMix->text(), "N");
    EXPECT_FALSE(d.CellEditable(3, 2));
    d.txtAddCVarMix->setText("Y");
    EXPECT_EQ(d.txtAddCVarUnit->text(), "%");
    d.txtAddCVarMix->setText("N");
    EXPECT_EQ(d.txtAddCVarUnit->text(), "");
    d.txtAddCVarMix->setText("Y");
    d.txtAddCVarName->setText("X4");
    d.txtAddCVarDecimal->setText("1");
    // Rows 0 to 3: new 10 with 30 + 60 passes; rows 2 and 3 break the sum.
    for (int32_t r = 2; r <= 5; ++r) {
        g.SetTextMatrix(r, 4, "10");
        g.SetTextMatrix(r, 2, "30");
        g.SetTextMatrix(r, 3, "60");
    }
    g.SetTextMatrix(4, 2, "31");
    g.SetTextMatrix(5, 3, "x");
    d.cmdAddCVarOK->click();
    EXPECT_EQ(Codes(), std::vector<int32_t>{907});
    EXPECT_EQ(Eng.NoOfCVar, 3);
    g.SetTextMatrix(4, 2, "30");
    g.SetTextMatrix(5, 3, "60");
    g.SetTextMatrix(2, 4, "10");
    g.SetTextMatrix(3, 4, "5");
    g.SetTextMatrix(3, 3, "65");
    g.SetTextMatrix(4, 4, "15");
    g.SetTextMatrix(4, 2, "25");
    dialogs.Boxes.clear();
    dialogs.Answers = {6};
    d.cmdAddCVarOK->click();
    ASSERT_TRUE(d.IsUnloaded()) << ::testing::PrintToString(Codes());
    EXPECT_EQ(Eng.NoOfCVar, 4);
    EXPECT_EQ(Eng.SimplexDim, 3);
    EXPECT_EQ(Eng.CVarInfoList[3].Mixture, 1);
    EXPECT_EQ(Values(Eng.MainDbaseList[1]), (std::vector<double>{12, 30, 65, 5}));
    EXPECT_EQ(Eng.MainDbaseList[2].CVarVal[1], 25.0);
}

// The close box is Cancel: the sequence ends and nothing changes.
TEST_F(AddCVar, CloseBoxCancels) {
    RunningExample();
    SequenceStarted();
    const EngineState before = Eng;
    frmAddCVar d(&win);
    d.show();
    d.close();
    EXPECT_TRUE(d.IsUnloaded());
    EXPECT_EQ(Eng.CVarChangeInfo.Cancelled, -1);
    EXPECT_EQ(Eng.CVarChangeInfo.AddMode, -1);
    EXPECT_EQ(Eng.ProjStatus.CVarChangeActive, 0);
    EXPECT_EQ(Eng.MainDbaseList, before.MainDbaseList);
    EXPECT_EQ(Eng.CVarInfoList, before.CVarInfoList);
}

// "Change Current Simplex...": Cancel there keeps the sequence and the picks;
// the dialog comes back modeless with the commands that change trials or the
// simplex held off until it closes; a database grown meanwhile reloads it at OK.
TEST_F(AddCVar, ChangeCurrentSimplexReshowsModeless) {
    RunningExample();
    SetMCStatus(MCNewTrialCalculated, 0);
    ASSERT_TRUE(win.mnuOptimizeEnterResponse->isEnabled());
    const std::vector<QAction*> held = {win.mnuOptimizeCalculateNewTrial, win.mnuOptimizeEnterResponse,
                                        win.mnuEditEditDatabase, win.mnuEditChangeCurrentSimplex,
                                        win.mnuEditAddControlVariable, win.mnuEditRemoveControlVariable,
                                        win.mnuOptimizeSettingsProject, win.mnuFileNew, win.mnuFileOpen,
                                        win.mnuFileClose, win.mnuOptimizeInitializeOptimization};
    std::vector<bool> enabledBefore;
    for (QAction* a : held) enabledBefore.push_back(a->isEnabled());
    SequenceStarted();
    Eng.ChangeSimInfo.SelSimTrackNoList[3] = 3;  // a pick other than the default
    const std::vector<int32_t> picks = SelSim();
    auto* first = new frmAddCVar(&win);
    first->setAttribute(Qt::WA_DeleteOnClose);
    bool changeShown = false;
    QTimer::singleShot(0, [&] {
        if (auto* c = ShownDialog<frmChangeCurrSimplex>()) {
            changeShown = true;
            EXPECT_EQ(c->windowTitle(), "Add Sequence - Change Simplex to Use");
            c->cmdChangeCurrSimplexCancel->click();
        }
    });
    first->cmdAddCVarChangeCurrSim->click();
    ASSERT_TRUE(changeShown);
    EXPECT_EQ(Eng.ProjStatus.CVarChangeActive, -1);
    EXPECT_EQ(Eng.CVarChangeInfo.Cancelled, 0);
    EXPECT_EQ(SelSim(), picks);
    frmAddCVar* again = ShownDialog<frmAddCVar>();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->IsModeless());
    EXPECT_FALSE(again->isModal());
    EXPECT_EQ(again->msgAddCVar->TextMatrix(3 + 2, 0).left(2), "* ");
    for (QAction* a : held) EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    // A state change that reaches the held items still leaves them off.
    SetMCStatus(MCNewTrialCalculated, 0);
    EXPECT_FALSE(win.mnuOptimizeEnterResponse->isEnabled());
    // The database grows under the open dialog: OK loads afresh and says so.
    Eng.MainDbaseList.push_back(Eng.MainDbaseList[Eng.CurrTrialInfo.LastTrackNo]);
    Eng.MainDbaseList.back().TrackNo = ++Eng.CurrTrialInfo.LastTrackNo;
    Fill(*again, "Temp", "1", "N");
    FillStarredDistinct(*again, 3);
    again->cmdAddCVarOK->click();
    EXPECT_EQ(Codes(), std::vector<int32_t>{-1});
    EXPECT_FALSE(again->IsUnloaded());
    EXPECT_EQ(again->msgAddCVar->Rows(), Eng.CurrTrialInfo.LastTrackNo + 3);
    EXPECT_EQ(Eng.NoOfCVar, 2);
    again->cmdAddCVarCancel->click();
    QApplication::processEvents();
    EXPECT_EQ(ShownDialog<frmAddCVar>(), nullptr);
    for (size_t i = 0; i < held.size(); ++i)
        EXPECT_EQ(held[i]->isEnabled(), enabledBefore[i]) << held[i]->objectName().toStdString();
}

// Edit > Add Control Variable: status 14 during the sequence, the change
// dialog first, then this dialog; the status text comes back.
TEST_F(AddCVar, TheCommand) {
    RunningExample();
    SetMainStatusBarMessage(101, "before");
    std::string during;
    bool addShown = false;
    QTimer::singleShot(0, [&] {
        auto* c = ShownDialog<frmChangeCurrSimplex>();
        if (!c) return;
        during = GetMainStatusBarMessage();
        QTimer::singleShot(0, [&] {
            if (auto* d = ShownDialog<frmAddCVar>()) {
                addShown = true;
                EXPECT_TRUE(d->isModal());
                d->close();
            }
        });
        c->cmdChangeCurrSimplexOK->click();
    });
    win.mnuEditAddControlVariable_Click();
    EXPECT_TRUE(addShown);
    EXPECT_EQ(during, "Adding control variable.");
    EXPECT_EQ(GetMainStatusBarMessage(), "before");
    EXPECT_EQ(Eng.ProjStatus.CVarChangeActive, 0);
    EXPECT_EQ(Eng.CVarChangeInfo.Cancelled, -1);
    EXPECT_EQ(Eng.NoOfCVar, 2);
}

// Cancel in the first step ends the sequence: the Add dialog never opens.
TEST_F(AddCVar, CancelledAtOnce) {
    RunningExample();
    SetMainStatusBarMessage(101, "before");
    bool addShown = false;
    QTimer::singleShot(0, [&] {
        if (auto* c = ShownDialog<frmChangeCurrSimplex>()) c->cmdChangeCurrSimplexCancel->click();
    });
    QTimer::singleShot(50, [&] {
        if (auto* d = ShownDialog<frmAddCVar>()) {
            addShown = true;
            d->close();
        }
    });
    win.mnuEditAddControlVariable_Click();
    QTest::qWait(100);
    EXPECT_FALSE(addShown);
    EXPECT_EQ(GetMainStatusBarMessage(), "before");
    EXPECT_EQ(Eng.ProjStatus.CVarChangeActive, 0);
    EXPECT_EQ(Eng.CVarChangeInfo.Cancelled, -1);
    EXPECT_EQ(Eng.NoOfCVar, 2);
}

// A sequence ended by another command under the re-shown dialog adds nothing at OK.
TEST_F(AddCVar, SequenceEndedElsewhereAddsNothing) {
    RunningExample();
    SequenceStarted();
    frmAddCVar d(&win);
    Fill(d, "Temp", "1", "N");
    FillStarredDistinct(d, 3);
    Eng.ProjStatus.CVarChangeActive = 0;
    const EngineState before = Eng;
    d.cmdAddCVarOK->click();
    EXPECT_EQ(Codes(), std::vector<int32_t>{-1});
    EXPECT_TRUE(d.IsUnloaded());
    EXPECT_EQ(Eng.CVarInfoList, before.CVarInfoList);
    EXPECT_EQ(Eng.MainDbaseList, before.MainDbaseList);
}

}  // namespace
