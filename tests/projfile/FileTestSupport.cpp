/*
 * Gives the project-file tests their shared setup and tools. It copies the engine's state into a
 * staging record, resets the engine between tests, and builds either a plain defined two-variable
 * project or a rich one that fills many saved fields: a removed slot, mixture variables, charts,
 * comments, an impossible trial and a pending re-evaluation. Other helpers read and write whole
 * files and map a folder's entries to their bytes. They also run work in a forked child under
 * another user's ids, reading its output back through a pipe, set and read POSIX access ACLs, seal
 * journal bodies and mount a FAT image through FUSE. ProjectFileTest resets the engine in SetUp
 * and TearDown, points the project at a file in its temporary folder and saves there.
 */
#include "FileTestSupport.h"

#include <acl/libacl.h>
#include <grp.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>

#include "QxCheckedFileNames.h"
#include "QxCheckedFileSystem.h"

namespace quendrix::test {

// Copies each engine part into the staging record, with the header built from the variable counts
// and simplex dimension; the Len fields take UBound, the highest index, so a list given ReDim(1)
// with entries 0 and 1 stores 1.
StoredState TakeStoredState() {
    const EngineState& e = Eng;
    StoredState s;
    QNPStagingRec& r = s.Stored;
    r.Header = {e.NoOfCVar, e.NoOfRVar, e.SimplexDim};
    r.ProjStatus = e.ProjStatus;
    r.CurrTrialInfo = e.CurrTrialInfo;
    r.BasicInfo = e.BasicInfo;
    r.CVarInfoList = e.CVarInfoList;
    r.RVarInfoList = e.RVarInfoList;
    r.AlgoInfo = e.AlgoInfo;
    r.MdiWinInfo = e.MdiWinInfo;
    r.ChartInfoList = e.ChartInfoList;
    r.NoOfComments = e.NoOfComments;
    r.CommentList = e.CommentList;
    r.CurrSimList = e.CurrSimList;
    r.RTrial = e.RTrial;
    r.CwTrial = e.CwTrial;
    r.CrTrial = e.CrTrial;
    r.ETrial = e.ETrial;
    r.EvTrial = e.EvTrial;
    r.ReEvTrial = e.ReEvTrial;
    r.ReEvInfo = e.ReEvInfo;
    r.MCStatus = e.MCStatus;
    r.MainDbaseList = e.MainDbaseList;
    r.CVarInfoListLen = e.CVarInfoList.UBound();
    r.RVarInfoListLen = e.RVarInfoList.UBound();
    r.ChartInfoListLen = e.ChartInfoList.UBound();
    r.CommentListLen = e.CommentList.UBound();
    r.CurrSimListLen = e.CurrSimList.UBound();
    r.MainDbaseListLen = e.MainDbaseList.UBound();
    s.FileInfo = e.ProjFileInfo;
    return s;
}

void ResetProgram() {
    // The reset keeps the candidate trials' fields: start them afresh.
    for (TrialRec* t : {&Eng.RTrial, &Eng.CwTrial, &Eng.CrTrial, &Eng.ETrial, &Eng.EvTrial, &Eng.ReEvTrial})
        *t = TrialRec();
    SetVariableStartValues();
    Eng.CurrTrialInfo.Charted = 0;
    Eng.BasicInfo = {};
    Eng.MCStatus = MCStatusRec();
    Eng.RegUserName.clear();
    Eng.ProjFileInfo = {};
    // The list is given bound 0 after the clear, rather than left as the default-built list.
    Eng.ProjFileInfo.KillChartFileList.ReDim(0);
    PFile.Staging = {};
    PFile.LastSeen = {};
}

// Builds a defined but uninitialized project from a fresh reset with default values; the degree
// sign is written as its UTF-8 bytes, and the second variable's reference value is left undefined.
void MakeDefinedTwoVariableProject() {
    ResetProgram();
    Eng.RegUserName = "Anna Ek";
    SetProjectDefaultValues();
    EngineState& e = Eng;
    e.SimplexDim = 2;
    e.ProjStatus.ProjDefined = 1;
    e.BasicInfo.ProjTitle = "Mill";
    e.CVarInfoList[0].Name = "Temp";
    e.CVarInfoList[0].Unit = "\xC2\xB0" "C";  // degree sign
    e.CVarInfoList[0].StepSize = 5.0;
    e.CVarInfoList[0].RefValue = 100.0;
    e.CVarInfoList[1].Name = "Time";
    e.CVarInfoList[1].Unit = "min";
    e.CVarInfoList[1].StepSize = 2.5;
    e.CVarInfoList[1].RefValue = UndefinedValue;
    e.CVarInfoList[1].Decimals = 1;
    e.RVarInfoList[0].Name = "Yield";
    e.RVarInfoList[0].Unit = "%";
    e.MdiWinInfo.ProjCaption = "Mill";
    // The menu as the definition leaves it; the states last applied (read as
    // they are) every third slot on.
    for (int32_t i = 0; i < MCStatusRec::NoOfMenuSlots; ++i)
        e.MCStatus.MenuStateApplied[i] = i % 3 == 0 && i != SlotCalculateNewTrial ? 1 : 0;
    PutMenuStatesOfPhase(e);
    // Odd toolbar slots get 1 and even ones 0, with wanted and applied states equal.
    for (int32_t i = 0; i < MCStatusRec::NoOfToolbarSlots; ++i) {
        e.MCStatus.ToolbarStateWanted[i] = i % 2;
        e.MCStatus.ToolbarStateApplied[i] = i % 2;
    }
}

namespace {

// Builds an evaluated trial whose values all derive from base; nSlots and nResp are element
// counts, hence ReDim(n - 1). With base 10 and track 4: TrialType 4, TimesRet 1, UsedMemb 0.26,
// CurrMemb about 0.4967, settings 10, undefined, 90, and responses 15 and about 14.857.
TrialRec MakeTrial(int32_t track, const std::string& label, int32_t nSlots, int32_t nResp, double base) {
    TrialRec t;
    t.Evaluated = 1;
    t.TrackNo = track;
    t.CommentIndex = -1;
    t.TrialNo = label;
    // A negative track keeps its sign through the remainder, so track -1 gives TrialType -1 and
    // TimesRet -1.
    t.TrialType = track % 5;
    t.TimesRet = track % 3;
    t.UsedMemb = 0.25 + base / 1000.0;
    t.CurrMemb = 0.5 - base / 3000.0;
    t.CVarStatus.ReDim(nSlots - 1);
    t.CVarVal.ReDim(nSlots - 1);
    for (int32_t s = 0; s < nSlots; ++s) {
        t.CVarStatus[s] = s == 1 ? -1 : 1;  // slot 1 was removed
        t.CVarVal[s] = s == 1 ? UndefinedValue : s == 2 ? 100.0 - base : base;  // 0 and 2 a mixture
    }
    t.RVarVal.ReDim(nResp - 1);
    for (int32_t r = 0; r < nResp; ++r) t.RVarVal[r] = base * 1.5 - r / 7.0;
    return t;
}

}  // namespace

// Starts from the defined two-variable project and reshapes it into a running optimization.
void MakeRichProject() {
    MakeDefinedTwoVariableProject();
    EngineState& e = Eng;
    // Three slots, slot 1 removed; slots 0 and 2 are mixture variables, 2 the fill.
    e.NoOfCVar = 2;
    e.SimplexDim = 1;
    e.NoOfRVar = 2;
    ProjStatusRec& ps = e.ProjStatus;
    ps.FirstSimInitialized = 1;
    ps.FirstSimEvaluated = 1;
    ps.FirstReflectionDone = 1;
    ps.LastNumTrialNo = FixedText32("6").Text();
    ps.ReEvPending = -1;
    ps.ReEvIndex = 1;
    ps.MixFillCVarIndex = 2;
    ps.UserDefRestart = 1;
    ps.CVarChangeActive = -1;
    ps.MixtureProject = -1;
    ps.CVarInUse = DynList<int32_t>({1, -1, 1});
    ps.NoOfCVarSlots = 3;
    // ReDimPreserve(2) adds a third slot while keeping the two variables already set.
    e.CVarInfoList.ReDimPreserve(2);
    e.CVarInfoList[2] = {"Wasser \xE2\x82\xAC", "%", 10.0, 40.0, 2, 1, 1};  // euro sign
    e.CVarInfoList[0].Mixture = 1;
    e.RVarInfoList.ReDimPreserve(1);
    e.RVarInfoList[1] = {"Reinheit \xC3\xA9", "\xE2\x80\xB0", 0.0, 0.5, ObjTargetValue, 2.0, -3.0, 3.0, 0.25};
    e.BasicInfo.ProjNotes = "Line one\r\nLine two \xC3\xBC";
    e.AlgoInfo = {FirstSimClassical, MethodModified, 0, 1, 1.5, 0.75, 0.4, 2.5};
    MdiWinInfoRec& w = e.MdiWinInfo;
    w.NextChartFileNo = 3;
    w.NoOfDbaseWin = 2;
    w.NoOfChartWin = 2;
    w.NoOfCurrTrialWin = 1;
    w.DbaseWinCaptionNo = 4;
    w.ChartWinCaptionNo = 5;
    w.CurrTrialWinCaptionNo = 1;
    w.NextDbaseWinIndex = 2;
    w.NextChartWinIndex = 2;
    w.NextCurrTrialWinIndex = 1;
    w.DbaseWinCaption = DynList<std::string>({"Mill - Database 3", "Mill - Database 4"});
    w.ChartWinCaption = DynList<std::string>({"Mill - Chart 1", "Mill - Chart 5"});
    w.CurrTrialWinCaption = DynList<std::string>({"Mill - Current Trial 1"});
    e.ChartInfoList.ReDim(1);
    e.ChartInfoList[0] = {ChartLine, ChartColCurrMemb, ChartColCVar, 3, 0, "Mill1.oc2", TaggedValue::Int32List({3})};
    e.ChartInfoList[1] = {ChartXY, ChartColRVar, ChartColCVar, 1, 2, "F", TaggedValue::Int32List({2, 3})};
    e.NoOfComments = 2;
    e.CommentList.ReDim(1);
    e.CommentList[0] = {2, "Sticky \xE2\x80\x9Cmass\xE2\x80\x9D"};
    e.CommentList[1] = {5, ""};
    // Seven database rows, 0 to 6; row i is labelled i + 1 with base 10 * i.
    e.MainDbaseList.ReDim(6);
    for (int32_t i = 0; i <= 6; ++i) e.MainDbaseList[i] = MakeTrial(i, std::to_string(i + 1), 3, 2, 10.0 * i);
    e.MainDbaseList[2].CommentIndex = 0;
    e.MainDbaseList[5].CommentIndex = 1;
    // Row 4 is impossible, so both its memberships are set to ImpossibleMemb rather than the
    // values MakeTrial derived.
    e.MainDbaseList[4].Impossible = 1;
    e.MainDbaseList[4].UsedMemb = ImpossibleMemb;
    e.MainDbaseList[4].CurrMemb = ImpossibleMemb;
    // Row 6 measures vertex 1 (row 3) again.
    e.MainDbaseList[6].TrialNo = "4RE1";
    e.MainDbaseList[6].Evaluated = 0;
    // Row 6 takes row 3's settings so that it repeats that trial's measurement.
    e.MainDbaseList[6].CVarVal = e.MainDbaseList[3].CVarVal;
    // Two vertices, rows 5 and 3, which fits SimplexDim 1.
    e.CurrSimList.ReDim(1);
    e.CurrSimList[0] = e.MainDbaseList[5];
    e.CurrSimList[1] = e.MainDbaseList[3];
    e.CurrSimList[0].InSimplex = 1;
    e.CurrSimList[1].InSimplex = 1;
    e.RTrial = MakeTrial(4, "5", 3, 2, -4.0);  // proposed before the contraction C+
    e.CwTrial = MakeTrial(-1, "hidden", 3, 2, 2.0);
    e.CrTrial = MakeTrial(8, "8", 3, 2, 3.0);
    // A base of 1e-300 gives slot 0 a setting far below 1 that is still a normal double, while
    // slot 2 gets 100.
    e.ETrial = MakeTrial(9, "9", 3, 2, 1e-300);
    e.EvTrial = e.MainDbaseList[5];
    e.ReEvTrial = e.MainDbaseList[6];
    e.ReEvInfo = {"4RE1", 1, 1, DynList<int32_t>({3})};  // row 3 is trial 4's one earlier evaluation
    CurrTrialInfoRec& ct = e.CurrTrialInfo;
    ct.Charted = 1;
    ct.LastTrackNo = 6;
    ct.LastTrialNo = "4RE1";
    ct.Evaluated = 0;
    ct.NoTimesRetUpdate = 1;
    ct.RoundEvTrial = 1;
    ct.EvTrialType = TrialTypeCr;
    ct.RespFlagged = 1;
    PutMenuStatesOfPhase(e);
    // Set after the phase's states are put, so it stays 5, unlike the 0 or 1 the loop gave every
    // other slot.
    e.MCStatus.ToolbarStateApplied[18] = 5;
}

// Stages the list lengths and the header from the engine's counts, then encodes the project in
// memory, with no file touched.
std::string SavedBytes() {
    GetSaveListLen();
    PFile.Staging.Header = {Eng.NoOfCVar, Eng.NoOfRVar, Eng.SimplexDim};
    return EncodeProjectFile(Eng, PFile.Staging);
}

std::string ReadAll(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as empty, the same as an empty file.
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray b = f.readAll();
    return std::string(b.constData(), static_cast<size_t>(b.size()));
}

namespace {

// The folder's lock file as it stays for good: a regular file, empty or
// naming journals of saves (a line each, where a list of the folder may lag).
bool LockFileAsItStays(const QFileInfo& info) {
    // Only the lock file's exact name counts, and only as a regular file, never as a link to one.
    if (info.fileName() != QLatin1String(checkedfile::kFolderLockName) || !info.isFile() || info.isSymLink())
        return false;
    // Splitting on '\n' leaves an empty last piece when the content ends in a newline: "a\nb\n"
    // gives "a", "b" and "". That piece must be empty, so every line is complete, and an empty
    // file leaves no lines and passes.
    QList<QByteArray> lines = QByteArray::fromStdString(ReadAll(info.filePath())).split('\n');
    if (!lines.takeLast().isEmpty()) return false;
    return std::all_of(lines.begin(), lines.end(), [](const QByteArray& line) {
        checkedfile::SaveFileName n;
        return checkedfile::ParseSaveFileName(QString::fromUtf8(line), n) && n.IsJournal();
    });
}

}  // namespace

// Hidden and system entries are listed too; the lock file that stays is skipped, links are
// recorded by their target without being followed, and the map keeps names in order.
std::map<QString, std::string> FolderContents(const QString& dir) {
    std::map<QString, std::string> out;
    const QDir d(dir);
    for (const QString& name : d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QFileInfo info(d.filePath(name));
        if (LockFileAsItStays(info)) continue;
        if (info.isSymLink())
            out[name] = "link to " + info.symLinkTarget().toStdString();
        else if (info.isFile())
            out[name] = ReadAll(info.filePath());
        else
            out[name] = "not a file";  // never read: a named pipe would wait for ever
    }
    return out;
}

// Groups and group id are set before the user id, since once the user id is no longer root they
// can no longer be changed; any failure ends the child with code 4.
void BecomeUser(const TestUser& user) {
    if (::setgroups(user.Groups.size(), user.Groups.data()) != 0 || ::setresgid(user.Gid, user.Gid, user.Gid) != 0 ||
        ::setresuid(user.Uid, user.Uid, user.Uid) != 0)
        ::_exit(4);
    ::umask(user.Umask);
}

// The child takes on the user's ids, runs work and writes its whole result to the pipe, ending
// with 5 if a write fails.
std::string AsUser(const TestUser& user, const std::function<std::string()>& work) {
    int said[2] = {-1, -1};
    if (::pipe(said) != 0) return "(no pipe)";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(said[0]);
        BecomeUser(user);
        const std::string text = work();
        for (size_t done = 0; done < text.size();) {
            const ssize_t n = ::write(said[1], text.data() + done, text.size() - done);
            if (n <= 0) ::_exit(5);
            done += static_cast<size_t>(n);
        }
        ::_exit(0);
    }
    ::close(said[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(said[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    ::close(said[0]);
    int status = 0;
    // A failed fork, a failed wait, a signal or any non-zero exit code yields the message in place
    // of the text.
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "(the copy of user " + std::to_string(user.Uid) + " did not end as it should)";
    return text;
}

// Sets only the access ACL; false when the text does not parse or the file system refuses it.
bool SetAcl(const QString& path, const char* text) {
    const acl_t acl = acl_from_text(text);
    if (!acl) return false;
    const bool set = acl_set_file(QFile::encodeName(path).constData(), ACL_TYPE_ACCESS, acl) == 0;
    acl_free(acl);
    return set;
}

std::string AclOf(const QString& path) {
    const acl_t acl = acl_get_file(QFile::encodeName(path).constData(), ACL_TYPE_ACCESS);
    // On failure the error's text is returned in place of the ACL.
    if (!acl) return std::strerror(errno);
    // Comma-separated, abbreviated tags and numeric ids, so the result does not depend on user
    // names.
    char* text = acl_to_any_text(acl, nullptr, ',', TEXT_ABBREVIATE | TEXT_NUMERIC_IDS);
    const std::string out = text ? text : "";
    acl_free(text);
    acl_free(acl);
    return out;
}

// Reads the folder's access ACL and writes it straight back; true only if both work, which shows
// the file system takes ACLs.
bool AclsIn(const QString& folder) {
    const QByteArray native = QFile::encodeName(folder);
    const acl_t acl = acl_get_file(native.constData(), ACL_TYPE_ACCESS);
    const bool kept = acl && acl_set_file(native.constData(), ACL_TYPE_ACCESS, acl) == 0;
    if (acl) acl_free(acl);
    return kept;
}

void WriteAll(const QString& path, const std::string& bytes) {
    QFile f(path);
    // A failed assertion returns from this helper only; the caller goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered));
    ASSERT_EQ(f.write(bytes.data(), static_cast<qint64>(bytes.size())), static_cast<qint64>(bytes.size()));
}

// Appends "end", the number of newlines minus one and the body's 64-bit FNV-1a hash in lowercase
// hex; for "a\nb\n" the count is 1.
QByteArray EndedJournal(const QByteArray& body) {
    uint64_t h = 14695981039346656037ull;
    for (const char c : body) h = (h ^ static_cast<uint8_t>(c)) * 1099511628211ull;
    return body + "end " + QByteArray::number(body.count('\n') - 1) + ' ' + QByteArray::number(qulonglong{h}, 16) +
           '\n';
}

namespace {

// Runs `program`, its output dropped; it ran and exited with 0.
bool RunQuietly(const QString& program, const QStringList& args) {
    QProcess run;
    run.setStandardOutputFile(QProcess::nullDevice());
    run.setStandardErrorFile(QProcess::nullDevice());
    run.start(program, args);
    // waitForFinished gives up after its default 30 seconds, which counts as a failure.
    return run.waitForFinished() && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0;
}

}  // namespace

FatImageMount::FatImageMount(const QString& image, const QString& mount) {
    const QString mkfs = QStandardPaths::findExecutable("mkfs.vfat", {"/usr/sbin", "/sbin"});
    // Any missing need leaves mount_ empty, so the destructor unmounts nothing.
    if (::geteuid() != 0 || !QFileInfo::exists("/dev/fuse") || QStandardPaths::findExecutable("fusefat").isEmpty() ||
        mkfs.isEmpty()) {
        unavailable_ = "needs root, /dev/fuse, fusefat and mkfs.vfat";
        return;
    }
    QFile img(image);
    // An image of 8 << 20 bytes, 8 MiB, formatted as FAT next.
    if (!img.open(QIODevice::WriteOnly) || !img.resize(qint64{8} << 20) || !QDir().mkdir(mount)) {
        unavailable_ = "the image or its mount point cannot be made";
        return;
    }
    img.close();
    if (!RunQuietly(mkfs, {image}) || !RunQuietly("fusefat", {"-o", "rw+", image, mount})) {
        unavailable_ = "a FAT image cannot be mounted here";
        return;
    }
    mount_ = mount;
}

// Unmounts only when the constructor reached the end and recorded the mount point.
FatImageMount::~FatImageMount() {
    if (!mount_.isEmpty()) RunQuietly("fusermount", {"-u", mount_});
}

void ProjectFileTest::SetUp() {
    ASSERT_TRUE(Dir.isValid());
    ResetProgram();
}

void ProjectFileTest::TearDown() {
    ResetProgram();
    // A test leaves nothing in the temporary folder that cannot be removed with it.
    EXPECT_TRUE(Dir.remove()) << Dir.path().toStdString() << " could not be removed";
}

std::string ProjectFileTest::PathIn(const std::string& name) const {
    return Dir.path().toStdString() + "/" + name;
}

void ProjectFileTest::UseFile(const std::string& path) {
    Eng.ProjFileInfo.FilePath = path;
    // The path must split into folder and name, or the test stops here.
    ASSERT_TRUE(SplitQNPFileNamePath());
}

void ProjectFileTest::MakeTheOpenProject() {
    MakeDefinedTwoVariableProject();
    Eng.BasicInfo.ProjTitle = "The open one";
    UseFile(PathIn("open.qdp"));
    Eng.ProjFileInfo.HasFile = 1;
    // Cleared so the test sees only the window and host activity it causes itself.
    Windows.Log.clear();
    HostRec.Clear();
}

bool ProjectFileTest::SaveTo(const std::string& path) {
    UseFile(path);
    const bool saved = SaveProjectFile();
    // When QX_KEEP_SAVED names a folder, each successful save is copied there as test name, a
    // counter shared by all tests in the process, and ".qdp".
    if (const QString keep = qEnvironmentVariable("QX_KEEP_SAVED"); saved && !keep.isEmpty()) {
        static int n = 0;
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        QFile::copy(QString::fromStdString(path), keep + "/" + test->name() + "-" + QString::number(++n) + ".qdp");
    }
    return saved;
}

}  // namespace quendrix::test
