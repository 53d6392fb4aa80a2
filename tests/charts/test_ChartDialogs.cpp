// The chart definition dialogs and the column picker: their lists, the
// chart each OK opens, the picker's table and how a column is chosen, and
// the whole road a user takes from the Chart menu.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>

#include "ChartDialogSupport.h"
#include "ChartsEntry.h"
#include "ChildWindowFixture.h"
#include "GuiTestSupport.h"
#include "QxChart2D.h"
#include "frmCreate1DChart.h"
#include "frmCreate2DChart.h"
#include "frmSelectChartData.h"
#include "mdiChart.h"
#include "modChartCols.h"
#include "modChartWin.h"
#include "modMessage.h"

using namespace quendrix;
using namespace quendrix::test;

namespace {

class ChartDialogs : public ChildWindowFixture {
protected:
    // Each test starts from the small project with trials, no chart windows, an empty chart
    // selection and the status text "Ready.", which the cancel tests expect to see restored.
    void SetUp() override {
        ChildWindowFixture::SetUp();
        SmallProjectWithTrials();
        SetMCStatus(MCProjectDefined, 0);
        SetMCStatus(MCFirstReflectionDone, 0);
        Chw = ChartWinStateRec();
        ChartSel = ChartDataSelRec();
        SetMainStatusBarMessage(101, "Ready.");
    }
    void TearDown() override {
        ChildWindowFixture::TearDown();
        // The chart window list is emptied after the base teardown, so no chart window outlives
        // its test.
        Shl.ChartWinList.ReDim(0);
    }
    // The newest chart window's type and columns.
    std::pair<int32_t, std::vector<int32_t>> NewestChart() {
        // The newest chart sits in the last counted slot. With no chart window the result is type
        // -1 with no columns, which no real chart matches.
        const int32_t slot = Eng.MdiWinInfo.NoOfChartWin - 1;
        if (slot < 0) return {-1, {}};
        const ChartRec& r = Eng.ChartInfoList[ChartWinAt(slot)->mlngChartWinIndex];
        return {r.ChartType, SelColsNumbers(r.SelCols)};
    }
    static QStringList Items(const QComboBox& c) {
        QStringList out;
        for (int i = 0; i < c.count(); ++i) out << c.itemText(i);
        return out;
    }
};

// ---------------------------------------------------------------- Variable vs. Trial

TEST_F(ChartDialogs, VariableVsTrialOpensOnLineAndBarGivesABarChart) {
    {
        // The dialog lives in its own block, so it is destroyed before the new chart is checked.
        frmCreate1DChart d(win);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Chart Variable vs. Trial"));
        // Opening the dialog replaces the status text, and OK puts "Ready." back.
        EXPECT_EQ(GetMainStatusBarMessage(), "Creating chart.");
        EXPECT_EQ(d.HelpContextID, 154);
        EXPECT_TRUE(d.opt1DType[0]->isChecked());
        EXPECT_FALSE(d.opt1DType[1]->isChecked());
        EXPECT_EQ(d.mlngChartType, 0);
        EXPECT_EQ(Items(*d.cbo1DYData),
                  (QStringList{"0 - Temperature", "1 - pH", "2 - Yield", "3 - Purity", "4 - Current Membership"}));
        d.show();
        SaveShot(d, "create1d.png");
        // Clicking Bar sets mlngChartType to 1 and unticks Line. Combo entry 2 becomes the chart's
        // only column, so the chart is ChartBar with columns {2}.
        QTest::mouseClick(d.opt1DType[1], Qt::LeftButton);
        EXPECT_EQ(d.mlngChartType, 1);
        EXPECT_FALSE(d.opt1DType[0]->isChecked());
        d.cbo1DYData->setCurrentIndex(2);
        QTest::mouseClick(d.cmd1DOK, Qt::LeftButton);
        EXPECT_TRUE(d.IsUnloaded());
    }
    EXPECT_EQ(NewestChart(), (std::pair<int32_t, std::vector<int32_t>>{ChartBar, {2}}));
    EXPECT_EQ(GetMainStatusBarMessage(), "Ready.");
    // A new dialog opens on Line again, so the bar choice is not kept between dialogs.
    frmCreate1DChart again(win);
    EXPECT_TRUE(again.opt1DType[0]->isChecked());
    EXPECT_EQ(again.mlngChartType, 0);
    EXPECT_TRUE(host.Errors.empty());
}

TEST_F(ChartDialogs, CloseBoxCreatesNoChartAndKeepsTheStatusText) {
    frmCreate1DChart d1(win);
    d1.show();
    // The close box unloads the dialog without making a chart and, unlike Cancel, leaves "Creating
    // chart." in the status bar.
    d1.close();
    EXPECT_TRUE(d1.IsUnloaded());
    frmCreate2DChart d2(win);
    d2.show();
    d2.close();
    EXPECT_TRUE(d2.IsUnloaded());
    EXPECT_EQ(Eng.MdiWinInfo.NoOfChartWin, 0);
    EXPECT_EQ(GetMainStatusBarMessage(), "Creating chart.");
}

TEST_F(ChartDialogs, CancelRestoresTheStatusTextAndEscDoesNothing) {
    frmCreate1DChart d(win);
    d.show();
    // Escape leaves the dialog open; only the Cancel button unloads it.
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_FALSE(d.IsUnloaded());
    QTest::mouseClick(d.cmd1DCancel, Qt::LeftButton);
    EXPECT_TRUE(d.IsUnloaded());
    EXPECT_EQ(Eng.MdiWinInfo.NoOfChartWin, 0);
    EXPECT_EQ(GetMainStatusBarMessage(), "Ready.");
}

// ---------------------------------------------------------------- Variable vs. Variable

TEST_F(ChartDialogs, VariableVsVariableDefaultsWithTwoControlVariables) {
    frmCreate2DChart d(win);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Chart Variable vs. Variable"));
    EXPECT_EQ(d.HelpContextID, 155);
    EXPECT_TRUE(d.chk2DConnect->isChecked());
    // X defaults to entry 0 and Y to entry 1, and constructing the dialog sets SelChartDataMode to
    // 2.
    EXPECT_EQ(d.cbo2DXData->currentIndex(), 0);
    EXPECT_EQ(d.cbo2DYData->currentIndex(), 1);
    EXPECT_EQ(d.cbo2DYData->count(), 5);
    EXPECT_EQ(ChartSel.SelChartDataMode, 2);
    d.show();
    SaveShot(d, "create2d.png");
}

TEST_F(ChartDialogs, VariableVsVariableDefaultsWithOneControlVariable) {
    // Only slot 0 stays in use, so pH drops out of the list, the later entries are renumbered from
    // 1, and both axes default to entry 0.
    Eng.ProjStatus.CVarInUse.assign({1, -1, -1});
    Eng.NoOfCVar = 1;
    frmCreate2DChart d(win);
    EXPECT_EQ(d.cbo2DXData->currentIndex(), 0);
    EXPECT_EQ(d.cbo2DYData->currentIndex(), 0);
    EXPECT_EQ(Items(*d.cbo2DXData), (QStringList{"0 - Temperature", "1 - Yield", "2 - Purity", "3 - Current Membership"}));
}

TEST_F(ChartDialogs, ConnectBoxReachesTheXYChartsLinePattern) {
    // The box starts ticked, so only the unticked pass clicks it. Unticked gives
    // ChartConnectSymbols 0 and no line; ticked gives -1 and a solid line. Both passes chart
    // columns {0, 2}.
    for (bool ticked : {false, true}) {
        {
            frmCreate2DChart d(win);
            d.show();
            if (!ticked) QTest::mouseClick(d.chk2DConnect, Qt::LeftButton);
            EXPECT_EQ(d.chk2DConnect->isChecked(), ticked);
            d.cbo2DYData->setCurrentIndex(2);
            QTest::mouseClick(d.cmd2DOK, Qt::LeftButton);
        }
        EXPECT_EQ(ChartSel.ChartConnectSymbols, ticked ? -1 : 0);
        EXPECT_EQ(NewestChart(), (std::pair<int32_t, std::vector<int32_t>>{ChartXY, {0, 2}}));
        const int32_t slot = Eng.MdiWinInfo.NoOfChartWin - 1;
        EXPECT_EQ(ChartWinAt(slot)->cha2DChart->LinePattern(), ticked ? QxPatternSolid : QxPatternNone);
    }
    EXPECT_TRUE(host.Errors.empty());
}

// ---------------------------------------------------------------- the picker's table

class ChartPicker : public ChartDialogs {
protected:
    // Cell and Row read the picker grid's text; Row reads across every column of row r.
    QString Cell(frmSelectChartData& p, int32_t r, int32_t c) { return p.msgSelectChartData->TextMatrix(r, c); }
    std::vector<QString> Row(frmSelectChartData& p, int32_t r) {
        std::vector<QString> out;
        for (int32_t c = 0; c < p.msgSelectChartData->Cols(); ++c) out.push_back(Cell(p, r, c));
        return out;
    }
    using Texts = std::vector<QString>;
};

TEST_F(ChartPicker, BeforeTheFirstSimplexIsEvaluatedOnlyHeadersAndEmptyRows) {
    // Before the first simplex is evaluated the grid keeps its full shape, two header rows and six
    // trial rows over six columns. Every trial row is empty, label column included.
    Eng.ProjStatus.FirstSimEvaluated = 0;
    ChartSel.SelChartDataMode = 0;
    frmSelectChartData p(win);
    QxFlexGrid& g = *p.msgSelectChartData;
    EXPECT_EQ(p.windowTitle(), QStringLiteral("Select One Column for Chart Data"));
    EXPECT_EQ(g.Rows(), 8);
    EXPECT_EQ(g.Cols(), 6);
    EXPECT_EQ(g.FixedRows(), 2);
    EXPECT_EQ(g.FixedCols(), 1);
    EXPECT_EQ(Row(p, 0), (Texts{"Trial No", "Temperature", "pH", "Yield", "Purity", "Current Membership"}));
    EXPECT_EQ(Row(p, 1), (Texts{"", "C", "", "%", "%", ""}));
    for (int32_t r = 2; r < 8; ++r) EXPECT_EQ(Row(p, r), Texts(6, QString())) << r;
}

TEST_F(ChartPicker, TrialRowsOfEveryKind) {
    // CVarStatus 0 on trial 1's pH slot shows that cell as "--". The three column fields tell
    // where the control, response and membership columns begin.
    Eng.MainDbaseList[0].CVarStatus[2] = 0;  // pH added after trial 1 was made
    ChartSel.SelChartDataMode = 2;
    frmSelectChartData p(win);
    EXPECT_EQ(p.mlngFirstCVarCol, 1);
    EXPECT_EQ(p.mlngFirstRVarCol, 3);
    EXPECT_EQ(p.mlngCurrMembCol, 5);
    EXPECT_EQ(Row(p, 2), (Texts{"1", "20.5", "--", "60", "92.5", "0.3"}));
    EXPECT_EQ(Row(p, 3), (Texts{"2", "21.5", "7.25", "--", "--", "--"}));      // impossible
    EXPECT_EQ(Row(p, 4), (Texts{"3", "22.5", "7.25", "62", "92.5", "0"}));     // small negative
    EXPECT_EQ(Row(p, 5), (Texts{"4", "23.5", "7.25", "63", "92.5", "--"}));    // below -1
    EXPECT_EQ(Row(p, 6), (Texts{"5", "24.5", "7.25", "", "", ""}));            // not evaluated
    EXPECT_EQ(Row(p, 7), (Texts{"6", "25.5", "7.25", "", "", ""}));
    // A membership of exactly 0 also reads "0" rather than "--".
    Eng.MainDbaseList[2].CurrMemb = 0.0;
    frmSelectChartData zero(win);
    EXPECT_EQ(Cell(zero, 4, 5), QStringLiteral("0"));
    EXPECT_TRUE(host.Errors.empty());
}

TEST_F(ChartPicker, ResponsesOnlyMode) {
    // Mode 10 shows only the response columns, so Yield starts at column 1 and the grid has three
    // columns.
    ChartSel.SelChartDataMode = 10;
    frmSelectChartData p(win);
    EXPECT_EQ(p.msgSelectChartData->Cols(), 3);
    EXPECT_EQ(p.mlngFirstRVarCol, 1);
    EXPECT_EQ(Row(p, 0), (Texts{"Trial No", "Yield", "Purity"}));
    EXPECT_EQ(Row(p, 2), (Texts{"1", "60", "92.5"}));
    EXPECT_EQ(Row(p, 3), (Texts{"2", "--", "--"}));
    EXPECT_EQ(Row(p, 6), (Texts{"5", "", ""}));
}

TEST_F(ChartPicker, OneColumnPicksSeveralColumnsDoNothing) {
    QComboBox target;
    ChartSel.SelChartDataMode = 0;
    // The target combo is loaded with the same entries the picker maps its columns to, and the
    // picker writes its choice into it.
    LoadCboChartDataItems(target);
    ChartSel.SelChartDataTarget = &target;
    frmSelectChartData p(win);
    p.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
    SaveShot(p, "picker.png");
    QxFlexGrid& g = *p.msgSelectChartData;
    ClickCell(g, 3, 2);
    // The shift-click spans columns 2 to 4, so Select does nothing while Col and ColSel differ. A
    // double click on column 4, Purity, picks entry 3, since column c gives entry c - 1.
    ClickCell(g, 4, 4, Qt::ShiftModifier);
    ASSERT_NE(g.Col(), g.ColSel());
    QTest::mouseClick(p.cmdSelectChartDataSelect, Qt::LeftButton);
    EXPECT_FALSE(p.IsUnloaded());
    EXPECT_EQ(target.currentIndex(), 0);
    DoubleClickCell(g, 2, 4);
    EXPECT_TRUE(p.IsUnloaded());
    EXPECT_EQ(target.currentIndex(), 3);
}

TEST_F(ChartPicker, SelectWithoutAClickPicksEntryZeroAndCancelKeepsTheTarget) {
    QComboBox target;
    ChartSel.SelChartDataMode = 2;
    LoadCboChartDataItems(target);
    target.setCurrentIndex(3);
    ChartSel.SelChartDataTarget = &target;
    {
        frmSelectChartData p(win);
        p.show();
        // Cancel after a click leaves the target on entry 3.
        ClickCell(*p.msgSelectChartData, 2, 2);
        QTest::mouseClick(p.cmdSelectChartDataCancel, Qt::LeftButton);
        EXPECT_TRUE(p.IsUnloaded());
        EXPECT_EQ(target.currentIndex(), 3);
    }
    frmSelectChartData p(win);
    p.show();
    // Select with no click picks entry 0.
    QTest::mouseClick(p.cmdSelectChartDataSelect, Qt::LeftButton);
    EXPECT_TRUE(p.IsUnloaded());
    EXPECT_EQ(target.currentIndex(), 0);
}

// ---------------------------------------------------------------- as a new user

TEST_F(ChartDialogs, NewUserChartsOneVariableAgainstAnotherThroughThePicker) {
    bool sawDialog = false, sawPicker = false;
    // Each step is queued before the action that opens its dialog, because that action blocks
    // until the dialog closes. The picker step is queued inside the dialog step, before Select
    // opens the picker.
    OnNextModal<frmCreate2DChart>([&](frmCreate2DChart& d) {
        sawDialog = true;
        OnNextModal<frmSelectChartData>([&](frmSelectChartData& p) {
            sawPicker = true;
            DoubleClickCell(*p.msgSelectChartData, 3, 3);  // the "Yield" column: entry 2
        });
        // cmd2DSelect[1] opens the picker for the y axis, and the double click on Yield sets Y to
        // entry 2.
        QTest::mouseClick(d.cmd2DSelect[1], Qt::LeftButton);
        EXPECT_EQ(d.cbo2DYData->currentIndex(), 2);
        QTest::mouseClick(d.cmd2DOK, Qt::LeftButton);
    });
    QAction* a = Action("mnuChartCreate2D");
    ASSERT_TRUE(a->isEnabled());
    a->trigger();
    EXPECT_TRUE(sawDialog);
    EXPECT_TRUE(sawPicker);
    // X stays on entry 0, so the chart is XY over {0, 2}. The connect box, left ticked, gives a
    // solid line.
    EXPECT_EQ(NewestChart(), (std::pair<int32_t, std::vector<int32_t>>{ChartXY, {0, 2}}));
    EXPECT_EQ(ChartWinAt(0)->cha2DChart->LinePattern(), QxPatternSolid);
    EXPECT_EQ(GetMainStatusBarMessage(), "Ready.");
    EXPECT_TRUE(host.Errors.empty());
}

TEST_F(ChartDialogs, NewUserChartsAVariableAgainstTheTrialsByKeyboard) {
    OnNextModal<frmCreate1DChart>([&](frmCreate1DChart& d) {
        // The test waits for the chart type to change rather than reading it straight after the
        // key.
        QTest::keyClick(&d, Qt::Key_B, Qt::AltModifier);  // "&Bar"
        EXPECT_TRUE(QTest::qWaitFor([&] { return d.mlngChartType == 1; }));
        QTest::keyClick(&d, Qt::Key_Y, Qt::AltModifier);  // "&y-data:" focuses the list
        EXPECT_EQ(QApplication::focusWidget(), d.cbo1DYData);
        QTest::keyClick(d.cbo1DYData, Qt::Key_Down);
        EXPECT_EQ(d.cbo1DYData->currentIndex(), 1);
        QTest::keyClick(&d, Qt::Key_O, Qt::AltModifier);  // "&OK"
    });
    Action("mnuChartCreate1D")->trigger();
    // Down moved Y to entry 1, so Alt+O makes a bar chart over {1}.
    EXPECT_EQ(NewestChart(), (std::pair<int32_t, std::vector<int32_t>>{ChartBar, {1}}));
}

}  // namespace
