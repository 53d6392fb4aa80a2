/*
 * Builds the hidden form that measures text, and keeps one copy of it alive through a static
 * guarded pointer: GetfrmInvis loads it and UnloadfrmInvis deletes it. Widths come two ways.
 * LabelWidth gives the label the text and font and reads its laid-out width. FontMeasure computes
 * pixel widths without laying anything out; it keeps one entry per font key in measures_, and
 * inside that one width per text. For texts made only of number characters, a check run once per
 * font decides whether adding up the characters' advances in 1/64 pixel units gives the layout's
 * own width; where it does, such texts skip both the layout and the cache.
 */
#include "frmInvis.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <cmath>
#include <cstdint>
#include <QPointer>

#include "Twips.h"

namespace quendrix {

namespace {
// A label painted white needs autoFillBackground, or the palette's Window colour is never drawn;
// its size is fixed from twips.
QLabel* PictureBox(QWidget* parent, double wTwips, double hTwips) {
    auto* p = new QLabel(parent);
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
    // QPointer goes back to null when the form is deleted, so GetfrmInvis then makes a new one.
    static QPointer<frmInvis> form;
    return form;
}
}  // namespace

frmInvis::frmInvis(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmInvis"));
    setWindowTitle(QStringLiteral("Invisible Form for Background Tasks"));
    // The widget can be shown and laid out without ever appearing on screen.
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
    Form_Load();
}

double frmInvis::TextWidth(const QString& text) const {
    return PixelsToTwipsX(QFontMetrics(font()).horizontalAdvance(text));
}

double frmInvis::LabelWidth(const QString& text, const QFont& f) {
    // Setting the font only when it differs spares a relayout per call. The WA_SetFont test makes
    // the first call set the font even where the inherited one already equals f.
    if (lblSize->font() != f || !lblSize->testAttribute(Qt::WA_SetFont)) lblSize->setFont(f);
    lblSize->setText(text);
    lblSize->adjustSize();
    return PixelsToTwipsX(lblSize->width());
}

frmInvis::FontMeasure& frmInvis::MeasureFor(const QFont& f) {
    // Fonts with equal keys share one FontMeasure and its remembered widths.
    const QString key = f.key();
    auto it = measures_.find(key);
    if (it == measures_.end()) {
        it = measures_.insert(key, FontMeasure{QFontMetrics(f), {}, f});
    }
    return it.value();
}

namespace {
// A rectangle so large that no single line of text reaches its edge.
constexpr int kRoom = 1 << 24;
// The same flags for the exact measure and for the single characters of the check, so both treat
// tabs and alignment alike.
constexpr int kMeasureFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextExpandTabs;
const char kNumberChars[] = "0123456789.,-+E";
}  // namespace

int frmInvis::FontMeasure::MeasureTextPixels(const QString& text) const {
    return Metrics.boundingRect(QRect(0, 0, kRoom, kRoom), kMeasureFlags, text).width();
}

int frmInvis::FontMeasure::NumberTextPixels(const QString& text) const {
    const qsizetype n = text.size();
    // Empty or longer texts give -1, and the caller then measures them exactly.
    if (n == 0 || n > 64) return -1;
    const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
    int64_t sum = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t ch = p[i];
        // A character outside 0..127, or one with no advance (not a number character), means this
        // is no number text.
        if (ch >= 128 || Advance64[ch] <= 0) return -1;
        // Each character but the last adds its advance; the last adds its width measured alone.
        // For "12": Advance64['1'] + Alone64['2'].
        sum += i + 1 < n ? Advance64[ch] : Alone64[ch];
    }
    // For example, a sum of 650 units gives (650 + 63) / 64 = 11 pixels.
    return static_cast<int>((sum + 63) / 64);  // the layout's width rounded up to whole pixels
}

bool frmInvis::FontMeasure::CheckNumberAddition() {
    if (NumberCheck != 0) return NumberCheck > 0;
    // Set to -1 before any test, so every early return below leaves addition refused for this
    // font.
    NumberCheck = -1;
    // The font's fractional measure, in the layout's 1/64 pixel units.
    const QFontMetricsF f(Font);
    // Accepts a measure only when it is a whole, positive number of 1/64 units: 7.5 px gives 480,
    // but 7.51 px gives 480.64 and fails.
    auto units = [](qreal v, int& out) {
        const qreal u = v * 64.0;
        out = static_cast<int>(std::lround(u));
        return std::abs(u - out) < 1e-6 && out > 0;
    };
    for (const char* c = kNumberChars; *c; ++c) {
        const QString one = QString(QLatin1Char(*c));
        const auto ch = static_cast<unsigned char>(*c);
        if (!units(f.horizontalAdvance(one), Advance64[ch])) return false;
        if (!units(f.boundingRect(QRectF(0, 0, kRoom, kRoom), kMeasureFlags, one).width(), Alone64[ch])) return false;
    }
    // Addition must give the exact measure for every pair and for longer texts.
    QStringList samples;
    // All 15 × 15 two-character pairs of the number characters.
    for (const char* a = kNumberChars; *a; ++a)
        for (const char* b = kNumberChars; *b; ++b) samples << QString(QLatin1Char(*a)) + QLatin1Char(*b);
    // A fixed seed, so every font is tried on the same 200 texts, of lengths 3 to 22.
    uint32_t seed = 12345;
    const int count = static_cast<int>(sizeof kNumberChars) - 1;
    for (int i = 0; i < 200; ++i) {
        QString t;
        const int len = 3 + i % 20;
        for (int k = 0; k < len; ++k) {
            seed = seed * 1103515245u + 12345u;
            t += QLatin1Char(kNumberChars[(seed >> 16) % count]);
        }
        samples << t;
    }
    for (const QString& t : samples)
        if (NumberTextPixels(t) != MeasureTextPixels(t)) {
            // With the advances zeroed, NumberTextPixels answers -1 for every text.
            for (int& a : Advance64) a = 0;
            return false;
        }
    NumberCheck = 1;
    return true;
}

int frmInvis::FontMeasure::LabelTextPixels(const QString& text) {
    if (NumberCheck == 0) CheckNumberAddition();
    if (NumberCheck > 0) {
        const int px = NumberTextPixels(text);
        // A number text is answered by addition and is not stored in Widths.
        if (px >= 0) return px;
    }
    auto w = Widths.constFind(text);
    if (w != Widths.constEnd()) return w.value();
    // A bound on the memory: texts of long gone grids are dropped now and then.
    constexpr qsizetype kMaxTexts = 2000000;
    // At the limit the whole cache is emptied at once and then fills again.
    if (Widths.size() >= kMaxTexts) Widths.clear();
    const int px = MeasureTextPixels(text);
    Widths.insert(text, px);
    return px;
}

frmInvis& GetfrmInvis() {
    auto& form = Slot();
    if (!form) form = new frmInvis();
    return *form;
}

void UnloadfrmInvis() {
    // Deleting a null pointer does nothing, so a second unload changes nothing.
    delete Slot().data();
    Slot() = nullptr;
}

}  // namespace quendrix
