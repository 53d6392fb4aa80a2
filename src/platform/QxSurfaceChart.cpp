#include "QxSurfaceChart.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QOpenGLContext>
#include <QVBoxLayout>
#include <QtDataVisualization/Q3DCamera>
#include <QtDataVisualization/Q3DScene>
#include <QtDataVisualization/Q3DSurface>
#include <QtDataVisualization/Q3DTheme>
#include <QtDataVisualization/QSurface3DSeries>
#include <QtDataVisualization/QSurfaceDataProxy>
#include <QtDataVisualization/QValue3DAxis>
#include <algorithm>
#include <cmath>

#include "QxKeyCodes.h"

namespace quendrix {

namespace {

bool& OpenGLDisabled() {
    static bool disabled = false;
    return disabled;
}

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

}  // namespace

bool QxSurfaceChart::OpenGLAvailable() {
    if (OpenGLDisabled()) return false;
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return false;
    QOpenGLContext context;
    return context.create();
}

void QxSurfaceChart::SetOpenGLDisabledForTests(bool disabled) { OpenGLDisabled() = disabled; }

QxSurfaceChart::QxSurfaceChart(QWidget* parent, bool allow3D) : QWidget(parent) {
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    setFocusPolicy(Qt::StrongFocus);
    if (allow3D && OpenGLAvailable()) {
        graph_ = new Q3DSurface;
        graph_->setFlags(graph_->flags() ^ Qt::FramelessWindowHint);
        graph_->activeTheme()->setType(Q3DTheme::ThemeQt);
        // Axis labels large enough to read at the dialog's size.
        QFont labels = graph_->activeTheme()->font();
        labels.setPointSize(48);
        graph_->activeTheme()->setFont(labels);
        graph_->activeTheme()->setLabelBorderEnabled(false);
        series_ = new QSurface3DSeries;
        series_->setFlatShadingEnabled(false);
        graph_->addSeries(series_);
        graph_->axisY()->setRange(0.0f, 1.0f);
        // Both response axes equally long, whatever their ranges (left to
        // itself the graph scales them by their ranges: 0..100 against
        // 90..100 shows a thin wall).
        graph_->setHorizontalAspectRatio(1.0f);
        graph_->axisY()->setTitle(QStringLiteral("Membership"));
        for (QValue3DAxis* a : {graph_->axisX(), graph_->axisY(), graph_->axisZ()}) a->setTitleVisible(true);
        drawing_ = QWidget::createWindowContainer(graph_, this);
        drawing_->setFocusPolicy(Qt::StrongFocus);
        graph_->installEventFilter(this);
        drawing_->installEventFilter(this);
        Q3DCamera* cam = graph_->scene()->activeCamera();
        cam->setZoomLevel(65.0f);  // the whole box and its axis titles in view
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

QxSurfaceChart::~QxSurfaceChart() = default;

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
    graph_->axisX()->setTitle(grid.XTitle);
    graph_->axisZ()->setTitle(grid.YTitle);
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

bool QxSurfaceChart::eventFilter(QObject* watched, QEvent* e) {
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
