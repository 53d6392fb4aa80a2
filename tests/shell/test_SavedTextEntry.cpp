// What a saved text cannot hold is refused where it is entered, on every way
// in: typed keys, Ctrl+V, Edit > Paste, a drop and an input method.  A
// character outside the project file's code page and whatever goes beyond a
// text's length are left out with a beep; the rest stays, so what the box
// shows is what a save stores.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "EngineHost.h"
#include "GuiTestSupport.h"
#include "QxCharFilter.h"
#include "QxFlexGrid.h"
#include "QxTextBox.h"
#include "ShellHost.h"
#include "modClipboard.h"

using namespace quendrix;

namespace {

const QString kArrow = QString(QChar(0x2192));
const QString kOmega = QString(QChar(0x03A9));
const QString kCjk = QString(QChar(0x4E2D));

// A text as a failure shows it: its length and its last characters.
std::string Shown(const QString& t) { return std::to_string(t.size()) + " ..." + t.right(12).toStdString(); }

// A stored text of `bytes` bytes in lines of 80 (a box lays out one long line slowly).
QString StoredOfBytes(qsizetype bytes) {
    QString t;
    while (bytes >= 80) {
        t += QString(78, QLatin1Char('k')) + "\r\n";
        bytes -= 80;
    }
    return t + QString(bytes, QLatin1Char('k'));
}

enum class Way { Keys, CtrlV, EditPaste, Drop, InputMethod };

const char* WayName(Way w) {
    switch (w) {
    case Way::Keys: return "Keys";
    case Way::CtrlV: return "CtrlV";
    case Way::EditPaste: return "EditPaste";
    case Way::Drop: return "Drop";
    case Way::InputMethod: return "InputMethod";
    }
    return "";
}

class TextBench : public QWidget {
public:
    TextBench() {
        auto* lay = new QVBoxLayout(this);
        notes = new QxMultiLineTextBox(this);
        line = new QLineEdit(this);
        AcceptOnlyStorableText(*line);
        grid = new QxFlexGrid(this);
        grid->SetRows(3);
        grid->SetCols(3);
        lay->addWidget(notes);
        lay->addWidget(line);
        lay->addWidget(grid);
        resize(500, 500);
    }
    QxMultiLineTextBox* notes;
    QLineEdit* line;
    QxFlexGrid* grid;
};

class SavedTextEntry : public ::testing::TestWithParam<Way> {
protected:
    void SetUp() override {
        SetEngineHost(&host);
        InstallClipboardCommands();
        bench = std::make_unique<TextBench>();
        bench->show();
        bench->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(bench.get()));
    }
    void TearDown() override {
        bench.reset();
        SetEngineHost(nullptr);
    }
    // Enters `text` into the focused box `box` the way of the test.
    void Enter(QWidget* box, const QString& text) {
        switch (GetParam()) {
        case Way::Keys: test::TypeText(box, text); break;
        case Way::CtrlV:
            QApplication::clipboard()->setText(text);
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            break;
        case Way::EditPaste:
            QApplication::clipboard()->setText(text);
            DoPaste();
            break;
        case Way::Drop: {
            auto* target = qobject_cast<QAbstractScrollArea*>(box) ? qobject_cast<QAbstractScrollArea*>(box)->viewport()
                                                                   : box;
            QMimeData data;
            data.setText(text);
            // Dropped where the caret is (the box's text ends there in every case below).
            const QPoint at = target->rect().bottomRight() - QPoint(2, 2);
            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &enter);
            QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &move);
            QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &drop);
            break;
        }
        case Way::InputMethod: {
            QInputMethodEvent e;
            e.setCommitString(text);
            QApplication::sendEvent(box, &e);
            break;
        }
        }
    }

    ShellHost host;
    test::ScriptedDialogs dialogs;
    std::unique_ptr<TextBench> bench;
};

TEST_P(SavedTextEntry, MultiLineBoxTakesWhatItsStoredTextCanHold) {
    QxMultiLineTextBox& box = *bench->notes;
    test::GiveFocus(&box);
    struct Case {
        const char* what;
        QString before;  // the box's stored text before, caret at its end
        QString entered;
        QString after;   // the stored text after
        bool beeps;
    };
    const QString full = StoredOfBytes(MaxSavedTextBytes - 5);  // room for five bytes
    const Case cases[] = {
        {"code page only", "", QString::fromUtf8("Caf\xC3\xA9 \xE2\x82\xAC\nno-break\xC2\xA0space"),
         QString::fromUtf8("Caf\xC3\xA9 \xE2\x82\xAC\r\nno-break\xC2\xA0space"), false},
        {"arrow, Omega, CJK", "", "a" + kArrow + "b " + kOmega + " c" + kCjk + "d", "ab  cd", true},
        {"a line break takes two bytes", full, "xy\nzw", full + "xy\r\nz", true},
        {"exactly the room", full, "vwxyz", full + "vwxyz", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        box.SetStoredText(c.before);
        box.moveCursor(QTextCursor::End);
        const int beeps = dialogs.Beeps;
        Enter(&box, c.entered);
        EXPECT_EQ(Shown(box.StoredText()), Shown(c.after));
        EXPECT_EQ(dialogs.Beeps > beeps, c.beeps);
    }
}

TEST_P(SavedTextEntry, SelectedTextMakesRoomForWhatReplacesIt) {
    if (GetParam() == Way::Keys || GetParam() == Way::Drop) GTEST_SKIP() << "replaces no selection";
    QxMultiLineTextBox& box = *bench->notes;
    test::GiveFocus(&box);
    const QString ks = StoredOfBytes(MaxSavedTextBytes - 4);
    box.SetStoredText(ks + "a\r\nb");  // full
    box.moveCursor(QTextCursor::End);
    box.moveCursor(QTextCursor::Left, QTextCursor::KeepAnchor);
    box.moveCursor(QTextCursor::Left, QTextCursor::KeepAnchor);  // the break and "b": three bytes
    Enter(&box, "xyzw");
    EXPECT_EQ(Shown(box.StoredText()), Shown(ks + "axyz"));
    EXPECT_EQ(dialogs.Beeps, 1);
}

TEST_P(SavedTextEntry, OneLineBoxTakesAtMostItsLength) {
    if (GetParam() == Way::Drop) GTEST_SKIP() << "a line edit's drop is its paste";
    QLineEdit& box = *bench->line;
    test::GiveFocus(&box);
    box.setText(QString(MaxLineTextChars - 2, QLatin1Char('k')));
    box.end(false);
    Enter(&box, "x" + kOmega + "yz");
    EXPECT_EQ(Shown(box.text()), Shown(QString(MaxLineTextChars - 2, QLatin1Char('k')) + "xy"));
    EXPECT_EQ(box.cursorPosition(), MaxLineTextChars);
    EXPECT_GE(dialogs.Beeps, 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, SavedTextEntry,
                         ::testing::Values(Way::Keys, Way::CtrlV, Way::EditPaste, Way::Drop, Way::InputMethod),
                         [](const ::testing::TestParamInfo<Way>& i) { return WayName(i.param); });

// A paste into grid cells: each cell's part is cut to a one-line box's length
// and loses the characters outside the code page, with one beep.
TEST(SavedTextEntryGrid, PasteIntoCellsIsFilteredAndCutPerCell) {
    ShellHost host;
    SetEngineHost(&host);
    InstallClipboardCommands();
    test::ScriptedDialogs dialogs;
    TextBench bench;
    bench.show();
    bench.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&bench));
    QxFlexGrid& g = *bench.grid;
    test::GiveFocus(&g);
    g.SetCurrentCell(1, 1);
    g.SetRowSel(2);
    g.SetColSel(2);
    const QString longText(MaxLineTextChars + 10, QLatin1Char('L'));
    QApplication::clipboard()->setText("a" + kOmega + "\t" + longText + "\nc" + kCjk + "\td");
    DoPaste();
    EXPECT_EQ(g.TextMatrix(1, 1), "a");
    EXPECT_EQ(Shown(g.TextMatrix(1, 2)), Shown(QString(MaxLineTextChars, QLatin1Char('L'))));
    EXPECT_EQ(g.TextMatrix(2, 1), "c");
    EXPECT_EQ(g.TextMatrix(2, 2), "d");
    EXPECT_EQ(dialogs.Beeps, 1);
    // A paste that fits does not beep.
    QApplication::clipboard()->setText("e\tf");
    DoPaste();
    EXPECT_EQ(g.TextMatrix(1, 1), "e");
    EXPECT_EQ(dialogs.Beeps, 1);
    SetEngineHost(nullptr);
}

}  // namespace
