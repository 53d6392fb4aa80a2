/*
 * Computes the preview window's geometry in twips. Both layouts put the viewport top at the
 * buttons' bottom plus the gap and share one scroll-bar placement. The fit factor scales the page
 * into the viewport, and the fitted page centres it. The scroll ranges turn page-minus-viewport
 * sizes into 16-bit scroll values. NotNegative clamps every size, so a small window gives 0, never
 * a negative width.
 */
#include "PreviewGeometry.h"

#include <algorithm>
#include <cmath>

namespace quendrix {

namespace {
double NotNegative(double x) { return std::max(0.0, x); }

// The nearest 16-bit whole number (halves to even), if there is one.
std::optional<int16_t> Whole16(double x) {
    if (!std::isfinite(x)) return std::nullopt;
    // A non-finite or out-of-range value gives nullopt rather than an overflowing cast.
    const double r = std::nearbyint(x);
    if (r < -32768.0 || r > 32767.0) return std::nullopt;
    return static_cast<int16_t>(r);
}

// A large or small change: a whole number of at least 1.
std::optional<int16_t> Change(double x) {
    const std::optional<int16_t> v = Whole16(x);
    // A value such as 0.4 rounds to 0 and is dropped, so the bar keeps its own change.
    if (!v || *v < 1) return std::nullopt;
    return v;
}

double ViewportTop(const PreviewFormSize& f) { return f.ButtonsBottom + PreviewViewportGap; }

// The scroll bars beside and below a viewport.
void PlaceScrollBars(const PreviewFormSize& f, PreviewLayout& l) {
    const TwipsRect& v = l.Viewport;
    // The vertical bar hugs the right edge and is as tall as the viewport; the horizontal bar
    // starts right under the viewport.
    l.Vsb = {NotNegative(f.InnerWidth - f.VsbWidth), v.Top, f.VsbWidth, v.Height};
    l.Hsb = {0.0, v.Top + v.Height, NotNegative(f.InnerWidth - f.VsbWidth), f.HsbHeight};
}
}  // namespace

PreviewLayout FullSizeLayout(const PreviewFormSize& f) {
    PreviewLayout l;
    const double top = ViewportTop(f);
    // Example: InnerHeight 5000, top 495+105=600 and HsbHeight 255 give a viewport height of 4145.
    l.Viewport = {0.0, top, NotNegative(f.InnerWidth - f.VsbWidth), NotNegative(f.InnerHeight - top - f.HsbHeight)};
    PlaceScrollBars(f, l);
    return l;
}

PreviewLayout FittedLayout(const PreviewFormSize& f) {
    PreviewLayout l;
    const double top = ViewportTop(f);
    l.Viewport = {0.0, top, NotNegative(f.InnerWidth), NotNegative(f.InnerHeight - top)};
    PlaceScrollBars(f, l);
    return l;
}

double FitFactor(double viewportWidth, double viewportHeight, double pageWidth, double pageHeight) {
    // The negated tests also turn NaN page sizes into 0.
    if (!(pageWidth > 0.0) || !(pageHeight > 0.0)) return 0.0;
    const double byHeight = NotNegative(viewportHeight) / pageHeight;
    const double byWidth = NotNegative(viewportWidth) / pageWidth;
    return byHeight < byWidth ? byHeight : byWidth;
}

TwipsRect FittedPage(double factor, double pageWidth, double pageHeight, double viewportWidth,
                     double viewportHeight) {
    const double h = NotNegative(pageHeight * factor);
    const double w = NotNegative(pageWidth * factor);
    // A page wider than the viewport gets a negative left, overhanging both sides equally: a
    // viewport 1000 wide and a page 1200 wide give left -100.
    return {(viewportWidth - w) / 2.0, (viewportHeight - h) / 2.0, w, h};
}

PreviewScrollRanges PreviewScrollBars(const PreviewScrollInput& in) {
    PreviewScrollRanges r;
    // A page that fits leaves nothing to scroll: the maximum stays 0.
    r.VMax = Whole16(NotNegative(in.PageHeight - in.ViewportHeight));
    // Example: VsbHeight 3000 and TextHeightA 240 give a large change of 2760 and a small change
    // of 276; a dropped large change makes the small one use VLargeNow.
    r.VLarge = Change(in.VsbHeight - in.TextHeightA);
    r.VSmall = Change(r.VLarge.value_or(in.VLargeNow) / 10.0);
    r.HMax = Whole16(NotNegative(in.PageWidth - in.ViewportWidth));
    r.HLarge = Change(in.HsbWidth);
    r.HSmall = Change(r.HLarge.value_or(in.HLargeNow) / 10.0);
    return r;
}

}  // namespace quendrix
