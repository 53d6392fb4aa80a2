/*
 * Shows the current print file, or the chart of a chart window, as page pictures that are drawn
 * once into an in-memory QImage and painted from there. The constructor builds the buttons, a
 * viewport widget holding a full-size picture and a hidden fitted picture, and two scroll bars,
 * wires their signals, and then calls PreviewForm_Load. That call sizes the full-size picture to
 * the printer page and draws page 1. Paging redraws the full-size picture through ShowPage. Zoom
 * swaps it for a smooth-scaled copy made by Stretch. Scroll values are twips and move the
 * full-size picture to negative offsets inside the viewport. mblnZoomed decides whether scroll
 * ranges are recomputed and whether the wheel is forwarded.
 */
#include "frmPreview.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>

#include "HelpService.h"
#include "PlatformServices.h"
#include "PrinterService.h"
#include "PrintingEntry.h"
#include "QxError.h"
#include "modPrint.h"
#include "QxHourglass.h"

namespace quendrix {

namespace {
// Runs a step whose failure changes nothing worth a report.
template <class F>
void Quietly(F&& step) noexcept {
    // Every exception from the step is swallowed, so in cmdPVZoom_Click each later step still runs
    // when an earlier one throws.
    try {
        step();
    } catch (...) {
    }
}

// A white picture of the screen's resolution.
QImage WhiteImage(QSize size) {
    // An empty size gives a null QImage; callers test isNull before painting onto it, and
    // paintEvent then just fills white.
    if (size.isEmpty()) return {};
    QImage img(size, QImage::Format_RGB32);
    // Dots per metre are screen dots per inch divided by 0.0254 metres per inch, e.g. 96 dpi gives
    // 3779.5, rounded to 3780, so text drawn on the image is measured at the screen's resolution.
    img.setDotsPerMeterX(static_cast<int>(std::nearbyint(ScreenDpiX() / 0.0254)));
    img.setDotsPerMeterY(static_cast<int>(std::nearbyint(ScreenDpiY() / 0.0254)));
    img.fill(Qt::white);
    return img;
}

// The button is owned by `parent` and is placed by a rectangle in twips.
QPushButton* Button(QWidget* parent, const char* name, const char* caption, const TwipsRect& r) {
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    SetGeometryTwips(b, r);
    return b;
}

double WidthTwips(const QWidget* w) { return PixelsToTwipsX(w->width()); }
double HeightTwips(const QWidget* w) { return PixelsToTwipsY(w->height()); }
}  // namespace

PreviewPicture::PreviewPicture(QWidget* parent) : QWidget(parent) {
    // Qt does not erase the background before paintEvent, which either fills the widget white or
    // draws the stored image.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Painting only copies the stored image; the page is drawn in ShowPage or Stretch, so a repaint
// never lays the page out again.
void PreviewPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (Image.isNull())
        p.fillRect(rect(), Qt::white);
    else
        p.drawImage(QPoint(0, 0), Image);
}

void PreviewPicture::mouseDoubleClickEvent(QMouseEvent* e) {
    // The callback is optional; without one the double-click is still accepted and does not travel
    // to the parent.
    if (DoubleClicked) DoubleClicked();
    e->accept();
}

frmPreview::frmPreview(QWidget* owner) : QxModalDialog(owner) {
    setObjectName("frmPreview");
    setWindowTitle(QStringLiteral("Preview"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    EscapeCancels = false;
    // The close box closes without emptying the print file.
    SetCancelButton(nullptr, [this] { Unload(); });

    // Positions and sizes are given in twips and converted to pixels by SetGeometryTwips.
    cmdPVPrevious = Button(this, "cmdPVPrevious", "&Previous", {240, 120, 975, 375});
    cmdPVNext = Button(this, "cmdPVNext", "&Next", {1320, 120, 855, 375});
    cmdPVZoom = Button(this, "cmdPVZoom", "&Zoom", {2400, 120, 855, 375});
    cmdPVPrint = Button(this, "cmdPVPrint", "Prin&t...", {3360, 120, 855, 375});
    cmdPVClose = Button(this, "cmdPVClose", "&Close", {4440, 120, 855, 375});
    cmdPVHelp = Button(this, "cmdPVHelp", "&Help", {5400, 120, 855, 375});

    // The viewport: picPV is its child and scrolls by being moved to negative offsets, so the
    // parent clips what lies outside it.
    picPVParent = new QWidget(this);
    picPVParent->setObjectName("picPVParent");
    SetGeometryTwips(picPVParent, {240, 840, 7695, 6495});
    picPV = new PreviewPicture(picPVParent);
    picPV->setObjectName("picPV");
    SetGeometryTwips(picPV, {720, 960, 2295, 2895});
    // The fitted picture shares the viewport with picPV and stays hidden until the first zoom.
    picPVScale = new PreviewPicture(picPVParent);
    picPVScale->setObjectName("picPVScale");
    SetGeometryTwips(picPVScale, {3480, 960, 2295, 2895});
    picPVScale->hide();

    vsbPV = new QScrollBar(Qt::Vertical, this);
    vsbPV->setObjectName("vsbPV");
    SetGeometryTwips(vsbPV, {8040, 840, 255, 6495});
    hsbPV = new QScrollBar(Qt::Horizontal, this);
    hsbPV->setObjectName("hsbPV");
    SetGeometryTwips(hsbPV, {120, 7560, 7935, 255});
    // The scroll bars take the keyboard too (arrows, Page Up and Down).
    vsbPV->setFocusPolicy(Qt::StrongFocus);
    hsbPV->setFocusPolicy(Qt::StrongFocus);
    ResizeTwips(this, 8295, 7815);

    connect(cmdPVPrevious, &QPushButton::clicked, this, [this] { cmdPVPrevious_Click(); });
    connect(cmdPVNext, &QPushButton::clicked, this, [this] { cmdPVNext_Click(); });
    connect(cmdPVZoom, &QPushButton::clicked, this, [this] { cmdPVZoom_Click(); });
    connect(cmdPVPrint, &QPushButton::clicked, this, [this] { cmdPVPrint_Click(); });
    connect(cmdPVClose, &QPushButton::clicked, this, [this] { cmdPVClose_Click(); });
    connect(cmdPVHelp, &QPushButton::clicked, this, [this] { cmdPVHelp_Click(); });
    connect(hsbPV, &QScrollBar::valueChanged, this, [this] { hsbPV_Change(); });
    connect(vsbPV, &QScrollBar::valueChanged, this, [this] { vsbPV_Change(); });
    // A double-click on the fitted picture toggles the zoom just as the Zoom button does.
    picPVScale->DoubleClicked = [this] { picPVScale_DblClick(); };

    // Loading runs last because it needs every widget created above.
    PreviewForm_Load();
}

// Collects the form's inner size, the bottom of the button row and the scroll bars' thickness in
// twips, the input of FullSizeLayout and FittedLayout; bottom() + 1 is used because QRect::bottom
// is the last pixel row inside the button.
PreviewFormSize frmPreview::FormSize() const {
    PreviewFormSize f;
    f.InnerWidth = WidthTwips(this);
    f.InnerHeight = HeightTwips(this);
    f.ButtonsBottom = PixelsToTwipsY(cmdPVHelp->geometry().bottom() + 1);
    f.VsbWidth = WidthTwips(vsbPV);
    f.HsbHeight = HeightTwips(hsbPV);
    return f;
}

// Resets paging and zoom state, sizes the full-size picture, draws according to the source, and
// finally sets the buttons; Next is enabled only when there are at least 2 pages.
void frmPreview::PreviewForm_Load() {
    Guard("PreviewForm_Load", [this] {
        HelpContextID = 0;
        Hourglass hourglass;  // while the first page is drawn
        mblnZoomed = false;
        mlngCurrPage = 1;
        PreviewFormSetup();
        // Database and current-trial sources draw page 1 of the print file, a chart is drawn
        // straight onto the full-size image as a single page, and no source leaves the picture
        // white.
        switch (SourceKind(Prt.PrintSourceForm)) {
        case PrintSourceKind::Dbase:
        case PrintSourceKind::CurrTrial: ShowPage(1); break;
        case PrintSourceKind::Chart: {
            // The image is null when the printer page has zero size, so nothing is painted.
            if (!picPV->Image.isNull()) {
                QPainter painter(&picPV->Image);
                PreviewChart(painter, QRectF(QPointF(0, 0), picPV->Image.size()));
            }
            PagesDrawn.push_back(1);
            // The page count is forced to 1 so that Next stays disabled for a chart.
            Prt.NoOfPrintPages = 1;
            break;
        }
        case PrintSourceKind::None: break;
        }
        // Display starts at page 1, so there is nothing before it.
        cmdPVPrevious->setEnabled(false);
        cmdPVNext->setEnabled(Prt.NoOfPrintPages >= 2);
    });
}

void frmPreview::PreviewFormSetup() {
    Guard("PreviewFormSetup", [this] { SetupPicPV(); });
}

void frmPreview::SetupPicPV() {
    Guard("SetupPicPV", [this] {
        // The printer's page at full size: a page twip is a screen twip.
        const PrinterPage page = CurrentPrinterPage();
        // Negative page sizes are clamped to 0; the picture then has an empty size and WhiteImage
        // returns a null image.
        pageWidth_ = std::max(0.0, page.WidthTwips);
        pageHeight_ = std::max(0.0, page.HeightTwips);
        picPV->resize(TwipsToPixelsX(pageWidth_), TwipsToPixelsY(pageHeight_));
        picPV->Image = WhiteImage(picPV->size());
        picPV->update();
    });
}

// Clears the full-size picture and draws one page of the print file on it;
// the fitted view, when shown, follows.
void frmPreview::ShowPage(int32_t page) {
    // A new white image each time keeps the previous page's drawing from showing through.
    picPV->Image = WhiteImage(picPV->size());
    if (!picPV->Image.isNull()) {
        QPainter painter(&picPV->Image);
        // The surface uses screen DPI but is scaled like the printer page, so a text placed in
        // printer twips lands at the same twip position on screen.
        QtTextSurface surface(ScreenDpiX(), ScreenDpiY());
        SetupPicLikePrinter(surface);
        surface.SetPainter(&painter);
        PreviewPrinterFilePage(page, surface);
    }
    // The page is recorded even when the image was null and nothing was drawn.
    PagesDrawn.push_back(page);
    picPV->update();
    // While zoomed, the fitted copy is remade from the freshly drawn full-size image.
    if (mblnZoomed) Stretch(*picPV, *picPVScale);
}

void frmPreview::cmdPVNext_Click() {
    Guard("cmdPVNext_Click", [this] {
        ++mlngCurrPage;
        // With 3 pages, stepping from 2 to 3 gives 3 >= 3 and disables Next.
        if (mlngCurrPage >= Prt.NoOfPrintPages) cmdPVNext->setEnabled(false);
        cmdPVPrevious->setEnabled(true);
        ShowPage(mlngCurrPage);
    });
}

void frmPreview::cmdPVPrevious_Click() {
    Guard("cmdPVPrevious_Click", [this] {
        --mlngCurrPage;
        // Stepping from 2 to 1 disables Previous; Next is re-enabled whenever there are 2 or more
        // pages, since a step back always leaves a later page.
        if (mlngCurrPage <= 1) cmdPVPrevious->setEnabled(false);
        cmdPVNext->setEnabled(Prt.NoOfPrintPages >= 2);
        ShowPage(mlngCurrPage);
    });
}

void frmPreview::PlaceViewport(const TwipsRect& r) {
    // viewport_ keeps the rectangle in twips because FitPage, SetupPicPVScale and SetPVScrollBars
    // read its width and height.
    viewport_ = r;
    SetGeometryTwips(picPVParent, r);
}

void frmPreview::FitPage(const PreviewLayout& layout) {
    // The viewport is placed first because both the factor and the fitted rectangle are computed
    // from viewport_.
    PlaceViewport(layout.Viewport);
    factor_ = FitFactor(viewport_.Width, viewport_.Height, pageWidth_, pageHeight_);
    SetupPicPVScale(factor_);
    Stretch(*picPV, *picPVScale);
}

void frmPreview::cmdPVZoom_Click() {
    Quietly([this] {
        // Both bars go back to value 1, which setValue clamps into their range, so a return to
        // full size starts at the top left.
        hsbPV->setValue(1);
        vsbPV->setValue(1);
    });
    // A hidden fitted picture means full size is showing, so this branch switches to the fitted
    // view.
    if (picPVScale->isHidden()) {
        Quietly([this] {
            picPV->hide();
            hsbPV->hide();
            vsbPV->hide();
        });
        // FitPage computes the factor, sizes picPVScale from it and stretches the full-size image
        // into it.
        Quietly([this] { FitPage(FittedLayout(FormSize())); });
        Quietly([this] {
            picPVScale->show();
            // The flag is set only after the fitted picture is shown; while it is true
            // SetPVScrollBars does nothing and the wheel is not forwarded.
            mblnZoomed = true;
        });
    } else {
        // The full-size viewport is restored first, and pending events are handled before the
        // pictures are swapped back.
        Quietly([this] { PlaceViewport(FullSizeLayout(FormSize()).Viewport); });
        Quietly([] { QApplication::processEvents(); });
        Quietly([this] {
            picPVScale->hide();
            picPV->show();
            vsbPV->show();
            hsbPV->show();
            mblnZoomed = false;
        });
        // The window may have changed its size while the page was fitted.
        Quietly([this] { PreviewForm_Resize(); });
    }
}

void frmPreview::picPVScale_DblClick() {
    // Forwards to the zoom toggle, so a double-click in the fitted view returns to full size.
    Guard("picPVScale_DblClick", [this] { cmdPVZoom_Click(); });
}

void frmPreview::SetupPicPVScale(double factor) {
    Guard("SetupPicPVScale", [&] {
        // FittedPage gives the rectangle of the page scaled by `factor` inside the viewport; the
        // image stays white until Stretch fills it.
        SetGeometryTwips(picPVScale, FittedPage(factor, pageWidth_, pageHeight_, viewport_.Width, viewport_.Height));
        picPVScale->Image = WhiteImage(picPVScale->size());
        picPVScale->update();
    });
}

void frmPreview::Stretch(const PreviewPicture& source, PreviewPicture& target) {
    Guard("Stretch", [&] {
        const QSize size = target.size();
        // A null source or an empty target gives a white image, or a null one for an empty size.
        if (source.Image.isNull() || size.isEmpty())
            target.Image = WhiteImage(size);
        else
            target.Image = source.Image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        target.update();
    });
}

void frmPreview::PreviewForm_Resize() {
    Guard("PreviewForm_Resize", [this] {
        const PreviewFormSize form = FormSize();
        PreviewLayout layout;
        // At full size the viewport is re-placed and picPV is repositioned from the current scroll
        // values; when fitted, the page is fitted again to the new size.
        if (!picPV->isHidden()) {
            layout = FullSizeLayout(form);
            PlaceViewport(layout.Viewport);
            // Scroll values are twips, e.g. a horizontal value of 1440 twips at 15 twips per pixel
            // moves picPV to x = -96.
            picPV->move(-TwipsToPixelsX(hsbPV->value()), -TwipsToPixelsY(vsbPV->value()));
        } else {
            layout = FittedLayout(form);
            FitPage(layout);
        }
        // The bars are placed in both views, then SetPVScrollBars recomputes their ranges unless
        // zoomed.
        SetGeometryTwips(vsbPV, layout.Vsb);
        SetGeometryTwips(hsbPV, layout.Hsb);
        SetPVScrollBars();
    });
}

void frmPreview::SetPVScrollBars() {
    Guard("SetPVScrollBars", [this] {
        // The fitted view has no scroll bars to set up.
        if (mblnZoomed) return;
        PreviewScrollInput in;
        in.PageWidth = pageWidth_;
        in.PageHeight = pageHeight_;
        in.ViewportWidth = viewport_.Width;
        in.ViewportHeight = viewport_.Height;
        in.VsbHeight = HeightTwips(vsbPV);
        in.HsbWidth = WidthTwips(hsbPV);
        QtTextSurface surface(ScreenDpiX(), ScreenDpiY());
        SetupPicLikePrinter(surface);
        // The height of one letter in the printer font is passed as the text-line measure.
        in.TextHeightA = surface.TextHeight(QStringLiteral("A"));
        // The current page steps are clamped to 1..32767 so that they fit an int16_t.
        in.VLargeNow = static_cast<int16_t>(std::clamp(vsbPV->pageStep(), 1, 32767));
        in.HLargeNow = static_cast<int16_t>(std::clamp(hsbPV->pageStep(), 1, 32767));
        const PreviewScrollRanges r = PreviewScrollBars(in);
        // Each range is applied only when PreviewScrollBars returned a value for it; the others
        // keep their current setting.
        if (r.VMax) vsbPV->setMaximum(*r.VMax);
        if (r.VLarge) vsbPV->setPageStep(*r.VLarge);
        if (r.VSmall) vsbPV->setSingleStep(*r.VSmall);
        if (r.HMax) hsbPV->setMaximum(*r.HMax);
        if (r.HLarge) hsbPV->setPageStep(*r.HLarge);
        if (r.HSmall) hsbPV->setSingleStep(*r.HSmall);
    });
}

void frmPreview::hsbPV_Change() {
    Guard("hsbPV_Change", [this] {
        // A value of v twips shifts picPV left by v twips, so the page is shown from x = v onward.
        picPV->move(-TwipsToPixelsX(hsbPV->value()), picPV->y());
        picPV->update();
    });
}

void frmPreview::vsbPV_Change() {
    // The vertical counterpart: the value in twips becomes picPV's negative y offset.
    Guard("vsbPV_Change", [this] { picPV->move(picPV->x(), -TwipsToPixelsY(vsbPV->value())); });
}

void frmPreview::cmdPVPrint_Click() {
    Guard("cmdPVPrint_Click", [this] {
        // The dialog is hidden before printing and unloaded afterwards.
        hide();
        DoPrint();  // the same print file, not laid out again
        Unload();
    });
}

void frmPreview::cmdPVClose_Click() {
    Guard("cmdPVClose_Click", [this] {
        // A fresh print file (one empty record, one page) replaces the previewed one; the close
        // box skips this and leaves the print file as it is.
        CreatePrintFile();
        Unload();
    });
}

void frmPreview::cmdPVHelp_Click() {
    Guard("cmdPVHelp_Click", [] { ShowHelpContext(0); });
}

void frmPreview::resizeEvent(QResizeEvent* e) {
    // The base class handles the event first, then the layout is redone for the new size.
    QxModalDialog::resizeEvent(e);
    PreviewForm_Resize();
}

void frmPreview::wheelEvent(QWheelEvent* e) {
    // The wheel over the page scrolls it.
    if (!mblnZoomed) QApplication::sendEvent(vsbPV, e);
}

void ShowPreviewDialog(QWidget* owner) {
    Guard("ShowPreviewDialog", [&] {
        // The dialog lives on the stack and is destroyed when exec returns.
        frmPreview dlg(owner);
        dlg.exec();
    });
}

}  // namespace quendrix
