#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "RecordingHost.h"
#include "SimplexTestSupport.h"
#include "modCalcResp.h"
#include "modCalcStartSim.h"

using namespace quendrix;
using namespace quendrix::test;

namespace {

// The process the user measures: a hill with its top at (14, 13).
double Response(const TrialRec& t) {
    const double a = t.CVarVal[0] - 14, b = t.CVarVal[1] - 13;
    return 100 - 4 * a * a - 4 * b * b;
}

// A two-variable project driven without any window from its first simplex
// through twelve steps, one database window open.
TEST(EngineScenario, TwoVariablesTwelveSteps) {
    RecordingHost host;
    host.DbaseSlots = 1;
    DefineProject(2, 1, 0, 2);
    Eng.AlgoInfo.FirstSimplexType = FirstSimClassical;
    for (int32_t j = 0; j < 2; ++j) {
        Eng.CVarInfoList[j].RefValue = 10;
        Eng.CVarInfoList[j].StepSize = 2;
    }

    // Initialize Optimization.
    CalculateFirstSimplex();
    FirstSimToCurrSimList();
    RoundCurrentSimplex();
    TrialInfoToDbases(TiFirstSim);
    // Responses of the first simplex.
    for (auto& v : Eng.CurrSimList) {
        v.RVarVal[0] = Response(v);
        v.Evaluated = 1;
    }
    CalcFirstSimAggrMembership();
    TrialInfoToDbases(TiFirstSimEvaluated);
    Eng.ProjStatus.FirstSimEvaluated = 1;

    FirstMove();
    std::vector<std::string> types;
    for (int step = 0; step < 12; ++step) {
        // Enter Response for the proposed trial, then Calculate New Trial.
        Eng.EvTrial.RVarVal[0] = Response(Eng.EvTrial);
        Eng.EvTrial.Evaluated = 1;
        CalculateAggrMembership(Eng.EvTrial);
        TrialInfoToDbases(TiTrialEvaluated);
        Eng.CurrTrialInfo.Evaluated = 1;
        types.push_back(TrialTypeText(Eng.EvTrial.TrialType));
        NextStep();
    }
    EXPECT_TRUE(host.Errors.empty());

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
    EXPECT_EQ(host.LogOf("UpdateWinDbaseLen").size(), 13u);
}

}  // namespace
