// The status bar's first panel says what to do next, as the menu allows it,
// also after a dialog restarted the moves (Change Current Simplex, a new
// response limit after the first move, the restart put off after an added
// control variable) and after a message box shown inside such a dialog.
// Driven through the main window's menus and the real dialogs.
#include <gtest/gtest.h>

#include <QAction>
#include <QTest>
#include <functional>

#include "../simplexedit/SimplexEditFixture.h"
#include "frmDiaDefProj.h"
#include "frmFirstSim.h"
#include "modMenuControl.h"
#include "modMessage.h"

using namespace quendrix;
using namespace quendrix::test;

namespace {

const std::string kCalculate = "Please, calculate the next trial.";
const std::string kEnter = "Please, enter response for the current trial.";

class NextStepStatus : public SimplexEditFixture {
protected:
    std::string Status() const { return GetMainStatusBarMessage(); }
    bool CalculateOffered() const { return win.mnuOptimizeCalculateNewTrial->isEnabled(); }
    // Panel 1 tells what the menu offers: the next trial, or the responses of
    // the one proposed.
    void ExpectStatusFollowsTheMenu() {
        EXPECT_TRUE(win.mnuOptimizeEnterResponse->isEnabled());
        EXPECT_EQ(Status(), CalculateOffered() ? kCalculate : kEnter);
    }
    // The worked example run from the menus: its first simplex measured and
    // three moves measured (rows 3 to 5), so that the menu offers the next trial.
    void RunToTheSixthTrialMeasured() {
        InitializeAndMeasureFirstSimplex();
        for (double y : {0.7, 0.5, 0.45}) {
            Next();
            Respond(y);
        }
        ASSERT_EQ(Eng.CurrTrialInfo.LastTrackNo, 5);
        ASSERT_EQ(Status(), kCalculate);
    }
};

// Each road ends with a new trial proposed by a restart: its responses are
// what to do next, and Calculate New Trial is not offered.
TEST_F(NextStepStatus, ARestartMadeByADialogAsksForTheNewTrialsResponses) {
    const struct {
        const char* Name;
        std::function<void()> Road;
    } roads[] = {
        {"Change Current Simplex",
         [this] {
             EXPECT_TRUE(ChangeAll({0, 3, 4}));
         }},
        {"a new high limit after the first move, a message box on the way",
         [this] {
             const DialogEnd end = WithDialog<frmDiaDefProj>(
                 [&](frmDiaDefProj& d) {
                     // Below the low limit first: message 800, the dialog stays.
                     d.txtRVarHighLimit->selectAll();
                     QTest::keyClicks(d.txtRVarHighLimit, "-1");
                     QTest::mouseClick(d.cmdDefProjOK, Qt::LeftButton);
                     EXPECT_EQ(ShownMessageCodes(dialogs), std::vector<int32_t>{800});
                     d.txtRVarHighLimit->selectAll();
                     QTest::keyClicks(d.txtRVarHighLimit, "2");
                     QTest::mouseClick(d.cmdDefProjOK, Qt::LeftButton);
                 },
                 [&] { win.mnuOptimizeSettingsResponseVariables->trigger(); });
             EXPECT_EQ(end, DialogEnd::Closed);
             EXPECT_EQ(Eng.RVarInfoList[0].HighLimit, 2.0);
         }},
        {"the restart put off after an added control variable",
         [this] {
             // The simplex changed first, so that the proposed trial (row 6,
             // not measured) is among the trials the added variable is given
             // for: the restart waits for its responses.
             EXPECT_TRUE(ChangeAll({0, 3, 4}));
             dialogs.Answers = {6, 6};  // go on if the simplex is called degenerate
             ASSERT_TRUE(AddNewControlVariable("Temp"));
             ASSERT_EQ(Eng.ProjStatus.CVarChangeActive, -1);
             ExpectStatusFollowsTheMenu();
             Respond(0.9);
             EXPECT_EQ(Status(), kCalculate);
             Next();  // the restart
             EXPECT_EQ(Eng.ProjStatus.CVarChangeActive, 0);
         }},
    };
    for (const auto& r : roads) {
        SCOPED_TRACE(r.Name);
        RunToTheSixthTrialMeasured();
        dialogs.Boxes.clear();
        const int32_t lastRow = Eng.CurrTrialInfo.LastTrackNo;
        r.Road();
        EXPECT_GT(Eng.CurrTrialInfo.LastTrackNo, lastRow) << "a new trial was proposed";
        EXPECT_EQ(Eng.EvTrial.Evaluated, 0);
        EXPECT_FALSE(CalculateOffered());
        ExpectStatusFollowsTheMenu();
        EXPECT_EQ(Status(), kEnter);
        // A message box shown now leaves the text as it was.
        QuendrixMessage(9);
        EXPECT_EQ(Status(), kEnter);
        win.MdiArea()->closeAllSubWindows();
        QApplication::processEvents();
    }
}

// Every way out of the project dialog that commits nothing (message 1
// answered OK on an incomplete definition, Cancel, the close box) gives back
// the text of the next step, not "Defining a new project.".
TEST_F(NextStepStatus, LeavingTheProjectDialogGivesBackTheNextStep) {
    const struct {
        const char* Name;
        std::function<void(frmDiaDefProj&)> Leave;
        std::vector<int32_t> Messages;
    } ways[] = {
        {"message 1 on an incomplete definition",
         [](frmDiaDefProj& d) {
             d.txtRVarName->selectAll();
             QTest::keyClick(d.txtRVarName, Qt::Key_Delete);
             QTest::mouseClick(d.cmdDefProjOK, Qt::LeftButton);
         },
         {1}},
        {"Cancel", [](frmDiaDefProj& d) { QTest::mouseClick(d.cmdDefProjCancel, Qt::LeftButton); }, {}},
        {"the close box", [](frmDiaDefProj& d) { d.close(); }, {}},
    };
    RunToTheSixthTrialMeasured();
    for (const auto& w : ways) {
        SCOPED_TRACE(w.Name);
        dialogs.Boxes.clear();
        dialogs.Answers = {AnswerOK};
        const std::string name = Eng.RVarInfoList[0].Name;
        const DialogEnd end = WithDialog<frmDiaDefProj>(
            [&](frmDiaDefProj& d) {
                EXPECT_EQ(Status(), "Defining a new project.");
                w.Leave(d);
            },
            [&] { win.mnuOptimizeSettingsResponseVariables->trigger(); });
        EXPECT_EQ(end, DialogEnd::Closed);
        EXPECT_EQ(ShownMessageCodes(dialogs), w.Messages);
        EXPECT_EQ(Eng.RVarInfoList[0].Name, name) << "nothing was committed";
        EXPECT_EQ(Status(), kCalculate);
    }
}

// Cancel in the user-defined first simplex initializes nothing: the text
// asks for the initialization again, not "Initializing.".
TEST_F(NextStepStatus, CancelledFirstSimplexAsksForTheInitializationAgain) {
    WorkedExampleDefinition(FirstSimUserDef, 0);
    Eng.MCStatus = MCStatusRec();
    SetMCStatus(MCProjectDefined, 0);
    SetMainStatusBarMessage(NextStepStatusCode());
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "the close box" : "Cancel");
        const DialogEnd end = WithDialog<frmFirstSim>(
            [&](frmFirstSim& d) {
                EXPECT_EQ(Status(), "Initializing.");
                if (closeBox)
                    d.close();
                else
                    QTest::mouseClick(d.cmdFirstSimCancel, Qt::LeftButton);
            },
            [&] { win.mnuOptimizeInitializeOptimization->trigger(); });
        EXPECT_EQ(end, DialogEnd::Closed);
        EXPECT_EQ(Eng.ProjStatus.FirstSimInitialized, 0);
        EXPECT_EQ(Status(), "Please, initialize the optimization.");
    }
}

// The text of the next step follows the menu's states, also where the phase
// flags say otherwise (a restart by a changed definition leaves them).
TEST_F(NextStepStatus, TheNextStepIsWhatTheMenuOffers) {
    const struct {
        std::vector<int32_t> MenuStates;
        int32_t FirstReflectionDone;
        std::string Want;
    } cases[] = {
        {{MCQNStarted}, 0, "No project is yet defined."},
        {{MCProjectDefined}, 0, "Please, initialize the optimization."},
        {{MCProjectInitialized}, 0, "Please, enter response for the first simplex trials."},
        {{MCFirstSimplexEvaluated}, 0, kCalculate},
        {{MCFirstReflectionDone}, 1, kEnter},
        {{MCTrialEvaluated}, 1, kCalculate},
        {{MCNewTrialCalculated}, 1, kEnter},
        {{MCTrialReEvaluated}, 1, kCalculate},
        {{MCTrialEvaluated, MCAddCVar}, 1, kCalculate},    // the restart waits for the next trial
        {{MCNewTrialCalculated, MCAddCVar}, 1, kEnter},    // ... or for these responses
        {{MCNewTrialCalculated, MCCVarAdded}, 1, kEnter},  // the restart proposed a trial
        {{MCQNStarted, MCProjectDefined}, 1, "Please, initialize the optimization."},  // flags of a run
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.MenuStates));
        Eng.ProjStatus.FirstReflectionDone = c.FirstReflectionDone;
        Eng.ProjStatus.FirstSimInitialized = 1;
        SetMainStatusBarMessage(8);  // a next step's text: it follows the menu at once
        for (int32_t s : c.MenuStates) SetMCStatus(s, 0);
        EXPECT_EQ(Status(), c.Want);
        // An action's own text stays while it lasts, and gives way to the next step when it ends.
        SetMainStatusBarMessage(13);
        SetMCStatus(c.MenuStates.back(), 0);
        EXPECT_EQ(Status(), "Changing current simplex.");
        SetMainStatusBarMessage(100);
        EXPECT_EQ(Status(), c.Want);
    }
}

}  // namespace
