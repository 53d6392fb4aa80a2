// Save writes only what open accepts: a project in memory that breaks a rule
// of a valid project is refused with one message before anything is written,
// and every file on disk stays as it was.
#include <limits>

#include "FileTestSupport.h"

namespace quendrix::test {
namespace {

class SaveRules : public ProjectFileTest {
protected:
    // The rich project saved with two chart files, and a closed chart's file
    // that the next save would delete: files that a refused save leaves alone.
    void SavedWithCharts() {
        MakeRichProject();
        Windows.OnSaveCharts = [this] {
            PFile.SaveFiles->Add(PathIn("pch0.oc2")).Write("chart 0", 7);
            PFile.SaveFiles->Add(PathIn("pch1.oc2")).Write("chart 1", 7);
            Eng.ChartInfoList[0].ChartFileName = "pch0.oc2";
            Eng.ChartInfoList[1].ChartFileName = "pch1.oc2";
            Eng.MdiWinInfo.NextChartFileNo = 2;
        };
        ASSERT_TRUE(SaveTo(PathIn("p.qdp")));
        WriteAll(Dir.path() + "/pclosed.oc2", "closed chart");
        Eng.ProjFileInfo.KillChartFileList = DynList<std::string>({"pclosed.oc2"});
        Eng.ProjFileInfo.NoOfKillChartFiles = 1;
        Windows.Log.clear();
        HostRec.Clear();
    }

    // Save is refused with one message that says `says`; nothing on disk or
    // in memory changed.
    void ExpectRefused(const std::string& says, const char* what) {
        const auto files = FolderContents(Dir.path());
        const StoredState state = TakeStoredState();
        EXPECT_FALSE(SaveProjectFile()) << what;
        EXPECT_TRUE(HostRec.Errors.empty()) << what;
        ASSERT_EQ(HostRec.Codes, std::vector<int32_t>{5000}) << what;
        EXPECT_EQ(HostRec.Texts[0], "The project could not be saved to " + PathIn("p.qdp") +
                                        ": it is damaged: " + says + ". Nothing was changed on disk.")
            << what;
        EXPECT_EQ(FolderContents(Dir.path()), files) << what;
        // Compared by their bytes: a NaN is never equal to itself.
        const StoredState after = TakeStoredState();
        EXPECT_EQ(EncodeStaging(after.Stored), EncodeStaging(state.Stored)) << what;
        EXPECT_EQ(after.FileInfo, state.FileInfo) << what;
    }
};

TEST_F(SaveRules, StateThatOpenWouldRefuseIsNotWritten) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        std::function<void()> damage;
        const char* says;
    };
    const Case cases[] = {
        {"an infinite response in the database", [&] { Eng.MainDbaseList[3].RVarVal[1] = -inf; },
         "a number is infinite (in row 3 of the trial database)"},
        {"a NaN step size", [&] { Eng.CVarInfoList[2].StepSize = nan; },
         "a number is not a number (NaN) (in the control variable in slot 2)"},
        {"an infinite candidate setting", [&] { Eng.ETrial.CVarVal[0] = inf; },
         "a number is infinite (in the expansion candidate)"},
        {"a row numbered as another", [] { Eng.MainDbaseList[4].TrackNo = 5; },
         "row 4 of the trial database is numbered as row 5"},
        {"the proposed trial one response short", [] { Eng.EvTrial.RVarVal.pop_back(); },
         "the proposed trial has 1 response value for 2 responses"},
        {"a comment index past the comments", [] { Eng.MainDbaseList[1].CommentIndex = 5; },
         "row 1 of the trial database has comment 5, but the file holds 2 comments"},
        {"the newest trial past the database", [] { Eng.CurrTrialInfo.LastTrackNo = 7; },
         "the newest trial is in row 7, but the trial database holds 7 trials"},
    };
    for (const Case& c : cases) {
        SavedWithCharts();
        c.damage();
        ExpectRefused(c.says, c.what);
        EXPECT_TRUE(Windows.Log.empty()) << c.what;  // the chart code was not asked to write
    }
}

// The chart code names the chart files during the save: names that the
// rules refuse are caught before the project file is written, the chart
// files written so far are dropped and the names go back.
TEST_F(SaveRules, ChartFilesNamedTwiceWhileSavingAreNotWritten) {
    SavedWithCharts();
    Windows.OnSaveCharts = [this] {
        PFile.SaveFiles->Add(PathIn("pch0.oc2")).Write("chart 0 again", 13);
        Eng.ChartInfoList[0].ChartFileName = "pch0.oc2";
        Eng.ChartInfoList[1].ChartFileName = "pch0.oc2";
    };
    ExpectRefused("the charts 0 and 1 both name the chart file pch0.oc2", "one name for two charts");
    EXPECT_EQ(Windows.Log, std::vector<std::string>{"SaveChartsToFile"});
}

}  // namespace
}  // namespace quendrix::test
