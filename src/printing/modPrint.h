// The print file (positioned texts in pages), the page geometry of a surface
// set up like the printer, and the column measures of the printed reports.
#pragma once
#include <QString>
#include <cstdint>
#include <vector>

#include "TextSurface.h"

class QWidget;

namespace quendrix {

// A text of 132 characters: a longer text is cut, a shorter one reads as
// blank-padded (the blanks are not stored).  The characters live in the print
// file's one text store (`Prt.TextStore`), so that a large print file makes no
// allocation per record.
class FixedText132 {
public:
    static constexpr int32_t Length = 132;
    FixedText132() = default;
    FixedText132(const QString& text);  // NOLINT: assigning a text is the normal use
    QString Text() const { return Stored().leftJustified(Length, QLatin1Char(' ')); }  // all 132 characters
    // The characters before the padding (trailing blanks draw nothing).
    QString Stored() const;
    bool operator==(const FixedText132& o) const { return Stored() == o.Stored(); }

private:
    int32_t start_ = 0;
    int32_t size_ = 0;
};

// One positioned text of the print file.
struct PrintRec {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t FontSize = 0;
    int32_t FontBold = 0;  // -1 bold
    int32_t Reserved = 0;
    int32_t Footer = 0;    // 1 in the two footer records of a page
    int32_t LineEnd = 0;   // 1: the text ends its line
    FixedText132 Text;
};

// The print file shared by printing and preview.
struct PrintFileState {
    std::vector<PrintRec> PrintFileRecs;
    int32_t NoOfPrintPages = 0;
    std::vector<int32_t> PageFirstRec;
    std::vector<int32_t> PageLastRec;
    QWidget* PrintSourceForm = nullptr;  // the database, chart or current-trial window printed
    QString TextStore;                   // the records' texts one after another
};
extern PrintFileState Prt;

inline constexpr const char* MakerLine = "Quendrix AB (publ.)";

void CreatePrintFile();
// Makes room for `records` records ahead (a layout that knows its size grows the file once).
void ReservePrintFile(int64_t records);
void PrintPFRecord(const QString& text, int32_t lineEnd, TextSurface& surface);
void PrintPFNewPage(TextSurface& surface);
void ClosePrintFile(TextSurface& surface);
void SetupPicLikePrinter(TextSurface& surface);
int32_t LastLineY(TextSurface& surface);
int32_t LastPrintLine(TextSurface& surface);
bool FitsOnPicBoxPage(int32_t lines, TextSurface& surface);
int32_t BlocksToPrint(int32_t total, int32_t perBlock);

// Records `text` and then prints it on the surface, as the layouts do.
void PrintAndRecord(const QString& text, int32_t lineEnd, TextSurface& surface);

// Column measures.
int32_t TabSpaceLen(int32_t mode);
int32_t NumOfFitColumns(int32_t mode);
int32_t TxtWidth(const QString& text);
int32_t TrialNoTxtWidth();
int32_t CVarTxtWidth(int32_t slot);
int32_t RVarTxtWidth(int32_t index);
int32_t UMembTxtWidth();
int32_t CMembTxtWidth();
int32_t TRetTxtWidth();
int32_t TypeTxtWidth();
// The listing's column widths in order (label, control-variable slots,
// responses, used and current membership, T Ret, Type), equal to the single
// measures above, from one pass over the trials rather than one a column.
std::vector<int32_t> ListingColumnWidths();

}  // namespace quendrix
