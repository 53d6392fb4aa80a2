/*
 * Keeps one printer, made on first use, in a function-local static together with the font it
 * reports. Page metrics, text surfaces and print jobs are all built on that printer.
 * CurrentPrinter is the only place the printer is created: at high resolution, and switched to a
 * PDF file in the home folder when Qt lists no system printer. The page, surface and job makers
 * answer through their Plat hooks when those are set. RunPrintDialog still gets CurrentPrinter
 * even when hooked. PrinterJob drives one QPainter over the shared printer: one painter session
 * per page for a system printer, one for a whole PDF file.
 */
#include "PrinterService.h"

#include <QApplication>
#include <QDir>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "PlatformServices.h"
#include "Twips.h"

namespace quendrix {

namespace {
// The program-wide printer and its font.
struct PrinterState {
    std::unique_ptr<QPrinter> Printer;
    QString FontName = QStringLiteral("Arial");
    double FontSize = 10.0;
};
PrinterState& State() {
    static PrinterState state;
    return state;
}

void UsePdf(QPrinter& p, const QString& file) {
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(file);
}

QString DefaultPdfFile() { return QDir(QDir::homePath()).filePath(QStringLiteral("Quendrix.pdf")); }
}  // namespace

QPrinter& CurrentPrinter() {
    PrinterState& s = State();
    if (!s.Printer) {
        s.Printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // Decided once, at creation; afterwards only RunPrintDialog changes the printer or its
        // output.
        if (QPrinterInfo::availablePrinterNames().isEmpty()) UsePdf(*s.Printer, DefaultPdfFile());
    }
    return *s.Printer;
}

bool PrinterIsPdf() { return CurrentPrinter().outputFormat() == QPrinter::PdfFormat; }

PrinterPage CurrentPrinterPage() {
    if (Plat.PrinterPageHook) return Plat.PrinterPageHook();
    QPrinter& p = CurrentPrinter();
    const int res = p.resolution();
    const QRect r = p.pageLayout().paintRectPixels(res);
    PrinterPage page;
    // Paint-rectangle pixels become twips; for example, 4800 pixels at 600 dpi are 8 inches, that
    // is 8 * TwipsPerInch twips.
    page.WidthTwips = r.width() * TwipsPerInch / res;
    page.HeightTwips = r.height() * TwipsPerInch / res;
    page.FontName = State().FontName;
    page.FontSize = State().FontSize;
    return page;
}

std::unique_ptr<TextSurface> MakePrinterSurface() {
    if (Plat.TextSurfaceHook) return Plat.TextSurfaceHook(false);
    const double res = CurrentPrinter().resolution();
    return std::make_unique<QtTextSurface>(res, res);
}

std::unique_ptr<TextSurface> MakeFormSurface() {
    if (Plat.TextSurfaceHook) return Plat.TextSurfaceHook(true);
    return std::make_unique<QtTextSurface>(QApplication::font(), ScreenDpiX(), ScreenDpiY());
}

namespace {
// A print on the current printer: one painter for all pages of a PDF file, a
// painter (a job) per page on a system printer.
class PrinterJob : public PrintJob {
public:
    // The job holds the program-wide printer by reference, and the static state keeps that printer
    // alive past the job. The surface draws through painter_ once a page has begun.
    PrinterJob() : printer_(CurrentPrinter()), surface_(printer_.resolution(), printer_.resolution()) {
        surface_.SetPainter(&painter_);
    }
    ~PrinterJob() override {
        if (painter_.isActive()) painter_.end();
    }
    bool BeginPage() override {
        // For PDF, page 1 begins the painter and page 2 finds it active and calls newPage. For a
        // system printer, EndPage has ended the painter, so each BeginPage begins a new job.
        const bool onePainter = printer_.outputFormat() == QPrinter::PdfFormat;
        if (painter_.isActive()) {
            if (!printer_.newPage()) return false;
        } else {
            if (onePainter && pages_ > 0) return false;  // the file was already closed
            if (!painter_.begin(&printer_)) return false;
        }
        // Each opened page is counted in pages_ and starts with a cleared surface.
        ++pages_;
        surface_.Clear();
        return true;
    }
    TextSurface& Surface() override { return surface_; }
    QPainter* Painter() override { return &painter_; }
    QRectF PageRect() override {
        const int res = printer_.resolution();
        const QRect r = printer_.pageLayout().paintRectPixels(res);
        // Only the size of the paint rectangle is kept; the rectangle starts at the painter's
        // origin.
        return QRectF(0, 0, r.width(), r.height());
    }
    void EndPage() override {
        // A system printer gets every page as a job of its own.
        if (printer_.outputFormat() != QPrinter::PdfFormat && painter_.isActive()) painter_.end();
    }
    void Abort() override {
        printer_.abort();
        if (painter_.isActive()) painter_.end();
    }

private:
    QPrinter& printer_;
    QPainter painter_;
    QtTextSurface surface_;
    int pages_ = 0;
};
}  // namespace

std::unique_ptr<PrintJob> StartPrintJob() {
    if (Plat.PrintJobHook) return Plat.PrintJobHook();
    return std::make_unique<PrinterJob>();
}

QString MatchPrinterName(const QString& chosen, const QStringList& installed) {
    // An exact name wins outright; otherwise a case-insensitive compare keeps the last match. For
    // example, "laser" against {"Laser", "LASER"} gives "LASER", and no match gives empty text.
    if (installed.contains(chosen)) return chosen;
    QString match;
    for (const QString& name : installed)
        if (name.toUpper() == chosen.toUpper()) match = name;  // the last match wins
    return match;
}

bool RunPrintDialog(QWidget* owner, bool setup) {
    QPrinter& printer = CurrentPrinter();
    if (Plat.PrintDialogHook) {
        // The hook's answer is applied to the real printer, so a hooked dialog still changes its
        // name, output and copies.
        const PrintDialogAnswer a = Plat.PrintDialogHook(PrintDialogRequest{setup});
        if (!a.Accepted) return false;
        if (!a.PrinterName.empty()) {
            const QString name = MatchPrinterName(QString::fromStdString(a.PrinterName),
                                                  QPrinterInfo::availablePrinterNames());
            if (!name.isEmpty()) {
                // A matched system printer switches PDF output back to native, but an output file
                // given as well switches it to PDF again below.
                printer.setOutputFormat(QPrinter::NativeFormat);
                printer.setPrinterName(name);
            }
        }
        if (!a.OutputFile.empty()) UsePdf(printer, QString::fromStdString(a.OutputFile));
        // Copies below 1 become 1; for example, 0 or -3 gives 1.
        printer.setCopyCount(std::max(1, static_cast<int>(a.Copies)));
        return true;
    }
    if (setup) {
        QPageSetupDialog dialog(&printer, owner);
        return dialog.exec() == QDialog::Accepted;
    }
    // Qt's dialog writes printer, copies, duplex, orientation, paper and file straight into the printer.
    QPrintDialog dialog(&printer, owner);
    // PrintToFile is enabled, so the user can choose file output in Qt's dialog even when a system
    // printer is set.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace quendrix
