// Pastes into the project dialog: a cell of the control-variable grid is
// judged by its column's key filter (names and units keep the filter of the
// code page; a number cell takes the paste whole or refuses it), and the
// influence and shape boxes refuse, where it is pasted, a text they could not
// hold as a number: what they show is the value that OK keeps.
#include <QApplication>
#include <QClipboard>

#include "DefProjDialogFixture.h"
#include "GuiTestSupport.h"
#include "QxText.h"
#include "modClipboard.h"
#include "modFlexGridMisc.h"

using namespace quendrix;
using test::DefProjDialogTest;

namespace {

class DefProjPastes : public DefProjDialogTest {
protected:
    void SetUp() override {
        DefProjDialogTest::SetUp();
        InstallClipboardCommands();
        // A defined project of two control variables and one response.
        Eng.CVarInfoList[0] = {"Temp", "C", 5, 20, 1, 0, 0};
        Eng.CVarInfoList[1] = {"Time", "min", 2, 30, 0, 0, 0};
        Eng.RVarInfoList[0].Name = "Yield";
        Eng.RVarInfoList[0].Influence = 0.5;
        Eng.RVarInfoList[0].MFunction = 2.5;
        Eng.ProjStatus.ProjDefined = 1;
    }
    void TearDown() override {
        SetClipboardCommands(ClipboardCommands());
        DefProjDialogTest::TearDown();
    }
    frmDiaDefProj& OpenActive(int tab) {
        auto& d = Open(tab);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
        return d;
    }
};

// Columns: 1 name, 2 unit (text); 3 step size, 4 reference value, 5 decimals (numbers).
TEST_F(DefProjPastes, GridCellsTakeAPasteByTheirColumnsFilter) {
    const struct {
        int Col;
        const char* Pasted;
        const char* After;
        int Beeps;
    } cases[] = {
        {1, "Tank\u0665", "Tank", 1},                                // text: the character is left out
        {2, "\u041F\u0440\u0438", "", 1},                            // text: all of it left out
        {1, "Flow", "Flow", 0},           {3, "0.1\uFF15", "5", 1},  // number: refused whole
        {4, "\uFF10.\uFF15", "20", 1},    {4, "\u0633\u0644\u0627\u0645", "20", 1},
        {5, "2\u0665", "1", 1},           {3, "0.25", "0.25", 0},
        {4, "-1.5", "-1.5", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Pasted);
        auto& d = OpenActive(2);
        dialogs.Beeps = 0;
        QxFlexGrid& g = *d.msgDefCont;
        test::GiveFocus(&g);
        g.SetCurrentCell(1, c.Col);
        QApplication::clipboard()->setText(QString::fromUtf8(c.Pasted));
        QTest::keyClick(&g, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(Cell(1, c.Col).toStdString(), c.After);
        EXPECT_EQ(dialogs.Beeps, c.Beeps);
        dlg.reset();
    }
}

// inf, nan and --1 pasted into the influence or the shape box, by Ctrl+V or
// by the box's own paste (its context menu): refused with a beep, the box
// still shows the stored value, and OK keeps that value.
TEST_F(DefProjPastes, InfluenceAndShapeBoxesRefuseWhatIsNoNumber) {
    enum class Way { CtrlV, OwnPaste };
    for (const bool influence : {true, false}) {
        for (const char* pasted : {"inf", "nan", "--1"}) {
            for (const Way way : {Way::CtrlV, Way::OwnPaste}) {
                SCOPED_TRACE(std::string(influence ? "influence " : "shape ") + pasted +
                             (way == Way::CtrlV ? " by Ctrl+V" : " by the box's paste"));
                SetUp();
                auto& d = OpenActive(3);
                dialogs.Beeps = 0;
                QxTextBox* box = influence ? d.txtRVarNumDefInfluence : d.txtRVarNumDefMFunction;
                const QString shown = box->text();
                ASSERT_EQ(shown, influence ? "0.5" : "2.5");
                QApplication::clipboard()->setText(QString::fromLatin1(pasted));
                test::GiveFocus(box);
                box->selectAll();
                if (way == Way::CtrlV)
                    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
                else
                    box->paste();
                EXPECT_EQ(box->text(), shown);
                EXPECT_EQ(dialogs.Beeps, 1);
                ClickOK();
                ASSERT_TRUE(d.IsUnloaded());
                double value = 0.0;
                ASSERT_TRUE(TextToNum(shown.toStdString(), value));
                EXPECT_EQ(influence ? Eng.RVarInfoList[0].Influence : Eng.RVarInfoList[0].MFunction, value);
                EXPECT_TRUE(Codes().empty());
                dlg.reset();
            }
        }
    }
}

}  // namespace
