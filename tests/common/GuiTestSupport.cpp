#include "GuiTestSupport.h"

#include <QDir>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QImage>
#include <QPixmap>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest/QTest>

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

}  // namespace quendrix::test
