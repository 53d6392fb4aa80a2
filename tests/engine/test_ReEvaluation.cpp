/*
 * Tests the reevaluation rules. CheckTimesRetained flags a vertex that has stayed in the simplex
 * long enough, and ReEvLabelBase and TrialLabelNumber read labels of the form base, "RE" and a
 * count. The fixture's Store builds a stored history with chosen labels, makes one row vertex 1
 * and leaves a reevaluation pending. GetReEvTrial and DetReEvTrialNo then find earlier evaluations
 * of the same point and name the new label, and CalcReEvMeanResponse averages over a chosen number
 * of them. ReEvaluate appends the reevaluation trial as a new row, and PutReEvTrialToCurrSim
 * returns it to the vertex slot.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingHost.h"
#include "SimplexTestSupport.h"
#include "modReEvaluate.h"
#include "modTests.h"

using namespace quendrix;
using namespace quendrix::test;

namespace {

TEST(ReEvaluationRule, ThresholdIsNoOfCVarPlusTheSetting) {
    RecordingHost host;
    struct C { int32_t setting, reEvOn, timesRet; bool flagged; };
    // The cases imply a threshold of 5 for setting 3 and of 3 for setting 1, met when TimesRet
    // reaches it; ReEvOn 0 leaves the outcome unchanged.
    const C cases[] = {{3, 1, 5, true}, {3, 1, 4, false}, {1, 1, 3, true}, {1, 1, 2, false},
                       {3, 0, 5, true}, {1, 0, 3, true},  {3, 0, 4, false}};
    for (const auto& c : cases) {
        WorkedExampleProject();
        Eng.AlgoInfo.ReEvSetting = c.setting;
        Eng.AlgoInfo.ReEvOn = c.reEvOn;
        // ReEvIndex 7 and Evaluated 1 act as sentinels: a flagged slot overwrites them with slot
        // index 1 and 0, and an unflagged slot leaves them as they are.
        Eng.ProjStatus.ReEvIndex = 7;
        Eng.CurrTrialInfo.Evaluated = 1;
        Eng.CurrSimList[1].TimesRet = c.timesRet;
        CheckTimesRetained();
        // ReEvPending uses -1 for set and 0 for clear.
        EXPECT_EQ(Eng.ProjStatus.ReEvPending, c.flagged ? -1 : 0) << c.setting << " " << c.timesRet;
        EXPECT_EQ(Eng.ProjStatus.ReEvIndex, c.flagged ? 1 : 7);
        EXPECT_EQ(Eng.CurrTrialInfo.Evaluated, c.flagged ? 0 : 1);
    }
    EXPECT_TRUE(host.Errors.empty());
}

TEST(ReEvaluationRule, ThresholdBeyondTheWholeNumbersIsAnOverflow) {
    // A setting read from a damaged file: the threshold does not fit a 32-bit
    // whole number, so the rule reports an overflow and flags nothing.
    RecordingHost host;
    WorkedExampleProject();
    Eng.AlgoInfo.ReEvSetting = 2147483647;
    Eng.ProjStatus.ReEvIndex = 7;
    CheckTimesRetained();
    EXPECT_EQ(Eng.ProjStatus.ReEvPending, 0);
    EXPECT_EQ(Eng.ProjStatus.ReEvIndex, 7);
    // The host records each error as procedure, error number and description, joined by "|".
    EXPECT_EQ(host.Errors, (std::vector<std::string>{"CheckTimesRetained|6|Overflow"}));
}

TEST(ReEvaluationRule, FirstQualifyingSlotWins) {
    RecordingHost host;
    DefineProject(3);
    SetFirstSimplex({MakeVertex({1, 1, 1}, 0.9, 0), MakeVertex({2, 1, 1}, 0.8, 1), MakeVertex({1, 2, 1}, 0.7, 2),
                     MakeVertex({1, 1, 2}, 0.6, 3)});
    Eng.AlgoInfo.ReEvSetting = 1;
    // Slots 1 and 3 both reach the threshold; the scan takes slot 1 even though slot 3 has been
    // retained longer.
    Eng.CurrSimList[3].TimesRet = 9;
    Eng.CurrSimList[1].TimesRet = 4;
    CheckTimesRetained();
    EXPECT_EQ(Eng.ProjStatus.ReEvIndex, 1);
}

TEST(ReEvaluationLabel, BaseBeforeTheFirstREOfAnyCase) {
    const std::pair<const char*, const char*> cases[] = {
        {"12", "12"}, {"12RE1", "12"}, {"12re2", "12"}, {" 7Re3  ", "7"}, {"5RE1RE2", "5"}, {"RE4", ""}, {"", ""}};
    for (const auto& [label, base] : cases) EXPECT_EQ(ReEvLabelBase(label), base) << label;
}

// The number a label holds, as the file's rules read it: an ordinary
// trial's the label read as a number, a reevaluation's its base.
TEST(ReEvaluationLabel, TheTrialNumberALabelHolds) {
    const struct {
        const char* Label;
        bool Holds;
        double Number;
        bool ReEvaluation;
    } cases[] = {{"12", true, 12, false},
                 {"12                              ", true, 12, false},
                 {" 7Re3  ", true, 7, true},
                 {"5re1", true, 5, true},
                 {"2147483646", true, 2147483646, false},
                 {"7777777777777777777777777777777", true, 7.777777777777778e30, false},
                 {"3     ", true, 3, false},
                 {"3    x", false, 0, false},
                 {"42                             x", false, 0, false},
                 {"RE4", false, 0, true},
                 {"abc", false, 0, false},
                 {"", false, 0, false}};
    for (const auto& c : cases) {
        double number = -1.0;
        // reEvaluation starts opposite to the expected value, so the call must set it in every
        // case; number is only checked when the label holds one.
        bool reEvaluation = !c.ReEvaluation;
        EXPECT_EQ(TrialLabelNumber(c.Label, number, reEvaluation), c.Holds) << c.Label;
        EXPECT_EQ(reEvaluation, c.ReEvaluation) << c.Label;
        if (c.Holds) EXPECT_DOUBLE_EQ(number, c.Number) << c.Label;
    }
}

class ReEvaluation : public ::testing::Test {
protected:
    RecordingHost host;
    // Store rows with the given labels; vertex `v` of a two-variable simplex is
    // the row `vertexRow`, and the newest row is the trial just evaluated.
    void Store(const std::vector<std::string>& labels, int32_t vertexRow) {
        WorkedExampleProject(2);
        // The worked example's own rows are dropped, so a row's index equals its position in
        // labels.
        Eng.MainDbaseList.clear();
        for (size_t r = 0; r < labels.size(); ++r) {
            TrialRec t = MakeVertex({1, 1}, 0.5, static_cast<int32_t>(r));
            t.TrialNo = labels[r];
            t.InSimplex = 0;
            // Row r's first response is 10 × r, so the means tested below can be read off the row
            // numbers; the second response is 1 in every row.
            t.RVarVal = DynList<double>{10.0 * static_cast<double>(r), 1.0};
            Eng.MainDbaseList.push_back(t);
        }
        // The last label becomes both the current and the last numeric trial number, marking the
        // newest row as the trial just evaluated.
        Eng.CurrTrialInfo.LastTrackNo = Eng.MainDbaseList.UBound();
        Eng.CurrTrialInfo.LastTrialNo = labels.back();
        Eng.ProjStatus.LastNumTrialNo = Eng.CurrTrialInfo.LastTrialNo.Text();
        // Vertex 1 is a copy of vertexRow with TimesRet 6, and is marked in the simplex both in
        // the simplex list and in the store.
        Eng.CurrSimList[1] = Eng.MainDbaseList[vertexRow];
        Eng.CurrSimList[1].InSimplex = 1;
        Eng.CurrSimList[1].TimesRet = 6;
        Eng.MainDbaseList[vertexRow].InSimplex = 1;
        // A reevaluation is left pending for slot 1, with NoOfReEvFound at -1 so the tests see it
        // recomputed; Clear drops the setup's host calls.
        Eng.ProjStatus.ReEvPending = -1;
        Eng.ProjStatus.ReEvIndex = 1;
        Eng.ReEvInfo.NoOfReEvFound = -1;
        host.Clear();
    }
};

TEST_F(ReEvaluation, FirstReevaluationFindsOnlyTheVertexOwnRow) {
    // Vertex 1 is row 2, labelled "12"; "112" and "121" contain 12 but have other bases, so only
    // row 2 matches and the count 1 gives the label "12RE1".
    Store({"1", "2", "12", "112", "121", "13"}, 2);
    Eng.CurrSimList[1].Impossible = 1;  // the vertex had been marked impossible
    Eng.CurrTrialInfo.EvTrialType = TrialTypeCr;
    ReEvaluate();
    EXPECT_EQ(Eng.ReEvInfo.NoOfReEvFound, 1);
    EXPECT_EQ(Eng.ReEvInfo.ReEvFoundTrackNo, DynList<int32_t>{2});
    EXPECT_EQ(Eng.ReEvInfo.ReEvTrialNo, "12RE1");
    const TrialRec& t = Eng.ReEvTrial;
    EXPECT_EQ(t.TrialNo.Trimmed(), "12RE1");
    // Rows 0 .. 5 exist, so the reevaluation trial becomes row 6.
    EXPECT_EQ(t.TrackNo, 6);
    EXPECT_EQ(t.TrialType, TrialTypeF);
    EXPECT_EQ(t.Impossible, 0);  // measured again: its responses count
    EXPECT_EQ(t.Evaluated, 0);
    EXPECT_EQ(t.TimesRet, 0);
    EXPECT_EQ(t.CommentIndex, -1);
    EXPECT_EQ(t.CurrMemb, 0.0);
    EXPECT_EQ(t.RVarVal, (DynList<double>{0.0, 0.0}));
    // Its responses are cleared for a new measurement, while its control values are the vertex's.
    EXPECT_EQ(Values(t), Values(Eng.CurrSimList[1]));
    // The store gains the row; the ordinary numbering and the step state stay.
    EXPECT_EQ(Eng.MainDbaseList.UBound(), 6);
    EXPECT_EQ(Eng.MainDbaseList[6], t);
    EXPECT_EQ(Eng.CurrTrialInfo.LastTrialNo.Trimmed(), "12RE1");
    // LastNumTrialNo keeps the last ordinary label, 13, while LastTrialNo shows the reevaluation
    // label.
    EXPECT_EQ(Trim(Eng.ProjStatus.LastNumTrialNo), "13");
    EXPECT_EQ(Eng.CurrTrialInfo.EvTrialType, TrialTypeCr);
    EXPECT_TRUE(host.Errors.empty());
}

TEST_F(ReEvaluation, LabelsMatchByBaseOnly) {
    // "5" matches "5", "5RE1" and "5re2" but not "15" or "51"; the newest row is not searched.
    Store({"5", "15", "51", "5RE1", "3", "5re2", "5"}, 3);
    GetReEvTrial();
    DetReEvTrialNo();
    // Rows 0, 3 and 5 match the base "5"; row 6 is the newest and is left out, so three are found
    // and the label's count is 3.
    EXPECT_EQ(Eng.ReEvInfo.ReEvFoundTrackNo, (DynList<int32_t>{0, 3, 5}));
    EXPECT_EQ(Eng.ReEvInfo.NoOfReEvFound, 3);
    EXPECT_EQ(Eng.ReEvInfo.ReEvTrialNo, "5RE3");
}

// A point whose one evaluation is the newest row, not searched: none found,
// and none of another point's left from the last reevaluation to average with.
TEST_F(ReEvaluation, NoneFoundCountsNone) {
    // Vertex 1 is row 3, labelled "4", which is also the newest row, so the search covers rows 0
    // .. 2 and finds nothing.
    Store({"1", "2", "3", "4"}, 3);
    // Leftovers from an earlier reevaluation, which the empty result must replace.
    Eng.ReEvInfo.NoOfReEvFound = 2;
    Eng.ReEvInfo.ReEvFoundTrackNo = DynList<int32_t>{0, 1};
    GetReEvTrial();
    DetReEvTrialNo();
    EXPECT_EQ(Eng.ReEvInfo.NoOfReEvFound, 0);
    EXPECT_EQ(Eng.ReEvInfo.ReEvTrialNo, "4RE0");
    // Called directly with 4, EarlierEvaluations does return row 3, the newest row that the search
    // above left out.
    EXPECT_EQ(EarlierEvaluations(Eng.MainDbaseList, "4", 4), std::vector<int32_t>{3});
    EXPECT_TRUE(host.Errors.empty());
}

TEST_F(ReEvaluation, MeanOverTheChosenNumberOfEarlierEvaluations) {
    Store({"1", "2", "3", "7", "4", "5", "6", "8", "9", "7RE1", "10"}, 9);
    Eng.ReEvInfo.NoOfReEvFound = 2;
    Eng.ReEvInfo.ReEvFoundTrackNo = DynList<int32_t>{3, 9};  // responses 30 and 90
    struct C { int32_t back; double want; };
    // Back 0 averages the entered 60 with both found responses: (60 + 30 + 90) / 3 = 60. Back 1
    // takes only the later one: (60 + 90) / 2 = 75. Back 2 takes both, giving 60 again.
    for (const C& c : {C{0, 60.0}, C{1, 75.0}, C{2, 60.0}}) {
        Eng.ReEvTrial.RVarVal = DynList<double>{60.0, 1.0};
        Eng.ReEvInfo.ReEvTrialsBack = c.back;
        CalcReEvMeanResponse();
        EXPECT_DOUBLE_EQ(Eng.ReEvTrial.RVarVal[0], c.want) << c.back;
        // The second response is 1 in every row, so its mean stays 1.
        EXPECT_DOUBLE_EQ(Eng.ReEvTrial.RVarVal[1], 1.0);
    }
    // More trials back than found: reported, the responses stay as entered.
    Eng.ReEvTrial.RVarVal = DynList<double>{60.0, 1.0};
    // Three back with only two found indexes past the found list, so error 9 is logged and the
    // entered responses stay.
    Eng.ReEvInfo.ReEvTrialsBack = 3;
    CalcReEvMeanResponse();
    EXPECT_EQ(Eng.ReEvTrial.RVarVal, (DynList<double>{60.0, 1.0}));
    EXPECT_EQ(host.Errors, std::vector<std::string>{"CalcReEvMeanResponse|9|Subscript out of range"});

    // A count of earlier evaluations beyond the 32-bit range (a damaged file) is an overflow.
    host.Clear();
    // The minimum 32-bit value is written as -2147483647 - 1, since the literal 2147483648 does
    // not fit an int.
    Eng.ReEvInfo.NoOfReEvFound = -2147483647 - 1;
    Eng.ReEvInfo.ReEvTrialsBack = 1;
    CalcReEvMeanResponse();
    EXPECT_EQ(Eng.ReEvTrial.RVarVal, (DynList<double>{60.0, 1.0}));
    EXPECT_EQ(host.Errors, std::vector<std::string>{"CalcReEvMeanResponse|6|Overflow"});
}

TEST_F(ReEvaluation, PutBackTakesTheSlotWithoutResorting) {
    Store({"1", "2", "3", "4"}, 3);
    // ReEvaluate appends row 4 as the reevaluation trial of vertex 1, which is row 3.
    ReEvaluate();
    // A membership of 0.01 would rank the trial below the other vertices, yet it returns to slot 1
    // unsorted, and slot 2 keeps 0.4.
    Eng.ReEvTrial.CurrMemb = Eng.ReEvTrial.UsedMemb = 0.01;  // now the lowest of the simplex
    Eng.ReEvTrial.Evaluated = 1;
    // The evaluated trial is stored first, then the log is cleared so only the put-back's host
    // calls are compared.
    TrialInfoToDbases(TiReEvTrialEvaluated);
    host.Clear();
    PutReEvTrialToCurrSim();
    EXPECT_EQ(Eng.CurrSimList[1].TrackNo, 4);
    EXPECT_EQ(Eng.CurrSimList[1].InSimplex, 1);
    EXPECT_EQ(Eng.CurrSimList[1].CurrMemb, 0.01);
    EXPECT_EQ(Eng.CurrSimList[2].CurrMemb, 0.4);
    // The in-simplex flag moves from old row 3 to new row 4, and the host hears "VertexReplaced 3
    // 4".
    EXPECT_EQ(Eng.MainDbaseList[3].InSimplex, 0);
    EXPECT_EQ(Eng.MainDbaseList[4].InSimplex, 1);
    EXPECT_EQ(host.Log, std::vector<std::string>{"Notice VertexReplaced 3 4"});
}

TEST_F(ReEvaluation, HiddenVertexHasNoRowToTouch) {
    Store({"1", "2", "3", "4"}, 3);
    // With TrackNo -1 the vertex has no store row; its label "4" still gives the new trial row 4,
    // and putting it back marks only that row.
    Eng.CurrSimList[1].TrackNo = -1;
    Eng.CurrSimList[1].TrialNo = "4";
    ReEvaluate();
    EXPECT_EQ(Eng.ReEvTrial.TrackNo, 4);
    Eng.CurrTrialInfo.Evaluated = 1;
    PutReEvTrialToCurrSim();
    EXPECT_EQ(Eng.MainDbaseList[4].InSimplex, 1);
    EXPECT_TRUE(host.Errors.empty());
}

}  // namespace
