#include "modProjectFile.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <algorithm>

#include "EngineHost.h"
#include "InterruptedSaveText.h"
#include "QxCheckedFileHash.h"
#include "QxCheckedFileRecovery.h"
#include "QxCheckedFileSeams.h"
#include "QxText.h"
#include "modTests.h"

namespace quendrix {

ProjectFileState PFile;

ProjectFileWindows& FileWindows() {
    static ProjectFileWindows fallback;  // does nothing until the shell installs its windows
    return PFile.WindowsPtr ? *PFile.WindowsPtr : fallback;
}

ProjectFileWindows* SetProjectFileWindows(ProjectFileWindows* windows) {
    ProjectFileWindows* prev = PFile.WindowsPtr;
    PFile.WindowsPtr = windows;
    return prev;
}

namespace {

// Messages 5000 and 5001 show their extra text alone, with OK or with Yes and No.
constexpr int32_t kTextMessage = 5000;
constexpr int32_t kTextQuestion = 5001;
constexpr int32_t kAnswerYes = 6;

void FileMessage(const std::string& text) { Host().QuendrixMessage(kTextMessage, text); }

QString QPath(const std::string& utf8) { return QString::fromStdString(utf8); }

bool IsSeparator(char c) {
#ifdef Q_OS_WIN
    return c == '\\' || c == '/';
#else
    return c == '/';
#endif
}

void ReportTooLong(const QNPTextTooLong& e, const std::string& path) {
    FileMessage("The project could not be saved: the text that begins with \"" + e.Start + "\" is " +
                IntToText(static_cast<int64_t>(e.Bytes)) + " characters long, and a project file holds at most " +
                IntToText(65535) + " characters in one text. Please shorten it. The file " + path +
                " was left as it was.");
}

// A write of the project file that the system refused (the reason is with the writer).
struct WriteRefused {};

// A read of the project file that the system refused.
struct ReadRefused {
    std::string Why;
};

// A save refused before anything was written: the name leads to a named
// pipe, a device, a folder, a loop of links ...
std::string SaveRefusedText(const std::string& path, const std::string& why) {
    return "The project could not be saved to " + path + ": " + why + ". Nothing was changed on disk.";
}

// A save that failed while its files were written or put in place; every
// file on disk is as it was, unless not every one could be put back.
// `projectExisted`: a file stood at the project's name.
std::string SaveFailedText(const std::string& path, const CheckedFileSet& files, bool projectExisted) {
    std::string why = files.Error();
    if (!files.FailedPath().empty() && files.FailedPath() != path)
        why = "its chart file " + files.FailedPath() + " could not be written (" + why + ")";
    size_t charts = 0;
    bool existed = projectExisted;
    for (size_t i = 0; i < files.Count(); ++i) {
        if (files.File(i).Path() == path) continue;
        ++charts;
        existed = existed || files.File(i).Existed();
    }
    const char* kept = files.LeftMixed() ? "Not all of its files could be put back as they were; the next open of "
                                           "the project tries again."
                       : !existed        ? "No file was written."
                       : charts > 0      ? "The project file and its chart files on disk were left as they were."
                                         : "The file on disk was left as it was.";
    return "The project could not be saved to " + path + ": " + why + ". " + kept;
}

// The state about to be saved keeps the rules that every file read keeps
// (`check` checks them): a file that open would refuse is never written.
// One that breaks a rule is reported, and false returned, before anything
// is written.
bool KeepsTheRules(const std::string& path, void (*check)()) {
    try {
        check();
        return true;
    } catch (const QNPFormatError& e) {
        FileMessage(SaveRefusedText(path, std::string("it is damaged: ") + e.what()));
        return false;
    }
}

// Whether the file at `path`, which is `now`, is still the one this program
// last opened or saved there (Changed: replaced or written by someone else
// since; Untold, `why` saying why, where that cannot be told).
DataIs SinceLastSeen(const std::string& path, const SeenFile& now, std::string& why) {
    const ProjectFileStamp& seen = PFile.LastSeen;
    if (Eng.ProjFileInfo.HasFile == 0 || seen.Path != path || !seen.Seen.Identity.Exists || !now.Identity.Exists)
        return DataIs::Same;
    return DataSince(seen.Seen, now, QPath(path), why);
}

// Asks before a file that changed on disk, or may have, is overwritten; true
// for Yes (and where nothing is to be asked).
bool MayOverwrite(const std::string& path, const SeenFile& now) {
    std::string why;
    const DataIs since = SinceLastSeen(path, now, why);
    if (since == DataIs::Same) return true;
    const std::string text =
        since == DataIs::Changed
            ? "The project file " + path +
                  " has been changed on disk since this project was opened or last saved, perhaps by another copy of "
                  "the program. Saving now replaces those changes; No leaves the file as it is and the project "
                  "unsaved.\r\nDo you want to overwrite the file?\r\n"
            : "Whether the project file " + path +
                  " has been changed on disk since this project was opened or last saved cannot be told: on its file "
                  "system only its bytes tell, and " +
                  why +
                  ". Saving now replaces the file as it is; No leaves it as it is and the project unsaved.\r\nDo you "
                  "want to overwrite the file?\r\n";
    return Host().QuendrixMessage(kTextQuestion, text) == kAnswerYes;
}

// While the files of an open or a save are worked on, under the locks that
// keep other copies of the program out (the folder's, a save's journal), no
// message waits for the user: the messages and error reports of that work
// are held, and shown in their order once the work is done and its locks
// are released (this object is made before them, and so ends after them).
// A question cannot wait for its answer; none is asked there.
class MessagesAfterFileWork final : public EngineHost {
public:
    MessagesAfterFileWork() : host_(Host()), previous_(SetEngineHost(this)) {}
    ~MessagesAfterFileWork() override {
        SetEngineHost(previous_);
        try {
            for (const Held& h : held_) {
                if (h.Report)
                    host_.UnanticipatedErrorMessage(h.Procedure, h.Code, h.Text);
                else
                    host_.QuendrixMessage(h.Code, h.Text);
            }
        } catch (...) {  // a message that fails to show is lost, not the program
        }
    }
    MessagesAfterFileWork(const MessagesAfterFileWork&) = delete;
    MessagesAfterFileWork& operator=(const MessagesAfterFileWork&) = delete;

    int32_t QuendrixMessage(int32_t code, const std::string& extra) override {
        if (code != kTextMessage) return host_.QuendrixMessage(code, extra);
        held_.push_back({false, {}, code, extra});
        return 1;  // OK, its only button
    }
    void UnanticipatedErrorMessage(const std::string& procedure, int32_t number,
                                   const std::string& description) override {
        held_.push_back({true, procedure, number, description});
    }
    void SetMainStatusBarMessage(int32_t code, const std::string& text) override {
        host_.SetMainStatusBarMessage(code, text);
    }
    std::string GetMainStatusBarMessage() override { return host_.GetMainStatusBarMessage(); }
    void SetNoOfCVarStatusBarMessage(int32_t mode) override { host_.SetNoOfCVarStatusBarMessage(mode); }
    void SetNoOfRVarStatusBarMessage(int32_t mode) override { host_.SetNoOfRVarStatusBarMessage(mode); }
    void SetTrialsStatusBarMessage(int32_t mode) override { host_.SetTrialsStatusBarMessage(mode); }
    void Beep() override { host_.Beep(); }
    void SetMCStatus(int32_t code, int32_t value) override { host_.SetMCStatus(code, value); }
    std::string SystemFormatNumber(double x) override { return host_.SystemFormatNumber(x); }
    bool SystemParseNumber(const std::string& text, double& out) override {
        return host_.SystemParseNumber(text, out);
    }
    char SystemDecimalChar() override { return host_.SystemDecimalChar(); }
    std::string TodayShortDate() override { return host_.TodayShortDate(); }
    void ResetWindowLists() override { host_.ResetWindowLists(); }
    void ProjectChanged(const ProjectChange& change) override { host_.ProjectChanged(change); }

private:
    struct Held {
        bool Report = false;  // an error report; else a message of the text alone
        std::string Procedure;
        int32_t Code = 0;
        std::string Text;
    };
    EngineHost& host_;
    EngineHost* previous_;
    std::vector<Held> held_;
};

// The save's file set is where the chart code puts the chart files while the
// project is saved, and only then.
class SaveFilesInUse {
public:
    explicit SaveFilesInUse(CheckedFileSet& files) { PFile.SaveFiles = &files; }
    ~SaveFilesInUse() { PFile.SaveFiles = nullptr; }
    SaveFilesInUse(const SaveFilesInUse&) = delete;
    SaveFilesInUse& operator=(const SaveFilesInUse&) = delete;
};

// Opens `path` for reading when it names a regular file, and gives its
// size; else returns the message that says what is wrong.  Anything but a
// regular file (a folder, a named pipe, a device) is refused before it is
// opened: opening a named pipe would wait for a writer for ever.
std::string OpenForReading(const std::string& path, QFile& file, qint64& size) {
    const QString qpath = QPath(path);
    const std::string cannot = "The project file " + path + " could not be opened: ";
    const PathCheck opened = OpenRegularFile(qpath, file, size);
    switch (opened.Kind) {
    case PathKind::Regular: return {};
    case PathKind::NotAFile: return cannot + opened.Why + ", not a project file.";
    case PathKind::Unreachable: return cannot + opened.Why + ".";
    case PathKind::Missing: break;
    }
    // A name the system's encoding cannot hold comes here with its bad
    // bytes replaced, so the file it meant cannot be found by it.
    if (qpath.contains(QChar::ReplacementCharacter))
        return cannot + "its name holds bytes that are not valid in the system's encoding (shown as \"" +
               QString(QChar::ReplacementCharacter).toStdString() +
               "\"), so the file cannot be found by it. Please rename the file.";
    return "The project file " + path + " does not exist.";
}

// Moves a staged list of trials into the engine's list of 0 .. highest (the
// staging copy is read by nothing else, and a copy would double the memory
// of a large project); a list of another length is copied element by
// element, which reports what does not fit.
void TakeTrials(DynList<TrialRec>& to, DynList<TrialRec>& from, int32_t highest) {
    if (from.Count() == static_cast<int64_t>(highest) + 1) {
        to = std::move(from);
        from.clear();
        return;
    }
    to.ReDim(highest);
    for (int32_t i = 0; i <= highest; ++i) to[i] = from[i];
}

// A save of the project that was interrupted (the program killed, the
// machine stopped) is undone before the file is read, so that the project
// file and its chart files are again of one save; the user is told, and
// only then is the save's record cleared (a kill before that tells again).
// False when the project is not to be opened now: another copy of the
// program is still changing its files.  `saves`: those found.  `texts`:
// what the open told of them so far (told once).
bool PutRightInterruptedSaves(const std::string& path, std::vector<InterruptedSave>& saves,
                              std::vector<std::string>& texts) {
    saves = RecoverInterruptedSaves(path);
    const size_t before = texts.size();
    bool busy = false;
    for (const InterruptedSave& s : saves) {
        // Several saves cut short alike are told once.
        if (std::string text = InterruptedSaveText(s, path); std::find(texts.begin(), texts.end(), text) == texts.end())
            texts.push_back(std::move(text));
        busy = busy || s.Result == InterruptedSave::Outcome::Busy;
    }
    std::string told;
    for (size_t i = before; i < texts.size(); ++i) told += texts[i] + "\r\n";
    if (!told.empty()) FileMessage(told);
    ClearInterruptedSaves(saves);
    return !busy;
}

// What interrupted saves left beside the project file and the chart files
// that `read` names, where it is of no use (those of the saves put right,
// `putRight`); a save whose journal is gone and whose files are not all
// redundant is returned told of, its files left as they are.
std::string RemoveLeftoversOf(const std::string& path, const QNPStagingRec& read,
                              const std::vector<InterruptedSave>& putRight) {
    std::vector<std::string> charts;
    for (const ChartRec& c : read.ChartInfoList)
        if (!c.ChartFileName.empty() && c.ChartFileName != "F")
            if (std::string chart = ChartFilePath(c.ChartFileName); !chart.empty()) charts.push_back(chart);
    std::string told;
    for (const InterruptedSave& s : RemoveSaveLeftovers(path, charts, putRight))
        told += InterruptedSaveText(s, path) + "\r\n";
    return told;
}

void ResetKillChartFileList() {
    ProjFileInfoRec& f = Eng.ProjFileInfo;
    f.HasFile = 1;
    f.NoOfKillChartFiles = 0;
    f.KillChartFileList.ReDim(0);
}

}  // namespace

std::string ChartFilePath(const std::string& name) {
    if (!IsPlainChartFileName(name)) return {};
    return Eng.ProjFileInfo.FileDir + name;
}

bool SplitQNPFileNamePath() {
    bool ok = false;
    Guard("SplitQNPFileNamePath", [&] {
        ProjFileInfoRec& f = Eng.ProjFileInfo;
        const std::string& path = f.FilePath;
        size_t last = std::string::npos;
        for (size_t i = 0; i < path.size(); ++i)
            if (IsSeparator(path[i])) last = i;
        if (last == std::string::npos) RaiseError(ErrInvalidCall);
        f.FileDir = path.substr(0, last + 1);
        f.FileName = path.substr(last + 1);
        const size_t dot = f.FileName.find('.');
        f.FileBaseName = dot == std::string::npos ? f.FileName : f.FileName.substr(0, dot);
        ok = true;
    });
    return ok;
}

void KillChartFile() {
    Guard("KillChartFile", [] {
        const ProjFileInfoRec& f = Eng.ProjFileInfo;
        for (int32_t i = 0; i <= f.KillChartFileList.UBound(); ++i) {
            const std::string& entry = f.KillChartFileList[i];
            if (entry.empty() || entry == "F") continue;
            const std::string path = ChartFilePath(entry);
            if (path.empty()) continue;  // never a file outside the project's folder
            QFile file(QPath(path));
            if (!file.exists()) continue;  // already gone: as good as deleted
            if (!file.remove())
                FileMessage("The chart file " + path + " could not be deleted: " + file.errorString().toStdString() +
                            ".");
        }
    });
}

bool GetSaveListLen() {
    return Guard("GetSaveListLen", [] {
        QNPStagingRec& s = PFile.Staging;
        const EngineState& e = Eng;
        auto highest = [](int32_t ub) {
            if (ub < 0) RaiseError(ErrSubscript);
            return ub;
        };
        s.CVarInfoListLen = highest(e.CVarInfoList.UBound());
        s.RVarInfoListLen = highest(e.RVarInfoList.UBound());
        s.ChartInfoListLen = highest(e.ChartInfoList.UBound());
        s.CommentListLen = highest(e.CommentList.UBound());
        s.CurrSimListLen = highest(e.CurrSimList.UBound());
        s.MainDbaseListLen = highest(e.MainDbaseList.UBound());
    });
}

bool SaveProjectFile() {
    bool saved = false;
    Guard("SaveProjectFile", [&] {
        const std::string path = Eng.ProjFileInfo.FilePath;
        try {
            CheckProjectTexts(Eng);  // refuse before anything is deleted or written
        } catch (const QNPTextTooLong& e) {
            ReportTooLong(e, path);
            return;
        }
        if (!KeepsTheRules(path, [] { CheckProjectToSave(Eng, {Eng.NoOfCVar, Eng.NoOfRVar, Eng.SimplexDim}); })) return;
        if (const std::string why = SaveTargetProblem(QPath(path)); !why.empty()) {
            FileMessage(SaveRefusedText(path, why));
            return;
        }
        // What is on disk now is what this save may replace (asked about
        // where it changed): another copy's save that ends before the commit
        // is not overwritten unasked.
        const SeenFile seen = LookAtFile(QPath(path));
        if (!MayOverwrite(path, seen)) return;

        // The chart files get their names before the project file stores
        // them; a failed save puts the names and the number back.  Closed
        // charts' files are deleted only once the project file no longer
        // names them.
        std::vector<std::string> chartNames;
        for (const ChartRec& c : Eng.ChartInfoList) chartNames.push_back(c.ChartFileName);
        const int32_t nextChartFileNo = Eng.MdiWinInfo.NextChartFileNo;
        auto putChartNamesBack = [&] {
            for (int32_t i = 0; i < Eng.ChartInfoList.Count() && i < static_cast<int32_t>(chartNames.size()); ++i)
                Eng.ChartInfoList[i].ChartFileName = chartNames[i];
            Eng.MdiWinInfo.NextChartFileNo = nextChartFileNo;
        };

        // Every file of the save goes to a temporary file first: the chart
        // files as the chart code hands them over, then the project file as
        // it is encoded.  Only when all of them were written and made durable
        // are they put in place, together; else every file on disk stays as
        // it was.
        const bool existed = QFileInfo::exists(QPath(path));
        const MessagesAfterFileWork held;
        CheckedFileSet files(path);
        files.OwnerMustStay(seen);
        {
            const SaveFilesInUse inUse(files);
            FileWindows().SaveChartsToFile();
        }
        if (!files.Ok()) {
            putChartNamesBack();
            FileMessage(SaveFailedText(path, files, existed));
            return;
        }
        if (!GetSaveListLen()) {
            putChartNamesBack();
            return;
        }
        QNPHeaderRec& h = PFile.Staging.Header;
        h.NoOfCVar = Eng.NoOfCVar;
        h.NoOfRVar = Eng.NoOfRVar;
        h.SimplexDim = Eng.SimplexDim;
        // The chart code has named the chart files: their rules are checked again.
        if (!KeepsTheRules(path, [] { CheckChartFilesToSave(Eng); })) {
            files.Discard();
            putChartNamesBack();
            return;
        }

        CheckedFileWriter& out = files.Add(path);
        bool written = files.Ok();
        if (written) {
            try {
                StreamProjectFile(Eng, PFile.Staging, [&](std::string_view chunk) {
                    if (!out.Write(chunk.data(), chunk.size())) throw WriteRefused{};
                });
            } catch (const QNPTextTooLong& e) {  // a chart file name set while saving
                files.Discard();
                putChartNamesBack();
                ReportTooLong(e, path);
                return;
            } catch (const WriteRefused&) {
                written = false;
            }
        }
        if (!written || !files.Commit()) {
            files.Discard();
            putChartNamesBack();
            FileMessage(SaveFailedText(path, files, existed));
            return;
        }
        PFile.LastSeen = {path, {out.Identity(), out.Digest(), {}}};
        KillChartFile();
        ResetKillChartFileList();
        saved = true;
    });
    return saved;
}

namespace {

// Reads the project file at `path` into `staged` (`opened`: the file read),
// and each chart file that it names for a chart window into `charts`;
// false (the user told) where the project file cannot be read or is refused.
bool ReadProjectSet(const std::string& path, QNPStagingRec& staged, SeenFile& opened,
                    std::map<std::string, ProjectFileState::ChartFileRead>& charts) {
    QFile file;
    qint64 size = 0;
    if (const std::string refusal = OpenForReading(path, file, size); !refusal.empty()) {
        FileMessage(refusal);
        return false;
    }
    if (size > QNPMaxFileBytes) {
        FileMessage("The file " + path + " is " + IntToText(static_cast<int64_t>(size)) +
                    " bytes long, more than a project file can be (at most " +
                    IntToText(static_cast<int64_t>(QNPMaxFileBytes)) + " bytes). The file was not opened.");
        return false;
    }

    // The bytes are read piece by piece as the checks need them; a bad
    // file is refused at its first bad byte, before the rest is read.
    // Its digest is taken on the way, so that the next save need not read
    // it again to tell it apart later.
    DigestWhileReading digest;
    try {
        QNPReader reader(static_cast<size_t>(size), [&](char* to, size_t n) {
            size_t got = 0;
            while (got < n) {
                const qint64 k = file.read(to + got, static_cast<qint64>(n - got));
                if (k < 0) throw ReadRefused{file.errorString().toStdString()};
                if (k == 0) break;
                got += static_cast<size_t>(k);
            }
            digest.Add(to, got);
            return got;
        });
        DecodeProjectFile(reader, staged);
    } catch (const ReadRefused& e) {
        FileMessage("The project file " + path + " could not be read: " + e.Why + ".");
        return false;
    } catch (const QNPFormatError& e) {
        FileMessage("The file " + path + " is not a Quendrix project file, or it is damaged: " + e.what() +
                    ". The file was not opened.");
        return false;
    }
    opened = {IdentityOf(file), digest.Remember(file), {}};
    file.close();
    charts.clear();
    for (int32_t i = 0; i < staged.MdiWinInfo.NoOfChartWin && i < staged.ChartInfoList.Count(); ++i) {
        const std::string& name = staged.ChartInfoList[i].ChartFileName;
        if (name.empty() || name == "F") continue;
        const std::string chart = ChartFilePath(name);
        if (chart.empty() || charts.count(chart)) continue;
        ProjectFileState::ChartFileRead& read = charts[chart];
        read.Read = FileWindows().ReadChartFile(chart, read.Bytes, read.Why);
    }
    return true;
}

// Another copy of the program is changing the project's files, or may be:
// the journal `unopened`, which this user may not open, is there.
std::string BusyText(const std::string& path, const QString& unopened) {
    InterruptedSave busy;
    busy.Result = InterruptedSave::Outcome::Busy;
    if (!unopened.isEmpty()) busy = BusyWithUnopened(path, unopened);
    return InterruptedSaveText(busy, path);
}

enum class SetReadIs { Read, NotRead, Interrupted };

// Reads the project file at `path` and its chart files all of one save:
// while another copy puts a save's files in place they are read again once
// it is done.  Then what interrupted saves left beside them goes (those put
// right by this open, `putRight`).  NotRead (the user told) where they
// cannot be read; Interrupted (nothing read) where `askInterrupted` and a
// save of the project was interrupted since it was put right
// (SetRead::NewlyInterrupted).  Every message waits until the folder's lock
// is released.
SetReadIs ReadOneSave(const std::string& path, const std::vector<InterruptedSave>& putRight, bool askInterrupted,
                      QNPStagingRec& staged, SeenFile& opened,
                      std::map<std::string, ProjectFileState::ChartFileRead>& charts) {
    const MessagesAfterFileWork held;
    const QDeadlineTimer deadline(FileSeams.JournalWait);
    FileSeams.Step(SaveStep::Reading, path);
    for (;;) {
        SetRead reading;
        if (!reading.Begin(path, deadline)) {
            FileMessage(BusyText(path, reading.Unopened()));
            return SetReadIs::NotRead;
        }
        if (askInterrupted && reading.NewlyInterrupted(putRight)) return SetReadIs::Interrupted;
        staged = QNPStagingRec();
        if (!ReadProjectSet(path, staged, opened, charts)) return SetReadIs::NotRead;
        if (reading.Unchanged(opened)) {
            // Still under the lock, which a commit waits for: a save that
            // ends meanwhile is not taken for one whose journal is gone.
            if (const std::string leftovers = RemoveLeftoversOf(path, staged, putRight); !leftovers.empty())
                FileMessage(leftovers);
            return SetReadIs::Read;
        }
        if (deadline.hasExpired()) {
            FileMessage(BusyText(path, reading.Unopened()));
            return SetReadIs::NotRead;
        }
    }
}

// How many times an open puts right the saves of the project interrupted
// since it last did, before it reads the files as they are.
constexpr int kPutRightRounds = 3;

}  // namespace

bool OpenProjectFile() {
    bool replaced = false;
    Guard("OpenProjectFile", [&] {
        const std::string path = Eng.ProjFileInfo.FilePath;
        std::vector<InterruptedSave> putRight;
        QNPStagingRec staged;
        SeenFile opened;
        std::map<std::string, ProjectFileState::ChartFileRead> charts;
        std::vector<std::string> told;
        for (int round = 1;; ++round) {
            std::vector<InterruptedSave> found;
            if (!PutRightInterruptedSaves(path, found, told)) return;
            putRight.insert(putRight.end(), found.begin(), found.end());
            const SetReadIs read = ReadOneSave(path, putRight, round < kPutRightRounds, staged, opened, charts);
            if (read == SetReadIs::NotRead) return;
            if (read == SetReadIs::Read) break;
        }
        // Chart file names are used only as plain names in the project's
        // folder; any other name counts as a chart whose file failed (and is
        // kept aside, so that the chart windows can say why they stay closed).
        std::vector<std::string> refused(staged.ChartInfoList.size());
        for (int32_t i = 0; i < staged.ChartInfoList.Count(); ++i) {
            ChartRec& c = staged.ChartInfoList[i];
            if (ChartFileNameFault(c.ChartFileName).empty()) continue;
            refused[static_cast<size_t>(i)] = c.ChartFileName;
            c.ChartFileName = "F";
        }
        PFile.Staging = std::move(staged);
        PFile.RefusedChartFileNames = std::move(refused);

        replaced = true;  // from here on the open project gives way to the file's
        PFile.LastSeen = {path, opened};
        FileWindows().ClearOptimization();
        QNPInfoToOptimization();
        FileWindows().CreateDbaseWinForFileLoad();
        PFile.ChartFilesRead = std::move(charts);
        FileWindows().LoadChartsFromFile();
        PFile.ChartFilesRead.clear();
        FileWindows().CreateCurrTrialWinForFileLoad();
        ResetKillChartFileList();
    });
    return replaced;
}

void QNPInfoToOptimization() {
    Guard("QNPInfoToOptimization", [] {
        QNPStagingRec& s = PFile.Staging;
        EngineState& e = Eng;
        e.NoOfCVar = s.Header.NoOfCVar;
        e.SimplexDim = s.Header.SimplexDim;
        e.NoOfRVar = s.Header.NoOfRVar;
        e.ProjStatus = s.ProjStatus;
        e.CurrTrialInfo = s.CurrTrialInfo;
        e.BasicInfo = s.BasicInfo;
        e.CVarInfoList.ReDim(s.CVarInfoListLen);
        for (int32_t i = 0; i <= s.CVarInfoListLen; ++i) e.CVarInfoList[i] = s.CVarInfoList[i];
        e.RVarInfoList.ReDim(s.RVarInfoListLen);
        for (int32_t i = 0; i <= s.RVarInfoListLen; ++i) e.RVarInfoList[i] = s.RVarInfoList[i];
        e.AlgoInfo = s.AlgoInfo;
        e.MdiWinInfo = s.MdiWinInfo;
        e.ChartInfoList.ReDim(s.ChartInfoListLen);
        for (int32_t i = 0; i <= s.ChartInfoListLen; ++i) e.ChartInfoList[i] = s.ChartInfoList[i];
        e.NoOfComments = s.NoOfComments;
        e.CommentList.ReDim(s.CommentListLen);
        for (int32_t i = 0; i <= s.CommentListLen; ++i) e.CommentList[i] = s.CommentList[i];
        TakeTrials(e.CurrSimList, s.CurrSimList, s.CurrSimListLen);
        e.RTrial = s.RTrial;
        e.CwTrial = s.CwTrial;
        e.CrTrial = s.CrTrial;
        e.ETrial = s.ETrial;
        e.EvTrial = s.EvTrial;
        e.ReEvTrial = s.ReEvTrial;
        e.ReEvInfo = s.ReEvInfo;
        e.MCStatus = s.MCStatus;
        TakeTrials(e.MainDbaseList, s.MainDbaseList, s.MainDbaseListLen);
        FindFlaggedResponses();
    });
}

bool OpenProjectFileAt(const std::string& path) {
    ProjFileInfoRec& f = Eng.ProjFileInfo;
    const std::string oldPath = f.FilePath, oldDir = f.FileDir, oldName = f.FileName, oldBase = f.FileBaseName;
    f.FilePath = path;
    if (SplitQNPFileNamePath() && OpenProjectFile()) {
        FileWindows().UpdateAllMCStatus(1);
        FileWindows().SetOpenStatusBarMessage();
        return true;
    }
    f.FilePath = oldPath;
    f.FileDir = oldDir;
    f.FileName = oldName;
    f.FileBaseName = oldBase;
    return false;
}

}  // namespace quendrix
