// The database listing and the current-trial report, on fixed metrics.
#include <QStringList>

#include "PrintTestSupport.h"
#include "PrintingEntry.h"

namespace quendrix::test {
namespace {

class Layouts : public PrintFixture {
protected:
    void SetUp() override {
        PrintFixture::SetUp();
        SmallProjectWithTrials();
    }
    // Records of page p (from 1) that are not footers.
    static std::vector<PrintRec> Body(int32_t p) {
        std::vector<PrintRec> out;
        for (int32_t r = Prt.PageFirstRec.at(p - 1); r <= Prt.PageLastRec.at(p - 1); ++r)
            if (Prt.PrintFileRecs[r].Footer == 0) out.push_back(Prt.PrintFileRecs[r]);
        return out;
    }
    // The texts of page p at x, top-down.
    static QStringList Column(int32_t p, int32_t x) {
        QStringList out;
        for (const PrintRec& r : Body(p))
            if (r.X == x) out << r.Text.Stored();
        return out;
    }
    static const PrintRec* Find(int32_t p, const QString& text) {
        static PrintRec found;
        for (const PrintRec& r : Body(p))
            if (r.Text.Stored() == text) return &(found = r);
        return nullptr;
    }
};

TEST(ListingBlocks, ColumnsJoinWhileStrictlyNarrowerThanThePage) {
    EXPECT_EQ(ListingColumnBlocks({100, 100}, 220), (std::vector<ColumnBlock>{{0, 0}, {1, 1}}));
    EXPECT_EQ(ListingColumnBlocks({100, 100}, 221), (std::vector<ColumnBlock>{{0, 1}}));
    // A column wider than the page still has a block of its own.
    EXPECT_EQ(ListingColumnBlocks({500, 100, 100}, 300), (std::vector<ColumnBlock>{{0, 0}, {1, 2}}));
}

TEST_F(Layouts, ListingOfTwoBlocks) {
    ASSERT_TRUE(PrintDbaseToPrinterFile());
    EXPECT_TRUE(host.Errors.empty());
    // Trial No .. Purity fit 6000 twips (5380 + Used Membership would not).
    ASSERT_EQ(Prt.NoOfPrintPages, 2);
    EXPECT_EQ(Column(1, 0), (QStringList{"Trial No", "* 1", "2", "3", "4", "* 5", "* 6"}));
    const PrintRec* header = Find(1, "Trial No");
    ASSERT_TRUE(header);
    EXPECT_EQ(header->FontBold, -1);
    EXPECT_EQ(header->Y, 0);
    EXPECT_EQ(Find(1, "* 1")->Y, 480);  // rows start on the third line
    EXPECT_EQ(Find(1, "* 1")->FontBold, 0);
    // The removed slot 1 ("Time") prints, with "--" where a trial has no value.
    EXPECT_EQ(Column(1, 2560), (QStringList{"Time", "min", "5", "5", "5", "--", "5", "5"}));
    // Responses: impossible "--", unevaluated rows take no line.
    const int32_t yieldX = 1100 + 1460 + 620 + 620;
    EXPECT_EQ(Column(1, yieldX), (QStringList{"Yield", "%", "60", "--", "62", "63"}));
    // Block 2 starts on a page of its own from the left margin.
    EXPECT_EQ(Column(2, 0), (QStringList{"Used Membership", "0.3", "--", "0", "--"}));
    EXPECT_EQ(Column(2, 1940), (QStringList{"Current Membership", "0.3", "--", "0", "--"}));
    EXPECT_EQ(Column(2, 1940 + 2300), (QStringList{"T Ret", "0", "0", "0", "2", "0", "0"}));
    EXPECT_EQ(Column(2, 1940 + 2300 + 740), (QStringList{"Type", "F", "F", "F", "R", "C+", "E"}));
    EXPECT_EQ(Find(2, "Trial No"), nullptr);
}

TEST_F(Layouts, ListingChunksRepeatTheHeadersAndKeepOffTheFooter) {
    page.HeightTwips = 2160.0;  // footer line at 1680: 7 lines, 5 rows a page
    ASSERT_TRUE(PrintDbaseToPrinterFile());
    ASSERT_EQ(Prt.NoOfPrintPages, 4);
    EXPECT_EQ(Column(1, 0), (QStringList{"Trial No", "* 1", "2", "3", "4", "* 5"}));
    EXPECT_EQ(Column(2, 0), (QStringList{"Trial No", "* 6"}));
    EXPECT_EQ(Column(4, 0), (QStringList{"Used Membership"}));  // row 6 is not evaluated
    for (int32_t p = 1; p <= 4; ++p)
        for (const PrintRec& r : Body(p)) EXPECT_LT(r.Y + 240, 1680 + 1) << r.Text.Stored().toStdString();
}

TEST_F(Layouts, ListingOnANarrowPageHasAColumnPerBlock) {
    page.WidthTwips = 500.0;
    ASSERT_TRUE(PrintDbaseToPrinterFile());
    EXPECT_EQ(Prt.NoOfPrintPages, 3 + 2 + 5);
}

TEST_F(Layouts, ALayoutErrorIsReportedAndFails) {
    Eng.MainDbaseList[2].TrialType = 9;
    EXPECT_FALSE(PrintDbaseToPrinterFile());
    ASSERT_EQ(host.Errors.size(), 1u);
    EXPECT_EQ(host.Errors[0].rfind("PrintDbaseToPrinterFile", 0), 0u);
}

TEST_F(Layouts, ReportOfASmallProject) {
    Eng.BasicInfo.ProjTitle = "Yield study";
    ASSERT_TRUE(PrintCurrTrialToPrinterFile());
    EXPECT_TRUE(host.Errors.empty());
    QStringList texts;
    for (const PrintRec& r : Prt.PrintFileRecs) texts << r.Text.Stored();
    EXPECT_TRUE(texts.contains("Yield study"));
    EXPECT_TRUE(texts.contains("Mixture:  "));
    EXPECT_TRUE(texts.contains("Temperature"));
    EXPECT_TRUE(texts.contains("pH"));
    EXPECT_FALSE(texts.contains("Time"));  // removed
    EXPECT_TRUE(texts.contains("--"));     // pH's step size was never entered
    EXPECT_TRUE(texts.contains("-"));      // no target for a maximized response
    const PrintRec* title = nullptr;
    for (const PrintRec& r : Prt.PrintFileRecs)
        if (r.Text.Stored() == "Project title:") title = &r;
    ASSERT_TRUE(title);
    EXPECT_EQ(title->FontBold, -1);
    // p = 2 with d = 13: the two values sit at tab columns 30 and 43 (x 2900 and 4200).
    std::vector<int32_t> xs;
    for (const PrintRec& r : Prt.PrintFileRecs)
        if (r.Text.Stored() == "Temperature" || r.Text.Stored() == "pH") xs.push_back(r.X);
    ASSERT_GE(xs.size(), 2u);
    EXPECT_EQ(xs[0], 2900);
    EXPECT_EQ(xs[1], 4200);  // Tab(43)
}

// The response table shows "--" for a trial marked impossible, as the
// database does: it was never measured, whatever values it holds.
TEST_F(Layouts, ReportShowsAnImpossibleTrialsResponsesAsDashes) {
    const struct {
        int32_t firstReflectionDone;
        QStringList rows;  // label and values of each response row
    } cases[] = {
        {0, {"1", "60", "92.5", "2", "--", "--", "3", "62", "92.5"}},  // the first simplex, trial 2 impossible
        {1, {"6", "--", "--"}},                                        // the newest trial, impossible
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firstReflectionDone);
        Eng.ProjStatus.FirstReflectionDone = c.firstReflectionDone;
        Eng.CurrTrialInfo.Evaluated = 1;
        Eng.MainDbaseList[5].Evaluated = 1;
        Eng.MainDbaseList[5].Impossible = 1;
        Eng.MainDbaseList[5].RVarVal.assign({0.0, 0.0});
        ASSERT_TRUE(PrintCurrTrialToPrinterFile());
        QStringList table;  // from the trial table's title to the settings
        bool in = false;
        for (const PrintRec& r : Prt.PrintFileRecs) {
            if (r.Footer != 0) continue;
            const QString t = r.Text.Stored();
            if (t == "Settings") break;
            if (t == "Response Variables") in = true;
            if (in) table << t;
        }
        EXPECT_EQ(table, QStringList({"Response Variables", "Trial No", "Yield", "Purity", "%", "%"}) + c.rows);
    }
}

TEST_F(Layouts, ReportBlocksOfThreeControlVariables) {
    Eng.ProjStatus.CVarInUse.assign({1, 1, 1});
    Eng.NoOfCVar = 3;
    ASSERT_TRUE(PrintCurrTrialToPrinterFile());
    int trialNo = 0;
    for (const PrintRec& r : Prt.PrintFileRecs) trialNo += r.Text.Stored() == "Trial No";
    EXPECT_EQ(trialNo, 2 + 1);  // two blocks of control variables, one of responses
}

TEST_F(Layouts, FirstSimplexTablesKeepOffTheFooter) {
    Eng.ProjStatus.FirstReflectionDone = 0;
    page.HeightTwips = 2400.0;
    ASSERT_TRUE(PrintCurrTrialToPrinterFile());
    EXPECT_GT(Prt.NoOfPrintPages, 1);
    // The trial tables (up to the settings) never reach the footer line.
    for (const PrintRec& r : Prt.PrintFileRecs) {
        if (r.Text.Stored() == "Settings") break;
        if (r.Footer == 0) {
            EXPECT_LT(r.Y, 2400 - 480) << r.Text.Stored().toStdString();
        }
    }
}

}  // namespace
}  // namespace quendrix::test
