/*
 * Shows the aggregated membership over two chosen responses as a surface or contour chart in a
 * resizable modal dialog. Load fills both response lists in mode 10, puts y on the second entry
 * when there is one and runs Update. Update asks the namespace-level CreateMembSurfData for a
 * GridPoints-square grid, keeps its names, limits and values in the m* fields, passes them to the
 * chart as a QxSurfaceGrid and then sets the scroll bars again. Rotation and tilt flow both ways:
 * bar changes call SetView, and the chart's ViewChanged signal re-runs SetupScrollBars, with
 * mintScrollBarsReady set to 0 while the bars are being set so their own signals do not feed back.
 */
#include "frmMembSurfChart.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

#include "ChartDialogParts.h"
#include "ChartsEntry.h"
#include "EngineState.h"
#include "HelpService.h"
#include "QxError.h"
#include "QxHourglass.h"
#include "QxSurfaceChart.h"
#include "QxText.h"
#include "Twips.h"
#include "frmSelectChartData.h"
#include "modChartCols.h"
#include "modFlexGridMisc.h"
#include "modMembSurf.h"

namespace quendrix {

namespace {
// Dialog and chart sizes are in twips.
constexpr double kWidth = 9270, kHeight = 7125;
constexpr double kChartWidth = 9015, kChartHeight = 5295;
constexpr int32_t kHelpContext = 156;
// Arrow keys move a bar 5 units and paging moves it 30, in the chart's angle units, since the
// bars' ranges come from the chart's angle limits.
constexpr int kSmallChange = 5, kLargeChange = 30;
}  // namespace

frmMembSurfChart::frmMembSurfChart(QWidget* parent) : QxModalDialog(parent) {
    setWindowTitle(QStringLiteral("Membership Surface"));
    setSizeGripEnabled(true);
    BuildControls();
    SizeDialogTwips(*this, kWidth, kHeight, false);
    MembSurfChartForm_Load();
}

void frmMembSurfChart::BuildControls() {
    chaMembSurf = new QxSurfaceChart(this);
    chaMembSurf->setObjectName(QStringLiteral("chaMembSurf"));
    // Half the designed chart size is the minimum, so the dialog can be shrunk below its opening
    // size while the chart keeps some area.
    chaMembSurf->setMinimumSize(TwipsToPixelsX(kChartWidth) / 2, TwipsToPixelsY(kChartHeight) / 2);
    vsbTilt = new QScrollBar(Qt::Vertical, this);
    hsbRot = new QScrollBar(Qt::Horizontal, this);
    vsbTilt->setObjectName(QStringLiteral("vsbTilt"));
    hsbRot->setObjectName(QStringLiteral("hsbRot"));
    // StrongFocus lets the bars take focus by Tab as well as by click, so the arrow keys can turn
    // the view.
    for (QScrollBar* b : {vsbTilt, hsbRot}) b->setFocusPolicy(Qt::StrongFocus);
    // Right arrow turns one way, Left the other; Down tilts further down.
    hsbRot->setInvertedControls(false);

    fraMembSurfApp = new QGroupBox(QStringLiteral("Appearance preset"), this);
    cmdMembSurfApp[0] = MakeDialogButton(QStringLiteral("Su&rface"), fraMembSurfApp, 975, 375);
    cmdMembSurfApp[1] = MakeDialogButton(QStringLiteral("C&ontour"), fraMembSurfApp, 975, 375);
    auto* appBox = new QVBoxLayout(fraMembSurfApp);
    appBox->addWidget(cmdMembSurfApp[0]);
    appBox->addWidget(cmdMembSurfApp[1]);

    fraMembSurfRespVar = new QGroupBox(QStringLiteral("Response variables"), this);
    auto* xLabel = new QLabel(QStringLiteral("&x-response:"), fraMembSurfRespVar);
    auto* yLabel = new QLabel(QStringLiteral("&y-response:"), fraMembSurfRespVar);
    for (int i = 0; i < 2; ++i) cboMembSurfRVar[i] = MakeDataList(fraMembSurfRespVar, 2655);
    cboMembSurfRVar[0]->setObjectName(QStringLiteral("cboMembSurfRVar0"));
    cboMembSurfRVar[1]->setObjectName(QStringLiteral("cboMembSurfRVar1"));
    xLabel->setBuddy(cboMembSurfRVar[0]);
    yLabel->setBuddy(cboMembSurfRVar[1]);
    cmdMembSurfSelect[0] = MakeDialogButton(QStringLiteral("&Select..."), fraMembSurfRespVar, 855, 375);
    cmdMembSurfSelect[1] = MakeDialogButton(QStringLiteral("S&elect..."), fraMembSurfRespVar, 855, 375);
    cmdMembSurfUpdate = MakeDialogButton(QStringLiteral("&Update"), fraMembSurfRespVar, 855, 735);
    auto* respGrid = new QGridLayout(fraMembSurfRespVar);
    respGrid->addWidget(xLabel, 0, 0);
    respGrid->addWidget(cboMembSurfRVar[0], 0, 1);
    respGrid->addWidget(cmdMembSurfSelect[0], 0, 2);
    respGrid->addWidget(yLabel, 1, 0);
    respGrid->addWidget(cboMembSurfRVar[1], 1, 1);
    respGrid->addWidget(cmdMembSurfSelect[1], 1, 2);
    // Update spans both response rows in a fourth column.
    respGrid->addWidget(cmdMembSurfUpdate, 0, 3, 2, 1);
    respGrid->setColumnStretch(1, 1);

    cmdMembSurfClose = MakeDialogButton(QStringLiteral("&Close"), this, 1215, 375);
    cmdMembSurfHelp = MakeDialogButton(QStringLiteral("&Help"), this, 1215, 375);

    auto* chartArea = new QGridLayout;
    // Zero spacing keeps the bars flush against the chart's right and bottom edges.
    chartArea->setSpacing(0);
    chartArea->addWidget(chaMembSurf, 0, 0);
    chartArea->addWidget(vsbTilt, 0, 1);
    chartArea->addWidget(hsbRot, 1, 0);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(fraMembSurfApp);
    // The response box takes the extra width of the bottom row, and the chart area below takes the
    // extra height.
    bottom->addWidget(fraMembSurfRespVar, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(cmdMembSurfClose);
    side->addWidget(cmdMembSurfHelp);
    side->addStretch(1);
    bottom->addLayout(side);
    auto* box = new QVBoxLayout(this);
    box->addLayout(chartArea, 1);
    box->addLayout(bottom);

    setTabOrder(chaMembSurf, vsbTilt);
    setTabOrder(vsbTilt, hsbRot);
    setTabOrder(hsbRot, cmdMembSurfApp[0]);
    setTabOrder(cmdMembSurfApp[0], cmdMembSurfApp[1]);
    setTabOrder(cmdMembSurfApp[1], cboMembSurfRVar[0]);
    setTabOrder(cboMembSurfRVar[0], cmdMembSurfSelect[0]);
    setTabOrder(cmdMembSurfSelect[0], cboMembSurfRVar[1]);
    setTabOrder(cboMembSurfRVar[1], cmdMembSurfSelect[1]);
    setTabOrder(cmdMembSurfSelect[1], cmdMembSurfUpdate);
    setTabOrder(cmdMembSurfUpdate, cmdMembSurfClose);
    setTabOrder(cmdMembSurfClose, cmdMembSurfHelp);

    for (int i = 0; i < 2; ++i) {
        connect(cmdMembSurfApp[i], &QPushButton::clicked, this, [this, i] { cmdMembSurfApp_Click(i); });
        connect(cmdMembSurfSelect[i], &QPushButton::clicked, this, [this, i] { cmdMembSurfSelect_Click(i); });
    }
    connect(cmdMembSurfUpdate, &QPushButton::clicked, this, [this] { cmdMembSurfUpdate_Click(); });
    connect(cmdMembSurfClose, &QPushButton::clicked, this, [this] { cmdMembSurfClose_Click(); });
    connect(cmdMembSurfHelp, &QPushButton::clicked, this, [this] { cmdMembSurfHelp_Click(); });
    connect(hsbRot, &QScrollBar::valueChanged, this, [this] { hsbRot_Change(); });
    connect(vsbTilt, &QScrollBar::valueChanged, this, [this] { vsbTilt_Change(); });
    connect(chaMembSurf, &QxSurfaceChart::KeyPress, this, [this](int16_t& k) { chaMembSurf_KeyPress(k); });
    connect(chaMembSurf, &QxSurfaceChart::ViewChanged, this, [this] { FollowChartView(); });
    // No button answers Esc; the close box closes as Close does.
    EscapeCancels = false;
    // The close box runs the same handler as the Close button.
    SetCancelButton(cmdMembSurfClose, [this] { cmdMembSurfClose_Click(); });
}

// ---------------------------------------------------------------------------
// Load and Update

void frmMembSurfChart::MembSurfChartForm_Load() {
    Guard("MembSurfChartForm_Load", [&] {
        HelpContextID = kHelpContext;
        // The hourglass is held for the whole load, including the first Update, which adds its own
        // nested hourglass.
        Hourglass wait;
        // Mode 10 is the mode the column picker treats as responses only.
        ChartSel.SelChartDataMode = 10;
        LoadCboChartDataItems(*cboMembSurfRVar[0]);
        LoadCboChartDataItems(*cboMembSurfRVar[1]);
        // With at least two responses, y starts on the second one; otherwise y keeps what the
        // loader selected.
        if (cboMembSurfRVar[1]->count() > 1) cboMembSurfRVar[1]->setCurrentIndex(1);
        // Without OpenGL the flat map cannot be turned.
        hsbRot->setEnabled(chaMembSurf->Is3D());
        vsbTilt->setEnabled(chaMembSurf->Is3D());
        // The first surface is drawn here, so the constructor returns with the chart filled and
        // the bars set.
        cmdMembSurfUpdate_Click();
    });
}

void frmMembSurfChart::cmdMembSurfUpdate_Click() {
    Guard("cmdMembSurfUpdate_Click", [&] {
        // List positions serve as the response indices; an empty list gives -1.
        UpdateMembSurfChartData(cboMembSurfRVar[0]->currentIndex(), cboMembSurfRVar[1]->currentIndex());
        // The bars are set again from the chart's Rotation and Tilt after each new grid.
        SetupScrollBars();
    });
}

void frmMembSurfChart::UpdateMembSurfChartData(int32_t xIndex, int32_t yIndex) {
    Guard("UpdateMembSurfChartData", [&] {
        Hourglass wait;
        // The member call fills the m* fields first; the grid below reads them, so this order is
        // needed.
        CreateMembSurfData(xIndex, yIndex);
        QxSurfaceGrid grid;
        grid.N = GridPoints;
        grid.Z = mdblZVal;
        grid.XTitle = mstrXName;
        grid.YTitle = mstrYName;
        grid.XMin = mdblXLow;
        grid.XMax = mdblXHigh;
        grid.YMin = mdblYLow;
        grid.YMax = mdblYHigh;
        chaMembSurf->SetData(grid);
    });
}

void frmMembSurfChart::CreateMembSurfData(int32_t xIndex, int32_t yIndex) {
    // The quendrix:: qualifier calls the namespace-level function; unqualified, the name would
    // find this member and recurse.
    const MembSurfData d = quendrix::CreateMembSurfData(xIndex, yIndex, GridPoints);
    mlngXRVarIndex = d.XRVarIndex;
    mlngYRVarIndex = d.YRVarIndex;
    mstrXName = QString::fromStdString(NameInText(d.XName));  // the axis titles
    mstrYName = QString::fromStdString(NameInText(d.YName));
    mdblXLow = d.XLow;
    mdblXHigh = d.XHigh;
    mdblXStep = d.XStep;
    mdblYLow = d.YLow;
    mdblYHigh = d.YHigh;
    mdblYStep = d.YStep;
    // d is const, so the vectors are copied into the members.
    mdblXVal = d.XVal;
    mdblYVal = d.YVal;
    mdblZVal = d.ZVal;
    // Points that could not be computed are drawn at 0 and reported once.
    if (d.FailedPoints > 0) ReportFailure("MembSurfAggrMemb", d.FirstErrorNumber, d.FirstErrorText);
}

// ---------------------------------------------------------------------------
// Choosing responses

void frmMembSurfChart::cmdMembSurfSelect_Click(int Index) {
    Guard("cmdMembSurfSelect_Click", [&] {
        // Index picks which response list the picker writes into; mode 10 is set again because the
        // picker reads it when it loads.
        ChartSel.SelChartDataTarget = cboMembSurfRVar[Index];
        ChartSel.SelChartDataMode = 10;
        ShowSelectChartData(this);
    });
}

// ---------------------------------------------------------------------------
// Look and view

void frmMembSurfChart::cmdMembSurfApp_Click(int Index) {
    Guard("cmdMembSurfApp_Click", [&] {
        Hourglass wait;
        // Index 0 is the surface preset; any other index is contour.
        if (Index == 0) {
            // The surface preset enables the bars only for a 3-D chart, returns the view to the
            // opening rotation and tilt, then moves the bars to match.
            const bool turnable = chaMembSurf->Is3D();
            hsbRot->setEnabled(turnable);
            vsbTilt->setEnabled(turnable);
            chaMembSurf->SetLook(QxSurfaceChart::LookSurface);
            chaMembSurf->SetView(QxSurfaceChart::OpeningRotation, QxSurfaceChart::OpeningTilt);
            SetupScrollBars();
        } else {
            // Contour disables both bars and leaves their values as they were; SetupScrollBars is
            // not called here.
            hsbRot->setEnabled(false);
            vsbTilt->setEnabled(false);
            chaMembSurf->SetLook(QxSurfaceChart::LookContour);
        }
    });
}

// The bars stand for the camera's angles: the full travel of the horizontal
// bar is a whole turn, of the vertical bar a tilt from the side to straight
// above; the opening view lies in the middle of both.
void frmMembSurfChart::SetupScrollBars() {
    Guard("SetupScrollBars", [&] {
        // setRange and setValue can emit valueChanged, for example when a new range clamps the old
        // value, and the Change handlers ignore those while this is 0.
        mintScrollBarsReady = 0;
        vsbTilt->setRange(static_cast<int>(QxSurfaceChart::MinTilt), static_cast<int>(QxSurfaceChart::MaxTilt));
        vsbTilt->setSingleStep(kSmallChange);
        vsbTilt->setPageStep(kLargeChange);
        // lround takes the chart's angle to the nearest whole number, halves away from zero: 37.5
        // becomes 38.
        vsbTilt->setValue(static_cast<int>(std::lround(chaMembSurf->Tilt())));
        hsbRot->setRange(static_cast<int>(QxSurfaceChart::MinRotation), static_cast<int>(QxSurfaceChart::MaxRotation));
        hsbRot->setSingleStep(kSmallChange);
        hsbRot->setPageStep(kLargeChange);
        hsbRot->setValue(static_cast<int>(std::lround(chaMembSurf->Rotation())));
        // The bars drive the chart again only from this point, which is reached after every step
        // above has run.
        mintScrollBarsReady = -1;
    });
}

void frmMembSurfChart::hsbRot_Change() {
    if (mintScrollBarsReady != -1) return;
    // Rotation comes from the bar and tilt from the chart, so each bar changes only its own angle.
    Guard("hsbRot_Change", [&] { chaMembSurf->SetView(hsbRot->value(), chaMembSurf->Tilt()); });
}

void frmMembSurfChart::vsbTilt_Change() {
    if (mintScrollBarsReady != -1) return;
    Guard("vsbTilt_Change", [&] { chaMembSurf->SetView(chaMembSurf->Rotation(), vsbTilt->value()); });
}

// The view turned with the pointer on the chart: the bars follow it.
void frmMembSurfChart::FollowChartView() {
    // Skipped while the bars are being set, and while the rotation bar is disabled (contour look
    // or a flat chart), so disabled bars are not moved.
    if (mintScrollBarsReady != -1 || !hsbRot->isEnabled()) return;
    SetupScrollBars();
}

void frmMembSurfChart::chaMembSurf_KeyPress(int16_t& KeyAscii) {
    Guard("chaMembSurf_KeyPress", [&] {
        // Ctrl+C copies the chart's picture here, also where no clipboard
        // commands are installed; Edit > Copy finds the chart as a picture
        // control.  The other clipboard keys go the usual way.
        if (KeyAscii == 3)
            chaMembSurf->CopyToClipboard(1);
        else
            KeyPressCCP(KeyAscii);
    });
}

// Close only unloads; no status bar message is set.
void frmMembSurfChart::cmdMembSurfClose_Click() { Unload(); }

void frmMembSurfChart::cmdMembSurfHelp_Click() {
    Guard("cmdMembSurfHelp_Click", [] { ShowHelpContext(kHelpContext); });
}

// The dialog is built on the stack and destroyed when exec returns after Unload.
void ShowMembSurfChartDialog(QWidget* mainWindow) {
    Guard("ShowMembSurfChartDialog", [&] {
        frmMembSurfChart dlg(mainWindow);
        dlg.exec();
    });
}

}  // namespace quendrix
