// SetMsgItemColor and DimmMsgCol: which cells take which colour, what stays
// as it was, what a bad rectangle does, and that a long column repaints once
// and only where it is shown.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPaintEvent>
#include <QTest>
#include <string>
#include <vector>

#include "GuiTestSupport.h"
#include "QxFlexGrid.h"
#include "ShellHost.h"
#include "modFlexGridMisc.h"

using namespace quendrix;

namespace {

class ErrorKeepingHost : public ShellHost {
public:
    std::vector<std::string> Errors;
    void UnanticipatedErrorMessage(const std::string& procedure, int32_t number, const std::string&) override {
        Errors.push_back(procedure + " " + std::to_string(number));
    }
};

// Counts the paints of a widget and keeps the last painted rectangle.
class PaintSpy : public QObject {
public:
    int Paints = 0;
    QRect Last;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            ++Paints;
            Last = static_cast<QPaintEvent*>(e)->rect();
        }
        return false;
    }
};

class GridColours : public ::testing::Test {
protected:
    void SetUp() override {
        SetEngineHost(&host);
        grid.SetRows(6);
        grid.SetCols(4);
        grid.SetFixedRows(2);
        grid.SetCurrentCell(3, 2);
        grid.SetRowSel(4);
        grid.SetColSel(3);
    }
    void TearDown() override { SetEngineHost(nullptr); }
    void ExpectSelectionKept() {
        EXPECT_EQ(grid.Row(), 3);
        EXPECT_EQ(grid.Col(), 2);
        EXPECT_EQ(grid.RowSel(), 4);
        EXPECT_EQ(grid.ColSel(), 3);
        EXPECT_EQ(grid.FillStyle(), QxFillSingle);
    }
    ErrorKeepingHost host;
    test::ScriptedDialogs dialogs;
    QxFlexGrid grid;
};

TEST_F(GridColours, ModesColourTheRectangleOnly) {
    const QColor red(255, 0, 0), yellow(255, 255, 192);
    const QColor fore = grid.CellForeColorAt(5, 3), back = grid.CellBackColorAt(5, 3);
    SetMsgItemColor(grid, 0, red, 3, 2, 1, 2);  // rows given high to low
    SetMsgItemColor(grid, 1, yellow, 4, 4, 1, 1);
    SetMsgItemColor(grid, 7, red, 5, 5, 3, 3);  // other modes set nothing
    for (int r = 2; r <= 3; ++r)
        for (int c = 1; c <= 2; ++c) EXPECT_EQ(grid.CellForeColorAt(r, c), red) << r << "," << c;
    EXPECT_EQ(grid.CellBackColorAt(4, 1), yellow);
    EXPECT_EQ(grid.CellForeColorAt(4, 1), fore);
    EXPECT_EQ(grid.CellForeColorAt(5, 3), fore);
    EXPECT_EQ(grid.CellBackColorAt(5, 3), back);
    EXPECT_NE(grid.CellForeColorAt(1, 1), red);
    ExpectSelectionKept();
    EXPECT_TRUE(host.Errors.empty());
}

TEST_F(GridColours, OutsideTheGridIsReportedAndChangesNothing) {
    const QColor before = grid.CellForeColorAt(5, 1);
    SetMsgItemColor(grid, 0, QColor(255, 0, 0), 5, 6, 1, 1);
    SetMsgItemColor(grid, 0, QColor(255, 0, 0), 5, 5, 1, 4);
    EXPECT_EQ(host.Errors, (std::vector<std::string>{"SetMsgItemColor 30009", "SetMsgItemColor 30010"}));
    EXPECT_EQ(grid.CellForeColorAt(5, 1), before);
    EXPECT_TRUE(grid.Redraw());
}

TEST_F(GridColours, DimmAndUndimm) {
    DimmMsgCol(grid, 2, 0);
    EXPECT_EQ(grid.CellForeColorAt(0, 2), QColor(128, 128, 128));
    EXPECT_EQ(grid.CellForeColorAt(1, 2), QColor(128, 128, 128));
    for (int r = 2; r < 6; ++r) EXPECT_EQ(grid.CellForeColorAt(r, 2), QColor(192, 192, 192)) << r;
    EXPECT_NE(grid.CellForeColorAt(3, 1), QColor(192, 192, 192));
    DimmMsgCol(grid, 2, 5);  // other modes nothing
    EXPECT_EQ(grid.CellForeColorAt(3, 2), QColor(192, 192, 192));
    DimmMsgCol(grid, 2, 1);
    for (int r = 0; r < 6; ++r) EXPECT_EQ(grid.CellForeColorAt(r, 2), QColor(Qt::black)) << r;
    ExpectSelectionKept();
}

// A 10,000-row column coloured: one repaint, of that column's shown cells only.
TEST(GridColoursShown, LongColumnRepaintsOnceWhereShown) {
    QxFlexGrid g;
    g.SetCols(8);
    g.SetRows(10002);
    g.SetFixedRows(2);
    g.resize(600, 400);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    QApplication::processEvents();
    PaintSpy spy;
    g.viewport()->installEventFilter(&spy);
    SetMsgItemColor(g, 1, QColor(255, 255, 192), 2, 10001, 3, 3);
    QApplication::processEvents();
    EXPECT_EQ(spy.Paints, 1);
    EXPECT_LE(spy.Last.width(), g.CellRect().width() * 2);  // one column wide, not the grid
    EXPECT_EQ(g.CellBackColorAt(10001, 3), QColor(255, 255, 192));
    // A column scrolled out of sight asks for no repaint at all.
    spy.Paints = 0;
    g.SetTopRow(5000);
    QApplication::processEvents();
    spy.Paints = 0;
    SetMsgItemColor(g, 0, QColor(255, 0, 0), 2, 10, 3, 3);
    QApplication::processEvents();
    EXPECT_EQ(spy.Paints, 0);
}

}  // namespace
