/*
 * Runs a modal dialog that picks a line or bar chart over one chart-data column, then opens that
 * chart window. The constructor builds the controls, fixes the size and loads them. Loading checks
 * Line and fills the y-data list for that type. Select passes the list and type through ChartSel
 * to the select-chart-data dialog. OK hides the dialog, calls CreateChart with the type index and
 * the list's current index, sets status message 100 and unloads, while Cancel only does the last
 * two. Each handler runs its work inside Guard under its own name.
 */
#include "frmCreate1DChart.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ChartDialogParts.h"
#include "ChartsEntry.h"
#include "HelpService.h"
#include "QxError.h"
#include "Twips.h"
#include "frmSelectChartData.h"
#include "modChartCols.h"
#include "modMessage.h"

namespace quendrix {

namespace {
// The dialog's size in twips; SizeDialogTwips enlarges it where the controls need more room.
constexpr double kWidth = 4830, kHeight = 2910;
constexpr int32_t kHelpContext = 154;
}  // namespace

frmCreate1DChart::frmCreate1DChart(QWidget* parent) : QxModalDialog(parent) {
    setWindowTitle(QStringLiteral("Chart Variable vs. Trial"));
    BuildControls();
    // Sized after BuildControls, because SizeDialogTwips reads the filled layout; a fixed dialog
    // cannot be resized.
    SizeDialogTwips(*this, kWidth, kHeight, true);
    Create1DChartForm_Load();
}

void frmCreate1DChart::BuildControls() {
    auto* typeFrame = new QGroupBox(QStringLiteral("Chart Type"), this);
    opt1DType[0] = new QRadioButton(QStringLiteral("&Line"), typeFrame);
    opt1DType[1] = new QRadioButton(QStringLiteral("&Bar"), typeFrame);
    auto* typeRow = new QHBoxLayout(typeFrame);
    typeRow->addWidget(opt1DType[0]);
    typeRow->addWidget(opt1DType[1]);
    typeRow->addStretch(1);

    auto* dataFrame = new QGroupBox(QStringLiteral("Chart Data"), this);
    auto* yLabel = new QLabel(QStringLiteral("&y-data:"), dataFrame);
    // The list is at least 2175 twips wide, and its stretch factor of 1 below gives it the row's
    // spare width.
    cbo1DYData = MakeDataList(dataFrame, 2175);
    cbo1DYData->setObjectName(QStringLiteral("cbo1DYData"));
    yLabel->setBuddy(cbo1DYData);
    cmd1DSelect = MakeDialogButton(QStringLiteral("&Select..."), dataFrame, 855, 375);
    auto* dataRow = new QHBoxLayout(dataFrame);
    dataRow->addWidget(yLabel);
    dataRow->addWidget(cbo1DYData, 1);
    dataRow->addWidget(cmd1DSelect);

    cmd1DOK = MakeDialogButton(QStringLiteral("&OK"), this);
    cmd1DCancel = MakeDialogButton(QStringLiteral("&Cancel"), this);
    cmd1DHelp = MakeDialogButton(QStringLiteral("&Help"), this);

    auto* box = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(typeFrame);
    top->addStretch(1);
    box->addLayout(top);
    box->addWidget(dataFrame);
    box->addStretch(1);
    box->addLayout(ButtonRow({cmd1DOK, cmd1DCancel, cmd1DHelp}));

    // Each lambda captures its own i, so a click on Bar calls opt1DType_Click(1).
    for (int i = 0; i < 2; ++i)
        connect(opt1DType[i], &QRadioButton::clicked, this, [this, i] { opt1DType_Click(i); });
    connect(cmd1DSelect, &QPushButton::clicked, this, [this] { cmd1DSelect_Click(); });
    connect(cmd1DOK, &QPushButton::clicked, this, [this] { cmd1DOK_Click(); });
    connect(cmd1DCancel, &QPushButton::clicked, this, [this] { cmd1DCancel_Click(); });
    connect(cmd1DHelp, &QPushButton::clicked, this, [this] { cmd1DHelp_Click(); });
    // No button answers Esc; the close box unloads without a handler (no
    // chart, and "Creating chart." stays in the status bar).
    EscapeCancels = false;
    SetCancelButton(cmd1DCancel, [this] { Unload(); });
}

void frmCreate1DChart::Create1DChartForm_Load() {
    Guard("Create1DChartForm_Load", [&] {
        HelpContextID = kHelpContext;
        SetMainStatusBarMessage(16);
        opt1DType[0]->setChecked(true);
        // setChecked emits no clicked signal, so the handler is called directly. It sets
        // mlngChartType to 0 before LoadCbo1DYDataItems reads it.
        opt1DType_Click(0);
        LoadCbo1DYDataItems();
    });
}

void frmCreate1DChart::LoadCbo1DYDataItems() {
    Guard("LoadCbo1DYDataItems", [&] {
        // LoadCboChartDataItems fills the list according to SelChartDataMode, which is set to the
        // chart type index (0 Line, 1 Bar).
        ChartSel.SelChartDataMode = mlngChartType;
        LoadCboChartDataItems(*cbo1DYData);
    });
}

void frmCreate1DChart::opt1DType_Click(int Index) {
    Guard("opt1DType_Click", [&] {
        // 1 - Index names the other button of the two, so exactly one stays checked.
        opt1DType[1 - Index]->setChecked(false);
        opt1DType[Index]->setChecked(true);
        mlngChartType = Index;
    });
}

void frmCreate1DChart::cmd1DSelect_Click() {
    Guard("cmd1DSelect_Click", [&] {
        // Sets the target and mode in ChartSel, which tell the select-chart-data dialog which list
        // to fill and for which type.
        ChartSel.SelChartDataTarget = cbo1DYData;
        ChartSel.SelChartDataMode = mlngChartType;
        ShowSelectChartData(this);
    });
}

void frmCreate1DChart::cmd1DOK_Click() {
    Guard("cmd1DOK_Click", [&] {
        // The dialog is hidden before the chart window is created. CreateChart gets the type index
        // and the list's current index as its single column.
        hide();
        CreateChart(mlngChartType, {static_cast<int32_t>(cbo1DYData->currentIndex())});
    });
    // Status message 100 replaces the "Creating chart." message. It is set after the creation
    // Guard returns, and the dialog then unloads.
    Guard("cmd1DOK_Click", [] { SetMainStatusBarMessage(100); });
    Unload();
}

void frmCreate1DChart::cmd1DCancel_Click() {
    Guard("cmd1DCancel_Click", [] { SetMainStatusBarMessage(100); });
    Unload();
}

void frmCreate1DChart::cmd1DHelp_Click() {
    Guard("cmd1DHelp_Click", [] { ShowHelpContext(kHelpContext); });
}

// A new dialog is built on each call, so its controls and list load afresh. exec runs it modally
// over the main window.
void ShowCreate1DChartDialog(QWidget* mainWindow) {
    Guard("ShowCreate1DChartDialog", [&] {
        frmCreate1DChart dlg(mainWindow);
        dlg.exec();
    });
}

}  // namespace quendrix
