// Numbers beyond the number limit typed into "Edit Database" are refused at
// OK with the message that names the range and that cell made current;
// numbers at the limit pass the test.
#include <gtest/gtest.h>

#include "EditDbaseProject.h"

#include <QPushButton>

#include "ChildWindowFixture.h"
#include "GuiTestSupport.h"
#include "QxFlexGrid.h"
#include "TypedNumberCases.h"
#include "frmEditDatabase.h"

using namespace quendrix;
using namespace quendrix::test;

namespace {

class EditDatabaseNumbers : public ChildWindowFixture, public ::testing::WithParamInterface<size_t> {
protected:
    void TearDown() override {
        dlg.reset();
        ChildWindowFixture::TearDown();
    }
    const TypedNumberCase& Case() const { return TypedNumberCases()[GetParam()]; }
    // Types the case into cell (r, c) and presses OK.
    void TypeAndCommit(int r, int c) {
        WorkedExampleAfterFirstMove(70);
        before = Eng.MainDbaseList;
        dlg = std::make_unique<frmEditDatabase>(win);
        dlg->show();
        TypeCell(dlg->msgEditDbase, dlg->txtEditDbase, r, c, Case().Text);
        dlg->cmdEditDbaseOK->click();
    }
    void ExpectRefusedAt(int r, int c) {
        EXPECT_EQ(LimitRefusals(dialogs), Case().Accepted ? 0 : 1);
        if (!Case().Accepted) {
            EXPECT_FALSE(dlg->IsUnloaded());
            EXPECT_EQ(dlg->msgEditDbase->Row(), r);
            EXPECT_EQ(dlg->msgEditDbase->Col(), c);
            EXPECT_EQ(Eng.MainDbaseList, before);
        }
        EXPECT_TRUE(EveryNumberFinite());
        EXPECT_TRUE(host.Errors.empty());
    }
    std::unique_ptr<frmEditDatabase> dlg;
    DynList<TrialRec> before;
    ScriptedDialogs dialogs;
};

// Rows 2 to 4 the first simplex, row 5 trial 4; column 1 X1, 3 the response.
TEST_P(EditDatabaseNumbers, SettingOfAVertex) {
    TypeAndCommit(3, 1);
    ExpectRefusedAt(3, 1);
}

TEST_P(EditDatabaseNumbers, ResponseOfATrial) {
    TypeAndCommit(5, 3);
    ExpectRefusedAt(5, 3);
    if (Case().Accepted) {
        EXPECT_TRUE(dlg->IsUnloaded());
    }
}

INSTANTIATE_TEST_SUITE_P(Typed, EditDatabaseNumbers, ::testing::Range<size_t>(0, TypedNumberCases().size()),
                         TypedNumberCaseName);

}  // namespace
