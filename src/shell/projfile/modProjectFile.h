// Saving and opening the project file, and the file's names.
#pragma once
#include <QByteArray>
#include <QtGlobal>
#include <map>
#include <string>
#include <vector>

#include "ProjectFileWindows.h"
#include "QNPCodec.h"
#include "QNPRules.h"
#include "QxCheckedFile.h"

namespace quendrix {

// The project file as this program last opened or saved it: its path and
// the file on disk then (who it was, and the digest of what it held).  A
// save onto the same path asks first when the file on disk is another by
// now (replaced, or written in place).
struct ProjectFileStamp {
    std::string Path;
    SeenFile Seen;
};

// The project file's program-wide variables: the staging copy of the last
// file read (with the header and highest indices of the last save), the
// windows' side of opening and saving, the files of a save under way (the
// chart code adds the chart files to them) and the stamp of the last open or save.
struct ProjectFileState {
    QNPStagingRec Staging;
    ProjectFileWindows* WindowsPtr = nullptr;
    CheckedFileSet* SaveFiles = nullptr;
    ProjectFileStamp LastSeen;
    // Of the file last opened, by chart definition: a chart file name that
    // was not a plain name (and so was read as "F"); empty for the others.
    std::vector<std::string> RefusedChartFileNames;
    // The chart files of the file being opened, by path, read whole with it
    // (so that they are of one save): their bytes, or why they could not be
    // read (as ReadChart2DFile says).  Empty but while the chart windows are
    // made from them.
    struct ChartFileRead {
        bool Read = false;
        QByteArray Bytes;
        std::string Why;
    };
    std::map<std::string, ChartFileRead> ChartFilesRead;
};
extern ProjectFileState PFile;

// Writes the project and its chart files to ProjFileInfo.FilePath and
// FileDir, all or nothing: every file goes to a temporary file first and
// they replace the old ones together only when all were written.  A name
// that leads to anything but a regular file is refused, and a file changed
// on disk since it was last opened or saved here is overwritten only after
// the user said Yes.  Returns true on success; on failure or No every file
// on disk, HasFile, the chart names and KillChartFileList stay as they were.
bool SaveProjectFile();

// The largest file that is taken for a project file: 1 GiB, twice the file of
// a million trials of fifteen control variables and fifteen responses (about
// 0.45 GB), far above any real project; a file that size already needs about
// 1.5 GB of memory once opened.  A larger file is refused before it is read.
inline constexpr qint64 QNPMaxFileBytes = qint64{1} << 30;

// Reads ProjFileInfo.FilePath (read-only) and makes it the current project.
// A missing, unreadable, damaged or oversized file, and anything but a
// regular file, is reported with one message before anything changes.
// Returns true once the file has replaced the project.
bool OpenProjectFile();

// Records the six highest indices of the stored lists in PFile.Staging; false
// (reported) when one of the lists is empty.
bool GetSaveListLen();

// Copies the staging copy into the engine's variables.
void QNPInfoToOptimization();

// Fills FileDir (with its trailing separator), FileName and FileBaseName from
// FilePath; a path without a separator is reported and changes nothing.
bool SplitQNPFileNamePath();

// Deletes the chart files of removed charts (KillChartFileList) in FileDir.
void KillChartFile();

// FileDir followed by `name`, or "" when `name` is not a plain name
// (IsPlainChartFileName, QNPRules.h).
std::string ChartFilePath(const std::string& name);

// The road that every way of opening a file takes: FilePath := path, split,
// OpenProjectFile, then UpdateAllMCStatus(1) and SetOpenStatusBarMessage.
// When the file could not be opened, FilePath and its parts get back their
// previous values and false is returned; the caller adds the path to the
// recent-file list only on true.
bool OpenProjectFileAt(const std::string& path);

}  // namespace quendrix
