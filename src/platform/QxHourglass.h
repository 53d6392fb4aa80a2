// The hourglass over the whole program for the length of a scope (the
// screen's mouse pointer of the original platform), taken away on every exit.
#pragma once
#include <QApplication>
#include <QCursor>

namespace quendrix {

class Hourglass {
public:
    Hourglass() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~Hourglass() { Restore(); }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
    // Puts the pointer back before the scope ends (e.g. before a modal dialog).
    void Restore() {
        if (on_) QApplication::restoreOverrideCursor();
        on_ = false;
    }

private:
    bool on_ = true;
};

}  // namespace quendrix
