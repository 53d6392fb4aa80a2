// Chart files with the project file: their names over several saves, the
// deletion of closed charts' files only after a written project file, Save As,
// the charts coming back when the project is opened again, a full disk that
// leaves the project and its charts all old or all new, chart files that
// cannot be restored (missing, a named pipe) named in one message, a file
// that another copy of the program saved, and the chart that Window > New
// Window makes of a chart from a file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <map>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "ChangedProjectFile.h"
#include "ChartsEntry.h"
#include "ChildWindowFixture.h"
#include "GuiTestSupport.h"
#include "QNPRules.h"
#include "QxChart2D.h"
#include "QxChart2DFile.h"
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
        PFile.LastSeen = {};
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
    // File > Save As `path`, then File > Open of it (answering No to the save
    // question); false with the first unexpected message.
    ::testing::AssertionResult SaveAsAndOpenAgain(const std::string& path) {
        ScriptedDialogs dialogs;
        dialogs.FileAnswers = {path};
        win->mnuFileSaveAs_Click();
        if (!dialogs.Boxes.empty()) return ::testing::AssertionFailure() << "Save As: " << dialogs.Boxes[0].Text;
        if (Eng.ProjFileInfo.FilePath != path) return ::testing::AssertionFailure() << "not saved as " << path;
        savedNames = Names();
        dialogs.Answers = {AnswerNo};
        dialogs.FileAnswers = {path};
        win->mnuFileOpen_Click();
        QApplication::processEvents();
        if (dialogs.Boxes.size() != 1) return ::testing::AssertionFailure() << "Open: " << dialogs.Boxes.back().Text;
        return ::testing::AssertionSuccess();
    }
    std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (int32_t i = 0; i < Eng.MdiWinInfo.NoOfChartWin; ++i) out.push_back(Eng.ChartInfoList[i].ChartFileName);
        return out;
    }
    QTemporaryDir dir;
    std::vector<std::string> savedNames;  // the chart file names of the last Save As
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

// Save As under a name that the folder holds but a chart file name may not
// (a colon, a backslash), with a character that the project file cannot
// store (one of 16 bits, one beyond), and as long as a save writes it in
// characters of one, two and three bytes: every chart file gets a plain name
// that the project file stores as it is, and the project opens again with
// its charts.
TEST_F(ChartProjectFiles, SaveAsUnderNamesAFolderHoldsOpensWithTheCharts) {
    CreateChart(ChartLine, {Eng.NoOfCVar + Eng.NoOfRVar});
    CreateChart(ChartXY, {0, 2});
    const QxChart2DModel m0 = ChartWinAt(0)->cha2DChart->Model();
    const QxChart2DModel m1 = ChartWinAt(1)->cha2DChart->Model();
    auto times = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += s;
        return out;
    };
    // Project file names and the first chart's file name; each save draws
    // two numbers, and a name keeps to 231 bytes.
    const std::pair<std::string, std::string> cases[] = {
        {"Batch 12:30.qdp", "Batch 12_30ch0.oc2"},
        {"a\\b.qdp", "a_bch2.oc2"},
        {"\u03a9mega \u00e9t\u00e9.qdp", "_mega \u00e9t\u00e9ch4.oc2"},
        {std::string(227, 'L') + ".qdp", std::string(224, 'L') + "ch6.oc2"},
        {times("\u00e9", 113) + ".qdp", times("\u00e9", 112) + "ch8.oc2"},
        {times("\u20ac", 75) + ".qdp", times("\u20ac", 74) + "ch10.oc2"},
        {"\U0001F600 x.qdp", "_ xch12.oc2"},
    };
    for (const auto& [file, chart] : cases) {
        const std::string path = dir.filePath(QString::fromStdString(file)).toStdString();
        ASSERT_TRUE(SaveAsAndOpenAgain(path)) << file;
        ASSERT_EQ(savedNames.size(), 2u) << file;
        EXPECT_EQ(savedNames[0], chart);
        EXPECT_TRUE(IsPlainChartFileName(savedNames[1]) && savedNames[1].size() <= 231) << savedNames[1];
        ASSERT_EQ(Eng.MdiWinInfo.NoOfChartWin, 2) << file;
        EXPECT_EQ(Names(), savedNames);
        EXPECT_EQ(ChartWinAt(0)->cha2DChart->Model(), m0) << file;
        EXPECT_EQ(ChartWinAt(1)->cha2DChart->Model(), m1) << file;
    }
    EXPECT_TRUE(host.Errors.empty()) << host.Errors.front();
}

// A project file renamed outside the program keeps the names of its chart
// files: it opens with them, a save keeps them, and a new chart takes a name
// of the project's new name.
TEST_F(ChartProjectFiles, ChartFilesOfAnEarlierNameOpenAndKeepTheirNames) {
    CreateChart(ChartLine, {0});
    ASSERT_TRUE(SaveProjectFile());
    const std::string renamed = dir.filePath("Batch 12:30.qdp").toStdString();
    ASSERT_TRUE(QFile::rename(dir.filePath("A.qdp"), QString::fromStdString(renamed)));
    ScriptedDialogs dialogs;
    dialogs.Answers = {AnswerNo};
    dialogs.FileAnswers = {renamed};
    win->mnuFileOpen_Click();
    QApplication::processEvents();
    ASSERT_EQ(dialogs.Boxes.size(), 1u) << dialogs.Boxes.back().Text;
    EXPECT_EQ(Names(), std::vector<std::string>{"Ach0.oc2"});
    CreateChart(ChartLine, {2});
    win->mnuFileSave_Click();
    EXPECT_EQ(dialogs.Boxes.size(), 1u) << dialogs.Boxes.back().Text;
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ach0.oc2", "Batch 12_30ch1.oc2"}));
    EXPECT_TRUE(Exists("Ach0.oc2") && Exists("Batch 12_30ch1.oc2"));
    ASSERT_TRUE(SaveAsAndOpenAgain(renamed));
    EXPECT_EQ(Eng.MdiWinInfo.NoOfChartWin, 2);
}

// A chart file name that a folder holds but a save cannot write (more than
// 231 bytes, from a file another program wrote): the project opens with the
// chart, and a save gives the chart a name it can write.
TEST_F(ChartProjectFiles, AChartFileNameLongerThanASaveWritesGetsANewName) {
    CreateChart(ChartLine, {0});
    ASSERT_TRUE(SaveProjectFile());
    const std::string name = std::string(240, 'L') + ".oc2";
    ASSERT_TRUE(QFile::rename(dir.filePath("Ach0.oc2"), dir.filePath(QString::fromStdString(name))));
    ChangeProjectFile(dir.filePath("A.qdp"), [&](QNPStagingRec& s) { s.ChartInfoList[0].ChartFileName = name; });
    const QxChart2DModel m0 = [&] {
        ScriptedDialogs dialogs;
        EXPECT_TRUE(OpenProjectFile());
        QApplication::processEvents();
        EXPECT_TRUE(dialogs.Boxes.empty()) << dialogs.Boxes.front().Text;
        return ChartWinAt(0)->cha2DChart->Model();
    }();
    ASSERT_EQ(Names(), std::vector<std::string>{name});
    ScriptedDialogs dialogs;
    win->mnuFileSave_Click();
    ASSERT_TRUE(dialogs.Boxes.empty()) << dialogs.Boxes.front().Text;
    EXPECT_EQ(Names(), std::vector<std::string>{"Ach1.oc2"});
    EXPECT_TRUE(Exists("Ach1.oc2"));
    ASSERT_TRUE(SaveAsAndOpenAgain(dir.filePath("B.qdp").toStdString()));
    ASSERT_EQ(Eng.MdiWinInfo.NoOfChartWin, 1);
    EXPECT_EQ(ChartWinAt(0)->cha2DChart->Model(), m0);
}

// A project whose title, names and units are as long as the boxes take them
// (32,767 characters), with a line and an XY chart: the captions, headers
// and titles that the program builds from them show their starts, and the
// project saves and opens again with its charts.
TEST_F(ChartProjectFiles, NamesAsLongAsTheBoxesTakeSaveAndOpenWithTheCharts) {
    auto longText = [](char c) { return std::string(QNPMaxLineTextChars, c); };
    Eng.BasicInfo.ProjTitle = longText('T');
    for (CVarRec& c : Eng.CVarInfoList) c = {longText('c'), longText('u'), 1.0, 1.0, 1, 0, 0};
    for (RVarRec& r : Eng.RVarInfoList) {
        r.Name = longText('r');
        r.Unit = longText('%');
    }
    Eng.MdiWinInfo.ProjCaption.clear();
    SetNewProjCap();  // as the project dialog's OK does
    CreateChart(ChartLine, {2});
    CreateChart(ChartXY, {0, 3});
    const std::string title = std::string(252, 'T') + "...", name = std::string(252, 'r') + "...",
                      unit = std::string(252, '%') + "...", cname = std::string(252, 'c') + "...";
    QxChart2D& line = *ChartWinAt(0)->cha2DChart;
    EXPECT_EQ(line.HeaderText().toStdString(), name + " vs. Trial Number");
    EXPECT_EQ(line.AxisTitle(QxAxisY).toStdString(), name + ", " + unit);
    EXPECT_EQ(ChartWinAt(0)->windowTitle().toStdString(), title + " - Chart:1 - " + name + " vs. Trial Number");
    EXPECT_EQ(ChartWinAt(1)->windowTitle().toStdString(), title + " - Chart:2 - " + name + " vs. " + cname);
    const QxChart2DModel m0 = line.Model(), m1 = ChartWinAt(1)->cha2DChart->Model();

    ASSERT_TRUE(SaveAsAndOpenAgain(dir.filePath("long.qdp").toStdString()));
    ASSERT_EQ(Eng.MdiWinInfo.NoOfChartWin, 2);
    EXPECT_EQ(ChartWinAt(0)->cha2DChart->Model(), m0);
    EXPECT_EQ(ChartWinAt(1)->cha2DChart->Model(), m1);
    EXPECT_EQ(ChartWinAt(1)->windowTitle().toStdString(), "long - Chart:2 - " + name + " vs. " + cname);
    EXPECT_EQ(Eng.RVarInfoList[1].Name, longText('r'));
    EXPECT_TRUE(host.Errors.empty()) << host.Errors.front();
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

// Every file of `folder` but `skip`, with its bytes (nothing else is read:
// a named pipe would wait for ever).
std::map<QString, QByteArray> Contents(const QString& folder, const QString& skip = QString()) {
    std::map<QString, QByteArray> out;
    const QDir d(folder);
    for (const QString& name : d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (name == skip) continue;
        QFile f(d.filePath(name));
        out[name] = QFileInfo(f).isFile() && f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("not a file");
    }
    return out;
}

// A small file system of its own, filled to the last byte and then given
// back room step by step.  Mounting needs root; elsewhere the test is skipped
// (the seam tests of the project file cover the failing writes).
class SmallDisk {
public:
    explicit SmallDisk(const QString& at) : at_(at) {
        QDir().mkpath(at);
        mounted_ = ::mount("tmpfs", QFile::encodeName(at).constData(), "tmpfs", 0, "size=512k") == 0;
        why_ = mounted_ ? "" : std::strerror(errno);
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(QFile::encodeName(at_).constData(), MNT_DETACH);
    }
    bool Mounted() const { return mounted_; }
    const std::string& Why() const { return why_; }
    static constexpr const char* Filler = "filler";
    // Fills the disk with one file until the system refuses a byte more.
    bool Fill() {
        filler_.setFileName(at_ + "/" + Filler);
        if (!filler_.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
        const QByteArray block(4096, 'x');
        while (filler_.write(block) > 0) {
        }
        while (filler_.write("x", 1) > 0) {
        }
        full_ = filler_.size();
        return full_ > 0;
    }
    // Leaves about `bytes` free.
    bool Free(qint64 bytes) { return filler_.resize(std::max<qint64>(full_ - bytes, 0)); }

private:
    QString at_;
    bool mounted_ = false;
    std::string why_;
    QFile filler_;
    qint64 full_ = 0;
};

// The disk fills while a project with three charts is saved: with any room
// from none up to what the save needs, the save either fails with one
// message and leaves the project file and every chart file byte for byte
// as they were, without a temporary file, or it writes all of them whole.
TEST_F(ChartProjectFiles, AFullDiskLeavesTheProjectAndItsChartsAllOldOrAllNew) {
    SmallDisk disk(dir.filePath("small"));
    if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a small file system here (" << disk.Why() << ")";
    const QString folder = dir.filePath("small");
    UseFile("small/A.qdp");
    CreateChart(ChartLine, {0});
    CreateChart(ChartXY, {0, 2});
    ASSERT_TRUE(SaveProjectFile());
    // Changes to both saved charts and the project, and a chart without a file yet.
    ChartWinAt(0)->cha2DChart->SetHeaderText(QString(3000, QLatin1Char('h')));
    ChartWinAt(1)->cha2DChart->SetHeaderText("Changed too");
    CreateChart(ChartBar, {1});
    Eng.BasicInfo.ProjNotes = std::string(6000, 'n');
    ASSERT_TRUE(disk.Fill());

    int failed = 0;
    bool saved = false;
    for (qint64 room = 0; room <= 96 * 1024 && !saved; room += 1024) {
        ASSERT_TRUE(disk.Free(room));
        const auto before = Contents(folder, SmallDisk::Filler);
        ScriptedDialogs dialogs;
        saved = SaveProjectFile();
        if (!saved) {
            ++failed;
            ASSERT_EQ(dialogs.Boxes.size(), 1u) << room;
            EXPECT_NE(dialogs.Boxes[0].Text.find("could not be saved"), std::string::npos);
            EXPECT_NE(dialogs.Boxes[0].Text.find("No space left on device"), std::string::npos) << dialogs.Boxes[0].Text;
            EXPECT_NE(dialogs.Boxes[0].Text.find("left as they were"), std::string::npos) << dialogs.Boxes[0].Text;
            EXPECT_TRUE(Contents(folder, SmallDisk::Filler) == before) << room;
            EXPECT_EQ(Names(), (std::vector<std::string>{"Ach0.oc2", "Ach1.oc2", ""}));
            continue;
        }
        EXPECT_TRUE(dialogs.Boxes.empty()) << room;
    }
    ASSERT_TRUE(saved);
    EXPECT_GT(failed, 0);
    // All new: every chart file holds its window's chart, the project file the project.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ach0.oc2", "Ach1.oc2", "Ach2.oc2"}));
    for (int32_t w = 0; w < 3; ++w) {
        QxChart2DModel m;
        ASSERT_TRUE(LoadChart2DFile(folder + "/" + QString::fromStdString(Names()[w]), m)) << w;
        EXPECT_EQ(m, ChartWinAt(w)->cha2DChart->Model()) << w;
    }
    QFile project(folder + "/A.qdp");
    ASSERT_TRUE(project.open(QIODevice::ReadOnly));
    EXPECT_TRUE(project.readAll().toStdString() == EncodeProjectFile(Eng, PFile.Staging));
    // The filler, the project and three charts (and the folder's empty lock file, which stays): no temporary file.
    auto left = Contents(folder);
    left.erase(QStringLiteral(".quendrix.lock"));
    EXPECT_EQ(left.size(), 5u);
}

// Unblocks a reader that waits on a named pipe for a writer (the fault this
// guards against), so that a regression fails the test instead of hanging it.
class PipeWatchdog {
public:
    explicit PipeWatchdog(const std::string& fifo)
        : thread_([this, fifo] {
              const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
              while (!stop_) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
                  if (std::chrono::steady_clock::now() < deadline) continue;
                  const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
                  if (fd >= 0) {
                      fired_ = true;
                      ::close(fd);
                  }
              }
          }) {}
    ~PipeWatchdog() {
        stop_ = true;
        thread_.join();
    }
    bool Fired() const { return fired_; }

private:
    std::atomic<bool> stop_{false}, fired_{false};
    std::thread thread_;
};

// Opening a project whose chart files are gone or are not files: the other
// charts open, and one message names the windows left closed and why.
TEST_F(ChartProjectFiles, ChartFilesThatCannotBeReadAreNamedInOneMessage) {
    CreateChart(ChartLine, {0});
    CreateChart(ChartLine, {2});
    CreateChart(ChartBar, {1});
    ChartWinAt(1)->cha2DChart->SetHeaderText("Stays");
    const QString c0 = ChartWinAt(0)->windowTitle(), c1 = ChartWinAt(1)->windowTitle(),
                  c2 = ChartWinAt(2)->windowTitle();
    ASSERT_TRUE(SaveProjectFile());
    ASSERT_TRUE(QFile::remove(dir.filePath("Ach0.oc2")));
    ASSERT_TRUE(QFile::remove(dir.filePath("Ach2.oc2")));
    const std::string fifo = dir.filePath("Ach2.oc2").toStdString();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    ScriptedDialogs dialogs;
    {
        PipeWatchdog watchdog(fifo);
        ASSERT_TRUE(OpenProjectFile());
        EXPECT_FALSE(watchdog.Fired()) << "opening waited on the named pipe";
    }
    QApplication::processEvents();
    ASSERT_EQ(dialogs.Boxes.size(), 1u);
    EXPECT_EQ(dialogs.Boxes[0].Text,
              "These chart windows of the project could not be restored and were left closed:\r\n" +
                  c0.toStdString() + ": its chart file Ach0.oc2 does not exist.\r\n" + c2.toStdString() +
                  ": its chart file Ach2.oc2 could not be opened: it is a named pipe, not a chart file.\r\n"
                  "The rest of the project was opened. When the project is saved, these charts are no longer part "
                  "of it.");
    ASSERT_EQ(Eng.MdiWinInfo.NoOfChartWin, 1);
    EXPECT_EQ(ChartWinAt(0)->windowTitle(), c1);
    EXPECT_EQ(ChartWinAt(0)->cha2DChart->HeaderText(), "Stays");
    // Once per open: a save and the same windows ask nothing more.
    ASSERT_TRUE(SaveProjectFile());
    EXPECT_EQ(dialogs.Boxes.size(), 1u);
    EXPECT_EQ(Names(), std::vector<std::string>{"Ach1.oc2"});
}

// A project file whose chart file names lie outside the project's folder
// (a folder part, an absolute path): those windows stay closed, and the
// message says that their names lie outside the folder, not that a save failed.
TEST_F(ChartProjectFiles, ChartFileNamesOutsideTheFolderAreNamedAsSuch) {
    CreateChart(ChartLine, {0});
    CreateChart(ChartLine, {2});
    CreateChart(ChartBar, {1});
    const QString c0 = ChartWinAt(0)->windowTitle(), c2 = ChartWinAt(2)->windowTitle();
    ASSERT_TRUE(SaveProjectFile());
    // The names, written by another program, as they stand in the file (same lengths).
    QFile file(dir.filePath("A.qdp"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    for (const auto& [from, to] :
         {std::pair<QByteArray, QByteArray>{"Ach0.oc2", "../0.oc2"}, {"Ach2.oc2", "/tmp/2.o"}}) {
        ASSERT_EQ(bytes.count(from), 1);
        bytes.replace(from, to);
    }
    file.seek(0);
    ASSERT_EQ(file.write(bytes), bytes.size());
    file.close();

    ScriptedDialogs dialogs;
    ASSERT_TRUE(OpenProjectFile());
    QApplication::processEvents();
    ASSERT_EQ(dialogs.Boxes.size(), 1u);
    EXPECT_EQ(dialogs.Boxes[0].Text,
              "These chart windows of the project could not be restored and were left closed:\r\n" + c0.toStdString() +
                  ": its chart file name \"../0.oc2\" does not name a file in the project's folder.\r\n" +
                  c2.toStdString() +
                  ": its chart file name \"/tmp/2.o\" does not name a file in the project's folder.\r\n"
                  "The rest of the project was opened. When the project is saved, these charts are no longer part "
                  "of it.");
    EXPECT_EQ(Eng.MdiWinInfo.NoOfChartWin, 1);
}

// Another copy of the program saved the project since this one opened it:
// Close asks the save question, Yes saves, and the save asks before it
// overwrites the other copy's file; No keeps that file and the project open.
TEST_F(ChartProjectFiles, ASaveOverAnotherCopysFileAsksAndNoKeepsEverything) {
    CreateChart(ChartLine, {0});
    ASSERT_TRUE(SaveProjectFile());
    ASSERT_TRUE(OpenProjectFile());
    QApplication::processEvents();
    {
        QFile other(dir.filePath("other"));
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write("the other copy's project");
    }
    ASSERT_EQ(::rename(dir.filePath("other").toLocal8Bit().constData(), dir.filePath("A.qdp").toLocal8Bit().constData()),
              0);
    const auto before = Contents(dir.path());
    ScriptedDialogs dialogs;
    dialogs.Answers = {AnswerYes, AnswerNo};
    FileClose();
    ASSERT_EQ(dialogs.Boxes.size(), 2u);
    EXPECT_EQ(dialogs.Boxes[1].Buttons, MsgButtons::YesNo);
    EXPECT_NE(dialogs.Boxes[1].Text.find("has been changed on disk"), std::string::npos);
    EXPECT_TRUE(Contents(dir.path()) == before);
    EXPECT_EQ(Shl.mintProceedClose, 0);  // the close stopped: the project is still open
    EXPECT_EQ(Eng.ProjStatus.ProjDefined, 1);
    EXPECT_EQ(Eng.MdiWinInfo.NoOfChartWin, 1);
    EXPECT_EQ(Eng.ProjFileInfo.FilePath, dir.filePath("A.qdp").toStdString());
}

// Charts whose definitions read a column the project does not have (a
// response past the last, a removed control variable's slot): their windows
// stay closed and one message names each of them; the others open, and the
// next response reaches them without an error report; the project saves and
// opens again.
TEST_F(ChartProjectFiles, ChartsThatReadColumnsTheProjectLacksAreDroppedAndNamed) {
    CreateChart(ChartLine, {2});   // Yield (response 0)
    CreateChart(ChartXY, {0, 3});  // Purity (response 1) against Temperature (slot 0)
    CreateChart(ChartBar, {1});    // pH (slot 2)
    CreateChart(ChartLine, {3});   // Purity
    const QString c0 = ChartWinAt(0)->windowTitle(), c1 = ChartWinAt(1)->windowTitle(),
                  c2 = ChartWinAt(2)->windowTitle(), c3 = ChartWinAt(3)->windowTitle();
    ASSERT_TRUE(SaveProjectFile());
    ChangeProjectFile(dir.filePath("A.qdp"), [](QNPStagingRec& s) {
        ASSERT_EQ(s.ChartInfoList[0].YKind, ChartColRVar);
        s.ChartInfoList[0].YIndex = 2;  // a third response
        ASSERT_EQ(s.ChartInfoList[1].XKind, ChartColCVar);
        s.ChartInfoList[1].XIndex = 1;  // the removed slot
        s.ChartInfoList[3].YIndex = -2147483647 - 1;
    });

    ScriptedDialogs dialogs;
    ASSERT_TRUE(OpenProjectFile());
    QApplication::processEvents();
    ASSERT_EQ(dialogs.Boxes.size(), 1u);
    const std::string damaged = ": its chart definition in the project file is damaged: ";
    EXPECT_EQ(dialogs.Boxes[0].Text,
              "These chart windows of the project could not be restored and were left closed:\r\n" + c0.toStdString() +
                  damaged + "its y column is response 2, but the project has 2 responses.\r\n" + c1.toStdString() +
                  damaged + "its x column is the control variable in slot 1, which is no control variable in use.\r\n" +
                  c3.toStdString() + damaged +
                  "its y column is response -2147483648, but the project has 2 responses.\r\n"
                  "The rest of the project was opened. When the project is saved, these charts are no longer part "
                  "of it.");
    ASSERT_EQ(Eng.MdiWinInfo.NoOfChartWin, 1);
    EXPECT_EQ(ChartWinAt(0)->windowTitle(), c2);

    // The responses of the newest trial reach the chart that stayed.
    const int32_t points = ChartWinAt(0)->cha2DChart->NumPoints();
    TrialRec& newest = Eng.MainDbaseList[Eng.CurrTrialInfo.LastTrackNo];
    newest.Evaluated = 1;
    newest.RVarVal.assign({70.0, 96.0});
    UpdateChartWinData();
    EXPECT_EQ(ChartWinAt(0)->cha2DChart->NumPoints(), points + 1);
    ASSERT_TRUE(SaveProjectFile());
    ASSERT_TRUE(OpenProjectFile());
    QApplication::processEvents();
    EXPECT_EQ(dialogs.Boxes.size(), 1u);
    EXPECT_EQ(Eng.MdiWinInfo.NoOfChartWin, 1);
    EXPECT_TRUE(host.Errors.empty()) << host.Errors.front();
}

// A chart file name and a caption of 65,535 characters each: the message
// names the window and the file shortened, and says why.
TEST_F(ChartProjectFiles, AHugeChartFileNameIsNamedShortened) {
    CreateChart(ChartLine, {2});
    CreateChart(ChartLine, {3});
    const QString c1 = ChartWinAt(1)->windowTitle();
    ASSERT_TRUE(SaveProjectFile());
    const std::string caption = "Mill - Chart:1 - " + std::string(65535 - 17, 'c');
    const std::string name = "A" + std::string(65534, 'n');
    ChangeProjectFile(dir.filePath("A.qdp"), [&](QNPStagingRec& s) {
        s.ChartInfoList[0].ChartFileName = name;
        s.MdiWinInfo.ChartWinCaption[0] = caption;
    });
    ScriptedDialogs dialogs;
    ASSERT_TRUE(OpenProjectFile());
    QApplication::processEvents();
    ASSERT_EQ(dialogs.Boxes.size(), 1u);
    EXPECT_EQ(dialogs.Boxes[0].Text,
              "These chart windows of the project could not be restored and were left closed:\r\n" +
                  caption.substr(0, 60) + "... (65535 characters): its chart file name \"" + name.substr(0, 60) +
                  "...\" (65535 characters) is longer than a file name can be (255 characters).\r\n"
                  "The rest of the project was opened. When the project is saved, these charts are no longer part "
                  "of it.");
    EXPECT_LT(dialogs.Boxes[0].Text.size(), 500u);
    ASSERT_EQ(Eng.MdiWinInfo.NoOfChartWin, 1);
    EXPECT_EQ(ChartWinAt(0)->windowTitle(), c1);
}

// The number of the next chart file only grows, up to the largest a project
// file holds; no number wraps round.  Once the last is taken a new chart
// window is refused with a message and nothing changes, so that the project
// still saves.  A chart file named before, or of a save that failed, is
// still named anew when it is saved: with no number left that save is
// refused with a message and changes nothing.
TEST_F(ChartProjectFiles, ChartFileNumbersStopAtTheLargestAFileHolds) {
    Eng.MdiWinInfo.NextChartFileNo = QNPMaxCount - 1;
    CreateChart(ChartLine, {2});
    ASSERT_TRUE(SaveProjectFile());
    EXPECT_EQ(Names(), std::vector<std::string>{"Ach9999999.oc2"});
    EXPECT_EQ(Eng.MdiWinInfo.NextChartFileNo, QNPMaxCount);
    ASSERT_TRUE(OpenProjectFile());
    QApplication::processEvents();
    {
        ScriptedDialogs dialogs;
        CreateChart(ChartLine, {3});
        ASSERT_EQ(dialogs.Boxes.size(), 1u);
        EXPECT_EQ(dialogs.Boxes[0].Text,
                  "The chart files of the project have been numbered up to 10000000, the most "
                  "a project can number: no further chart window can be opened.");
        EXPECT_EQ(Eng.MdiWinInfo.NoOfChartWin, 1);
        EXPECT_EQ(Names(), std::vector<std::string>{"Ach9999999.oc2"});
        EXPECT_TRUE(SaveProjectFile());
    }
    // A chart whose last save failed takes a new number at the next save.
    Eng.ChartInfoList[0].ChartFileName = "F";
    const auto before = Contents(dir.path());
    ScriptedDialogs dialogs;
    EXPECT_FALSE(SaveProjectFile());
    ASSERT_EQ(dialogs.Boxes.size(), 1u);
    EXPECT_EQ(dialogs.Boxes[0].Text, "The project could not be saved to " + dir.filePath("A.qdp").toStdString() +
                                         ": no chart file number is left for its chart windows (the numbers up to "
                                         "10000000 are used). The file on disk was left as it was.");
    EXPECT_TRUE(Contents(dir.path()) == before);
    EXPECT_EQ(Eng.MdiWinInfo.NextChartFileNo, QNPMaxCount);
    EXPECT_TRUE(host.Errors.empty());
}

// Window > New Window on a chart makes a chart of the type the chart shows,
// over the definition's columns, which the program saves and opens again.
// Definitions of type 3, which a chart file's type takes the place of (a
// line chart, a bar chart, and an XY layout that shows as a line chart), and
// a line chart that Customize Chart turned into a bar chart.  With slot 0
// removed, a copy of a type-3 chart read the removed slot and every save was
// refused.  Each copy shows what its chart shows when it loads its data anew.
TEST_F(ChartProjectFiles, ANewWindowOfAChartFromAFileSavesAndOpensAgain) {
    Eng.ProjStatus.CVarInUse.assign({-1, 1, 1});  // columns 0 Time, 1 pH, 2 Yield, 3 Purity, 4 the membership
    const struct {
        int32_t Type;
        std::vector<int32_t> Cols;
        bool TurnedToBars;  // by Customize Chart
        bool Type3InFile;
        int32_t OpensAs;
        const char* CopyHeader;
    } charts[] = {
        {ChartLine, {2}, false, true, ChartLine, "Yield vs. Trial Number"},
        {ChartBar, {3}, false, true, ChartBar, "Purity vs. Trial Number"},
        {ChartXY, {0, 2}, false, true, ChartLine, "Time vs. Trial Number"},
        {ChartLine, {4}, true, false, ChartLine, "Current Membership vs. Trial Number"},
    };
    const int32_t n = static_cast<int32_t>(std::size(charts));
    for (const auto& c : charts) {
        CreateChart(c.Type, c.Cols);
        if (c.TurnedToBars) ChartWinAt(Eng.MdiWinInfo.NoOfChartWin - 1)->cha2DChart->SetGroupType(QxChartBar);
    }
    ASSERT_TRUE(SaveProjectFile());
    ChangeProjectFile(dir.filePath("A.qdp"), [&](QNPStagingRec& s) {
        for (int32_t i = 0; i < n; ++i)
            if (charts[i].Type3InFile) s.ChartInfoList[i].ChartType = Chart3D;
    });
    ScriptedDialogs dialogs;
    auto openFromMenu = [&] {  // No to saving the project open first
        dialogs.Answers = {AnswerNo};
        dialogs.FileAnswers = {dir.filePath("A.qdp").toStdString()};
        win->mnuFileOpen_Click();
        QApplication::processEvents();
    };
    openFromMenu();
    ASSERT_EQ(dialogs.Boxes.size(), 1u) << dialogs.Boxes.back().Text;  // the question whether to save first
    ASSERT_EQ(Eng.MdiWinInfo.NoOfChartWin, n);
    for (int32_t i = 0; i < n; ++i) {
        SCOPED_TRACE("chart " + std::to_string(i));
        EXPECT_EQ(Eng.ChartInfoList[i].ChartType, charts[i].OpensAs);
        Area().setActiveSubWindow(ChartWinAt(i));
        QApplication::processEvents();
        ASSERT_TRUE(NewWindowEnabled());
        Action("mnuWindowNewWindow")->trigger();
        QApplication::processEvents();
        ASSERT_EQ(Eng.MdiWinInfo.NoOfChartWin, n + i + 1);
        const QxChart2D& copy = *ChartWinAt(n + i)->cha2DChart;
        QxChart2D& chart = *ChartWinAt(i)->cha2DChart;
        EXPECT_TRUE(copy.isVisible());
        EXPECT_EQ(copy.HeaderText().toStdString(), charts[i].CopyHeader);
        EXPECT_EQ(copy.GroupType(), chart.GroupType());
        EXPECT_EQ(copy.DataLayout(), chart.DataLayout());
        ASSERT_TRUE(ChartWinAt(i)->UpdateLoadChartData());
        EXPECT_EQ(copy.HeaderText(), chart.HeaderText());
        EXPECT_EQ(copy.Model().Y, chart.Model().Y);
    }
    std::vector<QxChart2DModel> models;
    for (int32_t i = 0; i < 2 * n; ++i) models.push_back(ChartWinAt(i)->cha2DChart->Model());
    win->mnuFileSave_Click();  // without a word
    ASSERT_EQ(dialogs.Boxes.size(), 1u) << dialogs.Boxes.back().Text;
    openFromMenu();
    ASSERT_EQ(dialogs.Boxes.size(), 2u) << dialogs.Boxes.back().Text;
    ASSERT_EQ(Eng.MdiWinInfo.NoOfChartWin, 2 * n);
    for (int32_t i = 0; i < 2 * n; ++i) EXPECT_EQ(ChartWinAt(i)->cha2DChart->Model(), models[i]) << "chart " << i;
    EXPECT_TRUE(host.Errors.empty()) << host.Errors.front();
}

}  // namespace
