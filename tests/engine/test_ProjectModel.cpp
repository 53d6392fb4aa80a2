/*
 * Checks the engine's global project model held in Eng and the record types it is built from.
 * SetVariableStartValues resets counts and lists to a one-element empty state but leaves the
 * title, file path, chart flag and menu state alone. SetProjectDefaultValues, run on that reset
 * state, fills in a project with two control variables and one response. The Records tests pin
 * down the whole-value copy and comparison of TrialRec, FixedText32 padding and cutting to 32
 * characters, and DynList bounds checks that raise QxError.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "EngineState.h"
#include "RecordingHost.h"

using namespace quendrix;

namespace {

class ProjectModel : public ::testing::Test {
protected:
    // Lives for the whole test, so the host calls the reset makes, such as ResetWindowLists, are
    // logged and can be counted with LogOf.
    test::RecordingHost host;
};

TEST_F(ProjectModel, ResetGivesTheEmptyState) {
    // Values set before the reset: Charted, the title, the path and the menu state must survive
    // it, while NoOfCVar must return to 0.
    Eng.CurrTrialInfo.Charted = 1;
    Eng.BasicInfo.ProjTitle = "kept";
    Eng.ProjFileInfo.FilePath = "/tmp/kept.qdp";
    Eng.MCStatus.MenuStateWanted[3] = 1;
    Eng.NoOfCVar = 4;
    SetVariableStartValues();

    EXPECT_EQ(Eng.NoOfCVar, 0);
    EXPECT_EQ(Eng.SimplexDim, 0);
    EXPECT_EQ(Eng.NoOfRVar, 0);
    // Two control-variable slots, both marked in use (1), even though NoOfCVar is 0.
    EXPECT_EQ(Eng.ProjStatus.NoOfCVarSlots, 2);
    EXPECT_EQ(Eng.ProjStatus.CVarInUse, (DynList<int32_t>{1, 1}));
    EXPECT_EQ(Eng.ProjStatus.ReEvIndex, -1);
    EXPECT_EQ(Eng.ProjStatus.MixFillCVarIndex, -1);
    // The lists come back holding one element rather than none, here and for every list checked
    // below.
    EXPECT_EQ(Eng.CVarInfoList.Count(), 1);
    EXPECT_EQ(Eng.RVarInfoList.Count(), 1);
    // After the reset all four coefficients read -1, the same marker the first-simplex type and
    // the reevaluation setting get.
    for (double c : {Eng.AlgoInfo.RCoeff, Eng.AlgoInfo.CnegCoeff, Eng.AlgoInfo.CposCoeff, Eng.AlgoInfo.ECoeff})
        EXPECT_EQ(c, -1.0);
    EXPECT_EQ(Eng.AlgoInfo.FirstSimplexType, -1);
    EXPECT_EQ(Eng.AlgoInfo.ReEvSetting, -1);

    // The fixed label reads back as 32 blanks, the numeric one as empty text.
    EXPECT_EQ(Eng.CurrTrialInfo.LastTrialNo.Text(), std::string(32, ' '));
    EXPECT_EQ(Eng.ProjStatus.LastNumTrialNo, "");

    const TaggedValue& sel = Eng.ChartInfoList[0].SelCols;
    ASSERT_EQ(Eng.ChartInfoList.Count(), 1);
    // SelCols is a tagged value: a one-entry value list whose single entry is the 16-bit integer
    // -1.
    ASSERT_EQ(sel.GetTag(), TaggedValue::TagValueList);
    ASSERT_EQ(sel.AsValueList().size(), 1u);
    EXPECT_EQ(sel.AsValueList()[0].GetTag(), TaggedValue::TagInt16);
    EXPECT_EQ(sel.AsValueList()[0].AsInt16(), -1);

    // Both trial lists hold one blank record, and each of its own variable lists also holds one
    // element.
    for (const DynList<TrialRec>* l : {&Eng.CurrSimList, &Eng.MainDbaseList}) {
        ASSERT_EQ(l->Count(), 1);
        EXPECT_EQ((*l)[0].CVarStatus.Count(), 1);
        EXPECT_EQ((*l)[0].CVarVal.Count(), 1);
        EXPECT_EQ((*l)[0].RVarVal.Count(), 1);
    }
    EXPECT_EQ(Eng.EvTrial.RVarVal.Count(), 1);
    EXPECT_EQ(Eng.ReEvInfo.NoOfReEvFound, -1);
    EXPECT_EQ(Eng.ReEvInfo.ReEvTrialsBack, -1);
    EXPECT_EQ(Eng.NoOfComments, 0);
    EXPECT_EQ(Eng.CommentList.Count(), 1);
    EXPECT_EQ(Eng.MdiWinInfo.DbaseWinCaption.Count(), 1);
    EXPECT_EQ(host.LogOf("ResetWindowLists").size(), 1u);

    // What the reset leaves alone.
    EXPECT_EQ(Eng.CurrTrialInfo.Charted, 1);
    EXPECT_EQ(Eng.BasicInfo.ProjTitle, "kept");
    EXPECT_EQ(Eng.ProjFileInfo.FilePath, "/tmp/kept.qdp");
    EXPECT_EQ(Eng.MCStatus.MenuStateWanted[3], 1);
}

// The defaults are laid on the reset state; HasFile is set beforehand to show that they clear it,
// and the date and supervisor come from the host's date and the registered user name.
TEST_F(ProjectModel, DefaultsOfANewProject) {
    SetVariableStartValues();
    Eng.RegUserName = "A. Chemist";
    host.Date = "14.12.2026";
    Eng.ProjFileInfo.HasFile = 1;
    SetProjectDefaultValues();

    EXPECT_EQ(Eng.ProjFileInfo.HasFile, 0);
    EXPECT_EQ(Eng.ProjFileInfo.KillChartFileList.Count(), 1);
    EXPECT_EQ(Eng.BasicInfo.ProjDate, "14.12.2026");
    EXPECT_EQ(Eng.BasicInfo.ProjSupervisor, "A. Chemist");
    EXPECT_EQ(Eng.NoOfCVar, 2);
    EXPECT_EQ(Eng.NoOfRVar, 1);
    ASSERT_EQ(Eng.CVarInfoList.Count(), 2);
    // Each of the two control variables gets three decimals and a zero step size and reference
    // value.
    for (const CVarRec& c : Eng.CVarInfoList) {
        EXPECT_EQ(c.Decimals, 3);
        EXPECT_EQ(c.StepSize, 0.0);  // not UndefinedValue
        EXPECT_EQ(c.RefValue, 0.0);
    }
    ASSERT_EQ(Eng.RVarInfoList.Count(), 1);
    const RVarRec& r = Eng.RVarInfoList[0];
    // The single response is maximised within 0 .. 100, with its target at 50, midway.
    EXPECT_EQ(r.Objective, ObjMaximization);
    EXPECT_EQ(r.Influence, 1.0);
    EXPECT_EQ(r.MFunction, 1.0);
    EXPECT_EQ(r.LowLimit, 0.0);
    EXPECT_EQ(r.HighLimit, 100.0);
    EXPECT_EQ(r.TargetValue, 50.0);
    EXPECT_EQ(r.Reserved, 0.0);
    EXPECT_EQ(Eng.DefProjCVarList.Count(), 2);
    EXPECT_EQ(Eng.DefProjRVarList.Count(), 1);
    // AlgoInfo is compared as a whole record, so every AlgoRec field must match the listed values
    // in declaration order.
    EXPECT_EQ(Eng.AlgoInfo, (AlgoRec{FirstSimModified, MethodModified, 1, 3, 1.0, 0.5, 0.5, 2.0}));
    // The defaults touch neither the slots nor the simplex dimension.
    EXPECT_EQ(Eng.ProjStatus.NoOfCVarSlots, 2);
    EXPECT_EQ(Eng.SimplexDim, 0);
}

TEST(Records, CopyWholeAndFixedTextPadsAndCuts) {
    // A record is copied whole, its lists with it, and compared whole: a change
    // in one of the copy's lists is a difference the comparison sees.
    TrialRec a;
    a.CVarVal = {1.0, 2.0};
    a.RVarVal = {3.0};
    a.TrialNo = "12";
    a.UsedMemb = 0.5;
    TrialRec b = a;
    EXPECT_EQ(b, a);
    b.RVarVal[0] = 9.0;
    EXPECT_NE(b, a);
    EXPECT_EQ(a.RVarVal[0], 3.0);
    // TrialNo is a FixedText32: the two-character label is padded with 30 blanks to 32, and
    // Trimmed strips them again.
    EXPECT_EQ(a.TrialNo.Text(), "12" + std::string(30, ' '));
    EXPECT_EQ(a.TrialNo.Trimmed(), "12");

    FixedText32 never;
    EXPECT_EQ(never.Text(), std::string(32, ' '));
    // A 40-character text keeps only its first 32 characters.
    FixedText32 longer(std::string(40, 'x'));
    EXPECT_EQ(longer.Text(), std::string(32, 'x'));
    FixedText32 accented("\xC3\xA9t\xC3\xA9");  // counts characters, not bytes
    // TextLength counts characters, so multi-byte text is padded to 32 characters, not 32 bytes.
    EXPECT_EQ(TextLength(accented.Text()), 32);
}

TEST(Records, CheckedListsRaiseSubscriptOutOfRange) {
    DynList<int32_t> l;
    // ReDim(1) makes indices 0 and 1 valid, so UBound is 1 and index 2 is the first one out of
    // range.
    l.ReDim(1);
    EXPECT_EQ(l.UBound(), 1);
    try {
        (void)l[2];
        FAIL();
    } catch (const QxError& e) {
        // An out-of-range index raises error number 9 with this exact description.
        EXPECT_EQ(e.Number, 9);
        EXPECT_EQ(e.Description, "Subscript out of range");
    }
    EXPECT_THROW((void)l[-1], QxError);
    l[1] = 5;
    // ReDimPreserve grows the list and keeps element 1's value, whereas a plain ReDim to the same
    // size resets it to 0.
    l.ReDimPreserve(3);
    EXPECT_EQ(l[1], 5);
    l.ReDim(3);
    EXPECT_EQ(l[1], 0);
}

TEST(Records, UndefinedValueHasItsBits) {
    uint64_t bits = 0;
    // memcpy reads the double's eight bytes as an integer, so the marker is pinned bit for bit
    // rather than by floating comparison.
    std::memcpy(&bits, &UndefinedValue, sizeof bits);
    EXPECT_EQ(bits, 0xC4EA65F7B8FBC486ull);
}

}  // namespace
