// The chart-data numbers and their translators, with a control-variable slot
// removed: slots 0 and 2 in use (slot 1 removed) and one response, so the
// entries read 0 = slot 0, 1 = slot 2, 2 = the response, 3 = Current Membership.
#include <gtest/gtest.h>

#include "EngineState.h"
#include "modChartCols.h"

using namespace quendrix;

namespace {

class ChartCols : public ::testing::Test {
protected:
    void SetUp() override {
        SetVariableStartValues();
        Eng.NoOfCVar = 2;
        Eng.NoOfRVar = 1;
        Eng.ProjStatus.NoOfCVarSlots = 3;
        Eng.ProjStatus.CVarInUse.assign({1, -1, 1});
    }
    void TearDown() override { SetVariableStartValues(); }
};

TEST_F(ChartCols, EntriesDecodeToKindAndIndex) {
    struct Case {
        int32_t Entry, Kind, Index;
    };
    const Case cases[] = {
        {0, ChartColCVar, 0},   {1, ChartColCVar, 2},      {2, ChartColRVar, 0},
        {3, ChartColCurrMemb, 0}, {-1, ChartColCurrMemb, 0}, {99, ChartColCurrMemb, 0},
    };
    for (const Case& c : cases) {
        for (int32_t chartType : {0, 1, 2}) {
            const int32_t kind = SelColToSelType(chartType, c.Entry);
            EXPECT_EQ(kind, c.Kind) << c.Entry << " type " << chartType;
            EXPECT_EQ(SelColTypeToTypeIndex(c.Entry, kind), c.Index) << c.Entry;
        }
    }
}

TEST_F(ChartCols, ResponsesOnlyModeMakesEveryEntryAResponse) {
    for (int32_t entry : {-1, 0, 1, 2, 3, 50}) EXPECT_EQ(SelColToSelType(10, entry), ChartColRVar) << entry;
}

TEST_F(ChartCols, SlotOfTheNthVariableInUse) {
    EXPECT_EQ(GetCVarIndexForListIndex(0), 0);
    EXPECT_EQ(GetCVarIndexForListIndex(1), 2);
    EXPECT_EQ(GetCVarIndexForListIndex(2), 0);  // as many as are in use: none
    EXPECT_EQ(GetCVarIndexForListIndex(-1), 0);
    EXPECT_EQ(SelColTypeToTypeIndex(1, 7), 0);  // an unknown kind
}

}  // namespace
