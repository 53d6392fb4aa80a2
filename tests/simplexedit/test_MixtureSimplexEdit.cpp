// Simplex editing in a mixture project, through the main window's commands
// and the real dialogs: a mixture component added in the middle of a run,
// after which the project definition can still be confirmed; and a simplex
// that holds hidden vertices (infeasible trials stepped over, without a
// database row) in Change Current Simplex and Add Control Variable.
#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

#include "MenuRunSupport.h"
#include "QxTextBox.h"
#include "SaveReopenCheck.h"
#include "SimplexEditFixture.h"
#include "frmAddCVar.h"
#include "frmDiaDefProj.h"

using namespace quendrix;
using namespace quendrix::test;

namespace {

class MixtureSimplexEdit : public SimplexEditFixture {
protected:
    static void NewVariable(frmAddCVar& d, const char* name, const char* mixture) {
        QTest::keyClicks(d.txtAddCVarName, name);
        QTest::keyClicks(d.txtAddCVarDecimal, "1");
        d.txtAddCVarMix->setFocus();
        d.txtAddCVarMix->selectAll();
        QTest::keyClicks(d.txtAddCVarMix, mixture);
    }
    static std::vector<QString> Labels(const QxFlexGrid& g) {
        std::vector<QString> out;
        for (int32_t r = 2; r < g.Rows(); ++r) out.push_back(g.TextMatrix(r, 0));
        return out;
    }
    static std::vector<TrialRec> HiddenVertices() {
        std::vector<TrialRec> out;
        for (const TrialRec& v : Eng.CurrSimList)
            if (v.TrackNo == -1) out.push_back(v);
        return out;
    }
};

// A mixture component added in a running optimization: every Optimize >
// Settings item confirms with OK and no change, before and after a save and
// reopen, although the new variable's step size and reference value are the
// -1 the program set and the cells that show them are locked.
TEST_F(MixtureSimplexEdit, AddedMixtureComponentLeavesTheDefinitionConfirmable) {
    RunToEvaluatedFirstSimplex(win, {10, 50, 60});  // a feasible first step
    ASSERT_FALSE(HasFatalFailure());
    NextFromMenu(win);
    ASSERT_EQ(HiddenVertexCount(), 0);
    dialogs.Answers = {AnswerYes, AnswerYes};  // go on if the simplex is called degenerate
    ASSERT_TRUE(AddSequence([](frmChangeCurrSimplex&) {},
                            [](frmAddCVar& d) {
                                NewVariable(d, "Eth", "y");
                                // Columns Gly, PG, Wat, Eth; each starred row: Eth 10, Wat the rest.
                                QxFlexGrid& g = *d.msgAddCVar;
                                for (int32_t r = 2; r < g.Rows(); ++r) {
                                    if (!g.TextMatrix(r, 0).startsWith("* ")) continue;
                                    double gly = 0, pg = 0;
                                    ASSERT_TRUE(TextToNum(g.TextMatrix(r, 1).toStdString(), gly));
                                    ASSERT_TRUE(TextToNum(g.TextMatrix(r, 2).toStdString(), pg));
                                    TypeCell(&g, d.txtAddCVar, r, 4, "10");
                                    TypeCell(&g, d.txtAddCVar, r, 3, QString::fromStdString(NumToText(90 - gly - pg)));
                                }
                                QTest::mouseClick(d.cmdAddCVarOK, Qt::LeftButton);
                            }))
        << ::testing::PrintToString(Codes());
    ASSERT_EQ(Eng.NoOfCVar, 4);
    ASSERT_EQ(Eng.CVarInfoList[3].Mixture, 1);
    ASSERT_EQ(Eng.CVarInfoList[3].StepSize, -1.0);
    const std::vector<CVarRec> definition(Eng.CVarInfoList.begin(), Eng.CVarInfoList.end());

    QAction* items[] = {win.mnuOptimizeSettingsProject, win.mnuOptimizeSettingsControlVariables,
                        win.mnuOptimizeSettingsResponseVariables, win.mnuOptimizeSettingsOptimizationAlgorithm};
    for (int reopened = 0; reopened < 2; ++reopened) {
        for (QAction* item : items) {
            SCOPED_TRACE(item->text().toStdString() + (reopened ? ", reopened" : ""));
            dialogs.Boxes.clear();
            const DialogEnd end =
                WithDialog<frmDiaDefProj>([](frmDiaDefProj& d) { QTest::mouseClick(d.cmdDefProjOK, Qt::LeftButton); },
                                          [&] { item->trigger(); });
            EXPECT_EQ(end, DialogEnd::Closed);
            EXPECT_EQ(Codes(), std::vector<int32_t>{});
            EXPECT_EQ(std::vector<CVarRec>(Eng.CVarInfoList.begin(), Eng.CVarInfoList.end()), definition);
        }
        if (reopened == 0) ExpectSameAfterSaveAndReopen(win, dialogs);
    }
}

// Change Current Simplex lists each hidden vertex under a label of its own,
// not under the label of trial 4 (the proposed trial, numbered after them).
TEST_F(MixtureSimplexEdit, ChangeCurrentSimplexShowsHiddenVertices) {
    RunToHiddenVertices(win);
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<TrialRec> hidden = HiddenVertices();
    std::vector<QString> labels;
    WithDialog<frmChangeCurrSimplex>(
        [&](frmChangeCurrSimplex& c) {
            labels = Labels(*c.msgChangeCurrSimplex);
            QTest::mouseClick(c.cmdChangeCurrSimplexOK, Qt::LeftButton);
        },
        [&] { win.mnuEditChangeCurrentSimplex->trigger(); });
    EXPECT_EQ(labels, (std::vector<QString>{"3", "(hidden)", "(hidden)"}));
    EXPECT_EQ(HiddenVertices(), hidden);  // OK restarted from the same simplex
    ExpectSameAfterSaveAndReopen(win, dialogs);
}

// Add Control Variable keeps the hidden vertices in the new simplex as
// starred rows of their own, which need a value of the new variable like
// every other vertex (message 303 without one); the values typed are stored
// in the vertices and the restart computes from them.
TEST_F(MixtureSimplexEdit, AddControlVariableGivesHiddenVerticesTheirValue) {
    RunToHiddenVertices(win);
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<TrialRec> hidden = HiddenVertices();
    struct Case {
        const char* name;
        std::vector<const char*> hiddenValues;
        std::vector<int32_t> codes;
        bool added;
    };
    const Case cases[] = {
        {"a hidden vertex without a value", {"25", ""}, {303}, false},
        {"both hidden vertices with one", {"25", "27"}, {}, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        dialogs.Boxes.clear();
        dialogs.Answers = {AnswerYes};
        std::vector<QString> labels;
        const bool added = AddSequence([](frmChangeCurrSimplex&) {},
                                       [&](frmAddCVar& d) {
                                           NewVariable(d, "Temp", "n");
                                           QxFlexGrid& g = *d.msgAddCVar;
                                           labels = Labels(g);
                                           // Rows of trials 1 to 4, then the two hidden vertices.
                                           TypeCell(&g, d.txtAddCVar, 4, 4, "20");
                                           TypeCell(&g, d.txtAddCVar, 5, 4, "30");
                                           for (int32_t i = 0; i < 2; ++i)
                                               if (*k.hiddenValues[i])
                                                   TypeCell(&g, d.txtAddCVar, 6 + i, 4, k.hiddenValues[i]);
                                           QTest::mouseClick(d.cmdAddCVarOK, Qt::LeftButton);
                                       });
        EXPECT_EQ(labels, (std::vector<QString>{"1", "2", "* 3", "* 4", "* (hidden)", "* (hidden)"}));
        for (int32_t code : k.codes) EXPECT_NE(std::find(Codes().begin(), Codes().end(), code), Codes().end());
        EXPECT_EQ(added, k.added);
    }
    ASSERT_EQ(Eng.NoOfCVar, 4);
    std::vector<TrialRec> now = HiddenVertices();
    ASSERT_EQ(now.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(now[i].CVarVal[3], i == 0 ? 25.0 : 27.0);
        EXPECT_EQ(now[i].CVarStatus[3], 1);
        EXPECT_EQ(now[i].CVarVal[0], hidden[i].CVarVal[0]);
    }
    ExpectSameAfterSaveAndReopen(win, dialogs);
    // Trial 4 is a vertex: the restart waits for its response and Calculate New Trial.
    ASSERT_EQ(Eng.ProjStatus.CVarChangeActive, -1);
    RespondFromMenu(win, 40);
    NextFromMenu(win);
    EXPECT_EQ(Eng.ProjStatus.CVarChangeActive, 0);
    now = HiddenVertices();
    for (const TrialRec& v : now) EXPECT_EQ(v.CVarStatus[3], 1);
    EXPECT_EQ(Eng.EvTrial.CVarStatus[3], 1);
    ExpectSameAfterSaveAndReopen(win, dialogs);
}

// A mixture component added while the simplex holds hidden vertices: their
// rows keep their mixture cells locked and are not held to the mixture
// constraint (they lie outside it, which is why they were stepped over);
// the rows of the trials are, and the hidden vertices take their typed value
// (and the fill of each what the others leave).
TEST_F(MixtureSimplexEdit, MixtureComponentWithHiddenVertices) {
    RunToHiddenVertices(win);
    ASSERT_FALSE(HasFatalFailure());
    dialogs.Answers = {AnswerYes, AnswerYes};
    bool hiddenCellsLocked = false;
    ASSERT_TRUE(AddSequence([](frmChangeCurrSimplex&) {},
                            [&](frmAddCVar& d) {
                                NewVariable(d, "Eth", "y");
                                QxFlexGrid& g = *d.msgAddCVar;
                                hiddenCellsLocked =
                                    !d.CellEditable(6, 1) && !d.CellEditable(7, 3) && d.CellEditable(6, 4);
                                for (int32_t r : {4, 5}) {  // trials 3 and 4: Eth 10, Wat the rest
                                    double gly = 0, pg = 0;
                                    ASSERT_TRUE(TextToNum(g.TextMatrix(r, 1).toStdString(), gly));
                                    ASSERT_TRUE(TextToNum(g.TextMatrix(r, 2).toStdString(), pg));
                                    TypeCell(&g, d.txtAddCVar, r, 4, "10");
                                    TypeCell(&g, d.txtAddCVar, r, 3, QString::fromStdString(NumToText(90 - gly - pg)));
                                }
                                TypeCell(&g, d.txtAddCVar, 6, 4, "5");
                                TypeCell(&g, d.txtAddCVar, 7, 4, "6");
                                QTest::mouseClick(d.cmdAddCVarOK, Qt::LeftButton);
                            }))
        << ::testing::PrintToString(Codes());
    EXPECT_TRUE(hiddenCellsLocked);
    for (int32_t code : Codes()) EXPECT_TRUE(code == 100 || code == 101) << code;  // the boxes of 500 and 501
    const std::vector<TrialRec> hidden = HiddenVertices();
    ASSERT_EQ(hidden.size(), 2u);
    EXPECT_EQ(hidden[0].CVarVal[3], 5.0);
    EXPECT_EQ(hidden[1].CVarVal[3], 6.0);
    // The fill takes what the others leave, in these vertices as in every trial.
    for (const TrialRec& v : hidden)
        EXPECT_NEAR(v.CVarVal[0] + v.CVarVal[1] + v.CVarVal[2] + v.CVarVal[3], 100.0, 1e-9);
    ExpectSameAfterSaveAndReopen(win, dialogs);
}

}  // namespace
