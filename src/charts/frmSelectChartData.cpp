/*
 * Shows the trial table in a grid so that one column can be picked for a chart-data list. The mode
 * stored in ChartSel by the caller decides the layout: mode 10 shows the trial number and
 * responses only, while any other mode also shows the control variables in use and the current
 * membership. Load fixes the column positions first, then sizes the grid, writes two header rows
 * of names and units and, once the first simulation has been evaluated, one row per trial. Select
 * or a double-click turns the single selected column into a list position in the target combo box
 * and unloads; Cancel unloads without touching it.
 */
#include "frmSelectChartData.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <vector>

#include "ChartDialogParts.h"
#include "EngineState.h"
#include "HelpService.h"
#include "QxError.h"
#include "QxFlexGrid.h"
#include "QxText.h"
#include "Twips.h"
#include "modChartCols.h"
#include "modFlexGridMisc.h"
#include "modTests.h"

namespace quendrix {

namespace {
// Sizes are in twips.
constexpr double kWidth = 8745, kHeight = 5100;
constexpr double kGridWidth = 8535, kGridHeight = 4455;
constexpr double kButtonWidth = 1215, kButtonHeight = 375;
constexpr int32_t kHelpContext = 0;
// Row 0 holds names and row 1 units, so trial i lands in row i + 2.
constexpr int32_t kFixedRows = 2;

QString Num(double x) { return QString::fromStdString(NumToText(x)); }
QString NoValue() { return QString::fromLatin1(NoValueText); }
}  // namespace

frmSelectChartData::frmSelectChartData(QWidget* parent) : QxModalDialog(parent) {
    setWindowTitle(QStringLiteral("Select One Column for Chart Data"));
    setSizeGripEnabled(true);
    BuildControls();
    SizeDialogTwips(*this, kWidth, kHeight, false);
    SelectChartDataForm_Load();
}

void frmSelectChartData::BuildControls() {
    msgSelectChartData = new QxFlexGrid(this);
    msgSelectChartData->setObjectName(QStringLiteral("msgSelectChartData"));
    msgSelectChartData->setMinimumSize(TwipsToPixelsX(kGridWidth) / 2, TwipsToPixelsY(kGridHeight) / 2);
    cmdSelectChartDataSelect = MakeDialogButton(QStringLiteral("&Select"), this, kButtonWidth, kButtonHeight);
    cmdSelectChartDataCancel = MakeDialogButton(QStringLiteral("&Cancel"), this, kButtonWidth, kButtonHeight);
    cmdSelectChertDataHelp = MakeDialogButton(QStringLiteral("&Help"), this, kButtonWidth, kButtonHeight);
    auto* box = new QVBoxLayout(this);
    // No margin on the left and top; 120 twips on the right and bottom.
    box->setContentsMargins(0, 0, TwipsToPixelsX(120), TwipsToPixelsY(120));
    box->addWidget(msgSelectChartData, 1);
    box->addLayout(ButtonRow({cmdSelectChartDataSelect, cmdSelectChartDataCancel, cmdSelectChertDataHelp}));
    setTabOrder(msgSelectChartData, cmdSelectChartDataSelect);
    setTabOrder(cmdSelectChartDataSelect, cmdSelectChartDataCancel);
    setTabOrder(cmdSelectChartDataCancel, cmdSelectChertDataHelp);
    connect(cmdSelectChartDataSelect, &QPushButton::clicked, this, [this] { cmdSelectChartDataSelect_Click(); });
    connect(cmdSelectChartDataCancel, &QPushButton::clicked, this, [this] { cmdSelectChartDataCancel_Click(); });
    connect(cmdSelectChertDataHelp, &QPushButton::clicked, this, [this] { cmdSelectChertDataHelp_Click(); });
    connect(msgSelectChartData, &QxFlexGrid::DblClick, this, [this] { msgSelectChartData_DblClick(); });
    connect(msgSelectChartData, &QxFlexGrid::KeyPress, this, [this](int16_t& k) { msgSelectChartData_KeyPress(k); });
    // The cancel route runs the same handler as the Cancel button and leaves the target list
    // unchanged.
    SetCancelButton(cmdSelectChartDataCancel, [this] { cmdSelectChartDataCancel_Click(); });
}

// Mode 10 is the responses-only layout; every layout choice below branches on this.
bool frmSelectChartData::ResponsesOnly() const { return ChartSel.SelChartDataMode == 10; }

// ---------------------------------------------------------------------------
// Load

void frmSelectChartData::SelectChartDataForm_Load() {
    Guard("SelectChartDataForm_Load", [&] {
        HelpContextID = kHelpContext;
        // Must come before SetCols, which reads mlngCurrMembCol outside responses-only mode.
        SetSelectCDColIndex();
        QxFlexGrid& g = *msgSelectChartData;
        g.SetRedraw(false);
        // Trials run from index 0 to LastTrackNo, plus the two fixed rows: LastTrackNo 4 gives 5
        // trials and 7 rows.
        g.SetRows(Eng.CurrTrialInfo.LastTrackNo + 3);
        // The membership column is last, so its index plus one is the count: with 3 control
        // variables and 2 responses it is 6, giving 7 columns; responses-only gives 1 + 2 = 3.
        g.SetCols(ResponsesOnly() ? Eng.NoOfRVar + 1 : mlngCurrMembCol + 1);
        g.SetFixedRows(kFixedRows);
        g.SetFixedCols(1);
        g.SetBackColor(QColor(255, 255, 192));
        g.setStyleSheet(QStringLiteral("QTableView { gridline-color: rgb(192, 192, 192); }"));
        // Grey where no cell is, also beside the header rows and columns.
        QPalette pal = g.viewport()->palette();
        pal.setColor(QPalette::Base, QColor(192, 192, 192));
        g.viewport()->setPalette(pal);
        // The grid's inner scroll areas get the same palette, so the grey shows there too.
        for (QAbstractScrollArea* part : g.findChildren<QAbstractScrollArea*>()) part->viewport()->setPalette(pal);
        LoadMsgSelectChartDataHeaders();
        // Before the first evaluated simulation only the headers are written, though the trial
        // rows already exist.
        if (Eng.ProjStatus.FirstSimEvaluated == 1) LoadMsgSelectTrialInfo();
        AutoAdjustFlexGrid(g, -1);
        g.SetRedraw(true);
    });
}

void frmSelectChartData::SetSelectCDColIndex() {
    // In responses-only mode only the response start is set; the other column fields keep their
    // values and are not read, since no control-variable slots are collected then.
    mlngTrialNoCol = 0;
    if (ResponsesOnly()) {
        mlngFirstRVarCol = 1;
        return;
    }
    mlngFirstCVarCol = 1;
    mlngFirstRVarCol = Eng.NoOfCVar + 1;
    // With 3 control variables and 2 responses: control variables in columns 1–3, responses in
    // 4–5, membership in 6.
    mlngCurrMembCol = Eng.NoOfCVar + Eng.NoOfRVar + 1;
}

void frmSelectChartData::LoadMsgSelectChartDataHeaders() {
    Guard("LoadMsgSelectChartDataHeaders", [&] {
        QxFlexGrid& g = *msgSelectChartData;
        g.SetTextMatrix(0, mlngTrialNoCol, QStringLiteral("Trial No"));
        if (!ResponsesOnly()) {
            g.SetTextMatrix(0, mlngCurrMembCol, QStringLiteral("Current Membership"));
            int32_t n = 0;
            // Every slot is walked but only in-use ones get a column; n packs them into
            // consecutive columns even when free slots lie between.
            for (int32_t s = 0; s < Eng.ProjStatus.NoOfCVarSlots; ++s) {
                if (Eng.ProjStatus.CVarInUse[s] != 1) continue;
                g.SetTextMatrix(0, mlngFirstCVarCol + n, QString::fromStdString(Eng.CVarInfoList[s].Name));
                g.SetTextMatrix(1, mlngFirstCVarCol + n, QString::fromStdString(Eng.CVarInfoList[s].Unit));
                ++n;
            }
        }
        for (int32_t j = 0; j < Eng.NoOfRVar; ++j) {
            g.SetTextMatrix(0, mlngFirstRVarCol + j, QString::fromStdString(Eng.RVarInfoList[j].Name));
            g.SetTextMatrix(1, mlngFirstRVarCol + j, QString::fromStdString(Eng.RVarInfoList[j].Unit));
        }
    });
}

void frmSelectChartData::LoadMsgSelectTrialInfo() {
    Guard("LoadMsgSelectTrialInfo", [&] {
        QxFlexGrid& g = *msgSelectChartData;
        const bool withCVars = !ResponsesOnly();
        std::vector<int32_t> cvarSlots;
        // In-use slots are collected once, in slot order, the same order as the header columns.
        for (int32_t s = 0; withCVars && s < Eng.ProjStatus.NoOfCVarSlots; ++s)
            if (Eng.ProjStatus.CVarInUse[s] == 1) cvarSlots.push_back(s);
        // The bound is inclusive because LastTrackNo is the last trial's index.
        for (int32_t i = 0; i <= Eng.CurrTrialInfo.LastTrackNo; ++i) {
            const TrialRec& t = Eng.MainDbaseList[i];
            const int32_t row = i + kFixedRows;
            g.SetTextMatrix(row, mlngTrialNoCol, QString::fromStdString(t.TrialNo.Trimmed()));
            int32_t col = mlngFirstCVarCol;
            // A status of 1 shows the value; any other status shows the no-value text.
            for (int32_t s : cvarSlots) g.SetTextMatrix(row, col++, t.CVarStatus[s] == 1 ? Num(t.CVarVal[s]) : NoValue());
            // Trials not yet evaluated keep their response and membership cells empty.
            if (t.Evaluated != 1) continue;
            for (int32_t j = 0; j < Eng.NoOfRVar; ++j)
                g.SetTextMatrix(row, mlngFirstRVarCol + j, t.CurrMemb == -1.0 ? NoValue() : Num(t.RVarVal[j]));
            if (!withCVars) continue;
            const double m = t.CurrMemb;
            // Positive memberships show as numbers, values above -1 up to 0 show "0", and -1 or
            // below shows no value: 0.42 gives "0.42", -0.5 gives "0", -1 gives the no-value text.
            g.SetTextMatrix(row, mlngCurrMembCol, m > 0 ? Num(m) : m > -1 ? QStringLiteral("0") : NoValue());
        }
    });
}

// ---------------------------------------------------------------------------
// Choosing

void frmSelectChartData::FinishSelection() {
    Guard("FinishSelection", [&] {
        const QxFlexGrid& g = *msgSelectChartData;
        // A selection across several columns leaves the dialog open.
        if (g.Col() != g.ColSel()) return;  // several columns: no choice
        // The grid column minus the one fixed column is the list position: column 4, the first
        // response when there are 3 control variables, becomes entry 3. With no target the dialog
        // still unloads.
        if (QComboBox* target = ChartSel.SelChartDataTarget) target->setCurrentIndex(g.Col() - g.FixedCols());
        Unload();
    });
}

void frmSelectChartData::cmdSelectChartDataSelect_Click() { FinishSelection(); }
// A double-click takes the same path as Select.
void frmSelectChartData::msgSelectChartData_DblClick() { FinishSelection(); }
void frmSelectChartData::cmdSelectChartDataCancel_Click() { Unload(); }

void frmSelectChartData::cmdSelectChertDataHelp_Click() {
    Guard("cmdSelectChertDataHelp_Click", [] { ShowHelpContext(kHelpContext); });
}

void frmSelectChartData::msgSelectChartData_KeyPress(int16_t& KeyAscii) {
    // The clipboard keys run their command; the key still reaches the grid.
    Guard("msgSelectChartData_KeyPress", [&] { KeyPressCCP(KeyAscii); });
}

// Runs without a Guard of its own; the shown callers call it inside theirs.
void ShowSelectChartData(QWidget* parent) {
    frmSelectChartData dlg(parent);
    dlg.exec();
}

}  // namespace quendrix
