/*
 * Builds and runs the dialog that lists the trials of the simplex to use, one grid row per vertex.
 * Load sizes the grid according to whether an Add or Remove sequence is active
 * (ProjStatus.CVarChangeActive == -1). It fills ChangeSimInfo's old and selected track-number
 * lists from the current simplex and draws each row with UpdateMsgChangeCurrSimplexInfo. Change
 * and Change All reset ChangeSimInfo's pick fields and open the Select Trial dialog; UpdateCurrSim
 * then copies the picks into SelSimTrackNoList and redraws the affected rows. OK restarts the
 * optimization only in a plain change, while Cancel flags a sequence as cancelled and clears the
 * active flag in either case.
 */
#include "frmChangeCurrSimplex.h"

#include <QFont>
#include <algorithm>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>

#include "EngineState.h"
#include "HelpService.h"
#include "QxError.h"
#include "QxFlexGrid.h"
#include "QxText.h"
#include "SimplexEditEntry.h"
#include "Twips.h"
#include "frmSelectTrial.h"
#include "modChangeSimplex.h"
#include "modDeterminant.h"
#include "modFlexGridMisc.h"
#include "modSimplexEditGrid.h"
#include "modMessage.h"
#include "modRestart.h"
#include "modTests.h"

namespace quendrix {

// Shared edit state: Load writes the number of trials to pick and the number of control-variable
// columns, which the column layout, the degeneracy check and NewTrialRestart read later.
SimplexEditStateRec Sed;

namespace {
// Design sizes in twips; the constructor and the resize handler convert them to pixels.
constexpr double kInnerWidth = 8895, kInnerHeight = 6345;
constexpr double kButtonWidth = 1095, kButtonHeight = 375;
constexpr int32_t kHelpContext = 160;
const QString kDesignCaption = QStringLiteral("Change Simplex to Use");

QString Num(double x) { return QString::fromStdString(NumToText(x)); }
}  // namespace

// Precondition: t is an index into MainDbaseList, or -1; with -1 the row shows vertex p of
// CurrSimList, so p must then be a valid vertex position.
const TrialRec& ChangeSimRowTrial(int32_t p, int32_t t) {
    // A hidden vertex has no database row: it is shown as the simplex holds it.
    if (t == -1) return Eng.CurrSimList[p];
    return Eng.MainDbaseList[t];
}

QString PlainTrialLabel(const TrialRec& t) { return QString::fromStdString(t.TrialNo.Trimmed()); }

frmChangeCurrSimplex::frmChangeCurrSimplex(QWidget* parent) : QxModalDialog(parent) {
    setWindowTitle(kDesignCaption);
    setSizeGripEnabled(true);
    BuildControls();
    ResizeTwips(this, kInnerWidth, kInnerHeight);
    // Load runs last because it needs the grid built and creates the Select Trial dialog as a
    // child of this one.
    ChangeCurrSimplexForm_Load();
}

void frmChangeCurrSimplex::BuildControls() {
    lblChangeCurrSimplex = new QLabel(QStringLiteral("Trials in simplex to use"), this);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSize(12);
    f.setBold(true);
    lblChangeCurrSimplex->setFont(f);
    SetGeometryTwips(lblChangeCurrSimplex, {120, 120, 3615, 375});
    msgChangeCurrSimplex = new QxFlexGrid(this);
    msgChangeCurrSimplex->setObjectName(QStringLiteral("msgChangeCurrSimplex"));
    SetGeometryTwips(msgChangeCurrSimplex, {0, 600, 8895, 5175});
    cmdChangeCurrSimplexChange = new QPushButton(QStringLiteral("Cha&nge..."), this);
    cmdChangeCurrSimplexChangeAll = new QPushButton(QStringLiteral("Change &All..."), this);
    cmdChangeCurrSimplexOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdChangeCurrSimplexCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdChangeCurrSimplexHelp = new QPushButton(QStringLiteral("&Help"), this);
    // Tab order runs from the grid through the buttons in the loop's order.
    QWidget* prev = msgChangeCurrSimplex;
    for (QPushButton* b : {cmdChangeCurrSimplexChange, cmdChangeCurrSimplexChangeAll, cmdChangeCurrSimplexOK,
                           cmdChangeCurrSimplexCancel, cmdChangeCurrSimplexHelp}) {
        // Only the size is set here; resizeEvent places the buttons.
        b->resize(TwipsToPixelsX(kButtonWidth), TwipsToPixelsY(kButtonHeight));
        setTabOrder(prev, b);
        prev = b;
    }
    connect(cmdChangeCurrSimplexChange, &QPushButton::clicked, this, [this] { cmdChangeCurrSimplexChange_Click(); });
    connect(cmdChangeCurrSimplexChangeAll, &QPushButton::clicked, this,
            [this] { cmdChangeCurrSimplexChangeAll_Click(); });
    connect(cmdChangeCurrSimplexOK, &QPushButton::clicked, this, [this] { cmdChangeCurrSimplexOK_Click(); });
    connect(cmdChangeCurrSimplexCancel, &QPushButton::clicked, this, [this] { cmdChangeCurrSimplexCancel_Click(); });
    connect(cmdChangeCurrSimplexHelp, &QPushButton::clicked, this, [this] { cmdChangeCurrSimplexHelp_Click(); });
    connect(msgChangeCurrSimplex, &QxFlexGrid::DblClick, this, [this] { msgChangeCurrSimplex_DblClick(); });
    // The handler receives the key code by reference and replaces it with what KeyPressCCP
    // returns.
    connect(msgChangeCurrSimplex, &QxFlexGrid::KeyPress, this, [](int16_t& k) { k = KeyPressCCP(k); });
    // The close box acts as Cancel, in a plain change and in a sequence alike.
    SetCancelButton(cmdChangeCurrSimplexCancel, [this] { cmdChangeCurrSimplexCancel_Click(); });
}

// ---------------------------------------------------------------------------
// Load

void frmChangeCurrSimplex::ChangeCurrSimplexForm_Load() {
    Guard("ChangeCurrSimplexForm_Load", [&] {
        HelpContextID = kHelpContext;
        const CVarChangeInfoRec& ci = Eng.CVarChangeInfo;
        int32_t n = 0;
        // In a sequence the vertex count comes from the new number of variables. For example,
        // NewNoOfCVar 3 gives 3 vertices when MixtureProject is -1 and 4 otherwise. An Add
        // sequence (RemoveMode 0) shows one control column fewer than NewNoOfCVar.
        if (Eng.ProjStatus.CVarChangeActive == -1) {
            n = Eng.ProjStatus.MixtureProject == -1 ? ci.NewNoOfCVar : ci.NewNoOfCVar + 1;
            Sed.ChangeSimNoOfCVarCols = ci.RemoveMode == 0 ? ci.NewNoOfCVar - 1 : ci.NewNoOfCVar;
            setWindowTitle((ci.RemoveMode != 0 ? QStringLiteral("Remove Sequence - ") : QStringLiteral("Add Sequence - ")) +
                           kDesignCaption);
        } else {
            // Plain change: one vertex more than the simplex dimension, with every variable in use
            // as a column.
            n = Eng.SimplexDim + 1;
            Sed.ChangeSimNoOfCVarCols = Eng.NoOfCVar;
        }
        Sed.NoOfSimTrialsToSelect = n;
        QxFlexGrid& g = *msgChangeCurrSimplex;
        // Must run before SetCols, which uses mlngColCurrMemb, and after Sed.ChangeSimNoOfCVarCols
        // is set above.
        SetListColIndex();
        // Two fixed header rows, then one row per vertex.
        g.SetRows(n + 2);
        g.SetCols(mlngColCurrMemb + 1);
        g.SetFixedRows(2);
        g.SetFixedCols(1);
        g.SetBackColor(QColor(255, 255, 192));
        LoadMsgChangeCurrTrialHeaders();
        LoadMsgChangeCurrSimplexInfo();
        g.SetCurrentCell(2, 1);
        AutoAdjustFlexGrid(g, -1);
        // Created hidden here; Change and Change All show it modally later.
        SelectTrial = new frmSelectTrial(this);
    });
}

// Layout: column 0 is the label, then the control columns, the response columns, used and current
// membership. For example, 2 control columns and 3 responses give FirstRVar 3, UsedMemb 6,
// CurrMemb 7, so the grid has 8 columns.
void frmChangeCurrSimplex::SetListColIndex() {
    mlngColFirstCVar = 1;
    mlngColFirstRVar = mlngColFirstCVar + Sed.ChangeSimNoOfCVarCols;
    mlngColUsedMemb = mlngColFirstRVar + Eng.NoOfRVar;
    mlngColCurrMemb = mlngColUsedMemb + 1;
}

void frmChangeCurrSimplex::LoadMsgChangeCurrTrialHeaders() {
    Guard("LoadMsgChangeCurrTrialHeaders", [&] {
        LoadTrialGridHeaders(*msgChangeCurrSimplex, mlngColFirstCVar, mlngColFirstRVar, mlngColUsedMemb, mlngColCurrMemb);
    });
}

void frmChangeCurrSimplex::LoadMsgChangeCurrSimplexInfo() {
    Guard("LoadMsgChangeCurrSimplexInfo", [&] {
        ChangeSimInfoRec& cs = Eng.ChangeSimInfo;
        const int32_t n = Sed.NoOfSimTrialsToSelect;
        const bool sequence = Eng.ProjStatus.CVarChangeActive == -1;
        const bool removeSeq = sequence && Eng.CVarChangeInfo.RemoveMode != 0;
        // ReDim takes the upper bound, so this gives n entries, indices 0 to n-1.
        cs.SelSimTrackNoList.ReDim(n - 1);
        // Remove sequence: the old list keeps all SimplexDim + 1 current vertices, while the
        // selection starts from only the first n of them.
        if (removeSeq) {
            cs.OldSimTrackNoList.ReDim(Eng.SimplexDim);
            for (int32_t p = 0; p <= Eng.SimplexDim; ++p) cs.OldSimTrackNoList[p] = Eng.CurrSimList[p].TrackNo;
            for (int32_t p = 0; p <= n - 1; ++p) cs.SelSimTrackNoList[p] = Eng.CurrSimList[p].TrackNo;
        } else {
            cs.OldSimTrackNoList.ReDim(n - 1);
            // Add sequence: the first n-1 vertices come from the simplex and the last slot takes
            // the last trial's track number; a plain change takes all n from the simplex.
            const int32_t fromSimplex = sequence ? n - 1 : n;
            for (int32_t p = 0; p < fromSimplex; ++p)
                cs.SelSimTrackNoList[p] = cs.OldSimTrackNoList[p] = Eng.CurrSimList[p].TrackNo;
            if (sequence) cs.SelSimTrackNoList[n - 1] = cs.OldSimTrackNoList[n - 1] = GetLastTrialTrackNo();
        }
        for (int32_t p = 0; p <= n - 1; ++p) UpdateMsgChangeCurrSimplexInfo(p, cs.SelSimTrackNoList[p]);
    });
}

// Each column is rewritten on every call, so a row left over from an earlier pick keeps no stale
// text.
void frmChangeCurrSimplex::UpdateMsgChangeCurrSimplexInfo(int32_t p, int32_t t) {
    Guard("UpdateMsgChangeCurrSimplexInfo", [&] {
        QxFlexGrid& g = *msgChangeCurrSimplex;
        const TrialRec& trial = ChangeSimRowTrial(p, t);
        const int32_t row = p + 2;
        FlexGridAlign(g, row, 0, QxAlignLeftCenter);
        g.SetTextMatrix(row, 0, VertexLabel(trial));
        int32_t col = mlngColFirstCVar;
        // Control values go out in slot order for slots in use and stop at the response columns,
        // so in-use slots beyond the column count are not shown.
        for (int32_t s = 0; s < Eng.ProjStatus.NoOfCVarSlots && col < mlngColFirstRVar; ++s) {
            if (Eng.ProjStatus.CVarInUse[s] != 1) continue;
            g.SetTextMatrix(row, col++, Num(trial.CVarVal[s]));
        }
        if (trial.Evaluated != 1) {
            // A trial without responses leaves no responses of the row's earlier trial behind.
            for (int32_t c = mlngColFirstRVar; c <= mlngColCurrMemb; ++c) g.SetTextMatrix(row, c, QString());
            return;
        }
        for (int32_t j = 0; j < Eng.NoOfRVar; ++j)
            g.SetTextMatrix(row, mlngColFirstRVar + j,
                            trial.Impossible != 0 ? QString::fromLatin1(NoValueText) : Num(trial.RVarVal[j]));
        QString used, curr;
        // CurrMemb above 0 shows both membership numbers. A value above -1 but not above 0 shows
        // "0" in both, and -1 or below shows NoValueText in both.
        if (trial.CurrMemb > 0) {
            used = Num(trial.UsedMemb);
            curr = Num(trial.CurrMemb);
        } else if (trial.CurrMemb > -1) {
            used = curr = QStringLiteral("0");
        } else {
            used = curr = QString::fromLatin1(NoValueText);
        }
        g.SetTextMatrix(row, mlngColCurrMemb, curr);
        g.SetTextMatrix(row, mlngColUsedMemb, used);
    });
}

// ---------------------------------------------------------------------------
// Change, Change All and the picks

void frmChangeCurrSimplex::cmdChangeCurrSimplexChange_Click() {
    Guard("cmdChangeCurrSimplexChange_Click", [&] {
        QxFlexGrid& g = *msgChangeCurrSimplex;
        // Acts only when exactly one row is selected and it is a data row; the vertex index is
        // that row minus the two header rows.
        if (g.Row() != g.RowSel() || g.Row() < g.FixedRows()) return;
        ChangeSimInfoRec& cs = Eng.ChangeSimInfo;
        cs.ChangeAll = 0;
        cs.ChangeVertexIndex = g.Row() - g.FixedRows();
        cs.NoOfSelTrials = 0;
        cs.Reserved = 0;
        // A single pick slot starting at -1, meaning nothing has been picked yet.
        cs.SelTrialTrackNoList.ReDim(0);
        cs.SelTrialTrackNoList[0] = -1;
        CreateDetRef();
        SelectTrial->RemoveAllSelMarkers();
        SelectTrial->UpdateInSimMarkers();
        SelectTrial->msgSelectTrial_EnterCell();
        SelectTrial->setWindowTitle(QStringLiteral("Select 1 trial from list"));
        SelectTrial->exec();
    });
}

void frmChangeCurrSimplex::cmdChangeCurrSimplexChangeAll_Click() {
    Guard("cmdChangeCurrSimplexChangeAll_Click", [&] {
        ChangeSimInfoRec& cs = Eng.ChangeSimInfo;
        const int32_t n = Sed.NoOfSimTrialsToSelect;
        cs.ChangeAll = 1;
        cs.ChangeVertexIndex = -1;
        cs.NoOfSelTrials = 0;
        cs.Reserved = 0;
        // One slot per vertex, all -1 until picked.
        cs.SelTrialTrackNoList.assign(static_cast<size_t>(n), -1);
        CreateDetRef();
        int32_t count = n;
        // The title count follows the same vertex rule as Load in a sequence; for example, a
        // non-mixture sequence with NewNoOfCVar 3 shows "Select 4 trials from list".
        if (Eng.ProjStatus.CVarChangeActive == -1)
            count = Eng.ProjStatus.MixtureProject == -1 ? Eng.CVarChangeInfo.NewNoOfCVar
                                                        : Eng.CVarChangeInfo.NewNoOfCVar + 1;
        SelectTrial->RemoveAllSelMarkers();
        SelectTrial->UpdateInSimMarkers();
        SelectTrial->msgSelectTrial_EnterCell();
        SelectTrial->setWindowTitle(QStringLiteral("Select ") + QString::number(count) +
                                    QStringLiteral(" trials from list"));
        SelectTrial->exec();
    });
}

void frmChangeCurrSimplex::msgChangeCurrSimplex_DblClick() {
    // Double-click changes a vertex only in a plain change; in a sequence it does nothing.
    if (Eng.ProjStatus.CVarChangeActive == 0) cmdChangeCurrSimplexChange_Click();
}

void frmChangeCurrSimplex::UpdateCurrSim() {
    Guard("UpdateCurrSim", [&] {
        ChangeSimInfoRec& cs = Eng.ChangeSimInfo;
        // A single pick replaces only entry ChangeVertexIndex; Change All replaces every entry in
        // order, and each replaced row is redrawn.
        if (cs.ChangeAll == 0) {
            const int32_t p = cs.ChangeVertexIndex;
            cs.SelSimTrackNoList[p] = cs.SelTrialTrackNoList[0];
            UpdateMsgChangeCurrSimplexInfo(p, cs.SelSimTrackNoList[p]);
            return;
        }
        for (int32_t p = 0; p <= Sed.NoOfSimTrialsToSelect - 1; ++p) {
            cs.SelSimTrackNoList[p] = cs.SelTrialTrackNoList[p];
            UpdateMsgChangeCurrSimplexInfo(p, cs.SelSimTrackNoList[p]);
        }
    });
}

int32_t ChosenSimplexDegeneration(int32_t mode) {
    const int32_t n = Sed.NoOfSimTrialsToSelect;
    std::vector<int32_t> cvarSlots;
    for (int32_t s = 0; s < Eng.ProjStatus.NoOfCVarSlots; ++s)
        if (Eng.ProjStatus.CVarInUse[s] == 1 && Eng.CVarInfoList[s].MixFill == 0) cvarSlots.push_back(s);
    const int32_t m = n - 1;
    if (static_cast<int32_t>(cvarSlots.size()) < m) RaiseError(ErrSubscript);
    // The matrix has n rows (vertices) and n-1 columns (coordinates); for example, 4 trials over 3
    // qualifying slots give a 4×3 matrix, and the first m slots are used when there are more.
    VertexMatrix M(n, m);
    for (int32_t p = 0; p < n; ++p) {
        const TrialRec& t = ChangeSimRowTrial(p, Eng.ChangeSimInfo.SelSimTrackNoList[p]);
        for (int32_t j = 0; j < m; ++j) M(p, j) = t.CVarVal[cvarSlots[static_cast<size_t>(j)]];
    }
    return CheckSimDegeneration(M, mode);
}

void frmChangeCurrSimplex::CheckSelSimDeterminant() {
    Guard("CheckSelSimDeterminant", [&] {
        // Mode 1 here; the Remove sequence calls the same function with mode 0.
        const int32_t result = ChosenSimplexDegeneration(1);
        if (result == DegenClose) QuendrixMessage(5);
        if (result == Degenerated) QuendrixMessage(4);
    });
}

// ---------------------------------------------------------------------------
// OK, Cancel, Help

void frmChangeCurrSimplex::UnloadBoth() {
    // The Select Trial dialog is hidden first so it does not stay on screen after this dialog
    // closes.
    if (SelectTrial && SelectTrial->isVisible()) SelectTrial->hide();
    Unload();
}

void frmChangeCurrSimplex::cmdChangeCurrSimplexOK_Click() {
    Guard("cmdChangeCurrSimplexOK_Click", [&] {
        // Plain change: the restart runs also when nothing was changed.  In a
        // sequence the caller commits the choice kept in ChangeSimInfo.
        if (Eng.ProjStatus.CVarChangeActive == 0) NewTrialRestart();
        UnloadBoth();
    });
}

void frmChangeCurrSimplex::cmdChangeCurrSimplexCancel_Click() {
    Guard("cmdChangeCurrSimplexCancel_Click", [&] {
        // Cancelled is raised only inside a sequence, so the caller of the sequence can undo its
        // changes.
        if (Eng.ProjStatus.CVarChangeActive == -1) Eng.CVarChangeInfo.Cancelled = -1;
        Eng.ProjStatus.CVarChangeActive = 0;
        UnloadBoth();
    });
}

void frmChangeCurrSimplex::cmdChangeCurrSimplexHelp_Click() {
    Guard("cmdChangeCurrSimplexHelp_Click", [&] { ShowHelpContext(kHelpContext); });
}

void frmChangeCurrSimplex::resizeEvent(QResizeEvent* e) {
    QxModalDialog::resizeEvent(e);
    Guard("ChangeCurrSimplexForm_Resize", [&] {
        const double W = PixelsToTwipsX(e->size().width()), H = PixelsToTwipsY(e->size().height());
        // The grid starts under the label, which ends at 495 twips.
        const double labelBottom = 120 + 375;
        TwipsRect grid{0, labelBottom, W > 0 ? W : 0, 0};
        const double gridHeight = H - kButtonHeight - 180 - grid.Top;
        // A non-positive computed height or width keeps the grid's present size rather than
        // collapsing it.
        grid.Height = gridHeight > 0 ? gridHeight : PixelsToTwipsY(msgChangeCurrSimplex->height());
        if (W <= 0) grid.Width = PixelsToTwipsX(msgChangeCurrSimplex->width());
        SetGeometryTwips(msgChangeCurrSimplex, grid);
        // Buttons are right-aligned, working leftward from Help. For W 8895 with both Change
        // buttons at their design width: Help at 7710, Cancel 6300, OK 5100, Change All 3690,
        // Change 2490.
        const double top = H - kButtonHeight - 90;
        const double help = W - kButtonWidth - 90;
        const double cancel = help - kButtonWidth - 315;
        const double ok = cancel - kButtonWidth - 105;
        // The two Change buttons grow to their captions where the font needs it.
        const double allWidth = std::max(kButtonWidth, PixelsToTwipsX(cmdChangeCurrSimplexChangeAll->sizeHint().width()));
        const double changeWidth = std::max(kButtonWidth, PixelsToTwipsX(cmdChangeCurrSimplexChange->sizeHint().width()));
        const double all = ok - allWidth - 315;
        const double change = all - changeWidth - 105;
        SetGeometryTwips(cmdChangeCurrSimplexHelp, {help, top, kButtonWidth, kButtonHeight});
        SetGeometryTwips(cmdChangeCurrSimplexCancel, {cancel, top, kButtonWidth, kButtonHeight});
        SetGeometryTwips(cmdChangeCurrSimplexOK, {ok, top, kButtonWidth, kButtonHeight});
        SetGeometryTwips(cmdChangeCurrSimplexChangeAll, {all, top, allWidth, kButtonHeight});
        SetGeometryTwips(cmdChangeCurrSimplexChange, {change, top, changeWidth, kButtonHeight});
    });
}

// ---------------------------------------------------------------------------
// The restart and the command

void NewTrialRestart() {
    // Puts the chosen trials into the current simplex list, restarts from them and refreshes the
    // trials-in-use information; it is called from OK in a plain change and from the Remove
    // commit.
    Guard("NewTrialRestart", [] {
        PutChangedSimplexToCurrSimList(Sed.NoOfSimTrialsToSelect);
        RestartCurrentSimplex();
        UpdateTrialsInUseInfo();
    });
}

void ShowChangeCurrSimplexDialog(QWidget* mainWindow) {
    Guard("ShowChangeCurrSimplexDialog", [&] {
        // The dialog lives on the stack and is destroyed when exec returns.
        frmChangeCurrSimplex dlg(mainWindow);
        dlg.exec();
    });
}

}  // namespace quendrix
