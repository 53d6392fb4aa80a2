/*
 * The modal dialog for entering a reevaluated trial's responses. Load fills a read-only settings
 * grid and an editable response grid from Eng.ReEvTrial, and limits the averaging spin box to the
 * number of earlier evaluations found. OK commits the cell being typed and checks the response
 * row. Inside one all-or-nothing step it then stores the typed responses and how many trials back
 * to average, computes the mean response and aggregated membership, and stores the trial. It hands
 * over to FinishEnterResponse only if that step ends successfully.
 */
#include "frmDiaReEvVertDisp.h"

#include <QApplication>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "EngineHost.h"
#include "EngineState.h"
#include "HelpService.h"
#include "QxError.h"
#include "QxFlexGrid.h"
#include "QxTextBox.h"
#include "Twips.h"
#include "modCalcResp.h"
#include "modDbase.h"
#include "modFlexGridMisc.h"
#include "modMessage.h"
#include "modOptimizeSteps.h"
#include "modReEvaluate.h"
#include "modStepUndo.h"
#include "modTests.h"
#include "modVertDisp.h"

namespace quendrix {

namespace {
// Client size and button size in twips; the layouts share out any size beyond this.
constexpr double kInnerWidth = 8985, kInnerHeight = 6345;
constexpr double kButtonWidth = 1095, kButtonHeight = 375;
}  // namespace

frmDiaReEvVertDisp::frmDiaReEvVertDisp(QWidget* parent) : QxModalDialog(parent) {
    setWindowTitle(QStringLiteral("Enter Response for Reevaluated Trial"));
    setSizeGripEnabled(true);
    BuildControls();
    // Load runs before the resize, so the grids are filled and auto-sized first.
    ReEvVertDispForm_Load();
    ResizeTwips(this, kInnerWidth, kInnerHeight);
}

void frmDiaReEvVertDisp::BuildControls() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(TwipsToPixelsX(90), TwipsToPixelsY(120), TwipsToPixelsX(90), TwipsToPixelsY(90));
    auto makeFrame = [&](QGroupBox*& frame, QxFlexGrid*& grid, const char* f, const char* g, const char* caption) {
        frame = new QGroupBox(QLatin1String(caption), this);
        frame->setObjectName(QLatin1String(f));
        grid = new QxFlexGrid(frame);
        grid->setObjectName(QLatin1String(g));
        auto* inner = new QVBoxLayout(frame);
        inner->addWidget(grid);
        // Stretch factor 1 on both frames lets the two grids share the dialog's extra height
        // equally.
        outer->addWidget(frame, 1);
    };
    makeFrame(fraReEvVertDispCVar, msgReEvVertDispCVar, "fraReEvVertDispCVar", "msgReEvVertDispCVar",
              "Control Variables");
    makeFrame(fraReEvVertDispRVar, msgReEvVertDispRVar, "fraReEvVertDispRVar", "msgReEvVertDispRVar",
              "Response Variables");
    // Kept out of the layout and hidden; WireCellEditor ties it to the response grid as that
    // grid's cell editor.
    txtReEvVertDispRVar = new QxTextBox(fraReEvVertDispRVar);  // over the cell being typed, outside the layout
    txtReEvVertDispRVar->setObjectName(QStringLiteral("txtReEvVertDispRVar"));
    txtReEvVertDispRVar->setFrame(false);
    QFont editorFont(QStringLiteral("Arial"));
    editorFont.setPointSizeF(8.25);
    txtReEvVertDispRVar->setFont(editorFont);
    txtReEvVertDispRVar->resize(TwipsToPixelsX(975), TwipsToPixelsY(285));
    txtReEvVertDispRVar->hide();

    auto* bottom = new QHBoxLayout;
    frmReEvUseResp = new QGroupBox(QStringLiteral("Use Response"), this);
    frmReEvUseResp->setObjectName(QStringLiteral("frmReEvUseResp"));
    auto* use = new QHBoxLayout(frmReEvUseResp);
    lblReEvAverage1 = new QLabel(QStringLiteral("Average over:"), frmReEvUseResp);
    updReEvTrialsBack = new QSpinBox(frmReEvUseResp);
    updReEvTrialsBack->setObjectName(QStringLiteral("updReEvTrialsBack"));
    // The maximum is set on each Load from the reevaluations found, and the value is reset to 0
    // there.
    updReEvTrialsBack->setMinimum(0);
    updReEvTrialsBack->setSingleStep(1);
    lblReEvAverage1->setBuddy(updReEvTrialsBack);
    lblReEvAverage2 = new QLabel(QStringLiteral("trials back in time"), frmReEvUseResp);
    use->addWidget(lblReEvAverage1);
    use->addWidget(updReEvTrialsBack);
    use->addWidget(lblReEvAverage2);
    use->addStretch(1);
    bottom->addWidget(frmReEvUseResp);
    bottom->addStretch(1);
    cmdReEvVertDispOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdReEvVertDispCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdReEvVertDispHelp = new QPushButton(QStringLiteral("&Help"), this);
    for (QPushButton* b : {cmdReEvVertDispOK, cmdReEvVertDispCancel, cmdReEvVertDispHelp}) {
        b->setFixedSize(TwipsToPixelsX(kButtonWidth), TwipsToPixelsY(kButtonHeight));
        bottom->addWidget(b, 0, Qt::AlignBottom);
    }
    // The spacing goes before the last item, the Help button, leaving OK and Cancel together.
    bottom->insertSpacing(bottom->count() - 1, TwipsToPixelsX(345));  // Help stands apart
    outer->addLayout(bottom);
    // The chain closes on the settings grid, starting from the response grid, which gets the focus
    // on Load.
    setTabOrder(msgReEvVertDispRVar, updReEvTrialsBack);
    setTabOrder(updReEvTrialsBack, cmdReEvVertDispOK);
    setTabOrder(cmdReEvVertDispOK, cmdReEvVertDispCancel);
    setTabOrder(cmdReEvVertDispCancel, cmdReEvVertDispHelp);
    setTabOrder(cmdReEvVertDispHelp, msgReEvVertDispCVar);

    // The settings are only shown: Copy acts, no editor opens.
    connect(msgReEvVertDispCVar, &QxFlexGrid::KeyPress, this, [this](int16_t& k) {
        Guard("msgReEvVertDispCVar_KeyPress", [&] { ReadOnlyGridKeyPress(k); });
    });
    CellEditorWiring rvar;
    // The response editor accepts the keys of a signed real number only.
    rvar.Mode = [] { return static_cast<int32_t>(KeyValidSignedReal); };
    WireCellEditor(*msgReEvVertDispRVar, *txtReEvVertDispRVar, rvar);

    connect(cmdReEvVertDispOK, &QPushButton::clicked, this, [this] { cmdReEvVertDispOK_Click(); });
    connect(cmdReEvVertDispCancel, &QPushButton::clicked, this, [this] { cmdReEvVertDispCancel_Click(); });
    connect(cmdReEvVertDispHelp, &QPushButton::clicked, this, [this] { cmdReEvVertDispHelp_Click(); });
    SetCancelButton(cmdReEvVertDispCancel, [this] { cmdReEvVertDispCancel_Click(); });
}

void frmDiaReEvVertDisp::ReEvVertDispForm_Load() {
    Guard("ReEvVertDispForm_Load", [&] {
        HelpContextID = 76;
        // A negative count is clamped, so the range is at least 0 to 0; with 3 found, 0 to 3
        // trials back can be chosen.
        updReEvTrialsBack->setMaximum(Eng.ReEvInfo.NoOfReEvFound > 0 ? Eng.ReEvInfo.NoOfReEvFound : 0);
        updReEvTrialsBack->setValue(0);
        LoadMsgReEvVertDispCVar();
        LoadMsgReEvVertDispRVar();
        AutoAdjustFlexGrid(*msgReEvVertDispCVar, -1);
        AutoAdjustFlexGrid(*msgReEvVertDispRVar, -1);
    });
    // The focus goes to the response grid so the user can start typing responses.
    msgReEvVertDispRVar->setFocus(Qt::OtherFocusReason);
}

void frmDiaReEvVertDisp::LoadMsgReEvVertDispCVar() {
    Guard("LoadMsgReEvVertDispCVar", [&] {
        LoadVertDispCVarGrid(*msgReEvVertDispCVar, Eng.ReEvTrial, SlotsInUse());
        // The current cell is put on the first value column of the data row.
        msgReEvVertDispCVar->SetCurrentCell(VertDispDataRow, 1);
    });
}

void frmDiaReEvVertDisp::LoadMsgReEvVertDispRVar() {
    Guard("LoadMsgReEvVertDispRVar", [&] {
        QxFlexGrid& g = *msgReEvVertDispRVar;
        // The label as stored, with the blanks that fill its 32 characters.
        LoadVertDispRVarGrid(g, Eng.ReEvTrial, QString::fromStdString(Eng.ReEvTrial.TrialNo.Text()), true);
        // An impossible trial sets no colour and leaves the first cell current.
        if (Eng.ReEvTrial.Impossible != 0) g.SetCurrentCell(VertDispDataRow, 1);
    });
}

int32_t frmDiaReEvVertDisp::CheckReEvVertRVal() {
    int32_t result = 0;
    // OK goes on only when this returns 1; 602 and false are passed through to the shared row
    // check.
    Guard("CheckReEvVertRVal", [&] { result = CheckVertDispResponseRow(*msgReEvVertDispRVar, 602, false); });
    return result;
}

void frmDiaReEvVertDisp::PutReEvVertDispRVarVal() {
    Guard("PutReEvVertDispRVarVal", [&] {
        // Response i is read from grid column i + 1. With NoOfRVar 2, columns 1 and 2 fill
        // RVarVal[0] and RVarVal[1].
        for (int32_t i = 0; i <= Eng.NoOfRVar - 1; ++i)
            Eng.ReEvTrial.RVarVal[i] = VertDispCellValue(*msgReEvVertDispRVar, i + 1);
        Eng.ReEvTrial.Evaluated = 1;
    });
}

void frmDiaReEvVertDisp::cmdReEvVertDispOK_Click() {
    Guard("cmdReEvVertDispOK_Click", [&] {
        // The cell being typed is left first, so the check reads the value that is still in the
        // editor.
        FlexGridLeaveCell(*msgReEvVertDispRVar, *txtReEvVertDispRVar);
        if (CheckReEvVertRVal() != 1) return;
        // All or nothing, as in Enter Response.
        AllOrNothingStep step;
        // The trials-back count is stored before CalcReEvMeanResponse runs, and the typed
        // responses are put before it too, since the mean is computed after both.
        Eng.ReEvInfo.ReEvTrialsBack = updReEvTrialsBack->value();
        PutReEvVertDispRVarVal();
        CalcReEvMeanResponse();
        CalculateAggrMembership(Eng.ReEvTrial);
        StoreEvaluatedReEvTrial();
        // If the step does not end successfully, the dialog stays open and nothing more is done.
        if (!step.End()) return;
        FinishEnterResponse(*this);
    });
}

void frmDiaReEvVertDisp::cmdReEvVertDispCancel_Click() {
    Guard("cmdReEvVertDispCancel_Click", [&] { Unload(); });
}

void frmDiaReEvVertDisp::cmdReEvVertDispHelp_Click() {
    Guard("cmdReEvVertDispHelp_Click", [&] { ShowHelpContext(76); });
}

}  // namespace quendrix
