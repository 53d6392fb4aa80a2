// The database listing: every trial's label, settings, responses,
// memberships, times retained and type, column by column under its header,
// in blocks of columns as wide as the page and chunks of rows as long as it.
#include <algorithm>
#include <cmath>

#include "EngineState.h"
#include "PrinterService.h"
#include "PrintingEntry.h"
#include "QxError.h"
#include "QxText.h"
#include "modPrint.h"

namespace quendrix {

namespace {
// Space added after every column, both when ListingColumnBlocks packs columns into page-wide
// blocks and when the x positions are worked out; the two sums must match or a block would run
// past the page.
constexpr int32_t ColumnGap = 20;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// A membership as the listing shows it.
QString MembText(double v) {
    // Values at or below -1 show as "--", positive values as numbers, and anything between, such
    // as -0.5 or 0, as "0".
    if (v <= -1.0) return QStringLiteral("--");
    if (v > 0.0) return Q(NumToText(v));
    return QStringLiteral("0");
}

// Only types 0 to 4 have a letter; any other value raises ErrSubscript before the table is
// indexed.
const char* TypeLetter(int32_t type) {
    static const char* const letters[] = {"R", "C-", "C+", "E", "F"};
    if (type < 0 || type > 4) RaiseError(ErrSubscript);
    return letters[type];
}

void Header(const QString& text, TextSurface& s) {
    s.SetFontBold(true);
    PrintAndRecord(text, 1, s);
    s.SetFontBold(false);
}

// One column of rows first..last at x, from the top of the page.
void PrintColumn(int32_t c, double x, int32_t first, int32_t last, TextSurface& s) {
    // Column numbers run: 0 for the trial label, 1..nSlots for the control-variable slots, then r
    // response columns, Used and Current Membership, T Ret, and Type for any higher number. With
    // nSlots 3 and r 2 that gives 0, 1-3, 4-5, 6, 7, 8 and 9.
    const int32_t nSlots = Eng.ProjStatus.NoOfCVarSlots;
    const int32_t r = Eng.NoOfRVar;
    // Each helper below puts CurrentX back at x before it prints but leaves CurrentY alone, so the
    // column's lines stack down from the top.
    s.CurrentX = x;
    s.CurrentY = 0.0;
    auto line = [&](const QString& text) {
        s.CurrentX = x;
        PrintAndRecord(text, 1, s);
    };
    auto headerLine = [&](const QString& text) {
        s.CurrentX = x;
        Header(text, s);
    };
    auto blankLine = [&] {
        s.CurrentX = x;
        s.Print(QString(), true);
    };
    // Every column prints two header lines (a title and a blank, or a name and a unit), so the
    // first row starts at the same height in every column.
    if (c == 0) {
        headerLine(QStringLiteral("Trial No"));
        blankLine();
        for (int32_t t = first; t <= last; ++t) {
            const TrialRec& trial = Eng.MainDbaseList[t];
            const QString label = Q(trial.TrialNo.Trimmed());
            line(trial.InSimplex == 1 ? QStringLiteral("* ") + label : label);
        }
    } else if (c <= nSlots) {
        const int32_t k = c - 1;
        headerLine(Q(NameInText(Eng.CVarInfoList[k].Name)));
        headerLine(Q(NameInText(Eng.CVarInfoList[k].Unit)));
        for (int32_t t = first; t <= last; ++t) {
            const TrialRec& trial = Eng.MainDbaseList[t];
            // k is a slot index, so a slot that is not in use still gets a column; a value is
            // shown only where the trial's CVarStatus for that slot is 1.
            line(trial.CVarStatus[k] != 1 ? QStringLiteral("--") : Q(NumToText(trial.CVarVal[k])));
        }
    } else if (c <= nSlots + r) {
        const int32_t j = c - nSlots - 1;
        headerLine(Q(NameInText(Eng.RVarInfoList[j].Name)));
        headerLine(Q(NameInText(Eng.RVarInfoList[j].Unit)));
        for (int32_t t = first; t <= last; ++t) {
            const TrialRec& trial = Eng.MainDbaseList[t];
            if (trial.Evaluated != 1) continue;  // no line: later rows move up
            line(Q(ResponseText(trial, j)));
        }
    } else if (c <= nSlots + r + 2) {
        const bool used = c == nSlots + r + 1;
        headerLine(used ? QStringLiteral("Used Membership") : QStringLiteral("Current Membership"));
        blankLine();
        for (int32_t t = first; t <= last; ++t) {
            const TrialRec& trial = Eng.MainDbaseList[t];
            if (trial.Evaluated != 1) continue;
            line(MembText(used ? trial.UsedMemb : trial.CurrMemb));
        }
    } else if (c == nSlots + r + 3) {
        headerLine(QStringLiteral("T Ret"));
        blankLine();
        for (int32_t t = first; t <= last; ++t) line(QString::number(Eng.MainDbaseList[t].TimesRet));
    } else {
        headerLine(QStringLiteral("Type"));
        blankLine();
        for (int32_t t = first; t <= last; ++t) line(QString::fromLatin1(TypeLetter(Eng.MainDbaseList[t].TrialType)));
    }
}
}  // namespace

// Greedy packing: a column joins the current block only while the running width plus its own width
// stays below pageWidth. Widths {100, 200, 300} on a 400-wide page give running 120, then
// 120+200=320 (joins, running 340), then 340+300=640 (new block): {0..1}, {2..2}. A column wider
// than the page still gets a block of its own, and no widths give no blocks.
std::vector<ColumnBlock> ListingColumnBlocks(const std::vector<int32_t>& widths, int32_t pageWidth) {
    std::vector<ColumnBlock> blocks;
    int64_t running = 0;
    for (int32_t c = 0; c < static_cast<int32_t>(widths.size()); ++c) {
        if (!blocks.empty() && running + widths[c] < pageWidth) {
            blocks.back().Last = c;
            running += static_cast<int64_t>(widths[c]) + ColumnGap;
        } else {
            blocks.push_back({c, c});
            running = static_cast<int64_t>(widths[c]) + ColumnGap;
        }
    }
    return blocks;
}

bool PrintDbaseToPrinterFile() {
    return Guard("PrintDbaseToPrinterFile", [] {
        const std::vector<int32_t> widths = ListingColumnWidths();

        const auto surface = MakePrinterSurface();
        TextSurface& s = *surface;
        SetupPicLikePrinter(s);
        const int32_t pageWidth = CLng(s.ScaleWidth());
        const std::vector<ColumnBlock> blocks = ListingColumnBlocks(widths, pageWidth);
        std::vector<double> xs(widths.size(), 0.0);
        // The first column of each block sits at 0, and each later one sits at the previous x plus
        // its width plus the gap: widths 100 and 200 give x 0 and 120.
        for (const ColumnBlock& b : blocks)
            for (int32_t c = b.First + 1; c <= b.Last; ++c) xs[c] = xs[c - 1] + widths[c - 1] + ColumnGap;

        LastPrintLine(s);
        // Rows per page: the lines above the footer line less the two header lines.
        const double h = s.TextHeight(QStringLiteral("Test"));
        // For example, a last line at 9000 with a text height of 240 gives floor(37.5)=37 lines,
        // so 35 rows; the result is never below 1.
        const int32_t rowsPerPage =
            std::max<int32_t>(1, CLng(std::floor(CheckedDiv(LastLineY(s), h))) - 2);
        const auto rows = static_cast<int32_t>(Eng.MainDbaseList.size());
        CreatePrintFile();
        // Room for every record at once: a column's rows and two header lines,
        // and two footer lines a page.
        const int64_t chunks = (rows + rowsPerPage - 1) / rowsPerPage + 1;
        ReservePrintFile(static_cast<int64_t>(widths.size()) * (rows + 2 + 2 * chunks));
        for (size_t b = 0; b < blocks.size(); ++b) {
            if (b > 0) {
                s.Clear();
                PrintPFNewPage(s);
            }
            s.Clear();
            // The first == 0 test makes one pass even with no trials, so the headers still print;
            // the break below ends that pass. With 70 rows at 35 a page, the chunks are 0..34 and
            // 35..69.
            for (int32_t first = 0; first < rows || first == 0; first += rowsPerPage) {
                if (first > 0) {
                    s.Clear();
                    PrintPFNewPage(s);
                }
                const int32_t last = std::min(rows, first + rowsPerPage) - 1;
                for (int32_t c = blocks[b].First; c <= blocks[b].Last; ++c) PrintColumn(c, xs[c], first, last, s);
                if (rows == 0) break;
            }
        }
        ClosePrintFile(s);
    });
}

}  // namespace quendrix
