#include "QxSurfaceChart.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPointer>
#include <QSurfaceFormat>
#include <QVBoxLayout>
#include <QtDataVisualization/Q3DCamera>
#include <QtDataVisualization/Q3DScene>
#include <QtDataVisualization/Q3DSurface>
#include <QtDataVisualization/Q3DTheme>
#include <QtDataVisualization/QSurface3DSeries>
#include <QtDataVisualization/QSurfaceDataProxy>
#include <QtDataVisualization/QValue3DAxis>
#include <QtDataVisualization/QValue3DAxisFormatter>
#include <algorithm>
#include <cmath>
#include <memory>

#include "PlatformServices.h"
#include "QxKeyCodes.h"
#include "QxText.h"
#include "Twips.h"

namespace quendrix {

namespace {

bool& OpenGLDisabled() {
    static bool disabled = false;
    return disabled;
}

// The 3D graph of the chart closed last, kept for the next chart: its OpenGL
// start-up (context, shaders and, on a software renderer, their translation
// into machine code at the first frame) is most of the time a chart takes to
// open, and a graph that has drawn once draws its next first frame at once.
QPointer<Q3DSurface>& KeptGraph() {
    static QPointer<Q3DSurface> graph;
    return graph;
}

void DeleteKeptGraph() { delete KeptGraph().data(); }

// Writes an axis's numbers as the program writes numbers, with the decimal
// separator it had when the chart's data were last set.  The graph holds its
// axis bounds as floats and puts its labels at sums of them: a value is
// rounded to the seven digits of a float at the axis's largest bound, so
// that 0.1 reads "0.1" and a label at zero reads "0".
class ProgramNumbers : public QValue3DAxisFormatter {
public:
    void SetSeparator(char sep) {
        if (sep == sep_) return;
        sep_ = sep;
        markDirty(true);
    }

protected:
    QValue3DAxisFormatter* createNewInstance() const override { return new ProgramNumbers; }
    void populateCopy(QValue3DAxisFormatter& copy) const override {
        QValue3DAxisFormatter::populateCopy(copy);
        static_cast<ProgramNumbers&>(copy).sep_ = sep_;
    }
    QString stringForValue(qreal value, const QString& /*format*/) const override {
        const QValue3DAxis* a = axis();
        const double big = std::max({a ? std::fabs(a->min()) : 0.0, a ? std::fabs(a->max()) : 0.0, std::fabs(value)});
        if (big > 0.0 && std::isfinite(big)) {
            const double unit = std::pow(10.0, std::floor(std::log10(big)) - 6.0);
            value = std::nearbyint(value / unit) * unit;
        }
        return QString::fromStdString(NumToText(value, sep_));
    }

private:
    char sep_ = '.';
};

// An axis range Qt accepts (minimum below maximum).
void SetRange(QValue3DAxis* axis, double lo, double hi) {
    if (!std::isfinite(lo) || !std::isfinite(hi)) lo = 0, hi = 1;
    if (!(hi > lo)) hi = lo + 1.0;
    axis->setRange(static_cast<float>(lo), static_cast<float>(hi));
}

QLinearGradient SmoothGradient() {
    QLinearGradient g(0, 0, 1, 100);
    g.setColorAt(0.0, QColor::fromHsvF(240.0f / 360.0f, 0.75f, 0.95f));
    g.setColorAt(0.33, QColor::fromHsvF(160.0f / 360.0f, 0.75f, 0.95f));
    g.setColorAt(0.66, QColor::fromHsvF(60.0f / 360.0f, 0.75f, 0.95f));
    g.setColorAt(1.0, QColor::fromHsvF(0.0f, 0.75f, 0.95f));
    return g;
}

// Ten flat bands, one per tenth of the membership.
QLinearGradient BandedGradient() {
    QLinearGradient g(0, 0, 1, 100);
    for (int b = 0; b < 10; ++b) {
        const QColor c = QColor::fromHsvF(static_cast<float>((1.0 - b / 9.0) * 240.0 / 360.0), 0.75f, 0.95f);
        g.setColorAt(b / 10.0, c);
        g.setColorAt(std::min(1.0, (b + 1) / 10.0 - 1e-4), c);
    }
    return g;
}

// What the graph asks of OpenGL.  A software renderer draws every sample of
// a multisampled frame: there the edges stay rough and each frame several
// times faster.
QSurfaceFormat GraphFormat(bool softwareRenderer) {
    QSurfaceFormat f;
    f.setDepthBufferSize(24);
    f.setStencilBufferSize(8);
    f.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    f.setVersion(2, 1);
    f.setSamples(softwareRenderer ? 0 : 8);
    return f;
}

}  // namespace

QxSurfaceChart::OpenGLProbe QxSurfaceChart::ProbeOpenGL() {
    OpenGLProbe probe;
    if (OpenGLDisabled()) return probe;
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return probe;
    QOpenGLContext context;
    if (!context.create()) return probe;
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!context.makeCurrent(&surface)) return probe;
    const auto text = [&](GLenum name) {
        const auto* t = reinterpret_cast<const char*>(context.functions()->glGetString(name));
        return QByteArray(t ? t : "");
    };
    // The graph ends the program on a desktop OpenGL whose shading language
    // is older than 1.20 (or that has none, as OpenGL 1.1 has not).
    probe.Available = context.isOpenGLES() || ShadingLanguageSuffices(text(GL_SHADING_LANGUAGE_VERSION));
    const QByteArray name = text(GL_RENDERER).toLower();
    probe.Software =
        name.contains("llvmpipe") || name.contains("softpipe") || name.contains("swrast") || name.contains("software");
    context.doneCurrent();
    return probe;
}

bool QxSurfaceChart::ShadingLanguageSuffices(const QByteArray& version) {
    // Read as the graph reads it: the first word as a number.
    return QString::fromLatin1(version).split(QLatin1Char(' ')).value(0).toFloat() >= 1.2;
}

bool QxSurfaceChart::OpenGLAvailable() { return ProbeOpenGL().Available; }

void QxSurfaceChart::SetOpenGLDisabledForTests(bool disabled) { OpenGLDisabled() = disabled; }

void QxSurfaceChart::DropKeptGraph() { DeleteKeptGraph(); }

QxSurfaceChart::QxSurfaceChart(QWidget* parent, bool allow3D) : QWidget(parent) {
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    setFocusPolicy(Qt::StrongFocus);
    graph_ = allow3D ? TakeGraph() : nullptr;
    if (graph_) {
        series_ = graph_->seriesList().value(0);
        SetUpGraph();
        drawing_ = QWidget::createWindowContainer(graph_, this);
        drawing_->setFocusPolicy(Qt::StrongFocus);
        graph_->installEventFilter(this);
        drawing_->installEventFilter(this);
        const Q3DCamera* cam = graph_->scene()->activeCamera();
        auto follow = [this] {
            if (settingView_ || !graph_) return;
            const Q3DCamera* c = graph_->scene()->activeCamera();
            rotation_ = c->xRotation();
            tilt_ = c->yRotation();
            emit ViewChanged();
        };
        connect(cam, &Q3DCamera::xRotationChanged, this, follow);
        connect(cam, &Q3DCamera::yRotationChanged, this, follow);
    } else {
        map_ = new QxContourMap(this);
        map_->setFocusPolicy(Qt::StrongFocus);
        map_->installEventFilter(this);
        drawing_ = map_;
    }
    setFocusProxy(drawing_);
    box->addWidget(drawing_);
    ApplyLook();
    SetView(OpeningRotation, OpeningTilt);
}

// The graph of the chart closed last when there is one, else a new one (none
// without OpenGL), with what never changes set once.
Q3DSurface* QxSurfaceChart::TakeGraph() {
    if (OpenGLDisabled()) return nullptr;
    if (Q3DSurface* kept = KeptGraph().data()) {
        KeptGraph() = nullptr;
        return kept;
    }
    const OpenGLProbe probe = ProbeOpenGL();
    if (!probe.Available) return nullptr;
    const QSurfaceFormat format = GraphFormat(probe.Software);
    auto* graph = new Q3DSurface(&format);
    // A graph whose own context could not be made would fail at its first
    // call: the flat map instead.
    if (!graph->hasContext()) {
        delete graph;
        return nullptr;
    }
    graph->setFlags(graph->flags() ^ Qt::FramelessWindowHint);
    // Shadows of the surface on the floor cost a second pass and show nothing to read.
    graph->setShadowQuality(QAbstract3DGraph::ShadowQualityNone);
    graph->activeTheme()->setType(Q3DTheme::ThemeQt);
    graph->activeTheme()->setLabelBorderEnabled(false);
    graph->addSeries(new QSurface3DSeries);
    return graph;
}

// Every setting a chart relies on, so that a kept graph opens as a new one.
void QxSurfaceChart::SetUpGraph() {
    graph_->clearSelection();
    series_->dataProxy()->resetArray(nullptr);
    series_->setFlatShadingEnabled(false);
    // Both response axes equally long, whatever their ranges (left to
    // itself the graph scales them by their ranges: 0..100 against
    // 90..100 shows a thin wall).
    graph_->setHorizontalAspectRatio(1.0f);
    graph_->axisY()->setRange(0.0f, 1.0f);
    // Labels at 0, 0.5 and 1, lines at every tenth: six labels in the
    // height of the box would overlap at a readable size.
    graph_->axisY()->setSegmentCount(2);
    graph_->axisY()->setSubSegmentCount(5);
    graph_->axisY()->setTitle(QStringLiteral("Membership"));
    graph_->axisX()->setTitle(QString());
    graph_->axisZ()->setTitle(QString());
    for (QValue3DAxis* a : {graph_->axisX(), graph_->axisY(), graph_->axisZ()}) {
        a->setTitleVisible(true);
        // Labels and titles turn to face the viewer, so that they keep
        // their full height at any turn and tilt.
        a->setLabelAutoRotation(90.0f);
        a->setTitleFixed(false);
    }
    for (QValue3DAxis* a : {graph_->axisX(), graph_->axisY(), graph_->axisZ()})
        if (!dynamic_cast<ProgramNumbers*>(a->formatter())) a->setFormatter(new ProgramNumbers);
    // The whole box with its labels and titles in view at the opening view
    // and from straight above, the camera turning about the floor's centre.
    Q3DCamera* cam = graph_->scene()->activeCamera();
    cam->setZoomLevel(OpeningZoom);
    cam->setTarget(QVector3D(0.0f, -0.7f, 0.0f));
}

// The graph draws a label's text (0.05 + point size / 500) scene units high
// and scales the scene with the zoom and the smaller of the drawing's height
// and 5/8 of its width; the point size is chosen so that the text comes out
// as tall as the chart's own font, whatever the size of the drawing and the
// zoom the user turned the wheel to.  Steps of 5 points spare the graph new
// label pictures on every step of a resize.
void QxSurfaceChart::FitLabelsToFont() {
    if (!graph_) return;
    const QSize area = graph_->size();
    const double zoom = graph_->scene()->activeCamera()->zoomLevel() / OpeningZoom;
    const double scale = std::max(1.0, std::min<double>(area.height(), area.width() / 1.6) * zoom);
    const double wanted = QFontInfo(font()).pixelSize() * LabelScale / scale;
    const int points = std::clamp(static_cast<int>(std::ceil((wanted - 0.05) * 500.0 / 5.0)) * 5, 10, 400);
    QFont labels = font();
    labels.setPointSize(points);
    if (graph_->activeTheme()->font() != labels) graph_->activeTheme()->setFont(labels);
}

// The response axes' titles, each cut to "..." where it is wider than the
// drawing in the chart's own font: the graph draws a title whole, into a
// picture as wide as the text in its label font.  Fitted anew with new
// data, a new width or a new font.
void QxSurfaceChart::FitTitles() {
    const QFontMetrics m(font());
    const int room = std::max(graph_->width(), 1);
    graph_->axisX()->setTitle(m.elidedText(ScreenLineText(grid_.XTitle), Qt::ElideRight, room));
    graph_->axisZ()->setTitle(m.elidedText(ScreenLineText(grid_.YTitle), Qt::ElideRight, room));
}

QxSurfaceChart::~QxSurfaceChart() { KeepGraph(); }

// Hands the graph on to the next chart instead of letting it go with this one.
void QxSurfaceChart::KeepGraph() {
    if (!graph_ || KeptGraph()) return;
    graph_->removeEventFilter(this);
    graph_->scene()->activeCamera()->disconnect(this);
    graph_->hide();
    graph_->setParent(nullptr);
    KeptGraph() = graph_;
    // Deleted while the application can still take its window down.
    qRemovePostRoutine(DeleteKeptGraph);
    qAddPostRoutine(DeleteKeptGraph);
    graph_ = nullptr;
}

void QxSurfaceChart::SetData(const QxSurfaceGrid& grid) {
    grid_ = grid;
    if (map_) {
        map_->SetGrid(grid);
        return;
    }
    const int32_t n = grid.N;
    auto* rows = new QSurfaceDataArray;
    rows->reserve(n);
    const double xs = n > 1 ? (grid.XMax - grid.XMin) / (n - 1) : 0.0;
    const double ys = n > 1 ? (grid.YMax - grid.YMin) / (n - 1) : 0.0;
    for (int32_t j = 0; j < n; ++j) {
        auto* row = new QSurfaceDataRow(n);
        for (int32_t i = 0; i < n; ++i) {
            const double z = grid.Z[static_cast<size_t>(i) * static_cast<size_t>(n) + static_cast<size_t>(j)];
            (*row)[i].setPosition(QVector3D(static_cast<float>(grid.XMin + i * xs), static_cast<float>(z),
                                            static_cast<float>(grid.YMin + j * ys)));
        }
        rows->append(row);
    }
    series_->dataProxy()->resetArray(rows);
    // (the program's separator is read anew: the system's may have changed)
    for (QValue3DAxis* a : {graph_->axisX(), graph_->axisY(), graph_->axisZ()})
        static_cast<ProgramNumbers*>(a->formatter())->SetSeparator(PlatformDecimalChar());
    FitTitles();
    SetRange(graph_->axisX(), grid.XMin, grid.XMax);
    SetRange(graph_->axisZ(), grid.YMin, grid.YMax);
}

void QxSurfaceChart::SetLook(Look look) {
    look_ = look;
    ApplyLook();
}

void QxSurfaceChart::ApplyLook() {
    const bool surface = look_ == LookSurface;
    if (map_) {
        map_->SetBanded(!surface);
        return;
    }
    series_->setDrawMode(surface ? QSurface3DSeries::DrawSurfaceAndWireframe : QSurface3DSeries::DrawSurface);
    series_->setFlatShadingEnabled(!surface);
    series_->setBaseGradient(surface ? SmoothGradient() : BandedGradient());
    series_->setColorStyle(Q3DTheme::ColorStyleRangeGradient);
}

void QxSurfaceChart::SetView(double rotation, double tilt) {
    rotation_ = std::clamp(rotation, MinRotation, MaxRotation);
    tilt_ = std::clamp(tilt, MinTilt, MaxTilt);
    if (!graph_) return;
    settingView_ = true;
    Q3DCamera* cam = graph_->scene()->activeCamera();
    cam->setCameraPosition(static_cast<float>(rotation_), static_cast<float>(tilt_), cam->zoomLevel());
    settingView_ = false;
}

QImage QxSurfaceChart::RenderToImage(QSize size) const {
    if (!size.isValid() || size.isEmpty()) size = drawing_->size().expandedTo(QSize(320, 240));
    if (graph_) {
        QImage img = graph_->renderToImage(0, size);
        if (!img.isNull()) return img;
    }
    QPixmap pm(size);
    pm.fill(Qt::white);
    const QSize old = drawing_->size();
    if (map_ && old != size) {
        // Drawn at the asked size on a copy of the map.
        QxContourMap copy;
        copy.SetGrid(grid_);
        copy.SetBanded(map_->Banded());
        copy.setFont(map_->font());
        copy.resize(size);
        copy.render(&pm);
        return pm.toImage();
    }
    drawing_->render(&pm);
    return pm.toImage();
}

bool QxSurfaceChart::CopyToClipboard(int32_t format) {
    if (format != 1) return false;
    const QImage img = RenderToImage();
    if (img.isNull()) return false;
    QGuiApplication::clipboard()->setImage(img);
    return true;
}

bool QxSurfaceChart::event(QEvent* e) {
    if (e->type() == QEvent::FontChange && graph_) {
        FitTitles();
        graph_->requestUpdate();
    }
    return QWidget::event(e);
}

// The X server sends keys to the window that had the focus when they were
// typed: keys typed at once after a shortcut moved the focus to another
// control (Alt+X, then Down) still reach the 3D window.  They belong to the
// control that has the focus now.  While the 3D window has the focus no
// widget has it (or the chart's container still does).
bool QxSurfaceChart::ForwardedToFocus(QKeyEvent* key) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus == drawing_) return false;
    const std::unique_ptr<QEvent> copy(key->clone());
    QCoreApplication::sendEvent(focus, copy.get());
    return true;
}

bool QxSurfaceChart::eventFilter(QObject* watched, QEvent* e) {
    // The labels fitted just before each frame: a label size that changes
    // and changes back before a frame costs the graph no new label pictures.
    if (watched == graph_ && (e->type() == QEvent::Expose || e->type() == QEvent::UpdateRequest)) FitLabelsToFont();
    if (watched == graph_ && e->type() == QEvent::Resize) FitTitles();
    if (watched == graph_ && (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) &&
        ForwardedToFocus(static_cast<QKeyEvent*>(e)))
        return true;
    if (e->type() == QEvent::KeyPress && (watched == graph_ || watched == drawing_)) {
        auto* k = static_cast<QKeyEvent*>(e);
        // The embedded 3D window would keep Tab to itself: it moves the focus on.
        if (watched == graph_ && (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) &&
            !(k->modifiers() & Qt::ControlModifier)) {
            const bool next = k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier);
            QWidget* w = drawing_;
            do {
                w = next ? w->nextInFocusChain() : w->previousInFocusChain();
            } while (w != drawing_ && (w == this || isAncestorOf(w) || !(w->focusPolicy() & Qt::TabFocus) ||
                                       !w->isVisible() || !w->isEnabled()));
            if (w != drawing_) w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
        int16_t code = KeyAsciiOf(*k);
        if (code != 0) {
            emit KeyPress(code);
            if (code == 0) return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

}  // namespace quendrix
