/*
 * Runs every switch of the selected tab through BeforeClick. A left click asks in mousePressEvent
 * and marks the tab in approved_, so OnCurrentChanged does not ask again; other switches are asked
 * in OnCurrentChanged, where a refusal sets the old tab back under reverting_.
 */
#include "QxTabStrip.h"

#include <QMouseEvent>

namespace quendrix {

QxTabStrip::QxTabStrip(QWidget* parent) : QTabBar(parent) {
    connect(this, &QTabBar::currentChanged, this, &QxTabStrip::OnCurrentChanged);
}

bool QxTabStrip::SelectTab(int index) {
    if (index < 0 || index >= count()) return false;
    // Selecting the current tab raises no currentChanged, so the show step runs here.
    if (index == currentIndex()) {
        shown_ = index;
        emit TabClicked(index);
        return true;
    }
    setCurrentIndex(index);
    // False when OnCurrentChanged reverted the switch.
    return currentIndex() == index;
}

void QxTabStrip::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        const int t = tabAt(e->position().toPoint());
        if (t >= 0 && t != currentIndex()) {
            // Ask while the old tab is still drawn as selected.
            if (BeforeClick && !BeforeClick(currentIndex(), t)) {
                e->accept();
                return;
            }
            approved_ = t;
        }
    }
    QTabBar::mousePressEvent(e);
    approved_ = -1;
}

void QxTabStrip::OnCurrentChanged(int index) {
    if (reverting_ || index < 0) return;
    const int old = shown_;
    // With shown_ still -1, the first selection is never asked.
    if (index != approved_ && old >= 0 && BeforeClick && !BeforeClick(old, index)) {
        reverting_ = true;
        setCurrentIndex(old);
        reverting_ = false;
        return;
    }
    approved_ = -1;
    shown_ = index;
    emit TabClicked(index);
}

}  // namespace quendrix
