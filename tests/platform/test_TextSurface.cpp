// The Qt text surface: its measures follow the current font, also when the
// font switches back and forth (bold on and off) and the measures are kept.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <cmath>

#include "TextSurface.h"

namespace quendrix {
namespace {

// The width in twips of `text` in a font measured afresh at 600 dpi.
double FreshWidth(const QString& name, double size, bool bold, const QString& text) {
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(static_cast<int>(std::nearbyint(600 / 0.0254)));
    device.setDotsPerMeterY(static_cast<int>(std::nearbyint(600 / 0.0254)));
    QFont f(name);
    f.setPointSizeF(size);
    f.setBold(bold);
    return QFontMetricsF(f, &device).horizontalAdvance(text) * 1440.0 / 600.0;
}

TEST(QtTextSurfaceMeasures, FollowTheCurrentFontThroughEverySwitch) {
    QtTextSurface s(600, 600);
    const QString text = QStringLiteral("Current Membership 0.123456");
    struct Step {
        const char* name;
        double size;
        bool bold;
    };
    const Step steps[] = {{"Arial", 10, false}, {"Arial", 10, true},  {"Arial", 10, false}, {"Arial", 10, true},
                          {"Arial", 14, true},  {"Arial", 10, false}, {"Courier", 10, false}, {"Arial", 10, true}};
    for (const Step& st : steps) {
        s.SetFontName(QString::fromLatin1(st.name));
        s.SetFontSize(st.size);
        s.SetFontBold(st.bold);
        EXPECT_DOUBLE_EQ(s.TextWidth(text), FreshWidth(QString::fromLatin1(st.name), st.size, st.bold, text))
            << st.name << " " << st.size << " " << st.bold;
    }
    // A larger font gives a taller line.
    s.SetFontSize(10);
    const double h10 = s.TextHeight(text);
    s.SetFontSize(20);
    EXPECT_GT(s.TextHeight(text), h10 * 1.5);
}

}  // namespace
}  // namespace quendrix
