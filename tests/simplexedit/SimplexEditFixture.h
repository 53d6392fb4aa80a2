// A main window, the shell's host and a running worked example with a few
// trials, for the tests of the simplex-editing dialogs; and a way to play the
// user's part in the Select Trial dialog that Change and Change All open.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "EngineState.h"
#include "OptimizeTestSupport.h"
#include "QxFlexGrid.h"
#include "SimplexEditEntry.h"
#include "frmChangeCurrSimplex.h"
#include "frmMain.h"
#include "frmSelectTrial.h"
#include "modMenuControl.h"

namespace quendrix::test {

class SimplexEditFixture : public ::testing::Test {
protected:
    void SetUp() override {
        QApplication::setQuitOnLastWindowClosed(false);
        SetEngineHost(&host);
        SetVariableStartValues();
        SetProjectDefaultValues();
        Eng.MCStatus = MCStatusRec();
        SetMCStatus(MCQNStarted, 0);
        win.show();
    }
    void TearDown() override {
        win.MdiArea()->closeAllSubWindows();
        QApplication::processEvents();
        SetVariableStartValues();
        SetEngineHost(nullptr);
    }
    // The worked example after three moves: rows 0 to 4 evaluated, row 5 proposed without responses.
    void RunningExample() {
        WorkedExampleProject();
        Eng.CVarInfoList[0].Unit = "u1";
        Eng.CVarInfoList[1].Unit = "u2";
        Eng.RVarInfoList[0].Name = "y";
        Eng.RVarInfoList[0].Unit = "-";
        FirstMove();
        Eng.ProjStatus.FirstReflectionDone = 1;
        EnterMembership(0.7);
        NextStep();
        EnterMembership(0.5);
        NextStep();
        host.MCCodes.clear();
        host.Log.clear();
    }
    // The Add sequence as the command starts it, with the change dialog's
    // default choice: the vertices and the newest trial that is no vertex.
    static void SequenceStarted() {
        Eng.ProjStatus.CVarChangeActive = -1;
        Eng.CVarChangeInfo.RemoveMode = 0;
        Eng.CVarChangeInfo.NewNoOfCVar = Eng.NoOfCVar + 1;
        Eng.CVarChangeInfo.AddMode = 0;
        Eng.CVarChangeInfo.Cancelled = 0;
        frmChangeCurrSimplex load(nullptr);
    }
    // Selects the row of database trial t in the Select Trial grid.
    static void PickRow(frmSelectTrial& st, int32_t t) { st.msgSelectTrial->SetCurrentCell(t + 2, 1); }
    static void Pick(frmSelectTrial& st, int32_t t) {
        PickRow(st, t);
        st.cmdSelectTrialSelect_Click();
    }
    // Presses `button` of the change dialog and runs `user` inside the Select
    // Trial dialog it shows; a Select Trial dialog left open is cancelled.
    static bool InSelectTrial(frmChangeCurrSimplex& dlg, QPushButton* button,
                              const std::function<void(frmSelectTrial&)>& user) {
        bool shown = false;
        QTimer::singleShot(0, [&] {
            frmSelectTrial& st = *dlg.SelectTrial;
            shown = st.isVisible();
            if (!shown) return;
            user(st);
            if (st.isVisible()) st.cmdSelectTrialCancel_Click();
        });
        button->click();
        return shown;
    }
    static QString Label(frmSelectTrial& st, int32_t t) { return st.msgSelectTrial->TextMatrix(t + 2, 0); }
    std::vector<int32_t> SelSim() const {
        return {Eng.ChangeSimInfo.SelSimTrackNoList.begin(), Eng.ChangeSimInfo.SelSimTrackNoList.end()};
    }
    std::vector<int32_t> Codes() const { return ShownMessageCodes(dialogs); }

    CommandRecordingHost host;
    frmMain win;
    ScriptedDialogs dialogs;
};

inline const QString PickSign = QString(QChar(SelMarkerSign));

}  // namespace quendrix::test
