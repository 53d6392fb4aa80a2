/*
 * Shows the engine's trial list in a flex grid: two fixed header rows hold names and units, and
 * trial t sits in row t+2, with columns for the trial number, control variables, responses, both
 * memberships, times returned and type. A full load (DoDbaseWinInfo) sizes and clears the grid,
 * then UpdateDbaseWinInfo sets the column indices in the global Dbw, writes headers and rows and
 * fits the widths. Later project change notices reach ProjectChanged, which rewrites just the
 * cells a change touches. When several windows reload for one notice, DbaseLoadShare lets the
 * later windows copy the texts and fitted widths of the first one.
 */
#include "mdiDbase.h"

#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <vector>

#include "DbaseWinEntry.h"
#include "EngineState.h"
#include "QxError.h"
#include "QxFlexGrid.h"
#include "QxKeyCodes.h"
#include "QxText.h"
#include "ShellState.h"
#include "Twips.h"
#include "modCounters.h"
#include "modFlexGridMisc.h"
#include "modMdiWinMisc.h"
#include "modMenuControl.h"

namespace quendrix {

// Column indices are written by SetDbaseWinColIndex from Eng alone, so every window computes the
// same values and may overwrite them freely.
DbaseWinStateRec Dbw;

namespace {
// The name row and the unit row; every trial row is offset by this count.
constexpr int32_t kFixedRows = 2;
const QColor kLightYellow(255, 255, 192);
const QColor kGrey(192, 192, 192);
const QColor kDarkGrey(128, 128, 128);
// A response cell that the plausibility test flagged.
const QColor kFlaggedCyan(128, 255, 255);

// fromStdString reads the bytes as UTF-8, so names and units keep non-ASCII letters.
QString Q(const std::string& s) { return QString::fromStdString(s); }
// Texts of numbers are plain ASCII.
QString QNum(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }

// The comment mark: a small yellow note with a folded corner.
QPixmap CommentPicture() {
    // The background is transparent so the cell's own colour shows around the note.
    QPixmap p(10, 10);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(QColor(96, 64, 0));
    g.setBrush(QColor(255, 224, 64));
    g.drawPolygon(QPolygon({QPoint(0, 0), QPoint(6, 0), QPoint(9, 3), QPoint(9, 9), QPoint(0, 9)}));
    g.drawLine(6, 0, 6, 3);
    g.drawLine(6, 3, 9, 3);
    g.drawLine(2, 5, 6, 5);
    g.drawLine(2, 7, 7, 7);
    return p;
}

// Requires LastTrackNo to be a valid index into MainDbaseList.
const TrialRec& NewestTrial() { return Eng.MainDbaseList[Eng.CurrTrialInfo.LastTrackNo]; }
// Example: trackNo 0 maps to row 2, the first row under the headers.
int32_t RowOf(int32_t trackNo) { return trackNo + kFixedRows; }
}  // namespace

// A positive membership shows its number; a value in (-1, 0] shows "0"; -1 or lower shows "--".
// Example: -0.5 gives "0" and -1 gives "--".
std::string MembershipText(double m) {
    if (m > 0.0) return NumToText(m);
    if (m > -1.0) return "0";
    return "--";
}

mdiDbase::mdiDbase(QWidget* parent) : QMdiSubWindow(parent) {
    setObjectName(QStringLiteral("mdiDbase"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Database"));
    // The size is given in twips and converted per axis, so it follows the screen's resolution.
    resize(TwipsToPixelsX(9450), TwipsToPixelsY(6060));

    msgDbase = new QxFlexGrid(this);
    msgDbase->setObjectName(QStringLiteral("msgDbase"));
    msgDbase->SetFixedRows(kFixedRows);
    msgDbase->SetFixedCols(1);
    msgDbase->SetBackColor(kLightYellow);
    msgDbase->SetForeColor(Qt::black);
    msgDbase->SetBackColorFixed(palette().color(QPalette::Button));
    msgDbase->SetForeColorFixed(palette().color(QPalette::ButtonText));
    QPalette pal = msgDbase->palette();
    pal.setColor(QPalette::Base, kGrey);  // the area beyond the last cell
    msgDbase->setPalette(pal);
    setWidget(msgDbase);  // fills the window's inner area, also after each resize
    ilsDbaseImage1 = CommentPicture();

    // The grid takes the focus, so its key events are routed to the window's handler first.
    connect(msgDbase, &QxFlexGrid::KeyDown, this, [this](int16_t& KeyCode, int16_t Shift) {
        // Key preview: the window's keys first.
        const int16_t key = KeyCode;
        DbaseForm_KeyDown(key, Shift);
        // Ctrl with key code 87, F4, F6 or Tab is swallowed by zeroing KeyCode, so the grid does
        // not also act on it after the window has.
        if (Shift == QxCtrlMask && (key == 87 || key == QxKeyF4 || key == QxKeyF6 || key == QxKeyTab)) KeyCode = 0;
    });
    connect(msgDbase, &QxFlexGrid::MouseUp, this,
            [this](int16_t Button, int16_t, double, double) { msgDbase_MouseUp(Button); });
    connect(msgDbase, &QxFlexGrid::DblClick, this, [this] { msgDbase_DblClick(); });
    // From here on every project change notice reaches ProjectChanged, until the window is
    // unloaded.
    connect(&Shl.Notifier, &QxProjectNotifier::changed, this, &mdiDbase::ProjectChanged);
}

// --- events ---------------------------------------------------------------

void mdiDbase::DbaseForm_Load() {
    Guard("DbaseForm_Load", [&] {
        MdiWinInfoRec& m = Eng.MdiWinInfo;
        // A load with DbaseWinFileLoad of -1 skips the window count, the numbered caption and the
        // created status, but still fills the grid.
        if (Dbw.DbaseWinFileLoad != -1) {
            // The index is kept so that unload can remove this window's entry.
            mlngDbaseWinIndex = m.NextDbaseWinIndex;
            m.NoOfDbaseWin = m.NoOfDbaseWin + 1;
            m.DbaseWinCaptionNo = m.DbaseWinCaptionNo + 1;
            setWindowTitle(Q(NumberedCaption(Counter::DbaseWinCaption, m.ProjCaption, m.DbaseWinCaptionNo)));
        }
        DoDbaseWinInfo();
        if (Dbw.DbaseWinFileLoad != -1) SetMCStatus(MCMdiWinCreated, 0);
    });
}

void mdiDbase::Form_Activate() {
    // Remembered so that unload clears the menu status only for the active window.
    active_ = true;
    Guard("DbaseForm_Activate", [] { SetMCStatus(MCDbaseWinActivate, 1); });
}

void mdiDbase::Form_Deactivate() {
    active_ = false;
    Guard("DbaseForm_Deactivate", [] { SetMCStatus(MCDbaseWinActivate, 0); });
}

void mdiDbase::DbaseForm_KeyDown(int16_t KeyCode, int16_t Shift) {
    Guard("DbaseForm_KeyDown", [&] { FormKeyDown(*this, KeyCode, Shift); });
}

void mdiDbase::DbaseForm_Unload() {
    Guard("DbaseForm_Unload", [&] {
        RemoveDbaseWin(mlngDbaseWinIndex);
        // Only the active window's menu items go with it: a database window
        // closed behind another one leaves Insert Comment to the active window.
        if (active_) SetMCStatus(MCDbaseWinActivate, 0);
    });
}

void mdiDbase::msgDbase_MouseUp(int16_t Button) {
    Guard("msgDbase_MouseUp", [&] {
        // Button 2 opens the database popup menu at the mouse position.
        if (Button == 2) PopupMainMenu(QStringLiteral("mnuPopDbase"), QCursor::pos());
    });
}

void mdiDbase::msgDbase_DblClick() {
    // A double click on a cell starts inserting a comment.
    Guard("msgDbase_DblClick", [] { InsertComment(); });
}

void mdiDbase::closeEvent(QCloseEvent* e) {
    QMdiSubWindow::closeEvent(e);
    // unloaded_ makes the unload run once, and only for a close that was accepted; ProjectChanged
    // also checks it before it writes to the grid.
    if (!e->isAccepted() || unloaded_) return;
    unloaded_ = true;
    DbaseForm_Unload();
}

void mdiDbase::keyPressEvent(QKeyEvent* e) {
    const int16_t key = KeyCodeOf(*e);
    const int16_t shift = ShiftOf(e->modifiers());
    DbaseForm_KeyDown(key, shift);
    // The same Ctrl combinations as in the grid handler stop here, so the MDI area does not switch
    // or close windows on them.
    if (shift == QxCtrlMask && (key == 87 || key == QxKeyF4 || key == QxKeyF6 || key == QxKeyTab)) return;
    QMdiSubWindow::keyPressEvent(e);
}

void mdiDbase::mouseReleaseEvent(QMouseEvent* e) {
    // The base class handles the release first; the popup follows, for clicks outside the grid.
    QMdiSubWindow::mouseReleaseEvent(e);
    Guard("DbaseForm_MouseUp", [&] {
        if (e->button() == Qt::RightButton) PopupMainMenu(QStringLiteral("mnuPopDbase"), QCursor::pos());
    });
}

// --- the full load ----------------------------------------------------------

namespace {
// Count of live DbaseLoadShare objects; nested shares add to it.
int shareDepth = 0;
// QPointer turns null when that window is deleted, which ends any sharing from it.
QPointer<mdiDbase> shareSource;  // the first window loaded while a DbaseLoadShare lives
// True only while DoDbaseWinInfo runs UpdateDbaseWinInfo, so widths are shared only between fully
// cleared loads.
bool clearedLoad = false;         // inside a full load that emptied every data cell first
// The widths that window's columns had before and after their fitting.
struct SharedWidths {
    const QxFlexGrid* grid = nullptr;
    QFont font;
    std::vector<double> before, after;
} sharedWidths;

// Fitting the same texts in the same font from the same widths gives the same widths.
bool TakeSharedWidths(QxFlexGrid& g, const std::vector<double>& before) {
    // Copies the widths only if a share is live, the source window still exists, the recorded
    // widths are the source's, g is another grid, and rows, widths before fitting and font all
    // match. Example: the source went from -1 to 80 in column 2; a second grid whose column 2 is
    // also -1 gets 80 and is marked fitted without measuring.
    const SharedWidths& w = sharedWidths;
    if (!clearedLoad || shareDepth == 0 || !shareSource || w.grid != shareSource->msgDbase || w.grid == &g) return false;
    if (w.grid->Rows() != g.Rows() || w.before != before || w.font != g.font()) return false;
    for (int32_t c = 0; c < g.Cols(); ++c) {
        if (w.after[static_cast<size_t>(c)] != g.ColWidth(c)) g.SetColWidth(c, w.after[static_cast<size_t>(c)]);
        g.MarkColumnFitted(c);
    }
    return true;
}

// Only the source window records its widths; any other grid returns at once.
void ShareWidths(const QxFlexGrid& g, const std::vector<double>& before) {
    if (!clearedLoad || shareDepth == 0 || !shareSource || shareSource->msgDbase != &g) return;
    sharedWidths.grid = &g;
    sharedWidths.font = g.font();
    sharedWidths.before = before;
    sharedWidths.after.clear();
    for (int32_t c = 0; c < g.Cols(); ++c) sharedWidths.after.push_back(g.ColWidth(c));
}
}  // namespace

namespace {
// A nonzero value keeps the share alive after its last DbaseLoadShare ends, so each window's
// handler of the same notice can still reuse the first window's work.
uint64_t shareNotice = 0;  // the change notice the share serves; 0 for a share of its own

// Clears the source and the recorded widths, so the next load measures afresh.
void EndShare() {
    shareSource = nullptr;
    sharedWidths = SharedWidths();
}
}  // namespace

DbaseLoadShare::DbaseLoadShare() {
    // Only the outermost share resets the state; nested ones join it.
    if (shareDepth == 0) {
        EndShare();
        shareNotice = 0;
    }
    ++shareDepth;
}
DbaseLoadShare::DbaseLoadShare(uint64_t notice) {
    // The first window's load of a new notice starts the share afresh; the
    // other windows' handlers of the same notice take part in it.
    if (shareDepth == 0 && notice != shareNotice) {
        EndShare();
        shareNotice = notice;
    }
    ++shareDepth;
}
DbaseLoadShare::~DbaseLoadShare() {
    // Shares with a notice outlive their scope and end when a new notice arrives.
    if (--shareDepth == 0 && shareNotice == 0) EndShare();
}

void mdiDbase::DoDbaseWinInfo() {
    Guard("DoDbaseWinInfo", [&] {
        QxFlexGrid& g = *msgDbase;
        // Drawing is off during the load, and the caller's redraw state is put back at the end.
        const bool redraw = g.Redraw();
        g.SetRedraw(false);
        // One trial-number column, the slots, the responses and four trailing columns. Example: 3
        // slots and 2 responses give 10 columns, with Type at column 9.
        const int32_t cols = Eng.NoOfRVar + Eng.ProjStatus.NoOfCVarSlots + 5;
        const bool colsChanged = cols != g.Cols();
        g.SetCols(cols);
        // Two header rows plus trials 0 to LastTrackNo.
        g.SetRows(Eng.CurrTrialInfo.LastTrackNo + 3);
        // A new control variable moves the columns after it one place on;
        // widths kept by place would no longer fit them, so every column
        // starts again from the default width, as in a window opened afresh.
        if (colsChanged)
            for (int32_t c = 0; c < g.Cols(); ++c) g.SetColWidth(c, -1);
        // The load leaves the cells of unevaluated trials alone: after the
        // columns changed they would show another column's texts and colours.
        if (g.Rows() > g.FixedRows() && g.Cols() > g.FixedCols())
            g.ClearTextsAndColors(g.FixedRows(), g.Rows() - 1, g.FixedCols(), g.Cols() - 1);
        clearedLoad = true;
        UpdateDbaseWinInfo();
        clearedLoad = false;
        // The dimming runs after the load so that it covers the cells just written.
        SetDbaseWinCellForeColor();
        g.SetRedraw(redraw);
    });
}

void mdiDbase::UpdateDbaseWinInfo() {
    Guard("UpdateDbaseWinInfo", [&] {
        QxFlexGrid& g = *msgDbase;
        const bool redraw = g.Redraw();
        g.SetRedraw(false);
        SetDbaseWinColIndex();
        LoadDbaseWinAllHeaders();
        std::vector<double> before;
        // The widths before loading are part of the key TakeSharedWidths compares against.
        for (int32_t c = 0; c < g.Cols(); ++c) before.push_back(g.ColWidth(c));
        LoadDbaseWinDbaseInfo();
        if (!TakeSharedWidths(g, before)) {
            // -1 fits every column; the result is recorded only if this window is the share
            // source.
            AutoAdjustFlexGrid(g, -1);
            ShareWidths(g, before);
        }
        g.SetRedraw(redraw);
    });
}

void mdiDbase::SetDbaseWinColIndex() {
    Guard("SetDbaseWinColIndex", [] {
        const int32_t noOfSlots = Eng.ProjStatus.NoOfCVarSlots;
        // The in-simplex column and the trial-number column are both 0, so the simplex mark goes
        // onto the trial number.
        Dbw.DbaseColInSimplex = 0;
        Dbw.DbaseColTrialNo = 0;
        Dbw.DbaseColFirstCVar = 1;
        Dbw.DbaseColFirstRVar = noOfSlots + 1;
        // Example: 3 slots and 2 responses put Used Membership at 6, Current at 7, T Ret at 8 and
        // Type at 9.
        Dbw.DbaseColUsedMemb = noOfSlots + Eng.NoOfRVar + 1;
        Dbw.DbaseColCurrMemb = Dbw.DbaseColUsedMemb + 1;
        Dbw.DbaseColTRet = Dbw.DbaseColUsedMemb + 2;
        Dbw.DbaseColType = Dbw.DbaseColUsedMemb + 3;
    });
}

void mdiDbase::LoadDbaseWinAllHeaders() {
    Guard("LoadDbaseWinAllHeaders", [&] {
        LoadDbaseWinFixedHeaders(*this);
        LoadDbaseWinCVArHeaders(*this);
        LoadDbaseWinRVarHeaders(*this);
    });
}

void LoadDbaseWinFixedHeaders(mdiDbase& win) {
    Guard("LoadDbaseWinFixedHeaders", [&] {
        QxFlexGrid& g = *win.msgDbase;
        // Only row 0 is written here; row 1 of these columns stays as it was.
        g.SetTextMatrix(0, Dbw.DbaseColTrialNo, QStringLiteral("Trial No"));
        g.SetTextMatrix(0, Dbw.DbaseColUsedMemb, QStringLiteral("Used Membership"));
        g.SetTextMatrix(0, Dbw.DbaseColCurrMemb, QStringLiteral("Current Membership"));
        g.SetTextMatrix(0, Dbw.DbaseColTRet, QStringLiteral("T Ret"));
        g.SetTextMatrix(0, Dbw.DbaseColType, QStringLiteral("Type"));
    });
}

void LoadDbaseWinCVArHeaders(mdiDbase& win) {
    Guard("LoadDbaseWinCVArHeaders", [&] {
        QxFlexGrid& g = *win.msgDbase;
        for (int32_t s = 0; s < Eng.ProjStatus.NoOfCVarSlots; ++s) {
            const int32_t c = Dbw.DbaseColFirstCVar + s;
            // An unused slot's name and unit show in dark grey in both header rows.
            const QColor colour = Eng.ProjStatus.CVarInUse[s] == 1 ? QColor(Qt::black) : kDarkGrey;
            for (int32_t r = 0; r <= 1; ++r) g.SetCellForeColorAt(r, c, colour);
            g.SetTextMatrix(0, c, Q(Eng.CVarInfoList[s].Name));
            g.SetTextMatrix(1, c, Q(Eng.CVarInfoList[s].Unit));
        }
    });
}

void LoadDbaseWinRVarHeaders(mdiDbase& win) {
    Guard("LoadDbaseWinRVarHeaders", [&] {
        QxFlexGrid& g = *win.msgDbase;
        for (int32_t j = 0; j < Eng.NoOfRVar; ++j) {
            g.SetTextMatrix(0, Dbw.DbaseColFirstRVar + j, Q(Eng.RVarInfoList[j].Name));
            g.SetTextMatrix(1, Dbw.DbaseColFirstRVar + j, Q(Eng.RVarInfoList[j].Unit));
        }
    });
}

DbaseGridCols DbaseWinCols() {
    // Bundles the current indices so that row writing does not read Dbw field by field.
    return {Dbw.DbaseColInSimplex, Dbw.DbaseColTrialNo, Dbw.DbaseColFirstCVar, Dbw.DbaseColFirstRVar,
            Dbw.DbaseColUsedMemb,  Dbw.DbaseColCurrMemb, Dbw.DbaseColTRet,     Dbw.DbaseColType};
}

void WriteDbaseTrialRow(QxFlexGrid& g, const DbaseGridCols& cols, int32_t t, const QxFlexGrid* src) {
    const TrialRec& trial = Eng.MainDbaseList[t];
    const int32_t r = RowOf(t);
    // A cell's text, taken from `src` (a grid loaded just before from the same trials) when given.
    auto put = [&](int32_t c, auto text) { g.SetTextMatrix(r, c, src ? src->TextMatrix(r, c) : Q(text())); };
    auto putNum = [&](int32_t c, auto text) { g.SetTextMatrix(r, c, src ? src->TextMatrix(r, c) : QNum(text())); };
    // The cell's alignment alone: the current cell does not move.
    g.SetCellAlignmentAt(r, cols.TrialNo, QxAlignLeftCenter);
    // The trial number, marked when in the simplex (the same column).
    put(cols.TrialNo, [&] {
        const std::string label = trial.TrialNo.Trimmed();
        return trial.InSimplex == 1 && cols.InSimplex == cols.TrialNo ? label + " *" : label;
    });
    // With separate columns the mark goes into its own cell; with the shared column 0 it was
    // already added above.
    if (trial.InSimplex == 1 && cols.InSimplex != cols.TrialNo)
        put(cols.InSimplex, [&] { return trial.TrialNo.Trimmed() + " *"; });
    for (int32_t s = 0; s < Eng.ProjStatus.NoOfCVarSlots; ++s)
        putNum(cols.FirstCVar + s,
               [&] { return trial.CVarStatus[s] == 1 ? NumToText(trial.CVarVal[s]) : std::string("--"); });
    // Unevaluated trials leave their response and membership cells untouched; a full load has
    // cleared them beforehand.
    if (trial.Evaluated == 1) {
        for (int32_t j = 0; j < Eng.NoOfRVar; ++j)
            putNum(cols.FirstRVar + j,
                   [&] { return trial.Impossible != 0 ? std::string("--") : NumToText(trial.RVarVal[j]); });
        putNum(cols.CurrMemb, [&] { return MembershipText(trial.CurrMemb); });
        putNum(cols.UsedMemb, [&] { return MembershipText(trial.UsedMemb); });
    }
    putNum(cols.TRet, [&] { return IntToText(trial.TimesRet); });
    put(cols.Type, [&] { return TrialTypeText(trial.TrialType); });
}

void mdiDbase::LoadDbaseWinDbaseInfo() {
    Guard("LoadDbaseWinDbaseInfo", [&] {
        QxFlexGrid& g = *msgDbase;
        const DbaseGridCols cols = DbaseWinCols();
        // The texts of a window loaded just before from the same trials, when there is one.
        const QxFlexGrid* src = shareDepth > 0 && shareSource && shareSource != this ? shareSource->msgDbase : nullptr;
        // A source of other dimensions would give misplaced texts, so it is dropped.
        if (src && (src->Rows() != g.Rows() || src->Cols() != g.Cols())) src = nullptr;
        for (int32_t t = 0; t <= Eng.CurrTrialInfo.LastTrackNo; ++t) {
            WriteDbaseTrialRow(g, cols, t, src);
            // A commented trial gets the note picture in column 0, which moves the current cell
            // there.
            if (Eng.MainDbaseList[t].CommentIndex >= 0) {
                // The current cell stays on the last commented trial.
                g.SetCurrentCell(RowOf(t), 0);
                g.SetCellPictureAlignment(QxAlignRightTop);
                g.SetCellPicture(ilsDbaseImage1);
            }
        }
        // A window that loaded without a source becomes the source for the windows after it in
        // this share.
        if (shareDepth > 0 && !src) shareSource = this;
    });
}

void mdiDbase::SetDbaseWinCellForeColor() {
    Guard("SetDbaseWinCellForeColor", [&] {
        for (int32_t s = 0; s < Eng.ProjStatus.NoOfCVarSlots; ++s)
            DimmMsgCol(*msgDbase, Dbw.DbaseColFirstCVar + s, Eng.ProjStatus.CVarInUse[s] == 1 ? 1 : 0);
    });
}

// --- the cell writers --------------------------------------------------------

void mdiDbase::FirstSimRVarToDbaseWin() {
    Guard("FirstSimRVarToDbaseWin", [&] {
        // The first simplex holds trials 0 to SimplexDim, so SimplexDim+1 rows are written.
        for (int32_t i = 0; i <= Eng.SimplexDim; ++i) {
            const TrialRec& trial = Eng.MainDbaseList[i];
            for (int32_t j = 0; j < Eng.NoOfRVar; ++j)
                msgDbase->SetTextMatrix(RowOf(i), Dbw.DbaseColFirstRVar + j,
                                        Q(trial.CurrMemb != -1.0 ? NumToText(trial.RVarVal[j]) : std::string("--")));
        }
    });
}

namespace {
// Both membership cells of one trial, decided by its current membership.
void WriteMembCells(QxFlexGrid& g, int32_t r, const TrialRec& trial) {
    const double m = trial.CurrMemb;
    // Only a positive membership shows the two values apart; otherwise both cells carry the same
    // MembershipText.
    if (m > 0.0) {
        g.SetTextMatrix(r, Dbw.DbaseColUsedMemb, Q(NumToText(trial.UsedMemb)));
        g.SetTextMatrix(r, Dbw.DbaseColCurrMemb, Q(NumToText(m)));
    } else {
        const QString text = Q(MembershipText(m));
        g.SetTextMatrix(r, Dbw.DbaseColUsedMemb, text);
        g.SetTextMatrix(r, Dbw.DbaseColCurrMemb, text);
    }
}
}  // namespace

void mdiDbase::FirstSimMembToDbaseWin() {
    Guard("FirstSimMembToDbaseWin", [&] {
        for (int32_t i = 0; i <= Eng.SimplexDim; ++i) WriteMembCells(*msgDbase, RowOf(i), Eng.MainDbaseList[i]);
        // Both membership columns are fitted again, since their texts may have grown.
        AutoAdjustFlexGrid(*msgDbase, Dbw.DbaseColUsedMemb);
        AutoAdjustFlexGrid(*msgDbase, Dbw.DbaseColCurrMemb);
    });
}

void mdiDbase::UpdateWinDbaseLen() {
    // Grows or shrinks the grid so the newest trial has its row; run before the newest trial's
    // cells are written.
    Guard("UpdateWinDbaseLen", [&] { msgDbase->SetRows(kFixedRows + Eng.CurrTrialInfo.LastTrackNo + 1); });
}

void mdiDbase::CurrTrialTrialNoToDbaseWin() {
    Guard("CurrTrialTrialNoToDbaseWin", [&] {
        const int32_t r = RowOf(Eng.CurrTrialInfo.LastTrackNo);
        msgDbase->SetTextMatrix(r, Dbw.DbaseColTrialNo, Q(NewestTrial().TrialNo.Trimmed()));
        msgDbase->SetCellAlignmentAt(r, Dbw.DbaseColTrialNo, QxAlignLeftCenter);
    });
}

void mdiDbase::CurrTrialCVarToDbaseWin() {
    Guard("CurrTrialCVarToDbaseWin", [&] {
        const int32_t r = RowOf(Eng.CurrTrialInfo.LastTrackNo);
        const TrialRec& trial = NewestTrial();
        for (int32_t s = 0; s < Eng.ProjStatus.NoOfCVarSlots; ++s) {
            const int32_t c = Dbw.DbaseColFirstCVar + s;
            // An unused slot shows "--" on a grey cell; each column is fitted after its cell is
            // written.
            if (Eng.ProjStatus.CVarInUse[s] == 1) {
                msgDbase->SetTextMatrix(r, c, Q(NumToText(trial.CVarVal[s])));
            } else {
                msgDbase->SetTextMatrix(r, c, QStringLiteral("--"));
                SetMsgItemColor(*msgDbase, 0, kGrey, r, r, c, c);
            }
            AutoAdjustFlexGrid(*msgDbase, c);
        }
    });
}

void mdiDbase::CurrTrialRVarToDbaseWin() {
    Guard("CurrTrialRVarToDbaseWin", [&] {
        const int32_t r = RowOf(Eng.CurrTrialInfo.LastTrackNo);
        const TrialRec& trial = NewestTrial();
        for (int32_t j = 0; j < Eng.NoOfRVar; ++j) {
            const int32_t c = Dbw.DbaseColFirstRVar + j;
            // As in the first simplex, a membership of exactly -1 shows "--" for every response.
            msgDbase->SetTextMatrix(r, c, Q(trial.CurrMemb != -1.0 ? NumToText(trial.RVarVal[j]) : std::string("--")));
            AutoAdjustFlexGrid(*msgDbase, c);
        }
    });
}

void mdiDbase::CurrTrialMembToDbaseWin() {
    Guard("CurrTrialMembToDbaseWin", [&] {
        WriteMembCells(*msgDbase, RowOf(Eng.CurrTrialInfo.LastTrackNo), NewestTrial());
        AutoAdjustFlexGrid(*msgDbase, Dbw.DbaseColUsedMemb);
        AutoAdjustFlexGrid(*msgDbase, Dbw.DbaseColCurrMemb);
    });
}

void mdiDbase::CurrTrialTRetToDbaseWin() {
    Guard("CurrTrialTRetToDbaseWin", [&] {
        msgDbase->SetTextMatrix(RowOf(Eng.CurrTrialInfo.LastTrackNo), Dbw.DbaseColTRet,
                                Q(IntToText(NewestTrial().TimesRet)));
    });
}

void mdiDbase::CurrTrialTypeToDbaseWin() {
    Guard("CurrTrialTypeToDbaseWin", [&] {
        msgDbase->SetTextMatrix(RowOf(Eng.CurrTrialInfo.LastTrackNo), Dbw.DbaseColType,
                                Q(TrialTypeText(NewestTrial().TrialType)));
    });
}

void mdiDbase::SwitchDbaseWinTrialsInUse(int32_t outTrackNo, int32_t inTrackNo) {
    Guard("SwitchDbaseWinTrialsInUse", [&] {
        // A track number of -1 skips that side: the leaving trial loses its mark and the entering
        // one gains " *".
        if (outTrackNo != -1)
            msgDbase->SetTextMatrix(RowOf(outTrackNo), Dbw.DbaseColInSimplex,
                                    Q(Eng.MainDbaseList[outTrackNo].TrialNo.Trimmed()));
        if (inTrackNo != -1)
            msgDbase->SetTextMatrix(RowOf(inTrackNo), Dbw.DbaseColInSimplex,
                                    Q(Eng.MainDbaseList[inTrackNo].TrialNo.Trimmed() + " *"));
    });
}

void mdiDbase::ChangeDbaseWinTrialsInUse(int32_t trackNo, int32_t state) {
    Guard("ChangeDbaseWinTrialsInUse", [&] {
        const std::string label = Eng.MainDbaseList[trackNo].TrialNo.Trimmed();
        // State 1 marks the trial as in the simplex; any other value shows the plain number.
        msgDbase->SetTextMatrix(RowOf(trackNo), Dbw.DbaseColInSimplex, Q(state == 1 ? label + " *" : label));
    });
}

void mdiDbase::DbaseWinTimesRet(int32_t trackNo) {
    Guard("UpdateDbaseWinTimesRet", [&] {
        msgDbase->SetTextMatrix(RowOf(trackNo), Dbw.DbaseColTRet, Q(IntToText(Eng.MainDbaseList[trackNo].TimesRet)));
    });
}

void mdiDbase::DbaseWinCellColor(int32_t trackNo, int32_t rvarIndex, const QColor& colour) {
    Guard("SetDbaseWinCellColor", [&] {
        // The colour applies to the current cell, so the current cell moves to this response as a
        // side effect.
        msgDbase->SetCurrentCell(RowOf(trackNo), Dbw.DbaseColFirstRVar + rvarIndex);
        msgDbase->SetCellBackColor(colour);
    });
}

// --- the change notice ---------------------------------------------------------

void mdiDbase::ProjectChanged(const ProjectChange& change) {
    // A closed window that still exists until its deletion must not write to its grid.
    if (unloaded_) return;  // closed, waiting to be deleted
    switch (change.Kind) {
    case ProjectChangeKind::TrialProposed:
        UpdateWinDbaseLen();
        CurrTrialTrialNoToDbaseWin();
        CurrTrialCVarToDbaseWin();
        CurrTrialTRetToDbaseWin();
        CurrTrialTypeToDbaseWin();
        break;
    case ProjectChangeKind::TrialSettingsChanged:
        CurrTrialCVarToDbaseWin();
        break;
    case ProjectChangeKind::TrialResponsesStored:
        CurrTrialRVarToDbaseWin();
        CurrTrialMembToDbaseWin();
        break;
    case ProjectChangeKind::FirstSimplexResponsesStored:
        FirstSimRVarToDbaseWin();
        FirstSimMembToDbaseWin();
        break;
    case ProjectChangeKind::VertexReplaced:
        SwitchDbaseWinTrialsInUse(change.Row, change.OtherRow);
        break;
    case ProjectChangeKind::SimplexChanged:
        for (int32_t row : change.LeftRows) ChangeDbaseWinTrialsInUse(row, 0);
        for (int32_t row : change.EnteredRows) ChangeDbaseWinTrialsInUse(row, 1);
        break;
    case ProjectChangeKind::TimesRetChanged:
        DbaseWinTimesRet(change.Row);
        break;
    case ProjectChangeKind::ResponseFlagged:
        DbaseWinCellColor(change.Row, change.Index, kFlaggedCyan);
        break;
    case ProjectChangeKind::ResponseUnflagged:
        DbaseWinCellColor(change.Row, change.Index, kLightYellow);
        break;
    case ProjectChangeKind::DefinitionChanged:
        // A definition change reloads only when it touches control variables or responses.
        if ((change.Parts & (DefPartControlVariables | DefPartResponses)) == 0) break;
        [[fallthrough]];
    case ProjectChangeKind::FirstSimplexSettingsChanged:
    case ProjectChangeKind::TrialsEdited: {
        // The share is keyed by the notice's serial, so every window handling this notice can
        // reuse the first window's texts and widths.
        const DbaseLoadShare share(change.Serial);
        UpdateDbaseWinInfo();
        break;
    }
    case ProjectChangeKind::ControlVariableAdded: {
        // New columns: the window is built again.
        const DbaseLoadShare share(change.Serial);
        // A full build resets the column widths and clears the data cells before loading.
        DoDbaseWinInfo();
        break;
    }
    case ProjectChangeKind::ControlVariablesRemoved:
        // Removal leaves the columns in place and only dims those whose slots are now unused.
        SetDbaseWinCellForeColor();
        break;
    case ProjectChangeKind::TrialEvaluated:
    case ProjectChangeKind::FirstSimplexEvaluated:
        break;  // the stored rows were written when they were stored
    }
}

}  // namespace quendrix
