// Chart windows as a user meets them in the main window, through the real
// dialogs: the update after a response whose value lies far from the others;
// the labels of charts arranged into low, wide windows.
#include <gtest/gtest.h>

#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QMdiArea>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QStyleOptionTitleBar>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtTest/QTest>
#include <algorithm>
#include <memory>

#include "ChartsEntry.h"
#include "OptimizeTestSupport.h"
#include "QxChart2D.h"
#include "QxFlexGrid.h"
#include "QxTextBox.h"
#include "ShellState.h"
#include "frmDiaArrange.h"
#include "frmDiaFirstVert.h"
#include "frmDiaVertDisp.h"
#include "frmFirstSim.h"
#include "frmMain.h"
#include "mdiChart.h"
#include "modChartWin.h"
#include "modMenuControl.h"

using namespace quendrix;
using namespace quendrix::test;

namespace {

// Watches the axes of a chart: the most ticks (categories, each ending at
// its tick) any state of an axis held once a setter had finished.  An axis
// lays out every tick it holds at once.
class TickWatch {
public:
    explicit TickWatch(QxChart2D& chart) {
        for (QAbstractAxis* a : chart.chart()->axes())
            if (auto* c = qobject_cast<QCategoryAxis*>(a)) Watch(c);
    }
    double MostTicks() const { return most_; }

private:
    void Watch(QCategoryAxis* a) {
        most_ = std::max(most_, static_cast<double>(a->count()));
        auto seen = [this, a] { most_ = std::max(most_, static_cast<double>(a->count())); };
        QObject::connect(a, &QCategoryAxis::categoriesChanged, a, seen);
        QObject::connect(a, &QValueAxis::rangeChanged, a, seen);
    }
    double most_ = 0.0;
};

class ChartsInUse : public ::testing::Test {
protected:
    void SetUp() override {
        QApplication::setQuitOnLastWindowClosed(false);
        SetEngineHost(&host);
        win.resize(1200, 900);
        win.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
    }
    void TearDown() override {
        win.MdiArea()->closeAllSubWindows();
        QApplication::processEvents();
        SetVariableStartValues();
        SetEngineHost(nullptr);
    }
    // `n` control variables and one response minimized from 1 to 62 with
    // shape 3, the first simplex typed by the user.
    void Define(int32_t n, int32_t responses = 1) {
        DefineProject(n, responses, 0, 3);
        for (int32_t j = 0; j < responses; ++j) {
            RVarRec& r = Eng.RVarInfoList[j];
            r.Name = "Y" + std::to_string(j + 1);
            r.Objective = ObjMinimization;
            r.LowLimit = 1.0;
            r.HighLimit = 62.0;
            r.MFunction = 3.0;
        }
        Eng.AlgoInfo.FirstSimplexType = FirstSimUserDef;
        Eng.Pstd.clear();
        Eng.MCStatus = MCStatusRec();
        SetMCStatus(MCProjectDefined, 0);
    }
    // Initialize Optimization with the first simplex around 10 and its
    // responses typed row by row (one list per response).
    void FirstSimplex(const std::vector<std::vector<const char*>>& responses) {
        const int32_t n = Eng.NoOfCVar;
        ASSERT_EQ(WithDialog<frmFirstSim>(
                      [n](frmFirstSim& d) {
                          for (int32_t i = 0; i <= n; ++i)
                              for (int32_t j = 0; j < n; ++j)
                                  TypeCell(d.msgFirstSim, d.txtFirstSim, 2 + i, 1 + j, i == j + 1 ? "11" : "10");
                          d.cmdFirstSimOK->click();
                      },
                      [&] { win.mnuOptimizeInitializeOptimization->trigger(); }),
                  DialogEnd::Closed);
        ASSERT_EQ(WithDialog<frmDiaFirstVert>(
                      [&](frmDiaFirstVert& d) {
                          for (size_t j = 0; j < responses.size(); ++j)
                              for (size_t i = 0; i < responses[j].size(); ++i)
                                  TypeCell(d.msgFirstVertRVar, d.txtFirstVertRVar, 2 + static_cast<int>(i),
                                           1 + static_cast<int>(j), responses[j][i]);
                          d.cmdFirstVertOK->click();
                      },
                      [&] { win.mnuOptimizeEnterResponse->trigger(); }),
                  DialogEnd::Closed);
    }
    // Calculate New Trial, then Enter Response with these values.
    void NextTrialAnswered(const std::vector<const char*>& values) {
        win.mnuOptimizeCalculateNewTrial->trigger();
        ASSERT_EQ(WithDialog<frmDiaVertDisp>(
                      [&](frmDiaVertDisp& d) {
                          for (size_t j = 0; j < values.size(); ++j)
                              TypeCell(d.msgVertDispRVar, d.txtVertDispRVar, 2, 1 + static_cast<int>(j), values[j]);
                          d.cmdVerDispOK->click();
                      },
                      [&] { win.mnuOptimizeEnterResponse->trigger(); }),
                  DialogEnd::Closed);
    }
    QxChart2D& Chart(int32_t slot) { return *ChartWinAt(slot)->cha2DChart; }

    CommandRecordingHost host;
    ScriptedDialogs dialogs;
    frmMain win;
};

// Responses near 59 give memberships about 1.3E-4 a few millionths apart;
// the next response, far better, gives one near 0.8.  The membership chart
// (and a Y1 vs. Y2 chart) follow it at once, every axis state within a few
// dozen ticks, also for a response of -100,000.
TEST_F(ChartsInUse, AResponseFarFromTheOthersUpdatesTheChartsAtOnce) {
    const std::vector<const char*> nearFiftyNine = {"58.861", "58.944", "58.986", "58.951", "58.887"};
    const struct {
        const char* what;
        std::vector<std::vector<const char*>> first;
        std::vector<const char*> next;
    } cases[] = {
        {"a response of 5", {nearFiftyNine}, {"5"}},
        {"a response of 20", {nearFiftyNine}, {"20"}},
        {"Y1 vs. Y2, a response of -100,000",
         {nearFiftyNine, {"58.9", "58.8", "58.7", "58.6", "58.5"}},
         {"-100000", "58.9"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Define(4, static_cast<int32_t>(k.first.size()));
        FirstSimplex(k.first);
        if (Eng.NoOfRVar == 2) CreateChart(ChartXY, {Eng.NoOfCVar, Eng.NoOfCVar + 1});
        ASSERT_EQ(Eng.MdiWinInfo.NoOfChartWin, Eng.NoOfRVar);
        QApplication::processEvents();  // the charts laid out on screen
        std::vector<std::unique_ptr<TickWatch>> watches;
        for (int32_t w = 0; w < Eng.MdiWinInfo.NoOfChartWin; ++w)
            watches.push_back(std::make_unique<TickWatch>(Chart(w)));
        NextTrialAnswered(k.next);
        for (int32_t w = 0; w < Eng.MdiWinInfo.NoOfChartWin; ++w) {
            EXPECT_EQ(Chart(w).NumPoints(), 6) << w;
            EXPECT_LE(watches[w]->MostTicks(), 60.0) << w;
        }
        win.MdiArea()->closeAllSubWindows();
        QApplication::processEvents();
    }
}

// Window > Arrange > Horizontal with four child windows in a main window
// 1380 pixels wide gives each window 1380 x 180 pixels: every label of the
// charts is shown whole, the tick labels, the header and the titles.
TEST_F(ChartsInUse, ChartsArrangedIntoLowWideWindowsKeepTheirLabelsWhole) {
    Define(2, 1);
    FirstSimplex({{"30", "20", "40"}});
    for (int i = 0; i < 10; ++i) NextTrialAnswered({i % 2 ? "25" : "35"});
    CreateChart(ChartBar, {Eng.NoOfCVar});  // the response vs. trial number, as bars
    ASSERT_EQ(win.MdiArea()->subWindowList().size(), 4);
    const QSize room = win.MdiArea()->viewport()->size();
    win.resize(win.size() + QSize(1380, 720) - room);
    QApplication::processEvents();
    ASSERT_EQ(win.MdiArea()->viewport()->size(), QSize(1380, 720));

    win.mnuWindowArrange->trigger();
    frmDiaArrange* arrange = ShownDialog<frmDiaArrange>();
    ASSERT_NE(arrange, nullptr);
    QTest::mouseClick(arrange->optArrange[0], Qt::LeftButton);  // Horizontal
    QTest::mouseClick(arrange->cmdArrangeOK, Qt::LeftButton);
    QApplication::processEvents();
    SaveShot(win, "arrange-horizontal.png");

    ASSERT_EQ(Eng.MdiWinInfo.NoOfChartWin, 2);
    for (int32_t w = 0; w < 2; ++w) {
        SCOPED_TRACE(w);
        EXPECT_EQ(ChartWinAt(w)->size(), QSize(1380, 180));
        QxChart2D& c = Chart(w);
        const std::vector<QString> texts = ShownTexts(*c.scene());
        for (const QString& t : texts) EXPECT_FALSE(t.contains(QStringLiteral("..."))) << t.toStdString();
        for (const QString& title : {c.HeaderText(), c.AxisTitle(QxAxisX), c.AxisTitle(QxAxisY)})
            EXPECT_NE(std::find(texts.begin(), texts.end(), title), texts.end()) << title.toStdString();
        int numbers = 0;
        for (const QString& t : texts) {
            bool ok = false;
            t.toDouble(&ok);
            numbers += ok ? 1 : 0;
        }
        EXPECT_GE(numbers, 6);  // tick labels on both axes
    }
}

// Where the close box of a child window's title bar lies, in its own coordinates.
QPoint CloseBoxOf(QMdiSubWindow* w) {
    QStyleOptionTitleBar opt;
    opt.initFrom(w);
    opt.text = w->windowTitle();
    opt.titleBarFlags = w->windowFlags();
    opt.titleBarState = w->windowState();
    opt.subControls = QStyle::SC_All;
    const int height = w->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, w);
    const int border = w->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, w);
    opt.rect = QRect(border, border, w->width() - 2 * border, height);
    return w->style()->subControlRect(QStyle::CC_TitleBar, &opt, QStyle::SC_TitleBarCloseButton, w).center();
}

// The pointer moved to `to` (global) by the X server's test extension, as a
// user's hand moves it: the windows see the real motion events.
void PointerTo(QPoint to) {
    QProcess::execute(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QString::number(to.x()), QString::number(to.y())});
    QTest::qWait(15);
}

// The close box of a child window that is not the active one closes it at
// the first click, as a user clicks it: the pointer comes from the middle of
// the window over its contents up to the box, the button goes down and up.
// Chart, database and current-trial windows alike, whichever kind is active.
TEST_F(ChartsInUse, OneClickOnTheCloseBoxOfAnInactiveWindowClosesIt) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) GTEST_SKIP() << "xdotool missing";
    Define(2, 1);
    FirstSimplex({{"30", "20", "40"}});
    CreateChart(ChartBar, {Eng.NoOfCVar});
    const QList<QMdiSubWindow*> windows = win.MdiArea()->subWindowList(QMdiArea::CreationOrder);
    ASSERT_EQ(windows.size(), 4);  // database, chart, current trial, chart
    QApplication::processEvents();  // the windows where the program put them
    const struct { int target, active; } cases[] = {{1, 0}, {0, 3}, {2, 3}};
    for (const auto& k : cases) {
        QMdiSubWindow* target = windows[k.target];
        SCOPED_TRACE(target->windowTitle().toStdString());
        win.MdiArea()->setActiveSubWindow(windows[k.active]);
        QApplication::processEvents();
        ASSERT_EQ(win.MdiArea()->activeSubWindow(), windows[k.active]);
        QPointer<QMdiSubWindow> alive(target);
        const QPoint middle = target->mapToGlobal(target->rect().center());
        const QPoint box = target->mapToGlobal(CloseBoxOf(target));
        for (int i = 0; i <= 20; ++i) PointerTo(middle + (box - middle) * i / 20);
        QTest::qWait(100);
        QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
        QTest::qWait(200);
        EXPECT_TRUE(alive.isNull() || !alive->isVisible());
        if (alive) alive->close();
        QApplication::processEvents();
    }
}

}  // namespace
