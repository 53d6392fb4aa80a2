#include "modProjectFile.h"

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "EngineHost.h"
#include "QxCheckedFile.h"
#include "QxText.h"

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

// Message 5000 shows its extra text alone.
constexpr int32_t kTextMessage = 5000;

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

std::string SaveFailedText(const std::string& path, const std::string& why, bool existed) {
    return "The project could not be saved to " + path + ": " + why + ". " +
           (existed ? "The file on disk was left as it was." : "No file was written.");
}

// A read of the project file that the system refused.
struct ReadRefused {
    std::string Why;
};

// What the system's error number says is wrong with a path.
std::string PathProblem(int err) {
    switch (err) {
    case ELOOP: return "its path runs into a loop of symbolic links (" + std::string(std::strerror(err)) + ")";
    case ENAMETOOLONG: return "its path is longer than the system allows (" + std::string(std::strerror(err)) + ")";
    case ENOTDIR: return "a part of its path is not a folder";
    default: return std::strerror(err);
    }
}

// Opens `path` for reading when it names a regular file, and gives its
// size; else returns the message that says what is wrong.  Anything but a
// regular file (a folder, a named pipe, a device) is refused before it is
// opened: opening a named pipe would wait for a writer for ever.
std::string OpenForReading(const std::string& path, QFile& file, qint64& size) {
    const QString qpath = QPath(path);
    const std::string cannot = "The project file " + path + " could not be opened: ";
#ifdef Q_OS_UNIX
    const QByteArray native = QFile::encodeName(qpath);
    auto notAFile = [&](mode_t mode) {
        const char* what = S_ISDIR(mode)    ? "it is a folder"
                           : S_ISFIFO(mode) ? "it is a named pipe"
                           : S_ISCHR(mode) || S_ISBLK(mode) ? "it is a device"
                           : S_ISSOCK(mode) ? "it is a socket"
                                            : "it is not a regular file";
        return cannot + what + ", not a project file.";
    };
    struct stat st {};
    if (::stat(native.constData(), &st) != 0) {
        const int err = errno;
        if (err != ENOENT) return cannot + PathProblem(err) + ".";
        // A name the system's encoding cannot hold comes here with its bad
        // bytes replaced, so the file it meant cannot be found by it.
        if (qpath.contains(QChar::ReplacementCharacter))
            return cannot + "its name holds bytes that are not valid in the system's encoding (shown as \"" +
                   QString(QChar::ReplacementCharacter).toStdString() +
                   "\"), so the file cannot be found by it. Please rename the file.";
        return "The project file " + path + " does not exist.";
    }
    if (!S_ISREG(st.st_mode)) return notAFile(st.st_mode);
    // Opened without waiting, then checked again: the name may have been
    // given to something else in between.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return cannot + PathProblem(errno) + ".";
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return notAFile(st.st_mode);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return cannot + file.errorString().toStdString() + ".";
    }
    size = st.st_size;
#else
    const QFileInfo info(qpath);
    if (!info.exists()) return "The project file " + path + " does not exist.";
    if (info.isDir()) return cannot + "it is a folder, not a project file.";
    if (!info.isFile()) return cannot + "it is not a regular file, not a project file.";
    file.setFileName(qpath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return cannot + file.errorString().toStdString() + ".";
    size = file.size();
#endif
    return {};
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

void ResetKillChartFileList() {
    ProjFileInfoRec& f = Eng.ProjFileInfo;
    f.HasFile = 1;
    f.NoOfKillChartFiles = 0;
    f.KillChartFileList.ReDim(0);
}

}  // namespace

bool IsPlainChartFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == ':' || c == '\0') return false;
    return !QFileInfo(QPath(name)).isAbsolute();
}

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
        KillChartFile();
        FileWindows().SaveChartsToFile();
        if (!GetSaveListLen()) return;
        QNPHeaderRec& h = PFile.Staging.Header;
        h.NoOfCVar = Eng.NoOfCVar;
        h.NoOfRVar = Eng.NoOfRVar;
        h.SimplexDim = Eng.SimplexDim;

        // The bytes go to a temporary file as they are encoded; only when
        // every one of them was written and made durable does it replace the
        // old file.
        const bool existed = QFileInfo::exists(QPath(path));
        CheckedFileWriter out(path);
        bool written = out.Open();
        if (written) {
            try {
                StreamProjectFile(Eng, PFile.Staging, [&](std::string_view chunk) {
                    if (!out.Write(chunk.data(), chunk.size())) throw WriteRefused{};
                });
                written = out.Commit();
            } catch (const QNPTextTooLong& e) {  // a chart file name set while saving
                out.Discard();
                ReportTooLong(e, path);
                return;
            } catch (const WriteRefused&) {
                written = false;
            }
        }
        if (!written) {
            out.Discard();
            FileMessage(SaveFailedText(path, out.Error(), existed));
            return;
        }
        ResetKillChartFileList();
        saved = true;
    });
    return saved;
}

bool OpenProjectFile() {
    bool replaced = false;
    Guard("OpenProjectFile", [&] {
        const std::string path = Eng.ProjFileInfo.FilePath;
        QFile file;
        qint64 size = 0;
        if (const std::string refusal = OpenForReading(path, file, size); !refusal.empty()) {
            FileMessage(refusal);
            return;
        }
        if (size > QNPMaxFileBytes) {
            FileMessage("The file " + path + " is " + IntToText(static_cast<int64_t>(size)) +
                        " bytes long, more than a project file can be (at most " +
                        IntToText(static_cast<int64_t>(QNPMaxFileBytes)) + " bytes). The file was not opened.");
            return;
        }

        // The bytes are read piece by piece as the checks need them; a bad
        // file is refused at its first bad byte, before the rest is read.
        QNPStagingRec staged;
        try {
            QNPReader reader(static_cast<size_t>(size), [&](char* to, size_t n) {
                size_t got = 0;
                while (got < n) {
                    const qint64 k = file.read(to + got, static_cast<qint64>(n - got));
                    if (k < 0) throw ReadRefused{file.errorString().toStdString()};
                    if (k == 0) break;
                    got += static_cast<size_t>(k);
                }
                return got;
            });
            DecodeProjectFile(reader, staged);
        } catch (const ReadRefused& e) {
            FileMessage("The project file " + path + " could not be read: " + e.Why + ".");
            return;
        } catch (const QNPFormatError& e) {
            FileMessage("The file " + path + " is not a Quendrix project file, or it is damaged: " + e.what() +
                        ". The file was not opened.");
            return;
        }
        file.close();
        // Chart file names are used only as plain names in the project's
        // folder; any other name counts as a chart whose file failed.
        for (ChartRec& c : staged.ChartInfoList)
            if (!c.ChartFileName.empty() && c.ChartFileName != "F" && !IsPlainChartFileName(c.ChartFileName))
                c.ChartFileName = "F";
        PFile.Staging = std::move(staged);

        replaced = true;  // from here on the open project gives way to the file's
        FileWindows().ClearOptimization();
        QNPInfoToOptimization();
        FileWindows().CreateDbaseWinForFileLoad();
        FileWindows().LoadChartsFromFile();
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
