// The Change Simplex to Use dialog and its Select Trial dialog: what each
// mode loads, the picks and their marks, the refusals, the degeneracy
// messages, OK and Cancel, and the Edit menu's command.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "SimplexEditFixture.h"
#include "modChangeSimplex.h"
#include "modMessage.h"

using namespace quendrix;
using namespace quendrix::test;

namespace {

class ChangeCurrSimplex : public SimplexEditFixture {};

TEST_F(ChangeCurrSimplex, PlainLoadListsTheCurrentVertices) {
    RunningExample();
    const std::vector<int32_t> vertices = VertexRows();
    frmChangeCurrSimplex dlg(&win);
    QxFlexGrid& g = *dlg.msgChangeCurrSimplex;
    EXPECT_EQ(dlg.windowTitle(), "Change Simplex to Use");
    EXPECT_EQ(dlg.HelpContextID, 160);
    EXPECT_EQ(Sed.NoOfSimTrialsToSelect, 3);
    EXPECT_EQ(Sed.ChangeSimNoOfCVarCols, 2);
    EXPECT_EQ(g.Rows(), 5);
    EXPECT_EQ(g.Cols(), 6);
    EXPECT_EQ(g.FixedRows(), 2);
    EXPECT_EQ(g.FixedCols(), 1);
    const QStringList row0{"Trial No", "X1", "X2", "y", "Used Membership", "Current Membership"};
    const QStringList row1{"", "u1", "u2", "-", "", ""};
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(g.TextMatrix(0, c), row0[c]);
        EXPECT_EQ(g.TextMatrix(1, c), row1[c]);
    }
    EXPECT_EQ(SelSim(), vertices);
    EXPECT_EQ(std::vector<int32_t>(Eng.ChangeSimInfo.OldSimTrackNoList.begin(),
                                   Eng.ChangeSimInfo.OldSimTrackNoList.end()),
              vertices);
    for (int p = 0; p < 3; ++p) {
        const TrialRec& t = Eng.MainDbaseList[vertices[p]];
        EXPECT_EQ(g.TextMatrix(p + 2, 0).toStdString(), t.TrialNo.Trimmed());
        EXPECT_EQ(g.TextMatrix(p + 2, 1).toStdString(), NumToText(t.CVarVal[0]));
        EXPECT_EQ(g.TextMatrix(p + 2, 5).toStdString(), NumToText(t.CurrMemb));
    }
    EXPECT_EQ(g.CellBackColorAt(2, 1), QColor(255, 255, 192));
    EXPECT_EQ(dlg.lblChangeCurrSimplex->text(), "Trials in simplex to use");
    EXPECT_TRUE(dlg.lblChangeCurrSimplex->font().bold());
    ASSERT_NE(dlg.SelectTrial, nullptr);
    EXPECT_FALSE(dlg.SelectTrial->isVisible());
    EXPECT_EQ(dlg.SelectTrial->msgSelectTrial->Rows(), Eng.CurrTrialInfo.LastTrackNo + 3);
    EXPECT_EQ(dlg.SelectTrial->msgSelectTrial->Cols(), 6);
    for (int32_t v : vertices) EXPECT_EQ(Label(*dlg.SelectTrial, v), QString::fromStdString(
                                             Eng.MainDbaseList[v].TrialNo.Trimmed()) + " *");
}

// The membership and response cells of both grids follow the trial's state.
TEST_F(ChangeCurrSimplex, CellRulesOfTheTrialList) {
    RunningExample();
    TrialRec& imposs = Eng.MainDbaseList[3];
    imposs.Impossible = 1;
    imposs.CurrMemb = imposs.UsedMemb = -1.0;
    TrialRec& zero = Eng.MainDbaseList[4];
    zero.CurrMemb = -0.5;
    zero.UsedMemb = 0.3;
    Eng.MainDbaseList[1].CVarStatus[1] = -1;
    frmChangeCurrSimplex dlg(&win);
    QxFlexGrid& g = *dlg.SelectTrial->msgSelectTrial;
    struct Case { int32_t t; int col; const char* text; };
    for (const Case& c : {Case{3, 3, "--"}, Case{3, 4, "--"}, Case{3, 5, "--"}, Case{4, 4, "0"}, Case{4, 5, "0"},
                          Case{1, 2, "--"}, Case{5, 3, ""}, Case{5, 4, ""}, Case{5, 5, ""}})
        EXPECT_EQ(g.TextMatrix(c.t + 2, c.col).toStdString(), c.text) << "trial " << c.t << " col " << c.col;
    EXPECT_EQ(g.TextMatrix(5 + 2, 1).toStdString(), NumToText(Eng.MainDbaseList[5].CVarVal[0]));
}

// Change All: picks fill the slots in order, a freed slot takes the next pick.
TEST_F(ChangeCurrSimplex, ChangeAllPicksInSlotOrder) {
    RunningExample();
    frmChangeCurrSimplex dlg(&win);
    const std::vector<int32_t> vertices = VertexRows();
    // A = a vertex, B and C two more trials, D a further one.
    std::vector<int32_t> others;
    for (int32_t t = 0; t <= 4; ++t)
        if (std::find(vertices.begin(), vertices.end(), t) == vertices.end()) others.push_back(t);
    ASSERT_GE(others.size(), 2u);
    const int32_t A = vertices[0], B = others[0], C = others[1];
    const int32_t D = vertices[1];
    const bool shown = InSelectTrial(dlg, dlg.cmdChangeCurrSimplexChangeAll, [&](frmSelectTrial& st) {
        EXPECT_EQ(st.windowTitle(), "Select 3 trials from list");
        Pick(st, A);
        Pick(st, B);
        Pick(st, C);
        const QString a = QString::fromStdString(Eng.MainDbaseList[A].TrialNo.Trimmed());
        const QString b = QString::fromStdString(Eng.MainDbaseList[B].TrialNo.Trimmed());
        EXPECT_EQ(Label(st, A), a + " *    " + PickSign);
        EXPECT_EQ(Label(st, B), b + "      " + PickSign);
        Pick(st, D + 0);  // the limit: a fourth pick is refused
        EXPECT_EQ(Eng.ChangeSimInfo.NoOfSelTrials, 3);
        PickRow(st, A);
        EXPECT_TRUE(st.cmdSelectTrialDeselect->isEnabled());
        EXPECT_FALSE(st.cmdSelectTrialSelect->isEnabled());
        st.cmdSelectTrialDeselect_Click();
        EXPECT_EQ(Label(st, A), a + " *");
        Pick(st, D);
        st.cmdSelectTrialOK_Click();
        EXPECT_FALSE(st.isVisible());
    });
    ASSERT_TRUE(shown);
    EXPECT_EQ(SelSim(), (std::vector<int32_t>{D, B, C}));
    EXPECT_EQ(dlg.msgChangeCurrSimplex->TextMatrix(2, 0).toStdString(), Eng.MainDbaseList[D].TrialNo.Trimmed());
    // The next showing starts without picks, with the marks of the simplex as edited.
    InSelectTrial(dlg, dlg.cmdChangeCurrSimplexChangeAll, [&](frmSelectTrial& st) {
        EXPECT_EQ(Eng.ChangeSimInfo.NoOfSelTrials, 0);
        EXPECT_FALSE(Label(st, A).contains("*"));
        EXPECT_TRUE(Label(st, B).endsWith(" *"));
    });
}

// Refused silently: a second pick after Change, a trial without responses in
// a plain change, a trial that lacks a value, and OK short of n picks.
TEST_F(ChangeCurrSimplex, SilentRefusals) {
    RunningExample();
    Eng.MainDbaseList[3].CVarStatus[0] = -1;
    frmChangeCurrSimplex dlg(&win);
    dlg.msgChangeCurrSimplex->SetCurrentCell(3, 1);
    InSelectTrial(dlg, dlg.cmdChangeCurrSimplexChange, [&](frmSelectTrial& st) {
        EXPECT_EQ(st.windowTitle(), "Select 1 trial from list");
        Pick(st, 5);  // the proposed trial, without responses
        Pick(st, 3);  // lacks X1
        EXPECT_EQ(Eng.ChangeSimInfo.NoOfSelTrials, 0);
        st.cmdSelectTrialOK_Click();
        EXPECT_TRUE(st.isVisible());
        Pick(st, 4);
        Pick(st, 0);
        EXPECT_EQ(Eng.ChangeSimInfo.NoOfSelTrials, 1);
        EXPECT_EQ(Eng.ChangeSimInfo.SelTrialTrackNoList[0], 4);
        EXPECT_FALSE(Label(st, 0).contains(PickSign));
    });
    EXPECT_TRUE(Codes().empty());
    InSelectTrial(dlg, dlg.cmdChangeCurrSimplexChangeAll, [&](frmSelectTrial& st) {
        Pick(st, 4);
        st.cmdSelectTrialOK_Click();
        EXPECT_TRUE(st.isVisible());
    });
    EXPECT_TRUE(Codes().empty());
}

// A double click picks or frees the row; moving the current cell sets the buttons.
TEST_F(ChangeCurrSimplex, DoubleClickAndEnterCellStates) {
    RunningExample();
    frmChangeCurrSimplex dlg(&win);
    dlg.msgChangeCurrSimplex->SetCurrentCell(2, 1);
    InSelectTrial(dlg, dlg.cmdChangeCurrSimplexChange, [&](frmSelectTrial& st) {
        PickRow(st, 4);
        st.msgSelectTrial_DblClick();
        EXPECT_TRUE(Label(st, 4).endsWith(PickSign));
        EXPECT_FALSE(st.cmdSelectTrialSelect->isEnabled());
        EXPECT_TRUE(st.cmdSelectTrialDeselect->isEnabled());
        PickRow(st, 3);  // the limit of one pick is reached
        EXPECT_FALSE(st.cmdSelectTrialSelect->isEnabled());
        EXPECT_FALSE(st.cmdSelectTrialDeselect->isEnabled());
        PickRow(st, 4);
        st.msgSelectTrial_DblClick();
        EXPECT_FALSE(Label(st, 4).contains(PickSign));
        EXPECT_EQ(Eng.ChangeSimInfo.NoOfSelTrials, 0);
        PickRow(st, 3);
        EXPECT_TRUE(st.cmdSelectTrialSelect->isEnabled());
    });
}

TEST_F(ChangeCurrSimplex, CancelAfterChangeAllChangesNothing) {
    RunningExample();
    frmChangeCurrSimplex dlg(&win);
    const std::vector<int32_t> before = SelSim();
    const QString row2 = dlg.msgChangeCurrSimplex->TextMatrix(2, 0);
    InSelectTrial(dlg, dlg.cmdChangeCurrSimplexChangeAll, [&](frmSelectTrial& st) {
        Pick(st, 3);
        Pick(st, 4);
        Pick(st, 0);
        st.cmdSelectTrialCancel_Click();
    });
    EXPECT_EQ(SelSim(), before);
    EXPECT_EQ(dlg.msgChangeCurrSimplex->TextMatrix(2, 0), row2);
    const DynList<TrialRec> simplex = Eng.CurrSimList;
    dlg.cmdChangeCurrSimplexCancel_Click();
    EXPECT_TRUE(dlg.IsUnloaded());
    EXPECT_EQ(Eng.CurrSimList, simplex);
    EXPECT_TRUE(host.MCCodes.empty());
}

// OK of a plain change: the picked trial replaces the vertex, the engine
// restarts and proposes a trial, and the in-simplex flags move.
TEST_F(ChangeCurrSimplex, PlainOKRestartsFromTheChosenTrials) {
    RunningExample();
    const std::vector<int32_t> vertices = VertexRows();
    int32_t outsider = -1;
    for (int32_t t = 0; t <= 4; ++t)
        if (std::find(vertices.begin(), vertices.end(), t) == vertices.end()) outsider = t;
    ASSERT_GE(outsider, 0);
    frmChangeCurrSimplex dlg(&win);
    dlg.msgChangeCurrSimplex->SetCurrentCell(4, 1);  // vertex position 2
    InSelectTrial(dlg, dlg.cmdChangeCurrSimplexChange, [&](frmSelectTrial& st) {
        Pick(st, outsider);
        st.cmdSelectTrialOK_Click();
    });
    const int32_t dropped = vertices[2];
    EXPECT_EQ(SelSim(), (std::vector<int32_t>{vertices[0], vertices[1], outsider}));
    dlg.cmdChangeCurrSimplexOK_Click();
    EXPECT_TRUE(dlg.IsUnloaded());
    std::vector<int32_t> now = VertexRows();
    std::sort(now.begin(), now.end());
    std::vector<int32_t> want{vertices[0], vertices[1], outsider};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(now, want);
    EXPECT_EQ(Eng.MainDbaseList[dropped].InSimplex, 0);
    EXPECT_EQ(Eng.MainDbaseList[outsider].InSimplex, 1);
    EXPECT_EQ(host.MCCodes, (std::vector<int32_t>{MCNewTrialCalculated}));
    EXPECT_EQ(Eng.EvTrial.Evaluated, 0);
    EXPECT_EQ(Eng.EvTrial.TrackNo, Eng.CurrTrialInfo.LastTrackNo);
}

TEST_F(ChangeCurrSimplex, DegeneratedPickShowsMessageFourAndKeepsIt) {
    RunningExample();
    // Three trials on one line: (10, 10), (12, 10) and (14, 10).
    Eng.MainDbaseList[3].CVarVal[0] = 14;
    Eng.MainDbaseList[3].CVarVal[1] = 10;
    frmChangeCurrSimplex dlg(&win);
    InSelectTrial(dlg, dlg.cmdChangeCurrSimplexChangeAll, [&](frmSelectTrial& st) {
        Pick(st, 0);
        Pick(st, 1);
        Pick(st, 3);
        st.cmdSelectTrialOK_Click();
    });
    EXPECT_EQ(Codes(), (std::vector<int32_t>{4}));
    EXPECT_EQ(SelSim(), (std::vector<int32_t>{0, 1, 3}));
    EXPECT_FALSE(dlg.IsUnloaded());
}

// A vertex without a database row is shown as the simplex holds it, under a
// label of its own (not that of the trial numbered after it), and kept.
TEST_F(ChangeCurrSimplex, HiddenVertexIsShownAndKept) {
    RunningExample();
    Eng.CurrSimList[1].TrackNo = -1;
    Eng.CurrSimList[1].TrialNo = "H";
    const TrialRec hidden = Eng.CurrSimList[1];
    frmChangeCurrSimplex dlg(&win);
    EXPECT_EQ(dlg.msgChangeCurrSimplex->TextMatrix(3, 0), "(hidden)");
    EXPECT_EQ(Eng.ChangeSimInfo.SelSimTrackNoList[1], -1);
    dlg.cmdChangeCurrSimplexOK_Click();
    bool kept = false;
    for (const TrialRec& v : Eng.CurrSimList)
        if (v.TrackNo == -1 && v.CVarVal == hidden.CVarVal) kept = true;
    EXPECT_TRUE(kept);
}

// A row that receives a trial without responses shows no responses of the trial before.
TEST_F(ChangeCurrSimplex, RowOfATrialWithoutResponsesIsCleared) {
    RunningExample();
    frmChangeCurrSimplex dlg(&win);
    QxFlexGrid& g = *dlg.msgChangeCurrSimplex;
    ASSERT_FALSE(g.TextMatrix(2, 3).isEmpty());
    dlg.UpdateMsgChangeCurrSimplexInfo(0, 5);
    for (int c = 3; c <= 5; ++c) EXPECT_EQ(g.TextMatrix(2, c), "") << c;
    EXPECT_EQ(g.TextMatrix(2, 0).toStdString(), Eng.MainDbaseList[5].TrialNo.Trimmed());
}

// The Remove sequence's change step: n, columns, caption, both lists; its
// close box acts as Cancel; a double click does nothing.
TEST_F(ChangeCurrSimplex, RemoveStepLoadAndCloseBox) {
    DefineProject(3);
    SetFirstSimplex({MakeVertex({10, 10, 1}, 0.8, 0), MakeVertex({12, 10, 1}, 0.6, 1),
                     MakeVertex({11, 12, 1}, 0.4, 2), MakeVertex({11, 11, 3}, 0.3, 3)});
    Eng.ProjStatus.CVarChangeActive = -1;
    Eng.CVarChangeInfo.RemoveMode = 1;
    Eng.CVarChangeInfo.NewNoOfCVar = 2;
    Eng.CVarChangeInfo.Cancelled = 0;
    Eng.ProjStatus.CVarInUse[2] = -1;
    frmChangeCurrSimplex dlg(&win);
    EXPECT_EQ(dlg.windowTitle(), "Remove Sequence - Change Simplex to Use");
    EXPECT_EQ(Sed.NoOfSimTrialsToSelect, 3);
    EXPECT_EQ(Sed.ChangeSimNoOfCVarCols, 2);
    EXPECT_EQ(dlg.msgChangeCurrSimplex->Cols(), 6);
    EXPECT_EQ(SelSim(), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(Eng.ChangeSimInfo.OldSimTrackNoList.Count(), 4);
    dlg.msgChangeCurrSimplex->SetCurrentCell(2, 1);
    dlg.msgChangeCurrSimplex_DblClick();
    EXPECT_FALSE(dlg.SelectTrial->isVisible());
    dlg.show();
    dlg.close();
    EXPECT_TRUE(dlg.IsUnloaded());
    EXPECT_EQ(Eng.CVarChangeInfo.Cancelled, -1);
    EXPECT_EQ(Eng.ProjStatus.CVarChangeActive, 0);
}

// The Add sequence's change step: the newest usable trial fills the last row.
TEST_F(ChangeCurrSimplex, AddStepLoad) {
    RunningExample();
    Eng.ProjStatus.CVarChangeActive = -1;
    Eng.CVarChangeInfo.RemoveMode = 0;
    Eng.CVarChangeInfo.NewNoOfCVar = 3;
    frmChangeCurrSimplex dlg(&win);
    EXPECT_EQ(dlg.windowTitle(), "Add Sequence - Change Simplex to Use");
    EXPECT_EQ(Sed.NoOfSimTrialsToSelect, 4);
    EXPECT_EQ(Sed.ChangeSimNoOfCVarCols, 2);
    EXPECT_EQ(dlg.msgChangeCurrSimplex->Rows(), 6);
    EXPECT_EQ(Eng.ChangeSimInfo.SelSimTrackNoList[3], GetLastTrialTrackNo());
    Eng.ProjStatus.CVarChangeActive = 0;
}

// Edit > Change Current Simplex: the status text while the dialog is up,
// the earlier text afterwards, the dialog loaded afresh each time.
TEST_F(ChangeCurrSimplex, TheCommand) {
    RunningExample();
    SetMainStatusBarMessage(101, "before");
    Eng.CVarChangeInfo.AddMode = 0;
    std::string during;
    const DialogEnd end = WithDialog<frmChangeCurrSimplex>(
        [&](frmChangeCurrSimplex& d) {
            during = GetMainStatusBarMessage();
            EXPECT_EQ(d.windowTitle(), "Change Simplex to Use");
            d.cmdChangeCurrSimplexCancel->click();
        },
        [&] { win.mnuEditChangeCurrentSimplex_Click(); });
    EXPECT_EQ(end, DialogEnd::Closed);
    EXPECT_EQ(during, "Changing current simplex.");
    EXPECT_EQ(GetMainStatusBarMessage(), "before");
    EXPECT_EQ(Eng.CVarChangeInfo.AddMode, -1);
    EXPECT_TRUE(host.MCCodes.empty());
}

}  // namespace
