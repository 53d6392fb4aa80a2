// A two-variable optimization run through the Optimize commands of the main
// window from its first simplex through twelve steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "OptimizeTestSupport.h"
#include <QPushButton>

#include "QxFlexGrid.h"
#include "frmDiaFirstVert.h"
#include "frmMain.h"
#include "modCalcResp.h"
#include "modMenuControl.h"

using namespace quendrix;
using namespace quendrix::test;

namespace {

// The process the user measures: a hill with its top at (14, 13).
double Response(const TrialRec& t) {
    const double a = t.CVarVal[0] - 14, b = t.CVarVal[1] - 13;
    return 100 - 4 * a * a - 4 * b * b;
}

// A two-variable project run through the menus from its first simplex
// through twelve steps, one database window open.  The responses of the
// proposed trials are stored as the Enter Response dialog's OK stores them.
TEST(OptimizeScenario, TwoVariablesTwelveSteps) {
    CommandRecordingHost host;
    SetEngineHost(&host);
    ScriptedDialogs dialogs;
    frmMain win;
    DefineProject(2, 1, 0, 2);
    Eng.MCStatus = MCStatusRec();
    SetMCStatus(MCProjectDefined, 0);
    Eng.AlgoInfo.FirstSimplexType = FirstSimClassical;
    for (int32_t j = 0; j < 2; ++j) {
        Eng.CVarInfoList[j].RefValue = 10;
        Eng.CVarInfoList[j].StepSize = 2;
    }

    win.mnuOptimizeInitializeOptimization_Click();
    // Responses of the first simplex, typed into Trials in First Simplex.
    const DialogEnd end = WithDialog<frmDiaFirstVert>(
        [](frmDiaFirstVert& d) {
            for (int32_t i = 0; i <= 2; ++i)
                d.msgFirstVertRVar->SetTextMatrix(2 + i, 1,
                                                  QString::fromStdString(NumToText(Response(Eng.CurrSimList[i]))));
            d.cmdFirstVertOK->click();
        },
        [&] { win.mnuOptimizeEnterResponse_Click(); });
    ASSERT_EQ(end, DialogEnd::Closed);
    ASSERT_EQ(Eng.ProjStatus.FirstSimEvaluated, 1);

    win.mnuOptimizeCalculateNewTrial_Click();
    std::vector<std::string> types;
    for (int step = 0; step < 12; ++step) {
        // Enter Response for the proposed trial, then Calculate New Trial.
        Eng.EvTrial.RVarVal[0] = Response(Eng.EvTrial);
        Eng.EvTrial.Evaluated = 1;
        CalculateAggrMembership(Eng.EvTrial);
        StoreEvaluatedTrial();
        types.push_back(TrialTypeText(Eng.EvTrial.TrialType));
        dialogs.Answers.push_back(AnswerNo);  // a reevaluation, if the rule fires, is declined
        win.mnuOptimizeCalculateNewTrial_Click();
    }
    for (int32_t c : ShownMessageCodes(dialogs)) EXPECT_EQ(c, 6);  // no error report

    // Rows: three vertices, the first move and twelve steps; labels follow the rows.
    ASSERT_EQ(Eng.MainDbaseList.Count(), 16);
    EXPECT_EQ(Eng.CurrTrialInfo.LastTrackNo, 15);
    for (int32_t r = 0; r <= 15; ++r) {
        EXPECT_EQ(Eng.MainDbaseList[r].TrialNo.Trimmed(), std::to_string(r + 1));
        EXPECT_EQ(Eng.MainDbaseList[r].TrackNo, r);
        EXPECT_EQ(Eng.MainDbaseList[r].Evaluated, r < 15 ? 1 : 0);
    }
    EXPECT_EQ(Eng.EvTrial.TrialNo.Trimmed(), "16");

    // In-simplex marks: exactly the rows of the current vertices.
    std::set<int32_t> vertexRows, markedRows;
    for (const auto& v : Eng.CurrSimList) vertexRows.insert(v.TrackNo);
    for (int32_t r = 0; r <= 15; ++r)
        if (Eng.MainDbaseList[r].InSimplex == 1) markedRows.insert(r);
    EXPECT_EQ(markedRows, vertexRows);

    // TimesRet of each vertex is in its row and in the window.
    for (const auto& v : Eng.CurrSimList) EXPECT_EQ(Eng.MainDbaseList[v.TrackNo].TimesRet, v.TimesRet);

    // The run itself, as the decision rules take it.
    EXPECT_EQ(types, (std::vector<std::string>{"R", "E", "R", "R", "C+", "R", "C-", "R", "C-", "R", "C+", "R"}));
    std::vector<std::string> labels;
    std::vector<int32_t> timesRet;
    for (const auto& v : Eng.CurrSimList) {
        labels.push_back(v.TrialNo.Trimmed());
        timesRet.push_back(v.TimesRet);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"14", "12", "8"}));
    EXPECT_EQ(timesRet, (std::vector<int32_t>{1, 2, 3}));
    // The first move and twelve steps each proposed one trial to the windows.
    EXPECT_EQ(host.LogOf("Notice TrialProposed").size(), 13u);
    SetVariableStartValues();
    SetEngineHost(nullptr);
}

}  // namespace
