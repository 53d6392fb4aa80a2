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
#include "modChangeSimplex.h"
#include "modOptimizeSteps.h"
#include "modReEvaluate.h"
#include "modRounding.h"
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
        ASSERT_TRUE(SaveTo(PathIn("state.qdp")))
            << what << ": " << (HostRec.Texts.empty() ? std::string() : HostRec.Texts.back());
        const StoredState saved = TakeStoredState();
        // The responses flagged as implausible are found again, in a program
        // that holds none of them (they are not stored).
        const DynList<int32_t> flags = Eng.RVarUnreasonable;
        // (A simplex changed by hand, or given a vertex for a control variable
        // added, since the responses were entered moves the range they were
        // judged against: there only the list's shape is kept.)
        const bool flagged = Eng.CurrTrialInfo.RespFlagged == 1 && Eng.ProjStatus.FirstReflectionDone == 1 &&
                             HandChangesMade == 0 && Eng.ProjStatus.CVarChangeActive == 0;
        Eng.RVarUnreasonable.ReDim(-1);
        HostRec.Clear();
        ASSERT_TRUE(OpenProjectFileAt(PathIn("state.qdp")))
            << what << ": " << (HostRec.Texts.empty() ? std::string() : HostRec.Texts[0]);
        EXPECT_EQ(HostRec.Reports(), 0u) << what;
        EXPECT_TRUE(TakeStoredState() == saved) << what;
        EXPECT_EQ(Eng.RVarUnreasonable.Count(), Eng.NoOfRVar) << what;
        if (flagged) {
            EXPECT_EQ(Eng.RVarUnreasonable, flags) << what;
            ++Flagged;
        }
        ++Opened;
        for (const TrialRec& v : Eng.CurrSimList) HiddenVertices += v.TrackNo == -1 ? 1 : 0;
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
        Host().SetMCStatus(MCProjectInitialized, 0);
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
        Host().SetMCStatus(MCFirstSimplexEvaluated, 0);
        SaveAndOpen("first simplex evaluated");
        for (int32_t round = 0; Eng.MainDbaseList.Count() < trials && !HasFatalFailure(); ++round) {
            CalculateNewTrial();
            SaveAndOpen("trial " + Eng.CurrTrialInfo.LastTrialNo.Trimmed() + " proposed");
            if (HandChanges && round % 5 == 3 && ChangeLastVertex())
                SaveAndOpen("simplex changed by hand before the responses of " +
                            Eng.CurrTrialInfo.LastTrialNo.Trimmed());
            EnterResponse(round);
            SaveAndOpen("trial " + Eng.CurrTrialInfo.LastTrialNo.Trimmed() + " evaluated");
            if (HandChanges && round % 5 == 1 && ChangeLastVertex())
                SaveAndOpen("simplex changed by hand after " + Eng.CurrTrialInfo.LastTrialNo.Trimmed());
        }
    }

    // Calculate New Trial; "Reevaluate now?" answered as ReEvaluateYes says.
    void CalculateNewTrial() {
        HostRec.Answers.push_back(ReEvaluateYes ? MessageAnswerYes : 7);
        CalculateNextTrial();
        HostRec.Answers.clear();
        if (Eng.ProjStatus.ReEvPending == -1 && Eng.CurrTrialInfo.Evaluated != 1) ++ReEvaluations;
    }

    // Enter Response's OK with the process's responses.  With OwnTrials the
    // user types settings of their own into every fourth proposed trial,
    // ticking Restart every eighth, as the dialog stores them.
    void EnterResponse(int32_t round) {
        if (Eng.ProjStatus.ReEvPending == -1) {
            Measure(Eng.ReEvTrial);
            Eng.ReEvInfo.ReEvTrialsBack = std::min(Eng.ReEvInfo.NoOfReEvFound, 1);
            CalcReEvMeanResponse();
            CalculateAggrMembership(Eng.ReEvTrial);
            StoreEvaluatedReEvTrial();
            return;
        }
        if (OwnTrials && round % 4 == 2) {
            for (int32_t s = 0; s < Eng.ProjStatus.NoOfCVarSlots; ++s) {
                const std::array<double, 2>& r = Range[static_cast<size_t>(s)];
                Eng.EvTrial.CVarVal[s] =
                    Eng.ProjStatus.CVarInUse[s] == 1
                        ? OwnRound(r[0] + (r[1] - r[0]) * (0.3 + 0.1 * (round % 5)), Eng.CVarInfoList[s].Decimals)
                        : UndefinedValue;
            }
            TrialInfoToDbases(TiTrialCVarChanged);
            if (round % 8 == 6) {
                Eng.ProjStatus.UserDefRestart = 1;
                ++OwnRestarts;
            }
        }
        Measure(Eng.EvTrial);
        StoreEvaluatedTrial();
    }

    // Change Current Simplex: the last vertex replaced by the newest
    // measured trial outside the simplex, then OK (the simplex restarts).
    bool ChangeLastVertex() {
        int32_t row = Eng.MainDbaseList.UBound();
        for (; row >= 0; --row) {
            const TrialRec& t = Eng.MainDbaseList[row];
            if (t.Evaluated == 1 && t.Impossible == 0 && t.InSimplex == 0) break;
        }
        if (row < 0) return false;
        ChangeSimInfoRec& c = Eng.ChangeSimInfo;
        c.OldSimTrackNoList.clear();
        for (const TrialRec& v : Eng.CurrSimList) c.OldSimTrackNoList.push_back(v.TrackNo);
        c.SelSimTrackNoList = c.OldSimTrackNoList;
        c.SelSimTrackNoList[Eng.SimplexDim] = row;
        PutChangedSimplexToCurrSimList(Eng.SimplexDim + 1);
        RestartCurrentSimplex();
        UpdateTrialsInUseInfo();
        ++HandChangesMade;
        return true;
    }

    double (*Process)(const std::vector<double>&, int32_t) = nullptr;
    std::vector<std::array<double, 2>> Range;  // of each setting; none where empty
    bool ReEvaluateYes = true, OwnTrials = false, HandChanges = false;
    int Opened = 0, ReEvaluations = 0, Impossible = 0, OwnRestarts = 0, HandChangesMade = 0, HiddenVertices = 0,
        Flagged = 0;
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
    Host().SetMCStatus(MCProjectDefined, 0);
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

// A mixture of three components in %, the last the fill, stepped by 10
// from `refs`; one response maximized up to `high`.
void DefineMixtureOfThree(const std::array<double, 3>& refs, double high) {
    DefineProject(3, 1, 3, 1);
    for (int32_t i = 0; i < 3; ++i) {
        Eng.CVarInfoList[i].StepSize = 10.0;
        Eng.CVarInfoList[i].RefValue = refs[static_cast<size_t>(i)];
        Eng.CVarInfoList[i].Unit = "%";
    }
    Eng.RVarInfoList[0].HighLimit = high;
    Host().SetMCStatus(MCProjectDefined, 0);
}

TEST_F(ProjectFileValidStates, EveryCommandOfTutorialAOnAMixtureSavesAndOpensAgain) {
    DefineMixtureOfThree({30.0, 30.0, 40.0}, 50.0);  // glycerol, propylene glycol and water (the fill)
    Eng.BasicInfo.ProjTitle = "Tutorial A";
    SaveAndOpen("defined");
    Process = TutorialAReponse;
    Run(25);
    EXPECT_EQ(Eng.MainDbaseList.Count(), 25);
}

// Tutorial C's project: density, flow and pressure, NOx and NH3 minimized.
void DefineTutorialC() {
    DefineProject(3, 2);
    Eng.BasicInfo.ProjTitle = "Tutorial C";
    Eng.CVarInfoList[0] = {"Density", "kg/m3", 0.01, 1.03, 3, 0, 0};
    Eng.CVarInfoList[1] = {"Flow", "kg/h", 50.0, 250.0, 0, 0, 0};
    Eng.CVarInfoList[2] = {"Pressure", "bar", 0.5, 3.0, 1, 0, 0};
    Eng.RVarInfoList[0] = RVarRec{"NOx", "ppm", 0.0, 1.0, ObjMinimization, 1.0, 0.0, 100.0, 50.0};
    Eng.RVarInfoList[1] = RVarRec{"NH3", "ppm", 0.0, 1.0, ObjMinimization, 1.0, 0.0, 10.0, 5.0};
    Eng.AlgoInfo.ReEvSetting = ReEvNoVarPlus1;
    Host().SetMCStatus(MCProjectDefined, 0);
}

// A mixture of three whose response grows with the first two components:
// the simplex runs into mixtures without water and steps over them.
void DefineMixtureToTheEdge() { DefineMixtureOfThree({40.0, 40.0, 20.0}, 100.0); }

// The other ways through a run: each simplex method, reevaluations declined,
// settings of the user's own with and without Restart, and the simplex
// changed by hand with the proposed trial measured or not (a pending
// reevaluation then dropped).
TEST_F(ProjectFileValidStates, RunsOfEveryKindSaveAndOpenAgain) {
    struct Case {
        const char* what;
        void (*define)();
        double (*process)(const std::vector<double>&, int32_t);
        std::vector<std::array<double, 2>> range;
        int32_t method;
        bool reEvaluate, ownTrials, handChanges;
    };
    const Case cases[] = {
        {"tutorial B, modified, declined, own trials",
         DefineTutorialB,
         TutorialBReponse,
         {{0.1, 0.6}, {1.0, 2.5}},
         MethodModified,
         false,
         true,
         false},
        {"tutorial B, basic, hand changes",
         DefineTutorialB,
         TutorialBReponse,
         {{0.1, 0.6}, {1.0, 2.5}},
         MethodBasic,
         true,
         false,
         true},
        {"tutorial C, centroid kept, own trials and hand changes",
         DefineTutorialC,
         TutorialCReponse,
         {{1.0, 1.06}, {100.0, 400.0}, {1.0, 4.5}},
         MethodKeepCentroid,
         true,
         true,
         true},
        {"tutorial C, modified, declined, hand changes",
         DefineTutorialC,
         TutorialCReponse,
         {{1.0, 1.06}, {100.0, 400.0}, {1.0, 4.5}},
         MethodModified,
         false,
         false,
         true},
        {"a mixture driven over its edge, hand changes",
         DefineMixtureToTheEdge,
         [](const std::vector<double>& x, int32_t) { return x[0] + x[1]; },
         {{0.0, 100.0}, {0.0, 100.0}, {0.0, 100.0}},
         MethodModified,
         true,
         false,
         true},
    };
    int ownRestarts = 0, handChanges = 0, reEvaluations = 0, hidden = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetProgram();
        c.define();
        Eng.AlgoInfo.SimplexMethod = c.method;
        Process = c.process;
        Range = c.range;
        ReEvaluateYes = c.reEvaluate;
        OwnTrials = c.ownTrials;
        HandChanges = c.handChanges;
        OwnRestarts = HandChangesMade = ReEvaluations = HiddenVertices = 0;
        Run(40);
        EXPECT_EQ(Eng.MainDbaseList.Count(), 40);
        ownRestarts += OwnRestarts;
        handChanges += HandChangesMade;
        reEvaluations += ReEvaluations;
        hidden += HiddenVertices;
    }
    EXPECT_GT(ownRestarts, 0);
    EXPECT_GT(handChanges, 4);
    EXPECT_GT(reEvaluations, 0);
    EXPECT_GT(hidden, 0);  // vertices of infeasible mixtures stepped over, without rows
}

// A response far outside the band of the earlier ones is flagged when it is
// entered; the file keeps the mark, and an open in a program that holds no
// flags (one just started) finds the same responses flagged again.
TEST_F(ProjectFileValidStates, ResponsesFlaggedAsImplausibleAreFoundAgainAtTheOpen) {
    // The tutorial's noise from a fixed sequence: a run of the clock's could
    // end on an impossible trial, which is never flagged.
    uint64_t x = 7;
    EngServices.Random.Feed = [x]() mutable {
        x = x * 6364136223846793005u + 1442695040888963407u;
        return static_cast<double>(x >> 11) * 0x1.0p-53;
    };
    struct FeedEnd {
        ~FeedEnd() { EngServices.Random.Feed = nullptr; }
    } feedEnd;
    DefineTutorialB();
    Process = TutorialBReponse;
    Range = {{0.1, 0.6}, {1.0, 2.5}};
    Run(12);
    TrialRec& newest = Eng.ProjStatus.ReEvPending != 0 ? Eng.ReEvTrial : Eng.EvTrial;
    ASSERT_EQ(newest.Evaluated, 1);
    newest.RVarVal[1] = Eng.MainDbaseList[newest.TrackNo].RVarVal[1] = 1000.0;
    CheckRespReasonable();
    ASSERT_EQ(Eng.CurrTrialInfo.RespFlagged, 1);
    ASSERT_EQ(Eng.RVarUnreasonable, DynList<int32_t>({0, 1}));
    Flagged = 0;  // the run may have flagged a trial of its own before
    SaveAndOpen("an outlier entered");
    EXPECT_EQ(Flagged, 1);
    EXPECT_EQ(Eng.RVarUnreasonable, DynList<int32_t>({0, 1}));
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
    Host().SetMCStatus(MCQNStarted, 0);
    Host().SetMCStatus(MCProjectDefined, 0);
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
    Host().SetMCStatus(MCAddCVar, 0);
    ASSERT_EQ(Eng.RTrial.CVarVal.Count(), slot);
    SaveAndOpen("a third control variable, the restart to come");
}

}  // namespace
}  // namespace quendrix::test
