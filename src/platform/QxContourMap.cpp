/*
 * Draws a square grid of values as a colour map with contour lines, axis limits and names, and a
 * colour key. ContourSegments runs marching squares over each cell of the grid for one level and
 * returns segments in grid coordinates. paintEvent lays out the plot area, paints one colour
 * square per grid point, then draws the segments for every level from Levels, mapped to the
 * screen. SetGrid and SetBanded only store their value and ask for a repaint, so the picture
 * always comes from the latest grid and mode.
 */
#include "QxContourMap.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "PlatformServices.h"
#include "QxText.h"

namespace quendrix {

namespace {

// Where the value crosses `level` between a (at t = 0) and b (at t = 1).
double Crossing(double a, double b, double level) {
    // Linear interpolation along one edge; for example a = 0.2, b = 0.6 and level 0.5 give (0.5 -
    // 0.2) / 0.4 = 0.75. Equal ends give the midpoint rather than dividing by zero, and the clamp
    // keeps the point on the edge.
    const double d = b - a;
    return d == 0.0 ? 0.5 : std::clamp((level - a) / d, 0.0, 1.0);
}

// Blue (0) over cyan, green and yellow to red (1).
QColor ValueColour(double v) {
    // A non-finite value is painted as 0, so it shows blue.
    v = std::clamp(std::isfinite(v) ? v : 0.0, 0.0, 1.0);
    // The hue runs from 240 degrees at v = 0 down to 0 degrees at v = 1; v = 0.5 gives 120
    // degrees, which is green.
    const double hue = (1.0 - v) * 240.0 / 360.0;
    return QColor::fromHsvF(static_cast<float>(hue), 0.75f, 0.95f);
}

// A limit as the program writes numbers.
QString AxisNumber(double x) { return QString::fromStdString(NumToText(x, PlatformDecimalChar())); }

}  // namespace

std::vector<QLineF> ContourSegments(const std::vector<double>& z, int32_t n, double level) {
    std::vector<QLineF> out;
    // Too few points for a cell, or fewer values than n * n, yields no segments.
    if (n < 2 || z.size() < static_cast<size_t>(n) * static_cast<size_t>(n)) return out;
    auto at = [&](int32_t i, int32_t j) { return z[static_cast<size_t>(i) * static_cast<size_t>(n) + static_cast<size_t>(j)]; };
    for (int32_t i = 0; i + 1 < n; ++i) {
        for (int32_t j = 0; j + 1 < n; ++j) {
            const double z00 = at(i, j), z10 = at(i + 1, j), z11 = at(i + 1, j + 1), z01 = at(i, j + 1);
            // Each corner is classed as high (at or above the level) or low; an edge holds a
            // crossing exactly when its two corners differ.
            const bool h00 = z00 >= level, h10 = z10 >= level, h11 = z11 >= level, h01 = z01 >= level;
            // Crossing points of the four edges: 0 bottom, 1 right, 2 top, 3 left.
            QPointF p[4];
            // The four edges form a loop around the cell, so the number of differing edges is
            // always 0, 2 or 4.
            bool has[4] = {h00 != h10, h10 != h11, h01 != h11, h00 != h01};
            if (has[0]) p[0] = QPointF(i + Crossing(z00, z10, level), j);
            if (has[1]) p[1] = QPointF(i + 1, j + Crossing(z10, z11, level));
            if (has[2]) p[2] = QPointF(i + Crossing(z01, z11, level), j + 1);
            if (has[3]) p[3] = QPointF(i, j + Crossing(z00, z01, level));
            const int count = has[0] + has[1] + has[2] + has[3];
            if (count == 2) {
                int a = -1, b = -1;
                for (int e = 0; e < 4; ++e)
                    if (has[e]) (a < 0 ? a : b) = e;
                out.emplace_back(p[a], p[b]);
            } else if (count == 4) {
                // In a saddle, the diagonal corners agree. If the cell mean sides with corners 00
                // and 11, those corners join through the centre, so the lines cut off corners 10
                // (bottom with right) and 01 (top with left). Otherwise the lines cut off corners
                // 00 and 11.
                const bool centreHigh = (z00 + z10 + z11 + z01) / 4.0 >= level;
                if (centreHigh == h00) {
                    out.emplace_back(p[0], p[1]);
                    out.emplace_back(p[2], p[3]);
                } else {
                    out.emplace_back(p[3], p[0]);
                    out.emplace_back(p[1], p[2]);
                }
            }
        }
    }
    return out;
}

QxContourMap::QxContourMap(QWidget* parent) : QWidget(parent) {
    // paintEvent fills the whole rectangle before drawing, so Qt need not clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 150);
}

void QxContourMap::SetGrid(const QxSurfaceGrid& grid) {
    grid_ = grid;
    update();
}

void QxContourMap::SetBanded(bool banded) {
    banded_ = banded;
    update();
}

std::vector<double> QxContourMap::Levels() {
    std::vector<double> l;
    // The levels are nine values, 0.1 to 0.9; the grid values are taken to lie in 0..1.
    for (int k = 1; k <= 9; ++k) l.push_back(k / 10.0);
    return l;
}

void QxContourMap::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    const QFontMetrics fm(font());
    const int lh = fm.height();
    // The key's label column is the width of "0.0" plus 24 pixels.
    const int legendW = fm.horizontalAdvance(QStringLiteral("0.0")) + 24;
    // left of the plot: the y title's column, then the y limits whole
    const QString yMin = AxisNumber(grid_.YMin), yMax = AxisNumber(grid_.YMax);
    // The left margin is the larger of room for the rotated y title (two lines plus 8) and a line
    // plus 10 plus the wider y limit. For example, lh = 16 and a widest limit of 30 give max(40,
    // 56) = 56.
    const int left = std::max(lh * 2 + 8, lh + 10 + std::max(fm.horizontalAdvance(yMin), fm.horizontalAdvance(yMax)));
    // Room is left for one line above, the key and its labels on the right, and two lines (the x
    // limits and the x title) below.
    const QRect plot = rect().adjusted(left, lh, -(legendW + 16), -(lh * 2 + 8));
    // Too small a widget gets only the background filled at the top.
    if (plot.width() < 10 || plot.height() < 10) return;
    const int32_t n = grid_.N;
    if (n >= 2 && grid_.Z.size() >= static_cast<size_t>(n) * static_cast<size_t>(n)) {
        // Each grid point's square of colour, centred on the point.
        const double cw = plot.width() / double(n - 1), ch = plot.height() / double(n - 1);
        // Grid y grows upward, so j = 0 lies on the plot's bottom edge.
        auto toScreen = [&](QPointF g) { return QPointF(plot.left() + g.x() * cw, plot.bottom() - g.y() * ch); };
        p.save();
        p.setClipRect(plot);
        for (int32_t i = 0; i < n; ++i) {
            for (int32_t j = 0; j < n; ++j) {
                double v = grid_.Z[static_cast<size_t>(i) * static_cast<size_t>(n) + static_cast<size_t>(j)];
                // Banded mode snaps each value to one of ten steps, k / 9; for example 0.47 gives
                // floor(4.7) = 4, so 4/9, and 1.0 gives 10, capped at 9, so 1.
                if (banded_) v = std::min(std::floor(std::clamp(v, 0.0, 1.0) * 10.0), 9.0) / 9.0;
                const QPointF c = toScreen(QPointF(i, j));
                // The extra pixel in width and height overlaps neighbouring squares, so fractional
                // sizes leave no gaps.
                p.fillRect(QRectF(c.x() - cw / 2, c.y() - ch / 2, cw + 1, ch + 1), ValueColour(v));
            }
        }
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 1));
        for (double level : Levels())
            for (const QLineF& s : ContourSegments(grid_.Z, n, level)) p.drawLine(QLineF(toScreen(s.p1()), toScreen(s.p2())));
        p.restore();
    }
    p.setPen(palette().color(QPalette::WindowText));
    p.drawRect(plot.adjusted(0, 0, -1, -1));
    // Limits at the ends of the axes, the names in the middle.
    p.drawText(QRect(plot.left() - 40, plot.bottom() + 2, 80, lh), Qt::AlignCenter | Qt::TextDontClip,
               AxisNumber(grid_.XMin));
    p.drawText(QRect(plot.right() - 40, plot.bottom() + 2, 80, lh), Qt::AlignCenter | Qt::TextDontClip,
               AxisNumber(grid_.XMax));
    p.drawText(QRect(plot.left(), plot.bottom() + lh + 4, plot.width(), lh), Qt::AlignHCenter, grid_.XTitle);
    p.drawText(QRect(0, plot.bottom() - lh / 2, plot.left() - 2, lh), Qt::AlignRight | Qt::AlignVCenter, yMin);
    p.drawText(QRect(0, plot.top() - lh / 2, plot.left() - 2, lh), Qt::AlignRight | Qt::AlignVCenter, yMax);
    p.save();
    // The text is rotated a quarter turn about a point in the left column at the plot's
    // mid-height, so the y title reads from bottom to top, centred on the plot.
    p.translate(lh, plot.center().y());
    p.rotate(-90);
    p.drawText(QRect(-plot.height() / 2, -lh, plot.height(), lh), Qt::AlignCenter, grid_.YTitle);
    p.restore();
    // The colour key: membership 0 at the bottom, 1 at the top.
    const QRect key(plot.right() + 12, plot.top(), 12, plot.height());
    for (int y = 0; y < key.height(); ++y) {
        // The top pixel row shows 1 and the bottom row shows 0; the max guards the division for a
        // key one pixel high.
        double v = 1.0 - double(y) / std::max(1, key.height() - 1);
        if (banded_) v = std::min(std::floor(v * 10.0), 9.0) / 9.0;
        p.setPen(ValueColour(v));
        p.drawLine(key.left(), key.top() + y, key.right(), key.top() + y);
    }
    p.setPen(palette().color(QPalette::WindowText));
    p.drawRect(key.adjusted(0, 0, -1, -1));
    p.drawText(QRect(key.right() + 3, key.top() - lh / 2, legendW, lh), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("1"));
    p.drawText(QRect(key.right() + 3, key.bottom() - lh / 2, legendW, lh), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("0"));
}

}  // namespace quendrix
