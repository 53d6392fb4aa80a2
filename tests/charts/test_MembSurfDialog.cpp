// The membership-surface dialog: its lists and first surface, Update as the
// only way a choice reaches the chart, the looks and the view, the flat map
// when OpenGL cannot be had, one report per Update for points that cannot be
// computed, the road a user takes from the Chart menu, labels as tall as the
// dialog's text, and the 3D graph a closed dialog hands on to the next.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QSvgGenerator>
#include <QtDataVisualization/Q3DCamera>
#include <QtDataVisualization/Q3DScene>
#include <QtDataVisualization/Q3DSurface>
#include <QtDataVisualization/Q3DTheme>
#include <QtDataVisualization/QSurface3DSeries>
#include <QtDataVisualization/QSurfaceDataProxy>
#include <QtDataVisualization/QValue3DAxis>
#include <algorithm>

#include "ChartDialogSupport.h"
#include "ChartsEntry.h"
#include "ChildWindowFixture.h"
#include "GuiTestSupport.h"
#include "QxSurfaceChart.h"
#include "frmMembSurfChart.h"
#include "frmSelectChartData.h"
#include "modChartCols.h"
#include "modClipboard.h"
#include "modMembSurf.h"

using namespace quendrix;
using namespace quendrix::test;

namespace {

// Saves a picture of the dialog as the screen shows it (the 3D surface
// included) when QX_SHOTS names a folder.
void Shot(QWidget& w, const char* name) {
    const QByteArray dir = qgetenv("QX_SHOTS");
    if (dir.isEmpty()) return;
    QApplication::processEvents();
    QTest::qWait(200);
    const QRect r = w.frameGeometry();
    const QPixmap pm = w.screen()->grabWindow(0, r.x(), r.y(), r.width(), r.height());
    pm.save(QDir(QString::fromLocal8Bit(dir)).filePath(QLatin1String(name)));
}

// The pixels of the 3D chart's label letters (titles left out), row by row:
// the chart drawn twice, the second time with the labels' text in their
// background colour; the pixels that differ are the letters.
std::vector<char> LabelInk(QxSurfaceChart& chart, QSize size) {
    Q3DSurface* g = chart.Surface3D();
    Q3DTheme* theme = g->activeTheme();
    const QColor text = theme->labelTextColor();
    for (QValue3DAxis* a : {g->axisX(), g->axisY(), g->axisZ()}) a->setTitleVisible(false);
    const QImage with = g->renderToImage(0, size);
    theme->setLabelTextColor(theme->labelBackgroundColor());
    const QImage without = g->renderToImage(0, size);
    theme->setLabelTextColor(text);
    for (QValue3DAxis* a : {g->axisX(), g->axisY(), g->axisZ()}) a->setTitleVisible(true);
    std::vector<char> ink(static_cast<size_t>(size.width() * size.height()), 0);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const QColor a = with.pixelColor(x, y), b = without.pixelColor(x, y);
            ink[static_cast<size_t>(y * size.width() + x)] =
                std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())}) > 64;
        }
    return ink;
}

// Heights of the patches of touching pixels (one patch a letter), in pixels.
std::vector<int> PatchHeights(std::vector<char> ink, QSize size) {
    const int w = size.width(), h = size.height();
    auto at = [&](int x, int y) -> char& { return ink[static_cast<size_t>(y * w + x)]; };
    std::vector<int> heights;
    std::vector<QPoint> todo;
    for (int y0 = 0; y0 < h; ++y0)
        for (int x0 = 0; x0 < w; ++x0) {
            if (!at(x0, y0)) continue;
            int top = y0, bottom = y0;
            at(x0, y0) = 0;
            todo.assign(1, QPoint(x0, y0));
            while (!todo.empty()) {
                const QPoint p = todo.back();
                todo.pop_back();
                top = std::min(top, p.y());
                bottom = std::max(bottom, p.y());
                for (int y = std::max(0, p.y() - 1); y <= std::min(h - 1, p.y() + 1); ++y)
                    for (int x = std::max(0, p.x() - 1); x <= std::min(w - 1, p.x() + 1); ++x)
                        if (at(x, y)) {
                            at(x, y) = 0;
                            todo.emplace_back(x, y);
                        }
            }
            heights.push_back(bottom - top + 1);
        }
    return heights;
}

// Letters of the 3D chart's labels against the dialog's own digits: half of
// them at least as tall, nine in ten at most one pixel shorter (the far ones).
void ExpectLabelsAsTallAsTheDialogsText(frmMembSurfChart& d) {
    const QSize size = d.chaMembSurf->DrawingWidget()->size();
    std::vector<int> heights = PatchHeights(LabelInk(*d.chaMembSurf, size), size);
    std::sort(heights.begin(), heights.end());
    ASSERT_FALSE(heights.empty());
    const int tall = heights[heights.size() * 3 / 4];
    std::erase_if(heights, [&](int h) { return h * 2 < tall; });  // full stops and broken bits of letters
    ASSERT_GE(heights.size(), 20u);
    const int digit = QFontMetrics(d.font()).tightBoundingRect(QStringLiteral("0")).height();
    EXPECT_GE(heights[heights.size() / 2], digit);
    EXPECT_GE(heights[heights.size() / 10], digit - 1);
}

// A key typed as the keyboard sends it: to the window that has the focus.
void Type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QGuiApplication::focusWindow(), key, modifiers);
}

// The dialog is active and its chart has the keyboard: the 3D window, or the flat map.
bool ChartHasFocus(frmMembSurfChart& d) {
    if (!d.isActiveWindow()) return false;
    return d.chaMembSurf->Is3D() ? QGuiApplication::focusWindow() == d.chaMembSurf->Surface3D()
                                 : d.chaMembSurf->DrawingWidget()->hasFocus();
}

class MembSurfDialog : public ChildWindowFixture {
protected:
    void SetUp() override {
        ChildWindowFixture::SetUp();
        SmallProjectWithTrials();
        // A third response, so that other responses can be chosen.
        Eng.NoOfRVar = 3;
        Eng.RVarInfoList.ReDim(2);
        Eng.RVarInfoList[0] = {"Yield", "%", 0.0, 1.0, ObjMaximization, 1.0, 0.0, 100.0, 50.0};
        Eng.RVarInfoList[1] = {"Purity", "%", 0.0, 2.0, ObjTargetValue, 0.5, 90.0, 100.0, 95.0};
        Eng.RVarInfoList[2] = {"Cost", "EUR", 0.0, 1.0, ObjMinimization, 1.0, 10.0, 30.0, 20.0};
        for (TrialRec& t : Eng.MainDbaseList) t.RVarVal.push_back(15.0);
        SetMCStatus(MCProjectDefined, 0);
        ChartSel = ChartDataSelRec();
    }
    void TearDown() override {
        QxSurfaceChart::SetOpenGLDisabledForTests(false);
        ChildWindowFixture::TearDown();
    }
    static std::vector<double> Expected(int32_t x, int32_t y) {
        return CreateMembSurfData(x, y, frmMembSurfChart::GridPoints).ZVal;
    }
    static QStringList Items(const QComboBox& c) {
        QStringList out;
        for (int i = 0; i < c.count(); ++i) out << c.itemText(i);
        return out;
    }
};

TEST_F(MembSurfDialog, OpensWithTheFirstTwoResponses) {
    frmMembSurfChart d(win);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Membership Surface"));
    EXPECT_EQ(d.fraMembSurfApp->title(), QStringLiteral("Appearance preset"));
    EXPECT_EQ(d.HelpContextID, 156);
    EXPECT_EQ(ChartSel.SelChartDataMode, 10);
    EXPECT_EQ(Items(*d.cboMembSurfRVar[0]), (QStringList{"0 - Yield", "1 - Purity", "2 - Cost"}));
    EXPECT_EQ(d.cboMembSurfRVar[0]->currentIndex(), 0);
    EXPECT_EQ(d.cboMembSurfRVar[1]->currentIndex(), 1);
    const QxSurfaceGrid& g = d.chaMembSurf->Data();
    EXPECT_EQ(g.N, 21);
    EXPECT_EQ(g.Z, Expected(0, 1));
    EXPECT_EQ(g.XTitle, QStringLiteral("Yield"));
    EXPECT_EQ(g.YTitle, QStringLiteral("Purity"));
    EXPECT_EQ(g.XMin, 0.0);
    EXPECT_EQ(g.XMax, 100.0);
    EXPECT_EQ(g.YMin, 90.0);
    EXPECT_EQ(g.YMax, 100.0);
    EXPECT_EQ(d.mdblYStep, 0.5);
    EXPECT_EQ(d.chaMembSurf->Is3D(), QxSurfaceChart::OpenGLAvailable());
    EXPECT_EQ(d.hsbRot->isEnabled(), d.chaMembSurf->Is3D());
    EXPECT_EQ(d.hsbRot->value(), 45);
    EXPECT_EQ(d.vsbTilt->value(), 45);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    Shot(d, d.chaMembSurf->Is3D() ? "membsurf3d.png" : "membsurf2d.png");
    EXPECT_TRUE(host.Errors.empty());
}

TEST_F(MembSurfDialog, ChoicesReachTheChartOnlyThroughUpdateWhichKeepsLookAndView) {
    frmMembSurfChart d(win);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    QTest::mouseClick(d.cmdMembSurfApp[1], Qt::LeftButton);  // contour
    d.cboMembSurfRVar[0]->setCurrentIndex(2);
    OnNextModal<frmSelectChartData>([](frmSelectChartData& p) {
        EXPECT_EQ(p.msgSelectChartData->Cols(), 4);  // trial number and the three responses
        DoubleClickCell(*p.msgSelectChartData, 2, 1);  // "Yield": entry 0
    });
    QTest::mouseClick(d.cmdMembSurfSelect[1], Qt::LeftButton);
    EXPECT_EQ(d.cboMembSurfRVar[1]->currentIndex(), 0);
    EXPECT_EQ(d.chaMembSurf->Data().Z, Expected(0, 1));  // nothing yet
    const double rot = d.chaMembSurf->Rotation(), tilt = d.chaMembSurf->Tilt();
    QTest::mouseClick(d.cmdMembSurfUpdate, Qt::LeftButton);
    EXPECT_EQ(d.chaMembSurf->Data().Z, Expected(2, 0));
    EXPECT_EQ(d.chaMembSurf->Data().XTitle, QStringLiteral("Cost"));
    EXPECT_EQ(d.mlngXRVarIndex, 2);
    EXPECT_EQ(d.mlngYRVarIndex, 0);
    EXPECT_EQ(d.chaMembSurf->CurrentLook(), QxSurfaceChart::LookContour);
    EXPECT_EQ(d.chaMembSurf->Rotation(), rot);
    EXPECT_EQ(d.chaMembSurf->Tilt(), tilt);
    EXPECT_FALSE(d.hsbRot->isEnabled());
    EXPECT_TRUE(host.Errors.empty()) << host.Errors.front();
}

TEST_F(MembSurfDialog, ScrollBarsTurnAndTiltContourStopsThemSurfaceRestoresTheView) {
    frmMembSurfChart d(win);
    if (!d.chaMembSurf->Is3D()) GTEST_SKIP() << "no OpenGL here: the flat map has no view to turn";
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    d.hsbRot->setFocus();
    QTest::keyClick(d.hsbRot, Qt::Key_Right);
    EXPECT_EQ(d.chaMembSurf->Rotation(), 50.0);
    d.hsbRot->setValue(d.hsbRot->maximum());
    EXPECT_EQ(d.chaMembSurf->Rotation(), QxSurfaceChart::MaxRotation);
    QTest::keyClick(d.vsbTilt, Qt::Key_PageDown);
    EXPECT_EQ(d.chaMembSurf->Tilt(), 75.0);
    QTest::mouseClick(d.cmdMembSurfApp[1], Qt::LeftButton);
    Shot(d, "membsurf3d_contour.png");
    EXPECT_FALSE(d.hsbRot->isEnabled());
    EXPECT_FALSE(d.vsbTilt->isEnabled());
    EXPECT_EQ(d.chaMembSurf->CurrentLook(), QxSurfaceChart::LookContour);
    EXPECT_EQ(d.chaMembSurf->Rotation(), QxSurfaceChart::MaxRotation);  // the view is kept
    EXPECT_EQ(d.chaMembSurf->Tilt(), 75.0);
    QTest::mouseClick(d.cmdMembSurfApp[0], Qt::LeftButton);
    EXPECT_TRUE(d.hsbRot->isEnabled());
    EXPECT_TRUE(d.vsbTilt->isEnabled());
    EXPECT_EQ(d.chaMembSurf->CurrentLook(), QxSurfaceChart::LookSurface);
    EXPECT_EQ(d.chaMembSurf->Rotation(), QxSurfaceChart::OpeningRotation);
    EXPECT_EQ(d.chaMembSurf->Tilt(), QxSurfaceChart::OpeningTilt);
    EXPECT_EQ(d.hsbRot->value(), 45);
    EXPECT_EQ(d.vsbTilt->value(), 45);
    // The bars keep working after any number of turns (they never leave their range).
    d.vsbTilt->setValue(0);
    EXPECT_EQ(d.chaMembSurf->Tilt(), 0.0);
    EXPECT_TRUE(host.Errors.empty());
}

TEST_F(MembSurfDialog, WithoutOpenGLTheFlatMapOpensAndCopyGivesAPicture) {
    QxSurfaceChart::SetOpenGLDisabledForTests(true);
    frmMembSurfChart d(win);
    ASSERT_FALSE(d.chaMembSurf->Is3D());
    EXPECT_FALSE(d.hsbRot->isEnabled());
    EXPECT_FALSE(d.vsbTilt->isEnabled());
    EXPECT_EQ(d.chaMembSurf->Data().Z, Expected(0, 1));
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    Shot(d, "membsurf2d.png");
    QTest::mouseClick(d.cmdMembSurfApp[1], Qt::LeftButton);
    EXPECT_TRUE(d.chaMembSurf->ContourMap()->Banded());
    QTest::mouseClick(d.cmdMembSurfApp[0], Qt::LeftButton);
    EXPECT_FALSE(d.chaMembSurf->ContourMap()->Banded());
    EXPECT_FALSE(d.hsbRot->isEnabled());  // still nothing to turn
    QGuiApplication::clipboard()->clear();
    d.chaMembSurf->setFocus();
    QTest::keyClick(d.chaMembSurf->DrawingWidget(), Qt::Key_C, Qt::ControlModifier);
    const QImage img = QGuiApplication::clipboard()->image();
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.size(), d.chaMembSurf->DrawingWidget()->size());
    // Edit > Copy finds the chart as a picture control from its inner widget.
    QGuiApplication::clipboard()->clear();
    d.chaMembSurf->DrawingWidget()->setFocus();
    QApplication::processEvents();
    DoCopy();
    EXPECT_FALSE(QGuiApplication::clipboard()->image().isNull());
    EXPECT_TRUE(host.Errors.empty());
}

TEST_F(MembSurfDialog, PointsThatCannotBeComputedAreReportedOncePerUpdate) {
    // A target response whose limits and target coincide: every point divides 0 by 0.
    Eng.RVarInfoList[1] = {"Purity", "%", 0.0, 2.0, ObjTargetValue, 0.5, 95.0, 95.0, 95.0};
    frmMembSurfChart d(win);
    ASSERT_EQ(host.Errors.size(), 1u);
    EXPECT_EQ(host.Errors[0].rfind("MembSurfAggrMemb 6 ", 0), 0u) << host.Errors[0];
    for (double z : d.chaMembSurf->Data().Z) ASSERT_EQ(z, 0.0);
    QTest::mouseClick(d.cmdMembSurfUpdate, Qt::LeftButton);
    EXPECT_EQ(host.Errors.size(), 2u);
}

TEST_F(MembSurfDialog, NewUserTurnsTheSurfaceOfOtherResponsesAndCopiesIt) {
    bool seen = false;
    OnNextModal<frmMembSurfChart>([&](frmMembSurfChart& d) {
        seen = true;
        [&] {
            // The dialog opens with the chart, its first control, in the focus
            // (inside the 3D window once that is active).
            ASSERT_TRUE(QTest::qWaitFor([&] { return ChartHasFocus(d); }));
            // Typed at once: the keys go to whichever window the X server
            // has in the focus by then, the 3D window or the dialog's.
            Type(Qt::Key_X, Qt::AltModifier);  // "&x-response:"
            ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == d.cboMembSurfRVar[0]; }));
            Type(Qt::Key_Down);
            Type(Qt::Key_Down);
            EXPECT_TRUE(QTest::qWaitFor([&] { return d.cboMembSurfRVar[0]->currentIndex() == 2; }))
                << d.cboMembSurfRVar[0]->currentIndex();
            Type(Qt::Key_U, Qt::AltModifier);  // "&Update"
            EXPECT_TRUE(QTest::qWaitFor([&] { return d.mlngXRVarIndex == 2; }));
            if (d.chaMembSurf->Is3D()) {
                // Tab leaves the embedded 3D window for the tilt bar.
                d.chaMembSurf->setFocus();
                ASSERT_TRUE(QTest::qWaitFor([&] { return ChartHasFocus(d); }));
                Type(Qt::Key_Tab);
                EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == d.vsbTilt; }));
                QTest::keyClick(d.hsbRot, Qt::Key_Left);
                QTest::keyClick(d.vsbTilt, Qt::Key_Down);
                EXPECT_EQ(d.chaMembSurf->Rotation(), 40.0);
                EXPECT_EQ(d.chaMembSurf->Tilt(), 50.0);
            }
            QTest::mouseClick(d.cmdMembSurfApp[1], Qt::LeftButton);
            QTest::mouseClick(d.cmdMembSurfApp[0], Qt::LeftButton);
            QGuiApplication::clipboard()->clear();
            QTest::keyClick(d.chaMembSurf->DrawingWidget(), Qt::Key_C, Qt::ControlModifier);
            Shot(d, "membsurf_user.png");
            const QImage copied = QGuiApplication::clipboard()->image();
            EXPECT_FALSE(copied.isNull());
            const QByteArray dir = qgetenv("QX_SHOTS");
            if (!dir.isEmpty()) copied.save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("membsurf_copy.png")));
            QTest::mouseClick(d.cmdMembSurfClose, Qt::LeftButton);
        }();
        if (!d.IsUnloaded()) d.Unload();  // a failed step does not leave the dialog open
    });
    QAction* a = Action("mnuChartMembSurf");
    ASSERT_TRUE(a->isEnabled());
    a->trigger();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(host.Errors.empty());
}

// Keys typed at once after Alt+X may still reach the embedded 3D window when
// the focus has already moved on: they go to the control that has the focus,
// Tab included.  The keys are sent to the 3D window itself, as the X server
// sends what was typed before it saw the focus move.
TEST_F(MembSurfDialog, KeysThatReachThe3DWindowAfterTheFocusMovedGoToTheFocusedControl) {
    frmMembSurfChart d(win);
    if (!d.chaMembSurf->Is3D()) GTEST_SKIP() << "no OpenGL here: the flat map is a widget of the dialog";
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    // The chart, the first control, takes the focus as the dialog opens.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ChartHasFocus(d); }));
    QWindow* graph = d.chaMembSurf->Surface3D();
    QTest::keyClick(graph, Qt::Key_X, Qt::AltModifier);
    ASSERT_EQ(QApplication::focusWidget(), d.cboMembSurfRVar[0]);
    QTest::keyClick(graph, Qt::Key_Down);
    QTest::keyClick(graph, Qt::Key_Down);
    EXPECT_EQ(d.cboMembSurfRVar[0]->currentIndex(), 2);
    QTest::keyClick(graph, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), d.cmdMembSurfSelect[0]);
    QTest::keyClick(graph, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), d.cboMembSurfRVar[0]);
    QTest::keyClick(graph, Qt::Key_Up);
    EXPECT_EQ(d.cboMembSurfRVar[0]->currentIndex(), 1);
    EXPECT_EQ(d.mlngXRVarIndex, 0);  // choices still wait for Update
    EXPECT_TRUE(host.Errors.empty());
}

// The same with real keys through the X server (xdotool), typed at once:
// Alt+X, Down, Down reach the list whichever window the server sends them to.
TEST_F(MembSurfDialog, RealKeysTypedAtOnceAfterAltXReachTheList) {
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xdotool.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "real keys need xdotool and an X server";
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        frmMembSurfChart d(win);
        if (!d.chaMembSurf->Is3D()) GTEST_SKIP() << "no OpenGL here: the flat map is a widget of the dialog";
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        ASSERT_TRUE(QTest::qWaitFor([&] { return ChartHasFocus(d); }));
        QProcess typist;
        typist.start(xdotool, {"key", "--delay", "0", "alt+x", "Down", "Down"});
        ASSERT_TRUE(typist.waitForStarted());
        ASSERT_TRUE(QTest::qWaitFor([&] { return typist.state() == QProcess::NotRunning; }));
        EXPECT_TRUE(QTest::qWaitFor([&] { return d.cboMembSurfRVar[0]->currentIndex() == 2; }))
            << d.cboMembSurfRVar[0]->currentIndex();
        EXPECT_EQ(QApplication::focusWidget(), d.cboMembSurfRVar[0]);
        d.Unload();
    }
    EXPECT_TRUE(host.Errors.empty());
}

TEST_F(MembSurfDialog, AxisLabelsAreAsTallAsTheDialogsTextAtAnySize) {
    struct Case {
        const char* name;
        QSize size;     // empty: the opening size
        int pointSize;  // 0: the dialog's own font
    };
    const Case cases[] = {{"opening", QSize(), 0},
                          {"large", QSize(1400, 1100), 0},
                          {"tall and narrow", QSize(700, 1100), 0},
                          {"larger font", QSize(), 14}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmMembSurfChart d(win);
        if (!d.chaMembSurf->Is3D()) GTEST_SKIP() << "no OpenGL here: the flat map draws with the dialog's font";
        if (c.pointSize > 0) {
            QFont f = d.font();
            f.setPointSize(c.pointSize);
            d.setFont(f);
        }
        if (!c.size.isEmpty()) d.resize(c.size);
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        QTest::qWait(100);  // the frames after the last resize
        ExpectLabelsAsTallAsTheDialogsText(d);
    }
    EXPECT_TRUE(host.Errors.empty());
}

// A response's name wider than the drawing is cut to it, in the chart's own
// font, and again when the dialog grows.
TEST_F(MembSurfDialog, ATitleWiderThanTheDrawingIsCutToItAtEverySize) {
    Eng.RVarInfoList[0].Name = std::string(2000, 'r');
    frmMembSurfChart d(win);
    Q3DSurface* g = d.chaMembSurf->Surface3D();
    if (!g) GTEST_SKIP() << "no OpenGL here: the flat map draws its own titles";
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    auto fits = [&] {
        const QString t = g->axisX()->title();
        return t.startsWith(u'r') && t.endsWith(QChar(0x2026)) &&
               QFontMetrics(d.chaMembSurf->font()).horizontalAdvance(t) <= g->width();
    };
    EXPECT_TRUE(fits()) << g->axisX()->title().size() << " characters, " << g->width() << " pixels";
    const qsizetype before = g->axisX()->title().size();
    d.resize(d.width() + 400, d.height());
    EXPECT_TRUE(QTest::qWaitFor([&] { return g->axisX()->title().size() > before; }));
    EXPECT_TRUE(fits()) << g->axisX()->title().size() << " characters, " << g->width() << " pixels";
    EXPECT_EQ(g->axisZ()->title(), QStringLiteral("Purity"));
    EXPECT_TRUE(host.Errors.empty());
}

TEST_F(MembSurfDialog, FlatMapWritesWithTheDialogsFont) {
    QxSurfaceChart::SetOpenGLDisabledForTests(true);
    for (int pointSize : {0, 14}) {
        frmMembSurfChart d(win);
        if (pointSize > 0) {
            QFont f = d.font();
            f.setPointSize(pointSize);
            d.setFont(f);
        }
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        const QxContourMap* map = d.chaMembSurf->ContourMap();
        ASSERT_NE(map, nullptr);
        EXPECT_GE(QFontInfo(map->font()).pixelSize(), QFontInfo(d.font()).pixelSize()) << pointSize;
    }
}

// The texts a widget draws, as an SVG picture of it holds them.
std::vector<QString> DrawnTexts(QWidget& w) {
    QByteArray svg;
    QBuffer buffer(&svg);
    QSvgGenerator picture;
    picture.setOutputDevice(&buffer);
    picture.setSize(w.size());
    picture.setViewBox(QRect(QPoint(0, 0), w.size()));
    {
        QPainter p(&picture);
        w.render(&p);
    }
    return SvgTexts(svg);
}

// With a comma as the decimal separator the surface and the flat map write
// their numbers as the program does: the comma, no grouping, an exponent as
// "E-05", and 0 where the axis's float bounds add up to a hair beside it,
// never "-0".
TEST_F(MembSurfDialog, NumbersAreWrittenAsTheProgramWritesThemWithACommaSeparator) {
    host.Comma = true;
    const struct {
        double xLow, xHigh, yLow, yHigh;
        QStringList xLabels, yLabels;  // the 3D axes' labels: x, and the y response along the graph's z
    } cases[] = {
        {-1, 1.5, -0.3, 0.2, {"-1", "-0,5", "0", "0,5", "1", "1,5"}, {"-0,3", "-0,2", "-0,1", "0", "0,1", "0,2"}},
        {1000,
         1000.5,
         1e-5,
         6e-5,
         {"1000", "1000,1", "1000,2", "1000,3", "1000,4", "1000,5"},
         {"1E-05", "2E-05", "3E-05", "4E-05", "5E-05", "6E-05"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.xLabels.front().toStdString());
        Eng.RVarInfoList[0] = {"Yield", "%", 0.0, 1.0, ObjMaximization, 1.0, k.xLow, k.xHigh, 0.0};
        Eng.RVarInfoList[1] = {"Purity", "%", 0.0, 1.0, ObjMaximization, 1.0, k.yLow, k.yHigh, 0.0};
        for (const bool flat : {false, true}) {
            QxSurfaceChart::SetOpenGLDisabledForTests(flat);
            frmMembSurfChart d(win);
            d.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
            if (!flat) {
                if (!d.chaMembSurf->Is3D()) continue;  // no OpenGL here
                Q3DSurface* g = d.chaMembSurf->Surface3D();
                auto shown = [](const QValue3DAxis* a) { return a->labels().join(QLatin1Char(' ')).toStdString(); };
                EXPECT_EQ(shown(g->axisX()), k.xLabels.join(QLatin1Char(' ')).toStdString());
                EXPECT_EQ(shown(g->axisZ()), k.yLabels.join(QLatin1Char(' ')).toStdString());
                EXPECT_EQ(shown(g->axisY()), "0 0,5 1");
                Shot(d, k.xLow < 0 ? "membsurf-comma.png" : "membsurf-comma-small.png");
                continue;
            }
            // the flat map writes the limits at the ends of its axes
            const std::vector<QString> texts = DrawnTexts(*d.chaMembSurf->ContourMap());
            for (const QString& limit : {k.xLabels.front(), k.xLabels.back(), k.yLabels.front(), k.yLabels.back()})
                EXPECT_NE(std::find(texts.begin(), texts.end(), limit), texts.end()) << limit.toStdString();
            for (const QString& t : texts) {
                if (!t.isEmpty() && (t.front().isDigit() || t.front() == QLatin1Char('-'))) {
                    EXPECT_TRUE(InProgramNotation(t, ','));
                }
            }
            Shot(d, k.xLow < 0 ? "membsurf-map-comma.png" : "membsurf-map-comma-small.png");
        }
    }
    EXPECT_TRUE(host.Errors.empty());
}

TEST_F(MembSurfDialog, TheNextDialogTakesOverTheClosedOnesGraphAndOpensAsNew) {
    QxSurfaceChart::DropKeptGraph();
    QPointer<Q3DSurface> first, second;
    float openingZoom = 0;
    {
        frmMembSurfChart d(win);
        if (!d.chaMembSurf->Is3D()) GTEST_SKIP() << "no OpenGL here";
        first = d.chaMembSurf->Surface3D();
        openingZoom = first->scene()->activeCamera()->zoomLevel();
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        // Everything a user can change on the chart.
        QTest::mouseClick(d.cmdMembSurfApp[1], Qt::LeftButton);
        d.cboMembSurfRVar[0]->setCurrentIndex(2);
        QTest::mouseClick(d.cmdMembSurfUpdate, Qt::LeftButton);
        d.chaMembSurf->SetView(100, 10);
        first->scene()->activeCamera()->setZoomLevel(150);
        QTest::mouseClick(d.cmdMembSurfClose, Qt::LeftButton);
    }
    ASSERT_TRUE(first);  // kept, and out of sight
    EXPECT_FALSE(first->isVisible());
    {
        frmMembSurfChart d(win);
        ASSERT_EQ(d.chaMembSurf->Surface3D(), first.data());
        EXPECT_EQ(d.chaMembSurf->CurrentLook(), QxSurfaceChart::LookSurface);
        const QSurface3DSeries* series = first->seriesList().value(0);
        ASSERT_NE(series, nullptr);
        EXPECT_EQ(first->seriesList().size(), 1);
        EXPECT_EQ(series->drawMode(), QSurface3DSeries::DrawSurfaceAndWireframe);
        const Q3DCamera* cam = first->scene()->activeCamera();
        EXPECT_EQ(cam->xRotation(), QxSurfaceChart::OpeningRotation);
        EXPECT_EQ(cam->yRotation(), QxSurfaceChart::OpeningTilt);
        EXPECT_EQ(cam->zoomLevel(), openingZoom);
        EXPECT_EQ(first->axisX()->title(), QStringLiteral("Yield"));
        EXPECT_EQ(first->axisZ()->title(), QStringLiteral("Purity"));
        // The surface of the first two responses, point for point (first index x).
        const QSurfaceDataProxy* data = series->dataProxy();
        ASSERT_EQ(data->rowCount(), 21);
        ASSERT_EQ(data->columnCount(), 21);
        const std::vector<double> z = Expected(0, 1);
        for (int j = 0; j < 21; ++j)
            for (int i = 0; i < 21; ++i)
                ASSERT_FLOAT_EQ(data->itemAt(j, i)->y(), static_cast<float>(z[static_cast<size_t>(i * 21 + j)]));
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(first));
        EXPECT_EQ(d.hsbRot->value(), 45);
        // Two dialogs at once: the second starts a graph of its own, and of
        // the two only one is kept once both are closed.
        {
            frmMembSurfChart other(win);
            second = other.chaMembSurf->Surface3D();
            EXPECT_NE(second.data(), first.data());
        }
        EXPECT_TRUE(second);
    }
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
    QxSurfaceChart::DropKeptGraph();
    EXPECT_FALSE(second);
    EXPECT_TRUE(host.Errors.empty());
}

}  // namespace
