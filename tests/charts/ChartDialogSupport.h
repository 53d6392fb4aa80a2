// Driving the chart dialogs as a user would: the modal dialog that comes up
// next is handled by a step queued before the click that opens it.  And the
// texts of a picture drawn as SVG (a printed page, a drawn widget).
#pragma once
#include <QApplication>
#include <QRegularExpression>
#include <QString>
#include <QTest>
#include <QTimer>
#include <functional>
#include <vector>

#include "QxFlexGrid.h"

namespace quendrix::test {

// Runs `step` on the next modal dialog of type D once it is shown (the call
// that shows it blocks until the step has closed it).  Each poll is a timer
// of its own that holds the step; nothing is left behind once it has run.
template <typename D>
void PollForModal(const std::function<void(D&)>& step, int tries) {
    auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
    if (d && d->isVisible()) {
        d->activateWindow();
        (void)QTest::qWaitForWindowActive(d);
        step(*d);
        return;
    }
    if (tries > 0) QTimer::singleShot(20, [step, tries] { PollForModal<D>(step, tries - 1); });
}

template <typename D>
void OnNextModal(std::function<void(D&)> step) {
    QTimer::singleShot(0, [step = std::move(step)] { PollForModal<D>(step, 250); });
}

// The centre of cell (r, c) in the grid's own coordinates.
inline QPoint GridCellCenter(QxFlexGrid& g, int32_t r, int32_t c) {
    const int32_t oldR = g.Row(), oldC = g.Col();
    g.blockSignals(true);
    g.SetCurrentCell(r, c);
    const QPoint p = g.CellRect().center();
    g.SetCurrentCell(oldR, oldC);
    g.blockSignals(false);
    return p;
}

// Clicks cell (r, c) on whatever part of the grid (header overlay or cells) lies there.
inline void ClickCell(QxFlexGrid& g, int32_t r, int32_t c, Qt::KeyboardModifiers mods = {}, bool dbl = false) {
    const QPoint p = GridCellCenter(g, r, c);
    QWidget* w = g.childAt(p);
    if (!w) w = &g;
    const QPoint local = w->mapFrom(&g, p);
    // A real double click: press and release, then the double-click event.
    QTest::mouseClick(w, Qt::LeftButton, mods, local);
    if (dbl) QTest::mouseDClick(w, Qt::LeftButton, mods, local);
}
inline void DoubleClickCell(QxFlexGrid& g, int32_t r, int32_t c) { ClickCell(g, r, c, {}, true); }

// The texts of an SVG picture's text elements.
inline std::vector<QString> SvgTexts(const QByteArray& svg) {
    static const QRegularExpression text(QStringLiteral("<text[^>]*>([^<]*)</text>"));
    std::vector<QString> out;
    for (const QRegularExpressionMatch& m : text.globalMatch(QString::fromUtf8(svg)))
        out.push_back(m.captured(1).trimmed());
    return out;
}

}  // namespace quendrix::test
