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

#include "MenuRunSupport.h"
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
    static std::vector<int32_t> SortedVertexRows() {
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
    InitializeAndMeasureFirstSimplex();
    ASSERT_FALSE(HasFatalFailure());
    Next();
    Respond(0.7);
    Next();
    Respond(0.5);
    Next();
    const int32_t proposed = Eng.EvTrial.TrackNo;
    ASSERT_EQ(proposed, 5);

    // Change All: the user picks rows 0, 3 and 4 as the new simplex.
    ASSERT_TRUE(ChangeAll({0, 3, 4})) << ::testing::PrintToString(SelSim());
    EXPECT_EQ(SortedVertexRows(), (std::vector<int32_t>{0, 3, 4}));
    EXPECT_EQ(Eng.EvTrial.TrackNo, proposed);  // the restart reused the proposal's row
    EXPECT_EQ(Eng.EvTrial.Evaluated, 0);

    // Add Control Variable: the default choice (the vertices and the proposed
    // trial), a new variable "Temp" typed in, its values for the starred rows.
    dialogs.Answers = {6, 6};  // go on if the simplex is called degenerate
    const bool added = AddNewControlVariable("Temp");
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
    ASSERT_TRUE(RemoveSequence(1));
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
