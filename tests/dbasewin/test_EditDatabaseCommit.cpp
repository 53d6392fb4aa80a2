// OK of "Edit Database": the checks (completeness, texts, degeneracy,
// mixture), the write-back into the trial store, the simplex and the
// proposed trial, the restart, and the windows that follow.
#include <gtest/gtest.h>

#include "EditDbaseProject.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>

#include "DbaseDialogTestSupport.h"
#include "GuiTestSupport.h"
#include "OptimizeTestSupport.h"
#include "frmEditDatabase.h"
#include "modMenuControl.h"
#include "modMessage.h"
#include "modOptimize.h"

using namespace quendrix;
using namespace quendrix::test;

namespace {

struct Edit {
    int r, c;
    const char* text;
};

class EditDatabaseCommit : public ChildWindowFixture {
protected:
    frmEditDatabase& Open() {
        dlg = std::make_unique<frmEditDatabase>(win);
        dlg->show();
        return *dlg;
    }
    // Opens the dialog, puts the texts into their cells as a paste does, and presses OK.
    void Commit(const std::vector<Edit>& edits, bool restart = false) {
        Open();
        for (const Edit& e : edits) dlg->msgEditDbase->SetTextMatrix(e.r, e.c, QString::fromLatin1(e.text));
        if (restart) dlg->chkEditDbaseRestart->click();
        dlg->cmdEditDbaseOK->click();
    }
    bool Closed() const { return dlg->IsUnloaded(); }
    std::pair<int, int> CurrentCell() const { return {dlg->msgEditDbase->Row(), dlg->msgEditDbase->Col()}; }
    void TearDown() override {
        dlg.reset();
        ChildWindowFixture::TearDown();
    }
    std::unique_ptr<frmEditDatabase> dlg;
};

// Grid of the worked example: rows 2 to 4 the first simplex (vertices), row 5
// trial 4; column 1 X1, 2 X2, 3 y.
TEST_F(EditDatabaseCommit, CompletenessOfTheSimplexRows) {
    struct Case {
        const char* name;
        Edit edit;
        int impossibleTrial;  // made impossible before the dialog opens (-1 none)
        std::vector<int32_t> codes;
        std::pair<int, int> cell;  // the current cell after a refusal
    };
    const Case cases[] = {
        {"empty setting of a vertex", {2, 1, ""}, -1, {200}, {2, 1}},
        {"no value in a setting of a vertex", {3, 2, "--"}, -1, {200}, {3, 2}},
        {"empty response of a vertex", {4, 3, ""}, -1, {201}, {4, 3}},
        {"empty response of an impossible vertex", {4, 3, ""}, 2, {}, {0, 0}},
        {"no value in a response of a vertex", {4, 3, "--"}, -1, {}, {0, 0}},
        {"empty setting of another trial", {5, 1, ""}, -1, {}, {0, 0}},
        // A trial with responses would lose them all: refused in every row.
        {"empty response of another trial", {5, 3, ""}, -1, {201}, {5, 3}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        WorkedExampleAfterFirstMove(70);
        if (k.impossibleTrial >= 0) {
            TrialRec& t = Eng.MainDbaseList[k.impossibleTrial];
            t.Impossible = 1;
            t.UsedMemb = t.CurrMemb = -1.0;
            t.RVarVal[0] = -1.0;
            Eng.CurrSimList[k.impossibleTrial] = t;
        }
        const auto before = Eng.MainDbaseList;
        ScriptedDialogs dialogs;
        Commit({k.edit});
        EXPECT_EQ(ShownMessageCodes(dialogs), k.codes);
        EXPECT_EQ(Closed(), k.codes.empty());
        if (!k.codes.empty()) {
            EXPECT_EQ(CurrentCell(), k.cell);
            EXPECT_EQ(Eng.MainDbaseList, before);
        }
        dlg.reset();
    }
    // What the accepted ones stored.
    WorkedExampleAfterFirstMove(70);
    Commit({{5, 1, ""}, {4, 3, "--"}});
    EXPECT_EQ(Eng.MainDbaseList[3].CVarStatus[0], -1);
    EXPECT_EQ(Eng.MainDbaseList[3].CVarVal[0], -1.0);
    EXPECT_EQ(Eng.MainDbaseList[2].Impossible, 1);
    EXPECT_EQ(Eng.MainDbaseList[2].CurrMemb, -1.0);
    EXPECT_EQ(Eng.MainDbaseList[2].UsedMemb, 0.4);
    EXPECT_TRUE(host.Errors.empty());
}

// A trial without responses (one the remove sequence left behind) shows empty
// response cells; left so, they keep it as it was instead of making it
// impossible, while its settings are written back.
TEST_F(EditDatabaseCommit, ATrialWithoutResponsesKeepsItsState) {
    WorkedExampleAfterFirstMove(70);
    TrialRec& t = Eng.MainDbaseList[3];
    t.Evaluated = 0;
    t.UsedMemb = t.CurrMemb = 0.0;
    const TrialRec was = t;
    ScriptedDialogs dialogs;
    Open();
    ASSERT_EQ(dlg->msgEditDbase->TextMatrix(5, 3), "");
    Commit({{5, 1, "12"}});
    ASSERT_TRUE(Closed());
    EXPECT_TRUE(dialogs.Boxes.empty());
    EXPECT_EQ(t.Impossible, 0);
    EXPECT_EQ(t.RVarVal, was.RVarVal);
    EXPECT_EQ(t.CVarVal[0], 12.0);
    EXPECT_EQ(t.Evaluated, 0);
}

// A text that is no number (typed or pasted) is refused before anything is
// stored, with that cell made current.
TEST_F(EditDatabaseCommit, TextsThatAreNoNumber) {
    const Edit cases[] = {{5, 1, "-"}, {3, 1, ","}, {5, 3, "abc"}, {2, 2, "1.5.2"}, {4, 3, "- -"}};
    for (const Edit& k : cases) {
        SCOPED_TRACE(k.text);
        WorkedExampleAfterFirstMove(70);
        const auto before = Eng.MainDbaseList;
        const auto simplex = Eng.CurrSimList;
        ScriptedDialogs dialogs;
        // A good edit in an earlier row is not stored either.
        Commit({{2, 1, "9.5"}, k});
        EXPECT_EQ(ShownMessageCodes(dialogs), std::vector<int32_t>{13});
        EXPECT_FALSE(Closed());
        EXPECT_EQ(CurrentCell(), std::make_pair(k.r, k.c));
        EXPECT_EQ(Eng.MainDbaseList, before);
        EXPECT_EQ(Eng.CurrSimList, simplex);
        dlg.reset();
    }
    EXPECT_TRUE(host.Errors.empty());
}

// Numbers, "", "--" written back; the current memberships follow, the used
// ones stay; the vertices take their rows' values in their order; the
// proposed trial takes its row's; the database windows show it.
TEST_F(EditDatabaseCommit, WriteBackMembershipsSimplexAndProposedTrial) {
    WorkedExampleAfterFirstMove(70);
    Eng.MainDbaseList[1].Impossible = 1;  // becomes possible below
    Eng.MainDbaseList[1].CurrMemb = -1.0;
    Eng.CurrSimList[1] = Eng.MainDbaseList[1];
    CreateDbaseWin();
    const auto order = std::vector<int32_t>{Eng.CurrSimList[0].TrackNo, Eng.CurrSimList[1].TrackNo,
                                            Eng.CurrSimList[2].TrackNo};
    Commit({{4, 1, "11.5"}, {4, 3, "50"}, {3, 3, "65"}, {5, 2, "--"}, {5, 3, "90"}, {2, 3, "--"}});
    ASSERT_TRUE(Closed());
    const TrialRec& t0 = Eng.MainDbaseList[0];
    EXPECT_EQ(t0.Impossible, 1);
    EXPECT_EQ(t0.RVarVal[0], -1.0);
    EXPECT_EQ(t0.CurrMemb, -1.0);
    EXPECT_EQ(t0.UsedMemb, 0.8);
    const TrialRec& t1 = Eng.MainDbaseList[1];
    EXPECT_EQ(t1.Impossible, 0);
    EXPECT_EQ(t1.RVarVal[0], 65.0);
    EXPECT_DOUBLE_EQ(t1.CurrMemb, 0.65);
    const TrialRec& t2 = Eng.MainDbaseList[2];
    EXPECT_EQ(t2.CVarVal[0], 11.5);
    EXPECT_EQ(t2.CVarStatus[0], 1);
    EXPECT_DOUBLE_EQ(t2.CurrMemb, 0.5);
    EXPECT_EQ(t2.UsedMemb, 0.4);
    const TrialRec& t3 = Eng.MainDbaseList[3];
    EXPECT_EQ(t3.CVarStatus[1], -1);
    EXPECT_EQ(t3.CVarVal[1], -1.0);
    EXPECT_DOUBLE_EQ(t3.CurrMemb, 0.9);
    EXPECT_EQ(t3.UsedMemb, 0.7);
    // The vertices, in their order.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const TrialRec& v = Eng.CurrSimList[i];
        const TrialRec& row = Eng.MainDbaseList[order[i]];
        EXPECT_EQ(v.TrackNo, order[i]);
        EXPECT_EQ(v.CVarVal, row.CVarVal);
        EXPECT_EQ(v.RVarVal, row.RVarVal);
        EXPECT_EQ(v.Impossible, row.Impossible);
        EXPECT_EQ(v.CurrMemb, row.CurrMemb);
    }
    EXPECT_EQ(Eng.CurrSimList[1].UsedMemb, 0.6);
    // The proposed trial is its row again (its used membership kept).
    EXPECT_EQ(Eng.EvTrial.CVarStatus, t3.CVarStatus);
    EXPECT_EQ(Eng.EvTrial.CVarVal, t3.CVarVal);
    EXPECT_EQ(Eng.EvTrial.RVarVal, t3.RVarVal);
    EXPECT_EQ(Eng.EvTrial.CurrMemb, t3.CurrMemb);
    EXPECT_EQ(Eng.EvTrial.UsedMemb, 0.7);
    // The database window shows the new values.
    QxFlexGrid& g = *DbaseWinAt(0).msgDbase;
    EXPECT_EQ(g.TextMatrix(4, 1), QStringLiteral("11.5"));
    EXPECT_EQ(g.TextMatrix(4, 5), QStringLiteral("0.5"));
    EXPECT_EQ(g.TextMatrix(2, 3), QStringLiteral("--"));
    EXPECT_EQ(g.TextMatrix(5, 2), QStringLiteral("--"));
    EXPECT_TRUE(host.Errors.empty());
}

// A degenerated or nearly degenerated simplex asks; No stores nothing.
TEST_F(EditDatabaseCommit, DegeneracyAsks) {
    const std::vector<Edit> collinear = {{2, 1, "10"}, {2, 2, "10"}, {3, 1, "11"},
                                         {3, 2, "11"}, {4, 1, "12"}, {4, 2, "12"}};
    const std::vector<Edit> close = {{2, 1, "10"}, {2, 2, "10"}, {3, 1, "11"},
                                     {3, 2, "10.985"}, {4, 1, "10.985"}, {4, 2, "11"}};
    struct Case {
        const std::vector<Edit>* edits;
        int32_t answer;
        int32_t code;
        bool stored;
    };
    const Case cases[] = {
        {&collinear, AnswerNo, 100, false},
        {&collinear, AnswerYes, 100, true},
        {&close, AnswerNo, 101, false},
        {&close, AnswerYes, 101, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.code) + " " + std::to_string(k.answer));
        WorkedExampleAfterFirstMove(70);
        const auto before = Eng.MainDbaseList;
        ScriptedDialogs dialogs;
        dialogs.Answers = {k.answer};
        Commit(*k.edits);
        ASSERT_EQ(dialogs.Boxes.size(), 1u);
        // (messages 4 and 5 begin with the same words)
        EXPECT_EQ(dialogs.Boxes[0].Text, MessageRequest(k.code, "").Text);
        EXPECT_EQ(dialogs.Boxes[0].Buttons, MsgButtons::YesNo);
        EXPECT_EQ(dialogs.Boxes[0].DefaultButton, 2);
        EXPECT_EQ(Closed(), k.stored);
        EXPECT_EQ(Eng.MainDbaseList != before, k.stored);
        dlg.reset();
    }
    EXPECT_TRUE(host.Errors.empty());
}

// A mixture project: every row written back must keep the constraint; a
// value that cannot be read breaks it; one message however many rows break it.
TEST_F(EditDatabaseCommit, MixtureConstraint) {
    auto project = [] {
        DefineProject(3, 1, 3, 3);
        std::vector<TrialRec> v = {MakeVertex({60, 20, 20}, 0.8, 0), MakeVertex({20, 60, 20}, 0.6, 1),
                                   MakeVertex({30, 30, 40}, 0.4, 2), MakeVertex({25, 25, 50}, 0.5, 3)};
        v[3].InSimplex = 0;
        for (auto& t : v) t.RVarVal[0] = t.CurrMemb * 100;
        SetFirstSimplex(v);
        Eng.CurrSimList.pop_back();
        Eng.ProjStatus.FirstReflectionDone = 1;
        Eng.EvTrial = v[3];
    };
    struct Case {
        std::vector<Edit> edits;
        std::vector<int32_t> codes;
    };
    const Case cases[] = {
        {{{5, 1, "--"}}, {905}},
        {{{5, 1, ""}}, {905}},
        {{{5, 1, "30"}}, {905}},
        {{{5, 1, "30"}, {4, 3, "45"}}, {905}},
        {{{5, 1, "20"}, {5, 2, "30"}}, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.edits[0].text);
        project();
        const auto before = Eng.MainDbaseList;
        ScriptedDialogs dialogs;
        Commit(k.edits);
        EXPECT_EQ(ShownMessageCodes(dialogs), k.codes);
        EXPECT_EQ(Closed(), k.codes.empty());
        EXPECT_EQ(Eng.MainDbaseList == before, !k.codes.empty());
        dlg.reset();
    }
    // Without a mixture there is no such test.
    WorkedExampleAfterFirstMove(70);
    Commit({{5, 1, "300"}});
    EXPECT_TRUE(Closed());
    EXPECT_TRUE(host.Errors.empty());
}

// "&Restart" proposes a new trial from the edited simplex and sets the menu
// state of a newly calculated trial; without it the state stays.
TEST_F(EditDatabaseCommit, RestartProposesANewTrial) {
    WorkedExampleAfterFirstMove(70);
    SetMCStatus(MCProjectInitialized, 0);
    SetMCStatus(MCTrialEvaluated, 0);
    const auto wanted = Eng.MCStatus.MenuStateWanted;
    Commit({{4, 1, "11.5"}});
    EXPECT_EQ(Eng.MCStatus.MenuStateWanted, wanted);
    EXPECT_EQ(Eng.CurrTrialInfo.LastTrackNo, 3);

    Commit({{4, 1, "11.25"}}, true);
    ASSERT_TRUE(Closed());
    EXPECT_EQ(Eng.CurrTrialInfo.LastTrackNo, 4);
    EXPECT_EQ(Eng.MainDbaseList.UBound(), 4);
    EXPECT_EQ(Eng.EvTrial.TrackNo, 4);
    EXPECT_EQ(Eng.EvTrial.Evaluated, 0);
    EXPECT_EQ(Eng.MCStatus.MenuStateWanted[24], 0);  // Calculate New Trial
    EXPECT_EQ(Eng.MCStatus.MenuStateWanted[25], 1);  // Enter Response
    EXPECT_TRUE(host.Errors.empty());
}

// After a reevaluation labels and rows no longer differ by one: each vertex
// is matched to its own row.
TEST_F(EditDatabaseCommit, VerticesAreMatchedToTheirOwnRows) {
    WorkedExampleAfterFirstMove(70);
    auto row = [](const char* label, int32_t trackNo, double x1, double x2, double y) {
        TrialRec t = MakeVertex({x1, x2}, y / 100, trackNo);
        t.TrialNo = label;
        t.RVarVal[0] = y;
        return t;
    };
    Eng.MainDbaseList.push_back(row("1RE1", 4, 10, 10, 78));
    Eng.MainDbaseList.push_back(row("5", 5, 13, 9, 75));
    for (auto& t : Eng.MainDbaseList) t.InSimplex = 0;
    for (int32_t r : {4, 5, 3}) Eng.MainDbaseList[r].InSimplex = 1;
    Eng.CurrSimList.assign({Eng.MainDbaseList[4], Eng.MainDbaseList[5], Eng.MainDbaseList[3]});
    Eng.CurrTrialInfo.LastTrackNo = 5;
    Eng.EvTrial = Eng.MainDbaseList[5];
    Commit({{7, 1, "13.5"}, {6, 3, "79"}, {5, 2, "8.5"}, {6, 1, "10.25"}});
    ASSERT_TRUE(Closed());
    EXPECT_EQ(Values(Eng.CurrSimList[0]), (std::vector<double>{10.25, 10}));
    EXPECT_EQ(Eng.CurrSimList[0].RVarVal[0], 79.0);
    EXPECT_EQ(Values(Eng.CurrSimList[1]), (std::vector<double>{13.5, 9}));
    EXPECT_EQ(Values(Eng.CurrSimList[2]), (std::vector<double>{11, 8.5}));
    EXPECT_EQ(Values(Eng.EvTrial), (std::vector<double>{13.5, 9}));
    EXPECT_TRUE(host.Errors.empty());
}

// The edited proposed trial is what the next Calculate New Trial takes into
// the simplex.
TEST_F(EditDatabaseCommit, TheNextStepUsesTheEditedProposedTrial) {
    WorkedExampleAfterFirstMove(70);
    SetMCStatus(MCProjectInitialized, 0);
    SetMCStatus(MCTrialEvaluated, 0);
    Commit({{5, 1, "11.5"}, {5, 3, "65"}});
    ASSERT_TRUE(Closed());
    CalculateNewTrial();
    bool found = false;
    for (const auto& v : Eng.CurrSimList)
        if (v.TrackNo == 3) {
            found = true;
            EXPECT_EQ(Values(v), (std::vector<double>{11.5, 8}));
            EXPECT_DOUBLE_EQ(v.CurrMemb, 0.65);
        }
    EXPECT_TRUE(found);
    EXPECT_TRUE(host.Errors.empty());
}

// While a reevaluation is pending its trial owns the newest row: evaluated,
// the row is written back into it; not evaluated, the row is neither tested
// nor written back.
TEST_F(EditDatabaseCommit, PendingReevaluationTrialOwnsTheNewestRow) {
    for (int32_t reEvEvaluated : {1, 0}) {
        SCOPED_TRACE(reEvEvaluated);
        WorkedExampleAfterFirstMove(70);
        TrialRec re = Eng.MainDbaseList[0];
        re.TrialNo = "1RE1";
        re.TrackNo = 4;
        re.InSimplex = 0;
        re.Evaluated = reEvEvaluated;
        re.RVarVal[0] = reEvEvaluated ? 79 : 0;
        Eng.ReEvTrial = re;
        Eng.ProjStatus.ReEvPending = -1;
        Eng.MainDbaseList.push_back(re);
        Eng.CurrTrialInfo.LastTrackNo = 4;
        const TrialRec lastBefore = Eng.MainDbaseList[4];
        Commit({{6, 1, "10.5"}, {6, 3, reEvEvaluated ? "81" : ""}});
        ASSERT_TRUE(Closed());
        if (reEvEvaluated) {
            EXPECT_EQ(Eng.MainDbaseList[4].CVarVal[0], 10.5);
            EXPECT_EQ(Eng.ReEvTrial.CVarVal[0], 10.5);
            EXPECT_EQ(Eng.ReEvTrial.RVarVal[0], 81.0);
            EXPECT_DOUBLE_EQ(Eng.ReEvTrial.CurrMemb, 0.81);
        } else {
            EXPECT_EQ(Eng.MainDbaseList[4], lastBefore);
            EXPECT_EQ(Eng.MainDbaseList[4].Impossible, 0);
        }
        dlg.reset();
    }
    EXPECT_TRUE(host.Errors.empty());
}

}  // namespace
