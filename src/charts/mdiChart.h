// The chart window: one chart of the trial database, a line or bar chart of
// one column against the trial sequence or an XY chart of two columns.
#pragma once
#include <QMdiSubWindow>
#include <cstdint>

#include "ProjectChange.h"
#include "QxMdiChild.h"

namespace quendrix {

class QxChart2D;

class mdiChart : public QMdiSubWindow, public QxMdiChild {
    Q_OBJECT
    Q_INTERFACES(quendrix::QxMdiChild)
public:
    explicit mdiChart(QWidget* parent = nullptr);

    QxChart2D* cha2DChart = nullptr;
    int32_t mlngChartWinIndex = 0;

    // The full load of this window's data; false when it failed (reported).
    bool UpdateLoadChartData();
    // A change notice: the chart brought up to date, or closed when its
    // control variable was removed.
    void ProjectChanged(const ProjectChange& change);

    // Events.  The load returns false when it failed (reported).
    bool ChartForm_Load();
    void Form_Activate() override;
    void Form_Deactivate() override;
    void ChartForm_KeyDown(int16_t KeyCode, int16_t Shift);
    void ChartForm_MouseUp(int32_t Button);
    void cha2DChart_Click();
    void cha2DChart_DblClick();
    void ChartForm_Unload();
    // Closed without taking it out of the lists (a window that never got into them).
    void Discard();

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void SetupPropertyEditor();
    bool unloaded_ = false;
};

}  // namespace quendrix
