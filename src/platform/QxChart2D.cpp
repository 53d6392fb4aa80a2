#include "QxChart2D.h"

#include <QApplication>
#include <QClipboard>
#include <QGraphicsItem>
#include <QGraphicsLayout>
#include <QGraphicsSimpleTextItem>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QSet>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "PlatformServices.h"
#include "QxChart2DFile.h"
#include "QxChart2DProperties.h"
#include "QxError.h"
#include "QxText.h"
#include "Twips.h"

namespace quendrix {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int kMaxTicks = 50;
constexpr int kRoomedSteps = 10;       // the automatic steps of an axis with room enough
constexpr double kMinBarHeight = 2.0;  // pixels of the chart's own layout
// Axis ranges stay within these: beyond the largest magnitude a value is drawn
// at the plot's edge; a range narrower than this part of its magnitude has no
// ticks that doubles can tell apart.
constexpr double kMaxMagnitude = 1e300;
constexpr double kMinRelativeSpan = 1e-9;
const QSizeF kDefaultSize(640, 480);
const QSizeF kCompactBelow(400, 300);  // a chart narrower or lower than this has small margins
constexpr double kMaxAxisPart = 0.4;   // the most of a chart's height the x axis is given

// A round step of about span / target: 1, 2, 2.5 or 5 times a power of ten.
double NiceStep(double span, int target) {
    if (!(span > 0.0) || !std::isfinite(span)) return 1.0;
    const double raw = span / target;
    const double mag = std::pow(10.0, std::floor(std::log10(raw)));
    const double f = raw / mag * (1.0 - 1e-12);  // a round value a rounding error above stays round
    const double nice = f <= 1.0 ? 1.0 : f <= 2.0 ? 2.0 : f <= 2.5 ? 2.5 : f <= 5.0 ? 5.0 : 10.0;
    return nice * mag;
}

// Keeps a range within kMaxMagnitude and wide enough for its ticks: an empty
// or all but empty range is widened around its middle.
void Widen(double& lo, double& hi) {
    lo = std::clamp(lo, -kMaxMagnitude, kMaxMagnitude);
    hi = std::clamp(hi, -kMaxMagnitude, kMaxMagnitude);
    if (hi - lo > kMinRelativeSpan * std::max(std::fabs(lo), std::fabs(hi))) return;
    const double mid = lo / 2.0 + hi / 2.0;
    const double pad = std::fabs(mid) < 1e-250 ? 0.5 : std::fabs(mid) * 0.05;
    lo = mid - pad;
    hi = mid + pad;
}

bool OnTick(double v, double step) {
    const double k = v / step;
    return std::fabs(k - std::nearbyint(k)) <= 1e-6;
}

// The automatic tick spacing of bounds mn < mx on an axis with room for at
// most `room` steps: a round step of about a fifth of the range (fewer on a
// short axis, never fewer than two), at which both bounds fall on ticks when
// there is such a step within the room, so that the axis ends are labelled.
double AutoStep(double mn, double mx, int room) {
    const int target = std::clamp(room / 2, 2, 5);
    for (int steps = target; steps <= std::min(2 * target, room); ++steps) {
        const double step = NiceStep(mx - mn, steps);
        if (OnTick(mn, step) && OnTick(mx, step)) return step;
    }
    return NiceStep(mx - mn, target);
}

// The tick spacing of bounds mn < mx (as Widen leaves them): `step` when it
// gives at most kMaxTicks ticks, else a round step that does.  Never so small
// against the bounds that adding it to a tick would not move it.
double BoundedStep(double mn, double mx, double step) {
    const double span = mx - mn;
    if (!(step > 0.0) || !std::isfinite(step) || span / step > kMaxTicks) step = NiceStep(span, kMaxTicks);
    if (!(step > 0.0) || !std::isfinite(step) || span / step > kMaxTicks) step = span / kMaxTicks;
    return step;
}

// How the ticks of an axis are written.  Decimals: as the program writes
// numbers, rounded to the decimals of the step and with as many decimals on
// every tick, so that the labels line up.  Digits > 0: with an exponent
// ("1.5E+07"), to as many significant digits as tell the ticks apart; for
// large numbers with a coarse step, and wherever the program would write a
// tick with an exponent.
struct TickStyle {
    int Decimals = 0;
    int Digits = 0;
};

// The decimals that write a step exactly (two significant digits of a step
// that has no short decimal form).
int StepDecimals(double step) {
    const int apart = std::max(0, 1 - static_cast<int>(std::floor(std::log10(step))));
    for (int d = 0; d <= apart + 2; ++d) {
        const double s = step * std::pow(10.0, d);
        if (std::fabs(s - std::nearbyint(s)) <= 1e-6 * std::max(1.0, s)) return d;
    }
    return apart;
}

// The style of ticks from `first` to `last` (multiples of `step`).
TickStyle StyleOf(double first, double last, double step) {
    const double big = std::max(std::fabs(first), std::fabs(last));
    const double nearest = first <= 0.0 && last >= 0.0 ? step : std::min(std::fabs(first), std::fabs(last));
    TickStyle style;
    if (big >= 1e15 || (big >= 1e7 && step >= 10.0) || (big > 0.0 && nearest < 1e-4)) {
        const int digits = static_cast<int>(std::floor(std::log10(big)) - std::floor(std::log10(step))) + 1;
        style.Digits = std::clamp(digits, 1, 15);
    } else {
        style.Decimals = StepDecimals(step);
    }
    return style;
}

// A tick's label in the program's notation with `sep`.
QString TickText(double v, const TickStyle& style, char sep) {
    std::string text;
    if (style.Digits > 0) {
        if (v == 0.0) return QStringLiteral("0");
        char buf[64];
        const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, style.Digits - 1);
        const std::string_view all(buf, static_cast<std::size_t>(res.ptr - buf));
        const std::size_t e = all.find('e');
        std::string mantissa(all.substr(0, e));
        if (mantissa.find('.') != std::string::npos) {
            while (mantissa.back() == '0') mantissa.pop_back();
            if (mantissa.back() == '.') mantissa.pop_back();
        }
        std::replace(mantissa.begin(), mantissa.end(), '.', sep);
        text = mantissa + 'E' + std::string(all.substr(e + 1));
    } else {
        const double scale = std::pow(10.0, style.Decimals);
        text = NumToText(std::nearbyint(v * scale) / scale, sep);
        if (style.Decimals > 0) {
            std::size_t at = text.find(sep);
            if (at == std::string::npos) {
                at = text.size();
                text += sep;
            }
            const auto want = static_cast<std::size_t>(style.Decimals), have = text.size() - at - 1;
            if (have < want) text.append(want - have, '0');
        }
    }
    return QString::fromStdString(text);
}

// The ticks of bounds mn < mx at the multiples of `step` (as BoundedStep
// leaves it: at most kMaxTicks + 1 of them).  Each is its multiple k * step
// as such, not a sum of steps, so the tick at zero is 0 and 0.3 is 0.3.
std::vector<QxChartTick> ValueTicks(double mn, double mx, double step, char sep) {
    // (a bound a rounding error beyond a multiple is that multiple's tick)
    const double first = std::ceil(mn / step - 1e-9), last = std::floor(mx / step + 1e-9);
    std::vector<QxChartTick> ticks;
    if (!(first <= last) || last - first > kMaxTicks + 1) return ticks;
    const TickStyle style = StyleOf(first * step, last * step, step);
    for (double k = first; k <= last; ++k) {
        double v = k * step;
        if (v == 0.0) v = 0.0;  // (k may be -0)
        ticks.push_back({std::clamp(v, mn, mx), TickText(v, style, sep)});
    }
    return ticks;
}

// The extent of the values of each axis (array layout: x runs from 1 to the
// point count); 0 and 0 for an axis without values.
QxChartExtent ExtentOf(const QxChart2DModel& model) {
    const std::size_t n = model.Y.size();
    double lo[2] = {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    double hi[2] = {-lo[0], -lo[1]};
    for (std::size_t i = 0; i < n; ++i) {
        const double y = model.Y[i];
        if (y < lo[1]) lo[1] = y;  // false for NaN
        if (y > hi[1]) hi[1] = y;
    }
    if (model.DataLayout == QxLayoutArray) {
        if (n > 0) lo[0] = 1.0, hi[0] = static_cast<double>(n);
    } else {
        for (std::size_t i = 0; i < n && i < model.X.size(); ++i) {
            const double x = model.X[i];
            if (x < lo[0]) lo[0] = x;
            if (x > hi[0]) hi[0] = x;
        }
    }
    QxChartExtent e;
    for (int a = 0; a < 2; ++a) {
        e.Any[a] = lo[a] <= hi[a];
        e.Min[a] = e.Any[a] ? lo[a] : 0.0;
        e.Max[a] = e.Any[a] ? hi[a] : 0.0;
    }
    return e;
}

// The bounds of axis `a`: those given, and for automatic ones round values
// around the data.  Bounds given are drawn as they are, so taking these as
// given bounds leaves the axis exactly as it was.  (A bar chart's x axis is
// drawn half a bar wider at each end.)
std::pair<double, double> BoundsOf(const QxChart2DModel& model, int32_t a, const QxChartExtent& extent) {
    const QxChartAxisModel& m = model.Axis(a);
    const bool hasData = extent.Any[a];
    double lo = hasData ? extent.Min[a] : 0.0, hi = hasData ? extent.Max[a] : 1.0;
    const bool arrayX = a == QxAxisX && model.DataLayout == QxLayoutArray;
    if (model.GroupType == QxChartBar && a == QxAxisY && hasData) {  // bars stand on 0: their lengths are the values
        lo = std::min(lo, 0.0);
        hi = std::max(hi, 0.0);
    }
    Widen(lo, hi);
    if (!arrayX) {  // automatic bounds fall on round values
        const double step = NiceStep(hi - lo, 5);
        lo = std::floor(lo / step) * step;
        hi = std::ceil(hi / step) * step;
    }
    double mn = m.MinAuto ? lo : m.Min;
    double mx = m.MaxAuto ? hi : m.Max;
    if (!(mx > mn)) {  // bounds given that leave no room
        if (!m.MinAuto && !m.MaxAuto) {
            if (mn > mx) std::swap(mn, mx);
        } else if (m.MinAuto) {
            mn = mx - (hi - lo);
        } else {
            mx = mn + (hi - lo);
        }
    }
    Widen(mn, mx);  // equal bounds (one point's data range): around the value
    return {mn, mx};
}

}  // namespace

// The series, drawn straight from a copy of the model taken at the last
// update, in data units mapped onto the plot area: no per-point geometry.
class QxChart2DPlotItem : public QGraphicsItem {
public:
    explicit QxChart2DPlotItem(QGraphicsItem* parent) : QGraphicsItem(parent) { setZValue(5); }


    struct State {
        int32_t GroupType = QxChartPlot;
        int32_t DataLayout = QxLayoutArray;
        QColor Color = Qt::blue;
        int32_t LinePattern = QxPatternSolid;
        int32_t Symbol = QxSymbolNone;
        std::vector<double> X, Y;
        double XMin = 0, XMax = 1, YMin = 0, YMax = 1;
        double BarUnit = 1.0;  // the x distance a bar may fill (80 % of it)
    };
    State state;

    void SetArea(const QRectF& r) {
        if (r == area_) return;
        prepareGeometryChange();
        area_ = r;
    }
    QRectF boundingRect() const override { return area_.adjusted(-8, -8, 8, 8); }

    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override {
        const int n = static_cast<int>(state.Y.size());
        if (n == 0 || area_.width() <= 0 || area_.height() <= 0) return;
        p->save();
        p->setClipRect(area_.adjusted(-4, -4, 4, 4));
        sx_ = area_.width() / (state.XMax - state.XMin);
        sy_ = area_.height() / (state.YMax - state.YMin);
        if (state.GroupType == QxChartBar) {
            DrawBars(p, n);
        } else {
            if (state.LinePattern == QxPatternSolid) DrawLine(p, n);
            if (state.Symbol != QxSymbolNone) DrawSymbols(p, n);
        }
        p->restore();
    }

private:
    // Positions in the chart's coordinates, kept within a range the painter handles.
    double Px(int i) const {
        const double x = state.DataLayout == QxLayoutArray ? i + 1.0 : state.X[i];
        return std::clamp(area_.left() + (x - state.XMin) * sx_, -1e6, 1e6);
    }
    double Py(double y) const { return std::clamp(area_.bottom() - (y - state.YMin) * sy_, -1e6, 1e6); }
    bool Has(int i) const {
        return !std::isnan(state.Y[i]) && (state.DataLayout == QxLayoutArray || !std::isnan(state.X[i]));
    }

    // Consecutive points that fall into one pixel column are drawn as that
    // column's first, lowest, highest and last point: the same picture, at most
    // a few points per column however many points there are.
    void DrawLine(QPainter* p, int n) {
        const bool many = n > 2000;
        p->setRenderHint(QPainter::Antialiasing, !many);
        p->setPen(many ? QPen(state.Color, 0) : QPen(state.Color, 1.5));
        QPolygonF run;
        bool open = false;
        int col = 0;
        double cx = 0, first = 0, lo = 0, hi = 0, last = 0;
        auto flushColumn = [&] {
            if (!open) return;
            run.append(QPointF(cx, first));
            if (lo != first && lo != last) run.append(QPointF(cx, lo));
            if (hi != first && hi != last) run.append(QPointF(cx, hi));
            if (last != first) run.append(QPointF(cx, last));
            open = false;
        };
        auto flushRun = [&] {
            flushColumn();
            if (run.size() == 1) run.append(run.front());
            if (!run.isEmpty()) p->drawPolyline(run);
            run.clear();
        };
        for (int i = 0; i < n; ++i) {
            if (!Has(i)) {
                flushRun();
                continue;
            }
            const double x = Px(i), y = Py(state.Y[i]);
            const int c = static_cast<int>(std::floor(x));
            if (open && c == col) {
                lo = std::min(lo, y);
                hi = std::max(hi, y);
                last = y;
                continue;
            }
            flushColumn();
            open = true;
            col = c;
            cx = x;
            first = lo = hi = last = y;
        }
        flushRun();
    }

    // The outline of a symbol of `size` pixels centred on (0, 0).
    QPainterPath SymbolPath(int size) const {
        const double r = size / 2.0 - 1;
        QPainterPath path;
        switch (state.Symbol) {
        case QxSymbolDot:
        case QxSymbolCircle: path.addEllipse(QPointF(0, 0), r, r); break;
        case QxSymbolBox: path.addRect(QRectF(-r, -r, 2 * r, 2 * r)); break;
        case QxSymbolTriangle:
            path.addPolygon(QPolygonF({QPointF(0, -r), QPointF(r, r), QPointF(-r, r)}));
            path.closeSubpath();
            break;
        case QxSymbolDiamond:
            path.addPolygon(QPolygonF({QPointF(0, -r), QPointF(r, 0), QPointF(0, r), QPointF(-r, 0)}));
            path.closeSubpath();
            break;
        default:
            path.moveTo(-r, -r);
            path.lineTo(r, r);
            path.moveTo(-r, r);
            path.lineTo(r, -r);
            break;
        }
        return path;
    }

    // On screen one small picture is stamped at the symbols' places; drawn
    // enlarged (a printer page) or into a vector file the symbols are outlines,
    // so that they stay round and smooth at any resolution.
    void DrawSymbols(QPainter* p, int n) {
        const int size = state.Symbol == QxSymbolDot ? 4 : 9;
        const QTransform& t = p->worldTransform();
        const bool outlines = !p->paintEngine() || p->paintEngine()->type() != QPaintEngine::Raster ||
                              std::fabs(t.m11()) > 1.01 || std::fabs(t.m22()) > 1.01;
        const QPainterPath shape = SymbolPath(size);
        const QPen pen(state.Color, 1.2);
        QPixmap stamp;
        if (outlines) {
            p->setRenderHint(QPainter::Antialiasing);
            p->setPen(pen);
            p->setBrush(state.Color);
        } else {
            const qreal dpr = std::max<qreal>(1.0, p->device() ? p->device()->devicePixelRatioF() : 1.0);
            stamp = QPixmap(QSize(size, size) * dpr);
            stamp.setDevicePixelRatio(dpr);
            stamp.fill(Qt::transparent);
            QPainter sp(&stamp);
            sp.setRenderHint(QPainter::Antialiasing);
            sp.setPen(pen);
            sp.setBrush(state.Color);
            sp.drawPath(shape.translated(size / 2.0, size / 2.0));
        }
        // one symbol per cell of 2 x 2 pixels: a symbol is 9 pixels wide, so nothing shows less
        const QRect plot = area_.toAlignedRect().adjusted(-8, -8, 8, 8);
        const QRect cells(plot.left(), plot.top(), plot.width() / 2 + 1, plot.height() / 2 + 1);
        const bool dedupe = static_cast<qint64>(cells.width()) * cells.height() <= 16'000'000;
        std::vector<uint8_t> used(dedupe ? static_cast<std::size_t>(cells.width()) * cells.height() : 0);
        for (int i = 0; i < n; ++i) {
            if (!Has(i)) continue;
            const double x = Px(i), y = Py(state.Y[i]);
            if (dedupe) {
                const int cx = static_cast<int>(std::floor((x - cells.left()) / 2.0));
                const int cy = static_cast<int>(std::floor((y - cells.top()) / 2.0));
                if (cx < 0 || cy < 0 || cx >= cells.width() || cy >= cells.height()) continue;  // outside the plot
                uint8_t& u = used[static_cast<std::size_t>(cy) * cells.width() + cx];
                if (u) continue;
                u = 1;
            }
            if (outlines)
                p->drawPath(shape.translated(x, y));
            else
                p->drawPixmap(QPointF(x - size / 2.0, y - size / 2.0), stamp);
        }
    }

    // A bar from the base to y, at least kMinBarHeight tall so that no value
    // vanishes: a bar whose value lies on the base (the axis minimum, or 0)
    // grows into the plot.
    std::pair<double, double> BarSpan(double y, double base) const {
        double top = std::min(y, base), bottom = std::max(y, base);
        if (bottom - top >= kMinBarHeight) return {top, bottom};
        const bool up = y < base || (y == base && base - kMinBarHeight >= area_.top());
        if (up) return {base - kMinBarHeight, base};
        return {base, base + kMinBarHeight};
    }

    // Bars narrower than two pixels are merged per pixel column.
    void DrawBars(QPainter* p, int n) {
        p->setRenderHint(QPainter::Antialiasing, false);
        const double unit = state.BarUnit * sx_;
        const double w = std::max(1.0, 0.8 * unit);
        const double base = Py(std::clamp(0.0, state.YMin, state.YMax));
        if (w >= 2.0) {
            for (int i = 0; i < n; ++i) {
                if (!Has(i)) continue;
                const auto [top, bottom] = BarSpan(Py(state.Y[i]), base);
                p->fillRect(QRectF(Px(i) - w / 2, top, w, bottom - top), state.Color);
            }
            return;
        }
        bool open = false;
        int col = 0;
        double top = 0, bottom = 0;
        auto flush = [&] {
            if (open) p->fillRect(QRectF(col, top, 1.0, bottom - top), state.Color);
            open = false;
        };
        for (int i = 0; i < n; ++i) {
            if (!Has(i)) continue;
            const auto [t, b] = BarSpan(Py(state.Y[i]), base);
            const int c = static_cast<int>(std::floor(Px(i)));
            if (!open || c != col) {
                flush();
                open = true;
                col = c;
                top = t;
                bottom = b;
            } else {
                top = std::min(top, t);
                bottom = std::max(bottom, b);
            }
        }
        flush();
    }

    double sx_ = 1.0, sy_ = 1.0;
    QRectF area_;
};

// The view is given its chart from the start: a view made without one makes
// a chart of its own, which setChart would hand back to be deleted.
QxChart2D::QxChart2D(QWidget* parent) : QChartView(new QChart, parent) {
    chart_ = chart();
    chart_->legend()->hide();
    setRenderHint(QPainter::Antialiasing);
    axisX_ = new QCategoryAxis;
    axisY_ = new QCategoryAxis;
    for (QCategoryAxis* a : {axisX_, axisY_}) a->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    chart_->addAxis(axisX_, Qt::AlignBottom);
    chart_->addAxis(axisY_, Qt::AlignLeft);
    plot_ = new QxChart2DPlotItem(chart_);
    yTitleLevel_ = new QGraphicsSimpleTextItem(chart_);
    yTitleLevel_->setVisible(false);
    connect(chart_, &QChart::plotAreaChanged, this, [this](const QRectF& r) {
        plot_->SetArea(r);
        FitTicks(r);
        PlaceTitles(r);
    });
    connect(chart_, &QGraphicsWidget::geometryChanged, this, [this] { FitMarginsToSize(); });
    ApplyModel();
}

QxChart2D::~QxChart2D() = default;

// ---------------------------------------------------------------------------
// Model changes

void QxChart2D::Changed() {
    if (batched_)
        dirty_ = true;
    else
        ApplyModel();
}

// The values changed: their extent is computed anew when it is next read
// (other changes keep it).
void QxChart2D::DataChanged() {
    extentValid_ = false;
    Changed();
}

void QxChart2D::SetModel(const QxChart2DModel& model) {
    model_ = model;
    const std::size_t n = model_.Y.size();
    model_.X.resize(n, kNaN);
    model_.Labels.resize(n);
    DataChanged();
}

void QxChart2D::SetBatched(bool on) {
    if (batched_ == on) return;
    batched_ = on;
    if (!on && dirty_) ApplyModel();
}

void QxChart2D::SetHeaderShown(bool on) {
    model_.HeaderShown = on;
    Changed();
}

void QxChart2D::SetHeaderText(const QString& text) {
    model_.HeaderText = text;
    Changed();
}

void QxChart2D::SetGroupType(int32_t type) {
    if (type != QxChartPlot && type != QxChartBar) RaiseError(ErrInvalidCall);
    model_.GroupType = type;
    Changed();
}

void QxChart2D::SetDataLayout(int32_t layout) {
    if (layout != QxLayoutArray && layout != QxLayoutGeneral) RaiseError(ErrInvalidCall);
    model_.DataLayout = layout;
    DataChanged();
}

void QxChart2D::CheckPoint(int32_t point) const {
    if (point < 1 || point > model_.NumPoints()) RaiseError(ErrSubscript);
}

void QxChart2D::CheckAxis(int32_t axis) const {
    if (axis != QxAxisX && axis != QxAxisY) RaiseError(ErrInvalidCall);
}

void QxChart2D::SetNumPoints(int32_t n) {
    if (n < 0 || n > QxChartFileMaxPoints) RaiseError(ErrInvalidCall);
    model_.X.resize(n, kNaN);
    model_.Y.resize(n, kNaN);
    model_.Labels.resize(n);
    DataChanged();
}

double QxChart2D::X(int32_t point) const {
    CheckPoint(point);
    return model_.DataLayout == QxLayoutArray ? point : model_.X[point - 1];
}

double QxChart2D::Y(int32_t point) const {
    CheckPoint(point);
    return model_.Y[point - 1];
}

void QxChart2D::SetX(int32_t point, double x) {
    CheckPoint(point);
    model_.X[point - 1] = std::isfinite(x) ? x : kNaN;
    DataChanged();
}

void QxChart2D::SetY(int32_t point, double y) {
    CheckPoint(point);
    model_.Y[point - 1] = std::isfinite(y) ? y : kNaN;
    DataChanged();
}

QString QxChart2D::PointLabel(int32_t point) const {
    CheckPoint(point);
    return model_.Labels[point - 1];
}

void QxChart2D::SetPointLabel(int32_t point, const QString& text) {
    CheckPoint(point);
    model_.Labels[point - 1] = text;
    Changed();
}

void QxChart2D::SetYValues(std::span<const double> values) {
    if (values.size() > static_cast<std::size_t>(QxChartFileMaxPoints)) RaiseError(ErrInvalidCall);
    const std::size_t n = values.size();
    model_.X.resize(n, kNaN);
    model_.Labels.resize(n);
    model_.Y.resize(n);
    for (std::size_t i = 0; i < n; ++i) model_.Y[i] = std::isfinite(values[i]) ? values[i] : kNaN;
    DataChanged();
}

QColor QxChart2D::LineColor() const { return QColor::fromRgb(model_.LineColor); }

void QxChart2D::SetLineColor(const QColor& c) {
    model_.LineColor = c.rgb() & 0xFFFFFFu;
    Changed();
}

void QxChart2D::SetLinePattern(int32_t pattern) {
    if (pattern != QxPatternNone && pattern != QxPatternSolid) RaiseError(ErrInvalidCall);
    model_.LinePattern = pattern;
    Changed();
}

void QxChart2D::SetSymbol(int32_t shape) {
    if (shape < QxSymbolNone || shape > QxSymbolLast) RaiseError(ErrInvalidCall);
    model_.Symbol = shape;
    Changed();
}

QString QxChart2D::AxisTitle(int32_t axis) const {
    CheckAxis(axis);
    return model_.Axis(axis).Title;
}

void QxChart2D::SetAxisTitle(int32_t axis, const QString& text) {
    CheckAxis(axis);
    model_.Axis(axis).Title = text;
    Changed();
}

void QxChart2D::DataExtent() const {
    if (extentValid_) return;
    extent_ = ExtentOf(model_);
    extentValid_ = true;
}

double QxChart2D::AxisDataMin(int32_t axis) const {
    CheckAxis(axis);
    DataExtent();
    return extent_.Min[axis];
}

double QxChart2D::AxisDataMax(int32_t axis) const {
    CheckAxis(axis);
    DataExtent();
    return extent_.Max[axis];
}

void QxChart2D::SetAxisMin(int32_t axis, double v) {
    CheckAxis(axis);
    if (!std::isfinite(v)) RaiseError(ErrInvalidCall);
    model_.Axis(axis).Min = v;
    model_.Axis(axis).MinAuto = false;
    Changed();
}

void QxChart2D::SetAxisMinAuto(int32_t axis) {
    CheckAxis(axis);
    model_.Axis(axis).MinAuto = true;
    Changed();
}

void QxChart2D::SetAxisMax(int32_t axis, double v) {
    CheckAxis(axis);
    if (!std::isfinite(v)) RaiseError(ErrInvalidCall);
    model_.Axis(axis).Max = v;
    model_.Axis(axis).MaxAuto = false;
    Changed();
}

void QxChart2D::SetAxisMaxAuto(int32_t axis) {
    CheckAxis(axis);
    model_.Axis(axis).MaxAuto = true;
    Changed();
}

void QxChart2D::SetAxisBoundsAroundData(int32_t axis) {
    CheckAxis(axis);
    DataExtent();
    if (!extent_.Any[axis]) return;
    double lo = extent_.Min[axis], hi = extent_.Max[axis];
    Widen(lo, hi);
    const double step = NiceStep(hi - lo, 5);
    // a quarter of a tick at least between an extreme point and the frame
    auto snapped = [](double k) { return std::fabs(k - std::nearbyint(k)) <= 1e-9 ? std::nearbyint(k) : k; };
    QxChartAxisModel& m = model_.Axis(axis);
    m.Min = std::max(std::floor(snapped(lo / step - 0.25)) * step, -kMaxMagnitude);
    m.Max = std::min(std::ceil(snapped(hi / step + 0.25)) * step, kMaxMagnitude);
    m.MinAuto = false;
    m.MaxAuto = false;
    Changed();
}

void QxChart2D::SetAxisScaleAuto(int32_t axis) {
    CheckAxis(axis);
    model_.Axis(axis).SpacingAuto = true;
    Changed();
}

void QxChart2D::SetAxisSpacing(int32_t axis, double spacing) {
    CheckAxis(axis);
    if (!(spacing > 0.0) || !std::isfinite(spacing)) RaiseError(ErrInvalidCall);
    model_.Axis(axis).Spacing = spacing;
    model_.Axis(axis).SpacingAuto = false;
    Changed();
}

void QxChart2D::SetAxisAnnotation(int32_t axis, int32_t method) {
    CheckAxis(axis);
    if (method != 0 && method != 1) RaiseError(ErrInvalidCall);
    model_.Axis(axis).Annotation = method;
    Changed();
}

void QxChart2D::SetAxisLabelRotation(int32_t axis, int32_t rotation) {
    CheckAxis(axis);
    if (rotation != 0 && rotation != 1) RaiseError(ErrInvalidCall);
    model_.Axis(axis).LabelRotation = rotation;
    Changed();
}

void QxChart2D::SetAxisLabelsShown(int32_t axis, bool shown) {
    CheckAxis(axis);
    model_.Axis(axis).LabelsShown = shown;
    Changed();
}

double QxChart2D::AxisShownMin(int32_t axis) const {
    CheckAxis(axis);
    return shownMin_[axis];
}

double QxChart2D::AxisShownMax(int32_t axis) const {
    CheckAxis(axis);
    return shownMax_[axis];
}

void QxChart2D::SetEditorAllowed(bool on) {
    model_.EditorAllowed = on;  // nothing to draw
}

bool QxChart2D::EditorItem(int16_t id) const {
    const auto it = model_.EditorItems.find(id);
    return it == model_.EditorItems.end() || it->second;
}

void QxChart2D::SetEditorItem(int16_t id, bool on) { model_.EditorItems[id] = on; }

std::pair<double, double> QxChartAxisBounds(const QxChart2DModel& model, int32_t axis) {
    if (axis != QxAxisX && axis != QxAxisY) RaiseError(ErrInvalidCall);
    return BoundsOf(model, axis, ExtentOf(model));
}

bool QxChart2D::ShowEditor(int32_t /*code*/, int32_t left, int32_t top) {
    if (!model_.EditorAllowed) return false;
    QxChart2DProperties dlg(model_, this);
    dlg.move(TwipsToPixelsX(left), TwipsToPixelsY(top));
    if (dlg.exec() != QDialog::Accepted) return false;
    SetModel(dlg.Result());
    return true;
}

// ---------------------------------------------------------------------------
// Drawing

void QxChart2D::ApplyAxis(int32_t a) {
    const QxChartAxisModel& m = model_.Axis(a);
    DataExtent();
    auto [mn, mx] = BoundsOf(model_, a, extent_);
    const bool arrayX = a == QxAxisX && model_.DataLayout == QxLayoutArray;
    const bool bars = model_.GroupType == QxChartBar;
    const int room = a == QxAxisY ? yRoom_ : kRoomedSteps;
    const bool autoSpacing = m.SpacingAuto || !(m.Spacing > 0.0);
    double step = BoundedStep(mn, mx, autoSpacing ? AutoStep(mn, mx, room) : m.Spacing);
    if (bars && a == QxAxisX) {  // every bar whole inside the plot, the outer ones too
        barUnit_ = arrayX ? 1.0 : (mx - mn) / std::max(model_.NumPoints(), 1);
        mn -= barUnit_ / 2.0;
        mx += barUnit_ / 2.0;
        step = BoundedStep(mn, mx, step);
    }
    shownMin_[a] = mn;
    shownMax_[a] = mx;
    QCategoryAxis* axis = a == QxAxisX ? axisX_ : axisY_;
    axis->setTitleText(ScreenLineText(m.Title));
    axis->setLabelsAngle(m.LabelRotation == 1 ? -90 : 0);
    axis->setLabelsVisible(m.LabelsShown);
    // an array chart's x axis: values, or the point labels at a few whole point numbers
    if (arrayX && m.Annotation == 1) {
        SetTicks(a, mn, mx, PointTicks(mn, mx));
        return;
    }
    // (the program's separator is read anew: the system's may have changed)
    const char sep = PlatformDecimalChar();
    std::vector<QxChartTick> ticks = ValueTicks(mn, mx, step, sep);
    // automatic ticks: no more than the axis has room for, each label whole
    // (a short axis's two steps may be too many)
    while (autoSpacing && ticks.size() > 2 && (ticks.size() > room + 1u || !LabelsFit(a, ticks))) {
        step *= 2.0;
        ticks = ValueTicks(mn, mx, step, sep);
    }
    SetTicks(a, mn, mx, std::move(ticks));
}

// The length over which the chart shares out the labels of an axis (as it
// measures it): the contents' width for the x axis; for the y axis the
// height from the chart's top to the bottom of its contents.
double QxChart2D::LabelLength(int32_t a) const {
    qreal left = 0, top = 0, right = 0, bottom = 0;
    chart_->layout()->getContentsMargins(&left, &top, &right, &bottom);
    const QMargins m = chart_->margins();
    const QSizeF size = chart_->size();
    return a == QxAxisX ? size.width() - left - right - m.left() - m.right() : size.height() - bottom - m.bottom();
}

// Each label gets an equal share of that length, less a padding of 4 on
// either side, and is cut to "..." where it is longer.  The ticks share it
// with one more (the axis starts its categories at the first tick).  A
// chart not laid out yet, or an axis without labels, takes any ticks.
bool QxChart2D::LabelsFit(int32_t a, const std::vector<QxChartTick>& ticks) const {
    const double length = LabelLength(a);
    if (!(length > 0.0) || !model_.Axis(a).LabelsShown) return true;
    const QCategoryAxis* axis = a == QxAxisX ? axisX_ : axisY_;
    const QFontMetricsF metrics(axis->labelsFont());
    const bool widthAlong = (a == QxAxisX) != (model_.Axis(a).LabelRotation == 1);
    double longest = 0.0;
    for (const QxChartTick& t : ticks)
        longest = std::max(longest, widthAlong ? metrics.horizontalAdvance(t.Text) : metrics.height());
    return static_cast<double>(ticks.size() + 1) * (longest + 2.0 + 8.0) <= length - 1.0;
}

// The point labels at a few whole point numbers (never one label per point).
std::vector<QxChartTick> QxChart2D::PointTicks(double mn, double mx) const {
    std::vector<QxChartTick> ticks;
    const double pstep = std::max(1.0, std::ceil(NiceStep(mx - mn, pointLabels_)));
    const int n = model_.NumPoints();
    for (double p = std::ceil(std::max(mn, 1.0) / pstep) * pstep; p <= mx && p <= n; p += pstep) {
        const int i = static_cast<int>(p);
        ticks.push_back({p,
                         model_.Labels[i - 1].isEmpty() ? QString::number(i) : ScreenLineText(model_.Labels[i - 1])});
    }
    return ticks;
}

// Gives an axis its range and its ticks: one category per tick that starts
// at the tick before and ends at the tick, labelled at its end.  The
// categories change only with the ticks (a new category costs the chart a
// new layout).
void QxChart2D::SetTicks(int32_t a, double mn, double mx, std::vector<QxChartTick> ticks) {
    QCategoryAxis* axis = a == QxAxisX ? axisX_ : axisY_;
    axis->setRange(mn, mx);
    // An axis without a category is never laid out (its title would stay at the
    // chart's corner): no tick in range gives one blank category over the range.
    const double start = ticks.empty() ? mn : ticks.front().Value;
    if (ticks.empty()) ticks.push_back({mx, QString()});
    QSet<QString> used;
    for (QxChartTick& t : ticks) {
        while (used.contains(t.Text)) t.Text += QChar(0x200B);  // labels must differ
        used.insert(t.Text);
    }
    if (ticks == ticks_[a]) return;
    const QStringList old = axis->categoriesLabels();
    for (auto it = old.crbegin(); it != old.crend(); ++it) axis->remove(*it);
    axis->setStartValue(start);
    for (const QxChartTick& t : ticks) axis->append(t.Text, t.Value);
    ticks_[a] = std::move(ticks);
}

void QxChart2D::ApplyModel() {
    ++updateCount_;
    dirty_ = false;
    // The chart lays a text out whole and cuts it to "..." by a search over
    // every start of it: of a long text (a header or title from a long name,
    // a label from a chart file) it gets only the start that a screen shows.
    chart_->setTitle(model_.HeaderShown ? ScreenLineText(model_.HeaderText) : QString());
    ApplyAxis(QxAxisX);
    ApplyAxis(QxAxisY);
    QxChart2DPlotItem::State& s = plot_->state;
    s.GroupType = model_.GroupType;
    s.DataLayout = model_.DataLayout;
    s.Color = QColor::fromRgb(model_.LineColor);
    s.LinePattern = model_.LinePattern;
    s.Symbol = model_.Symbol;
    s.X = model_.X;
    s.Y = model_.Y;
    s.XMin = shownMin_[QxAxisX];
    s.XMax = shownMax_[QxAxisX];
    s.YMin = shownMin_[QxAxisY];
    s.YMax = shownMax_[QxAxisY];
    s.BarUnit = barUnit_;
    plot_->SetArea(chart_->plotArea());
    plot_->update();
    PlaceTitles(chart_->plotArea());
}

// In a low or narrow chart the margins around the plot shrink: an axis gets
// at most 40 % of the chart's height (or width) and its labels and title are
// cut to "..." beyond that, so the room of the margins goes to the axes.
void QxChart2D::FitMarginsToSize() {
    const QSizeF size = chart_->size();
    const bool low = size.height() < kCompactBelow.height(), narrow = size.width() < kCompactBelow.width();
    if (low != low_ || narrow != narrow_) {
        if (!low_ && !narrow_) {  // the margins the chart has at its size (the owner's, if set) come back
            normalMargins_ = chart_->margins();
            qreal l = 0, t = 0, r = 0, b = 0;
            chart_->layout()->getContentsMargins(&l, &t, &r, &b);
            normalContents_ = QMarginsF(l, t, r, b);
            normalRoundness_ = chart_->backgroundRoundness();
        }
        low_ = low;
        narrow_ = narrow;
        const QMargins& m = normalMargins_;
        const QMarginsF c = low || narrow ? QMarginsF() : normalContents_;
        // the right margin keeps room for half the last x label
        chart_->setMargins(QMargins(narrow ? std::min(4, m.left()) : m.left(), low ? std::min(4, m.top()) : m.top(),
                                    narrow ? std::min(12, m.right()) : m.right(),
                                    low ? std::min(4, m.bottom()) : m.bottom()));
        chart_->layout()->setContentsMargins(c.left(), c.top(), c.right(), c.bottom());
        chart_->setBackgroundRoundness(low || narrow ? 0 : normalRoundness_);
    }
    // point labels on the x axis about 60 pixels apart or more, 3 to 8 of them
    const int labels = std::clamp(static_cast<int>((size.width() - 100.0) / 60.0), 3, 8);
    if (labels != pointLabels_) {
        pointLabels_ = labels;
        if (model_.DataLayout == QxLayoutArray && model_.AxisX.Annotation == 1) ApplyAxis(QxAxisX);
    }
    PlaceTitles(chart_->plotArea());
}

// The y tick labels of a low plot would be cut to "..." where ticks lie
// closer than a label is high: the y axis has room for as many steps as keep
// its ticks a label height and a quarter apart.  The room that the chart
// gives each label changes with its size: the automatic ticks are fitted
// anew at each new size.
void QxChart2D::FitTicks(const QRectF& plot) {
    if (!(plot.height() > 0.0)) return;  // not laid out yet
    const double label = QFontMetricsF(axisY_->labelsFont()).height() + 2.0;
    const int room = std::clamp(static_cast<int>(plot.height() / (1.25 * label)), 1, kRoomedSteps);
    if (room == yRoom_ && chart_->size() == fittedSize_) return;
    yRoom_ = room;
    fittedSize_ = chart_->size();
    ApplyAxis(QxAxisX);
    ApplyAxis(QxAxisY);
}

// Axis titles that their axis has no room for would be cut to "...".  An x
// title that the chart is too low to hold under the tick labels is left out
// (the header names the x variable).  A y title longer than the plot is high
// is written level instead, at the left of the header's line, when the
// header leaves room for it there.
void QxChart2D::PlaceTitles(const QRectF& plot) {
    qreal contentsLeft = 0, contentsTop = 0, contentsRight = 0, contentsBottom = 0;
    chart_->layout()->getContentsMargins(&contentsLeft, &contentsTop, &contentsRight, &contentsBottom);
    const QMargins margins = chart_->margins();
    const double left = margins.left() + contentsLeft, top = margins.top() + contentsTop;
    const bool header = model_.HeaderShown && !model_.HeaderText.isEmpty();
    const QFontMetricsF headerMetrics(chart_->titleFont());

    QAbstractAxis* x = chart_->axes(Qt::Horizontal).value(0);
    if (x) {
        // (the heights and paddings as the chart lays them out, a little generously)
        const double axes = chart_->size().height() - top - margins.bottom() - contentsBottom -
                            (header ? headerMetrics.height() + 10.0 : 0.0);
        const double need = QFontMetricsF(x->labelsFont()).height() + QFontMetricsF(x->titleFont()).height() + 12.0;
        x->setTitleVisible(kMaxAxisPart * axes >= need);
    }

    const QString title = ScreenLineText(model_.AxisY.Title);
    const QFont font = axisY_->titleFont();
    const double width = QFontMetricsF(font).horizontalAdvance(title) + 2.0;  // (the chart's text margins)
    bool level = false;
    if (!title.isEmpty() && width > plot.height() && header)
        level = left + width + 16.0 < (chart_->size().width() - headerMetrics.horizontalAdvance(chart_->title())) / 2.0;
    if (level) {
        yTitleLevel_->setText(title);
        yTitleLevel_->setFont(font);
        yTitleLevel_->setBrush(axisY_->titleBrush());
        yTitleLevel_->setPos(left, top + (headerMetrics.height() - QFontMetricsF(font).height()) / 2.0);
    }
    yTitleLevel_->setVisible(level);
    axisY_->setTitleVisible(!level);
}

// A chart not on screen is laid out at the widget's size (or a default size)
// before it is drawn into a picture.
void QxChart2D::EnsureLaidOut() const {
    if (isVisible()) return;  // the view keeps the chart at its own size
    LayOutAt(width() >= 50 && height() >= 50 ? QSizeF(size()) : kDefaultSize);
}

// Also after a change that waits for a layout request the event loop has not
// run yet.  A layout whose new size gives the axes new ticks asks for one
// more with them (a few at most).
void QxChart2D::LayOutAt(const QSizeF& size) const {
    if (chart_->size() != size) chart_->resize(size);
    for (int pass = 0; pass < 4 && chart_->layout() && !chart_->layout()->isActivated(); ++pass)
        chart_->layout()->activate();
    plot_->SetArea(chart_->plotArea());
}

// The chart is laid out anew at the target's physical size in the pixels of
// this screen, where its fonts have their point size, and then drawn with the
// device's resolution: the same scale in both directions, fonts at their point
// size on the page.  A copy is laid out, so the chart on screen stays as it is.
void QxChart2D::render(QPainter* painter, const QRectF& target) {
    if (!painter || !(target.width() > 0.0) || !(target.height() > 0.0)) return;
    const QPaintDevice* device = painter->device();
    const double screenX = logicalDpiX() > 0 ? logicalDpiX() : 96.0;
    const double screenY = logicalDpiY() > 0 ? logicalDpiY() : 96.0;
    const double scaleX = device && device->logicalDpiX() > 0 ? device->logicalDpiX() / screenX : 1.0;
    const double scaleY = device && device->logicalDpiY() > 0 ? device->logicalDpiY() / screenY : 1.0;
    QxChart2D page;
    page.SetModel(model_);
    page.LayOutAt(QSizeF(target.width() / scaleX, target.height() / scaleY));
    page.scene()->render(painter, target, QRectF(QPointF(0, 0), page.chart_->size()), Qt::IgnoreAspectRatio);
}

QImage QxChart2D::ToImage() const {
    EnsureLaidOut();
    const QSize size = chart_->size().toSize();
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    scene()->render(&p, QRectF(QPointF(0, 0), QSizeF(size)), chart_->sceneBoundingRect(), Qt::IgnoreAspectRatio);
    return img;
}

bool QxChart2D::CopyToClipboard(int32_t format) {
    if (format != 1) return false;
    QApplication::clipboard()->setImage(ToImage());
    return true;
}

// ---------------------------------------------------------------------------
// Files

bool QxChart2D::Save(const QString& path) const { return SaveChart2DFile(path, model_, saveData_); }

bool QxChart2D::Save(CheckedFileWriter& out) const { return SaveChart2DFile(out, model_, saveData_); }

bool QxChart2D::Load(const QString& path, std::string* why) {
    QxChart2DModel m;
    if (!LoadChart2DFile(path, m, why)) return false;
    SetModel(m);
    return true;
}

bool QxChart2D::LoadBytes(const QByteArray& bytes, std::string* why) {
    QxChart2DModel m;
    if (!LoadChart2DBytes(bytes, m, why)) return false;
    SetModel(m);
    return true;
}

// ---------------------------------------------------------------------------
// Mouse

namespace {

int32_t ButtonCode(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

int32_t ShiftCode(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

}  // namespace

void QxChart2D::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) leftPressed_ = true;
    QChartView::mousePressEvent(e);
}

void QxChart2D::mouseReleaseEvent(QMouseEvent* e) {
    QChartView::mouseReleaseEvent(e);
    const bool click = e->button() == Qt::LeftButton && leftPressed_ && rect().contains(e->position().toPoint());
    if (e->button() == Qt::LeftButton) leftPressed_ = false;
    if (click) emit Click();
    const QPoint p = e->position().toPoint();
    emit MouseUp(ButtonCode(e->button()), ShiftCode(e->modifiers()), p.x(), p.y());
}

void QxChart2D::mouseDoubleClickEvent(QMouseEvent* e) {
    QChartView::mouseDoubleClickEvent(e);
    leftPressed_ = false;  // the release that ends a double click is no second click
    if (e->button() == Qt::LeftButton) emit DblClick();
}

}  // namespace quendrix
