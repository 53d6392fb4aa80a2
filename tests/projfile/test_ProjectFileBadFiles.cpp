// Files that are not project files, or are damaged: each gives one message
// and changes nothing.  Bytes after the last item are accepted.
#include <QDir>
#include <QFile>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <new>

#include "FileTestSupport.h"

namespace quendrix::test {

// Read only by the replaced operator new forms at the end of the document: while it is true, each
// request adds its size to AllocatedBytes. The memory test sets it just before one decode and
// clears it just after, so only that decode's allocations are counted.
bool CountAllocations = false;
// Running total of the bytes requested through operator new while CountAllocations is true. It is
// never reset by the operators themselves; the memory test sets it to 0 before each decode it
// measures.
size_t AllocatedBytes = 0;

namespace {

// Fixture that builds a good file, opens damaged bytes in its place and checks that the refusal
// leaves every visible part unchanged. It checks the stored state, the staging record, the host
// reports and the window log.
class ProjectFileBadFiles : public ProjectFileTest {
protected:
    // Saves the rich project, then opens a second project so that the test
    // can check that a failed open leaves it as it was.
    std::string GoodFileBytes() {
        // The order matters: the rich project is saved first, then replaced by another open
        // project. The returned bytes therefore describe a project other than the one loaded, and
        // a refused open that partly applied the file would show up as a change.
        MakeRichProject();
        EXPECT_TRUE(SaveTo(PathIn("good.qdp")));
        std::string bytes = ReadAll(QString::fromStdString(PathIn("good.qdp")));
        MakeTheOpenProject();
        return bytes;
    }

    // Opens `bytes` as a file and expects one message and no change at all.
    void ExpectRefused(const std::string& bytes, const std::string& what) {
        // Both snapshots are taken before the bytes are opened. A decode that filled PFile.Staging
        // part way before failing is caught just as a change to the project's stored state would
        // be.
        const StoredState before = TakeStoredState();
        const QNPStagingRec staged = PFile.Staging;
        // Clearing first means the host lists hold only what this one open reports, so the counts
        // below refer to it alone.
        HostRec.Clear();
        // Every call rewrites the same bad.qdp, so the previous case's bytes never survive into
        // the next one.
        WriteAll(QString::fromStdString(PathIn("bad.qdp")), bytes);
        EXPECT_FALSE(OpenProjectFileAt(PathIn("bad.qdp"))) << what;
        // Exactly one report, with code 5000, and no error report: the refusal is an ordinary
        // message, not an internal error.
        EXPECT_EQ(HostRec.Codes, std::vector<int32_t>{5000}) << what;
        EXPECT_TRUE(HostRec.Errors.empty()) << what;
        // An empty window log shows that a refused file neither creates nor re-creates any window.
        EXPECT_TRUE(Windows.Log.empty()) << what;
        EXPECT_TRUE(TakeStoredState() == before) << what;
        EXPECT_TRUE(PFile.Staging == staged) << what;
    }

    // One part of a good file damaged, and what the message says of it.
    struct Damage {
        // Shown in the failure output so that a failing case can be identified.
        const char* what;
        // Changes one part of a copy of the decoded good staging record.
        std::function<void(QNPStagingRec&)> damage;
        // A piece of text that the refusal message must contain, matched as a substring rather
        // than as the whole message.
        const char* says;  // part of the message
    };
    // Each damage of `good` is refused with one message that says so.
    template <size_t N>
    void ExpectEachRefused(const QNPStagingRec& good, const Damage (&cases)[N]) {
        // Each case starts from its own copy of `good`, so no damage carries into the next case.
        for (const Damage& c : cases) {
            QNPStagingRec s = good;
            c.damage(s);
            // The stored lengths are taken from the lists after the damage. When a case adds or
            // removes a definition, chart or vertex, the encoded count follows it, and only the
            // disagreement the case names remains in the file.
            s.CVarInfoListLen = s.CVarInfoList.UBound();
            s.ChartInfoListLen = s.ChartInfoList.UBound();
            s.CurrSimListLen = s.CurrSimList.UBound();
            ExpectRefused(EncodeStaging(s), c.what);
            // A hard assertion, so that Texts[0] below is only read when exactly one message
            // exists.
            ASSERT_EQ(HostRec.Texts.size(), 1u) << c.what;
            // Every refusal shares this opening, followed by the specific reason after the colon.
            EXPECT_NE(HostRec.Texts[0].find("is not a Quendrix project file, or it is damaged: "), std::string::npos)
                << HostRec.Texts[0];
            EXPECT_NE(HostRec.Texts[0].find(c.says), std::string::npos) << c.what << ": " << HostRec.Texts[0];
        }
    }
};

// Every proper prefix of a good file, from zero bytes up to one byte short, must be refused.
TEST_F(ProjectFileBadFiles, FileCutAtEveryByteIsRefused) {
    const std::string good = GoodFileBytes();
    // A good file of more than 1000 bytes, so this loop opens more than a thousand truncated
    // files.
    ASSERT_GT(good.size(), 1000u);
    const StoredState before = TakeStoredState();
    // The cut runs from 0 to size − 1, so the complete file is never written here.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        HostRec.Clear();
        // A new file each time: rewriting one file would wait for the disk.
        const std::string path = PathIn("cut" + std::to_string(cut) + ".qdp");
        WriteAll(QString::fromStdString(path), good.substr(0, cut));
        // Hard assertions stop at the first wrong cut, instead of repeating a failure for every
        // later cut.
        ASSERT_FALSE(OpenProjectFileAt(path)) << "cut at " << cut;
        // Each cut file is removed once it has been tried, so the per-cut files do not pile up in
        // the test directory.
        QFile::remove(QString::fromStdString(path));
        ASSERT_EQ(HostRec.Codes.size(), 1u) << "cut at " << cut;
        ASSERT_TRUE(Windows.Log.empty()) << "cut at " << cut;
    }
    // Because HostRec is cleared on each pass, this checks the message of the last pass only, the
    // file missing just its final byte. That message must name the trial database.
    EXPECT_NE(HostRec.Texts[0].find("is not a Quendrix project file, or it is damaged"), std::string::npos)
        << HostRec.Texts[0];
    EXPECT_NE(HostRec.Texts[0].find("trial database"), std::string::npos) << HostRec.Texts[0];
    // The state is compared once, after all cuts, so any change left by any single refused open
    // would show here.
    EXPECT_TRUE(TakeStoredState() == before);
}

// Three hundred 0x7F bytes appended to a good file are ignored. The file opens without any report,
// and saving reproduces exactly the good bytes, so the extra bytes are neither read into the
// project nor written back.
TEST_F(ProjectFileBadFiles, TrailingBytesAfterTheLastItemAreAccepted) {
    const std::string good = GoodFileBytes();
    WriteAll(QString::fromStdString(PathIn("long.qdp")), good + std::string(300, '\x7F'));
    ASSERT_TRUE(OpenProjectFileAt(PathIn("long.qdp")));
    EXPECT_EQ(HostRec.Reports(), 0u);
    ASSERT_TRUE(SaveTo(PathIn("again.qdp")));
    EXPECT_EQ(ReadAll(QString::fromStdString(PathIn("again.qdp"))), good);
}

// Positions in the golden two-variable file (see test_ProjectFileBytes).
struct Patch {
    const char* what;
    // An offset computed from the golden file's layout in the test that uses it, checked there by
    // assertions before any patch is applied.
    size_t at;      // byte offset in the file
    std::string bytes;
};

// Four bytes, low byte first, of the value's two's-complement form. For example, LE32(1) gives 01
// 00 00 00, and LE32(−1) gives four FF bytes.
std::string LE32(int32_t v) {
    std::string s(4, '\0');
    // The cast to uint32_t makes the shift act on the bit pattern, so negative values such as
    // INT32_MIN encode as their 32-bit form.
    for (int i = 0; i < 4; ++i) s[static_cast<size_t>(i)] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
    return s;
}
// Two bytes, low first. LE16(0xFFFF) and LE16(−1) both give FF FF, since each masked byte of −1 is
// 0xFF.
std::string LE16(int v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }

TEST_F(ProjectFileBadFiles, DamagedCountsDimensionsBoundsAndTagsAreRefused) {
    // The two-variable project is saved and read back first; its bytes are the ones the patches
    // change.
    MakeDefinedTwoVariableProject();
    ASSERT_TRUE(SaveTo(PathIn("two.qdp")));
    const std::string good = ReadAll(QString::fromStdString(PathIn("two.qdp")));
    // The returned bytes are discarded. The call is made so that the open project is the other
    // one, against which each refusal is checked.
    GoodFileBytes();

    // Offsets in the two-variable file: 12 header + 16 flags + 2 empty text + 2 + 20.
    const size_t cvarInUse = 12 + 16 + 2 + 2 + 20;
    // 52 + 10 + 8 = 70: past the 10-byte list header and its 8 bytes of elements.
    const size_t currTrialInfo = cvarInUse + 10 + 8;
    // 70 + 60 = 130, where the project title starts with its 2-byte length. The assertion below
    // checks this position.
    const size_t projTitle = currTrialInfo + 60;
    // 130 + 6 + 12 + 9 + 2 = 159: four length-prefixed texts, the title taking 2 + 4. This is the
    // offset of the control variables' highest index.
    const size_t cvarList = projTitle + (2 + 4) + (2 + 10) + (2 + 7) + 2;
    // From the end: item 16 is its highest index and one reset trial.
    const size_t resetTrial = 80 + 3 * (10 + 4) + 4;  // three one-element lists, the widest 8 bytes
    // The trial database's highest index lies 126 + 8 bytes before the end. The assertion below
    // expects it to be 0.
    const size_t dbase = good.size() - resetTrial - 4 - 4;
    // 10 + 19 × 4 = 86 bytes before that: a one-dimensional list header followed by 19 four-byte
    // menu states.
    const size_t lastMenuList = dbase - (10 + 19 * 4);
    // Found by searching for its byte pattern rather than by counting, so the assertion after it
    // stops the test if the pattern is absent.
    const size_t selCols = good.find(std::string("\x0C\x20\x01\x00", 4));
    ASSERT_NE(selCols, std::string::npos);
    // These four assertions check that the computed offsets land on the fields meant. If the file
    // layout changes, they fail before any patch can hit the wrong bytes.
    ASSERT_EQ(good.substr(projTitle, 6), std::string("\x04\x00Mill", 6));
    ASSERT_EQ(good.substr(cvarList, 4), LE32(1));
    ASSERT_EQ(good.substr(dbase, 4), LE32(0));
    ASSERT_EQ(good.substr(lastMenuList, 6), LE16(1) + LE32(19));

    // Each patch overwrites bytes at an offset. Count, bound and tag patches are refused by the
    // reader itself, before any rule about the project's contents.
    const Patch patches[] = {
        {"negative highest index of the control variables", cvarList, LE32(-1)},
        {"huge highest index of the control variables", cvarList, LE32(0x7FFFFFFF)},
        {"huge highest index of the trial database", dbase, LE32(0x7FFFFFFF)},
        {"highest index of the trial database past the end", dbase, LE32(1)},
        {"two dimensions", cvarInUse, LE16(2)},
        {"negative dimension count", cvarInUse, LE16(-1)},
        {"lower bound 1", cvarInUse + 6, LE32(1)},
        {"huge element count", cvarInUse + 2, LE32(0x7FFFFFFF)},
        {"negative element count", cvarInUse + 2, LE32(-5)},
        {"text longer than the file", projTitle, LE16(0xFFFF)},
        {"unknown tag", selCols, LE16(9)},
        {"unknown tag inside a tagged list", selCols + 12, LE16(5)},
        {"menu-state list of 18", lastMenuList + 2, LE32(18)},
        {"menu-state list without storage", lastMenuList, LE16(0)},
        {"negative number of control variables", 0, LE32(-1)},
        {"number of responses at the 32-bit limit", 4, LE32(0x7FFFFFFF)},
        {"newest trial row at the 32-bit minimum", currTrialInfo + 4, LE32(INT32_MIN)},
    };
    for (const Patch& p : patches) {
        std::string bad = good;
        // The replaced length equals the patch length, so the file keeps its size and only the
        // patched field differs.
        bad.replace(p.at, p.bytes.size(), p.bytes);
        ExpectRefused(bad, p.what);
    }
}

// The rich project (three slots, the middle one removed, a mixture of two,
// two responses, seven trials, a pending reevaluation), read back and then
// changed in one part so that the file no longer agrees with itself.
TEST_F(ProjectFileBadFiles, PartsThatDisagreeAndNumbersThatAreNotFiniteAreRefused) {
    const std::string good = GoodFileBytes();
    // The rich file is decoded into a staging record, so each case below can change one field and
    // encode the result again.
    QNPStagingRec rich;
    ASSERT_NO_THROW(DecodeProjectFile(good.data(), good.size(), rich));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Each case makes two parts of the file contradict each other, or puts a NaN or an infinity in
    // a field. The refusal message names the part and, where shown, the byte position.
    const Damage cases[] = {
        {"65536 control variables, 3 stored", [](QNPStagingRec& s) { s.Header.NoOfCVar = 65536; },
         "the number of control variables is 65536, but 2 of the 3 control-variable slots are in use"},
        {"7 responses, 2 stored", [](QNPStagingRec& s) { s.Header.NoOfRVar = 7; },
         "the number of responses is 7, but the file holds 2 response definitions"},
        {"a NaN response in the database", [&](QNPStagingRec& s) { s.MainDbaseList[3].RVarVal[1] = nan; },
         "a number is not a number (NaN) (in the trial database, at byte "},
        {"an infinite step size", [&](QNPStagingRec& s) { s.CVarInfoList[2].StepSize = inf; },
         "a number is infinite (in the control variables, at byte "},
        {"a reflection coefficient of minus infinity", [&](QNPStagingRec& s) { s.AlgoInfo.RCoeff = -inf; },
         "a number is infinite (in the algorithm settings"},
        {"a NaN membership of the proposed trial", [&](QNPStagingRec& s) { s.EvTrial.CurrMemb = nan; },
         "a number is not a number (NaN) (in the candidate and proposed trials"},
        {"a NaN in a removed slot", [&](QNPStagingRec& s) { s.CurrSimList[0].CVarVal[1] = nan; },
         "(in the current simplex"},
        {"a NaN reserved field", [&](QNPStagingRec& s) { s.RVarInfoList[0].Reserved = nan; },
         "(in the response variables"},
        {"4 slots, 3 entries in use or removed", [](QNPStagingRec& s) { s.ProjStatus.NoOfCVarSlots = 4; },
         "the number of control-variable slots is 4, but the list of slots in use has 3 entries"},
        {"a fourth control-variable definition", [](QNPStagingRec& s) { s.CVarInfoList.emplace_back(); },
         "the number of control-variable slots is 3, but the file holds 4 control-variable definitions"},
        {"the mixture's fill without its definition", [](QNPStagingRec& s) { s.CVarInfoList.pop_back(); },
         "the number of control-variable slots is 3, but the file holds 2 control-variable definitions"},
        {"every slot removed",
         [](QNPStagingRec& s) {
             // −1 marks a slot as removed, so all three slots are out of use while the count of
             // control variables still says 2.
             s.ProjStatus.CVarInUse = DynList<int32_t>({-1, -1, -1});
         },
         "none of the 3 control-variable slots is in use"},
        {"the removed slot back in use", [](QNPStagingRec& s) { s.ProjStatus.CVarInUse[1] = 1; },
         "the number of control variables is 2, but 3 of the 3 control-variable slots are in use"},
        {"simplex dimension of a mixture as if none", [](QNPStagingRec& s) { s.Header.SimplexDim = 2; },
         "the simplex dimension is 2, but 2 control variables of a mixture give 1"},
        {"no mixture with the mixture's dimension", [](QNPStagingRec& s) { s.ProjStatus.MixtureProject = 0; },
         "the simplex dimension is 1, but 2 control variables give 2"},
        {"fill variable past the slots", [](QNPStagingRec& s) { s.ProjStatus.MixFillCVarIndex = 3; },
         "the fill variable of the mixture is slot 3, outside the 3 control-variable slots"},
        {"fill variable removed",
         [](QNPStagingRec& s) {
             // Slot 2 becomes removed while it stays the mixture's fill index. The fill then no
             // longer names a variable in use.
             s.ProjStatus.CVarInUse = DynList<int32_t>({1, 1, -1});
             s.ProjStatus.MixFillCVarIndex = 2;
         },
         "the fill variable of the mixture, slot 2, is not a variable in use marked as the fill"},
        {"a second fill variable", [](QNPStagingRec& s) { s.CVarInfoList[0].MixFill = 1; },
         "the simplex moves 0 control variables besides the fill of the mixture, but its dimension is 1"},
        {"no fill mark on the fill variable", [](QNPStagingRec& s) { s.CVarInfoList[2].MixFill = 0; },
         "the fill variable of the mixture, slot 2, is not a variable in use marked as the fill"},
        {"5 comments, 2 stored", [](QNPStagingRec& s) { s.NoOfComments = 5; },
         "the number of comments is 5, but the file holds 2 comment records"},
        {"no comments, 2 stored", [](QNPStagingRec& s) { s.NoOfComments = 0; },
         "the number of comments is 0, but the file holds 2 comment records"},
        {"newest trial past the database", [](QNPStagingRec& s) { s.CurrTrialInfo.LastTrackNo = 9; },
         "the newest trial is in row 9, but the trial database holds 7 trials"},
        {"newest trial before the last row", [](QNPStagingRec& s) { s.CurrTrialInfo.LastTrackNo = 5; },
         "the newest trial is in row 5, but the trial database holds 7 trials"},
        {"more earlier evaluations than listed", [](QNPStagingRec& s) { s.ReEvInfo.NoOfReEvFound = 3; },
         "the reevaluation found 3 earlier trials, but lists 1"},
        {"vertex to reevaluate past the simplex", [](QNPStagingRec& s) { s.ProjStatus.ReEvIndex = 2; },
         "the vertex to be reevaluated is 2, outside the 2 vertices of the current simplex"},
        {"vertex naming a row past the database", [](QNPStagingRec& s) { s.CurrSimList[0].TrackNo = 7; },
         "vertex 0 of the current simplex names row 7, but the trial database holds 7 trials"},
        {"a third vertex", [](QNPStagingRec& s) { s.CurrSimList.push_back(s.CurrSimList[0]); },
         "the current simplex has 3 vertices, but the simplex dimension 1 gives 2"},
        {"a database row without its second response", [](QNPStagingRec& s) { s.MainDbaseList[3].RVarVal.pop_back(); },
         "row 3 of the trial database has 1 response value for 2 responses"},
        {"a vertex with a fourth slot",
         [](QNPStagingRec& s) {
             // Both lists grow together, so the vertex's marks and values agree with each other.
             // Only their count of 4 disagrees with the 3 slots.
             s.CurrSimList[1].CVarStatus.push_back(1);
             s.CurrSimList[1].CVarVal.push_back(1.0);
         },
         "vertex 1 of the current simplex has 4 control-variable values for 3 slots"},
        {"a mark without its value", [](QNPStagingRec& s) { s.MainDbaseList[4].CVarVal.pop_back(); },
         "row 4 of the trial database has 3 control-variable marks but 2 control-variable values"},
        {"an expansion candidate with a fourth slot",
         [](QNPStagingRec& s) {
             // The same paired growth as for the vertex above, this time on the expansion
             // candidate.
             s.ETrial.CVarStatus.push_back(1);
             s.ETrial.CVarVal.push_back(1.0);
         },
         "the expansion candidate has 4 control-variable values for 3 slots"},
        {"a reevaluation trial with a third response", [](QNPStagingRec& s) { s.ReEvTrial.RVarVal.push_back(0.0); },
         "the reevaluation trial has 3 response values for 2 responses"},
    };
    // Each case is encoded and opened in turn, and each one is checked against its own message
    // text.
    ExpectEachRefused(rich, cases);
}

// What a valid project holds beyond its counts: each case damages one part of
// the rich project so that the file opens (as it did before these checks)
// and fails later: at the next Calculate New Trial, Enter Response or Save,
// or in a window.
TEST_F(ProjectFileBadFiles, PartsThatLaterStepsRelyOnAreRefused) {
    // These cases open under count checks alone. The rules tested here cover what later commands
    // index or compute with.
    const std::string good = GoodFileBytes();
    QNPStagingRec rich;
    ASSERT_NO_THROW(DecodeProjectFile(good.data(), good.size(), rich));
    // These assertions pin the rich project's facts that several cases depend on: a reevaluation
    // pending (−1), the reevaluation trial in row 6, the proposed trial in row 5 and a step of
    // type Cr.
    ASSERT_EQ(rich.ProjStatus.ReEvPending, -1);
    ASSERT_EQ(rich.ReEvTrial.TrackNo, 6);
    ASSERT_EQ(rich.EvTrial.TrackNo, 5);
    ASSERT_EQ(rich.CurrTrialInfo.EvTrialType, TrialTypeCr);
    // Gives a trial the one-element lists of a reset trial. In a project with three slots and two
    // responses, these are too short.
    auto resetLists = [](TrialRec& t) {
        t.CVarStatus = DynList<int32_t>({0});
        t.CVarVal = DynList<double>({0.0});
        t.RVarVal = DynList<double>({0.0});
    };
    const Damage cases[] = {
        {"a pending reevaluation with the reset trial's one-value lists",
         [&](QNPStagingRec& s) { resetLists(s.ReEvTrial); },
         "the reevaluation trial has 1 control-variable value for 3 slots"},
        {"the proposed trial one response short", [](QNPStagingRec& s) { s.EvTrial.RVarVal.pop_back(); },
         "the proposed trial has 1 response value for 2 responses"},
        {"a database row's number changed", [](QNPStagingRec& s) { s.MainDbaseList[3].TrackNo = 4; },
         "row 3 of the trial database is numbered as row 4"},
        {"1048576 database windows", [](QNPStagingRec& s) { s.MdiWinInfo.NoOfDbaseWin = 1048576; },
         "the number of database windows is 1048576, but the file holds 2 database-window captions"},
        {"a chart window without a caption", [](QNPStagingRec& s) { s.MdiWinInfo.ChartWinCaption.pop_back(); },
         "the number of chart windows is 2, but the file holds 1 chart-window caption"},
        {"a chart window without a definition", [](QNPStagingRec& s) { s.ChartInfoList.pop_back(); },
         "the number of chart windows is 2, but the file holds 1 chart definition"},
        {"no chart window for two definitions",
         [](QNPStagingRec& s) { s.MdiWinInfo.NoOfChartWin = s.MdiWinInfo.NextChartWinIndex = 0; },
         "the number of chart windows is 0, but the file holds 2 chart definitions"},
        {"a chart definition beyond the chart windows",
         [](QNPStagingRec& s) { s.MdiWinInfo.NoOfChartWin = s.MdiWinInfo.NextChartWinIndex = 1; },
         "the number of chart windows is 1, but the file holds 2 chart definitions"},
        {"no chart window, the next one in slot 2",
         [](QNPStagingRec& s) {
             // With no chart windows and one definition left, the counts agree with each other.
             // NextChartWinIndex still says 2, so only the next-slot rule can refuse the file.
             s.MdiWinInfo.NoOfChartWin = 0;
             s.ChartInfoList.pop_back();
         },
         "the number of chart windows is 0, but the next chart window would take slot 2"},
        {"-1 current-trial windows", [](QNPStagingRec& s) { s.MdiWinInfo.NoOfCurrTrialWin = -1; },
         "the number of current-trial windows is -1"},
        {"two charts naming one chart file", [](QNPStagingRec& s) { s.ChartInfoList[1].ChartFileName = "MILL1.oc2"; },
         "the charts 0 and 1 both name the chart file MILL1.oc2"},
        {"12 decimals", [](QNPStagingRec& s) { s.CVarInfoList[2].Decimals = 12; },
         "the control variable in slot 2 is rounded to 12 decimals, outside 0 to 9"},
        {"negative decimals of a removed variable", [](QNPStagingRec& s) { s.CVarInfoList[1].Decimals = -1; },
         "the control variable in slot 1 is rounded to -1 decimals"},
        {"a row's comment past the comments", [](QNPStagingRec& s) { s.MainDbaseList[3].CommentIndex = 2; },
         "row 3 of the trial database has comment 2, but the file holds 2 comments"},
        {"a row with another row's comment", [](QNPStagingRec& s) { s.MainDbaseList[3].CommentIndex = 0; },
         "row 3 of the trial database has comment 0, which belongs to row 2"},
        {"a comment on a row past the database", [](QNPStagingRec& s) { s.CommentList[1].TrackNo = 7; },
         "comment 1 belongs to row 7, but the trial database holds 7 trials"},
        {"a comment moved to a row that does not name it", [](QNPStagingRec& s) { s.CommentList[0].TrackNo = 3; },
         "row 2 of the trial database has comment 0, which belongs to row 3"},
        {"the proposed trial past the database", [](QNPStagingRec& s) { s.EvTrial.TrackNo = 9; },
         "the proposed trial names row 9, but the trial database holds 7 trials"},
        {"the proposed trial without its row's comment", [](QNPStagingRec& s) { s.EvTrial.CommentIndex = -1; },
         "the proposed trial has comment -1, but its row has comment 1"},
        {"the reevaluation trial in an older row", [](QNPStagingRec& s) { s.ReEvTrial.TrackNo = 5; },
         "the reevaluation trial names row 5, but the newest trial is in row 6"},
        {"no reevaluation pending, the proposed trial in an older row",
         [](QNPStagingRec& s) { s.ProjStatus.ReEvPending = 0; },
         "the proposed trial names row 5, but the newest trial is in row 6"},
        {"an earlier evaluation of the reevaluated trial past the database",
         [](QNPStagingRec& s) { s.ReEvInfo.ReEvFoundTrackNo[0] = 7; },
         "earlier evaluation 0 of the reevaluated trial names row 7, but the trial database holds 7 trials"},
        {"an earlier evaluation of the last reevaluation past the database",
         [](QNPStagingRec& s) {
             // Ends the pending reevaluation and makes the proposed trial the newest row. The
             // earlier-evaluation list then belongs to a finished reevaluation, and its entry is
             // moved far past the database.
             s.ProjStatus.ReEvPending = 0;
             s.EvTrial = s.MainDbaseList[6];
             s.ReEvInfo.ReEvFoundTrackNo[0] = 16777216;
         },
         "earlier evaluation 0 of the reevaluated trial names row 16777216"},
        {"the proposed trial labelled otherwise than its row", [](QNPStagingRec& s) { s.EvTrial.TrialNo = "6b"; },
         "the proposed trial is labelled \"6b\", but its row 5 \"6\""},
        {"a vertex labelled otherwise than its row", [](QNPStagingRec& s) { s.CurrSimList[1].TrialNo = "4a"; },
         "vertex 1 of the current simplex is labelled \"4a\", but its row 3 \"4\""},
        {"a reevaluation mark of 1", [](QNPStagingRec& s) { s.ProjStatus.ReEvPending = 1; },
         "the mark of a pending reevaluation is 1, neither 0 nor -1"},
        {"the last trial number a label", [](QNPStagingRec& s) { s.ProjStatus.LastNumTrialNo = "6a"; },
         "the number of the last trial is \"6a\", which is not a number"},
        {"the last trial number empty", [](QNPStagingRec& s) { s.ProjStatus.LastNumTrialNo = std::string(32, ' '); },
         "the number of the last trial is \"\", which is not a number"},
        {"the last trial number at the 32-bit limit",
         [](QNPStagingRec& s) { s.ProjStatus.LastNumTrialNo = "2147483647"; },
         "the number of the last trial is 2147483647, too large to number the next trial"},
        {"a candidate of the last step without its lists",
         [&](QNPStagingRec& s) {
             // Without an active control-variable change no restart follows, so the contraction
             // candidate's lists are needed and emptying them must be refused.
             s.ProjStatus.CVarChangeActive = 0;  // no restart to come
             s.CwTrial.CVarStatus.clear();
             s.CwTrial.CVarVal.clear();
         },
         "the contraction candidate C- has 0 control-variable values for 3 slots"},
        {"a step decision of type F", [](QNPStagingRec& s) { s.CurrTrialInfo.EvTrialType = TrialTypeF; },
         "the proposed trial is of type 4, not a candidate of a step"},
        {"the reflection before the contraction past the database", [](QNPStagingRec& s) { s.RTrial.TrackNo = 7; },
         "the reflection candidate names row 7, but the trial database holds 7 trials"},
        {"simplex method 60416", [](QNPStagingRec& s) { s.AlgoInfo.SimplexMethod = 60416; },
         "the simplex method is 60416, none of 0, 1 and 2"},
        {"reevaluation setting 2", [](QNPStagingRec& s) { s.AlgoInfo.ReEvSetting = 2; },
         "the reevaluation setting is 2, neither 1 nor 3"},
        {"Calculate New Trial offered before the first simplex has its responses",
         [](QNPStagingRec& s) {
             // Marks the first simplex as still waiting for responses while the menu offers both
             // Initialize Optimization and Calculate New Trial. Only the Calculate New Trial state
             // is named in the message.
             s.ProjStatus.FirstSimEvaluated = s.ProjStatus.FirstReflectionDone = 0;
             s.MCStatus.MenuStateWanted[SlotInitializeOptimization] = 1;
             s.MCStatus.MenuStateWanted[SlotCalculateNewTrial] = 1;
         },
         "the menu state of Optimize > Calculate New Trial is 1, but it is 0 while the first simplex waits for its "
         "responses"},
        {"a vertex retained 2147483647 times", [](QNPStagingRec& s) { s.CurrSimList[0].TimesRet = 0x7FFFFFFF; },
         "vertex 0 of the current simplex has been retained 2147483647 times, outside 0 to the 7 trials of the "
         "database"},
        {"a row retained -1 times", [](QNPStagingRec& s) { s.MainDbaseList[2].TimesRet = -1; },
         "row 2 of the trial database has been retained -1 times"},
        {"the proposed trial retained 8 times", [](QNPStagingRec& s) { s.EvTrial.TimesRet = 8; },
         "the proposed trial has been retained 8 times"},
        {"a first move marked 234", [](QNPStagingRec& s) { s.ProjStatus.FirstReflectionDone = 234; },
         "the mark that the first move is made is 234, neither 1 nor 0"},
        {"a first move before the first simplex's responses",
         [](QNPStagingRec& s) { s.ProjStatus.FirstSimEvaluated = 0; },
         "the file marks that the first move is made, but not that the first simplex has its responses"},
    };
    // Same loop as above: each damage is refused with a message containing its text.
    ExpectEachRefused(rich, cases);
}

// Rows, slots and counts at the ends of the 32-bit range: the rules that
// read them before their domains are checked neither overflow nor index
// with them (the sanitizer build stops on either).
TEST_F(ProjectFileBadFiles, IndicesAndCountsAtTheEndsOfTheirRangeAreRefused) {
    // Each value sits at the extreme of int32_t. The rules that use it in arithmetic or as an
    // index before its range is checked must report it instead.
    const std::string good = GoodFileBytes();
    QNPStagingRec rich;
    ASSERT_NO_THROW(DecodeProjectFile(good.data(), good.size(), rich));
    // kLowest is −2147483648 and kHighest is 2147483647. Negating kLowest, or adding 1 to
    // kHighest, would overflow.
    constexpr int32_t kLowest = std::numeric_limits<int32_t>::min(), kHighest = std::numeric_limits<int32_t>::max();
    const Damage cases[] = {
        {"the reevaluation trial's row", [](QNPStagingRec& s) { s.ReEvTrial.TrackNo = kLowest; },
         "the reevaluation trial names row -2147483648"},
        {"a vertex's row", [](QNPStagingRec& s) { s.CurrSimList[1].TrackNo = kLowest; },
         "vertex 1 of the current simplex names row -2147483648"},
        {"the proposed trial's row", [](QNPStagingRec& s) { s.EvTrial.TrackNo = kLowest; },
         "the proposed trial names row -2147483648"},
        {"the reflection candidate's row", [](QNPStagingRec& s) { s.RTrial.TrackNo = kLowest; },
         "the reflection candidate names row -2147483648"},
        {"a database row's number", [](QNPStagingRec& s) { s.MainDbaseList[6].TrackNo = kLowest; },
         "row 6 of the trial database is numbered as row -2147483648"},
        {"a comment's row", [](QNPStagingRec& s) { s.CommentList[1].TrackNo = kLowest; },
         "comment 1 belongs to row -2147483648"},
        {"an earlier evaluation's row", [](QNPStagingRec& s) { s.ReEvInfo.ReEvFoundTrackNo[0] = kLowest; },
         "earlier evaluation 0 of the reevaluated trial names row -2147483648"},
        {"the vertex to be reevaluated", [](QNPStagingRec& s) { s.ProjStatus.ReEvIndex = kLowest; },
         "the vertex to be reevaluated is -2147483648"},
        {"the fill variable's slot", [](QNPStagingRec& s) { s.ProjStatus.MixFillCVarIndex = kLowest; },
         "the fill variable of the mixture is slot -2147483648"},
        {"a row's comment", [](QNPStagingRec& s) { s.MainDbaseList[3].CommentIndex = kLowest; },
         "row 3 of the trial database has comment -2147483648"},
        {"the control variables", [](QNPStagingRec& s) { s.Header.NoOfCVar = kLowest; },
         "the number of control variables is -2147483648"},
        {"a dropped reevaluation numbered beyond every counter",
         [](QNPStagingRec& s) {
             // No reevaluation is pending, and both the newest row and the reevaluation trial
             // carry the label "1E+300". The proposed trial is a copy of that row, so the dropped
             // reevaluation would need a number from that label.
             s.ProjStatus.ReEvPending = 0;
             s.MainDbaseList[6].TrialNo = s.ReEvTrial.TrialNo = "1E+300";
             s.EvTrial = s.MainDbaseList[6];
         },
         "a dropped reevaluation, takes the number 1E+300"},
        {"the simplex dimension", [](QNPStagingRec& s) { s.Header.SimplexDim = kHighest; },
         "the simplex dimension is 2147483647"},
        {"the slots", [](QNPStagingRec& s) { s.ProjStatus.NoOfCVarSlots = kHighest; },
         "the number of control-variable slots is 2147483647"},
        {"the chart windows", [](QNPStagingRec& s) { s.MdiWinInfo.NoOfChartWin = kHighest; },
         "the number of chart windows is 2147483647"},
    };
    // Each case is refused through the same loop as the earlier tests.
    ExpectEachRefused(rich, cases);
}

// The fuzz corpus of the project-file reader: the inputs that found a fault
// are refused with the message that names their damage, and every other
// file, a seed, opens without a message, so that the fuzz runs start past
// the rules (QX_KEEP_SAVED keeps the states the file tests save, to pick
// new seeds from when the rules change).
TEST_F(ProjectFileBadFiles, FuzzInputsThatFoundFaultsAreRefusedAndTheSeedsOpen) {
    // Corpus file name mapped to a piece of text its refusal message must contain. Every other
    // file in the corpus is expected to open.
    const std::map<std::string, const char*> found = {
        {"control_variable_list_short.qdp", "the mark of control-variable slot 0 is -318767103"},
    };
    // The corpus directory comes from a build-time definition. There must be more than 10 files in
    // it.
    const QDir corpus(QX_PROJFILE_CORPUS);
    const QStringList files = corpus.entryList(QDir::Files);
    ASSERT_GT(files.size(), 10);
    for (const QString& file : files) {
        const std::string name = file.toStdString(), bytes = ReadAll(corpus.filePath(file));
        // For the listed inputs, another project is opened first, so the refusal is checked
        // against a loaded project.
        if (const auto f = found.find(name); f != found.end()) {
            GoodFileBytes();
            ExpectRefused(bytes, name);
            ASSERT_EQ(HostRec.Texts.size(), 1u) << name;
            EXPECT_NE(HostRec.Texts[0].find(f->second), std::string::npos) << HostRec.Texts[0];
            continue;
        }
        // Every other file is opened from a fresh program state, written into the test directory
        // under its own name.
        ResetProgram();
        HostRec.Clear();
        WriteAll(Dir.filePath(file), bytes);
        EXPECT_TRUE(OpenProjectFileAt(PathIn(name))) << name;
        // When the file produced reports, the first message is printed with its name, so a failing
        // seed shows why it was refused.
        EXPECT_EQ(HostRec.Reports(), 0u) << name << ": " << (HostRec.Texts.empty() ? "" : HostRec.Texts[0]);
    }
    // Each listed input must still be in the corpus, so a renamed or deleted file fails the test
    // instead of being skipped without notice.
    for (const auto& [name, says] : found) EXPECT_TRUE(files.contains(QString::fromStdString(name))) << name;
}

// A defined project whose first simplex is not yet computed keeps the reset's
// one-entry trials; a window re-created over them would show them.
TEST_F(ProjectFileBadFiles, WindowOverTrialsOfNoFirstSimplexIsRefused) {
    MakeDefinedTwoVariableProject();
    ASSERT_TRUE(SaveTo(PathIn("two.qdp")));
    const std::string two = ReadAll(QString::fromStdString(PathIn("two.qdp")));
    QNPStagingRec s;
    // Decoded before GoodFileBytes, so the staging record holds the two-variable project while the
    // open project becomes the other one.
    ASSERT_NO_THROW(DecodeProjectFile(two.data(), two.size(), s));
    GoodFileBytes();
    struct Case {
        const char* what;
        // A pointer to one window-count member, so a single loop can set each of the three counts
        // in turn.
        int32_t MdiWinInfoRec::*count;
    } cases[] = {{"database window", &MdiWinInfoRec::NoOfDbaseWin},
                 {"chart window", &MdiWinInfoRec::NoOfChartWin},
                 {"current-trial window", &MdiWinInfoRec::NoOfCurrTrialWin}};
    for (const Case& c : cases) {
        QNPStagingRec damaged = s;
        // Only the selected count changes, to 1. The record is otherwise the defined project, with
        // no first simplex yet.
        damaged.MdiWinInfo.*c.count = 1;
        ExpectRefused(EncodeStaging(damaged), c.what);
        ASSERT_EQ(HostRec.Texts.size(), 1u) << c.what;
        // Each of the three refusals names the same disagreement: one vertex where dimension 2
        // requires three.
        EXPECT_NE(HostRec.Texts[0].find("the current simplex has 1 vertex, but the simplex dimension 2 gives 3"),
                  std::string::npos)
            << HostRec.Texts[0];
    }
}

TEST_F(ProjectFileBadFiles, ForeignFilesAreRefused) {
    GoodFileBytes();
    std::string text;
    // 200 lines of CRLF-terminated text.
    for (int i = 0; i < 200; ++i) text += "Quendrix notes, line " + std::to_string(i) + "\r\n";
    std::string zeros(2000, '\0');
    // A 16-byte image-file start, length given explicitly since it contains zero bytes, followed
    // by 500 bytes of 0x01.
    std::string png("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16);
    png += std::string(500, '\x01');
    // The cases are an empty file, three bytes, text, zeros and the image start. Each one is
    // refused, leaving the open project unchanged.
    for (const std::string& bytes : {std::string(), std::string("abc"), text, zeros, png}) ExpectRefused(bytes, "foreign");
}

TEST(ProjectFileDecode, NestedTaggedListsHaveALimit) {
    // A chart's selected columns nested far deeper than the program writes.
    QNPWriter w;
    // Each level declares a list with one element, which is again a tagged list. The nesting is
    // 100 levels deep before the final 16-bit integer.
    for (int i = 0; i < 100; ++i) {
        w.Int16(TaggedValue::TagValueList);
        w.ListHeader(1);
    }
    w.Int16(TaggedValue::TagInt16);
    w.Int16(1);
    QNPReader r(w.Bytes.data(), w.Bytes.size());
    // The reader must stop with a format error instead of descending through all 100 levels.
    EXPECT_THROW(r.Tagged(), QNPFormatError);
}

TEST(ProjectFileDecode, RecordsOfTheSmallestSizeAreRead) {
    // Variables with empty texts and trials whose lists have no storage:
    // every record at its smallest, with little else after the long list.
    for (const bool manyCVar : {true, false}) {
        QNPStagingRec s;
        // One variant holds many control variables and no response definitions; the other holds
        // the reverse. Each long list of empty records is followed by little data.
        s.CVarInfoList.ReDim(manyCVar ? 999 : 0);
        s.CVarInfoListLen = s.CVarInfoList.UBound();
        s.RVarInfoList.ReDim(manyCVar ? 0 : 999);
        s.RVarInfoListLen = s.RVarInfoList.UBound();
        s.ChartInfoList.ReDim(0);
        s.CommentList.ReDim(0);
        s.CurrSimList.ReDim(0);
        s.MainDbaseList.ReDim(0);
        // The menu of no project, as the program's start writes it.
        for (int32_t slot = 0; slot < NoOfMenuSlots; ++slot)
            s.MCStatus.MenuStateWanted[slot] = WantedStateCell(slot, WcStarted) == '0' ? 0 : 1;
        const std::string bytes = EncodeStaging(s);
        QNPStagingRec back;
        // A format error is reported with the name of the variant, and continue skips the
        // comparison, which would fail anyway on a partly filled record.
        try {
            DecodeProjectFile(bytes.data(), bytes.size(), back);
        } catch (const QNPFormatError& e) {
            ADD_FAILURE() << (manyCVar ? "control variables: " : "responses: ") << e.what();
            continue;
        }
        // A full round trip: the decoded record must equal the encoded one field by field.
        EXPECT_TRUE(back == s);
    }
}

TEST(ProjectFileDecode, DamagedCountsTakeNoMoreMemoryThanTheBytesBehindThem) {
    // Each file declares a list as long as the bytes left could hold at the
    // smallest, then carries bytes that cannot be read (an unknown tag, a
    // text longer than the file, a dimension count of -1): the reader must
    // not take memory for the elements before it has read them.
    const std::string filler(60000, '\xFF');
    // Writes the leading records with default values, through the algorithm settings, ready for
    // one case to start writing at the window records.
    auto start = [](QNPWriter& w) {
        w.Header({});
        w.ProjStatus({});
        w.CurrTrialInfo({});
        w.BasicInfo({});
        w.Int32(0);
        w.CVar({});
        w.Int32(0);
        w.RVar({});
        w.Algo({});
    };
    // Continues through the window and chart records, up to where the comment count is read.
    auto upToComments = [&](QNPWriter& w) {
        start(w);
        w.MdiWinInfo({});
        w.Int32(0);
        w.Chart({});
        w.Int32(0);
    };
    struct Case {
        const char* what;
        std::function<void(QNPWriter&)> write;
    };
    const Case cases[] = {
        {"window captions",
         [&](QNPWriter& w) {
             start(w);
             w.Text("");
             for (int i = 0; i < 10; ++i) w.Int32(0);
             // 29000 captions declared, with only the filler after them.
             w.ListHeader(29000);
         }},
        {"nested selected columns",
         [&](QNPWriter& w) {
             start(w);
             w.MdiWinInfo({});
             w.Int32(0);
             for (int i = 0; i < 5; ++i) w.Int32(0);
             w.Text("");
             // Eight nested levels, each declaring 29000 elements. If memory were reserved per
             // declaration, it would multiply far past the filler size.
             for (int i = 0; i < 8; ++i) {
                 w.Int16(TaggedValue::TagValueList);
                 w.ListHeader(29000);
             }
         }},
        {"comments",
         [&](QNPWriter& w) {
             upToComments(w);
             // 9000 comments declared directly after the charts.
             w.Int32(9000);
         }},
        {"current simplex",
         [&](QNPWriter& w) {
             upToComments(w);
             w.Int32(0);
             w.Comment({});
             // 650 vertices declared after one empty comment.
             w.Int32(650);
         }},
    };
    for (const Case& c : cases) {
        QNPWriter w;
        c.write(w);
        w.Bytes += filler;
        QNPStagingRec out;
        // Counting starts just before the decode and stops just after it, so only the reader's
        // allocations are counted, not the test's own.
        AllocatedBytes = 0;
        CountAllocations = true;
        bool refused = false;
        try {
            DecodeProjectFile(w.Bytes.data(), w.Bytes.size(), out);
        } catch (const QNPFormatError&) {
            refused = true;
        }
        CountAllocations = false;
        EXPECT_TRUE(refused) << c.what;
        // Fewer bytes allocated than the filler holds: no list reserved room for its declared
        // elements before reading them.
        EXPECT_LT(AllocatedBytes, filler.size()) << c.what;
    }
}

}  // namespace
}  // namespace quendrix::test

// Counts the bytes asked of operator new while a test wants them counted.
void* operator new(std::size_t n) {
    // A request of 0 bytes is counted as 0. malloc is given 1 in that case, so that a successful
    // zero-size new still returns a pointer rather than null, which would be mistaken for failure
    // and throw.
    if (quendrix::test::CountAllocations) quendrix::test::AllocatedBytes += n;
    if (void* p = std::malloc(n ? n : 1)) return p;
    // Failure throws, as the ordinary operator new must.
    throw std::bad_alloc();
}
// The form that std::stable_sort's buffer takes, so that it too is freed as it was allocated.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    // Counted just like the throwing form. Failure returns null instead of throwing, as the
    // nothrow form requires.
    if (quendrix::test::CountAllocations) quendrix::test::AllocatedBytes += n;
    return std::malloc(n ? n : 1);
}
// Memory from both new forms comes from malloc, so every delete returns it with free.
void operator delete(void* p) noexcept { std::free(p); }
// The sized form ignores the size and frees in the same way, so the sized and unsized forms of
// delete match.
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
