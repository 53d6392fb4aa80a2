// A main window, the shell's host and a running worked example with a few
// trials, for the tests of the simplex-editing dialogs; a way to play the
// user's part in the Select Trial dialog that Change and Change All open; and
// the user's steps through the menus (measure, calculate, change, add).
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "EngineState.h"
#include "OptimizeTestSupport.h"
#include "QxFlexGrid.h"
#include "QxText.h"
#include "QxTextBox.h"
#include "SimplexEditEntry.h"
#include "frmAddCVar.h"
#include "frmChangeCurrSimplex.h"
#include "frmDiaFirstVert.h"
#include "frmDiaVertDisp.h"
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

    // The worked example defined and initialized from the menu, its first
    // simplex measured (0.8, 0.6, 0.4) in Trials in First Simplex.
    void InitializeAndMeasureFirstSimplex() {
        WorkedExampleDefinition(FirstSimClassical, 1);
        Eng.MCStatus = MCStatusRec();
        SetMCStatus(MCProjectDefined, 0);
        win.mnuOptimizeInitializeOptimization->trigger();
        ASSERT_EQ(Eng.ProjStatus.FirstSimInitialized, 1);
        const DialogEnd first = WithDialog<frmDiaFirstVert>(
            [&](frmDiaFirstVert& d) {
                const double y[] = {0.8, 0.6, 0.4};
                for (int32_t i = 0; i < 3; ++i) d.msgFirstVertRVar->SetTextMatrix(i + 2, 1, QString::number(y[i]));
                QTest::mouseClick(d.cmdFirstVertOK, Qt::LeftButton);
            },
            [&] { win.mnuOptimizeEnterResponse->trigger(); });
        ASSERT_EQ(first, DialogEnd::Closed);
    }
    // Optimize > Enter Response with response `y` typed into the dialog.
    void Respond(double y) {
        ASSERT_TRUE(win.mnuOptimizeEnterResponse->isEnabled());
        const DialogEnd end = WithDialog<frmDiaVertDisp>(
            [&](frmDiaVertDisp& d) {
                d.msgVertDispRVar->SetTextMatrix(2, 1, QString::fromStdString(NumToText(y)));
                QTest::mouseClick(d.cmdVerDispOK, Qt::LeftButton);
            },
            [&] { win.mnuOptimizeEnterResponse->trigger(); });
        ASSERT_EQ(end, DialogEnd::Closed);
        ASSERT_EQ(Eng.EvTrial.Evaluated, 1);
    }
    // Optimize > Calculate New Trial.
    void Next() {
        ASSERT_TRUE(win.mnuOptimizeCalculateNewTrial->isEnabled());
        win.mnuOptimizeCalculateNewTrial->trigger();
    }
    // Edit > Add Control Variable with the default choice of trials (the
    // vertices and the proposed trial): a new variable `name` (unit "C", one
    // decimal) with the values 20, 25, ... for the starred rows, then OK.
    // True when the Add dialog took it.
    bool AddNewControlVariable(const char* name) {
        bool added = false;
        QTimer::singleShot(0, [&] {
            auto* c = ShownDialog<frmChangeCurrSimplex>();
            if (!c) return;
            QTimer::singleShot(0, [&] {
                auto* d = ShownDialog<frmAddCVar>();
                if (!d) return;
                d->txtAddCVarName->setFocus();
                QTest::keyClicks(d->txtAddCVarName, name);
                QTest::keyClicks(d->txtAddCVarUnit, "C");
                QTest::keyClicks(d->txtAddCVarDecimal, "1");
                QxFlexGrid& g = *d->msgAddCVar;
                int32_t k = 0;
                for (int32_t r = 2; r < g.Rows(); ++r)
                    if (g.TextMatrix(r, 0).startsWith("* "))
                        TypeCell(&g, d->txtAddCVar, r, 3, QString::number(20 + 5 * k++));
                QTest::mouseClick(d->cmdAddCVarOK, Qt::LeftButton);
                added = d->IsUnloaded();
                if (!added) d->Unload();
            });
            c->cmdChangeCurrSimplexOK->click();
        });
        win.mnuEditAddControlVariable->trigger();
        return added;
    }
    // Edit > Change Current Simplex > Change All: the rows `rows`, then OK; true when they were chosen.
    bool ChangeAll(const std::vector<int32_t>& rows) {
        bool chosen = false;
        WithDialog<frmChangeCurrSimplex>(
            [&](frmChangeCurrSimplex& c) {
                InSelectTrial(c, c.cmdChangeCurrSimplexChangeAll, [&](frmSelectTrial& st) {
                    for (int32_t t : rows) Pick(st, t);
                    st.cmdSelectTrialOK_Click();
                });
                chosen = SelSim() == rows;
                c.cmdChangeCurrSimplexOK->click();
            },
            [&] { win.mnuEditChangeCurrentSimplex->trigger(); });
        return chosen;
    }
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
