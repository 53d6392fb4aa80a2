// A surface that measures and lays out text line by line, as the printed
// reports need: a scale size in twips, a current position, one font (name,
// size, bold, colour), text width and height, printing with or without a line
// end, tab columns of the average character width, clearing.  The Qt surface
// measures at a device's resolution and may draw onto a painter; the fixed one
// has exact, font-independent metrics for tests.
#pragma once
#include <QColor>
#include <QFont>
#include <QString>
#include <memory>
#include <optional>

class QPainter;
class QPaintDevice;

namespace quendrix {

class TextSurface {
public:
    virtual ~TextSurface() = default;

    // The inner size of the surface in twips (its scale width and height).
    double ScaleWidth() const { return scaleWidth_; }
    double ScaleHeight() const { return scaleHeight_; }
    void SetScaleSize(double width, double height) {
        scaleWidth_ = width;
        scaleHeight_ = height;
    }

    double CurrentX = 0.0;
    double CurrentY = 0.0;

    QString FontName() const { return fontName_; }
    double FontSize() const { return fontSize_; }
    bool FontBold() const { return bold_; }
    QColor ForeColor() const { return color_; }
    void SetFontName(const QString& name);
    void SetFontSize(double points);
    void SetFontBold(bool bold);
    void SetForeColor(const QColor& color) { color_ = color; }

    // Width and height of one line of `text` in the current font, in twips.
    virtual double TextWidth(const QString& text) = 0;
    virtual double TextHeight(const QString& text) = 0;
    // Width of one tab column: the average character of the current font.
    virtual double AverageCharWidth() = 0;

    // Draws `text` at the current position (its top); with a line end the
    // position moves to the left margin of the next line, else behind the text.
    void Print(const QString& text, bool lineEnd);
    // Moves to tab column n (Tab(0) = Tab(1)); a position already past that
    // column goes to column n of the next line.
    void Tab(int n);
    // Clears the drawing and puts the position back to the top left.
    virtual void Clear() { CurrentX = CurrentY = 0.0; }

protected:
    // Draws one text with its top left corner at (x, y) twips.
    virtual void DrawText(double /*x*/, double /*y*/, const QString& /*text*/) {}
    virtual void FontChanged() {}

private:
    double scaleWidth_ = 0.0, scaleHeight_ = 0.0;
    QString fontName_ = QStringLiteral("Arial");
    double fontSize_ = 10.0;
    bool bold_ = false;
    QColor color_ = Qt::black;
};

// Metrics of a real font at a device's resolution.  With a painter set, every
// printed text is drawn onto it (twips converted to the device's pixels here).
class QtTextSurface : public TextSurface {
public:
    // dpi: the resolution at which fonts are measured (the printer's, or the screen's).
    explicit QtTextSurface(double dpiX, double dpiY);
    explicit QtTextSurface(const QFont& font, double dpiX, double dpiY);

    double TextWidth(const QString& text) override;
    double TextHeight(const QString& text) override;
    double AverageCharWidth() override;

    // Draw onto `painter` (nullptr: measure only).  The painter's device has the
    // resolution given above; `originX/Y` pixels are the top left of the page.
    void SetPainter(QPainter* painter) { painter_ = painter; }
    double DpiX() const { return dpiX_; }
    double DpiY() const { return dpiY_; }

protected:
    void DrawText(double x, double y, const QString& text) override;

private:
    struct Metrics;
    // The metrics of the current font; the last two fonts are kept, so that
    // switching bold on and off measures nothing again.
    Metrics& M();
    bool IsCurrent(const Metrics& m) const;
    QFont QtFont() const;
    double dpiX_, dpiY_;
    std::optional<QFont> baseFont_;
    std::shared_ptr<Metrics> metrics_, spare_;
    QPainter* painter_ = nullptr;
};

// Exact metrics for tests: every character is CharWidth twips wide (bold adds
// BoldExtra), a line is LineHeight twips, at any font size.  Drawn texts are
// kept so tests can read what was drawn and where.
class FixedTextSurface : public TextSurface {
public:
    double CharWidth = 100.0;
    double BoldExtra = 20.0;
    double LineHeight = 240.0;

    struct Drawn {
        double X, Y;
        bool Bold;
        QString Text;
    };
    std::vector<Drawn> DrawnTexts;

    double TextWidth(const QString& text) override {
        return text.size() * (CharWidth + (FontBold() ? BoldExtra : 0.0));
    }
    double TextHeight(const QString&) override { return LineHeight; }
    double AverageCharWidth() override { return CharWidth; }
    void Clear() override {
        TextSurface::Clear();
        DrawnTexts.clear();
    }

protected:
    void DrawText(double x, double y, const QString& text) override { DrawnTexts.push_back({x, y, FontBold(), text}); }
};

}  // namespace quendrix
