// The loop of Calculate New Trial and Enter Response through the main
// window's menus and the real dialogs: the worked example (two control
// variables, one response maximized from 0 to 1 with shape 1, so membership
// equals response; a typed first simplex (10, 10), (12, 10), (11, 12)
// answered 0.8, 0.6, 0.4), then a longer run in which (10, 10) stays best
// until its reevaluation comes due.
#include <gtest/gtest.h>

#include <QAction>
#include <QMdiArea>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest/QTest>

#include "ChildWindowFixture.h"
#include "DbaseWinEntry.h"
#include "NewProjectSupport.h"
#include "OptimizeTestSupport.h"
#include "QxChart2D.h"
#include "QxFlexGrid.h"
#include "QxRichTextBox.h"
#include "QxTextBox.h"
#include "ShellState.h"
#include "frmDiaFirstVert.h"
#include "frmDiaReEvVertDisp.h"
#include "frmDiaVertDisp.h"
#include "frmFirstSim.h"
#include "frmMain.h"
#include "mdiChart.h"
#include "mdiCurrTrial.h"
#include "mdiDbase.h"
#include "modMenuControl.h"
#include "modMessage.h"

using namespace quendrix;
using namespace quendrix::test;

namespace {

// The user's measurement: best at (10, 10), falling off around it.
double Measured(const TrialRec& t) {
    const double dx = t.CVarVal[0] - 10.0, dy = t.CVarVal[1] - 10.0;
    return std::max(0.05, 0.8 - 0.02 * (dx * dx + dy * dy));
}

QString Text(double x) { return QString::fromStdString(NumToText(x)); }

class EnterResponseEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        QApplication::setQuitOnLastWindowClosed(false);
        SetEngineHost(&host);
        // Message 6 (reevaluate now?) is answered Yes, every other box OK.
        const std::string reEvQuestion = MessageRequest(6, "").Text;
        Plat.MessageBoxHook = [this, reEvQuestion](const MessageBoxRequest& r) {
            dialogs.Boxes.push_back(r);
            return r.Text.rfind(reEvQuestion, 0) == 0 ? int32_t{AnswerYes} : int32_t{AnswerOK};
        };
        win.show();
        WorkedExampleDefinition(FirstSimUserDef, 0);
        Eng.MCStatus = MCStatusRec();
        SetMCStatus(MCProjectDefined, 0);
        SetMainStatusBarMessage(5);
    }
    void TearDown() override {
        win.MdiArea()->closeAllSubWindows();
        QApplication::processEvents();
        SetVariableStartValues();
        SetEngineHost(nullptr);
    }
    void FirstSimplexAnswered() {
        ASSERT_EQ(WithDialog<frmFirstSim>(
                      [](frmFirstSim& d) {
                          const char* cells[3][2] = {{"10", "10"}, {"12", "10"}, {"11", "12"}};
                          for (int i = 0; i < 3; ++i)
                              for (int j = 0; j < 2; ++j)
                                  TypeCell(d.msgFirstSim, d.txtFirstSim, 2 + i, 1 + j, cells[i][j]);
                          d.cmdFirstSimOK->click();
                      },
                      [&] { win.mnuOptimizeInitializeOptimization->trigger(); }),
                  DialogEnd::Closed);
        ASSERT_EQ(WithDialog<frmDiaFirstVert>(
                      [](frmDiaFirstVert& d) {
                          const char* responses[3] = {"0.8", "0.6", "0.4"};
                          for (int i = 0; i < 3; ++i)
                              TypeCell(d.msgFirstVertRVar, d.txtFirstVertRVar, 2 + i, 1, responses[i]);
                          d.cmdFirstVertOK->click();
                      },
                      [&] { win.mnuOptimizeEnterResponse->trigger(); }),
                  DialogEnd::Closed);
    }
    // Enter Response for the proposed trial, typed on the response grid.
    DialogEnd Answer(const QString& response) {
        return WithDialog<frmDiaVertDisp>(
            [&](frmDiaVertDisp& d) {
                TypeCell(d.msgVertDispRVar, d.txtVertDispRVar, 2, 1, response);
                d.cmdVerDispOK->click();
            },
            [&] { win.mnuOptimizeEnterResponse->trigger(); });
    }
    const QxFlexGrid& DbaseGrid(int slot = 0) const {
        return *qobject_cast<mdiDbase*>(Shl.DbaseWinList[slot].data())->msgDbase;
    }

    CommandRecordingHost host;
    ScriptedDialogs dialogs;
    frmMain win;
};

TEST_F(EnterResponseEndToEnd, WorkedExampleTrialsFourAndFive) {
    FirstSimplexAnswered();
    win.mnuOptimizeCalculateNewTrial->trigger();
    ASSERT_EQ(Values(Eng.EvTrial), (std::vector<double>{11, 8}));

    ASSERT_EQ(Answer("0.7"), DialogEnd::Closed);
    EXPECT_EQ(GetMainStatusBarMessage(), "Please, calculate the next trial.");
    EXPECT_TRUE(win.mnuOptimizeCalculateNewTrial->isEnabled());
    EXPECT_TRUE(win.mnuOptimizeEnterResponse->isEnabled());
    EXPECT_DOUBLE_EQ(Eng.MainDbaseList[3].CurrMemb, 0.7);

    win.mnuOptimizeCalculateNewTrial->trigger();
    EXPECT_EQ(Values(Eng.EvTrial), (std::vector<double>{9, 8}));
    EXPECT_EQ(Eng.EvTrial.TrialNo.Trimmed(), "5");
    EXPECT_TRUE(dialogs.Boxes.empty());

    const QxFlexGrid& g = DbaseGrid();
    ASSERT_EQ(g.Rows(), g.FixedRows() + 5);
    const char* labels[] = {"1 *", "2 *", "3", "4 *", "5"};
    for (int r = 0; r < 5; ++r) EXPECT_EQ(g.TextMatrix(g.FixedRows() + r, 0).trimmed(), labels[r]) << r;
    EXPECT_EQ(g.TextMatrix(g.FixedRows() + 3, 3), "0.7");
    EXPECT_EQ(g.TextMatrix(g.FixedRows() + 4, 1), "9");
    EXPECT_EQ(g.TextMatrix(g.FixedRows() + 4, 2), "8");
}

// An implausible response: while message 9 is up, the database window shows
// the response in its cyan cell, and the chart and the current-trial window
// still show what they showed before; they follow once it is answered.
TEST_F(EnterResponseEndToEnd, MessageNineFindsTheCellCyanAndTheOtherWindowsAsBefore) {
    FirstSimplexAnswered();
    win.mnuOptimizeCalculateNewTrial->trigger();
    const int row = Eng.CurrTrialInfo.LastTrackNo + DbaseGrid().FixedRows();
    const QxChart2D& chart = *qobject_cast<mdiChart*>(Shl.ChartWinList[0].data())->cha2DChart;
    const QxRichTextBox& report = *qobject_cast<mdiCurrTrial*>(Shl.CurrTrialWinList[0].data())->rtxCurrTrial;
    const int points = chart.NumPoints();
    const QString answeredLine = QStringLiteral("\t\t4\t-1");
    ASSERT_FALSE(report.toPlainText().contains(answeredLine));

    const std::string message9 = MessageRequest(9, "").Text;
    int shown = 0;
    Plat.MessageBoxHook = [&](const MessageBoxRequest& r) {
        if (r.Text != message9) return int32_t{AnswerOK};
        ++shown;
        EXPECT_EQ(DbaseGrid().TextMatrix(row, 3), "-1");
        EXPECT_EQ(DbaseGrid().CellBackColorAt(row, 3), QColor(128, 255, 255));
        EXPECT_EQ(DbaseGrid().Row(), row);
        EXPECT_EQ(chart.NumPoints(), points);
        EXPECT_FALSE(report.toPlainText().contains(answeredLine));
        return int32_t{AnswerOK};
    };
    ASSERT_EQ(Answer("-1"), DialogEnd::Closed);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(chart.NumPoints(), points + 1);
    EXPECT_TRUE(report.toPlainText().contains(answeredLine));
}

// Steps until (10, 10) has been retained long enough to be measured again;
// the reevaluation is answered with 1 trial back; then on a few steps.  At
// the end the database window, updated step by step, shows what a window
// loaded afresh from the trial store shows.
TEST_F(EnterResponseEndToEnd, LongerRunWithAReevaluation) {
    FirstSimplexAnswered();
    int reEvaluations = 0, stepsAfter = 0;
    for (int step = 0; step < 40 && stepsAfter < 3; ++step) {
        SCOPED_TRACE(step);
        win.mnuOptimizeCalculateNewTrial->trigger();
        if (Eng.ProjStatus.ReEvPending == -1) {
            ASSERT_EQ(Eng.ReEvInfo.NoOfReEvFound, 1);
            EXPECT_EQ(Eng.ReEvTrial.TrialNo.Trimmed(), "1RE1");
            const DialogEnd end = WithDialog<frmDiaReEvVertDisp>(
                [](frmDiaReEvVertDisp& d) {
                    EXPECT_EQ(d.updReEvTrialsBack->maximum(), 1);
                    TypeCell(d.msgReEvVertDispRVar, d.txtReEvVertDispRVar, 2, 1, "0.78");
                    d.updReEvTrialsBack->setValue(1);
                    d.cmdReEvVertDispOK->click();
                },
                [&] { win.mnuOptimizeEnterResponse->trigger(); });
            ASSERT_EQ(end, DialogEnd::Closed);
            EXPECT_EQ(Eng.ReEvInfo.ReEvTrialsBack, 1);
            EXPECT_DOUBLE_EQ(Eng.ReEvTrial.RVarVal[0], (0.78 + 0.8) / 2);
            EXPECT_DOUBLE_EQ(Eng.MainDbaseList[Eng.ReEvTrial.TrackNo].CurrMemb, (0.78 + 0.8) / 2);
            ++reEvaluations;
            continue;
        }
        ASSERT_EQ(Answer(Text(Measured(Eng.EvTrial))), DialogEnd::Closed);
        if (reEvaluations > 0) ++stepsAfter;
    }
    ASSERT_EQ(reEvaluations, 1);
    // The reevaluated point took the vertex's place.
    bool reEvInSimplex = false;
    for (const TrialRec& v : Eng.CurrSimList) reEvInSimplex = reEvInSimplex || v.TrialNo.Trimmed() == "1RE1";
    EXPECT_TRUE(reEvInSimplex);

    const QxFlexGrid& stepped = DbaseGrid(0);
    CreateDbaseWin();
    QApplication::processEvents();
    const QxFlexGrid& fresh = DbaseGrid(1);
    ASSERT_EQ(stepped.Rows(), fresh.Rows());
    ASSERT_EQ(stepped.Cols(), fresh.Cols());
    ASSERT_EQ(stepped.Rows(), stepped.FixedRows() + Eng.MainDbaseList.Count());
    for (int r = 0; r < fresh.Rows(); ++r)
        for (int c = 0; c < fresh.Cols(); ++c)
            EXPECT_EQ(stepped.TextMatrix(r, c), fresh.TextMatrix(r, c)) << "row " << r << " col " << c;
}

// A trial marked impossible has no measured values to doubt: Enter Response
// with Impossible and OK shows no message 9 and colours no "--" cell cyan,
// for one response or two.  A new project from File > New: A and B (step 1,
// reference 10, one decimal), the responses maximized from 0 to 100, the
// classical first simplex answered 50, 51, 52.
class ImpossibleTrialEntered : public MainWindowFixture<> {
protected:
    // Optimize > Enter Response, Impossible, OK.
    DialogEnd EnterImpossible() {
        return WithDialog<frmDiaVertDisp>(
            [](frmDiaVertDisp& d) {
                QTest::mouseClick(d.cmdVertDispImposs, Qt::LeftButton);
                QTest::mouseClick(d.cmdVerDispOK, Qt::LeftButton);
            },
            [&] { win->mnuOptimizeEnterResponse->trigger(); });
    }
    ScriptedDialogs dialogs;
};

TEST_F(ImpossibleTrialEntered, ShowsNoPlausibilityMessage) {
    for (const int responses : {1, 2}) {
        SCOPED_TRACE(std::to_string(responses) + " responses");
        if (Eng.ProjStatus.ProjDefined == 1) dialogs.Answers = {AnswerNo};  // the last project unsaved
        std::vector<NewRVar> rvars = {{"Y1", "", "Maximization", "0", "100"}};
        if (responses == 2) rvars.push_back({"Y2", "", "Maximization", "0", "100"});
        NewProjectFromMenu(*win, dialogs, "Impossible", {{"A", "", 1, 10, "1", false}, {"B", "", 1, 10, "1", false}},
                           rvars, 1);
        ASSERT_FALSE(HasFatalFailure());
        win->mnuOptimizeInitializeOptimization->trigger();
        ASSERT_EQ(WithDialog<frmDiaFirstVert>(
                      [&](frmDiaFirstVert& d) {
                          for (int i = 0; i < 3; ++i)
                              for (int j = 0; j < responses; ++j)
                                  TypeCell(d.msgFirstVertRVar, d.txtFirstVertRVar, 2 + i, 1 + j, Text(50 + i));
                          d.cmdFirstVertOK->click();
                      },
                      [&] { win->mnuOptimizeEnterResponse->trigger(); }),
                  DialogEnd::Closed);
        win->mnuOptimizeCalculateNewTrial->trigger();
        ASSERT_EQ(Eng.MainDbaseList.Count(), 4);
        dialogs.Boxes.clear();
        ASSERT_EQ(EnterImpossible(), DialogEnd::Closed);
        EXPECT_EQ(ShownMessageCodes(dialogs), std::vector<int32_t>{});
        EXPECT_EQ(Eng.MainDbaseList[3].Impossible, 1);
        EXPECT_EQ(Eng.CurrTrialInfo.RespFlagged, 0);
        const QxFlexGrid& g = *qobject_cast<mdiDbase*>(Shl.DbaseWinList[0].data())->msgDbase;
        for (int j = 0; j < responses; ++j) {
            EXPECT_EQ(g.TextMatrix(g.FixedRows() + 3, 3 + j), "--");
            EXPECT_NE(g.CellBackColorAt(g.FixedRows() + 3, 3 + j), QColor(128, 255, 255)) << "response " << j;
        }
        // Opened again, the dialog shows the "--" cells in no colour of a flag.
        ASSERT_EQ(WithDialog<frmDiaVertDisp>(
                      [&](frmDiaVertDisp& d) {
                          for (int j = 0; j < responses; ++j)
                              EXPECT_NE(d.msgVertDispRVar->CellBackColorAt(2, 1 + j), QColor(128, 255, 255));
                          d.cmdVertDispCancel->click();
                      },
                      [&] { win->mnuOptimizeEnterResponse->trigger(); }),
                  DialogEnd::Closed);
        EXPECT_TRUE(host.Errors.empty());
    }
}

// After a trial marked impossible, an outlier is still doubted: the
// impossible trial's stored 0 does not widen the band of the measured 50,
// 51 and 52.  Enter Response with 5 shows message 9 over its cyan cell.
TEST_F(ImpossibleTrialEntered, AnOutlierAfterItIsStillDoubted) {
    NewProjectFromMenu(*win, dialogs, "Outlier", {{"A", "", 1, 10, "1", false}, {"B", "", 1, 10, "1", false}},
                       {{"Y1", "", "Maximization", "0", "100"}}, 1);
    ASSERT_FALSE(HasFatalFailure());
    win->mnuOptimizeInitializeOptimization->trigger();
    ASSERT_EQ(WithDialog<frmDiaFirstVert>(
                  [&](frmDiaFirstVert& d) {
                      for (int i = 0; i < 3; ++i)
                          TypeCell(d.msgFirstVertRVar, d.txtFirstVertRVar, 2 + i, 1, Text(50 + i));
                      d.cmdFirstVertOK->click();
                  },
                  [&] { win->mnuOptimizeEnterResponse->trigger(); }),
              DialogEnd::Closed);
    win->mnuOptimizeCalculateNewTrial->trigger();
    ASSERT_EQ(EnterImpossible(), DialogEnd::Closed);
    ASSERT_EQ(Eng.MainDbaseList[3].Impossible, 1);
    win->mnuOptimizeCalculateNewTrial->trigger();
    ASSERT_EQ(Eng.MainDbaseList.Count(), 5);

    const QxFlexGrid& g = *qobject_cast<mdiDbase*>(Shl.DbaseWinList[0].data())->msgDbase;
    const int row = g.FixedRows() + 4;
    const std::string message9 = MessageRequest(9, "").Text;
    int shown = 0;
    Plat.MessageBoxHook = [&](const MessageBoxRequest& r) {
        dialogs.Boxes.push_back(r);
        if (r.Text == message9) {
            ++shown;
            EXPECT_EQ(g.TextMatrix(row, 3), "5");
            EXPECT_EQ(g.CellBackColorAt(row, 3), QColor(128, 255, 255));
        }
        return int32_t{AnswerOK};
    };
    dialogs.Boxes.clear();
    ASSERT_EQ(WithDialog<frmDiaVertDisp>(
                  [](frmDiaVertDisp& d) {
                      TypeCell(d.msgVertDispRVar, d.txtVertDispRVar, 2, 1, "5");
                      d.cmdVerDispOK->click();
                  },
                  [&] { win->mnuOptimizeEnterResponse->trigger(); }),
              DialogEnd::Closed);
    EXPECT_EQ(ShownMessageCodes(dialogs), std::vector<int32_t>{9});
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Eng.CurrTrialInfo.RespFlagged, 1);
    EXPECT_EQ(g.CellBackColorAt(row, 3), QColor(128, 255, 255));
    EXPECT_TRUE(host.Errors.empty());
}

}  // namespace
