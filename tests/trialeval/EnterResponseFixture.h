// The Enter Response dialogs on a main window, with a shell host that records
// the change notices, the engine's messages and the menu states in one log,
// and scripted message boxes.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QtTest/QTest>
#include <memory>

#include "OptimizeTestSupport.h"
#include "QxFlexGrid.h"
#include "QxTextBox.h"
#include "frmMain.h"
#include "modFlexGridMisc.h"
#include "modMenuControl.h"

namespace quendrix::test {

class ResponseRecordingHost : public CommandRecordingHost {
public:
    int32_t QuendrixMessage(int32_t code, const std::string& extra) override {
        Log.push_back("Message " + std::to_string(code));
        return CommandRecordingHost::QuendrixMessage(code, extra);
    }
};

inline int gCuts = 0, gCopies = 0, gPastes = 0;

class EnterResponseFixture : public ::testing::Test {
protected:
    void SetUp() override {
        QApplication::setQuitOnLastWindowClosed(false);
        SetEngineHost(&host);
        SetVariableStartValues();
        SetProjectDefaultValues();
        Eng.MCStatus = MCStatusRec();
        SetMCStatus(MCQNStarted, 0);
        SetMainStatusBarMessage(9);
        gCuts = gCopies = gPastes = 0;
        ClipboardCommands c;
        c.DoCut = [] { ++gCuts; };
        c.DoCopy = [] { ++gCopies; };
        c.DoPaste = [] { ++gPastes; };
        SetClipboardCommands(c);
    }
    void TearDown() override {
        SetClipboardCommands(ClipboardCommands());
        SetVariableStartValues();
        SetEngineHost(nullptr);
    }

    // The worked example after its first move: the first simplex (10, 10)
    // 0.8, (12, 10) 0.6, (11, 12) 0.4 evaluated and trial 4 at (11, 8)
    // proposed.  With `decimals` on every variable; a second response "z"
    // (0 to 1, maximized) when `responses` is 2.
    void Proposed(int32_t responses = 1, int32_t decimals = 0) {
        WorkedExampleDefinition(FirstSimUserDef, decimals);
        if (responses == 2) {
            Eng.NoOfRVar = 2;
            Eng.RVarInfoList.ReDimPreserve(1);
            Eng.RVarInfoList[1] = Eng.RVarInfoList[0];
            Eng.RVarInfoList[1].Name = "z";
            Eng.RVarInfoList[1].Unit = "%";
        }
        std::vector<TrialRec> v = {MakeVertex({10, 10}, 0.8, 0), MakeVertex({12, 10}, 0.6, 1),
                                   MakeVertex({11, 12}, 0.4, 2)};
        for (TrialRec& t : v)
            for (double& r : t.RVarVal) r = t.CurrMemb;
        SetFirstSimplex(v);
        Eng.RVarUnreasonable.assign(static_cast<size_t>(responses), 0);
        FirstMove();
        host.Log.clear();
        host.MCCodes.clear();
    }
    std::string Status() const { return GetMainStatusBarMessage(); }
    std::vector<int32_t> Codes() const { return ShownMessageCodes(dialogs); }

    ResponseRecordingHost host;
    frmMain win;
    ScriptedDialogs dialogs;
};

// The fixture with one Enter Response dialog `D` (frmDiaVertDisp or
// frmDiaReEvVertDisp), opened on the main window by Open and unloaded after the test.
template <class D>
class EnterResponseDialogFixture : public EnterResponseFixture {
protected:
    void TearDown() override {
        dlg.reset();
        EnterResponseFixture::TearDown();
    }
    D& Open() {
        dlg = std::make_unique<D>(&win);
        dlg->show();
        return *dlg;
    }
    std::unique_ptr<D> dlg;
};

}  // namespace quendrix::test
