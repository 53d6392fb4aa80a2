// A paste is judged by the key filter of the field it lands in, in a grid
// cell and in a line edit alike: a text field keeps what a saved text can
// hold (a beep when something is left out); a number or yes/no field takes
// the pasted text as it is or refuses it whole (a beep), so that no number is
// stored other than as it was pasted.  A clipboard without text pastes
// nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "EngineHost.h"
#include "GuiTestSupport.h"
#include "QxCharFilter.h"
#include "QxFlexGrid.h"
#include "QxTextBox.h"
#include "ShellHost.h"
#include "modClipboard.h"
#include "modFlexGridMisc.h"

using namespace quendrix;

namespace {

// The key filters under test, in the order of the table's columns.
constexpr std::array<int32_t, 5> kModes = {KeyValidText, KeyValidSignedReal, KeyValidUnsignedReal, KeyValidUnsignedInt,
                                           KeyValidYesNo};
// What each field holds before the paste.
const std::array<QString, 5> kBefore = {"old", "7", "7", "7", "N"};

// A grid whose data columns 1 to 5 take the modes above, and one text box per mode.
class PasteBench : public QWidget {
public:
    PasteBench() {
        auto* lay = new QVBoxLayout(this);
        grid = new QxFlexGrid(this);
        grid->SetRows(3);
        grid->SetCols(6);
        grid->SetKeyModeOf([](int32_t, int32_t c) { return c >= 1 ? kModes[static_cast<size_t>(c - 1)] : 0; });
        lay->addWidget(grid);
        for (size_t i = 0; i < kModes.size(); ++i) {
            boxes[i] = new QxTextBox(this);
            const int32_t mode = kModes[i];
            SetKeyFilterMode(*boxes[i], [mode] { return mode; });
            lay->addWidget(boxes[i]);
        }
        resize(500, 500);
    }
    void Reset() {
        for (size_t i = 0; i < kModes.size(); ++i) {
            grid->SetTextMatrix(1, static_cast<int32_t>(i) + 1, kBefore[i]);
            boxes[i]->setText(kBefore[i]);
        }
    }
    QxFlexGrid* grid;
    std::array<QxTextBox*, 5> boxes{};
};

class PasteByKeyFilter : public ::testing::Test {
protected:
    void SetUp() override {
        SetEngineHost(&host);
        InstallClipboardCommands();
        bench = std::make_unique<PasteBench>();
        bench->show();
        bench->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(bench.get()));
    }
    void TearDown() override {
        bench.reset();
        SetClipboardCommands(ClipboardCommands());
        SetEngineHost(nullptr);
    }
    ShellHost host;
    test::ScriptedDialogs dialogs;
    std::unique_ptr<PasteBench> bench;
};

constexpr const char* kRefused = nullptr;

// A pasted text and what each field holds after it (kRefused: its text before).
struct KeyPasteCase {
    const char* Name;
    const char* Pasted;                // UTF-8
    std::array<const char*, 5> After;  // text, signed, unsigned, whole, yes/no
};

const KeyPasteCase kKeyPasteCases[] = {
    // Digits outside the code page: a number field refuses the paste whole.
    {"FullWidthDigit", "0.1\uFF15", {"0.1", kRefused, kRefused, kRefused, kRefused}},
    {"ArabicIndicDigit", "0.1\u0665", {"0.1", kRefused, kRefused, kRefused, kRefused}},
    {"FullWidthNumber", "\uFF10.\uFF15", {".", kRefused, kRefused, kRefused, kRefused}},
    {"ArabicText", "\u0633\u0644\u0627\u0645", {"", kRefused, kRefused, kRefused, kRefused}},
    {"CyrillicText", "\u041F\u0440\u0438\u0432\u0435\u0442", {"", kRefused, kRefused, kRefused, kRefused}},
    // What the keys could type, or a number as the program writes it.
    {"Real", "12.5", {"12.5", "12.5", "12.5", kRefused, kRefused}},
    {"Negative", "-3", {"-3", "-3", kRefused, kRefused, kRefused}},
    {"Whole", "42", {"42", "42", "42", "42", kRefused}},
    {"SmallNumberAsWritten", "1E-05", {"1E-05", "1E-05", kRefused, kRefused, kRefused}},
    {"LargeNumberAsWritten", "2.5E+20", {"2.5E+20", "2.5E+20", "2.5E+20", kRefused, kRefused}},
    {"DoubleMinus", "--1", {"--1", "--1", kRefused, kRefused, kRefused}},
    // Letters and a second separator no key could type there.
    {"Infinity", "inf", {"inf", kRefused, kRefused, kRefused, kRefused}},
    {"NotANumber", "nan", {"nan", kRefused, kRefused, kRefused, kRefused}},
    {"ExponentWithoutDigits", "1e", {"1e", kRefused, kRefused, kRefused, kRefused}},
    {"TwoSeparators", "1.2.3", {"1.2.3", kRefused, kRefused, kRefused, kRefused}},
    {"Blank", " ", {" ", kRefused, kRefused, kRefused, kRefused}},
    // A yes/no field takes y and n as Y and N.
    {"LowerCaseYes", "y", {"y", kRefused, kRefused, kRefused, "Y"}},
};

void PrintTo(const KeyPasteCase& c, std::ostream* os) { *os << c.Name; }

// Beeps that a field's paste gives: one when it is refused, or when a text
// field leaves something out.
int BeepsFor(const KeyPasteCase& k, size_t i) {
    const char* after = k.After[i];
    if (after == kRefused) return 1;
    return kModes[i] == KeyValidText && QString::fromUtf8(after) != QString::fromUtf8(k.Pasted) ? 1 : 0;
}

class PasteTable : public PasteByKeyFilter, public ::testing::WithParamInterface<KeyPasteCase> {
protected:
    // Each field in turn: reset, paste, and compare with the table.
    void Check(const std::function<QString(size_t)>& pasteInto) {
        const KeyPasteCase& k = GetParam();
        for (size_t i = 0; i < kModes.size(); ++i) {
            SCOPED_TRACE("mode " + std::to_string(kModes[i]));
            bench->Reset();
            dialogs.Beeps = 0;
            QApplication::clipboard()->setText(QString::fromUtf8(k.Pasted));
            const QString now = pasteInto(i);
            const QString want = k.After[i] == kRefused ? kBefore[i] : QString::fromUtf8(k.After[i]);
            EXPECT_EQ(now.toStdString(), want.toStdString());
            EXPECT_EQ(dialogs.Beeps, BeepsFor(k, i));
        }
    }
};

// Edit > Paste (and Ctrl+V, which runs it) on a grid cell.
TEST_P(PasteTable, IntoAGridCell) {
    Check([&](size_t i) {
        QxFlexGrid& g = *bench->grid;
        test::GiveFocus(&g);
        g.SetCurrentCell(1, static_cast<int32_t>(i) + 1);
        DoPaste();
        return g.TextMatrix(1, static_cast<int32_t>(i) + 1);
    });
}

// Edit > Paste into a text box (the cell editor and the dialogs' filtered
// boxes), replacing its whole text.
TEST_P(PasteTable, IntoATextBox) {
    Check([&](size_t i) {
        QxTextBox& box = *bench->boxes[i];
        test::GiveFocus(&box);
        box.selectAll();
        DoPaste();
        return box.text();
    });
}

// The box's own paste, as its context menu and Shift+Insert run it.
TEST_P(PasteTable, ByTheBoxsOwnPaste) {
    Check([&](size_t i) {
        QxTextBox& box = *bench->boxes[i];
        test::GiveFocus(&box);
        box.selectAll();
        box.paste();
        return box.text();
    });
}

INSTANTIATE_TEST_SUITE_P(Pastes, PasteTable, ::testing::ValuesIn(kKeyPasteCases),
                         [](const ::testing::TestParamInfo<KeyPasteCase>& i) { return std::string(i.param.Name); });

// Across cells of several filters: one refused part refuses the whole paste,
// the text cells included; otherwise every cell takes its own part.
TEST_F(PasteByKeyFilter, OneRefusedCellRefusesTheWholeRectangle) {
    QxFlexGrid& g = *bench->grid;
    test::GiveFocus(&g);
    const struct {
        const char* Pasted;
        std::array<const char*, 3> After;  // columns 1 (text), 2 (signed), 3 (unsigned)
        int Beeps;
    } cases[] = {
        {"a\u0665\t1\u0665\t2", {"old", "7", "7"}, 1},
        {"a\u0665\t15\t2", {"a", "15", "2"}, 1},
        {"a\t15\t-2", {"old", "7", "7"}, 1},
        {"a\t15", {"a", "15", "7"}, 0},
        // Parts beyond the rectangle are not pasted, and not judged.
        {"a\t15\t2\tinf\rx\u0665", {"a", "15", "2"}, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.Pasted);
        bench->Reset();
        dialogs.Beeps = 0;
        g.SetCurrentCell(1, 1);
        g.SetColSel(3);
        QApplication::clipboard()->setText(QString::fromUtf8(k.Pasted));
        DoPaste();
        for (int c = 1; c <= 3; ++c) EXPECT_EQ(g.TextMatrix(1, c).toStdString(), k.After[c - 1]) << c;
        EXPECT_EQ(dialogs.Beeps, k.Beeps);
    }
}

// A clipboard that holds only a chart's picture changes no field: a beep.
TEST_F(PasteByKeyFilter, PictureOnlyClipboardChangesNothing) {
    for (size_t i = 0; i < kModes.size(); ++i) {
        SCOPED_TRACE("mode " + std::to_string(kModes[i]));
        bench->Reset();
        dialogs.Beeps = 0;
        test::PutChartPictureOnClipboard();
        QxFlexGrid& g = *bench->grid;
        test::GiveFocus(&g);
        g.SetCurrentCell(1, static_cast<int32_t>(i) + 1);
        DoPaste();
        EXPECT_EQ(g.TextMatrix(1, static_cast<int32_t>(i) + 1), kBefore[i]);
        QxTextBox& box = *bench->boxes[i];
        test::GiveFocus(&box);
        box.selectAll();
        DoPaste();
        EXPECT_EQ(box.text(), kBefore[i]);
        EXPECT_EQ(dialogs.Beeps, 2);
    }
}

// The paste keys with a clipboard that holds only a picture: no text field of
// any dialog loses its selected text, the program's filtered boxes and a plain
// line edit alike; each key beeps once.
TEST_F(PasteByKeyFilter, PasteKeysWithAPictureOnlyClipboardChangeNoField) {
    QLineEdit plain(bench.get());
    bench->layout()->addWidget(&plain);
    plain.show();
    QWidget* fields[] = {bench->boxes[0], bench->boxes[1], &plain};
    const QKeyCombination keys[] = {Qt::ControlModifier | Qt::Key_V, Qt::ShiftModifier | Qt::Key_Insert};
    for (QWidget* field : fields) {
        auto* box = static_cast<QLineEdit*>(field);
        for (const QKeyCombination key : keys) {
            SCOPED_TRACE(field->metaObject()->className() + std::string(" key ") + std::to_string(key.toCombined()));
            box->setText("12");
            test::PutChartPictureOnClipboard();
            test::GiveFocus(box);
            box->selectAll();
            dialogs.Beeps = 0;
            QTest::keyClick(box, key.key(), key.keyboardModifiers());
            EXPECT_EQ(box->text(), "12");
            EXPECT_EQ(dialogs.Beeps, 1);
        }
    }
}

// An access key that no control takes types nothing into any text field, a
// plain line edit of a dialog of Qt's own included.
TEST_F(PasteByKeyFilter, AnAccessKeyNoControlTakesTypesNothing) {
    QLineEdit plain(bench.get());
    bench->layout()->addWidget(&plain);
    plain.show();
    QLineEdit* fields[] = {bench->boxes[0], &plain};
    for (QLineEdit* box : fields) {
        SCOPED_TRACE(box->metaObject()->className());
        box->setText("ab");
        test::GiveFocus(box);
        box->end(false);
        QTest::keyClick(box, Qt::Key_S, Qt::AltModifier);
        QTest::keyClick(box, Qt::Key_L, Qt::AltModifier | Qt::ShiftModifier);
        EXPECT_EQ(box->text(), "ab");
        QTest::keyClick(box, Qt::Key_C);
        EXPECT_EQ(box->text(), "abc");
    }
}

// Only the user's change is judged: a text the program puts into a number
// box stays, and what the user then adds to it is judged on its own.
TEST_F(PasteByKeyFilter, TheProgramsOwnTextIsNotJudged) {
    QxTextBox& box = *bench->boxes[2];  // unsigned real
    test::GiveFocus(&box);
    box.setText("--");
    EXPECT_EQ(box.text(), "--");
    box.setCursorPosition(2);
    QApplication::clipboard()->setText("5");
    DoPaste();
    EXPECT_EQ(box.text(), "--5");
    // Taking characters away is always taken.
    QTest::keyClick(&box, Qt::Key_Backspace);
    QTest::keyClick(&box, Qt::Key_Home);
    QTest::keyClick(&box, Qt::Key_Delete);
    EXPECT_EQ(box.text(), "-");
    EXPECT_EQ(dialogs.Beeps, 0);
}

}  // namespace
