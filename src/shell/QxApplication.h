// The program's application object: every event is dispatched through it, so
// an error that escapes an event handler is reported and the program goes on.
#pragma once
#include <QApplication>

namespace quendrix {

class QxApplication : public QApplication {
    Q_OBJECT
public:
    QxApplication(int& argc, char** argv);

    // Each handler guards itself; this is the backstop behind them.  An
    // escaped error is reported under the receiver's name and the event type
    // through the error reporter, and the event counts as not handled.
    bool notify(QObject* receiver, QEvent* event) override;
};

// The procedure name an escaped error is reported under: the receiver's object
// name (its class when it has none) and the event type.
std::string EventDispatchName(const QObject* receiver, const QEvent* event);

}  // namespace quendrix
