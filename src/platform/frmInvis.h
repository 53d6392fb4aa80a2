// "Invisible Form for Background Tasks": a form that is never shown.  Its
// label measures text widths (OwnTextWidth), its two picture boxes serve the
// report layout of the print code.  Loaded on first use, unloaded by the
// print code after use.
#pragma once
#include <QFontMetrics>
#include <QHash>
#include <QLabel>
#include <QWidget>

namespace quendrix {

class frmInvis : public QWidget {
    Q_OBJECT
public:
    explicit frmInvis(QWidget* parent = nullptr);

    QLabel* lblSize;     // automatic size; caption "Label1"
    QLabel* picInvis;    // white, 2295 x 1695 twips
    QLabel* picInvis2;   // white, 2415 x 1695 twips

    // Width of `text` in the form's own font, in twips.
    double TextWidth(const QString& text) const;
    // The label's width after taking `text` and the font, in twips.
    double LabelWidth(const QString& text, const QFont& font);
    // The width in pixels the label takes for one line of `text` in `font`
    // (before its own least and greatest width), without laying the label
    // out: one set of metrics per font, and each text measured once per font
    // while the form lives.
    struct FontMeasure {
        QFontMetrics Metrics;
        QHash<QString, int> Widths;
        QFont Font;
        int LabelTextPixels(const QString& text);
        // The exact measure, without the remembered widths.
        int MeasureTextPixels(const QString& text) const;
        // Number texts (digits, separators, signs, exponent) are measured by
        // adding up their characters' advances, in the layout's own 1/64
        // pixel units, when the font's layout of them is plain addition
        // (no kerning or ligature among them); checked once per font.
        int NumberCheck = 0;  // 0 not yet checked, 1 addition holds, -1 it does not
        int Advance64[128] = {};  // advance of each number character, 1/64 pixel
        int Alone64[128] = {};    // its measured width as the last character, 1/64 pixel
        bool CheckNumberAddition();
        // The width by addition, or -1 when `text` is no number text.
        int NumberTextPixels(const QString& text) const;
    };
    FontMeasure& MeasureFor(const QFont& font);
    int LabelTextPixels(const QFont& font, const QString& text) { return MeasureFor(font).LabelTextPixels(text); }

private:
    void Form_Load() {}
    QHash<QString, FontMeasure> measures_;
};

// The one form, loaded on first use.
frmInvis& GetfrmInvis();
// Unloads the form; the next use loads it again.
void UnloadfrmInvis();

}  // namespace quendrix
