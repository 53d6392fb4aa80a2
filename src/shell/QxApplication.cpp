#include "QxApplication.h"

#include <QAbstractSpinBox>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <exception>
#include <string>

#include "PlatformServices.h"
#include "QxError.h"
#include "QxKeyCodes.h"
#include "QxText.h"

namespace quendrix {

QxApplication::QxApplication(int& argc, char** argv) : QApplication(argc, argv) {}

std::string EventDispatchName(const QObject* receiver, const QEvent* event) {
    std::string name = "event dispatch";
    if (receiver) {
        const QString own = receiver->objectName();
        name = own.isEmpty() ? std::string(receiver->metaObject()->className()) : own.toStdString();
    }
    if (event) name += " event " + IntToText(static_cast<int64_t>(event->type()));
    return name;
}

namespace {

bool IsEditableTextField(const QObject* o) {
    if (const auto* e = qobject_cast<const QLineEdit*>(o)) return !e->isReadOnly();
    if (const auto* e = qobject_cast<const QPlainTextEdit*>(o)) return !e->isReadOnly();
    if (const auto* e = qobject_cast<const QTextEdit*>(o)) return !e->isReadOnly();
    if (const auto* e = qobject_cast<const QAbstractSpinBox*>(o)) return !e->isReadOnly();
    return false;
}

// Keys that a text field of any dialog must not act on: an access key that no
// control took (the field would type its letter), and a paste of a clipboard
// without text (a line edit would delete its selection), which only beeps.
bool KeyKeptFromTextField(QObject* receiver, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !IsEditableTextField(receiver)) return false;
    const auto* k = static_cast<const QKeyEvent*>(event);
    if (IsAccessKeyText(*k)) return true;
    if (k->matches(QKeySequence::Paste) && QGuiApplication::clipboard()->text().isEmpty()) {
        PlatformBeep();
        return true;
    }
    return false;
}

}  // namespace

bool QxApplication::notify(QObject* receiver, QEvent* event) {
    try {
        if (KeyKeptFromTextField(receiver, event)) return true;
        return QApplication::notify(receiver, event);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        const std::string name = EventDispatchName(receiver, event);
        Guard(name.c_str(), [&] { std::rethrow_exception(error); });
        return false;
    }
}

}  // namespace quendrix
