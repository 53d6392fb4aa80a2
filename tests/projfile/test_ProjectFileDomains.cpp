// The domain of every field the project file holds, field by field: a value
// outside it refuses the file with one message that names the field and the
// value (the open project and the disk unchanged), and the values at its
// edges open without a word and save again as they were read.  A damaged
// chart definition or chart file name does not refuse the file: open takes
// it, the chart windows drop that chart with a message naming it
// (tests/charts), and Save refuses it.
#include <QFile>
#include <climits>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "FileTestSupport.h"
#include "modCoefficients.h"
#include "modReEvaluate.h"

namespace quendrix::test {
namespace {

// The rich project (three slots, the middle one removed, a mixture of two,
// two responses, the second a target value from -3 to 3, seven trials, a
// pending reevaluation of vertex 1, two chart windows) as its file reads.
class ProjectFileDomains : public ProjectFileTest {
protected:
    // SetUp runs the base setup first, then builds the rich project and saves it to rich.qdp. It
    // decodes those bytes into Rich, the record every FileWith copies. If the save or the decode
    // fails, the fatal assertion stops the setup and gtest does not run the test body, so no case
    // starts from an undecoded Rich. MakeTheOpenProject comes last, after the bytes have been
    // captured.
    void SetUp() override {
        ProjectFileTest::SetUp();
        MakeRichProject();
        ASSERT_TRUE(SaveTo(PathIn("rich.qdp")));
        const std::string bytes = ReadAll(QString::fromStdString(PathIn("rich.qdp")));
        ASSERT_NO_THROW(DecodeProjectFile(bytes.data(), bytes.size(), Rich));
        MakeTheOpenProject();
    }

    // The file of the rich project with one field changed by `put`.
    std::string FileWith(const std::function<void(QNPStagingRec&)>& put) const {
        // Each call copies Rich, so every case starts from the unchanged rich project and one
        // case's change never leaks into the next. `put` edits only the copy, and EncodeStaging
        // turns it back into file bytes.
        QNPStagingRec s = Rich;
        put(s);
        return EncodeStaging(s);
    }

    // Opening `bytes` gives one message that holds `says` and changes nothing.
    void ExpectOneRefusal(const std::string& bytes, const std::string& says, const std::string& what) {
        // The snapshot is taken before anything is written, so the comparison at the end covers
        // everything the failed open might have touched. Clearing HostRec means only this open's
        // messages are counted. Every refusal reuses damaged.qdp, and each call overwrites it.
        const StoredState before = TakeStoredState();
        HostRec.Clear();
        WriteAll(QString::fromStdString(PathIn("damaged.qdp")), bytes);
        EXPECT_FALSE(OpenProjectFileAt(PathIn("damaged.qdp"))) << what;
        // This is ASSERT rather than EXPECT because the next check reads Texts[0]. Exactly one
        // report, with the code 5000, must exist before that read. Any second message, or a
        // different code, also fails here.
        ASSERT_EQ(HostRec.Codes, std::vector<int32_t>{5000}) << what;
        // This is a substring match, so the text around the fixed phrase is free. Only "it is
        // damaged: " + says + ". The file was not opened." must appear as one run. For NoOfCVar -1
        // that run is "it is damaged: the number of control variables is -1, outside 0 to
        // 10000000. The file was not opened."
        EXPECT_NE(HostRec.Texts[0].find("it is damaged: " + says + ". The file was not opened."), std::string::npos)
            << what << ": " << HostRec.Texts[0];
        // A refusal reports through the coded message alone: no error entry, no window activity,
        // and the stored state compares equal to the snapshot.
        EXPECT_TRUE(HostRec.Errors.empty()) << what;
        EXPECT_TRUE(Windows.Log.empty()) << what;
        EXPECT_TRUE(TakeStoredState() == before) << what;
    }

    // Opening `bytes` says nothing, and a save writes them again.
    void ExpectOpensAndSaves(const std::string& bytes, const std::string& what) {
        // The edge file gets its own name, edge.qdp, separate from damaged.qdp. If the open fails,
        // the first message (or nothing) is printed beside the case name.
        HostRec.Clear();
        WriteAll(QString::fromStdString(PathIn("edge.qdp")), bytes);
        ASSERT_TRUE(OpenProjectFileAt(PathIn("edge.qdp")))
            << what << ": " << (HostRec.Texts.empty() ? std::string() : HostRec.Texts[0]);
        // Reports() must be zero: a value at the edge of its domain opens without any message at
        // all, not just without a refusal.
        EXPECT_EQ(HostRec.Reports(), 0u) << what;
        // Saving to a second file and comparing the bytes exactly requires a byte-for-byte round
        // trip. A field that the open normalised, clamped or dropped makes the comparison fail
        // even though the open succeeded.
        ASSERT_TRUE(SaveTo(PathIn("again.qdp"))) << what << ": " << HostRec.Texts.back();
        EXPECT_EQ(ReadAll(QString::fromStdString(PathIn("again.qdp"))), bytes) << what;
        // A successful open leaves entries in Windows.Log. ExpectOneRefusal requires that log to
        // be empty, so clearing it here keeps the next refusal check about its own open only.
        Windows.Log.clear();
    }

    // Rich is decoded once per test in SetUp and is only ever read afterwards. FileWith and the
    // loops over vertices and rows take their copies and counts from it.
    QNPStagingRec Rich;
};

// `says` with "#" replaced by the value as the program writes numbers.
std::string Saying(const char* says, double v) {
    // Only the first '#' is replaced; a text without one comes back unchanged. The value is
    // written with NumToText and the '.' argument, the same call the refusal messages are checked
    // against. Saying("the step size #, outside 0 to 1E+100", v) puts v's NumToText text where the
    // '#' stood.
    std::string s = says;
    if (const size_t at = s.find('#'); at != std::string::npos) s.replace(at, 1, NumToText(v, '.'));
    return s;
}

// One field: how to put a value into it, the values outside its domain and
// what the refusal says ("#" the value), and the values at the edges of its
// domain, which open.
struct NumberCase {
    // Field is only a label for failure output; the work is done by Put, which writes one double
    // into the staging record.
    const char* Field;
    // Put takes a double so that one table can hold both floating fields and integer fields.
    // Integer fields convert through i32 or i16 inside their lambdas.
    std::function<void(QNPStagingRec&, double)> Put;
    // Each value in Refused is tried in its own file and must be refused with Says, its '#' filled
    // in with that value.
    std::vector<double> Refused;
    const char* Says;
    // Opens holds values that must open silently and save unchanged. An empty list, as for
    // NoOfCVar and SimplexDim, adds no opening check for that field.
    std::vector<double> Opens;
};

// The table is a function-local static, built on the first call and handed out by reference. All
// later calls share that same vector.
const std::vector<NumberCase>& NumberCases() {
    using S = QNPStagingRec;
    // These are static_cast conversions from double. Every value listed for an i32 field lies
    // within int32_t, and every value for an i16 field lies within int16_t (32767 and -32768
    // included). The casts therefore carry each listed number into its field unchanged.
    auto i32 = [](double v) { return static_cast<int32_t>(v); };
    auto i16 = [](double v) { return static_cast<int16_t>(v); };
    // Marks come in two codings, checked separately. Flags such as ProjDefined and Charted take 1
    // and 0, the 16-bit ReEvPending, CVarChangeActive and MixtureProject take 0 and -1, and the
    // slot marks take all three of 1, 0 and -1. Counts, rows and indices run from 0 (or -1 where
    // "none" is allowed) to 10000000. Many Opens lists hold only the rich project's own value,
    // such as 3 slots, newest row 6 or vertex 1, so those entries show that value round-trips
    // rather than that the domain's edge opens.
    static const std::vector<NumberCase> cases = {
        // header
        {"NoOfCVar",
         [&](S& s, double v) { s.Header.NoOfCVar = i32(v); },
         {-1, 10000001, INT_MAX},
         "the number of control variables is #, outside 0 to 10000000",
         {}},
        {"SimplexDim",
         [&](S& s, double v) { s.Header.SimplexDim = i32(v); },
         {-1, INT_MIN},
         "the simplex dimension is #, outside 0 to 10000000",
         {}},
        // phase flags and slots
        {"ProjStatus.ProjDefined",
         [&](S& s, double v) { s.ProjStatus.ProjDefined = i32(v); },
         {2, -1},
         "the mark that the project is defined is #, neither 1 nor 0",
         {1}},
        {"ProjStatus.FirstReflectionDone",
         [&](S& s, double v) { s.ProjStatus.FirstReflectionDone = i32(v); },
         {2, INT_MAX},
         "the mark that the first move is made is #, neither 1 nor 0",
         {1}},
        {"ProjStatus.ReEvPending",
         [&](S& s, double v) { s.ProjStatus.ReEvPending = i16(v); },
         {1, -2, 32767},
         "the mark of a pending reevaluation is #, neither 0 nor -1",
         {-1}},
        {"ProjStatus.ReEvIndex",
         [&](S& s, double v) { s.ProjStatus.ReEvIndex = i32(v); },
         {-2, 10000001, INT_MIN},
         "the vertex to be reevaluated is #, outside -1 to 10000000",
         {1}},
        {"ProjStatus.MixFillCVarIndex",
         [&](S& s, double v) { s.ProjStatus.MixFillCVarIndex = i32(v); },
         {-2, INT_MIN},
         "the fill variable of the mixture is slot #, outside -1 to 10000000",
         {2}},
        {"ProjStatus.UserDefRestart",
         [&](S& s, double v) { s.ProjStatus.UserDefRestart = i32(v); },
         {2, -1},
         "the mark of a restart from a trial of the user's own is #, neither 1 nor 0",
         {0, 1}},
        {"ProjStatus.CVarChangeActive",
         [&](S& s, double v) { s.ProjStatus.CVarChangeActive = i16(v); },
         {1, -32768},
         "the mark that control variables are being added or removed is #, neither 0 nor -1",
         {0, -1}},
        {"ProjStatus.MixtureProject",
         [&](S& s, double v) { s.ProjStatus.MixtureProject = i16(v); },
         {3, 1, -2},
         "the mark of a mixture project is #, neither 0 nor -1",
         {-1}},
        {"ProjStatus.NoOfCVarSlots",
         [&](S& s, double v) { s.ProjStatus.NoOfCVarSlots = i32(v); },
         {-1, INT_MAX},
         "the number of control-variable slots is #, outside 0 to 10000000",
         {3}},
        {"ProjStatus.CVarInUse(1)",
         [&](S& s, double v) { s.ProjStatus.CVarInUse[1] = i32(v); },
         {2, -2, 65535},
         "the mark of control-variable slot 1 is #, none of 1, 0 and -1",
         {-1, 0}},
        // the newest trial
        {"CurrTrialInfo.Charted",
         [&](S& s, double v) { s.CurrTrialInfo.Charted = i32(v); },
         {2, -1},
         "the mark that the newest trial is charted is #, neither 1 nor 0",
         {0, 1}},
        {"CurrTrialInfo.LastTrackNo",
         [&](S& s, double v) { s.CurrTrialInfo.LastTrackNo = i32(v); },
         {-1, INT_MIN},
         "the newest trial row is #, outside 0 to 10000000",
         {6}},
        {"CurrTrialInfo.Evaluated",
         [&](S& s, double v) { s.CurrTrialInfo.Evaluated = i32(v); },
         {7},
         "the mark that the newest trial has its responses is #, neither 1 nor 0",
         {0}},
        {"CurrTrialInfo.NoTimesRetUpdate",
         [&](S& s, double v) { s.CurrTrialInfo.NoTimesRetUpdate = i32(v); },
         {2},
         "the mark that the next step counts no retained moves is #, neither 1 nor 0",
         {0, 1}},
        {"CurrTrialInfo.RoundEvTrial",
         [&](S& s, double v) { s.CurrTrialInfo.RoundEvTrial = i32(v); },
         {-1},
         "the mark that the proposed trial is rounded again is #, neither 1 nor 0",
         {0, 1}},
        {"CurrTrialInfo.EvTrialType",
         [&](S& s, double v) { s.CurrTrialInfo.EvTrialType = i32(v); },
         {4, -1, INT_MAX},
         "the proposed trial is of type #, not a candidate of a step",
         {0, 3}},
        {"CurrTrialInfo.RespFlagged",
         [&](S& s, double v) { s.CurrTrialInfo.RespFlagged = i32(v); },
         {2},
         "the mark that responses of the newest trial are flagged as implausible is #, neither 1 nor 0",
         {0, 1}},
        // control variables
        {"CVarInfoList(2).StepSize",
         [](S& s, double v) { s.CVarInfoList[2].StepSize = v; },
         {-0.5, -2, -9.973E+22, -1E+300, 1.1E+100, 1E+300, 1.7E+308},
         "the control variable in slot 2 has the step size #, outside 0 to 1E+100",
         {0, -1, UndefinedValue, 1E+100}},
        {"CVarInfoList(0).RefValue",
         [](S& s, double v) { s.CVarInfoList[0].RefValue = v; },
         {-1.1E+100, 1E+101, -1.7E+308},
         "the control variable in slot 0 has the reference value #, outside -1E+100 to 1E+100",
         {-1E+100, 1E+100, -1, UndefinedValue}},
        {"CVarInfoList(1).Decimals",
         [&](S& s, double v) { s.CVarInfoList[1].Decimals = i32(v); },
         {-1, 10},
         "the control variable in slot 1 is rounded to # decimals, outside 0 to 9",
         {0, 9}},
        {"CVarInfoList(0).Mixture",
         [&](S& s, double v) { s.CVarInfoList[0].Mixture = i32(v); },
         {2, -1},
         "the control variable in slot 0 has the mixture mark #, neither 1 nor 0",
         {1}},
        {"CVarInfoList(1).MixFill",
         [&](S& s, double v) { s.CVarInfoList[1].MixFill = i32(v); },
         {2, -1},
         "the control variable in slot 1 has the fill mark #, neither 1 nor 0",
         {0}},
        // responses (1: a target value from -3 to 3)
        {"RVarInfoList(1).Influence",
         [](S& s, double v) { s.RVarInfoList[1].Influence = v; },
         {-0.01, -1, 1.5, 2, -9.973E+23},
         "response 1 has the influence #, outside 0 to 1",
         {0, 0.33, 1}},
        {"RVarInfoList(1).Objective",
         [&](S& s, double v) { s.RVarInfoList[1].Objective = i32(v); },
         {2, 7, -1, INT_MAX},
         "response 1 has the objective #, none of 0, 1 and 3",
         {0, 1, 3}},
        {"RVarInfoList(1).MFunction",
         [](S& s, double v) { s.RVarInfoList[1].MFunction = v; },
         {-1, -9.973E+23, 0.05, 1E-300, 10.5},
         "response 1 has the shape #, neither 0 nor from 0.1 to 10",
         {0, 0.1, 0.3, 3, 10}},
        {"RVarInfoList(1).HighLimit",
         [](S& s, double v) { s.RVarInfoList[1].HighLimit = v; },
         {-3, -4},
         "response 1 has the high limit #, not above its low limit -3",
         {}},
        {"RVarInfoList(1).TargetValue",
         [](S& s, double v) { s.RVarInfoList[1].TargetValue = v; },
         {3, -3, 5},
         "response 1 has the target value #, not between its low limit -3 and its high limit 3",
         {-2.9, 2.9}},
        {"RVarInfoList(0).LowLimit (maximized from 0 to 100)",
         [](S& s, double v) { s.RVarInfoList[0].LowLimit = v; },
         {100, 1E+99},
         "response 0 has the high limit 100, not above its low limit #",
         {-1E+100, 99.999}},
        {"RVarInfoList(0).LowLimit beyond the number limit",
         [](S& s, double v) { s.RVarInfoList[0].LowLimit = v; },
         {-1.1E+100, -1E+300, 1E+300},
         "response 0 has the low limit #, outside -1E+100 to 1E+100",
         {}},
        {"RVarInfoList(1).HighLimit beyond the number limit",
         [](S& s, double v) { s.RVarInfoList[1].HighLimit = v; },
         {1.1E+100, 1.7E+308},
         "response 1 has the high limit #, outside -1E+100 to 1E+100",
         {1E+100}},
        {"RVarInfoList(1).TargetValue beyond the number limit",
         [](S& s, double v) { s.RVarInfoList[1].TargetValue = v; },
         {-1E+101},
         "response 1 has the target value #, outside -1E+100 to 1E+100",
         {}},
        // algorithm settings
        {"AlgoInfo.FirstSimplexType",
         [&](S& s, double v) { s.AlgoInfo.FirstSimplexType = i32(v); },
         {INT_MAX, -1, 4},
         "the first simplex type is #, none of 0, 1, 2 and 3",
         {0, 1, 2, 3}},
        {"AlgoInfo.SimplexMethod",
         [&](S& s, double v) { s.AlgoInfo.SimplexMethod = i32(v); },
         {3, -1},
         "the simplex method is #, none of 0, 1 and 2",
         {1, 2}},
        {"AlgoInfo.ReEvOn",
         [&](S& s, double v) { s.AlgoInfo.ReEvOn = i32(v); },
         {2, -1},
         "the Reevaluate switch is #, neither 1 nor 0",
         {0, 1}},
        {"AlgoInfo.ReEvSetting",
         [&](S& s, double v) { s.AlgoInfo.ReEvSetting = i32(v); },
         {0, 2, 4},
         "the reevaluation setting is #, neither 1 nor 3",
         {1, 3}},
        // window bookkeeping
        {"MdiWinInfo.NextChartFileNo",
         [&](S& s, double v) { s.MdiWinInfo.NextChartFileNo = i32(v); },
         {-1, 2147483647, 10000001},
         "the next chart file number is #, outside 0 to 10000000",
         {0, 10000000}},
        {"MdiWinInfo.NoOfCurrTrialWin",
         [&](S& s, double v) { s.MdiWinInfo.NoOfCurrTrialWin = i32(v); },
         {-1, INT_MIN},
         "the number of current-trial windows is #, outside 0 to 10000000",
         {0, 1}},
        {"MdiWinInfo.DbaseWinCaptionNo",
         [&](S& s, double v) { s.MdiWinInfo.DbaseWinCaptionNo = i32(v); },
         {-1, INT_MAX},
         "the caption number of the last database window is #, outside 0 to 10000000",
         {0, 10000000}},
        {"MdiWinInfo.ChartWinCaptionNo",
         [&](S& s, double v) { s.MdiWinInfo.ChartWinCaptionNo = i32(v); },
         {-1, INT_MAX},
         "the caption number of the last chart window is #, outside 0 to 10000000",
         {0, 10000000}},
        {"MdiWinInfo.CurrTrialWinCaptionNo",
         [&](S& s, double v) { s.MdiWinInfo.CurrTrialWinCaptionNo = i32(v); },
         {-1, INT_MAX},
         "the caption number of the last current-trial window is #, outside 0 to 10000000",
         {0, 10000000}},
        {"MdiWinInfo.NextDbaseWinIndex",
         [&](S& s, double v) { s.MdiWinInfo.NextDbaseWinIndex = i32(v); },
         {-1, INT_MAX},
         "the next database window's slot is #, outside 0 to 10000000",
         {0, 10000000}},
        {"MdiWinInfo.NextChartWinIndex",
         [&](S& s, double v) { s.MdiWinInfo.NextChartWinIndex = i32(v); },
         {-1, INT_MAX},
         "the next chart window's slot is #, outside 0 to 10000000",
         {0, 10000000}},
        {"MdiWinInfo.NextCurrTrialWinIndex",
         [&](S& s, double v) { s.MdiWinInfo.NextCurrTrialWinIndex = i32(v); },
         {-1, INT_MAX},
         "the next current-trial window's slot is #, outside 0 to 10000000",
         {0, 10000000}},
        // comments and the reevaluation
        {"NoOfComments",
         [&](S& s, double v) { s.NoOfComments = i32(v); },
         {-1, INT_MIN},
         "the number of comments is #, outside 0 to 10000000",
         {2}},
        {"ReEvInfo.NoOfReEvFound",
         [&](S& s, double v) { s.ReEvInfo.NoOfReEvFound = i32(v); },
         {-2, INT_MIN},
         "the number of earlier evaluations of the reevaluated trial is #, outside -1 to 10000000",
         {1}},
        {"ReEvInfo.ReEvTrialsBack",
         [&](S& s, double v) { s.ReEvInfo.ReEvTrialsBack = i32(v); },
         {-2, 10000001, INT_MIN},
         "the number of earlier evaluations chosen to average with is #, outside -1 to 10000000",
         {-1, 0, 10000000}},
        {"ReEvInfo.ReEvFoundTrackNo(0)",
         [&](S& s, double v) { s.ReEvInfo.ReEvFoundTrackNo[0] = i32(v); },
         {-1, INT_MAX},
         "earlier evaluation 0 of the reevaluated trial names row #, outside 0 to 10000000",
         {3}},
        // trials: every one's marks and indices, a shown one's type
        {"MainDbaseList(3).Evaluated",
         [&](S& s, double v) { s.MainDbaseList[3].Evaluated = i32(v); },
         {2, -1},
         "the mark that row 3 of the trial database has its responses is #, neither 1 nor 0",
         {0, 1}},
        {"MainDbaseList(3).InSimplex",
         [&](S& s, double v) { s.MainDbaseList[3].InSimplex = i32(v); },
         {-1},
         "the mark that row 3 of the trial database is in the simplex is #, neither 1 nor 0",
         {1}},
        {"CurrSimList(1).Charted",
         [&](S& s, double v) { s.CurrSimList[1].Charted = i32(v); },
         {5},
         "the mark that vertex 1 of the current simplex is charted is #, neither 1 nor 0",
         {0, 1}},
        {"MainDbaseList(4).Impossible",
         [&](S& s, double v) { s.MainDbaseList[4].Impossible = i32(v); },
         {2},
         "the mark that row 4 of the trial database was impossible to perform is #, neither 1 nor 0",
         {1}},
        {"ETrial.TrackNo",
         [&](S& s, double v) { s.ETrial.TrackNo = i32(v); },
         {-2, 10000001, INT_MIN},
         "the expansion candidate names row #, outside -1 to 10000000",
         {-1, 10000000}},
        {"CwTrial.CommentIndex",
         [&](S& s, double v) { s.CwTrial.CommentIndex = i32(v); },
         {-2, INT_MIN},
         "the contraction candidate C- has comment #, outside -1 to 10000000",
         {-1, 0, 10000000}},
        {"MainDbaseList(2).TrialType",
         [&](S& s, double v) { s.MainDbaseList[2].TrialType = i32(v); },
         {5, -1},
         "row 2 of the trial database is of type #, none of 0 to 4",
         {0, 4}},
        {"EvTrial.TrialType",
         [&](S& s, double v) { s.EvTrial.TrialType = i32(v); },
         {7},
         "the proposed trial is of type #, none of 0 to 4",
         {0, 4}},
        {"RTrial.TrialType with an expansion proposed",
         [&](S& s, double v) {
             // This entry's field is RTrial.TrialType, but first it makes an expansion the
             // proposed trial. The newest trial's proposed type, the expansion candidate and
             // EvTrial all get TrialTypeE. The refusals of 67108864 and -1, and the opening of 0,
             // are therefore all checked with an expansion proposed, as the entry's name says.
             s.CurrTrialInfo.EvTrialType = TrialTypeE;
             // A chained assignment: EvTrial's type gets TrialTypeE, and the same value is then
             // stored in ETrial's.
             s.ETrial.TrialType = s.EvTrial.TrialType = TrialTypeE;
             // The value under test is written last, after the two expansion fields, so nothing in
             // this lambda overwrites it.
             s.RTrial.TrialType = i32(v);
         },
         {67108864, -1},
         "the reflection candidate is of type #, none of 0 to 4",
         {0}},
        {"MainDbaseList(3).CVarStatus(0)",
         [&](S& s, double v) { s.MainDbaseList[3].CVarStatus[0] = i32(v); },
         {65535, 2, -2},
         "row 3 of the trial database marks slot 0 with #, none of 1, 0 and -1",
         {0, -1, 1}},
        {"ReEvTrial.CVarStatus(2)",
         [&](S& s, double v) { s.ReEvTrial.CVarStatus[2] = i32(v); },
         {65535},
         "the reevaluation trial marks slot 2 with #, none of 1, 0 and -1",
         {}},
        // menu states
        {"MCStatus.MenuStateWanted(7)",
         [&](S& s, double v) { s.MCStatus.MenuStateWanted[7] = i32(v); },
         {-1, 2, INT_MAX},
         "the wanted state of menu slot 7 is #, neither 1 nor 0",
         {0, 1}},
        {"MCStatus.MenuStateWanted(24)",
         [&](S& s, double v) { s.MCStatus.MenuStateWanted[24] = i32(v); },
         {2},
         "the wanted state of menu slot 24 is #, neither 1 nor 0",
         {0}},
    };
    // The same static vector is returned each time, so the test body iterates the table built on
    // the first call.
    return cases;
}

// Cases run in table order, and within a case the refusals come before the edge values. Each value
// gets a fresh file made from Rich, so one field is wrong at a time.
TEST_F(ProjectFileDomains, AValueOutsideItsFieldsDomainRefusesTheFileAndEdgeValuesOpen) {
    for (const NumberCase& c : NumberCases()) {
        // The failure label is the field name plus the value's NumToText text, such as
        // "ProjStatus.ReEvIndex 10000001". The expected message is Says with the same text in
        // place of '#'.
        for (const double v : c.Refused)
            ExpectOneRefusal(FileWith([&](QNPStagingRec& s) { c.Put(s, v); }), Saying(c.Says, v),
                             std::string(c.Field) + " " + NumToText(v, '.'));
        // Edge values go through ExpectOpensAndSaves, which also checks that saving writes the
        // same bytes back.
        for (const double v : c.Opens)
            ExpectOpensAndSaves(FileWith([&](QNPStagingRec& s) { c.Put(s, v); }),
                                std::string(c.Field) + " " + NumToText(v, '.'));
    }
}

// The wanted menu states that the program's events of `columns` leave, in
// their order.
void MenuAfterEvents(QNPStagingRec& s, std::initializer_list<int32_t> columns) {
    // Columns are applied in the order given, so a later event's cell overwrites an earlier one
    // for the same slot. A slot left untouched by every column keeps the state the record already
    // had.
    for (const int32_t column : columns)
        for (int32_t slot = 0; slot < NoOfMenuSlots; ++slot) {
            // `state` is a reference into the record, so each case of the switch writes the menu
            // state in place.
            int32_t& state = s.MCStatus.MenuStateWanted[slot];
            // WantedStateCell gives one character per slot and column. The cases below are the
            // only characters that change a state; any other character leaves the slot as it
            // stands.
            switch (WantedStateCell(slot, column)) {
            case '0': state = 0; break;
            // Both '1' and 'P' switch the slot on.
            case '1':
            case 'P': state = 1; break;
            // 'R' depends on the header's response count: on with two or more responses, off with
            // one. In the rich project, with 2 responses, an 'R' cell gives 1.
            case 'R': state = s.Header.NoOfRVar >= 2 ? 1 : 0; break;
            // 'B' switches the slot on only when the header has exactly 2 control variables and 2
            // responses. Otherwise the earlier state is kept, not cleared, so a 'B' cell never
            // turns a slot off.
            case 'B': state = s.Header.NoOfCVar == 2 && s.Header.NoOfRVar == 2 ? 1 : state; break;
            default: break;
            }
        }
}

// The first simplex waits for its responses, proposed again: vertex i is
// row i, as the initialization writes them, and no reevaluation is pending;
// the mixture's reference values sum to 100, as the project dialog took them.
void FirstSimplexWaiting(QNPStagingRec& s) {
    // Slot 2's reference value is 40: the case that sets slot 0 to 70 expects a sum of 110.
    // Setting slot 0 to 60 therefore makes the mixture sum 100, and a step size of 10 puts half a
    // step, 5, between 60 and either end of 0 to 100.
    s.CVarInfoList[0].RefValue = 60.0;
    s.CVarInfoList[0].StepSize = 10.0;
    // Both marks at 0 put the project before its first simplex has responses and before the first
    // move. The ProjStatus flags take 1 or 0.
    s.ProjStatus.FirstSimEvaluated = s.ProjStatus.FirstReflectionDone = 0;
    // The pending reevaluation of vertex 1 is cleared together with its index, so no vertex is
    // named for reevaluation.
    s.ProjStatus.ReEvPending = 0;
    s.ProjStatus.ReEvIndex = -1;
    // Vertex i becomes a whole copy of row i, so its row index, label, settings and responses all
    // equal the row's. This is the shape the derived-field rules require until the first move.
    for (int32_t i = 0; i < s.CurrSimList.Count(); ++i) s.CurrSimList[i] = s.MainDbaseList[i];
    // The menu is rebuilt from three events in order: started, defined, initialised. The wanted
    // states then agree with a first simplex waiting for responses.
    MenuAfterEvents(s, {WcStarted, WcDefined, WcInitialized});
}

// No child window left.
void NoChildWindowLeft(QNPStagingRec& s) {
    // The window counts are zeroed here, but the menu is left alone. Callers that need the menu of
    // closed windows also apply WcAllClosed, and the bare form is used where the stale menu itself
    // is under test.
    MdiWinInfoRec& w = s.MdiWinInfo;
    w.NoOfDbaseWin = w.NoOfChartWin = w.NoOfCurrTrialWin = 0;
    w.NextChartWinIndex = 0;
    // The chart list is cut and ChartInfoListLen is set alongside it, so the stored chart
    // definitions go when the chart windows do.
    s.ChartInfoList.ReDimPreserve(0);
    s.ChartInfoListLen = 0;
}

// Fields each within its domain that disagree with one another or with the
// phase of the run, and their neighbours that the program's own commands
// reach: each of the first is refused with one message that names the field
// and its value, each of the second opens and saves again as it was read.
// The rich project waits for the responses of a reevaluation of vertex 1
// (row 3, labelled "4": slot 0 at 30, the fill in slot 2 at 70), proposed as
// row 6 ("4RE1"); vertex 0 is row 5 (50 and 50, labelled "6"); the method is
// the Modified one with R 1.5.
TEST_F(ProjectFileDomains, FieldsThatDisagreeRefuseTheFileAndTheirReachableNeighboursOpen) {
    using S = QNPStagingRec;
    // One cross-field case: a description used as the trace, an edit applied to a copy of Rich,
    // and the expected refusal text.
    struct CrossCase {
        const char* What;
        std::function<void(S&)> Put;
        // Says is tested by its first character, so an empty text selects the opens-and-saves
        // check and any other text must appear in the single refusal.
        const char* Says;  // "": the file opens
    };
    // The menu states that the events `columns` write where the table or the
    // printer, the responses and Tutorial B's shape (the project's) decide them.
    const auto after = MenuAfterEvents;
    // The reevaluation measured, no control variable added since: the menu as
    // Enter Response leaves it.
    auto measured = [&](S& s) {
        // Three evaluated marks are set together: the newest trial's, the reevaluation trial's and
        // row 6's (the row holding "4RE1"). Setting only some of them would leave the file
        // disagreeing with itself.
        s.CurrTrialInfo.Evaluated = s.ReEvTrial.Evaluated = s.MainDbaseList[6].Evaluated = 1;
        // 0 means no control variable is being added or removed; the mark takes 0 or -1.
        s.ProjStatus.CVarChangeActive = 0;
        // WcReEvaluated overwrites the menu cells it defines on top of the rich project's menu.
        after(s, {WcReEvaluated});
    };
    // A control variable added since, its restart to come.
    auto addedSince = [&](S& s) {
        // -1 marks a control-variable change in progress. Applying WcAddCVar afterwards lets that
        // event's column set the menu, which decides whether Edit Database may be on.
        s.ProjStatus.CVarChangeActive = -1;
        after(s, {WcAddCVar});
    };
    // No reevaluation pending: the proposed trial, the newest, waits for its
    // responses, the menu as the step that proposed it after the measured
    // reevaluation leaves it.
    auto noReEvaluation = [&](S& s) {
        // All three fields are cleared together: nothing pending, no vertex index, no change in
        // progress.
        s.ProjStatus.ReEvPending = 0;
        s.ProjStatus.ReEvIndex = -1;
        s.ProjStatus.CVarChangeActive = 0;
        // The proposed trial becomes a copy of row 6, so EvTrial and its row agree in label and
        // settings.
        s.EvTrial = s.MainDbaseList[6];
        // WcReEvaluated first and WcNewTrial second leave the menu as a step proposing a new trial
        // after the measured reevaluation would.
        after(s, {WcReEvaluated, WcNewTrial});
    };
    const auto firstSimplex = FirstSimplexWaiting;
    // No reevaluation begun: a new trial proposed in row 6 after the first
    // move, the reevaluation's fields as the reset leaves them.
    auto thirdComment = [](S& s, int32_t row) {
        // The comment is appended with row `row` and the text "third", and the comment count
        // becomes 3. The cases then check whether that row already has a comment.
        s.CommentList.push_back({row, "third"});
        s.NoOfComments = 3;
        s.CommentListLen = 2;
    };
    // This builds on noReEvaluation and then resets the reevaluation record: an empty label, -1
    // found, -1 chosen to average with, and a one-entry list holding 0. The domains of
    // NoOfReEvFound and ReEvTrialsBack both admit -1.
    auto noneBegun = [&](S& s) {
        noReEvaluation(s);
        s.ReEvInfo = {"", -1, -1, DynList<int32_t>({0})};
        // Row 6 held "4RE1". With no reevaluation begun it gets a fresh number, 7, one above row
        // 5's "6". The proposed trial and the newest-trial label follow it, so all three agree.
        s.MainDbaseList[6].TrialNo = s.EvTrial.TrialNo = s.CurrTrialInfo.LastTrialNo = "7";
        // The last trial number is raised to 7 as well, since the rules require it to equal the
        // highest number a row holds.
        s.ProjStatus.LastNumTrialNo = FixedText32("7").Text();
    };
    // noWindows clears the windows but keeps the stale menu. The case "Window > New Window and
    // Arrange on with no window open" relies on this and is refused, while the same change
    // followed by WcAllClosed opens.
    const auto noWindows = NoChildWindowLeft;
    // Every window closed by the user, the menu as the last one's closing leaves it.
    auto closedWindows = [](S& s) {
        NoChildWindowLeft(s);
        MenuAfterEvents(s, {WcAllClosed});
    };
    // menu(slot, state) returns a closure that sets one wanted state, so a single-slot case fits a
    // table entry without a lambda of its own.
    auto menu = [](int32_t slot, int32_t state) { return [=](S& s) { s.MCStatus.MenuStateWanted[slot] = state; }; };
    // Both closures are copied into the result and run first, then second. The order matters:
    // firstSimplex rewrites the menu, so in both(firstSimplex, menu(40, 0)) the slot is switched
    // off after that rewrite and stays off.
    auto both = [](std::function<void(S&)> first, std::function<void(S&)> second) {
        return [=](S& s) {
            first(s);
            second(s);
        };
    };
    // Slot numbers of menu items used below. The expected messages name them, for example Save for
    // 3 and New Window for 37.
    const int32_t kSave = 3, kSaveAs = 4, kNewWindow = 37, kTutorialA = 46, kTutorialB = 47, kTutorialC = 48;
    const CrossCase cases[] = {
        // menu states against the phase of the run
        {"Enter Response off while a reevaluation waits for its responses",
         [](S& s) { s.MCStatus.MenuStateWanted[SlotEnterResponse] = 0; },
         "the menu state of Optimize > Enter Response is 0, but it is 1 while a reevaluation waits for its responses"},
        {"Calculate New Trial and Enter Response both off after a move",
         [&](S& s) {
             // With no reevaluation pending the same change is refused under a different phase.
             // The message now says the newest trial waits for its responses.
             noReEvaluation(s);
             s.MCStatus.MenuStateWanted[SlotEnterResponse] = 0;
         },
         "the menu state of Optimize > Enter Response is 0, but it is 1 while the newest trial waits for its "
         "responses"},
        {"Calculate New Trial on before the proposed trial has its responses",
         [&](S& s) {
             // The step's menu leaves Calculate New Trial off while its trial waits. Switching it
             // on is refused.
             noReEvaluation(s);
             s.MCStatus.MenuStateWanted[SlotCalculateNewTrial] = 1;
         },
         "the menu state of Optimize > Calculate New Trial is 1, but it is 0 while the newest trial waits for its "
         "responses"},
        {"Calculate New Trial off once the newest trial has its responses",
         [&](S& s) {
             // Evaluated 1 alone leaves Calculate New Trial at the 0 that noReEvaluation's menu
             // gave it. The file is refused because that state disagrees with a trial that has its
             // responses.
             noReEvaluation(s);
             s.CurrTrialInfo.Evaluated = 1;
         },
         "the menu state of Optimize > Calculate New Trial is 0, but it is 1 once the newest trial has its responses"},
        {"Calculate New Trial on once the newest trial has its responses",
         [&](S& s) {
             // The same evaluated trial with Calculate New Trial switched on as well agrees with
             // its phase and opens.
             noReEvaluation(s);
             s.CurrTrialInfo.Evaluated = 1;
             s.MCStatus.MenuStateWanted[SlotCalculateNewTrial] = 1;
         },
         ""},
        {"Initialize Optimization on after a move",
         [](S& s) { s.MCStatus.MenuStateWanted[SlotInitializeOptimization] = 1; },
         "the menu state of Optimize > Initialize Optimization is 1, but it is 0 while a reevaluation waits for its "
         "responses"},
        {"Edit Database on while a reevaluation waits for its responses",
         [](S& s) { s.MCStatus.MenuStateWanted[15] = 1; },
         "the menu state of Edit > Edit Database is 1, but it is 0 while a reevaluation waits for its responses"},
        {"Edit Database on once the reevaluation has its responses",
         [&](S& s) {
             // Slot 15 is Edit > Edit Database, as the messages of these cases show. Once the
             // reevaluation has its responses, switching it on is accepted.
             measured(s);
             s.MCStatus.MenuStateWanted[15] = 1;
         },
         ""},
        {"Edit Database on once the reevaluation has its responses, a control variable added since",
         [&](S& s) {
             // addedSince applies WcAddCVar after measured, and the extra switch of slot 15 to 1
             // then disagrees with a restart still to come.
             measured(s);
             addedSince(s);
             s.MCStatus.MenuStateWanted[15] = 1;
         },
         "the menu state of Edit > Edit Database is 1, but it is 0 while the restart after an added control variable "
         "is to come"},
        {"Add Control Variable off once the reevaluation has its responses, a control variable added since",
         [&](S& s) {
             // Without the manual switch, the menu WcAddCVar leaves after a measured reevaluation
             // opens. That menu includes Add Control Variable off.
             measured(s);
             addedSince(s);
         },
         ""},
        {"a first simplex waiting for its responses, Enter Response on", firstSimplex, ""},
        {"a first simplex of a definition changed since, Enter Response off, its windows closed",
         [&](S& s) {
             // The first simplex with windows cleared, and the menu of WcStarted then WcDefined,
             // opens. The same menu with windows still open is refused further on for File > Save
             // as HTML.
             firstSimplex(s);
             noWindows(s);
             after(s, {WcStarted, WcDefined});
         },
         ""},
        // the first simplex waiting for its responses is rows 0 to k, also without a window
        {"a waiting vertex that names row -1",
         [&](S& s) {
             // Until the first move, vertex i must name row i. -1 names no row, and it is refused.
             firstSimplex(s);
             s.CurrSimList[0].TrackNo = -1;
         },
         "vertex 0 of the current simplex names row -1, but until the first move vertex 0 is "
         "row 0"},
        {"a waiting vertex that names another vertex's row, with its label",
         [&](S& s) {
             // Copying row 1's label into vertex 0 does not help: the check compares the row index
             // with the vertex's place, so row 1 is refused for vertex 0 whatever the label says.
             firstSimplex(s);
             s.CurrSimList[0].TrackNo = 1;
             s.CurrSimList[0].TrialNo = s.MainDbaseList[1].TrialNo;
         },
         "vertex 0 of the current simplex names row 1, but until the first move vertex 0 is "
         "row 0"},
        {"a waiting vertex that names row -1, without a window",
         [&](S& s) {
             // The same rule holds with every window closed, checked here on vertex 1.
             firstSimplex(s);
             closedWindows(s);
             s.CurrSimList[1].TrackNo = -1;
         },
         "vertex 1 of the current simplex names row -1, but until the first move vertex 1 is "
         "row 1"},
        // until the first simplex has its responses, the mixture's definition
        // is one the project dialog's OK takes
        {"the mixture's reference values summing to 110 while the first simplex waits",
         [&](S& s) {
             // 70 in slot 0 plus slot 2's 40 gives the 110 in the message. While the first simplex
             // waits, the mixture's reference values must sum to 100.
             firstSimplex(s);
             s.CVarInfoList[0].RefValue = 70.0;
         },
         "the reference values of the mixture variables sum to 110, but until the first simplex has its responses "
         "they sum to 100"},
        {"a mixture's reference value less than half its step size within 100",
         [&](S& s) {
             // The sum is still 100 (96 + 4), but 96 plus half of slot 0's step of 10 reaches 101,
             // past 100, so slot 0 is named. Slot 2's 4 with a step of 8 lies exactly half a step
             // from 0.
             firstSimplex(s);
             s.CVarInfoList[0].RefValue = 96.0;
             s.CVarInfoList[2].RefValue = 4.0;
             s.CVarInfoList[2].StepSize = 8.0;
         },
         "the control variable in slot 0 has the reference value 96 and the step size 10, but a mixture variable's "
         "reference value lies half its step size or more within 0 to 100"},
        {"a mixture's reference values at half their step sizes from 100 and 0",
         [&](S& s) {
             // 95 lies exactly half of slot 0's step (5) below 100, and 5 in slot 2 is the mirror
             // case at 0. The edge opens.
             firstSimplex(s);
             s.CVarInfoList[0].RefValue = 95.0;
             s.CVarInfoList[2].RefValue = 5.0;
         },
         ""},
        {"the mixture's reference values summing to 140 where the user typed the first simplex",
         [&](S& s) {
             // The sum is 100 + 40 = 140, which would be refused for other first simplex types.
             // With FirstSimUserDef it opens, so the sum rule does not apply to a user-typed first
             // simplex.
             firstSimplex(s);
             s.CVarInfoList[0].RefValue = 100.0;
             s.AlgoInfo.FirstSimplexType = FirstSimUserDef;
         },
         ""},
        // a mixture's first simplex lies in its region until the first move
        {"a waiting vertex at 150 and -50, summing to 100",
         [&](S& s) {
             // Vertex 1 and its row get the same values, so the rule that a waiting vertex matches
             // its row stays satisfied. 150 and -50 still sum to 100, so only the 0 to 100 range
             // rule is left to refuse the file.
             firstSimplex(s);
             s.CurrSimList[1].CVarVal[0] = s.MainDbaseList[1].CVarVal[0] = 150.0;
             s.CurrSimList[1].CVarVal[2] = s.MainDbaseList[1].CVarVal[2] = -50.0;
         },
         "vertex 1 of the current simplex sets the mixture variable in slot 0 to 150, but until the first move each "
         "vertex keeps every mixture variable within 0 to 100"},
        {"a waiting vertex at the corners of the mixture's region",
         [&](S& s) {
             // 0 and 100 are the two corners of the range and open.
             firstSimplex(s);
             s.CurrSimList[1].CVarVal[0] = s.MainDbaseList[1].CVarVal[0] = 0.0;
             s.CurrSimList[1].CVarVal[2] = s.MainDbaseList[1].CVarVal[2] = 100.0;
         },
         ""},
        {"a waiting first simplex without a window", [&](S& s) { firstSimplex(s), closedWindows(s); }, ""},
        {"a waiting vertex one value short, without a window",
         [&](S& s) {
             // ReDimPreserve(1) leaves two values; the message counts 2 for 3 slots. Values and
             // statuses are cut together so the two lists keep one length.
             firstSimplex(s);
             closedWindows(s);
             s.CurrSimList[1].CVarVal.ReDimPreserve(1);
             s.CurrSimList[1].CVarStatus.ReDimPreserve(1);
         },
         "vertex 1 of the current simplex has 2 control-variable values for 3 slots"},
        {"a waiting vertex without responses, without a window",
         [&](S& s) {
             // ReDim(-1) empties the response list; the message reports 0 response values.
             firstSimplex(s);
             closedWindows(s);
             s.CurrSimList[1].RVarVal.ReDim(-1);
         },
         "vertex 1 of the current simplex has 0 response values for 2 responses"},
        {"a waiting first simplex a vertex short, without a window",
         [&](S& s) {
             // ReDimPreserve(0) leaves a single vertex. A simplex of dimension 1 needs 2.
             firstSimplex(s);
             closedWindows(s);
             s.CurrSimList.ReDimPreserve(0);
             s.CurrSimListLen = 0;
         },
         "the current simplex has 1 vertex, but the simplex dimension 1 gives 2"},
        {"the lists of a definition changed since, without a window",
         [&](S& s) {
             // After a definition change (WcStarted then WcDefined, windows gone) the same short
             // lists open. The length rules are not applied in that phase.
             firstSimplex(s);
             noWindows(s);
             after(s, {WcStarted, WcDefined});
             s.CurrSimList[1].RVarVal.ReDim(-1);
             s.CurrSimList[0].CVarVal.ReDimPreserve(0);
             s.CurrSimList[0].CVarStatus.ReDimPreserve(0);
         },
         ""},
        {"a first simplex of a definition changed since, Enter Response off, its windows open",
         [&](S& s) {
             // This is the same first simplex and definition-change menu as the case that opens
             // above, except that the windows stay open. The refusal then comes from File > Save
             // as HTML, whose state the menu leaves at 0.
             firstSimplex(s);
             after(s, {WcStarted, WcDefined});
         },
         "the menu state of File > Save as HTML is 0, but it is 1 while the first simplex waits for its responses"},
        {"Window > Chart off while the first simplex waits for its responses, its windows open",
         both(firstSimplex, menu(40, 0)),
         "the menu state of Window > Chart is 0, but it is 1 while the first simplex waits for its responses"},
        {"Window > Chart off while the first simplex waits for its responses, its windows closed",
         [&](S& s) {
             // Slot 40 is Window > Chart. Switching it off is refused whether the windows are open
             // or closed, since the rule follows the waiting first simplex, not the window count.
             firstSimplex(s);
             noWindows(s);
             after(s, {WcAllClosed});
             s.MCStatus.MenuStateWanted[40] = 0;
         },
         "the menu state of Window > Chart is 0, but it is 1 while the first simplex waits for its responses"},
        {"Enter Response off while the first simplex waits for its responses, its windows closed",
         [&](S& s) {
             // The menu state is set after WcAllClosed, so the closing event's own state for Enter
             // Response is overwritten with 0.
             firstSimplex(s);
             noWindows(s);
             after(s, {WcAllClosed});
             s.MCStatus.MenuStateWanted[SlotEnterResponse] = 0;
         },
         "the menu state of Optimize > Enter Response is 0, but it is 1 while the first simplex waits for its "
         "responses"},
        // the other slots: the file's commands, the windows', the tutorials'
        {"File > Save off", menu(kSave, 0),
         "the menu state of File > Save is 0, but it is 1 while a reevaluation waits for its responses"},
        {"File > Save As off once the newest trial has its responses",
         [&](S& s) {
             // This sets up the phase where the newest trial has its responses and Calculate New
             // Trial is on, a state that opens on its own. Switching off Save As is then the only
             // disagreement.
             noReEvaluation(s);
             s.CurrTrialInfo.Evaluated = 1;
             s.MCStatus.MenuStateWanted[SlotCalculateNewTrial] = 1;
             s.MCStatus.MenuStateWanted[kSaveAs] = 0;
         },
         "the menu state of File > Save As is 0, but it is 1 once the newest trial has its responses"},
        {"Window > New Window off with windows open", menu(kNewWindow, 0),
         "the menu state of Window > New Window is 0, but it is 1 while child windows are open"},
        {"Window > New Window and Arrange on with no window open", noWindows,
         "the menu state of Window > New Window is 1, but it is 0 while no child window is open"},
        {"Window > New Window and Arrange off with no window open",
         [&](S& s) {
             // noWindows followed by WcAllClosed is the window-free state the program reaches
             // itself, and it opens.
             noWindows(s);
             after(s, {WcAllClosed});
         },
         ""},
        {"Edit > Cut, Copy and Paste on as the current trial's activation leaves them",
         [&](S& s) { after(s, {WcCurrTrial}); }, ""},
        {"Edit > Cut on with windows open, but no current-trial window",
         [&](S& s) {
             // The menu of an active current-trial window is kept while that window's count drops
             // to 0. The other windows stay, so Cut on disagrees.
             after(s, {WcCurrTrial});
             s.MdiWinInfo.NoOfCurrTrialWin = 0;
         },
         "the menu state of Edit > Cut is 1, but it is 0 while child windows are open, none of them a current-trial "
         "window"},
        {"Edit > Cut and Paste on with the current-trial window closed as the last",
         [&](S& s) {
             // WcAllClosed is applied after the windows are cleared. The case opens with Cut and
             // Paste on after the last window, a current-trial one, has been closed.
             after(s, {WcCurrTrial});
             noWindows(s);
             after(s, {WcAllClosed});
         },
         ""},
        {"Chart > Customize Chart on with windows open, but no chart window",
         [&](S& s) {
             // This clears the same four chart fields NoChildWindowLeft clears, but leaves the
             // other window counts. Chart windows are gone while other child windows remain open.
             after(s, {WcChartOn});
             s.MdiWinInfo.NoOfChartWin = 0;
             s.MdiWinInfo.NextChartWinIndex = 0;
             s.ChartInfoList.ReDimPreserve(0);
             s.ChartInfoListLen = 0;
         },
         "the menu state of Chart > Customize Chart is 1, but it is 0 while child windows are open, none of them a "
         "chart window"},
        {"Chart > Customize Chart on with a chart window open", [&](S& s) { after(s, {WcChartOn}); }, ""},
        {"Tutorial A on with two responses", menu(kTutorialA, 1),
         "the menu state of Help > Simulators > Tutorial A is 1, but it is 0 in a project other than a mixture of 3 "
         "control variables with 1 response (Tutorial A's)"},
        {"Tutorial C on with three slots, one removed, and two responses", menu(kTutorialC, 1), ""},
        {"Tutorial C on while the first simplex of two control variables waits for its responses",
         both(firstSimplex, menu(kTutorialC, 1)),
         "the menu state of Help > Simulators > Tutorial C is 1, but it is 0 in a project other than one of 3 control "
         "variables with 2 responses (Tutorial C's)"},
        {"Tutorial B on while the first simplex of two control variables and two responses waits for them",
         both(firstSimplex, menu(kTutorialB, 1)), ""},
        // a pending reevaluation against the vertex it measures again
        {"ReEvIndex 1 -> 0", [](S& s) { s.ProjStatus.ReEvIndex = 0; },
         "the vertex to be reevaluated is 0, labelled \"6\", but the reevaluation trial is labelled \"4RE1\""},
        {"ReEvIndex 1 -> 0 once the reevaluation has its responses",
         [&](S& s) {
             // The mismatch between ReEvIndex and the reevaluation's label is refused whether or
             // not the reevaluation has been measured.
             measured(s);
             s.ProjStatus.ReEvIndex = 0;
         },
         "the vertex to be reevaluated is 0, labelled \"6\", but the reevaluation trial is labelled \"4RE1\""},
        {"a reevaluation trial of other settings",
         [](S& s) { s.ReEvTrial.CVarVal[0] = s.MainDbaseList[6].CVarVal[0] = 31.0; },
         "the vertex to be reevaluated is 1, but the reevaluation trial sets the control variable in slot 0 to 31, "
         "the vertex to 30"},
        {"a reevaluation trial without a setting the vertex has", [](S& s) { s.ReEvTrial.CVarStatus[2] = 0; },
         "the vertex to be reevaluated is 1, but the reevaluation trial sets the control variable in slot 2 to no "
         "value (70), the vertex to 70"},
        {"a reevaluation trial whose row has other settings", [](S& s) { s.MainDbaseList[6].CVarVal[0] = 31.0; },
         "the reevaluation trial sets the control variable in slot 0 to 30, but its row 6 to 31"},
        {"a reevaluation trial whose row lacks a setting", [](S& s) { s.MainDbaseList[6].CVarStatus[2] = 0; },
         "the reevaluation trial sets the control variable in slot 2 to 70, but its row 6 to no value (70)"},
        // Edit Database moves a measured reevaluation trial with its row
        {"a measured reevaluation whose row alone was edited since",
         [&](S& s) {
             // The row's two settings are edited together, 31 and 69, so the mixture still sums to
             // 100 and only the trial-versus-row disagreement is reported.
             measured(s);
             s.MainDbaseList[6].CVarVal[0] = 31.0;
             s.MainDbaseList[6].CVarVal[2] = 69.0;
         },
         "the reevaluation trial sets the control variable in slot 0 to 30, but its row 6 to 31"},
        {"a measured reevaluation trial holding vertex 0's settings, its row vertex 1's",
         [&](S& s) {
             // The whole value list is copied from vertex 0, so slot 0 becomes 50 while row 6
             // keeps 30.
             measured(s);
             s.ReEvTrial.CVarVal = s.CurrSimList[0].CVarVal;
         },
         "the reevaluation trial sets the control variable in slot 0 to 50, but its row 6 to 30"},
        {"a measured reevaluation trial whose settings were edited since",
         [&](S& s) {
             // When the trial and its row carry the same edit the file opens: Edit Database moves
             // both together, and the rule only compares them.
             measured(s);
             s.ReEvTrial.CVarVal[0] = s.MainDbaseList[6].CVarVal[0] = 31.0;
             s.ReEvTrial.CVarVal[2] = s.MainDbaseList[6].CVarVal[2] = 69.0;
         },
         ""},
        {"a reevaluation of a vertex labelled with 31 digits, its own label cut at 32",
         [](S& s) {
             // Vertex 1 and row 3 get a label of 31 sevens. The reevaluation's label is that plus
             // "RE1", 34 characters. The refusal that comes is the numbering order: row 4's 5 is
             // below row 3's 31-digit number.
             const std::string label(31, '7');
             s.CurrSimList[1].TrialNo = s.MainDbaseList[3].TrialNo = label;
             s.ReEvTrial.TrialNo = s.MainDbaseList[6].TrialNo = s.CurrTrialInfo.LastTrialNo = label + "RE1";
             s.ReEvInfo.ReEvTrialNo = label + "RE1";
         },
         "row 4 of the trial database is numbered 5, but row 3 before it is numbered 7777777777777777777777777777777"},
        {"a second reevaluation, labelled in lower case",
         [](S& s) {
             // Row 4 and the reflection candidate become the first reevaluation, "4RE1". The
             // pending one becomes "4re2" in lower case, with 2 earlier evaluations found (rows 3
             // and 4) and 1 chosen. The file opens, so the case of the mark does not matter.
             s.MainDbaseList[4].TrialNo = s.RTrial.TrialNo = "4RE1";
             s.ReEvTrial.TrialNo = s.MainDbaseList[6].TrialNo = s.CurrTrialInfo.LastTrialNo = "4re2";
             s.ReEvInfo = {"4re2", 2, 1, DynList<int32_t>({3, 4})};
         },
         ""},
        // the trials' numbers: the last one is the highest a row holds, each
        // row's is above the rows' before it (a reevaluation's one given
        // before it), and the newest trial is labelled as its row
        {"the number of the last trial one below the highest a row holds",
         [](S& s) { s.ProjStatus.LastNumTrialNo = FixedText32("5").Text(); },
         "the number of the last trial is 5, but row 5 of the trial database is numbered 6"},
        {"the number of the last trial one above the highest a row holds",
         [](S& s) { s.ProjStatus.LastNumTrialNo = FixedText32("7").Text(); },
         "the number of the last trial is 7, but the trials are numbered up to 6"},
        {"the last trial numbered 9 wherever it stands, above the rows before it",
         [](S& s) {
             // Row 5, the proposed trial and vertex 0 all hold the label "9" together, and the
             // last number follows. A number skipping 7 and 8 still opens because it is above
             // every row before it.
             s.MainDbaseList[5].TrialNo = s.EvTrial.TrialNo = s.CurrSimList[0].TrialNo = "9";
             s.ProjStatus.LastNumTrialNo = FixedText32("9").Text();
         },
         ""},
        {"a row numbered as the row before it", [](S& s) { s.MainDbaseList[4].TrialNo = s.RTrial.TrialNo = "4"; },
         "row 4 of the trial database is numbered 4, but row 3 before it is numbered 4"},
        {"a row numbered below the row before it", [](S& s) { s.MainDbaseList[2].TrialNo = "1"; },
         "row 2 of the trial database is numbered 1, but row 1 before it is numbered 2"},
        {"a row labelled as a reevaluation of a trial numbered after it",
         [](S& s) { s.MainDbaseList[2].TrialNo = "5RE1"; },
         "row 2 of the trial database is labelled \"5RE1\", a reevaluation of trial 5, but row 1 before it is "
         "numbered 2"},
        {"a row labelled as a reevaluation of the trial before it", [](S& s) { s.MainDbaseList[2].TrialNo = "2RE1"; },
         ""},
        {"a row whose label holds no trial number", [](S& s) { s.MainDbaseList[2].TrialNo = "x"; },
         "row 2 of the trial database is labelled \"x\", which holds no trial number"},
        {"the newest trial labelled otherwise than its row", [](S& s) { s.CurrTrialInfo.LastTrialNo = "4RE2"; },
         "the newest trial is labelled \"4RE2\", but its row 6 \"4RE1\""},
        // the earlier evaluations that the last reevaluation found, found
        // again from the rows before the newest of its time
        {"an earlier evaluation moved to the row before", [](S& s) { s.ReEvInfo.ReEvFoundTrackNo[0] = 2; },
         "earlier evaluation 0 of the reevaluated trial names row 2, but trial \"4\" has 1 before its reevaluation "
         "in row 6: row 3"},
        {"one earlier evaluation more, of another point",
         [](S& s) {
             // Row 4 is added as a second earlier evaluation. The rows before row 6 hold only one
             // evaluation of trial "4", row 3, so the count is refused.
             s.ReEvInfo.NoOfReEvFound = 2;
             s.ReEvInfo.ReEvFoundTrackNo = DynList<int32_t>({3, 4});
         },
         "the number of earlier evaluations of the reevaluated trial is 2, but trial \"4\" has 1 before its "
         "reevaluation in row 6: row 3"},
        {"one earlier evaluation less", [](S& s) { s.ReEvInfo.NoOfReEvFound = 0; },
         "the number of earlier evaluations of the reevaluated trial is 0, but trial \"4\" has 1 before its "
         "reevaluation in row 6: row 3"},
        {"the earlier evaluations listed once more",
         [](S& s) {
             // The count is left at 1 while row 3 is listed twice. The list's length is checked
             // against the count, and the refusal reports 1 found and 2 listed.
             s.ReEvInfo.ReEvFoundTrackNo = DynList<int32_t>({3, 3});
         },
         "the reevaluation found 1 earlier trial, but lists 2"},
        {"the last reevaluation labelled as a second one",
         [](S& s) {
             // The reevaluation trial, its row and the newest trial take "4RE2" together. The only
             // remaining conflict is the number after "RE": 1 earlier evaluation gives "4RE1".
             s.ReEvInfo.ReEvTrialNo = "4RE2";
             s.ReEvTrial.TrialNo = s.MainDbaseList[6].TrialNo = s.CurrTrialInfo.LastTrialNo = "4RE2";
         },
         "the last reevaluation is labelled \"4RE2\", but it found 1 earlier evaluation of trial \"4\": \"4RE1\""},
        {"the last reevaluation labelled otherwise than the reevaluation trial",
         [](S& s) { s.ReEvInfo.ReEvTrialNo = "3RE1"; },
         "the last reevaluation is labelled \"3RE1\", but the reevaluation trial \"4RE1\""},
        {"no reevaluation begun, none found", [&](S& s) { noneBegun(s); }, ""},
        {"no reevaluation begun, none found, as a record of no project holds it",
         [&](S& s) {
             // 0 and 0 open as well as the reset's -1 and -1. A project with no reevaluation begun
             // accepts both records.
             noneBegun(s);
             s.ReEvInfo.NoOfReEvFound = s.ReEvInfo.ReEvTrialsBack = 0;
         },
         ""},
        {"no reevaluation begun, but an earlier evaluation listed",
         [&](S& s) {
             // With none begun, any positive count is refused even though row 3 exists.
             noneBegun(s);
             s.ReEvInfo.NoOfReEvFound = 1;
             s.ReEvInfo.ReEvFoundTrackNo = DynList<int32_t>({3});
         },
         "the number of earlier evaluations of the reevaluated trial is 1, but no reevaluation has begun"},
        {"no reevaluation begun, but one earlier evaluation chosen to average with",
         [&](S& s) {
             // ReEvTrialsBack 1 is refused on its own, with the found count still at the reset's
             // -1.
             noneBegun(s);
             s.ReEvInfo.ReEvTrialsBack = 1;
         },
         "the number of earlier evaluations chosen to average with is 1, but no reevaluation has begun"},
        {"no reevaluation begun, but a row labelled as one",
         [&](S& s) {
             // The last number is lowered to 6, so the numbering rule still holds. Only the
             // reevaluation-style label on row 6 is left to be refused.
             noneBegun(s);
             s.MainDbaseList[6].TrialNo = s.EvTrial.TrialNo = s.CurrTrialInfo.LastTrialNo = "4RE1";
             s.ProjStatus.LastNumTrialNo = FixedText32("6").Text();
         },
         "row 6 of the trial database is labelled \"4RE1\", a reevaluation, but no reevaluation has begun"},
        // the caption numbers of the windows stored against the last ones given
        {"a database window captioned with a number above the last given",
         [](S& s) { s.MdiWinInfo.DbaseWinCaption[1] = "Mill - Database:5"; },
         "the caption number of the last database window is 4, but database window 1 is captioned \"Mill - "
         "Database:5\""},
        {"a database window captioned with the last number given",
         [](S& s) { s.MdiWinInfo.DbaseWinCaption[1] = "Mill - Database:4"; }, ""},
        {"a database window of a caption title that holds a number of its own, renamed since",
         [](S& s) { s.MdiWinInfo.DbaseWinCaption[1] = "Mill - Database:9 - Database:4"; }, ""},
        {"the caption numbers 0 with every window captioned as the program numbers them",
         [](S& s) {
             // All three caption numbers are set to 0. The chart window's caption then carries
             // ":1", above the last number given.
             MdiWinInfoRec& w = s.MdiWinInfo;
             w.DbaseWinCaptionNo = w.ChartWinCaptionNo = w.CurrTrialWinCaptionNo = 0;
             w.ChartWinCaption[0] = "Mill - Chart:1 - Membership";
         },
         "the caption number of the last chart window is 0, but chart window 0 is captioned \"Mill - Chart:1 - "
         "Membership\""},
        {"a current-trial window of a caption title changed since, captioned with a number above the last given",
         [](S& s) { s.MdiWinInfo.CurrTrialWinCaption[0] = "Old - Current Trial(s):2"; },
         "the caption number of the last current-trial window is 1, but current-trial window 0 is captioned \"Old - "
         "Current Trial(s):2\""},
        // every comment's row has that comment
        {"a third comment on a row that has another", [&](S& s) { thirdComment(s, 2); },
         "comment 2 belongs to row 2, but row 2 has comment 0"},
        {"a third comment on a row that has none", [&](S& s) { thirdComment(s, 3); },
         "comment 2 belongs to row 3, but row 3 has none"},
        // the mixture's marks and the vertices' sums
        {"a mixture mark 1 -> 0", [](S& s) { s.CVarInfoList[0].Mixture = 0; },
         "the file marks a mixture, but 1 control variable in use has the mixture mark 1"},
        {"the fill without its mixture mark", [](S& s) { s.CVarInfoList[2].Mixture = 0; },
         "the fill variable of the mixture, slot 2, has the mixture mark 0"},
        {"a vertex whose mixture sums to 124.7",
         [](S& s) { s.CurrSimList[1].CVarVal[0] = s.MainDbaseList[3].CVarVal[0] = 54.7; },
         "the mixture variables of vertex 1 of the current simplex sum to 124.7, not to 100"},
        {"a vertex whose mixture misses 100 by 1.5E-11", [](S& s) { s.CurrSimList[0].CVarVal[2] = 50.0 + 0x1p-36; },
         "the mixture variables of vertex 0 of the current simplex sum to 100.00000000001455, not to 100"},
        {"a vertex whose mixture misses 100 by what rounding the fill leaves",
         [](S& s) { s.CurrSimList[0].CVarVal[2] = 50.0000000000004; }, ""},
        {"the row of a vertex whose mixture sums to 60, the restart after an added variable to come",
         [](S& s) { s.MainDbaseList[3].CVarVal[0] = -10.0; },
         "the mixture variables of row 3 of the trial database sum to 60, not to 100"},
        {"a measured reevaluation trial whose mixture sums to 101",
         [&](S& s) {
             measured(s);
             s.ReEvTrial.CVarVal[0] = s.MainDbaseList[6].CVarVal[0] = 31.0;
         },
         "the mixture variables of the reevaluation trial sum to 101, not to 100"},
        {"the row of a measured reevaluation trial whose mixture sums to 100.5, the restart to come",
         [&](S& s) {
             measured(s);
             addedSince(s);
             s.MainDbaseList[6].CVarVal[2] = 70.5;
         },
         "the mixture variables of row 6 of the trial database sum to 100.5, not to 100"},
        {"a row that is no vertex, off 100 (Change Current Simplex may take it)",
         [](S& s) { s.MainDbaseList[1].CVarVal[0] = 1E+99; },
         "the mixture variables of row 1 of the trial database sum to 1E+99, not to 100"},
        // The steps over trials outside the mixture's region propose the last
        // one when they find none inside: it is measured and may enter the simplex.
        {"a vertex and its row with components of 150 and -50, summing to 100",
         [](S& s) {
             // After the first move (the rich project's phase) a vertex and its row outside 0 to
             // 100 open, because they still sum to 100.
             s.CurrSimList[0].CVarVal[0] = s.MainDbaseList[5].CVarVal[0] = 150.0;
             s.CurrSimList[0].CVarVal[2] = s.MainDbaseList[5].CVarVal[2] = -50.0;
         },
         ""},
        {"a vertex at the corners of the mixture's region",
         [](S& s) {
             // The corners of the range open in the moved simplex as well.
             s.CurrSimList[0].CVarVal[0] = s.MainDbaseList[5].CVarVal[0] = 100.0;
             s.CurrSimList[0].CVarVal[2] = s.MainDbaseList[5].CVarVal[2] = 0.0;
         },
         ""},
        {"a hidden vertex of an infeasible mixture, a mixture variable added since",
         [](S& s) {
             // The vertex names no row (-1), so its infeasible values are not mirrored into any
             // row. Marking it impossible lets the file open with values outside the mixture's
             // range and a sum of 115.
             s.CurrSimList[0].TrackNo = -1;
             s.CurrSimList[0].CVarVal[0] = -5.0;
             s.CurrSimList[0].CVarVal[2] = 120.0;
             s.CurrSimList[0].Impossible = 1;
         },
         ""},
        // the coefficients of the method
        {"RCoeff 0", [](S& s) { s.AlgoInfo.RCoeff = 0.0; }, "the reflection coefficient R is 0, outside 1 to 2"},
        {"ECoeff -2", [](S& s) { s.AlgoInfo.ECoeff = -2.0; },
         "the expansion coefficient E is -2, below 1.5 times R, 2.25 (R is 1.5)"},
        {"ECoeff -1.7E+308", [](S& s) { s.AlgoInfo.ECoeff = -1.7E+308; },
         "the expansion coefficient E is -1.7E+308, below 1.5 times R, 2.25 (R is 1.5)"},
        {"ECoeff 4.6", [](S& s) { s.AlgoInfo.ECoeff = 4.6; },
         "the expansion coefficient E is 4.6, above 3 times R, 4.5 (R is 1.5)"},
        {"ECoeff 1.65 with R 1.1, below the product 1.5 x 1.1 of doubles",
         [](S& s) {
             // R is 1.1, so E's lower bound is 1.5 times R, computed in doubles as
             // 1.6500000000000001, and 1.65 falls below it. C+ is set to 0.5, inside 0.3 to 0.7
             // times R, so E is the only coefficient refused.
             s.AlgoInfo.RCoeff = 1.1;
             s.AlgoInfo.CposCoeff = 0.5;
             s.AlgoInfo.ECoeff = 1.65;
         },
         "the expansion coefficient E is 1.65, below 1.5 times R, 1.6500000000000001 (R is 1.1)"},
        {"ECoeff at the product 1.5 x 1.1 of doubles",
         [](S& s) {
             // E is the very product 1.5 * 1.1 the bound computes, so it sits on the bound and
             // opens.
             s.AlgoInfo.RCoeff = 1.1;
             s.AlgoInfo.CposCoeff = 0.5;
             s.AlgoInfo.ECoeff = 1.5 * 1.1;
         },
         ""},
        {"CnegCoeff 0.2999", [](S& s) { s.AlgoInfo.CnegCoeff = 0.2999; },
         "the contraction coefficient C- is 0.2999, outside 0.3 to 0.7"},
        {"CposCoeff 1.4 with R 1.5", [](S& s) { s.AlgoInfo.CposCoeff = 1.4; },
         "the contraction coefficient C+ is 1.4, above 0.7 times R, 1.0499999999999998 (R is 1.5)"},
        {"CposCoeff 0.3 with R just over 1",
         [](S& s) {
             // R is one step above 1, so 0.3 times R is 0.30000000000000004 and a C+ of exactly
             // 0.3 is below it. C- of 0.5 and E of 2.0 lie inside their ranges for this R.
             s.AlgoInfo.RCoeff = 1.0000000000000002;
             s.AlgoInfo.CnegCoeff = 0.5;
             s.AlgoInfo.CposCoeff = 0.3;
             s.AlgoInfo.ECoeff = 2.0;
         },
         "the contraction coefficient C+ is 0.3, below 0.3 times R, 0.30000000000000004 (R is 1.0000000000000002)"},
        {"RCoeff 0 with the centroid kept",
         [](S& s) {
             // The R range of 1 to 2 applies to the centroid-keeping method too.
             s.AlgoInfo.SimplexMethod = MethodKeepCentroid;
             s.AlgoInfo.RCoeff = 0.0;
         },
         "the reflection coefficient R is 0, outside 1 to 2"},
        {"the edges of the ranges",
         [](S& s) {
             // With R at 2: C- at 0.7, its top; C+ at 1.4, which is 0.7 times R; E at 6, which is
             // 3 times R. Every coefficient sits on its upper edge and the file opens.
             s.AlgoInfo.RCoeff = 2.0;
             s.AlgoInfo.CnegCoeff = 0.7;
             s.AlgoInfo.CposCoeff = 1.4;
             s.AlgoInfo.ECoeff = 6.0;
         },
         ""},
        {"the lower edges of the ranges",
         [](S& s) {
             // With R at 1: C- and C+ at 0.3 and E at 1.5. These are the lower edges (0.3, 0.3
             // times R and 1.5 times R), and the file opens.
             s.AlgoInfo.RCoeff = 1.0;
             s.AlgoInfo.CnegCoeff = 0.3;
             s.AlgoInfo.CposCoeff = 0.3;
             s.AlgoInfo.ECoeff = 1.5;
         },
         ""},
        {"the Basic method with the coefficients of another", [](S& s) { s.AlgoInfo.SimplexMethod = MethodBasic; },
         "the reflection coefficient R is 1.5, but the Basic method takes 1"},
        {"the Basic method with its own coefficients",
         [](S& s) {
             // With the Basic method every coefficient must be its own: R 1, both contractions
             // 0.5, E 2. Changing only the method, as the case above does, is refused on R 1.5.
             s.AlgoInfo.SimplexMethod = MethodBasic;
             s.AlgoInfo.RCoeff = 1.0;
             s.AlgoInfo.CnegCoeff = s.AlgoInfo.CposCoeff = 0.5;
             s.AlgoInfo.ECoeff = 2.0;
         },
         ""},
        // settings and responses within the number limit
        {"a vertex setting of 1.7E+308", [](S& s) { s.CurrSimList[0].CVarVal[0] = 1.7E+308; },
         "vertex 0 of the current simplex sets the control variable in slot 0 to 1.7E+308, outside -1E+100 to "
         "1E+100"},
        {"a response of -1.1E+100", [](S& s) { s.MainDbaseList[2].RVarVal[1] = -1.1E+100; },
         "row 2 of the trial database has the value -1.1E+100 for response 1, outside -1E+100 to 1E+100"},
        {"a candidate beyond the limit", [](S& s) { s.ETrial.CVarVal[2] = 2E+100; },
         "the expansion candidate sets the control variable in slot 2 to 2E+100, outside -1E+100 to 1E+100"},
        {"settings and responses at the limit and the markers of no value",
         [](S& s) {
             // A response at -1E+100 sits on the lower limit. The row 1 response of -1 and
             // CwTrial's UndefinedValue check that a no-value marker is not taken as out of range.
             s.MainDbaseList[0].CVarVal[1] = 1E+100;  // the removed slot: no mixture variable
             s.MainDbaseList[0].RVarVal[0] = -1E+100;
             s.MainDbaseList[1].RVarVal[1] = -1.0;
             s.CwTrial.CVarVal[0] = UndefinedValue;
         },
         ""},
    };
    // Cases run in table order. Each builds its file from a fresh copy of Rich, so one case's
    // change never reaches another.
    for (const CrossCase& c : cases) {
        // The trace puts the case's description on every failure raised inside the two helper
        // calls.
        SCOPED_TRACE(c.What);
        const std::string bytes = FileWith(c.Put);
        // An empty Says means the case must open and save unchanged; any other text is the
        // expected refusal.
        if (*c.Says)
            ExpectOneRefusal(bytes, c.Says, c.What);
        else
            ExpectOpensAndSaves(bytes, c.What);
    }

    // A project that is no mixture has no fill.
    MakeDefinedTwoVariableProject();
    // The defined two-variable project's bytes are decoded into `two`. Later cases in this block
    // start from copies of that record, not of Rich.
    QNPStagingRec two;
    const std::string saved = SavedBytes();
    ASSERT_NO_THROW(DecodeProjectFile(saved.data(), saved.size(), two));
    // MakeTheOpenProject is called again after the two-variable project has been captured, as in
    // SetUp.
    MakeTheOpenProject();
    // `two` is left unchanged so it can serve the following loops; the fill mark goes on a copy.
    QNPStagingRec fill = two;
    fill.CVarInfoList[1].MixFill = 1;
    ExpectOneRefusal(EncodeStaging(fill),
                     "the file marks no mixture, but the control variable in slot 1 has the fill mark 1",
                     "a fill without a mixture");

    // A project only defined offers no command of a run and no simulator:
    // each raised an unanticipated error on a file that offered it.
    ExpectOpensAndSaves(saved, "the defined project");
    // Each slot is switched on in its own copy of `two`. A project with no first simplex is
    // refused for every one of these slots, and MenuSlotItem supplies the item name used in the
    // message.
    for (const int32_t slot : {15, 17, 18, 19, kTutorialA, kTutorialC, 30, 33, 37}) {
        QNPStagingRec on = two;
        on.MCStatus.MenuStateWanted[slot] = 1;
        ExpectOneRefusal(EncodeStaging(on),
                         "the menu state of " + MenuSlotItem(slot) +
                             " is 1, but it is 0 while the project has no first simplex",
                         MenuSlotItem(slot) + " on in a defined project");
    }
    // The reverse check: these slots must be on in a defined project, so switching any one of them
    // off is refused.
    for (const int32_t slot : {kSave, kSaveAs, 0, 1, SlotInitializeOptimization}) {
        QNPStagingRec off = two;
        off.MCStatus.MenuStateWanted[slot] = 0;
        ExpectOneRefusal(EncodeStaging(off),
                         "the menu state of " + MenuSlotItem(slot) +
                             " is 0, but it is 1 while the project has no first simplex",
                         MenuSlotItem(slot) + " off in a defined project");
    }
}

// The fields the program derives itself, each changed alone in every place
// it occurs: refused with one message whatever windows the file stores, and
// the program's own value opens.  Until the first move the first simplex
// takes every vertex's row from its place, and a vertex and its row hold
// the same settings; a vertex's lists fit
// the definitions in every phase that uses them, with or without windows; a
// measured reevaluation trial keeps its row's settings in every slot (Edit
// Database moves them together); and every row of a mixture sums to 100.
TEST_F(ProjectFileDomains, DerivedFieldsAreRefusedWhereverTheyOccurWhateverWindowsAreStored) {
    using S = QNPStagingRec;
    // This phase is the waiting first simplex followed by FirstSimEvaluated set to 1 and the menu
    // of WcFirstSimEvaluated. That places it after the first simplex's responses but still before
    // the first move.
    auto firstSimplexMeasured = [](S& s) {
        FirstSimplexWaiting(s);
        s.ProjStatus.FirstSimEvaluated = 1;
        MenuAfterEvents(s, {WcFirstSimEvaluated});
        s.MCStatus.MenuStateWanted[47] = 1;  // Tutorial B, as the initialization of this project leaves it
    };
    // asStored changes nothing. As a window choice it keeps the rich project's windows; as a phase
    // it keeps the rich project's phase, after the first move with a reevaluation pending.
    auto asStored = [](S&) {};
    // Closing the last window leaves the menu as its event does.
    auto noWindows = [](S& s) {
        NoChildWindowLeft(s);
        MenuAfterEvents(s, {WcAllClosed});
    };
    // Two window choices times three phases gives six combinations. Each combination runs all the
    // vertex and row checks below.
    const std::function<void(S&)> windows[] = {asStored, noWindows};
    const std::function<void(S&)> phases[] = {FirstSimplexWaiting, firstSimplexMeasured, asStored};
    // Counts come from Rich: the simplex has 2 vertices and the database 7 rows (0 to 6).
    const int32_t vertices = Rich.CurrSimList.Count(), rows = Rich.MainDbaseList.Count();
    for (const auto& window : windows) {
        for (const auto& phase : phases) {
            // The pointer differences give each combination's position in its array, used for the
            // trace label.
            SCOPED_TRACE("windows " + std::to_string(&window - windows) + ", phase " + std::to_string(&phase - phases));
            // The order is fixed: phase first, then windows, then the change under test. The
            // change comes last so neither the phase nor the window step can undo it.
            auto with = [&](const std::function<void(S&)>& change) {
                return FileWith([&](S& s) {
                    phase(s);
                    window(s);
                    change(s);
                });
            };
            // The unchanged combination must open first. A refusal later is then caused by the
            // single change, not by the phase.
            ExpectOpensAndSaves(with([](S&) {}), "the phase as the program leaves it");
            // Only the third phase, the rich project as stored, is after the first move. It is
            // recognised by its address in `phases`.
            const bool beforeTheFirstMove = &phase != &phases[2];
            // Each vertex is checked on its own, with the change applied to a fresh copy each
            // time.
            for (int32_t i = 0; i < vertices; ++i) {
                const std::string vertex = "vertex " + std::to_string(i) + " of the current simplex";
                // Before the first move every row other than the vertex's own, and -1, is refused.
                // With 7 rows that is 7 refusals per vertex: the values -1 to 6, less i.
                if (beforeTheFirstMove)
                    for (int32_t r = -1; r < rows; ++r)
                        if (r != i)
                            ExpectOneRefusal(with([&](S& s) {
                                                 // For a real row the label is copied too, so only
                                                 // the row index disagrees with the vertex's place.
                                                 s.CurrSimList[i].TrackNo = r;
                                                 if (r >= 0) s.CurrSimList[i].TrialNo = s.MainDbaseList[r].TrialNo;
                                             }),
                                             vertex + " names row " + std::to_string(r) +
                                                 ", but until the first move vertex " + std::to_string(i) + " is row " +
                                                 std::to_string(i),
                                             vertex + " in row " + std::to_string(r));
                // Until the first move a vertex and its row hold the same
                // settings: one moved along the mixture's line (still
                // summing to 100) in either of them.  Their responses may
                // differ: a tutorial's simulator sets them in the vertex,
                // and Enter Response confirms them into the row.
                for (const bool inRow : {false, true}) {
                    // After the first move the loop body ends at once, so the setting checks run
                    // only for the first two phases.
                    if (!beforeTheFirstMove) break;
                    // Before the first move vertex i and row i hold the same settings, so x is
                    // slot 0's value in both.
                    const double x = Rich.MainDbaseList[i].CVarVal[0];
                    // moved gives the text of a plus 0.5 when `by` is true, and of a otherwise.
                    // The edited side of the message shows x + 0.5 and the unedited side shows x.
                    auto moved = [](double a, bool by) { return NumToText(by ? a + 0.5 : a, '.'); };
                    ExpectOneRefusal(with([&](S& s) {
                                         // Depending on inRow the edit goes to the row or to the
                                         // vertex, never both. This is the disagreement the rule
                                         // catches.
                                         TrialRec& t = inRow ? s.MainDbaseList[i] : s.CurrSimList[i];
                                         // Slot 0 rises by 0.5 and slot 2 falls by 0.5, so the
                                         // mixture still sums to 100. The sum rule cannot fire
                                         // before the settings rule.
                                         t.CVarVal[0] += 0.5;
                                         t.CVarVal[2] -= 0.5;
                                     }),
                                     vertex + " sets the control variable in slot 0 to " + moved(x, !inRow) +
                                         ", but until the first move its row " + std::to_string(i) + " to " +
                                         moved(x, inRow),
                                     vertex + (inRow ? "'s row" : "") + " moved along the mixture");
                }
                // Before the first move a vertex may hold a response and its evaluated mark while
                // its row does not. The file opens and saves unchanged.
                if (beforeTheFirstMove)
                    ExpectOpensAndSaves(with([&](S& s) {
                                            s.CurrSimList[i].RVarVal[1] += 0.5;
                                            s.CurrSimList[i].Evaluated = 1;
                                        }),
                                        vertex + " with a response its row has not yet");
                // Too few values is refused in every phase and window combination, including after
                // the first move.
                ExpectOneRefusal(with([&](S& s) {
                                     s.CurrSimList[i].CVarVal.ReDimPreserve(1);
                                     s.CurrSimList[i].CVarStatus.ReDimPreserve(1);
                                 }),
                                 vertex + " has 2 control-variable values for 3 slots", vertex + " one value short");
                // ReDim(-1) leaves no responses. The message counts 0 of the project's 2.
                ExpectOneRefusal(with([&](S& s) { s.CurrSimList[i].RVarVal.ReDim(-1); }),
                                 vertex + " has 0 response values for 2 responses", vertex + " without responses");
            }
            // Any row of a mixture (Change Current Simplex may take it) off 100.
            for (int32_t r = 0; r < 6; ++r)
                ExpectOneRefusal(with([&](S& s) { s.MainDbaseList[r].CVarVal[0] += 0.5; }),
                                 "the mixture variables of row " + std::to_string(r) +
                                     " of the trial database sum to 100.5, not to 100",
                                 "row " + std::to_string(r) + " off 100");
        }
    }
    // A measured reevaluation trial against its row, slot by slot.
    for (const int32_t slot : {0, 2}) {
        // The reevaluation is made measured (three evaluated marks) with Calculate New Trial on.
        // The change is applied last, so the slot checks run against a state that opens.
        auto measuredWith = [&](const std::function<void(S&)>& change) {
            return FileWith([&](S& s) {
                s.CurrTrialInfo.Evaluated = s.ReEvTrial.Evaluated = s.MainDbaseList[6].Evaluated = 1;
                s.MCStatus.MenuStateWanted[SlotCalculateNewTrial] = 1;
                change(s);
            });
        };
        // `was` is the reevaluation trial's own value in the slot. The row's "no value" message
        // shows it in parentheses.
        const double was = Rich.ReEvTrial.CVarVal[slot];
        // Moved along the mixture's line, so that it still sums to 100.
        const double move = slot == 0 ? 0.5 : -0.5;
        // For slot 0 the move is +0.5 on slot 0 and -0.5 on slot 2. For slot 2, move is -0.5, so
        // slot 2 drops 0.5 and slot 0 rises 0.5, the same pair of values. The expected message
        // therefore names slot 0 with its value plus 0.5 in both rounds.
        ExpectOneRefusal(measuredWith([&](S& s) {
                             s.ReEvTrial.CVarVal[slot] += move;
                             s.ReEvTrial.CVarVal[2 - slot] -= move;
                         }),
                         "the reevaluation trial sets the control variable in slot 0 to " +
                             NumToText(Rich.ReEvTrial.CVarVal[0] + 0.5, '.') + ", but its row 6 to " +
                             NumToText(Rich.ReEvTrial.CVarVal[0], '.'),
                         "the reevaluation trial alone, slot " + std::to_string(slot));
        // Clearing the row's status for the slot keeps its number. The message reports the trial's
        // value against the row's "no value", with that kept number in parentheses.
        ExpectOneRefusal(measuredWith([&](S& s) { s.MainDbaseList[6].CVarStatus[slot] = 0; }),
                         "the reevaluation trial sets the control variable in slot " + std::to_string(slot) + " to " +
                             NumToText(was, '.') + ", but its row 6 to no value (" + NumToText(was, '.') + ")",
                         "its row alone without a value, slot " + std::to_string(slot));
    }
}

// The earlier evaluations of the reevaluated point, which the rules find in
// their one pass over the rows, are the rows the engine's search finds
// (EarlierEvaluations), whatever the rows' labels: rows numbered in order
// of random shapes, among them labels that hold the point's number but not
// its base ("04", "4.0", "4E0RE1", "4 RE1") and reevaluations of it in any
// case and padding.  The reevaluation as the engine leaves it opens and
// saves again; one earlier evaluation more is refused with the rows found.
TEST_F(ProjectFileDomains, TheEarlierEvaluationsFoundAreTheEnginesWhateverTheRowsLabels) {
    using S = QNPStagingRec;
    // The fixed seed 57 makes all 150 rounds draw the same labels every run, so a failure can be
    // repeated from its trace.
    std::mt19937 random(57);
    // pick(n) returns 0 to n-1 from the generator's next number.
    auto pick = [&](int32_t n) { return static_cast<int32_t>(random() % static_cast<uint32_t>(n)); };
    // A label that holds `n`: its own digits, or in another shape of the same number.
    auto shaped = [&](int32_t n) {
        // The plain digits appear twice among the seven shapes, so they are drawn 2 times in 7.
        // The other shapes carry the same number padded, zero-led, with a decimal part, with an
        // exponent or signed.
        const std::string d = std::to_string(n);
        const std::string shapes[] = {d, d, " " + d, "0" + d, d + ".0", d + "E0", "+" + d};
        return shapes[pick(7)];
    };
    auto reEvaluationOf = [&](const std::string& base) {
        // The mark takes one of five casings, one of them with a leading space. The count is
        // missing 1 time in 3, otherwise a number from 0 to 11. A leading space comes 1 time in 4.
        const char* marks[] = {"RE", "re", "Re", "rE", " RE"};
        const std::string count = pick(3) == 0 ? "" : std::to_string(pick(12));
        return (pick(4) == 0 ? " " : "") + base + marks[pick(5)] + count;
    };
    // 150 rounds, each one a new set of six row labels.
    for (int32_t round = 0; round < 150; ++round) {
        // Only rows 0 to 5 are labelled here. Row 6 holds the reevaluation, and its label is set
        // inside `with` from what the search finds.
        std::vector<std::string> labels(6);
        int32_t highest = 0;
        std::vector<std::string> given;  // the labels given so far to ordinary trials
        // Row 0 is always an ordinary trial, so `given` holds at least one label and highest is at
        // least 1 before any reevaluation is drawn.
        for (size_t r = 0; r < labels.size(); ++r) {
            // Row 3 (vertex 1) and row 5 (vertex 0, the newest measured) may be
            // reevaluations too; row 0 is numbered first.
            if (r > 0 && pick(2) == 0) {
                // 1 time in 3 the reevaluated number is a fresh shape of a number from 1 to
                // highest. Otherwise it is the exact label of an ordinary trial given so far.
                labels[r] = reEvaluationOf(pick(3) == 0 ? shaped(1 + pick(highest)) : given[random() % given.size()]);
            } else {
                // Each ordinary trial is 1 or 2 above the last, so ordinary numbers rise strictly
                // and the numbering rule holds.
                highest += 1 + pick(2);
                labels[r] = shaped(highest);
                given.push_back(labels[r]);
            }
        }
        // The base is taken from row 3's label, the vertex being reevaluated, so the search and
        // the labels below use the same base.
        const std::string base = ReEvLabelBase(labels[3]);
        std::vector<int32_t> found;
        std::string rows;
        // `with` rebuilds the whole file from Rich and also stores the search result in `found`
        // and `rows` for the messages.
        auto with = [&](bool oneMore) {
            return FileWith([&](S& s) {
                // All six labels are written first. The vertices, the proposed trial and the
                // reflection candidate then copy theirs from rows 3, 5 and 4 so they stay labelled
                // as their rows.
                for (int32_t r = 0; r < 6; ++r) s.MainDbaseList[r].TrialNo = labels[static_cast<size_t>(r)];
                s.CurrSimList[1].TrialNo = s.MainDbaseList[3].TrialNo;
                s.CurrSimList[0].TrialNo = s.EvTrial.TrialNo = s.MainDbaseList[5].TrialNo;
                s.RTrial.TrialNo = s.MainDbaseList[4].TrialNo;
                // The last number is highest, the largest number any ordinary label received this
                // round.
                s.ProjStatus.LastNumTrialNo = FixedText32(std::to_string(highest)).Text();
                // EarlierEvaluations gives the earlier evaluations of base among the rows, with 5
                // as its last argument. The file is then built to agree with that result, not with
                // a count made here.
                found = EarlierEvaluations(s.MainDbaseList, base, 5);
                const int32_t n = static_cast<int32_t>(found.size());
                // The row list reads as the refusal phrases it. For example {3} gives "row 3", {1,
                // 3} gives "rows 1 and 3", {0, 2, 3} gives "rows 0, 2 and 3", and none gives "no
                // row".
                rows = n == 0 ? "no row" : n == 1 ? "row " : "rows ";
                for (size_t i = 0; i < found.size(); ++i)
                    rows += (i == 0 ? "" : i + 1 == found.size() ? " and " : ", ") + std::to_string(found[i]);
                // The new label is base + "RE" + the count found, so 2 earlier evaluations give
                // "...RE2". The trial, its row, the newest trial and the reevaluation record all
                // receive it.
                const std::string label = base + "RE" + std::to_string(n);
                s.ReEvTrial.TrialNo = s.MainDbaseList[6].TrialNo = s.CurrTrialInfo.LastTrialNo = label;
                s.ReEvInfo.ReEvTrialNo = label;
                s.ReEvInfo.NoOfReEvFound = n;
                // At most one earlier evaluation is chosen to average with, and none when none was
                // found.
                s.ReEvInfo.ReEvTrialsBack = std::min(n, 1);
                // The found list is written only when something was found. Otherwise the record
                // keeps Rich's list.
                if (n > 0) s.ReEvInfo.ReEvFoundTrackNo = DynList<int32_t>(found);
                if (!oneMore) return;
                // The refusing variant appends row 4 and raises the count by one, so the list and
                // its count still agree with each other but not with the rows.
                std::vector<int32_t> more = found;
                more.push_back(4);
                s.ReEvInfo.NoOfReEvFound = n + 1;
                s.ReEvInfo.ReEvFoundTrackNo = DynList<int32_t>(more);
            });
        };
        // The trace lists all six labels in quotes, enough to rebuild a failing round.
        std::string what = "rows";
        for (const std::string& l : labels) what += " \"" + l + "\"";
        SCOPED_TRACE(what);
        // with(false) runs first and fills `found` and `rows`. The refusal message below reads
        // them, and with(true) recomputes the same values, so the message holds whichever argument
        // C++ evaluates first.
        ExpectOpensAndSaves(with(false), what);
        ExpectOneRefusal(with(true),
                         "the number of earlier evaluations of the reevaluated trial is " +
                             std::to_string(found.size() + 1) + ", but trial \"" + base + "\" has " +
                             std::to_string(found.size()) + " before its reevaluation in row 6: " + rows,
                         what);
    }
}

// The bounds of C+ and E are products of R, compared as doubles: a value
// one step beyond a bound is refused with a message whose numbers, read
// back, are the value and the bound it is on the stated side of (1.65 is
// below 1.5 times 1.1, which is 1.6500000000000001); the bound itself opens.
TEST_F(ProjectFileDomains, ACoefficientBeyondAMultipleOfRIsToldWithTheBoundThatMakesTheMessageTrue) {
    using S = QNPStagingRec;
    // Groups: 1 the coefficient, 2 its value, 3 "below" or "above", 4 the multiplier, 5 the
    // product, 6 R. The pattern must match the whole message.
    const std::regex told(R"(the (contraction coefficient C\+|expansion coefficient E) is (\S+), (below|above) (\S+) )"
                          R"(times R, (\S+) \(R is (\S+)\)$)");
    // infinity is only a direction for nextafter, giving the adjacent double below or above a
    // bound.
    const double inf = std::numeric_limits<double>::infinity();
    // %.17g prints enough digits for any double to read back exactly, so the failure label pins
    // the exact value.
    auto exact = [](double v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.17g", v);
        return std::string(buf);
    };
    // The R values include one step above 1 and one step below 2, where the products are most
    // likely to round away from the decimal bounds.
    for (const double r : {1.0, 1.1, 1.3, 1.7, 1.9, 2.0, 1.0000000000000002, 1.9999999999999998}) {
        for (const int32_t which : {CoeffCpos, CoeffE}) {
            // The bounds come from ModifiedCoeffRange for this R. Each is then approached from
            // outside by one step in the loop.
            const CoeffRange bound = ModifiedCoeffRange(which, r);
            // Each entry holds a value one step outside a bound, the side it lies on and the bound
            // it should be compared with.
            const struct {
                double Value;
                const char* Side;
                double Bound;
            } beyond[] = {{std::nextafter(bound.Low, -inf), "below", bound.Low},
                          {std::nextafter(bound.High, inf), "above", bound.High}};
            auto put = [&](double v) {
                return FileWith([&](S& s) {
                    // All four coefficients start from values derived from r, and only the entry
                    // at `which` is replaced by the value under test.
                    Coefficients c = {r, 0.5, 0.5 * r, 2.0 * r};
                    c[which] = v;
                    SetCoefficients(s.AlgoInfo, c);
                });
            };
            for (const auto& b : beyond) {
                const std::string what =
                    "R " + exact(r) + ", coefficient " + std::to_string(which) + " " + exact(b.Value);
                // Messages are cleared before each open so Texts holds this refusal alone.
                HostRec.Clear();
                WriteAll(QString::fromStdString(PathIn("coefficient.qdp")), put(b.Value));
                EXPECT_FALSE(OpenProjectFileAt(PathIn("coefficient.qdp"))) << what;
                // Exactly one message must come, since the next steps take Texts[0] apart.
                ASSERT_EQ(HostRec.Texts.size(), 1u) << what;
                const std::string text = HostRec.Texts[0];
                // 9 is the length of "damaged: ", so `says` starts at the rule's own text.
                const std::string says = text.substr(text.find("damaged: ") + 9);
                std::smatch m;
                // The text is cut before ". The file" so the pattern's trailing ")" ends the
                // match.
                const std::string message = says.substr(0, says.find(". The file"));
                ASSERT_TRUE(std::regex_match(message, m, told)) << what << ": " << message;
                // stod reads the printed numbers back as doubles, so the checks compare what a
                // reader of the message would recover.
                const double value = std::stod(m[2]), product = std::stod(m[5]), rBack = std::stod(m[6]);
                EXPECT_EQ(m[3], b.Side) << what;
                // The value read back equals the value written, so the message prints enough
                // digits to round-trip the value.
                EXPECT_EQ(value, b.Value) << what;
                EXPECT_EQ(product, b.Bound) << what;
                EXPECT_EQ(rBack, r) << what;
                // The stated side must hold between the printed numbers themselves. For 1.65 and R
                // 1.1, the printed product 1.6500000000000001 is indeed above 1.65.
                EXPECT_TRUE(std::string(b.Side) == "below" ? value < product : value > product) << what;
                // The bound itself, from ModifiedCoeffRange, must open and save unchanged.
                ExpectOpensAndSaves(put(b.Bound), what + ": the bound");
            }
        }
    }
}

// Texts: the names and the project's description as long as the boxes that
// take them hold (32,767 characters, counted as characters, not bytes), the
// last trial's number as long as a label.
TEST_F(ProjectFileDomains, TextsLongerThanTheirBoxesRefuseTheFile) {
    using S = QNPStagingRec;
    struct TextCase {
        const char* Field;
        std::function<void(S&, const std::string&)> Put;
        // Most is the longest text that opens, 32767 for the boxes and 32 for the last trial
        // number. Says's '#' takes the refused length.
        int32_t Most;
        const char* Says;  // "#": the length
    };
    const TextCase cases[] = {
        {"BasicInfo.ProjTitle", [](S& s, const std::string& t) { s.BasicInfo.ProjTitle = t; }, 32767,
         "the project title has # characters, more than 32767"},
        {"BasicInfo.ProjSupervisor", [](S& s, const std::string& t) { s.BasicInfo.ProjSupervisor = t; }, 32767,
         "the project supervisor has # characters, more than 32767"},
        {"CVarInfoList(2).Name", [](S& s, const std::string& t) { s.CVarInfoList[2].Name = t; }, 32767,
         "the control variable in slot 2 has a name of # characters, more than 32767"},
        {"RVarInfoList(0).Unit", [](S& s, const std::string& t) { s.RVarInfoList[0].Unit = t; }, 32767,
         "response 0 has a unit of # characters, more than 32767"},
        {"MdiWinInfo.ProjCaption", [](S& s, const std::string& t) { s.MdiWinInfo.ProjCaption = t; }, 32767,
         "the caption title of the project's windows has # characters, more than 32767"},
        {"ProjStatus.LastNumTrialNo",
         [](S& s, const std::string& t) { s.ProjStatus.LastNumTrialNo = "6" + t.substr(1); }, 32,
         "the number of the last trial has # characters, more than 32"},
    };
    for (const TextCase& c : cases) {
        // Two lengths are refused: one past the limit, and 65535.
        for (const int32_t n : {c.Most + 1, 65535}) {
            // The text is all spaces, so only its length is under test.
            const std::string text(static_cast<size_t>(n), ' ');
            std::string says = c.Says;
            // The first '#' becomes the length in decimal, for example "the project title has
            // 32768 characters, more than 32767".
            says.replace(says.find('#'), 1, std::to_string(n));
            // Each of the two lengths is refused alone, with the same field label.
            ExpectOneRefusal(FileWith([&](S& s) { c.Put(s, text); }), says, c.Field);
        }
        // Exactly Most characters opens and saves unchanged. For LastNumTrialNo the writer puts
        // "6" first, so the last number still reads as trial 6.
        ExpectOpensAndSaves(FileWith([&](S& s) { c.Put(s, std::string(static_cast<size_t>(c.Most), ' ')); }), c.Field);
    }
    // Characters, not bytes: 32,767 letters that take two bytes each in UTF-8 open.
    std::string umlauts;
    // Each step appends a two-byte sequence, giving 32767 characters in 65534 bytes. The limit
    // counts characters, so the title opens although its bytes exceed 32767.
    for (int i = 0; i < 32767; ++i) umlauts += "\xC3\xBC";
    ExpectOpensAndSaves(FileWith([&](S& s) { s.BasicInfo.ProjTitle = umlauts; }), "a title of 32767 umlauts");
}

// A chart definition that cannot be shown, or a chart file name that names no
// file in the project's folder: the file opens (the chart windows drop that
// chart), the rule names what is wrong, and Save refuses such a definition.
TEST_F(ProjectFileDomains, ADamagedChartOpensAndIsNamedAndSaveRefusesIt) {
    using S = QNPStagingRec;
    struct ChartCase {
        const char* Field;
        std::function<void(S&, int32_t)> Put;
        // Each value in Damaged gets a file that opens, after which Save must refuse it.
        std::vector<int32_t> Damaged;
        // Chart is the index in ChartInfoList that the fault is read from and that Save's message
        // names.
        int32_t Chart;
        const char* Says;  // "#": the value
        // Each value in Shown must open, save unchanged and leave no fault for the chart.
        std::vector<int32_t> Shown;
    };
    // Chart 0: the current membership against the trial number; chart 1:
    // response 1 (y) against the control variable in slot 2 (x).
    const ChartCase cases[] = {
        {"ChartInfoList(1).YIndex",
         [](S& s, int32_t v) { s.ChartInfoList[1].YIndex = v; },
         {2, -1, 50, 32767, INT_MIN},
         1,
         "its y column is response #, but the project has 2 responses",
         {0, 1}},
        {"ChartInfoList(1).XIndex",
         [](S& s, int32_t v) { s.ChartInfoList[1].XIndex = v; },
         {3, 1, -1, INT_MIN},
         1,
         "its x column is the control variable in slot #, which is no control variable in use",
         {0, 2}},
        {"ChartInfoList(1).YKind",
         [](S& s, int32_t v) { s.ChartInfoList[1].YKind = v; },
         {3, -1},
         1,
         "its y column is of kind #, none of 0, 1 and 2",
         {1, 2}},
        {"ChartInfoList(0).ChartType",
         [](S& s, int32_t v) { s.ChartInfoList[0].ChartType = v; },
         {4, -1},
         0,
         "its chart type is #, none of 0, 1, 2 and 3",
         {0, 1, 3}},
        // A line chart reads no x column: what it holds there stays.
        {"ChartInfoList(0).XIndex", [](S& s, int32_t v) { s.ChartInfoList[0].XIndex = v; }, {}, 0, "", {99, -5}},
        // The membership has no index to read.
        {"ChartInfoList(0).YIndex", [](S& s, int32_t v) { s.ChartInfoList[0].YIndex = v; }, {}, 0, "", {0, 9}},
    };
    // Cases run in table order. Each value builds its file from a fresh copy of Rich.
    for (const ChartCase& c : cases) {
        for (const int32_t v : c.Damaged) {
            const std::string what = std::string(c.Field) + " " + std::to_string(v);
            std::string says = c.Says;
            // The first '#' takes the damaged value, for example "its y column is response 2, but
            // the project has 2 responses".
            says.replace(says.find('#'), 1, std::to_string(v));
            HostRec.Clear();
            WriteAll(QString::fromStdString(PathIn("chart.qdp")), FileWith([&](S& s) { c.Put(s, v); }));
            // A damaged chart does not refuse the file: the open succeeds and Reports stays at 0.
            ASSERT_TRUE(OpenProjectFileAt(PathIn("chart.qdp"))) << what;
            EXPECT_EQ(HostRec.Reports(), 0u) << what;
            // ChartDefinitionFault is called on the engine's copy after the open, with the
            // response count and the slots in use, and must give exactly the expected text.
            EXPECT_EQ(ChartDefinitionFault(Eng.ChartInfoList[c.Chart], Eng.NoOfRVar, Eng.ProjStatus.CVarInUse), says)
                << what;
            // Saving to the same path is refused with exactly one message. The message prefixes
            // "chart N: " to the same fault text.
            EXPECT_FALSE(SaveTo(PathIn("chart.qdp"))) << what;
            ASSERT_EQ(HostRec.Texts.size(), 1u) << what;
            EXPECT_NE(HostRec.Texts[0].find("it is damaged: chart " + std::to_string(c.Chart) + ": " + says),
                      std::string::npos)
                << what << ": " << HostRec.Texts[0];
        }
        // For the values in Shown, the open, the save and the fault check must all agree that the
        // chart is sound.
        for (const int32_t v : c.Shown) {
            const std::string what = std::string(c.Field) + " " + std::to_string(v);
            ExpectOpensAndSaves(FileWith([&](S& s) { c.Put(s, v); }), what);
            // An empty fault text means the chart can be shown.
            EXPECT_EQ(ChartDefinitionFault(Eng.ChartInfoList[c.Chart], Eng.NoOfRVar, Eng.ProjStatus.CVarInUse), "")
                << what;
        }
    }

    // Chart file names: a name longer than a file name can be counts as one
    // whose save failed, and is named shortened.
    for (const size_t length : {size_t{256}, size_t{65535}}) {
        // Names of 256 and 65535 characters, both past the 255 a file name can hold.
        const std::string name(length, 'n');
        HostRec.Clear();
        WriteAll(QString::fromStdString(PathIn("names.qdp")),
                 FileWith([&](S& s) { s.ChartInfoList[0].ChartFileName = name; }));
        // The file still opens with no report. The name is kept aside instead of refusing the
        // file.
        ASSERT_TRUE(OpenProjectFileAt(PathIn("names.qdp"))) << length;
        EXPECT_EQ(HostRec.Reports(), 0u);
        // The engine's chart 0 holds "F" after the open, not the long name.
        EXPECT_EQ(Eng.ChartInfoList[0].ChartFileName, "F");
        // Two refused chart names are expected, the first of them the long name as stored.
        ASSERT_EQ(PFile.RefusedChartFileNames.size(), 2u);
        EXPECT_EQ(PFile.RefusedChartFileNames[0], name);
        const std::string fault = ChartFileNameFault(name);
        // The fault shows the first 60 characters and "...", the full length, and the 255 limit.
        EXPECT_EQ(fault, "its chart file name \"" + std::string(60, 'n') + "...\" (" + std::to_string(length) +
                             " characters) is longer than a file name can be (255 characters)");
    }
    // 255 characters is the longest name that gives no fault and still counts as plain; one more
    // character is not plain.
    const std::string longest(255, 'n');
    EXPECT_EQ(ChartFileNameFault(longest), "");
    EXPECT_TRUE(IsPlainChartFileName(longest));
    EXPECT_FALSE(IsPlainChartFileName(longest + "n"));
    // A name that climbs out of the folder is refused on its own, regardless of length.
    EXPECT_EQ(ChartFileNameFault("../x.oc2"),
              "its chart file name \"../x.oc2\" does not name a file in the project's folder");
}

// The values that the program's reset leaves (a closed project, its menu as
// closing writes it): the
// algorithm settings unset (-1), no vertex to reevaluate, no fill variable,
// no earlier evaluation looked up.
TEST_F(ProjectFileDomains, TheResetsValuesOpen) {
    // ResetProgram runs first; PutMenuStatesOfPhase then writes the menu for the reset's phase on
    // the engine.
    ResetProgram();
    PutMenuStatesOfPhase(Eng);  // as closing a project writes them
    // These asserts confirm that the reset leaves -1 in each field, so the save below tests those
    // values. FirstSimplexType and ReEvOn are outside their domains in the number table, which
    // refuses -1 in the rich project.
    ASSERT_EQ(Eng.AlgoInfo.FirstSimplexType, -1);
    ASSERT_EQ(Eng.AlgoInfo.ReEvOn, -1);
    ASSERT_EQ(Eng.ProjStatus.ReEvIndex, -1);
    ASSERT_EQ(Eng.ProjStatus.MixFillCVarIndex, -1);
    ASSERT_EQ(Eng.ReEvInfo.NoOfReEvFound, -1);
    // The reset's project is saved with SavedBytes, and its bytes must open with no message and
    // save again unchanged.
    ExpectOpensAndSaves(SavedBytes(), "the reset's project");
}

}  // namespace
}  // namespace quendrix::test
