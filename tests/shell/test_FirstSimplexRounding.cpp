// Optimize > Initialize Optimization on a project whose step is lost in its
// decimals: rounded as it would be stored, the calculated first simplex
// would never move in that variable.  Nothing is initialized and one message
// names the variable; a simplex only close to degenerating is stored when
// the user says so.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "ChildWindowFixture.h"
#include "OptimizeTestSupport.h"
#include "PlatformServices.h"
#include "QxFlexGrid.h"
#include "QxTextBox.h"
#include "ShellState.h"
#include "frmDiaDefProj.h"
#include "frmMain.h"
#include "modMenuControl.h"
#include "modProjectFile.h"
#include "modProjectLife.h"

using namespace quendrix;
using namespace quendrix::test;

namespace {

// What the user sees of the program, and what a save would store.
struct Seen {
    std::vector<std::pair<std::string, bool>> Items;  // every named menu item and toolbar button, enabled
    std::vector<std::string> Panels;                  // status panels 1 to 5
    QList<QMdiSubWindow*> Windows;
    QMdiSubWindow* Active = nullptr;
    DynList<TrialRec> CurrSimList, MainDbaseList;
    CurrTrialInfoRec CurrTrialInfo;
    ProjStatusRec ProjStatus;
    MCStatusRec MCStatus;
};

class FirstSimplexRounding : public MainWindowFixture<CommandRecordingHost> {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        prevWindows = SetProjectFileWindows(&fileWindows);
        // The pointer while each box is up.
        const auto scripted = Plat.MessageBoxHook;
        Plat.MessageBoxHook = [this, scripted](const MessageBoxRequest& r) {
            const QCursor* c = QApplication::overrideCursor();
            pointers.push_back(c ? c->shape() : Qt::BlankCursor);
            return scripted(r);
        };
    }
    void TearDown() override {
        SetProjectFileWindows(prevWindows);
        MainWindowFixture::TearDown();
        SetVariableStartValues();
    }

    // The worked example (X1 and X2 from 10 by steps of 1, two decimals,
    // the classical first simplex) as the project dialog's OK leaves it.
    void Defined() {
        WorkedExampleDefinition(FirstSimClassical, 2);
        Eng.MCStatus = MCStatusRec();
        SetMCStatus(MCProjectDefined, 0);
        SetMainStatusBarMessage(5);
    }
    void Initialize() {
        ASSERT_TRUE(win->mnuOptimizeInitializeOptimization->isEnabled());
        win->mnuOptimizeInitializeOptimization->trigger();
        QApplication::processEvents();
    }
    // Optimize > Settings > Control Variables: `decimals` typed into X1's
    // Decimals cell, then OK.
    void TypeDecimalsOfX1(const QString& decimals) {
        const DialogEnd end = WithDialog<frmDiaDefProj>(
            [&](frmDiaDefProj& d) {
                TypeCell(d.msgDefCont, d.txtDefProjFlexEdit, 1, 5, decimals);
                QTest::mouseClick(d.cmdDefProjOK, Qt::LeftButton);
            },
            [&] { win->mnuOptimizeSettingsControlVariables->trigger(); });
        ASSERT_EQ(end, DialogEnd::Closed);
        QApplication::processEvents();
    }
    std::string SaveAs() {
        const std::string path = (dir.path() + "/flat.qdp").toStdString();
        dialogs.FileAnswers = {path};
        win->mnuFileSaveAs_Click();
        return path;
    }
    Seen Now() {
        Seen s;
        for (QAction* a : win->findChildren<QAction*>())
            if (!a->objectName().isEmpty()) s.Items.emplace_back(a->objectName().toStdString(), a->isEnabled());
        for (int p = 1; p <= 5; ++p) s.Panels.push_back(win->StatusPanelText(p));
        s.Windows = win->MdiArea()->subWindowList();
        s.Active = win->MdiArea()->activeSubWindow();
        s.CurrSimList = Eng.CurrSimList;
        s.MainDbaseList = Eng.MainDbaseList;
        s.CurrTrialInfo = Eng.CurrTrialInfo;
        s.ProjStatus = Eng.ProjStatus;
        s.MCStatus = Eng.MCStatus;
        return s;
    }
    static void ExpectSame(const Seen& after, const Seen& before) {
        EXPECT_EQ(after.Items, before.Items);
        EXPECT_EQ(after.Panels, before.Panels);
        EXPECT_EQ(after.Windows, before.Windows);
        EXPECT_EQ(after.Active, before.Active);
        EXPECT_EQ(after.CurrSimList, before.CurrSimList);
        EXPECT_EQ(after.MainDbaseList, before.MainDbaseList);
        EXPECT_EQ(after.CurrTrialInfo, before.CurrTrialInfo);
        EXPECT_EQ(after.ProjStatus, before.ProjStatus);
        EXPECT_EQ(after.MCStatus, before.MCStatus);
    }
    int Live(const DynList<QPointer<QWidget>>& list) const {
        int n = 0;
        for (const auto& w : list)
            if (w && w->isVisible()) ++n;
        return n;
    }

    ShellFileWindows fileWindows;
    ProjectFileWindows* prevWindows = nullptr;
    ScriptedDialogs dialogs;
    QTemporaryDir dir;
    std::vector<Qt::CursorShape> pointers;
};

class LostStep;
struct LostStepCase {
    const char* Name;
    void (LostStep::*Road)();  // how the user came to the project
};

void PrintTo(const LostStepCase& c, std::ostream* os) { *os << c.Name; }

class LostStep : public FirstSimplexRounding, public ::testing::WithParamInterface<LostStepCase> {
public:
    // A defined project, never initialized: X1 from 30 by a step of 0.1
    // with no decimals.
    void DefinedWithATenthWithoutDecimals() {
        Defined();
        CVarRec& x1 = Eng.CVarInfoList[0];
        x1.StepSize = 0.1;
        x1.RefValue = 30;
        x1.Decimals = 0;
    }
    // An initialized optimization whose X1 then loses its decimals in the
    // project dialog: the dialog keeps the optimization and its windows.
    void RunningThenNoDecimals() {
        Defined();
        Initialize();
        ASSERT_EQ(Eng.ProjStatus.FirstSimInitialized, 1);
        ASSERT_EQ(Live(Shl.DbaseWinList), 1);
        TypeDecimalsOfX1("0");
        ASSERT_EQ(Eng.CVarInfoList[0].Decimals, 0);
        ASSERT_EQ(Live(Shl.DbaseWinList), 1);
        ASSERT_EQ(Live(Shl.CurrTrialWinList), 1);
        ASSERT_TRUE(dialogs.Boxes.empty());
    }
};

// The message names the variable whose step is lost; no window opens or
// closes, the menus, the status bar and the project stay as they were, no
// window is told of a change, and a save stores the same bytes.
TEST_P(LostStep, InitializeNamesTheVariableAndChangesNothing) {
    (this->*GetParam().Road)();
    if (HasFatalFailure()) return;
    const std::string path = SaveAs();
    const QByteArray saved = FileBytes(QString::fromStdString(path));
    ASSERT_FALSE(saved.isEmpty());
    const Seen before = Now();
    host.Log.clear();
    host.MCCodes.clear();
    dialogs.Boxes.clear();
    dialogs.StatusWhileShown.clear();
    pointers.clear();

    Initialize();
    ASSERT_EQ(ShownMessageCodes(dialogs), std::vector<int32_t>{908});
    EXPECT_EQ(dialogs.Boxes[0].Text, MessageRequest(908, "X1").Text);  // X1 alone
    EXPECT_EQ(dialogs.StatusWhileShown, std::vector<std::string>{"Critical message."});
    EXPECT_EQ(pointers, std::vector<Qt::CursorShape>{Qt::ArrowCursor});
    ExpectSame(Now(), before);
    EXPECT_TRUE(host.Log.empty()) << host.Log.front();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    win->mnuFileSave_Click();
    EXPECT_TRUE(FileBytes(QString::fromStdString(path)) == saved);
    EXPECT_EQ(ShownMessageCodes(dialogs), std::vector<int32_t>{908});

    // Once the decimals keep the step, the same command initializes.
    TypeDecimalsOfX1("2");
    Initialize();
    EXPECT_EQ(ShownMessageCodes(dialogs), std::vector<int32_t>{908});
    EXPECT_EQ(Eng.ProjStatus.FirstSimInitialized, 1);
    EXPECT_EQ(host.MCCodes.back(), MCProjectInitialized);
    EXPECT_EQ(GetMainStatusBarMessage(), "Please, enter response for the first simplex trials.");
}

const LostStepCase kLostStepCases[] = {
    {"DefinedProject", &LostStep::DefinedWithATenthWithoutDecimals},
    {"RunningOptimization", &LostStep::RunningThenNoDecimals},
};

INSTANTIATE_TEST_SUITE_P(Roads, LostStep, ::testing::ValuesIn(kLostStepCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Eight variables of step 1.5 without decimals: rounded, the classical first
// simplex lies close to fewer dimensions.  The user is asked; Yes stores it,
// No leaves everything as it was.
TEST_F(FirstSimplexRounding, CloseToDegeneratingAsksAndTheAnswerDecides) {
    for (const int32_t answer : {AnswerYes, AnswerNo}) {
        SCOPED_TRACE(answer);
        win->MdiArea()->closeAllSubWindows();
        QApplication::processEvents();
        DefineProject(8, 1, 0, 0);
        for (CVarRec& v : Eng.CVarInfoList) v.StepSize = 1.5;
        Eng.AlgoInfo.FirstSimplexType = FirstSimClassical;
        Eng.MCStatus = MCStatusRec();
        SetMCStatus(MCProjectDefined, 0);
        SetMainStatusBarMessage(5);
        const Seen before = Now();
        host.Log.clear();
        host.MCCodes.clear();
        dialogs.Boxes.clear();
        pointers.clear();
        dialogs.Answers = {answer};

        Initialize();
        ASSERT_EQ(ShownMessageCodes(dialogs), std::vector<int32_t>{909});
        EXPECT_EQ(dialogs.Boxes[0].Text, MessageRequest(909, "X1, X2, X3, X4, X5, X6, X7, X8").Text);
        EXPECT_EQ(dialogs.Boxes[0].DefaultButton, 2);  // No
        EXPECT_EQ(pointers, std::vector<Qt::CursorShape>{Qt::ArrowCursor});
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        if (answer == AnswerYes) {
            EXPECT_EQ(Eng.ProjStatus.FirstSimInitialized, 1);
            EXPECT_EQ(host.MCCodes, std::vector<int32_t>{MCProjectInitialized});
            EXPECT_EQ(GetMainStatusBarMessage(), "Please, enter response for the first simplex trials.");
            EXPECT_EQ(Live(Shl.DbaseWinList), 1);
            EXPECT_EQ(Live(Shl.CurrTrialWinList), 1);
            ASSERT_EQ(Eng.MainDbaseList.Count(), 9);
            EXPECT_EQ(Eng.MainDbaseList[0].CVarVal[0], 9.0);  // 10 - 1.5 / 2, stored without decimals
        } else {
            ExpectSame(Now(), before);
            EXPECT_TRUE(host.Log.empty());
            EXPECT_EQ(GetMainStatusBarMessage(), "Please, initialize the optimization.");
        }
    }
}

}  // namespace
