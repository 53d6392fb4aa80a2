// The geometry of the preview window as plain functions, in twips: where the
// viewport and the scroll bars go, the factor and place of the fitted page,
// and the ranges of the scroll bars.  No size comes out negative: a window too
// small for its viewport gives sizes of 0.
#pragma once
#include <cstdint>
#include <optional>

#include "Twips.h"

namespace quendrix {

// What the layout of the preview reads of the form.
struct PreviewFormSize {
    double InnerWidth = 0.0;
    double InnerHeight = 0.0;
    double ButtonsBottom = 495.0;  // the Help button's top plus its height
    double VsbWidth = 255.0;
    double HsbHeight = 255.0;
};

// The room between the buttons and the viewport.
inline constexpr double PreviewViewportGap = 105.0;

struct PreviewLayout {
    TwipsRect Viewport;
    TwipsRect Vsb;
    TwipsRect Hsb;
    bool operator==(const PreviewLayout&) const = default;
};

// The page at full size: the viewport below the buttons, the vertical scroll
// bar at its right and the horizontal one below it.
PreviewLayout FullSizeLayout(const PreviewFormSize& form);
// The fitted view: the viewport takes the whole width and the height below
// the buttons (the scroll bars keep their places beside it, hidden).
PreviewLayout FittedLayout(const PreviewFormSize& form);

// The scale of the fitted page: the smaller of height and width ratio (the
// width ratio when both are equal); 0 for an empty page or viewport.
double FitFactor(double viewportWidth, double viewportHeight, double pageWidth, double pageHeight);
// The fitted page: the page times `factor`, centred in the viewport.
TwipsRect FittedPage(double factor, double pageWidth, double pageHeight, double viewportWidth,
                     double viewportHeight);

// The scroll bars of the full-size page; a value the scroll bar would not take
// (out of the 16-bit range, a change of 0 or less) is left out and the bar
// keeps its own.
struct PreviewScrollRanges {
    std::optional<int16_t> VMax, VLarge, VSmall, HMax, HLarge, HSmall;
    bool operator==(const PreviewScrollRanges&) const = default;
};
struct PreviewScrollInput {
    double PageWidth = 0.0, PageHeight = 0.0;
    double ViewportWidth = 0.0, ViewportHeight = 0.0;
    double VsbHeight = 0.0, HsbWidth = 0.0;
    double TextHeightA = 0.0;  // a line of the page's font
    int16_t VLargeNow = 1, HLargeNow = 1;  // the large changes the bars hold now
};
PreviewScrollRanges PreviewScrollBars(const PreviewScrollInput& in);

}  // namespace quendrix
