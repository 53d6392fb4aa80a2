/*
 * Lists the database trials in a grid, one row per trial under two header rows, and lets the user
 * pick trials for the simplex being changed. Load sets the column layout from the control-variable
 * count, fills the cells, then marks the current vertices with " *". Each pick is written into
 * Eng.ChangeSimInfo.SelTrialTrackNoList and shown as the pick sign in the row label. plainLabels_
 * and markedRows_ let marks be added and stripped without parsing labels back. OK passes the picks
 * to the owning frmChangeCurrSimplex through UpdateCurrSim.
 */
#include "frmSelectTrial.h"

#include <QPushButton>
#include <QResizeEvent>

#include "EngineState.h"
#include "HelpService.h"
#include "QxError.h"
#include "QxFlexGrid.h"
#include "QxText.h"
#include "SimplexEditEntry.h"
#include "Twips.h"
#include "frmChangeCurrSimplex.h"
#include "modDbase.h"
#include "modFlexGridMisc.h"
#include "modSimplexEditGrid.h"
#include "modTests.h"

namespace quendrix {

namespace {
// Sizes are in twips: the constructor sizes the dialog from the inner size, and resizeEvent lays
// the buttons out from the button size.
constexpr double kInnerWidth = 8895, kInnerHeight = 6345;
constexpr double kButtonWidth = 1095, kButtonHeight = 375;
constexpr int32_t kHelpContext = 160;
// Rows 0 and 1 hold the names and units written by LoadTrialGridHeaders, so trial t sits in row t
// + 2.
constexpr int32_t kFirstDataRow = 2;

QString Num(double x) { return QString::fromStdString(NumToText(x)); }
QString NoValue() { return QString::fromLatin1(NoValueText); }
// The " *" vertex mark never contains the pick sign, so only picked rows pass this test.
bool HasPickSign(const QString& label) { return label.contains(QChar(SelMarkerSign)); }
}  // namespace

frmSelectTrial::frmSelectTrial(frmChangeCurrSimplex* owner) : QxModalDialog(owner), owner_(owner) {
    setWindowTitle(QStringLiteral("Select Trial"));
    setSizeGripEnabled(true);
    BuildControls();
    ResizeTwips(this, kInnerWidth, kInnerHeight);
    SelectTrialForm_Load();
}

void frmSelectTrial::BuildControls() {
    msgSelectTrial = new QxFlexGrid(this);
    msgSelectTrial->setObjectName(QStringLiteral("msgSelectTrial"));
    cmdSelectTrialSelect = new QPushButton(QStringLiteral("&Select"), this);
    cmdSelectTrialDeselect = new QPushButton(QStringLiteral("&Deselect"), this);
    cmdSelectTrialOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdSelectTrialCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdSelectTrialHelp = new QPushButton(QStringLiteral("&Help"), this);
    // Tab order runs from the grid through the buttons in the order they were created.
    QWidget* prev = msgSelectTrial;
    for (QPushButton* b :
         {cmdSelectTrialSelect, cmdSelectTrialDeselect, cmdSelectTrialOK, cmdSelectTrialCancel, cmdSelectTrialHelp}) {
        b->resize(TwipsToPixelsX(kButtonWidth), TwipsToPixelsY(kButtonHeight));
        setTabOrder(prev, b);
        prev = b;
    }
    connect(cmdSelectTrialSelect, &QPushButton::clicked, this, [this] { cmdSelectTrialSelect_Click(); });
    connect(cmdSelectTrialDeselect, &QPushButton::clicked, this, [this] { cmdSelectTrialDeselect_Click(); });
    connect(cmdSelectTrialOK, &QPushButton::clicked, this, [this] { cmdSelectTrialOK_Click(); });
    connect(cmdSelectTrialCancel, &QPushButton::clicked, this, [this] { cmdSelectTrialCancel_Click(); });
    connect(cmdSelectTrialHelp, &QPushButton::clicked, this, [this] { cmdSelectTrialHelp_Click(); });
    connect(msgSelectTrial, &QxFlexGrid::DblClick, this, [this] { msgSelectTrial_DblClick(); });
    connect(msgSelectTrial, &QxFlexGrid::EnterCell, this, [this] { msgSelectTrial_EnterCell(); });
    // Each key typed into the grid is replaced by what KeyPressCCP returns before the grid handles
    // it.
    connect(msgSelectTrial, &QxFlexGrid::KeyPress, this, [](int16_t& k) { k = KeyPressCCP(k); });
    // The dialog's cancel action runs the same handler as the Cancel button, so it also ends with
    // Rejected.
    SetCancelButton(cmdSelectTrialCancel, [this] { cmdSelectTrialCancel_Click(); });
}

// ---------------------------------------------------------------------------
// Load

void frmSelectTrial::SelectTrialForm_Load() {
    Guard("SelectTrialForm_Load", [&] {
        HelpContextID = kHelpContext;
        QxFlexGrid& g = *msgSelectTrial;
        // The column indices must exist before SetCols reads mlngColCurrMemb.
        SetSelectTrialColIndex();
        // In the Remove sequence a newest trial without responses is not listed.
        const bool dropNewest = Eng.ProjStatus.CVarChangeActive == -1 && Eng.CVarChangeInfo.RemoveMode != 0 &&
                                Eng.CurrTrialInfo.Evaluated != 1;
        g.SetRedraw(false);
        // Columns first: each new row is then made once at its full width.
        g.SetCols(mlngColCurrMemb + 1);
        // With two fixed rows this lists trials 0 to LastTrackNo, or one fewer when the newest is
        // dropped: LastTrackNo 4 gives 7 rows (trials 0 to 4), or 6 rows (trials 0 to 3).
        g.SetRows(Eng.CurrTrialInfo.LastTrackNo + (dropNewest ? 2 : 3));
        g.SetFixedRows(2);
        g.SetFixedCols(1);
        g.SetBackColor(QColor(255, 255, 192));
        LoadMsgSelectTrialHeaders();
        LoadMsgSelectTrialInfo();
        // The current cell is set only when at least one data row exists.
        if (g.Rows() > kFirstDataRow) g.SetCurrentCell(kFirstDataRow, 1);
        AutoAdjustFlexGrid(g, -1);
        g.SetRedraw(true);
        // The picks of an earlier showing are no longer there.
        cmdSelectTrialSelect->setEnabled(true);
        cmdSelectTrialDeselect->setEnabled(false);
    });
}

// Column 0 holds the label, then the control variables, responses and both memberships; for
// example 3 control columns and 2 responses give responses at 4 and 5, Used Membership at 6,
// Current Membership at 7, and 8 columns.
void frmSelectTrial::SetSelectTrialColIndex() {
    mlngColFirstCVar = 1;
    mlngColFirstRVar = mlngColFirstCVar + Sed.ChangeSimNoOfCVarCols;
    mlngColUsedMemb = mlngColFirstRVar + Eng.NoOfRVar;
    mlngColCurrMemb = mlngColUsedMemb + 1;
}

void frmSelectTrial::LoadMsgSelectTrialHeaders() {
    Guard("LoadMsgSelectTrialHeaders", [&] {
        LoadTrialGridHeaders(*msgSelectTrial, mlngColFirstCVar, mlngColFirstRVar, mlngColUsedMemb, mlngColCurrMemb);
    });
}

void frmSelectTrial::LoadMsgSelectTrialInfo() {
    Guard("LoadMsgSelectTrialInfo", [&] {
        QxFlexGrid& g = *msgSelectTrial;
        std::vector<int32_t> cvarSlots;
        // In-use slots are taken in slot order and cut to ChangeSimNoOfCVarCols, as
        // LoadTrialGridHeaders does, so each value lands under its own variable's header.
        for (int32_t s = 0; s < Eng.ProjStatus.NoOfCVarSlots; ++s)
            if (Eng.ProjStatus.CVarInUse[s] == 1) cvarSlots.push_back(s);
        if (static_cast<int32_t>(cvarSlots.size()) > Sed.ChangeSimNoOfCVarCols)
            cvarSlots.resize(static_cast<size_t>(Sed.ChangeSimNoOfCVarCols));
        // Index of the last listed trial: 7 rows give 4, so trials 0 to 4 are filled.
        const int32_t last = g.Rows() - 1 - kFirstDataRow;
        // Every label is rewritten plain below, so no row carries a mark until UpdateInSimMarkers
        // runs.
        plainLabels_.assign(static_cast<size_t>(last + 1), QString());
        markedRows_.clear();
        for (int32_t t = 0; t <= last; ++t) {
            const TrialRec& trial = Eng.MainDbaseList[t];
            const int32_t row = t + kFirstDataRow;
            plainLabels_[static_cast<size_t>(t)] = PlainTrialLabel(trial);
            g.SetCellAlignmentAt(row, 0, QxAlignLeftCenter);
            g.SetTextMatrix(row, 0, plainLabels_[static_cast<size_t>(t)]);
            int32_t col = mlngColFirstCVar;
            for (int32_t s : cvarSlots)
                g.SetTextMatrix(row, col++, trial.CVarStatus[s] == 1 ? Num(trial.CVarVal[s]) : NoValue());
            // An unevaluated trial gets only its control values; its response and membership cells
            // are not written.
            if (trial.Evaluated != 1) continue;
            for (int32_t j = 0; j < Eng.NoOfRVar; ++j)
                g.SetTextMatrix(row, mlngColFirstRVar + j, trial.CurrMemb == -1.0 ? NoValue() : Num(trial.RVarVal[j]));
            QString used, curr;
            // CurrMemb -1 or less shows no value in both membership columns, 0.5 shows both stored
            // numbers, and any value from above -1 up to 0 shows "0" in both.
            if (trial.CurrMemb <= -1) {
                used = curr = NoValue();
            } else if (trial.CurrMemb > 0) {
                used = Num(trial.UsedMemb);
                curr = Num(trial.CurrMemb);
            } else {
                used = curr = QStringLiteral("0");
            }
            g.SetTextMatrix(row, mlngColUsedMemb, used);
            g.SetTextMatrix(row, mlngColCurrMemb, curr);
        }
        UpdateInSimMarkers();
    });
}

// ---------------------------------------------------------------------------
// Marks: only the rows that carry one are touched

void frmSelectTrial::SetLabel(int32_t row, const QString& text) {
    // Keeps markedRows_ in step: a row is listed exactly while its label differs from its plain
    // label, so the row must be a listed data row.
    msgSelectTrial->SetTextMatrix(row, 0, text);
    if (text == plainLabels_[static_cast<size_t>(row - kFirstDataRow)])
        markedRows_.erase(row);
    else
        markedRows_.insert(row);
}

void frmSelectTrial::UpdateInSimMarkers() {
    Guard("UpdateInSimMarkers", [&] {
        // Iterates a copy because SetLabel erases from markedRows_ during the loop; restoring
        // plain labels also strips any pick sign.
        const std::set<int32_t> marked = markedRows_;
        for (int32_t row : marked) SetLabel(row, plainLabels_[static_cast<size_t>(row - kFirstDataRow)]);
        const DynList<int32_t>& sel = Eng.ChangeSimInfo.SelSimTrackNoList;
        // Only the first NoOfSimTrialsToSelect entries of the vertex list are read.
        for (int32_t p = 0; p <= Sed.NoOfSimTrialsToSelect - 1; ++p) {
            const int32_t t = sel[p];
            // A hidden vertex and an unlisted newest trial have no row here.
            if (t < 0 || t >= static_cast<int32_t>(plainLabels_.size())) continue;
            SetLabel(t + kFirstDataRow, plainLabels_[static_cast<size_t>(t)] + QStringLiteral(" *"));
        }
    });
}

void frmSelectTrial::InsertSelMarker(int32_t row) {
    Guard("InsertSelMarker", [&] {
        // A " *" row gets four spaces, a plain row six, so the signs line up: "5 *    " and "5
        // " both put the sign eighth.
        const QString label = msgSelectTrial->TextMatrix(row, 0).trimmed();
        const QString sign = QString(QChar(SelMarkerSign));
        SetLabel(row, label.contains(QLatin1Char('*')) ? label + QStringLiteral("    ") + sign
                                                        : label + QStringLiteral("  ") + QStringLiteral("    ") + sign);
    });
}

void frmSelectTrial::RemoveSelMarker(int32_t row) {
    Guard("RemoveSelMarker", [&] {
        // A vertex row keeps its " *" once the pick sign is removed.
        const bool inSimplex = msgSelectTrial->TextMatrix(row, 0).contains(QLatin1Char('*'));
        const QString plain = plainLabels_[static_cast<size_t>(row - kFirstDataRow)];
        SetLabel(row, inSimplex ? plain + QStringLiteral(" *") : plain);
    });
}

void frmSelectTrial::RemoveAllSelMarkers() {
    Guard("RemoveAllSelMarkers", [&] {
        // Iterates a copy because SetLabel edits markedRows_; a row with only " *" is rewritten
        // unchanged and stays marked.
        const std::set<int32_t> marked = markedRows_;
        for (int32_t row : marked) RemoveSelMarker(row);
    });
}

void frmSelectTrial::AddSelTrackNo(int32_t t) {
    ChangeSimInfoRec& cs = Eng.ChangeSimInfo;
    // Fills the first free (-1) entry; with no free entry nothing is stored and NoOfSelTrials is
    // not raised.
    for (int32_t i = 0; i <= cs.SelTrialTrackNoList.UBound(); ++i)
        if (cs.SelTrialTrackNoList[i] == -1) {
            cs.SelTrialTrackNoList[i] = t;
            ++cs.NoOfSelTrials;
            return;
        }
}

void frmSelectTrial::RemoveSelTrackNo(int32_t t) {
    ChangeSimInfoRec& cs = Eng.ChangeSimInfo;
    for (int32_t i = 0; i <= cs.SelTrialTrackNoList.UBound(); ++i)
        if (cs.SelTrialTrackNoList[i] == t) {
            cs.SelTrialTrackNoList[i] = -1;
            --cs.NoOfSelTrials;
            return;
        }
}

// ---------------------------------------------------------------------------
// Select, Deselect, OK, Cancel, Help

bool frmSelectTrial::PickAllowed() const {
    const ChangeSimInfoRec& cs = Eng.ChangeSimInfo;
    // After Change (ChangeAll 0) one pick is allowed; after Change All (1) picks up to
    // NoOfSimTrialsToSelect; any other ChangeAll allows none.
    return (cs.ChangeAll == 0 && cs.NoOfSelTrials <= 0) ||
           (cs.ChangeAll == 1 && cs.NoOfSelTrials < Sed.NoOfSimTrialsToSelect);
}

void frmSelectTrial::cmdSelectTrialSelect_Click() {
    Guard("cmdSelectTrialSelect_Click", [&] {
        QxFlexGrid& g = *msgSelectTrial;
        // Acts only on a single selected data row, not on a range or a header row.
        if (g.Row() != g.RowSel() || g.Row() < kFirstDataRow) return;
        if (!PickAllowed()) return;
        const int32_t t = g.Row() - kFirstDataRow;
        if (!TrialComplete(t)) return;
        // A plain change restarts from measured trials only.
        if (Eng.ProjStatus.CVarChangeActive == 0 && Eng.MainDbaseList[t].Evaluated != 1) return;
        // A row already picked is not added to the list a second time.
        if (HasPickSign(g.TextMatrix(g.Row(), 0))) return;
        AddSelTrackNo(t);
        InsertSelMarker(g.Row());
        cmdSelectTrialSelect->setEnabled(false);
        cmdSelectTrialDeselect->setEnabled(true);
    });
}

void frmSelectTrial::cmdSelectTrialDeselect_Click() {
    Guard("cmdSelectTrialDeselect_Click", [&] {
        QxFlexGrid& g = *msgSelectTrial;
        if (g.Row() != g.RowSel() || g.Row() < kFirstDataRow) return;
        // Nothing to deselect when the count is zero, even if a label still shows a sign.
        if (Eng.ChangeSimInfo.NoOfSelTrials <= 0) return;
        if (!HasPickSign(g.TextMatrix(g.Row(), 0))) return;
        RemoveSelTrackNo(g.Row() - kFirstDataRow);
        RemoveSelMarker(g.Row());
        cmdSelectTrialDeselect->setEnabled(false);
        cmdSelectTrialSelect->setEnabled(true);
    });
}

void frmSelectTrial::msgSelectTrial_DblClick() {
    Guard("msgSelectTrial_DblClick", [&] {
        QxFlexGrid& g = *msgSelectTrial;
        if (g.Row() != g.RowSel() || g.Row() < kFirstDataRow) return;
        // Double-click toggles: a picked row is deselected, any other row is picked under the same
        // checks as Select.
        if (HasPickSign(g.TextMatrix(g.Row(), 0)))
            cmdSelectTrialDeselect_Click();
        else
            cmdSelectTrialSelect_Click();
    });
}

void frmSelectTrial::msgSelectTrial_EnterCell() {
    Guard("msgSelectTrial_EnterCell", [&] {
        QxFlexGrid& g = *msgSelectTrial;
        if (g.Row() < kFirstDataRow) return;
        const bool picked = HasPickSign(g.TextMatrix(g.Row(), 0));
        cmdSelectTrialDeselect->setEnabled(picked);
        // Select is enabled only on an unpicked row while PickAllowed still permits one more.
        cmdSelectTrialSelect->setEnabled(!picked && PickAllowed());
    });
}

void frmSelectTrial::cmdSelectTrialOK_Click() {
    Guard("cmdSelectTrialOK_Click", [&] {
        const ChangeSimInfoRec& cs = Eng.ChangeSimInfo;
        // Change All needs exactly the full count, e.g. 3 picks when NoOfSimTrialsToSelect is 3;
        // Change needs at least one.
        const bool complete = (cs.ChangeAll == 1 && cs.NoOfSelTrials == Sed.NoOfSimTrialsToSelect) ||
                              (cs.ChangeAll == 0 && cs.NoOfSelTrials > 0);
        if (!complete) return;
        // UpdateCurrSim runs while the dialog is still open; the determinant check runs only after
        // it closes, and only for a plain change.
        owner_->UpdateCurrSim();
        done(QDialog::Accepted);
        if (Eng.ProjStatus.CVarChangeActive == 0) owner_->CheckSelSimDeterminant();
    });
}

void frmSelectTrial::cmdSelectTrialCancel_Click() {
    Guard("cmdSelectTrialCancel_Click", [&] { done(QDialog::Rejected); });
}

void frmSelectTrial::cmdSelectTrialHelp_Click() {
    Guard("cmdSelectTrialHelp_Click", [&] { ShowHelpContext(kHelpContext); });
}

void frmSelectTrial::resizeEvent(QResizeEvent* e) {
    QxModalDialog::resizeEvent(e);
    Guard("SelectTrialForm_Resize", [&] {
        // The layout is computed in twips from the new client size.
        const double W = PixelsToTwipsX(e->size().width()), H = PixelsToTwipsY(e->size().height());
        // The grid keeps 180 twips below for the button strip; a non-positive width or height
        // keeps the grid's current size.
        const double gridHeight = H - kButtonHeight - 180;
        SetGeometryTwips(msgSelectTrial, {0, 0, W > 0 ? W : PixelsToTwipsX(msgSelectTrial->width()),
                                          gridHeight > 0 ? gridHeight : PixelsToTwipsY(msgSelectTrial->height())});
        const double top = H - kButtonHeight - 90;
        // Buttons are placed right to left, 105 twips apart within a pair and 315 between groups;
        // at width 8895 Help starts at 7710, Cancel 6300, OK 5100, Deselect 3690, Select 2490.
        const double help = W - kButtonWidth - 90;
        const double cancel = help - kButtonWidth - 315;
        const double ok = cancel - kButtonWidth - 105;
        const double deselect = ok - kButtonWidth - 315;
        const double select = deselect - kButtonWidth - 105;
        SetGeometryTwips(cmdSelectTrialHelp, {help, top, kButtonWidth, kButtonHeight});
        SetGeometryTwips(cmdSelectTrialCancel, {cancel, top, kButtonWidth, kButtonHeight});
        SetGeometryTwips(cmdSelectTrialOK, {ok, top, kButtonWidth, kButtonHeight});
        SetGeometryTwips(cmdSelectTrialDeselect, {deselect, top, kButtonWidth, kButtonHeight});
        SetGeometryTwips(cmdSelectTrialSelect, {select, top, kButtonWidth, kButtonHeight});
    });
}

}  // namespace quendrix
