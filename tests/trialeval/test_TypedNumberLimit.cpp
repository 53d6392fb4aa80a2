// Numbers beyond the number limit typed into Enter Response (responses and a
// trial of the user's own) and into its reevaluation twin are refused where
// they are typed, with the message that names the range; numbers at the
// limit pass.
#include <QPushButton>
#include <QSpinBox>

#include "DbaseWinEntry.h"
#include "EnterResponseFixture.h"
#include "ShellState.h"
#include "TypedNumberCases.h"
#include "frmDiaReEvVertDisp.h"
#include "frmDiaVertDisp.h"
#include "mdiDbase.h"
#include "modReEvaluate.h"

using namespace quendrix;
using namespace quendrix::test;

namespace {

class ResponseEntries : public EnterResponseDialogFixture<frmDiaVertDisp>, public ::testing::WithParamInterface<size_t> {
protected:
    void TearDown() override {
        reEv.reset();
        EnterResponseDialogFixture::TearDown();
    }
    const TypedNumberCase& Case() const { return TypedNumberCases()[GetParam()]; }
    std::unique_ptr<frmDiaReEvVertDisp> reEv;
};

TEST_P(ResponseEntries, EnterResponse) {
    Proposed();
    const TrialRec proposed = Eng.EvTrial;
    auto& d = Open();
    TypeCell(d.msgVertDispRVar, d.txtVertDispRVar, 2, 1, Case().Text);
    d.cmdVerDispOK->click();
    EXPECT_EQ(LimitRefusals(dialogs), Case().Accepted ? 0 : 1);
    EXPECT_EQ(d.IsUnloaded(), Case().Accepted);
    if (!Case().Accepted) {
        EXPECT_EQ(Eng.EvTrial, proposed);
        EXPECT_EQ(Eng.MainDbaseList[3], proposed);
        EXPECT_TRUE(host.LogOf("Notice").empty());  // nothing stored, nothing announced
    }
    EXPECT_TRUE(EveryNumberFinite());
}

TEST_P(ResponseEntries, TrialOfTheUsersOwn) {
    Proposed();
    const TrialRec proposed = Eng.EvTrial;
    auto& d = Open();
    d.cmdVertDispUserDef->click();
    TypeCell(d.msgVertDispCVar, d.txtVertDispCVar, 2, 1, Case().Text);
    d.cmdVertDispUserDef->click();
    EXPECT_EQ(LimitRefusals(dialogs), Case().Accepted ? 0 : 1);
    EXPECT_EQ(d.mblnUserDefEdit, Case().Accepted ? 0 : -1);
    EXPECT_EQ(Eng.EvTrial, proposed);  // stored only by OK
}

TEST_P(ResponseEntries, ReevaluatedTrial) {
    Proposed();
    Eng.EvTrial.RVarVal[0] = 0.5;
    EnterMembership(0.5);
    Eng.ProjStatus.ReEvIndex = 0;
    Eng.ProjStatus.ReEvPending = -1;
    ReEvaluate();
    host.Log.clear();
    const TrialRec pending = Eng.ReEvTrial;
    reEv = std::make_unique<frmDiaReEvVertDisp>(&win);
    reEv->show();
    reEv->updReEvTrialsBack->setValue(1);
    TypeCell(reEv->msgReEvVertDispRVar, reEv->txtReEvVertDispRVar, 2, 1, Case().Text);
    reEv->cmdReEvVertDispOK->click();
    EXPECT_EQ(LimitRefusals(dialogs), Case().Accepted ? 0 : 1);
    EXPECT_EQ(reEv->IsUnloaded(), Case().Accepted);
    if (!Case().Accepted) {
        EXPECT_EQ(Eng.ReEvTrial, pending);
        EXPECT_TRUE(host.LogOf("Notice").empty());
    }
    EXPECT_TRUE(EveryNumberFinite());
}

INSTANTIATE_TEST_SUITE_P(Typed, ResponseEntries, ::testing::Range<size_t>(0, TypedNumberCases().size()),
                         TypedNumberCaseName);

// Responses near -9E+307 in the simplex and the store, as a project file may
// hold them: storing a new response overflows the plausibility test's average.
// OK is then a failed command: one message, the dialog stays open, the trial
// and the database window stay as they were.
TEST_F(EnterResponseFixture, AStoreThatOverflowsChangesNothing) {
    Proposed();
    for (TrialRec& v : Eng.CurrSimList) v.RVarVal[0] = -9e307;
    for (int32_t r = 0; r <= 2; ++r) Eng.MainDbaseList[r].RVarVal[0] = -9e307;
    CreateDbaseWin();
    const QxFlexGrid& grid = *qobject_cast<mdiDbase*>(Shl.DbaseWinList[0].data())->msgDbase;
    const QString shown = grid.TextMatrix(3 + grid.FixedRows(), Dbw.DbaseColFirstRVar);
    const TrialRec proposed = Eng.EvTrial;
    host.Log.clear();
    host.MCCodes.clear();
    frmDiaVertDisp d(&win);
    d.show();
    TypeCell(d.msgVertDispRVar, d.txtVertDispRVar, 2, 1, "0");
    d.cmdVerDispOK->click();
    ASSERT_EQ(dialogs.Boxes.size(), 1u);  // no error report
    EXPECT_EQ(dialogs.Boxes[0].Text, NumberLimitStepMessage());
    EXPECT_FALSE(d.IsUnloaded());
    EXPECT_EQ(Eng.EvTrial, proposed);
    EXPECT_EQ(Eng.MainDbaseList[3], proposed);
    EXPECT_EQ(Eng.CurrTrialInfo.Evaluated, 0);
    EXPECT_TRUE(host.LogOf("Notice").empty());
    EXPECT_TRUE(host.MCCodes.empty());
    EXPECT_EQ(grid.TextMatrix(3 + grid.FixedRows(), Dbw.DbaseColFirstRVar), shown);
    EXPECT_EQ(Status(), "Please, enter response for the current trial.");
}

}  // namespace
