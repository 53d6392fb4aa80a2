// What the other parts of the program call of printing and its measures.
#pragma once
#include <cstdint>

class QPainter;
class QRectF;
class QWidget;
#include <vector>

namespace quendrix {

class PrintJob;
class TextSurface;

// Width of the longest text of the current-trial report (at least "Trial No"),
// as n + 1 letters "S" in the hidden form's own font (measured on a text
// surface), in units of `scaleMode`
// (1 twips, 6 millimetres); 0 after a reported failure.
double MaxTextLength(int32_t scaleMode);

// Lays the database listing out into the print file; false after a reported
// failure (the half-built print file must then not be printed).
bool PrintDbaseToPrinterFile();
// Lays the current-trial report out into the print file; false after a reported failure.
bool PrintCurrTrialToPrinterFile();

// The window that is printed or previewed (a database, chart or current-trial window).
void SetPrintSourceForm(QWidget* form);
enum class PrintSourceKind { None, Dbase, CurrTrial, Chart };
PrintSourceKind SourceKind(const QWidget* form);
// Makes `child` the printed window and, for a database or current-trial
// window, lays its print file out; false when `child` is no database, chart or
// current-trial window, or after a reported layout failure.
bool LayOutPrintSource(QWidget* child);
// The print preview of the printed window, shown modally.
void ShowPreviewDialog(QWidget* owner);

// The print dialog (flags 0) or the print-setup dialog (flags 64); false on Cancel.
bool ShowPrintDialog(QWidget* owner, int16_t flags);
// Asks the print dialog, then prints every page of the print file (or the chart)
// as one print; a failure abandons the print and stops the pages.
void DoPrint();
// Replays one page (from 1) of the print file into a print job or onto a surface;
// false after a reported failure.
bool PrintPrinterFilePage(int32_t page, PrintJob& job);
bool PreviewPrinterFilePage(int32_t page, TextSurface& surface);
// Draws the chart of a chart window over a page of the job, or of the window
// printed into `target` of a painter.
bool PrintChart(QWidget* chartWindow, PrintJob& job);
bool PreviewChart(QPainter& painter, const QRectF& target);

// The columns first..last printed on pages of their own.
struct ColumnBlock {
    int32_t First = 0;
    int32_t Last = 0;
    bool operator==(const ColumnBlock&) const = default;
};
// Columns join a block while its running width plus theirs stays less than the
// page width; the gap between columns is 20 twips.
std::vector<ColumnBlock> ListingColumnBlocks(const std::vector<int32_t>& widths, int32_t pageWidth);

}  // namespace quendrix
