// The membership-surface dialog: its lists and first surface, Update as the
// only way a choice reaches the chart, the looks and the view, the flat map
// when OpenGL cannot be had, one report per Update for points that cannot be
// computed, and the road a user takes from the Chart menu.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QtDataVisualization/Q3DSurface>

#include "ChartDialogSupport.h"
#include "ChartsEntry.h"
#include "ChildWindowFixture.h"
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
        QTest::keyClick(&d, Qt::Key_X, Qt::AltModifier);  // "&x-response:"
        ASSERT_EQ(QApplication::focusWidget(), d.cboMembSurfRVar[0]);
        QTest::keyClick(d.cboMembSurfRVar[0], Qt::Key_Down);
        QTest::keyClick(d.cboMembSurfRVar[0], Qt::Key_Down);
        EXPECT_EQ(d.cboMembSurfRVar[0]->currentIndex(), 2);
        QTest::keyClick(&d, Qt::Key_U, Qt::AltModifier);  // "&Update"
        EXPECT_TRUE(QTest::qWaitFor([&] { return d.mlngXRVarIndex == 2; }));
        if (d.chaMembSurf->Is3D()) {
            // Tab leaves the embedded 3D window for the tilt bar.
            d.chaMembSurf->setFocus();
            QTest::keyClick(d.chaMembSurf->Surface3D(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), d.vsbTilt);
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
    });
    QAction* a = Action("mnuChartMembSurf");
    ASSERT_TRUE(a->isEnabled());
    a->trigger();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(host.Errors.empty());
}

}  // namespace
