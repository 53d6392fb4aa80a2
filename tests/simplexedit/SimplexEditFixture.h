// A main window, the shell's host and a running worked example with a few
// trials, for the tests of the simplex-editing dialogs; and a way to play the
// user's part in the Select Trial dialog that Change and Change All open.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "EngineState.h"
#include "MenuRunSupport.h"
#include "OptimizeTestSupport.h"
#include "QxFlexGrid.h"
#include "QxTextBox.h"
#include "SimplexEditEntry.h"
#include "frmAddCVar.h"
#include "frmChangeCurrSimplex.h"
#include "frmMain.h"
#include "frmSelectCVarDel.h"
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
    // Edit > Add Control Variable: `change` plays the change step (which is
    // then confirmed), `add` the Add Control Variable dialog (left open, it
    // is cancelled).  True when that dialog closed by its OK.
    bool AddSequence(const std::function<void(frmChangeCurrSimplex&)>& change,
                     const std::function<void(frmAddCVar&)>& add) {
        bool added = false;
        QTimer::singleShot(0, [&] {
            auto* c = ShownDialog<frmChangeCurrSimplex>();
            if (!c) return;
            change(*c);
            QTimer::singleShot(0, [&] {
                auto* d = ShownDialog<frmAddCVar>();
                if (!d) return;
                add(*d);
                added = d->IsUnloaded();
                if (!added) QTest::mouseClick(d->cmdAddCVarCancel, Qt::LeftButton);
            });
            QTest::mouseClick(c->cmdChangeCurrSimplexOK, Qt::LeftButton);
        });
        win.mnuEditAddControlVariable->trigger();
        return added;
    }
    // Edit > Remove Control Variable(s): the variable of column `col` marked,
    // OK, and the change step confirmed as it comes.  True when committed.
    bool RemoveSequence(int32_t col) {
        bool removed = false;
        QTimer::singleShot(0, [&] {
            auto* r = ShownDialog<frmSelectCVarDel>();
            if (!r) return;
            QTimer::singleShot(0, [&] {
                if (auto* c = ShownDialog<frmChangeCurrSimplex>()) c->cmdChangeCurrSimplexOK->click();
            });
            r->msgCVarDel->SetCurrentCell(2, col);
            QTest::mouseClick(r->cmdCVarDelSel, Qt::LeftButton);
            QTest::mouseClick(r->cmdCVarDelOK, Qt::LeftButton);
            removed = r->IsUnloaded();
            if (!removed) r->Unload();
        });
        win.mnuEditRemoveControlVariable->trigger();
        return removed;
    }
    // The database rows of the current vertices, in vertex order.
    static std::vector<int32_t> VertexRows() {
        std::vector<int32_t> rows;
        for (const TrialRec& v : Eng.CurrSimList) rows.push_back(v.TrackNo);
        return rows;
    }
    // The user's steps through the menus, on the worked example.
    void InitializeAndMeasureFirstSimplex() {
        WorkedExampleDefinition(FirstSimClassical, 1);
        InitializeAndMeasure(win, {0.8, 0.6, 0.4});
    }
    void Respond(double y) { RespondFromMenu(win, y); }
    void Next() { NextFromMenu(win); }
    // Edit > Add Control Variable with the default choice of trials: a new
    // variable `name` (unit "C", one decimal) with the values 20, 25, ... for
    // the starred rows, then OK.  True when the Add dialog took it.
    bool AddNewControlVariable(const char* name) {
        return AddSequence([](frmChangeCurrSimplex&) {},
                           [name](frmAddCVar& d) {
                               d.txtAddCVarName->setFocus();
                               QTest::keyClicks(d.txtAddCVarName, name);
                               QTest::keyClicks(d.txtAddCVarUnit, "C");
                               QTest::keyClicks(d.txtAddCVarDecimal, "1");
                               QxFlexGrid& g = *d.msgAddCVar;
                               int32_t k = 0;
                               for (int32_t r = 2; r < g.Rows(); ++r)
                                   if (g.TextMatrix(r, 0).startsWith("* "))
                                       TypeCell(&g, d.txtAddCVar, r, 3, QString::number(20 + 5 * k++));
                               QTest::mouseClick(d.cmdAddCVarOK, Qt::LeftButton);
                           });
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
