// Chart files with the project file: their names over several saves, the
// deletion of closed charts' files only after a written project file, Save As,
// and the charts coming back when the project is opened again.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ChartsEntry.h"
#include "ChildWindowFixture.h"
#include "GuiTestSupport.h"
#include "QxChart2D.h"
#include "mdiChart.h"
#include "modChartWin.h"
#include "modProjectFile.h"
#include "modProjectLife.h"

using namespace quendrix;
using namespace quendrix::test;

namespace {

class ChartProjectFiles : public ChildWindowFixture {
protected:
    void SetUp() override {
        ChildWindowFixture::SetUp();
        SmallProjectWithTrials();
        Chw = ChartWinStateRec();
        prev = SetProjectFileWindows(&fileWindows);
        Eng.ProjFileInfo.NoOfKillChartFiles = 0;
        Eng.ProjFileInfo.KillChartFileList.ReDim(0);
        UseFile("A.qdp");
    }
    void TearDown() override {
        SetProjectFileWindows(prev);
        ChildWindowFixture::TearDown();
        Shl.ChartWinList.ReDim(0);
    }
    void UseFile(const char* name) {
        Eng.ProjFileInfo.FilePath = dir.filePath(name).toStdString();
        ASSERT_TRUE(SplitQNPFileNamePath());
    }
    bool Exists(const char* name) { return QFile::exists(dir.filePath(name)); }
    void Close(int32_t slot) {
        ChartWinAt(slot)->close();
        QApplication::processEvents();
    }
    std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (int32_t i = 0; i < Eng.MdiWinInfo.NoOfChartWin; ++i) out.push_back(Eng.ChartInfoList[i].ChartFileName);
        return out;
    }
    QTemporaryDir dir;
    ShellFileWindows fileWindows;
    ProjectFileWindows* prev = nullptr;
};

TEST_F(ChartProjectFiles, NamesOverThreeSavesWithACloseBetween) {
    CreateChart(ChartLine, {0});
    CreateChart(ChartLine, {2});
    ASSERT_TRUE(SaveProjectFile());
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ach0.oc2", "Ach1.oc2"}));
    EXPECT_TRUE(Exists("Ach0.oc2") && Exists("Ach1.oc2"));
    Close(0);
    EXPECT_TRUE(Exists("Ach0.oc2"));  // kept until the next save
    CreateChart(ChartBar, {1});
    ASSERT_TRUE(SaveProjectFile());
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ach1.oc2", "Ach2.oc2"}));
    EXPECT_FALSE(Exists("Ach0.oc2"));
    ASSERT_TRUE(SaveProjectFile());
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ach1.oc2", "Ach2.oc2"}));
    EXPECT_EQ(Eng.MdiWinInfo.NextChartFileNo, 3);
    EXPECT_EQ(Eng.ProjFileInfo.NoOfKillChartFiles, 0);
}

TEST_F(ChartProjectFiles, AFailedProjectWriteKeepsEveryChartFile) {
    CreateChart(ChartLine, {0});
    ASSERT_TRUE(SaveProjectFile());
    Close(0);
    CreateChart(ChartLine, {2});
    // The project file cannot be written: a folder has its name.
    UseFile("B.qdp");
    ASSERT_TRUE(QDir(dir.path()).mkdir("B.qdp"));
    ScriptedDialogs dialogs;
    EXPECT_FALSE(SaveProjectFile());
    EXPECT_EQ(dialogs.Boxes.size(), 1u);
    EXPECT_TRUE(Exists("Ach0.oc2"));
    EXPECT_EQ(Eng.ProjFileInfo.NoOfKillChartFiles, 1);
    EXPECT_EQ(Names(), std::vector<std::string>{""});
    EXPECT_EQ(Eng.MdiWinInfo.NextChartFileNo, 1);
    EXPECT_FALSE(Exists("Bch1.oc2"));  // the chart written for the failed save is gone again
}

TEST_F(ChartProjectFiles, SaveAsInTheSameFolderLeavesTheOldFiles) {
    CreateChart(ChartLine, {0});
    CreateChart(ChartLine, {2});
    ASSERT_TRUE(SaveProjectFile());
    Close(0);
    ScriptedDialogs dialogs;
    dialogs.FileAnswers = {dir.filePath("B.qdp").toStdString()};
    FileSaveAs();
    EXPECT_TRUE(Exists("Ach0.oc2") && Exists("Ach1.oc2"));
    EXPECT_EQ(Names(), std::vector<std::string>{"Bch2.oc2"});
    EXPECT_TRUE(Exists("Bch2.oc2"));
    EXPECT_TRUE(ChartWinAt(0)->windowTitle().startsWith("B - Chart:2"));
    EXPECT_EQ(Eng.MdiWinInfo.ChartWinCaption[0], ChartWinAt(0)->windowTitle().toStdString());
}

TEST_F(ChartProjectFiles, ChartsComeBackWhenTheProjectIsOpened) {
    CreateChart(ChartLine, {Eng.NoOfCVar + Eng.NoOfRVar});
    CreateChart(ChartXY, {0, 2});
    QxChart2D& first = *ChartWinAt(0)->cha2DChart;
    first.SetGroupType(QxChartBar);
    first.SetHeaderText("New header");
    const QxChart2DModel m0 = ChartWinAt(0)->cha2DChart->Model();
    const QxChart2DModel m1 = ChartWinAt(1)->cha2DChart->Model();
    const QString t0 = ChartWinAt(0)->windowTitle(), t1 = ChartWinAt(1)->windowTitle();
    ASSERT_TRUE(SaveProjectFile());
    ASSERT_TRUE(OpenProjectFile());
    QApplication::processEvents();
    ASSERT_EQ(Eng.MdiWinInfo.NoOfChartWin, 2);
    EXPECT_EQ(ChartWinAt(0)->cha2DChart->Model(), m0);
    EXPECT_EQ(ChartWinAt(1)->cha2DChart->Model(), m1);
    EXPECT_EQ(ChartWinAt(0)->windowTitle(), t0);
    EXPECT_EQ(ChartWinAt(1)->windowTitle(), t1);
    EXPECT_TRUE(ChartWinAt(1)->isVisible());
    // The next chart takes the next caption number.
    CreateChart(ChartLine, {0});
    EXPECT_TRUE(ChartWinAt(2)->windowTitle().contains("Chart:3"));
}

}  // namespace
