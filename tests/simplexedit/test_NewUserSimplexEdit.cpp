// Simplex editing as a new user meets it, through the main window's menus
// and the real dialogs: a running optimization, Change All in Change Current
// Simplex, a control variable added (its restart put off to the next
// Calculate New Trial), one removed, the project saved, opened again and
// the optimization carried on.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include "QxTextBox.h"
#include "ShellState.h"
#include "SimplexEditFixture.h"
#include "frmAddCVar.h"
#include "frmDiaFirstVert.h"
#include "frmDiaVertDisp.h"
#include "frmSelectCVarDel.h"
#include "modProjectFile.h"
#include "modProjectLife.h"

using namespace quendrix;
using namespace quendrix::test;

namespace {

class NewUserSimplexEdit : public SimplexEditFixture {
protected:
    void SetUp() override {
        SimplexEditFixture::SetUp();
        prevWindows = SetProjectFileWindows(&fileWindows);
    }
    void TearDown() override {
        SetProjectFileWindows(prevWindows);
        SimplexEditFixture::TearDown();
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
    void Next() {
        ASSERT_TRUE(win.mnuOptimizeCalculateNewTrial->isEnabled());
        win.mnuOptimizeCalculateNewTrial->trigger();
    }
    static std::vector<int32_t> VertexRows() {
        std::vector<int32_t> rows;
        for (const TrialRec& v : Eng.CurrSimList) rows.push_back(v.TrackNo);
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    std::string Panel3() { return win.StatusPanel(3)->text().toStdString(); }

    ShellFileWindows fileWindows;
    ProjectFileWindows* prevWindows = nullptr;
    QTemporaryDir dir;
};

TEST_F(NewUserSimplexEdit, ChangeAllAddRemoveSaveReopenGoOn) {
    // A defined project, initialized from the menu, its first simplex measured.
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
    Next();
    Respond(0.7);
    Next();
    Respond(0.5);
    Next();
    const int32_t proposed = Eng.EvTrial.TrackNo;
    ASSERT_EQ(proposed, 5);

    // Change All: the user picks rows 0, 3 and 4 as the new simplex.
    bool changed = false;
    WithDialog<frmChangeCurrSimplex>(
        [&](frmChangeCurrSimplex& c) {
            InSelectTrial(c, c.cmdChangeCurrSimplexChangeAll, [&](frmSelectTrial& st) {
                for (int32_t t : {0, 3, 4}) Pick(st, t);
                st.cmdSelectTrialOK_Click();
            });
            changed = SelSim() == std::vector<int32_t>{0, 3, 4};
            c.cmdChangeCurrSimplexOK->click();
        },
        [&] { win.mnuEditChangeCurrentSimplex->trigger(); });
    ASSERT_TRUE(changed) << ::testing::PrintToString(SelSim());
    EXPECT_EQ(VertexRows(), (std::vector<int32_t>{0, 3, 4}));
    EXPECT_EQ(Eng.EvTrial.TrackNo, proposed);  // the restart reused the proposal's row
    EXPECT_EQ(Eng.EvTrial.Evaluated, 0);

    // Add Control Variable: the default choice (the vertices and the proposed
    // trial), a new variable "Temp" typed in, its values for the starred rows.
    dialogs.Answers = {6, 6};  // go on if the simplex is called degenerate
    bool added = false;
    QTimer::singleShot(0, [&] {
        auto* c = ShownDialog<frmChangeCurrSimplex>();
        if (!c) return;
        QTimer::singleShot(0, [&] {
            auto* d = ShownDialog<frmAddCVar>();
            if (!d) return;
            d->txtAddCVarName->setFocus();
            QTest::keyClicks(d->txtAddCVarName, "Temp");
            QTest::keyClicks(d->txtAddCVarUnit, "C");
            QTest::keyClicks(d->txtAddCVarDecimal, "1");
            QxFlexGrid& g = *d->msgAddCVar;
            int32_t k = 0;
            for (int32_t r = 2; r < g.Rows(); ++r)
                if (g.TextMatrix(r, 0).startsWith("* ")) TypeCell(&g, d->txtAddCVar, r, 3, QString::number(20 + 5 * k++));
            QTest::mouseClick(d->cmdAddCVarOK, Qt::LeftButton);
            added = d->IsUnloaded();
            if (!added) d->Unload();
        });
        c->cmdChangeCurrSimplexOK->click();
    });
    win.mnuEditAddControlVariable->trigger();
    ASSERT_TRUE(added) << ::testing::PrintToString(Codes());
    EXPECT_EQ(Eng.NoOfCVar, 3);
    EXPECT_EQ(Eng.CVarInfoList[2].Name, "Temp");
    EXPECT_EQ(Eng.CurrSimList.Count(), 4);
    EXPECT_EQ(Panel3(), "X = " + SignedNumberText(3));
    // The proposed trial is a vertex: the restart waits, the simplex commands rest.
    EXPECT_EQ(Eng.ProjStatus.CVarChangeActive, -1);
    EXPECT_FALSE(win.mnuEditChangeCurrentSimplex->isEnabled());
    Respond(0.9);
    Next();
    EXPECT_EQ(Eng.ProjStatus.CVarChangeActive, 0);
    EXPECT_TRUE(win.mnuEditRemoveControlVariable->isEnabled());
    const auto v = std::find_if(Eng.CurrSimList.begin(), Eng.CurrSimList.end(),
                                [&](const TrialRec& t) { return t.TrackNo == proposed; });
    ASSERT_NE(v, Eng.CurrSimList.end());
    EXPECT_EQ(v->Evaluated, 1);  // ranked with its measured membership
    EXPECT_EQ(v->CurrMemb, 0.9);

    // Remove Control Variable(s): X1 goes; the proposed trial is left without
    // responses (No to message 400).
    dialogs.Boxes.clear();
    dialogs.Answers = {7};
    bool removed = false;
    QTimer::singleShot(0, [&] {
        auto* r = ShownDialog<frmSelectCVarDel>();
        if (!r) return;
        QTimer::singleShot(0, [&] {
            if (auto* c = ShownDialog<frmChangeCurrSimplex>()) c->cmdChangeCurrSimplexOK->click();
        });
        r->msgCVarDel->SetCurrentCell(2, 1);
        QTest::mouseClick(r->cmdCVarDelSel, Qt::LeftButton);
        QTest::mouseClick(r->cmdCVarDelOK, Qt::LeftButton);
        removed = r->IsUnloaded();
        if (!removed) r->Unload();
    });
    win.mnuEditRemoveControlVariable->trigger();
    ASSERT_TRUE(removed);
    EXPECT_EQ(Codes(), std::vector<int32_t>{400});
    EXPECT_EQ(Eng.NoOfCVar, 2);
    EXPECT_EQ(Eng.ProjStatus.CVarInUse, (DynList<int32_t>{-1, 1, 1}));
    EXPECT_EQ(Eng.CurrSimList.Count(), 3);
    EXPECT_EQ(Panel3(), "X = " + SignedNumberText(2));

    // Save, open again: the same project.
    const std::string path = (dir.path() + "/edited.qdp").toStdString();
    dialogs.FileAnswers = {path};
    win.mnuFileSaveAs_Click();
    ASSERT_EQ(Eng.ProjFileInfo.HasFile, 1);
    const EngineState saved = Eng;
    dialogs.FileAnswers = {path};
    win.mnuFileOpen_Click();
    QApplication::processEvents();
    EXPECT_EQ(Eng.NoOfCVar, 2);
    EXPECT_EQ(Eng.SimplexDim, 2);
    EXPECT_EQ(Eng.ProjStatus.CVarInUse, saved.ProjStatus.CVarInUse);
    EXPECT_EQ(Eng.CVarInfoList, saved.CVarInfoList);
    EXPECT_EQ(Eng.MainDbaseList.Count(), saved.MainDbaseList.Count());
    EXPECT_EQ(Eng.CurrSimList, saved.CurrSimList);
    EXPECT_EQ(Eng.EvTrial, saved.EvTrial);
    EXPECT_EQ(Panel3(), "X = " + SignedNumberText(2));

    // And on: the proposed trial measured, the next one proposed in the new space.
    const int32_t lastRow = Eng.CurrTrialInfo.LastTrackNo;
    Respond(0.95);
    Next();
    EXPECT_EQ(Eng.CurrTrialInfo.LastTrackNo, lastRow + 1);
    EXPECT_EQ(Eng.EvTrial.Evaluated, 0);
    EXPECT_EQ(Eng.EvTrial.CVarVal.Count(), 3);
    EXPECT_EQ(Eng.EvTrial.CVarVal[0], saved.EvTrial.CVarVal[0]);  // the removed variable stands still
}

}  // namespace
