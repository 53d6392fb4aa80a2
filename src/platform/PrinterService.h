// The program's one current printer and the print jobs made on it.  PDF output
// counts as a printer: without a system printer the current printer writes a
// PDF file.  Tests replace the page, the surfaces, the jobs and the dialogs
// through the hooks in PlatformServices.
#pragma once
#include <QColor>
#include <QRectF>
#include <QString>
#include <memory>

#include "TextSurface.h"

class QPainter;
class QPrinter;
class QWidget;

namespace quendrix {

// What a layout takes from the printer: the printable page in twips and the
// printer's font and text colour.
struct PrinterPage {
    double WidthTwips = 0.0;
    double HeightTwips = 0.0;
    QString FontName = QStringLiteral("Arial");
    double FontSize = 10.0;
    QColor ForeColor = Qt::black;
};

// The program-wide printer, made on first use.
QPrinter& CurrentPrinter();
// True when the current printer writes a PDF file rather than to a system printer.
bool PrinterIsPdf();
PrinterPage CurrentPrinterPage();

// A surface measuring like the printer (its resolution); not yet set up.
std::unique_ptr<TextSurface> MakePrinterSurface();
// A surface in the hidden form's own font, measuring like the screen.
std::unique_ptr<TextSurface> MakeFormSurface();

// One print: pages go out in order.  On a system printer every page is a job
// of its own; into a PDF file all pages of one print go into that one file.
class PrintJob {
public:
    virtual ~PrintJob() = default;
    // Opens the next page; false when the printer cannot be opened.
    virtual bool BeginPage() = 0;
    // Text onto the open page, in twips over the printable page.
    virtual TextSurface& Surface() = 0;
    // The open page's painter and printable rectangle in its pixels (null for a recording job).
    virtual QPainter* Painter() = 0;
    virtual QRectF PageRect() = 0;
    virtual void EndPage() = 0;
    // Abandons what is still open.
    virtual void Abort() = 0;
};
std::unique_ptr<PrintJob> StartPrintJob();

// The print dialog (setup = false) or the print-setup dialog; applies the
// chosen printer, copies, duplex, orientation, paper and output file to the
// current printer.  False when the user cancelled: nothing changes then.
bool RunPrintDialog(QWidget* owner, bool setup);

// Finds a printer by name: the exact name, else (upper-cased) the last match.
QString MatchPrinterName(const QString& chosen, const QStringList& installed);

}  // namespace quendrix
