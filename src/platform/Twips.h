// Twips and millimetres <-> screen pixels: the one place where the program's
// units meet the screen.  1440 twips make an inch; the screen's logical dots
// per inch come from the primary screen.
#pragma once
#include <QString>

namespace quendrix {

constexpr double TwipsPerInch = 1440.0;
constexpr double MmPerInch = 25.4;

// The screen's logical dots per inch (96 when there is no screen).
double ScreenDpiX();
double ScreenDpiY();
// Tests pin the resolution (0 = the screen's again).
void SetScreenDpiForTests(double dpiX, double dpiY);

double TwipsPerPixelX();
double TwipsPerPixelY();

// Whole pixels, nearest, halves to even.
int TwipsToPixelsX(double twips);
int TwipsToPixelsY(double twips);
double PixelsToTwipsX(int pixels);
double PixelsToTwipsY(int pixels);

// A control's place in twips: left, top, width, height.
struct TwipsRect {
    double Left = 0, Top = 0, Width = 0, Height = 0;
    bool operator==(const TwipsRect&) const = default;
};

double MmToTwips(double mm);
double TwipsToMm(double twips);

// The most characters of one line of text that the screen can show: a
// character takes a pixel at least, and the longer side of the desktop has
// this many (4096 at least, also without a screen).
int ScreenLineChars();
// `text` cut after ScreenLineChars() characters (never inside one): what a
// control lays out, measures or draws of a longer text (a name of thousands
// of characters), which shows no more than that.
QString ScreenLineText(const QString& text);

}  // namespace quendrix
