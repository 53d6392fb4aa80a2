// The chart-data lists of the chart dialogs: entry numbers and texts over the
// control variables in use, the responses and the current membership, or the
// responses alone.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QSignalSpy>

#include "ChildWindowFixture.h"
#include "modChartCols.h"

using namespace quendrix;
using namespace quendrix::test;

namespace {

// Collects every item text in order, so a test sees the whole list, including items that were
// there before the load.
QStringList Items(const QComboBox& c) {
    QStringList out;
    for (int i = 0; i < c.count(); ++i) out << c.itemText(i);
    return out;
}

struct ListCase {
    int32_t mode;
    QStringList expected;
};

// Each parameter sets ChartSel.SelChartDataMode before the list is loaded and gives the exact
// texts expected.
class ChartDataItems : public ::testing::TestWithParam<ListCase> {
protected:
    void SetUp() override {
        SetEngineHost(&host);
        // The removed slot leaves no gap: the control variables in use are numbered consecutively
        // from 0.
        SmallProjectWithTrials();  // slot 1 ("Time") removed in the middle
    }
    void TearDown() override { SetEngineHost(nullptr); }
    KeepingHost host;
};

TEST_P(ChartDataItems, NumbersAndNamesInEntryOrder) {
    ChartSel.SelChartDataMode = GetParam().mode;
    QComboBox c;
    LoadCboChartDataItems(c);
    EXPECT_EQ(Items(c), GetParam().expected);
    EXPECT_EQ(c.currentIndex(), 0);
    EXPECT_TRUE(host.Errors.empty());
}

// Modes 0, 1 and 2 give the same full list; mode 10 lists only the two responses, renumbered from
// 0.
const QStringList kAllEntries = {"0 - Temperature", "1 - pH", "2 - Yield", "3 - Purity", "4 - Current Membership"};
INSTANTIATE_TEST_SUITE_P(Modes, ChartDataItems,
                         ::testing::Values(ListCase{0, kAllEntries}, ListCase{1, kAllEntries},
                                           ListCase{2, kAllEntries}, ListCase{10, {"0 - Yield", "1 - Purity"}}));

TEST_F(ChartDataItems, AppendsWithoutClearingAndSelectsTheFirstEntry) {
    ChartSel.SelChartDataMode = 10;
    QComboBox c;
    c.addItem(QStringLiteral("kept"));
    c.setCurrentIndex(-1);
    QSignalSpy changed(&c, &QComboBox::currentIndexChanged);
    LoadCboChartDataItems(c);
    EXPECT_EQ(Items(c), (QStringList{"kept", "0 - Yield", "1 - Purity"}));
    EXPECT_EQ(c.currentIndex(), 0);
    // The selection moves once, from -1 to the pre-existing item at index 0, not to the first
    // loaded entry.
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(ChartDataItems, MoreThanTenEntriesKeepTheirOwnNumbers) {
    Eng.RVarInfoList.ReDim(11);
    Eng.NoOfRVar = 12;
    for (int32_t j = 2; j < 12; ++j) Eng.RVarInfoList[j].Name = "R" + std::to_string(j);
    ChartSel.SelChartDataMode = 2;
    QComboBox c;
    LoadCboChartDataItems(c);
    // Two control variables, twelve responses and Current Membership make 15 entries, e.g.
    // response R11 is entry 2 + 11 = 13.
    ASSERT_EQ(c.count(), 2 + 12 + 1);
    EXPECT_EQ(c.itemText(13), QStringLiteral("13 - R11"));
    EXPECT_EQ(c.itemText(14), QStringLiteral("14 - Current Membership"));
}

}  // namespace
