/*
 * Runs the first step of the Remove sequence: a grid with one row per database trial and one
 * column per control variable in use that is not a mixture variable, in which the user marks the
 * columns to remove. Marks are kept in ColMarked, which runs parallel to ColSlot, and their count
 * is kept in mlngNoSelected. OK saves CVarInUse, flags the marked slots -1, then shows Change
 * Current Simplex until the chosen trials pass the reduced-simplex check or the user accepts them;
 * a cancel in that dialog restores the saved flags. CommitRemoval then sets the new counts, remaps
 * the charts, restarts and tells the host.
 */
#include "frmSelectCVarDel.h"

#include <QPushButton>
#include <QResizeEvent>

#include "EngineHost.h"
#include "EngineState.h"
#include "HelpService.h"
#include "QxError.h"
#include "QxFlexGrid.h"
#include "QxText.h"
#include "SimplexEditEntry.h"
#include "Twips.h"
#include "frmChangeCurrSimplex.h"
#include "modChartCols.h"
#include "modDeterminant.h"
#include "modFlexGridMisc.h"
#include "modMdiWinMisc.h"
#include "modMenuControl.h"
#include "modMessage.h"

namespace quendrix {

namespace {
// Design sizes in twips.
constexpr double kInnerWidth = 9180, kInnerHeight = 4425;
constexpr double kSelWidth = 1935, kButtonWidth = 1095, kButtonHeight = 375;
constexpr int32_t kHelpContext = 162;
// Marked columns are greyed, with the header darker than the data.
const QColor kMarkedData(192, 192, 192), kMarkedHeader(128, 128, 128), kUnmarked(Qt::black);
}  // namespace

frmSelectCVarDel::frmSelectCVarDel(QWidget* parent) : QxModalDialog(parent) {
    setWindowTitle(QStringLiteral("Remove Sequence - Select Control Variables to Remove From Optimization"));
    setSizeGripEnabled(true);
    BuildControls();
    ResizeTwips(this, kInnerWidth, kInnerHeight);
    // Load runs after the controls exist and the size is set.
    SelectCVarDelForm_Load();
}

void frmSelectCVarDel::BuildControls() {
    msgCVarDel = new QxFlexGrid(this);
    msgCVarDel->setObjectName(QStringLiteral("msgCVarDel"));
    cmdCVarDelSel = new QPushButton(QStringLiteral("&Select / Deselect"), this);
    cmdCVarDelOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdCVarDelCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCVarDelHelp = new QPushButton(QStringLiteral("&Help"), this);
    QWidget* prev = msgCVarDel;
    for (QPushButton* b : {cmdCVarDelSel, cmdCVarDelOK, cmdCVarDelCancel, cmdCVarDelHelp}) {
        setTabOrder(prev, b);
        prev = b;
    }
    connect(cmdCVarDelSel, &QPushButton::clicked, this, [this] { cmdCVarDelSel_Click(); });
    connect(cmdCVarDelOK, &QPushButton::clicked, this, [this] { cmdCVarDelOK_Click(); });
    connect(cmdCVarDelCancel, &QPushButton::clicked, this, [this] { cmdCVarDelCancel_Click(); });
    connect(cmdCVarDelHelp, &QPushButton::clicked, this, [this] { cmdCVarDelHelp_Click(); });
    // Double-click toggles the current column just as the button does.
    connect(msgCVarDel, &QxFlexGrid::DblClick, this, [this] { cmdCVarDelSel_Click(); });
    connect(msgCVarDel, &QxFlexGrid::KeyPress, this, [](int16_t& k) { k = KeyPressCCP(k); });
    // The close box ends the sequence without changes, as Cancel does.
    SetCancelButton(cmdCVarDelCancel, [this] { cmdCVarDelCancel_Click(); });
}

void frmSelectCVarDel::SelectCVarDelForm_Load() {
    Guard("SelectCVarDelForm_Load", [&] {
        HelpContextID = kHelpContext;
        // ColSlot maps grid column i + 1 to its slot; mixture variables are left out and cannot be
        // removed here.
        ColSlot.clear();
        for (int32_t s = 0; s < Eng.ProjStatus.NoOfCVarSlots; ++s)
            if (Eng.ProjStatus.CVarInUse[s] == 1 && Eng.CVarInfoList[s].Mixture == 0) ColSlot.push_back(s);
        ColMarked.assign(ColSlot.size(), false);
        QxFlexGrid& g = *msgCVarDel;
        // Redraw stays off while every cell is filled.
        g.SetRedraw(false);
        // Columns first: each new row is then made once at its full width.
        g.SetCols(1 + static_cast<int32_t>(ColSlot.size()));
        // Two header rows plus one row for each track number from 0 to LastTrackNo.
        g.SetRows(Eng.CurrTrialInfo.LastTrackNo + 3);
        g.SetFixedRows(2);
        g.SetFixedCols(1);
        g.SetBackColor(QColor(255, 255, 192));
        LoadMsgSelectCVarDelHeaders();
        LoadMsgCVarDelDataInfo();
        // A current cell is set only when at least one data cell exists.
        if (g.Cols() > 1 && g.Rows() > 2) g.SetCurrentCell(2, 1);
        AutoAdjustFlexGrid(g, -1);
        g.SetRedraw(true);
        mlngNoSelected = 0;
    });
}

void frmSelectCVarDel::LoadMsgSelectCVarDelHeaders() {
    Guard("LoadMsgSelectCVarDelHeaders", [&] {
        QxFlexGrid& g = *msgCVarDel;
        g.SetTextMatrix(0, 0, QStringLiteral("Trial No"));
        for (size_t i = 0; i < ColSlot.size(); ++i) {
            const CVarRec& v = Eng.CVarInfoList[ColSlot[i]];
            g.SetTextMatrix(0, static_cast<int32_t>(i) + 1, QString::fromStdString(v.Name));
            g.SetTextMatrix(1, static_cast<int32_t>(i) + 1, QString::fromStdString(v.Unit));
        }
    });
}

void frmSelectCVarDel::LoadMsgCVarDelDataInfo() {
    Guard("LoadMsgCVarDelDataInfo", [&] {
        QxFlexGrid& g = *msgCVarDel;
        for (int32_t t = 0; t <= Eng.CurrTrialInfo.LastTrackNo; ++t) {
            const TrialRec& trial = Eng.MainDbaseList[t];
            g.SetTextMatrix(t + 2, 0, PlainTrialLabel(trial));
            for (size_t i = 0; i < ColSlot.size(); ++i)
                g.SetTextMatrix(t + 2, static_cast<int32_t>(i) + 1,
                                QString::fromStdString(NumToText(trial.CVarVal[ColSlot[i]])));
        }
    });
}

void frmSelectCVarDel::DrawMark(int32_t col) {
    QxFlexGrid& g = *msgCVarDel;
    // col is a grid column, so its mark sits at index col - 1.
    const bool marked = ColMarked[static_cast<size_t>(col - 1)];
    SetMsgItemColor(g, 0, marked ? kMarkedHeader : kUnmarked, 0, 1, col, col);
    // The data rows are recoloured only when the database has a row.
    if (g.Rows() > 2) SetMsgItemColor(g, 0, marked ? kMarkedData : kUnmarked, 2, g.Rows() - 1, col, col);
}

void frmSelectCVarDel::cmdCVarDelSel_Click() {
    Guard("cmdCVarDelSel_Click", [&] {
        QxFlexGrid& g = *msgCVarDel;
        const int32_t col = g.Col();
        // Acts only when a single non-label column is selected.
        if (g.ColSel() != col || col < 1) return;
        const size_t i = static_cast<size_t>(col - 1);
        if (ColMarked[i]) {
            ColMarked[i] = false;
            --mlngNoSelected;
        } else {
            // At least one control variable stays in use.
            if (mlngNoSelected >= Eng.NoOfCVar - 1) return;
            ColMarked[i] = true;
            ++mlngNoSelected;
        }
        DrawMark(col);
    });
}

void frmSelectCVarDel::cmdCVarDelOK_Click() {
    Guard("cmdCVarDelOK_Click", [&] {
        CVarChangeInfoRec& ci = Eng.CVarChangeInfo;
        ci.RemoveMode = 1;
        ci.NewNoOfCVar = 0;
        ci.CVarInUseBackup.ReDim(Eng.ProjStatus.CVarInUse.UBound());
        ci.Cancelled = 0;
        // With nothing marked, OK leaves the dialog open and changes no flags.
        if (mlngNoSelected <= 0) return;
        for (int32_t s = 0; s < Eng.ProjStatus.NoOfCVarSlots; ++s) ci.CVarInUseBackup[s] = Eng.ProjStatus.CVarInUse[s];
        // Marked slots become -1 and the other listed slots 1; slots outside ColSlot keep their
        // flags.
        for (size_t i = 0; i < ColSlot.size(); ++i) Eng.ProjStatus.CVarInUse[ColSlot[i]] = ColMarked[i] ? -1 : 1;
        // For example, 4 variables with 1 marked give 3.
        ci.NewNoOfCVar = Eng.NoOfCVar - mlngNoSelected;
        hide();
        // Nothing is committed before the user has a simplex that can move in
        // every remaining direction or chose to go on with it; No chooses the
        // trials again.
        do {
            {
                // The Change dialog is destroyed at the end of each round; its choice stays in
                // ChangeSimInfo for the check.
                frmChangeCurrSimplex change(parentWidget());
                change.exec();
            }
            // Cancel restores every slot's flag from the backup and closes without committing.
            if (ci.Cancelled == -1) {
                Eng.ProjStatus.CVarChangeActive = 0;
                for (int32_t s = 0; s < Eng.ProjStatus.NoOfCVarSlots; ++s)
                    Eng.ProjStatus.CVarInUse[s] = ci.CVarInUseBackup[s];
                Unload();
                return;
            }
        } while (CheckReducedSimDet() != 1);
        CommitRemoval();
        Unload();
    });
}

// Mode 0 check. A close or degenerated simplex asks message 501 or 500, and Yes gives 1 (go on)
// while any other answer gives 0. A sound simplex gives 1.
int32_t frmSelectCVarDel::CheckReducedSimDet() {
    int32_t result = 1;
    Guard("CheckReducedSimDet", [&] {
        const int32_t degeneration = ChosenSimplexDegeneration(0);
        if (degeneration == DegenClose || degeneration == Degenerated)
            result = QuendrixMessage(degeneration == DegenClose ? 501 : 500) == AnswerYes ? 1 : 0;
    });
    return result;
}

void frmSelectCVarDel::CommitRemoval() {
    const int32_t n = Eng.CVarChangeInfo.NewNoOfCVar;
    const int32_t oldNoOfCVar = Eng.NoOfCVar;
    Eng.NoOfCVar = n;
    // When MixtureProject is -1 the dimension is one less than the count; for example, n 3 gives
    // 2, otherwise 3.
    Eng.SimplexDim = Eng.ProjStatus.MixtureProject == -1 ? n - 1 : n;
    // Chart definitions number the variables in use: renumber them so that
    // every chart keeps its variable (a response chart stays on its response).
    RemapChartSelCols(Eng.CVarChangeInfo.CVarInUseBackup, oldNoOfCVar);
    NewTrialRestart();
    // The host and the status bar learn of the removal only after the restart.
    Host().SetMCStatus(MCCVarRemoved, 0);
    SetNoOfCVarStatusBarMessage(0);
    // The charts of a removed variable close themselves.
    Host().ProjectChanged({.Kind = ProjectChangeKind::ControlVariablesRemoved});
    if (AllMdiWinClosed()) SetMCStatus(MCAllMdiWinClosed, 0);
}

void frmSelectCVarDel::cmdCVarDelCancel_Click() {
    Guard("cmdCVarDelCancel_Click", [&] {
        // Cancelled is raised only when a sequence is active; the active flag is cleared either
        // way.
        if (Eng.ProjStatus.CVarChangeActive == -1) Eng.CVarChangeInfo.Cancelled = -1;
        Eng.ProjStatus.CVarChangeActive = 0;
        Unload();
    });
}

void frmSelectCVarDel::cmdCVarDelHelp_Click() {
    Guard("cmdCVarDelHelp_Click", [&] { ShowHelpContext(kHelpContext); });
}

void frmSelectCVarDel::resizeEvent(QResizeEvent* e) {
    QxModalDialog::resizeEvent(e);
    Guard("SelectCVarDelForm_Resize", [&] {
        const double W = PixelsToTwipsX(e->size().width()), H = PixelsToTwipsY(e->size().height());
        // The grid fills the width and the height down to 180 twips above the buttons, keeping its
        // present size when the value is not positive.
        const double gridHeight = H - kButtonHeight - 180;
        SetGeometryTwips(msgCVarDel, {0, 0, W > 0 ? W : PixelsToTwipsX(msgCVarDel->width()),
                                      gridHeight > 0 ? gridHeight : PixelsToTwipsY(msgCVarDel->height())});
        const double top = H - kButtonHeight - 90;
        const double help = W - kButtonWidth - 90;
        const double cancel = help - kButtonWidth - 315;
        const double ok = cancel - kButtonWidth - 105;
        // For W 9180: Help at 7995, Cancel 6585, OK 5385, and the wider Select button at 3135.
        const double sel = ok - kSelWidth - 315;
        SetGeometryTwips(cmdCVarDelHelp, {help, top, kButtonWidth, kButtonHeight});
        SetGeometryTwips(cmdCVarDelCancel, {cancel, top, kButtonWidth, kButtonHeight});
        SetGeometryTwips(cmdCVarDelOK, {ok, top, kButtonWidth, kButtonHeight});
        SetGeometryTwips(cmdCVarDelSel, {sel, top, kSelWidth, kButtonHeight});
    });
}

void ShowSelectCVarDelDialog(QWidget* mainWindow) {
    Guard("ShowSelectCVarDelDialog", [&] {
        // The dialog lives on the stack and is destroyed when exec returns.
        frmSelectCVarDel dlg(mainWindow);
        dlg.exec();
    });
}

}  // namespace quendrix
