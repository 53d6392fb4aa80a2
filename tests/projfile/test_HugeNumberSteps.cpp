// Steps on a project whose numbers the simplex arithmetic cannot carry (as a
// project file may hold them, finite but huge): each fails as one command,
// with one message and no error report, and what Save would write afterwards
// is byte for byte what it would have written before.
#include <functional>
#include <limits>

#include "FileTestSupport.h"
#include "SimplexTestSupport.h"
#include "modCalcResp.h"
#include "modReEvaluate.h"
#include "modRounding.h"
#include "modStepUndo.h"

using namespace quendrix;
using namespace quendrix::test;

namespace {

// The worked example after its first move, trial 4 evaluated (0.7), so
// that the next step accepts it and calculates new candidates; the
// responses equal the memberships.
void RunningProject() {
    ResetProgram();
    WorkedExampleProject();
    for (TrialRec& v : Eng.CurrSimList) v.RVarVal[0] = v.CurrMemb;
    for (TrialRec& r : Eng.MainDbaseList) r.RVarVal[0] = r.CurrMemb;
    Eng.RVarUnreasonable.assign(1, 0);
    FirstMove();
    Eng.EvTrial.RVarVal[0] = 0.7;
    EnterMembership(0.7);
}

void ScaleSimplex(double f) {
    for (TrialRec& v : Eng.CurrSimList)
        for (double& x : v.CVarVal) x *= f;
}

// Responses near the bottom of the doubles in the simplex and in the store.
void ResponsesNearMinus9E307() {
    for (TrialRec& v : Eng.CurrSimList) v.RVarVal[0] = -9e307;
    for (TrialRec& r : Eng.MainDbaseList) r.RVarVal[0] = -9e307;
}

struct HugeCase {
    const char* Name;
    std::function<void(FileTestHost&)> Project;  // the project as loaded
    std::function<void()> Command;
};

const std::vector<HugeCase>& Cases() {
    static const std::vector<HugeCase> cases = {
        {"settings beyond the limit",
         [](FileTestHost&) {
             RunningProject();
             ScaleSimplex(1e306);
         },
         [] { CalculateNextTrial(); }},
        {"settings whose centroid overflows",
         [](FileTestHost&) {
             RunningProject();
             ScaleSimplex(1.5e307);
         },
         [] { CalculateNextTrial(); }},
        {"a reflection coefficient of 1E+300",
         [](FileTestHost&) {
             RunningProject();
             Eng.AlgoInfo.SimplexMethod = MethodBasic;
             Eng.AlgoInfo.RCoeff = 1e300;
         },
         [] { CalculateNextTrial(); }},
        {"rounding to 400 decimals",
         [](FileTestHost&) {
             RunningProject();
             Eng.CVarInfoList[0].Decimals = 400;
         },
         [] { CalculateNextTrial(); }},
        {"the first move",
         [](FileTestHost&) {
             ResetProgram();
             WorkedExampleProject();
             ScaleSimplex(1e306);
         },
         [] { CalculateNextTrial(); }},
        {"a user-defined restart",
         [](FileTestHost&) {
             RunningProject();
             Eng.EvTrial.CVarVal[0] = 1e200;
             Eng.EvTrial.Evaluated = 1;
             Eng.ProjStatus.UserDefRestart = 1;
         },
         [] { CalculateNextTrial(); }},
        {"a restart after a hand change",
         [](FileTestHost&) {
             RunningProject();
             ScaleSimplex(1e306);
         },
         [] { RestartCurrentSimplex(); }},
        {"responses near -9E+307 entered",
         [](FileTestHost&) {
             RunningProject();
             ResponsesNearMinus9E307();
             Eng.EvTrial.RVarVal[0] = -9e307;  // as Enter Response puts them
             Eng.EvTrial.Evaluated = 1;
         },
         [] { StoreEvaluatedTrial(); }},
        {"a reevaluation averaging responses near -9E+307",
         [](FileTestHost& host) {
             RunningProject();
             ResponsesNearMinus9E307();
             Eng.CurrSimList[0].TimesRet = 10;  // the reevaluation rule fires
             host.Answers = {6};                // and the reevaluation is run
             ASSERT_TRUE(CalculateNextTrial());
             ASSERT_EQ(Eng.ProjStatus.ReEvPending, -1);
             Eng.ReEvTrial.RVarVal[0] = -9e307;  // as its dialog puts them
             Eng.ReEvTrial.Evaluated = 1;
             Eng.ReEvInfo.ReEvTrialsBack = Eng.ReEvInfo.NoOfReEvFound;
         },
         [] {
             // The dialog's OK: the mean, the membership, the store.
             AllOrNothingStep ok;
             CalcReEvMeanResponse();
             CalculateAggrMembership(Eng.ReEvTrial);
             StoreEvaluatedReEvTrial();
             ok.End();
         }},
    };
    return cases;
}

class HugeNumberSteps : public ProjectFileTest, public ::testing::WithParamInterface<int> {};

TEST_P(HugeNumberSteps, FailAsOneCommandAndChangeNoByte) {
    const HugeCase& c = Cases()[static_cast<size_t>(GetParam())];
    c.Project(HostRec);
    const std::string before = SavedBytes();
    HostRec.Clear();
    c.Command();
    EXPECT_EQ(SavedBytes(), before);
    EXPECT_TRUE(HostRec.Errors.empty()) << HostRec.Errors.front();
    EXPECT_EQ(HostRec.Codes, std::vector<int32_t>{5000});
    EXPECT_EQ(HostRec.Texts, std::vector<std::string>{NumberLimitStepMessage()});
}

INSTANTIATE_TEST_SUITE_P(Loaded, HugeNumberSteps, ::testing::Range(0, static_cast<int>(Cases().size())),
                         [](const auto& info) {
                             std::string n = Cases()[static_cast<size_t>(info.param)].Name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

}  // namespace
