// Printing: replay into a recording printer, Cancel, and a real PDF file
// printed from a database window through File > Print.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "DbaseWinEntry.h"
#include "QxChart2D.h"
#include "PrintTestSupport.h"
#include "PrintingEntry.h"
#include "OptimizeTestSupport.h"
#include "frmPreview.h"

namespace quendrix::test {
namespace {

// A printer that keeps what each page received.
class RecordingJob : public PrintJob {
public:
    // The log lives outside the job, so it keeps its counts and pages after the job is gone and
    // can be shared by several jobs.
    struct Log {
        int Begun = 0, Ended = 0, Aborted = 0;
        std::vector<std::vector<FixedTextSurface::Drawn>> Pages;
    };
    explicit RecordingJob(Log& log) : log_(log) {}
    // Clearing the surface at each page start makes each logged page hold only what that page
    // drew.
    bool BeginPage() override {
        ++log_.Begun;
        surface_.Clear();
        return true;
    }
    TextSurface& Surface() override { return surface_; }
    // Having no painter, the job can be replayed into only through its text surface.
    QPainter* Painter() override { return nullptr; }
    QRectF PageRect() override { return {}; }
    void EndPage() override {
        ++log_.Ended;
        // The page's drawn texts are copied into the log only when the page ends, so a page that
        // never ends leaves nothing.
        log_.Pages.push_back(surface_.DrawnTexts);
    }
    // Abort is only counted; no page is logged.
    void Abort() override { ++log_.Aborted; }

private:
    Log& log_;
    FixedTextSurface surface_;
};

using PrintOut = PrintFixture;

// Three pages of one text each.
void ThreePages() {
    FixedTextSurface s;
    // The surface gets the printer's metrics, so positions match what a real printer page would
    // receive.
    SetupPicLikePrinter(s);
    CreatePrintFile();
    for (int p = 1; p <= 3; ++p) {
        // CreatePrintFile opens page 1, so only the later pages need a page break first.
        if (p > 1) {
            s.Clear();
            PrintPFNewPage(s);
        }
        s.SetFontSize(14);  // recorded, not applied on replay
        PrintAndRecord(QStringLiteral("text %1").arg(p), 1, s);
    }
    // Closing adds the third page's footer and its last-record index.
    ClosePrintFile(s);
}

TEST_F(PrintOut, ReplayDrawsExactlyThePagesRecords) {
    ThreePages();
    RecordingJob::Log log;
    RecordingJob job(log);
    // Pages are numbered from 1, and each must replay without error.
    for (int p = 1; p <= 3; ++p) ASSERT_TRUE(PrintPrinterFilePage(p, job));
    EXPECT_EQ(log.Begun, 3);
    EXPECT_EQ(log.Ended, 3);
    ASSERT_EQ(log.Pages.size(), 3u);
    ASSERT_EQ(log.Pages[1].size(), 3u);  // the text and the two footer lines
    EXPECT_EQ(log.Pages[1][0].Text, QStringLiteral("text 2"));
    EXPECT_EQ(log.Pages[1][1].Text, QStringLiteral("Quendrix AB (publ.)"));
    EXPECT_EQ(log.Pages[1][2].Text, QStringLiteral("Page 2"));
    // "Page 2" is 6 characters of 100, centred at 3000 - 300.
    EXPECT_EQ(log.Pages[1][2].X, 2700);
    // The replay draws in the printer's size, not the recorded one.
    FixedTextSurface target;
    SetupPicLikePrinter(target);
    // The preview path draws a recorded page into any surface, here the last page.
    ASSERT_TRUE(PreviewPrinterFilePage(3, target));
    // The size 14 set while recording is not replayed; the target keeps the printer's 10.
    EXPECT_EQ(target.FontSize(), 10.0);
    EXPECT_EQ(target.DrawnTexts.size(), 3u);
}

TEST_F(PrintOut, AFailingPageIsReportedAndAbandoned) {
    ThreePages();
    Prt.PageLastRec[1] = 999;  // a broken page index
    RecordingJob::Log log;
    RecordingJob job(log);
    // The page's last record points far past the print file, so the replay fails.
    EXPECT_FALSE(PrintPrinterFilePage(2, job));
    ASSERT_EQ(host.Errors.size(), 1u);
    EXPECT_EQ(host.Errors[0].rfind("PrintPrinterFilePage 9", 0), 0u);
    // The failing page is never ended, so no half page reaches the printer.
    EXPECT_EQ(log.Ended, 0);
}

class PrintFromFrame : public ChildWindowFixture {
protected:
    void TearDown() override {
        // The hooks and the global print file are reset so the next test starts with the default
        // dialogs and an empty print file.
        Plat.PrintDialogHook = nullptr;
        Plat.PrintJobHook = nullptr;
        Prt = PrintFileState();
        ChildWindowFixture::TearDown();
    }
    // The small project with enough trials for three pages of the listing.
    void LongProject() {
        SmallProjectWithTrials();
        const TrialRec row = Eng.MainDbaseList[2];
        // Copies of the trial at index 2 with track numbers 6 to 169 and trial numbers "7" to
        // "170" make enough rows for three listing pages.
        for (int32_t i = 6; i < 170; ++i) {
            TrialRec t = row;
            t.TrackNo = i;
            t.TrialNo = std::to_string(i + 1);
            Eng.MainDbaseList.push_back(t);
        }
        // The window is made only after the list is filled, and events are processed so it is laid
        // out before the test prints.
        CreateDbaseWin();
        QApplication::processEvents();
    }
};

TEST_F(PrintFromFrame, CancelPrintsNothing) {
    LongProject();
    int jobs = 0;
    // The counter would rise only if a job were asked for; the log is static so the reference the
    // job holds stays valid.
    Plat.PrintJobHook = [&jobs]() -> std::unique_ptr<PrintJob> {
        ++jobs;
        static RecordingJob::Log log;
        return std::make_unique<RecordingJob>(log);
    };
    // A default answer stands for Cancel here, and the test expects no job to follow it.
    Plat.PrintDialogHook = [](const PrintDialogRequest&) { return PrintDialogAnswer{}; };
    win->mnufilePrint_Click();
    EXPECT_EQ(jobs, 0);
    EXPECT_TRUE(host.Errors.empty());
}

TEST_F(PrintFromFrame, AListingPrintedIntoAPdfFile) {
    // The test needs the poppler tools to read the PDF back, so it is skipped without them.
    if (QStandardPaths::findExecutable("pdfinfo").isEmpty()) GTEST_SKIP() << "poppler-utils missing";
    LongProject();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("listing.pdf");
    Plat.PrintDialogHook = [&pdf](const PrintDialogRequest& r) {
        PrintDialogAnswer a;
        // A page setup request is declined while the print request is accepted, and the output
        // file sends the print into the PDF.
        a.Accepted = !r.Setup;
        a.OutputFile = pdf.toStdString();
        return a;
    };
    win->mnufilePrint_Click();
    EXPECT_TRUE(host.Errors.empty());
    // 170 trials must give at least three pages, or the page checks below mean little.
    ASSERT_GE(Prt.NoOfPrintPages, 3);
    ASSERT_TRUE(QFile::exists(pdf));
    QProcess info;
    info.start("pdfinfo", {pdf});
    ASSERT_TRUE(info.waitForFinished());
    // The PDF must hold exactly as many pages as the print file.
    EXPECT_TRUE(QString::fromLatin1(info.readAllStandardOutput())
                    .contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(Prt.NoOfPrintPages))));
    QProcess text;
    text.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(text.waitForFinished());
    const QString all = QString::fromUtf8(text.readAllStandardOutput());
    for (const char* want : {"Trial No", "*1", "170", "Quendrix AB (publ.)", "Page 3"})
        EXPECT_TRUE(all.contains(QString::fromLatin1(want))) << want;  // pdftotext joins "* 1"
}

// A layout that fails has been reported: neither Print nor Print Preview goes on.
TEST_F(PrintFromFrame, ALayoutErrorStopsPrintAndPreview) {
    LongProject();
    Eng.MainDbaseList[2].TrialType = 9;  // no such trial type
    int dialogs = 0, jobs = 0;
    // The hook would accept, but the layout error must stop the print before any dialog is asked
    // for.
    Plat.PrintDialogHook = [&dialogs](const PrintDialogRequest&) {
        ++dialogs;
        PrintDialogAnswer a;
        a.Accepted = true;
        return a;
    };
    Plat.PrintJobHook = [&jobs]() -> std::unique_ptr<PrintJob> {
        ++jobs;
        // No job is returned; the counter shows whether one was ever asked for.
        return nullptr;
    };
    win->mnufilePrint_Click();
    ASSERT_EQ(host.Errors.size(), 1u);
    EXPECT_EQ(host.Errors[0].rfind("PrintDbaseToPrinterFile", 0), 0u);
    // Print Preview meets the same layout error and never shows its dialog.
    EXPECT_EQ(WithDialog<frmPreview>([](frmPreview&) {}, [this] { win->mnuFilePrintPreview_Click(); }),
              DialogEnd::NotShown);
    ASSERT_EQ(host.Errors.size(), 2u);
    EXPECT_EQ(host.Errors[1].rfind("PrintDbaseToPrinterFile", 0), 0u);
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(jobs, 0);
    EXPECT_EQ(win->cursor().shape(), Qt::ArrowCursor);  // the hourglass is gone
}

TEST_F(PrintFromFrame, PreviewOfADatabaseWindowPagesThroughTheListing) {
    LongProject();
    int32_t pages = 0;
    std::vector<int32_t> drawn;
    const DialogEnd end = WithDialog<frmPreview>(
        [&](frmPreview& d) {
            pages = Prt.NoOfPrintPages;
            // Next moves to page 2 and Zoom follows; the pages drawn are read before Close.
            d.cmdPVNext->click();
            d.cmdPVZoom->click();
            drawn = d.PagesDrawn;
            d.cmdPVClose->click();
        },
        [this] { win->mnuFilePrintPreview_Click(); });
    EXPECT_EQ(end, DialogEnd::Closed);
    EXPECT_GE(pages, 3);
    // Opening drew page 1 and Next drew page 2.
    EXPECT_EQ(drawn, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(Prt.NoOfPrintPages, 1);  // Close emptied the print file
    EXPECT_TRUE(host.Errors.empty());
}

TEST_F(PrintFromFrame, PreviewWithoutAPrintableWindowShowsNothing) {
    // Without a database window there is nothing to preview: no dialog and no error.
    EXPECT_EQ(WithDialog<frmPreview>([](frmPreview&) {}, [this] { win->mnuFilePrintPreview_Click(); }),
              DialogEnd::NotShown);
    EXPECT_TRUE(host.Errors.empty());
}

// A page that cannot be opened abandons the print: the job is aborted and no
// further page is tried.
TEST_F(PrintFromFrame, AFailingPageAbortsThePrint) {
    LongProject();
    // Laying out first gives the page count without printing.
    ASSERT_TRUE(LayOutPrintSource(Area().activeSubWindow()));
    ASSERT_GE(Prt.NoOfPrintPages, 3);
    struct FailingJob : RecordingJob {
        using RecordingJob::RecordingJob;
        int page = 0;
        // The first page opens; the second call makes the counter 2 and fails, so only one page is
        // begun and ended.
        bool BeginPage() override { return ++page < 2 && RecordingJob::BeginPage(); }
    };
    Plat.PrintDialogHook = [](const PrintDialogRequest&) {
        PrintDialogAnswer a;
        a.Accepted = true;
        return a;
    };
    RecordingJob::Log log;
    Plat.PrintJobHook = [&log]() -> std::unique_ptr<PrintJob> { return std::make_unique<FailingJob>(log); };
    DoPrint();
    EXPECT_EQ(log.Begun, 1);
    EXPECT_EQ(log.Ended, 1);
    EXPECT_EQ(log.Aborted, 1);
    ASSERT_EQ(host.Errors.size(), 1u);
    // The failure is reported once, with the routine's name and a code.
    EXPECT_EQ(host.Errors[0].rfind("PrintPrinterFilePage 482", 0), 0u);
    // A print that goes through is not aborted.
    RecordingJob::Log good;
    Plat.PrintJobHook = [&good]() -> std::unique_ptr<PrintJob> { return std::make_unique<RecordingJob>(good); };
    DoPrint();
    // With a job that never fails, every page of the print file is ended and nothing is aborted.
    EXPECT_EQ(good.Ended, Prt.NoOfPrintPages);
    EXPECT_EQ(good.Aborted, 0);
}

}  // namespace
}  // namespace quendrix::test

namespace quendrix::test {
namespace {

// The chart window printed through the print dialog into the PDF file `pdf`.
bool PrintChartToPdf(QWidget& window, const QString& pdf) {
    // The scripted dialog accepts and names the PDF file as the printer's output.
    Plat.PrintDialogHook = [&pdf](const PrintDialogRequest&) {
        PrintDialogAnswer a;
        a.Accepted = true;
        a.OutputFile = pdf.toStdString();
        return a;
    };
    const bool chosen = RunPrintDialog(nullptr, false);
    // The hook is cleared right away so no later dialog in the process is answered by it.
    Plat.PrintDialogHook = nullptr;
    if (!chosen) return false;
    // The job is started on the printer the dialog set up.
    std::unique_ptr<PrintJob> job = StartPrintJob();
    return PrintChart(&window, *job);
}

TEST(PrintChartOut, AChartPrintsAsOnePageOfAPdfFile) {
    if (QStandardPaths::findExecutable("pdfinfo").isEmpty()) GTEST_SKIP() << "poppler-utils missing";
    QWidget window;
    // The chart is a child of the window, which owns it; an empty chart is enough for a one-page
    // check.
    new QxChart2D(&window);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("chart.pdf");
    ASSERT_TRUE(PrintChartToPdf(window, pdf));
    QProcess info;
    info.start("pdfinfo", {pdf});
    ASSERT_TRUE(info.waitForFinished());
    EXPECT_TRUE(QString::fromLatin1(info.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+1\\n")));
}

// The spots of one colour in a picture: the bounding box of each group of
// touching pixels.
std::vector<QRect> Blobs(const QImage& img, QColor c) {
    const int w = img.width(), h = img.height();
    // A pixel counts as the colour when each of its channels is within 60 of the colour's.
    auto is = [&](int x, int y) {
        const QColor p = img.pixelColor(x, y);
        return std::abs(p.red() - c.red()) < 60 && std::abs(p.green() - c.green()) < 60 &&
               std::abs(p.blue() - c.blue()) < 60;
    };
    // One seen flag per pixel, row after row, so each pixel joins at most one group.
    std::vector<uint8_t> seen(static_cast<size_t>(w) * h);
    std::vector<QRect> out;
    for (int y0 = 0; y0 < h; ++y0)
        for (int x0 = 0; x0 < w; ++x0) {
            if (seen[static_cast<size_t>(y0) * w + x0] || !is(x0, y0)) continue;
            QRect box;
            std::vector<QPoint> todo{{x0, y0}};
            // Pixels are marked when they are put on the stack, so none is pushed twice.
            seen[static_cast<size_t>(y0) * w + x0] = 1;
            while (!todo.empty()) {
                const QPoint q = todo.back();
                todo.pop_back();
                // The box grows by each pixel's 1 by 1 square; the default box is empty, so the
                // first pixel sets it.
                box |= QRect(q, QSize(1, 1));
                // Only the four side neighbours count, so pixels touching at a corner only form
                // separate groups.
                for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint n = q + d;
                    if (n.x() < 0 || n.y() < 0 || n.x() >= w || n.y() >= h) continue;
                    uint8_t& s = seen[static_cast<size_t>(n.y()) * w + n.x()];
                    if (s || !is(n.x(), n.y())) continue;
                    s = 1;
                    todo.push_back(n);
                }
            }
            out.push_back(box);
        }
    return out;
}

// A chart printed into a PDF file and the page rendered at the screen's
// resolution: the chart fills the printable area inside the page's margins,
// its symbols are as round and as large as on screen, its texts are texts.
TEST(PrintChartOut, APrintedChartKeepsItsShapeOnThePage) {
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty()) GTEST_SKIP() << "poppler-utils missing";
    QWidget window;
    auto* c = new QxChart2D(&window);
    {
        // The settings are made within one batch of changes to the chart.
        QxChart2D::Batch batch(*c);
        c->SetDataLayout(QxLayoutGeneral);
        c->SetLinePattern(QxPatternNone);
        c->SetSymbol(QxSymbolCircle);
        c->SetLineColor(QColor(255, 0, 0));
        c->SetHeaderShown(true);
        c->SetHeaderText("Yield vs. Temperature");
        c->SetAxisTitle(QxAxisX, "Temperature, C");
        c->SetAxisTitle(QxAxisY, "Yield, %");
        // Three points at (1, 1), (2, 2) and (3, 3) on axes from 0 to 4 keep the symbols apart.
        c->SetNumPoints(3);
        for (int32_t p = 1; p <= 3; ++p) {
            c->SetX(p, p);
            c->SetY(p, p);
        }
        for (int32_t a : {QxAxisX, QxAxisY}) {
            c->SetAxisMin(a, 0.0);
            c->SetAxisMax(a, 4.0);
        }
    }
    QTemporaryDir dir;
    const QString pdf = dir.filePath("chart.pdf");
    ASSERT_TRUE(PrintChartToPdf(window, pdf));
    // The page is rendered at the chart's screen resolution, so pixel sizes compare directly with
    // the screen.
    const int dpi = c->logicalDpiX();
    QProcess raster;
    raster.start("pdftoppm", {"-r", QString::number(dpi), "-png", "-singlefile", pdf, dir.filePath("page")});
    ASSERT_TRUE(raster.waitForFinished());
    const QImage page(dir.filePath("page.png"));
    ASSERT_FALSE(page.isNull());

    const std::vector<QRect> symbols = Blobs(page, Qt::red);
    // Only the three circle symbols are red, so exactly three red groups must be found.
    ASSERT_EQ(symbols.size(), 3u);
    for (const QRect& s : symbols) {
        EXPECT_NEAR(s.width(), s.height(), 1);
        EXPECT_NEAR(s.width(), 9, 2);  // nine pixels on screen
    }
    // The printable area at this resolution, and what is drawn on the page.
    const QRect printable = CurrentPrinter().pageLayout().paintRectPixels(dpi);
    QRect drawn;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (page.pixelColor(x, y).lightness() < 200) drawn |= QRect(x, y, 1, 1);
    // One pixel of slack allows for edge rounding.
    EXPECT_TRUE(printable.adjusted(-1, -1, 1, 1).contains(drawn));
    // The drawn area must span over 80% of the printable width and height.
    EXPECT_GT(drawn.width(), printable.width() * 8 / 10);
    EXPECT_GT(drawn.height(), printable.height() * 8 / 10);

    QProcess text;
    text.start("pdftotext", {pdf, "-"});
    ASSERT_TRUE(text.waitForFinished());
    const QString all = QString::fromUtf8(text.readAllStandardOutput());
    // Finding the header and an axis title as text shows they were printed as text, not as pixels.
    for (const char* want : {"Yield vs. Temperature", "Temperature, C"})
        EXPECT_TRUE(all.contains(QString::fromLatin1(want))) << want;
}

// A bar chart of values far from 0 (a response between 0.021 and 0.054)
// printed into a PDF file, the page rendered at the screen's resolution:
// every bar is whole, the first and the last too, all stand on the value
// axis's 0 and their lengths are in the values' proportions.  Its x bounds
// are the data range, as a chart window's full load sets them.
TEST(PrintChartOut, PrintedBarsStandOnZeroAndAreWhole) {
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty()) GTEST_SKIP() << "poppler-utils missing";
    // Eight responses between 0.021 and 0.054; the third, 0.054, is the largest.
    const std::vector<double> ys = {0.021, 0.035, 0.054, 0.030, 0.048, 0.041, 0.026, 0.052};
    QWidget window;
    window.resize(640, 400);
    auto* c = new QxChart2D(&window);
    // The chart fills the window so the screen shot shows it whole.
    c->resize(window.size());
    {
        QxChart2D::Batch batch(*c);
        c->SetGroupType(QxChartBar);
        c->SetLineColor(QColor(0, 0, 255));
        c->SetHeaderShown(true);
        c->SetHeaderText("Yield vs. Trial Number");
        c->SetAxisTitle(QxAxisX, "Trial Number");
        c->SetAxisTitle(QxAxisY, "Yield, g");
        c->SetAxisAnnotation(QxAxisX, 1);
        c->SetYValues(ys);
        // The x bounds are set to the data range, so the first and last bars lie at the axis ends.
        c->SetAxisMin(QxAxisX, c->AxisDataMin(QxAxisX));
        c->SetAxisMax(QxAxisX, c->AxisDataMax(QxAxisX));
    }
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    SaveShot(window, "bars-on-screen.png");
    QTemporaryDir dir;
    const QString pdf = dir.filePath("bars.pdf");
    ASSERT_TRUE(PrintChartToPdf(window, pdf));
    QProcess raster;
    raster.start("pdftoppm",
                 {"-r", QString::number(c->logicalDpiX()), "-png", "-singlefile", pdf, dir.filePath("page")});
    ASSERT_TRUE(raster.waitForFinished());
    QImage page(dir.filePath("page.png"));
    ASSERT_FALSE(page.isNull());
    SaveShot(page, "bars-printed.png");

    std::vector<QRect> bars = Blobs(page, Qt::blue);
    // Sorted left to right, the bars come in the same order as the values.
    std::sort(bars.begin(), bars.end(), [](const QRect& a, const QRect& b) { return a.left() < b.left(); });
    ASSERT_EQ(bars.size(), ys.size());
    for (size_t i = 0; i < bars.size(); ++i) {
        SCOPED_TRACE(i + 1);
        // Each bar is compared with the third, the tallest: the same width, the same bottom on the
        // zero line, and its height in proportion to its value.
        EXPECT_NEAR(bars[i].width(), bars[2].width(), 2);
        EXPECT_NEAR(bars[i].bottom(), bars[2].bottom(), 1);
        EXPECT_NEAR(bars[i].height() / static_cast<double>(bars[2].height()), ys[i] / ys[2], 0.03);
    }
}

}  // namespace
}  // namespace quendrix::test

namespace quendrix::test {
namespace {

// An abandoned print into a PDF file leaves the printer free: the next print
// writes its own file whole.
TEST(PrintJobAbort, AnAbortedJobLeavesThePrinterReady) {
    if (QStandardPaths::findExecutable("pdfinfo").isEmpty()) GTEST_SKIP() << "poppler-utils missing";
    QTemporaryDir dir;
    const QString pdf = dir.filePath("after-abort.pdf");
    Plat.PrintDialogHook = [&pdf](const PrintDialogRequest&) {
        PrintDialogAnswer a;
        a.Accepted = true;
        a.OutputFile = pdf.toStdString();
        return a;
    };
    // The dialog is run once; both jobs below print to the same file.
    ASSERT_TRUE(RunPrintDialog(nullptr, false));
    Plat.PrintDialogHook = nullptr;
    {
        std::unique_ptr<PrintJob> job = StartPrintJob();
        ASSERT_TRUE(job->BeginPage());
        job->Surface().Print(QStringLiteral("abandoned"), true);
        // The first job is abandoned after drawing on its page.
        job->Abort();
        ASSERT_NE(job->Painter(), nullptr);
        // After the abort the painter is no longer active, so the printer is free for a new job.
        EXPECT_FALSE(job->Painter()->isActive());
    }
    {
        // The second job uses the same printer and file and ends its page normally.
        std::unique_ptr<PrintJob> job = StartPrintJob();
        ASSERT_TRUE(job->BeginPage());
        job->Surface().Print(QStringLiteral("printed"), true);
        job->EndPage();
    }
    QProcess text;
    text.start("pdftotext", {pdf, "-"});
    ASSERT_TRUE(text.waitForFinished());
    const QString all = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(all.contains("printed"));
    // The file holds only the second job's text; nothing of the abandoned page remains.
    EXPECT_FALSE(all.contains("abandoned"));
}

}  // namespace
}  // namespace quendrix::test
