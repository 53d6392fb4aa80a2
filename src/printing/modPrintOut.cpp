// Printing: the print dialogs, the replay of the print file's pages on the
// printer or on a surface, and charts drawn into a page.
#include <QApplication>
#include <QPainter>
#include <QWidget>

#include "PlatformServices.h"
#include "PrinterService.h"
#include "PrintingEntry.h"
#include "QxChart2D.h"
#include "QxError.h"
#include "modPrint.h"

namespace quendrix {

// Matching is by Qt class name through inherits, so a subclass of one of these windows counts as
// that kind. A null pointer or any other window gives None.
PrintSourceKind SourceKind(const QWidget* form) {
    if (!form) return PrintSourceKind::None;
    if (form->inherits("quendrix::mdiDbase")) return PrintSourceKind::Dbase;
    if (form->inherits("quendrix::mdiCurrTrial")) return PrintSourceKind::CurrTrial;
    if (form->inherits("quendrix::mdiChart")) return PrintSourceKind::Chart;
    return PrintSourceKind::None;
}

void SetPrintSourceForm(QWidget* form) { Prt.PrintSourceForm = form; }

// Only a recognised window becomes the print source. The database and current-trial views lay out
// the print file now, and the result is their success.
bool LayOutPrintSource(QWidget* child) {
    const PrintSourceKind kind = SourceKind(child);
    if (kind == PrintSourceKind::None) return false;
    SetPrintSourceForm(child);
    if (kind == PrintSourceKind::Dbase) return PrintDbaseToPrinterFile();
    if (kind == PrintSourceKind::CurrTrial) return PrintCurrTrialToPrinterFile();
    return true;  // a chart is drawn straight into the page
}

// Only a flags value of exactly 64 passes true; any other value, including one that combines 64
// with other bits, passes false.
bool ShowPrintDialog(QWidget* owner, int16_t flags) { return RunPrintDialog(owner, flags == 64); }

namespace {
// Draws the records of one page onto `target`; the record's font size is not applied.
void ReplayPage(int32_t page, TextSurface& target) {
    // Pages count from 1. The record range is inclusive, and at() throws when the page or a record
    // index is out of range. Only position, bold and line end come from each record.
    const int32_t first = Prt.PageFirstRec.at(page - 1);
    const int32_t last = Prt.PageLastRec.at(page - 1);
    for (int32_t r = first; r <= last; ++r) {
        const PrintRec& rec = Prt.PrintFileRecs.at(r);
        target.CurrentX = rec.X;
        target.CurrentY = rec.Y;
        target.SetFontBold(rec.FontBold != 0);
        target.Print(rec.Text.Stored(), rec.LineEnd == 1);
    }
}
}  // namespace

// The scale, font and colour of the current printer page are set before the replay, because
// ReplayPage sets none of them. A page that fails to begin raises error 482.
bool PrintPrinterFilePage(int32_t page, PrintJob& job) {
    return Guard("PrintPrinterFilePage", [&] {
        if (!job.BeginPage()) RaiseError(482, "Printer error");
        TextSurface& s = job.Surface();
        const PrinterPage like = CurrentPrinterPage();
        s.SetScaleSize(like.WidthTwips, like.HeightTwips);
        s.SetFontName(like.FontName);
        s.SetFontSize(like.FontSize);
        s.SetForeColor(like.ForeColor);
        ReplayPage(page, s);
        job.EndPage();
    });
}

// Unlike printing, no scale or font is set here: the replay uses whatever the caller's surface
// already has.
bool PreviewPrinterFilePage(int32_t page, TextSurface& surface) {
    return Guard("PreviewPrinterFilePage", [&] { ReplayPage(page, surface); });
}

namespace {
// Takes the first QxChart2D found among the window's descendants. A null window or a window with
// no chart raises ErrInvalidCall.
QxChart2D* ChartOf(QWidget* chartWindow) {
    QxChart2D* chart = chartWindow ? chartWindow->findChild<QxChart2D*>() : nullptr;
    if (!chart) RaiseError(ErrInvalidCall);
    return chart;
}
}  // namespace

bool PrintChart(QWidget* chartWindow, PrintJob& job) {
    return Guard("PrintChart", [&] {
        QxChart2D* chart = ChartOf(chartWindow);
        if (!job.BeginPage()) RaiseError(482, "Printer error");
        if (QPainter* p = job.Painter()) chart->render(p, job.PageRect());
        job.EndPage();
    });
}

// The chart comes from Prt.PrintSourceForm, so SetPrintSourceForm must already have named the
// chart window.
bool PreviewChart(QPainter& painter, const QRectF& target) {
    return Guard("PreviewChart", [&] { ChartOf(Prt.PrintSourceForm)->render(&painter, target); });
}

void DoPrint() {
    Guard("DoPrint", [] {
        if (!ShowPrintDialog(Plat.DialogParent, 0)) return;  // cancelled: nothing printed, nothing said
        const PrintSourceKind kind = SourceKind(Prt.PrintSourceForm);
        if (kind == PrintSourceKind::None) return;
        std::unique_ptr<PrintJob> job = StartPrintJob();
        // An open job is abandoned when anything fails before it is done.
        struct AbortUnlessDone {
            PrintJob& job;
            bool done = false;
            ~AbortUnlessDone() {
                if (!done) job.Abort();
            }
        } guard{*job};
        if (kind == PrintSourceKind::Chart) {
            if (!PrintChart(Prt.PrintSourceForm, *job)) return;
        } else {
            // The page count is taken as it already stands in Prt; nothing here lays out the print
            // file, and zero pages prints nothing.
            const int32_t pages = Prt.NoOfPrintPages;
            for (int32_t page = 1; page <= pages; ++page)
                if (!PrintPrinterFilePage(page, *job)) return;
        }
        guard.done = true;
    });
}

}  // namespace quendrix
