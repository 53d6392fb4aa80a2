// A main window with its child-window area, the shell's host installed and
// the windows' creators set as at start-up, for the tests of the child
// windows; and a small project with trials of every kind.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <string>
#include <vector>

#include "DbaseWinEntry.h"
#include "EngineState.h"
#include "PhaseMenuStates.h"
#include "PlatformServices.h"
#include "QxText.h"
#include "ShellHost.h"
#include "ShellState.h"
#include "TrialEvalEntry.h"
#include "frmMain.h"
#include "modMenuControl.h"

namespace quendrix::test {

// The shell's host that keeps every error report instead of showing it, and
// can play a system whose decimal separator is a comma.
class KeepingHost : public ShellHost {
public:
    std::vector<std::string> Errors;
    bool Comma = false;
    void UnanticipatedErrorMessage(const std::string& procedure, int32_t number,
                                   const std::string& description) override {
        Errors.push_back(procedure + " " + std::to_string(number) + " " + description);
    }
    char SystemDecimalChar() override { return Comma ? ',' : '.'; }
};

// A shown main window with no project child windows; `Host` keeps the reports.
template <class Host = KeepingHost>
class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        QApplication::setQuitOnLastWindowClosed(false);
        SetEngineHost(&host);
        SetVariableStartValues();
        Dbw = DbaseWinStateRec();
        win = new frmMain;
        win->frmMainMDIForm_Load();
        Plat.DialogParent = win;
        SetMCStatus(MCQNStarted, 0);
        win->resize(1200, 900);
        win->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(win));
    }
    void TearDown() override {
        win->MdiArea()->closeAllSubWindows();
        QApplication::processEvents();
        delete win;
        Plat.DialogParent = nullptr;
        Shl.DbaseWinList.ReDim(0);
        Shl.CurrTrialWinList.ReDim(0);
        SetEngineHost(nullptr);
    }
    QMdiArea& Area() { return *win->MdiArea(); }
    // Window-menu items of the main window.
    bool NewWindowEnabled() { return Action("mnuWindowNewWindow")->isEnabled(); }
    QAction* Action(const char* name) { return win->findChild<QAction*>(QString::fromLatin1(name)); }

    Host host;
    frmMain* win = nullptr;
};

using ChildWindowFixture = MainWindowFixture<>;

// A project with three control-variable slots (slot 1 removed) and two
// responses, and six trials:
//   row 0 "1"  F  vertex, evaluated, memberships 0.3
//   row 1 "2"  F  impossible (memberships -1)
//   row 2 "3"  F  evaluated, used 0, current -0.5
//   row 3 "4"  R  evaluated, memberships -1.0000001, comment (empty), no value for slot 1, T Ret 2
//   row 4 " 5" C+ not evaluated, comment (empty), vertex
//   row 5 "6"  E  not evaluated, vertex, the proposed trial
inline void SmallProjectWithTrials() {
    SetVariableStartValues();
    SetProjectDefaultValues();
    EngineState& e = Eng;
    e.NoOfCVar = 2;
    e.SimplexDim = 2;
    e.NoOfRVar = 2;
    e.ProjStatus.ProjDefined = 1;
    e.ProjStatus.FirstSimInitialized = 1;
    e.ProjStatus.FirstSimEvaluated = 1;
    e.ProjStatus.FirstReflectionDone = 1;
    e.ProjStatus.NoOfCVarSlots = 3;
    e.ProjStatus.CVarInUse.assign({1, -1, 1});
    e.CVarInfoList.ReDim(2);
    e.CVarInfoList[0] = {"Temperature", "C", 2.5, 20.0, 1, 0, 0};
    e.CVarInfoList[1] = {"Time", "min", 1.0, 5.0, 0, 0, 0};
    e.CVarInfoList[2] = {"pH", "", UndefinedValue, UndefinedValue, 2, 0, 0};
    e.RVarInfoList.ReDim(1);
    e.RVarInfoList[0] = {"Yield", "%", 0.0, 1.0, ObjMaximization, 1.0, 0.0, 100.0, 50.0};
    e.RVarInfoList[1] = {"Purity", "%", 0.0, 0.5, ObjTargetValue, 0.5, 90.0, 100.0, 95.0};
    struct Row {
        const char* label;
        int32_t type, evaluated, impossible, inSimplex, comment, timesRet;
        double used, curr;
    };
    const Row rows[] = {
        {"1", TrialTypeF, 1, 0, 1, -1, 0, 0.3, 0.3},
        {"2", TrialTypeF, 1, 1, 0, -1, 0, -1.0, -1.0},
        {"3", TrialTypeF, 1, 0, 0, -1, 0, 0.0, -0.5},
        {"4", TrialTypeR, 1, 0, 0, 0, 2, -1.0000001, -1.0000001},
        {" 5 ", TrialTypeCr, 0, 0, 1, 1, 0, 0.0, 0.0},
        {"6", TrialTypeE, 0, 0, 1, -1, 0, 0.0, 0.0},
    };
    e.MainDbaseList.clear();
    for (int32_t i = 0; i < 6; ++i) {
        const Row& r = rows[i];
        TrialRec t;
        t.TrackNo = i;
        t.TrialNo = r.label;
        t.TrialType = r.type;
        t.Evaluated = r.evaluated;
        t.Impossible = r.impossible;
        t.InSimplex = r.inSimplex;
        t.CommentIndex = r.comment;
        t.TimesRet = r.timesRet;
        t.UsedMemb = r.used;
        t.CurrMemb = r.curr;
        t.CVarStatus.assign({1, i == 3 ? -1 : 1, 1});
        t.CVarVal.assign({20.5 + i, i == 3 ? 0.0 : 5.0, 7.25});
        t.RVarVal.assign({r.impossible ? 0.0 : 60.0 + i, r.impossible ? 0.0 : 92.5});
        e.MainDbaseList.push_back(t);
    }
    e.CurrSimList.assign({e.MainDbaseList[0], e.MainDbaseList[4], e.MainDbaseList[5]});
    e.CommentList.assign({CommentRec{3, ""}, CommentRec{4, ""}});
    e.NoOfComments = 2;
    e.CurrTrialInfo.LastTrackNo = 5;
    e.CurrTrialInfo.LastTrialNo = "6";
    e.ProjStatus.LastNumTrialNo = e.CurrTrialInfo.LastTrialNo.Text();
    e.CurrTrialInfo.Evaluated = 0;
    e.EvTrial = e.MainDbaseList[5];  // proposed, not yet evaluated
    // The candidates of the last step.
    e.RTrial = e.MainDbaseList[3];
    e.CwTrial = e.CrTrial = e.MainDbaseList[4];
    e.ETrial = e.MainDbaseList[5];
    e.MdiWinInfo.ProjCaption = "project1";
    PutMenuStatesOfPhase(e);
}

}  // namespace quendrix::test
