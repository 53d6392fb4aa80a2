// The tutorials as a new user runs them, through the menus and the real
// dialogs: a project of the tutorial's shape, its first simplex measured
// with the simulator and confirmed in "Trials in First Simplex", then
// rounds of Calculate New Trial, the simulator's Calc. and Set, and Enter
// Response.  The simulated measurements are noisy, so the checks are those
// that hold whatever the draws.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QtTest/QTest>
#include <array>
#include <random>
#include <set>

#include "NewProjectSupport.h"
#include "OptimizeTestSupport.h"
#include "QNPRules.h"
#include "QxFlexGrid.h"
#include "QxText.h"
#include "QxTextBox.h"
#include "TrialEvalState.h"
#include "TutorSimulatorDialog.h"
#include "frmDiaDefProj.h"
#include "frmDiaFirstVert.h"
#include "frmDiaReEvVertDisp.h"
#include "frmDiaTutorA.h"
#include "frmDiaTutorB.h"
#include "frmDiaVertDisp.h"
#include "frmMain.h"
#include "modMenuControl.h"

namespace quendrix::test {
namespace {

class TutorialScenario : public ::testing::Test {
protected:
    void SetUp() override {
        QApplication::setQuitOnLastWindowClosed(false);
        SetEngineHost(&host);
        SetVariableStartValues();
        SetProjectDefaultValues();
        // "Reevaluate now?" (message 6) is answered Yes, every other box OK.
        const std::string reEvQuestion = MessageRequest(6, "").Text;
        Plat.MessageBoxHook = [this, reEvQuestion](const MessageBoxRequest& r) {
            dialogs.Boxes.push_back(r);
            return r.Text.rfind(reEvQuestion, 0) == 0 ? int32_t{AnswerYes} : int32_t{AnswerOK};
        };
        win.show();
    }
    void TearDown() override {
        EngServices.Random.Feed = nullptr;
        EngServices.SavedDeviateValid = 0;
        win.MdiArea()->closeAllSubWindows();
        QApplication::processEvents();
        SetVariableStartValues();
        SetEngineHost(nullptr);
    }
    void Defined() {
        Eng.AlgoInfo.FirstSimplexType = FirstSimClassical;
        Eng.MCStatus = MCStatusRec();
        SetMCStatus(MCProjectDefined, 0);
        SetMainStatusBarMessage(5);
    }
    // A project of tutorial B's shape: reagents A and B in ml from `refs` by
    // `steps`, absorbance maximized up to 1, decomposition minimized up to 0.2.
    void DefineTutorialB(const std::array<double, 2>& refs, const std::array<double, 2>& steps) {
        DefineProject(2, 2, 0, 2);
        const char* names[] = {"Reagent A", "Reagent B"};
        for (size_t i = 0; i < 2; ++i) {
            Eng.CVarInfoList[static_cast<int32_t>(i)].Name = names[i];
            Eng.CVarInfoList[static_cast<int32_t>(i)].Unit = "ml";
            Eng.CVarInfoList[static_cast<int32_t>(i)].RefValue = refs[i];
            Eng.CVarInfoList[static_cast<int32_t>(i)].StepSize = steps[i];
        }
        Eng.RVarInfoList[0] = RVarRec();
        SetDefaultRVar(Eng.RVarInfoList[0]);
        Eng.RVarInfoList[0].Name = "Absorbance";
        Eng.RVarInfoList[0].HighLimit = 1.0;
        SetDefaultRVar(Eng.RVarInfoList[1]);
        Eng.RVarInfoList[1].Name = "Decomposition";
        Eng.RVarInfoList[1].Objective = ObjMinimization;
        Eng.RVarInfoList[1].HighLimit = 0.2;
        Defined();
    }
    void NewProject(const QString& title, const std::vector<NewCVar>& cvars, const std::vector<NewRVar>& rvars) {
        NewProjectFromMenu(win, dialogs, title, cvars, rvars);
    }
    // Tutorial B's project: the two reagents in ml from `refs` by `steps`,
    // absorbance maximized from 0 to 1, decomposition minimized from 0 to 0.2.
    void NewTutorialBProject(const std::array<double, 2>& refs, const std::array<double, 2>& steps) {
        NewProject("Tutorial B",
                   {{"Reagent A", "ml", steps[0], refs[0], "2", false}, {"Reagent B", "ml", steps[1], refs[1], "2", false}},
                   {{"Absorbance", "A.U.", "Maximization", "0", "1"},
                    {"Decomposition", "A.U./h", "Minimization", "0", "0.2"}});
    }
    // A project of tutorial A's shape: glycerol, propylene glycol and water in
    // percent, a three-component mixture, solubility maximized.
    void DefineTutorialA() {
        DefineProject(3, 1, 3, 1);
        const char* names[] = {"Glycerol", "Propylene Glycol", "Water"};
        const double refs[] = {30, 30, 40};
        for (int i = 0; i < 3; ++i) {
            Eng.CVarInfoList[i].Name = names[i];
            Eng.CVarInfoList[i].Unit = "%";
            Eng.CVarInfoList[i].RefValue = refs[i];
            Eng.CVarInfoList[i].StepSize = 10;
        }
        Eng.RVarInfoList[0].Name = "Solubility";
        Eng.RVarInfoList[0].Unit = "mg/l";
        Defined();
    }
    std::vector<bool> SimulatorItems() const {
        return {win.mnuHelpSinulatorsTutorialA->isEnabled(), win.mnuHelpSimulatorsTutorialB->isEnabled(),
                win.mnuHelpSimulatorsTutorialC->isEnabled()};
    }
    // Measures `trials` trials with the simulator: the shown settings are the
    // trial's, Calc. fills the responses, Set stores them.
    template <class D>
    void Measure(QAction* item, int trials, std::vector<std::vector<std::string>>& shownSettings) {
        const DialogEnd end = WithDialog<D>(
            [&](D& d) {
                for (int i = 0; i < trials; ++i) {
                    std::vector<std::string> s;
                    for (auto* f : d.SettingFields) s.push_back(f->text().toStdString());
                    shownSettings.push_back(s);
                    QTest::mouseClick(d.CalcButton, Qt::LeftButton);
                    for (auto* r : d.ResponseFields) EXPECT_FALSE(r->text().isEmpty());
                    QTest::mouseClick(d.SetButton, Qt::LeftButton);
                }
                QTest::mouseClick(d.CloseButton, Qt::LeftButton);
            },
            [&] { item->trigger(); });
        EXPECT_EQ(end, DialogEnd::Closed);
    }
    // Confirms the stored responses in "Trials in First Simplex": each vertex's response cells show them.
    void ConfirmFirstSimplex() {
        ASSERT_TRUE(win.mnuOptimizeEnterResponse->isEnabled());
        const DialogEnd end = WithDialog<frmDiaFirstVert>(
            [&](frmDiaFirstVert& d) {
                for (int32_t i = 0; i <= Eng.SimplexDim; ++i)
                    for (int32_t j = 0; j < Eng.NoOfRVar; ++j)
                        EXPECT_EQ(d.msgFirstVertRVar->TextMatrix(i + 2, j + 1).toStdString(),
                                  NumToText(Eng.CurrSimList[i].RVarVal[j]))
                            << i << "," << j;
                QTest::mouseClick(d.cmdFirstVertOK, Qt::LeftButton);
            },
            [&] { win.mnuOptimizeEnterResponse->trigger(); });
        ASSERT_EQ(end, DialogEnd::Closed);
        EXPECT_EQ(Eng.ProjStatus.FirstSimEvaluated, 1);
    }

    // Initialize Optimization, then the first simplex measured with the
    // simulator and confirmed; the first simplex's trial labels.
    template <class D>
    std::set<std::string> FirstSimplexMeasured(QAction* simulator) {
        win.mnuOptimizeInitializeOptimization->trigger();
        EXPECT_EQ(Eng.ProjStatus.FirstSimInitialized, 1);
        std::vector<std::vector<std::string>> shown;
        Measure<D>(simulator, Eng.SimplexDim + 1, shown);
        ConfirmFirstSimplex();
        std::set<std::string> labels;
        for (int32_t i = 0; i <= Eng.SimplexDim; ++i) labels.insert(Eng.CurrSimList[i].TrialNo.Trimmed());
        return labels;
    }

    // A setting's feasible range in the simulated process, limits included.
    struct Feasible {
        double Low, High;
    };
    // The codes of the boxes shown since `from`.
    std::vector<int32_t> CodesSince(size_t from) const {
        const std::vector<int32_t> all = ShownMessageCodes(dialogs);
        return {all.begin() + static_cast<std::ptrdiff_t>(from), all.end()};
    }

    // One round as the user plays it: Calculate New Trial; the simulator shows
    // the trial that awaits responses, Calc. and Set measure it (or tell that
    // it lies outside `ranges` and store nothing); Enter Response confirms the
    // measured responses or, for a trial outside, marks it impossible.
    // Answers which way the round went.
    struct RoundPath {
        bool Feasible, ReEvaluation;
    };
    template <class D>
    RoundPath Round(QAction* simulator, const std::vector<Feasible>& ranges) {
        const int32_t before = Eng.MainDbaseList.Count();
        EXPECT_TRUE(win.mnuOptimizeCalculateNewTrial->isEnabled());
        win.mnuOptimizeCalculateNewTrial->trigger();
        EXPECT_EQ(Eng.MainDbaseList.Count(), before + 1) << "the proposed trial is in the database";
        const bool reEv = Eng.ProjStatus.ReEvPending != 0;
        TrialRec& trial = reEv ? Eng.ReEvTrial : Eng.EvTrial;
        EXPECT_EQ(trial.Evaluated, 0);
        EXPECT_EQ(trial.TrackNo, before);
        // Inside or outside as the settings are shown (and tested) in the simulator.
        bool feasible = true;
        for (size_t i = 0; i < ranges.size(); ++i) {
            double x = 0.0;
            EXPECT_TRUE(TextToNum(NumToText(trial.CVarVal[static_cast<int32_t>(i)]), x));
            feasible = feasible && ranges[i].Low <= x && x <= ranges[i].High;
        }

        // The simulator.
        const size_t boxes = dialogs.Boxes.size();
        std::vector<std::string> measured;
        const DialogEnd simulated = WithDialog<D>(
            [&](D& d) {
                EXPECT_EQ(&TutorTrial(), &trial);
                for (size_t i = 0; i < d.SettingFields.size(); ++i)
                    EXPECT_EQ(d.SettingFields[i]->text().toStdString(),
                              NumToText(trial.CVarVal[static_cast<int32_t>(i)]));
                EXPECT_FALSE(d.SetButton->isEnabled());
                QTest::mouseClick(d.CalcButton, Qt::LeftButton);
                EXPECT_TRUE(d.SetButton->isEnabled());
                for (auto* r : d.ResponseFields) {
                    EXPECT_EQ(r->text().isEmpty(), !feasible);
                    measured.push_back(r->text().toStdString());
                }
                QTest::mouseClick(d.SetButton, Qt::LeftButton);
                QTest::mouseClick(d.CloseButton, Qt::LeftButton);
            },
            [&] { simulator->trigger(); });
        EXPECT_EQ(simulated, DialogEnd::Closed);
        const std::vector<int32_t> outside{1001, 1001, 1002};
        EXPECT_EQ(CodesSince(boxes), feasible ? std::vector<int32_t>() : outside);
        EXPECT_EQ(trial.Evaluated, feasible ? 1 : 0);
        if (feasible) {
            for (size_t j = 0; j < measured.size(); ++j)
                EXPECT_EQ(NumToText(trial.RVarVal[static_cast<int32_t>(j)]), measured[j]) << j;
        }

        // Enter Response: the measured values are shown as entered; OK stores them.
        auto showsMeasured = [&](const QxFlexGrid& g) {
            for (size_t j = 0; j < measured.size(); ++j)
                EXPECT_EQ(g.TextMatrix(2, static_cast<int>(j) + 1).toStdString(), measured[j]) << j;
        };
        const DialogEnd entered =
            reEv ? WithDialog<frmDiaReEvVertDisp>(
                       [&](frmDiaReEvVertDisp& d) {
                           showsMeasured(*d.msgReEvVertDispRVar);
                           QTest::mouseClick(d.cmdReEvVertDispOK, Qt::LeftButton);
                       },
                       [&] { win.mnuOptimizeEnterResponse->trigger(); })
                 : WithDialog<frmDiaVertDisp>(
                       [&](frmDiaVertDisp& d) {
                           if (feasible)
                               showsMeasured(*d.msgVertDispRVar);
                           else
                               QTest::mouseClick(d.cmdVertDispImposs, Qt::LeftButton);
                           QTest::mouseClick(d.cmdVerDispOK, Qt::LeftButton);
                       },
                       [&] { win.mnuOptimizeEnterResponse->trigger(); });
        EXPECT_EQ(entered, DialogEnd::Closed);
        EXPECT_TRUE(feasible || !reEv) << "a reevaluated point was measured before";

        EXPECT_EQ(Eng.MainDbaseList.Count(), before + 1);
        const TrialRec& stored = Eng.MainDbaseList[before];
        EXPECT_EQ(stored.Evaluated, 1);
        EXPECT_EQ(stored.Impossible, feasible ? 0 : 1);
        if (feasible) {
            EXPECT_GE(stored.CurrMemb, 0.0);
            EXPECT_LE(stored.CurrMemb, 1.0);
        } else {
            EXPECT_EQ(stored.CurrMemb, -1.0);
        }
        EXPECT_EQ(GetMainStatusBarMessage(), "Please, calculate the next trial.");
        return {feasible, reEv};
    }
    // Initialize Optimization, the first simplex measured and confirmed, then
    // `rounds` rounds; answers the paths taken.  The database holds one trial
    // per vertex and round, and the simplex has moved away from its start.
    template <class D>
    std::vector<RoundPath> Rounds(QAction* simulator, const std::vector<Feasible>& ranges, int rounds) {
        const std::set<std::string> first = FirstSimplexMeasured<D>(simulator);
        std::vector<RoundPath> paths;
        for (int round = 0; round < rounds && !HasFailure(); ++round) {
            SCOPED_TRACE(round);
            paths.push_back(Round<D>(simulator, ranges));
        }
        EXPECT_EQ(Eng.MainDbaseList.Count(), Eng.SimplexDim + 1 + rounds);
        int moved = 0;
        for (int32_t i = 0; i <= Eng.SimplexDim; ++i) moved += first.count(Eng.CurrSimList[i].TrialNo.Trimmed()) ? 0 : 1;
        EXPECT_GT(moved, 0) << "the simplex has moved";
        return paths;
    }

    CommandRecordingHost host;
    frmMain win;
    ScriptedDialogs dialogs;
};

TEST_F(TutorialScenario, TutorialB) {
    DefineTutorialB({0.3, 1.5}, {0.1, 0.5});
    EXPECT_EQ(SimulatorItems(), (std::vector<bool>{false, false, false}));

    win.mnuOptimizeInitializeOptimization->trigger();
    ASSERT_EQ(Eng.ProjStatus.FirstSimInitialized, 1);
    EXPECT_EQ(SimulatorItems(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(Tev.TutorVertexIndex, 0);

    std::vector<std::vector<std::string>> shown;
    Measure<frmDiaTutorB>(win.mnuHelpSimulatorsTutorialB, Eng.SimplexDim + 1, shown);
    for (int32_t i = 0; i <= Eng.SimplexDim; ++i) {
        EXPECT_EQ(shown[static_cast<size_t>(i)],
                  (std::vector<std::string>{NumToText(Eng.CurrSimList[i].CVarVal[0]),
                                            NumToText(Eng.CurrSimList[i].CVarVal[1])}));
        EXPECT_EQ(Eng.CurrSimList[i].Evaluated, 1);
        EXPECT_GT(Eng.CurrSimList[i].RVarVal[0], 0.0);
    }
    EXPECT_EQ(Tev.TutorVertexIndex, 0) << "back at the first vertex";
    // The responses wait in the vertices, not yet in their rows, until they
    // are confirmed: the project saves meanwhile.
    EXPECT_NO_THROW(CheckProjectToSave(Eng, {Eng.NoOfCVar, Eng.NoOfRVar, Eng.SimplexDim}));
    ConfirmFirstSimplex();
    for (int32_t i = 0; i <= Eng.SimplexDim; ++i) EXPECT_GE(Eng.CurrSimList[i].CurrMemb, 0.0);

    // The first move: the proposed trial is measured with the simulator.
    ASSERT_TRUE(win.mnuOptimizeCalculateNewTrial->isEnabled());
    win.mnuOptimizeCalculateNewTrial->trigger();
    ASSERT_EQ(Eng.ProjStatus.FirstReflectionDone, 1);
    EXPECT_EQ(Eng.EvTrial.Evaluated, 0);
    EXPECT_TRUE(win.mnuHelpSimulatorsTutorialB->isEnabled());
    shown.clear();
    Measure<frmDiaTutorB>(win.mnuHelpSimulatorsTutorialB, 2, shown);
    const std::vector<std::string> proposed{NumToText(Eng.EvTrial.CVarVal[0]), NumToText(Eng.EvTrial.CVarVal[1])};
    EXPECT_EQ(shown, (std::vector<std::vector<std::string>>{proposed, proposed}))
        << "after the first move Set keeps showing the proposed trial";
    EXPECT_EQ(Eng.EvTrial.Evaluated, 1);
    EXPECT_GT(Eng.EvTrial.RVarVal[0], 0.0);
    EXPECT_TRUE(ShownMessageCodes(dialogs).empty());
}

TEST_F(TutorialScenario, TutorialAOnAThreeComponentMixture) {
    DefineTutorialA();
    win.mnuOptimizeInitializeOptimization->trigger();
    ASSERT_EQ(Eng.ProjStatus.FirstSimInitialized, 1) << ::testing::PrintToString(ShownMessageCodes(dialogs));
    EXPECT_EQ(SimulatorItems(), (std::vector<bool>{true, false, false}));

    std::vector<std::vector<std::string>> shown;
    Measure<frmDiaTutorA>(win.mnuHelpSinulatorsTutorialA, Eng.SimplexDim + 1, shown);
    for (int32_t i = 0; i <= Eng.SimplexDim; ++i) {
        EXPECT_EQ(shown[static_cast<size_t>(i)].size(), 3u);
        EXPECT_EQ(shown[static_cast<size_t>(i)][2], NumToText(Eng.CurrSimList[i].CVarVal[2]));
        EXPECT_EQ(Eng.CurrSimList[i].Evaluated, 1);
    }
    ConfirmFirstSimplex();

    win.mnuOptimizeCalculateNewTrial->trigger();
    ASSERT_EQ(Eng.ProjStatus.FirstReflectionDone, 1);
    shown.clear();
    Measure<frmDiaTutorA>(win.mnuHelpSinulatorsTutorialA, 1, shown);
    EXPECT_EQ(Eng.EvTrial.Evaluated, 1);
    EXPECT_EQ(shown[0][0], NumToText(Eng.EvTrial.CVarVal[0]));
    EXPECT_TRUE(ShownMessageCodes(dialogs).empty());
}

// Rounds of tutorial B with the simulator's real noise, a trial outside the
// simulated process's feasible range marked impossible as the simulator asks:
// the database grows by one trial a round and the simplex moves away from its
// start.  From the first start the simplex soon steps outside; with the
// second's small steps it mostly stays inside.
class TutorialBRounds : public TutorialScenario, public ::testing::WithParamInterface<std::array<double, 4>> {
protected:
    // Tutorial B's project from `start` (reference values, then step sizes) and `rounds` rounds.
    std::vector<RoundPath> RoundsFrom(const std::array<double, 4>& start, int rounds) {
        NewTutorialBProject({start[0], start[1]}, {start[2], start[3]});
        if (HasFatalFailure()) return {};
        return Rounds<frmDiaTutorB>(win.mnuHelpSimulatorsTutorialB, {{0.1, 0.6}, {1.0, 2.5}}, rounds);
    }
};

TEST_P(TutorialBRounds, SeveralRounds) { RoundsFrom(GetParam(), 16); }

INSTANTIATE_TEST_SUITE_P(Starts, TutorialBRounds,
                         ::testing::Values(std::array<double, 4>{0.3, 1.5, 0.1, 0.5},
                                           std::array<double, 4>{0.3, 1.3, 0.05, 0.1}));

// The same with the simulator's uniform numbers from a fixed sequence, so
// that the run is the same every time: it meets both a trial outside the
// feasible range and a reevaluation.
TEST_F(TutorialBRounds, ReproducibleRunMeetsAnImpossibleTrialAndAReevaluation) {
    std::mt19937_64 uniforms(1);  // every seed tried meets both
    EngServices.Random.Feed = [&] { return static_cast<double>(uniforms() >> 11) * 0x1.0p-53; };
    EngServices.SavedDeviateValid = 0;
    const std::vector<RoundPath> paths = RoundsFrom({0.3, 1.5, 0.1, 0.5}, 16);
    int impossible = 0, reEvaluations = 0;
    for (const RoundPath& p : paths) {
        impossible += p.Feasible ? 0 : 1;
        reEvaluations += p.ReEvaluation ? 1 : 0;
    }
    EXPECT_GT(impossible, 0);
    EXPECT_GT(reEvaluations, 0);
}

// Rounds of tutorial A on the three-component mixture typed into File > New,
// with the real noise: every trial is measured (A has no feasible range).
TEST_F(TutorialScenario, TutorialAOverSeveralRounds) {
    NewProject("Tutorial A",
               {{"Glycerol", "", 10, 30, "1", true},
                {"Propylene Glycol", "", 10, 30, "1", true},
                {"Water", "", 10, 40, "1", true}},
               {{"Solubility", "mg/l", "Maximization", "0", "50"}});
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(Eng.ProjStatus.MixtureProject, -1);
    for (const RoundPath& p : Rounds<frmDiaTutorA>(win.mnuHelpSinulatorsTutorialA, {}, 16))
        EXPECT_TRUE(p.Feasible) << "tutorial A has no range";
}

}  // namespace
}  // namespace quendrix::test
