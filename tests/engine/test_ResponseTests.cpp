/*
 * Tests the checks run on a trial's responses once they are entered. CheckRespReasonable flags
 * each response outside a plausible band built from earlier measured rows and current vertices.
 * StoreEvaluatedTrial stores the row, runs that check and updates windows, menu and status in a
 * fixed order of host calls. Further tests cover OwnAverage, CheckCurrSimFailTrial for a failed
 * first simplex, and CheckObjReached, which names the vertices or trials at membership 1.
 * ResponseTest's SetUp gives two responses, rows 0 .. 2 as the vertices of a two-variable simplex
 * and row 3 as the entered trial, and every expectation is read from the RecordingHost log.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EngineState.h"
#include "RecordingHost.h"
#include "modOptimizeSteps.h"
#include "modTests.h"

using namespace quendrix;

namespace {

// Builds a trial with only responses, membership and label set; the tests pair membership -1 with
// Impossible.
TrialRec WithResp(std::vector<double> r, double memb = 0.5, const char* label = "") {
    TrialRec t;
    t.RVarVal = DynList<double>(r);
    t.CurrMemb = memb;
    t.TrialNo = label;
    return t;
}

// Two responses; rows 0..2 are the vertices of a two-variable simplex and
// row 3 the trial just entered.  Response 0 holds 10, 12, 11 (band 5 .. 17).
class ResponseTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetVariableStartValues();
        Eng.NoOfRVar = 2;
        Eng.SimplexDim = 2;
        // FirstReflectionDone is 1 here; the failed-first-simplex test sets it back to 0.
        Eng.ProjStatus.FirstReflectionDone = 1;
        // ReDim(3) gives rows 0 .. 3, and ReDim(2) gives slots 0 .. 2, one per vertex.
        Eng.MainDbaseList.ReDim(3);
        Eng.CurrSimList.ReDim(2);
        const double r0[3] = {10, 12, 11};
        for (int i = 0; i < 3; ++i) {
            // Response 1 is 7 everywhere, so its range is 0 and only exactly 7 passes, which is
            // why 7.0001 is flagged.
            Eng.MainDbaseList[i] = WithResp({r0[i], 7.0});
            Eng.MainDbaseList[i].TrackNo = i;
            Eng.CurrSimList[i] = Eng.MainDbaseList[i];
        }
        Eng.EvTrial = WithResp({11.0, 7.0});
        Eng.EvTrial.TrackNo = 3;
        Eng.MainDbaseList[3] = Eng.EvTrial;
        host.Clear();
    }
    test::RecordingHost host;
};

TEST_F(ResponseTest, PlausibleBandBoundaries) {
    struct C { double v0, v1; std::vector<int32_t> flags; };
    // The cases fit a band of vertex mean ± 3 × (largest − smallest earlier value): 10, 12 and 11
    // give 11 ± 6 = 5 .. 17, the ends pass, and NaN is flagged.
    const C cases[] = {
        {17.0, 7.0, {0, 0}},    {5.0, 7.0, {0, 0}},     {17.0001, 7.0, {1, 0}},
        {4.9, 7.0, {1, 0}},     {11.0, 7.0001, {0, 1}}, {std::nan(""), 7.0, {1, 0}},
    };
    for (const auto& c : cases) {
        host.Clear();
        Eng.CurrTrialInfo.RespFlagged = 0;
        Eng.EvTrial.RVarVal = DynList<double>{c.v0, c.v1};
        Eng.MainDbaseList[3] = Eng.EvTrial;
        CheckRespReasonable();
        EXPECT_EQ(Eng.RVarUnreasonable, DynList<int32_t>(c.flags)) << c.v0 << " " << c.v1;
        const bool any = c.flags[0] || c.flags[1];
        // Any flag sets RespFlagged to 1 and RespUnreasonableMsgShown to -1, and shows one message
        // per flagged response.
        EXPECT_EQ(Eng.CurrTrialInfo.RespFlagged, any ? 1 : 0);
        EXPECT_EQ(Eng.RespUnreasonableMsgShown, any ? -1 : 0);
        EXPECT_EQ(host.Messages.size(), any ? 1u : 0u);
    }
    EXPECT_TRUE(host.Errors.empty());
}

TEST_F(ResponseTest, TwoFlaggedResponsesColourThenTellEach) {
    Eng.EvTrial.RVarVal = DynList<double>{30.0, -1.0};
    CheckRespReasonable();
    // For each flagged response in index order, the cell notice for row 3 comes before message 9.
    const std::vector<std::string> want = {"Notice ResponseFlagged 3 0", "QuendrixMessage 9",
                                           "Notice ResponseFlagged 3 1", "QuendrixMessage 9"};
    EXPECT_EQ(host.Log, want);
    EXPECT_EQ(Eng.RVarUnreasonable, (DynList<int32_t>{1, 1}));
}

// Enter Response's storing as the user sees it: the row's cells, each flagged
// cell with its message 9, then the charts and current-trial windows, the
// menu state and the status text.
TEST_F(ResponseTest, StoredTrialIsAnnouncedInTheOrderTheUserSeesIt) {
    Eng.CurrTrialInfo.LastTrackNo = 3;
    Eng.EvTrial.RVarVal = DynList<double>{30.0, -1.0};
    StoreEvaluatedTrial();
    const std::vector<std::string> want = {
        "Notice TrialResponsesStored 3", "SetTrialsStatusBarMessage 0", "Notice ResponseFlagged 3 0",
        "QuendrixMessage 9",             "Notice ResponseFlagged 3 1",  "QuendrixMessage 9",
        "Notice TrialEvaluated 3",       "SetMCStatus 5 0",             "SetMainStatusBarMessage 8"};
    EXPECT_EQ(host.Log, want);
    // After storing, the trial counts as evaluated and its row equals EvTrial.
    EXPECT_EQ(Eng.CurrTrialInfo.Evaluated, 1);
    EXPECT_EQ(Eng.MainDbaseList[3], Eng.EvTrial);
}

TEST_F(ResponseTest, PendingReevaluationTestsTheReevaluationTrial) {
    // While a reevaluation is pending, ReEvTrial (40, row 3) is tested instead of EvTrial (11, row
    // 2); 40 lies outside 5 .. 17.
    Eng.ProjStatus.ReEvPending = -1;
    Eng.ReEvTrial = WithResp({40.0, 7.0});
    Eng.ReEvTrial.TrackNo = 3;
    Eng.EvTrial.RVarVal = DynList<double>{11.0, 7.0};
    Eng.EvTrial.TrackNo = 2;
    CheckRespReasonable();
    EXPECT_EQ(host.LogOf("Notice ResponseFlagged"), std::vector<std::string>{"Notice ResponseFlagged 3 0"});
}

TEST_F(ResponseTest, TrialWithoutARowIsFlaggedWithoutColouring) {
    // Without a row there is no cell to colour: only the message is shown, while the flag is still
    // set.
    Eng.EvTrial.TrackNo = -1;
    Eng.EvTrial.RVarVal = DynList<double>{30.0, 7.0};
    CheckRespReasonable();
    EXPECT_EQ(host.Log, std::vector<std::string>{"QuendrixMessage 9"});
    EXPECT_EQ(Eng.RVarUnreasonable[0], 1);
}

// A trial just marked impossible has no measured values: the 0 stored for
// its "--" is not tested (no flag, no cell colour, no message), also as a
// reevaluation trial.  An earlier impossible trial takes no part in the band.
TEST_F(ResponseTest, AnImpossibleTrialIsNotTestedNorMakesUpTheBand) {
    for (const bool reEvaluation : {false, true}) {
        SCOPED_TRACE(reEvaluation ? "reevaluation trial" : "proposed trial");
        TrialRec& tested = reEvaluation ? Eng.ReEvTrial : Eng.EvTrial;
        Eng.ProjStatus.ReEvPending = reEvaluation ? -1 : 0;
        // The stored zeros lie outside 5 .. 17, yet an impossible trial is left untested.
        tested = WithResp({0.0, 0.0}, -1.0);
        tested.TrackNo = 3;
        tested.Impossible = 1;
        Eng.MainDbaseList[3] = tested;
        host.Clear();
        CheckRespReasonable();
        EXPECT_TRUE(host.Log.empty()) << host.Log.front();
        EXPECT_EQ(Eng.RVarUnreasonable, (DynList<int32_t>{0, 0}));
        EXPECT_EQ(Eng.RespUnreasonableMsgShown, 0);
        EXPECT_EQ(Eng.CurrTrialInfo.RespFlagged, 0);
    }
    Eng.ProjStatus.ReEvPending = 0;
    Eng.EvTrial = WithResp({30.0, 7.0});
    Eng.EvTrial.TrackNo = 3;
    CheckRespReasonable();  // band 5 .. 17
    EXPECT_EQ(Eng.RVarUnreasonable, (DynList<int32_t>{1, 0}));
    // Vertex 2 and its row become impossible; the measured 10 and 12 still give centre 11 and
    // range 2.
    Eng.MainDbaseList[2] = Eng.CurrSimList[2] = WithResp({0.0, 0.0}, -1.0);
    Eng.MainDbaseList[2].Impossible = Eng.CurrSimList[2].Impossible = 1;
    CheckRespReasonable();  // 10 and 12 measured: band 5 .. 17 still
    EXPECT_EQ(Eng.RVarUnreasonable, (DynList<int32_t>{1, 0}));
    EXPECT_TRUE(host.Errors.empty());
}

// The band from measured trials only: the range over the earlier rows and
// the centre over the vertices leave out every trial marked impossible,
// whatever values it holds.  Without two measured earlier values (no range)
// or without a measured vertex (no centre) nothing is doubted.  A row is
// written as its value, an impossible one as "-" (holding `stored`).
TEST(PlausibilityOfMeasurements, ImpossibleTrialsTakeNoPartInTheBand) {
    struct C {
        const char* name;
        std::vector<const char*> rows;  // the earlier trials, row by row
        std::vector<int> vertices;      // their rows that are vertices
        double value;
        bool flagged;
        // The response written into impossible rows, showing that its value is ignored whatever it
        // is.
        double stored = 0.0;
        bool reEvaluation = false;
    };
    const C cases[] = {
        // Without an impossible trial as before: band 5 .. 17.
        {"none impossible, lower bound", {"10", "12", "11"}, {0, 1, 2}, 5.0, false},
        {"none impossible, below", {"10", "12", "11"}, {0, 1, 2}, 4.9, true},
        {"none impossible, above", {"10", "12", "11"}, {0, 1, 2}, 17.0001, true},
        {"none impossible, all equal", {"4", "4", "4"}, {0, 1, 2}, 4.0000001, true},
        // 75 to 90 measured, band 37.5 .. 127.5 (the zeros made it -187.5 .. 352.5).
        {"yield of 5 among 75 to 90", {"75", "90", "80", "85", "-"}, {2, 3, 4}, 5.0, true},
        {"yield of 40 among 75 to 90", {"75", "90", "80", "85", "-"}, {2, 3, 4}, 40.0, false},
        // 50 to 52 measured, vertices 51, 52 and the impossible one: band 45.5 .. 57.5.
        {"5 among 50 to 52", {"50", "51", "52", "-"}, {1, 2, 3}, 5.0, true},
        {"upper bound among 50 to 52", {"50", "51", "52", "-"}, {1, 2, 3}, 57.5, false},
        {"above among 50 to 52", {"50", "51", "52", "-"}, {1, 2, 3}, 57.6, true},
        {"stored values other than 0", {"10", "12", "11", "-"}, {0, 1, 2}, 30.0, true, 1000.0},
        // An impossible vertex leaves the centre at 11, not 22 / 3: band 5 .. 17.
        {"impossible vertex, within", {"10", "12", "11", "-"}, {0, 1, 3}, 16.5, false},
        {"impossible vertex, below", {"10", "12", "11", "-"}, {0, 1, 3}, 4.9, true},
        {"as reevaluation trial", {"75", "90", "80", "85", "-"}, {2, 3, 4}, 5.0, true, 0.0, true},
        // Nothing left to judge by.
        {"every earlier trial impossible", {"-", "-", "-"}, {0, 1, 2}, 5.0, false},
        {"one measured earlier value", {"80", "-", "-"}, {0, 1, 2}, 81.0, false},
        {"every vertex impossible", {"75", "90", "-", "-", "-"}, {2, 3, 4}, 5.0, false},
    };
    test::RecordingHost host;
    for (const C& c : cases) {
        SCOPED_TRACE(c.name);
        SetVariableStartValues();
        Eng.NoOfRVar = 1;
        // h is both the number of earlier rows and the tested trial's row; ReDim(h) gives rows 0
        // .. h.
        const int32_t h = static_cast<int32_t>(c.rows.size());
        Eng.MainDbaseList.ReDim(h);
        for (int32_t r = 0; r < h; ++r) {
            const bool impossible = std::string(c.rows[r]) == "-";
            Eng.MainDbaseList[r] = WithResp({impossible ? c.stored : std::stod(c.rows[r])}, impossible ? -1.0 : 0.5);
            Eng.MainDbaseList[r].Impossible = impossible ? 1 : 0;
            Eng.MainDbaseList[r].TrackNo = r;
        }
        // A simplex has one more vertex than its dimension, so the vertex list fixes SimplexDim.
        Eng.SimplexDim = static_cast<int32_t>(c.vertices.size()) - 1;
        Eng.CurrSimList.ReDim(Eng.SimplexDim);
        for (int32_t j = 0; j <= Eng.SimplexDim; ++j) Eng.CurrSimList[j] = Eng.MainDbaseList[c.vertices[j]];
        Eng.ProjStatus.ReEvPending = c.reEvaluation ? -1 : 0;
        TrialRec& tested = c.reEvaluation ? Eng.ReEvTrial : Eng.EvTrial;
        tested = WithResp({c.value});
        tested.TrackNo = h;
        Eng.MainDbaseList[h] = tested;
        host.Clear();
        CheckRespReasonable();
        EXPECT_EQ(Eng.RVarUnreasonable, DynList<int32_t>{c.flagged ? 1 : 0});
        // A flagged value yields exactly message 9 and one cell notice for row h, response 0.
        EXPECT_EQ(host.Messages, c.flagged ? std::vector<int32_t>{9} : std::vector<int32_t>{});
        EXPECT_EQ(host.LogOf("Notice ResponseFlagged"),
                  c.flagged ? std::vector<std::string>{"Notice ResponseFlagged " + std::to_string(h) + " 0"}
                            : std::vector<std::string>{});
        EXPECT_TRUE(host.Errors.empty()) << host.Errors.front();
    }
}

TEST_F(ResponseTest, AllEarlierValuesEqualOnlyTheCentrePasses) {
    // With every earlier value at 4 the range is 0, so the band shrinks to 4 .. 4.
    for (int i = 0; i < 3; ++i) Eng.MainDbaseList[i].RVarVal[0] = Eng.CurrSimList[i].RVarVal[0] = 4.0;
    Eng.EvTrial.RVarVal = DynList<double>{4.0, 7.0};
    CheckRespReasonable();
    EXPECT_EQ(Eng.RVarUnreasonable[0], 0);
    Eng.EvTrial.RVarVal = DynList<double>{4.0000001, 7.0};
    CheckRespReasonable();
    EXPECT_EQ(Eng.RVarUnreasonable[0], 1);
}

TEST(OwnAverage, SumInOrderOverCount) {
    test::RecordingHost host;
    EXPECT_DOUBLE_EQ(OwnAverage(DynList<double>{10, 12, 11}), 11.0);
    // An empty list returns 0 and logs one error to the host.
    EXPECT_EQ(OwnAverage(DynList<double>{}), 0.0);
    EXPECT_EQ(host.Errors.size(), 1u);
}

TEST_F(ResponseTest, FailedFirstSimplexNeedsTwoFailedVertices) {
    Eng.ProjStatus.FirstReflectionDone = 0;
    // Before the first reflection one failed vertex (membership -1) shows nothing; once vertex 2
    // also has membership 0, message 14 appears and FailTrialMsgShown becomes -1.
    Eng.CurrSimList[0].Impossible = 1;
    Eng.CurrSimList[0].CurrMemb = -1.0;
    CheckCurrSimFailTrial();
    EXPECT_TRUE(host.Messages.empty());
    EXPECT_EQ(Eng.FailTrialMsgShown, 0);
    Eng.CurrSimList[2].CurrMemb = 0.0;
    CheckCurrSimFailTrial();
    EXPECT_EQ(host.Messages, std::vector<int32_t>{14});
    EXPECT_EQ(Eng.FailTrialMsgShown, -1);
}

TEST(ObjectiveReached, FirstSimplexLabelsInIndexOrder) {
    test::RecordingHost host;
    SetVariableStartValues();
    Eng.SimplexDim = 4;
    struct C { std::vector<int> reached; const char* text; };
    const C cases[] = {
        {{4}, "4."}, {{2, 4}, "2 and 4."}, {{1, 2, 4}, "1, 2 and 4."}, {{1, 2, 4, 5}, "1, 2, 4 and 5."}, {{}, ""},
    };
    for (const auto& c : cases) {
        host.Clear();
        Eng.CurrSimList.ReDim(4);
        for (int i = 0; i < 5; ++i) Eng.CurrSimList[i] = WithResp({}, 0.99, std::to_string(i + 1).c_str());
        for (int l : c.reached) Eng.CurrSimList[l - 1].CurrMemb = 1.0;
        CheckObjReached();
        if (c.reached.empty()) {
            EXPECT_TRUE(host.Log.empty());
            EXPECT_EQ(Eng.ObjReachedMsgShown, 0);
        } else {
            EXPECT_EQ(host.Log, std::vector<std::string>{std::string("QuendrixMessage 15 ") + c.text});
            EXPECT_EQ(Eng.ObjReachedMsgShown, -1);
        }
    }
}

TEST(ObjectiveReached, NewTrialAndReevaluationTrial) {
    test::RecordingHost host;
    SetVariableStartValues();
    Eng.ProjStatus.FirstReflectionDone = 1;
    // Clear drops the reset's host calls.
    host.Clear();
    Eng.EvTrial = WithResp({}, 0.9999, "12");
    // After the first reflection the new trial is checked: 0.9999 gives nothing, and 1.0 gives
    // "12.". With a reevaluation pending, ReEvTrial's label "7RE1" is used, the call with
    // FirstReflectionDone 2 adds no message, and ObjReachedMsgShown ends at 0.
    CheckObjReached();
    EXPECT_TRUE(host.Log.empty());
    Eng.EvTrial.CurrMemb = 1.0;
    CheckObjReached();
    Eng.ProjStatus.ReEvPending = -1;
    Eng.ReEvTrial = WithResp({}, 1.0, "7RE1");
    CheckObjReached();
    Eng.ProjStatus.FirstReflectionDone = 2;
    CheckObjReached();
    EXPECT_EQ(host.Log, (std::vector<std::string>{"QuendrixMessage 15 12.", "QuendrixMessage 15 7RE1."}));
    EXPECT_EQ(Eng.ObjReachedMsgShown, 0);
}

}  // namespace
