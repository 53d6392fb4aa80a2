// The grid control: current cell and the leave-cell event, selection, cell
// texts and formats, sizes in twips, header rows and columns that stay while
// the rest scrolls, mouse and keyboard, and a database-sized grid.
#include <gtest/gtest.h>

#include <QInputMethodEvent>
#include <QTest>

#include "GridTestHost.h"
#include "QxError.h"
#include "QxFlexGrid.h"
#include "QxKeyCodes.h"
#include "Twips.h"

namespace quendrix::test {
namespace {

// Clicks the grid at a point given in the grid's coordinates, on whatever
// part of it (header overlay or cell area) lies there.
void ClickAt(QxFlexGrid& g, QPoint p, Qt::KeyboardModifiers mods = {}, bool dbl = false) {
    // childAt returns the innermost child widget at p, and mapFrom turns p into that widget's own
    // coordinates, because QTest delivers the click to that widget in its local coordinates. The
    // assertion stops the test when p lies outside every child.
    QWidget* w = g.childAt(p);
    ASSERT_NE(w, nullptr);
    const QPoint local = w->mapFrom(&g, p);
    if (dbl)
        QTest::mouseDClick(w, Qt::LeftButton, mods, local);
    else
        QTest::mouseClick(w, Qt::LeftButton, mods, local);
}

// CellRect reports only the current cell, so the wanted cell is made current for a moment and the
// old one restored. Signals are blocked meanwhile so these moves add no leave or enter entries to
// a test's log. Reading CellRect may also scroll the grid to show the cell.
QPoint CenterOfCell(QxFlexGrid& g, int32_t r, int32_t c) {
    const int32_t oldR = g.Row(), oldC = g.Col();
    g.blockSignals(true);
    g.SetCurrentCell(r, c);
    const QPoint p = g.CellRect().center();
    g.SetCurrentCell(oldR, oldC);
    g.blockSignals(false);
    return p;
}

// Builds a 6-column, 8-row grid with two fixed rows and the default single fixed column. Data
// cells are rows 2 to 7 and columns 1 to 5. Each test starts with the form shown and an empty
// event log.
class GridTest : public ::testing::Test {
protected:
    void SetUp() override {
        form.resize(700, 400);
        grid = new QxFlexGrid(&form);
        grid->setGeometry(10, 10, 660, 360);
        grid->SetCols(6);
        grid->SetRows(8);
        grid->SetFixedRows(2);
        // The handlers read Row and Col when the signal fires. A leave entry therefore names the
        // cell being left, and an enter entry names the new one. They are connected after sizing,
        // so changes made while sizing are never logged.
        QObject::connect(grid, &QxFlexGrid::LeaveCell, [this] {
            events.push_back("leave " + std::to_string(grid->Row()) + "," + std::to_string(grid->Col()));
        });
        QObject::connect(grid, &QxFlexGrid::EnterCell, [this] {
            events.push_back("enter " + std::to_string(grid->Row()) + "," + std::to_string(grid->Col()));
        });
        form.show();
        // Geometry, childAt and key delivery need the window laid out and exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    // Declared first, so it is constructed before the form and grid and destroyed after them.
    GridTestHost host;
    QWidget form;
    // Owned by form as its parent and deleted with it, never by the test.
    QxFlexGrid* grid = nullptr;
    std::vector<std::string> events;
};

TEST(GridDefaults, TwoByTwoWithOneHeaderRowAndColumn) {
    QxFlexGrid g;
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.Cols(), 2);
    EXPECT_EQ(g.FixedRows(), 1);
    EXPECT_EQ(g.FixedCols(), 1);
    // With one fixed row and column, cell 1,1 is the first non-header cell.
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.Col(), 1);
    EXPECT_EQ(g.ColWidth(0), QxFlexGrid::DefaultColWidth);
}

TEST_F(GridTest, LeaveCellComesBeforeEveryChangeOfTheCurrentCell) {
    grid->SetCurrentCell(2, 1);
    events.clear();
    grid->SetRow(3);
    grid->SetRow(3);  // no change: no event
    grid->SetCol(4);
    grid->SetCurrentCell(0, 0);  // header cells may be made current by the program
    EXPECT_EQ(grid->Row(), 0);
    EXPECT_EQ(grid->Col(), 0);
    // Each real change gives exactly one leave then one enter, even when row and column change in
    // one call (3,4 to 0,0). The repeated SetRow(3) adds nothing.
    EXPECT_EQ(events, (std::vector<std::string>{"leave 2,1", "enter 3,1", "leave 3,1", "enter 3,4", "leave 3,4",
                                                "enter 0,0"}));
    // the selection follows the current cell
    grid->SetCurrentCell(3, 2);
    // The selection ends are set away from the current cell (rows 3 to 5, columns 2 to 4).
    // SetRow(4) then collapses them onto the new current cell, giving RowSel 4 and ColSel 2.
    grid->SetRowSel(5);
    grid->SetColSel(4);
    grid->SetRow(4);
    EXPECT_EQ(grid->RowSel(), 4);
    EXPECT_EQ(grid->ColSel(), 2);
}

TEST_F(GridTest, InvalidCellsRaiseTheGridsErrors) {
    // Returns the QxError number, or 0 when the call throws nothing. Any other exception type
    // escapes and fails the test.
    auto number = [](auto&& f) {
        try {
            f();
        } catch (const QxError& e) {
            return e.Number;
        }
        return 0;
    };
    // Rows run 0 to 7, so 8 gives the row error 30009. Column -1, like column 6 below, gives the
    // column error 30010. Nine fixed rows exceed the eight rows, giving 30011.
    EXPECT_EQ(number([&] { grid->SetRow(8); }), 30009);
    EXPECT_EQ(number([&] { grid->SetCol(-1); }), 30010);
    EXPECT_EQ(number([&] { (void)grid->TextMatrix(0, 6); }), 30010);
    EXPECT_EQ(number([&] { grid->SetFixedRows(9); }), 30011);
    // A refused set changes no current cell, so the log stays as SetUp left it.
    EXPECT_TRUE(events.empty());
}

TEST_F(GridTest, KeyboardMovesAmongDataCellsOnly) {
    grid->setFocus();
    grid->SetCurrentCell(2, 1);
    events.clear();
    // Neither key can move past the first data cell, and a move that changes nothing sends no
    // event.
    QTest::keyClick(grid, Qt::Key_Up);     // row 2 is the first data row
    QTest::keyClick(grid, Qt::Key_Left);   // column 1 is the first data column
    EXPECT_TRUE(events.empty());
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Right);
    EXPECT_EQ(events, (std::vector<std::string>{"leave 2,1", "enter 3,1", "leave 3,1", "enter 3,2"}));
    // Ctrl+End goes to the last data cell, 7,5.
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid->Row(), 7);
    EXPECT_EQ(grid->Col(), 5);
    // Shift+arrows move only the selection end: Row stays 7 while RowSel and ColSel step back to 6
    // and 4.
    QTest::keyClick(grid, Qt::Key_Up, Qt::ShiftModifier);
    QTest::keyClick(grid, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(grid->Row(), 7);
    EXPECT_EQ(grid->RowSel(), 6);
    EXPECT_EQ(grid->ColSel(), 4);
    QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Col(), 1);

    // a handler may stop a key in KeyDown
    QObject::connect(grid, &QxFlexGrid::KeyDown, [](int16_t& k, int16_t) {
        // The key code is passed by reference. Zeroing it for QxKeyDown cancels the move, so Row
        // stays 2 below.
        if (k == QxKeyDown) k = 0;
    });
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->Row(), 2);
}

TEST_F(GridTest, KeyEventsCarryTheProgramsCodes) {
    std::vector<int> downs, presses;
    // Each entry packs the key code and the shift state as k*10+s. For example, 172 is the Ctrl
    // key (17) with state 2, and 862 is V (86) with the same state.
    QObject::connect(grid, &QxFlexGrid::KeyDown, [&](int16_t& k, int16_t s) { downs.push_back(k * 10 + s); });
    QObject::connect(grid, &QxFlexGrid::KeyPress, [&](int16_t& k) { presses.push_back(k); });
    QTest::keyClick(grid, 'a');
    QTest::keyClick(grid, Qt::Key_Return);
    QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(grid, Qt::Key_Delete);
    // Return, Ctrl+V and Delete give 130, 172 then 862, and 460. Delete raises KeyDown but no
    // KeyPress, so presses holds only three codes. In presses, Ctrl+V arrives as the control
    // character 22.
    EXPECT_EQ(downs, (std::vector<int>{650, 130, 172, 862, 460}));  // Ctrl goes down first
    EXPECT_EQ(presses, (std::vector<int>{97, 13, 22}));
    // A committed input-method string is delivered as a KeyPress carrying the composed character's
    // code.
    QInputMethodEvent composed;  // a dead key and a letter
    composed.setCommitString(QString(QChar(0xE9)));
    QCoreApplication::sendEvent(grid, &composed);
    EXPECT_EQ(presses.back(), 0xE9);

    // keys the grid has no use for reach its window (a child window's Ctrl+W)
    struct Catcher : QObject {
        std::vector<int> keys;
        // Returning false only watches the events and lets them go on unchanged.
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::KeyPress) keys.push_back(static_cast<QKeyEvent*>(e)->key());
            return false;
        }
    } catcher;
    form.installEventFilter(&catcher);
    QTest::keyClick(grid, Qt::Key_W, Qt::ControlModifier);
    QTest::keyClick(grid, Qt::Key_F6, Qt::ControlModifier);
    QTest::keyClick(grid, 'b');
    // The 'b' is used by the grid and never reaches the form. The Ctrl combinations the grid
    // ignores pass up to it, with the Ctrl key itself arriving before each.
    EXPECT_EQ(catcher.keys, (std::vector<int>{Qt::Key_Control, Qt::Key_W, Qt::Key_Control, Qt::Key_F6}));
}

TEST_F(GridTest, MouseSelectsCellsAndWholeRowsOrColumns) {
    int clicks = 0, dbl = 0;
    QObject::connect(grid, &QxFlexGrid::Click, [&] { ++clicks; });
    QObject::connect(grid, &QxFlexGrid::DblClick, [&] { ++dbl; });
    ClickAt(*grid, CenterOfCell(*grid, 4, 3));
    EXPECT_EQ(grid->Row(), 4);
    EXPECT_EQ(grid->Col(), 3);
    EXPECT_EQ(grid->MouseRow(), 4);
    EXPECT_EQ(grid->MouseCol(), 3);
    ASSERT_FALSE(events.empty());
    // The first logged event leaves 1,1, the current cell the grid starts with even though row 1
    // became a header row.
    EXPECT_EQ(events.front(), "leave 1,1");
    // Shift-click extends the selection from 4,3 to 6,5 and keeps the current cell. Cell 5,4 lies
    // inside rows 4 to 6 and columns 3 to 5; row 3 lies outside.
    ClickAt(*grid, CenterOfCell(*grid, 6, 5), Qt::ShiftModifier);
    EXPECT_EQ(grid->Row(), 4);
    EXPECT_EQ(grid->RowSel(), 6);
    EXPECT_EQ(grid->ColSel(), 5);
    EXPECT_TRUE(grid->IsSelected(5, 4));
    EXPECT_FALSE(grid->IsSelected(3, 4));
    // MouseRow reports the header row clicked, but the selection spans all data rows, 2 to 7, of
    // column 2.
    ClickAt(*grid, CenterOfCell(*grid, 1, 2));  // header row: the whole column
    EXPECT_EQ(grid->MouseRow(), 1);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->RowSel(), 7);
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->ColSel(), 2);
    // Clicking the header column selects data columns 1 to 5 of row 5.
    ClickAt(*grid, CenterOfCell(*grid, 5, 0));  // header column: the whole row
    EXPECT_EQ(grid->Row(), 5);
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->ColSel(), 5);
    ClickAt(*grid, CenterOfCell(*grid, 3, 3), {}, true);
    EXPECT_EQ(dbl, 1);
    // At least four, since the double click may also raise Click.
    EXPECT_GE(clicks, 4);
    // Focus can only be checked when the form is the active window.
    EXPECT_TRUE(grid->hasFocus() || !form.isActiveWindow());
}

TEST_F(GridTest, TextsFormatsAndFillStyle) {
    grid->SetCurrentCell(2, 1);
    grid->SetText(QStringLiteral("a"));
    grid->SetTextMatrix(3, 2, QStringLiteral("d"));
    EXPECT_EQ(grid->TextMatrix(2, 1), QStringLiteral("a"));
    EXPECT_EQ(grid->Text(), QStringLiteral("a"));

    // defaults
    EXPECT_EQ(grid->CellBackColorAt(3, 3), grid->BackColor());
    EXPECT_EQ(grid->CellBackColorAt(0, 3), grid->BackColorFixed());
    EXPECT_EQ(grid->CellAlignment(), QxAlignGeneral);

    // single: only the current cell, even with a selection
    grid->SetRowSel(3);
    grid->SetColSel(2);
    // In single fill style, only the current cell 2,1 changes, although the selection reaches 3,2.
    grid->SetCellBackColor(QColor(255, 255, 192));
    grid->SetCellForeColor(QColor(192, 192, 192));
    EXPECT_EQ(grid->CellBackColor(), QColor(255, 255, 192));
    EXPECT_EQ(grid->CellForeColorAt(2, 1), QColor(192, 192, 192));
    EXPECT_EQ(grid->CellBackColorAt(3, 2), grid->BackColor());

    // repeat: every selected cell
    grid->SetFillStyle(QxFillRepeat);
    // In repeat style, colour, alignment, bold and text go to every cell of rows 2 to 3 and
    // columns 1 to 2, the area between the current cell and the selection end.
    grid->SetCellBackColor(QColor(128, 255, 255));
    grid->SetCellAlignment(QxAlignCenterCenter);
    grid->SetCellFontBold(true);
    grid->SetText(QStringLiteral("r"));
    grid->SetFillStyle(QxFillSingle);
    for (int32_t r = 2; r <= 3; ++r)
        for (int32_t c = 1; c <= 2; ++c) {
            EXPECT_EQ(grid->CellBackColorAt(r, c), QColor(128, 255, 255));
            EXPECT_EQ(grid->CellAlignmentAt(r, c), QxAlignCenterCenter);
            EXPECT_EQ(grid->TextMatrix(r, c), QStringLiteral("r"));
        }
    EXPECT_EQ(grid->CellBackColorAt(4, 1), grid->BackColor());
    EXPECT_TRUE(grid->CellFontBold());
    // An invalid QColor makes the cell fall back to the grid's BackColor.
    grid->SetCellBackColor(QColor());  // back to the default
    EXPECT_EQ(grid->CellBackColor(), grid->BackColor());

    QPixmap pic(8, 8);
    pic.fill(Qt::red);
    grid->SetCellPicture(pic);
    EXPECT_EQ(grid->CellPicture().size(), QSize(8, 8));
    grid->grab();  // paints every kind of cell without failing
    // Clear removes cell pictures as well as texts.
    grid->Clear();
    EXPECT_EQ(grid->TextMatrix(2, 1), QString());
    EXPECT_TRUE(grid->CellPicture().isNull());
}

TEST_F(GridTest, ClipOfASelectionAndPasteIntoIt) {
    grid->SetTextMatrix(2, 1, QStringLiteral("a"));
    grid->SetTextMatrix(2, 2, QStringLiteral("b"));
    grid->SetTextMatrix(3, 1, QStringLiteral("c"));
    grid->SetTextMatrix(3, 2, QStringLiteral("d"));
    grid->SetCurrentCell(3, 2);
    grid->SetRowSel(2);
    grid->SetColSel(1);
    // The selection is set from 3,2 back to 2,1, yet Clip lists cells from top left. Columns are
    // joined by tabs and rows by carriage returns.
    EXPECT_EQ(grid->Clip(), QStringLiteral("a\tb\rc\td"));
    grid->SetCurrentCell(5, 3);  // a single cell takes the text up to the first tab or line break
    grid->SetClip(QStringLiteral("a\tb\rc\td"));
    EXPECT_EQ(grid->TextMatrix(5, 3), QStringLiteral("a"));
    EXPECT_EQ(grid->TextMatrix(5, 4), QString());
    grid->SetRowSel(7);
    grid->SetColSel(5);
    grid->SetTextMatrix(7, 5, QStringLiteral("kept"));
    // The selection is now 5..7 by 3..5. The 4 falls beyond the last selected column and is
    // dropped, and \r\n counts as one line break, so 5 lands at 6,3. Cells the text does not
    // reach, like 7,5, keep their text.
    grid->SetClip(QStringLiteral("1\t2\t3\t4\r\n5\n"));
    EXPECT_EQ(grid->TextMatrix(5, 5), QStringLiteral("3"));
    EXPECT_EQ(grid->TextMatrix(6, 3), QStringLiteral("5"));
    EXPECT_EQ(grid->TextMatrix(6, 4), QString());
    EXPECT_EQ(grid->TextMatrix(7, 5), QStringLiteral("kept"));
}

TEST_F(GridTest, SizesInTwipsAndCellGeometry) {
    // Sizes are stored in twips; columnWidth and rowHeight give the pixels the view actually uses.
    grid->SetColWidth(2, 1500);
    grid->SetRowHeight(3, 600);
    EXPECT_EQ(grid->ColWidth(2), 1500);
    EXPECT_EQ(grid->RowHeight(3), 600);
    EXPECT_EQ(grid->columnWidth(2), TwipsToPixelsX(1500));
    EXPECT_EQ(grid->rowHeight(3), TwipsToPixelsY(600));
    // A negative width restores DefaultColWidth.
    grid->SetColWidth(2, -1);
    EXPECT_EQ(grid->ColWidth(2), QxFlexGrid::DefaultColWidth);
    grid->SetColWidth(2, 1500);

    grid->SetCurrentCell(3, 2);
    const QRect r = grid->CellRect();
    EXPECT_EQ(r.width(), TwipsToPixelsX(1500));
    EXPECT_EQ(r.height(), TwipsToPixelsY(600));
    // The Cell* values are converted back from the pixel rectangle, so they are whole multiples of
    // the twips per pixel.
    EXPECT_DOUBLE_EQ(grid->CellWidth(), PixelsToTwipsX(r.width()));
    EXPECT_DOUBLE_EQ(grid->CellLeft(), PixelsToTwipsX(r.left()));
    EXPECT_DOUBLE_EQ(grid->CellTop(), PixelsToTwipsY(r.top()));
    EXPECT_DOUBLE_EQ(grid->CellHeight(), PixelsToTwipsY(r.height()));
    EXPECT_DOUBLE_EQ(grid->Left(), PixelsToTwipsX(10));
    // the cell lies where the grid shows it
    QWidget* under = grid->childAt(r.center());
    ASSERT_NE(under, nullptr);
    EXPECT_EQ(under, grid->viewport());
    // in the container's coordinates: the grid's position plus the cell's
    EXPECT_EQ(grid->CellRect(&form).topLeft(), r.topLeft() + QPoint(10, 10));
    // a header cell is current: it is where the header rows are
    grid->SetCurrentCell(1, 0);
    // Row 1 sits just below header row 0, at the viewport's left edge.
    EXPECT_EQ(grid->CellRect().topLeft(), grid->viewport()->geometry().topLeft() + QPoint(0, grid->rowHeight(0)));
}

TEST(Twips, ConversionsAtOnePlace) {
    SetScreenDpiForTests(96.0, 120.0);
    // 1440 twips per inch: at 96 dpi that is 15 per pixel, and at 120 dpi 12.
    EXPECT_DOUBLE_EQ(TwipsPerPixelX(), 15.0);
    EXPECT_DOUBLE_EQ(TwipsPerPixelY(), 12.0);
    EXPECT_EQ(TwipsToPixelsX(1500), 100);
    EXPECT_EQ(TwipsToPixelsX(22.5), 2);   // 1.5 -> 2
    // 37.5 / 15 = 2.5 rounds to the even 2, while 22.5 / 15 = 1.5 rounds up to 2.
    EXPECT_EQ(TwipsToPixelsX(37.5), 2);   // 2.5 -> 2, halves to even
    EXPECT_EQ(TwipsToPixelsY(600), 50);
    EXPECT_DOUBLE_EQ(PixelsToTwipsX(64), 960.0);
    // 25.4 mm is one inch, 1440 twips; 720 twips is half of that.
    EXPECT_DOUBLE_EQ(MmToTwips(25.4), 1440.0);
    EXPECT_DOUBLE_EQ(TwipsToMm(720.0), 12.7);
    // After zeros are set, ScreenDpiX must still be positive, so zero is never used as a DPI.
    SetScreenDpiForTests(0.0, 0.0);
    EXPECT_GT(ScreenDpiX(), 0.0);
}

// A database-sized grid: 10,000 data rows and 36 columns, two header rows.
TEST(GridLarge, TenThousandRowsScrollWithHeadersInPlace) {
    GridTestHost host;
    QWidget form;
    form.resize(900, 600);
    QxFlexGrid grid(&form);
    grid.setGeometry(0, 0, 880, 580);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    grid.SetCols(36);
    // Two header rows plus 10,000 data rows. Data cell r,c holds r*c followed by ".25".
    grid.SetRows(10002);
    grid.SetFixedRows(2);
    for (int32_t c = 0; c < 36; ++c) {
        grid.SetTextMatrix(0, c, QStringLiteral("Name %1").arg(c));
        grid.SetTextMatrix(1, c, QStringLiteral("unit"));
    }
    for (int32_t r = 2; r < 10002; ++r) {
        grid.SetTextMatrix(r, 0, QString::number(r - 1));
        for (int32_t c = 1; c < 36; ++c) grid.SetTextMatrix(r, c, QStringLiteral("%1.25").arg(r * c));
    }
    // (How long filling and writing take is measured in bench/bench_grid.)
    grid.SetCurrentCell(9000, 20);
    grid.SetCellBackColor(QColor(128, 255, 255));
    grid.SetTextMatrix(9000, 20, QStringLiteral("x"));
    // Lets pending layout and painting run, so the later reads and clicks see the grid as drawn.
    QApplication::processEvents();
    EXPECT_EQ(grid.TextMatrix(9000, 20), QStringLiteral("x"));
    EXPECT_EQ(grid.CellBackColorAt(9000, 20), QColor(128, 255, 255));

    EXPECT_EQ(grid.TopRow(), 2);
    grid.SetTopRow(5000);
    EXPECT_EQ(grid.TopRow(), 5000);
    EXPECT_TRUE(grid.RowIsVisible(5000));
    // Row 4999 is hidden even though the header rows stay in place above row 5000.
    EXPECT_FALSE(grid.RowIsVisible(4999));
    EXPECT_FALSE(grid.RowIsVisible(9000));
    // the header rows and the header column stay where they were
    const QPoint firstHeader(grid.viewport()->x() + grid.columnWidth(0) + 5, grid.viewport()->y() + 3);
    // Just past column 0 at the viewport's top edge lies header row 0, whatever the scroll.
    ClickAt(grid, firstHeader);
    EXPECT_EQ(grid.MouseRow(), 0);
    const QPoint belowHeaders(grid.viewport()->x() + grid.columnWidth(0) + 5,
                              grid.viewport()->y() + grid.rowHeight(0) + grid.rowHeight(1) + 3);
    // Just below the two header rows lies TopRow, 5000. The click lands in column 1, the first
    // data column.
    ClickAt(grid, belowHeaders);
    EXPECT_EQ(grid.MouseRow(), 5000);
    EXPECT_EQ(grid.Row(), 5000);
    EXPECT_EQ(grid.Col(), 1);

    // reading the current cell's geometry brings it into view, right and down
    grid.SetCurrentCell(9000, 33);
    // Reading CellRect scrolls the grid right and down, so the rectangle falls inside the viewport
    // and LeftCol moves past the first data column.
    const QRect r = grid.CellRect();
    EXPECT_TRUE(grid.RowIsVisible(9000));
    EXPECT_TRUE(grid.ColIsVisible(33));
    EXPECT_GE(grid.LeftCol(), 2);
    EXPECT_TRUE(grid.viewport()->geometry().contains(r));
    ClickAt(grid, r.center());
    EXPECT_EQ(grid.MouseRow(), 9000);
    EXPECT_EQ(grid.MouseCol(), 33);
    const QPoint headerColumn(grid.viewport()->x() + 3, r.center().y());
    // The header column stays at the viewport's left edge while the data columns are scrolled.
    ClickAt(grid, headerColumn);
    EXPECT_EQ(grid.MouseCol(), 0);
    EXPECT_EQ(grid.MouseRow(), 9000);

    // the last rows are reachable
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    // Ctrl+End reaches the last row, 10001, and scrolls it into view.
    EXPECT_EQ(grid.Row(), 10001);
    EXPECT_TRUE(grid.RowIsVisible(10001));
    // The current row, 10001, is pulled back to the new last row, 2999. That row still holds
    // 2999*1 as "2999.25".
    grid.SetRows(3000);  // shrinking keeps the current cell inside
    EXPECT_EQ(grid.Row(), 2999);
    EXPECT_EQ(grid.TextMatrix(2999, 1), QStringLiteral("2999.25"));
}

}  // namespace
}  // namespace quendrix::test
