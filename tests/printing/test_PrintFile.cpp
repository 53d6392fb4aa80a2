// The print file, the page geometry and the column measures, on fixed metrics.
#include <cmath>

#include "PrintTestSupport.h"
#include "PrintingEntry.h"
#include "Twips.h"

namespace quendrix::test {
namespace {

using PrintFile = PrintFixture;

TEST_F(PrintFile, CreateThenCloseGivesOnePageOfTwoFooterRecords) {
    FixedTextSurface s = Surface();
    CreatePrintFile();
    ClosePrintFile(s);
    // Close on an empty print file still writes the footer, so one page holds exactly the maker
    // line and the page number.
    ASSERT_EQ(Prt.PrintFileRecs.size(), 2u);
    EXPECT_EQ(Prt.NoOfPrintPages, 1);
    EXPECT_EQ(Prt.PageFirstRec, std::vector<int32_t>{0});
    EXPECT_EQ(Prt.PageLastRec, std::vector<int32_t>{1});
    // Record 0 is the maker line, drawn at the left edge on the footer line with the footer flag
    // set and the printer's plain 10-point font.
    const PrintRec& maker = Prt.PrintFileRecs[0];
    EXPECT_EQ(Txt(0), QStringLiteral("Quendrix AB (publ.)"));
    EXPECT_EQ(maker.X, 0);
    EXPECT_EQ(maker.Y, 4800 - 2 * 240);  // LastLineY: two lines above the bottom
    EXPECT_EQ(maker.Footer, 1);
    EXPECT_EQ(maker.FontBold, 0);
    EXPECT_EQ(maker.FontSize, 10);
    EXPECT_EQ(Txt(1), QStringLiteral("Page 1"));
    EXPECT_EQ(Prt.PrintFileRecs[1].X, 3000 - 300);  // centred: 6 characters of 100
    EXPECT_EQ(Prt.PrintFileRecs[1].Y, maker.Y);
    EXPECT_TRUE(host.Errors.empty());
}

// Record 0 is "a" with a line end, record 1 is "b" on the next line, record 2 is "c" after "b",
// and records 3 and 4 are the footer.
TEST_F(PrintFile, PageBreakClosesThePageAndOpensTheNext) {
    FixedTextSurface s = Surface();
    CreatePrintFile();
    PrintAndRecord(QStringLiteral("a"), 1, s);
    s.SetFontBold(true);
    PrintAndRecord(QStringLiteral("b"), 0, s);
    s.SetFontBold(false);
    PrintAndRecord(QStringLiteral("c"), 1, s);
    s.Clear();
    PrintPFNewPage(s);
    // Page 1: 3 body records and 2 footers; the next page starts after them.
    EXPECT_EQ(Prt.PageLastRec[0], 4);
    EXPECT_EQ(Prt.PageFirstRec[1], 5);
    // The page just opened has no last record yet, so it holds 0 until the next break or the
    // close.
    EXPECT_EQ(Prt.PageLastRec[1], 0);
    EXPECT_EQ(Prt.NoOfPrintPages, 2);
    // Recorded before drawn: each record carries its text's start.
    EXPECT_EQ(Prt.PrintFileRecs[1].Y, 240);
    // A bold record stores its bold flag as -1, and a plain one as 0.
    EXPECT_EQ(Prt.PrintFileRecs[1].FontBold, -1);
    // "c" starts right after the bold "b" on the same line, one bold letter of 120 to the right.
    EXPECT_EQ(Prt.PrintFileRecs[2].X, 120);
    EXPECT_EQ(Prt.PrintFileRecs[2].FontBold, 0);
    EXPECT_EQ(Prt.PrintFileRecs[3].Footer, 1);
    // Twelve more breaks on top of the two pages so far give 14 pages.
    for (int i = 0; i < 12; ++i) {
        s.Clear();
        PrintPFNewPage(s);
    }
    ClosePrintFile(s);
    EXPECT_EQ(Prt.NoOfPrintPages, 14);
    EXPECT_EQ(Txt(Prt.PageLastRec[13]), QStringLiteral("Page 14"));
    // "Page 14" is 7 characters of 100, so centring pulls it 350 left of 3000.
    EXPECT_EQ(Prt.PrintFileRecs[Prt.PageLastRec[13]].X, 3000 - 350);
    // The last page ends on the last record, so no record falls outside a page.
    EXPECT_EQ(Prt.PageLastRec.back() + 1, static_cast<int32_t>(Prt.PrintFileRecs.size()));
}

TEST_F(PrintFile, TextsAreCutOrPaddedTo132Characters) {
    FixedTextSurface s = Surface();
    CreatePrintFile();
    // At 140 characters the text is longer than a record holds, so it is cut to the first 132.
    PrintPFRecord(QString(140, QLatin1Char('x')), 1, s);
    PrintPFRecord(QStringLiteral("abc"), 0, s);
    EXPECT_EQ(Prt.PrintFileRecs[0].Text.Text(), QString(132, QLatin1Char('x')));
    EXPECT_EQ(Prt.PrintFileRecs[1].Text.Text(), QStringLiteral("abc") + QString(129, QLatin1Char(' ')));
    // The record keeps the line-end argument as given, 1 or 0.
    EXPECT_EQ(Prt.PrintFileRecs[0].LineEnd, 1);
    EXPECT_EQ(Prt.PrintFileRecs[1].LineEnd, 0);
}

TEST_F(PrintFile, FitsOnPageIsAStrictTest) {
    FixedTextSurface s = Surface();
    // limit = 4800 / 240 - 3 = 17 lines
    s.CurrentY = 15 * 240;
    EXPECT_TRUE(FitsOnPicBoxPage(1, s));
    EXPECT_FALSE(FitsOnPicBoxPage(2, s));
    s.CurrentY = 0;
    // From the top, 16 lines fit and 17 do not, the same limit of 17.
    EXPECT_TRUE(FitsOnPicBoxPage(16, s));
    EXPECT_FALSE(FitsOnPicBoxPage(17, s));
}

TEST_F(PrintFile, BlocksToPrint) {
    const struct {
        int32_t total, per, blocks;
    } cases[] = {{10, 5, 2}, {11, 5, 3}, {1, 5, 1}, {0, 5, 1}, {3, 1, 3}};
    // The block count rounds up: 11 of 5 per block gives 3, and an empty total still gives one
    // block.
    for (const auto& c : cases) EXPECT_EQ(BlocksToPrint(c.total, c.per), c.blocks) << c.total << "/" << c.per;
    EXPECT_TRUE(host.Errors.empty());
    // Zero per block gives 0 and reports an error whose text starts with the routine's name and a
    // code.
    EXPECT_EQ(BlocksToPrint(3, 0), 0);
    ASSERT_EQ(host.Errors.size(), 1u);
    EXPECT_EQ(host.Errors[0].rfind("BlocksToPrint 6", 0), 0u);
}

TEST_F(PrintFile, LastLineYGivesTheSurfaceThePrintersFont) {
    FixedTextSurface s;
    s.SetFontName(QStringLiteral("Courier"));
    s.SetFontSize(14);
    s.SetForeColor(Qt::red);
    // LastLineY first resets the surface, so Courier 14 in red has no effect: 4320 is 4800 less
    // two lines of 240.
    EXPECT_EQ(LastLineY(s), 4320);
    EXPECT_EQ(s.FontName(), QStringLiteral("Arial"));
    EXPECT_EQ(s.FontSize(), 10.0);
    EXPECT_EQ(s.ForeColor(), QColor(Qt::black));
    EXPECT_EQ(s.ScaleWidth(), 6000.0);
    // The last print line is 18, which is 4800 / 240 = 20 lines less the two footer lines.
    EXPECT_EQ(LastPrintLine(s), 18);
}

TEST_F(PrintFile, TabColumnsOfTheAverageCharacter) {
    FixedTextSurface s = Surface();
    // Column 0 leaves the position at the left edge.
    s.Tab(0);
    EXPECT_EQ(s.CurrentX, 0.0);
    s.Tab(5);
    // Column 5 lies at (5 - 1) * 100 = 400.
    EXPECT_EQ(s.CurrentX, 400.0);
    s.Print(QStringLiteral("abcdefgh"), false);  // now at 1200, past column 5
    s.Tab(5);
    // A tab to a column already passed goes to that column on the next line, so Y moves down one
    // line of 240.
    EXPECT_EQ(s.CurrentX, 400.0);
    EXPECT_EQ(s.CurrentY, 240.0);
}

// ---- column measures ----

class Measures : public PrintFixture {
protected:
    void SetUp() override {
        PrintFixture::SetUp();
        // Every measure test runs on the small project with its trials loaded after the base
        // fixture's setup.
        SmallProjectWithTrials();
    }
};

TEST_F(Measures, MaxTextLengthIsTheLongestTextPlusOneLetter) {
    // "Temperature" (11) is longer than "-9.973E+23" and "Trial No".
    EXPECT_DOUBLE_EQ(MaxTextLength(1), 12 * 100.0);
    // The same measure for index 6 is given in millimetres, converted from the 1200 twips.
    EXPECT_DOUBLE_EQ(MaxTextLength(6), TwipsToMm(1200.0));
    Eng.CVarInfoList[0].Name = "T";
    // With the name shortened to "T", the 10-character "-9.973E+23" is the longest, giving 11
    // letters.
    EXPECT_DOUBLE_EQ(MaxTextLength(1), 11 * 100.0);  // the undefined step size's text
    Eng.CVarInfoList[2].StepSize = 1.0;
    Eng.CVarInfoList[2].RefValue = 1.0;
    // With a step size and a reference value set, that text goes and the 8-character "Trial No"
    // sets the width.
    EXPECT_DOUBLE_EQ(MaxTextLength(1), 9 * 100.0);  // at least "Trial No"
}

TEST_F(Measures, ColumnStepAndColumnsPerBlock) {
    EXPECT_EQ(TabSpaceLen(0), 13);  // least n with (n - 1) * 100 >= 1200
    EXPECT_EQ(TabSpaceLen(1), 13);
    // An index past the last control variable gives -1 and reports no error.
    EXPECT_EQ(TabSpaceLen(7), -1);
    // x30 = 2900, step 1300: (6000 - 2900) / 1300 = 2.4
    EXPECT_EQ(NumOfFitColumns(0), 2);
    EXPECT_TRUE(host.Errors.empty());
}

TEST_F(Measures, NarrowPagesAndLongTextsStillGiveColumns) {
    page.WidthTwips = 3000.0;  // not even one column right of tab column 30
    // Even when no column fits right of tab column 30, one column per block is still given.
    EXPECT_EQ(NumOfFitColumns(0), 1);
    Eng.CVarInfoList[0].Name = std::string(1500, 'N');
    EXPECT_EQ(TabSpaceLen(0), 257);  // the name as the report prints it: 255 characters
    EXPECT_EQ(NumOfFitColumns(0), 1);
    EXPECT_TRUE(host.Errors.empty());
}

TEST_F(Measures, ListingWidthsAreBoldLettersOneLongerThanTheLongestText) {
    // A bold letter measures 120 on this surface, so two give 240.
    EXPECT_EQ(TxtWidth(QStringLiteral("SS")), 240);
    EXPECT_EQ(TrialNoTxtWidth(), 9 * 120);
    EXPECT_EQ(CVarTxtWidth(0), 12 * 120);  // "Temperature"
    EXPECT_EQ(CVarTxtWidth(2), 5 * 120);   // "7.25"
    EXPECT_EQ(RVarTxtWidth(1), 7 * 120);   // "Purity"
    EXPECT_EQ(UMembTxtWidth(), 16 * 120);
    EXPECT_EQ(CMembTxtWidth(), 19 * 120);
    EXPECT_EQ(TRetTxtWidth(), 6 * 120);
    EXPECT_EQ(TypeTxtWidth(), 5 * 120);
}

// The listing measures every column in one pass; it gives what the single measures give.
TEST_F(Measures, ListingColumnWidthsInOnePassEqualTheSingleMeasures) {
    Eng.MainDbaseList[3].UsedMemb = -0.123456789012345;  // longer than "Used Membership"
    Eng.MainDbaseList[4].RVarVal[0] = 12345.678901;       // longer than "Yield"
    Eng.MainDbaseList[5].CVarVal[1] = 1.5e-20;            // longer than "Time"
    // The single measures in listing order: the trial number, each control slot, each response,
    // then the four fixed columns.
    std::vector<int32_t> single{TrialNoTxtWidth()};
    for (int32_t k = 0; k < Eng.ProjStatus.NoOfCVarSlots; ++k) single.push_back(CVarTxtWidth(k));
    for (int32_t j = 0; j < Eng.NoOfRVar; ++j) single.push_back(RVarTxtWidth(j));
    for (int32_t w : {UMembTxtWidth(), CMembTxtWidth(), TRetTxtWidth(), TypeTxtWidth()}) single.push_back(w);
    EXPECT_EQ(ListingColumnWidths(), single);
    // Index 6 comes after the trial number, three control slots and two responses, so it is the
    // used membership column.
    EXPECT_EQ(single[1 + 3 + 2], 19 * 120);  // the used membership's 18 characters
    EXPECT_TRUE(host.Errors.empty());
}

}  // namespace
}  // namespace quendrix::test
