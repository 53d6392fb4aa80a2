// Edit > Cut, Copy and Paste on the real system clipboard, for each kind of
// focused control, as one table; then the clipboard keys and the main
// window's commands.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <memory>
#include <string>

#include "EngineHost.h"
#include "GuiTestSupport.h"
#include "QxChart2D.h"
#include "QxFlexGrid.h"
#include "QxRichTextBox.h"
#include "QxTextBox.h"
#include "ShellHost.h"
#include "modClipboard.h"
#include "modFlexGridMisc.h"

using namespace quendrix;

namespace {

// Rows of grid text on the system clipboard end as this platform's lines do.
#ifdef Q_OS_WIN
#define ROW_END "\r\n"
#else
#define ROW_END "\n"
#endif

enum class Kind { TextBox, RichText, YellowGrid, Grid, Chart, Other };
enum class Command { Cut, Copy, Paste };

// A window with one control of each kind.  The grid has 4 data rows and 3
// data columns; cell (r, c) reads r and c ("11", "12", ...).  In the yellow
// grid the current cell (1, 1) is light yellow.
class ClipboardBench : public QWidget {
public:
    ClipboardBench() {
        auto* lay = new QVBoxLayout(this);
        text = new QxTextBox(this);
        text->setText("hello world");
        rich = new QxRichTextBox(this);
        rich->SetText("report line");
        grid = new QxFlexGrid(this);
        grid->SetRows(5);
        grid->SetCols(4);
        for (int r = 1; r < 5; ++r)
            for (int c = 1; c < 4; ++c) grid->SetTextMatrix(r, c, QString("%1%2").arg(r).arg(c));
        chart = new QxChart2D(this);
        chart->setFocusPolicy(Qt::StrongFocus);
        chart->SetNumPoints(2);
        chart->SetX(1, 1);
        chart->SetY(1, 1);
        chart->SetX(2, 2);
        chart->SetY(2, 4);
        button = new QPushButton("other", this);
        for (QWidget* w : {static_cast<QWidget*>(text), static_cast<QWidget*>(rich), static_cast<QWidget*>(grid),
                           static_cast<QWidget*>(chart), static_cast<QWidget*>(button)})
            lay->addWidget(w);
        resize(500, 700);
    }
    QString GridTexts() const {
        QString s;
        for (int r = 1; r < grid->Rows(); ++r) {
            for (int c = 1; c < grid->Cols(); ++c) s += grid->TextMatrix(r, c) + (c + 1 < grid->Cols() ? "," : "");
            s += ";";
        }
        return s;
    }
    QxTextBox* text;
    QxRichTextBox* rich;
    QxFlexGrid* grid;
    QxChart2D* chart;
    QPushButton* button;
};

// Selects rows r1..r2, columns c1..c2 of the grid, current cell at (r1, c1).
void Select(QxFlexGrid& g, int r1, int c1, int r2, int c2) {
    g.SetCurrentCell(r1, c1);
    g.SetRowSel(r2);
    g.SetColSel(c2);
}

class Clipboard : public ::testing::Test {
protected:
    void SetUp() override {
        SetEngineHost(&host);
        bench = std::make_unique<ClipboardBench>();
        bench->show();
        bench->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(bench.get()));
        InstallClipboardCommands();
    }
    void TearDown() override {
        bench.reset();
        SetEngineHost(nullptr);
    }
    void Focus(QWidget* w) {
        w->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), w);
    }
    static QString ClipText() { return QApplication::clipboard()->text(); }
    static bool ClipHasImage() {
        const QMimeData* m = QApplication::clipboard()->mimeData();
        return m && m->hasImage() && !QApplication::clipboard()->image().isNull();
    }
    ShellHost host;
    test::ScriptedDialogs dialogs;
    std::unique_ptr<ClipboardBench> bench;
};

// One row of the matrix: the control, the command, what the clipboard held
// before, and what the clipboard and the control hold after.
struct Case {
    const char* Name;
    Kind Control;
    Command Cmd;
    const char* Before;       // clipboard text before the command
    const char* ClipAfter;    // clipboard text after ("" also: no text at all)
    bool ImageAfter;          // a picture on the clipboard after
    const char* ContentAfter; // text box text, report text, or the grid's cells; "" for the others
    int Beeps;
};

const char* kGridStart = "11,12,13;21,22,23;31,32,33;41,42,43;";

const Case kCases[] = {
    {"TextCut", Kind::TextBox, Command::Cut, "old", "world", false, "hello ", 0},
    {"TextCopy", Kind::TextBox, Command::Copy, "old", "world", false, "hello world", 0},
    {"TextPaste", Kind::TextBox, Command::Paste, "there", "there", false, "hello there", 0},
    {"TextPasteTrailingCrLf", Kind::TextBox, Command::Paste, "there\r\n", "there\r\n", false, "hello there", 0},
    {"RichCut", Kind::RichText, Command::Cut, "old", "", false, "report line", 0},
    {"RichCopy", Kind::RichText, Command::Copy, "old", "report", false, "report line", 0},
    {"RichPaste", Kind::RichText, Command::Paste, "new", "new", false, "report line", 0},
    {"YellowCut", Kind::YellowGrid, Command::Cut, "old", "", false, kGridStart, 0},
    {"YellowCopy", Kind::YellowGrid, Command::Copy, "old", "11\t12" ROW_END "21\t22", false, kGridStart, 0},
    {"YellowPaste", Kind::YellowGrid, Command::Paste, "a\tb\rc\td", "a\tb\rc\td", false, kGridStart, 0},
    {"GridCut", Kind::Grid, Command::Cut, "old", "11\t12" ROW_END "21\t22", false, ",,13;,,23;31,32,33;41,42,43;", 0},
    {"GridCopy", Kind::Grid, Command::Copy, "old", "11\t12" ROW_END "21\t22", false, kGridStart, 0},
    {"GridPasteCr", Kind::Grid, Command::Paste, "a\tb\rc\td", "a\tb\rc\td", false,
     "a,b,13;c,d,23;31,32,33;41,42,43;", 0},
    {"GridPasteLf", Kind::Grid, Command::Paste, "a\tb\nc\td", "a\tb\nc\td", false,
     "a,b,13;c,d,23;31,32,33;41,42,43;", 0},
    {"GridPasteCrLf", Kind::Grid, Command::Paste, "a\tb\r\nc\td", "a\tb\r\nc\td", false,
     "a,b,13;c,d,23;31,32,33;41,42,43;", 0},
    {"ChartCut", Kind::Chart, Command::Cut, "old", "", false, "", 1},
    {"ChartCopy", Kind::Chart, Command::Copy, "old", "", true, "", 0},
    {"ChartPaste", Kind::Chart, Command::Paste, "old", "old", false, "", 0},
    {"OtherCut", Kind::Other, Command::Cut, "old", "", false, "", 0},
    {"OtherCopy", Kind::Other, Command::Copy, "old", "", false, "", 0},
    {"OtherPaste", Kind::Other, Command::Paste, "old", "old", false, "", 0},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.Name; }

class ClipboardMatrix : public Clipboard, public ::testing::WithParamInterface<Case> {};

TEST_P(ClipboardMatrix, CommandOnFocusedControl) {
    const Case& k = GetParam();
    ClipboardBench& b = *bench;
    QApplication::clipboard()->setText(QString::fromUtf8(k.Before));
    switch (k.Control) {
    case Kind::TextBox:
        Focus(b.text);
        b.text->setSelection(6, 5);  // "world"
        break;
    case Kind::RichText: {
        Focus(b.rich);
        QTextCursor cur = b.rich->textCursor();
        cur.setPosition(0);
        cur.setPosition(6, QTextCursor::KeepAnchor);  // "report"
        b.rich->setTextCursor(cur);
        break;
    }
    case Kind::YellowGrid:
    case Kind::Grid:
        Focus(b.grid);
        if (k.Control == Kind::YellowGrid) b.grid->SetCellBackColorAt(1, 1, QColor(255, 255, 192));
        // Other cells of the rectangle are light yellow in either case: only the current cell counts.
        b.grid->SetCellBackColorAt(2, 2, QColor(255, 255, 192));
        Select(*b.grid, 1, 1, 2, 2);
        break;
    case Kind::Chart: Focus(b.chart); break;
    case Kind::Other: Focus(b.button); break;
    }
    switch (k.Cmd) {
    case Command::Cut: DoCut(); break;
    case Command::Copy: DoCopy(); break;
    case Command::Paste: DoPaste(); break;
    }
    EXPECT_EQ(ClipText().toStdString(), std::string(k.ClipAfter));
    EXPECT_EQ(ClipHasImage(), k.ImageAfter);
    QString content;
    if (k.Control == Kind::TextBox) content = b.text->text();
    if (k.Control == Kind::RichText) content = b.rich->toPlainText();
    if (k.Control == Kind::Grid || k.Control == Kind::YellowGrid) content = b.GridTexts();
    EXPECT_EQ(content.toStdString(), std::string(k.ContentAfter));
    EXPECT_EQ(dialogs.Beeps, k.Beeps);
}

INSTANTIATE_TEST_SUITE_P(KindByCommand, ClipboardMatrix, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.Name); });

// Pasting into a selection larger than the text: cells the text does not reach keep theirs.
struct PasteCase {
    const char* Name;
    const char* Text;  // "": a clipboard that holds a picture only
    int R2, C2;        // selection (1, 1) .. (R2, C2)
    const char* After;
    int Beeps = 0;
};
const PasteCase kPastes[] = {
    {"IntoOneCellOnlyFirst", "a\tb\rc\td", 1, 1, "a,12,13;21,22,23;31,32,33;41,42,43;"},
    {"TrailingCrEndsLastRow", "a\tb\rc\td\r", 3, 3, "a,b,13;c,d,23;31,32,33;41,42,43;"},
    {"TrailingLfEndsLastRow", "a\tb\nc\td\n", 3, 3, "a,b,13;c,d,23;31,32,33;41,42,43;"},
    {"TrailingCrLfEndsLastRow", "a\tb\r\nc\td\r\n", 3, 3, "a,b,13;c,d,23;31,32,33;41,42,43;"},
    {"EmptyRowInsideKept", "a\r\rc", 3, 1, "a,12,13;,22,23;c,32,33;41,42,43;"},
    {"BeyondSelectionDropped", "a\tb\tc\rd\te\tf\rg", 2, 2, "a,b,13;d,e,23;31,32,33;41,42,43;"},
    {"NoTextChangesNothing", "", 2, 2, "11,12,13;21,22,23;31,32,33;41,42,43;", 1},
};
void PrintTo(const PasteCase& c, std::ostream* os) { *os << c.Name; }
class GridPaste : public Clipboard, public ::testing::WithParamInterface<PasteCase> {};

TEST_P(GridPaste, FillsFromTopLeft) {
    const PasteCase& k = GetParam();
    Focus(bench->grid);
    if (*k.Text) {
        QApplication::clipboard()->setText(QString::fromUtf8(k.Text));
    } else {
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        QApplication::clipboard()->setImage(picture);
    }
    Select(*bench->grid, 1, 1, k.R2, k.C2);
    DoPaste();
    EXPECT_EQ(bench->GridTexts().toStdString(), std::string(k.After));
    EXPECT_EQ(dialogs.Beeps, k.Beeps);
}
INSTANTIATE_TEST_SUITE_P(Texts, GridPaste, ::testing::ValuesIn(kPastes),
                         [](const ::testing::TestParamInfo<PasteCase>& i) { return std::string(i.param.Name); });

TEST_F(Clipboard, CutOfAWholeGridRectangleEmptiesEveryCell) {
    Focus(bench->grid);
    bench->grid->SetCellBackColorAt(4, 3, QColor(255, 255, 192));  // not the current cell
    Select(*bench->grid, 1, 1, 4, 3);
    DoCut();
    EXPECT_EQ(ClipText(), "11\t12\t13" ROW_END "21\t22\t23" ROW_END "31\t32\t33" ROW_END "41\t42\t43");
    EXPECT_EQ(bench->GridTexts(), ",,;,,;,,;,,;");
    EXPECT_TRUE(bench->grid->Redraw());
}

// Rows copied from a grid come back as rows when pasted into another place.
TEST_F(Clipboard, GridRowsCopiedPasteBackAsRows) {
    Focus(bench->grid);
    Select(*bench->grid, 1, 1, 2, 2);
    DoCopy();
    Select(*bench->grid, 3, 2, 4, 3);
    DoPaste();
    EXPECT_EQ(bench->GridTexts().toStdString(), "11,12,13;21,22,23;31,11,12;41,21,22;");
}

// The clipboard keys of a grid reach the commands through KeyPressCCP.
TEST_F(Clipboard, KeysOfAGridRunTheCommands) {
    QxFlexGrid& g = *bench->grid;
    QObject::connect(&g, &QxFlexGrid::KeyPress, &g, [](int16_t& k) { k = KeyPressCCP(k); });
    Focus(&g);
    Select(g, 1, 1, 1, 2);
    QTest::keyClick(&g, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(ClipText(), "11\t12");
    Select(g, 3, 1, 3, 2);
    QTest::keyClick(&g, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(bench->GridTexts(), "11,12,13;21,22,23;11,12,33;41,42,43;");
    Select(g, 4, 3, 4, 3);
    QTest::keyClick(&g, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(ClipText(), "43");
    EXPECT_EQ(g.TextMatrix(4, 3), "");
}

// A focused widget inside a picture control counts as the control.
class PictureHolder : public QWidget, public QxClipboardPicture {
    Q_OBJECT
    Q_INTERFACES(quendrix::QxClipboardPicture)
public:
    explicit PictureHolder(QWidget* parent) : QWidget(parent) {
        inner = new QWidget(this);
        inner->setFocusPolicy(Qt::StrongFocus);
        inner->resize(20, 20);
    }
    bool CopyToClipboard(int32_t format) override {
        if (format != 1) return false;
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(Qt::red);
        QApplication::clipboard()->setImage(img);
        return true;
    }
    QWidget* inner;
};

TEST_F(Clipboard, AnyWidgetMayOfferItsPicture) {
    auto* holder = new PictureHolder(bench.get());
    holder->show();
    QApplication::clipboard()->setText("old");
    Focus(holder->inner);
    DoCopy();
    EXPECT_TRUE(ClipHasImage());
    EXPECT_EQ(QApplication::clipboard()->image().pixelColor(0, 0), QColor(Qt::red));
    DoCut();
    EXPECT_EQ(dialogs.Beeps, 1);
    EXPECT_FALSE(ClipHasImage());
}

}  // namespace

#include "test_Clipboard.moc"
