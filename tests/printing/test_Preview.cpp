// The print preview: its geometry as a table, paging, the fitted view, Print,
// Close and the close box, a chart's one page.
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "ChartsEntry.h"
#include "ChildWindowFixture.h"
#include "GuiTestSupport.h"
#include "HelpService.h"
#include "QxError.h"
#include "PrintTestSupport.h"
#include "PrintingEntry.h"
#include "frmPreview.h"

namespace quendrix::test {
namespace {

// ---- geometry ---------------------------------------------------------------

struct LayoutCase {
    const char* what;
    // form is the window's inner size in twips; full and fitted each hold the expected viewport,
    // vertical scroll bar and horizontal scroll bar rectangles.
    PreviewFormSize form;
    PreviewLayout full, fitted;
};

// At design size the full-size viewport is 8295 − 255 = 8040 wide and 7815 − 600 − 255 = 6960
// high, with the bars beside and below it; the fitted viewport spans the whole 8295 x 7215 under
// the top band.
TEST(PreviewGeometry, ViewportAndScrollBarsFollowTheWindow) {
    // In the too-small case 200 − 255 and 300 − 600 − 255 are negative, so each size is held at 0
    // and the bars stay at the viewport's origin.
    const LayoutCase cases[] = {
        {"design size", {8295, 7815},
         {{0, 600, 8040, 6960}, {8040, 600, 255, 6960}, {0, 7560, 8040, 255}},
         {{0, 600, 8295, 7215}, {8040, 600, 255, 7215}, {0, 7815, 8040, 255}}},
        {"wider and lower", {12000, 3000},
         {{0, 600, 11745, 2145}, {11745, 600, 255, 2145}, {0, 2745, 11745, 255}},
         {{0, 600, 12000, 2400}, {11745, 600, 255, 2400}, {0, 3000, 11745, 255}}},
        // Too small for the viewport: sizes of 0, never negative.
        {"too small", {200, 300},
         {{0, 600, 0, 0}, {0, 600, 255, 0}, {0, 600, 0, 255}},
         {{0, 600, 200, 0}, {0, 600, 255, 0}, {0, 600, 0, 255}}},
    };
    // Both layouts come from the same form size, so one case checks the two modes side by side;
    // `what` labels a failure.
    for (const LayoutCase& c : cases) {
        EXPECT_EQ(FullSizeLayout(c.form), c.full) << c.what;
        EXPECT_EQ(FittedLayout(c.form), c.fitted) << c.what;
    }
}

// The factor is the smaller of the two viewport-to-page ratios: for the tall page 8000/4800 and
// 3000/6000 give 0.5, so the page is 2400 x 3000, centred at (8000 − 2400) / 2 = 2800.
TEST(PreviewGeometry, FitFactorAndCentring) {
    struct Case {
        const char* what;
        // vw and vh are the viewport size and pw and ph the page size in twips; factor and page
        // are the expected results.
        double vw, vh, pw, ph, factor;
        TwipsRect page;
    };
    const Case cases[] = {
        // A page taller than wide in a wide viewport: the height ratio, centred across.
        {"tall page, wide view", 8000, 3000, 4800, 6000, 0.5, {2800, 0, 2400, 3000}},
        {"wide page, tall view", 3000, 8000, 6000, 4800, 0.5, {0, 2800, 3000, 2400}},
        {"equal ratios take the width", 3000, 3000, 6000, 6000, 0.5, {0, 0, 3000, 3000}},
        {"page smaller than the view", 12000, 9000, 6000, 6000, 1.5, {1500, 0, 9000, 9000}},
        {"empty viewport", 0, 0, 6000, 4800, 0.0, {0, 0, 0, 0}},
        {"empty page", 3000, 3000, 0, 0, 0.0, {1500, 1500, 0, 0}},
    };
    for (const Case& c : cases) {
        // FittedPage gets the computed factor, not the table's, so a wrong factor also shows in
        // the page rectangle.
        const double f = FitFactor(c.vw, c.vh, c.pw, c.ph);
        EXPECT_DOUBLE_EQ(f, c.factor) << c.what;
        EXPECT_EQ(FittedPage(f, c.pw, c.ph, c.vw, c.vh), c.page) << c.what;
    }
}

// In the first case the vertical maximum is 15000 − 6960 = 8040, its large change 6960 − 240 =
// 6720 and its small change a tenth, 672; across, 11000 − 8040 = 2960, 8040 and 804.
TEST(PreviewGeometry, ScrollRanges) {
    using R = PreviewScrollRanges;
    struct Case {
        const char* what;
        PreviewScrollInput in;
        R want;
    };
    const Case cases[] = {
        {"page larger than the view", {11000, 15000, 8040, 6960, 6960, 8040, 240, 1, 1},
         R{8040, 6720, 672, 2960, 8040, 804}},
        {"page that fits: nothing to scroll", {6000, 4800, 8040, 6960, 6960, 8040, 240, 1, 1},
         R{0, 6720, 672, 0, 8040, 804}},
        {"halves to even", {100, 100.5, 0, 0, 345, 25, 0, 1, 1}, R{100, 345, 34, 100, 25, 2}},
        // A change of 0 or less is not taken; the small change follows the bar's own.
        {"bars too short", {11000, 15000, 8040, 0, 0, 0, 240, 50, 70}, R{15000, {}, 5, 2960, {}, 7}},
        {"beyond 16 bits", {40000, 40000, 0, 0, 400000, 8040, 240, 1, 1}, R{{}, {}, {}, {}, 8040, 804}},
    };
    for (const Case& c : cases) EXPECT_EQ(PreviewScrollBars(c.in), c.want) << c.what;
}

// ---- the window -------------------------------------------------------------

// A main window with a database window of the small project, a printer page
// of 4800 x 6000 twips (taller than wide) and fixed metrics for layouts.
class Preview : public ChildWindowFixture {
protected:
    // The page hook captures this, so a test can change `page` before the preview lays it out.
    void SetUp() override {
        ChildWindowFixture::SetUp();
        Plat.PrinterPageHook = [this] { return page; };
        // The print state is reset so no pages from an earlier test reach the preview.
        Prt = PrintFileState();
        SmallProjectWithTrials();
        CreateDbaseWin();
        // Events are processed first so the new database window is the active subwindow when it is
        // read.
        QApplication::processEvents();
        dbase = Area().activeSubWindow();
        ASSERT_NE(dbase, nullptr);
    }
    // The hooks are cleared before the fixture goes, since the page hook captures this and the
    // print hooks may capture a test's locals.
    void TearDown() override {
        Plat.PrinterPageHook = nullptr;
        Plat.TextSurfaceHook = nullptr;
        Plat.PrintJobHook = nullptr;
        Plat.PrintDialogHook = nullptr;
        Prt = PrintFileState();
        ChildWindowFixture::TearDown();
    }
    // A print file of n pages, each with one line of text.
    void Pages(int n) {
        // A surface set up like the printer, so the records carry the printer's metrics.
        FixedTextSurface s;
        SetupPicLikePrinter(s);
        CreatePrintFile();
        for (int p = 1; p <= n; ++p) {
            // Every page after the first clears the surface and starts a new page; Pages(3) gives
            // three pages of one record each.
            if (p > 1) {
                s.Clear();
                PrintPFNewPage(s);
            }
            PrintAndRecord(QStringLiteral("Body of page %1").arg(p), 1, s);
        }
        // Closing ends the last page, so NoOfPrintPages matches n.
        ClosePrintFile(s);
    }
    // The preview of `source` (the database window unless told), shown at w x h pixels.
    std::unique_ptr<frmPreview> Open(int w = 300, int h = 200, QWidget* source = nullptr) {
        // The source must be set before the form is made, as the preview reads it to decide what
        // it shows.
        Prt.PrintSourceForm = source ? source : dbase;
        auto d = std::make_unique<frmPreview>(win);
        d->resize(w, h);
        d->show();
        // EXPECT rather than ASSERT, since this helper returns a value and cannot stop the test.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d.get()));
        return d;
    }
    static bool Fitted(const frmPreview& d) {
        // Fitted mode needs the flag, the scaled picture shown and the full-size picture and both
        // bars hidden, all at once.
        return d.mblnZoomed && !d.picPVScale->isHidden() && d.picPV->isHidden() && d.vsbPV->isHidden() &&
               d.hsbPV->isHidden();
    }
    // The fitted picture is the full-size page scaled smoothly.
    static bool FittedShowsPage(const frmPreview& d) {
        // Comparing whole images means any change of the fitted size or smoothing fails the check.
        return d.picPVScale->Image ==
               d.picPV->Image.scaled(d.picPVScale->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }

    // 4800 wide and 6000 high, so in a wide window the height ratio decides the fit.
    PrinterPage page{4800.0, 6000.0, QStringLiteral("Arial"), 10.0, Qt::black};
    QWidget* dbase = nullptr;
};

TEST_F(Preview, OnePageHasNoPageButtons) {
    Pages(1);
    auto d = Open();
    EXPECT_EQ(d->windowTitle(), "Preview");
    EXPECT_FALSE(d->cmdPVPrevious->isEnabled());
    EXPECT_FALSE(d->cmdPVNext->isEnabled());
    // Only page 1 has been drawn, once.
    EXPECT_EQ(d->PagesDrawn, std::vector<int32_t>{1});
    // One page twip is one screen twip.
    EXPECT_EQ(d->picPV->size(), QSize(TwipsToPixelsX(4800), TwipsToPixelsY(6000)));
    EXPECT_TRUE(host.Errors.empty());
}

TEST_F(Preview, NextAndPreviousDrawOnlyThePageShown) {
    Pages(3);
    auto d = Open();
    EXPECT_FALSE(d->cmdPVPrevious->isEnabled());
    EXPECT_TRUE(d->cmdPVNext->isEnabled());
    d->cmdPVNext->click();
    d->cmdPVNext->click();
    EXPECT_EQ(d->mlngCurrPage, 3);
    EXPECT_FALSE(d->cmdPVNext->isEnabled());
    EXPECT_TRUE(d->cmdPVPrevious->isEnabled());
    const QImage third = d->picPV->Image;
    // Alt+P is "&Previous".
    d->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
    QTest::keyClick(d.get(), Qt::Key_P, Qt::AltModifier);
    QTRY_COMPARE(d->mlngCurrPage, 2);  // an access key clicks after a short animation
    EXPECT_TRUE(d->cmdPVNext->isEnabled());
    EXPECT_TRUE(d->cmdPVPrevious->isEnabled());
    // Each button or key press draws exactly the page it shows: 1 on opening, then 2, 3 and back
    // to 2.
    EXPECT_EQ(d->PagesDrawn, (std::vector<int32_t>{1, 2, 3, 2}));
    EXPECT_NE(d->picPV->Image, third);  // page 2 replaced page 3
    EXPECT_TRUE(host.Errors.empty());
}

TEST_F(Preview, ZoomFitsATallPageIntoAWideWindowAndBack) {
    Pages(2);
    auto d = Open(300, 200);
    const PreviewLayout fitted = FittedLayout({PixelsToTwipsX(300), PixelsToTwipsY(200)});
    d->cmdPVZoom->click();
    ASSERT_TRUE(Fitted(*d));
    // The height ratio, and the page centred across the viewport.
    EXPECT_DOUBLE_EQ(d->FittedFactor(), fitted.Viewport.Height / 6000.0);
    const QRect r = d->picPVScale->geometry();
    // A one-pixel tolerance covers rounding when twips become pixels.
    EXPECT_NEAR(r.center().x(), d->picPVParent->width() / 2, 1);
    EXPECT_EQ(r.top(), 0);
    EXPECT_EQ(r.height(), d->picPVParent->height());
    EXPECT_TRUE(FittedShowsPage(*d));
    // The fitted view follows the page buttons.
    d->cmdPVNext->click();
    EXPECT_EQ(d->PagesDrawn.back(), 2);
    EXPECT_TRUE(FittedShowsPage(*d));
    // Resizing fits the page again.
    d->resize(300, 300);
    QApplication::processEvents();
    // After resizing, the factor follows the new 300 x 300 window, not the old one.
    EXPECT_DOUBLE_EQ(d->FittedFactor(), FittedLayout({PixelsToTwipsX(300), PixelsToTwipsY(300)}).Viewport.Height / 6000.0);
    EXPECT_TRUE(FittedShowsPage(*d));
    // A double click on the fitted page goes back to full size, both scroll bars at 1.
    QTest::mouseDClick(d->picPVScale, Qt::LeftButton);
    EXPECT_FALSE(d->mblnZoomed);
    EXPECT_TRUE(d->picPVScale->isHidden());
    EXPECT_FALSE(d->picPV->isHidden());
    EXPECT_EQ(d->vsbPV->value(), 1);
    EXPECT_EQ(d->hsbPV->value(), 1);
    EXPECT_TRUE(host.Errors.empty());
}

TEST_F(Preview, ScrollBarsMoveTheFullSizePage) {
    Pages(1);
    auto d = Open(300, 200);
    const PreviewLayout full = FullSizeLayout({PixelsToTwipsX(300), PixelsToTwipsY(200)});
    EXPECT_EQ(d->picPVParent->geometry().top(), TwipsToPixelsY(600));
    // Each maximum is the page size less the viewport size in twips, rounded by CInt.
    EXPECT_EQ(d->vsbPV->maximum(), CInt(6000 - full.Viewport.Height));
    EXPECT_EQ(d->hsbPV->maximum(), CInt(4800 - full.Viewport.Width));
    d->vsbPV->setValue(1500);
    d->hsbPV->setValue(450);
    // A bar value moves the picture by that many twips to the left or upward.
    EXPECT_EQ(d->picPV->pos(), QPoint(-TwipsToPixelsX(450), -TwipsToPixelsY(1500)));
}

TEST_F(Preview, ATooSmallWindowGivesEmptySizes) {
    Pages(2);
    // At 60 x 20 pixels the viewport has no height, so the factor is 0 and no size may turn
    // negative.
    auto d = Open(60, 20);
    d->cmdPVZoom_Click();
    EXPECT_GE(d->picPVParent->width(), 0);
    EXPECT_EQ(d->picPVParent->height(), 0);
    EXPECT_EQ(d->FittedFactor(), 0.0);
    d->cmdPVNext_Click();
    d->cmdPVZoom_Click();
    // Back at full size the viewport height is 0, so the vertical maximum is the full 6000.
    EXPECT_EQ(d->vsbPV->maximum(), 6000);
    EXPECT_TRUE(host.Errors.empty());
}

TEST_F(Preview, CloseEmptiesThePrintFileAndTheCloseBoxDoesNot) {
    Pages(3);
    auto d = Open();
    d->cmdPVClose->click();
    EXPECT_TRUE(d->IsUnloaded());
    // Close leaves a print file of one page and one record.
    EXPECT_EQ(Prt.NoOfPrintPages, 1);
    EXPECT_EQ(Prt.PrintFileRecs.size(), 1u);

    Pages(3);
    auto e = Open();
    e->close();
    EXPECT_TRUE(e->IsUnloaded());
    // The close box unloads the form but leaves all three pages.
    EXPECT_EQ(Prt.NoOfPrintPages, 3);
    // Esc is no button here: the preview stays.
    auto f = Open();
    QTest::keyClick(f.get(), Qt::Key_Escape);
    EXPECT_FALSE(f->IsUnloaded());
}

TEST_F(Preview, PrintPrintsTheSamePrintFile) {
    Pages(3);
    const std::vector<PrintRec> before = Prt.PrintFileRecs;
    int begun = 0;
    // The dialog is accepted without showing, so Print goes straight to the job.
    Plat.PrintDialogHook = [](const PrintDialogRequest&) {
        PrintDialogAnswer a;
        a.Accepted = true;
        return a;
    };
    struct Job : PrintJob {
        int& begun;
        FixedTextSurface s;
        explicit Job(int& b) : begun(b) {}
        // Counting BeginPage gives the pages printed: one for each page of the print file.
        bool BeginPage() override { return ++begun, true; }
        TextSurface& Surface() override { return s; }
        // No painter and an empty page rect: only the page count and the surface are used here.
        QPainter* Painter() override { return nullptr; }
        QRectF PageRect() override { return {}; }
        void EndPage() override {}
        void Abort() override {}
    };
    Plat.PrintJobHook = [&begun]() -> std::unique_ptr<PrintJob> { return std::make_unique<Job>(begun); };
    auto d = Open();
    d->cmdPVPrint->click();
    EXPECT_TRUE(d->IsUnloaded());
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(begun, 3);
    // The print file is printed as it stands, so its record count is unchanged.
    EXPECT_EQ(Prt.NoOfPrintPages, 3);  // not reset, not laid out again
    EXPECT_EQ(Prt.PrintFileRecs.size(), before.size());
    EXPECT_TRUE(host.Errors.empty());
}

TEST_F(Preview, AChartHasOnePageEvenAfterClose) {
    CreateChart(ChartLine, {Eng.NoOfCVar + Eng.NoOfRVar});
    QApplication::processEvents();
    QWidget* chart = Area().activeSubWindow();
    ASSERT_EQ(SourceKind(chart), PrintSourceKind::Chart);
    Pages(3);
    auto d = Open(300, 200, chart);
    // A chart shows as one page even though Pages(3) left three in the print file.
    EXPECT_EQ(Prt.NoOfPrintPages, 1);
    EXPECT_FALSE(d->cmdPVNext->isEnabled());
    EXPECT_FALSE(d->cmdPVPrevious->isEnabled());
    d->cmdPVClose->click();
    // After Close emptied the print file the chart still shows.
    auto e = Open(300, 200, chart);
    EXPECT_EQ(e->PagesDrawn, std::vector<int32_t>{1});
    const QImage& img = e->picPV->Image;
    bool drawn = false;
    // Sampling every third pixel is enough to find a drawn, non-white line.
    for (int y = 0; y < img.height() && !drawn; y += 3)
        for (int x = 0; x < img.width() && !drawn; x += 3) drawn = img.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_TRUE(drawn);
    EXPECT_TRUE(host.Errors.empty());
}

TEST_F(Preview, HelpShowsTopicZero) {
    Pages(1);
    // ScriptedDialogs catches the message box instead of showing it.
    ScriptedDialogs dialogs;
    auto d = Open();
    d->cmdPVHelp->click();
    ASSERT_EQ(dialogs.Boxes.size(), 1u);
    // Help for topic 0 is unavailable here, so its text must appear in the one box shown.
    EXPECT_NE(dialogs.Boxes[0].Text.find(HelpUnavailableText(Eng.HelpFilePath, 0)), std::string::npos);
}

}  // namespace
}  // namespace quendrix::test
