/*
 * Builds the start-up splash: a frameless, always-on-top window that does not take activation, has
 * a fixed size in twips and is centred on the primary screen's available area. Its face is a
 * SplashPicture that paints itself from its current size, so every shape scales with it, and
 * resizeEvent keeps that picture covering the window. A large navy label over the picture shows
 * the end of the program title near the top-right corner.
 */
#include "frmSplash.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

#include "ShellState.h"
#include "Twips.h"

namespace quendrix {

namespace {

const QColor kNavy(0, 0, 128);

// The picture: white ground, a navy band with the program's name, and a few
// rising simplex triangles as the program's emblem.
class SplashPicture : public QWidget {
public:
    explicit SplashPicture(QWidget* parent) : QWidget(parent) { setAutoFillBackground(false); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = rect();
        p.fillRect(r, Qt::white);
        // The band is 22% of the height, so at 100 pixels high it is 22 pixels and starts at y =
        // 78.
        const double band = r.height() * 0.22;
        QLinearGradient g(0, 0, r.width(), 0);
        g.setColorAt(0, kNavy);
        g.setColorAt(1, QColor(40, 80, 170));
        p.fillRect(QRectF(0, r.height() - band, r.width(), band), g);

        // Triangles climbing toward the optimum.
        p.setPen(QPen(kNavy, 2));
        // Triangle sides scale with the height: s = 0.16h.
        const double s = r.height() * 0.16;
        QPointF a(r.width() * 0.08, r.height() * 0.62);
        for (int i = 0; i < 4; ++i) {
            const QPointF b = a + QPointF(s, -s * 0.15);
            const QPointF c = a + QPointF(s * 0.45, -s * 0.9);
            QPolygonF tri;
            tri << a << b << c;
            p.setBrush(QColor(0, 0, 128, 40 + 45 * i));
            p.drawPolygon(tri);
            // Each step moves by (0.45s + 0.1s, -0.9s + 0.35s), which is (0.55s, -0.55s), so the
            // four triangles climb diagonally up and to the right. Their fill alpha rises from 40
            // through 85 and 130 to 175.
            a = c + QPointF(s * 0.1, s * 0.35);
        }

        QFont title("Arial");
        // The text sizes are whole pixels truncated from the band. With a 22-pixel band, the title
        // is 11 pixels and the subtitle 3, since 3.96 truncates.
        title.setPixelSize(static_cast<int>(band * 0.5));
        title.setBold(true);
        p.setFont(title);
        p.setPen(Qt::white);
        p.drawText(QRectF(r.width() * 0.05, r.height() - band, r.width() * 0.9, band),
                   Qt::AlignVCenter | Qt::AlignLeft, "Quendrix");
        QFont sub("Arial");
        sub.setPixelSize(static_cast<int>(band * 0.18));
        p.setFont(sub);
        // The rect is 92% of the band's height, so the subtitle's baseline area ends above the
        // window's bottom edge.
        p.drawText(QRectF(r.width() * 0.05, r.height() - band, r.width() * 0.9, band * 0.92),
                   Qt::AlignBottom | Qt::AlignRight, "Sequential simplex optimization");
    }
};

}  // namespace

frmSplash::frmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName("frmSplash");
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(TwipsToPixelsX(8610), TwipsToPixelsY(5610));

    picSplash = new SplashPicture(this);
    picSplash->setObjectName("picSplash");

    lblSplashVer = new QLabel(picSplash);
    lblSplashVer->setObjectName("lblSplashVer");
    QFont f("Arial");
    f.setPointSize(72);
    f.setBold(true);
    f.setItalic(true);
    lblSplashVer->setFont(f);
    QPalette pal = lblSplashVer->palette();
    pal.setColor(QPalette::WindowText, kNavy);
    pal.setColor(QPalette::Window, Qt::white);
    lblSplashVer->setPalette(pal);
    lblSplashVer->setAutoFillBackground(false);
    // The last two characters of the program's title ("98").
    const QString title = QString::fromStdString(Shl.AppTitle);
    lblSplashVer->setText(title.right(2));
    lblSplashVer->adjustSize();
    // The position is computed from the window's size, which the picture takes on in resizeEvent.
    // The label's right edge sits one twelfth of the width in from the right, and its top one
    // tenth of the height down.
    lblSplashVer->move(width() - lblSplashVer->width() - width() / 12, height() / 10);

    // Without a primary screen, the splash keeps its default position.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void frmSplash::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The picture is sized here rather than in the constructor, so it follows every size the
    // window takes.
    picSplash->setGeometry(0, 0, width(), height());
}

}  // namespace quendrix
