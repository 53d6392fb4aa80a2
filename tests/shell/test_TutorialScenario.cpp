// The tutorials as a new user runs them, through the menus and the real
// dialogs: a project of the tutorial's shape, its first simplex measured
// with the simulator and confirmed in "Trials in First Simplex", then the
// next trials proposed and measured with the simulator.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QtTest/QTest>

#include "OptimizeTestSupport.h"
#include "QxFlexGrid.h"
#include "QxText.h"
#include "QxTextBox.h"
#include "TrialEvalState.h"
#include "frmDiaFirstVert.h"
#include "frmDiaTutorA.h"
#include "frmDiaTutorB.h"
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
        win.show();
    }
    void TearDown() override {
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

    CommandRecordingHost host;
    frmMain win;
    ScriptedDialogs dialogs;
};

TEST_F(TutorialScenario, TutorialB) {
    DefineProject(2, 2, 0, 2);
    const char* names[] = {"Reagent A", "Reagent B"};
    const double refs[] = {0.3, 1.5}, steps[] = {0.1, 0.5};
    for (int i = 0; i < 2; ++i) {
        Eng.CVarInfoList[i].Name = names[i];
        Eng.CVarInfoList[i].Unit = "ml";
        Eng.CVarInfoList[i].RefValue = refs[i];
        Eng.CVarInfoList[i].StepSize = steps[i];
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

}  // namespace
}  // namespace quendrix::test
