// The Add Control Variable commit on the program state and the grid's texts
// alone: lists and trials extended, values stored, the larger simplex, the
// restart at once or at the next Calculate New Trial.
#include <gtest/gtest.h>

#include <QLabel>
#include <algorithm>

#include "DbaseWinEntry.h"
#include "ShellState.h"
#include "SimplexEditFixture.h"
#include "mdiDbase.h"
#include "modAddCVarCommit.h"
#include "modChangeSimplex.h"
#include "modChartCols.h"
#include "modOptimize.h"

using namespace quendrix;
using namespace quendrix::test;

namespace {

class AddCVarCommit : public SimplexEditFixture {
protected:
    // The choice of the change dialog in the Add sequence: the vertices, then `extra`.
    static void ChooseVerticesAnd(int32_t extra) {
        ChangeSimInfoRec& cs = Eng.ChangeSimInfo;
        cs.SelSimTrackNoList.clear();
        for (const TrialRec& v : Eng.CurrSimList) cs.SelSimTrackNoList.push_back(v.TrackNo);
        cs.SelSimTrackNoList.push_back(extra);
        cs.OldSimTrackNoList = cs.SelSimTrackNoList;
        Eng.ProjStatus.CVarChangeActive = -1;
        Eng.CVarChangeInfo.RemoveMode = 0;
        Eng.CVarChangeInfo.NewNoOfCVar = Eng.NoOfCVar + 1;
    }
    static bool IsVertexRow(int32_t row) {
        return std::any_of(Eng.CurrSimList.begin(), Eng.CurrSimList.end(),
                           [&](const TrialRec& v) { return v.TrackNo == row; });
    }
    // An evaluated row that is no vertex (not the proposed one).
    static int32_t OldNonVertexRow() {
        for (int32_t t = Eng.CurrTrialInfo.LastTrackNo - 1; t >= 0; --t)
            if (!IsVertexRow(t) && Eng.MainDbaseList[t].Evaluated == 1 && Eng.MainDbaseList[t].Impossible == 0)
                return t;
        return -1;
    }
    static AddCVarCommitInput NewVariable(const QString& cell) {
        AddCVarCommitInput in;
        in.Name = "Temp";
        in.Unit = "C";
        in.Decimal = "2";
        in.Mixture = "N";
        in.Values.assign(static_cast<size_t>(Eng.MainDbaseList.Count()), cell);
        return in;
    }
    static void ExpectSlotsEverywhere(int32_t slotCount, bool reEvTrialToo = true) {
        EXPECT_EQ(Eng.CVarInfoList.Count(), slotCount);
        EXPECT_EQ(Eng.ProjStatus.CVarInUse.Count(), slotCount);
        for (const TrialRec& t : Eng.MainDbaseList) {
            EXPECT_EQ(t.CVarVal.Count(), slotCount);
            EXPECT_EQ(t.CVarStatus.Count(), slotCount);
        }
        for (const TrialRec& t : Eng.CurrSimList) EXPECT_EQ(t.CVarVal.Count(), slotCount);
        EXPECT_EQ(Eng.EvTrial.CVarVal.Count(), slotCount);
        if (reEvTrialToo) {
            EXPECT_EQ(Eng.ReEvTrial.CVarStatus.Count(), slotCount);
        }
    }
};

// The proposed trial is no vertex and has no responses: the restart runs at
// once and reuses its row.
TEST_F(AddCVarCommit, NewVariableRestartsAtOnce) {
    RunningExample();
    const int32_t extra = OldNonVertexRow();
    ASSERT_GE(extra, 0);
    ChooseVerticesAnd(extra);
    const std::vector<int32_t> chosen = SelSim();
    const int32_t proposedRow = Eng.EvTrial.TrackNo;
    AddCVarCommitInput in = NewVariable("7");
    in.Values[static_cast<size_t>(extra)] = "8.5";
    ASSERT_TRUE(CommitAddCVar(in));
    EXPECT_EQ(Eng.NoOfCVar, 3);
    EXPECT_EQ(Eng.SimplexDim, 3);
    EXPECT_EQ(Eng.ProjStatus.NoOfCVarSlots, 3);
    ExpectSlotsEverywhere(3);
    const CVarRec want{"Temp", "C", -1.0, -1.0, 2, 0, 0};
    EXPECT_EQ(Eng.CVarInfoList[2], want);
    EXPECT_EQ(Eng.ProjStatus.CVarInUse[2], 1);
    EXPECT_EQ(Eng.MainDbaseList[extra].CVarVal[2], 8.5);
    EXPECT_EQ(Eng.MainDbaseList[0].CVarStatus[2], 1);
    ASSERT_EQ(Eng.CurrSimList.Count(), 4);
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(Eng.CurrSimList[i].TrackNo, chosen[static_cast<size_t>(i)]);
    EXPECT_EQ(Eng.ProjStatus.CVarChangeActive, 0);
    EXPECT_EQ(Eng.EvTrial.TrackNo, proposedRow);
    EXPECT_EQ(Eng.EvTrial.CVarVal.Count(), 3);
    EXPECT_EQ(host.MCCodes, std::vector<int32_t>{MCNewTrialCalculated});
    EXPECT_EQ(win.StatusPanel(3)->text().toStdString(), "X = " + SignedNumberText(3));
    for (int32_t t : chosen) EXPECT_EQ(Eng.MainDbaseList[t].InSimplex, 1);
}

// The default choice holds the proposed trial: the restart waits for
// Calculate New Trial, which then ranks the vertex with its measured membership.
TEST_F(AddCVarCommit, DeferredRestartEndToEnd) {
    RunningExample();
    const int32_t proposedRow = Eng.EvTrial.TrackNo;
    ChooseVerticesAnd(GetLastTrialTrackNo());
    ASSERT_EQ(SelSim().back(), proposedRow);
    ASSERT_TRUE(CommitAddCVar(NewVariable("3")));
    EXPECT_EQ(Eng.ProjStatus.CVarChangeActive, -1);
    EXPECT_EQ(host.MCCodes, std::vector<int32_t>{MCAddCVar});
    EXPECT_EQ(Eng.EvTrial.CVarVal[2], 3.0);
    EnterMembership(0.9);
    host.MCCodes.clear();
    CalculateNewTrial();
    EXPECT_EQ(Eng.ProjStatus.CVarChangeActive, 0);
    EXPECT_EQ(host.MCCodes, (std::vector<int32_t>{MCNewTrialCalculated, MCCVarAdded}));
    const auto v = std::find_if(Eng.CurrSimList.begin(), Eng.CurrSimList.end(),
                                [&](const TrialRec& t) { return t.TrackNo == proposedRow; });
    ASSERT_NE(v, Eng.CurrSimList.end());
    EXPECT_EQ(v->Evaluated, 1);
    EXPECT_EQ(v->CurrMemb, 0.9);
    EXPECT_EQ(v->InSimplex, 1);
    EXPECT_EQ(Eng.MainDbaseList[proposedRow].InSimplex, 1);
    EXPECT_GT(Eng.EvTrial.TrackNo, proposedRow);
}

// The open database windows gain the new variable's column, and every column
// after it, moved one place on, is fitted as in a window opened afresh.
TEST_F(AddCVarCommit, DatabaseWindowsFitTheirColumnsAsANewWindowDoes) {
    RunningExample();
    CreateDbaseWin();
    ChooseVerticesAnd(GetLastTrialTrackNo());
    ASSERT_TRUE(CommitAddCVar(NewVariable("3")));
    CreateDbaseWin();
    auto grid = [](int32_t slot) -> QxFlexGrid& {
        return *qobject_cast<mdiDbase*>(Shl.DbaseWinList[slot].data())->msgDbase;
    };
    const QxFlexGrid& open = grid(0);
    const QxFlexGrid& fresh = grid(1);
    ASSERT_EQ(open.Cols(), Eng.NoOfRVar + 3 + 5);
    ASSERT_EQ(fresh.Cols(), open.Cols());
    for (int32_t c = 0; c < open.Cols(); ++c) EXPECT_EQ(open.ColWidth(c), fresh.ColWidth(c)) << "column " << c;
}

// A cell that is no number gives the trial no value: 0.0 with status -1.
TEST_F(AddCVarCommit, CellsThatAreNoNumberStoreNoValue) {
    RunningExample();
    ChooseVerticesAnd(OldNonVertexRow());
    const struct {
        QString Text;
        int32_t Status;
        double Value;
    } cases[] = {{"-2.5", 1, -2.5}, {"", -1, 0.0}, {"-", -1, 0.0}, {".", -1, 0.0}, {"x1", -1, 0.0}};
    AddCVarCommitInput in = NewVariable("1");
    for (size_t i = 0; i < std::size(cases); ++i) in.Values[i] = cases[i].Text;
    ASSERT_TRUE(CommitAddCVar(in));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].Text.toStdString());
        EXPECT_EQ(Eng.MainDbaseList[static_cast<int32_t>(i)].CVarStatus[2], cases[i].Status);
        EXPECT_EQ(Eng.MainDbaseList[static_cast<int32_t>(i)].CVarVal[2], cases[i].Value);
    }
}

// A grid of another database length (the database grew meanwhile) changes nothing.
TEST_F(AddCVarCommit, InputOfAnotherLengthChangesNothing) {
    RunningExample();
    ChooseVerticesAnd(OldNonVertexRow());
    AddCVarCommitInput in = NewVariable("1");
    in.Values.pop_back();
    const EngineState before = Eng;
    EXPECT_FALSE(CommitAddCVar(in));
    EXPECT_EQ(Eng.CVarInfoList, before.CVarInfoList);
    EXPECT_EQ(Eng.MainDbaseList, before.MainDbaseList);
    EXPECT_EQ(Eng.CurrSimList, before.CurrSimList);
}

// A hidden vertex takes the value typed for it; a pending user-defined
// restart is settled first; charts keep their variables.
TEST_F(AddCVarCommit, HiddenVertexPendingRestartAndCharts) {
    RunningExample();
    Eng.CurrSimList[1].TrackNo = -1;
    ChooseVerticesAnd(OldNonVertexRow());
    ChartRec response, x2;
    response.SelCols = TaggedValue::Int32List({2});
    x2.SelCols = TaggedValue::Int32List({1, 3});
    Eng.ChartInfoList = {response, x2};
    Eng.ProjStatus.UserDefRestart = 1;
    const TrialRec hidden = Eng.CurrSimList[1];
    AddCVarCommitInput in = NewVariable("4");
    EXPECT_FALSE(CommitAddCVar(in));  // no value for the hidden vertex given
    in.HiddenValues = {"6"};
    ASSERT_TRUE(CommitAddCVar(in));
    EXPECT_EQ(Eng.ProjStatus.UserDefRestart, 0);
    const TrialRec& v = Eng.CurrSimList[1];
    EXPECT_EQ(v.TrackNo, -1);
    EXPECT_EQ(v.CVarVal[0], hidden.CVarVal[0]);
    EXPECT_EQ(v.CVarVal[2], 6.0);
    EXPECT_EQ(v.CVarStatus[2], 1);
    EXPECT_EQ(SelColsNumbers(Eng.ChartInfoList[0].SelCols), std::vector<int32_t>{3});
    EXPECT_EQ(SelColsNumbers(Eng.ChartInfoList[1].SelCols), (std::vector<int32_t>{1, 4}));
}

// Mixture mode: the rows with a new value store the edited mixture values too
// (EvTrial included); a mixture component raises NoOfCVar and SimplexDim.
TEST_F(AddCVarCommit, MixtureModeStoresTheEditedMixtureCells) {
    DefineProject(3, 1, 2);  // X2 and X3 mixture components, X3 the fill
    Eng.Pstd.clear();
    SetFirstSimplex({MakeVertex({10, 40, 60}, 0.8, 0), MakeVertex({12, 50, 50}, 0.6, 1),
                     MakeVertex({11, 30, 70}, 0.4, 2)});
    FirstMove();
    Eng.ProjStatus.FirstReflectionDone = 1;
    host.MCCodes.clear();
    ASSERT_EQ(Eng.SimplexDim, 2);
    ChooseVerticesAnd(3);  // the proposed trial
    AddCVarCommitInput in = NewVariable("");
    in.Unit = "%";
    in.Mixture = "Y";
    in.MixMode = true;
    in.MixSlots = {1, 2};
    const size_t rows = in.Values.size();
    in.MixValues.assign(2, std::vector<QString>(rows, "99"));
    for (size_t t = 0; t < rows; ++t) {
        in.Values[t] = "10";
        in.MixValues[0][t] = "30";
        in.MixValues[1][t] = "60";
    }
    in.Values[0] = "";  // row 0: no new value, its mixture cells are not stored
    ASSERT_TRUE(CommitAddCVar(in));
    EXPECT_EQ(Eng.NoOfCVar, 4);
    EXPECT_EQ(Eng.SimplexDim, 3);
    EXPECT_EQ(Eng.CVarInfoList[3].Mixture, 1);
    EXPECT_EQ(Values(Eng.MainDbaseList[0]), (std::vector<double>{10, 40, 60, 0}));
    EXPECT_EQ(Values(Eng.MainDbaseList[1]), (std::vector<double>{12, 30, 60, 10}));
    EXPECT_EQ(Eng.MainDbaseList[1].CVarStatus[1], 1);
    EXPECT_EQ(Eng.EvTrial.CVarVal[1], 30.0);
    EXPECT_EQ(Eng.EvTrial.CVarVal[3], 10.0);
    EXPECT_EQ(Eng.CurrSimList[1].CVarVal[2], 60.0);
}

// A removed variable put back: no list grows, its definition is kept, a
// trial shown with "--" ends without a value.
TEST_F(AddCVarCommit, RemovedVariablePutBack) {
    DefineProject(3);
    Eng.Pstd.clear();
    SetFirstSimplex({MakeVertex({10, 10, 10}, 0.8, 0), MakeVertex({12, 10, 10}, 0.6, 1),
                     MakeVertex({11, 12, 10}, 0.4, 2), MakeVertex({11, 11, 12}, 0.3, 3)});
    // X2 was removed with vertex 3 leaving the simplex.
    Eng.ProjStatus.CVarInUse[1] = -1;
    Eng.NoOfCVar = 2;
    Eng.SimplexDim = 2;
    Eng.CurrSimList.ReDimPreserve(2);
    Eng.MainDbaseList[3].InSimplex = 0;
    FirstMove();
    Eng.ProjStatus.FirstReflectionDone = 1;
    EnterMembership(0.2);
    ChooseVerticesAnd(3);
    const CVarRec definition = Eng.CVarInfoList[1];
    AddCVarCommitInput in;
    in.AddMode = 1;
    in.RemovedSlot = 1;
    in.Values = {"10", "10", "12", "--", "13"};
    ASSERT_TRUE(CommitAddCVar(in));
    EXPECT_EQ(Eng.ProjStatus.NoOfCVarSlots, 3);
    EXPECT_EQ(Eng.NoOfCVar, 3);
    EXPECT_EQ(Eng.SimplexDim, 3);
    ExpectSlotsEverywhere(3, false);  // no reevaluation trial was ever made here
    EXPECT_EQ(Eng.CVarInfoList[1], definition);
    EXPECT_EQ(Eng.ProjStatus.CVarInUse, (DynList<int32_t>{1, 1, 1}));
    EXPECT_EQ(Eng.MainDbaseList[3].CVarStatus[1], -1);
    EXPECT_EQ(Eng.MainDbaseList[4].CVarVal[1], 13.0);
    EXPECT_EQ(Eng.CVarChangeInfo.AddCVarIndex, 1);
    // The proposed trial was evaluated: the restart waits.
    EXPECT_EQ(Eng.ProjStatus.CVarChangeActive, -1);
    AddCVarCommitInput again = in;
    EXPECT_FALSE(CommitAddCVar(again));  // the slot is in use now
}

}  // namespace
