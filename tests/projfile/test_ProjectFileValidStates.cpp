// Projects as the program's commands leave them open again after a save:
// without a message or an error report, and with every stored variable back.
// An optimization run through the engine's steps is saved after each
// command; the states of commands that need their dialogs are built as those
// commands leave them.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "FileTestSupport.h"
#include "SimplexTestSupport.h"
#include "modCalcResp.h"
#include "modCalcStartSim.h"
#include "modOptimizeSteps.h"
#include "modReEvaluate.h"
#include "modTests.h"
#include "modTutor.h"

namespace quendrix::test {
namespace {

class ProjectFileValidStates : public ProjectFileTest {
protected:
    void TearDown() override {
        EngServices.SavedDeviateValid = 0;
        ProjectFileTest::TearDown();
    }

    // Saves the engine's project and opens the file again: the project comes
    // back whole, and the run can go on from it.
    void SaveAndOpen(const std::string& what) {
        ASSERT_TRUE(SaveTo(PathIn("state.qdp"))) << what;
        const StoredState saved = TakeStoredState();
        HostRec.Clear();
        ASSERT_TRUE(OpenProjectFileAt(PathIn("state.qdp")))
            << what << ": " << (HostRec.Texts.empty() ? std::string() : HostRec.Texts[0]);
        EXPECT_EQ(HostRec.Reports(), 0u) << what;
        EXPECT_TRUE(TakeStoredState() == saved) << what;
        ++Opened;
    }

    // What initializing the optimization leaves: the first simplex in the
    // database and the windows that it opens.
    void Initialize() {
        CalculateFirstSimplex();
        FirstSimToCurrSimList();
        RoundCurrentSimplex();
        TrialInfoToDbases(TiFirstSim);
        Eng.ProjStatus.FirstSimInitialized = 1;
        MdiWinInfoRec& w = Eng.MdiWinInfo;
        w.ProjCaption = Eng.BasicInfo.ProjTitle;
        w.NoOfDbaseWin = w.NextDbaseWinIndex = w.DbaseWinCaptionNo = 1;
        w.DbaseWinCaption = DynList<std::string>({w.ProjCaption + " - Database 1"});
        w.NoOfCurrTrialWin = w.NextCurrTrialWinIndex = w.CurrTrialWinCaptionNo = 1;
        w.CurrTrialWinCaption = DynList<std::string>({w.ProjCaption + " - Current Trial 1"});
    }

    // The responses of the tutorial's process for a trial's settings, as
    // Enter Response stores them; a setting outside the process's range
    // makes the trial impossible.
    void Measure(TrialRec& t) {
        std::vector<double> settings;
        bool possible = true;
        for (int32_t s = 0; s < Eng.ProjStatus.NoOfCVarSlots; ++s) {
            settings.push_back(t.CVarVal[s]);
            if (static_cast<size_t>(s) < Range.size())
                possible = possible && Range[s][0] <= t.CVarVal[s] && t.CVarVal[s] <= Range[s][1];
        }
        for (int32_t j = 0; j < Eng.NoOfRVar; ++j) t.RVarVal[j] = possible ? Process(settings, j + 1) : 0.0;
        t.Impossible = possible ? 0 : 1;
        t.UsedMemb = t.CurrMemb = possible ? 0.0 : ImpossibleMemb;
        t.Evaluated = 1;
        CalculateAggrMembership(t);
        Impossible += possible ? 0 : 1;
    }

    // Rounds of Calculate New Trial and Enter Response, as their commands run
    // the engine, until the database holds `trials` trials; saved and opened
    // after every command.
    void Run(int32_t trials) {
        Initialize();
        SaveAndOpen("first simplex initialized");
        for (int32_t i = 0; i <= Eng.SimplexDim; ++i) Measure(Eng.CurrSimList[i]);
        TrialInfoToDbases(TiFirstSimEvaluated);
        Eng.ProjStatus.FirstSimEvaluated = 1;
        SaveAndOpen("first simplex evaluated");
        while (Eng.MainDbaseList.Count() < trials && !HasFatalFailure()) {
            CalculateNewTrial();
            SaveAndOpen("trial " + Eng.CurrTrialInfo.LastTrialNo.Trimmed() + " proposed");
            EnterResponse();
            SaveAndOpen("trial " + Eng.CurrTrialInfo.LastTrialNo.Trimmed() + " evaluated");
        }
    }

    // Calculate New Trial; a reevaluation is accepted ("Reevaluate now?" answered Yes).
    void CalculateNewTrial() {
        HostRec.Answers.push_back(MessageAnswerYes);
        CalculateNextTrial();
        HostRec.Answers.clear();
        if (Eng.ProjStatus.ReEvPending == -1 && Eng.CurrTrialInfo.Evaluated != 1) ++ReEvaluations;
    }

    // Enter Response's OK with the process's responses.
    void EnterResponse() {
        if (Eng.ProjStatus.ReEvPending == -1) {
            Measure(Eng.ReEvTrial);
            Eng.ReEvInfo.ReEvTrialsBack = std::min(Eng.ReEvInfo.NoOfReEvFound, 1);
            CalcReEvMeanResponse();
            CalculateAggrMembership(Eng.ReEvTrial);
            StoreEvaluatedReEvTrial();
        } else {
            Measure(Eng.EvTrial);
            StoreEvaluatedTrial();
        }
    }

    double (*Process)(const std::vector<double>&, int32_t) = nullptr;
    std::vector<std::array<double, 2>> Range;  // of each setting; none where empty
    int Opened = 0, ReEvaluations = 0, Impossible = 0;
};

// Tutorial B's project: reagents A and B in ml, the absorbance maximized up
// to 1 and the decomposition minimized up to 0.2; early reevaluations.
void DefineTutorialB() {
    DefineProject(2, 2);
    Eng.BasicInfo.ProjTitle = "Tutorial B";
    Eng.CVarInfoList[0] = {"Reagent A", "ml", 0.1, 0.3, 3, 0, 0};
    Eng.CVarInfoList[1] = {"Reagent B", "ml", 0.5, 1.5, 3, 0, 0};
    Eng.RVarInfoList[0] = RVarRec{"Absorbance", "A.U.", 0.0, 1.0, ObjMaximization, 1.0, 0.0, 1.0, 0.5};
    Eng.RVarInfoList[1] = RVarRec{"Decomposition", "A.U./h", 0.0, 1.0, ObjMinimization, 1.0, 0.0, 0.2, 0.1};
    Eng.AlgoInfo.FirstSimplexType = FirstSimClassical;
    Eng.AlgoInfo.ReEvSetting = ReEvNoVarPlus1;
}

TEST_F(ProjectFileValidStates, EveryCommandOfTutorialBSavesAndOpensAgain) {
    DefineTutorialB();
    SaveAndOpen("defined");
    Process = TutorialBReponse;
    Range = {{0.1, 0.6}, {1.0, 2.5}};
    Run(35);
    EXPECT_EQ(Eng.MainDbaseList.Count(), 35);
    EXPECT_GT(ReEvaluations, 0);
    EXPECT_GT(Impossible, 0);
    EXPECT_GT(Opened, 60);
}

TEST_F(ProjectFileValidStates, EveryCommandOfTutorialAOnAMixtureSavesAndOpensAgain) {
    DefineProject(3, 1, 3, 1);  // glycerol, propylene glycol and water (the fill), in %
    Eng.BasicInfo.ProjTitle = "Tutorial A";
    const double refs[] = {30.0, 30.0, 40.0};
    for (int32_t i = 0; i < 3; ++i) {
        Eng.CVarInfoList[i].StepSize = 10.0;
        Eng.CVarInfoList[i].RefValue = refs[i];
        Eng.CVarInfoList[i].Unit = "%";
    }
    Eng.RVarInfoList[0].HighLimit = 50.0;
    SaveAndOpen("defined");
    Process = TutorialAReponse;
    Run(25);
    EXPECT_EQ(Eng.MainDbaseList.Count(), 25);
}

// A count changed in the project dialog before the first simplex had its
// responses: the whole definition is committed and every window closed, while
// the simplex and the database keep the trials of the old definition until
// the next initialization.
TEST_F(ProjectFileValidStates, FirstSimplexOfAnEarlierDefinitionOpens) {
    DefineTutorialB();
    Process = TutorialBReponse;
    Initialize();
    Eng.NoOfCVar = Eng.SimplexDim = Eng.NoOfRVar = 3;
    Eng.ProjStatus.NoOfCVarSlots = 3;
    Eng.ProjStatus.CVarInUse = DynList<int32_t>({1, 1, 1});
    Eng.CVarInfoList.push_back({"Buffer", "ml", 0.2, 1.0, 2, 0, 0});
    Eng.RVarInfoList.push_back(RVarRec{"Colour", "", 0.0, 1.0, ObjTargetValue, 1.0, 0.0, 10.0, 5.0});
    Eng.MdiWinInfo = MdiWinInfoRec();
    Eng.MdiWinInfo.DbaseWinCaption = DynList<std::string>({"Tutorial B - Database 1"});
    ASSERT_EQ(Eng.CurrSimList.Count(), 3);
    ASSERT_EQ(Eng.CurrSimList[0].CVarVal.Count(), 2);
    SaveAndOpen("three variables and responses over a simplex of two");
}

// A control variable added while the proposed trial is a vertex of the new
// simplex: the database rows and the proposed and reevaluation trials have
// the new slot, the candidates of the last step still have the old ones, and
// the new vertex stands in the simplex until the next step restarts it.
TEST_F(ProjectFileValidStates, ControlVariableAddedBeforeTheRestartOpens) {
    DefineTutorialB();
    Process = TutorialBReponse;
    Run(8);
    ASSERT_FALSE(HasFatalFailure());
    ProjStatusRec& ps = Eng.ProjStatus;
    const int32_t slot = ps.NoOfCVarSlots;
    Eng.CVarInfoList.push_back({"Buffer", "ml", -1.0, -1.0, 2, 0, 0});
    ps.CVarInUse.push_back(1);
    ps.NoOfCVarSlots += 1;
    ps.CVarChangeActive = -1;
    auto extend = [&](TrialRec& t, bool has) {
        t.CVarVal.ReDimPreserve(slot);
        t.CVarStatus.ReDimPreserve(slot);
        t.CVarVal[slot] = has ? 0.5 : 0.0;
        t.CVarStatus[slot] = has ? 1 : -1;
    };
    for (TrialRec& t : Eng.MainDbaseList) extend(t, t.TrackNo % 2 == 0);
    extend(Eng.EvTrial, false);
    Eng.ReEvTrial.CVarVal.ReDimPreserve(slot);
    Eng.ReEvTrial.CVarStatus.ReDimPreserve(slot);
    for (TrialRec& v : Eng.CurrSimList) v = Eng.MainDbaseList[v.TrackNo];
    Eng.CurrSimList.push_back(Eng.MainDbaseList[Eng.CurrTrialInfo.LastTrackNo]);
    Eng.NoOfCVar += 1;
    Eng.SimplexDim += 1;
    ASSERT_EQ(Eng.RTrial.CVarVal.Count(), slot);
    SaveAndOpen("a third control variable, the restart to come");
}

}  // namespace
}  // namespace quendrix::test
