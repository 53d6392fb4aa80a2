// The program's surface chart: a grid of values between 0 and 1 over two
// axes, drawn as a turnable 3D surface (Qt Data Visualization) where an
// OpenGL context can be made, else as a flat contour and colour map.
// Rotation and tilt are camera angles in degrees; the opening view is
// rotation 45, tilt 45 (the middle of both ranges).
#pragma once
#include <QByteArray>
#include <QImage>
#include <QWidget>
#include <cstdint>

#include "QxClipboardPicture.h"
#include "QxContourMap.h"

class Q3DSurface;
class QKeyEvent;
class QSurface3DSeries;

namespace quendrix {

class QxSurfaceChart : public QWidget, public QxClipboardPicture {
    Q_OBJECT
    Q_INTERFACES(quendrix::QxClipboardPicture)
public:
    // `allow3D` false: always the flat map.
    explicit QxSurfaceChart(QWidget* parent = nullptr, bool allow3D = true);
    ~QxSurfaceChart() override;

    // True when an OpenGL context can be created on this platform and its
    // shading language is one the 3D surface can use (the offscreen and
    // minimal platforms have no window surface for it).  Tests can make it
    // fail.
    static bool OpenGLAvailable();
    // The same, and whether the processor draws the frames (no graphics hardware).
    struct OpenGLProbe {
        bool Available = false;
        bool Software = false;
    };
    static OpenGLProbe ProbeOpenGL();
    // Whether a desktop OpenGL's shading-language version text (GLSL) is
    // 1.20 or newer, as the 3D surface requires.
    static bool ShadingLanguageSuffices(const QByteArray& version);
    static void SetOpenGLDisabledForTests(bool disabled);
    // A closed chart hands its 3D graph to the next chart, which then opens
    // without the graph's start-up.  Dropping it makes the next chart start
    // a graph of its own (for tests and benchmarks).
    static void DropKeptGraph();

    bool Is3D() const { return graph_ != nullptr; }
    void SetData(const QxSurfaceGrid& grid);
    const QxSurfaceGrid& Data() const { return grid_; }

    enum Look { LookSurface = 0, LookContour = 1 };
    // Surface: a shaded surface with its wireframe; contour: flat colour bands.
    void SetLook(Look look);
    Look CurrentLook() const { return look_; }

    static constexpr double OpeningRotation = 45.0;
    static constexpr double OpeningTilt = 45.0;
    static constexpr double MinTilt = 0.0, MaxTilt = 90.0;
    static constexpr double MinRotation = OpeningRotation - 180.0, MaxRotation = OpeningRotation + 180.0;
    void SetView(double rotation, double tilt);
    double Rotation() const { return rotation_; }
    double Tilt() const { return tilt_; }

    // The chart as a picture of `size` (the chart's own size when empty).
    QImage RenderToImage(QSize size = QSize()) const;
    // Format 1: the chart's picture onto the clipboard.
    bool CopyToClipboard(int32_t format) override;

    QWidget* DrawingWidget() const { return drawing_; }
    QxContourMap* ContourMap() const { return map_; }
    Q3DSurface* Surface3D() const { return graph_; }

signals:
    // A key typed on the chart (its character code; the handler may change it).
    void KeyPress(int16_t& KeyAscii);
    // The user turned the view with the pointer (3D only).
    void ViewChanged();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // How many pixels one scene unit of label height takes per pixel of the
    // drawing's scale (a property of the graph's projection, measured).
    static constexpr double LabelScale = 11.0;
    static constexpr float OpeningZoom = 55.0f;
    static Q3DSurface* TakeGraph();
    void SetUpGraph();
    void KeepGraph();
    void FitLabelsToFont();
    void FitTitles();
    void ApplyLook();
    bool ForwardedToFocus(QKeyEvent* key);
    QxSurfaceGrid grid_;
    Look look_ = LookSurface;
    double rotation_ = OpeningRotation;
    double tilt_ = OpeningTilt;
    bool settingView_ = false;
    Q3DSurface* graph_ = nullptr;
    QSurface3DSeries* series_ = nullptr;
    QxContourMap* map_ = nullptr;
    QWidget* drawing_ = nullptr;
};

}  // namespace quendrix
