// A mixture project whose simplex holds hidden vertices, reached through the
// main window's menus and the real dialogs: glycerol, propylene glycol and
// water in percent (step 10, references 5, 5 and 90), one response maximized
// from 0 to 90, the basic method.  The first simplex measures 50, 10 and 60;
// the first Calculate New Trial then steps over two infeasible trials, which
// stay in the simplex as vertices without a database row, and proposes trial
// 4 in row 3.
#pragma once
#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QTest>
#include <array>

#include "OptimizeTestSupport.h"
#include "QxFlexGrid.h"
#include "frmDiaFirstVert.h"
#include "frmMain.h"
#include "modMenuControl.h"

namespace quendrix::test {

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

// Defines the project, initializes it and measures its first simplex from the menus.
inline void RunToEvaluatedFirstSimplex(frmMain& win, std::array<double, 3> y = {50, 10, 60}) {
    HiddenVertexDefinition();
    Eng.MCStatus = MCStatusRec();
    SetMCStatus(MCProjectDefined, 0);
    win.mnuOptimizeInitializeOptimization->trigger();
    ASSERT_EQ(Eng.ProjStatus.FirstSimInitialized, 1);
    const DialogEnd first = WithDialog<frmDiaFirstVert>(
        [&](frmDiaFirstVert& d) {
            for (int32_t i = 0; i < 3; ++i) d.msgFirstVertRVar->SetTextMatrix(i + 2, 1, QString::number(y[i]));
            QTest::mouseClick(d.cmdFirstVertOK, Qt::LeftButton);
        },
        [&] { win.mnuOptimizeEnterResponse->trigger(); });
    ASSERT_EQ(first, DialogEnd::Closed);
    ASSERT_EQ(Eng.ProjStatus.FirstSimEvaluated, 1);
}

// ... and takes the first step, past two infeasible trials.
inline void RunToHiddenVertices(frmMain& win) {
    RunToEvaluatedFirstSimplex(win);
    if (::testing::Test::HasFatalFailure()) return;
    win.mnuOptimizeCalculateNewTrial->trigger();
    ASSERT_EQ(Eng.EvTrial.TrackNo, 3);
    ASSERT_EQ(Eng.EvTrial.TrialNo.Trimmed(), "4");
    ASSERT_EQ(HiddenVertexCount(), 2);
}

}  // namespace quendrix::test
