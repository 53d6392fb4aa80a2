/*
 * Keeps one hidden helper form that measures text; GetfrmInvis creates it on demand and
 * UnloadfrmInvis destroys it. TextWidth and LabelWidth answer in twips: the first from the metrics
 * of the form's own font, the second by resizing the real label. LabelTextPixels answers in pixels
 * from a per-font cache, which MeasureFor fills as fonts are first asked for. The two white
 * picture boxes are made at fixed twips sizes.
 */
#include "frmInvis.h"

#include <QFontMetrics>
#include <QPointer>

#include "Twips.h"

namespace quendrix {

namespace {
QLabel* PictureBox(QWidget* parent, double wTwips, double hTwips) {
    auto* p = new QLabel(parent);
    // The background must be auto-filled, or the white Window colour set just below would never be
    // painted.
    p->setAutoFillBackground(true);
    QPalette pal = p->palette();
    pal.setColor(QPalette::Window, Qt::white);
    p->setPalette(pal);
    p->setFixedSize(TwipsToPixelsX(wTwips), TwipsToPixelsY(hTwips));
    return p;
}

// Left to the end of the run when never unloaded: a hidden form holds nothing
// that needs closing.
QPointer<frmInvis>& Slot() {
    static QPointer<frmInvis> form;
    return form;
}
}  // namespace

frmInvis::frmInvis(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmInvis"));
    setWindowTitle(QStringLiteral("Invisible Form for Background Tasks"));
    // WA_DontShowOnScreen keeps the form off the screen even when it is shown.
    setAttribute(Qt::WA_DontShowOnScreen);
    setWindowFlags(Qt::Tool);
    lblSize = new QLabel(QStringLiteral("Label1"), this);
    lblSize->setObjectName(QStringLiteral("lblSize"));
    lblSize->setWordWrap(false);
    lblSize->setContentsMargins(0, 0, 0, 0);
    lblSize->adjustSize();
    picInvis = PictureBox(this, 2295.0, 1695.0);
    picInvis->setObjectName(QStringLiteral("picInvis"));
    picInvis2 = PictureBox(this, 2415.0, 1695.0);
    picInvis2->setObjectName(QStringLiteral("picInvis2"));
    // Form_Load runs last, after every child exists.
    Form_Load();
}

double frmInvis::TextWidth(const QString& text) const {
    return PixelsToTwipsX(QFontMetrics(font()).horizontalAdvance(text));
}

double frmInvis::LabelWidth(const QString& text, const QFont& f) {
    // Setting the font when it differs, or when the label still inherits the form's font, makes
    // the label's font explicitly its own. After that, equal fonts skip the call.
    if (lblSize->font() != f || !lblSize->testAttribute(Qt::WA_SetFont)) lblSize->setFont(f);
    lblSize->setText(text);
    // The label must be resized to the new text before its width is read.
    lblSize->adjustSize();
    return PixelsToTwipsX(lblSize->width());
}

frmInvis::FontMeasure& frmInvis::MeasureFor(const QFont& f) {
    // Fonts with the same key() share one set of metrics and one width cache.
    const QString key = f.key();
    auto it = measures_.find(key);
    if (it == measures_.end()) it = measures_.insert(key, FontMeasure{QFontMetrics(f), {}});
    return it.value();
}

int frmInvis::FontMeasure::LabelTextPixels(const QString& text) {
    auto w = Widths.constFind(text);
    if (w != Widths.constEnd()) return w.value();
    // A bound on the memory: texts of long gone grids are dropped now and then.
    constexpr qsizetype kMaxTexts = 2000000;
    // When 2,000,000 texts are cached, the whole cache is cleared rather than trimmed, and
    // measuring starts over.
    if (Widths.size() >= kMaxTexts) Widths.clear();
    constexpr int kRoom = 1 << 24;
    // The 2^24-pixel box with no word-wrap flag measures one line, with tabs expanded. For
    // example, "A\tB" is measured once per font and then read from Widths.
    const int px =
        Metrics.boundingRect(QRect(0, 0, kRoom, kRoom), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextExpandTabs, text)
            .width();
    Widths.insert(text, px);
    return px;
}

frmInvis& GetfrmInvis() {
    auto& form = Slot();
    // The QPointer turns null if the form is deleted elsewhere, so the next call creates a new
    // one.
    if (!form) form = new frmInvis();
    return *form;
}

void UnloadfrmInvis() {
    // Deleting a null pointer does nothing, so unloading twice is harmless.
    delete Slot().data();
    Slot() = nullptr;
}

}  // namespace quendrix
