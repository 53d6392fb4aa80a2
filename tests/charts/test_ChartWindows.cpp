// Chart windows: their lists and captions, the full load, the incremental
// update after a response, the column renumbering and the chart files.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QGraphicsTextItem>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QSvgGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <algorithm>

#include "ChartDialogSupport.h"
#include "ChartsEntry.h"
#include "ChildWindowFixture.h"
#include "GuiTestSupport.h"
#include "PrinterService.h"
#include "QxChart2D.h"
#include "QxChart2DFile.h"
#include "QxChart2DProperties.h"
#include "TextSurface.h"
#include "frmCreate2DChart.h"
#include "mdiChart.h"
#include "modChartCols.h"
#include "modChartWin.h"
#include "modMdiWinMisc.h"

using namespace quendrix;
using namespace quendrix::test;

namespace {

class ChartWindows : public ChildWindowFixture {
protected:
    void SetUp() override {
        ChildWindowFixture::SetUp();
        SmallProjectWithTrials();
        Chw = ChartWinStateRec();
    }
    void TearDown() override {
        ChildWindowFixture::TearDown();
        Shl.ChartWinList.ReDim(0);
    }
    mdiChart* At(int32_t slot) { return ChartWinAt(slot); }
    QxChart2D& Chart(int32_t slot) { return *At(slot)->cha2DChart; }
    std::vector<double> Ys(int32_t slot) {
        std::vector<double> out;
        for (int32_t p = 1; p <= Chart(slot).NumPoints(); ++p) out.push_back(Chart(slot).Y(p));
        return out;
    }
    std::vector<QString> Labels(int32_t slot) {
        std::vector<QString> out;
        for (int32_t p = 1; p <= Chart(slot).NumPoints(); ++p) out.push_back(Chart(slot).PointLabel(p));
        return out;
    }
    void Close(int32_t slot) {
        At(slot)->close();
        QApplication::processEvents();
    }
    // The newest trial (row 5) gets its responses: possible or impossible.
    void EnterResponse(double memb, bool impossible = false) {
        TrialRec& r = Eng.MainDbaseList[5];
        r.Evaluated = 1;
        r.Impossible = impossible ? 1 : 0;
        r.CurrMemb = impossible ? -1.0 : memb;
        // Every chart window takes the step the newest trial asks for.
        Host().ProjectChanged({.Kind = ProjectChangeKind::TrialEvaluated, .Row = 5});
    }
    int32_t Charted() { return Eng.MainDbaseList[5].Charted; }
    // Saves the charts and opens them again as a project file's open does.
    void SaveAndReopenCharts(const QTemporaryDir& dir) {
        Eng.ProjFileInfo.FileDir = dir.path().toStdString() + "/";
        Eng.ProjFileInfo.FileBaseName = "P";
        SaveChartsToFile();
        const MdiWinInfoRec info = Eng.MdiWinInfo;
        const DynList<ChartRec> defs = Eng.ChartInfoList;
        Area().closeAllSubWindows();
        QApplication::processEvents();
        Eng.MdiWinInfo = info;
        Eng.ChartInfoList = defs;
        LoadChartsFromFile();
        QApplication::processEvents();
    }
};

// Pixels of the chart's blue within a small tolerance.
int BluePixels(const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor p = img.pixelColor(x, y);
            if (p.red() < 60 && p.green() < 60 && p.blue() > 200) ++n;
        }
    return n;
}

// An XY chart's x axis runs over its x data with room at both ends: every
// point is in view and off the plot's frame, and both ends are ticks with
// their labels.
void ExpectXBoundsOfItsData(const QxChart2D& c) {
    ASSERT_GT(c.NumPoints(), 0);
    double lo = c.X(1), hi = c.X(1);
    for (int32_t p = 2; p <= c.NumPoints(); ++p) {
        lo = std::min(lo, c.X(p));
        hi = std::max(hi, c.X(p));
    }
    EXPECT_EQ(c.DataLayout(), QxLayoutGeneral);
    const QxChartAxisModel& x = c.Model().AxisX;
    EXPECT_FALSE(x.MinAuto);
    EXPECT_FALSE(x.MaxAuto);
    EXPECT_LT(x.Min, lo);
    EXPECT_GT(x.Max, hi);
    EXPECT_LE(x.Max - x.Min, 2.0 * (hi - lo));
    EXPECT_EQ(c.AxisShownMin(QxAxisX), x.Min);
    EXPECT_EQ(c.AxisShownMax(QxAxisX), x.Max);
    // (each tick a category of the axis that ends at the tick)
    auto* axis = qobject_cast<QCategoryAxis*>(c.chart()->axes(Qt::Horizontal).value(0));
    ASSERT_NE(axis, nullptr);
    const QStringList ticks = axis->categoriesLabels();
    ASSERT_GE(ticks.size(), 2);
    EXPECT_EQ(axis->endValue(ticks.front()), x.Min);
    EXPECT_EQ(axis->endValue(ticks.back()), x.Max);
}

// A new Variable vs. Variable chart opens with the x bounds of its x data,
// whether its settings lie below the trial count (tutorial B's reagents, 0.23
// to 0.40 ml) or above it: from the Chart menu, by New Window and from its
// chart file.  Its picture, as Edit > Copy takes it, shows the points.
TEST_F(ChartWindows, ANewXYChartOpensWithTheXBoundsOfItsXData) {
    SetMCStatus(MCProjectDefined, 0);
    SetMCStatus(MCFirstReflectionDone, 0);
    const std::vector<double> settings[] = {{0.23, 0.0, 0.30, 0.40}, {20.5, 0.0, 22.5, 23.5}};
    for (const std::vector<double>& xs : settings) {
        SCOPED_TRACE(xs.front());
        for (int32_t row = 0; row < 4; ++row) Eng.MainDbaseList[row].CVarVal[0] = xs[static_cast<size_t>(row)];
        // Chart > Variable vs. Variable: Temperature (x) against Yield (y).
        OnNextModal<frmCreate2DChart>([](frmCreate2DChart& d) {
            d.cbo2DXData->setCurrentIndex(0);
            d.cbo2DYData->setCurrentIndex(2);
            QTest::mouseClick(d.cmd2DOK, Qt::LeftButton);
        });
        Action("mnuChartCreate2D")->trigger();
        ASSERT_EQ(Eng.MdiWinInfo.NoOfChartWin, 1);
        ASSERT_EQ(Eng.ChartInfoList[0].ChartType, ChartXY);
        ExpectXBoundsOfItsData(Chart(0));
        Area().setActiveSubWindow(At(0));
        QApplication::processEvents();
        SaveShot(*At(0), xs.front() < 1.0 ? "xy-chart-small-x.png" : "xy-chart.png");
        // A double click gives the x axis the bounds of its data again, with the room at both ends.
        Chart(0).SetAxisMin(QxAxisX, xs[2]);
        QTest::mouseDClick(Chart(0).viewport(), Qt::LeftButton, {}, QPoint(60, 60));
        ExpectXBoundsOfItsData(Chart(0));
        QGuiApplication::clipboard()->clear();
        Action("mnuEditCopy")->setEnabled(true);
        Action("mnuEditCopy")->trigger();
        EXPECT_GT(BluePixels(QGuiApplication::clipboard()->image()), 50);
        // Window > New Window.
        Action("mnuWindowNewWindow")->trigger();
        ASSERT_EQ(Eng.MdiWinInfo.NoOfChartWin, 2);
        ExpectXBoundsOfItsData(Chart(1));
        // Saved and opened again.
        QTemporaryDir dir;
        SaveAndReopenCharts(dir);
        ASSERT_EQ(Eng.MdiWinInfo.NoOfChartWin, 2);
        ExpectXBoundsOfItsData(Chart(0));
        ExpectXBoundsOfItsData(Chart(1));
        Area().closeAllSubWindows();
        QApplication::processEvents();
    }
    EXPECT_TRUE(host.Errors.empty());
}

// Right after Initialize Optimization the membership chart has no point: its
// x title still sits under the plot, centred, not at the chart's corner.
TEST_F(ChartWindows, AnEmptyChartHasItsXTitleUnderThePlot) {
    for (TrialRec& t : Eng.MainDbaseList) t.Evaluated = 0;
    CreateChart(ChartLine, {Eng.NoOfCVar + Eng.NoOfRVar});
    QApplication::processEvents();
    // the axes taken off the chart go at the next turn of the event loop
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QxChart2D& c = Chart(0);
    ASSERT_EQ(c.NumPoints(), 0);
    ASSERT_TRUE(c.isVisible());
    const QRectF plot = c.chart()->plotArea();
    int titles = 0;
    for (QGraphicsItem* item : c.scene()->items()) {
        auto* t = dynamic_cast<QGraphicsTextItem*>(item);
        if (!t || !t->isVisible() || t->toPlainText() != "Trial Number") continue;
        ++titles;
        const QRectF r = t->sceneBoundingRect();
        EXPECT_GE(r.top(), plot.bottom());
        EXPECT_NEAR(r.center().x(), plot.center().x(), plot.width() / 4);
    }
    EXPECT_EQ(titles, 1);
}

TEST_F(ChartWindows, MembershipChartLoadsEveryPlottedTrial) {
    CreateChart(ChartLine, {Eng.NoOfCVar + Eng.NoOfRVar});
    ASSERT_NE(At(0), nullptr);
    EXPECT_EQ(At(0)->windowTitle(), "project1 - Chart:1 - Current Membership vs. Trial Number");
    EXPECT_EQ(Eng.MdiWinInfo.NoOfChartWin, 1);
    EXPECT_EQ(Eng.MdiWinInfo.NextChartWinIndex, 1);
    EXPECT_EQ(Eng.MdiWinInfo.ChartWinCaption[0], At(0)->windowTitle().toStdString());
    // Row 1 is impossible; rows 2 and 3 have negative memberships, plotted at 0.
    EXPECT_EQ(Ys(0), (std::vector<double>{0.3, 0.0, 0.0}));
    EXPECT_EQ(Labels(0), (std::vector<QString>{"1", "3", "4"}));
    EXPECT_EQ(Chart(0).AxisTitle(QxAxisX), "Trial Number");
    EXPECT_EQ(Chart(0).AxisTitle(QxAxisY), "Current Membership");
    EXPECT_TRUE(Chart(0).HeaderShown());
    EXPECT_FALSE(Chart(0).IsBatched());
    EXPECT_TRUE(NewWindowEnabled());
}

TEST_F(ChartWindows, FullLoadTable) {
    struct Case {
        int32_t type;
        std::vector<int32_t> cols;
        const char* header;
        const char* xTitle;
        const char* yTitle;
        std::vector<double> xs, ys;
    };
    // Column 1 is the control variable of slot 2 ("pH", no unit); 2 is "Yield" (%).
    const Case cases[] = {
        {ChartLine, {0}, "Temperature vs. Trial Number", "Trial Number", "Temperature, C", {1, 2, 3}, {20.5, 22.5, 23.5}},
        {ChartBar, {1}, "pH vs. Trial Number", "Trial Number", "pH", {1, 2, 3}, {7.25, 7.25, 7.25}},
        {ChartLine, {2}, "Yield vs. Trial Number", "Trial Number", "Yield, %", {1, 2, 3}, {60, 62, 63}},
        {ChartXY, {0, 2}, "Yield vs. Temperature", "Temperature, C", "Yield, %", {20.5, 22.5, 23.5}, {60, 62, 63}},
        {ChartXY, {-1, 1}, "pH vs. Current Membership", "Current Membership", "pH", {0.3, 0, 0}, {7.25, 7.25, 7.25}},
        {ChartXY, {4, 4}, "Current Membership vs. Current Membership", "Current Membership", "Current Membership",
         {0.3, 0, 0}, {0.3, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        CreateChart(c.type, c.cols);
        const int32_t slot = Eng.MdiWinInfo.NextChartWinIndex - 1;
        QxChart2D& ch = Chart(slot);
        EXPECT_EQ(ch.HeaderText(), c.header);
        EXPECT_EQ(ch.AxisTitle(QxAxisX), c.xTitle);
        EXPECT_EQ(ch.AxisTitle(QxAxisY), c.yTitle);
        EXPECT_EQ(Ys(slot), c.ys);
        std::vector<double> xs;
        for (int32_t p = 1; p <= ch.NumPoints(); ++p) xs.push_back(c.type == ChartXY ? ch.X(p) : p);
        EXPECT_EQ(xs, c.xs);
        EXPECT_EQ(ch.GroupType(), c.type == ChartBar ? QxChartBar : QxChartPlot);
        EXPECT_EQ(ch.DataLayout(), c.type == ChartXY ? QxLayoutGeneral : QxLayoutArray);
    }
    EXPECT_TRUE(host.Errors.empty());
}

TEST_F(ChartWindows, ClosingTheMiddleOfThreeRenumbersAndCaptionNumbersAreNotReused) {
    for (int k = 0; k < 3; ++k) CreateChart(ChartLine, {k});
    Close(1);
    ASSERT_EQ(Shl.ChartWinList.Count(), 2);
    EXPECT_EQ(At(1)->mlngChartWinIndex, 1);
    EXPECT_TRUE(At(1)->windowTitle().contains("Chart:3"));
    EXPECT_EQ(Eng.MdiWinInfo.ChartWinCaption[1], At(1)->windowTitle().toStdString());
    EXPECT_EQ(SelColsNumbers(Eng.ChartInfoList[1].SelCols), std::vector<int32_t>{2});
    EXPECT_EQ(Eng.MdiWinInfo.NoOfChartWin, 2);
    EXPECT_EQ(Eng.MdiWinInfo.NextChartWinIndex, 2);
    EXPECT_EQ(Eng.ProjFileInfo.NoOfKillChartFiles, 1);
    CreateChart(ChartLine, {0});
    EXPECT_TRUE(At(2)->windowTitle().contains("Chart:4"));
    Close(0);
    Close(0);
    Close(0);
    EXPECT_EQ(Eng.MdiWinInfo.NoOfChartWin, 0);
    EXPECT_EQ(Eng.MdiWinInfo.NextChartWinIndex, 0);
    EXPECT_FALSE(NewWindowEnabled());
}

TEST_F(ChartWindows, AFailedCreateLeavesNothing) {
    CreateChart(ChartLine, {0});
    const MdiWinInfoRec before = Eng.MdiWinInfo;
    const int windows = static_cast<int>(Area().subWindowList().size());
    CreateChart(ChartXY, {0});  // an XY chart needs two columns: the load fails
    EXPECT_FALSE(host.Errors.empty());
    EXPECT_EQ(Eng.MdiWinInfo, before);
    EXPECT_EQ(Shl.ChartWinList.Count(), 1);
    EXPECT_EQ(Eng.ChartInfoList.Count(), 1);
    QApplication::processEvents();
    EXPECT_EQ(static_cast<int>(Area().subWindowList().size()), windows);
}

TEST_F(ChartWindows, ChartedSequenceAppendReplaceDropAppend) {
    CreateChart(ChartLine, {Eng.NoOfCVar + Eng.NoOfRVar});
    CreateChart(ChartXY, {0, 4});
    Eng.ProjStatus.ReEvPending = 0;
    EnterResponse(0.8);
    EXPECT_EQ(Ys(0).size(), 4u);
    EXPECT_EQ(Ys(0).back(), 0.8);
    EXPECT_EQ(Labels(0).back(), "6");
    EXPECT_EQ(Chart(1).X(4), 25.5);
    EXPECT_EQ(Charted(), 1);
    EXPECT_EQ(Eng.CurrTrialInfo.Charted, 1);
    EXPECT_EQ(Eng.EvTrial.Charted, 1);
    EnterResponse(0.6);  // again: replaced
    EXPECT_EQ(Ys(0).size(), 4u);
    EXPECT_EQ(Ys(0).back(), 0.6);
    EXPECT_EQ(Chart(1).Y(4), 0.6);
    Eng.ProjStatus.ReEvPending = -1;
    EnterResponse(0, true);  // impossible: dropped
    EXPECT_EQ(Ys(0).size(), 3u);
    EXPECT_EQ(Chart(1).NumPoints(), 3);
    EXPECT_EQ(Charted(), 0);
    EXPECT_EQ(Eng.ReEvTrial.Charted, 0);
    EXPECT_EQ(Eng.EvTrial.Charted, 1);  // the other mirror is left alone
    EnterResponse(0.7);
    EXPECT_EQ(Ys(0).size(), 4u);
    EXPECT_EQ(Eng.ReEvTrial.Charted, 1);
}

TEST_F(ChartWindows, NoWindowOpenChangesNoFlagAndALaterChartIsNotDuplicated) {
    EnterResponse(0.8);
    EXPECT_EQ(Charted(), 0);
    CreateChart(ChartLine, {Eng.NoOfCVar + Eng.NoOfRVar});
    EXPECT_EQ(Ys(0).size(), 4u);
    EXPECT_EQ(Charted(), 1);  // the full load plotted it
    EnterResponse(0.9);
    EXPECT_EQ(Ys(0), (std::vector<double>{0.3, 0, 0, 0.9}));
}

TEST_F(ChartWindows, ImpossibleByEditAndPossibleAgainKeepsThePreviousPoint) {
    CreateChart(ChartLine, {Eng.NoOfCVar + Eng.NoOfRVar});
    EnterResponse(0.8);
    // Edit Database makes it impossible: the reload drops its point.
    Eng.MainDbaseList[5].Impossible = 1;
    Eng.MainDbaseList[5].CurrMemb = -1;
    UpdateAllChartWinData();
    EXPECT_EQ(Charted(), 0);
    EnterResponse(0.5);
    EXPECT_EQ(Ys(0), (std::vector<double>{0.3, 0, 0, 0.5}));
}

TEST_F(ChartWindows, NothingPlottedClearsTheSeries) {
    CreateChart(ChartLine, {Eng.NoOfCVar + Eng.NoOfRVar});
    for (TrialRec& t : Eng.MainDbaseList) t.Evaluated = 0;
    LoadChartWinData();
    EXPECT_EQ(Chart(0).NumPoints(), 0);
    EXPECT_FALSE(Chart(0).IsBatched());
}

TEST_F(ChartWindows, ColumnsFollowTheirVariablesAfterAnAdd) {
    CreateChart(ChartLine, {2});             // Yield
    CreateChart(ChartXY, {1, 4});            // pH against the membership
    const DynList<int32_t> oldInUse = Eng.ProjStatus.CVarInUse;
    Eng.ProjStatus.CVarInUse[1] = 1;  // slot 1 comes back in use
    Eng.NoOfCVar = 3;
    RemapChartSelCols(oldInUse, 2);
    EXPECT_EQ(SelColsNumbers(Eng.ChartInfoList[0].SelCols), std::vector<int32_t>{3});
    EXPECT_EQ(SelColsNumbers(Eng.ChartInfoList[1].SelCols), (std::vector<int32_t>{2, 5}));
    for (TrialRec& t : Eng.MainDbaseList) t.CVarVal[1] = 5.0;
    UpdateAllChartWinData();
    EXPECT_EQ(Chart(0).HeaderText(), "Yield vs. Trial Number");
    EXPECT_EQ(Chart(1).HeaderText(), "Current Membership vs. pH");
}

TEST_F(ChartWindows, RemovedVariableClosesItsCharts) {
    CreateChart(ChartLine, {0});
    CreateChart(ChartXY, {1, 2});
    CreateChart(ChartLine, {2});
    Eng.ProjStatus.CVarInUse[2] = -1;
    Host().ProjectChanged({.Kind = ProjectChangeKind::ControlVariablesRemoved});
    QApplication::processEvents();
    EXPECT_EQ(Eng.MdiWinInfo.NoOfChartWin, 2);
    EXPECT_EQ(Chart(1).HeaderText(), "Yield vs. Trial Number");
}

TEST_F(ChartWindows, ChartFileNamesAndGiveBack) {
    QTemporaryDir dir;
    Eng.ProjFileInfo.FileDir = dir.path().toStdString() + "/";
    Eng.ProjFileInfo.FileBaseName = "Test";
    CreateChart(ChartLine, {0});
    CreateChart(ChartLine, {2});
    SaveChartsToFile();
    EXPECT_EQ(Eng.ChartInfoList[0].ChartFileName, "Testch0.oc2");
    EXPECT_EQ(Eng.ChartInfoList[1].ChartFileName, "Testch1.oc2");
    EXPECT_EQ(Eng.MdiWinInfo.NextChartFileNo, 2);
    // Testch2 belongs to another project of the same base name: it is passed over.
    QFile other(dir.filePath("Testch2.oc2"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    CreateChart(ChartLine, {1});
    SaveChartsToFile();
    EXPECT_EQ(Eng.ChartInfoList[2].ChartFileName, "Testch3.oc2");
    EXPECT_EQ(other.size(), 0);
    EXPECT_EQ(Eng.MdiWinInfo.NextChartFileNo, 4);
    // A folder that cannot take the files: every chart fails, the drawn numbers are given back.
    Eng.ProjFileInfo.FileDir = dir.filePath("missing").toStdString() + "/";
    CreateChart(ChartLine, {3});
    CreateChart(ChartLine, {0});
    SaveChartsToFile();
    for (int32_t w = 0; w < 5; ++w) EXPECT_EQ(Eng.ChartInfoList[w].ChartFileName, "F");
    EXPECT_EQ(Eng.MdiWinInfo.NextChartFileNo, 4);
    // Back in the project's folder each takes the next free number.
    Eng.ProjFileInfo.FileDir = dir.path().toStdString() + "/";
    SaveChartsToFile();
    EXPECT_EQ(Eng.ChartInfoList[0].ChartFileName, "Testch4.oc2");
    EXPECT_EQ(Eng.ChartInfoList[4].ChartFileName, "Testch8.oc2");
    EXPECT_EQ(Eng.MdiWinInfo.NextChartFileNo, 9);
}

TEST_F(ChartWindows, FileLoadDropsOnlyTheBadCharts) {
    QTemporaryDir dir;
    Eng.ProjFileInfo.FileDir = dir.path().toStdString() + "/";
    Eng.ProjFileInfo.FileBaseName = "P";
    for (int k = 0; k < 5; ++k) CreateChart(ChartLine, {k % 4});
    Chart(2).SetHeaderText("Changed");
    SaveChartsToFile();
    // Missing, "F", empty, foreign and cut files.
    QFile::remove(dir.filePath("Pch0.oc2"));
    Eng.ChartInfoList[1].ChartFileName = "F";
    QFile cut(dir.filePath("Pch3.oc2"));
    ASSERT_TRUE(cut.open(QIODevice::ReadWrite));
    cut.resize(cut.size() / 2);
    cut.close();
    QFile foreign(dir.filePath("Pch4.oc2"));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write("not a chart");
    foreign.close();
    Eng.ChartInfoList[2].ChartFileName = "Pch2.oc2";
    const std::vector<std::string> captions(Eng.MdiWinInfo.ChartWinCaption.begin(), Eng.MdiWinInfo.ChartWinCaption.end());
    Area().closeAllSubWindows();
    QApplication::processEvents();
    // As the project file restores them.
    Eng.MdiWinInfo.NoOfChartWin = 5;
    Eng.MdiWinInfo.NextChartWinIndex = 5;
    Eng.MdiWinInfo.ChartWinCaption.assign(captions.begin(), captions.end());
    Eng.ChartInfoList.ReDimPreserve(4);
    for (int k = 0; k < 5; ++k) {
        Eng.ChartInfoList[k].ChartType = ChartLine;
        Eng.ChartInfoList[k].SelCols = TaggedValue::Int32List({0});
    }
    Eng.ChartInfoList[0].ChartFileName = "Pch0.oc2";
    Eng.ChartInfoList[1].ChartFileName = "F";
    Eng.ChartInfoList[2].ChartFileName = "Pch2.oc2";
    Eng.ChartInfoList[3].ChartFileName = "Pch3.oc2";
    Eng.ChartInfoList[4].ChartFileName = "Pch4.oc2";
    ScriptedDialogs dialogs;
    LoadChartsFromFile();
    QApplication::processEvents();
    // One message names the four windows left closed.
    ASSERT_EQ(dialogs.Boxes.size(), 1u);
    for (int k : {0, 1, 3, 4})
        EXPECT_NE(dialogs.Boxes[0].Text.find(captions[k] + ": "), std::string::npos) << dialogs.Boxes[0].Text;
    EXPECT_EQ(dialogs.Boxes[0].Text.find(captions[2] + ": "), std::string::npos);
    EXPECT_EQ(Eng.MdiWinInfo.NoOfChartWin, 1);
    ASSERT_NE(At(0), nullptr);
    EXPECT_EQ(Chart(0).HeaderText(), "Changed");
    EXPECT_TRUE(Chart(0).isVisible());
    EXPECT_EQ(At(0)->windowTitle().toStdString(), captions[2]);
    EXPECT_EQ(At(0)->mlngChartWinIndex, 0);
}

TEST_F(ChartWindows, FrameCommandsOnAChart) {
    win->ShowChartWindow();
    ASSERT_EQ(Eng.MdiWinInfo.NoOfChartWin, 1);
    EXPECT_EQ(Chart(0).HeaderText(), "Current Membership vs. Trial Number");
    Area().setActiveSubWindow(At(0));
    QApplication::processEvents();
    Action("mnuWindowNewWindow")->trigger();
    ASSERT_EQ(Eng.MdiWinInfo.NoOfChartWin, 2);
    EXPECT_TRUE(At(1)->windowTitle().contains("Chart:2"));
    Area().setActiveSubWindow(At(1));
    QApplication::processEvents();
    Action("mnuEditCopy")->setEnabled(true);
    Action("mnuEditCopy")->trigger();
    EXPECT_FALSE(QGuiApplication::clipboard()->image().isNull());
    win->ShowChartWindow();  // the newest comes forward, no new one
    EXPECT_EQ(Eng.MdiWinInfo.NoOfChartWin, 2);
}

TEST_F(ChartWindows, MouseAndKeysOfTheWindow) {
    CreateChart(ChartLine, {Eng.NoOfCVar + Eng.NoOfRVar});
    CreateChart(ChartLine, {0});
    QxChart2D& c = Chart(1);
    QApplication::processEvents();
    // Right button released: the chart popup.
    QTest::mouseClick(c.viewport(), Qt::RightButton, {}, QPoint(60, 60));
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->objectName(), "mnuPopChart");
    popup->close();
    // Double click: the x bounds become the data range.
    c.SetAxisMinAuto(QxAxisX);
    c.SetAxisMaxAuto(QxAxisX);
    QTest::mouseDClick(c.viewport(), Qt::LeftButton, {}, QPoint(60, 60));
    EXPECT_FALSE(c.Model().AxisX.MinAuto);
    EXPECT_EQ(c.Model().AxisX.Min, 1.0);
    EXPECT_EQ(c.Model().AxisX.Max, 3.0);
    // Ctrl+W closes the window.
    c.setFocus();
    QTest::keyClick(&c, Qt::Key_W, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(Eng.MdiWinInfo.NoOfChartWin, 1);
}

TEST_F(ChartWindows, CustomizeChartShowsTheEditorWithItsStatusText) {
    CreateChart(ChartLine, {Eng.NoOfCVar + Eng.NoOfRVar});
    Area().setActiveSubWindow(At(0));
    QApplication::processEvents();
    win->SetStatusPanelText(1, "Before.");
    std::string statusWhileShown;
    QString dialogShown;
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        dialogShown = modal->metaObject()->className();
        statusWhileShown = win->StatusPanelText(1);
        modal->close();
    });
    Action("mnuChartCustomize")->setEnabled(true);
    Action("mnuChartCustomize")->trigger();
    EXPECT_FALSE(dialogShown.isEmpty());
    EXPECT_EQ(statusWhileShown, "Customizing current chart.");
    EXPECT_EQ(win->StatusPanelText(1), "Before.");
}

// Temperature (x of the XY chart) and Yield in the thousands, between whole
// numbers: the plotted rows 0, 2 and 3.
void ValuesInTheThousands() {
    const std::pair<int32_t, std::pair<double, double>> rows[] = {
        {0, {1000.5, 2500.25}}, {2, {1003.0, 2501.5}}, {3, {1001.5, 2500.75}}};
    for (const auto& [row, values] : rows) {
        Eng.MainDbaseList[row].CVarVal[0] = values.first;
        Eng.MainDbaseList[row].RVarVal[0] = values.second;
    }
}

// A print job that draws its page into an SVG picture, whose texts can be read back.
class SvgPrintJob : public PrintJob {
public:
    explicit SvgPrintJob(QByteArray& out) : out_(out) {}
    bool BeginPage() override {
        buffer_.setBuffer(&out_);
        svg_.setOutputDevice(&buffer_);
        svg_.setResolution(300);
        svg_.setSize(kPage.size());
        svg_.setViewBox(kPage);
        return painter_.begin(&svg_);
    }
    TextSurface& Surface() override { return surface_; }
    QPainter* Painter() override { return &painter_; }
    QRectF PageRect() override { return kPage; }
    void EndPage() override { painter_.end(); }
    void Abort() override {
        if (painter_.isActive()) painter_.end();
    }

private:
    static constexpr QRect kPage{0, 0, 3300, 2400};  // a letter page at 300 dpi, less its margins
    QByteArray& out_;
    QBuffer buffer_;
    QSvgGenerator svg_;
    QPainter painter_;
    FixedTextSurface surface_;
};

// Under a German locale (comma as the decimal separator, "1.000" for a
// thousand) the axes write their numbers as the program's grids do: the
// comma, no digit grouping; on screen and on the printed page.
TEST_F(ChartWindows, AxisLabelsInTheThousandsAreWrittenAsTheProgramWritesNumbers) {
    const QLocale locale;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    host.Comma = true;
    ValuesInTheThousands();
    Plat.PrintDialogHook = [](const PrintDialogRequest&) {
        PrintDialogAnswer a;
        a.Accepted = true;
        return a;
    };
    const struct {
        const char* what;
        int32_t type;
        std::vector<int32_t> cols;
        std::vector<int32_t> axes;  // the axes of values
    } charts[] = {
        {"Temperature vs. Trial Number", ChartLine, {0}, {QxAxisY}},
        {"Yield vs. Temperature", ChartXY, {0, 2}, {QxAxisX, QxAxisY}},
    };
    for (const auto& k : charts) {
        SCOPED_TRACE(k.what);
        CreateChart(k.type, k.cols);
        ASSERT_NE(At(0), nullptr);
        Area().setActiveSubWindow(At(0));
        At(0)->showMaximized();
        QApplication::processEvents();
        QxChart2D& c = Chart(0);
        std::vector<QString> shown;
        for (const int32_t axis : k.axes) {
            const std::vector<QString> labels = AxisTickLabels(c, axis);
            EXPECT_GE(labels.size(), 3u) << "axis " << axis;
            bool thousands = false, decimals = false;
            for (const QString& l : labels) {
                EXPECT_TRUE(InProgramNotation(l, ','));
                double v = 0.0;
                thousands |= TextToNum(l.toStdString(), ',', v) && std::fabs(v) >= 1000.0;
                decimals |= l.contains(QLatin1Char(','));
            }
            EXPECT_TRUE(thousands && decimals) << "axis " << axis;
            shown.insert(shown.end(), labels.begin(), labels.end());
        }
        SaveShot(*At(0), k.type == ChartXY ? "axes-german-xy.png" : "axes-german-line.png");
        // File > Print: the page shows the same numbers, written the same way.
        QByteArray svg;
        Plat.PrintJobHook = [&svg]() -> std::unique_ptr<PrintJob> { return std::make_unique<SvgPrintJob>(svg); };
        Action("mnufilePrint")->setEnabled(true);
        Action("mnufilePrint")->trigger();
        const std::vector<QString> printed = SvgTexts(svg);
        ASSERT_FALSE(printed.empty());
        for (const QString& l : shown)
            EXPECT_NE(std::find(printed.begin(), printed.end(), l), printed.end()) << l.toStdString() << " not printed";
        for (const QString& t : printed) {
            if (!t.isEmpty() && (t.front().isDigit() || t.front() == QLatin1Char('-'))) {
                EXPECT_TRUE(InProgramNotation(t, ','));
            }
        }
        Close(0);
    }
    Plat.PrintJobHook = nullptr;
    Plat.PrintDialogHook = nullptr;
    QLocale::setDefault(locale);
    EXPECT_TRUE(host.Errors.empty());
}

// Customize Chart on an axis with automatic bounds shows the bounds the axis
// has; OK as opened changes nothing, and unchecking Automatic keeps those
// bounds: OK then takes them without a message and the axis stays as it was.
TEST_F(ChartWindows, CustomizeChartShowsTheBoundsOfAnAutomaticAxisAndKeepsThemWhenFixed) {
    ValuesInTheThousands();
    struct Case {
        const char* what;
        int32_t type;
        int32_t axis;
        const char* min;
        const char* max;
    };
    const Case cases[] = {
        {"line chart, y axis", ChartLine, QxAxisY, "1000.5", "1003"},
        {"bar chart, x axis", ChartBar, QxAxisX, "1", "3"},
        {"bar chart, y axis", ChartBar, QxAxisY, "0", "1250"},
    };
    // Chart > Customize Chart: the axis shows its bounds; Automatic is
    // unchecked on both when `fix`; then OK.
    auto customize = [this](const Case& k, bool fix) {
        bool seen = false;
        OnNextModal<QxChart2DProperties>([&](QxChart2DProperties& d) {
            seen = true;
            const int32_t a = k.axis;
            if (!fix) {
                const std::string shot = std::string("customize-") + (k.type == ChartBar ? "bar" : "line") +
                                         (a == QxAxisX ? "-x" : "-y") + ".png";
                SaveShot(d, shot.c_str());
            }
            for (QCheckBox* automatic : {d.chkMinAuto[a], d.chkMaxAuto[a]}) {
                EXPECT_TRUE(automatic->isChecked());
                if (fix) QTest::mouseClick(automatic, Qt::LeftButton);
            }
            EXPECT_EQ(d.txtMin[a]->isEnabled(), fix);
            EXPECT_EQ(d.txtMax[a]->isEnabled(), fix);
            EXPECT_EQ(d.txtMin[a]->text().toStdString(), k.min);
            EXPECT_EQ(d.txtMax[a]->text().toStdString(), k.max);
            QTest::mouseClick(d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
            if (d.isVisible()) {  // a message kept it open
                ADD_FAILURE() << "the dialog stayed open";
                d.reject();
            }
        });
        Action("mnuChartCustomize")->setEnabled(true);
        Action("mnuChartCustomize")->trigger();
        EXPECT_TRUE(seen);
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const int32_t a = k.axis;
        CreateChart(k.type, {0});
        ASSERT_NE(At(0), nullptr);
        Area().setActiveSubWindow(At(0));
        QApplication::processEvents();
        QxChart2D& c = Chart(0);
        const QxChart2DModel before = c.Model();
        ASSERT_TRUE(before.Axis(a).MinAuto && before.Axis(a).MaxAuto);
        const double shownMin = c.AxisShownMin(a), shownMax = c.AxisShownMax(a);
        const std::vector<QString> labels = AxisTickLabels(c, a);
        ScriptedDialogs dialogs;
        customize(k, false);
        EXPECT_TRUE(c.Model().AxisX == before.AxisX && c.Model().AxisY == before.AxisY);
        customize(k, true);
        EXPECT_TRUE(dialogs.Boxes.empty());
        const QxChartAxisModel& after = c.Model().Axis(a);
        EXPECT_FALSE(after.MinAuto);
        EXPECT_FALSE(after.MaxAuto);
        EXPECT_EQ(NumToText(after.Min), k.min);
        EXPECT_EQ(NumToText(after.Max), k.max);
        EXPECT_EQ(c.AxisShownMin(a), shownMin);
        EXPECT_EQ(c.AxisShownMax(a), shownMax);
        QApplication::processEvents();
        EXPECT_EQ(AxisTickLabels(c, a), labels);
        Close(0);
    }
    EXPECT_TRUE(host.Errors.empty());
}

TEST_F(ChartWindows, ASavedDefinitionWithoutUsableColumnsIsDropped) {
    QTemporaryDir dir;
    Eng.ProjFileInfo.FileDir = dir.path().toStdString() + "/";
    Eng.ProjFileInfo.FileBaseName = "P";
    CreateChart(ChartLine, {0});
    CreateChart(ChartXY, {0, 2});
    CreateChart(ChartLine, {2});
    CreateChart(ChartBar, {3});
    SaveChartsToFile();
    const std::vector<std::string> captions(Eng.MdiWinInfo.ChartWinCaption.begin(), Eng.MdiWinInfo.ChartWinCaption.end());
    const DynList<ChartRec> defs = Eng.ChartInfoList;
    Area().closeAllSubWindows();
    QApplication::processEvents();
    Eng.MdiWinInfo.NoOfChartWin = 4;
    Eng.MdiWinInfo.ChartWinCaption.assign(captions.begin(), captions.end());
    Eng.ChartInfoList = defs;
    Eng.ChartInfoList[0].SelCols = TaggedValue::Int16(3);             // not a list
    Eng.ChartInfoList[1].SelCols = TaggedValue::Int32List({2});       // XY with one column
    Eng.ChartInfoList[2].SelCols = TaggedValue::Int32List({});        // no column
    Eng.ChartInfoList[3].ChartType = Chart3D;                         // a bar chart by its file, without a column
    Eng.ChartInfoList[3].SelCols = TaggedValue::Int32List({});
    ScriptedDialogs dialogs;
    LoadChartsFromFile();
    QApplication::processEvents();
    ASSERT_EQ(dialogs.Boxes.size(), 1u);  // the three dropped windows, in one message
    EXPECT_NE(dialogs.Boxes[0].Text.find(captions[0] + ": its chart definition in the project file is damaged."),
              std::string::npos);
    EXPECT_NE(dialogs.Boxes[0].Text.find(captions[2] + ": its chart definition"), std::string::npos);
    EXPECT_NE(dialogs.Boxes[0].Text.find(captions[3] + ": its chart definition in the project file is damaged."),
              std::string::npos);
    ASSERT_EQ(Eng.MdiWinInfo.NoOfChartWin, 1);
    EXPECT_EQ(Eng.ChartInfoList[0].ChartType, ChartLine);
    EXPECT_EQ(Chart(0).DataLayout(), QxLayoutArray);
    EXPECT_TRUE(host.Errors.empty());
}

}  // namespace
