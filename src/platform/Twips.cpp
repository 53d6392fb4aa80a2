/*
 * Conversions between twips, millimetres and screen pixels, each of which reads the resolution
 * anew on every call. The resolution is a value pinned by tests when it is above zero, otherwise
 * the primary screen's logical dpi, and 96 when there is no screen.
 */
#include "Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace quendrix {

namespace {
// Set only by tests; 0 means "ask the screen".
struct DpiPin {
    double x = 0.0;
    double y = 0.0;
};
DpiPin& Pin() {
    static DpiPin pin;
    return pin;
}

QScreen* Screen() {
    // Only a QGuiApplication can be asked for a screen; under a plain QCoreApplication, or with no
    // application at all, this gives null.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen()
                                                                          : nullptr;
}
}  // namespace

double ScreenDpiX() {
    if (Pin().x > 0.0) return Pin().x;
    QScreen* s = Screen();
    const double d = s ? s->logicalDotsPerInchX() : 0.0;
    return d > 0.0 ? d : 96.0;
}

double ScreenDpiY() {
    if (Pin().y > 0.0) return Pin().y;
    QScreen* s = Screen();
    const double d = s ? s->logicalDotsPerInchY() : 0.0;
    return d > 0.0 ? d : 96.0;
}

void SetScreenDpiForTests(double dpiX, double dpiY) {
    Pin().x = dpiX;
    Pin().y = dpiY;
}

double TwipsPerPixelX() { return TwipsPerInch / ScreenDpiX(); }
double TwipsPerPixelY() { return TwipsPerInch / ScreenDpiY(); }

// 1440 twips at 96 dpi is 96 pixels; nearbyint rounds in the current rounding mode.
int TwipsToPixelsX(double twips) { return static_cast<int>(std::nearbyint(twips * ScreenDpiX() / TwipsPerInch)); }
int TwipsToPixelsY(double twips) { return static_cast<int>(std::nearbyint(twips * ScreenDpiY() / TwipsPerInch)); }
double PixelsToTwipsX(int pixels) { return pixels * TwipsPerInch / ScreenDpiX(); }
double PixelsToTwipsY(int pixels) { return pixels * TwipsPerInch / ScreenDpiY(); }

namespace {
constexpr int kLeastLineChars = 4096;
}

int ScreenLineChars() {
    QScreen* s = Screen();
    const QSize desktop = s ? s->virtualSize() : QSize();
    // The longer desktop side counts, never below 4096: a 3840×2160 desktop gives 4096.
    return std::max({desktop.width(), desktop.height(), kLeastLineChars});
}

QString ScreenLineText(const QString& text) {
    // No limit is ever below 4096, so shorter texts skip the screen query.
    if (text.size() <= kLeastLineChars) return text;  // the screen is not asked for the usual text
    qsizetype n = ScreenLineChars();
    if (text.size() <= n) return text;
    // A kept high surrogate would split a pair, so the cut moves one character earlier.
    if (text[n - 1].isHighSurrogate()) --n;
    return text.left(n);
}

double MmToTwips(double mm) { return mm * TwipsPerInch / MmPerInch; }
double TwipsToMm(double twips) { return twips * MmPerInch / TwipsPerInch; }

}  // namespace quendrix
