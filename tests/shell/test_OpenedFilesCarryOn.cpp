// What File > Open accepts, every later command works with: a project file
// whose damaged charts are dropped at the open, one whose fields stand at
// the edges of their domains, and one saved while a reevaluation waits for
// its responses, go through Calculate New Trial, Enter Response (through its
// dialog), Save and Open in the main window without an error report; a
// field outside its domain, and fields that disagree with one another or
// with the phase of the run, are refused at the open and the project that
// was open stays.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "ChangedProjectFile.h"
#include "ChartsEntry.h"
#include "MenuRunSupport.h"
#include "ShellState.h"
#include "frmDiaReEvVertDisp.h"
#include "frmMain.h"
#include "modMenuControl.h"
#include "modProjectFile.h"
#include "modProjectLife.h"

using namespace quendrix;
using namespace quendrix::test;

namespace {

// Optimize > Enter Response on the pending reevaluation: the response `y` typed.
void ReEvRespondFromMenu(frmMain& win, const char* y) {
    const DialogEnd end = WithDialog<frmDiaReEvVertDisp>(
        [&](frmDiaReEvVertDisp& d) {
            d.msgReEvVertDispRVar->SetTextMatrix(2, 1, QString::fromLatin1(y));
            QTest::mouseClick(d.cmdReEvVertDispOK, Qt::LeftButton);
        },
        [&] { win.mnuOptimizeEnterResponse->trigger(); });
    ASSERT_EQ(end, DialogEnd::Closed);
}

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

    // Opening the damaged p.qdp gives one message, which ends with `says`,
    // and leaves the open project with its windows as it was.
    void ExpectRefused(const std::function<void(QNPStagingRec&)>& change, const std::string& says,
                       const std::string& what) {
        ASSERT_TRUE(QFile::copy(QString::fromStdString(Path()), dir.filePath("kept.qdp"))) << what;
        Damage(change);
        const int windows = static_cast<int>(win.MdiArea()->subWindowList().size());
        const EngineState before = Eng;
        const size_t from = dialogs.Boxes.size();
        OpenFromMenu();
        const std::vector<MessageBoxRequest> told = ToldSince(from);
        ASSERT_EQ(told.size(), 1u) << what;
        EXPECT_EQ(told[0].Text, "The file " + Path() + " is not a Quendrix project file, or it is damaged: " + says +
                                    ". The file was not opened.")
            << what;
        EXPECT_EQ(static_cast<int>(win.MdiArea()->subWindowList().size()), windows) << what;
        EXPECT_EQ(Eng.MCStatus, before.MCStatus) << what;
        EXPECT_EQ(Eng.ProjStatus, before.ProjStatus) << what;
        EXPECT_EQ(Eng.AlgoInfo, before.AlgoInfo) << what;
        EXPECT_EQ(Eng.CurrSimList, before.CurrSimList) << what;
        EXPECT_EQ(Eng.MainDbaseList.Count(), before.MainDbaseList.Count()) << what;
        ASSERT_TRUE(QFile::remove(QString::fromStdString(Path())));
        ASSERT_TRUE(QFile::rename(dir.filePath("kept.qdp"), QString::fromStdString(Path())));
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

// Charts dropped at the open close as the program closes windows: the
// active chart's activation passes to the window now active, and with no
// window left all are closed; File > Save then saves without a word (the
// menu a file stores shows a chart active and windows open).
TEST_F(OpenedFilesCarryOn, AProjectWhoseActiveOrEveryWindowWasDroppedSavesAndRunsOn) {
    for (const bool onlyCharts : {false, true}) {
        SCOPED_TRACE(onlyCharts ? "only charts stored" : "the active chart dropped");
        SavedRunningProject();
        ASSERT_TRUE(IsChartWindow(win.MdiArea()->activeSubWindow()));
        if (onlyCharts) {
            for (QMdiSubWindow* w : win.MdiArea()->subWindowList())
                if (!IsChartWindow(w)) w->close();
            QApplication::processEvents();
            ASSERT_TRUE(SaveProjectFile());
        }
        Damage([](QNPStagingRec& s) {
            for (ChartRec& c : s.ChartInfoList) c.ChartType = 7;
        });
        OpenFromMenu();
        ASSERT_EQ(Eng.ProjFileInfo.FilePath, Path());
        ASSERT_EQ(Eng.MdiWinInfo.NoOfChartWin, 0);
        const size_t from = dialogs.Boxes.size();
        win.mnuFileSave_Click();
        CarryOn(1);
        for (const MessageBoxRequest& b : ToldSince(from)) ADD_FAILURE() << b.Text;
        EXPECT_EQ(win.mnuWindowNewWindow->isEnabled(), !onlyCharts);
        if (!onlyCharts) {
            EXPECT_FALSE(win.mnuChartCustomize->isEnabled());
        }
        win.MdiArea()->closeAllSubWindows();
        QApplication::processEvents();
    }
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

// A run whose newest trial has its responses: menu states that leave it
// stuck (Calculate New Trial and Enter Response both off, or 2, a value no
// event writes, or Enter Response flipped off), coefficients that the
// Algorithm tab does not take, and a setting beyond the number limit are
// each refused with one message.
TEST_F(OpenedFilesCarryOn, AMenuCoefficientOrSettingARunCannotHaveIsRefused) {
    SavedRunningProject();
    NextFromMenu(win);
    RespondFromMenu(win, 55.0);
    win.mnuFileSave_Click();
    ASSERT_EQ(Eng.CurrTrialInfo.Evaluated, 1);
    using S = QNPStagingRec;
    auto menu = [](int32_t next, int32_t enter) {
        return [=](S& s) {
            s.MCStatus.MenuStateWanted[SlotCalculateNewTrial] = next;
            s.MCStatus.MenuStateWanted[SlotEnterResponse] = enter;
        };
    };
    const struct {
        const char* What;
        std::function<void(S&)> Change;
        const char* Says;
    } cases[] = {
        {"menu states 0 and 0", menu(0, 0),
         "the menu state of Optimize > Calculate New Trial is 0, but it is 1 once the newest trial has its responses"},
        {"menu states 2 and 2", menu(2, 2), "the wanted state of menu slot 24 is 2, neither 1 nor 0"},
        {"Enter Response 1 -> 0", menu(1, 0),
         "the menu state of Optimize > Enter Response is 0, but it is 1 once the newest trial has its responses"},
        {"RCoeff 0", [](S& s) { s.AlgoInfo.RCoeff = 0.0; }, "the reflection coefficient R is 0, outside 1 to 2"},
        {"ECoeff -2", [](S& s) { s.AlgoInfo.ECoeff = -2.0; },
         "the expansion coefficient E is -2, below 1.5 times R, 1.5 (R is 1)"},
        {"ECoeff -1.7E+308", [](S& s) { s.AlgoInfo.ECoeff = -1.7E+308; },
         "the expansion coefficient E is -1.7E+308, below 1.5 times R, 1.5 (R is 1)"},
        {"a vertex setting of 1.7E+308", [](S& s) { s.CurrSimList[0].CVarVal[0] = 1.7E+308; },
         "vertex 0 of the current simplex sets the control variable in slot 0 to 1.7E+308, outside -1E+100 to "
         "1E+100"},
    };
    for (const auto& c : cases) ExpectRefused(c.Change, c.Says, c.What);
    // The file itself runs on.
    OpenFromMenu();
    ASSERT_EQ(Eng.ProjFileInfo.FilePath, Path());
    const size_t from = dialogs.Boxes.size();
    CarryOn(2);
    for (const MessageBoxRequest& b : ToldSince(from)) ADD_FAILURE() << b.Text;
}

// A reevaluation of vertex 0 waiting for its responses: the file opens and
// runs on, the measured trial taking vertex 0's place and no other; with
// ReEvIndex turned to vertex 1, the measured copy of vertex 0 would replace
// vertex 1 and the simplex hold the point twice, so that file is refused.
TEST_F(OpenedFilesCarryOn, APendingReevaluationRunsOnAndOneOfAnotherVertexIsRefused) {
    SavedRunningProject();
    NextFromMenu(win);
    RespondFromMenu(win, 55.0);
    Eng.CurrSimList[0].TimesRet = 5;  // retained long enough for the reevaluation rule
    dialogs.Answers.push_back(AnswerYes);
    NextFromMenu(win);
    dialogs.Answers.clear();
    ASSERT_EQ(Eng.ProjStatus.ReEvPending, -1);
    ASSERT_EQ(Eng.ProjStatus.ReEvIndex, 0);
    const std::vector<double> point = Eng.CurrSimList[0].CVarVal;
    win.mnuFileSave_Click();
    ExpectRefused([](QNPStagingRec& s) { s.ProjStatus.ReEvIndex = 1; },
                  "the vertex to be reevaluated is 1, labelled \"" + Eng.CurrSimList[1].TrialNo.Trimmed() +
                      "\", but the reevaluation trial is labelled \"" + Eng.ReEvTrial.TrialNo.Trimmed() + "\"",
                  "ReEvIndex 0 -> 1");

    OpenFromMenu();
    ASSERT_EQ(Eng.ProjStatus.ReEvPending, -1);
    const size_t from = dialogs.Boxes.size();
    ReEvRespondFromMenu(win, "58");
    ASSERT_FALSE(HasFatalFailure());
    const int32_t measured = Eng.ReEvTrial.TrackNo;
    NextFromMenu(win);
    ASSERT_EQ(Eng.ProjStatus.ReEvPending, 0);
    std::vector<int32_t> rows;
    for (const TrialRec& v : Eng.CurrSimList) rows.push_back(v.TrackNo);
    EXPECT_NE(std::find(rows.begin(), rows.end(), measured), rows.end());
    for (const TrialRec& v : Eng.CurrSimList) {
        if (v.TrackNo == measured) {
            EXPECT_EQ(v.CVarVal, point);
        }
    }
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(std::adjacent_find(rows.begin(), rows.end()), rows.end());
    RespondFromMenu(win, 52.0);
    win.mnuFileSave_Click();
    OpenFromMenu();
    CarryOn(1);
    for (const MessageBoxRequest& b : ToldSince(from)) ADD_FAILURE() << b.Text;
}

// A mixture of three whose first simplex has its responses: with the first
// component's mixture mark turned to 0 the fill would make the others sum
// to 100 without it, and the vertices no longer sum to 100 over the marked
// variables: refused.
TEST_F(OpenedFilesCarryOn, AMixtureMarkTurnedOffIsRefused) {
    RunToEvaluatedFirstSimplex(win);
    Eng.ProjFileInfo.FilePath = Path();
    ASSERT_TRUE(SplitQNPFileNamePath());
    ASSERT_TRUE(SaveProjectFile());
    // The first vertex with some of the first component.
    int32_t i = 0;
    while (Eng.CurrSimList[i].CVarVal[0] == 0.0) ++i;
    const TrialRec& v = Eng.CurrSimList[i];
    ExpectRefused([](QNPStagingRec& s) { s.CVarInfoList[0].Mixture = 0; },
                  "the mixture variables of vertex " + std::to_string(i) + " of the current simplex sum to " +
                      NumToText(v.CVarVal[1] + v.CVarVal[2], '.') + ", not to 100",
                  "a mixture mark 1 -> 0");
    OpenFromMenu();
    const size_t from = dialogs.Boxes.size();
    CarryOn(2);
    for (const MessageBoxRequest& b : ToldSince(from)) ADD_FAILURE() << b.Text;
}

// Runs `command`, closing every modal window it opens (its own dialogs;
// message boxes are answered by the scripted dialogs).
void ClosingEveryDialog(const std::function<void()>& command) {
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
    closer.start(5);
    command();
    closer.stop();
}

// Files that the program wrote in every phase of a run of Tutorial A's
// shape (a mixture of three, one response), each with one menu slot's state
// flipped: the open refuses the flip with one message that names the slot's
// item and the flipped state, or the project opens, the command of a slot
// turned on runs without an unanticipated error, and File > Save, still on,
// saves without a word.
TEST_F(OpenedFilesCarryOn, AnyMenuSlotFlippedIsRefusedOrItsCommandRunsAndSaves) {
    std::vector<std::pair<std::string, QByteArray>> files;  // phase, bytes
    auto keep = [&](const char* phase) {
        const QString folder = dir.filePath(QString::fromLatin1(phase).replace(u' ', u'-'));
        ASSERT_TRUE(QDir().mkpath(folder));
        Eng.ProjFileInfo.FilePath = (folder + "/p.qdp").toStdString();
        ASSERT_TRUE(SplitQNPFileNamePath());
        const size_t from = dialogs.Boxes.size();
        ASSERT_TRUE(SaveProjectFile()) << phase << ": "
                                       << (dialogs.Boxes.size() > from ? dialogs.Boxes.back().Text : "");
        files.emplace_back(Eng.ProjFileInfo.FilePath, FileBytes(folder + "/p.qdp"));
    };
    HiddenVertexDefinition();
    Eng.AlgoInfo.ReEvOn = 1;
    Eng.MCStatus = MCStatusRec();
    SetMCStatus(MCProjectDefined, 0);
    keep("defined");
    win.mnuOptimizeInitializeOptimization->trigger();
    keep("first simplex proposed");
    MeasureFirstSimplex(win, {50, 10, 60});
    keep("first simplex measured");
    NextFromMenu(win);
    keep("trial proposed");
    RespondFromMenu(win, 55.0);
    keep("trial measured");
    Eng.AlgoInfo.ReEvSetting = ReEvNoVarPlus1;
    Eng.CurrSimList[0].TimesRet = Eng.NoOfCVar + 1;  // retained long enough for a reevaluation
    dialogs.Answers.push_back(AnswerYes);
    NextFromMenu(win);
    dialogs.Answers.clear();
    ASSERT_EQ(Eng.ProjStatus.ReEvPending, -1);
    keep("reevaluation proposed");
    ReEvRespondFromMenu(win, "58");
    ASSERT_FALSE(HasFatalFailure());
    keep("reevaluation measured");
    ASSERT_FALSE(HasFatalFailure());

    int refused = 0, accepted = 0, ran = 0;
    for (const auto& [path, bytes] : files) {
        for (int32_t slot = 0; slot < NoOfMenuSlots; ++slot) {
            QFile file(QString::fromStdString(path));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(file.write(bytes), bytes.size());
            file.close();
            int32_t flipped = 0;
            ChangeProjectFile(QString::fromStdString(path), [&](QNPStagingRec& s) {
                flipped = 1 - s.MCStatus.MenuStateWanted[slot];
                s.MCStatus.MenuStateWanted[slot] = flipped;
            });
            const std::string what = path + ", " + MenuSlotItem(slot) + " " + std::to_string(flipped);
            Eng.ProjFileInfo.FilePath.clear();
            const size_t from = dialogs.Boxes.size();
            dialogs.Answers.push_back(AnswerNo);
            dialogs.FileAnswers.push_back(path);
            win.mnuFileOpen_Click();
            QApplication::processEvents();
            dialogs.Answers.clear();
            if (Eng.ProjFileInfo.FilePath != path) {
                ++refused;
                const std::vector<MessageBoxRequest> told = ToldSince(from);
                ASSERT_EQ(told.size(), 1u) << what;
                EXPECT_NE(told[0].Text.find("damaged: the menu state of " + MenuSlotItem(slot) + " is " +
                                            std::to_string(flipped) + ", but it is "),
                          std::string::npos)
                    << what << ": " << told[0].Text;
                continue;
            }
            ++accepted;
            // A hidden item (Save as HTML, Zoom) offers nothing to run.
            QAction* item = MenuSlot(slot).MenuItem ? win.MenuItem(MenuSlot(slot).MenuItem) : nullptr;
            if (flipped == 1 && item && item->isEnabled()) {
                ClosingEveryDialog([&] { item->trigger(); });
                QApplication::processEvents();
                ++ran;
            }
            EXPECT_TRUE(win.mnuFileSave->isEnabled()) << what;
            win.mnuFileSave_Click();
            for (const MessageBoxRequest& b : ToldSince(from))
                EXPECT_TRUE(b.Text.rfind("An unanticipated error", 0) != 0 &&
                            b.Text.find("could not be saved") == std::string::npos)
                    << what << ": " << b.Text;
        }
    }
    EXPECT_EQ(refused + accepted, static_cast<int>(files.size()) * NoOfMenuSlots);
    EXPECT_GT(accepted, 0);
    EXPECT_GT(ran, 0);
}

}  // namespace

namespace {

// A counter that a command raises, at its top (the caption numbers of each
// kind of window, the chart files' numbers, the number of the last trial): the file opens, the
// command refuses with one message that says why and changes nothing, and
// Save saves.  One below the top the command goes, and Save saves too.
TEST_F(OpenedFilesCarryOn, ACommandThatWouldRaiseACounterPastItsTopRefusesAndSaveStillSaves) {
    SavedRunningProject();
    ASSERT_TRUE(QFile::copy(QString::fromStdString(Path()), dir.filePath("running.qdp")));
    using S = QNPStagingRec;
    auto newWindowLike = [this](auto& list) {
        return [this, &list] {
            win.MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(list[0].data()));
            QApplication::processEvents();
            win.mnuWindowNewWindow_Click();
            QApplication::processEvents();
        };
    };
    const struct {
        const char* What;
        std::function<void(S&, int32_t)> Put;
        int32_t Top;
        std::function<void()> Command;
        std::function<int32_t()> Count;
        std::string Says;
    } cases[] = {
        {"the caption number of the last database window", [](S& s, int32_t v) { s.MdiWinInfo.DbaseWinCaptionNo = v; },
         QNPMaxCount, newWindowLike(Shl.DbaseWinList), [] { return Eng.MdiWinInfo.NoOfDbaseWin; },
         "The database windows of the project have been numbered up to 10000000, the most a project can number: no "
         "further database window can be opened."},
        {"the caption number of the last current-trial window",
         [](S& s, int32_t v) { s.MdiWinInfo.CurrTrialWinCaptionNo = v; }, QNPMaxCount,
         newWindowLike(Shl.CurrTrialWinList), [] { return Eng.MdiWinInfo.NoOfCurrTrialWin; },
         "The current-trial windows of the project have been numbered up to 10000000, the most a project can number: "
         "no further current-trial window can be opened."},
        {"the caption number of the last chart window", [](S& s, int32_t v) { s.MdiWinInfo.ChartWinCaptionNo = v; },
         QNPMaxCount, newWindowLike(Shl.ChartWinList), [] { return Eng.MdiWinInfo.NoOfChartWin; },
         "The chart windows of the project have been numbered up to 10000000, the most a project can number: no "
         "further chart window can be opened."},
        {"the next chart file number", [](S& s, int32_t v) { s.MdiWinInfo.NextChartFileNo = v; }, QNPMaxCount,
         newWindowLike(Shl.ChartWinList), [] { return Eng.MdiWinInfo.NoOfChartWin; },
         "The chart files of the project have been numbered up to 10000000, the most a project can number: no "
         "further chart window can be opened."},
        {"the number of the last trial", [](S& s, int32_t v) { RenumberLastTrial(s, std::to_string(v)); }, 2147483646,
         [this] { NextFromMenu(win); }, [] { return Eng.MainDbaseList.Count(); },
         "The last trial is numbered 2147483646, the largest number a trial can take: no further trial can be "
         "numbered."},
    };
    for (const auto& c : cases) {
        for (const int32_t v : {c.Top - 1, c.Top}) {
            const std::string what = std::string(c.What) + " " + std::to_string(v);
            SCOPED_TRACE(what);
            ASSERT_TRUE(QFile::remove(QString::fromStdString(Path())));
            ASSERT_TRUE(QFile::copy(dir.filePath("running.qdp"), QString::fromStdString(Path())));
            Damage([&](S& s) { c.Put(s, v); });
            const size_t from = dialogs.Boxes.size();
            OpenFromMenu();
            ASSERT_EQ(Eng.ProjFileInfo.FilePath, Path());
            ASSERT_TRUE(ToldSince(from).empty()) << ToldSince(from)[0].Text;
            const int32_t count = c.Count();
            const EngineState before = Eng;
            c.Command();
            const std::vector<MessageBoxRequest> told = ToldSince(from);
            if (v == c.Top) {
                ASSERT_EQ(told.size(), 1u);
                EXPECT_EQ(told[0].Text, c.Says);
                EXPECT_EQ(c.Count(), count);
                EXPECT_EQ(Eng.MdiWinInfo, before.MdiWinInfo);
                EXPECT_EQ(Eng.CurrTrialInfo, before.CurrTrialInfo);
                EXPECT_EQ(Eng.ProjStatus, before.ProjStatus);
            } else {
                for (const MessageBoxRequest& b : told) ADD_FAILURE() << b.Text;
                EXPECT_EQ(c.Count(), count + 1);
            }
            // Whatever the command did, the project saves and opens again.
            const size_t saved = dialogs.Boxes.size();
            win.mnuFileSave_Click();
            OpenFromMenu();
            ASSERT_EQ(Eng.ProjFileInfo.FilePath, Path());
            for (const MessageBoxRequest& b : ToldSince(saved)) ADD_FAILURE() << b.Text;
        }
    }
}

// The charts made since the last save take their files' numbers together
// when it saves: with one number left, the first new chart window takes it
// and the second is refused when it is made, as at the top, so that Save
// still saves.
TEST_F(OpenedFilesCarryOn, ANewChartWhoseFileNumberWouldPassTheTopIsRefusedWhenItIsMade) {
    SavedRunningProject();
    Damage([](QNPStagingRec& s) { s.MdiWinInfo.NextChartFileNo = QNPMaxCount - 1; });
    const size_t from = dialogs.Boxes.size();
    OpenFromMenu();
    ASSERT_EQ(Eng.ProjFileInfo.FilePath, Path());
    ASSERT_TRUE(ToldSince(from).empty()) << ToldSince(from)[0].Text;
    auto newChartWindow = [this] {
        win.MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(Shl.ChartWinList[0].data()));
        QApplication::processEvents();
        win.mnuWindowNewWindow_Click();
        QApplication::processEvents();
    };
    newChartWindow();
    ASSERT_TRUE(ToldSince(from).empty()) << ToldSince(from)[0].Text;
    ASSERT_EQ(Eng.MdiWinInfo.NoOfChartWin, 4);
    const MdiWinInfoRec before = Eng.MdiWinInfo;
    newChartWindow();
    const std::vector<MessageBoxRequest> told = ToldSince(from);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].Text,
              "The chart files of the project have been numbered up to 10000000, the most a project can number: no "
              "further chart window can be opened.");
    EXPECT_EQ(Eng.MdiWinInfo, before);
    EXPECT_EQ(static_cast<int>(win.MdiArea()->subWindowList().size()), 6);
    win.mnuFileSave_Click();
    OpenFromMenu();
    ASSERT_EQ(Eng.ProjFileInfo.FilePath, Path());
    EXPECT_EQ(ToldSince(from).size(), 1u);
    EXPECT_EQ(Eng.MdiWinInfo.NoOfChartWin, 4);
    EXPECT_EQ(Eng.MdiWinInfo.NextChartFileNo, QNPMaxCount);
}

}  // namespace
