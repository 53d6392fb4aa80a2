// The database window's full load and its cell writers, driven by the
// engine's change notices, on real windows in the main window's child area.
#include <gtest/gtest.h>

// (before Qt, whose "slots" keyword these engine helpers use as a name)
#include "SimplexTestSupport.h"
#include "modCalcResp.h"

#include <QTest>

#include "ChildWindowFixture.h"
#include "GuiTestSupport.h"
#include "QxFlexGrid.h"
#include "mdiDbase.h"
#include "modDbase.h"
#include "modFlexGridMisc.h"
#include "modTests.h"

using namespace quendrix;
using namespace quendrix::test;

namespace {

const QColor kYellow = QColor::fromRgb(ReadOnlyCellRgb);  // the light yellow of cells the user cannot change
const QColor kCyan(128, 255, 255);
const QColor kGrey(192, 192, 192);
const QColor kDarkGrey(128, 128, 128);

mdiDbase& DbaseWin(int32_t slot) { return *qobject_cast<mdiDbase*>(Shl.DbaseWinList[slot].data()); }
std::string Cell(mdiDbase& w, int32_t r, int32_t c) { return w.msgDbase->TextMatrix(r, c).toStdString(); }
std::vector<std::string> RowTexts(mdiDbase& w, int32_t r) {
    std::vector<std::string> out;
    for (int32_t c = 0; c < w.msgDbase->Cols(); ++c) out.push_back(Cell(w, r, c));
    return out;
}

class DbaseWinTest : public ChildWindowFixture {};

TEST_F(DbaseWinTest, FullLoadShowsEveryKindOfTrial) {
    SmallProjectWithTrials();
    CreateDbaseWin();
    ASSERT_TRUE(host.Errors.empty());
    mdiDbase& w = DbaseWin(0);
    QxFlexGrid& g = *w.msgDbase;

    // 3 slots + 2 responses + 5 columns; two header rows and six trials.
    EXPECT_EQ(g.Cols(), 10);
    EXPECT_EQ(g.Rows(), 8);
    EXPECT_EQ(Dbw.DbaseColInSimplex, 0);
    EXPECT_EQ(Dbw.DbaseColTrialNo, 0);
    EXPECT_EQ(Dbw.DbaseColFirstCVar, 1);
    EXPECT_EQ(Dbw.DbaseColFirstRVar, 4);
    EXPECT_EQ(Dbw.DbaseColUsedMemb, 6);
    EXPECT_EQ(Dbw.DbaseColCurrMemb, 7);
    EXPECT_EQ(Dbw.DbaseColTRet, 8);
    EXPECT_EQ(Dbw.DbaseColType, 9);

    using V = std::vector<std::string>;
    const std::vector<V> expected = {
        {"Trial No", "Temperature", "Time", "pH", "Yield", "Purity", "Used Membership", "Current Membership", "T Ret", "Type"},
        {"", "C", "min", "", "%", "%", "", "", "", ""},
        {"1 *", "20.5", "5", "7.25", "60", "92.5", "0.3", "0.3", "0", "F"},
        {"2", "21.5", "5", "7.25", "--", "--", "--", "--", "0", "F"},
        {"3", "22.5", "5", "7.25", "62", "92.5", "0", "0", "0", "F"},
        {"4", "23.5", "--", "7.25", "63", "92.5", "--", "--", "2", "R"},
        {"5 *", "24.5", "5", "7.25", "", "", "", "", "0", "C+"},
        {"6 *", "25.5", "5", "7.25", "", "", "", "", "0", "E"},
    };
    for (int32_t r = 0; r < 8; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(RowTexts(w, r), expected[r]);
    }
    // Labels left aligned; the removed slot's column grey from top to bottom.
    for (int32_t r = 2; r < 8; ++r) EXPECT_EQ(g.CellAlignmentAt(r, 0), QxAlignLeftCenter);
    EXPECT_EQ(g.CellForeColorAt(0, 2), kDarkGrey);
    EXPECT_EQ(g.CellForeColorAt(1, 2), kDarkGrey);
    for (int32_t r = 2; r < 8; ++r) EXPECT_EQ(g.CellForeColorAt(r, 2), kGrey);
    EXPECT_EQ(g.CellForeColorAt(0, 1), QColor(Qt::black));
    EXPECT_EQ(g.CellForeColorAt(4, 1), QColor(Qt::black));
    EXPECT_EQ(g.CellBackColorAt(4, 4), kYellow);
    // Comment marks on rows 5 and 6, at the top right; the current cell on the last one.
    g.SetCurrentCell(5, 0);
    EXPECT_FALSE(g.CellPicture().isNull());
    EXPECT_EQ(g.CellPictureAlignment(), QxAlignRightTop);
    g.SetCurrentCell(2, 0);
    EXPECT_TRUE(g.CellPicture().isNull());
    // (read again on a fresh window: the current cell after the load)
    CreateDbaseWin();
    EXPECT_EQ(DbaseWin(1).msgDbase->Row(), 6);
    EXPECT_EQ(DbaseWin(1).msgDbase->Col(), 0);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("project1 - Database:1"));
    EXPECT_EQ(DbaseWin(1).windowTitle(), QStringLiteral("project1 - Database:2"));
}

TEST_F(DbaseWinTest, NumbersFollowTheSystemsDecimalSeparator) {
    host.Comma = true;
    SmallProjectWithTrials();
    CreateDbaseWin();
    mdiDbase& w = DbaseWin(0);
    EXPECT_EQ(Cell(w, 2, 1), "20,5");
    EXPECT_EQ(Cell(w, 2, 6), "0,3");
    EXPECT_EQ(Cell(w, 2, 5), "92,5");
}

TEST_F(DbaseWinTest, WithoutCommentsTheCurrentCellStays) {
    SmallProjectWithTrials();
    for (auto& t : Eng.MainDbaseList) t.CommentIndex = -1;
    CreateDbaseWin();
    // where a new grid starts
    EXPECT_EQ(DbaseWin(0).msgDbase->Row(), 1);
    EXPECT_EQ(DbaseWin(0).msgDbase->Col(), 1);
}

// After a column is added, cells of unevaluated trials held texts and colours
// of another column; the rebuild clears them first.
TEST_F(DbaseWinTest, RebuildAfterAddedColumnLeavesNoStaleCells) {
    SmallProjectWithTrials();
    CreateDbaseWin();
    mdiDbase& w = DbaseWin(0);
    // A stale text and colour under response 0 of the unevaluated row 6.
    w.msgDbase->SetTextMatrix(6, 4, QStringLiteral("stale"));
    w.msgDbase->SetCellBackColorAt(7, 5, kCyan);
    // A fourth slot is added: the responses move one column to the right.
    Eng.ProjStatus.NoOfCVarSlots = 4;
    Eng.ProjStatus.CVarInUse.push_back(1);
    Eng.CVarInfoList.push_back({"Speed", "rpm", 1.0, 1.0, 0, 0, 0});
    for (auto& t : Eng.MainDbaseList) {
        t.CVarStatus.push_back(1);
        t.CVarVal.push_back(100.0);
    }
    Eng.NoOfCVar = 3;
    RedoAllDbaseWinInfo();
    EXPECT_EQ(w.msgDbase->Cols(), 11);
    EXPECT_EQ(Cell(w, 6, 4), "100");
    EXPECT_EQ(Cell(w, 6, 5), "");
    EXPECT_EQ(w.msgDbase->CellBackColorAt(7, 5), kYellow);
    EXPECT_EQ(Cell(w, 2, 5), "60");
    EXPECT_TRUE(host.Errors.empty());
}

// The writers driven by the real engine, on two windows.
TEST_F(DbaseWinTest, EngineWritersKeepTwoWindowsCurrent) {
    WorkedExampleProject(2);
    Eng.RVarInfoList[0].Name = "Yield";
    Eng.RVarInfoList[1].Name = "Purity";
    Eng.MdiWinInfo.ProjCaption = "p";
    CreateDbaseWin();
    CreateDbaseWin();
    ASSERT_EQ(Eng.MdiWinInfo.NoOfDbaseWin, 2);
    for (int32_t s = 0; s < 2; ++s) EXPECT_EQ(DbaseWin(s).msgDbase->Rows(), 5);

    // New trial: a new last row with label (no mark), settings, T Ret and type.
    FirstMove();
    const int32_t r = Eng.CurrTrialInfo.LastTrackNo + 2;
    for (int32_t s = 0; s < 2; ++s) {
        mdiDbase& w = DbaseWin(s);
        ASSERT_EQ(w.msgDbase->Rows(), 6);
        EXPECT_EQ(Cell(w, r, 0), "4");
        EXPECT_EQ(Cell(w, r, 1), NumToText(Eng.EvTrial.CVarVal[0]));
        EXPECT_EQ(Cell(w, r, 3), "");
        EXPECT_EQ(Cell(w, r, 5), "");
        EXPECT_EQ(Cell(w, r, Dbw.DbaseColTRet), "0");
        EXPECT_EQ(Cell(w, r, Dbw.DbaseColType), TrialTypeText(Eng.EvTrial.TrialType));
    }
    // Evaluated with a response far out of its range: flagged cyan in both windows.
    Eng.EvTrial.RVarVal[0] = 150.0;
    Eng.EvTrial.RVarVal[1] = 50.0;
    Eng.EvTrial.Evaluated = 1;
    CalculateAggrMembership(Eng.EvTrial);
    TrialInfoToDbases(TiTrialEvaluated);
    Eng.CurrTrialInfo.Evaluated = 1;
    ScriptedDialogs dialogs;
    CheckRespReasonable();
    EXPECT_FALSE(dialogs.Boxes.empty());
    for (int32_t s = 0; s < 2; ++s) {
        mdiDbase& w = DbaseWin(s);
        EXPECT_EQ(Cell(w, r, 3), "150");
        EXPECT_EQ(Cell(w, r, Dbw.DbaseColCurrMemb), MembershipText(Eng.EvTrial.CurrMemb));
        if (Eng.CurrTrialInfo.RespFlagged == 1) {
            EXPECT_EQ(w.msgDbase->CellBackColorAt(r, 3), kCyan);
            EXPECT_EQ(w.msgDbase->Row(), r);
        }
    }
    EXPECT_EQ(Eng.CurrTrialInfo.RespFlagged, 1);
    // The flag reset of the next Calculate New Trial: light yellow again, current cell on the last one.
    UncolourFlaggedResponses();
    for (int32_t s = 0; s < 2; ++s) {
        EXPECT_EQ(DbaseWin(s).msgDbase->CellBackColorAt(r, 3), kYellow);
        EXPECT_EQ(DbaseWin(s).msgDbase->Col(), Dbw.DbaseColFirstRVar + 1);
    }
    // Swap: the leaving vertex loses its mark, the entering trial gains it.
    const int32_t outRow = Eng.CurrSimList[2].TrackNo;
    UpdateTrialsInsimplex(outRow, Eng.CurrTrialInfo.LastTrackNo);
    TimesRetDbasesUpdate(0, 3);
    for (int32_t s = 0; s < 2; ++s) {
        mdiDbase& w = DbaseWin(s);
        EXPECT_EQ(Cell(w, outRow + 2, 0), "3");
        EXPECT_EQ(Cell(w, r, 0), "4 *");
        EXPECT_EQ(Cell(w, 2, 0), "1 *");
        EXPECT_EQ(Cell(w, 2, Dbw.DbaseColTRet), "3");
    }
    EXPECT_TRUE(host.Errors.empty());

    // The writers agree with a full load of the same data.
    CreateDbaseWin();
    for (int32_t row = 0; row < DbaseWin(0).msgDbase->Rows(); ++row)
        EXPECT_EQ(RowTexts(DbaseWin(0), row), RowTexts(DbaseWin(2), row)) << row;
}

TEST_F(DbaseWinTest, ImpossibleAndZeroMembershipsFromTheWriters) {
    WorkedExampleProject(1);
    CreateDbaseWin();
    FirstMove();
    const int32_t r = Eng.CurrTrialInfo.LastTrackNo + 2;
    Eng.EvTrial.Impossible = 1;
    Eng.EvTrial.UsedMemb = Eng.EvTrial.CurrMemb = -1.0;
    Eng.EvTrial.Evaluated = 1;
    TrialInfoToDbases(TiTrialEvaluated);
    EXPECT_EQ(Cell(DbaseWin(0), r, 3), "--");
    EXPECT_EQ(Cell(DbaseWin(0), r, 4), "--");
    EXPECT_EQ(Cell(DbaseWin(0), r, 5), "--");
    Eng.EvTrial.Impossible = 0;
    Eng.EvTrial.UsedMemb = Eng.EvTrial.CurrMemb = -0.5;
    TrialInfoToDbases(TiTrialEvaluated);
    EXPECT_EQ(Cell(DbaseWin(0), r, 4), "0");
    EXPECT_EQ(Cell(DbaseWin(0), r, 5), "0");
}

// A slot removed before a new trial: the writer shows a grey "--", as the full load.
TEST_F(DbaseWinTest, WriterAndFullLoadAgreeOnARemovedSlot) {
    WorkedExampleProject(1);
    CreateDbaseWin();
    FirstMove();
    Eng.ProjStatus.CVarInUse[1] = -1;
    Eng.MainDbaseList[Eng.CurrTrialInfo.LastTrackNo].CVarStatus[1] = -1;
    DbaseWin(0).CurrTrialCVarToDbaseWin();
    const int32_t r = Eng.CurrTrialInfo.LastTrackNo + 2;
    mdiDbase& w = DbaseWin(0);
    EXPECT_EQ(Cell(w, r, 2), "--");
    EXPECT_EQ(w.msgDbase->CellForeColorAt(r, 2), kGrey);
    CreateDbaseWin();
    EXPECT_EQ(Cell(DbaseWin(1), r, 2), "--");
    EXPECT_EQ(DbaseWin(1).msgDbase->CellForeColorAt(r, 2), kGrey);
    EXPECT_EQ(DbaseWin(1).msgDbase->CellForeColorAt(0, 2), kDarkGrey);
}

TEST_F(DbaseWinTest, NoWindowNothingReported) {
    WorkedExampleProject(1);
    FirstMove();
    EnterMembership(0.7);
    UpdateTrialsInsimplex(0, Eng.CurrTrialInfo.LastTrackNo);
    TimesRetDbasesUpdate(1, 2);
    Host().ProjectChanged({.Kind = ProjectChangeKind::ResponseFlagged, .Row = 0, .Index = 0});
    UpdateAllDbaseWinInfo();
    RedoAllDbaseWinInfo();
    UpdateDbaseWinCellForeColor();
    EXPECT_TRUE(host.Errors.empty());
    EXPECT_EQ(Eng.MdiWinInfo.NoOfDbaseWin, 0);
}

// Only the column written is widened, and to the width of its widest text.
TEST_F(DbaseWinTest, WritersWidenOnlyTheColumnsTheyWrite) {
    WorkedExampleProject(1);
    CreateDbaseWin();
    QxFlexGrid& g = *DbaseWin(0).msgDbase;
    const double trialNoWidth = g.ColWidth(0);
    const double typeWidth = g.ColWidth(Dbw.DbaseColType);
    FirstMove();
    Eng.EvTrial.RVarVal[0] = 12345678.123456;
    Eng.EvTrial.Evaluated = 1;
    CalculateAggrMembership(Eng.EvTrial);
    TrialInfoToDbases(TiTrialEvaluated);
    EXPECT_EQ(g.ColWidth(0), trialNoWidth);
    EXPECT_EQ(g.ColWidth(Dbw.DbaseColType), typeWidth);
    const double wide = OwnTextWidth(QStringLiteral("12345678.123456"), g);
    EXPECT_GE(g.ColWidth(3), wide);
}

}  // namespace
