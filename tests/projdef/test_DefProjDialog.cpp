// The project definition dialog as a whole: a first commit, the ways out, the
// checks at OK with their page switches, the control variables page.
#include <QTemporaryDir>
#include <QScreen>
#include <QTimer>
#include <functional>

#include "DefProjDialogFixture.h"
#include "HelpService.h"
#include "QNPRules.h"
#include "Twips.h"
#include "modProjectFile.h"
#include "modProjectLife.h"

using namespace quendrix;
using test::DefProjDialogTest;

namespace {

// Adds to DefProjDialogTest a defined project and the refuse-then-accept sequence for one
// coefficient box.
class DefProjDialog : public DefProjDialogTest {
protected:
    // A defined project of two control variables and one response, not initialized.
    void DefineProject() {
        // The committed lists are written here, not the DefProj working copies; a dialog opened
        // afterwards shows them, e.g. a step of "5" in cell (1, 3).
        Eng.CVarInfoList[0] = {"Temp", "C", 5, 20, 1, 0, 0};
        Eng.CVarInfoList[1] = {"Time", "min", 2, 30, 0, 0, 0};
        Eng.RVarInfoList[0].Name = "Yield";
        Eng.ProjStatus.ProjDefined = 1;
    }
    // Grid rows: name, unit, step, reference, decimals, mixture.
    void FillRow(int r, std::initializer_list<const char*> cells) {
        // Column 0 holds the row's header, "C Var n", so the first text goes into column 1, the
        // name.
        int c = 1;
        for (const char* t : cells) SetCell(r, c++, QString::fromLatin1(t));
    }
    // OK refuses the coefficient `bad` typed into `box` (message 16, the
    // dialog open, nothing committed), then closes with `good`.
    void RefusedThenTaken(frmDiaDefProj& d, QLineEdit* box, const char* bad, const char* good) {
        // A copy of the committed algorithm, compared after the refusal to show that the refused
        // OK committed nothing.
        const AlgoRec algo = Eng.AlgoInfo;
        Type(box, bad);
        ClickOK();
        EXPECT_EQ(Codes(), std::vector<int32_t>{16});
        EXPECT_FALSE(d.IsUnloaded());
        EXPECT_EQ(Eng.AlgoInfo, algo);
        Type(box, good);
        ClickOK();
        ASSERT_TRUE(d.IsUnloaded());
    }
};

// mixtureProject is -1 for a mixture project and 0 otherwise; mixFill holds the expected MixFill
// flag of each row in turn.
struct CommitCase {
    const char* what;
    int firstSimOption;  // 0 Modified, 2 User Defined
    std::vector<std::vector<const char*>> rows;
    int16_t mixtureProject;
    int32_t mixFillIndex;
    int32_t simplexDim;
    std::vector<int32_t> mixFill;
};

// Two "Y" rows among three variables make a mixture whose fill variable is the last "Y" row, index
// 2, and the simplex dimension 2, one less than the count. A single "Y" row is no mixture: no fill
// variable, and the dimension equals the count.
TEST_F(DefProjDialog, FirstCommitOfANewProject) {
    const CommitCase cases[] = {
        {"plain", 0, {{"Temp", "C", "5", "20", "1", "N"}, {"Time", "min", "2", "30", "0", "N"}}, 0, -1, 2, {0, 0}},
        {"mixture",
         0,
         {{"Temp", "C", "5", "20", "1", "N"}, {"A", "%", "10", "60", "1", "Y"}, {"B", "%", "10", "40", "1", "Y"}},
         -1,
         2,
         2,
         {0, 0, 1}},
        // one "Y" row with a typed first simplex: no mixture, so no fill variable either
        {"single Y", 2, {{"Temp", "C", "", "", "1", "Y"}, {"Time", "min", "", "", "0", "N"}}, 0, -1, 2, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture runs SetUp once per test, so each case calls it again and ends with
        // TearDown. The recorded menu codes and boxes are cleared by hand, since SetUp does not
        // reset them.
        SetUp();
        host.MCCodes.clear();
        dialogs.Boxes.clear();
        auto& d = Open(1);
        // Column 5 holds the decimals, whose default is "3".
        EXPECT_EQ(Cell(1, 3), "");  // a new project shows no step sizes
        EXPECT_EQ(Cell(1, 5), "3");
        const int n = static_cast<int>(c.rows.size());
        Type(d.txtNumOfCVar, QString::number(n));
        // Return commits the typed count and resizes the grid to n rows plus the header row.
        QTest::keyClick(d.txtNumOfCVar, Qt::Key_Return);
        for (int r = 0; r < n; ++r) {
            int col = 1;
            for (const char* t : c.rows[r]) SetCell(r + 1, col++, QString::fromLatin1(t));
        }
        Type(d.txtRVarName, "Yield");
        Click(d.optFirstSimplex[c.firstSimOption]);
        ClickOK();
        EXPECT_TRUE(Codes().empty());
        EXPECT_TRUE(d.IsUnloaded());
        EXPECT_EQ(Eng.ProjStatus.ProjDefined, 1);
        EXPECT_EQ(Eng.NoOfCVar, n);
        EXPECT_EQ(Eng.ProjStatus.NoOfCVarSlots, n);
        EXPECT_EQ(Eng.ProjStatus.CVarInUse, DynList<int32_t>(n, 1));
        EXPECT_EQ(Eng.ProjStatus.MixtureProject, c.mixtureProject);
        EXPECT_EQ(Eng.ProjStatus.MixFillCVarIndex, c.mixFillIndex);
        EXPECT_EQ(Eng.SimplexDim, c.simplexDim);
        for (int r = 0; r < n; ++r) EXPECT_EQ(Eng.CVarInfoList[r].MixFill, c.mixFill[r]) << r;
        EXPECT_EQ(Eng.CVarInfoList[0].Name, "Temp");
        // With the User Defined option the case types no step, so the committed step stays
        // UndefinedValue; the Modified case typed 5.
        EXPECT_EQ(Eng.CVarInfoList[0].StepSize, c.firstSimOption == 2 ? UndefinedValue : 5.0);
        EXPECT_EQ(Eng.RVarInfoList[0].Name, "Yield");
        // An empty project title makes the caption "project" followed by the shell's count of
        // untitled projects.
        EXPECT_EQ(Eng.MdiWinInfo.ProjCaption, "project" + std::to_string(Shl.UntitledCount));
        EXPECT_EQ(host.MCCodes, std::vector<int32_t>{MCProjectDefined});
        EXPECT_EQ(Status(), "Please, initialize the optimization.");
        TearDown();
    }
}

// The typed title becomes the caption, and the notes' line breaks are committed as CR LF.
TEST_F(DefProjDialog, TitleNamesTheProject) {
    auto& d = Open(1);
    Type(d.txtProjTitle, "Bread");
    d.txtProjNotes->setPlainText("line 1\nline 2");
    Click(d.optFirstSimplex[2]);
    SetCell(1, 1, "a");
    SetCell(2, 1, "b");
    Type(d.txtRVarName, "y");
    ClickOK();
    EXPECT_EQ(Eng.MdiWinInfo.ProjCaption, "Bread");
    EXPECT_EQ(Eng.BasicInfo.ProjNotes, "line 1\r\nline 2");
}

// Emptying a control variable's name makes the definition incomplete: box 1 is shown, and answered
// Cancel it keeps the dialog open. Leaving through it commits nothing: ProjDefined, the variable
// list and the host's menu codes stay as they were.
TEST_F(DefProjDialog, IncompleteDefinitionLeavesProjDefinedAsItWas) {
    DefineProject();
    const auto committed = Eng.CVarInfoList;
    auto& d = Open(2);
    EXPECT_EQ(Cell(1, 3), "5");  // a defined project shows its step sizes
    SetCell(2, 1, "");
    dialogs.Answers = {AnswerCancel};
    ClickOK();
    EXPECT_EQ(Codes(), std::vector<int32_t>{1});
    EXPECT_FALSE(d.IsUnloaded());
    ClickOK();  // answered OK: the dialog is left
    EXPECT_TRUE(d.IsUnloaded());
    EXPECT_EQ(Eng.ProjStatus.ProjDefined, 1);
    EXPECT_EQ(Eng.CVarInfoList, committed);
    EXPECT_TRUE(host.MCCodes.empty());
}

// Each case breaks one cell of row 2: empty decimals give 12; decimals 12 or 10, a step of abc or
// a reference of "1,5;" give 13. OK then shows the grid's page. The title typed on page 1 is not
// taken into DefProjBasicInfo, because the check comes before any control is read.
TEST_F(DefProjDialog, UnreadableGridIsReportedBeforeAnythingIsRead) {
    struct Case {
        int col;
        const char* text;
        int32_t message;
    };
    const Case cases[] = {{5, "", 12}, {5, "12", 13}, {5, "10", 13}, {3, "abc", 13}, {4, "1,5;", 13}};
    for (const auto& c : cases) {
        SetUp();
        DefineProject();
        const auto committed = Eng.CVarInfoList;
        auto& d = Open(1);
        SetCell(2, c.col, c.text);
        Type(d.txtProjTitle, "changed");
        ClickOK();
        EXPECT_EQ(Codes(), std::vector<int32_t>{c.message}) << c.text;
        EXPECT_EQ(d.SelectedDefProjTab(), 2);
        EXPECT_FALSE(d.IsUnloaded());
        EXPECT_EQ(Eng.DefProjBasicInfo.ProjTitle, "");  // the controls were not read
        EXPECT_EQ(Eng.CVarInfoList, committed);
        TearDown();
        dialogs.Boxes.clear();
    }
}

// Each spoil breaks one check; OK then shows its message, switches to the page of the check and
// commits neither the algorithm nor a menu state. One "Y" row gives 900. Two "Y" rows whose
// references 20 and 30 sum to 50 give 901. R 2.5 or an empty E box gives 16 on page 4. A target of
// 0 with the objective at index 2 gives 801 on page 1.
TEST_F(DefProjDialog, ChecksAtOkSwitchToTheirPage) {
    struct Case {
        std::function<void(frmDiaDefProj&)> spoil;
        std::vector<int32_t> messages;
        int tab;
    };
    const Case cases[] = {
        {[this](frmDiaDefProj&) { SetCell(1, 6, "Y"); }, {900}, 2},
        {[this](frmDiaDefProj&) {
             SetCell(1, 6, "Y");
             SetCell(2, 6, "Y");
         },
         {901}, 2},
        {[](frmDiaDefProj& d) { Type(d.txtRCoeff, "2.5"); }, {16}, 4},
        {[](frmDiaDefProj& d) { Type(d.txtECoeff, ""); }, {16}, 4},  // empty box: the last number is not committed
        {[](frmDiaDefProj& d) {
             d.cboRVarObjective->setCurrentIndex(2);
             Type(d.txtRVarTargetValue, "0");
         },
         {801}, 1},
    };
    for (const auto& c : cases) {
        SetUp();
        DefineProject();
        const AlgoRec algo = Eng.AlgoInfo;
        auto& d = Open(1);
        c.spoil(d);
        ClickOK();
        EXPECT_EQ(Codes(), c.messages);
        EXPECT_EQ(d.SelectedDefProjTab(), c.tab);
        EXPECT_FALSE(d.IsUnloaded());
        EXPECT_EQ(Eng.AlgoInfo, algo);
        EXPECT_TRUE(host.MCCodes.empty());
        TearDown();
        dialogs.Boxes.clear();
    }
}

// A method that no option shows (the centroid kept, as a project file may
// hold it) moves by the coefficients typed like the Modified one: OK takes
// them only within the ranges of the tab's labels.
TEST_F(DefProjDialog, CoefficientsOfAMethodNoOptionShowsAreCheckedAtOk) {
    // With MethodKeepCentroid neither method option is checked. R 0 is refused with 16; 1.2 is
    // taken, and the method stays as it was.
    DefineProject();
    Eng.AlgoInfo.SimplexMethod = MethodKeepCentroid;
    auto& d = Open(4);
    EXPECT_FALSE(d.optSimplexMethod[0]->isChecked());
    EXPECT_FALSE(d.optSimplexMethod[1]->isChecked());
    RefusedThenTaken(d, d.txtRCoeff, "0", "1.2");
    EXPECT_EQ(Eng.AlgoInfo.SimplexMethod, MethodKeepCentroid);
    EXPECT_EQ(Eng.AlgoInfo.RCoeff, 1.2);
}

// OK commits only coefficients that the project file's rule takes: R typed
// as 1.0000000000000002 shows as "1"; the Basic method then commits its own
// numbers, and with the Modified method C+ 0.3 is below 0.3 x R and refused.
TEST_F(DefProjDialog, OkCommitsCoefficientsThatTheProjectFileTakes) {
    // CheckProjectToSave throws for a project the file rule does not take, so EXPECT_NO_THROW
    // shows each commit is one it takes.
    DefineProject();
    auto check = [] { CheckProjectToSave(Eng, {Eng.NoOfCVar, Eng.NoOfRVar, Eng.SimplexDim}); };
    Eng.AlgoInfo.RCoeff = 1.0000000000000002;
    auto& basic = Open(4);
    ASSERT_EQ(basic.txtRCoeff->text(), "1");
    Click(basic.optSimplexMethod[1]);
    ClickOK();
    ASSERT_TRUE(basic.IsUnloaded());
    EXPECT_EQ(Eng.AlgoInfo.SimplexMethod, MethodBasic);
    EXPECT_EQ(CoefficientsOf(Eng.AlgoInfo), BasicCoefficients);
    EXPECT_NO_THROW(check());

    // R is set again to the unrounded value; the Basic commit above replaced it.
    Eng.AlgoInfo.SimplexMethod = MethodModified;
    Eng.AlgoInfo.RCoeff = 1.0000000000000002;
    auto& modified = Open(4);
    RefusedThenTaken(modified, modified.txtCposCoeff, "0.3", "0.31");
    EXPECT_EQ(Eng.AlgoInfo.CposCoeff, 0.31);
    // The R box still reads "1" but was not retyped, so the committed R keeps its unrounded value.
    // Against it, C+ 0.3 is below 0.3 x R while 0.31 is above.
    EXPECT_EQ(Eng.AlgoInfo.RCoeff, 1.0000000000000002);
    EXPECT_NO_THROW(check());
}

// Help shows a box naming the help file and a context: 69 on page 4, 62 on page 2. Escape leaves
// the dialog open. Cancel closes it with the title never committed and no menu code sent.
TEST_F(DefProjDialog, CancelAndHelp) {
    auto& d = Open(4);
    EXPECT_EQ(d.windowTitle(), "Definition of Optimization Algorithm");
    EXPECT_EQ(Status(), "Defining a new project.");
    QTest::mouseClick(d.cmdDefProjHelp, Qt::LeftButton);
    ASSERT_EQ(dialogs.Boxes.size(), 1u);
    EXPECT_EQ(dialogs.Boxes[0].Text, HelpUnavailableText(Eng.HelpFilePath, 69));
    d.SelectDefProjTab(2);
    QTest::mouseClick(d.cmdDefProjHelp, Qt::LeftButton);
    EXPECT_EQ(dialogs.Boxes[1].Text, HelpUnavailableText(Eng.HelpFilePath, 62));
    Type(d.txtProjTitle, "x");
    QTest::keyClick(d.txtProjTitle, Qt::Key_Escape);  // no cancel button: Escape keeps the dialog
    EXPECT_FALSE(d.IsUnloaded());
    QTest::mouseClick(d.cmdDefProjCancel, Qt::LeftButton);
    EXPECT_TRUE(d.IsUnloaded());
    EXPECT_EQ(Eng.BasicInfo.ProjTitle, "");
    EXPECT_TRUE(host.MCCodes.empty());
}

// Defaults are the first option of each group, with reevaluation on. A typed coefficient goes at
// once into DefProjAlgoInfo, while an empty box keeps the last number: 1.5 stays after "" is
// typed.
TEST_F(DefProjDialog, AlgorithmPage) {
    auto& d = Open(4);
    EXPECT_TRUE(d.optFirstSimplex[0]->isChecked());
    EXPECT_TRUE(d.optSimplexMethod[0]->isChecked());
    EXPECT_TRUE(d.chkReevaluate->isChecked());
    EXPECT_EQ(d.cboAlgReEvSett->currentText(), "No.var + 3");
    EXPECT_EQ(d.lblAlgNoCVar[1]->text(), "2");
    Type(d.txtRCoeff, "1.5");
    EXPECT_EQ(Eng.DefProjAlgoInfo.RCoeff, 1.5);
    Type(d.txtRCoeff, "");
    EXPECT_EQ(Eng.DefProjAlgoInfo.RCoeff, 1.5);
    // Choosing Basic writes its R of 1 into both the box and the working copy, and disables the E
    // box until Modified is chosen again.
    Click(d.optSimplexMethod[1]);
    EXPECT_EQ(d.txtRCoeff->text(), "1");
    EXPECT_EQ(Eng.DefProjAlgoInfo.RCoeff, 1.0);
    EXPECT_EQ(Eng.DefProjAlgoInfo.SimplexMethod, MethodBasic);
    EXPECT_FALSE(d.txtECoeff->isEnabled());
    Click(d.optSimplexMethod[0]);
    EXPECT_TRUE(d.txtECoeff->isEnabled());
    Click(d.optFirstSimplex[2]);
    EXPECT_EQ(Eng.DefProjAlgoInfo.FirstSimplexType, FirstSimUserDef);
    // Unchecking reevaluation sets ReEvOn to 0 and disables the reevaluation setting.
    Click(d.chkReevaluate);
    EXPECT_EQ(Eng.DefProjAlgoInfo.ReEvOn, 0);
    EXPECT_FALSE(d.cboAlgReEvSett->isEnabled());
}

// The count box keeps 1 to 15: "0" becomes "1", and "2" followed by "0" becomes "15". Return with
// 4 gives five grid rows, the header included, and the new rows show only defaults.
TEST_F(DefProjDialog, ControlVariableCount) {
    auto& d = Open(2);
    Type(d.txtNumOfCVar, "0");
    EXPECT_EQ(d.txtNumOfCVar->text(), "1");
    Type(d.txtNumOfCVar, "2");
    QTest::keyClicks(d.txtNumOfCVar, "0");
    EXPECT_EQ(d.txtNumOfCVar->text(), "15");
    Type(d.txtNumOfCVar, "4");
    QTest::keyClick(d.txtNumOfCVar, Qt::Key_Return);
    ASSERT_EQ(d.msgDefCont->Rows(), 5);
    for (int r = 3; r <= 4; ++r) {
        EXPECT_EQ(Cell(r, 0), "C Var " + QString::number(r));
        EXPECT_EQ(Cell(r, 1), "");
        EXPECT_EQ(Cell(r, 3), "");
        EXPECT_EQ(Cell(r, 5), "3");
        EXPECT_EQ(Cell(r, 6), "N");
    }
    SetCell(4, 1, "fourth");
    // Dropping the row named "fourth" asks first. The first answer, Cancel, restores "4" and keeps
    // the rows. The second, OK, drops to three rows and sets the working count to 3. Both boxes
    // have code 0.
    dialogs.Answers = {AnswerCancel, AnswerOK};
    Type(d.txtNumOfCVar, "2");
    QTest::keyClick(d.txtNumOfCVar, Qt::Key_Return);
    EXPECT_EQ(d.txtNumOfCVar->text(), "4");
    EXPECT_EQ(d.msgDefCont->Rows(), 5);
    Type(d.txtNumOfCVar, "3");
    QTest::keyClick(d.txtNumOfCVar, Qt::Key_Return);
    EXPECT_EQ(Codes(), (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(d.msgDefCont->Rows(), 4);
    EXPECT_EQ(Eng.DefProjNoOfCVar, 3);
    Type(d.txtNumOfCVar, "4");
    QTest::keyClick(d.txtNumOfCVar, Qt::Key_Return);
    EXPECT_EQ(Cell(4, 1), "");  // the dropped row comes back with the defaults only
    // Pasted text that is no number leaves "4" in the box and shows no further box.
    Paste(d.txtNumOfCVar, "many");
    EXPECT_EQ(d.txtNumOfCVar->text(), "4");
    EXPECT_EQ(Codes().size(), 2u);
}

// A "y" typed into the Mixture column of rows 1 to 3 sets all three to "Y" and their unit to "%",
// row 1's "kg" included. The flag editor then holds one letter, the last typed.
TEST_F(DefProjDialog, CompanionRulesOfUnitAndMixture) {
    auto& d = Open(2);
    Type(d.txtNumOfCVar, "3");
    QTest::keyClick(d.txtNumOfCVar, Qt::Key_Return);
    SetCell(1, 2, "kg");
    d.msgDefCont->SetCurrentCell(1, 6);
    d.msgDefCont->SetRowSel(3);
    QTest::keyClick(d.msgDefCont, 'y');
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(Cell(r, 6), "Y") << r;
        EXPECT_EQ(Cell(r, 2), "%") << r;
    }
    QTest::keyClick(d.txtDefProjFlexEdit, 'n');  // the last typed letter replaces the one before
    EXPECT_EQ(d.txtDefProjFlexEdit->text(), "N");
    EXPECT_EQ(Cell(2, 2), "");
    d.txtDefProjFlexEdit->hide();

    // The decimals cell keeps a single character: "1" followed by "2" leaves "1".
    d.msgDefCont->SetCurrentCell(1, 5);
    QTest::keyClick(d.msgDefCont, '1');
    QTest::keyClick(d.txtDefProjFlexEdit, '2');
    EXPECT_EQ(d.txtDefProjFlexEdit->text(), "1");
    d.txtDefProjFlexEdit->hide();

    // Typing a unit into a mixture row sets its flag back to "N".
    SetCell(2, 6, "Y");
    d.msgDefCont->SetCurrentCell(2, 2);
    QTest::keyClick(d.msgDefCont, 'k');
    EXPECT_EQ(Cell(2, 6), "N");
}

// With the first simplex evaluated, the counts and the first-simplex frame are disabled. A key on
// a Mixture cell opens no editor and leaves "Y", while the unit cell still takes text.
TEST_F(DefProjDialog, LockedColumnsAfterTheFirstSimplexIsEvaluated) {
    DefineProject();
    Eng.CVarInfoList[0].Mixture = 1;
    Eng.CVarInfoList[0].Unit = "%";
    Eng.ProjStatus.FirstSimInitialized = 1;
    Eng.ProjStatus.FirstSimEvaluated = 1;
    auto& d = Open(2);
    EXPECT_FALSE(d.txtNumOfCVar->isEnabled());
    EXPECT_FALSE(d.txtNumOfRVar->isEnabled());
    EXPECT_FALSE(d.fraAlgoFirstSim->isEnabled());
    d.msgDefCont->SetCurrentCell(1, 6);
    QTest::keyClick(d.msgDefCont, 'n');
    EXPECT_TRUE(d.txtDefProjFlexEdit->isHidden());
    EXPECT_EQ(Cell(1, 6), "Y");
    d.msgDefCont->SetCurrentCell(1, 2);
    QTest::keyClick(d.msgDefCont, 'g');
    EXPECT_EQ(Cell(1, 2), "g");
    EXPECT_EQ(Cell(1, 6), "Y");  // a locked Mixture cell keeps its flag
}

// Switching pages writes the pending editor text into its cell and hides the editor.
TEST_F(DefProjDialog, PendingEditGoesIntoItsCellWhenThePageIsLeft) {
    auto& d = Open(2);
    d.msgDefCont->SetCurrentCell(1, 1);
    QTest::keyClick(d.msgDefCont, 'P');
    QTest::keyClicks(d.txtDefProjFlexEdit, "ress");
    d.SelectDefProjTab(4);
    EXPECT_EQ(Cell(1, 1), "Press");
    EXPECT_TRUE(d.txtDefProjFlexEdit->isHidden());
}

// The title, the grid, and the second response's name, objective and influence are checked twice:
// on reopening the dialog after OK, and after saving to a temporary file, resetting the engine to
// its start values and opening the file again.
TEST_F(DefProjDialog, ValuesSurviveReopeningAndAProjectFile) {
    auto& d = Open(1);
    Type(d.txtProjTitle, "Bread");
    QTest::mouseClick(d.tabDefProj, Qt::LeftButton, {}, d.tabDefProj->tabRect(1).center());
    TypeCell(1, 1, "Temp");
    TypeCell(1, 3, "5");
    TypeCell(1, 4, "-20.5");
    TypeCell(2, 1, "Time");
    TypeCell(2, 3, "2");
    TypeCell(2, 4, "30");
    EXPECT_EQ(Cell(1, 4), "-20.5");
    EXPECT_TRUE(d.txtDefProjFlexEdit->isHidden());
    QTest::mouseClick(d.tabDefProj, Qt::LeftButton, {}, d.tabDefProj->tabRect(2).center());
    Type(d.txtNumOfRVar, "2");
    QTest::keyClick(d.txtNumOfRVar, Qt::Key_Return);
    Type(d.txtRVarName, "Yield");
    QTest::mouseClick(d.cmdDefRVarNext, Qt::LeftButton);
    Type(d.txtRVarName, "Cost");
    d.cboRVarObjective->setCurrentIndex(0);
    d.cboRVarInfluence->setCurrentIndex(0);
    ClickOK();
    ASSERT_TRUE(d.IsUnloaded());

    auto check = [this] {
        auto& again = Open(2);
        EXPECT_EQ(again.windowTitle(), "Definition of Control Variables");
        EXPECT_EQ(again.txtProjTitle->text(), "Bread");
        EXPECT_EQ(Cell(1, 4), "-20.5");
        EXPECT_EQ(Cell(2, 3), "2");
        again.SelectDefProjTab(3);
        // cmdDefRVarNext moves to the second response, where "Cost" was typed.
        QTest::mouseClick(again.cmdDefRVarNext, Qt::LeftButton);
        EXPECT_EQ(again.txtRVarName->text(), "Cost");
        EXPECT_EQ(again.cboRVarObjective->currentText(), "Minimization");
        EXPECT_EQ(again.cboRVarInfluence->currentText(), "Low");
        QTest::mouseClick(again.cmdDefProjCancel, Qt::LeftButton);
    };
    check();

    QTemporaryDir dir;
    const std::string path = (dir.path() + "/bread.qdp").toStdString();
    Eng.ProjFileInfo.FilePath = path;
    // The path is split into its parts before SaveProjectFile uses it.
    ASSERT_TRUE(SplitQNPFileNamePath());
    ASSERT_TRUE(SaveProjectFile());
    SetVariableStartValues();
    SetProjectDefaultValues();
    ASSERT_TRUE(OpenProjectFileAt(path));
    EXPECT_EQ(Eng.ProjStatus.ProjDefined, 1);
    check();
}

}  // namespace

namespace {

// Only the shown page's controls are tab stops, besides the tab strip, OK, Cancel, Help and the
// grid's editor. The response page's Back, Next and Go To buttons never are. The sliders stop Tab
// only while the response page, 3, is shown.
TEST_F(DefProjDialog, TabStopsFollowTheShownPage) {
    auto& d = Open(2);
    auto tabStop = [](QWidget* w) { return (w->focusPolicy() & Qt::TabFocus) != 0; };
    EXPECT_TRUE(tabStop(d.msgDefCont));
    EXPECT_FALSE(tabStop(d.txtProjTitle));
    d.SelectDefProjTab(4);
    EXPECT_FALSE(tabStop(d.msgDefCont));
    EXPECT_FALSE(tabStop(d.txtNumOfCVar));
    for (QWidget* w : d.DefProjTabStops(4)) EXPECT_TRUE(tabStop(w));
    for (QWidget* w : std::initializer_list<QWidget*>{d.tabDefProj, d.cmdDefProjOK, d.cmdDefProjCancel,
                                                      d.cmdDefProjHelp, d.txtDefProjFlexEdit})
        EXPECT_TRUE(tabStop(w));
    for (QWidget* w : std::initializer_list<QWidget*>{d.cmdDefRVarBack, d.cmdDefRVarNext, d.cmdDefRVarGoTo})
        EXPECT_FALSE(tabStop(w));
    EXPECT_EQ(d.HelpContextID, 69);
    // the response page: every one of its controls, the two sliders included
    d.SelectDefProjTab(3);
    for (QWidget* w : d.DefProjTabStops(3)) EXPECT_TRUE(tabStop(w)) << w->metaObject()->className();
    d.SelectDefProjTab(1);
    EXPECT_FALSE(tabStop(d.hsbRVarNumDefInfluence));
    EXPECT_FALSE(tabStop(d.hsbRVarNumDefMfunction));
}

// A page switched by its key (Alt and the tab's letter) from a box of the old
// page leaves the keyboard focus on the tab strip, as a click on a tab does,
// never on the new page's frame, which takes no keys.
TEST_F(DefProjDialog, KeyboardPageSwitchKeepsAFocusThatTakesKeys) {
    auto& d = Open(4);
    // The dialog is made the active window, so QApplication::focusWidget reports focus inside it.
    QApplication::setActiveWindow(&d);
    d.txtRCoeff->setFocus();
    QTest::keyClick(&d, Qt::Key_I, Qt::AltModifier);
    ASSERT_EQ(d.SelectedDefProjTab(), 1);
    EXPECT_EQ(QApplication::focusWidget(), d.tabDefProj);
}

}  // namespace

namespace {

// File > New shows the dialog modally on its first page; the user's part is
// played from inside the dialog's own event loop.
TEST_F(DefProjDialog, FileNewShowsTheDialogModally) {
    // mnuFileNew_Click returns only after the modal dialog closes, so the zero-delay timer fires
    // inside the dialog's event loop; seen proves it did.
    bool seen = false;
    QTimer::singleShot(0, [&] {
        frmDiaDefProj* d = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<frmDiaDefProj*>(w); f && f->isVisible()) d = f;
        ASSERT_NE(d, nullptr);
        seen = true;
        EXPECT_TRUE(d->isModal());
        EXPECT_EQ(d->windowTitle(), "Definition of Basic Project Information");
        EXPECT_EQ(d->HelpContextID, 61);
        d->msgDefCont->SetTextMatrix(1, 1, "a");
        d->msgDefCont->SetTextMatrix(2, 1, "b");
        QTest::keyClicks(d->txtRVarName, "y");
        Click(d->optFirstSimplex[2]);
        QTest::mouseClick(d->cmdDefProjOK, Qt::LeftButton);
    });
    win.mnuFileNew_Click();
    EXPECT_TRUE(seen);
    EXPECT_EQ(Eng.ProjStatus.ProjDefined, 1);
    EXPECT_EQ(Eng.CVarInfoList[1].Name, "b");
    EXPECT_EQ(Eng.RVarInfoList[0].Name, "y");
    EXPECT_EQ(Status(), "Please, initialize the optimization.");
}

}  // namespace

namespace {

// Optimize > Settings opens the dialog on the page of the item.
TEST_F(DefProjDialog, SettingsItemsOpenTheirPage) {
    // Each menu item is called through its member pointer; a zero-delay timer reads the visible
    // dialog's title and cancels it, so the call returns.
    const struct {
        void (frmMain::*Item)();
        const char* Title;
    } items[] = {{&frmMain::mnuOptimizeSettingsProject_Click, "Definition of Basic Project Information"},
                 {&frmMain::mnuOptimizeSettingsControlVariables_Click, "Definition of Control Variables"},
                 {&frmMain::mnuOptimizeSettingsResponseVariables_Click, "Definition of Response Variables"},
                 {&frmMain::mnuOptimizeSettingsOptimizationAlgorithm_Click, "Definition of Optimization Algorithm"}};
    for (const auto& item : items) {
        std::string title;
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* f = qobject_cast<frmDiaDefProj*>(w); f && f->isVisible()) {
                    title = f->windowTitle().toStdString();
                    QTest::mouseClick(f->cmdDefProjCancel, Qt::LeftButton);
                }
        });
        (win.*item.Item)();
        EXPECT_EQ(title, item.Title);
    }
}

}  // namespace

namespace {

// File > New and the Settings items open the dialog with the focus in the
// first control of its page, so the first keys typed are not lost; the dialog
// has the client size of its make-up and stands in the middle of the screen.
TEST_F(DefProjDialog, OpensWithTheFocusOnItsPageAtItsOwnSizeCentred) {
    // For each item, the focus, size and frame centre are taken while the dialog is open. For File
    // New, "Mill" is typed into the focused box and read back. The dialog is cancelled before the
    // values are compared.
    const struct {
        void (frmMain::*Item)();
        std::function<QWidget*(frmDiaDefProj&)> First;
    } items[] = {
        {&frmMain::mnuFileNew_Click, [](frmDiaDefProj& d) -> QWidget* { return d.txtProjTitle; }},
        {&frmMain::mnuOptimizeSettingsControlVariables_Click,
         [](frmDiaDefProj& d) -> QWidget* { return d.txtNumOfCVar; }},
        {&frmMain::mnuOptimizeSettingsResponseVariables_Click,
         [](frmDiaDefProj& d) -> QWidget* { return d.txtNumOfRVar; }},
        {&frmMain::mnuOptimizeSettingsOptimizationAlgorithm_Click,
         [](frmDiaDefProj& d) -> QWidget* { return d.optFirstSimplex[0]; }},
    };
    for (const auto& item : items) {
        QWidget* focus = nullptr;
        QWidget* expected = nullptr;
        QSize size;
        QPoint centre;
        QString typed;
        std::string focusName = "nothing";
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<frmDiaDefProj*>(w); d && d->isVisible()) {
                    QApplication::setActiveWindow(d);
                    focus = QApplication::focusWidget();
                    expected = item.First(*d);
                    if (focus) focusName = focus->metaObject()->className();
                    size = d->size();
                    centre = d->frameGeometry().center();
                    if (focus == d->txtProjTitle) {
                        QTest::keyClicks(focus, "Mill");
                        typed = d->txtProjTitle->text();
                    }
                    QTest::mouseClick(d->cmdDefProjCancel, Qt::LeftButton);
                }
        });
        (win.*item.Item)();
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(focus, expected) << focusName;  // both only compared: the dialog is gone
        if (item.Item == &frmMain::mnuFileNew_Click) {
            EXPECT_EQ(typed.toStdString(), "Mill");
        }
        // The expected client size is 9075 by 6870 twips, converted to pixels. The centre may lie
        // up to 2 pixels, in Manhattan distance, from the centre of the available screen area.
        EXPECT_EQ(size, QSize(TwipsToPixelsX(9075), TwipsToPixelsY(6870)));
        const QPoint screenCentre = QApplication::primaryScreen()->availableGeometry().center();
        EXPECT_LE((centre - screenCentre).manhattanLength(), 2) << centre.x() << "," << centre.y();
    }
}

}  // namespace

namespace {

// In the count, number, limit and coefficient boxes the text is replaced as
// in any other program: Ctrl+A selects it all, and Tab into a box selects it,
// so the next key overtypes it ("1" overtyped by "2" gives "2", not "12").
TEST_F(DefProjDialog, NumberBoxesAreOvertypedAfterCtrlAOrTab) {
    // Each entry gives the page to open, the box to test and the text typed. The text typed must
    // replace the box's text, never add to it.
    const struct {
        int Page;
        std::function<QLineEdit*(frmDiaDefProj&)> Box;
        const char* Typed;
    } boxes[] = {
        {2, [](frmDiaDefProj& d) -> QLineEdit* { return d.txtNumOfCVar; }, "2"},
        {3, [](frmDiaDefProj& d) -> QLineEdit* { return d.txtNumOfRVar; }, "2"},
        {3, [](frmDiaDefProj& d) -> QLineEdit* { return d.txtRVarLowLimit; }, "7"},
        {3, [](frmDiaDefProj& d) -> QLineEdit* { return d.txtRVarNumDefInfluence; }, "0.5"},
        {4, [](frmDiaDefProj& d) -> QLineEdit* { return d.txtRCoeff; }, "1.5"},
    };
    for (const auto& b : boxes) {
        auto& d = Open(b.Page);
        QApplication::setActiveWindow(&d);
        QLineEdit* box = b.Box(d);
        // Ctrl+A after a click that left the caret inside the text.
        box->setFocus(Qt::MouseFocusReason);
        // A click leaves no selection and the caret at the end, so only Ctrl+A can make the next
        // keys replace the text.
        box->deselect();
        box->setCursorPosition(box->text().size());
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, b.Typed);
        EXPECT_EQ(box->text().toStdString(), b.Typed) << "Ctrl+A, page " << b.Page;
        // Back to the control before it, and Tab into the box again.
        QTest::keyClick(box, Qt::Key_Backtab, Qt::ShiftModifier);
        QWidget* before = QApplication::focusWidget();
        ASSERT_NE(before, box);
        QTest::keyClick(before, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), box) << "page " << b.Page;
        QTest::keyClicks(box, b.Typed);
        EXPECT_EQ(box->text().toStdString(), b.Typed) << "Tab, page " << b.Page;
        // The fixture's dlg is reset before the next entry opens its page.
        dlg.reset();
    }
}

}  // namespace
