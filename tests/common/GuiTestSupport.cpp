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
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest/QTest>

#include "QxChart2D.h"
#include "QxFlexGrid.h"
#include "QxTextBox.h"

#include "modMessage.h"

namespace quendrix::test {

void GuiEnvironment::SetUp() {
    QStandardPaths::setTestModeEnabled(true);
    static QTemporaryDir settingsDir;  // lives as long as the test program
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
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
        Boxes.push_back(r);
        StatusWhileShown.push_back(GetMainStatusBarMessage());
        if (Answers.empty()) return int32_t{1};
        const int32_t a = Answers.front();
        Answers.pop_front();
        return a;
    };
    Plat.FileDialogHook = [this](const FileDialogRequest& r) {
        FileDialogs.push_back(r);
        if (FileAnswers.empty()) return std::string();
        std::string a = FileAnswers.front();
        FileAnswers.pop_front();
        return a;
    };
    Plat.BeepHook = [this] { ++Beeps; };
}

ScriptedDialogs::~ScriptedDialogs() { GuiEnvironment().SetUp(); }

int32_t MessageCodeOf(const MessageBoxRequest& box) {
    for (const MessageTableEntry& e : MessageTable()) {
        if (e.Text.empty()) continue;
        const bool numbered = e.Code == 15 && box.Text.rfind(e.Text, 0) == 0;
        const MessageBoxRequest r = MessageRequest(e.Code, numbered ? box.Text.substr(e.Text.size()) : "");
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
    ASSERT_TRUE(chart.CopyToClipboard(1));
    const QClipboard& clip = *QApplication::clipboard();
    ASSERT_FALSE(clip.image().isNull());
    ASSERT_TRUE(clip.text().isEmpty());
}

std::vector<QString> ForeignNumberTexts() {
    return {QStringLiteral("0.1\uFF15"), QStringLiteral("0.1\u0665"), QStringLiteral("\uFF10.\uFF15"),
            QStringLiteral("\u0645\u0631\u062D\u0628\u0627"), QStringLiteral("\u041F\u0440\u0438\u0432\u0435\u0442")};
}

std::string ChildWindowKind(const QWidget* w) {
    if (!w) return "none";
    if (w->inherits("quendrix::mdiDbase")) return "database";
    if (w->inherits("quendrix::mdiCurrTrial")) return "current trial";
    if (w->inherits("quendrix::mdiChart")) return "chart";
    return "other";
}

QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace quendrix::test
