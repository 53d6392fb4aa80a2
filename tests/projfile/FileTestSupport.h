// Shared pieces of the project-file tests: a host that records messages and
// error reports, window callbacks that log what the file code asks of them,
// projects to save, and a snapshot of every stored variable.
#pragma once
#include <gtest/gtest.h>

#include <sys/types.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "EngineHost.h"
#include "EngineState.h"
#include "FileLocksHeld.h"
#include "PhaseMenuStates.h"
#include "modMenuStates.h"
#include "modProjectFile.h"

// A file's name in a failed test's output as text, not as UTF-16 units.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace quendrix::test {

class FileTestHost : public EngineHost {
public:
    FileTestHost() : previous_(SetEngineHost(this)) {}
    ~FileTestHost() override { SetEngineHost(previous_); }
    std::vector<int32_t> Codes;         // message codes shown
    std::vector<std::string> Texts;     // their extra texts
    std::vector<std::string> Errors;    // "procedure|number" of each error report
    std::deque<int32_t> Answers;        // answers to the boxes in order; OK (1) when empty
    int32_t QuendrixMessage(int32_t code, const std::string& extra) override {
        EXPECT_EQ(FileLocksHeld(), "") << "a lock is held while this message waits:\n" << extra;
        Codes.push_back(code);
        Texts.push_back(extra);
        if (Answers.empty()) return 1;
        const int32_t a = Answers.front();
        Answers.pop_front();
        return a;
    }
    void UnanticipatedErrorMessage(const std::string& p, int32_t n, const std::string&) override {
        EXPECT_EQ(FileLocksHeld(), "") << "a lock is held while the error report of " << p << " waits";
        Errors.push_back(p + "|" + std::to_string(n));
    }
    // The wanted menu states an event writes, as the shell's state setters
    // write them (a printer installed); no menu item to switch.
    void SetMCStatus(int32_t code, int32_t value) override {
        if (const int32_t column = WantedColumnOfEvent(code, value); column >= 0)
            WriteWantedColumn(column, [] { return true; });
    }
    std::string TodayShortDate() override { return "2026-12-14"; }
    // Messages and error reports together.
    size_t Reports() const { return Codes.size() + Errors.size(); }
    void Clear() { Codes.clear(); Texts.clear(); Errors.clear(); Answers.clear(); }

private:
    EngineHost* previous_;
};

class LoggingWindows : public ProjectFileWindows {
public:
    LoggingWindows() : previous_(SetProjectFileWindows(this)) {}
    ~LoggingWindows() override { SetProjectFileWindows(previous_); }
    std::vector<std::string> Log;
    std::function<void()> OnSaveCharts;  // what the chart code does while saving
    void ClearOptimization() override {
        Log.push_back("ClearOptimization");
        SetVariableStartValues();
    }
    void CreateDbaseWinForFileLoad() override { Log.push_back("CreateDbaseWinForFileLoad"); }
    // The chart files an open read with the project file, as they were shown.
    std::vector<std::string> ChartsShown;
    std::function<void(const std::string& path)> OnReadChart;  // before a chart file is read
    bool ReadChartFile(const std::string& path, QByteArray& bytes, std::string& why) override {
        if (OnReadChart) OnReadChart(path);
        QFile f(QString::fromStdString(path));
        if (!f.open(QIODevice::ReadOnly)) {
            why = f.errorString().toStdString();
            return false;
        }
        bytes = f.readAll();
        return true;
    }
    void LoadChartsFromFile() override {
        Log.push_back("LoadChartsFromFile");
        ChartsShown.clear();
        for (const auto& [path, read] : PFile.ChartFilesRead) ChartsShown.push_back(read.Bytes.toStdString());
    }
    void CreateCurrTrialWinForFileLoad() override { Log.push_back("CreateCurrTrialWinForFileLoad"); }
    void SaveChartsToFile() override {
        Log.push_back("SaveChartsToFile");
        if (OnSaveCharts) OnSaveCharts();
    }
    void UpdateAllMCStatus(int32_t mode) override { Log.push_back("UpdateAllMCStatus " + std::to_string(mode)); }
    void SetOpenStatusBarMessage() override { Log.push_back("SetOpenStatusBarMessage"); }

private:
    ProjectFileWindows* previous_;
};

// Every variable the file stores, taken from the engine, plus ProjFileInfo.
struct StoredState {
    QNPStagingRec Stored;
    ProjFileInfoRec FileInfo;
    bool operator==(const StoredState&) const = default;
};
StoredState TakeStoredState();

// A fresh program: empty state, no file.
void ResetProgram();
// A defined, not yet initialized project with the default two control
// variables and one response (the golden file's project).
void MakeDefinedTwoVariableProject();
// A project in the middle of an optimization: a removed slot, a mixture,
// comments, charts, a pending reevaluation, non-ASCII texts.
void MakeRichProject();

// The bytes that saving the engine's project writes (its chart files aside).
std::string SavedBytes();

std::string ReadAll(const QString& path);
// Every entry of `dir` (hidden ones too) with its bytes: what a failed save
// must leave exactly as it was, and where a temporary file would show; but
// the folder's empty lock file, which stays for good.
std::map<QString, std::string> FolderContents(const QString& dir);
void WriteAll(const QString& path, const std::string& bytes);
// A save journal's text `body` closed by a valid end line: the number of
// lines after the first and the checksum (FNV-1a) of all before it, worked
// out here apart from the program's own.
QByteArray EndedJournal(const QByteArray& body);

// An image of a FAT file system (8 MB) made at `image` and mounted through
// FUSE (fusefat) at the folder `mount`, which it makes, as a USB stick
// through FUSE; unmounted when it goes.  Where that cannot be done here
// (it needs root, /dev/fuse, fusefat and mkfs.vfat), Unavailable() says why.
class FatImageMount {
public:
    FatImageMount(const QString& image, const QString& mount);
    ~FatImageMount();
    FatImageMount(const FatImageMount&) = delete;
    FatImageMount& operator=(const FatImageMount&) = delete;
    const std::string& Unavailable() const { return unavailable_; }

private:
    QString mount_;
    std::string unavailable_;
};

// --- other users' copies of the program, and the files' ACLs ----------------

// A user whose copy of the program a test runs (a forked process; root only).
struct TestUser {
    uid_t Uid = 0;
    gid_t Gid = 0;
    std::vector<gid_t> Groups;  // its other groups
    mode_t Umask = 022;
};
// This process becomes `user`; it ends (status 4) where it cannot.
void BecomeUser(const TestUser& user);
// What `work` returns, run in a copy of this process (forked) as `user`; a
// text that says so where that copy did not end so.
std::string AsUser(const TestUser& user, const std::function<std::string()>& work);

// The ACL of the file at `path` made the one of `text` ("u::rw-,u:4343:rw-,g::r--,m::rw-,o::---"); true where it
// could be.
bool SetAcl(const QString& path, const char* text);
// The ACL of the file at `path`, in that short form with ids as numbers (what the system said where it cannot tell).
std::string AclOf(const QString& path);
// The file system of `folder` keeps ACLs.
bool AclsIn(const QString& folder);

// Common fixture: a temporary folder, the recording host and windows.
class ProjectFileTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string PathIn(const std::string& name) const;
    // Sets FilePath and its parts to `path`.
    void UseFile(const std::string& path);
    // Makes the defined two-variable project, titled "The open one", the
    // open project of open.qdp, with nothing logged or reported yet: the
    // project that a refused file must leave as it was.
    void MakeTheOpenProject();
    // Saves the engine's project as `path`.  With QX_KEEP_SAVED set to a
    // folder, a copy of each file saved is kept there, named after the test:
    // the states that the fuzz corpus's seeds are picked from.
    bool SaveTo(const std::string& path);
    QTemporaryDir Dir;
    FileTestHost HostRec;
    LoggingWindows Windows;
};

}  // namespace quendrix::test
