// The chart control: its model through the control's operations, the batch
// flag, data ranges, axis bounds, drawing (on screen, into a picture, to the
// clipboard), mouse events and the customize editor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QGroupBox>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QValueAxis>
#include <cmath>
#include <functional>
#include <stdexcept>

#include "GuiTestSupport.h"
#include "PlatformServices.h"
#include "QxChart2D.h"
#include "QxChart2DProperties.h"
#include "QxError.h"
#include "QxText.h"

namespace quendrix::test {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Counts the pixels of a colour (within a small tolerance for anti-aliasing).
int CountColour(const QImage& img, QColor c) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor p = img.pixelColor(x, y);
            if (std::abs(p.red() - c.red()) < 40 && std::abs(p.green() - c.green()) < 40 &&
                std::abs(p.blue() - c.blue()) < 40)
                ++n;
        }
    return n;
}

// The smallest rectangle holding every pixel of a colour (as CountColour matches it).
QRect ColourBox(const QImage& img, QColor c) {
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor p = img.pixelColor(x, y);
            if (std::abs(p.red() - c.red()) < 40 && std::abs(p.green() - c.green()) < 40 &&
                std::abs(p.blue() - c.blue()) < 40)
                box |= QRect(x, y, 1, 1);
        }
    return box;
}

int RaisedError(const std::function<void()>& f) {
    try {
        f();
    } catch (const QxError& e) {
        return e.Number;
    }
    return 0;
}

TEST(QxChart2D, OperationsWriteTheModel) {
    QxChart2D c;
    c.SetGroupType(QxChartBar);
    c.SetDataLayout(QxLayoutGeneral);
    c.SetHeaderShown(true);
    c.SetHeaderText("Yield vs. Trial Number");
    c.SetNumPoints(3);
    c.SetX(2, 4.5);
    c.SetY(2, -1.25);
    c.SetPointLabel(3, "12");
    c.SetLineColor(QColor(0, 0, 255));
    c.SetLinePattern(QxPatternNone);
    c.SetSymbol(6);
    c.SetAxisTitle(QxAxisY, "Yield, %");
    c.SetAxisMin(QxAxisX, -2);
    c.SetAxisMax(QxAxisY, 8);
    c.SetAxisAnnotation(QxAxisX, 1);
    c.SetAxisLabelRotation(QxAxisY, 1);
    c.SetAxisSpacing(QxAxisY, 0.5);
    c.SetEditorItem(41, false);
    const QxChart2DModel& m = c.Model();
    EXPECT_EQ(m.GroupType, QxChartBar);
    EXPECT_EQ(m.DataLayout, QxLayoutGeneral);
    EXPECT_TRUE(m.HeaderShown);
    EXPECT_EQ(c.HeaderText(), "Yield vs. Trial Number");
    EXPECT_EQ(c.NumPoints(), 3);
    EXPECT_EQ(c.X(2), 4.5);
    EXPECT_EQ(c.Y(2), -1.25);
    EXPECT_TRUE(std::isnan(c.Y(1)));  // a new point has no value yet
    EXPECT_EQ(c.PointLabel(3), "12");
    EXPECT_EQ(c.PointLabel(1), "");
    EXPECT_EQ(m.LineColor, 0x0000FFu);
    EXPECT_EQ(c.LinePattern(), QxPatternNone);
    EXPECT_EQ(c.Symbol(), 6);
    EXPECT_EQ(c.AxisTitle(QxAxisY), "Yield, %");
    EXPECT_FALSE(m.AxisX.MinAuto);
    EXPECT_EQ(m.AxisX.Min, -2.0);
    EXPECT_TRUE(m.AxisX.MaxAuto);
    EXPECT_FALSE(m.AxisY.MaxAuto);
    EXPECT_EQ(m.AxisX.Annotation, 1);
    EXPECT_EQ(m.AxisY.LabelRotation, 1);
    EXPECT_FALSE(m.AxisY.SpacingAuto);
    c.SetAxisScaleAuto(QxAxisY);
    c.SetAxisMinAuto(QxAxisX);
    EXPECT_TRUE(c.Model().AxisY.SpacingAuto);
    EXPECT_TRUE(c.Model().AxisX.MinAuto);
    EXPECT_FALSE(c.EditorItem(41));
    EXPECT_TRUE(c.EditorItem(42));
    // array layout: x is the point number
    c.SetDataLayout(QxLayoutArray);
    EXPECT_EQ(c.X(2), 2.0);
    // fewer points: the labels of the points cut off go with them
    c.SetNumPoints(2);
    c.SetNumPoints(3);
    EXPECT_EQ(c.PointLabel(3), "");
}

TEST(QxChart2D, BadPointsAndCodesRaise) {
    QxChart2D c;
    c.SetNumPoints(2);
    const struct {
        const char* what;
        std::function<void()> call;
        int error;
    } cases[] = {
        {"point 0", [&] { c.SetY(0, 1); }, ErrSubscript},
        {"point past the count", [&] { c.SetX(3, 1); }, ErrSubscript},
        {"label past the count", [&] { c.SetPointLabel(3, "x"); }, ErrSubscript},
        {"read past the count", [&] { (void)c.Y(3); }, ErrSubscript},
        {"negative count", [&] { c.SetNumPoints(-1); }, ErrInvalidCall},
        {"group type 3", [&] { c.SetGroupType(3); }, ErrInvalidCall},
        {"layout 0", [&] { c.SetDataLayout(0); }, ErrInvalidCall},
        {"pattern 3", [&] { c.SetLinePattern(3); }, ErrInvalidCall},
        {"symbol 7", [&] { c.SetSymbol(7); }, ErrInvalidCall},
        {"axis 2", [&] { c.SetAxisTitle(2, "z"); }, ErrInvalidCall},
        {"infinite bound", [&] { c.SetAxisMin(QxAxisX, INFINITY); }, ErrInvalidCall},
        {"spacing 0", [&] { c.SetAxisSpacing(QxAxisX, 0); }, ErrInvalidCall},
        {"annotation 2", [&] { c.SetAxisAnnotation(QxAxisX, 2); }, ErrInvalidCall},
    };
    const QxChart2DModel before = c.Model();
    for (const auto& k : cases) EXPECT_EQ(RaisedError(k.call), k.error) << k.what;
    EXPECT_EQ(c.Model(), before);
}

TEST(QxChart2D, DataRangeIsReadWhileBatchedAndDrawnOnceWhenTheFlagDrops) {
    QxChart2D c;
    const int64_t drawn = c.UpdateCount();
    {
        QxChart2D::Batch batch(c);
        EXPECT_TRUE(c.IsBatched());
        c.SetDataLayout(QxLayoutGeneral);
        c.SetNumPoints(4);
        const double xs[] = {3, -1, kNaN, 7}, ys[] = {0.5, kNaN, 9, -2};
        for (int p = 1; p <= 4; ++p) {
            c.SetX(p, xs[p - 1]);
            c.SetY(p, ys[p - 1]);
        }
        EXPECT_EQ(c.AxisDataMin(QxAxisX), -1.0);  // points without a value are not counted
        EXPECT_EQ(c.AxisDataMax(QxAxisX), 7.0);
        EXPECT_EQ(c.AxisDataMin(QxAxisY), -2.0);
        EXPECT_EQ(c.AxisDataMax(QxAxisY), 9.0);
        c.SetAxisMin(QxAxisX, c.AxisDataMin(QxAxisX));
        c.SetAxisMax(QxAxisX, c.AxisDataMax(QxAxisX));
        {
            QxChart2D::Batch nested(c);
            c.SetY(1, 10);
        }
        EXPECT_TRUE(c.IsBatched());
        EXPECT_EQ(c.AxisDataMax(QxAxisY), 10.0);
        EXPECT_EQ(c.UpdateCount(), drawn);  // nothing drawn while the flag is set
    }
    EXPECT_FALSE(c.IsBatched());
    EXPECT_EQ(c.UpdateCount(), drawn + 1);
    EXPECT_EQ(c.AxisShownMin(QxAxisX), -1.0);
    EXPECT_EQ(c.AxisShownMax(QxAxisX), 7.0);
    // array layout: x runs from 1 to the count; no points: 0 and 0
    c.SetDataLayout(QxLayoutArray);
    EXPECT_EQ(c.AxisDataMin(QxAxisX), 1.0);
    EXPECT_EQ(c.AxisDataMax(QxAxisX), 4.0);
    c.SetNumPoints(0);
    for (int a : {QxAxisX, QxAxisY}) {
        EXPECT_EQ(c.AxisDataMin(a), 0.0);
        EXPECT_EQ(c.AxisDataMax(a), 0.0);
    }
    // a batch with no change draws nothing
    const int64_t now = c.UpdateCount();
    { QxChart2D::Batch idle(c); }
    EXPECT_EQ(c.UpdateCount(), now);
}

// The extent is kept between changes of the values (a chart of many points
// reads it often), and read after any change of them it is theirs, whichever
// operation changed them; changes of the axes or titles in between keep it.
TEST(QxChart2D, TheDataExtentFollowsEveryChangeOfTheValues) {
    const struct {
        const char* what;
        std::function<void(QxChart2D&)> change;
        double xMin, xMax, yMin, yMax;
    } cases[] = {
        {"SetX", [](QxChart2D& c) { c.SetX(2, -8); }, -8, 1, 1, 2},
        {"SetY", [](QxChart2D& c) { c.SetY(1, 9); }, 1, 3, 2, 9},
        {"SetNumPoints", [](QxChart2D& c) { c.SetNumPoints(1); }, 1, 1, 1, 1},
        {"SetYValues",
         [](QxChart2D& c) {
             c.SetYValues(std::vector<double>{5, -5});
         },
         1, 3, -5, 5},
        {"SetDataLayout", [](QxChart2D& c) { c.SetDataLayout(QxLayoutArray); }, 1, 2, 1, 2},
        {"SetModel",
         [](QxChart2D& c) {
             QxChart2DModel m = c.Model();
             m.Y = {4, 6};
             c.SetModel(m);
         },
         1, 3, 4, 6},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        QxChart2D c;
        QxChart2D::Batch batch(c);
        c.SetDataLayout(QxLayoutGeneral);
        c.SetNumPoints(2);
        c.SetX(1, 1);
        c.SetY(1, 1);
        c.SetX(2, 3);
        c.SetY(2, 2);
        EXPECT_EQ(c.AxisDataMax(QxAxisX), 3.0);
        for (const int32_t a : {QxAxisX, QxAxisY}) {
            c.SetAxisMin(a, -100);
            c.SetAxisTitle(a, "Yield, %");
        }
        EXPECT_EQ(c.AxisDataMin(QxAxisY), 1.0);
        k.change(c);
        EXPECT_EQ(c.AxisDataMin(QxAxisX), k.xMin);
        EXPECT_EQ(c.AxisDataMax(QxAxisX), k.xMax);
        EXPECT_EQ(c.AxisDataMin(QxAxisY), k.yMin);
        EXPECT_EQ(c.AxisDataMax(QxAxisY), k.yMax);
    }
}

TEST(QxChart2D, TheBatchFlagDropsOnAnErrorPath) {
    QxChart2D c;
    c.SetNumPoints(1);
    const int64_t drawn = c.UpdateCount();
    try {
        QxChart2D::Batch batch(c);
        c.SetY(1, 5);
        c.SetY(2, 6);  // raises
    } catch (const QxError&) {
    }
    EXPECT_FALSE(c.IsBatched());
    EXPECT_EQ(c.UpdateCount(), drawn + 1);  // the change before the error is drawn
    EXPECT_LT(c.AxisShownMin(QxAxisY), 5.0);
    EXPECT_GT(c.AxisShownMax(QxAxisY), 5.0);
}

TEST(QxChart2D, SetYValuesReplacesTheSeriesInOneDrawing) {
    QxChart2D c;
    c.SetNumPoints(2);
    c.SetPointLabel(1, "first");
    const int64_t drawn = c.UpdateCount();
    const std::vector<double> ys = {1, 2, INFINITY, 4, 5};
    c.SetYValues(ys);
    EXPECT_EQ(c.UpdateCount(), drawn + 1);
    ASSERT_EQ(c.NumPoints(), 5);
    EXPECT_EQ(c.Y(5), 5.0);
    EXPECT_TRUE(std::isnan(c.Y(3)));  // not a number to draw: no value
    EXPECT_EQ(c.PointLabel(1), "first");
}

TEST(QxChart2D, AxisBounds) {
    QxChart2D c;
    c.SetYValues(std::vector<double>{12, 47, 31});
    // automatic: round values around the data; array x from 1 to the count
    EXPECT_EQ(c.AxisShownMin(QxAxisY), 10.0);
    EXPECT_EQ(c.AxisShownMax(QxAxisY), 50.0);
    EXPECT_EQ(c.AxisShownMin(QxAxisX), 1.0);
    EXPECT_EQ(c.AxisShownMax(QxAxisX), 3.0);
    c.SetGroupType(QxChartBar);  // room for the outer bars
    EXPECT_EQ(c.AxisShownMin(QxAxisX), 0.5);
    EXPECT_EQ(c.AxisShownMax(QxAxisX), 3.5);
    c.SetAxisMin(QxAxisY, 0);
    c.SetAxisMax(QxAxisY, 1);
    EXPECT_EQ(c.AxisShownMin(QxAxisY), 0.0);
    EXPECT_EQ(c.AxisShownMax(QxAxisY), 1.0);
    auto* y = qobject_cast<QValueAxis*>(c.chart()->axes(Qt::Vertical).value(0));
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(y->min(), 0.0);
    EXPECT_EQ(y->max(), 1.0);
    // one point: bounds equal to its data range still leave room
    c.SetYValues(std::vector<double>{3});
    c.SetGroupType(QxChartPlot);
    c.SetAxisMin(QxAxisX, c.AxisDataMin(QxAxisX));
    c.SetAxisMax(QxAxisX, c.AxisDataMax(QxAxisX));
    EXPECT_LT(c.AxisShownMin(QxAxisX), 1.0);
    EXPECT_GT(c.AxisShownMax(QxAxisX), 1.0);
}

TEST(QxChart2D, PointLabelsOnTheXAxisAreAFewNeverOnePerPoint) {
    QxChart2D c;
    QxChart2D::Batch batch(c);
    c.SetNumPoints(10000);
    for (int p = 1; p <= 10000; ++p) {
        c.SetY(p, p % 7);
        c.SetPointLabel(p, p % 2 ? "R" : QString::number(p));  // repeated labels too
    }
    c.SetAxisAnnotation(QxAxisX, 1);
    c.SetBatched(false);
    auto* x = qobject_cast<QCategoryAxis*>(c.chart()->axes(Qt::Horizontal).value(0));
    ASSERT_NE(x, nullptr);
    EXPECT_GE(x->count(), 2);
    EXPECT_LE(x->count(), 12);
    EXPECT_EQ(c.chart()->axes(Qt::Horizontal).size(), 1);
    // a label at the axis minimum is shown too, and the bounds stay as given
    c.SetAxisMin(QxAxisX, 1);
    c.SetAxisMax(QxAxisX, 9);
    EXPECT_EQ(x->min(), 1.0);
    EXPECT_EQ(x->max(), 9.0);
    ASSERT_GE(x->count(), 1);
    EXPECT_EQ(x->categoriesLabels().front(), "R");  // point 1
    EXPECT_EQ(x->endValue(x->categoriesLabels().front()), 1.0);
    // back to values, on the same axis
    c.SetAxisAnnotation(QxAxisX, 0);
    EXPECT_EQ(c.chart()->axes(Qt::Horizontal).value(0), x);
    EXPECT_EQ(c.chart()->axes(Qt::Horizontal).size(), 1);
    ASSERT_GE(x->count(), 2);
    for (const QString& label : x->categoriesLabels()) EXPECT_TRUE(InProgramNotation(label, PlatformDecimalChar()));
}

QxChart2D* LineChart(QWidget* parent = nullptr) {
    auto* c = new QxChart2D(parent);
    QxChart2D::Batch batch(*c);
    c->SetHeaderShown(true);
    c->SetHeaderText("Yield vs. Trial Number");
    c->SetLineColor(QColor(255, 0, 0));
    std::vector<double> ys;
    for (int i = 0; i < 50; ++i) ys.push_back(std::sin(i / 5.0));
    c->SetYValues(ys);
    return c;
}

TEST(QxChart2D, RenderDrawsTheWholeChartScaledIntoTheRectangle) {
    std::unique_ptr<QxChart2D> c(LineChart());  // never shown
    QImage page(800, 600, QImage::Format_ARGB32);
    page.fill(Qt::white);
    {
        QPainter p(&page);
        c->render(&p, QRectF(0, 0, 400, 300));
    }
    const QImage inside = page.copy(0, 0, 400, 300), outside = page.copy(400, 300, 400, 300);
    EXPECT_GT(CountColour(inside, Qt::red), 100);
    EXPECT_EQ(CountColour(outside, Qt::red), 0);
    EXPECT_EQ(CountColour(outside, Qt::white), 400 * 300);
    // bars are drawn too
    c->SetGroupType(QxChartBar);
    const QImage bars = c->ToImage();
    EXPECT_GT(CountColour(bars, Qt::red), 1000);
}

// The chart drawn into a picture of `size` pixels whose resolution is `factor`
// times the screen's, as a printer page is.
QImage RenderAt(QxChart2D& c, QSize size, double factor) {
    QImage img(size, QImage::Format_ARGB32);
    const double dpi = c.logicalDpiX() * factor;
    img.setDotsPerMeterX(static_cast<int>(std::nearbyint(dpi / 0.0254)));
    img.setDotsPerMeterY(static_cast<int>(std::nearbyint(c.logicalDpiY() * factor / 0.0254)));
    img.fill(Qt::white);
    QPainter p(&img);
    c.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
    return img;
}

// A page of another shape or resolution than the screen: the chart is laid
// out for the page, one scale for both directions, so its symbols stay round
// and keep their size on paper, and the layout at three times the resolution
// is the same picture three times as large.
TEST(QxChart2D, RenderKeepsOneScaleAndTheSizesOnPaper) {
    QxChart2D c;
    {
        QxChart2D::Batch batch(c);
        c.SetDataLayout(QxLayoutGeneral);
        c.SetLinePattern(QxPatternNone);
        c.SetSymbol(QxSymbolCircle);
        c.SetLineColor(QColor(255, 0, 0));
        c.SetHeaderShown(true);
        c.SetHeaderText("Yield vs. Temperature");
        c.SetAxisTitle(QxAxisY, "Yield, %");
        c.SetNumPoints(1);
        c.SetX(1, 1.0);
        c.SetY(1, 1.0);
        for (int32_t a : {QxAxisX, QxAxisY}) {
            c.SetAxisMin(a, 0.0);
            c.SetAxisMax(a, 2.0);
        }
    }
    const QSizeF onScreen = c.chart()->size();
    const QRect wide = ColourBox(RenderAt(c, QSize(600, 400), 1.0), Qt::red);
    const QRect fine = ColourBox(RenderAt(c, QSize(1800, 1200), 3.0), Qt::red);
    const QRect tall = ColourBox(RenderAt(c, QSize(300, 900), 1.0), Qt::red);
    ASSERT_FALSE(wide.isEmpty());
    ASSERT_FALSE(fine.isEmpty());
    ASSERT_FALSE(tall.isEmpty());
    EXPECT_NEAR(wide.width(), wide.height(), 1);
    EXPECT_NEAR(tall.width(), tall.height(), 1);
    EXPECT_NEAR(tall.width(), wide.width(), 1);
    EXPECT_NEAR(fine.width(), 3 * wide.width(), 3);
    EXPECT_NEAR(fine.height(), 3 * wide.height(), 3);
    EXPECT_NEAR(fine.center().x(), 3 * wide.center().x(), 4);
    EXPECT_NEAR(fine.center().y(), 3 * wide.center().y(), 4);
    EXPECT_EQ(c.chart()->size(), onScreen);  // the chart itself is not laid out anew
}

// The chart shows `ys` as red bars.
void RedBars(QxChart2D& c, const std::vector<double>& ys) {
    c.SetGroupType(QxChartBar);
    c.SetLineColor(QColor(255, 0, 0));
    c.SetYValues(ys);
}

// A bar whose value lies on the bar's base (the axis minimum, or 0) has no
// height of its own; it is drawn a little tall so that no value vanishes.
TEST(QxChart2D, TheSmallestBarNeverVanishes) {
    const struct {
        const char* what;
        std::vector<double> ys;
        bool bounds;  // y bounds 40 to 100 given
        int32_t bar;
    } cases[] = {
        {"bounds given at the data range", {40, 55, 72, 100}, true, 1},
        {"automatic bounds: zero at the bottom of the axis", {0, 55, 72, 95}, false, 1},
        {"zero in the middle of the axis", {-5, 0, 5}, false, 2},
        {"zero at the top of the axis", {-10, -5, 0}, false, 3},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        QxChart2D c;
        QxChart2D::Batch batch(c);
        RedBars(c, k.ys);
        if (k.bounds) {
            c.SetAxisMin(QxAxisY, 40);
            c.SetAxisMax(QxAxisY, 100);
        }
        c.SetBatched(false);
        const QImage img = c.ToImage();
        const QRectF plot = c.chart()->plotArea();
        const double x0 = c.AxisShownMin(QxAxisX), x1 = c.AxisShownMax(QxAxisX);
        const double y0 = c.AxisShownMin(QxAxisY), y1 = c.AxisShownMax(QxAxisY);
        const double base = std::clamp(0.0, y0, y1);
        ASSERT_EQ(k.ys[k.bar - 1], k.bounds ? y0 : base);
        const int cx = static_cast<int>(plot.left() + (k.bar - x0) / (x1 - x0) * plot.width());
        const int by = static_cast<int>(plot.bottom() - (base - y0) / (y1 - y0) * plot.height());
        EXPECT_GT(CountColour(img.copy(cx - 2, by - 4, 5, 9), Qt::red), 0);
    }
}

// The most ticks (categories, each ending at its tick) an axis held in any
// state a setter left it in.
class TickWatch {
public:
    explicit TickWatch(QCategoryAxis* a) : axis_(a) {
        auto seen = [this] { most_ = std::max(most_, static_cast<double>(axis_->count())); };
        QObject::connect(a, &QCategoryAxis::categoriesChanged, a, seen);
        QObject::connect(a, &QValueAxis::rangeChanged, a, seen);
    }
    double Most() const { return most_; }
    void Reset() { most_ = static_cast<double>(axis_->count()); }

private:
    QCategoryAxis* axis_;
    double most_ = 0.0;
};

// Whatever the values, the axes change their scale without passing through
// a state of many ticks (an axis lays out every tick of its range at once):
// ranges from a millionth to a million millions wide, at small and large
// magnitudes, empty and near the largest doubles, each followed by each other.
TEST(QxChart2D, AnAxisNeverPassesThroughAStateOfManyTicks) {
    const std::vector<std::pair<double, double>> ranges = {
        {0.5, 0.500001},     {1.2e-4, 1.4e-4},      {0.0, 1.0},       {0.0, 1e12},         {-1e5, 58.9}, {3.0, 3.0},
        {1e12, 1e12 + 1e-6}, {-1e12, -1e12 + 1e-3}, {1e-300, 2e-300}, {-1.7e308, 1.7e308},
    };
    struct Axis {
        const char* what;
        int32_t axis;
        int32_t layout;
        bool bounds;  // bounds given as the data range, or automatic
    };
    const Axis axes[] = {
        {"y, automatic", QxAxisY, QxLayoutArray, false},
        {"y, given", QxAxisY, QxLayoutArray, true},
        {"x of an XY chart, given", QxAxisX, QxLayoutGeneral, true},
        {"x of an XY chart, automatic", QxAxisX, QxLayoutGeneral, false},
    };
    for (const Axis& k : axes) {
        QxChart2D c;
        c.SetDataLayout(k.layout);
        auto* axis =
            qobject_cast<QCategoryAxis*>(c.chart()->axes(k.axis == QxAxisY ? Qt::Vertical : Qt::Horizontal).value(0));
        ASSERT_NE(axis, nullptr);
        TickWatch watch(axis);
        auto show = [&](std::pair<double, double> r) {
            QxChart2D::Batch batch(c);
            c.SetNumPoints(2);
            for (int32_t p = 1; p <= 2; ++p) {
                const double v = p == 1 ? r.first : r.second;
                c.SetX(p, k.axis == QxAxisX ? v : p);
                c.SetY(p, k.axis == QxAxisY ? v : p);
            }
            if (k.bounds) {
                c.SetAxisMin(k.axis, c.AxisDataMin(k.axis));
                c.SetAxisMax(k.axis, c.AxisDataMax(k.axis));
            }
        };
        for (const auto& from : ranges)
            for (const auto& to : ranges) {
                SCOPED_TRACE(std::string(k.what) + ": " + QString::number(from.first).toStdString() + " .. " +
                             QString::number(from.second).toStdString() + " to " +
                             QString::number(to.first).toStdString() + " .. " +
                             QString::number(to.second).toStdString());
                show(from);
                watch.Reset();
                show(to);
                EXPECT_LE(watch.Most(), 51.0);
                EXPECT_GE(watch.Most(), 2.0);
                const double lo = c.AxisShownMin(k.axis), hi = c.AxisShownMax(k.axis);
                ASSERT_TRUE(std::isfinite(lo) && std::isfinite(hi) && lo < hi);
                EXPECT_LE(lo, std::max(to.first, -1e300));
                EXPECT_GE(hi, std::min(to.second, 1e300));
                // every tick lies apart from the next, and within the bounds
                const QStringList ticks = axis->categoriesLabels();
                for (qsizetype i = 0; i < ticks.size(); ++i) {
                    const double at = axis->endValue(ticks[i]);
                    EXPECT_TRUE(at >= lo && at <= hi) << at;
                    if (i > 0) {
                        EXPECT_GT(at - axis->endValue(ticks[i - 1]), 1e-12 * std::max(std::fabs(lo), std::fabs(hi)));
                    }
                }
            }
    }
}

// Tick labels are numbers as the program writes them, whatever the locale
// would write: the program's decimal separator, no digit grouping (a German
// locale writes 1.000 for 1000), exponents as "E+07".
TEST(QxChart2D, TickLabelsAreWrittenInTheProgramsNotation) {
    const QLocale locale;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const std::function<char()> decimal = Plat.DecimalCharHook;
    const std::pair<double, double> ranges[] = {{1000.5, 1003.0}, {-2500.0, 12500.0}, {1.2e7, 3.4e7},
                                                {2.5e-7, 2.6e-7}, {-0.7, 0.45},       {-1e5, 58.9}};
    QxChart2D c;
    c.SetDataLayout(QxLayoutGeneral);
    c.resize(800, 600);
    c.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
    for (const char sep : {',', '.'}) {
        Plat.DecimalCharHook = [sep] { return sep; };
        for (const auto& [lo, hi] : ranges) {
            {
                QxChart2D::Batch batch(c);
                c.SetNumPoints(2);
                c.SetX(1, lo);
                c.SetY(1, lo);
                c.SetX(2, hi);
                c.SetY(2, hi);
            }
            QApplication::processEvents();
            for (const int32_t axis : {QxAxisX, QxAxisY}) {
                SCOPED_TRACE(std::string(1, sep) + (axis == QxAxisX ? " x " : " y ") + NumToText(lo, '.') + " .. " +
                             NumToText(hi, '.'));
                const std::vector<QString> labels = AxisTickLabels(c, axis);
                EXPECT_GE(labels.size(), 2u);
                for (const QString& l : labels) EXPECT_TRUE(InProgramNotation(l, sep));
            }
        }
    }
    Plat.DecimalCharHook = decimal;
    QLocale::setDefault(locale);
}

// A tick label of only zeros with a minus sign ("-0", "-0,00", "-0.0").
bool IsMinusZero(const QString& label) {
    static const QRegularExpression minusZero(QStringLiteral("^-0([.,]0*)?$"));
    return minusZero.match(label).hasMatch();
}

// The ticks of axes whose range crosses zero are the multiples of the step,
// each written as the program writes its value: the tick at zero reads "0"
// (with the axis's decimals), never "-0", on the y and the x axis of line,
// bar and XY charts, with bounds and spacing given and with automatic ones.
TEST(QxChart2D, TicksAcrossZeroAreMultiplesOfTheStepAndNeverReadMinusZero) {
    const struct {
        double lo, hi, step;
    } ranges[] = {
        {-0.7, 0.45, 0.1},     {-0.2, 1.1, 0.1},        {-1.1, 0.2, 0.1},    {-1.4, 0.6, 0.2},  {-0.6, 1.8, 0.2},
        {-0.15, 0.35, 0.05},   {-0.75, 1.25, 0.25},     {-5e-5, 3e-5, 1e-5}, {-12.5, 7.5, 2.5}, {-3e7, 1.5e7, 5e6},
        {-1.5e-6, 4e-6, 5e-7}, {-2.5e-7, 1.5e-7, 5e-8}, {-5e14, 2e15, 5e14},
    };
    const struct {
        const char* what;
        int32_t group, layout;
        std::vector<int32_t> axes;
    } charts[] = {
        {"line", QxChartPlot, QxLayoutArray, {QxAxisY, QxAxisX}},
        {"bar", QxChartBar, QxLayoutArray, {QxAxisY, QxAxisX}},
        {"XY", QxChartPlot, QxLayoutGeneral, {QxAxisX, QxAxisY}},
    };
    const std::function<char()> decimal = Plat.DecimalCharHook;
    for (const auto& k : charts) {
        QxChart2D c;
        c.SetGroupType(k.group);
        c.SetDataLayout(k.layout);
        c.resize(900, 700);
        c.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
        for (const char sep : {'.', ','}) {
            Plat.DecimalCharHook = [sep] { return sep; };
            for (const auto& r : ranges)
                for (const int32_t axis : k.axes)
                    for (const bool given : {true, false}) {
                        if (!given && axis == QxAxisX && k.layout == QxLayoutArray) continue;  // x is 1, 2
                        SCOPED_TRACE(std::string(k.what) + (axis == QxAxisX ? " x " : " y ") + sep + " " +
                                     NumToText(r.lo, '.') + " .. " + NumToText(r.hi, '.') +
                                     (given ? " step " + NumToText(r.step, '.') : " automatic"));
                        {
                            // two points spanning the range on the axis, 1 and 2 on the other
                            QxChart2D::Batch batch(c);
                            c.SetNumPoints(2);
                            for (int32_t p = 1; p <= 2; ++p) {
                                const double v = p == 1 ? r.lo : r.hi;
                                c.SetX(p, axis == QxAxisX ? v : p);
                                c.SetY(p, axis == QxAxisY ? v : p);
                            }
                            for (const int32_t a : {QxAxisX, QxAxisY}) {
                                c.SetAxisMinAuto(a);
                                c.SetAxisMaxAuto(a);
                                c.SetAxisScaleAuto(a);
                            }
                            if (given) {
                                c.SetAxisMin(axis, r.lo);
                                c.SetAxisMax(axis, r.hi);
                                c.SetAxisSpacing(axis, r.step);
                            }
                        }
                        QApplication::processEvents();
                        const double lo = c.AxisShownMin(axis), hi = c.AxisShownMax(axis);
                        // (a bar chart's x axis half a bar wider each way: more ticks of a small step than labels fit)
                        if (given && (hi - lo) / r.step > 20.0) continue;
                        const std::vector<QString> labels = AxisTickLabels(c, axis);
                        EXPECT_GE(labels.size(), 3u);
                        std::vector<double> values;
                        for (const QString& l : labels) {
                            EXPECT_TRUE(InProgramNotation(l, sep));
                            EXPECT_FALSE(IsMinusZero(l)) << l.toStdString();
                            double v = 0.0;
                            if (TextToNum(l.toStdString(), sep, v)) values.push_back(v);
                        }
                        EXPECT_NE(std::find(values.begin(), values.end(), 0.0), values.end()) << "no tick at zero";
                        if (!given) continue;
                        // every tick of the bounds, each the multiple of the step as the program writes it
                        const auto first = static_cast<int64_t>(std::ceil(lo / r.step - 1e-9));
                        const auto last = static_cast<int64_t>(std::floor(hi / r.step + 1e-9));
                        EXPECT_EQ(values.size(), static_cast<size_t>(last - first + 1));
                        if (values.size() != static_cast<size_t>(last - first + 1)) continue;
                        for (int64_t i = first; i <= last; ++i) {
                            double want = 0.0;
                            ASSERT_TRUE(TextToNum(NumToText(static_cast<double>(i) * r.step, '.'), '.', want));
                            EXPECT_EQ(values[static_cast<size_t>(i - first)], want) << "tick " << i;
                        }
                    }
        }
    }
    // (a picture to judge by eye: both axes across zero, steps of 0.1 and 0.2 as
    // Customize Chart gives them, comma as the separator)
    Plat.DecimalCharHook = [] { return ','; };
    QxChart2D c;
    {
        QxChart2D::Batch batch(c);
        c.SetDataLayout(QxLayoutGeneral);
        c.SetHeaderShown(true);
        c.SetHeaderText("Yield vs. Temperature");
        c.SetAxisTitle(QxAxisX, "Temperature, C");
        c.SetAxisTitle(QxAxisY, "Yield, %");
        c.SetYValues(std::vector<double>{-1.25, -0.3, 0.05, 0.41});
        for (int32_t p = 1; p <= 4; ++p) c.SetX(p, -0.9 + 0.3 * p);
        c.SetAxisMin(QxAxisX, -0.7);
        c.SetAxisMax(QxAxisX, 0.45);
        c.SetAxisSpacing(QxAxisX, 0.1);
        c.SetAxisMin(QxAxisY, -1.4);
        c.SetAxisMax(QxAxisY, 0.6);
        c.SetAxisSpacing(QxAxisY, 0.2);
    }
    c.resize(640, 480);
    c.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
    SaveShot(c, "axes-across-zero.png");
    Plat.DecimalCharHook = decimal;
}

// The bars of a picture: each run of columns that hold the colour, as the
// smallest rectangle around the run's pixels of that colour.
std::vector<QRect> BarsOf(const QImage& img, QColor c) {
    std::vector<QRect> bars;
    bool inRun = false;
    for (int x = 0; x < img.width(); ++x) {
        const QRect col = ColourBox(img.copy(x, 0, 1, img.height()), c).translated(x, 0);
        if (col.isEmpty()) {
            inRun = false;
            continue;
        }
        if (inRun)
            bars.back() |= col;
        else
            bars.push_back(col);
        inRun = true;
    }
    return bars;
}

// A bar chart of values far from 0, of one sign: its value axis starts at 0,
// so the bars' lengths are in the values' proportions, and every bar is drawn
// whole, the outer ones too, also when the x bounds are given as the data
// range (as a full load of a chart window gives them); on screen and on paper.
TEST(QxChart2D, BarsStandOnZeroAndLieWholeInThePlot) {
    const struct {
        const char* what;
        std::vector<double> ys;
        bool xBounds;
    } cases[] = {
        {"values between 0.021 and 0.054", {0.021, 0.035, 0.054, 0.030, 0.048}, false},
        {"x bounds at the data range", {0.021, 0.035, 0.054, 0.030, 0.048}, true},
        {"negative values", {-21, -35, -54, -30, -48}, true},
    };
    for (const auto& k : cases) {
        QxChart2D c;
        {
            QxChart2D::Batch batch(c);
            RedBars(c, k.ys);
            if (k.xBounds) {
                c.SetAxisMin(QxAxisX, c.AxisDataMin(QxAxisX));
                c.SetAxisMax(QxAxisX, c.AxisDataMax(QxAxisX));
            }
        }
        EXPECT_EQ(k.ys[0] > 0 ? c.AxisShownMin(QxAxisY) : c.AxisShownMax(QxAxisY), 0.0) << k.what;
        const struct {
            const char* where;
            QImage img;
            int slack;  // pixels
        } pictures[] = {{"on screen", c.ToImage(), 2}, {"on paper", RenderAt(c, QSize(1800, 1200), 3.0), 6}};
        for (const auto& pic : pictures) {
            SCOPED_TRACE(std::string(k.what) + ", " + pic.where);
            const std::vector<QRect> bars = BarsOf(pic.img, Qt::red);
            ASSERT_EQ(bars.size(), k.ys.size());
            for (size_t i = 0; i < bars.size(); ++i) {
                EXPECT_NEAR(bars[i].width(), bars[2].width(), pic.slack) << "bar " << i + 1;
                EXPECT_NEAR(bars[i].height() / static_cast<double>(bars[2].height()), k.ys[i] / k.ys[2], 0.04)
                    << "bar " << i + 1;
            }
            // all stand on one base line
            for (const QRect& b : bars)
                EXPECT_NEAR(k.ys[0] > 0 ? b.bottom() : b.top(), k.ys[0] > 0 ? bars[0].bottom() : bars[0].top(), 1);
        }
    }
}

// A chart in a low or a narrow window shows every label whole: fewer tick
// labels where ticks would crowd, small margins, the y title level beside the
// header when the plot is too low for it; an x title that a very low chart
// cannot hold is left out (the header names the x variable).
TEST(QxChart2D, ALowOrNarrowChartShowsItsLabelsWhole) {
    const QSize sizes[] = {{1370, 90}, {1370, 115}, {1370, 150}, {700, 115}, {250, 400}, {640, 480}};
    for (const int32_t layout : {QxLayoutArray, QxLayoutGeneral}) {
        QxChart2D c;
        {
            QxChart2D::Batch batch(c);
            c.SetDataLayout(layout);
            c.SetHeaderShown(true);
            c.SetHeaderText(layout == QxLayoutArray ? "Current Membership vs. Trial Number" : "Yield vs. Temperature");
            c.SetAxisTitle(QxAxisX, layout == QxLayoutArray ? "Trial Number" : "Temperature, C");
            c.SetAxisTitle(QxAxisY, layout == QxLayoutArray ? "Current Membership" : "Yield, %");
            c.SetAxisAnnotation(QxAxisX, layout == QxLayoutArray ? 1 : 0);
            std::vector<double> ys;
            for (int i = 0; i < 16; ++i) ys.push_back(0.1 + 0.05 * (i % 7));
            c.SetYValues(ys);
            for (int32_t p = 1; p <= 16; ++p) {
                c.SetPointLabel(p, QString::number(p));
                c.SetX(p, 20.0 + p * 0.25);
            }
            if (layout == QxLayoutGeneral)
                for (int32_t a : {QxAxisX, QxAxisY}) c.SetAxisBoundsAroundData(a);
        }
        c.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
        for (const QSize& size : sizes) {
            SCOPED_TRACE(std::to_string(layout) + ": " + std::to_string(size.width()) + " x " +
                         std::to_string(size.height()));
            c.resize(size);
            QApplication::processEvents();
            const std::vector<QString> texts = ShownTexts(*c.scene());
            int numbers = 0;
            for (const QString& t : texts) {
                EXPECT_FALSE(t.contains(QStringLiteral("..."))) << t.toStdString();
                bool ok = false;
                t.toDouble(&ok);
                numbers += ok ? 1 : 0;
            }
            EXPECT_GE(numbers, 4);  // two tick labels on each axis at least
            for (const QString& title : {c.HeaderText(), c.AxisTitle(QxAxisY)})
                EXPECT_NE(std::find(texts.begin(), texts.end(), title), texts.end()) << title.toStdString();
        }
    }
}

// However low or narrow the chart (from 80 pixels high, 250 wide), its
// automatic ticks are as many as their labels have room for: every label
// and title whole, never "...", the ticks growing in number as the chart
// grows.
TEST(QxChart2D, TheAutomaticTicksOfAChartOfAnySizeShowWholeLabels) {
    const struct {
        int32_t layout;
        std::vector<double> xs, ys;
    } charts[] = {
        {QxLayoutArray, {}, {-0.3, 0.36, 0.1, -0.05}},
        {QxLayoutArray, {}, {0.0, 0.4, 0.25}},
        {QxLayoutGeneral, {-3.1e7, 1.2e7, 0.5e7}, {12.0, 47.0, 31.0}},
        {QxLayoutGeneral, {-0.0021, 0.0013, 0.0}, {-2.5e-5, 1.5e-5, 0.0}},
        {QxLayoutGeneral, {-6e14, 2e15, 7e14}, {1.0, 2.0, 1.5}},  // x labels in E notation, "1.2E+15"
    };
    for (const auto& k : charts) {
        QxChart2D c;
        {
            QxChart2D::Batch batch(c);
            c.SetDataLayout(k.layout);
            c.SetHeaderShown(true);
            c.SetHeaderText("Yield vs. Temperature");
            c.SetAxisTitle(QxAxisX, "Temperature, C");
            c.SetAxisTitle(QxAxisY, "Yield, %");
            c.SetYValues(k.ys);
            for (size_t p = 0; p < k.xs.size(); ++p) c.SetX(static_cast<int32_t>(p + 1), k.xs[p]);
        }
        c.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
        std::vector<QSize> sizes;
        for (int h = 80; h <= 420; h += 7) sizes.emplace_back(640, h);
        for (int w = 250; w <= 900; w += 15) sizes.emplace_back(w, 400);
        size_t most[2] = {0, 0};
        for (const QSize& size : sizes) {
            SCOPED_TRACE(NumToText(k.ys.front(), '.') + " at " + std::to_string(size.width()) + " x " +
                         std::to_string(size.height()));
            c.resize(size);
            QApplication::processEvents();
            for (const QString& t : ShownTexts(*c.scene()))
                EXPECT_FALSE(t.contains(QStringLiteral("..."))) << t.toStdString();
            for (const int32_t axis : {QxAxisX, QxAxisY}) {
                const std::vector<QString> labels = AxisTickLabels(c, axis);
                for (const QString& l : labels) EXPECT_TRUE(InProgramNotation(l, '.'));
                most[axis] = std::max(most[axis], labels.size());
            }
        }
        EXPECT_GE(most[QxAxisY], 5u);
        EXPECT_GE(most[QxAxisX], 4u);
    }
}

// An x axis of point labels with no label in its range (no points yet, or
// bounds between two point numbers) still has its title under the plot.
TEST(QxChart2D, AnXAxisWithoutLabelsInRangeKeepsItsTitleUnderThePlot) {
    const struct {
        const char* what;
        std::vector<double> ys;
        double min, max;  // x bounds, when given
    } cases[] = {
        {"no points", {}, 0, 0},
        {"bounds between point numbers", {1, 2, 3}, 1.2, 1.8},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        QxChart2D c;
        QxChart2D::Batch batch(c);
        c.SetAxisAnnotation(QxAxisX, 1);
        c.SetAxisTitle(QxAxisX, "Trial Number");
        c.SetYValues(k.ys);
        if (k.max > k.min) {
            c.SetAxisMin(QxAxisX, k.min);
            c.SetAxisMax(QxAxisX, k.max);
        }
        c.SetBatched(false);
        (void)c.ToImage();  // laid out
        const QRectF plot = c.chart()->plotArea();
        const QGraphicsTextItem* title = nullptr;
        for (QGraphicsItem* item : c.scene()->items()) {
            auto* t = dynamic_cast<QGraphicsTextItem*>(item);
            if (t && t->isVisible() && t->toPlainText() == "Trial Number") title = t;
        }
        ASSERT_NE(title, nullptr);
        const QRectF r = title->sceneBoundingRect();
        EXPECT_GE(r.top(), plot.bottom());
        EXPECT_NEAR(r.center().x(), plot.center().x(), plot.width() / 4);
    }
}

// 10,000 points in a few hundred pixel columns: each column still shows the
// lowest and highest point that falls into it.
TEST(QxChart2D, ManyPointsPerPixelColumnKeepTheirExtremes) {
    for (const int32_t group : {QxChartPlot, QxChartBar}) {
        QxChart2D c;
        QxChart2D::Batch batch(c);
        c.SetGroupType(group);
        c.SetLineColor(QColor(255, 0, 0));
        std::vector<double> ys(10000);
        for (int i = 0; i < 10000; ++i) ys[i] = i % 10 == 3 ? 1.5 : i % 10 == 7 ? -0.5 : 0.5;  // spikes inside runs
        c.SetYValues(ys);
        c.SetAxisMin(QxAxisY, -1);
        c.SetAxisMax(QxAxisY, 2);
        c.SetBatched(false);
        const QImage img = c.ToImage();
        const QRect plot = c.chart()->plotArea().toAlignedRect();
        const int quarter = plot.top() + plot.height() / 4, threeQuarters = plot.top() + 3 * plot.height() / 4;
        int columns = 0, full = 0;
        for (int x = plot.left() + 4; x < plot.right() - 4; ++x) {
            ++columns;
            const bool top = CountColour(img.copy(x, quarter - 2, 1, 4), Qt::red) > 0;
            const bool bottom = CountColour(img.copy(x, threeQuarters - 2, 1, 4), Qt::red) > 0;
            if (top && bottom) ++full;
        }
        EXPECT_GT(columns, 300);
        EXPECT_GE(full, columns - 2) << group;
    }
}

TEST(QxChart2D, CopyPutsAPictureOnTheClipboard) {
    std::unique_ptr<QxChart2D> c(LineChart());
    c->resize(500, 300);
    c->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(c.get()));
    QApplication::clipboard()->clear();
    EXPECT_FALSE(c->CopyToClipboard(2));
    EXPECT_TRUE(QApplication::clipboard()->image().isNull());
    EXPECT_TRUE(c->CopyToClipboard(1));
    const QImage img = QApplication::clipboard()->image();
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.size(), QSize(500, 300));
    EXPECT_GT(CountColour(img, Qt::red), 100);
}

TEST(QxChart2D, MouseEvents) {
    QxChart2D c;
    c.resize(300, 200);
    c.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
    QSignalSpy click(&c, &QxChart2D::Click), dbl(&c, &QxChart2D::DblClick), up(&c, &QxChart2D::MouseUp);
    QTest::mouseClick(c.viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(40, 50));
    ASSERT_EQ(click.count(), 1);
    ASSERT_EQ(up.count(), 1);
    EXPECT_EQ(up[0], (QList<QVariant>{1, 1, 40, 50}));
    QTest::mouseClick(c.viewport(), Qt::RightButton, Qt::ControlModifier, QPoint(10, 20));
    EXPECT_EQ(click.count(), 1);  // the right button is no click
    ASSERT_EQ(up.count(), 2);
    EXPECT_EQ(up[1], (QList<QVariant>{2, 2, 10, 20}));
    QTest::mouseDClick(c.viewport(), Qt::LeftButton, {}, QPoint(30, 30));
    EXPECT_EQ(dbl.count(), 1);
}

TEST(QxChart2D, EditorOpensOnlyWhenAllowedAndTakesItsChanges) {
    QxChart2D c;
    c.SetYValues(std::vector<double>{1, 2, 3});
    EXPECT_FALSE(c.ShowEditor(11, 0, 0));  // not allowed: nothing opens
    c.SetEditorAllowed(true);
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<QxChart2DProperties*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        seen = true;
        dlg->chkHeaderShown->setChecked(true);
        dlg->txtHeader->setText("New header");
        dlg->optBar->setChecked(true);
        dlg->accept();
    });
    const int64_t drawn = c.UpdateCount();
    EXPECT_TRUE(c.ShowEditor(11, 1440, 1440));
    EXPECT_TRUE(seen);
    EXPECT_EQ(c.HeaderText(), "New header");
    EXPECT_TRUE(c.HeaderShown());
    EXPECT_EQ(c.GroupType(), QxChartBar);
    EXPECT_EQ(c.UpdateCount(), drawn + 1);
    EXPECT_EQ(c.chart()->title(), "New header");
}

TEST(QxChart2DProperties, EditsACopyAndNeverSwitchesToOrFromXY) {
    QxChart2DModel xy;
    xy.DataLayout = QxLayoutGeneral;
    xy.Symbol = 6;
    xy.LinePattern = QxPatternNone;
    xy.AxisX.Title = "Temperature, C";
    QxChart2DProperties d(xy);
    EXPECT_FALSE(d.fraType->isEnabled());
    d.optBar->setChecked(true);  // even if set, an XY chart stays a plot
    d.txtTitle[QxAxisY]->setText("Yield");
    d.cboSymbol->setCurrentIndex(2);
    d.cboPattern->setCurrentIndex(1);
    d.cboColor->setCurrentIndex(1);  // red
    d.chkMinAuto[QxAxisY]->setChecked(false);
    d.txtMin[QxAxisY]->setText("-2.5");
    d.accept();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    const QxChart2DModel& r = d.Result();
    EXPECT_EQ(r.GroupType, QxChartPlot);
    EXPECT_EQ(r.DataLayout, QxLayoutGeneral);
    EXPECT_EQ(r.AxisX.Title, "Temperature, C");
    EXPECT_EQ(r.AxisY.Title, "Yield");
    EXPECT_EQ(r.Symbol, QxSymbolBox);
    EXPECT_EQ(r.LinePattern, QxPatternSolid);
    EXPECT_EQ(r.LineColor, 0xFF0000u);
    EXPECT_FALSE(r.AxisY.MinAuto);
    EXPECT_EQ(r.AxisY.Min, -2.5);
    EXPECT_TRUE(r.AxisY.MaxAuto);
    QxChart2DModel bar;
    bar.GroupType = QxChartBar;
    QxChart2DProperties b(bar);
    EXPECT_TRUE(b.fraType->isEnabled());
    EXPECT_TRUE(b.optBar->isChecked());
    b.optLine->setChecked(true);
    b.accept();
    EXPECT_EQ(b.Result().GroupType, QxChartPlot);
    EXPECT_EQ(b.Result().DataLayout, QxLayoutArray);
}

TEST(QxChart2DProperties, BadBoundsKeepTheDialogOpenWithAMessage) {
    ScriptedDialogs dialogs;
    QxChart2DModel m;
    m.AxisX.MinAuto = false;
    m.AxisX.Min = 0.1234567890123456789;  // more digits than a box shows
    QxChart2DProperties d(m);
    d.show();
    const struct {
        const char* min;
        const char* max;
        bool maxAuto;
        bool accepted;
    } steps[] = {{"abc", "", true, false}, {"-", "", true, false}, {"5", "5", false, false}, {"5", "4", false, false}};
    for (const auto& s : steps) {
        d.txtMin[QxAxisX]->setText(s.min);
        d.chkMaxAuto[QxAxisX]->setChecked(s.maxAuto);
        d.txtMax[QxAxisX]->setText(s.max);
        const size_t boxes = dialogs.Boxes.size();
        d.accept();
        EXPECT_EQ(d.isVisible(), !s.accepted) << s.min << " " << s.max;
        EXPECT_EQ(dialogs.Boxes.size(), boxes + 1) << s.min << " " << s.max;
    }
    // the text as shown keeps the bound exactly
    d.txtMin[QxAxisX]->setText(QString::fromStdString(NumToText(m.AxisX.Min)));
    d.chkMaxAuto[QxAxisX]->setChecked(true);
    d.accept();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.Result().AxisX.Min, m.AxisX.Min);
}

TEST(QxChart2DProperties, ItemsSwitchedOffAreNotShown) {
    QxChart2DModel m;
    m.EditorItems = {{QxEditorBounds, false}, {QxEditorHeader, true}};
    QxChart2DProperties d(m);
    d.show();
    EXPECT_FALSE(d.fraBounds->isVisible());
    EXPECT_TRUE(d.fraHeader->isVisible());
    EXPECT_TRUE(d.fraStyle->isVisible());
}

}  // namespace
}  // namespace quendrix::test
