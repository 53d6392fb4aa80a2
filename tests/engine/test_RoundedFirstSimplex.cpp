// A calculated first simplex judged as it will be stored, rounded to the
// variables' decimals: a step lost in its decimals leaves every vertex with
// the same setting, and Initialize Optimization must not store such a simplex.
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "RecordingHost.h"
#include "SimplexTestSupport.h"
#include "modCalcStartSim.h"

using namespace quendrix;
using namespace quendrix::test;

namespace {

// One variable's definition where it differs from DefineProject's (step 1,
// reference 10, 3 decimals).
struct VarDef {
    int32_t Slot;
    double Step;
    double Ref;
    int32_t Decimals;
};

struct RoundingCase {
    const char* Name;
    int32_t Type;  // first-simplex type
    int32_t NoOfCVar;
    int32_t Mixture;  // the last this many are mixture variables, the last of them the fill
    std::vector<VarDef> Vars;
    int32_t Result;  // DegenResult
    std::string Named;
};

void Redefine(const std::vector<VarDef>& vars) {
    for (const VarDef& v : vars) {
        CVarRec& r = Eng.CVarInfoList[v.Slot];
        r.StepSize = v.Step;
        r.RefValue = v.Ref;
        r.Decimals = v.Decimals;
    }
}

void DefineRoundingCase(const RoundingCase& c) {
    DefineProject(c.NoOfCVar, 1, c.Mixture);
    Eng.AlgoInfo.FirstSimplexType = c.Type;
    Redefine(c.Vars);
}

// The moving variables whose stored settings are the same at every vertex.
std::vector<int32_t> FlatInStoredSimplex() {
    std::vector<int32_t> flat;
    for (int32_t s = 0; s < Eng.NoOfCVar; ++s) {
        if (Eng.CVarInfoList[s].MixFill == 1) continue;
        bool same = true;
        for (const TrialRec& v : Eng.CurrSimList) same = same && v.CVarVal[s] == Eng.CurrSimList[0].CVarVal[s];
        if (same) flat.push_back(s);
    }
    return flat;
}

// Eight variables of step 1.5 with no decimals: the tilted simplex keeps
// every variable, but its rounded vertices lie close to fewer dimensions.
std::vector<VarDef> CoarseEight() {
    std::vector<VarDef> v;
    for (int32_t s = 0; s < 8; ++s) v.push_back({s, 1.5, 10, 0});
    return v;
}

const RoundingCase kCases[] = {
    {"TenthNoDecimalsClassical", FirstSimClassical, 2, 0, {{0, 0.1, 30, 0}, {1, 10, 30, 0}}, Degenerated, "X1"},
    {"TenthNoDecimalsModifiedTwo", FirstSimModified, 2, 0, {{0, 0.1, 30, 0}, {1, 10, 30, 0}}, Degenerated, "X1"},
    {"TenthNoDecimalsDesign", FirstSimModified, 4, 0, {{2, 0.1, 30, 0}}, Degenerated, "X3"},
    {"TinySteps", FirstSimClassical, 4, 0, {{1, 1e-300, 10, 9}, {3, 1e-300, 10, 9}}, Degenerated, "X2, X4"},
    {"TinyStepDesign", FirstSimModified, 5, 0, {{0, 1e-300, 10, 9}}, Degenerated, "X1"},
    {"OneVariableTenth", FirstSimClassical, 1, 0, {{0, 0.1, 30, 0}}, Degenerated, "X1"},
    {"OneVariableTiny", FirstSimModified, 1, 0, {{0, 1e-300, 30, 3}}, Degenerated, "X1"},
    {"OneVariableWholeStep", FirstSimModified, 1, 0, {{0, 1, 30.2, 0}}, DegenSound, ""},
    {"StepOfZero", FirstSimClassical, 3, 0, {{1, 0, 10, 3}}, Degenerated, "X2"},
    // (10, 10), (11, 11), (11, 11): no variable is flat, two vertices coincide.
    {"CoincidingVertices", FirstSimClassical, 2, 0, {{0, 1, 10.8, 0}, {1, 1, 10.8, 0}}, Degenerated, "X1, X2"},
    {"CloseWithCoarseSteps", FirstSimClassical, 8, 0, CoarseEight(), DegenClose, "X1, X2, X3, X4, X5, X6, X7, X8"},
    // Mixture: the moving variables are measured; the fill follows them and is never named.
    {"MixtureTenth", FirstSimClassical, 3, 3, {{0, 10, 20, 0}, {1, 0.1, 30, 0}, {2, 10, 50, 0}}, Degenerated, "X2"},
    {"MixtureFillTenth", FirstSimModified, 3, 3, {{0, 10, 20, 0}, {1, 10, 30, 0}, {2, 0.1, 50, 0}}, DegenSound, ""},
    {"MixtureDesign", FirstSimModified, 4, 4, {{1, 4, 20, 1}, {2, 1e-300, 20, 1}, {3, 10, 40, 1}}, Degenerated, "X3"},
};

void PrintTo(const RoundingCase& c, std::ostream* os) { *os << c.Name; }

const RoundingCase& Case(const std::string& name) {
    for (const RoundingCase& c : kCases)
        if (name == c.Name) return c;
    throw std::invalid_argument(name);
}

class RoundedFirstSimplex : public ::testing::TestWithParam<RoundingCase> {
protected:
    RecordingHost host;
};

TEST_P(RoundedFirstSimplex, MeasuredAsStoredAndBlamesTheVariables) {
    const RoundingCase& c = GetParam();
    DefineRoundingCase(c);
    CalculateFirstSimplex();
    FirstSimToCurrSimList();
    host.Clear();
    const DynList<TrialRec> simplex = Eng.CurrSimList;
    const RoundedFirstSimCheck check = CheckRoundedFirstSimplex();
    EXPECT_EQ(check.Result, c.Result);
    EXPECT_EQ(CVarNameList(check.Slots), c.Named);
    EXPECT_EQ(Eng.CurrSimList, simplex);  // the measure rounds copies
    EXPECT_TRUE(host.Log.empty());

    // The variables it blames for a flat simplex are flat as it is stored.
    RoundCurrentSimplex();
    const std::vector<int32_t> flat = FlatInStoredSimplex();
    if (!flat.empty()) {
        EXPECT_EQ(check.Result, Degenerated);
        EXPECT_EQ(check.Slots, flat);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RoundedFirstSimplex, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A step of a few units of the last decimal keeps every first simplex the
// program calculates, for every k and both calculated types.
TEST(RoundedFirstSimplexSound, EveryDimensionAndTypeWithStepsOfThreeDecimalUnits) {
    RecordingHost host;
    for (int32_t type : {FirstSimModified, FirstSimClassical})
        for (int32_t k = 1; k <= 15; ++k)
            for (const auto& [step, decimals] : {std::pair{0.003, 3}, std::pair{3.0, 0}, std::pair{1.0, 3}}) {
                DefineProject(k);
                Eng.AlgoInfo.FirstSimplexType = type;
                for (CVarRec& v : Eng.CVarInfoList) {
                    v.StepSize = step;
                    v.RefValue = 10.37;
                    v.Decimals = decimals;
                }
                CalculateFirstSimplex();
                FirstSimToCurrSimList();
                const RoundedFirstSimCheck check = CheckRoundedFirstSimplex();
                EXPECT_EQ(check.Result, DegenSound) << "type " << type << " k " << k << " step " << step;
                EXPECT_TRUE(check.Slots.empty());
            }
    EXPECT_TRUE(host.Errors.empty());
}

// --- Initialize Optimization's proposal: one message, and a refusal changes nothing ---

// What the proposal may change, as it stood.
struct ProposalParts {
    DynList<TrialRec> CurrSimList, MainDbaseList;
    CurrTrialInfoRec CurrTrialInfo;
    ProjStatusRec ProjStatus;
    bool operator==(const ProposalParts&) const = default;
};
ProposalParts ProposalNow() { return {Eng.CurrSimList, Eng.MainDbaseList, Eng.CurrTrialInfo, Eng.ProjStatus}; }

class RoundedFirstSimplexProposal : public ::testing::Test {
protected:
    // An optimization initialized with `c`'s project at sound steps (step 1,
    // 3 decimals), whose control variables are then redefined as `c` says.
    void InitializedThenRedefined(const RoundingCase& c) {
        DefineProject(c.NoOfCVar, 1, c.Mixture);
        Eng.AlgoInfo.FirstSimplexType = c.Type;
        ASSERT_TRUE(ProposeFirstSimplex());
        RoundCurrentSimplex();
        TrialInfoToDbases(TiFirstSim);
        Eng.ProjStatus.FirstSimInitialized = 1;
        Redefine(c.Vars);
        host.Clear();
    }
    RecordingHost host;
};

TEST_F(RoundedFirstSimplexProposal, DegeneratedIsRefusedWithOneMessageNamingTheVariables) {
    InitializedThenRedefined(Case("TinySteps"));
    const ProposalParts before = ProposalNow();
    EXPECT_FALSE(ProposeFirstSimplex());
    EXPECT_EQ(ProposalNow(), before);
    // No notice, no menu state, no status text: the message alone.
    EXPECT_EQ(host.Log, std::vector<std::string>{"QuendrixMessage 908 X2, X4"});
    // The same command refuses the same way again.
    host.Clear();
    EXPECT_FALSE(ProposeFirstSimplex());
    EXPECT_EQ(ProposalNow(), before);
    EXPECT_EQ(host.Messages, std::vector<int32_t>{908});
}

TEST_F(RoundedFirstSimplexProposal, CloseToDegeneratingAsksAndTheAnswerDecides) {
    const RoundingCase& close = Case("CloseWithCoarseSteps");
    ASSERT_EQ(close.Result, DegenClose);
    for (const int32_t answer : {MessageAnswerYes, 7}) {
        InitializedThenRedefined(close);
        const ProposalParts before = ProposalNow();
        host.Answers = {answer};
        const bool proposed = ProposeFirstSimplex();
        EXPECT_EQ(host.Log, std::vector<std::string>{"QuendrixMessage 909 " + close.Named});
        if (answer == MessageAnswerYes) {
            EXPECT_TRUE(proposed);
            EXPECT_EQ(Eng.CurrSimList.Count(), 9);
            EXPECT_EQ(Eng.CurrTrialInfo.LastTrackNo, 8);
            EXPECT_EQ(Eng.CurrSimList[0].CVarVal[0], 9.25);  // calculated, rounded when stored
        } else {
            EXPECT_FALSE(proposed);
            EXPECT_EQ(ProposalNow(), before);
        }
    }
}

TEST_F(RoundedFirstSimplexProposal, SoundIsProposedWithoutAWord) {
    InitializedThenRedefined(Case("OneVariableWholeStep"));
    EXPECT_TRUE(ProposeFirstSimplex());
    EXPECT_TRUE(host.Log.empty());
    EXPECT_EQ(Eng.CurrSimList.Count(), 2);
}

// A mixture simplex that breaks the constraint is refused by its own message
// alone, even when a step is also lost in its decimals.
TEST_F(RoundedFirstSimplexProposal, MixtureRefusalComesFirstAndAlone) {
    RoundingCase c = Case("MixtureTenth");
    c.Vars[0].Ref = 99;  // the fill goes negative
    InitializedThenRedefined(c);
    const ProposalParts before = ProposalNow();
    EXPECT_FALSE(ProposeFirstSimplex());
    EXPECT_EQ(ProposalNow(), before);
    EXPECT_EQ(host.Messages, std::vector<int32_t>{903});
}

}  // namespace
