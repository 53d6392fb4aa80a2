#include "QxApplication.h"

#include <exception>
#include <string>

#include "QxError.h"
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

bool QxApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        const std::string name = EventDispatchName(receiver, event);
        Guard(name.c_str(), [&] { std::rethrow_exception(error); });
        return false;
    }
}

}  // namespace quendrix
