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
        int LabelTextPixels(const QString& text);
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
