// The program's 2D chart control: one series of points drawn as a line, as
// symbols or as bars under a header and between two axes.  All it shows lives
// in a QxChart2DModel; the Qt Charts chart draws the header, the axes and the
// plot area, and one item of our own draws the series in data units, so a
// series of 10,000 points costs no per-point geometry when it changes.
//
// Batch flag: while it is set, changes only go into the model (data minimum
// and maximum can still be read); the drawing is brought up to date once when
// it drops (when anything changed).  Use the Batch guard so that the flag drops on every path.
//
// Points are numbered from 1.  A bad point number or an unknown code raises
// QxError; callers run inside Guard.  Handlers connected to the signals run
// inside Qt's event handlers and must not throw.
#pragma once
#include <QImage>
#include <QRectF>
#include <QtCharts/QChartView>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "QxChart2DModel.h"
#include "QxClipboardPicture.h"

class QPainter;
QT_BEGIN_NAMESPACE
class QChart;
class QCategoryAxis;
class QAbstractAxis;
class QGraphicsSimpleTextItem;
QT_END_NAMESPACE

namespace quendrix {

class QxChart2DPlotItem;
class CheckedFileWriter;

// The extent of the values of each axis (QxAxisX, QxAxisY); Any false: none.
struct QxChartExtent {
    bool Any[2] = {false, false};
    double Min[2] = {0.0, 0.0};
    double Max[2] = {0.0, 0.0};
};

// A tick of an axis: where it lies and its label.
struct QxChartTick {
    double Value = 0.0;
    QString Text;
    bool operator==(const QxChartTick&) const = default;
};

// The bounds (minimum, maximum) that an axis of `model` is drawn with: the
// bounds given, round values around the data for automatic ones.  Given as
// bounds, they leave the axis as it is.
std::pair<double, double> QxChartAxisBounds(const QxChart2DModel& model, int32_t axis);

class QxChart2D : public QChartView, public QxClipboardPicture {
    Q_OBJECT
    Q_INTERFACES(quendrix::QxClipboardPicture)
public:
    explicit QxChart2D(QWidget* parent = nullptr);
    ~QxChart2D() override;

    const QxChart2DModel& Model() const { return model_; }
    // Replaces everything the chart shows (one drawing).
    void SetModel(const QxChart2DModel& model);

    // --- batch flag ---
    bool IsBatched() const { return batched_; }
    void SetBatched(bool on);
    // Sets the flag for its lifetime and puts back the state it found.
    class Batch {
    public:
        explicit Batch(QxChart2D& chart) : chart_(chart), was_(chart.IsBatched()) { chart_.SetBatched(true); }
        ~Batch() { chart_.SetBatched(was_); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        QxChart2D& chart_;
        bool was_;
    };

    // --- header ---
    bool HeaderShown() const { return model_.HeaderShown; }
    void SetHeaderShown(bool on);
    QString HeaderText() const { return model_.HeaderText; }
    void SetHeaderText(const QString& text);

    // --- chart group: type and data layout ---
    int32_t GroupType() const { return model_.GroupType; }
    void SetGroupType(int32_t type);  // QxChartGroupType
    int32_t DataLayout() const { return model_.DataLayout; }
    void SetDataLayout(int32_t layout);  // QxChartDataLayout

    // --- the series ---
    int32_t NumPoints() const { return model_.NumPoints(); }
    // New points have no value until one is set; points cut off lose their labels.
    void SetNumPoints(int32_t n);
    double X(int32_t point) const;
    double Y(int32_t point) const;
    void SetX(int32_t point, double x);
    void SetY(int32_t point, double y);
    QString PointLabel(int32_t point) const;
    void SetPointLabel(int32_t point, const QString& text);
    // All y values at once: the series gets values.size() points, their labels stay.
    void SetYValues(std::span<const double> values);

    // --- style 1 ---
    QColor LineColor() const;
    void SetLineColor(const QColor& c);
    int32_t LinePattern() const { return model_.LinePattern; }
    void SetLinePattern(int32_t pattern);  // QxChartLinePattern
    int32_t Symbol() const { return model_.Symbol; }
    void SetSymbol(int32_t shape);  // QxChartSymbol

    // --- axes (QxAxisX, QxAxisY) ---
    QString AxisTitle(int32_t axis) const;
    void SetAxisTitle(int32_t axis, const QString& text);
    // The extent of the values given so far (array layout: x runs from 1 to the
    // point count); 0 and 0 when there is none.  Also while the batch flag is set.
    double AxisDataMin(int32_t axis) const;
    double AxisDataMax(int32_t axis) const;
    void SetAxisMin(int32_t axis, double v);
    void SetAxisMinAuto(int32_t axis);
    void SetAxisMax(int32_t axis, double v);
    void SetAxisMaxAuto(int32_t axis);
    // Both bounds round values just beyond the data, a tick apart from its
    // extremes, so that no point sits on the plot's frame and both axis ends
    // are labelled.  No data: the bounds stay as they are.
    void SetAxisBoundsAroundData(int32_t axis);
    // The scale values other than the bounds (tick spacing) back to automatic.
    void SetAxisScaleAuto(int32_t axis);
    void SetAxisSpacing(int32_t axis, double spacing);
    // The axis shows the point labels (1) or values (0); used by array charts' x axes.
    void SetAxisAnnotation(int32_t axis, int32_t method);
    // Tick labels level (0) or turned upright (1).
    void SetAxisLabelRotation(int32_t axis, int32_t rotation);
    void SetAxisLabelsShown(int32_t axis, bool shown);
    // The range the axis shows now (bounds given or automatic), as last drawn.
    double AxisShownMin(int32_t axis) const;
    double AxisShownMax(int32_t axis) const;

    // --- customize editor ---
    bool EditorAllowed() const { return model_.EditorAllowed; }
    void SetEditorAllowed(bool on);
    bool EditorItem(int16_t id) const;
    void SetEditorItem(int16_t id, bool on);
    // Shows the properties dialog (modal) at left, top in twips when the editor
    // is allowed; true when the user took its changes.  `code` is kept for callers.
    bool ShowEditor(int32_t code, int32_t left, int32_t top);

    // --- files ---
    bool SaveData() const { return saveData_; }
    void SetSaveData(bool on) { saveData_ = on; }
    bool Save(const QString& path) const;
    // The chart file's bytes to a writer that puts them in place with other files.
    bool Save(CheckedFileWriter& out) const;
    // On failure the chart stays as it was, and `why` (when given) says what
    // is wrong with the file (see LoadChart2DFile).
    bool Load(const QString& path, std::string* why = nullptr);
    // The same from a chart file's bytes already read (LoadChart2DBytes).
    bool LoadBytes(const QByteArray& bytes, std::string* why = nullptr);

    // --- output ---
    // Draws the whole chart into `target` (in the painter's device pixels) of
    // a printer page or a picture: laid out for the target's size, fonts at
    // their point size at the device's resolution, one scale for both directions.
    void render(QPainter* painter, const QRectF& target);
    // A picture of the chart at the widget's size (640 x 480 for a widget never sized).
    QImage ToImage() const;
    // Format 1 puts a picture of the chart on the clipboard; other formats do nothing.
    bool CopyToClipboard(int32_t format) override;

    void Refresh() { viewport()->update(); }
    // How often the drawing has been brought up to date from the model.
    int64_t UpdateCount() const { return updateCount_; }

signals:
    void Click();
    void DblClick();
    // button: 1 left, 2 right, 4 middle; shift: 1 Shift, 2 Ctrl, 4 Alt; x, y in pixels.
    void MouseUp(int32_t button, int32_t shift, int32_t x, int32_t y);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    friend class QxChart2DPlotItem;
    void Changed();  // the model changed: draw now, or when the batch ends
    void DataChanged();
    void ApplyModel();
    void ApplyAxis(int32_t axis);
    void SetTicks(int32_t axis, double mn, double mx, std::vector<QxChartTick> ticks);
    std::vector<QxChartTick> PointTicks(double mn, double mx) const;
    void CheckPoint(int32_t point) const;
    void CheckAxis(int32_t axis) const;
    void DataExtent() const;
    void EnsureLaidOut() const;
    void LayOutAt(const QSizeF& size) const;
    void FitMarginsToSize();
    void FitTicks(const QRectF& plot);
    double LabelLength(int32_t axis) const;
    bool LabelsFit(int32_t axis, const std::vector<QxChartTick>& ticks) const;
    void PlaceTitles(const QRectF& plot);

    QxChart2DModel model_;
    bool batched_ = false;
    bool dirty_ = false;  // changed while batched
    bool saveData_ = true;
    bool leftPressed_ = false;
    int64_t updateCount_ = 0;

    QChart* chart_ = nullptr;
    // Each axis shows its ticks as categories labelled at their ends: the
    // labels are ours, and an axis never holds more ticks than given.
    QCategoryAxis* axisX_ = nullptr;
    QCategoryAxis* axisY_ = nullptr;
    std::vector<QxChartTick> ticks_[2];  // as the axes show them
    QxChart2DPlotItem* plot_ = nullptr;
    double shownMin_[2] = {0.0, 0.0};
    double shownMax_[2] = {1.0, 1.0};
    double barUnit_ = 1.0;                            // the x distance of one bar, in x units
    QGraphicsSimpleTextItem* yTitleLevel_ = nullptr;  // the y title on the header's line
    QMargins normalMargins_;
    QMarginsF normalContents_;
    double normalRoundness_ = 0.0;
    bool low_ = false, narrow_ = false;  // margins made small
    int pointLabels_ = 8;                // about as many point labels on the x axis
    int yRoom_ = 10;                     // the most automatic steps the y axis has room for
    QSizeF fittedSize_;                  // the chart's size when its ticks were last fitted

    // data extent, computed when read after a change of the values
    mutable bool extentValid_ = false;
    mutable QxChartExtent extent_;
};

}  // namespace quendrix
