// Simplex edits one after another in one program run, through the main
// window's commands and the real dialogs: the Select Trial dialog opened
// again after a pick, and a removed variable put back after a new one was
// added while some trials lack a value of it.
#include <gtest/gtest.h>

#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "MenuRunSupport.h"
#include "QxTextBox.h"
#include "SaveReopenCheck.h"
#include "SimplexEditFixture.h"
#include "frmAddCVar.h"
#include "modChangeSimplex.h"

using namespace quendrix;
using namespace quendrix::test;

namespace {

class EditSequences : public SimplexEditFixture {
protected:
    // Types `text` into the cells of column `col` of the starred rows that hold no number.
    static void FillStarred(frmAddCVar& d, int32_t col, const QString& text) {
        QxFlexGrid& g = *d.msgAddCVar;
        for (int32_t r = 2; r < g.Rows(); ++r) {
            double x = 0.0;
            if (g.TextMatrix(r, 0).startsWith("* ") && !TextToNum(g.TextMatrix(r, col).toStdString(), x))
                TypeCell(&g, d.txtAddCVar, r, col, text);
        }
    }
    // Edit > Change Current Simplex by its shortcut.
    void CtrlU() {
        ASSERT_TRUE(win.mnuEditChangeCurrentSimplex->isEnabled());
        QApplication::setActiveWindow(&win);
        QTest::keyClick(&win, Qt::Key_U, Qt::ControlModifier);
    }
    // Clicks the current cell of the Select Trial grid, as the user clicks the row already current.
    static void ClickCurrentRow(frmSelectTrial& st) {
        QxFlexGrid& g = *st.msgSelectTrial;
        const QPoint at = g.viewport()->mapFrom(&g, g.CellRect().center());
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, at);
    }
};

// Ctrl+U, Change..., a pick, OK, Cancel; Ctrl+U and Change... again: the
// Select Trial dialog opens without the earlier pick, with Select enabled,
// and a click on the row already current picks it.  The same for Change
// again within one Change Simplex to Use dialog after a pick.
TEST_F(EditSequences, SelectTrialOpensAfreshAfterAnEarlierPick) {
    RunningExample();
    SetMCStatus(MCNewTrialCalculated, 0);
    struct Seen {
        bool shown = false, selectEnabled = false, deselectEnabled = true, picked = false;
    };
    // Change on the last vertex row; inside Select Trial: the buttons as it
    // opens, a click on the current row, Select, and OK.
    auto change = [&](frmChangeCurrSimplex& c) {
        Seen seen;
        c.msgChangeCurrSimplex->SetCurrentCell(4, 1);
        seen.shown = InSelectTrial(c, c.cmdChangeCurrSimplexChange, [&](frmSelectTrial& st) {
            seen.selectEnabled = st.cmdSelectTrialSelect->isEnabled();
            seen.deselectEnabled = st.cmdSelectTrialDeselect->isEnabled();
            ClickCurrentRow(st);
            QTest::mouseClick(st.cmdSelectTrialSelect, Qt::LeftButton);
            seen.picked = Label(st, st.msgSelectTrial->Row() - 2).contains(PickSign);
            QTest::mouseClick(st.cmdSelectTrialOK, Qt::LeftButton);
        });
        return seen;
    };
    const std::vector<int32_t> vertices = VertexRows();
    std::vector<Seen> runs;
    for (int dialog = 0; dialog < 2; ++dialog)
        WithDialog<frmChangeCurrSimplex>(
            [&](frmChangeCurrSimplex& c) {
                runs.push_back(change(c));
                if (dialog == 1) runs.push_back(change(c));
                QTest::mouseClick(c.cmdChangeCurrSimplexCancel, Qt::LeftButton);
            },
            [&] { CtrlU(); });
    ASSERT_EQ(runs.size(), 3u);
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(runs[i].shown);
        EXPECT_TRUE(runs[i].selectEnabled);
        EXPECT_FALSE(runs[i].deselectEnabled);
        EXPECT_TRUE(runs[i].picked);
    }
    EXPECT_EQ(VertexRows(), vertices);  // Cancel changed nothing
}

// Three variables, one removed, trials made without it; a new variable
// added with values for the starred trials only; two impossible trials.  The
// removed variable put back (or another new one added): the default simplex
// choice holds a trial without a value of the new variable, which the check
// of the starred rows refuses (message 303, that cell made current) before
// any arithmetic.  With that trial changed for a complete one, OK adds it.
TEST_F(EditSequences, RemovedVariablePutBackAfterANewOne) {
    DefineProject(3, 1, 0, 1);
    Eng.RVarInfoList[0].HighLimit = 1.0;
    Eng.AlgoInfo.FirstSimplexType = FirstSimModified;
    InitializeAndMeasure(win, {0.8, 0.6, 0.4, 0.3});
    NextFromMenu(win);
    RespondFromMenu(win, 0.7);
    ASSERT_TRUE(RemoveSequence(3));  // X3
    ASSERT_EQ(Eng.NoOfCVar, 2);
    for (double y : {0.75, 0.72, 0.5}) {
        RespondFromMenu(win, y);
        NextFromMenu(win);
    }
    // A new variable X4, typed for the starred trials only.
    dialogs.Answers = {AnswerYes};
    ASSERT_TRUE(AddSequence([](frmChangeCurrSimplex&) {},
                            [](frmAddCVar& d) {
                                QTest::keyClicks(d.txtAddCVarName, "X4");
                                QTest::keyClicks(d.txtAddCVarDecimal, "1");
                                FillStarred(d, d.msgAddCVar->Cols() - 1, "20");
                                QTest::mouseClick(d.cmdAddCVarOK, Qt::LeftButton);
                            }));
    ASSERT_EQ(Eng.NoOfCVar, 3);
    RespondFromMenu(win, 0, true);
    NextFromMenu(win);
    RespondFromMenu(win, 0, true);
    const int32_t lacking = GetLastTrialTrackNo();
    ASSERT_EQ(Eng.MainDbaseList[lacking].CVarStatus[3], -1);
    const int32_t complete = Eng.CurrTrialInfo.LastTrackNo;
    ASSERT_EQ(Eng.MainDbaseList[complete].CVarStatus[3], 1);

    // The default choice, for a new variable X5 and for X3 put back: message
    // 303 on the trial's X4 cell, nothing added.
    struct Attempt {
        const char* name;
        bool removed;
        int32_t x4Col;
    };
    for (const Attempt& k : {Attempt{"a new variable", false, 3}, Attempt{"the removed variable", true, 4}}) {
        SCOPED_TRACE(k.name);
        dialogs.Boxes.clear();
        dialogs.Answers.clear();
        std::pair<int32_t, int32_t> cell;
        const EngineState before = Eng;
        EXPECT_FALSE(AddSequence([](frmChangeCurrSimplex&) {},
                                 [&](frmAddCVar& d) {
                                     if (k.removed) {
                                         QTest::mouseClick(d.optAddRemoved, Qt::LeftButton);
                                         d.msgAddCVar->SetCurrentCell(2, 3);
                                         QTest::mouseClick(d.cmdAddCVarInsert, Qt::LeftButton);
                                         FillStarred(d, 3, "10");
                                     } else {
                                         QTest::keyClicks(d.txtAddCVarName, "X5");
                                         QTest::keyClicks(d.txtAddCVarDecimal, "1");
                                         FillStarred(d, d.msgAddCVar->Cols() - 1, "10");
                                     }
                                     QTest::mouseClick(d.cmdAddCVarOK, Qt::LeftButton);
                                     cell = {d.msgAddCVar->Row(), d.msgAddCVar->Col()};
                                 }));
        EXPECT_EQ(Codes(), std::vector<int32_t>{303});
        EXPECT_EQ(cell, std::make_pair(lacking + 2, k.x4Col));
        EXPECT_EQ(Eng.NoOfCVar, 3);
        EXPECT_EQ(Eng.CurrSimList, before.CurrSimList);
        EXPECT_EQ(Eng.MainDbaseList, before.MainDbaseList);
    }

    // The same with that trial changed for a complete one: added.
    dialogs.Boxes.clear();
    dialogs.Answers = {AnswerYes};
    EXPECT_TRUE(AddSequence(
        [&](frmChangeCurrSimplex& c) {
            c.msgChangeCurrSimplex->SetCurrentCell(c.msgChangeCurrSimplex->Rows() - 1, 1);
            InSelectTrial(c, c.cmdChangeCurrSimplexChange, [&](frmSelectTrial& st) {
                Pick(st, complete);
                QTest::mouseClick(st.cmdSelectTrialOK, Qt::LeftButton);
            });
        },
        [&](frmAddCVar& d) {
            QTest::mouseClick(d.optAddRemoved, Qt::LeftButton);
            d.msgAddCVar->SetCurrentCell(2, 3);
            QTest::mouseClick(d.cmdAddCVarInsert, Qt::LeftButton);
            FillStarred(d, 3, "10");
            QTest::mouseClick(d.cmdAddCVarOK, Qt::LeftButton);
        }));
    for (int32_t code : Codes()) EXPECT_TRUE(code == 100 || code == 101) << code;  // the boxes of 500 and 501
    EXPECT_EQ(Eng.NoOfCVar, 4);
    for (const TrialRec& v : Eng.CurrSimList)
        EXPECT_EQ(std::vector<int32_t>(v.CVarStatus.begin(), v.CVarStatus.end()), (std::vector<int32_t>{1, 1, 1, 1}))
            << v.TrialNo.Trimmed();
    ExpectSameAfterSaveAndReopen(win, dialogs);
}

}  // namespace
