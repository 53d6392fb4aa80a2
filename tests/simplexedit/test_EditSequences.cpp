// Simplex edits one after another in one program run, through the main
// window's commands and the real dialogs: the Select Trial dialog opened
// again after a pick, and a removed variable put back after a new one was
// added while some trials lack a value of it.
#include <gtest/gtest.h>

#include <QRadioButton>
#include <QTest>

#include "QxTextBox.h"
#include "SimplexEditFixture.h"
#include "frmAddCVar.h"
#include "frmDiaFirstVert.h"
#include "frmDiaVertDisp.h"
#include "frmSelectCVarDel.h"

using namespace quendrix;
using namespace quendrix::test;

namespace {

std::vector<int32_t> VertexRows() {
    std::vector<int32_t> rows;
    for (const TrialRec& v : Eng.CurrSimList) rows.push_back(v.TrackNo);
    return rows;
}

class EditSequences : public SimplexEditFixture {
protected:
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

}  // namespace
