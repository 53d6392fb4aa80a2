// Save writes only what open accepts: a project in memory that breaks a rule
// of a valid project is refused with one message before anything is written,
// and every file on disk stays as it was.
#include <cmath>
#include <functional>
#include <limits>

#include "FileTestSupport.h"
#include "modRounding.h"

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

// The rules on the rich project in memory, as a save checks them.
class ProjectRules : public ProjectFileTest {
protected:
    // What the rules say of the engine's project; empty when it keeps them.
    static std::string Refusal() {
        try {
            CheckProjectToSave(Eng, {Eng.NoOfCVar, Eng.NoOfRVar, Eng.SimplexDim});
        } catch (const QNPFormatError& e) {
            return e.what();
        }
        return {};
    }
    static constexpr double kInf = std::numeric_limits<double>::infinity();
    static constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    // Faults made in the project, and the message that names the one reported.
    struct Faults {
        const char* what;
        std::function<void()> make;
        const char* says;
    };
};

// With several faults the message names the first rule broken in the order
// the rules are checked (numbers, counts, the trials' lists, the rows'
// places), and within a rule the first trial: vertices, then the six
// trials, then the rows.  The rules of each trial are checked in one pass
// over the trials; the order of the messages must not follow that pass.
TEST_F(ProjectRules, SeveralFaultsReportTheFirstRuleBrokenInItsOrder) {
    const Faults cases[] = {
        {"two rows with an infinite number",
         [] {
             Eng.MainDbaseList[5].RVarVal[0] = kInf;
             Eng.MainDbaseList[3].CVarVal[2] = -kInf;
         },
         "a number is infinite (in row 3 of the trial database)"},
        {"a vertex and an earlier row with a NaN",
         [] {
             Eng.MainDbaseList[0].RVarVal[1] = kNaN;
             Eng.CurrSimList[1].CurrMemb = kNaN;
         },
         "a number is not a number (NaN) (in vertex 1 of the current simplex)"},
        {"a candidate and a row with a NaN",
         [] {
             Eng.MainDbaseList[0].UsedMemb = kNaN;
             Eng.ETrial.CVarVal[2] = kNaN;
         },
         "a number is not a number (NaN) (in the expansion candidate)"},
        {"a NaN in a later row, an earlier row numbered as another",
         [] {
             Eng.MainDbaseList[6].CurrMemb = kNaN;
             Eng.MainDbaseList[1].TrackNo = 4;
         },
         "a number is not a number (NaN) (in row 6 of the trial database)"},
        {"a later row one response short, an earlier row with another row's comment",
         [] {
             Eng.MainDbaseList[4].RVarVal.pop_back();
             Eng.MainDbaseList[1].CommentIndex = 1;
         },
         "row 4 of the trial database has 1 response value for 2 responses"},
        {"a later row one response short, an earlier row retained -1 times",
         [] {
             Eng.MainDbaseList[5].RVarVal.pop_back();
             Eng.MainDbaseList[2].TimesRet = -1;
         },
         "row 2 of the trial database has been retained -1 times, outside 0 to the 7 trials of the database"},
        {"a vertex with a third response, an earlier row one response short",
         [] {
             Eng.MainDbaseList[0].RVarVal.pop_back();
             Eng.CurrSimList[1].RVarVal.push_back(0.0);
         },
         "vertex 1 of the current simplex has 3 response values for 2 responses"},
        {"a later row numbered as another, an earlier row with another row's comment",
         [] {
             Eng.MainDbaseList[5].TrackNo = 6;
             Eng.MainDbaseList[3].CommentIndex = 0;
         },
         "row 3 of the trial database has comment 0, which belongs to row 2"},
    };
    for (const Faults& c : cases) {
        MakeRichProject();
        ASSERT_EQ(Refusal(), "");
        c.make();
        EXPECT_EQ(Refusal(), c.says) << c.what;
    }
}

// An infinite number or a NaN is found wherever it stands in a trial's
// lists, whatever their length; so is a setting or response beyond the
// number limit.  Memberships of any finite size pass.
TEST_F(ProjectRules, EveryNumberOfATrialIsCheckedToBeFinite) {
    const double bad[] = {kInf, -kInf, kNaN};
    for (DynList<double> TrialRec::*list : {&TrialRec::CVarVal, &TrialRec::RVarVal})
        for (size_t length = 1; length <= 11; ++length)
            for (size_t at = 0; at < length; ++at)
                for (const double x : bad) {
                    MakeRichProject();
                    DynList<double> values(length, 1.5);
                    values[static_cast<int64_t>(at)] = x;
                    Eng.MainDbaseList[3].*list = values;
                    EXPECT_EQ(Refusal(), std::string("a number is ") +
                                             (std::isnan(x) ? "not a number (NaN)" : "infinite") +
                                             " (in row 3 of the trial database)")
                        << length << " numbers, " << x << " at " << at;
                }
    MakeRichProject();
    // Slots 0 and 2 a mixture summing to 100, slot 1 removed.
    Eng.MainDbaseList[2].CVarVal = DynList<double>({-0.0, NumberLimit, 100.0});
    Eng.MainDbaseList[1].CVarVal = DynList<double>({std::numeric_limits<double>::denorm_min(), UndefinedValue, 100.0});
    Eng.MainDbaseList[2].RVarVal = DynList<double>({-NumberLimit, UndefinedValue});
    Eng.MainDbaseList[2].UsedMemb = -std::numeric_limits<double>::max();
    EXPECT_EQ(Refusal(), "");
    // Named with every digit that tells it from the limit.
    const std::pair<double, const char*> beyond[] = {{std::nextafter(NumberLimit, kInf), "1.0000000000000002E+100"},
                                                     {-std::nextafter(NumberLimit, kInf), "-1.0000000000000002E+100"},
                                                     {1.7E+308, "1.7E+308"}};
    for (DynList<double> TrialRec::*list : {&TrialRec::CVarVal, &TrialRec::RVarVal})
        for (const auto& [x, text] : beyond) {
            MakeRichProject();
            (Eng.MainDbaseList[3].*list)[1] = x;
            const std::string what = list == &TrialRec::CVarVal
                                         ? "sets the control variable in slot 1 to " + std::string(text)
                                         : "has the value " + std::string(text) + " for response 1";
            EXPECT_EQ(Refusal(), "row 3 of the trial database " + what + ", outside -1E+100 to 1E+100");
        }
}

}  // namespace
}  // namespace quendrix::test
