/*
 * Builds and runs the modal dialog that charts one chart-data entry against another as an XY
 * chart. The constructor lays out the controls, sizes the dialog and then runs Load, which ticks
 * the connect box and fills both lists through the shared chart-data loader in mode 2. Each Select
 * button points ChartSel.SelChartDataTarget at its own list and opens the column picker, which
 * writes the chosen entry back into that list. OK hides the dialog, stores the connect choice in
 * ChartSel and hands both list positions to CreateChart; OK and Cancel both reset the status bar
 * message and unload.
 */
#include "frmCreate2DChart.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ChartDialogParts.h"
#include "ChartsEntry.h"
#include "EngineState.h"
#include "HelpService.h"
#include "QxError.h"
#include "frmSelectChartData.h"
#include "modChartCols.h"
#include "modMessage.h"

namespace quendrix {

namespace {
// Sizes are in twips, converted by SizeDialogTwips; the help context serves both HelpContextID and
// the Help button.
constexpr double kWidth = 4815, kHeight = 3150;
constexpr int32_t kHelpContext = 155;
}  // namespace

frmCreate2DChart::frmCreate2DChart(QWidget* parent) : QxModalDialog(parent) {
    setWindowTitle(QStringLiteral("Chart Variable vs. Variable"));
    BuildControls();
    SizeDialogTwips(*this, kWidth, kHeight, true);
    Create2DChartForm_Load();
}

void frmCreate2DChart::BuildControls() {
    auto* connFrame = new QGroupBox(QStringLiteral("Connection"), this);
    chk2DConnect = new QCheckBox(QStringLiteral("C&onnect data symbols"), connFrame);
    auto* connRow = new QHBoxLayout(connFrame);
    connRow->addWidget(chk2DConnect);

    auto* dataFrame = new QGroupBox(QStringLiteral("Chart Data"), this);
    auto* xLabel = new QLabel(QStringLiteral("&x-data:"), dataFrame);
    auto* yLabel = new QLabel(QStringLiteral("&y-data:"), dataFrame);
    cbo2DXData = MakeDataList(dataFrame, 2175);
    cbo2DYData = MakeDataList(dataFrame, 2175);
    cbo2DXData->setObjectName(QStringLiteral("cbo2DXData"));
    cbo2DYData->setObjectName(QStringLiteral("cbo2DYData"));
    xLabel->setBuddy(cbo2DXData);
    yLabel->setBuddy(cbo2DYData);
    // The two Select buttons differ only in their accelerator letter, so Alt+S reaches the x row
    // and Alt+E the y row.
    cmd2DSelect[0] = MakeDialogButton(QStringLiteral("&Select..."), dataFrame, 855, 375);
    cmd2DSelect[1] = MakeDialogButton(QStringLiteral("S&elect..."), dataFrame, 855, 375);
    auto* grid = new QGridLayout(dataFrame);
    grid->addWidget(xLabel, 0, 0);
    grid->addWidget(cbo2DXData, 0, 1);
    grid->addWidget(cmd2DSelect[0], 0, 2);
    grid->addWidget(yLabel, 1, 0);
    grid->addWidget(cbo2DYData, 1, 1);
    grid->addWidget(cmd2DSelect[1], 1, 2);
    grid->setColumnStretch(1, 1);

    cmd2DOK = MakeDialogButton(QStringLiteral("&OK"), this);
    cmd2DCancel = MakeDialogButton(QStringLiteral("&Cancel"), this);
    cmd2DHelp = MakeDialogButton(QStringLiteral("&Help"), this);

    auto* box = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(connFrame);
    top->addStretch(1);
    box->addLayout(top);
    box->addWidget(dataFrame);
    box->addStretch(1);
    box->addLayout(ButtonRow({cmd2DOK, cmd2DCancel, cmd2DHelp}));

    setTabOrder(chk2DConnect, cbo2DXData);
    setTabOrder(cbo2DXData, cmd2DSelect[0]);
    setTabOrder(cmd2DSelect[0], cbo2DYData);
    setTabOrder(cbo2DYData, cmd2DSelect[1]);
    setTabOrder(cmd2DSelect[1], cmd2DOK);
    // Each lambda captures i by value, so button 0 passes 0 and button 1 passes 1 to the shared
    // handler.
    for (int i = 0; i < 2; ++i)
        connect(cmd2DSelect[i], &QPushButton::clicked, this, [this, i] { cmd2DSelect_Click(i); });
    connect(cmd2DOK, &QPushButton::clicked, this, [this] { cmd2DOK_Click(); });
    connect(cmd2DCancel, &QPushButton::clicked, this, [this] { cmd2DCancel_Click(); });
    connect(cmd2DHelp, &QPushButton::clicked, this, [this] { cmd2DHelp_Click(); });
    // No button answers Esc; the close box unloads without a handler.
    EscapeCancels = false;
    // This route only unloads, so it skips the status bar reset that the Cancel button's handler
    // does first.
    SetCancelButton(cmd2DCancel, [this] { Unload(); });
}

void frmCreate2DChart::Create2DChartForm_Load() {
    Guard("Create2DChartForm_Load", [&] {
        HelpContextID = kHelpContext;
        SetMainStatusBarMessage(16);
        // Symbols start out connected; OK reads this box into ChartConnectSymbols.
        chk2DConnect->setChecked(true);
        LoadCbo2DDataItems();
    });
}

void frmCreate2DChart::LoadCbo2DDataItems() {
    Guard("LoadCbo2DDataItems", [&] {
        // Mode 2 is stored before the lists are filled, and the Select handler stores it again
        // before opening the picker, which reads it at load.
        ChartSel.SelChartDataMode = 2;
        LoadCboChartDataItems(*cbo2DXData);
        LoadCboChartDataItems(*cbo2DYData);
        // With more than one control variable, y moves to the second entry so that x and y differ
        // at first; otherwise y keeps what the loader selected.
        if (Eng.NoOfCVar > 1) cbo2DYData->setCurrentIndex(1);
    });
}

void frmCreate2DChart::cmd2DSelect_Click(int Index) {
    Guard("cmd2DSelect_Click", [&] {
        // Index 0 targets the x list; any other value targets the y list.
        ChartSel.SelChartDataTarget = Index == 0 ? cbo2DXData : cbo2DYData;
        ChartSel.SelChartDataMode = 2;
        ShowSelectChartData(this);
    });
}

void frmCreate2DChart::cmd2DOK_Click() {
    Guard("cmd2DOK_Click", [&] {
        // The dialog leaves the screen before the chart is built, while the controls it reads stay
        // alive until Unload.
        hide();
        // Uses -1 for true and 0 for false.
        ChartSel.ChartConnectSymbols = chk2DConnect->isChecked() ? -1 : 0;
        // List positions go to CreateChart as they stand; currentIndex gives -1 for a list with no
        // selection.
        CreateChart(ChartXY, {static_cast<int32_t>(cbo2DXData->currentIndex()),
                              static_cast<int32_t>(cbo2DYData->currentIndex())});
    });
    // The status bar reset has its own Guard, apart from chart creation, and Unload follows
    // outside any Guard.
    Guard("cmd2DOK_Click", [] { SetMainStatusBarMessage(100); });
    Unload();
}

void frmCreate2DChart::cmd2DCancel_Click() {
    Guard("cmd2DCancel_Click", [] { SetMainStatusBarMessage(100); });
    Unload();
}

void frmCreate2DChart::cmd2DHelp_Click() {
    Guard("cmd2DHelp_Click", [] { ShowHelpContext(kHelpContext); });
}

// The dialog lives on the stack: exec blocks until Unload closes it, and it is destroyed when the
// lambda returns.
void ShowCreate2DChartDialog(QWidget* mainWindow) {
    Guard("ShowCreate2DChartDialog", [&] {
        frmCreate2DChart dlg(mainWindow);
        dlg.exec();
    });
}

}  // namespace quendrix
