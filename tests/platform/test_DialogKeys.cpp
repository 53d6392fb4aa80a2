// The keys every grid dialog shares, on a small dialog of the program's own
// controls: the order in which Tab and Shift+Tab visit a grid's editable
// cells, and access keys (Alt+letter), which never type their letter.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <set>
#include <utility>
#include <vector>

#include "GridTestHost.h"
#include "QxFlexGrid.h"
#include "QxModalDialog.h"
#include "QxTextBox.h"
#include "modFlexGridMisc.h"

namespace quendrix::test {
namespace {

using Cells = std::vector<std::pair<int32_t, int32_t>>;

// A button, a grid of 2 header rows and columns and 3 x 3 data cells with its
// editor, and a button: the grid's cells marked read-only refuse editing.
class TabStopTest : public ::testing::Test {
protected:
    void SetUp() override {
        before = new QPushButton(QStringLiteral("Before"), &dlg);
        msg = new QxFlexGrid(&dlg);
        txt = new QxTextBox(&dlg);
        txt->hide();
        after = new QPushButton(QStringLiteral("After"), &dlg);
        before->setGeometry(0, 0, 80, 24);
        msg->setGeometry(0, 30, 500, 200);
        after->setGeometry(0, 240, 80, 24);
        msg->SetFixedRows(2);
        msg->SetFixedCols(2);
        msg->SetRows(5);
        msg->SetCols(5);
        CellEditorWiring w;
        w.Mode = [] { return int32_t{KeyValidSignedReal}; };
        w.MayEdit = [this](int32_t r, int32_t c) { return readOnly.count({r, c}) == 0; };
        WireCellEditor(*msg, *txt, w);
        dlg.resize(520, 280);
        dlg.show();
        QApplication::setActiveWindow(&dlg);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    }
    // Presses Tab (Shift+Tab) on whatever has the focus until the focus leaves
    // the grid and its editor; the cells made current on the way.
    Cells Walk(bool forward) {
        Cells seen;
        for (int i = 0; i < 20; ++i) {
            QWidget* f = QApplication::focusWidget();
            if (f != msg && f != txt) break;
            QTest::keyClick(f, forward ? Qt::Key_Tab : Qt::Key_Backtab, forward ? Qt::NoModifier : Qt::ShiftModifier);
            if (QApplication::focusWidget() == msg) seen.emplace_back(msg->Row(), msg->Col());
        }
        return seen;
    }

    GridTestHost host;
    QxModalDialog dlg;
    QPushButton* before = nullptr;
    QPushButton* after = nullptr;
    QxFlexGrid* msg = nullptr;
    QxTextBox* txt = nullptr;
    std::set<std::pair<int32_t, int32_t>> readOnly = {{2, 3}, {3, 2}, {3, 3}, {3, 4}, {4, 4}};
};

// Row by row over the editable cells only, from a header cell as from just
// before the grid's first cell; out of the grid at either end.
TEST_F(TabStopTest, TabAndShiftTabVisitTheEditableCellsRowByRow) {
    msg->SetCurrentCell(0, 0);  // a header cell, as the program may set it
    msg->setFocus();
    EXPECT_EQ(Walk(true), (Cells{{2, 2}, {2, 4}, {4, 2}, {4, 3}}));
    EXPECT_EQ(QApplication::focusWidget(), after);
    msg->setFocus();
    EXPECT_EQ(Walk(false), (Cells{{4, 2}, {2, 4}, {2, 2}}));
    EXPECT_EQ(QApplication::focusWidget(), before);

    // A current header column stands before its row's first cell.
    msg->SetCurrentCell(4, 1);
    msg->setFocus();
    EXPECT_EQ(Walk(true), (Cells{{4, 2}, {4, 3}}));
    msg->SetCurrentCell(4, 1);
    msg->setFocus();
    EXPECT_EQ(Walk(false), (Cells{{2, 4}, {2, 2}}));

    // The same with the editor open on every cell: each typed value stays in its cell.
    msg->SetCurrentCell(2, 2);
    msg->setFocus();
    for (const char* v : {"1", "2", "3", "4"}) {
        QTest::keyClick(msg, v[0]);
        QTest::keyClick(txt, Qt::Key_Tab);
    }
    EXPECT_EQ(QApplication::focusWidget(), after);
    EXPECT_FALSE(txt->Visible());
    Cells filled;
    for (int32_t r = 2; r < 5; ++r)
        for (int32_t c = 2; c < 5; ++c)
            if (!msg->TextMatrix(r, c).isEmpty()) filled.emplace_back(r, c);
    EXPECT_EQ(filled, (Cells{{2, 2}, {2, 4}, {4, 2}, {4, 3}}));
    EXPECT_EQ(msg->TextMatrix(4, 3), QStringLiteral("4"));

    // No editable cell at all: Tab leaves the grid at once.
    for (int32_t r = 2; r < 5; ++r)
        for (int32_t c = 2; c < 5; ++c) readOnly.insert({r, c});
    msg->SetCurrentCell(2, 2);
    msg->setFocus();
    EXPECT_EQ(Walk(true), Cells{});
    EXPECT_EQ(QApplication::focusWidget(), after);
}

// Alt+letter that no enabled control carries types nothing, whichever
// control has the focus: a cell editor or filtered box, a plain text box, a
// multi-line box, a list, the grid.
TEST(DialogAccessKeys, NeverTypeIntoAControl) {
    GridTestHost host;
    QxModalDialog dlg;
    auto* set = new QPushButton(QStringLiteral("&Set"), &dlg);
    set->setEnabled(false);
    auto* box = new QxTextBox(&dlg);
    auto* plain = new QLineEdit(&dlg);
    auto* notes = new QPlainTextEdit(&dlg);
    auto* list = new QComboBox(&dlg);
    list->addItems({QStringLiteral("one"), QStringLiteral("six"), QStringLiteral("late")});
    auto* msg = new QxFlexGrid(&dlg);
    auto* txt = new QxTextBox(&dlg);
    txt->hide();
    CellEditorWiring w;
    w.Mode = [] { return int32_t{KeyValidText}; };
    WireCellEditor(*msg, *txt, w);
    int y = 0;
    for (QWidget* c : std::initializer_list<QWidget*>{set, box, plain, notes, list, msg}) {
        c->setGeometry(0, y, 200, c == msg || c == notes ? 80 : 24);
        y += c->height() + 4;
    }
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    msg->SetTextMatrix(1, 1, QStringLiteral("cell"));
    for (QLineEdit* e : {static_cast<QLineEdit*>(box), plain}) e->setText(QStringLiteral("12"));
    notes->setPlainText(QStringLiteral("12"));
    // The editor open in its cell, as after a key typed on the grid.
    msg->setFocus();
    QTest::keyClick(msg, 'x');
    ASSERT_TRUE(txt->Visible());

    for (QWidget* c : std::initializer_list<QWidget*>{box, plain, notes, list, msg, txt}) {
        SCOPED_TRACE(c->metaObject()->className());
        c->setFocus();
        for (Qt::Key key : {Qt::Key_S, Qt::Key_L})
            for (Qt::KeyboardModifiers mods :
                 {Qt::KeyboardModifiers(Qt::AltModifier), Qt::AltModifier | Qt::ShiftModifier})
                QTest::keyClick(c, key, mods);
        EXPECT_EQ(QApplication::focusWidget(), c);
    }
    EXPECT_EQ(box->text(), QStringLiteral("12"));
    EXPECT_EQ(plain->text(), QStringLiteral("12"));
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("12"));
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_EQ(txt->text(), QStringLiteral("x"));
    EXPECT_EQ(msg->TextMatrix(1, 1), QStringLiteral("cell"));
    EXPECT_FALSE(dlg.IsUnloaded());
    // The same letters without Alt are typed as ever.
    box->setFocus();
    box->setCursorPosition(2);
    QTest::keyClick(box, Qt::Key_S);
    EXPECT_EQ(box->text(), QStringLiteral("12s"));
}

// An access key that several enabled controls carry moves the focus to the
// next of them after the focus, in tab order (a label's to its field), and
// presses no button; a disabled carrier is passed over; one that a single
// control carries presses that button.
TEST(DialogAccessKeys, SharedOnesMoveTheFocusInTabOrder) {
    GridTestHost host;
    QxModalDialog dlg;
    auto* go = new QPushButton(QStringLiteral("&Go"), &dlg);
    auto* label = new QLabel(QStringLiteral("&Gap:"), &dlg);
    auto* gap = new QxTextBox(&dlg);
    label->setBuddy(gap);
    auto* other = new QPushButton(QStringLiteral("&Other"), &dlg);
    auto* gear = new QPushButton(QStringLiteral("&Gear"), &dlg);
    auto* grow = new QPushButton(QStringLiteral("G&row"), &dlg);
    auto* gone = new QPushButton(QStringLiteral("Gon&g"), &dlg);
    int y = 0;
    for (QWidget* c : std::initializer_list<QWidget*>{go, label, gap, other, gear, grow, gone}) {
        c->setGeometry(0, y, 120, 24);
        y += 28;
    }
    int presses = 0;
    for (QPushButton* b : {go, other, gear, grow, gone}) QObject::connect(b, &QPushButton::clicked, [&] { ++presses; });
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    gear->setEnabled(false);

    const std::pair<QWidget*, QWidget*> moves[] = {{go, gap}, {gap, gone}, {gone, go}, {other, gone}, {grow, gone}};
    for (const auto& [from, to] : moves) {
        from->setFocus();
        QTest::keyClick(from, Qt::Key_G, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), to) << from->metaObject()->className();
        for (QPushButton* b : {go, gone})
            EXPECT_FALSE(b->isDown()) << "a button's access key starts its click by pressing it down";
    }
    EXPECT_EQ(presses, 0);
    go->setFocus();
    QTest::keyClick(go, Qt::Key_O, Qt::AltModifier);
    QTRY_COMPARE(presses, 1);
}

}  // namespace
}  // namespace quendrix::test
