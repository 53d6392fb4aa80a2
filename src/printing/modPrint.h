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
// blank-padded (the blanks are not stored).
class FixedText132 {
public:
    static constexpr int32_t Length = 132;
    FixedText132() = default;
    FixedText132(const QString& text) : text_(text.left(Length)) {}  // NOLINT: assigning a text is the normal use
    QString Text() const { return text_.leftJustified(Length, QLatin1Char(' ')); }  // all 132 characters
    // The characters before the padding (trailing blanks draw nothing).
    const QString& Stored() const { return text_; }
    bool operator==(const FixedText132& o) const { return Text() == o.Text(); }

private:
    QString text_;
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
};
extern PrintFileState Prt;

inline constexpr const char* MakerLine = "Quendrix AB (publ.)";

void CreatePrintFile();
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

}  // namespace quendrix
