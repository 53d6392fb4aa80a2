// The print file, the page geometry and the column measures.
#include "modPrint.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "EngineState.h"
#include "PrinterService.h"
#include "PrintingEntry.h"
#include "QxError.h"
#include "QxText.h"
#include "Twips.h"

namespace quendrix {

// The one print file that the layouts write and that preview and printing read.
PrintFileState Prt;

FixedText132::FixedText132(const QString& text) {
    // The text is cut to 132 characters and appended to the shared store, remembering where it
    // begins; e.g. a 200-character text stores 132 characters starting at the store's old size.
    const auto n = static_cast<int32_t>(std::min<qsizetype>(text.size(), Length));
    start_ = static_cast<int32_t>(Prt.TextStore.size());
    size_ = n;
    Prt.TextStore.append(text.constData(), n);
}

QString FixedText132::Stored() const {
    if (size_ == 0) return {};
    // An empty text is read without touching the store; a range that no longer lies inside the
    // store, as after CreatePrintFile empties it, raises ErrSubscript.
    if (start_ < 0 || start_ + size_ > Prt.TextStore.size()) RaiseError(ErrSubscript);
    return QString(Prt.TextStore.constData() + start_, size_);
}

namespace {
// Raises `longest` to the length of `text` without surrounding blanks.
void Longer(int32_t& longest, const std::string& text) { longest = std::max(longest, TextLength(Trim(text))); }

// Twips in the units of a scale mode: 1 twips, 3 pixels, 6 millimetres.
double FromTwips(double twips, int32_t scaleMode) {
    // Any other scale mode raises error 380.
    switch (scaleMode) {
    case 1: return twips;
    // Pixels are twips divided by twips per pixel, e.g. 1440 twips at 15 twips per pixel give 96.
    case 3: return twips / TwipsPerPixelX();
    case 6: return TwipsToMm(twips);
    default: RaiseError(380, "Invalid property value");
    }
}

// A row of n capital S characters, measured as the width of n characters.
QString Letters(int32_t n) { return QString(n, QLatin1Char('S')); }

int32_t Whole(double x) { return CLng(x); }

// The surface's font size as a whole number of points.
int32_t SizeOf(TextSurface& s) { return Whole(s.FontSize()); }

// Appends the two footer records of the current page and closes it.
void CloseCurrentPage(TextSurface& surface) {
    // n is the number of the page being closed.
    const int32_t n = Prt.NoOfPrintPages;
    // The footer line lies two text lines above the bottom of the page.
    const int32_t y = LastLineY(surface);
    PrintRec maker;
    maker.X = 0;
    maker.Y = y;
    maker.FontSize = SizeOf(surface);
    maker.Footer = 1;
    maker.Text = QString::fromLatin1(MakerLine);
    const QString t = QStringLiteral("Page ") + QString::number(n);
    PrintRec page = maker;
    // "Page n" is centred: half the page width minus half the text width, e.g. width 11000 and
    // text 700 give x = 5150.
    page.X = Whole(surface.ScaleWidth() / 2.0 - surface.TextWidth(t) / 2.0);
    page.Text = t;
    std::vector<PrintRec>& recs = Prt.PrintFileRecs;
    // The open record at the end must exist, and the maker line overwrites it.
    if (recs.empty()) RaiseError(9);
    // u indexes the open slot; the page-number record follows it, and its index u + 1 becomes the
    // page's last record.
    const auto u = static_cast<int32_t>(recs.size()) - 1;
    recs[u] = maker;
    recs.push_back(page);
    // at() throws if page n has no entry in PageLastRec.
    Prt.PageLastRec.at(n - 1) = u + 1;
}
}  // namespace

// ---- the print file ---------------------------------------------------------

void CreatePrintFile() {
    Guard("CreatePrintFile", [] {
        // One empty record is the open slot that the first PrintPFRecord fills; page 1 begins at
        // record 0, and its last record stays 0 until it is closed.
        Prt.PrintFileRecs.assign(1, PrintRec{});
        Prt.TextStore.resize(0);
        Prt.NoOfPrintPages = 1;
        Prt.PageFirstRec.assign(1, 0);
        Prt.PageLastRec.assign(1, 0);
    });
}

void ReservePrintFile(int64_t records) {
    // Only counts from 1 up to 2^26 - 1 reserve space; any other count is ignored.
    if (records > 0 && records < (int64_t{1} << 26)) Prt.PrintFileRecs.reserve(static_cast<size_t>(records));
}

void PrintPFRecord(const QString& text, int32_t lineEnd, TextSurface& surface) {
    Guard("PrintPFRecord", [&] {
        // The open slot is filled and a new empty one appended, so the file always ends with an
        // open record, which CloseCurrentPage later overwrites with the maker footer.
        if (Prt.PrintFileRecs.empty()) RaiseError(9);
        PrintRec r;
        r.X = Whole(surface.CurrentX);
        r.Y = Whole(surface.CurrentY);
        // Bold is stored as -1 and plain as 0.
        r.FontBold = surface.FontBold() ? -1 : 0;
        r.FontSize = SizeOf(surface);
        r.LineEnd = lineEnd;
        r.Text = text;
        Prt.PrintFileRecs.back() = std::move(r);
        Prt.PrintFileRecs.emplace_back();
    });
}

void PrintPFNewPage(TextSurface& surface) {
    Guard("PrintPFNewPage", [&] {
        // Trace: with k records, the open slot is k; closing puts the footers at k and k + 1, and
        // the new open slot k + 2 becomes the next page's first record.
        CloseCurrentPage(surface);
        Prt.PrintFileRecs.emplace_back();
        const auto first = static_cast<int32_t>(Prt.PrintFileRecs.size()) - 1;
        Prt.PageFirstRec.push_back(first);
        Prt.PageLastRec.push_back(0);
        ++Prt.NoOfPrintPages;
    });
}

void ClosePrintFile(TextSurface& surface) {
    // Writes the last page's footers; after this no open slot remains.
    Guard("ClosePrintFile", [&] { CloseCurrentPage(surface); });
}

void PrintAndRecord(const QString& text, int32_t lineEnd, TextSurface& surface) {
    // The record is taken first because it reads CurrentX and CurrentY, which printing then
    // advances.
    PrintPFRecord(text, lineEnd, surface);
    surface.Print(text, lineEnd == 1);
}

// ---- page geometry ----------------------------------------------------------

void SetupPicLikePrinter(TextSurface& surface) {
    Guard("SetupPicLikePrinter", [&] {
        const PrinterPage page = CurrentPrinterPage();
        // The surface gets the printer page's size in twips, font and colour, so measurements on
        // it match the printer.
        surface.SetScaleSize(page.WidthTwips, page.HeightTwips);
        surface.SetFontName(page.FontName);
        surface.SetFontSize(page.FontSize);
        surface.SetForeColor(page.ForeColor);
    });
}

int32_t LastLineY(TextSurface& surface) {
    int32_t result = 0;
    Guard("LastLineY", [&] {
        SetupPicLikePrinter(surface);
        // E.g. a page 15840 twips high with text 240 twips high gives a footer y of 15360.
        result = Whole(surface.ScaleHeight() - 2.0 * surface.TextHeight(QStringLiteral("Test")));
    });
    return result;
}

int32_t LastPrintLine(TextSurface& surface) {
    int32_t result = 0;
    Guard("LastPrintLine", [&] {
        SetupPicLikePrinter(surface);
        const double h = surface.TextHeight(QStringLiteral("Test"));
        // The lines above the footer, e.g. 15360 / 240 = 64.
        result = Whole(CheckedDiv(LastLineY(surface), h));
    });
    return result;
}

bool FitsOnPicBoxPage(int32_t lines, TextSurface& surface) {
    bool result = false;
    Guard("FitsOnPicBoxPage", [&] {
        // The line height is rounded to whole twips first.
        const double h = Whole(surface.TextHeight(QStringLiteral("Sample")));
        // Three lines are held back from the lines a page holds, e.g. 15840 / 240 = 66 gives a
        // limit of 63.
        const int32_t limit = Whole(CheckedDiv(surface.ScaleHeight(), h) - 3.0);
        const int32_t used = Whole(CheckedDiv(surface.CurrentY, h) + lines);
        // Fits only when strictly below the limit, e.g. CurrentY 7200 is 30 lines, plus 5
        // requested makes 35 < 63.
        result = used < limit;
    });
    return result;
}

int32_t BlocksToPrint(int32_t total, int32_t perBlock) {
    int32_t result = 0;
    Guard("BlocksToPrint", [&] {
        // A non-positive block size with work left raises an overflow rather than looping without
        // end.
        if (total > 0 && perBlock <= 0) RaiseError(ErrOverflow);
        int32_t i = 1;
        while (static_cast<int64_t>(total) - static_cast<int64_t>(i) * perBlock > 0) ++i;
        result = i;
    });
    return result;
}

// ---- column measures --------------------------------------------------------

double MaxTextLength(int32_t scaleMode) {
    double result = 0.0;
    Guard("MaxTextLength", [&] {
        int32_t n = 0;
        const ProjStatusRec& ps = Eng.ProjStatus;
        // Names, units, step sizes and reference values of every slot, and names and units of
        // every response, set the longest text.
        for (int32_t s = 0; s < ps.NoOfCVarSlots; ++s) {
            const CVarRec& c = Eng.CVarInfoList[s];
            Longer(n, NameInText(c.Name));
            Longer(n, NameInText(c.Unit));
            Longer(n, NumToText(c.StepSize));
            Longer(n, NumToText(c.RefValue));
        }
        for (int32_t j = 0; j < Eng.NoOfRVar; ++j) {
            Longer(n, NameInText(Eng.RVarInfoList[j].Name));
            Longer(n, NameInText(Eng.RVarInfoList[j].Unit));
        }
        // Before the first reflection, the trials 0..SimplexDim of the first simplex count, with
        // responses only once it is evaluated; afterwards only the newest trial's responses count.
        if (ps.FirstReflectionDone == 0) {
            // The first simplex: k + 1 rows (one fewer than the variables in a mixture project).
            for (int32_t t = 0; t <= Eng.SimplexDim; ++t) {
                const TrialRec& trial = Eng.MainDbaseList[t];
                for (int32_t s = 0; s < ps.NoOfCVarSlots; ++s) Longer(n, NumToText(trial.CVarVal[s]));
                if (ps.FirstSimEvaluated == 1)
                    for (int32_t j = 0; j < Eng.NoOfRVar; ++j) Longer(n, NumToText(trial.RVarVal[j]));
            }
        } else if (Eng.CurrTrialInfo.Evaluated == 1) {
            const TrialRec& trial = Eng.MainDbaseList[Eng.CurrTrialInfo.LastTrackNo];
            for (int32_t j = 0; j < Eng.NoOfRVar; ++j) Longer(n, NumToText(trial.RVarVal[j]));
        }
        n = std::max(n, 8);  // "Trial No"
        const auto surface = MakeFormSurface();
        // n + 1 letters leave one character of gap, measured on the form's surface and converted
        // to the requested units.
        result = FromTwips(surface->TextWidth(Letters(n + 1)), scaleMode);
    });
    return result;
}

namespace {
// The least tab column whose x reaches the longest report text.  Tab moves
// only forward here, one column per step; there is no upper limit, so a wide
// text gives a wide column rather than none.
int32_t TabColumnReaching(TextSurface& surface, double width) {
    // A zero or negative average character width raises instead of stepping through columns.
    if (!(surface.AverageCharWidth() > 0.0)) RaiseError(ErrDivisionByZero);
    // The width is compared as a float against CurrentX.
    const auto w = static_cast<float>(width);
    surface.CurrentX = 0.0;
    // Each step tabs to column n and prints nothing so that CurrentX lands on that column; the
    // first column reaching the width is returned, and the surface is cleared.
    for (int32_t n = 1;; ++n) {
        surface.Tab(n);
        surface.Print(QString(), false);
        if (!(w > surface.CurrentX)) {
            surface.Clear();
            return n;
        }
    }
}
}  // namespace

int32_t TabSpaceLen(int32_t mode) {
    int32_t result = 0;
    Guard("TabSpaceLen", [&] {
        if (mode != 0 && mode != 1) {
            // An unknown mode returns -1 without raising.
            result = -1;
            return;
        }
        // Mode 1 measured on the printer itself, which measures as a surface set up like it.
        const auto surface = MakePrinterSurface();
        SetupPicLikePrinter(*surface);
        // The longest text is measured in twips (mode 1) to match the printer-like surface's
        // scale.
        result = TabColumnReaching(*surface, MaxTextLength(1));
    });
    return result;
}

int32_t NumOfFitColumns(int32_t mode) {
    int32_t result = 0;
    Guard("NumOfFitColumns", [&] {
        // Invalid modes, and a column width below one tab column, raise an overflow.
        if (mode != 0 && mode != 1) RaiseError(ErrOverflow);
        const int32_t d = TabSpaceLen(mode);
        if (d < 1) RaiseError(ErrOverflow);
        const auto surface = MakePrinterSurface();
        const PrinterPage page = CurrentPrinterPage();
        surface->SetScaleSize(page.WidthTwips, page.HeightTwips);
        surface->SetFontName(page.FontName);
        surface->SetFontSize(page.FontSize);
        surface->CurrentX = 0.0;
        // Columns begin at tab 30; a column spans d tab columns, and the room is what remains of
        // the page after tab 30.
        surface->Tab(30);
        const double x30 = surface->CurrentX;
        surface->Tab(d + 30);
        const double x = surface->CurrentX;
        const double room = surface->ScaleWidth() - x30;
        // A narrow page still prints one column per block.
        result = std::max<int32_t>(1, CLng(std::floor(CheckedDiv(room, x - x30))));
    });
    return result;
}

int32_t TxtWidth(const QString& text) {
    int32_t result = 0;
    Guard("TxtWidth", [&] {
        const auto surface = MakePrinterSurface();
        SetupPicLikePrinter(*surface);
        // The text is measured in bold, so a width also covers a header printed bold.
        surface->SetFontBold(true);
        result = Whole(surface->TextWidth(text));
        surface->SetFontBold(false);
    });
    return result;
}

namespace {
template <class F>
int32_t MeasuredWidth(const char* procedure, F&& longest) {
    int32_t result = 0;
    Guard(procedure, [&] { result = TxtWidth(Letters(longest() + 1)); });
    return result;
}
}  // namespace

int32_t TrialNoTxtWidth() {
    // 8 is the length of "Trial No".
    return MeasuredWidth("TrialNoTxtWidth", [] { return 8; });
}

namespace {
// The longest header of a column: a variable's name or unit, or the
// memberships' titles ("Used Membership", "Current Membership").
int32_t CVarHeadLength(int32_t slot) {
    int32_t n = 0;
    Longer(n, NameInText(Eng.CVarInfoList[slot].Name));
    Longer(n, NameInText(Eng.CVarInfoList[slot].Unit));
    return n;
}
int32_t RVarHeadLength(int32_t index) {
    int32_t n = 0;
    Longer(n, NameInText(Eng.RVarInfoList[index].Name));
    Longer(n, NameInText(Eng.RVarInfoList[index].Unit));
    return n;
}
// These are the lengths of "Used Membership" (15) and "Current Membership" (18).
constexpr int32_t UMembHeadLength = 15;
constexpr int32_t CMembHeadLength = 18;
constexpr int32_t TRetHeadLength = 5;   // "T Ret"
constexpr int32_t TypeHeadLength = 4;   // "Type"
}  // namespace

int32_t CVarTxtWidth(int32_t slot) {
    return MeasuredWidth("CVarTxtWidth", [slot] {
        int32_t n = CVarHeadLength(slot);
        // Every trial in the database counts, not only the trials under way.
        for (const TrialRec& t : Eng.MainDbaseList) Longer(n, NumToText(t.CVarVal[slot]));
        return n;
    });
}

int32_t RVarTxtWidth(int32_t index) {
    return MeasuredWidth("RVarTxtWidth", [index] {
        int32_t n = RVarHeadLength(index);
        for (const TrialRec& t : Eng.MainDbaseList) Longer(n, NumToText(t.RVarVal[index]));
        return n;
    });
}

int32_t UMembTxtWidth() {
    return MeasuredWidth("UMembTxtWidth", [] {
        int32_t n = UMembHeadLength;
        for (const TrialRec& t : Eng.MainDbaseList) Longer(n, NumToText(t.UsedMemb));
        return n;
    });
}

int32_t CMembTxtWidth() {
    return MeasuredWidth("CMembTxtWidth", [] {
        int32_t n = CMembHeadLength;
        for (const TrialRec& t : Eng.MainDbaseList) Longer(n, NumToText(t.CurrMemb));
        return n;
    });
}

int32_t TRetTxtWidth() {
    return MeasuredWidth("TRetTxtWidth", [] { return TRetHeadLength; });
}

int32_t TypeTxtWidth() {
    return MeasuredWidth("TypeTxtWidth", [] { return TypeHeadLength; });
}

std::vector<int32_t> ListingColumnWidths() {
    const int32_t nSlots = Eng.ProjStatus.NoOfCVarSlots;
    const int32_t r = Eng.NoOfRVar;
    // Longest texts: label, slots, responses, used and current membership.
    std::vector<int32_t> n;
    n.push_back(8);  // "Trial No"
    for (int32_t k = 0; k < nSlots; ++k) n.push_back(CVarHeadLength(k));
    for (int32_t j = 0; j < r; ++j) n.push_back(RVarHeadLength(j));
    n.push_back(UMembHeadLength);
    n.push_back(CMembHeadLength);
    for (const TrialRec& t : Eng.MainDbaseList) {
        // c starts at 1 to skip the label's entry; the last column is indexed without ++ because
        // nothing follows it in the pass.
        int32_t c = 1;
        for (int32_t k = 0; k < nSlots; ++k) Longer(n[c++], NumToText(t.CVarVal[k]));
        for (int32_t j = 0; j < r; ++j) Longer(n[c++], NumToText(t.RVarVal[j]));
        Longer(n[c++], NumToText(t.UsedMemb));
        Longer(n[c], NumToText(t.CurrMemb));
    }
    // T Ret and Type are added after the pass because no trial value changes their length.
    n.push_back(TRetHeadLength);
    n.push_back(TypeHeadLength);
    std::vector<int32_t> widths;
    widths.reserve(n.size());
    // One measure per column, e.g. a longest text of 10 gives the bold width of 11 S characters.
    for (const int32_t longest : n) widths.push_back(TxtWidth(Letters(longest + 1)));
    return widths;
}

}  // namespace quendrix
