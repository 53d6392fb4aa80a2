// The flat surface map: contour segments by marching squares over a table of
// shapes, the map and surface chart as pictures, and the map's font.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <cmath>

#include "QxContourMap.h"
#include "QxSurfaceChart.h"

namespace quendrix::test {
namespace {

std::vector<double> Grid(int32_t n, const std::function<double(double, double)>& f) {
    std::vector<double> z(static_cast<size_t>(n * n));
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j) z[static_cast<size_t>(i * n + j)] = f(i, j);
    return z;
}

TEST(ContourSegments, PlaneRisingAlongXGivesOneStraightLine) {
    const int32_t n = 5;
    const auto z = Grid(n, [](double i, double) { return i / 4.0; });
    const auto segs = ContourSegments(z, n, 0.6);  // x = 2.4
    ASSERT_EQ(segs.size(), 4u);  // one per cell row
    for (const QLineF& s : segs) {
        EXPECT_NEAR(s.x1(), 2.4, 1e-12);
        EXPECT_NEAR(s.x2(), 2.4, 1e-12);
        EXPECT_NEAR(std::abs(s.y2() - s.y1()), 1.0, 1e-12);
    }
}

struct LevelCase {
    const char* name;
    double level;
    size_t segments;
};

class ContourLevels : public ::testing::TestWithParam<LevelCase> {};

TEST_P(ContourLevels, CountsOverAConeAndOutside) {
    const int32_t n = 21;
    // A cone with its top (1) in the middle, 0 at distance 10 and beyond.
    const auto z = Grid(n, [](double i, double j) { return std::max(0.0, 1.0 - std::hypot(i - 10, j - 10) / 10.0); });
    const auto segs = ContourSegments(z, n, GetParam().level);
    if (GetParam().segments == 0) {
        EXPECT_TRUE(segs.empty());
        return;
    }
    EXPECT_GE(segs.size(), GetParam().segments);
    // Every end lies on the circle of the level (within the grid's straight pieces).
    const double r = (1.0 - GetParam().level) * 10.0;
    for (const QLineF& s : segs) {
        EXPECT_NEAR(std::hypot(s.x1() - 10, s.y1() - 10), r, 0.3);
        EXPECT_NEAR(std::hypot(s.x2() - 10, s.y2() - 10), r, 0.3);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, ContourLevels,
                         ::testing::Values(LevelCase{"above the top", 1.5, 0}, LevelCase{"half", 0.5, 16},
                                           LevelCase{"near the top", 0.85, 4}));

TEST(ContourSegments, SaddleIsResolvedByTheCentre) {
    // Corners high at (0,0) and (1,1), low at (1,0) and (0,1).
    std::vector<double> z = {1.0, 0.0, 0.0, 1.0};  // z[i*2+j]: (0,0)=1 (0,1)=0 (1,0)=0 (1,1)=1
    auto segs = ContourSegments(z, 2, 0.4);        // centre 0.5 is high: the low corners are cut off
    ASSERT_EQ(segs.size(), 2u);
    EXPECT_EQ(segs[0], QLineF(QPointF(0.6, 0), QPointF(1, 0.4)));
    EXPECT_EQ(segs[1], QLineF(QPointF(0.4, 1), QPointF(0, 0.6)));
    segs = ContourSegments(z, 2, 0.6);  // centre low: the high corners are cut off
    ASSERT_EQ(segs.size(), 2u);
    EXPECT_EQ(segs[0], QLineF(QPointF(0, 0.4), QPointF(0.4, 0)));
    EXPECT_EQ(segs[1], QLineF(QPointF(1, 0.6), QPointF(0.6, 1)));
}

TEST(ContourSegments, TooSmallOrShortGridsGiveNothing) {
    EXPECT_TRUE(ContourSegments({0.5}, 1, 0.5).empty());
    EXPECT_TRUE(ContourSegments({0.0, 1.0}, 2, 0.5).empty());
}

TEST(SurfaceChart, FlatMapWhenOpenGLIsRefusedAndItsPictureOnTheClipboard) {
    QxSurfaceChart::SetOpenGLDisabledForTests(true);
    QxSurfaceChart chart;
    QxSurfaceChart::SetOpenGLDisabledForTests(false);
    ASSERT_FALSE(chart.Is3D());
    ASSERT_NE(chart.ContourMap(), nullptr);
    QxSurfaceGrid g;
    g.N = 3;
    g.Z = {0, 0.5, 1, 0.2, 0.6, 0.9, 0, 0.1, 0.3};
    g.XTitle = QStringLiteral("Yield");
    g.YTitle = QStringLiteral("Purity");
    chart.SetData(g);
    chart.resize(400, 300);
    chart.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    chart.SetLook(QxSurfaceChart::LookContour);
    EXPECT_TRUE(chart.ContourMap()->Banded());
    chart.SetView(500, -20);  // a flat map keeps the angles within their ranges
    EXPECT_EQ(chart.Rotation(), QxSurfaceChart::MaxRotation);
    EXPECT_EQ(chart.Tilt(), QxSurfaceChart::MinTilt);
    QGuiApplication::clipboard()->clear();
    ASSERT_TRUE(chart.CopyToClipboard(1));
    const QImage img = QGuiApplication::clipboard()->image();
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.size(), QSize(400, 300));
    EXPECT_FALSE(chart.CopyToClipboard(2));
    // The picture holds the colour bands, not only the background.
    EXPECT_NE(img.pixelColor(200, 150), img.pixelColor(2, 2));
}

// The map writes its limits and names in the chart's font, also on a picture
// of another size (drawn on a copy of the map).
TEST(SurfaceChart, FlatMapWritesInTheChartsFontOnScreenAndOnPictures) {
    QxSurfaceChart::SetOpenGLDisabledForTests(true);
    QxSurfaceChart chart;
    QxSurfaceChart::SetOpenGLDisabledForTests(false);
    QxSurfaceGrid g;
    g.N = 2;
    g.Z = {0, 0.5, 0.5, 1};
    g.XTitle = QStringLiteral("Yield");
    g.YTitle = QStringLiteral("Purity");
    chart.SetData(g);
    chart.resize(400, 300);
    QImage pictures[2];
    for (int k : {0, 1}) {
        QFont f = chart.font();
        f.setPointSize(k == 0 ? 8 : 20);
        chart.setFont(f);
        EXPECT_EQ(QFontInfo(chart.ContourMap()->font()).pixelSize(), QFontInfo(f).pixelSize());
        pictures[k] = chart.RenderToImage(QSize(500, 350));
    }
    EXPECT_NE(pictures[0], pictures[1]);
}

// The 3D graph ends the program on a desktop OpenGL whose shading language
// is older than 1.20 or missing (OpenGL 1.1): such a one makes no 3D chart.
TEST(SurfaceChart, ThreeDNeedsAShadingLanguageOf120OrNewer) {
    const struct {
        const char* Version;
        bool Suffices;
    } cases[] = {{"", false},
                 {"1.10", false},
                 {"1.10 Mesa", false},
                 {"1.20", true},
                 {"4.50", true},
                 {"4.60 NVIDIA", true},
                 {"1.30 NVIDIA via Cg compiler", true},
                 {"unknown", false}};
    for (const auto& k : cases) EXPECT_EQ(QxSurfaceChart::ShadingLanguageSuffices(k.Version), k.Suffices) << k.Version;
}

// The same where the system's OpenGL is that old (Mesa told to offer GLSL
// 1.10, in a process of its own): the chart opens, as the flat map, instead
// of the graph ending the program.  Elsewhere the override does nothing and
// the chart opens as it can.
TEST(SurfaceChart, AnOpenGLTooOldForTheGraphGivesTheFlatMap) {
    const char* childMark = "QX_TEST_OLD_SHADING_LANGUAGE";
    if (qEnvironmentVariableIsSet(childMark)) {
        QxSurfaceChart chart;
        chart.resize(300, 200);
        chart.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
        EXPECT_EQ(chart.Is3D(), QxSurfaceChart::OpenGLAvailable());
        return;
    }
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(childMark, "1");
    env.insert("MESA_GL_VERSION_OVERRIDE", "2.0");
    env.insert("MESA_GLSL_VERSION_OVERRIDE", "110");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QString self = QStringLiteral("--gtest_filter=") +
                         ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "." +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name();
    child.start(QCoreApplication::applicationFilePath(), {self});
    ASSERT_TRUE(child.waitForFinished(120000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
}

}  // namespace
}  // namespace quendrix::test
