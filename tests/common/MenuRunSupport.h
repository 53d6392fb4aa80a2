// A project run from the main window's menus through the real dialogs: the
// first simplex measured, responses entered, new trials calculated; and a
// mixture project whose simplex comes to hold hidden vertices that way.
#pragma once
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>
#include <vector>

#include "OptimizeTestSupport.h"
#include "QxFlexGrid.h"
#include "QxText.h"
#include "frmDiaFirstVert.h"
#include "frmDiaVertDisp.h"
#include "frmMain.h"
#include "modMenuControl.h"
#include "modProjectFile.h"
#include "modProjectLife.h"

namespace quendrix::test {

// A shown main window, loaded as at start-up, whose File commands save and
// open through the real windows; the shell's host records, the platform's
// dialogs are scripted, and the program is reset afterwards.
template <class Base = ::testing::Test>
class MenuRunFixture : public Base {
protected:
    void SetUp() override {
        QApplication::setQuitOnLastWindowClosed(false);
        SetEngineHost(&host);
        prevWindows = SetProjectFileWindows(&fileWindows);
        SetVariableStartValues();
        win.frmMainMDIForm_Load();
        win.show();
    }
    void TearDown() override {
        win.MdiArea()->closeAllSubWindows();
        QApplication::processEvents();
        SetProjectFileWindows(prevWindows);
        SetVariableStartValues();
        SetEngineHost(nullptr);
    }
    CommandRecordingHost host;
    ShellFileWindows fileWindows;
    ProjectFileWindows* prevWindows = nullptr;
    ScriptedDialogs dialogs;
    frmMain win;
};

// Optimize > Enter Response with the first simplex's responses `y` (one
// response each).
inline void MeasureFirstSimplex(frmMain& win, const std::vector<double>& y) {
    const DialogEnd first = WithDialog<frmDiaFirstVert>(
        [&](frmDiaFirstVert& d) {
            for (size_t i = 0; i < y.size(); ++i)
                d.msgFirstVertRVar->SetTextMatrix(static_cast<int32_t>(i) + 2, 1, QString::number(y[i]));
            QTest::mouseClick(d.cmdFirstVertOK, Qt::LeftButton);
        },
        [&] { win.mnuOptimizeEnterResponse->trigger(); });
    ASSERT_EQ(first, DialogEnd::Closed);
    ASSERT_EQ(Eng.ProjStatus.FirstSimEvaluated, 1);
}

// Optimize > Initialize Optimization of the defined project, then the first
// simplex measured.
inline void InitializeAndMeasure(frmMain& win, const std::vector<double>& y) {
    Eng.MCStatus = MCStatusRec();
    SetMCStatus(MCProjectDefined, 0);
    win.mnuOptimizeInitializeOptimization->trigger();
    ASSERT_EQ(Eng.ProjStatus.FirstSimInitialized, 1);
    MeasureFirstSimplex(win, y);
}

// Optimize > Enter Response: the response `y` typed, or Impossible pressed.
inline void RespondFromMenu(frmMain& win, double y, bool impossible = false) {
    ASSERT_TRUE(win.mnuOptimizeEnterResponse->isEnabled());
    const DialogEnd end = WithDialog<frmDiaVertDisp>(
        [&](frmDiaVertDisp& d) {
            if (impossible)
                QTest::mouseClick(d.cmdVertDispImposs, Qt::LeftButton);
            else
                d.msgVertDispRVar->SetTextMatrix(2, 1, QString::fromStdString(NumToText(y)));
            QTest::mouseClick(d.cmdVerDispOK, Qt::LeftButton);
        },
        [&] { win.mnuOptimizeEnterResponse->trigger(); });
    ASSERT_EQ(end, DialogEnd::Closed);
    ASSERT_EQ(Eng.EvTrial.Evaluated, 1);
}

// Optimize > Calculate New Trial.
inline void NextFromMenu(frmMain& win) {
    ASSERT_TRUE(win.mnuOptimizeCalculateNewTrial->isEnabled());
    win.mnuOptimizeCalculateNewTrial->trigger();
}

// The mixture project: glycerol, propylene glycol and water in percent (step
// 10, references 5, 5 and 90), one response maximized from 0 to 90, the
// basic method.
inline void HiddenVertexDefinition() {
    DefineProject(3, 1, 3, 3);
    const char* names[] = {"Gly", "PG", "Wat"};
    const double refs[] = {5, 5, 90};
    for (int32_t i = 0; i < 3; ++i) {
        CVarRec& v = Eng.CVarInfoList[i];
        v.Name = names[i];
        v.Unit = "%";
        v.StepSize = 10;
        v.RefValue = refs[i];
    }
    RVarRec& y = Eng.RVarInfoList[0];
    y.Name = "Yield";
    y.Unit = "g";
    y.LowLimit = 0;
    y.HighLimit = 90;
    Eng.AlgoInfo.FirstSimplexType = FirstSimModified;
    Eng.AlgoInfo.SimplexMethod = MethodBasic;
    Eng.Pstd.clear();
}

// Number of vertices without a database row.
inline int32_t HiddenVertexCount() {
    int32_t n = 0;
    for (const TrialRec& v : Eng.CurrSimList)
        if (v.TrackNo == -1) ++n;
    return n;
}

// The mixture project defined, initialized and its first simplex measured
// (50, 10 and 60 unless told); the first Calculate New Trial then steps over
// two infeasible trials, which stay in the simplex as vertices without a
// database row, and proposes trial 4 in row 3.
inline void RunToEvaluatedFirstSimplex(frmMain& win, const std::vector<double>& y = {50, 10, 60}) {
    HiddenVertexDefinition();
    InitializeAndMeasure(win, y);
}

// ... and the first step, past two infeasible trials.
inline void RunToHiddenVertices(frmMain& win) {
    RunToEvaluatedFirstSimplex(win);
    if (::testing::Test::HasFatalFailure()) return;
    NextFromMenu(win);
    ASSERT_EQ(Eng.EvTrial.TrackNo, 3);
    ASSERT_EQ(Eng.EvTrial.TrialNo.Trimmed(), "4");
    ASSERT_EQ(HiddenVertexCount(), 2);
}

}  // namespace quendrix::test
