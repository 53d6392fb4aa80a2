// Printing: replay into a recording printer, Cancel, and a real PDF file
// printed from a database window through File > Print.
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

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
    struct Log {
        int Begun = 0, Ended = 0, Aborted = 0;
        std::vector<std::vector<FixedTextSurface::Drawn>> Pages;
    };
    explicit RecordingJob(Log& log) : log_(log) {}
    bool BeginPage() override {
        ++log_.Begun;
        surface_.Clear();
        return true;
    }
    TextSurface& Surface() override { return surface_; }
    QPainter* Painter() override { return nullptr; }
    QRectF PageRect() override { return {}; }
    void EndPage() override {
        ++log_.Ended;
        log_.Pages.push_back(surface_.DrawnTexts);
    }
    void Abort() override { ++log_.Aborted; }

private:
    Log& log_;
    FixedTextSurface surface_;
};

using PrintOut = PrintFixture;

// Three pages of one text each.
void ThreePages() {
    FixedTextSurface s;
    SetupPicLikePrinter(s);
    CreatePrintFile();
    for (int p = 1; p <= 3; ++p) {
        if (p > 1) {
            s.Clear();
            PrintPFNewPage(s);
        }
        s.SetFontSize(14);  // recorded, not applied on replay
        PrintAndRecord(QStringLiteral("text %1").arg(p), 1, s);
    }
    ClosePrintFile(s);
}

TEST_F(PrintOut, ReplayDrawsExactlyThePagesRecords) {
    ThreePages();
    RecordingJob::Log log;
    RecordingJob job(log);
    for (int p = 1; p <= 3; ++p) ASSERT_TRUE(PrintPrinterFilePage(p, job));
    EXPECT_EQ(log.Begun, 3);
    EXPECT_EQ(log.Ended, 3);
    ASSERT_EQ(log.Pages.size(), 3u);
    ASSERT_EQ(log.Pages[1].size(), 3u);  // the text and the two footer lines
    EXPECT_EQ(log.Pages[1][0].Text, QStringLiteral("text 2"));
    EXPECT_EQ(log.Pages[1][1].Text, QStringLiteral("Quendrix AB (publ.)"));
    EXPECT_EQ(log.Pages[1][2].Text, QStringLiteral("Page 2"));
    EXPECT_EQ(log.Pages[1][2].X, 2700);
    // The replay draws in the printer's size, not the recorded one.
    FixedTextSurface target;
    SetupPicLikePrinter(target);
    ASSERT_TRUE(PreviewPrinterFilePage(3, target));
    EXPECT_EQ(target.FontSize(), 10.0);
    EXPECT_EQ(target.DrawnTexts.size(), 3u);
}

TEST_F(PrintOut, AFailingPageIsReportedAndAbandoned) {
    ThreePages();
    Prt.PageLastRec[1] = 999;  // a broken page index
    RecordingJob::Log log;
    RecordingJob job(log);
    EXPECT_FALSE(PrintPrinterFilePage(2, job));
    ASSERT_EQ(host.Errors.size(), 1u);
    EXPECT_EQ(host.Errors[0].rfind("PrintPrinterFilePage 9", 0), 0u);
    EXPECT_EQ(log.Ended, 0);
}

class PrintFromFrame : public ChildWindowFixture {
protected:
    void TearDown() override {
        Plat.PrintDialogHook = nullptr;
        Plat.PrintJobHook = nullptr;
        Prt = PrintFileState();
        ChildWindowFixture::TearDown();
    }
    // The small project with enough trials for three pages of the listing.
    void LongProject() {
        SmallProjectWithTrials();
        const TrialRec row = Eng.MainDbaseList[2];
        for (int32_t i = 6; i < 170; ++i) {
            TrialRec t = row;
            t.TrackNo = i;
            t.TrialNo = std::to_string(i + 1);
            Eng.MainDbaseList.push_back(t);
        }
        CreateDbaseWin();
        QApplication::processEvents();
    }
};

TEST_F(PrintFromFrame, CancelPrintsNothing) {
    LongProject();
    int jobs = 0;
    Plat.PrintJobHook = [&jobs]() -> std::unique_ptr<PrintJob> {
        ++jobs;
        static RecordingJob::Log log;
        return std::make_unique<RecordingJob>(log);
    };
    Plat.PrintDialogHook = [](const PrintDialogRequest&) { return PrintDialogAnswer{}; };
    win->mnufilePrint_Click();
    EXPECT_EQ(jobs, 0);
    EXPECT_TRUE(host.Errors.empty());
}

TEST_F(PrintFromFrame, AListingPrintedIntoAPdfFile) {
    if (QStandardPaths::findExecutable("pdfinfo").isEmpty()) GTEST_SKIP() << "poppler-utils missing";
    LongProject();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("listing.pdf");
    Plat.PrintDialogHook = [&pdf](const PrintDialogRequest& r) {
        PrintDialogAnswer a;
        a.Accepted = !r.Setup;
        a.OutputFile = pdf.toStdString();
        return a;
    };
    win->mnufilePrint_Click();
    EXPECT_TRUE(host.Errors.empty());
    ASSERT_GE(Prt.NoOfPrintPages, 3);
    ASSERT_TRUE(QFile::exists(pdf));
    QProcess info;
    info.start("pdfinfo", {pdf});
    ASSERT_TRUE(info.waitForFinished());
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
    Plat.PrintDialogHook = [&dialogs](const PrintDialogRequest&) {
        ++dialogs;
        PrintDialogAnswer a;
        a.Accepted = true;
        return a;
    };
    Plat.PrintJobHook = [&jobs]() -> std::unique_ptr<PrintJob> {
        ++jobs;
        return nullptr;
    };
    win->mnufilePrint_Click();
    ASSERT_EQ(host.Errors.size(), 1u);
    EXPECT_EQ(host.Errors[0].rfind("PrintDbaseToPrinterFile", 0), 0u);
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
            d.cmdPVNext->click();
            d.cmdPVZoom->click();
            drawn = d.PagesDrawn;
            d.cmdPVClose->click();
        },
        [this] { win->mnuFilePrintPreview_Click(); });
    EXPECT_EQ(end, DialogEnd::Closed);
    EXPECT_GE(pages, 3);
    EXPECT_EQ(drawn, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(Prt.NoOfPrintPages, 1);  // Close emptied the print file
    EXPECT_TRUE(host.Errors.empty());
}

TEST_F(PrintFromFrame, PreviewWithoutAPrintableWindowShowsNothing) {
    EXPECT_EQ(WithDialog<frmPreview>([](frmPreview&) {}, [this] { win->mnuFilePrintPreview_Click(); }),
              DialogEnd::NotShown);
    EXPECT_TRUE(host.Errors.empty());
}

// A page that cannot be opened abandons the print: the job is aborted and no
// further page is tried.
TEST_F(PrintFromFrame, AFailingPageAbortsThePrint) {
    LongProject();
    ASSERT_TRUE(LayOutPrintSource(Area().activeSubWindow()));
    ASSERT_GE(Prt.NoOfPrintPages, 3);
    struct FailingJob : RecordingJob {
        using RecordingJob::RecordingJob;
        int page = 0;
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
    EXPECT_EQ(host.Errors[0].rfind("PrintPrinterFilePage 482", 0), 0u);
    // A print that goes through is not aborted.
    RecordingJob::Log good;
    Plat.PrintJobHook = [&good]() -> std::unique_ptr<PrintJob> { return std::make_unique<RecordingJob>(good); };
    DoPrint();
    EXPECT_EQ(good.Ended, Prt.NoOfPrintPages);
    EXPECT_EQ(good.Aborted, 0);
}

}  // namespace
}  // namespace quendrix::test

namespace quendrix::test {
namespace {

TEST(PrintChartOut, AChartPrintsAsOnePageOfAPdfFile) {
    if (QStandardPaths::findExecutable("pdfinfo").isEmpty()) GTEST_SKIP() << "poppler-utils missing";
    QWidget window;
    new QxChart2D(&window);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("chart.pdf");
    Plat.PrintDialogHook = [&pdf](const PrintDialogRequest&) {
        PrintDialogAnswer a;
        a.Accepted = true;
        a.OutputFile = pdf.toStdString();
        return a;
    };
    ASSERT_TRUE(RunPrintDialog(nullptr, false));
    Plat.PrintDialogHook = nullptr;
    {
        std::unique_ptr<PrintJob> job = StartPrintJob();
        ASSERT_TRUE(PrintChart(&window, *job));
    }
    QProcess info;
    info.start("pdfinfo", {pdf});
    ASSERT_TRUE(info.waitForFinished());
    EXPECT_TRUE(QString::fromLatin1(info.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+1\\n")));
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
    ASSERT_TRUE(RunPrintDialog(nullptr, false));
    Plat.PrintDialogHook = nullptr;
    {
        std::unique_ptr<PrintJob> job = StartPrintJob();
        ASSERT_TRUE(job->BeginPage());
        job->Surface().Print(QStringLiteral("abandoned"), true);
        job->Abort();
        ASSERT_NE(job->Painter(), nullptr);
        EXPECT_FALSE(job->Painter()->isActive());
    }
    {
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
    EXPECT_FALSE(all.contains("abandoned"));
}

}  // namespace
}  // namespace quendrix::test
