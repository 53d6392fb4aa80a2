// Add Control Variable's typed numbers: a value beyond the number limit, in
// any row of the new column, is refused at OK with the message that names
// the range; a value at the limit passes; Decimals outside 0..9 are refused.
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include "QxTextBox.h"
#include "SimplexEditFixture.h"
#include "TypedNumberCases.h"
#include "frmAddCVar.h"

using namespace quendrix;
using namespace quendrix::test;

namespace {

class AddCVarNumbers : public SimplexEditFixture {
protected:
    void SetUp() override {
        SimplexEditFixture::SetUp();
        RunningExample();
        SequenceStarted();
        before = Eng.MainDbaseList;
    }
    void TearDown() override {
        dlg.reset();
        SimplexEditFixture::TearDown();
    }
    // Name, decimals and mixture typed; distinct values in the starred rows of the new column.
    frmAddCVar& Filled(const QString& decimals = "1") {
        dlg = std::make_unique<frmAddCVar>(&win);
        dlg->show();
        dlg->txtAddCVarName->setText("Temp");
        dlg->txtAddCVarDecimal->clear();
        QTest::keyClicks(dlg->txtAddCVarDecimal, decimals);
        QxFlexGrid& g = *dlg->msgAddCVar;
        for (int32_t r = 2, k = 0; r < g.Rows(); ++r)
            if (g.TextMatrix(r, 0).startsWith("* ")) g.SetTextMatrix(r, 3, QString::number(10 + 8 * k++));
        return *dlg;
    }
    // The first row that is not part of the extended simplex.
    int32_t PlainRow() const {
        const QxFlexGrid& g = *dlg->msgAddCVar;
        for (int32_t r = 2; r < g.Rows(); ++r)
            if (!g.TextMatrix(r, 0).startsWith("* ")) return r;
        return -1;
    }
    DynList<TrialRec> before;
    std::unique_ptr<frmAddCVar> dlg;
};

TEST_F(AddCVarNumbers, ValuesOfTheNewVariable) {
    for (const TypedNumberCase& c : TypedNumberCases()) {
        SCOPED_TRACE(c.Name);
        SetUp();
        auto& d = Filled();
        const int32_t row = PlainRow();
        ASSERT_GE(row, 2);
        TypeCell(d.msgAddCVar, d.txtAddCVar, row, 3, c.Text);
        d.cmdAddCVarOK->click();
        EXPECT_EQ(LimitRefusals(dialogs), c.Accepted ? 0 : 1);
        EXPECT_EQ(d.IsUnloaded(), c.Accepted);
        EXPECT_EQ(Eng.NoOfCVar, c.Accepted ? 3 : 2);
        if (!c.Accepted) {
            EXPECT_EQ(Eng.MainDbaseList, before);
        }
        EXPECT_TRUE(EveryNumberFinite());
        TearDown();
        dialogs.Boxes.clear();
    }
}

TEST_F(AddCVarNumbers, DecimalsOutsideZeroToNine) {
    const struct {
        const char* Typed;
        bool Accepted;
    } cases[] = {{"0", true}, {"9", true}, {"10", false}, {"400", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        SetUp();
        auto& d = Filled(QString::fromLatin1(c.Typed));
        d.cmdAddCVarOK->click();
        EXPECT_EQ(ShownMessageCodes(dialogs), c.Accepted ? std::vector<int32_t>{} : std::vector<int32_t>{301});
        EXPECT_EQ(d.IsUnloaded(), c.Accepted);
        if (c.Accepted) {
            EXPECT_EQ(Eng.CVarInfoList[2].Decimals, std::atoi(c.Typed));
        } else {
            EXPECT_EQ(Eng.NoOfCVar, 2);
        }
        TearDown();
        dialogs.Boxes.clear();
    }
}

}  // namespace
