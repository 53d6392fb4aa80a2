// Comments through the roads that rebuild or rewrite the trial store, played
// with the menus and the real dialogs as a user does: a new first simplex
// (after the number of control variables, a step size or the first-simplex
// type was changed) discards the trials and their comments, and a row that
// is written again (the first simplex's responses, a restart that proposes
// its trial in the row of an unevaluated one) keeps its comment.  After each
// road the project saves, opens and saves again unchanged.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "ChildWindowFixture.h"
#include "CommentInvariant.h"
#include "MenuRunSupport.h"
#include "NewProjectSupport.h"
#include "SaveReopenCheck.h"
#include "frmChangeCurrSimplex.h"
#include "frmComment.h"
#include "frmFirstSim.h"
#include "mdiDbase.h"

namespace quendrix::test {
namespace {

class CommentsAcrossTheStore : public MainWindowFixture<> {
protected:
    // File > New: four control variables, one response, the classical first simplex.
    void FourVariables() {
        NewProjectFromMenu(*win, dialogs, "Comments",
                           {{"Temp", "C", 5, 150, "0", false},
                            {"Time", "min", 2, 20, "0", false},
                            {"pH", "", 0.5, 2.5, "2", false},
                            {"Pressure", "bar", 0.4, 1, "1", false}},
                           {{"Yield", "%", "Maximization", "0", "100"}}, 1);
    }
    void Initialize() {
        ASSERT_TRUE(win->mnuOptimizeInitializeOptimization->isEnabled());
        win->mnuOptimizeInitializeOptimization->trigger();
        ASSERT_EQ(Eng.ProjStatus.FirstSimInitialized, 1);
    }
    // Edit > Insert Comment on trial `row` of the database window, text typed, Insert.
    void CommentOn(int32_t row, const QString& text) {
        mdiDbase* db = nullptr;
        for (QMdiSubWindow* w : Area().subWindowList())
            if (auto* d = qobject_cast<mdiDbase*>(w)) db = d;
        ASSERT_NE(db, nullptr);
        Area().setActiveSubWindow(db);
        QApplication::processEvents();
        db->msgDbase->SetCurrentCell(row + 2, 1);
        ASSERT_TRUE(win->mnuEditInsertComment->isEnabled());
        const DialogEnd end = WithDialog<frmComment>(
            [&](frmComment& d) {
                d.txtComment->setFocus();
                TypeText(d.txtComment, text);
                QTest::mouseClick(d.cmdCommentInsert, Qt::LeftButton);
            },
            [&] { win->mnuEditInsertComment->trigger(); });
        ASSERT_EQ(end, DialogEnd::Closed);
    }
    // The comment text of trial `row` ("" when it has none).
    static std::string CommentOf(int32_t row) {
        const int32_t c = Eng.MainDbaseList[row].CommentIndex;
        return c >= 0 && c < Eng.NoOfComments ? Eng.CommentList[c].CommentText : std::string();
    }
    // Optimize > Settings > Control Variables with `change` played on its
    // tab, then OK (every question answered OK).
    void RedefineControlVariables(const std::function<void(frmDiaDefProj&)>& change) {
        const DialogEnd end = WithDialog<frmDiaDefProj>(
            [&](frmDiaDefProj& d) {
                change(d);
                QTest::mouseClick(d.cmdDefProjOK, Qt::LeftButton);
            },
            [&] { win->mnuOptimizeSettingsControlVariables->trigger(); });
        ASSERT_EQ(end, DialogEnd::Closed) << ::testing::PrintToString(ShownMessageCodes(dialogs));
        EXPECT_EQ(GetMainStatusBarMessage(), "Please, initialize the optimization.");
    }
    ScriptedDialogs dialogs;
};

// The sequence and its two neighbours: the first simplex initialized
// and a comment put on its last trial; a redefinition that restarts; a new
// first simplex.  The comment goes with the trial it was made on, whether the
// new store is shorter or as long, computed or typed in.
TEST_F(CommentsAcrossTheStore, ANewFirstSimplexDiscardsTheCommentsOfItsTrials) {
    struct Case {
        const char* what;
        std::function<void(frmDiaDefProj&)> change;
        int32_t trials;  // of the new first simplex
    };
    const Case cases[] = {
        {"four control variables become three",
         [](frmDiaDefProj& d) {
             RetypeBox(d.txtNumOfCVar, "3");
             QTest::keyClick(d.txtNumOfCVar, Qt::Key_Return);  // "This action may give loss of data!": OK
         },
         4},
        {"a step size changed", [](frmDiaDefProj& d) { TypeCell(d.msgDefCont, d.txtDefProjFlexEdit, 1, 3, "6"); }, 5},
        {"a first simplex typed in",
         [](frmDiaDefProj& d) {
             ASSERT_TRUE(d.SelectDefProjTab(4));
             QTest::mouseClick(d.optFirstSimplex[2], Qt::LeftButton, {}, QPoint(6, d.optFirstSimplex[2]->height() / 2));
         },
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (Eng.ProjStatus.ProjDefined == 1) dialogs.Answers = {AnswerNo};  // the last case's project unsaved
        FourVariables();
        ASSERT_FALSE(HasFatalFailure());
        Initialize();
        ASSERT_EQ(Eng.MainDbaseList.Count(), 5);
        CommentOn(4, "the last trial");
        CommentOn(1, "an early one");
        ASSERT_EQ(Eng.NoOfComments, 2);
        ASSERT_EQ(CommentOf(4), "the last trial");
        RedefineControlVariables(c.change);
        ASSERT_FALSE(HasFatalFailure());
        if (Eng.AlgoInfo.FirstSimplexType == FirstSimUserDef) {
            // Enter First Simplex: the reference values, one variable a step away per vertex.
            const DialogEnd end = WithDialog<frmFirstSim>(
                [&](frmFirstSim& d) {
                    for (int32_t v = 0; v <= Eng.SimplexDim; ++v)
                        for (int32_t j = 0; j < Eng.NoOfCVar; ++j) {
                            const CVarRec& x = Eng.CVarInfoList[j];
                            const double value = x.RefValue + (v == j + 1 ? x.StepSize : 0.0);
                            TypeCell(d.msgFirstSim, d.txtFirstSim, v + 2, j + 1,
                                     QString::fromStdString(NumToText(value)));
                        }
                    QTest::mouseClick(d.cmdFirstSimOK, Qt::LeftButton);
                },
                [&] { win->mnuOptimizeInitializeOptimization->trigger(); });
            ASSERT_EQ(end, DialogEnd::Closed) << ::testing::PrintToString(ShownMessageCodes(dialogs));
        } else {
            Initialize();
        }
        ASSERT_EQ(Eng.MainDbaseList.Count(), c.trials);
        EXPECT_EQ(Eng.NoOfComments, 0);
        EXPECT_EQ(Eng.CommentList.Count(), 1);
        for (int32_t r = 0; r < c.trials; ++r) EXPECT_EQ(CommentOf(r), "") << "row " << r;
        EXPECT_EQ(CommentListFault(), "");
        // A comment made now is the first of the new list, on its own row.
        CommentOn(c.trials - 1, "new");
        EXPECT_EQ(Eng.NoOfComments, 1);
        EXPECT_EQ(CommentListFault(), "");
        ExpectSameAfterSaveAndReopen(*win, dialogs);
        EXPECT_EQ(CommentOf(c.trials - 1), "new");
        EXPECT_TRUE(host.Errors.empty());
    }
}

// A comment made on a trial before its responses stays on its row when the
// row is written again: the first simplex's responses entered, and a change
// of the simplex whose restart proposes its trial in the row of the proposed
// trial that had no responses yet.
TEST_F(CommentsAcrossTheStore, ARowWrittenAgainKeepsItsComment) {
    FourVariables();
    ASSERT_FALSE(HasFatalFailure());
    Initialize();
    CommentOn(2, "before the responses");
    MeasureFirstSimplex(*win, {40, 55, 60, 45, 50});
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(CommentOf(2), "before the responses");
    EXPECT_EQ(CommentListFault(), "");

    NextFromMenu(*win);
    const int32_t proposed = Eng.CurrTrialInfo.LastTrackNo;
    CommentOn(proposed, "on the proposed trial");
    // Edit > Change Current Simplex, OK: the restart proposes its trial in the same row.
    const DialogEnd end = WithDialog<frmChangeCurrSimplex>(
        [](frmChangeCurrSimplex& d) { QTest::mouseClick(d.cmdChangeCurrSimplexOK, Qt::LeftButton); },
        [&] { win->mnuEditChangeCurrentSimplex->trigger(); });
    ASSERT_EQ(end, DialogEnd::Closed);
    ASSERT_EQ(Eng.CurrTrialInfo.LastTrackNo, proposed);
    EXPECT_EQ(CommentOf(proposed), "on the proposed trial");
    EXPECT_EQ(Eng.EvTrial.CommentIndex, Eng.MainDbaseList[proposed].CommentIndex);
    RespondFromMenu(*win, 70);
    EXPECT_EQ(CommentOf(proposed), "on the proposed trial");
    EXPECT_EQ(CommentOf(2), "before the responses");
    EXPECT_EQ(CommentListFault(), "");
    ExpectSameAfterSaveAndReopen(*win, dialogs);
    EXPECT_TRUE(host.Errors.empty());
}

}  // namespace
}  // namespace quendrix::test
