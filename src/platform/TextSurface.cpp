/*
 * TextSurface keeps a current position in twips and one font state, and moves that position in
 * Print and Tab by the widths and heights its subclass measures, handing each drawing to DrawText.
 * The font setters call FontChanged only when a value really changes. QtTextSurface measures with
 * QFontMetricsF on a 1×1 image that carries only the resolution, and keeps metrics for the current
 * font plus one spare. It turns device pixels into twips when measuring, and twips back into
 * pixels when drawing on a painter, if one is set.
 */
#include "TextSurface.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <cmath>

#include "Twips.h"

namespace quendrix {

void TextSurface::SetFontName(const QString& name) {
    if (name == fontName_) return;
    fontName_ = name;
    FontChanged();
}

void TextSurface::SetFontSize(double points) {
    if (points == fontSize_) return;
    fontSize_ = points;
    FontChanged();
}

void TextSurface::SetFontBold(bool bold) {
    if (bold == bold_) return;
    bold_ = bold;
    FontChanged();
}

void TextSurface::Print(const QString& text, bool lineEnd) {
    if (!text.isEmpty()) DrawText(CurrentX, CurrentY, text);
    if (lineEnd) {
        CurrentX = 0.0;
        // An empty text is measured as a blank, so an empty line still moves down one line height
        // (240 twips on a FixedTextSurface).
        CurrentY += TextHeight(text.isEmpty() ? QStringLiteral(" ") : text);
    } else {
        CurrentX += TextWidth(text);
    }
}

void TextSurface::Tab(int n) {
    // Column n starts (n-1) average widths from the left, so Tab(0) and Tab(1) both give 0; with
    // CharWidth 100, Tab(5) gives 400.
    const double x = (std::max(n, 1) - 1) * AverageCharWidth();
    // A position exactly on the column stays on its line; only one past it moves down.
    if (CurrentX > x) CurrentY += TextHeight(QStringLiteral(" "));
    CurrentX = x;
}

// One set of metrics per font; the image only carries the resolution.
struct QtTextSurface::Metrics {
    QString name;
    double size;
    bool bold;
    QFont font;
    QImage device;
    QFontMetricsF fm;
    // Asked once: the font engine locks on every question.
    double height, averageCharWidth, ascent;
    Metrics(const QString& name, double size, bool bold, const QFont& font, double dpiX, double dpiY)
        : name(name),
          size(size),
          bold(bold),
          font(font),
          device(MakeDevice(dpiX, dpiY)),
          fm(font, &device),
          height(fm.height()),
          averageCharWidth(fm.averageCharWidth()),
          ascent(fm.ascent()) {}
    static QImage MakeDevice(double dpiX, double dpiY) {
        QImage img(1, 1, QImage::Format_RGB32);
        // Dots per metre is dpi divided by 0.0254: 96 dpi gives 3779.53, rounded to 3780.
        img.setDotsPerMeterX(static_cast<int>(std::nearbyint(dpiX / 0.0254)));
        img.setDotsPerMeterY(static_cast<int>(std::nearbyint(dpiY / 0.0254)));
        return img;
    }
};

QtTextSurface::QtTextSurface(double dpiX, double dpiY) : dpiX_(dpiX), dpiY_(dpiY) {}

QtTextSurface::QtTextSurface(const QFont& font, double dpiX, double dpiY)
    : dpiX_(dpiX), dpiY_(dpiY), baseFont_(font) {
    SetFontName(font.family());
    // pointSizeF() is not positive for a font sized in pixels, so such a font falls back to 8
    // points.
    SetFontSize(font.pointSizeF() > 0 ? font.pointSizeF() : 8.0);
    SetFontBold(font.bold());
}

QFont QtTextSurface::QtFont() const {
    QFont f = baseFont_ ? *baseFont_ : QFont(FontName());
    f.setFamily(FontName());
    f.setPointSizeF(FontSize());
    f.setBold(FontBold());
    return f;
}

bool QtTextSurface::IsCurrent(const Metrics& m) const {
    return m.bold == FontBold() && m.size == FontSize() && m.name == FontName();
}

QtTextSurface::Metrics& QtTextSurface::M() {
    if (metrics_ && IsCurrent(*metrics_)) return *metrics_;
    // The previous metrics become the spare, so toggling bold switches between two cached sets;
    // when neither matches, a new set replaces the one swapped in.
    std::swap(metrics_, spare_);
    if (!metrics_ || !IsCurrent(*metrics_))
        metrics_ = std::make_shared<Metrics>(FontName(), FontSize(), FontBold(), QtFont(), dpiX_, dpiY_);
    return *metrics_;
}

// Device pixels -> twips: the one conversion of this surface.
double QtTextSurface::TextWidth(const QString& text) { return M().fm.horizontalAdvance(text) * TwipsPerInch / dpiX_; }
// The text is ignored: every line has the font's height, e.g. 20 px at 96 dpi is 20 × 1440 / 96 =
// 300 twips.
double QtTextSurface::TextHeight(const QString&) { return M().height * TwipsPerInch / dpiY_; }
double QtTextSurface::AverageCharWidth() { return M().averageCharWidth * TwipsPerInch / dpiX_; }

void QtTextSurface::DrawText(double x, double y, const QString& text) {
    if (!painter_) return;
    // Trailing blanks draw nothing visible: leave them out.
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == QLatin1Char(' ')) --n;
    if (n == 0) return;
    const QFont& f = M().font;
    // The font and pen are set only when they differ from the painter's.
    if (painter_->font() != f) painter_->setFont(f);
    if (painter_->pen().color() != ForeColor()) painter_->setPen(ForeColor());
    const double px = x * dpiX_ / TwipsPerInch;
    // y is the top of the text, but drawText takes the baseline, so the ascent in pixels is added.
    const double py = y * dpiY_ / TwipsPerInch + M().ascent;
    painter_->drawText(QPointF(px, py), text.left(n));
}

}  // namespace quendrix
