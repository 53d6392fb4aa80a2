// Everything a 2D chart shows, as plain data: chart type and data layout,
// one series of points with labels, header, line style and the two axes.
// The chart control (QxChart2D) draws it; the chart file stores it whole.
#pragma once
#include <QString>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

namespace quendrix {

enum QxChartGroupType : int32_t { QxChartPlot = 1, QxChartBar = 2 };
// Array: x is the point number; general: each point has its own x.
enum QxChartDataLayout : int32_t { QxLayoutArray = 1, QxLayoutGeneral = 2 };
enum QxChartLinePattern : int32_t { QxPatternNone = 1, QxPatternSolid = 2 };
enum QxChartSymbol : int32_t {
    QxSymbolNone = 0,
    QxSymbolDot = 1,
    QxSymbolBox = 2,
    QxSymbolTriangle = 3,
    QxSymbolDiamond = 4,
    QxSymbolCross = 5,
    QxSymbolCircle = 6,
};
constexpr int32_t QxSymbolLast = QxSymbolCircle;
enum QxChartAxisId : int32_t { QxAxisX = 0, QxAxisY = 1 };

// Items of the customize editor that can be switched off (other numbers are kept but mean nothing).
enum QxChartEditorItem : int16_t {
    QxEditorHeader = 1,
    QxEditorTitles = 2,
    QxEditorStyle = 3,
    QxEditorBounds = 4,
    QxEditorChartType = 5,
};

struct QxChartAxisModel {
    QString Title;
    bool MinAuto = true;
    double Min = 0.0;
    bool MaxAuto = true;
    double Max = 0.0;
    bool SpacingAuto = true;  // distance between ticks
    double Spacing = 0.0;
    int32_t Annotation = 0;     // 0 the values; 1 the point labels (x axis of an array chart)
    int32_t LabelRotation = 0;  // 0 level tick labels; 1 tick labels turned upright
    bool LabelsShown = true;    // the tick labels
    bool operator==(const QxChartAxisModel&) const = default;
};

struct QxChart2DModel {
    int32_t GroupType = QxChartPlot;
    int32_t DataLayout = QxLayoutArray;
    bool HeaderShown = false;
    QString HeaderText;
    uint32_t LineColor = 0x0000FF;  // 0xRRGGBB
    int32_t LinePattern = QxPatternSolid;
    int32_t Symbol = QxSymbolNone;
    QxChartAxisModel AxisX;
    QxChartAxisModel AxisY;
    // Point p (from 1) is entry p - 1. NaN marks a value not given yet: not drawn, not counted.
    std::vector<double> X;
    std::vector<double> Y;
    std::vector<QString> Labels;  // as many as points; empty: no label
    bool EditorAllowed = false;
    std::map<int16_t, bool> EditorItems;  // switched items; an item not listed is on

    int32_t NumPoints() const { return static_cast<int32_t>(Y.size()); }
    const QxChartAxisModel& Axis(int32_t a) const { return a == QxAxisX ? AxisX : AxisY; }
    QxChartAxisModel& Axis(int32_t a) { return a == QxAxisX ? AxisX : AxisY; }

    bool operator==(const QxChart2DModel& o) const {
        auto sameReals = [](const std::vector<double>& a, const std::vector<double>& b) {
            if (a.size() != b.size()) return false;
            for (std::size_t i = 0; i < a.size(); ++i)
                if (!(a[i] == b[i] || (std::isnan(a[i]) && std::isnan(b[i])))) return false;
            return true;
        };
        return GroupType == o.GroupType && DataLayout == o.DataLayout && HeaderShown == o.HeaderShown &&
               HeaderText == o.HeaderText && LineColor == o.LineColor && LinePattern == o.LinePattern &&
               Symbol == o.Symbol && AxisX == o.AxisX && AxisY == o.AxisY && sameReals(X, o.X) &&
               sameReals(Y, o.Y) && Labels == o.Labels && EditorAllowed == o.EditorAllowed &&
               EditorItems == o.EditorItems;
    }
};

}  // namespace quendrix
