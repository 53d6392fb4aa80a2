// Numbers beyond the number limit typed into the first-simplex dialogs and
// the project definition are refused where they are typed, with the message
// that names the range; numbers at the limit pass.
#include <QPushButton>

#include "DefProjDialogFixture.h"
#include "FirstSimplexFixture.h"
#include "TypedNumberCases.h"
#include "frmDiaFirstVert.h"
#include "frmFirstSim.h"
#include "modOptimize.h"

using namespace quendrix;
using namespace quendrix::test;

namespace {

// --- the first simplex ---

class FirstSimplexNumbers : public FirstSimplexFixture {
protected:
    void TearDown() override {
        vert.reset();
        sim.reset();
        FirstSimplexFixture::TearDown();
    }
    // The worked example's calculated first simplex, initialized as the command does.
    void Initialized() {
        WorkedExampleDefinition(FirstSimClassical, 2);
        win.mnuOptimizeInitializeOptimization_Click();
        ASSERT_EQ(Eng.ProjStatus.FirstSimInitialized, 1);
        dialogs.Boxes.clear();
    }
    frmDiaFirstVert& OpenVert() {
        vert = std::make_unique<frmDiaFirstVert>(&win);
        vert->SelectTab(1);
        vert->show();
        return *vert;
    }
    void TypeSetting(int trial, int var, const QString& t) {
        TypeCell(vert->msgFirstVertCVar, vert->txtFirstVertCVar, 2 + trial, 1 + var, t);
    }
    void TypeResponse(int trial, const QString& t) {
        TypeCell(vert->msgFirstVertRVar, vert->txtFirstVertRVar, 2 + trial, 1, t);
    }
    std::unique_ptr<frmDiaFirstVert> vert;
    std::unique_ptr<frmFirstSim> sim;
};

// What a tester did: a setting of 1 followed by 308 zeros and another of its
// negative, in User Def.  Done refuses them; nothing is stored, and the
// optimization goes on without an error once the settings are corrected.
TEST_F(FirstSimplexNumbers, FirstSimplexOf1E308IsRefusedWhereItIsTyped) {
    Initialized();
    const DynList<TrialRec> simplex = Eng.CurrSimList;
    auto& d = OpenVert();
    d.cmdFirstVertUserDef->click();
    TypeSetting(0, 0, Digits("1", 308));
    TypeSetting(1, 1, Digits("-1", 308));
    d.cmdFirstVertUserDef->click();
    ASSERT_EQ(dialogs.Boxes.size(), 1u);
    EXPECT_EQ(dialogs.Boxes[0].Text, NumberLimitEntryMessage());
    EXPECT_NE(dialogs.Boxes[0].Text.find("-1E+100 to 1E+100"), std::string::npos);
    EXPECT_EQ(d.mblnUserDefMode, -1);  // still editing
    EXPECT_EQ(Eng.CurrSimList, simplex);
    EXPECT_TRUE(EveryNumberFinite());

    TypeSetting(0, 0, "9");
    TypeSetting(1, 1, "11");
    d.cmdFirstVertUserDef->click();
    ASSERT_EQ(d.mblnUserDefMode, 0);
    for (int i = 0; i < 3; ++i) TypeResponse(i, QString::number(0.8 - 0.2 * i));
    d.cmdFirstVertOK->click();
    ASSERT_TRUE(d.IsUnloaded());
    win.mnuOptimizeCalculateNewTrial_Click();
    EXPECT_EQ(dialogs.Boxes.size(), 1u);  // no error report, no other message
    EXPECT_EQ(Eng.ProjStatus.FirstReflectionDone, 1);
    EXPECT_TRUE(EveryNumberFinite());
}

class FirstSimplexEntries : public FirstSimplexNumbers, public ::testing::WithParamInterface<size_t> {
protected:
    const TypedNumberCase& Case() const { return TypedNumberCases()[GetParam()]; }
};

TEST_P(FirstSimplexEntries, EnterFirstSimplex) {
    WorkedExampleDefinition(FirstSimUserDef);
    sim = std::make_unique<frmFirstSim>(&win);
    sim->show();
    const char* rows[3][2] = {{"10", "10"}, {"12", "10"}, {"11", "12"}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j)
            TypeCell(sim->msgFirstSim, sim->txtFirstSim, 2 + i, 1 + j, QString::fromLatin1(rows[i][j]));
    TypeCell(sim->msgFirstSim, sim->txtFirstSim, 3, 2, Case().Text);
    sim->cmdFirstSimOK->click();
    EXPECT_EQ(LimitRefusals(dialogs), Case().Accepted ? 0 : 1);
    EXPECT_EQ(sim->IsUnloaded(), Case().Accepted);
    EXPECT_EQ(Eng.ProjStatus.FirstSimInitialized, Case().Accepted ? 1 : 0);
    EXPECT_TRUE(EveryNumberFinite());
}

TEST_P(FirstSimplexEntries, TrialsInFirstSimplexSettings) {
    Initialized();
    const DynList<TrialRec> simplex = Eng.CurrSimList;
    auto& d = OpenVert();
    d.cmdFirstVertUserDef->click();
    TypeSetting(0, 0, Case().Text);
    d.cmdFirstVertUserDef->click();
    EXPECT_EQ(LimitRefusals(dialogs), Case().Accepted ? 0 : 1);
    EXPECT_EQ(d.mblnUserDefMode, Case().Accepted ? 0 : -1);
    EXPECT_EQ(Eng.CurrSimList, simplex);  // stored only by OK
}

TEST_P(FirstSimplexEntries, TrialsInFirstSimplexResponses) {
    Initialized();
    const DynList<TrialRec> simplex = Eng.CurrSimList;
    auto& d = OpenVert();
    TypeResponse(0, "0.8");
    TypeResponse(1, Case().Text);
    TypeResponse(2, "0.4");
    d.cmdFirstVertOK->click();
    EXPECT_EQ(LimitRefusals(dialogs), Case().Accepted ? 0 : 1);
    EXPECT_EQ(d.IsUnloaded(), Case().Accepted);
    EXPECT_EQ(Eng.ProjStatus.FirstSimEvaluated, Case().Accepted ? 1 : 0);
    if (!Case().Accepted) {
        EXPECT_EQ(Eng.CurrSimList, simplex);
    }
    EXPECT_TRUE(EveryNumberFinite());
}

INSTANTIATE_TEST_SUITE_P(Typed, FirstSimplexEntries, ::testing::Range<size_t>(0, TypedNumberCases().size()),
                         TypedNumberCaseName);

// --- the project definition ---

class DefinitionEntries : public DefProjDialogTest, public ::testing::WithParamInterface<size_t> {
protected:
    const TypedNumberCase& Case() const { return TypedNumberCases()[GetParam()]; }
    // A defined project of two control variables and one response, not initialized.
    void SetUp() override {
        DefProjDialogTest::SetUp();
        Eng.CVarInfoList[0] = {"Temp", "C", 5, 20, 1, 0, 0};
        Eng.CVarInfoList[1] = {"Time", "min", 2, 30, 0, 0, 0};
        Eng.RVarInfoList[0].Name = "Yield";
        Eng.ProjStatus.ProjDefined = 1;
    }
    // OK with the case typed by `type`: refused with the limit's message and
    // nothing committed, or accepted without it.
    void ExpectOk(const std::function<void(frmDiaDefProj&)>& type, bool commitsWhenAccepted = true) {
        const auto cvars = Eng.CVarInfoList;
        const auto rvars = Eng.RVarInfoList;
        const AlgoRec algo = Eng.AlgoInfo;
        auto& d = Open(1);
        type(d);
        ClickOK();
        EXPECT_EQ(LimitRefusals(dialogs), Case().Accepted ? 0 : 1);
        if (Case().Accepted) {
            if (commitsWhenAccepted) {
                EXPECT_TRUE(d.IsUnloaded());
            }
        } else {
            EXPECT_FALSE(d.IsUnloaded());
            EXPECT_EQ(Eng.CVarInfoList, cvars);
            EXPECT_EQ(Eng.RVarInfoList, rvars);
            EXPECT_EQ(Eng.AlgoInfo, algo);
        }
        EXPECT_TRUE(EveryNumberFinite());
    }
};

TEST_P(DefinitionEntries, StepSize) {
    ExpectOk([this](frmDiaDefProj&) { TypeCell(2, 3, Case().Text); });
}

TEST_P(DefinitionEntries, ReferenceValue) {
    ExpectOk([this](frmDiaDefProj&) { TypeCell(2, 4, Case().Text); });
}

// The limits are compared with each other too: an accepted number may still
// be refused by that test, but never with the limit's message.
TEST_P(DefinitionEntries, Limits) {
    for (auto box :
         {&frmDiaDefProj::txtRVarLowLimit, &frmDiaDefProj::txtRVarHighLimit, &frmDiaDefProj::txtRVarTargetValue}) {
        ExpectOk([&](frmDiaDefProj& d) { Type(d.*box, Case().Text); }, false);
        dlg.reset();
        dialogs.Boxes.clear();
    }
}

INSTANTIATE_TEST_SUITE_P(Typed, DefinitionEntries, ::testing::Range<size_t>(0, TypedNumberCases().size()),
                         TypedNumberCaseName);

}  // namespace
