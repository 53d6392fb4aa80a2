// The grid cell editor: the key filter, opening, committing and cancelling
// the editor through real key events, and the column-width arithmetic.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "GridTestHost.h"
#include "QxError.h"
#include "QxFlexGrid.h"
#include "QxKeyCodes.h"
#include "QxTextBox.h"
#include "Twips.h"
#include "frmInvis.h"
#include "modFlexGridMisc.h"

namespace quendrix::test {
namespace {

// ---------------------------------------------------------------------------
// KeyPressValidation: every mode under both separators.  In the table 'S'
// stands for the separator in use and 'O' for the other one.

struct FilterCase {
    // The KeyValid mode passed as the third argument of KeyPressValidation; the table covers 0, 1,
    // 2, 3, 5 and 4, and then 9 and -1, which the last rows expect to act like 4.
    int32_t mode;
    const char* text;  // box text before the key ('S' = separator)
    int caret;         // -1: the whole text selected
    char key;          // '\b' Backspace, '\r' Enter, '\x1b' Escape
    char expected;     // character let through, 0 = dropped
    // Whether exactly one beep is expected for this key; the test resets the host's count before
    // each row, so no row's beep carries over to the next.
    bool beep;
};

// Each row runs twice, once with '.' and once with ',' as the host's separator, and 'S' and 'O' in
// text, key and expected are replaced first. Under the comma run, {1, "1S5", 3, 'S', 0, true}
// becomes text "1,5", caret 3 and key ',', which is dropped with a beep because the text already
// holds a separator.
const FilterCase kFilterCases[] = {
    // mode 0: everything but Enter and Escape
    {0, "", 0, '\b', '\b', false}, {0, "", 0, '\r', 0, false}, {0, "", 0, '\x1b', 0, false},
    {0, "", 0, '-', '-', false},   {0, "1", 1, '-', '-', false}, {0, "", 0, '7', '7', false},
    {0, "", 0, 'S', 'S', false},   {0, "1S", 2, 'S', 'S', false}, {0, "", 0, 'O', 'O', false},
    {0, "", 0, 'a', 'a', false},   {0, "", 0, ' ', ' ', false},
    // mode 1: signed real
    {1, "", 0, '\b', '\b', false}, {1, "", 0, '\r', 0, false}, {1, "", 0, '\x1b', 0, false},
    {1, "", 0, '-', '-', false},   {1, "1", 1, '-', 0, true},   {1, "", 0, '7', '7', false},
    {1, "", 0, 'S', 'S', false},   {1, "1S5", 3, 'S', 0, true}, {1, "", 0, 'O', 0, true},
    {1, "", 0, 'a', 0, true},      {1, "", 0, ' ', 0, true},
    {1, "-1S5", 2, 'S', 0, true},     // a separator is there already
    {1, "-1S5", -1, 'S', 0, true},    // ... also when it is selected and would be replaced
    {1, "-1S5", 0, '-', '-', false},  // the minus is judged by the caret alone
    {1, "-1S5", -1, '-', '-', false},
    // mode 2: unsigned real
    {2, "", 0, '\b', '\b', false}, {2, "", 0, '\r', 0, false}, {2, "", 0, '\x1b', 0, false},
    {2, "", 0, '-', 0, true},      {2, "", 0, '7', '7', false}, {2, "", 0, 'S', 'S', false},
    {2, "1S", 2, 'S', 0, true},    {2, "", 0, 'O', 0, true},    {2, "", 0, 'a', 0, true},
    // mode 3: unsigned whole number
    {3, "", 0, '\b', '\b', false}, {3, "", 0, '\r', 0, false}, {3, "", 0, '\x1b', 0, false},
    {3, "", 0, '-', 0, true},      {3, "", 0, '7', '7', false}, {3, "", 0, 'S', 0, true},
    {3, "", 0, 'O', 0, true},      {3, "", 0, 'a', 0, true},
    // mode 5: Y or N, stored as upper case
    {5, "", 0, '\b', '\b', false}, {5, "", 0, '\r', 0, false}, {5, "", 0, '\x1b', 0, false},
    {5, "", 0, '-', 0, true},      {5, "", 0, '7', 0, true},    {5, "", 0, 'S', 0, true},
    {5, "", 0, 'y', 'Y', false},   {5, "", 0, 'Y', 'Y', false}, {5, "", 0, 'n', 'N', false},
    {5, "", 0, 'N', 'N', false},   {5, "", 0, 'x', 0, true},
    // mode 4 and any unknown mode: nothing, never a beep
    {4, "", 0, '\b', 0, false},    {4, "", 0, '7', 0, false},   {4, "", 0, 'a', 0, false},
    {4, "", 0, '\r', 0, false},    {9, "", 0, '7', 0, false},   {-1, "", 0, 'S', 0, false},
};

// The parameter is the decimal separator the host reports, '.' or ','.
class KeyFilterTest : public ::testing::TestWithParam<char> {};

TEST_P(KeyFilterTest, EveryModeAndKey) {
    GridTestHost host;
    host.DecimalChar = GetParam();
    // The separator not in use, which the 'O' rows expect every numeric mode to refuse.
    const char other = GetParam() == '.' ? ',' : '.';
    // Maps the table's placeholder letters to characters and leaves every other character as it
    // is; no key in the table is a real letter S or O.
    auto subst = [&](char c) { return c == 'S' ? GetParam() : c == 'O' ? other : c; };
    QLineEdit box;
    for (const FilterCase& fc : kFilterCases) {
        // Only the placeholder S is replaced here; the texts are "", "1", "1S", "1S5" and "-1S5",
        // so no real letter is lost.
        QString text = QString::fromLatin1(fc.text);
        text.replace(QLatin1Char('S'), QLatin1Char(GetParam()));
        box.setText(text);
        // Caret -1 selects the whole text, which the mode 1 rows use to show that a selected
        // separator still counts as present; otherwise only the caret is placed.
        if (fc.caret < 0)
            box.selectAll();
        else
            SetSelStartOf(box, fc.caret);
        host.Beeps = 0;
        // The result is the key to let through, possibly changed ('y' becomes 'Y' in mode 5), or 0
        // when the key is dropped.
        const int16_t got = KeyPressValidation(static_cast<int16_t>(subst(fc.key)), box, fc.mode);
        const int16_t want = fc.expected ? static_cast<int16_t>(subst(fc.expected)) : 0;
        // The trace prints the row as written, with 'S' unreplaced, and the key as its number, so
        // a failure names its row under either separator.
        SCOPED_TRACE(::testing::Message() << "mode " << fc.mode << " text '" << fc.text << "' caret "
                                          << fc.caret << " key " << int(subst(fc.key)));
        EXPECT_EQ(got, want);
        EXPECT_EQ(host.Beeps, fc.beep ? 1 : 0);
    }
    // With a usable separator no row, in any mode, may raise a program message or an
    // unanticipated-error report.
    EXPECT_TRUE(host.Messages.empty());
    EXPECT_TRUE(host.Errors.empty());
}

// The generator names the two instances Point and Comma, since test names may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Separators, KeyFilterTest, ::testing::Values('.', ','),
                         [](const auto& info) { return info.param == '.' ? std::string("Point") : std::string("Comma"); });

// ';' is neither '.' nor ',', so the host's SystemParseNumber refuses every text and the separator
// is unusable.
TEST(KeyFilter, UnusableSeparatorDropsEveryKeyWithMessage1000) {
    GridTestHost host;
    host.DecimalChar = ';';
    QLineEdit box;
    // Even in text mode, which needs no separator, the key is dropped.
    EXPECT_EQ(KeyPressValidation('7', box, KeyValidText), 0);
    EXPECT_EQ(KeyPressValidation('7', box, KeyValidSignedReal), 0);
    // One message 1000 for each of the two calls, and no beep.
    EXPECT_EQ(host.Messages, (std::vector<int32_t>{1000, 1000}));
    EXPECT_EQ(host.Beeps, 0);
}

TEST(KeyFilter, ClipboardKeysRunTheCommandsAndAreDropped) {
    GridTestHost host;
    // Static so that the lambdas below can use it without capturing anything.
    static std::string ran;
    ran.clear();
    // The three commands are given in the order X, C, V; the calls below use the character codes
    // 3, 22 and 24, which the key code test gives Ctrl+C, Ctrl+V and Ctrl+X, so the expected order
    // of runs is "CVX".
    SetClipboardCommands({[] { ran += "X"; }, [] { ran += "C"; }, [] { ran += "V"; }});
    QLineEdit box;
    EXPECT_EQ(KeyPressValidation(3, box, KeyValidSignedReal), 0);
    EXPECT_EQ(KeyPressValidation(22, box, KeyValidUnsignedInt), 0);
    EXPECT_EQ(KeyPressValidation(24, box, KeyValidText), 0);
    EXPECT_EQ(ran, "CVX");
    // Puts an empty list back so that later tests in the same process do not run these lambdas.
    SetClipboardCommands({});
}

// Real key events through a filtered text box.
TEST(KeyFilter, TypedIntoAFilteredTextBox) {
    GridTestHost host;
    // The whole check repeats for each separator on the same host, so the beep count below adds up
    // over both runs.
    for (char sep : {'.', ','}) {
        host.DecimalChar = sep;
        QxTextBox box;
        // Captured by reference, so changing it below changes how later keys are judged.
        int32_t mode = KeyValidSignedReal;
        QObject::connect(&box, &QxTextBox::KeyPress,
                         [&](int16_t& k) { k = KeyPressValidation(k, box, mode); });
        const QString sepText = QString(QLatin1Char(sep));
        // Traced: '-' at caret 0 passes, '1' passes, 'x' beeps, the first separator and '5' pass,
        // the second separator beeps, and the last '-' beeps because the caret is no longer at 0.
        QTest::keyClicks(&box, QStringLiteral("-1x") + sepText + QStringLiteral("5") + sepText + QStringLiteral("-"));
        EXPECT_EQ(box.text(), QStringLiteral("-1") + sepText + QStringLiteral("5"));
        QTest::keyClick(&box, Qt::Key_Backspace);
        EXPECT_EQ(box.text(), QStringLiteral("-1") + sepText);
        box.clear();
        mode = KeyValidYesNo;
        QTest::keyClicks(&box, QStringLiteral("ay"));
        // The 'a' is refused with a beep and the 'y' comes out as the filter's 'Y', so the box
        // holds the returned character, not the typed one.
        EXPECT_EQ(box.text(), QStringLiteral("Y"));
    }
    // Four refused keys per separator, three in the number and 'a' in yes/no mode, over two
    // separators: 8.
    EXPECT_EQ(host.Beeps, 2 * 4);  // x, second separator, late minus; then a
}

// ---------------------------------------------------------------------------
// The editor on a real grid, wired as every dialog wires it.  Columns 1 to 6
// use the modes 0, 1, 2, 3, 5 and 4; rows 1 to 3 are data rows.

class EditorTest : public ::testing::Test {
protected:
    // The form holds a grid of 7 columns and 4 rows and a hidden editor box; every cell of rows 1
    // to 3 and columns 1 to 6 starts as "12.5", while row 0 and column 0 stay empty.
    void SetUp() override {
        form.resize(900, 300);
        msg = new QxFlexGrid(&form);
        msg->setGeometry(12, 20, 860, 220);
        txt = new QxTextBox(&form);
        txt->hide();
        msg->SetCols(7);
        msg->SetRows(4);
        for (int32_t r = 1; r < 4; ++r)
            for (int32_t c = 1; c < 7; ++c) msg->SetTextMatrix(r, c, QStringLiteral("12.5"));
        CellEditorWiring wiring;
        // The mode is read again on each key from the grid's current column, so moving the cell
        // changes how keys are judged.
        wiring.Mode = [this] { return Mode(); };
        // DeleteEmptiesTheCell below depends on this: Delete empties the cell rather than editing
        // the editor's text.
        wiring.KeyDownDeletes = true;
        WireCellEditor(*msg, *txt, wiring);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        form.activateWindow();
        (void)QTest::qWaitForWindowActive(&form);
        msg->setFocus();
    }
    // Column 0 and column 6 use mode 4, in which no key is typed; Col() must stay between 0 and 6,
    // the grid's 7 columns, for the lookup to hold.
    int32_t Mode() const {
        static const int32_t modes[] = {4, 0, 1, 2, 3, 5, 4};
        return modes[msg->Col()];
    }
    // Moves the current cell and gives the grid the focus, so the next key reaches the grid and
    // not the editor.
    void At(int32_t r, int32_t c) {
        msg->SetCurrentCell(r, c);
        msg->setFocus();
    }

    GridTestHost host;
    QWidget form;
    QxFlexGrid* msg = nullptr;
    QxTextBox* txt = nullptr;
};

// The editor stands as the cell's text stands: a number right-aligned over a
// right-aligned cell, a text left-aligned; a text longer than the cell widens
// the editor, so its beginning stays in sight ("Temperature", not "emperature").
TEST_F(EditorTest, AlignedAsTheCellAndWideEnoughForItsText) {
    At(1, 2);
    // Return opens the editor without a character, holding the cell's text "12.5"; column 2 is
    // signed real, so the editor is right-aligned.
    QTest::keyClick(msg, Qt::Key_Return);  // opens with the cell's number
    ASSERT_TRUE(txt->Visible());
    EXPECT_TRUE(txt->alignment() & Qt::AlignRight);
    // The editor covers exactly the cell's rectangle taken in the form's coordinates.
    EXPECT_EQ(txt->geometry(), msg->CellRect(&form));
    QTest::keyClick(txt, Qt::Key_Escape);

    At(1, 1);
    const QRect cell = msg->CellRect(&form);
    // Column 1 is text mode, so the first key opens the editor with 'T' and the rest is typed into
    // the editor.
    QTest::keyClick(msg, 'T');
    QTest::keyClicks(txt, QStringLiteral("emperature is high"));
    ASSERT_EQ(txt->text(), QStringLiteral("Temperature is high"));
    EXPECT_TRUE(txt->alignment() & Qt::AlignLeft);
    EXPECT_EQ(txt->geometry().topLeft(), cell.topLeft());
    EXPECT_GT(txt->width(), cell.width());
    // The first character is the one at the box's left edge.
    EXPECT_EQ(txt->cursorPositionAt(QPoint(4, txt->height() / 2)), 0);
    // Return writes the editor's full text back into the cell it was opened on.
    QTest::keyClick(txt, Qt::Key_Return);
    EXPECT_EQ(msg->TextMatrix(1, 1), QStringLiteral("Temperature is high"));
}

// One key typed on the grid with the editor closed: old is the cell's text set beforehand, text
// and caret are what the editor must show, and beep is whether the key was refused.
struct OpenCase {
    int32_t col;
    const char* old;
    char key;  // ' ' space, '\r' Enter, '\b' Backspace
    const char* text;
    int caret;
    bool beep;
};

TEST_F(EditorTest, OpeningByKeyInEveryRowAndMode) {
    // A refused key in a numeric column opens an empty editor with a beep (',' while '.' is the
    // separator), while a refused key in the yes/no column 5 keeps the old "N"; Space, Enter and
    // Backspace open with the old text and the caret at its end, 4 for "12.5".
    const OpenCase cases[] = {
        {2, "12.5", '7', "7", 1, false},   {2, "12.5", '-', "-", 1, false},  {2, "12.5", '.', ".", 1, false},
        {2, "12.5", 'a', "", 0, true},     {2, "12.5", ',', "", 0, true},    {3, "12.5", '-', "", 0, true},
        {3, "12.5", '4', "4", 1, false},   {4, "12.5", '.', "", 0, true},    {4, "12.5", '9', "9", 1, false},
        {1, "Name", 'x', "x", 1, false},   {5, "N", 'y', "Y", 1, false},     {5, "N", 'Y', "Y", 1, false},
        {5, "Y", 'n', "N", 1, false},      {5, "N", 'x', "N", 1, true},      {6, "12.5", '7', "12.5", 1, false},
        {2, "12.5", ' ', "12.5", 4, false}, {2, "12.5", '\r', "12.5", 4, false}, {2, "12.5", '\b', "12.5", 4, false},
    };
    for (int32_t row : {1, 3}) {  // a middle row and the last row behave alike
        for (const OpenCase& oc : cases) {
            SCOPED_TRACE(::testing::Message() << "row " << row << " col " << oc.col << " key " << int(oc.key));
            // Each case starts with the editor closed, so the key goes to the grid's opening path
            // and not to a visible editor.
            txt->hide();
            At(row, oc.col);
            // SetText writes the current cell, the one At just chose.
            msg->SetText(QString::fromLatin1(oc.old));
            host.Beeps = 0;
            if (oc.key == '\r')
                QTest::keyClick(msg, Qt::Key_Return);
            else if (oc.key == '\b')
                QTest::keyClick(msg, Qt::Key_Backspace);
            else
                QTest::keyClick(msg, oc.key);
            EXPECT_TRUE(txt->Visible());
            EXPECT_EQ(txt->text(), QString::fromLatin1(oc.text));
            EXPECT_EQ(txt->SelStart(), oc.caret);
            EXPECT_EQ(host.Beeps, oc.beep ? 1 : 0);
            // Opening alone never writes the cell; only committing, moving or leaving does.
            EXPECT_EQ(msg->Text(), QString::fromLatin1(oc.old));  // the cell is untouched so far
            EXPECT_EQ(txt->geometry(), msg->CellRect(&form));
        }
    }
}

// Row 3 is the last data row, so the second key must go after the first in the same editor and
// Enter cannot move down.
TEST_F(EditorTest, TypingOnTheLastRowKeepsTheOrderOfTheKeys) {
    At(3, 2);
    QTest::keyClick(msg, '1');
    ASSERT_TRUE(txt->Visible());
    QTest::keyClick(txt, '2');
    EXPECT_EQ(txt->text(), QStringLiteral("12"));
    QTest::keyClick(txt, Qt::Key_Return);  // Enter on the last row: written back in place
    EXPECT_FALSE(txt->Visible());
    EXPECT_EQ(msg->TextMatrix(3, 2), QStringLiteral("12"));
    // With no row below, Enter commits in place and the current cell stays at (3, 2).
    EXPECT_EQ(msg->Row(), 3);
    EXPECT_EQ(msg->Col(), 2);
}

TEST_F(EditorTest, DigitOnANumericCellThenEnterOnLastRow) {
    At(3, 2);
    QTest::keyClick(msg, '7');
    EXPECT_EQ(txt->text(), QStringLiteral("7"));
    EXPECT_EQ(txt->SelStart(), 1);
    QTest::keyClick(txt, Qt::Key_Return);
    EXPECT_EQ(msg->TextMatrix(3, 2), QStringLiteral("7"));
    EXPECT_FALSE(txt->Visible());
    EXPECT_EQ(msg->Row(), 3);
}

// Column 3 is unsigned real, so 'q' is refused with one beep but still opens an empty editor.
TEST_F(EditorTest, RefusedLetterOpensEmptyAndLeavingWritesEmpty) {
    At(1, 3);
    QTest::keyClick(msg, 'q');
    EXPECT_EQ(host.Beeps, 1);
    EXPECT_TRUE(txt->Visible());
    EXPECT_EQ(txt->text(), QString());
    // Moving the row from code triggers the leave-cell handler, which writes the editor's empty
    // text into (1, 3) and closes the editor.
    msg->SetRow(2);  // the program moves the cell: leave-cell writes the editor back
    EXPECT_EQ(msg->TextMatrix(1, 3), QString());
    EXPECT_FALSE(txt->Visible());
}

// Keys in the editor that move the current cell: the leave-cell handler writes
// the text into the cell being left; at an edge the editor commits in place.
struct MoveCase {
    // The cell the editor is opened on, the key pressed in the editor, and the cell expected to be
    // current afterwards.
    int32_t row, col;
    Qt::Key key;
    int32_t toRow, toCol;
};

TEST_F(EditorTest, ArrowsAndEnterMoveOrCommitAtTheEdge) {
    // Return and Down move one row down, Up one row up, Left and Right one column; at row 1 or 3
    // or column 1 or 6 the key commits in place. The editor's text always lands in the starting
    // cell.
    const MoveCase cases[] = {
        {1, 2, Qt::Key_Return, 2, 2}, {3, 2, Qt::Key_Return, 3, 2}, {1, 2, Qt::Key_Down, 2, 2},
        {3, 2, Qt::Key_Down, 3, 2},   {2, 2, Qt::Key_Up, 1, 2},     {1, 2, Qt::Key_Up, 1, 2},
        {2, 2, Qt::Key_Left, 2, 1},   {2, 1, Qt::Key_Left, 2, 1},   {2, 5, Qt::Key_Right, 2, 6},
        {2, 6, Qt::Key_Right, 2, 6},
    };
    for (const MoveCase& mc : cases) {
        SCOPED_TRACE(::testing::Message() << "from " << mc.row << "," << mc.col << " key " << mc.key);
        txt->hide();
        At(mc.row, mc.col);
        msg->SetText(QStringLiteral("old"));
        // A stale "8" in the hidden editor shows that the double-click opens with the cell's "old"
        // and not with what the box held.
        txt->setText(QStringLiteral("8"));
        // Called directly, as a double-click handler, without a mouse event.
        FlexGridDblClick(*msg, *txt);  // opens with the cell's text, caret at the end
        EXPECT_EQ(txt->text(), QStringLiteral("old"));
        EXPECT_EQ(txt->SelStart(), 3);
        // The edit to be committed by the key under test.
        txt->setText(QStringLiteral("8"));
        QTest::keyClick(txt, mc.key);
        EXPECT_FALSE(txt->Visible());
        EXPECT_EQ(msg->TextMatrix(mc.row, mc.col), QStringLiteral("8"));
        EXPECT_EQ(msg->Row(), mc.toRow);
        EXPECT_EQ(msg->Col(), mc.toCol);
        // No move lands on row 0 or column 0.
        EXPECT_GE(msg->Row(), msg->FixedRows());
        EXPECT_GE(msg->Col(), msg->FixedCols());
    }
}

// Ctrl+Break and Esc end the edit without writing it back; the key goes no
// further (Ctrl+Break's character code is Ctrl+C's, and copies nothing).
TEST_F(EditorTest, CancelHidesWithoutWritingBack) {
    // Static so that the captureless lambdas can count; any clipboard command run during
    // cancelling would raise it.
    static int clipboardCommands = 0;
    clipboardCommands = 0;
    SetClipboardCommands({[] { ++clipboardCommands; }, [] { ++clipboardCommands; }, [] { ++clipboardCommands; }});
    int escapes = 0;  // Esc keys that reached the form
    // A key event the editor ignores passes on to its parent widgets, so an Esc seen on the form
    // would show the editor let the key go; the filter only counts and never stops an event.
    struct EscCounter : QObject {
        int& n;
        explicit EscCounter(int& count) : n(count) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) ++n;
            return false;
        }
    } counter(escapes);
    form.installEventFilter(&counter);
    // Ctrl+Pause yields character code 3 in the key code test below, the same code as Ctrl+C, yet
    // it must cancel the edit and copy nothing.
    for (const auto& [key, mods] : {std::pair{Qt::Key_Pause, Qt::KeyboardModifiers(Qt::ControlModifier)},
                                    std::pair{Qt::Key_Escape, Qt::KeyboardModifiers()}}) {
        SCOPED_TRACE(key);
        At(2, 2);
        QTest::keyClick(msg, '9');
        ASSERT_TRUE(txt->Visible());
        // After each cancel the focus returns to the grid and the cell keeps "12.5".
        QTest::keyClick(txt, key, mods);
        EXPECT_FALSE(txt->Visible());
        EXPECT_EQ(msg->TextMatrix(2, 2), QStringLiteral("12.5"));
        EXPECT_EQ(msg->Row(), 2);
        EXPECT_EQ(QApplication::focusWidget(), msg);
    }
    EXPECT_EQ(clipboardCommands, 0);
    EXPECT_EQ(escapes, 0);
    form.removeEventFilter(&counter);
    SetClipboardCommands({});
    // code 3 given directly
    QTest::keyClick(msg, '4');
    int16_t cancel = QxKeyCancel;
    // EditKeyCode takes the key by reference; the last argument is the shift state, here none.
    EditKeyCode(*msg, *txt, cancel, 0);
    EXPECT_FALSE(txt->Visible());
    EXPECT_EQ(msg->TextMatrix(2, 2), QStringLiteral("12.5"));
}

TEST_F(EditorTest, DeleteEmptiesTheCell) {
    At(2, 2);
    // Space opens the editor with the cell's text and the caret at its end.
    QTest::keyClick(msg, Qt::Key_Space);
    ASSERT_EQ(txt->text(), QStringLiteral("12.5"));
    // With KeyDownDeletes set, Delete empties the cell and closes the editor rather than deleting
    // a character, so the caret position does not matter.
    QTest::keyClick(txt, Qt::Key_Delete);  // even with the caret at the end
    EXPECT_FALSE(txt->Visible());
    EXPECT_EQ(msg->TextMatrix(2, 2), QString());
    // Delete on the grid itself empties the current cell only
    At(1, 2);
    // The selection spans columns 2 to 4, but Delete on the grid empties only the current cell (1,
    // 2).
    msg->SetColSel(4);
    QTest::keyClick(msg, Qt::Key_Delete);
    EXPECT_EQ(msg->TextMatrix(1, 2), QString());
    EXPECT_EQ(msg->TextMatrix(1, 3), QStringLiteral("12.5"));
    EXPECT_FALSE(txt->Visible());
}

TEST_F(EditorTest, AKeyOnTheGridWritesAVisibleEditorBackFirst) {
    At(2, 2);
    QTest::keyClick(msg, '3');
    QTest::keyClick(txt, '4');
    ASSERT_EQ(txt->text(), QStringLiteral("34"));
    // The editor stays visible while the grid has the focus, as after a click on the current cell.
    msg->setFocus();  // the user clicks the grid's current cell, the editor stays up
    // The key first writes "34" back into (2, 2), then reopens the editor with '5'; without that
    // order the typed "34" would be lost.
    QTest::keyClick(msg, '5');
    EXPECT_EQ(msg->TextMatrix(2, 2), QStringLiteral("34"));  // not lost
    EXPECT_TRUE(txt->Visible());
    EXPECT_EQ(txt->text(), QStringLiteral("5"));
    int16_t cancel = QxKeyCancel;
    EditKeyCode(*msg, *txt, cancel, 0);
    // Cancelling the second edit leaves the "34" already written back.
    EXPECT_EQ(msg->TextMatrix(2, 2), QStringLiteral("34"));
}

TEST_F(EditorTest, ClipboardKeysOnTheGridOpenNoEditor) {
    static int copies = 0;
    copies = 0;
    // Only the copy slot, the second of three, gets a command.
    SetClipboardCommands({nullptr, [] { ++copies; }, nullptr});
    At(2, 2);
    // Ctrl+C on the grid runs copy once and opens no editor, though the editor is already
    // positioned over the cell.
    QTest::keyClick(msg, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(copies, 1);
    EXPECT_FALSE(txt->Visible());
    EXPECT_EQ(txt->geometry(), msg->CellRect(&form));  // placed over the cell, hidden
    SetClipboardCommands({});
}

TEST_F(EditorTest, UnusableSeparatorMakesKeysDoNothing) {
    // '?' is neither '.' nor ',', so the host cannot parse any number.
    host.DecimalChar = '?';
    At(2, 2);
    QTest::keyClick(msg, '7');
    EXPECT_FALSE(txt->Visible());
    // The key does nothing but raise message 1000 once; no editor opens and the cell keeps "12.5".
    EXPECT_EQ(host.Messages, std::vector<int32_t>{1000});
    EXPECT_EQ(msg->TextMatrix(2, 2), QStringLiteral("12.5"));
}

TEST_F(EditorTest, CommaSeparator) {
    host.DecimalChar = ',';
    At(2, 2);
    // Column 2 is signed real; with ',' as the separator the comma opens the editor with ",".
    QTest::keyClick(msg, ',');
    EXPECT_EQ(txt->text(), QStringLiteral(","));
    // '5' passes, '.' is refused as the other separator and the second ',' is refused as a second
    // separator: two beeps, ",5" left.
    QTest::keyClicks(txt, QStringLiteral("5.,"));
    EXPECT_EQ(txt->text(), QStringLiteral(",5"));
    EXPECT_EQ(host.Beeps, 2);
    txt->hide();
    At(2, 3);
    // Column 3 is unsigned real; the point is the other separator there too, so the editor opens
    // empty and the beep count reaches 3.
    QTest::keyClick(msg, '.');
    EXPECT_EQ(txt->text(), QString());
    EXPECT_EQ(host.Beeps, 3);
}

TEST_F(EditorTest, EditorsOfOtherRowsFollowTheScrolledCell) {
    // Enough rows that row 1500 lies outside the first view.
    msg->SetRows(2000);
    At(1500, 2);
    QTest::keyClick(msg, '6');
    ASSERT_TRUE(txt->Visible());
    // Setting the current cell scrolled the grid so the row is visible, and the editor follows the
    // cell's rectangle after scrolling.
    EXPECT_TRUE(msg->RowIsVisible(1500));
    EXPECT_EQ(txt->geometry(), msg->CellRect(&form));
    // Up commits "6" in row 1500 and moves the current cell to 1499.
    QTest::keyClick(txt, Qt::Key_Up);
    EXPECT_EQ(msg->TextMatrix(1500, 2), QStringLiteral("6"));
    EXPECT_EQ(msg->Row(), 1499);
}

// In a dialog with a default button Enter still opens and moves the editor:
// the grid and the editor keep it, and the dialog stays open.
TEST(EditorInDialog, EnterStaysWithTheGridAndTheEditor) {
    GridTestHost host;
    QDialog dlg;
    auto* msg = new QxFlexGrid(&dlg);
    msg->SetRows(3);
    auto* txt = new QxTextBox(&dlg);
    txt->hide();
    auto* ok = new QPushButton(QStringLiteral("OK"), &dlg);
    // A default button would accept the dialog on Enter if the grid or the editor let the key go.
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dlg, &QDialog::accept);
    CellEditorWiring wiring;
    wiring.Mode = [] { return int32_t{KeyValidSignedReal}; };
    WireCellEditor(*msg, *txt, wiring);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    // The grid's current cell here is (1, 1), as the later check shows; Enter opens the editor on
    // it.
    QTest::keyClick(msg, Qt::Key_Return);
    EXPECT_TRUE(txt->Visible());
    txt->setText(QStringLiteral("4"));
    // Enter in the editor commits "4" to (1, 1) and moves to row 2 while the dialog stays open.
    QTest::keyClick(txt, Qt::Key_Return);
    EXPECT_EQ(msg->TextMatrix(1, 1), QStringLiteral("4"));
    EXPECT_EQ(msg->Row(), 2);
    EXPECT_TRUE(dlg.isVisible());
    // a plain text box without a filter leaves Enter to the dialog
    auto* plain = new QxTextBox(&dlg);
    plain->show();
    QTest::keyClick(plain, Qt::Key_Return);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST(EditorWiring, OneCallWiresTheDialogPattern) {
    GridTestHost host;
    QWidget form;
    auto* msg = new QxFlexGrid(&form);
    msg->setGeometry(0, 0, 400, 200);
    auto* txt = new QxTextBox(&form);
    txt->hide();
    msg->SetRows(4);
    msg->SetCols(3);
    // A light yellow back colour marks the cell read-only through MayEdit below.
    msg->SetCellBackColorAt(2, 2, QColor(255, 255, 192));  // read-only
    std::vector<int> readOnlyKeys;
    CellEditorWiring w;
    // Column 1 takes only unsigned whole numbers; every other column takes text.
    w.Mode = [&] { return msg->Col() == 1 ? int32_t{KeyValidUnsignedInt} : int32_t{KeyValidText}; };
    w.MayEdit = [&](int32_t r, int32_t c) { return msg->CellBackColorAt(r, c) != QColor(255, 255, 192); };
    // Receives the keys typed on cells MayEdit refuses, instead of an editor opening.
    w.ReadOnlyKeyPress = [&](int16_t& k) { readOnlyKeys.push_back(k); };
    w.KeyDownDeletes = true;
    WireCellEditor(*msg, *txt, w);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    msg->SetCurrentCell(1, 1);
    QTest::keyClick(msg, '4');
    // '2' passes and 'x' is refused with the only beep, leaving "42".
    QTest::keyClicks(txt, QStringLiteral("2x"));
    EXPECT_EQ(txt->text(), QStringLiteral("42"));
    EXPECT_EQ(host.Beeps, 1);
    // Down commits "42" into (1, 1) and moves the current cell to row 2.
    QTest::keyClick(txt, Qt::Key_Down);
    EXPECT_EQ(msg->TextMatrix(1, 1), QStringLiteral("42"));
    EXPECT_EQ(msg->Row(), 2);

    // (2, 2) is the coloured cell, so 'a' goes to ReadOnlyKeyPress and no editor opens.
    msg->SetCol(2);
    QTest::keyClick(msg, 'a');  // the read-only cell
    EXPECT_FALSE(txt->Visible());
    EXPECT_EQ(readOnlyKeys, std::vector<int>{'a'});
    // A double-click on the read-only cell opens no editor either.
    QTest::mouseDClick(msg->viewport(), Qt::LeftButton, {}, msg->CellRect(msg->viewport()).center());
    EXPECT_FALSE(txt->Visible());

    msg->SetCurrentCell(1, 1);
    // KeyDownDeletes makes Delete on the grid empty the current editable cell.
    QTest::keyClick(msg, Qt::Key_Delete);
    EXPECT_EQ(msg->TextMatrix(1, 1), QString());
}

// ---------------------------------------------------------------------------
// Width arithmetic.  The screen is pinned to 1440 dots per inch (one twip per
// pixel) and the measuring label to a width, so that widths are exact.

class WidthTest : public ::testing::Test {
protected:
    // At 1440 dots per inch one twip is one pixel, so a pinned label width in pixels reads as the
    // same number of twips.
    void SetUp() override { SetScreenDpiForTests(1440.0, 1440.0); }
    // Unpins the label first and then the screen, so later tests measure real text.
    void TearDown() override {
        Unpin();
        SetScreenDpiForTests(0.0, 0.0);
    }
    // setFixedWidth sets the minimum and maximum width; Unpin resets both so the label can follow
    // its text again.
    static void PinLabel(int twips) { GetfrmInvis().lblSize->setFixedWidth(twips); }
    static void Unpin() {
        GetfrmInvis().lblSize->setMinimumWidth(0);
        GetfrmInvis().lblSize->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    GridTestHost host;
};

TEST_F(WidthTest, OwnTextWidthIsTheLabelWidthTimes11) {
    QxFlexGrid grid;
    PinLabel(1000);
    // A pinned label of 1000 gives 1100: the label's width times 1.1, whatever the text.
    EXPECT_DOUBLE_EQ(OwnTextWidth(QStringLiteral("anything"), grid), 1000 * 1.1);
    Unpin();
    const double shortW = OwnTextWidth(QStringLiteral("1"), grid);
    const double longW = OwnTextWidth(QStringLiteral("1234567890"), grid);
    EXPECT_GT(shortW, 0.0);
    EXPECT_GT(longW, shortW);
    // The label keeps the last text measured, and measuring never shows the form holding it.
    EXPECT_EQ(GetfrmInvis().lblSize->text(), QStringLiteral("1234567890"));
    EXPECT_FALSE(GetfrmInvis().isVisible());
}

// The column widens only while narrower than the text width, label times 1.1, and then becomes
// CLng of 1.1 times that width, halves rounding to the even number. Label 1000 gives text 1100:
// 1050 widens to 1210, 1100 is kept, and 2000 is never narrowed.
TEST_F(WidthTest, AdjustFlexGridColWidensBy11Times11HalvesToEven) {
    struct Case {
        int label;
        double before;
        double after;
    } cases[] = {
        {250, 100, 302},     // 1.1 * 275 = 302.5 -> 302
        {950, 100, 1150},    // 1.1 * 1045 = 1149.5 -> 1150
        {850, 100, 1029},    // 1.1 * 935.0000000000001 -> 1029
        {1000, 1050, 1210},  // narrower than 1100: widened
        {1000, 1100, 1100},  // as wide as the text: kept
        {250, 2000, 2000},   // never narrowed
    };
    QWidget form;
    QxFlexGrid grid(&form);
    QxTextBox box(&form);
    // The label is pinned, so the box's text has no effect on the widths.
    box.setText(QStringLiteral("text"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PinLabel(c.label);
        grid.SetColWidth(1, c.before);
        AdjustFlexGridCol(grid, box);
        EXPECT_EQ(grid.ColWidth(1), c.after);
        // The grid's pixel width matches the twips converted; at 1440 dots per inch both numbers
        // are equal.
        EXPECT_EQ(grid.columnWidth(1), TwipsToPixelsX(c.after));
    }
}

TEST_F(WidthTest, AutoAdjustFlexGrid) {
    QxFlexGrid grid;
    grid.SetCols(3);
    grid.SetRows(3);
    PinLabel(1000);
    grid.SetColWidth(1, 900);
    grid.SetColWidth(2, 1200);
    grid.SetColWidth(0, 500);
    // Column 1 only: 900 is below the text width 1100, so it becomes 1.1 times 1100, that is 1210.
    AutoAdjustFlexGrid(grid, 1);
    EXPECT_EQ(grid.ColWidth(1), 1210);
    EXPECT_EQ(grid.ColWidth(2), 1200);  // not asked
    EXPECT_EQ(grid.ColWidth(0), 500);
    // -1 adjusts every column: column 0 goes from 500 to 1210, while 1210 and 1200 are both at
    // least 1100 and kept.
    AutoAdjustFlexGrid(grid, -1);
    EXPECT_EQ(grid.ColWidth(0), 1210);
    EXPECT_EQ(grid.ColWidth(1), 1210);  // 1210 is wider than 1100: kept
    EXPECT_EQ(grid.ColWidth(2), 1200);

    // real measuring: the widest text of a column decides, header rows included
    Unpin();
    QxFlexGrid g2;
    g2.SetCols(2);
    // One row only, so the header row is the only text measured.
    g2.SetRows(1);  // no data rows: the header alone is measured
    g2.SetColWidth(1, 10);
    g2.SetTextMatrix(0, 1, QStringLiteral("A rather long header"));
    AutoAdjustFlexGrid(g2, -1);
    // The width is derived from the text width exactly as in the pinned cases.
    EXPECT_EQ(g2.ColWidth(1), CLng(1.1 * OwnTextWidth(QStringLiteral("A rather long header"), g2)));
    g2.SetRows(4);
    g2.SetTextMatrix(2, 1, QStringLiteral("A rather longer text than the header"));
    // The longer data text in row 2 now decides the width.
    AutoAdjustFlexGrid(g2, 1);
    EXPECT_EQ(g2.ColWidth(1), CLng(1.1 * OwnTextWidth(QStringLiteral("A rather longer text than the header"), g2)));
    EXPECT_TRUE(host.Errors.empty());
}

// ---------------------------------------------------------------------------

TEST(FlexGridMisc, FillSelectionAndAlign) {
    GridTestHost host;
    QxFlexGrid grid;
    grid.SetRows(5);
    grid.SetCols(5);
    // The selection runs from (3, 3) back to (1, 2); the fill covers rows 1 to 3 and columns 2 to
    // 3 whichever way the selection runs.
    grid.SetCurrentCell(3, 3);
    grid.SetRowSel(1);
    grid.SetColSel(2);
    FillMsgSelectionText(grid, QStringLiteral("z"));
    for (int32_t r = 0; r < 5; ++r)
        for (int32_t c = 0; c < 5; ++c)
            EXPECT_EQ(grid.TextMatrix(r, c), (r >= 1 && r <= 3 && c >= 2 && c <= 3) ? QStringLiteral("z") : QString());

    int leaves = 0;
    QObject::connect(&grid, &QxFlexGrid::LeaveCell, [&] { ++leaves; });
    grid.SetCurrentCell(2, 2);
    leaves = 0;
    // Aligning cell (4, 0) moves the current cell there and back, firing LeaveCell for the row and
    // the column each way, four times in all, and leaves (2, 2) current.
    FlexGridAlign(grid, 4, 0, QxAlignLeftCenter);
    EXPECT_EQ(grid.CellAlignmentAt(4, 0), QxAlignLeftCenter);
    EXPECT_EQ(grid.CellAlignmentAt(4, 1), QxAlignGeneral);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_EQ(leaves, 4);  // there and back, row and column

    // Row 9 lies outside the 5 rows: an error reaches the host as procedure, number and
    // description joined with '|', and the cell is not moved.
    FlexGridAlign(grid, 9, 0, 1);  // outside the grid: reported, the current cell kept
    ASSERT_EQ(host.Errors.size(), 1u);
    EXPECT_EQ(host.Errors[0], "FlexGridAlign|30009|Invalid Row value");
    EXPECT_EQ(grid.Row(), 2);
}

TEST(KeyCodes, QtKeysToTheProgramsCodes) {
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        QString text;
        int16_t code;
        int16_t ascii;
    } cases[] = {
        {Qt::Key_C, Qt::ControlModifier, QString(QChar(3)), 67, 3},
        {Qt::Key_V, Qt::ControlModifier, QString(), 86, 22},
        {Qt::Key_X, Qt::ControlModifier, QString(), 88, 24},
        {Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), 13, 13},
        {Qt::Key_Enter, Qt::KeypadModifier, QStringLiteral("\r"), 13, 13},
        {Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)), 27, 27},
        {Qt::Key_Backspace, Qt::NoModifier, QString(QChar(8)), 8, 8},
        {Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), 32, 32},
        {Qt::Key_Left, Qt::NoModifier, QString(), 37, 0},
        {Qt::Key_Up, Qt::NoModifier, QString(), 38, 0},
        {Qt::Key_Right, Qt::NoModifier, QString(), 39, 0},
        {Qt::Key_Down, Qt::NoModifier, QString(), 40, 0},
        {Qt::Key_Delete, Qt::NoModifier, QString(QChar(127)), 46, 0},
        {Qt::Key_Pause, Qt::ControlModifier, QString(), 3, 3},
        {Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), 65, 97},
        {Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A"), 65, 65},
        {Qt::Key_7, Qt::NoModifier, QStringLiteral("7"), 55, 55},
        {Qt::Key_7, Qt::KeypadModifier, QStringLiteral("7"), 103, 55},
        {Qt::Key_Minus, Qt::NoModifier, QStringLiteral("-"), 189, 45},
        {Qt::Key_Comma, Qt::NoModifier, QStringLiteral(","), 188, 44},
        {Qt::Key_W, Qt::ControlModifier, QString(), 87, 23},
        // Alt+letter is an access key and gives no character; Ctrl+Alt (AltGr) types its own.
        {Qt::Key_S, Qt::AltModifier, QStringLiteral("s"), 83, 0},
        {Qt::Key_S, Qt::AltModifier | Qt::ShiftModifier, QStringLiteral("S"), 83, 0},
        {Qt::Key_7, Qt::AltModifier, QStringLiteral("7"), 55, 0},
        {Qt::Key_E, Qt::ControlModifier | Qt::AltModifier, QString(QChar(0x20AC)), 69, static_cast<int16_t>(0x20AC)},
        {Qt::Key_F4, Qt::ControlModifier, QString(), 115, 0},
        {Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x20AC)), 0, static_cast<int16_t>(0x20AC)},
        {Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x9000)), 0, static_cast<int16_t>(0x9000)},
    };
    for (const Case& c : cases) {
        // The event is built by hand and never sent to a widget, so only the conversion functions
        // are tested.
        QKeyEvent e(QEvent::KeyPress, c.key, c.mods, c.text);
        SCOPED_TRACE(c.key);
        // The code follows the key: letters give their upper-case ASCII value whatever the shift,
        // the keypad 7 gives 103, arrows 37 to 40, Delete 46.
        EXPECT_EQ(KeyCodeOf(e), c.code);
        // The character follows the event's text, but Delete, arrows and Alt with a letter or
        // digit give 0, while Ctrl+V, Ctrl+X and Ctrl+W give their control codes with no text at
        // all.
        EXPECT_EQ(KeyAsciiOf(e), c.ascii);
    }
    // 0x9000 exceeds 0x7FFF, so as int16_t it is negative, -28672; KeyAsciiText must still give
    // back the same character.
    EXPECT_LT(KeyAsciiFromText(QString(QChar(0x9000))), 0);  // wide characters may come out negative
    EXPECT_EQ(KeyAsciiText(KeyAsciiFromText(QString(QChar(0x9000)))), QString(QChar(0x9000)));
    // Shift, Ctrl and Alt together give 7.
    EXPECT_EQ(ShiftOf(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier), 7);
}

}  // namespace
}  // namespace quendrix::test
