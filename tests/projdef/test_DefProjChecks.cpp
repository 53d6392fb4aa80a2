// The definition checks as tables of the texts the dialog shows.
#include <gtest/gtest.h>

#include "DefProjTestSupport.h"
#include "modDefProjChecks.h"

using namespace quendrix;
using test::ShellHostTest;

namespace {

// Every test here starts with the shell's host installed, the variable start values set and a new
// project's defaults, all done by ShellHostTest::SetUp.
class DefProjChecks : public ShellHostTest {};

// One call of CheckLowTargHigh: the objective, the texts of the low, target and high boxes, the
// value it returns (1 when it refuses) and the codes of the boxes it shows, in the order shown.
struct LowTargHighCase {
    int32_t objective;
    const char *low, *targ, *high;
    int32_t result;
    std::vector<int32_t> messages;
};

// The cases expect 800 when low is not below high or a limit box holds no number, and 801 when the
// target is not strictly between the limits or is unreadable. Example: target 0 with low 0 and
// high 100 gives 801, since 0 is not above 0.
TEST_F(DefProjChecks, LowTargHigh) {
    const LowTargHighCase cases[] = {
        {ObjMinimization, "0", "50", "100", 0, {}},
        {ObjMinimization, "0", "50", "0", 1, {800}},
        {ObjMaximization, "10", "50", "5", 1, {800}},
        {ObjMaximization, "-5", "50", "-4.5", 0, {}},
        {ObjTargetValue, "0", "0", "100", 1, {801}},
        {ObjTargetValue, "100", "50", "0", 1, {800, 801}},
        {ObjTargetValue, "0", "100", "100", 1, {801}},
        {ObjTargetValue, "0", "99.9", "100", 0, {}},
        {ObjMinimization, "0", "", "100", 1, {801}},  // the hidden target box is read too
        {ObjMinimization, "", "", "", 1, {800}},      // later boxes are not read
        {ObjTargetValue, "0", "50", "", 1, {800}},
        {ObjMaximization, "-", "50", "100", 1, {800}},
        {2, "100", "50", "0", 0, {}},                 // an unknown objective is not compared
    };
    for (const auto& c : cases) {
        // A ScriptedDialogs made inside the loop, so the codes read back from d are those of this
        // case alone.
        test::ScriptedDialogs d;
        EXPECT_EQ(CheckLowTargHigh(c.objective, c.low, c.targ, c.high), c.result)
            << c.objective << " " << c.low << " " << c.targ << " " << c.high;
        EXPECT_EQ(test::ShownMessageCodes(d), c.messages) << c.low << " " << c.targ << " " << c.high;
    }
}

std::vector<DefContRowTexts> Rows(std::initializer_list<std::tuple<const char*, const char*, const char*>> r) {
    std::vector<DefContRowTexts> rows;
    for (const auto& [step, ref, mix] : r) rows.push_back({step, ref, "3", mix});
    return rows;
}

// Only an exact "Y" counts: the rows N, Y, y, Y give 2 mixture variables, and the fill variable is
// the last "Y" row, zero-based index 3. With no "Y" row the count is 0 and the index -1.
TEST_F(DefProjChecks, MixtureRowsAndFill) {
    auto rows = Rows({{"1", "1", "N"}, {"1", "1", "Y"}, {"1", "1", "y"}, {"1", "1", "Y"}});
    EXPECT_EQ(GetNoOfDefMixCVar(rows), 2);
    EXPECT_EQ(GetDefMixFillCVarIndex(rows), 3);
    rows = Rows({{"1", "1", "N"}, {"1", "1", ""}});
    EXPECT_EQ(GetNoOfDefMixCVar(rows), 0);
    EXPECT_EQ(GetDefMixFillCVarIndex(rows), -1);
    EXPECT_EQ(CheckDefMixtureNoOfMixVar(rows), 2);
}

struct MixCase {
    int32_t firstSim;
    std::vector<DefContRowTexts> rows;
    int32_t result;
    std::vector<int32_t> messages;
};

// With the Modified method one mixture row alone gives 900, and a User Defined first simplex is
// not checked at all. References that do not sum to 100 give 901. A reference minus or plus half
// its step must stay within 0 to 100, else 902: step 10.2 and reference 5 give 5 - 5.1 < 0.
TEST_F(DefProjChecks, MixtureDefinition) {
    const MixCase cases[] = {
        {FirstSimModified, Rows({{"1", "60", "Y"}, {"1", "40", "N"}}), 1, {900}},
        {FirstSimUserDef, Rows({{"1", "60", "Y"}, {"1", "40", "N"}}), 0, {}},
        {FirstSimUserDef, Rows({{"", "", "Y"}, {"--", "5", "Y"}}), 0, {}},
        {FirstSimModified, Rows({{"1", "60", "Y"}, {"1", "40", "Y"}}), 0, {}},
        {FirstSimClassical, Rows({{"1", "60", "Y"}, {"1", "40.5", "Y"}}), 1, {901}},
        {FirstSimModified, Rows({{"10", "5", "Y"}, {"10", "95", "Y"}}), 0, {}},   // 5 - 5 = 0, 95 + 5 = 100
        {FirstSimModified, Rows({{"10.2", "5", "Y"}, {"1", "95", "Y"}}), 1, {902}},
        {FirstSimModified, Rows({{"80", "70", "Y"}, {"1", "40", "Y"}}), 1, {901, 902}},
        {FirstSimModified, Rows({{"1", "5", "N"}, {"1", "7", "N"}}), 0, {}},
    };
    for (const auto& c : cases) {
        test::ScriptedDialogs d;
        EXPECT_EQ(CheckMixtureDefinition(c.firstSim, c.rows), c.result);
        EXPECT_EQ(test::ShownMessageCodes(d), c.messages);
    }
}

// A reference that is no number makes CheckDefMixtureConstraints return 0 and show a single box
// whose text names the function.
TEST_F(DefProjChecks, MixtureCellThatIsNoNumberIsReportedByTheCheck) {
    test::ScriptedDialogs d;
    EXPECT_EQ(CheckDefMixtureConstraints(Rows({{"1", "abc", "Y"}, {"1", "40", "Y"}})), 0);
    ASSERT_EQ(d.Boxes.size(), 1u);
    EXPECT_NE(d.Boxes[0].Text.find("CheckDefMixtureConstraints"), std::string::npos);
}

struct QCase {
    bool modified;
    const char *r, *cneg, *cpos, *e;
    int32_t result;
};

// Checked only when modified is true. R 2.5 and R 0.99 are refused while R 1 and R 2 pass. C+ and
// E are compared with products of R computed in doubles, so 0.7 x 1.5 falls just below 1.05 and
// 1.5 x 1.1 just above 1.65. Both cases are therefore refused.
TEST_F(DefProjChecks, QRangesInclusiveBoundsProductsInDoubles) {
    const QCase cases[] = {
        {false, "5", "", "x", "", 0},          // Basic: nothing is tested
        {true, "1", "0.5", "0.5", "2", 0},
        {true, "1", "0.3", "0.3", "1.5", 0},   // every lower bound passes
        {true, "2", "0.7", "1.4", "6", 0},     // every upper bound passes
        {true, "2.5", "0.5", "0.5", "2", 1},
        {true, "0.99", "0.5", "0.5", "2", 1},
        {true, "1", "0.29", "0.5", "2", 1},
        {true, "1", "0.71", "0.5", "2", 1},
        {true, "1.5", "0.5", "1.05", "3", 1},  // 0.7 x 1.5 = 1.0499999999999998
        {true, "1.1", "0.5", "0.5", "1.65", 1},  // 1.5 x 1.1 = 1.6500000000000001
        {true, "1", "0.5", "0.5", "3.01", 1},
        // every box must hold a number when OK commits the Modified method
        {true, "", "0.5", "0.5", "2", 1},
        {true, "1", "0.5", "", "2", 1},
        {true, "1", ".", "0.5", "2", 1},
        {true, "1", "0.5", "0.5", "-", 1},
    };
    // The numbers the boxes read as, as the dialog's handlers keep them.
    auto read = [](const QCase& c) -> std::optional<Coefficients> {
        // The && stops at the first box that is no number, and any such box gives std::nullopt,
        // which CheckQRanges refuses.
        Coefficients n{};
        const bool readable = TextToNum(c.r, n[CoeffR]) && TextToNum(c.cneg, n[CoeffCneg]) &&
                              TextToNum(c.cpos, n[CoeffCpos]) && TextToNum(c.e, n[CoeffE]);
        return readable ? std::optional<Coefficients>(n) : std::nullopt;
    };
    for (const auto& c : cases) {
        test::ScriptedDialogs d;
        EXPECT_EQ(CheckQRanges(c.modified, read(c)), c.result) << c.r << " " << c.cneg << " " << c.cpos << " " << c.e;
        // A refused case shows exactly one box, code 16, and a passing case shows none.
        EXPECT_EQ(test::ShownMessageCodes(d), c.result ? std::vector<int32_t>{16} : std::vector<int32_t>{});
    }
}

// Blank step and reference pass. An empty decimals cell gives 12. Decimals of 10, 1.5 or x give
// 13, as do a step of abc, a reference of 1;2 or a lone "-".
TEST_F(DefProjChecks, GridReadableBeforeItIsRead) {
    struct G {
        const char *step, *ref, *dec;
        std::vector<int32_t> messages;
    };
    const G cases[] = {
        {"", "", "3", {}},       {"--", "--", "0", {}},   {"0.5", "-2", "9", {}}, {"", "", "", {12}},
        {"", "", "10", {13}},    {"", "", "1.5", {13}},   {"", "", "x", {13}},    {"abc", "1", "3", {13}},
        {"1", "1;2", "3", {13}}, {"-", "1", "3", {13}},
    };
    for (const auto& c : cases) {
        test::ScriptedDialogs d;
        // The first row is always readable, so any message comes from the second row's texts.
        std::vector<DefContRowTexts> rows = {{"1", "1", "3", "N"}, {c.step, c.ref, c.dec, "N"}};
        EXPECT_EQ(CheckDefContReadable(rows), c.messages.empty() ? 0 : 1) << c.step << "|" << c.ref << "|" << c.dec;
        EXPECT_EQ(test::ShownMessageCodes(d), c.messages);
    }
}

// DefProjComplete is given only the DefProj working copies; the committed lists are left as SetUp
// made them.
TEST_F(DefProjChecks, CompletenessReadsTheWorkingCopiesOnly) {
    Eng.DefProjNoOfCVar = 2;
    Eng.DefProjNoOfRVar = 1;
    // ReDim(1) leaves entries 0 and 1 usable, as the next lines index them.
    Eng.DefProjCVarList.ReDim(1);
    Eng.DefProjRVarList.ReDim(0);
    Eng.DefProjCVarList[0] = {"a", "", 1, 1, 3, 0, 0};
    // The third field is the step size, undefined for "b". The Modified first simplex needs every
    // step, so this definition is incomplete; the User Defined one needs none, so the same rows
    // then pass.
    Eng.DefProjCVarList[1] = {"b", "", UndefinedValue, 1, 3, 0, 0};
    Eng.DefProjRVarList[0].Name = "y";
    Eng.DefProjAlgoInfo.FirstSimplexType = FirstSimModified;
    Eng.ProjStatus.ProjDefined = 1;
    EXPECT_EQ(DefProjComplete(), 0);
    EXPECT_EQ(Eng.ProjStatus.ProjDefined, 1);  // never written by the test
    Eng.DefProjAlgoInfo.FirstSimplexType = FirstSimUserDef;
    EXPECT_EQ(DefProjComplete(), 1);
    // An empty response name makes the definition incomplete again.
    Eng.DefProjRVarList[0].Name = "";
    EXPECT_EQ(DefProjComplete(), 0);
}

}  // namespace
