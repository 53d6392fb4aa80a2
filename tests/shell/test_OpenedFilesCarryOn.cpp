// What File > Open accepts, every later command works with: a project file
// whose damaged charts are dropped at the open, and one whose fields stand at
// the edges of their domains, go through Calculate New Trial, Enter Response
// (through its dialog), Save and Open in the main window without an error
// report; a field outside its domain is refused at the open and the project
// that was open stays.
#include <gtest/gtest.h>

#include <QFile>
#include <QMdiArea>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>

#include "ChangedProjectFile.h"
#include "ChartsEntry.h"
#include "MenuRunSupport.h"
#include "ShellState.h"
#include "frmMain.h"
#include "modMenuControl.h"
#include "modProjectFile.h"
#include "modProjectLife.h"

using namespace quendrix;
using namespace quendrix::test;

namespace {

class OpenedFilesCarryOn : public MenuRunFixture<> {
protected:
    // Two control variables and one response maximized from 0 to 100, its
    // first simplex measured, a chart of the response and one of it against
    // the first variable beside the membership chart; saved as p.qdp.
    void SavedRunningProject() {
        DefineProject(2, 1, 0, 2);
        Eng.AlgoInfo.FirstSimplexType = FirstSimClassical;
        InitializeAndMeasure(win, {20, 40, 60});
        CreateChart(ChartLine, {Eng.NoOfCVar});
        CreateChart(ChartXY, {0, Eng.NoOfCVar});
        QApplication::processEvents();
        ASSERT_EQ(Eng.MdiWinInfo.NoOfChartWin, 3);
        Eng.ProjFileInfo.FilePath = Path();
        ASSERT_TRUE(SplitQNPFileNamePath());
        ASSERT_TRUE(SaveProjectFile());
    }

    std::string Path() const { return dir.filePath("p.qdp").toStdString(); }

    // The file as another program might leave it.
    void Damage(const std::function<void(QNPStagingRec&)>& change) { ChangeProjectFile(dir.filePath("p.qdp"), change); }

    // File > Open of p.qdp, No to saving the open project first.
    void OpenFromMenu() {
        dialogs.Answers.push_back(AnswerNo);
        dialogs.FileAnswers.push_back(Path());
        win.mnuFileOpen_Click();
        QApplication::processEvents();
    }

    // Rounds of Calculate New Trial and Enter Response from the menus, then
    // File > Save and File > Open again.
    void CarryOn(int rounds) {
        for (int i = 0; i < rounds && !::testing::Test::HasFatalFailure(); ++i) {
            NextFromMenu(win);
            RespondFromMenu(win, 50.0 + 5.0 * i);
        }
        win.mnuFileSave_Click();
        OpenFromMenu();
        ASSERT_EQ(Eng.ProjFileInfo.FilePath, Path());
    }

    // The boxes shown from box `from` on, but the save question (700).
    std::vector<MessageBoxRequest> ToldSince(size_t from) const {
        std::vector<MessageBoxRequest> out;
        for (size_t i = from; i < dialogs.Boxes.size(); ++i)
            if (MessageCodeOf(dialogs.Boxes[i]) != 700) out.push_back(dialogs.Boxes[i]);
        return out;
    }

    QTemporaryDir dir;
};

// Charts that read a response past the last and a control-variable slot past
// the last (each file value that made every Enter Response report "Subscript
// out of range" before) are dropped at the open with one message naming them.
TEST_F(OpenedFilesCarryOn, AProjectWhoseDamagedChartsWereDroppedRunsOn) {
    SavedRunningProject();
    const std::string response = Eng.MdiWinInfo.ChartWinCaption[1], xy = Eng.MdiWinInfo.ChartWinCaption[2];
    Damage([](QNPStagingRec& s) {
        s.ChartInfoList[1].YIndex = 1;
        s.ChartInfoList[2].XIndex = 3;
    });
    size_t from = dialogs.Boxes.size();
    OpenFromMenu();
    const std::vector<MessageBoxRequest> atOpen = ToldSince(from);
    ASSERT_EQ(atOpen.size(), 1u);
    const std::string& told = atOpen[0].Text;
    EXPECT_NE(told.find(response + ": its chart definition in the project file is damaged: its y column is "
                                   "response 1, but the project has 1 response.\r\n"),
              std::string::npos)
        << told;
    EXPECT_NE(told.find(xy + ": its chart definition in the project file is damaged: its x column is the control "
                             "variable in slot 3, which is no control variable in use.\r\n"),
              std::string::npos)
        << told;
    ASSERT_EQ(Eng.MdiWinInfo.NoOfChartWin, 1);
    from = dialogs.Boxes.size();
    CarryOn(3);
    for (const MessageBoxRequest& b : ToldSince(from)) ADD_FAILURE() << b.Text;
    EXPECT_EQ(Eng.MdiWinInfo.NoOfChartWin, 1);
    EXPECT_EQ(Eng.MainDbaseList.Count(), 6);
}

// The edges of the domains: the shape 10 and 0.1, the influence 0, the
// decimals 9, the chart file numbers used up to the last, no earlier
// evaluation looked up.
TEST_F(OpenedFilesCarryOn, AProjectAtTheEdgesOfItsDomainsRunsOn) {
    SavedRunningProject();
    for (const double shape : {10.0, 0.1}) {
        SCOPED_TRACE(shape);
        Damage([&](QNPStagingRec& s) {
            s.RVarInfoList[0].MFunction = shape;
            s.RVarInfoList[0].Influence = 0.0;
            s.CVarInfoList[1].Decimals = 9;
            s.MdiWinInfo.NextChartFileNo = QNPMaxCount;
            s.ReEvInfo.NoOfReEvFound = -1;
            s.ReEvInfo.ReEvTrialsBack = -1;
        });
        const size_t from = dialogs.Boxes.size();
        OpenFromMenu();
        ASSERT_EQ(Eng.RVarInfoList[0].MFunction, shape);
        CarryOn(2);
        for (const MessageBoxRequest& b : ToldSince(from)) ADD_FAILURE() << b.Text;
        EXPECT_EQ(Eng.MdiWinInfo.NextChartFileNo, QNPMaxCount);
        const TrialRec& newest = Eng.MainDbaseList[Eng.CurrTrialInfo.LastTrackNo];
        EXPECT_GE(newest.CurrMemb, 0.0);
        EXPECT_LE(newest.CurrMemb, 1.0);
    }
}

// A negative shape with a reevaluation pending made the next responses read
// as "Optimization objective is now reached": the file is refused, and the
// project open before stays with its windows.
TEST_F(OpenedFilesCarryOn, AFieldOutsideItsDomainIsRefusedAndTheOpenProjectStays) {
    SavedRunningProject();
    Damage([](QNPStagingRec& s) {
        s.RVarInfoList[0].MFunction = -1.0;
        s.ProjStatus.ReEvPending = -1;
        s.ProjStatus.ReEvIndex = 0;
    });
    const int windows = static_cast<int>(win.MdiArea()->subWindowList().size());
    const EngineState before = Eng;
    const size_t from = dialogs.Boxes.size();
    OpenFromMenu();
    const std::vector<MessageBoxRequest> told = ToldSince(from);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].Text, "The file " + Path() +
                                " is not a Quendrix project file, or it is damaged: response 0 has the "
                                "shape -1, neither 0 nor from 0.1 to 10. The file was not opened.");
    EXPECT_EQ(static_cast<int>(win.MdiArea()->subWindowList().size()), windows);
    EXPECT_EQ(Eng.RVarInfoList[0].MFunction, before.RVarInfoList[0].MFunction);
    EXPECT_EQ(Eng.ProjStatus.ReEvPending, 0);
    EXPECT_EQ(Eng.MainDbaseList.Count(), before.MainDbaseList.Count());
}

}  // namespace
