// The edit mode of "Enter Response": User Def and Done, rounding, the
// degeneracy warning, the mixture test, the Restart box and a second edit.
#include <QCheckBox>
#include <QPushButton>

#include "EnterResponseFixture.h"
#include "frmDiaVertDisp.h"

using namespace quendrix;
using namespace quendrix::test;

namespace {

class UserDefTrial : public EnterResponseDialogFixture<frmDiaVertDisp> {
protected:
    QString C(int col) const { return dlg->msgVertDispCVar->TextMatrix(2, col); }
    void TypeC(int col, const QString& t) { TypeCell(dlg->msgVertDispCVar, dlg->txtVertDispCVar, 2, col, t); }
    // The response and OK.
    void Answer(const QString& r = "0.5") {
        dlg->msgVertDispRVar->SetTextMatrix(2, 1, r);
        dlg->cmdVerDispOK->click();
    }
    void UserDef() { dlg->cmdVertDispUserDef->click(); }
};

TEST_F(UserDefTrial, UserDefStartsTheEdit) {
    Proposed();
    auto& d = Open();
    UserDef();
    EXPECT_EQ(d.cmdVertDispUserDef->text(), "&Done");
    EXPECT_EQ(d.msgVertDispCVar->CellBackColorAt(2, 1), QColor(255, 255, 255));
    EXPECT_EQ(d.mblnUserDefTrial, -1);
    EXPECT_EQ(d.mblnUserDefEdit, -1);
    EXPECT_EQ(d.mblnUserDefKeyTyped, 0);
    EXPECT_EQ(d.mblnUserDefValChanged, 0);
    EXPECT_EQ(d.mdblUserDefOrigVal, (std::vector<double>{11, 8}));
    EXPECT_FALSE(d.cmdVerDispOK->isEnabled());
    EXPECT_FALSE(d.cmdVertDispCancel->isEnabled());
    EXPECT_FALSE(d.cmdVertDispImposs->isEnabled());
    EXPECT_TRUE(d.cmdVertDispHelp->isEnabled());
    EXPECT_TRUE(d.chkUserDefRestart->isVisible());
    EXPECT_GT(Eng.DetRef, 0.0);
}

// Done without a key: back to viewing, and OK writes the shown settings with
// mode 4 before the responses.
TEST_F(UserDefTrial, DoneWithoutAKeyKeepsTheTrialMarked) {
    Proposed();
    auto& d = Open();
    UserDef();
    UserDef();
    EXPECT_EQ(d.cmdVertDispUserDef->text(), "&User Def");
    EXPECT_EQ(d.msgVertDispCVar->CellBackColorAt(2, 1), QColor(255, 255, 192));
    EXPECT_EQ(d.mblnUserDefEdit, 0);
    EXPECT_EQ(d.mblnUserDefTrial, -1);
    EXPECT_FALSE(d.chkUserDefRestart->isVisible());
    EXPECT_TRUE(d.cmdVerDispOK->isEnabled());
    Answer();
    ASSERT_TRUE(d.IsUnloaded());
    EXPECT_EQ(host.Log.front(), "Notice TrialSettingsChanged 3");
    EXPECT_EQ(host.LogOf("Notice TrialSettingsChanged").size(), 1u);
    EXPECT_EQ(d.mblnUserDefTrial, 0);
    EXPECT_EQ(Values(Eng.EvTrial), (std::vector<double>{11, 8}));
    EXPECT_TRUE(Codes().empty());
}

TEST_F(UserDefTrial, ValueRetypedToItselfStoresTheResponsesOnly) {
    Proposed();
    auto& d = Open();
    UserDef();
    TypeC(1, "11");
    UserDef();
    EXPECT_EQ(d.mblnUserDefTrial, 0);
    EXPECT_EQ(d.mblnUserDefKeyTyped, 0);
    Answer();
    ASSERT_TRUE(d.IsUnloaded());
    EXPECT_TRUE(host.LogOf("Notice TrialSettingsChanged").empty());
    EXPECT_EQ(Eng.EvTrial.RVarVal[0], 0.5);
}

// Halves go up, for negative settings too; OK stores the rounded settings.
TEST_F(UserDefTrial, DoneRoundsHalvesUpAndOkStoresTheSettings) {
    Proposed(1, 2);
    auto& d = Open();
    UserDef();
    TypeC(1, "11.125");
    TypeC(2, "-0.125");
    UserDef();
    EXPECT_EQ(d.mblnUserDefEdit, 0);
    EXPECT_EQ(d.mblnUserDefValChanged, -1);
    EXPECT_EQ(C(1), "11.13");
    EXPECT_EQ(C(2), "-0.12");
    EXPECT_TRUE(Codes().empty());
    Answer();
    ASSERT_TRUE(d.IsUnloaded());
    EXPECT_EQ(Values(Eng.EvTrial), (std::vector<double>{11.13, -0.12}));
    EXPECT_EQ(Values(Eng.MainDbaseList[3]), (std::vector<double>{11.13, -0.12}));
    EXPECT_EQ(host.Log.front(), "Notice TrialSettingsChanged 3");
}

// A simplex of dimension 1: the adjusted setting on vertex 0 degenerates it
// (message 7, a warning: the edit ends all the same).
TEST_F(UserDefTrial, DegeneracyWarnings) {
    struct Case {
        QString Setting;
        std::vector<int32_t> Messages;
    };
    for (const Case& c : {Case{"10", {7}}, Case{"16", {}}}) {
        SCOPED_TRACE(c.Setting.toStdString());
        DefineProject(1, 1, 0, 1);
        SetFirstSimplex({MakeVertex({10}, 0.8, 0), MakeVertex({20}, 0.6, 1)});
        Eng.RVarUnreasonable.assign(1, 0);
        Eng.EvTrial = MakeVertex({0}, 0.0, 2);
        Eng.EvTrial.Evaluated = 0;
        dialogs.Boxes.clear();
        auto& d = Open();
        UserDef();
        TypeC(1, c.Setting);
        UserDef();
        EXPECT_EQ(Codes(), c.Messages);
        EXPECT_EQ(d.mblnUserDefEdit, 0);
        EXPECT_EQ(d.mblnUserDefTrial, -1);
    }
}

// Nearly on the line through the other two vertices: message 8, a warning.
TEST_F(UserDefTrial, CloseToDegeneratingWarns) {
    Proposed(1, 2);
    Eng.CurrSimList[1].CVarVal = DynList<double>{12, 12};
    Eng.CurrSimList[2].CVarVal = DynList<double>{10, 12};
    auto& d = Open();
    UserDef();
    TypeC(1, "11");
    TypeC(2, "11.06");
    UserDef();
    EXPECT_EQ(Codes(), (std::vector<int32_t>{8}));
    EXPECT_EQ(d.mblnUserDefEdit, 0);
}

// Mixture settings that sum to 99: message 906, the edit goes on; the close
// box still cancels.
TEST_F(UserDefTrial, MixtureBreakKeepsTheEdit) {
    DefineProject(3, 1, 3, 2);
    SetFirstSimplex({MakeVertex({20, 30, 50}, 0.8, 0), MakeVertex({30, 30, 40}, 0.6, 1),
                     MakeVertex({20, 40, 40}, 0.4, 2)});
    Eng.RVarUnreasonable.assign(1, 0);
    Eng.EvTrial = MakeVertex({30, 40, 30}, 0.0, 3);
    Eng.EvTrial.Evaluated = 0;
    const TrialRec before = Eng.EvTrial;
    auto& d = Open();
    UserDef();
    TypeC(1, "29");
    UserDef();
    EXPECT_EQ(Codes(), (std::vector<int32_t>{906}));
    EXPECT_EQ(d.mblnUserDefEdit, -1);
    EXPECT_EQ(d.cmdVertDispUserDef->text(), "&Done");
    EXPECT_FALSE(d.cmdVerDispOK->isEnabled());
    EXPECT_FALSE(d.cmdVertDispCancel->isEnabled());
    // Adjusted to sum to 100 again: the edit ends.
    TypeC(3, "31");
    UserDef();
    EXPECT_EQ(d.mblnUserDefEdit, 0);
    // A second edit that breaks it again cannot trap the user: the close box cancels.
    UserDef();
    TypeC(1, "50");
    UserDef();
    EXPECT_EQ(d.mblnUserDefEdit, -1);
    d.close();
    EXPECT_TRUE(d.IsUnloaded());
    EXPECT_TRUE(Eng.EvTrial == before);
}

// An empty or malformed setting: Done refuses it (12 or 13) and stays in the
// edit; OK checks the settings again before storing anything.
TEST_F(UserDefTrial, EmptyOrNonNumberSettingsAreRefused) {
    struct Case {
        QString Text;
        int32_t Message;
    };
    for (const Case& c : {Case{"", 12}, Case{"-", 13}, Case{".", 13}, Case{"abc", 13}}) {
        SCOPED_TRACE(c.Text.toStdString());
        Proposed();
        dialogs.Boxes.clear();
        auto& d = Open();
        UserDef();
        QTest::keyClick(d.msgVertDispCVar, Qt::Key_Right);  // a key: the settings count as typed
        d.msgVertDispCVar->SetTextMatrix(2, 2, c.Text);
        UserDef();
        EXPECT_EQ(Codes(), (std::vector<int32_t>{c.Message}));
        EXPECT_EQ(d.mblnUserDefEdit, -1);
        EXPECT_EQ(C(1), "11");
        // Mended and accepted, then spoiled behind the dialog's back: OK refuses.
        TypeC(2, "9");
        UserDef();
        ASSERT_EQ(d.mblnUserDefEdit, 0);
        d.msgVertDispCVar->SetTextMatrix(2, 2, c.Text);
        dialogs.Boxes.clear();
        const TrialRec before = Eng.EvTrial;
        Answer();
        EXPECT_EQ(Codes(), (std::vector<int32_t>{c.Message}));
        EXPECT_FALSE(d.IsUnloaded());
        EXPECT_TRUE(Eng.EvTrial == before);
        EXPECT_TRUE(host.Log.empty());
    }
}

// The Restart choice of the last Done is written by OK; Cancel drops it.
TEST_F(UserDefTrial, RestartIsWrittenByOkNotByCancel) {
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        Proposed();
        Eng.ProjStatus.UserDefRestart = 0;
        auto& d = Open();
        UserDef();
        d.chkUserDefRestart->setChecked(true);
        UserDef();
        EXPECT_EQ(d.mlngUserDefRestart, 1);
        EXPECT_EQ(Eng.ProjStatus.UserDefRestart, 0);
        if (ok)
            Answer();
        else
            d.cmdVertDispCancel->click();
        EXPECT_TRUE(d.IsUnloaded());
        EXPECT_EQ(Eng.ProjStatus.UserDefRestart, ok ? 1 : 0);
    }
    // Unchecked at the last Done: OK sets 0; without a Done OK leaves it alone.
    Proposed();
    Eng.ProjStatus.UserDefRestart = 1;
    auto& d = Open();
    UserDef();
    d.chkUserDefRestart->setChecked(true);
    UserDef();
    UserDef();
    d.chkUserDefRestart->setChecked(false);
    UserDef();
    Answer();
    EXPECT_EQ(Eng.ProjStatus.UserDefRestart, 0);
    Proposed();
    Eng.ProjStatus.UserDefRestart = 1;
    Open();
    Answer();
    EXPECT_EQ(Eng.ProjStatus.UserDefRestart, 1);
}

// A second edit in which keys are typed but nothing changes keeps the
// settings of the first edit to be stored.
TEST_F(UserDefTrial, SecondEditKeepsTheFirstEditsSettings) {
    Proposed();
    auto& d = Open();
    UserDef();
    TypeC(2, "9");
    UserDef();
    ASSERT_EQ(d.mblnUserDefEdit, 0);
    UserDef();
    EXPECT_EQ(d.mdblUserDefOrigVal, (std::vector<double>{11, 9}));
    TypeC(2, "9");
    UserDef();
    EXPECT_EQ(d.mblnUserDefTrial, -1);
    Answer();
    ASSERT_TRUE(d.IsUnloaded());
    EXPECT_EQ(Values(Eng.EvTrial), (std::vector<double>{11, 9}));
    EXPECT_EQ(Values(Eng.MainDbaseList[3]), (std::vector<double>{11, 9}));
}

// Every key in the edit counts as typed, a cursor key too; a double click does not.
TEST_F(UserDefTrial, KeysMarkTheEditADoubleClickDoesNot) {
    Proposed();
    auto& d = Open();
    UserDef();
    QTest::mouseDClick(d.msgVertDispCVar->viewport(), Qt::LeftButton, {},
                       d.msgVertDispCVar->CellRect(d.msgVertDispCVar->viewport()).center());
    EXPECT_TRUE(d.txtVertDispCVar->isVisible());
    EXPECT_EQ(d.mblnUserDefKeyTyped, 0);
    QTest::keyClick(d.txtVertDispCVar, Qt::Key_Home);
    EXPECT_EQ(d.mblnUserDefKeyTyped, -1);
}

// A removed slot: each column takes its own slot's decimals; OK writes
// UndefinedValue into the removed slot.
TEST_F(UserDefTrial, EachColumnUsesItsOwnSlot) {
    DefineProject(3, 1, 0, 0);
    Eng.CVarInfoList[2].Decimals = 2;
    Eng.ProjStatus.CVarInUse = DynList<int32_t>{1, -1, 1};
    Eng.NoOfCVar = 2;
    Eng.SimplexDim = 2;
    SetFirstSimplex({MakeVertex({10, UndefinedValue, 10}, 0.8, 0), MakeVertex({12, UndefinedValue, 10}, 0.6, 1),
                     MakeVertex({11, UndefinedValue, 12}, 0.4, 2)});
    Eng.RVarUnreasonable.assign(1, 0);
    Eng.EvTrial = MakeVertex({11, UndefinedValue, 8}, 0.0, 3);
    Eng.EvTrial.Evaluated = 0;
    auto& d = Open();
    ASSERT_EQ(d.msgVertDispCVar->TextMatrix(0, 2), "X3");
    UserDef();
    TypeC(2, "7.125");
    UserDef();
    EXPECT_EQ(C(2), "7.13");
    EXPECT_TRUE(Codes().empty());
    Answer();
    ASSERT_TRUE(d.IsUnloaded());
    EXPECT_EQ(Eng.EvTrial.CVarVal[0], 11.0);
    EXPECT_EQ(Eng.EvTrial.CVarVal[1], UndefinedValue);
    EXPECT_EQ(Eng.EvTrial.CVarVal[2], 7.13);
}

}  // namespace
