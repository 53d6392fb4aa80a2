// The chart windows: their lists, their data from the trial database, the
// incremental update after a response, and their chart files.
#include <QFile>
#include <QMdiArea>
#include <algorithm>
#include <string>
#include <vector>

#include "ChartsEntry.h"
#include "EngineState.h"
#include "QxCharFilter.h"
#include "QxChart2D.h"
#include "QxCheckedFileNames.h"
#include "QxError.h"
#include "QxText.h"
#include "ShellState.h"
#include "Twips.h"
#include "mdiChart.h"
#include "modChartCols.h"
#include "modChartWin.h"
#include "modCounters.h"
#include "modMdiWinMisc.h"
#include "modMenuControl.h"
#include "modMessage.h"
#include "modProjectFile.h"

namespace quendrix {

ChartWinStateRec Chw;

namespace {
// Windows re-created from a file: never more than this, whatever the file says.
constexpr int32_t kMaxFileLoadWindows = 64;

QString Q(const std::string& s) { return QString::fromStdString(s); }

bool Plotted(const TrialRec& t) { return t.Evaluated == 1 && t.Impossible == 0; }

// A trial's value for a column of `kind` and `index`; a negative membership is plotted at 0.
double ValueOf(const TrialRec& t, int32_t kind, int32_t index) {
    switch (kind) {
    case ChartColCVar: return t.CVarVal[index];
    case ChartColRVar: return t.RVarVal[index];
    default: return t.CurrMemb >= 0.0 ? t.CurrMemb : 0.0;
    }
}

// Name and unit of a column's variable ("Current Membership" without unit
// for the membership), as the chart's header, its titles and the window's
// caption hold them.
void NameOf(int32_t kind, int32_t index, std::string& name, std::string& unit) {
    unit.clear();
    if (kind == ChartColCVar) {
        name = NameInText(Eng.CVarInfoList[index].Name);
        unit = NameInText(Eng.CVarInfoList[index].Unit);
    } else if (kind == ChartColRVar) {
        name = NameInText(Eng.RVarInfoList[index].Name);
        unit = NameInText(Eng.RVarInfoList[index].Unit);
    } else {
        name = "Current Membership";
    }
}

std::string TitleOf(const std::string& name, const std::string& unit) {
    return unit.empty() ? name : name + ", " + unit;
}

// The newest trial's charted flag and its mirrors.
void SetChartedFlags(int32_t v) {
    Eng.CurrTrialInfo.Charted = v;
    Eng.MainDbaseList[Eng.CurrTrialInfo.LastTrackNo].Charted = v;
    if (Eng.ProjStatus.ReEvPending != 0)
        Eng.ReEvTrial.Charted = v;
    else
        Eng.EvTrial.Charted = v;
}

// The chart type (ChartTypeCode) that a chart shows: its chart type and data
// layout, which its chart file gives and Customize Chart switches between a
// line and a bar chart; `otherwise` for a chart that shows none of them.
int32_t ShownChartType(const QxChart2D& c, int32_t otherwise) {
    if (c.GroupType() == QxChartPlot && c.DataLayout() == QxLayoutArray) return ChartLine;
    if (c.GroupType() == QxChartPlot && c.DataLayout() == QxLayoutGeneral) return ChartXY;
    if (c.GroupType() == QxChartBar) return ChartBar;
    return otherwise;
}

void XBoundsToData(QxChart2D& c, int32_t axis) {
    c.SetAxisMin(axis, c.AxisDataMin(axis));
    c.SetAxisMax(axis, c.AxisDataMax(axis));
}

// Every chart window of slots 0 .. count - 1 (a slot without a window is passed over).
template <class F>
void ForEachChartWin(int32_t count, F f) {
    for (int32_t w = 0; w < count && w <= Shl.ChartWinList.UBound(); ++w)
        if (mdiChart* win = ChartWinAt(w)) f(*win);
}

// The three lists and the counters, to be put back when a new window fails.
struct ChartListsSnapshot {
    MdiWinInfoRec Info = Eng.MdiWinInfo;
    DynList<ChartRec> Defs = Eng.ChartInfoList;
    DynList<QPointer<QWidget>> Windows = Shl.ChartWinList;
    void Restore() const {
        Eng.MdiWinInfo = Info;
        Eng.ChartInfoList = Defs;
        Shl.ChartWinList = Windows;
    }
};

// The project file's base name as a chart file name begins: a file name
// from it (CreateValidFilename: no colon, no separator, no character that
// names no file on another system), with "_" for a character that the
// project file cannot store and for a null character.
std::string ChartNameBase() {
    const QString base = StorableText(Q(Eng.ProjFileInfo.FileBaseName), u'_').replace(QChar(0), u'_');
    return CreateValidFilename(base.toStdString());
}

// "<base>ch<n>.oc2" of a ChartNameBase, the base cut so that the whole name
// keeps to the bytes a save can write (SavedNameBytes): a plain chart file
// name (IsPlainChartFileName) that the project file stores as it is.
std::string DrawnName(const std::string& base, int32_t n) {
    const std::string tail = "ch" + std::to_string(n) + ".oc2";
    return TextLeftBytes(base, checkedfile::SavedNameBytes - tail.size()) + tail;
}

// Whether a chart whose definition holds the file name `name` takes a new
// number when the project is saved: only a plain name in the project's
// folder that a save can write is kept (a file from elsewhere may hold a
// longer one); a new chart's (""), one whose last save failed ("F") and
// any other get a new one.
bool TakesNewFileNumber(const std::string& name) {
    return name.empty() || name == "F" || !IsPlainChartFileName(name) ||
           name.size() > static_cast<size_t>(checkedfile::SavedNameBytes);
}

// The chart file numbers that the next save takes: one for each chart
// window whose file takes a new one.
int64_t ChartFileNumbersToCome() {
    int64_t n = 0;
    for (int32_t w = 0; w < Eng.MdiWinInfo.NoOfChartWin && w < Eng.ChartInfoList.Count(); ++w)
        if (TakesNewFileNumber(Eng.ChartInfoList[w].ChartFileName)) ++n;
    return n;
}

// A chart definition read from a file is usable: its columns are a list of
// numbers with enough entries for its type.  An XY definition with one
// column becomes a line chart of that column.
bool UsableDefinition(ChartRec& def) {
    std::vector<int32_t> cols;
    try {
        cols = SelColsNumbers(def.SelCols);
    } catch (const QxError&) {
        return false;
    }
    switch (def.ChartType) {
    case ChartLine:
    case ChartBar: return !cols.empty();
    case ChartXY:
        if (cols.size() == 1) def.ChartType = ChartLine;
        return !cols.empty();
    case Chart3D: return true;
    default: return false;
    }
}
}  // namespace

mdiChart* ChartWinAt(int32_t slot) {
    if (slot < 0 || slot >= Shl.ChartWinList.Count()) return nullptr;
    return qobject_cast<mdiChart*>(Shl.ChartWinList[slot].data());
}

// ------------------------------------------------------------ windows and lists

void CreateChart(int32_t type, const std::vector<int32_t>& cols) {
    Guard("CreateChart", [&] {
        // A new chart's file takes a number when the project is saved, after
        // those of the charts made since the last save.
        if (RefusedWithoutRoom(Counter::ChartWinCaption, Eng.MdiWinInfo.ChartWinCaptionNo) ||
            RefusedWithoutRoom(Counter::ChartFileNumber, Eng.MdiWinInfo.NextChartFileNo + ChartFileNumbersToCome()))
            return;
        Chw.ChartWinFileLoad = 0;
        const ChartListsSnapshot before;
        mdiChart* win = nullptr;
        bool done = false;
        try {
            MdiWinInfoRec& m = Eng.MdiWinInfo;
            const int32_t i = std::max(m.NextChartWinIndex, 0);
            Eng.ChartInfoList.ReDimPreserve(i);
            ChartRec& def = Eng.ChartInfoList[i];
            def.ChartType = type;
            def.SelCols = TaggedValue::Int32List(cols);
            def.ChartFileName.clear();
            Shl.ChartWinList.ReDimPreserve(i);
            win = new mdiChart;
            Shl.ChartWinList[i] = win;
            if (win->ChartForm_Load()) {
                m.ChartWinCaption.ReDimPreserve(i);
                m.ChartWinCaption[i] = win->windowTitle().toStdString();
                m.NextChartWinIndex = i + 1;
                if (!AddChildWindow(*win)) win->show();
                done = true;
            }
        } catch (...) {
            if (win) win->Discard();
            before.Restore();
            throw;
        }
        if (!done) {  // the load failed and reported: nothing stays
            if (win) win->Discard();
            before.Restore();
        }
    });
}

void RemoveChartWin(int32_t index) {
    Guard("RemoveChartWin", [&] {
        MdiWinInfoRec& m = Eng.MdiWinInfo;
        ProjFileInfoRec& f = Eng.ProjFileInfo;
        f.KillChartFileList.ReDimPreserve(std::max(f.NoOfKillChartFiles, 0));
        f.KillChartFileList[std::max(f.NoOfKillChartFiles, 0)] = Eng.ChartInfoList[index].ChartFileName;
        f.NoOfKillChartFiles = std::max(f.NoOfKillChartFiles, 0) + 1;
        const int32_t u = Shl.ChartWinList.UBound();
        if (u <= 0) {
            Shl.ChartWinList[index] = nullptr;
            m.NextChartWinIndex = u;
            m.NoOfChartWin = 0;
        } else {
            Eng.ChartInfoList.ReDimPreserve(std::max(u, Eng.ChartInfoList.UBound()));
            m.ChartWinCaption.ReDimPreserve(std::max(u, m.ChartWinCaption.UBound()));
            std::vector<ChartRec> defs;
            std::vector<QPointer<QWidget>> windows;
            std::vector<std::string> captions;
            for (int32_t j = 0; j <= u; ++j) {
                defs.push_back(Eng.ChartInfoList[j]);
                windows.push_back(Shl.ChartWinList[j]);
                captions.push_back(m.ChartWinCaption[j]);
            }
            Eng.ChartInfoList.ReDim(u - 1);
            Shl.ChartWinList.ReDim(u - 1);
            m.ChartWinCaption.ReDim(u - 1);
            int32_t k = 0;
            for (int32_t j = 0; j <= u; ++j) {
                if (j == index) continue;
                Eng.ChartInfoList[k] = defs[j];
                Shl.ChartWinList[k] = windows[j];
                m.ChartWinCaption[k] = captions[j];
                if (auto* w = qobject_cast<mdiChart*>(windows[j].data())) w->mlngChartWinIndex = k;
                ++k;
            }
            m.NextChartWinIndex = u;
            m.NoOfChartWin = m.NoOfChartWin - 1;
        }
        if (AllMdiWinClosed()) SetMCStatus(MCAllMdiWinClosed, 0);
    });
}

void ShowChartWindow() {
    Guard("ShowChartWindow", [] {
        if (Eng.MdiWinInfo.NextChartWinIndex < 1) {
            CreateChart(ChartLine, {Eng.NoOfCVar + Eng.NoOfRVar});
        } else if (mdiChart* w = ChartWinAt(Eng.MdiWinInfo.NextChartWinIndex - 1)) {
            if (QMdiArea* area = w->mdiArea())
                area->setActiveSubWindow(w);
            else
                w->setFocus();
        }
    });
}

bool IsChartWindow(const QWidget* w) { return qobject_cast<const mdiChart*>(w) != nullptr; }

void NewChartWindowLike(QWidget* w) {
    Guard("mnuWindowNewWindow_Click", [&] {
        auto* chart = qobject_cast<mdiChart*>(w);
        if (!chart) return;
        // Of the type the chart shows: its definition takes that type only at the next response.
        const ChartRec def = Eng.ChartInfoList[chart->mlngChartWinIndex];
        CreateChart(ShownChartType(*chart->cha2DChart, def.ChartType), SelColsNumbers(def.SelCols));
    });
}

void CustomizeChartWindow(QWidget* w, int left, int top) {
    auto* chart = qobject_cast<mdiChart*>(w);
    if (!chart) return;
    chart->cha2DChart->SetEditorAllowed(true);
    chart->cha2DChart->ShowEditor(11, CLng(PixelsToTwipsX(left)),
                                  CLng(PixelsToTwipsY(top)));
}

// ------------------------------------------------------------ data

bool LoadChartData(mdiChart& win) {
    return Guard("LoadChartData", [&] {
        const int32_t i = win.mlngChartWinIndex;
        ChartRec& def = Eng.ChartInfoList[i];
        const std::vector<int32_t> cols = SelColsNumbers(def.SelCols);
        QxChart2D& c = *win.cha2DChart;
        QxChart2D::Batch batch(c);  // drops on every path
        std::string header, xTitle, yTitle;
        const DynList<TrialRec>& rows = Eng.MainDbaseList;
        bool any = false;
        if (def.ChartType == ChartLine || def.ChartType == ChartBar) {
            const int32_t col = cols.at(0);
            def.YKind = SelColToSelType(def.ChartType, col);
            def.YIndex = SelColTypeToTypeIndex(col, def.YKind);
            std::string name, unit;
            NameOf(def.YKind, def.YIndex, name, unit);
            xTitle = "Trial Number";
            header = name + " vs. " + "Trial Number";
            yTitle = TitleOf(name, unit);
            std::vector<double> ys;
            std::vector<QString> labels;
            for (const TrialRec& t : rows) {
                if (!Plotted(t)) continue;
                ys.push_back(ValueOf(t, def.YKind, def.YIndex));
                labels.push_back(Q(t.TrialNo.Trimmed()));
            }
            c.SetNumPoints(0);  // nothing plotted: no old points or labels stay
            c.SetYValues(ys);
            for (size_t p = 0; p < labels.size(); ++p) c.SetPointLabel(static_cast<int32_t>(p) + 1, labels[p]);
            any = !ys.empty();
            if (any) XBoundsToData(c, QxAxisX);
        } else if (def.ChartType == ChartXY) {
            if (cols.size() < 2) RaiseError(ErrSubscript);
            def.XKind = SelColToSelType(def.ChartType, cols[0]);
            def.XIndex = SelColTypeToTypeIndex(cols[0], def.XKind);
            def.YKind = SelColToSelType(def.ChartType, cols[1]);
            def.YIndex = SelColTypeToTypeIndex(cols[1], def.YKind);
            std::string yName, yUnit, xName, xUnit;
            NameOf(def.YKind, def.YIndex, yName, yUnit);
            NameOf(def.XKind, def.XIndex, xName, xUnit);
            yTitle = TitleOf(yName, yUnit);
            header = yName + " vs. " + xName;
            xTitle = TitleOf(xName, xUnit);
            std::vector<double> xs, ys;
            for (const TrialRec& t : rows) {
                if (!Plotted(t)) continue;
                xs.push_back(ValueOf(t, def.XKind, def.XIndex));
                ys.push_back(ValueOf(t, def.YKind, def.YIndex));
            }
            c.SetNumPoints(0);
            c.SetYValues(ys);
            for (size_t p = 0; p < xs.size(); ++p) c.SetX(static_cast<int32_t>(p) + 1, xs[p]);
            any = !ys.empty();
            if (any) {
                c.SetAxisBoundsAroundData(QxAxisX);
                c.SetAxisBoundsAroundData(QxAxisY);
            }
        }
        c.SetHeaderShown(true);
        c.SetHeaderText(Q(header));
        c.SetAxisTitle(QxAxisX, Q(xTitle));
        c.SetAxisTitle(QxAxisY, Q(yTitle));
        if (Shl.LargeFonts == 0 && Shl.OSPlatform == 1) c.SetAxisLabelRotation(QxAxisY, 1);
        // The newest trial's charted flags say whether the charts now show it,
        // so the next response neither appends it twice nor replaces another trial's point.
        if (Eng.CurrTrialInfo.LastTrackNo >= 0 && Eng.CurrTrialInfo.LastTrackNo < rows.Count())
            SetChartedFlags(Plotted(rows[Eng.CurrTrialInfo.LastTrackNo]) ? 1 : 0);
    });
}

bool UpdateChartData(mdiChart& win, int32_t mode) {
    return Guard("UpdateChartData", [&] {
        const int32_t i = win.mlngChartWinIndex;
        QxChart2D& c = *win.cha2DChart;
        QxChart2D::Batch batch(c);
        ChartRec& def = Eng.ChartInfoList[i];
        def.ChartType = ShownChartType(c, def.ChartType);
        const TrialRec& r = Eng.MainDbaseList[Eng.CurrTrialInfo.LastTrackNo];
        double x = 0.0, y = 0.0;
        QString label;
        if (mode != 2) {
            y = ValueOf(r, def.YKind, def.YIndex);
            if (def.ChartType == ChartXY) x = ValueOf(r, def.XKind, def.XIndex);
            label = Q(r.TrialNo.Trimmed());
        }
        if (def.ChartType == ChartLine || def.ChartType == ChartBar) {
            if (mode == 0) {
                const int32_t n = c.NumPoints() + 1;
                c.SetNumPoints(n);
                c.SetY(n, y);
                c.SetPointLabel(n, label);
            } else if (mode == 1) {
                c.SetY(c.NumPoints(), y);
            } else if (mode == 2) {
                c.SetNumPoints(c.NumPoints() - 1);
            }
            if (def.ChartType == ChartLine) {
                XBoundsToData(c, QxAxisX);
            } else {
                c.SetAxisMinAuto(QxAxisX);
                c.SetAxisMaxAuto(QxAxisX);
                c.SetAxisScaleAuto(QxAxisX);
            }
        } else if (def.ChartType == ChartXY) {
            if (mode == 0) {
                const int32_t n = c.NumPoints() + 1;
                c.SetNumPoints(n);
                c.SetX(n, x);
                c.SetY(n, y);
            } else if (mode == 1) {
                c.SetX(c.NumPoints(), x);
                c.SetY(c.NumPoints(), y);
            } else if (mode == 2) {
                c.SetNumPoints(c.NumPoints() - 1);
            }
            c.SetAxisBoundsAroundData(QxAxisX);
            c.SetAxisBoundsAroundData(QxAxisY);
        }
    });
}

namespace {
// What the newest trial asks of every chart window (UpdateChartData's mode;
// -1 nothing) and the charted flag that follows.
struct NewestPointStep {
    int32_t Mode = -1;
    int32_t Charted = 0;
};

NewestPointStep NewestPointStepNow() {
    const TrialRec& r = Eng.MainDbaseList[Eng.CurrTrialInfo.LastTrackNo];
    if (r.Charted == 0) {
        if (r.Evaluated == 1 && r.Impossible == 0) return {0, 1};
    } else if (r.Charted == 1 && r.Evaluated == 1) {
        if (r.Impossible == 0) return {1, 1};
        if (r.Impossible == 1) return {2, 0};
    }
    return {};
}
}  // namespace

void UpdateChartWinData() {
    Guard("UpdateChartWinData", [] {
        const int32_t count = Eng.MdiWinInfo.NoOfChartWin;
        if (count <= 0) return;
        const NewestPointStep step = NewestPointStepNow();
        if (step.Mode < 0) return;
        ForEachChartWin(count, [&](mdiChart& w) { UpdateChartData(w, step.Mode); });
        SetChartedFlags(step.Charted);
    });
}

void UpdateNewestChartPoint(mdiChart& win, uint64_t notice) {
    Guard("UpdateChartWinData", [&] {
        // Every window takes the step that the charted flag asked for when
        // the notice came, though the first window's step sets the flag.
        if (Chw.NewestPointNotice != notice) {
            const NewestPointStep step = NewestPointStepNow();
            Chw.NewestPointNotice = notice;
            Chw.NewestPointMode = step.Mode;
            Chw.NewestPointCharted = step.Charted;
        }
        if (Chw.NewestPointMode < 0) return;
        UpdateChartData(win, Chw.NewestPointMode);
        SetChartedFlags(Chw.NewestPointCharted);
    });
}

void LoadChartWinData() {
    Guard("LoadChartWinData",
          [] { ForEachChartWin(Eng.MdiWinInfo.NoOfChartWin, [](mdiChart& w) { LoadChartData(w); }); });
}

void UpdateAllChartWinData() {
    Guard("UpdateAllChartWinData",
          [] { ForEachChartWin(Shl.ChartWinList.Count(), [](mdiChart& w) { w.UpdateLoadChartData(); }); });
}

bool ShowsRemovedCVar(const mdiChart& win) {
    const DynList<int32_t>& inUse = Eng.ProjStatus.CVarInUse;
    auto removed = [&](int32_t kind, int32_t slot) {
        return kind == ChartColCVar && slot >= 0 && slot < inUse.Count() && inUse[slot] == -1;
    };
    const ChartRec& def = Eng.ChartInfoList[win.mlngChartWinIndex];
    return removed(def.YKind, def.YIndex) || (def.ChartType == ChartXY && removed(def.XKind, def.XIndex));
}

// ------------------------------------------------------------ chart files

void SaveChartsToFile() {
    // During a project save the chart files join the project file's files
    // and are put in place with it, all or none.
    CheckedFileSet* const files = PFile.SaveFiles;
    const bool done = Guard("SaveChartsToFile", [&] {
        MdiWinInfoRec& m = Eng.MdiWinInfo;
        int32_t n = m.NextChartFileNo;
        if (m.NoOfChartWin <= 0) return;
        const std::string base = ChartNameBase();
        for (int32_t w = 0; w < m.NoOfChartWin; ++w) {
            mdiChart* win = ChartWinAt(w);
            if (!win) RaiseError(ErrSubscript);
            ChartRec& def = Eng.ChartInfoList[w];
            std::string name = def.ChartFileName;
            int32_t drawnFrom = -1;
            if (TakesNewFileNumber(name)) {
                drawnFrom = n;
                // Another project of the same base name may own a number already.
                // The number only grows, and stops where a project file can hold no larger one.
                while (n < QNPMaxCount && QFile::exists(Q(ChartFilePath(DrawnName(base, n))))) ++n;
                if (n >= QNPMaxCount) {
                    def.ChartFileName = "F";
                    n = drawnFrom;
                    if (files) {
                        files->Fail(std::string(),
                                    "no chart file number is left for its chart windows (the numbers up to " +
                                        IntToText(QNPMaxCount) + " are used)");
                        break;
                    }
                    continue;
                }
                name = DrawnName(base, n);
                n = n + 1;
            }
            win->cha2DChart->SetSaveData(true);
            const std::string path = ChartFilePath(name);
            if (files ? win->cha2DChart->Save(files->Add(path)) : win->cha2DChart->Save(Q(path))) {
                def.ChartFileName = name;
            } else {
                def.ChartFileName = "F";
                if (drawnFrom >= 0) n = drawnFrom;
                if (files) break;  // the save fails as a whole: the rest need not be written
            }
        }
        m.NextChartFileNo = n;
    });
    if (!done && files) files->Fail(std::string(), "its chart windows could not be saved");
}

void CreateChartWinForFileLoad() {
    Guard("CreateChartWinForFileLoad", [] {
        MdiWinInfoRec& m = Eng.MdiWinInfo;
        Chw.ChartWinFileLoad = -1;
        // A damaged count creates no more windows than there are definitions and captions.
        const int32_t n = std::clamp(std::min({m.NoOfChartWin, m.ChartWinCaption.Count(), Eng.ChartInfoList.Count()}),
                                     0, kMaxFileLoadWindows);
        m.NoOfChartWin = n;
        m.NextChartWinIndex = n;
        Eng.ChartInfoList.ReDimPreserve(std::max(n - 1, 0));
        m.ChartWinCaption.ReDimPreserve(std::max(n - 1, 0));
        Shl.ChartWinList.ReDim(0);
        for (int32_t i = 0; i < n; ++i) {
            Shl.ChartWinList.ReDimPreserve(i);
            auto* win = new mdiChart;
            Shl.ChartWinList[i] = win;
            win->mlngChartWinIndex = i;
            win->setWindowTitle(Q(m.ChartWinCaption[i]));
            win->ChartForm_Load();
        }
    });
}

namespace {

// A chart file as the open read it with the project file, else from disk.
bool LoadChartFile(QxChart2D& chart, const std::string& path, std::string& why) {
    const auto read = PFile.ChartFilesRead.find(path);
    if (read == PFile.ChartFilesRead.end()) return chart.Load(Q(path), &why);
    if (!read->second.Read) {
        why = read->second.Why;
        return false;
    }
    return chart.LoadBytes(read->second.Bytes, &why);
}

}  // namespace

void LoadChartsFromFile() {
    std::vector<std::string> notRestored;  // "caption: why" of each window left closed
    Guard("LoadChartsFromFile", [&] {
        MdiWinInfoRec& m = Eng.MdiWinInfo;
        if (m.NoOfChartWin <= 0) return;
        CreateChartWinForFileLoad();
        const std::vector<std::string>& refused = PFile.RefusedChartFileNames;
        int32_t w = 0, closed = 0;
        while (w < m.NoOfChartWin) {
            mdiChart* win = ChartWinAt(w);
            if (!win) RaiseError(ErrSubscript);
            ChartRec& def = Eng.ChartInfoList[w];
            const std::string name = def.ChartFileName;
            const std::string path = name == "F" ? std::string() : ChartFilePath(name);
            const size_t read = static_cast<size_t>(w + closed);  // its place in the file
            std::string outside;  // a name that is no plain name: read as "F", or here as it was read
            if (name == "F" && read < refused.size())
                outside = refused[read];
            else if (name != "F" && !name.empty() && path.empty())
                outside = name;
            std::string why, damage;
            if (!outside.empty())
                why = ChartFileNameFault(outside);
            else if (name == "F")
                why = "its chart file could not be written when the project was saved";
            else if (name.empty())
                why = "the project file names no chart file for it";
            else if (!UsableDefinition(def))
                why = "its chart definition in the project file is damaged";
            else if (damage = ChartDefinitionFault(def, Eng.NoOfRVar, Eng.ProjStatus.CVarInUse); !damage.empty())
                why = "its chart definition in the project file is damaged: " + damage;
            else if (!LoadChartFile(*win->cha2DChart, path, why))
                why = "its chart file " + name + " " + why;
            // Only an XY definition shows as XY (own x values): another one
            // (a one-column XY definition among them) reads no x column.
            if (why.empty() && def.ChartType != ChartXY && win->cha2DChart->DataLayout() == QxLayoutGeneral)
                win->cha2DChart->SetDataLayout(QxLayoutArray);
            // A definition of type 3 takes the type its chart file shows, as
            // the next response would give it, so that every command (New
            // Window, Save) has it: it needs the columns of that type.
            if (why.empty() && def.ChartType == Chart3D) {
                def.ChartType = ShownChartType(*win->cha2DChart, def.ChartType);
                if (!UsableDefinition(def)) why = "its chart definition in the project file is damaged";
            }
            if (why.empty()) {
                win->cha2DChart->setVisible(true);
                win->cha2DChart->Refresh();
                if (!AddChildWindow(*win)) win->show();
                ++w;
            } else {
                notRestored.push_back(NameInMessage(win->windowTitle().toStdString(), false) + ": " + why + ".");
                win->close();  // its unload takes it out of the lists
                ++closed;
            }
        }
    });
    PFile.RefusedChartFileNames.clear();  // they belonged to this open
    // One message for all of them, once the others are open.
    if (!notRestored.empty()) {
        std::string text = "These chart windows of the project could not be restored and were left closed:\r\n";
        for (const std::string& line : notRestored) text += line + "\r\n";
        text += "The rest of the project was opened. When the project is saved, these charts are no longer part of it.";
        QuendrixMessage(5000, text);
    }
}

}  // namespace quendrix
