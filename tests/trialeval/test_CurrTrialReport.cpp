// The current-trial report: its exact lines and bold runs in both phases,
// its tab stops and caret, its font, and the text measure it sizes its
// columns with.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <set>
#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextDocument>

#include "PrinterService.h"
#include "ChildWindowFixture.h"
#include "PrintingEntry.h"
#include "QxRichTextBox.h"
#include "Twips.h"
#include "frmInvis.h"
#include "mdiCurrTrial.h"

using namespace quendrix;
using namespace quendrix::test;

namespace {

class CurrTrialReport : public ChildWindowFixture {
protected:
    void SetUp() override {
        ChildWindowFixture::SetUp();
        SmallProjectWithTrials();
        Eng.BasicInfo.ProjTitle = "Tablets";
        Eng.BasicInfo.ProjDate = "14.12.2026";
        Eng.BasicInfo.ProjSupervisor = "";
    }
    mdiCurrTrial& Window() {
        if (Eng.MdiWinInfo.NoOfCurrTrialWin == 0) CreateCurrTrialWin();
        return *qobject_cast<mdiCurrTrial*>(Shl.CurrTrialWinList[0].data());
    }
    QxRichTextBox& Box() { return *Window().rtxCurrTrial; }
    std::vector<std::string> Lines() {
        std::vector<std::string> out;
        const QString t = Box().Text();
        EXPECT_TRUE(t.endsWith(QStringLiteral("\r\n")));
        for (const QString& l : t.split(QStringLiteral("\r\n"))) out.push_back(l.toStdString());
        out.pop_back();  // after the last line break
        return out;
    }
    // Per line: the bold runs as "B:text" and "N:text".
    std::vector<std::vector<std::string>> Runs() {
        std::vector<std::vector<std::string>> out;
        for (QTextBlock b = Box().document()->begin(); b.isValid(); b = b.next()) {
            std::vector<std::string> runs;
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                runs.push_back(std::string(f.charFormat().fontWeight() >= QFont::Bold ? "B:" : "N:") +
                               f.text().toStdString());
            }
            out.push_back(runs);
        }
        return out;
    }
};

const std::vector<std::string> kSettingsAndAlgorithm = {
    "",
    "",
    "Settings",
    "",
    "Control Variables",
    "\t\t\tTemperature\tpH",
    "\t\t\tC\t",
    "\tStep size:\t2.5\t--",
    "\tRef. value:\t20\t--",
    "\tDecimals:\t1\t2",
    "\tMixture:  \tN\tN",
    "",
    "Response Variables",
    "\t\t\tYield\tPurity",
    "\t\t\t%\t%",
    "\tInfluence weight:\t1\t0.5",
    "\tType:\t\t1\t3",
    "\tTarget value:\t-\t95",
    "\tLow limit:\t0\t90",
    "\tHigh limit:\t100\t100",
    "\tShape (R):\t1\t0.5",
    "",
    "Algorithm",
    "",
    "\tFirst simplex:\t0",
    "\tMethod:\t1",
    "\tReeval:\t1",
    "\tNo. var +:\t3",
    "\talpha:\t\t1",
    "\tbeta-:\t\t0.5",
    "\tbeta+:\t\t0.5",
    "\tgamma:\t2",
};

std::vector<std::string> Report(const std::vector<std::string>& controlRows, const std::vector<std::string>& responseRows) {
    std::vector<std::string> l = {"Project title:\tTablets", "Project date:\t14.12.2026", "Project supervisor:\t", "", "",
                                  "Control Variables", "", "\t\tTrial No\tTemperature\tpH", "\t\t\tC\t"};
    l.insert(l.end(), controlRows.begin(), controlRows.end());
    l.insert(l.end(), {"", "Response Variables", "", "\t\tTrial No\tYield\tPurity", "\t\t\t%\t%"});
    l.insert(l.end(), responseRows.begin(), responseRows.end());
    l.insert(l.end(), kSettingsAndAlgorithm.begin(), kSettingsAndAlgorithm.end());
    return l;
}

TEST_F(CurrTrialReport, AfterTheFirstMoveTheNewestTrial) {
    EXPECT_EQ(Lines(), Report({"\t\t6\t25.5\t7.25"}, {"\t\t6"}));
    EXPECT_EQ(Lines().size(), 48u);
    // Evaluated: its responses on its row.
    Eng.CurrTrialInfo.Evaluated = 1;
    Eng.MainDbaseList[5].RVarVal.assign({61.5, 93});
    UpdateCurrTrialWinData();
    EXPECT_EQ(Lines(), Report({"\t\t6\t25.5\t7.25"}, {"\t\t6\t61.5\t93"}));
    // Marked impossible: nothing was measured, whatever values it holds.
    Eng.MainDbaseList[5].Impossible = 1;
    UpdateCurrTrialWinData();
    EXPECT_EQ(Lines(), Report({"\t\t6\t25.5\t7.25"}, {"\t\t6\t--\t--"}));
    EXPECT_TRUE(host.Errors.empty());
}

TEST_F(CurrTrialReport, BeforeTheFirstMoveTheFirstSimplex) {
    Eng.ProjStatus.FirstReflectionDone = 0;
    Eng.ProjStatus.FirstSimEvaluated = 0;
    const std::vector<std::string> controls = {"\t\t1\t20.5\t7.25", "\t\t2\t21.5\t7.25", "\t\t3\t22.5\t7.25"};
    EXPECT_EQ(Lines(), Report(controls, {"\t\t1", "\t\t2", "\t\t3"}));
    Eng.ProjStatus.FirstSimEvaluated = 1;
    UpdateAllCurrTrialWinData();
    EXPECT_EQ(Lines(), Report(controls, {"\t\t1\t60\t92.5", "\t\t2\t--\t--", "\t\t3\t62\t92.5"}));  // 2 impossible
}

TEST_F(CurrTrialReport, DecimalCommaAndATargetOnTheFirstResponse) {
    host.Comma = true;
    Eng.RVarInfoList[0].Objective = ObjMinimization;
    const std::vector<std::string> l = Lines();
    EXPECT_EQ(l[9], "\t\t6\t25,5\t7,25");
    EXPECT_EQ(l[23], "\tStep size:\t2,5\t--");
    EXPECT_EQ(l[32], "\tType:\t\t0\t3");
    EXPECT_EQ(l[33], "\tTarget value:\t-\t95");
    EXPECT_EQ(l[47], "\tgamma:\t2");
}

TEST_F(CurrTrialReport, BoldRunsTabStopsAndCaret) {
    const std::vector<std::vector<std::string>> runs = Runs();
    ASSERT_EQ(runs.size(), 49u);  // 48 lines and the empty paragraph after the last break
    EXPECT_EQ(runs[0], (std::vector<std::string>{"B:Project title:", "N:\tTablets"}));
    EXPECT_EQ(runs[2], (std::vector<std::string>{"B:Project supervisor:", "N:\t"}));
    const std::vector<std::string> lines = Lines();
    const std::set<size_t> boldLines = {5, 6, 7, 8, 11, 12, 13, 14, 18, 19, 20, 21, 22, 28, 29, 30, 37, 38, 39};
    for (size_t i = 3; i < 48; ++i) {
        SCOPED_TRACE(i + 1);
        if (lines[i].empty()) continue;
        ASSERT_EQ(runs[i].size(), 1u);
        EXPECT_EQ(runs[i][0], (boldLines.count(i) ? "B:" : "N:") + lines[i]);
    }
    // n = max(2, 2) + 2 tab stops at 15, 25, 25 + w, 25 + 2w mm, on every paragraph.
    const double w = MaxTextLength(6) + 10.0;
    const std::vector<double> mm = {15.0, 25.0, 25.0 + w, 25.0 + 2 * w};
    for (QTextBlock b = Box().document()->begin(); b.isValid(); b = b.next()) {
        const QList<QTextOption::Tab> tabs = b.blockFormat().tabPositions();
        ASSERT_EQ(tabs.size(), 4);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(tabs[i].position, MmToTwips(mm[i]) / TwipsPerPixelX(), 1e-9);
    }
    EXPECT_EQ(Box().SelTabCount(), 4);
    EXPECT_DOUBLE_EQ(Box().SelTabs(3), 25.0 + 2 * w);
    EXPECT_EQ(Box().SelStart(), 0);
    EXPECT_FALSE(Box().textCursor().hasSelection());
    EXPECT_DOUBLE_EQ(Box().SelFontSize(), 10.0);
}

// The report's font: one-tab labels end beyond the label column at 25 mm,
// two-tab labels before it (all start at 15 mm).
TEST_F(CurrTrialReport, FontLinesUpTheSettingsLabels) {
    const QFont f = Box().document()->defaultFont();
    EXPECT_EQ(QFontInfo(f).family(), QStringLiteral("Liberation Sans"));
    QFontMetricsF fm(f, &Box());
    auto mmOf = [&](const char* t) { return TwipsToMm(fm.horizontalAdvance(QString::fromLatin1(t)) * TwipsPerPixelX()); };
    for (const char* one : {"Step size:", "Ref. value:", "Decimals:", "Mixture:  ", "Influence weight:", "Target value:",
                            "Low limit:", "High limit:", "Shape (R):", "First simplex:", "Method:", "Reeval:",
                            "No. var +:", "gamma:"})
        EXPECT_GT(15.0 + mmOf(one), 25.0) << one;
    for (const char* two : {"Type:", "alpha:", "beta-:", "beta+:"}) EXPECT_LT(15.0 + mmOf(two), 25.0) << two;
}

// A failure in the middle stops the writing: the lines before it stay, the caret where it stopped.
TEST_F(CurrTrialReport, FailureKeepsThePartialText) {
    Box();
    Eng.CurrTrialInfo.LastTrackNo = 9;  // no such row
    UpdateCurrTrialWinData();
    ASSERT_EQ(host.Errors.size(), 1u);
    EXPECT_EQ(host.Errors[0].substr(0, 18), "LoadCurrTrialData ");
    const std::vector<std::string> l = Lines();
    ASSERT_EQ(l.size(), 9u);
    EXPECT_EQ(l[8], "\t\t\tC\t");
    EXPECT_EQ(Box().SelStart(), Box().document()->characterCount() - 1);
}

TEST_F(CurrTrialReport, MaxTextLengthMeasuresTheLongestReportText) {
    auto sWidth = [](int n) { return MakeFormSurface()->TextWidth(QString(n, QLatin1Char('S'))); };
    // "Temperature" (11) is the longest: 12 letters S.
    EXPECT_DOUBLE_EQ(MaxTextLength(1), sWidth(12));
    EXPECT_DOUBLE_EQ(MaxTextLength(6), TwipsToMm(sWidth(12)));
    // Short texts: "Trial No" (8) is the least.
    for (auto& c : Eng.CVarInfoList) c = {"a", "b", 1.0, 1.0, 0, 0, 0};
    for (auto& r : Eng.RVarInfoList) r.Name = "y";
    EXPECT_DOUBLE_EQ(MaxTextLength(1), sWidth(9));
    // The newest trial's responses count once it is evaluated.
    Eng.CurrTrialInfo.Evaluated = 1;
    Eng.MainDbaseList[5].RVarVal[0] = 1.23456789012345;
    EXPECT_DOUBLE_EQ(MaxTextLength(1), sWidth(17));
    EXPECT_TRUE(host.Errors.empty());
}

// A title and a name as long as the boxes take them show their starts, and
// the columns are as wide as those.
TEST_F(CurrTrialReport, LongTitleAndNamesShowTheirStarts) {
    Eng.BasicInfo.ProjTitle = std::string(32767, 'P');
    Eng.CVarInfoList[0].Name = std::string(32767, 'T');
    const std::vector<std::string> lines = Lines();
    EXPECT_EQ(lines[0], "Project title:\t" + std::string(252, 'P') + "...");
    EXPECT_EQ(lines[7], "\t\tTrial No\t" + std::string(252, 'T') + "...\tpH");
    EXPECT_DOUBLE_EQ(MaxTextLength(1), MakeFormSurface()->TextWidth(QString(256, QLatin1Char('S'))));
    EXPECT_TRUE(host.Errors.empty());
}

// A mixture project's first simplex has one row fewer than its variables:
// before the first move only rows 0 to k are read.
TEST_F(CurrTrialReport, MaxTextLengthReadsTheFirstSimplexOfAMixtureProject) {
    Eng.ProjStatus.FirstReflectionDone = 0;
    Eng.ProjStatus.MixtureProject = -1;
    Eng.SimplexDim = 1;  // two mixture variables in use
    Eng.MainDbaseList.resize(2);
    Eng.CurrTrialInfo.LastTrackNo = 1;
    EXPECT_GT(MaxTextLength(6), 0.0);
    EXPECT_TRUE(host.Errors.empty());
    EXPECT_EQ(Lines().size(), 50u);  // two trial rows in each table, not three
    EXPECT_TRUE(host.Errors.empty());
}

TEST_F(CurrTrialReport, MaxTextLengthReportsAFailureAndGivesZero) {
    Eng.ProjStatus.FirstReflectionDone = 0;
    Eng.MainDbaseList.resize(1);  // rows 1 and 2 missing
    EXPECT_EQ(MaxTextLength(6), 0.0);
    ASSERT_EQ(host.Errors.size(), 1u);
    EXPECT_EQ(host.Errors[0].substr(0, 14), "MaxTextLength ");
}

}  // namespace
