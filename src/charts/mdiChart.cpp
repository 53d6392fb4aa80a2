/*
 * The MDI child window that holds one QxChart2D chart filling its client area. The constructor
 * connects the chart's signals and the project notifier, and ChartForm_Load must run next.
 * ChartForm_Load either stops early for a window re-created from a file or counts and titles a new
 * window, loads its data and styles the chart for its type. ProjectChanged sends each change
 * notice to an incremental update, a full reload or a close. Key presses reach ChartForm_KeyDown
 * through the event filter on the chart or through keyPressEvent. The unloaded_ flag makes the
 * unload run at most once, and Discard sets it first so that the unload never runs.
 */
#include "mdiChart.h"

#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMouseEvent>
#include <iterator>

#include "ChartsEntry.h"
#include "EngineState.h"
#include "QxChart2D.h"
#include "QxError.h"
#include "QxKeyCodes.h"
#include "QxText.h"
#include "ShellState.h"
#include "Twips.h"
#include "modChartCols.h"
#include "modChartWin.h"
#include "modCounters.h"
#include "modMdiWinMisc.h"
#include "modMenuControl.h"

namespace quendrix {

namespace {
// The customize editor's items in the order they are switched (80 switches).
struct EditorSwitch {
    // Id is handed to the chart's SetEditorItem as it stands, and On is the state it receives.
    int16_t Id;
    bool On;
};
// SetupPropertyEditor applies these in table order, one call per entry.
constexpr EditorSwitch kEditorSwitches[] = {
    {1, true},    {41, false},  {42, false},  {43, true},   {44, false},  {45, false},  {2, true},
    {61, true},   {62, true},   {63, true},   {64, true},   {65, false},  {66, false},  {67, true},
    {68, true},   {3, true},    {81, true},   {82, false},  {83, true},   {84, false},  {91, false},
    {87, false},  {86, false},  {90, true},   {85, true},   {88, true},   {89, true},   {4, true},
    {101, true},  {102, true},  {103, true},  {5, true},    {121, true},  {122, true},  {123, true},
    {124, true},  {125, true},  {126, true},  {127, false}, {5, true},    {9, false},   {201, true},
    {10, true},   {221, true},  {222, true},  {223, true},  {11, true},   {241, true},  {242, true},
    {243, true},  {244, true},  {245, true},  {246, false}, {12, true},   {261, true},  {262, true},
    {263, true},  {264, true},  {265, false}, {13, true},   {281, true},  {282, true},  {283, false},
    {14, true},   {301, true},  {302, true},  {303, true},  {304, true},  {305, true},  {306, true},
    {307, false}, {361, true},  {362, true},  {401, true},  {402, true},  {444, true},  {445, true},
    {441, true},  {442, true},  {443, true},
};
// Adding or removing an entry breaks the build until this count is changed with it.
static_assert(std::size(kEditorSwitches) == 80);

// The chart type and data layout of a chart of `chartType`; other types leave the chart as it is.
void SetGroupAndLayout(QxChart2D& c, int32_t chartType) {
    // Any other type, such as Chart3D, keeps the chart's current group type and layout.
    if (chartType != ChartLine && chartType != ChartBar && chartType != ChartXY) return;
    // For example, ChartXY gives QxChartPlot with QxLayoutGeneral, and ChartBar gives QxChartBar
    // with QxLayoutArray.
    c.SetGroupType(chartType == ChartBar ? QxChartBar : QxChartPlot);
    c.SetDataLayout(chartType == ChartXY ? QxLayoutGeneral : QxLayoutArray);
}

bool ClosesOrSendsBack(int16_t key, int16_t shift) {
    // The callers use a true result to consume the key after FormKeyDown has handled it, so the
    // subwindow's own key handling never also acts on these Ctrl combinations.
    return shift == QxCtrlMask && (key == 87 || key == QxKeyF4 || key == QxKeyF6 || key == QxKeyTab);
}
}  // namespace

mdiChart::mdiChart(QWidget* parent) : QMdiSubWindow(parent) {
    setObjectName(QStringLiteral("mdiChart"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Chart"));
    resize(TwipsToPixelsX(7200), TwipsToPixelsY(5400));
    cha2DChart = new QxChart2D(this);
    cha2DChart->setObjectName(QStringLiteral("cha2DChart"));
    cha2DChart->setFocusPolicy(Qt::StrongFocus);
    setWidget(cha2DChart);  // fills the client area, also after each resize
    // The filter lets key presses reach ChartForm_KeyDown while the chart, not the subwindow, has
    // the focus.
    cha2DChart->installEventFilter(this);
    connect(cha2DChart, &QxChart2D::Click, this, [this] { cha2DChart_Click(); });
    connect(cha2DChart, &QxChart2D::DblClick, this, [this] { cha2DChart_DblClick(); });
    connect(cha2DChart, &QxChart2D::MouseUp, this,
            [this](int32_t button, int32_t, int32_t, int32_t) { ChartForm_MouseUp(button); });
    connect(&Shl.Notifier, &QxProjectNotifier::changed, this, &mdiChart::ProjectChanged);
}

bool mdiChart::UpdateLoadChartData() {
    bool ok = false;
    // ok stays false when LoadChartData returns false or throws, because Guard catches and reports
    // the throw.
    Guard("UpdateLoadChartData", [&] { ok = LoadChartData(*this); });
    return ok;
}

void mdiChart::ProjectChanged(const ProjectChange& change) {
    if (unloaded_) return;  // closed or discarded, waiting to be deleted
    switch (change.Kind) {
    case ProjectChangeKind::TrialEvaluated:
        // The notice serial lets every window take the same step for one evaluated trial.
        UpdateNewestChartPoint(*this, change.Serial);
        break;
    case ProjectChangeKind::FirstSimplexEvaluated:
        LoadChartData(*this);
        break;
    case ProjectChangeKind::DefinitionChanged:
        // A definition change that touches none of these three parts, for example a Parts value
        // with none of their bits set, needs no reload.
        if ((change.Parts & (DefPartBasicInfo | DefPartControlVariables | DefPartResponses)) == 0) break;
        [[fallthrough]];
    case ProjectChangeKind::TrialsEdited:
        UpdateLoadChartData();
        break;
    case ProjectChangeKind::ControlVariablesRemoved:
        Guard("RemoveUnrefChartWin", [&] {
            // close() runs closeEvent, which takes the window out of the lists through
            // ChartForm_Unload.
            if (ShowsRemovedCVar(*this)) close();
        });
        break;
    default:
        break;  // a chart shows evaluated trials: it follows when Enter Response is done
    }
}

bool mdiChart::ChartForm_Load() {
    bool ok = false;
    Guard("ChartForm_Load", [&] {
        // Step 1, key preview, is the event filter on the chart.
        SetupPropertyEditor();
        cha2DChart->setVisible(false);
        cha2DChart->move(0, 0);
        // CreateChartWinForFileLoad sets ChartWinFileLoad to -1 and has already set the index and
        // caption, and LoadChartsFromFile then loads the chart file, so counting and loading are
        // skipped here.
        if (Chw.ChartWinFileLoad != 0) {
            ok = true;
            return;
        }
        MdiWinInfoRec& m = Eng.MdiWinInfo;
        // CreateChart has already reserved this slot, and it advances NextChartWinIndex only after
        // the load succeeds.
        mlngChartWinIndex = m.NextChartWinIndex;
        // When the load fails, CreateChart's snapshot puts back both of these counters.
        m.NoOfChartWin = m.NoOfChartWin + 1;
        m.ChartWinCaptionNo = m.ChartWinCaptionNo + 1;
        setWindowTitle(QString::fromStdString(NumberedCaption(Counter::ChartWinCaption, m.ProjCaption,
                                                              m.ChartWinCaptionNo)));
        QxChart2D& c = *cha2DChart;
        // The load takes the x bounds from the data extent, which follows the
        // data layout: an XY chart must have its own x values before it loads.
        SetGroupAndLayout(c, Eng.ChartInfoList[mlngChartWinIndex].ChartType);
        // On failure ok stays false and the chart stays hidden.
        if (!UpdateLoadChartData()) return;
        // The chart's header, which LoadChartData has just set, is appended after " - ".
        setWindowTitle(windowTitle() + QStringLiteral(" - ") + cha2DChart->HeaderText());
        const ChartRec& def = Eng.ChartInfoList[mlngChartWinIndex];
        // The batch lasts until the lambda ends, whether it returns or throws.
        QxChart2D::Batch batch(c);
        switch (def.ChartType) {
        case ChartLine:
            c.SetGroupType(QxChartPlot);
            c.SetDataLayout(QxLayoutArray);
            c.SetLineColor(QColor(0, 0, 255));
            c.SetAxisAnnotation(QxAxisX, 1);
            c.SetAxisScaleAuto(QxAxisX);
            c.SetAxisScaleAuto(QxAxisY);
            break;
        case ChartBar:
            c.SetGroupType(QxChartBar);
            c.SetDataLayout(QxLayoutArray);
            c.SetLineColor(QColor(0, 0, 255));
            c.SetAxisAnnotation(QxAxisX, 1);
            c.SetAxisMinAuto(QxAxisX);
            c.SetAxisMaxAuto(QxAxisX);
            c.SetAxisScaleAuto(QxAxisX);
            c.SetAxisScaleAuto(QxAxisY);
            break;
        case ChartXY:
            c.SetGroupType(QxChartPlot);
            c.SetDataLayout(QxLayoutGeneral);
            c.SetSymbol(QxSymbolCircle);
            c.SetLineColor(QColor(0, 0, 255));
            // A ChartConnectSymbols value other than -1 or 0 leaves the line pattern unchanged.
            if (ChartSel.ChartConnectSymbols == -1) c.SetLinePattern(QxPatternSolid);
            if (ChartSel.ChartConnectSymbols == 0) c.SetLinePattern(QxPatternNone);
            c.SetAxisAnnotation(QxAxisX, 0);
            c.SetAxisAnnotation(QxAxisY, 0);
            c.SetAxisScaleAuto(QxAxisX);
            c.SetAxisScaleAuto(QxAxisY);
            break;
        default: break;
        }
        // A type outside ChartLine..ChartXY leaves the chart hidden.
        if (def.ChartType >= ChartLine && def.ChartType <= ChartXY) c.setVisible(true);
        // This is reached only after a successful data load.
        SetMCStatus(MCMdiWinCreated, 0);
        ok = true;
    });
    return ok;
}

void mdiChart::SetupPropertyEditor() {
    Guard("SetupPropertyEditor", [&] {
        // The right button only opens the popup menu when it is released: the
        // chart control has no action of its own on the press.
        for (const EditorSwitch& s : kEditorSwitches) cha2DChart->SetEditorItem(s.Id, s.On);
    });
}

void mdiChart::Form_Activate() {
    Guard("ChartForm_Activate", [] { SetMCStatus(MCChartWinActivate, 1); });
}

void mdiChart::Form_Deactivate() {
    Guard("ChartForm_Deactivate", [] { SetMCStatus(MCChartWinActivate, 0); });
}

void mdiChart::ChartForm_KeyDown(int16_t KeyCode, int16_t Shift) {
    Guard("ChartForm_KeyDown", [&] { FormKeyDown(*this, KeyCode, Shift); });
}

void mdiChart::ChartForm_MouseUp(int32_t Button) {
    Guard("ChartForm_MouseUp", [&] {
        // Button 2 is what mouseReleaseEvent passes for the right button, and the popup opens at
        // the cursor.
        if (Button == 2) PopupMainMenu(QStringLiteral("mnuPopChart"), QCursor::pos());
    });
}

void mdiChart::cha2DChart_Click() {
    Guard("cha2DChart_Click", [&] {
        // Outside an MDI area the click does nothing.
        if (QMdiArea* area = mdiArea()) area->setActiveSubWindow(this);
    });
}

void mdiChart::cha2DChart_DblClick() {
    Guard("cha2DChart_DblClick", [&] {
        QxChart2D& c = *cha2DChart;
        if (c.DataLayout() == QxLayoutGeneral) {  // an XY chart's points stay off the frame
            c.SetAxisBoundsAroundData(QxAxisX);
            return;
        }
        // For array layouts the x axis goes back to the extent of the data.
        c.SetAxisMin(QxAxisX, c.AxisDataMin(QxAxisX));
        c.SetAxisMax(QxAxisX, c.AxisDataMax(QxAxisX));
    });
}

// Runs only from closeEvent, at most once. RemoveChartWin queues the chart file for deletion and
// reindexes the remaining windows.
void mdiChart::ChartForm_Unload() { RemoveChartWin(mlngChartWinIndex); }

void mdiChart::Discard() {
    // Setting the flag before close makes closeEvent skip the unload, because this window was
    // never put in the lists.
    unloaded_ = true;
    close();
}

void mdiChart::closeEvent(QCloseEvent* e) {
    QMdiSubWindow::closeEvent(e);
    // When the close was ignored or the window is already unloaded, nothing is removed.
    if (!e->isAccepted() || unloaded_) return;
    unloaded_ = true;
    ChartForm_Unload();
}

void mdiChart::keyPressEvent(QKeyEvent* e) {
    // This path handles key presses that arrive while the subwindow itself has the focus.
    const int16_t key = KeyCodeOf(*e);
    const int16_t shift = ShiftOf(e->modifiers());
    ChartForm_KeyDown(key, shift);
    // Consumed combinations never reach the base class.
    if (ClosesOrSendsBack(key, shift)) return;
    QMdiSubWindow::keyPressEvent(e);
}

void mdiChart::mouseReleaseEvent(QMouseEvent* e) {
    QMdiSubWindow::mouseReleaseEvent(e);
    if (e->button() == Qt::RightButton) ChartForm_MouseUp(2);
}

bool mdiChart::eventFilter(QObject* watched, QEvent* e) {
    // Only key presses on the chart are intercepted, and returning true keeps the chart from also
    // seeing a consumed one.
    if (watched == cha2DChart && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const int16_t key = KeyCodeOf(*k);
        const int16_t shift = ShiftOf(k->modifiers());
        ChartForm_KeyDown(key, shift);
        if (ClosesOrSendsBack(key, shift)) return true;
    }
    // Every other event passes through unchanged.
    return QMdiSubWindow::eventFilter(watched, e);
}

}  // namespace quendrix
