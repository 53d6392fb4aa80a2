#include "modProjectFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>

#include "EngineHost.h"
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

        std::string bytes;
        try {
            bytes = EncodeProjectFile(Eng, PFile.Staging);
        } catch (const QNPTextTooLong& e) {
            ReportTooLong(e, path);
            return;
        }

        QSaveFile file(QPath(path));
        const bool written = file.open(QIODevice::WriteOnly) &&
                             file.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
                                 static_cast<qint64>(bytes.size()) &&
                             file.commit();
        if (!written) {
            const std::string why = file.errorString().toStdString();
            file.cancelWriting();
            FileMessage("The project could not be saved to " + path + ": " + why +
                        ". The file on disk was left as it was.");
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
        const QString qpath = QPath(path);
        QFile file(qpath);
        if (!QFileInfo::exists(qpath)) {
            FileMessage("The project file " + path + " does not exist.");
            return;
        }
        if (QFileInfo(qpath).isDir() || !file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
            const std::string why = QFileInfo(qpath).isDir() ? "it is a folder" : file.errorString().toStdString();
            FileMessage("The project file " + path + " could not be opened: " + why + ".");
            return;
        }
        const qint64 size = file.size();
        QByteArray bytes(size, Qt::Uninitialized);
        const bool readFailed = file.read(bytes.data(), size) != size;
        const std::string why = file.errorString().toStdString();
        file.close();
        if (readFailed) {
            FileMessage("The project file " + path + " could not be read: " + why + ".");
            return;
        }

        QNPStagingRec staged;
        try {
            DecodeProjectFile(bytes.constData(), static_cast<size_t>(bytes.size()), staged);
        } catch (const QNPFormatError& e) {
            FileMessage("The file " + path + " is not a Quendrix project file, or it is damaged: " + e.what() +
                        ". The file was not opened.");
            return;
        }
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
        const QNPStagingRec& s = PFile.Staging;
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
        e.CurrSimList.ReDim(s.CurrSimListLen);
        for (int32_t i = 0; i <= s.CurrSimListLen; ++i) e.CurrSimList[i] = s.CurrSimList[i];
        e.RTrial = s.RTrial;
        e.CwTrial = s.CwTrial;
        e.CrTrial = s.CrTrial;
        e.ETrial = s.ETrial;
        e.EvTrial = s.EvTrial;
        e.ReEvTrial = s.ReEvTrial;
        e.ReEvInfo = s.ReEvInfo;
        e.MCStatus = s.MCStatus;
        e.MainDbaseList.ReDim(s.MainDbaseListLen);
        for (int32_t i = 0; i <= s.MainDbaseListLen; ++i) e.MainDbaseList[i] = s.MainDbaseList[i];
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
