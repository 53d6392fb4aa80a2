// The Optimize commands as the menus run them: Initialize Optimization,
// Calculate New Trial and Enter Response, with the lifecycle of menu states,
// status texts and the stores they leave.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QPointer>
#include <QTabWidget>
#include <QPushButton>
#include <memory>

#include "OptimizeTestSupport.h"
#include "modMenuControl.h"
#include "ShellState.h"
#include "TrialEvalState.h"
#include "frmDiaFirstVert.h"
#include "frmFirstSim.h"
#include "QxFlexGrid.h"
#include "frmMain.h"
#include "modCalcResp.h"
#include "modOptimize.h"
#include "modProjectLife.h"
#include "DbaseWinEntry.h"
#include "TrialEvalEntry.h"
#include "QxRichTextBox.h"
#include "mdiCurrTrial.h"
#include "mdiDbase.h"
#include <stdexcept>

using namespace quendrix;
using namespace quendrix::test;

namespace {

// Fixture for the Optimize tests. Each test starts from a shown main window whose engine host is a
// recording host, with project defaults loaded and the menu states of a started program. TearDown
// deletes stray windows still alive, closes every child window and resets the variables, so the
// next test starts from the same state.
class Optimize : public ::testing::Test {
protected:
    void SetUp() override {
        // With quitting on the last closed window off, the windows these tests close never end the
        // application while later tests still need it.
        QApplication::setQuitOnLastWindowClosed(false);
        SetEngineHost(&host);
        SetVariableStartValues();
        SetProjectDefaultValues();
        Eng.MCStatus = MCStatusRec();  // the menu states of a started program
        // Asked for only after MCStatus is reset, so the started state is set up from empty menu
        // states rather than from whatever the previous test left.
        SetMCStatus(MCQNStarted, 0);
        SetMainStatusBarMessage(5);
        win.show();
    }
    void TearDown() override {
        // The QPointers of windows already deleted through WA_DeleteOnClose read as null and are
        // skipped, so each stray window is deleted at most once.
        for (QPointer<QWidget>& w : stray)
            if (w) delete w.data();
        win.MdiArea()->closeAllSubWindows();
        // Lets the events queued by the closing run before the variables the windows read are
        // reset.
        QApplication::processEvents();
        SetVariableStartValues();
        // The host is a member of the fixture and dies with it, so the engine is detached from it
        // before that happens.
        SetEngineHost(nullptr);
    }
    std::string Status() const { return GetMainStatusBarMessage(); }
    std::string Panel(int i) const { return win.StatusPanel(i)->text().toStdString(); }
    // The codes of the message boxes answered through the scripted dialogs, in the order they were
    // shown.
    std::vector<int32_t> Codes() const { return ShownMessageCodes(dialogs); }
    // A stand-in child window in the database-window list; it goes away when closed.
    // Live windows in a child-window list.
    static int Live(const DynList<QPointer<QWidget>>& list) {
        // A slot counts only while its window still exists and is visible; a deleted window reads
        // as null and a closed but undeleted one as hidden.
        int n = 0;
        for (const auto& w : list)
            if (w && w->isVisible()) ++n;
        return n;
    }
    // The window replaces whatever sits in slot 0 and deletes itself on close, so a test can tell
    // from a null QPointer whether a command closed it; stray keeps it for TearDown otherwise.
    QPointer<QWidget> OldDbaseWindow() {
        auto* w = new QWidget;
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        Shl.DbaseWinList[0] = w;
        stray.push_back(w);
        return w;
    }
    // An initialized, evaluated worked example after its first move, R = (11, 8) proposed.
    void AfterFirstMove() {
        WorkedExampleProject();
        FirstMove();
        Eng.ProjStatus.FirstReflectionDone = 1;
        // Clears what setting up the example recorded, so a test sees only the states and notices
        // of the command it runs.
        host.MCCodes.clear();
        host.Log.clear();
    }
    // The window of `list`'s slot 0 as a W.
    template <class W>
    static W& Window(const DynList<QPointer<QWidget>>& list) {
        // qobject_cast gives null both for an empty slot and for a window of another type;
        // throwing fails the test instead of dereferencing null.
        auto* w = qobject_cast<W*>(list[0].data());
        if (!w) throw std::runtime_error("no such window");
        return *w;
    }
    // The current-trial window's report shows the row of trial `label`.
    static bool ReportShowsTrial(const std::string& label) {
        const QString text = Window<mdiCurrTrial>(Shl.CurrTrialWinList).rtxCurrTrial->toPlainText();
        // The tabs on both sides keep label "5" from matching "15" or a "5" inside a value, since
        // only a whole cell preceded by two tabs counts.
        return text.contains(QString::fromStdString("\t\t" + label + "\t"));
    }

    CommandRecordingHost host;
    frmMain win;
    ScriptedDialogs dialogs;
    std::vector<QPointer<QWidget>> stray;
};


TEST_F(Optimize, InitializeWithACalculatedFirstSimplex) {
    WorkedExampleDefinition(FirstSimClassical, 2);
    // Set to a non-zero vertex so the test can check that Initialize resets it to 0.
    Tev.TutorVertexIndex = 2;
    win.mnuOptimizeInitializeOptimization_Click();
    EXPECT_EQ(host.MCCodes, (std::vector<int32_t>{MCProjectInitialized}));
    EXPECT_EQ(Status(), "Please, enter response for the first simplex trials.");
    EXPECT_EQ(Eng.ProjStatus.FirstSimInitialized, 1);
    EXPECT_EQ(Tev.TutorVertexIndex, 0);
    // A classical first simplex over 2 variables has 2 + 1 = 3 vertices, stored as rows 0 to 2, so
    // LastTrackNo is 2.
    EXPECT_EQ(Eng.MainDbaseList.Count(), 3);
    EXPECT_EQ(Eng.CurrTrialInfo.LastTrackNo, 2);
    EXPECT_EQ(Panel(3), "X =  2");
    EXPECT_EQ(Panel(4), "Y =  1");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);  // the hourglass is gone
}

TEST_F(Optimize, ASecondInitializeClosesTheWindowsOfTheFirst) {
    WorkedExampleDefinition(FirstSimClassical, 2);
    win.mnuOptimizeInitializeOptimization_Click();
    QApplication::processEvents();
    EXPECT_EQ(Live(Shl.DbaseWinList), 1);
    EXPECT_EQ(Live(Shl.CurrTrialWinList), 1);
    QPointer<QWidget> firstDbase = Shl.DbaseWinList[0];
    win.mnuOptimizeInitializeOptimization_Click();
    QApplication::processEvents();
    // The first window may be deleted or only hidden; either way it no longer counts as live.
    EXPECT_TRUE(firstDbase.isNull() || !firstDbase->isVisible());
    EXPECT_EQ(Live(Shl.DbaseWinList), 1);
    EXPECT_EQ(Live(Shl.CurrTrialWinList), 1);
    EXPECT_EQ(host.MCCodes, (std::vector<int32_t>{MCProjectInitialized, MCProjectInitialized}));
}

// A calculated simplex that breaks the mixture constraint on a second
// Initialize leaves the running optimization as it was: its simplex, its
// counters, its windows and its menu state.
TEST_F(Optimize, MixtureFailureKeepsTheRunningOptimization) {
    DefineProject(3, 1, 3);
    Eng.AlgoInfo.FirstSimplexType = FirstSimClassical;
    win.mnuOptimizeInitializeOptimization_Click();
    ASSERT_EQ(Eng.ProjStatus.FirstSimInitialized, 1);
    ASSERT_TRUE(Codes().empty());
    const DynList<TrialRec> simplex = Eng.CurrSimList;
    QApplication::processEvents();
    QPointer<QWidget> dbase = Shl.DbaseWinList[0], currTrial = Shl.CurrTrialWinList[0];
    ASSERT_FALSE(dbase.isNull());
    ASSERT_FALSE(currTrial.isNull());
    // Counters moved away from their values after the first Initialize, so the check after the
    // failing second Initialize proves they are restored to these values, not recomputed.
    Eng.CurrTrialInfo.LastTrackNo = 7;  // as after a few trials
    Eng.CurrTrialInfo.LastTrialNo = "8";
    Eng.ProjStatus.LastNumTrialNo = FixedText32("8").Text();
    SetMainStatusBarMessage(7);
    host.MCCodes.clear();

    for (int j = 0; j < 2; ++j) Eng.CVarInfoList[j].RefValue = 99.0;  // the fill would go negative
    win.mnuOptimizeInitializeOptimization_Click();
    QApplication::processEvents();
    EXPECT_EQ(Codes(), (std::vector<int32_t>{903}));
    EXPECT_TRUE(dbase && dbase->isVisible());
    EXPECT_TRUE(currTrial && currTrial->isVisible());
    EXPECT_EQ(Live(Shl.DbaseWinList), 1);
    // No menu state is asked for, so the menus stay those of the running optimization.
    EXPECT_TRUE(host.MCCodes.empty());
    EXPECT_EQ(Status(), "Please, enter response for the first simplex trials.");
    ASSERT_EQ(Eng.CurrSimList.Count(), simplex.Count());
    for (int32_t i = 0; i < simplex.Count(); ++i) EXPECT_EQ(Eng.CurrSimList[i].CVarVal, simplex[i].CVarVal);
    EXPECT_EQ(Eng.CurrTrialInfo.LastTrackNo, 7);
    EXPECT_EQ(Eng.CurrTrialInfo.LastTrialNo.Trimmed(), "8");
    EXPECT_EQ(Eng.ProjStatus.LastNumTrialNo, FixedText32("8").Text());
    EXPECT_EQ(Eng.ProjStatus.FirstSimInitialized, 1);
}

TEST_F(Optimize, UserDefinedFirstSimplexCancelledLeavesTheNextStepAndTheOldWindows) {
    WorkedExampleDefinition(FirstSimUserDef);
    // As if an optimization already ran, so Cancel has windows that must survive it.
    Eng.ProjStatus.FirstSimInitialized = 1;
    QPointer<QWidget> old = OldDbaseWindow();
    bool modal = false;
    // The dialog callback runs while frmFirstSim is up, which is when the old window must still
    // exist.
    const DialogEnd end = WithDialog<frmFirstSim>(
        [&](frmFirstSim& d) {
            modal = d.isModal();
            // The old windows stay open while the dialog is up.
            EXPECT_FALSE(old.isNull());
            d.cmdFirstSimCancel->click();
        },
        [&] { win.mnuOptimizeInitializeOptimization_Click(); });
    EXPECT_EQ(end, DialogEnd::Closed);
    EXPECT_TRUE(modal);
    QApplication::processEvents();
    EXPECT_FALSE(old.isNull());
    // The text of the next step again, not "Initializing.".
    EXPECT_EQ(Status(), StatusBarText(NextStepStatusCode()));
    EXPECT_TRUE(host.MCCodes.empty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// --- Calculate New Trial: each path's engine call, menu state, status text and store ---

struct StepCase {
    const char* Name;
    std::function<void()> Setup;
    std::vector<int32_t> Codes;       // menu states asked for
    bool StatusNine;                  // status text 9, else the text before stays
    int32_t NewRows;                  // rows the store gains
    std::vector<int32_t> Messages;    // message boxes
    std::function<void()> Check;
};

// The parameter is an index into StepCases().
class CalculateNewTrialPaths : public Optimize, public ::testing::WithParamInterface<int> {};

// Rebuilt on each call, for the test body and for the name generator alike. The instantiation
// covers Range(0, 7), that is indices 0 to 6, exactly the seven cases here, so a case added here
// needs the range widened too.
std::vector<StepCase> StepCases() {
    return {
        {"FirstMove",
         [] {
             WorkedExampleProject();
             // With the first reflection not yet done, the command takes the first-move path and
             // proposes R = (11, 8).
             Eng.ProjStatus.FirstReflectionDone = 0;
         },
         {MCFirstReflectionDone}, true, 1, {},
         [] {
             EXPECT_EQ(Eng.ProjStatus.FirstReflectionDone, 1);
             EXPECT_EQ(Values(Eng.EvTrial), (std::vector<double>{11, 8}));
         }},
        {"LaterMove",
         [] {
             WorkedExampleProject();
             FirstMove();
             // Gives the proposed trial its responses, so the next step is a regular move.
             EnterMembership(0.7);
         },
         {MCNewTrialCalculated}, true, 1, {},
         [] { EXPECT_EQ(Values(Eng.EvTrial), (std::vector<double>{9, 8})); }},
        {"UserDefinedRestart",
         [] {
             WorkedExampleProject();
             FirstMove();
             EnterMembership(0.7);
             Eng.ProjStatus.UserDefRestart = 1;
         },
         {MCNewTrialCalculated}, true, 1, {},
         [] { EXPECT_EQ(Eng.ProjStatus.UserDefRestart, 0); }},
        {"PutOffRestartAfterAnAddedVariable",
         [] {
             WorkedExampleProject();
             FirstMove();
             EnterMembership(0.7);
             Eng.ProjStatus.CVarChangeActive = -1;
         },
         // The restart proposes a trial: its responses are what to do next.
         {MCNewTrialCalculated, MCCVarAdded}, true, 1, {},
         [] { EXPECT_EQ(Eng.ProjStatus.CVarChangeActive, 0); }},
        {"ReevaluationAccepted",
         [] {
             WorkedExampleProject();
             FirstMove();
             EnterMembership(0.7);
             // A vertex retained this often triggers the reevaluation question, message 6, whether
             // or not it is then accepted.
             Eng.CurrSimList[0].TimesRet = 10;
         },
         {MCNewTrialCalculated}, true, 1, {6},
         [] {
             EXPECT_EQ(Eng.ProjStatus.ReEvPending, -1);
             EXPECT_EQ(Eng.ProjStatus.ReEvIndex, 0);
             EXPECT_EQ(Eng.CurrTrialInfo.LastTrialNo.Trimmed(), Eng.ReEvTrial.TrialNo.Trimmed());
         }},
        {"ReevaluationDeclined",
         [] {
             WorkedExampleProject();
             FirstMove();
             EnterMembership(0.7);
             Eng.CurrSimList[0].TimesRet = 10;
         },
         {MCNewTrialCalculated}, true, 1, {6},
         [] {
             EXPECT_EQ(Eng.ProjStatus.ReEvPending, 0);
             EXPECT_EQ(Eng.ProjStatus.ReEvIndex, 0);  // kept
             // Declined, the step goes on as in LaterMove and proposes the same trial (9, 8).
             EXPECT_EQ(Values(Eng.EvTrial), (std::vector<double>{9, 8}));
         }},
        {"EvaluatedReevaluationGoesBackAndTheStepFollows",
         [] {
             WorkedExampleProject();
             FirstMove();
             EnterMembership(0.7);
             // A reevaluation of vertex 0 whose responses are already in: the step must first put
             // it back, clearing ReEvPending and setting ReEvIndex to -1, and then propose the
             // next trial.
             Eng.ProjStatus.ReEvPending = -1;
             Eng.ProjStatus.ReEvIndex = 0;
             Eng.ReEvTrial = Eng.CurrSimList[0];
             Eng.ReEvTrial.TrackNo = 0;
             Eng.CurrTrialInfo.Evaluated = 1;
         },
         {MCNewTrialCalculated}, true, 1, {},
         [] {
             EXPECT_EQ(Eng.ProjStatus.ReEvPending, 0);
             EXPECT_EQ(Eng.ProjStatus.ReEvIndex, -1);
         }},
    };
}

TEST_P(CalculateNewTrialPaths, EngineCallStateStatusAndStore) {
    const StepCase c = StepCases()[static_cast<size_t>(GetParam())];
    SCOPED_TRACE(c.Name);
    c.Setup();
    // Only the two reevaluation cases show message 6; the scripted answer decides which way it
    // goes.
    if (std::string(c.Name) == "ReevaluationAccepted") dialogs.Answers = {AnswerYes};
    if (std::string(c.Name) == "ReevaluationDeclined") dialogs.Answers = {AnswerNo};
    // Text 8 is the text expected to stay when StatusNine is false, so a path that sets no status
    // still passes the check.
    SetMainStatusBarMessage(8);
    host.MCCodes.clear();
    const int32_t rows = Eng.MainDbaseList.Count();
    win.mnuOptimizeCalculateNewTrial_Click();
    EXPECT_EQ(host.MCCodes, c.Codes);
    EXPECT_EQ(Status(), c.StatusNine ? "Please, enter response for the current trial." : "Please, calculate the next trial.");
    EXPECT_EQ(Eng.MainDbaseList.Count(), rows + c.NewRows);
    // The newest trial is always the last row of the store.
    EXPECT_EQ(Eng.MainDbaseList.UBound(), Eng.CurrTrialInfo.LastTrackNo);
    EXPECT_EQ(Codes(), c.Messages);
    // Every path leaves the added-variable restart cleared, whether or not it started set.
    EXPECT_EQ(Eng.ProjStatus.CVarChangeActive, 0);
    c.Check();
}

INSTANTIATE_TEST_SUITE_P(Lifecycle, CalculateNewTrialPaths, ::testing::Range(0, 7), [](const auto& info) {
    return std::string(StepCases()[static_cast<size_t>(info.param)].Name);
});

// A proposed trial is stored and announced once: the database windows write
// the new row, and the current-trial windows show it.
TEST_F(Optimize, TheNewTrialGoesToTheDatabaseAndCurrentTrialWindows) {
    AfterFirstMove();
    EnterMembership(0.7);
    CreateDbaseWin();
    CreateCurrTrialWin();
    host.Log.clear();
    win.mnuOptimizeCalculateNewTrial_Click();
    const int32_t row = Eng.CurrTrialInfo.LastTrackNo;
    EXPECT_EQ(host.LogOf("Notice TrialProposed"), std::vector<std::string>{"Notice TrialProposed " + std::to_string(row)});
    EXPECT_EQ(Eng.MainDbaseList[row].TrialNo.Trimmed(), "5");
    const QxFlexGrid& grid = *Window<mdiDbase>(Shl.DbaseWinList).msgDbase;
    // The grid shows store row r at grid row r + 2, so the new row at index row makes row + 3 grid
    // rows.
    EXPECT_EQ(grid.Rows(), row + 3);
    EXPECT_EQ(grid.TextMatrix(row + 2, 0), QStringLiteral("5"));
    EXPECT_TRUE(ReportShowsTrial("5"));
}

// An accepted reevaluation is the trial to run next, so the current-trial
// windows show it at once, not the trial before it.
TEST_F(Optimize, AnAcceptedReevaluationIsShownInTheCurrentTrialWindows) {
    AfterFirstMove();
    EnterMembership(0.7);
    Eng.CurrSimList[0].TimesRet = 10;
    CreateCurrTrialWin();
    dialogs.Answers = {AnswerYes};
    host.Log.clear();
    win.mnuOptimizeCalculateNewTrial_Click();
    EXPECT_EQ(Codes(), (std::vector<int32_t>{6}));
    EXPECT_EQ(host.LogOf("Notice TrialProposed").size(), 1u);
    // The reevaluation goes into the store as a new row that carries the number of the reevaluated
    // trial.
    EXPECT_EQ(Eng.MainDbaseList[Eng.CurrTrialInfo.LastTrackNo].TrialNo.Trimmed(), Eng.ReEvTrial.TrialNo.Trimmed());
    EXPECT_TRUE(ReportShowsTrial(Eng.ReEvTrial.TrialNo.Trimmed()));
}

// Response cells the plausibility test coloured turn light yellow again, in
// every database window, before the step.
TEST_F(Optimize, FlaggedResponsesAreRecolouredBeforeTheStep) {
    WorkedExampleProject(2);
    FirstMove();
    Eng.ProjStatus.FirstReflectionDone = 1;
    EnterMembership(0.7);
    Eng.CurrTrialInfo.RespFlagged = 1;
    CreateDbaseWin();
    QxFlexGrid& grid = *Window<mdiDbase>(Shl.DbaseWinList).msgDbase;
    const int32_t newest = Eng.CurrTrialInfo.LastTrackNo;
    // Cyan marks a response the plausibility test flagged; light yellow is the colour a response
    // cell takes again once unflagged.
    const QColor cyan(128, 255, 255), yellow(255, 255, 192);
    for (int32_t j = 0; j < 2; ++j) grid.SetCellBackColorAt(newest + 2, Dbw.DbaseColFirstRVar + j, cyan);
    host.Log.clear();
    win.mnuOptimizeCalculateNewTrial_Click();
    ASSERT_GE(host.Log.size(), 3u);
    // The unflagging notices come first, one for each response column, 0 and then 1, before any
    // notice of the step itself.
    EXPECT_EQ(host.Log[0], "Notice ResponseUnflagged " + std::to_string(newest) + " 0");
    EXPECT_EQ(host.Log[1], "Notice ResponseUnflagged " + std::to_string(newest) + " 1");
    EXPECT_EQ(host.LogOf("Notice ResponseUnflagged").size(), 2u);
    for (int32_t j = 0; j < 2; ++j)
        EXPECT_EQ(grid.CellBackColorAt(newest + 2, Dbw.DbaseColFirstRVar + j), yellow) << j;
    EXPECT_EQ(Eng.CurrTrialInfo.RespFlagged, 0);
}

TEST_F(Optimize, EnterResponseBeforeTheFirstMoveShowsTheFirstSimplexOnItsResponseTab) {
    WorkedExampleDefinition(FirstSimClassical, 2);
    win.mnuOptimizeInitializeOptimization_Click();
    int tab = -1;
    bool modal = false;
    const DialogEnd end = WithDialog<frmDiaFirstVert>(
        [&](frmDiaFirstVert& d) {
            tab = d.sstbFirstVert->currentIndex();
            modal = d.isModal();
            EXPECT_EQ(d.focusWidget(), static_cast<QWidget*>(d.msgFirstVertRVar));  // the responses can be typed at once
            d.cmdFirstVertCancel->click();
        },
        [&] { win.mnuOptimizeEnterResponse_Click(); });
    EXPECT_EQ(end, DialogEnd::Closed);
    // Index 1 is the response tab, which Enter Response opens on before the first move.
    EXPECT_EQ(tab, 1);
    EXPECT_TRUE(modal);
}

}  // namespace
