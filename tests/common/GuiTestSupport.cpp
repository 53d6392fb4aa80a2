/*
 * Test helpers for the GUI tests. GuiEnvironment sends settings to a private temporary folder and
 * installs dialog hooks that fail the test on any box or file dialog it did not expect.
 * ScriptedDialogs swaps in hooks that record each request and answer from queues, and it puts the
 * failing hooks back when it is destroyed. MessageCodeOf maps a recorded box back to its
 * message-table code by rebuilding each entry's request. The other helpers read texts and axis
 * labels out of chart scenes, check number notation, type keys into widgets, and save screenshots
 * when QX_SHOTS names a folder.
 */
#include "GuiTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QImage>
#include <QKeyEvent>
#include <QPixmap>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest/QTest>
#include <algorithm>

#include "QxChart2D.h"
#include "QxFlexGrid.h"
#include "QxText.h"
#include "QxTextBox.h"

#include "FileLocksHeld.h"
#include "ShellState.h"
#include "modMessage.h"

namespace quendrix::test {

void GuiEnvironment::SetUp() {
    QStandardPaths::setTestModeEnabled(true);
    static QTemporaryDir settingsDir;  // lives as long as the test program
    // Both the INI and the native user-scope paths point into the temporary folder, so no test
    // reads or writes the user's real settings.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    // A box that no test scripted is a failure; it still returns 1 so the code under test can go
    // on.
    Plat.MessageBoxHook = [](const MessageBoxRequest& r) {
        ADD_FAILURE() << "unexpected message box: " << r.Text;
        return int32_t{1};
    };
    Plat.FileDialogHook = [](const FileDialogRequest& r) {
        ADD_FAILURE() << "unexpected file dialog: " << r.Title;
        return std::string();
    };
    Plat.BeepHook = [] {};
}

ScriptedDialogs::ScriptedDialogs() {
    Plat.MessageBoxHook = [this](const MessageBoxRequest& r) {
        // Every box also checks that no folder lock, journal or folder lock is held while it waits
        // (see FileLocksHeld).
        EXPECT_EQ(FileLocksHeld(), "") << "a lock is held while this message waits:\n" << r.Text;
        Boxes.push_back(r);
        // One status-bar text is kept per box, so StatusWhileShown stays parallel to Boxes.
        StatusWhileShown.push_back(GetMainStatusBarMessage());
        // Answers are taken in order; once the queue is empty, each further box gets 1.
        if (Answers.empty()) return int32_t{1};
        const int32_t a = Answers.front();
        Answers.pop_front();
        return a;
    };
    Plat.FileDialogHook = [this](const FileDialogRequest& r) {
        FileDialogs.push_back(r);
        // Once FileAnswers is used up, each further dialog gets an empty path.
        if (FileAnswers.empty()) return std::string();
        std::string a = FileAnswers.front();
        FileAnswers.pop_front();
        return a;
    };
    Plat.BeepHook = [this] { ++Beeps; };
}

// Running GuiEnvironment's SetUp on a temporary reinstalls the failing hooks and the settings
// paths; the static folder is the same one each time.
ScriptedDialogs::~ScriptedDialogs() { GuiEnvironment().SetUp(); }

namespace {
// The extra text that table entry `e` would take to show `text` ("" when it
// cannot show it): after the table's text (message 15), or in its place %1.
std::string ExtraTextOf(const MessageTableEntry& e, const std::string& text) {
    // The entry text is split at the placeholder into head and tail. With no placeholder, head is
    // the whole text and tail is empty, so for message 15 the extra text is whatever follows the
    // table text.
    const size_t at = e.Text.find(ExtraTextPlace);
    const std::string head = e.Text.substr(0, at == std::string::npos ? e.Text.size() : at);
    const std::string tail = at == std::string::npos ? "" : e.Text.substr(at + ExtraTextPlace.size());
    // Without a placeholder, only message 15 can carry extra text.
    if (e.Code != 15 && at == std::string::npos) return "";
    // The shown text must start with head and end with tail, and it must be long enough that the
    // two do not overlap.
    if (text.size() < head.size() + tail.size() || text.rfind(head, 0) != 0 ||
        text.compare(text.size() - tail.size(), tail.size(), tail) != 0)
        return "";
    return text.substr(head.size(), text.size() - head.size() - tail.size());
}
}  // namespace

int32_t MessageCodeOf(const MessageBoxRequest& box) {
    for (const MessageTableEntry& e : MessageTable()) {
        if (e.Text.empty()) continue;
        // Each entry's request is rebuilt with the extra text found for it and compared field by
        // field. The first match wins, and -1 means no entry fits.
        const MessageBoxRequest r = MessageRequest(e.Code, ExtraTextOf(e, box.Text));
        if (r.Text == box.Text && r.Icon == box.Icon && r.Buttons == box.Buttons &&
            r.DefaultButton == box.DefaultButton)
            return e.Code;
    }
    return -1;
}

std::vector<int32_t> ShownMessageCodes(const ScriptedDialogs& d) {
    std::vector<int32_t> codes;
    for (const MessageBoxRequest& b : d.Boxes) codes.push_back(MessageCodeOf(b));
    return codes;
}

void SaveShot(const QImage& picture, const char* name) {
    const QByteArray dir = qgetenv("QX_SHOTS");
    if (!dir.isEmpty()) picture.save(QDir(QString::fromLocal8Bit(dir)).filePath(QLatin1String(name)));
}

void SaveShot(QWidget& w, const char* name) {
    if (!qEnvironmentVariableIsEmpty("QX_SHOTS")) SaveShot(w.grab().toImage(), name);
}

std::vector<QString> ShownTexts(QGraphicsScene& scene) {
    std::vector<QString> out;
    for (QGraphicsItem* item : scene.items()) {
        if (!item->isVisible()) continue;
        if (auto* t = dynamic_cast<QGraphicsTextItem*>(item)) out.push_back(t->toPlainText());
        if (auto* t = dynamic_cast<QGraphicsSimpleTextItem*>(item)) out.push_back(t->text());
    }
    return out;
}

std::vector<QString> AxisTickLabels(QxChart2D& chart, int32_t axis) {
    const QRectF plot = chart.chart()->plotArea();
    std::vector<std::pair<double, QString>> found;  // place along the axis, text
    for (QGraphicsItem* item : chart.scene()->items()) {
        auto* t = dynamic_cast<QGraphicsTextItem*>(item);
        // The axis's own title and empty texts are skipped, so only tick labels remain.
        if (!t || !t->isVisible() || t->toPlainText().isEmpty() || t->toPlainText() == chart.AxisTitle(axis)) continue;
        const QRectF r = t->sceneBoundingRect();
        const QPointF c = r.center();
        // Y labels lie wholly left of the plot, with their centre inside its height (1 px slack).
        // Keying on -y sorts them bottom to top; X labels below the plot sort left to right.
        if (axis == QxAxisY && r.right() <= plot.left() + 1 && c.y() >= plot.top() - 1 && c.y() <= plot.bottom() + 1)
            found.emplace_back(-c.y(), t->toPlainText());
        if (axis == QxAxisX && r.top() >= plot.bottom() - 1 && c.x() >= plot.left() - 1 && c.x() <= plot.right() + 1)
            found.emplace_back(c.x(), t->toPlainText());
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<QString> labels;
    for (const auto& f : found) labels.push_back(f.second);
    return labels;
}

::testing::AssertionResult InProgramNotation(const QString& text, char sep) {
    const std::string s = text.toStdString();
    double v = 0.0;
    // The text must first parse with the given separator.
    if (!TextToNum(s, sep, v)) return ::testing::AssertionFailure() << '"' << s << "\" does not read as a number";
    // The exponent form is one nonzero digit, an optional fraction ending in a nonzero digit, then
    // E, a sign and 2–3 digits. "1.5E+03" passes; "1.50E+03" and "15E+03" fail.
    if (s.find('E') != std::string::npos) {
        const QString p = QRegularExpression::escape(QString(QLatin1Char(sep)));
        const QRegularExpression form(QStringLiteral("^-?[1-9](") + p +
                                      QStringLiteral("[0-9]*[1-9])?E[+-][0-9]{2,3}$"));
        if (form.match(text).hasMatch()) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << '"' << s << "\" is no exponent form of the program";
    }
    // Trailing zeros after the separator are dropped, and then a bare separator, so "2.50" becomes
    // "2.5" and "3.0" becomes "3" before the comparison with NumToText.
    std::string plain = s;
    if (plain.find(sep) != std::string::npos) {
        while (plain.back() == '0') plain.pop_back();
        if (plain.back() == sep) plain.pop_back();
    }
    const std::string want = NumToText(v, sep);
    if (plain == want) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << '"' << s << "\" where the program writes \"" << want << '"';
}

// The first character goes to the grid to start editing, the rest go to the editor, and Return
// commits. The text must not be empty.
void TypeCell(QxFlexGrid* grid, QxTextBox* editor, int r, int c, const QString& text) {
    grid->setFocus();
    grid->SetCurrentCell(r, c);
    QTest::keyClick(grid, text.at(0).toLatin1());
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
}

void TypeText(QWidget* w, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch == u'\n') {
            QTest::keyClick(w, Qt::Key_Return);
            continue;
        }
        // Printable ASCII is sent as key clicks. Other characters go as key events that carry only
        // text, and a surrogate pair is sent as one event so the character arrives whole.
        if (ch.unicode() >= 0x20 && ch.unicode() < 0x7F) {
            QTest::keyClick(w, static_cast<char>(ch.unicode()));
            continue;
        }
        const qsizetype n = ch.isHighSurrogate() ? 2 : 1;
        const QString typed = text.mid(i, n);
        i += n - 1;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, typed);
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }
}

void GiveFocus(QWidget* w) {
    w->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    // The test fails if the widget did not take focus, for example when its window is not active.
    ASSERT_EQ(QApplication::focusWidget(), w);
}

void PutChartPictureOnClipboard() {
    QxChart2D chart;
    chart.resize(200, 150);
    chart.SetNumPoints(2);
    chart.SetX(1, 1);
    chart.SetY(1, 1);
    chart.SetX(2, 2);
    chart.SetY(2, 4);
    // Copying with argument 1 must leave a picture on the clipboard and no text.
    ASSERT_TRUE(chart.CopyToClipboard(1));
    const QClipboard& clip = *QApplication::clipboard();
    ASSERT_FALSE(clip.image().isNull());
    ASSERT_TRUE(clip.text().isEmpty());
}

// Each text holds characters outside ASCII, mixed with digits or in their place, for tests of
// number input.
std::vector<QString> ForeignNumberTexts() {
    return {QStringLiteral("0.1\uFF15"), QStringLiteral("0.1\u0665"), QStringLiteral("\uFF10.\uFF15"),
            QStringLiteral("\u0645\u0631\u062D\u0628\u0627"), QStringLiteral("\u041F\u0440\u0438\u0432\u0435\u0442")};
}

std::string ChildWindowKind(const QWidget* w) {
    if (!w) return "none";
    // inherits() matches the class name string, so a class not listed here reports "other".
    if (w->inherits("quendrix::mdiDbase")) return "database";
    if (w->inherits("quendrix::mdiCurrTrial")) return "current trial";
    if (w->inherits("quendrix::mdiChart")) return "chart";
    return "other";
}

QByteArray FileBytes(const QString& path) {
    QFile f(path);
    // An unreadable file gives an empty array, the same as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void ClearRecentFiles() {
    Shl.RecentFileCaption = {};
    Shl.RecentFileVisible = {};
    Shl.RecentFileSepVisible = false;
    Shl.RecentFileValues = {};
}

}  // namespace quendrix::test
