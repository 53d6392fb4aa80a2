/*
 * Exercises the mixture-constraint checks, which hold that the mixture components of a trial lie
 * between 0 and 100 and sum to 100. The checks are run against one trial, the current and first
 * simplex, grid rows read as text, and plain value lists, and AllCVarMixture is checked too. Every
 * test starts from the fixture's project of four slots, of which slots 0 to 2 are mixture
 * components and slot 2 is the fill variable. A RecordingHost collects the errors and messages the
 * checks post, so each test can say which calls report and which stay silent.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EngineState.h"
#include "RecordingHost.h"
#include "modTests.h"

using namespace quendrix;

namespace {

// Slots 0..2 are mixture components (2 the fill variable), slot 3 is not.
class MixtureTest : public ::testing::Test {
protected:
    // Only slots 0 to 2 get Mixture set, so slot 3 stays outside the constraint, and the fill
    // variable is named both on its info record and in ProjStatus.
    void SetUp() override {
        SetVariableStartValues();
        Eng.ProjStatus.NoOfCVarSlots = 4;
        Eng.ProjStatus.CVarInUse = DynList<int32_t>{1, 1, 1, 1};
        Eng.CVarInfoList.ReDim(3);
        for (int s = 0; s < 3; ++s) Eng.CVarInfoList[s].Mixture = 1;
        Eng.CVarInfoList[2].MixFill = 1;
        Eng.ProjStatus.MixtureProject = -1;
        Eng.ProjStatus.MixFillCVarIndex = 2;
        Eng.NoOfCVar = 4;
        Eng.SimplexDim = 3;
    }
    // Builds a trial with all four slots in use; the default 12345 for slot 3 lies far outside 0
    // to 100, so a conforming result also shows that the non-mixture slot is never checked.
    static TrialRec Trial(double a, double b, double c, double other = 12345.0) {
        TrialRec t;
        t.CVarStatus = DynList<int32_t>{1, 1, 1, 1};
        t.CVarVal = DynList<double>{a, b, c, other};
        return t;
    }
    test::RecordingHost host;
};

TEST_F(MixtureTest, OneTrial) {
    // Doubles between 64 and 128 are spaced 2^-46 (about 1.42e-14) apart, so s7 is 7 steps above
    // 100 (about 9.95e-14, inside the 1e-13 tolerance) and s8 the very next double, 8 steps above
    // (about 1.14e-13, outside it).
    const double s7 = 100.0 + 7 * std::ldexp(1.0, -46);  // 100.0000000000001, about 9.9e-14 above
    const double s8 = std::nextafter(s7, 200.0);           // about 1.14e-13 above
    struct C { const char* name; double a, b, c; int32_t want; };
    const C cases[] = {
        {"ends of the range", 0.0, 100.0, 0.0, 0},
        {"thirds", 33.3, 33.3, 33.4, 0},
        {"sum within 1e-13", 50.0, s7 - 50.0, 0.0, 0},
        {"sum beyond 1e-13", 50.0, s8 - 50.0, 0.0, 1},
        {"below 0", -0.0001, 50.0, 50.0001, 1},
        {"above 100", 100.0001, 0.0, -0.0001, 1},
        {"sum short", 30.0, 30.0, 30.0, 1},
        {"not a number", std::nan(""), 50.0, 50.0, 1},
    };
    // Expected results are 0 for a trial that conforms and 1 for one that breaks the constraint;
    // the case name labels any failure.
    for (const auto& c : cases) EXPECT_EQ(CheckTrialMixConstraint(Trial(c.a, c.b, c.c)), c.want) << c.name;
    // Checking a single trial posts neither an error nor a message, even for the failing cases.
    EXPECT_TRUE(host.Errors.empty());
    EXPECT_TRUE(host.Messages.empty());
}

// The third vertex holds -5, so both simplex checks find a break, yet across both calls only one
// message, 903, is posted.
TEST_F(MixtureTest, CurrentAndFirstSimplex) {
    Eng.CurrSimList.ReDim(2);
    Eng.CurrSimList[0] = Trial(20, 30, 50);
    Eng.CurrSimList[1] = Trial(40, 40, 20);
    Eng.CurrSimList[2] = Trial(60, 45, -5);
    EXPECT_EQ(CheckCurrSimMixConstraint(), 1);
    EXPECT_EQ(CheckFirstSimMixConstraint(), 1);
    EXPECT_EQ(host.Messages, std::vector<int32_t>{903});
    // Setting the third vertex to 60, 35, 5 gives a sum of 100 with every value in range, so the
    // first-simplex check passes and adds no second message.
    Eng.CurrSimList[2] = Trial(60, 35, 5);
    EXPECT_EQ(CheckFirstSimMixConstraint(), 0);
    EXPECT_EQ(host.Messages.size(), 1u);
}

// Builds a grid with one fixed header row and one fixed column; each data row gets its 1-based
// trial number put in front, so row r of dataRows ends up at Text[r + 1] and its slot values start
// at column 1.
CellGrid Grid(std::vector<std::vector<std::string>> dataRows) {
    CellGrid g;
    g.FixedRows = 1;
    g.FixedCols = 1;
    g.Text.push_back({"Trial No", "A", "B", "C", "D"});
    int n = 1;
    for (auto& r : dataRows) {
        r.insert(r.begin(), std::to_string(n++));
        g.Text.push_back(r);
    }
    return g;
}

// With ',' as the system separator, "33.3" fails to parse and breaks the row. A cell holding "--"
// counts as no value: it is skipped, but it adds nothing to the sum, so 60 and 40 conform while 60
// and 30 do not.
TEST_F(MixtureTest, GridRowsReadTextsWithTheSystemSeparator) {
    host.DecimalChar = ',';
    struct C { const char* name; std::vector<std::string> row; int32_t want; };
    const std::vector<C> cases = {
        {"conforms", {"33,3", "33,3", "33,4", "7"}, 0},
        {"other column is not looked at", {"20", "30", "50", "abc"}, 0},
        {"out of range", {"100,0001", "0", "-0,0001", "0"}, 1},
        {"not a number", {"abc", "50", "50", "0"}, 1},
        {"empty cell", {"", "50", "50", "0"}, 1},
        {"point is no separator here", {"33.3", "33,3", "33,4", "0"}, 1},
        {"no value is skipped", {"--", "60", "40", "--"}, 0},
        {"no value does not fill the sum", {"--", "60", "30", "0"}, 1},
    };
    for (const auto& c : cases) {
        const CellGrid g = Grid({c.row});
        EXPECT_EQ(CheckMsgTrialMixConstraint(g, 1, 1), c.want) << c.name;
    }
    EXPECT_TRUE(host.Errors.empty());
    EXPECT_TRUE(host.Messages.empty());

    // A cell outside the grid is a failure: reported, and the row conforms.
    const CellGrid g = Grid({{"20", "30", "50", "0"}});
    // The grid has only one data row, so row 5 is out of range; the check reports error 9 under
    // its own name and returns 0, which treats the row as conforming.
    EXPECT_EQ(CheckMsgTrialMixConstraint(g, 5, 1), 0);
    ASSERT_EQ(host.Errors.size(), 1u);
    EXPECT_EQ(host.Errors[0], "CheckMsgTrialMixConstraint|9|Subscript out of range");
}

// The four data rows sit at Text[1] through Text[4]; replacing Text[4] fixes the last vertex, and
// putting "x" into Text[2] breaks the second row through a failed parse rather than a failed sum.
TEST_F(MixtureTest, FirstSimplexGridTestsEveryRow) {
    CellGrid g = Grid({{"20", "30", "50", "1"}, {"40", "40", "20", "1"}, {"10", "10", "80", "1"},
                       {"60", "45", "-5", "1"}});
    EXPECT_EQ(CheckMsgMixConstraint(g), 1);  // only the last vertex row breaks it
    g.Text[4] = {"4", "60", "35", "5", "1"};
    EXPECT_EQ(CheckMsgMixConstraint(g), 0);
    g.Text[2] = {"2", "x", "40", "20", "1"};
    EXPECT_EQ(CheckMsgMixConstraint(g), 1);
    EXPECT_TRUE(host.Errors.empty());
}

// The overloads on numbers act as the text forms do: UndefinedValue is skipped just as "--" is, so
// 60 and 40 conform on their own.
TEST_F(MixtureTest, ValueForms) {
    EXPECT_EQ(CheckMsgTrialMixConstraint(DynList<double>{20, 30, 50, 1}), 0);
    EXPECT_EQ(CheckMsgTrialMixConstraint(DynList<double>{UndefinedValue, 60, 40, UndefinedValue}), 0);
    EXPECT_EQ(CheckMsgTrialMixConstraint(DynList<double>{101, -1, 0, 0}), 1);
    std::vector<DynList<double>> rows = {{20, 30, 50, 0}, {40, 40, 20, 0}, {10, 10, 80, 0}, {60, 45, -5, 0}};
    EXPECT_EQ(CheckMsgMixConstraint(rows), 1);
    rows[3] = DynList<double>{60, 35, 5, 0};
    EXPECT_EQ(CheckMsgMixConstraint(rows), 0);
    EXPECT_TRUE(host.Errors.empty());
}

// Only slots that are in use count: while slot 2 is marked -1 the two mixture slots make the
// answer true, and once slot 2 is in use without Mixture set here the answer turns false.
TEST_F(MixtureTest, AllControlVariablesInUseAreMixture) {
    Eng.ProjStatus.NoOfCVarSlots = 3;
    Eng.CVarInfoList.ReDim(2);
    Eng.CVarInfoList[0].Mixture = 1;
    Eng.CVarInfoList[1].Mixture = 1;
    Eng.ProjStatus.CVarInUse = DynList<int32_t>{1, 1, -1};
    EXPECT_TRUE(AllCVarMixture());
    Eng.ProjStatus.CVarInUse[2] = 1;
    EXPECT_FALSE(AllCVarMixture());
    EXPECT_TRUE(host.Errors.empty());
}

}  // namespace
