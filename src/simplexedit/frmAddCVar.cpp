/*
 * Runs the Add Control Variable step of the simplex-editing sequence in one of two grid layouts.
 * In Add New, the user names a new variable and types its values into the grid's last column. In
 * Add Removed, the user picks the dimmed column of an unused slot with Insert and fills it. Grid
 * rows are the two header rows, one row per database trial by track number, then one row per
 * chosen-simplex entry that has no track number, and rows in the chosen simplex are starred. OK
 * first confirms that the sequence is still active and that the trials and current simplex match
 * what Load recorded, then checks the values, the mixture sums and the extended simplex's
 * degeneration before handing everything to CommitAddCVar. Change Current Simplex unloads this
 * instance, reruns the change dialog modally, then opens a fresh modeless instance that holds a
 * set of menu slots until it finishes.
 */
#include "frmAddCVar.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

#include "EngineState.h"
#include "HelpService.h"
#include "QxCharFilter.h"
#include "QxError.h"
#include "QxFlexGrid.h"
#include "QxHourglass.h"
#include "QxText.h"
#include "QxTextBox.h"
#include "SimplexEditEntry.h"
#include "Twips.h"
#include "frmChangeCurrSimplex.h"
#include "modAddCVarCommit.h"
#include "modChangeSimplex.h"
#include "modDeterminant.h"
#include "modFlexGridMisc.h"
#include "modMenuControl.h"
#include "modMessage.h"
#include "modRounding.h"
#include "modSimplexEditGrid.h"
#include "modTests.h"

namespace quendrix {

namespace {
// Client size in twips, applied by ResizeTwips in the constructor; the resize handler reproduces
// the initial layout from it, e.g. a height of 6165 gives a button top of 5640 and a grid height
// of 4095.
constexpr double kInnerWidth = 8565, kInnerHeight = 6165;
constexpr double kButtonHeight = 375;
// Used both when loading and by the Help button.
constexpr int32_t kHelpContext = 161;
// Back colour of locked cells: CellEditable lets only cells painted in the window colour be
// edited, so any cell left light yellow cannot be typed into.
const QColor kLightYellow(255, 255, 192);
// Prefix of the trial label on rows of the chosen simplex; the checks recognise those rows by the
// '*' in column 0.
const QString kStar = QStringLiteral("* ");

// While the re-shown dialog is open: Edit Database, Change Current Simplex,
// Add and Remove Control Variable, Calculate New Trial, Enter Response and
// the four Settings items; and File New, Open and Close and Initialize
// Optimization, which would put another project or simplex under the dialog.
const std::vector<int32_t> kHeldSlots = {0, 1, 2, 15, 17, 18, 19, 23, 24, 25, 26, 27, 28, 29};

// The colour that marks an editable cell, compared against in CellEditable; it follows the
// application palette rather than a fixed value.
QColor WindowColour() { return QApplication::palette().color(QPalette::Base); }
QString Num(double x) { return QString::fromStdString(NumToText(x)); }
// True only when TextToNum parses the text, in which case the parsed number is left in value.
bool CellNumber(const QString& text, double& value) { return TextToNum(text.toStdString(), value); }
}  // namespace

// The controls must exist before AddCVarForm_Load fills the grid and sets the option buttons, so
// BuildControls runs first.
frmAddCVar::frmAddCVar(QWidget* parent) : QxModalDialog(parent) {
    setObjectName(QStringLiteral("frmAddCVar"));
    setWindowTitle(QStringLiteral("Add Sequence -  Add Control Variable"));
    setSizeGripEnabled(true);
    // Esc must not throw typed values away; the close box still cancels.
    EscapeCancels = false;
    BuildControls();
    ResizeTwips(this, kInnerWidth, kInnerHeight);
    AddCVarForm_Load();
}

// Only an instance shown through ShowModeless held menu slots; it calls HoldMenuSlotsOff with an
// empty list here, as its finished handler does.
frmAddCVar::~frmAddCVar() {
    if (modeless_) HoldMenuSlotsOff({});
}

void frmAddCVar::BuildControls() {
    fraAddCVar = new QGroupBox(QStringLiteral("Add Control Variable"), this);
    optAddNew = new QRadioButton(QStringLiteral("Add N&ew"), fraAddCVar);
    optAddRemoved = new QRadioButton(QStringLiteral("Add &Removed"), fraAddCVar);
    SetGeometryTwips(fraAddCVar, {120, 120, 1935, 1215});
    // The option buttons widen to their captions where the font needs it (inside the frame).
    for (auto [opt, top] : {std::pair{optAddNew, 360.0}, std::pair{optAddRemoved, 720.0}})
        SetGeometryTwips(opt, {240, top, std::clamp(PixelsToTwipsX(opt->sizeHint().width()), 1455.0, 1935.0 - 300), 255});

    fraAddCVarNewInfo = new QGroupBox(QStringLiteral("Control Variable to Add"), this);
    SetGeometryTwips(fraAddCVarNewInfo, {2160, 120, 6255, 1215});
    // Places a caption at top 360 and its text box at 720 in the same column of the info frame;
    // the buddy lets the caption's & key move focus to the box.
    auto field = [&](QLabel*& label, QxTextBox*& box, const char* caption, const char* name, double left,
                     double width) {
        label = new QLabel(QString::fromUtf8(caption), fraAddCVarNewInfo);
        box = new QxTextBox(fraAddCVarNewInfo);
        box->setObjectName(QString::fromUtf8(name));
        label->setBuddy(box);
        SetGeometryTwips(label, {left, 360, width, 255});
        SetGeometryTwips(box, {left, 720, width, 285});
    };
    field(lblAddCVarName, txtAddCVarName, "&Name:", "txtAddCVarName", 240, 1215);
    field(lblAddCVarUnit, txtAddCVarUnit, "&Unit:", "txtAddCVarUnit", 1680, 1335);
    field(lblAddCVarDecimal, txtAddCVarDecimal, "&Decimal:", "txtAddCVarDecimal", 3360, 1215);
    field(lblAddCVarMix, txtAddCVarMix, "&Mixture:", "txtAddCVarMix", 4920, 975);

    cmdAddCVarInsert = new QPushButton(QStringLiteral("&Insert"), this);
    SetGeometryTwips(cmdAddCVarInsert, {2280, 960, 1095, 375});
    // Insert is shown only in the Add Removed layout, by optAddRemoved_Click.
    cmdAddCVarInsert->hide();

    msgAddCVar = new QxFlexGrid(this);
    msgAddCVar->setObjectName(QStringLiteral("msgAddCVar"));
    SetGeometryTwips(msgAddCVar, {120, 1440, 8295, 4095});
    // Hidden, frameless editor that WireCellEditor places over a grid cell while it is being typed
    // into.
    txtAddCVar = new QxTextBox(this);
    txtAddCVar->setObjectName(QStringLiteral("txtAddCVar"));
    txtAddCVar->setFrame(false);
    txtAddCVar->hide();

    cmdAddCVarChangeCurrSim = new QPushButton(QStringLiteral("Change Cu&rrent Simplex..."), this);
    cmdAddCVarOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdAddCVarCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdAddCVarHelp = new QPushButton(QStringLiteral("&Help"), this);
    SetGeometryTwips(cmdAddCVarChangeCurrSim, {120, 5640, 2295, 375});
    SetGeometryTwips(cmdAddCVarOK, {4560, 5640, 1155, 375});
    SetGeometryTwips(cmdAddCVarCancel, {5880, 5640, 1095, 375});
    SetGeometryTwips(cmdAddCVarHelp, {7320, 5640, 1095, 375});

    QWidget* order[] = {optAddNew, optAddRemoved, txtAddCVarName, txtAddCVarUnit, txtAddCVarDecimal,
                        txtAddCVarMix, cmdAddCVarInsert, msgAddCVar, cmdAddCVarChangeCurrSim, cmdAddCVarOK,
                        cmdAddCVarCancel, cmdAddCVarHelp};
    // Chains each control to the next in the array, so Tab moves in the order listed.
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    QxFlexGrid& g = *msgAddCVar;
    // Row 0 holds variable names, row 1 units and column 0 the trial labels, so data starts at row
    // 2, column 1.
    g.SetFixedRows(2);
    g.SetFixedCols(1);
    // Every cell starts locked; the layouts open the cells that may be typed into by repainting
    // them in the window colour.
    g.SetBackColor(kLightYellow);

    connect(optAddNew, &QRadioButton::clicked, this, [this] { optAddNew_Click(); });
    connect(optAddRemoved, &QRadioButton::clicked, this, [this] { optAddRemoved_Click(); });
    connect(txtAddCVarName, &QLineEdit::textChanged, this, [this] { txtAddCVarName_Change(); });
    connect(txtAddCVarUnit, &QLineEdit::textChanged, this, [this] { txtAddCVarUnit_Change(); });
    connect(txtAddCVarMix, &QLineEdit::textChanged, this, [this] { txtAddCVarMix_Change(); });
    // Keys are filtered as typed: Decimal takes unsigned-integer keys only, Mixture only Y/N keys.
    connect(txtAddCVarDecimal, &QxTextBox::KeyPress, this,
            [this](int16_t& k) { k = KeyPressValidation(k, *txtAddCVarDecimal, KeyValidUnsignedInt); });
    connect(txtAddCVarMix, &QxTextBox::KeyPress, this,
            [this](int16_t& k) { k = KeyPressValidation(k, *txtAddCVarMix, KeyValidYesNo); });
    SetKeyFilterMode(*txtAddCVarDecimal, KeyValidUnsignedInt);
    SetKeyFilterMode(*txtAddCVarMix, KeyValidYesNo);

    CellEditorWiring wiring;
    // Grid cells accept signed reals and only where CellEditable allows; keys on read-only cells
    // go through KeyPressCCP instead.
    wiring.Mode = [] { return static_cast<int32_t>(KeyValidSignedReal); };
    wiring.MayEdit = [this](int32_t r, int32_t c) { return CellEditable(r, c); };
    wiring.ReadOnlyKeyPress = [](int16_t& k) { k = KeyPressCCP(k); };
    wiring.KeyDownDeletes = true;
    WireCellEditor(g, *txtAddCVar, wiring);
    // Entering a cell re-evaluates whether Insert applies to it.
    connect(msgAddCVar, &QxFlexGrid::EnterCell, this, [this] { msgAddCVar_EnterCell(); });
    connect(msgAddCVar, &QxFlexGrid::DblClick, this, [this] { msgAddCVar_DblClick(); });

    connect(cmdAddCVarInsert, &QPushButton::clicked, this, [this] { cmdAddCVarInsert_Click(); });
    connect(cmdAddCVarChangeCurrSim, &QPushButton::clicked, this, [this] { cmdAddCVarChangeCurrSim_Click(); });
    connect(cmdAddCVarOK, &QPushButton::clicked, this, [this] { cmdAddCVarOK_Click(); });
    connect(cmdAddCVarCancel, &QPushButton::clicked, this, [this] { cmdAddCVarCancel_Click(); });
    connect(cmdAddCVarHelp, &QPushButton::clicked, this, [this] { cmdAddCVarHelp_Click(); });
    // The close box ends the sequence as Cancel does.
    SetCancelButton(cmdAddCVarCancel, [this] { cmdAddCVarCancel_Click(); });
}

// ---------------------------------------------------------------------------
// Load and the two layouts

void frmAddCVar::AddCVarForm_Load() {
    // Rebuilds everything from the engine state, so it also serves OK when the state changed under
    // a re-shown dialog.
    Guard("AddCVarForm_Load", [&] {
        Hourglass hourglass;
        HelpContextID = kHelpContext;
        SetMsgAddCVarColIndex();
        // hiddenEntries_ holds the positions in SelSimTrackNoList whose track number is -1; these
        // get grid rows after the database trials.
        hiddenEntries_.clear();
        const DynList<int32_t>& sel = Eng.ChangeSimInfo.SelSimTrackNoList;
        for (int32_t i = 0; i < sel.Count(); ++i)
            if (sel[i] == -1) hiddenEntries_.push_back(i);
        // Example: with LastTrackNo 9 and two entries equal to -1, dataRows is 12, the grid has 14
        // rows and the two hidden entries sit on rows 12 and 13.
        const int32_t dataRows = Eng.CurrTrialInfo.LastTrackNo + 1 + static_cast<int32_t>(hiddenEntries_.size());
        // One saved text per data row, indexed by row minus 2, so typed values of the new column
        // survive a switch to the Add Removed layout and back.
        mstrNewCVarVal.assign(static_cast<size_t>(dataRows), QString());
        // Columns first: each new row is then made once at its full width.
        msgAddCVar->SetCols(Eng.NoOfCVar + 2);
        msgAddCVar->SetRows(dataRows + 2);
        // setChecked does not emit clicked, so the handler is called directly to build the Add New
        // layout.
        optAddNew->setChecked(true);
        optAddNew_Click();
        // Add Removed applies only when some slot is not in use, i.e. the slot count exceeds the
        // count of variables in use.
        optAddRemoved->setEnabled(Eng.ProjStatus.NoOfCVarSlots != Eng.NoOfCVar);
        txtAddCVarMix->setText(QStringLiteral("N"));
        // The mixture flag can be changed only in a mixture project; elsewhere it stays N.
        txtAddCVarMix->setEnabled(Eng.ProjStatus.MixtureProject == -1);
        // Recorded after the grid is built, so StateChangedSinceLoad compares against the state
        // this layout was made from.
        RememberLoadedState();
    });
}

void frmAddCVar::SetMsgAddCVarColIndex() {
    // ColOfSlot and both layouts count columns from these two.
    mlngColTrialNo = 0;
    mlngColFirstCVar = 1;
}

void frmAddCVar::RememberLoadedState() {
    // Snapshot of the last track number and of the current simplex's track numbers in order.
    loadedLastTrackNo_ = Eng.CurrTrialInfo.LastTrackNo;
    loadedSimplex_.clear();
    for (const TrialRec& v : Eng.CurrSimList) loadedSimplex_.push_back(v.TrackNo);
}

bool frmAddCVar::StateChangedSinceLoad() const {
    // A change in the trial count, or in the simplex's track numbers, their order or their number,
    // all count as a change.
    if (loadedLastTrackNo_ != Eng.CurrTrialInfo.LastTrackNo) return true;
    std::vector<int32_t> now;
    for (const TrialRec& v : Eng.CurrSimList) now.push_back(v.TrackNo);
    return now != loadedSimplex_;
}

void frmAddCVar::optAddNew_Click() {
    Guard("optAddNew_Click", [&] {
        Hourglass hourglass;
        // Mode 0 is Add New and 1 is Add Removed; ColOfSlot, AddedSlot, AddedCol and the checks
        // branch on it.
        mlngAddMode = 0;
        cmdAddCVarInsert->hide();
        fraAddCVarNewInfo->show();
        LoadMsgAddCVar();
        // AutoAdjustFlexGrid is given -1 here, where the text handlers pass a single column.
        AutoAdjustFlexGrid(*msgAddCVar, -1);
    });
}

void frmAddCVar::optAddRemoved_Click() {
    Guard("optAddRemoved_Click", [&] {
        Hourglass hourglass;
        mlngAddMode = 1;
        fraAddCVarNewInfo->hide();
        cmdAddCVarInsert->show();
        LoadMsgAddCVar();
    });
}

void frmAddCVar::LoadMsgAddCVar() {
    Guard("LoadMsgAddCVar", [&] {
        QxFlexGrid& g = *msgAddCVar;
        // Ends any cell edit first, so the editor's text is in the grid before it is saved or
        // cleared.
        FlexGridLeaveCell(g, *txtAddCVar);
        g.SetRedraw(false);
        if (mlngAddMode == 0) {
            g.Clear();
            // One trial column, one column per variable in use and the new variable's column last;
            // only that last column is opened for typing.
            g.SetCols(Eng.NoOfCVar + 2);
            SetAddCVarBackColor(g.Cols() - 1, 0);
            LoadMsgAddCVarNewHeaders();
            LoadMsgAddCVarNewInfo();
            // Restores the new column's texts saved when the layout was last left; an empty saved
            // text leaves its cell as Clear left it.
            PutNewCVarValArrVal();
        } else {
            // Saves the last column before Clear wipes it; when switching from Add New that column
            // is still the new variable's.
            LoadNewCVarValArr();
            g.Clear();
            // One column per slot, in use or not, at column 1 plus the slot index.
            g.SetCols(Eng.ProjStatus.NoOfCVarSlots + 1);
            LoadMsgAddCVarRemovedHeaders();
            LoadMsgAddCVarRemovedInfo();
        }
        // The cursor starts on the first data row of the last column, when the grid has one.
        if (g.Rows() > 2 && g.Cols() > 1) g.SetCurrentCell(2, g.Cols() - 1);
        g.SetRedraw(true);
    });
}

// Two header rows plus one row per track number from 0 to LastTrackNo; e.g. LastTrackNo 9 gives
// 12.
int32_t frmAddCVar::FirstHiddenRow() const { return Eng.CurrTrialInfo.LastTrackNo + 3; }

// Maps selection entry i to its grid row: a track number t is on row t+2, a -1 entry on the hidden
// row of its rank in hiddenEntries_. Example: entries {3, -1, 7, -1} with LastTrackNo 9 put entry
// 0 on row 5 and entry 3 on row 13.
int32_t frmAddCVar::SelEntryRow(int32_t i) const {
    const int32_t t = Eng.ChangeSimInfo.SelSimTrackNoList[i];
    if (t != -1) return t + 2;
    const auto k = std::find(hiddenEntries_.begin(), hiddenEntries_.end(), i) - hiddenEntries_.begin();
    return FirstHiddenRow() + static_cast<int32_t>(k);
}

// Hidden rows take their trial from CurrSimList at the same index as their selection entry, so the
// selection list and CurrSimList are read in parallel; at() throws for a row past the hidden
// entries.
const TrialRec& frmAddCVar::RowTrial(int32_t row) const {
    if (row < FirstHiddenRow()) return Eng.MainDbaseList[row - 2];
    return Eng.CurrSimList[hiddenEntries_.at(static_cast<size_t>(row - FirstHiddenRow()))];
}

void frmAddCVar::LoadTrialLabels() {
    QxFlexGrid& g = *msgAddCVar;
    g.SetTextMatrix(0, 0, QStringLiteral("Trial No"));
    g.SetColAlignment(0, QxAlignLeftCenter);
    for (int32_t row = 2; row < g.Rows(); ++row) {
        const QString label = VertexLabel(RowTrial(row));
        // Hidden rows are always starred; a database row is starred when its track number is in
        // the selection.
        const bool chosen = row >= FirstHiddenRow() || IsInSelectedSimplex(row - 2) == -1;
        g.SetTextMatrix(row, 0, chosen ? kStar + label : label);
    }
}

namespace {
// A value of a trial as the grid shows it: "--" where the trial has none.
QString ValueText(const TrialRec& t, int32_t slot) {
    return t.CVarStatus[slot] == 1 ? Num(t.CVarVal[slot]) : QString::fromLatin1(NoValueText);
}
}  // namespace

void frmAddCVar::LoadMsgAddCVarNewHeaders() {
    Guard("LoadMsgAddCVarNewHeaders", [&] {
        QxFlexGrid& g = *msgAddCVar;
        // In-use slots fill columns from 1 in slot order, skipping unused slots, which matches
        // ColOfSlot in Add New mode.
        int32_t col = mlngColFirstCVar;
        for (int32_t s = 0; s < Eng.ProjStatus.NoOfCVarSlots; ++s) {
            if (Eng.ProjStatus.CVarInUse[s] != 1) continue;
            g.SetTextMatrix(0, col, QString::fromStdString(Eng.CVarInfoList[s].Name));
            g.SetTextMatrix(1, col, QString::fromStdString(Eng.CVarInfoList[s].Unit));
            ++col;
        }
        // The last column's headers mirror the name and unit boxes; the text handlers keep them in
        // step.
        g.SetTextMatrix(0, g.Cols() - 1, txtAddCVarName->text());
        g.SetTextMatrix(1, g.Cols() - 1, txtAddCVarUnit->text());
    });
}

void frmAddCVar::LoadMsgAddCVarNewInfo() {
    Guard("LoadMsgAddCVarNewInfo", [&] {
        QxFlexGrid& g = *msgAddCVar;
        // Only the columns of variables in use are filled here; the new column's texts come from
        // PutNewCVarValArrVal afterwards.
        LoadTrialLabels();
        std::vector<int32_t> inUse;
        for (int32_t s = 0; s < Eng.ProjStatus.NoOfCVarSlots; ++s)
            if (Eng.ProjStatus.CVarInUse[s] == 1) inUse.push_back(s);
        // A trial without a value shows "--", as in the Add Removed layout,
        // so that the check of the starred rows sees it.
        for (int32_t row = 2; row < g.Rows(); ++row)
            for (size_t i = 0; i < inUse.size(); ++i)
                g.SetTextMatrix(row, mlngColFirstCVar + static_cast<int32_t>(i), ValueText(RowTrial(row), inUse[i]));
    });
}

void frmAddCVar::LoadMsgAddCVarRemovedHeaders() {
    Guard("LoadMsgAddCVarRemovedHeaders", [&] {
        QxFlexGrid& g = *msgAddCVar;
        for (int32_t s = 0; s < Eng.ProjStatus.NoOfCVarSlots; ++s) {
            // The column is 1 plus the slot index for every slot, which is what ColOfSlot returns
            // in mode 1.
            g.SetTextMatrix(0, mlngColFirstCVar + s, QString::fromStdString(Eng.CVarInfoList[s].Name));
            g.SetTextMatrix(1, mlngColFirstCVar + s, QString::fromStdString(Eng.CVarInfoList[s].Unit));
        }
    });
}

void frmAddCVar::LoadMsgAddCVarRemovedInfo() {
    Guard("LoadMsgAddCVarRemovedInfo", [&] {
        QxFlexGrid& g = *msgAddCVar;
        LoadTrialLabels();
        const int32_t slotCount = Eng.ProjStatus.NoOfCVarSlots;
        for (int32_t s = 0; s < slotCount; ++s) {
            // Unused slots are dimmed and left locked; mlngRemCVarCol ends on the last of them
            // until Insert picks one.
            if (Eng.ProjStatus.CVarInUse[s] == 1) continue;
            DimmMsgCol(g, mlngColFirstCVar + s, 0);
            mlngRemCVarCol = mlngColFirstCVar + s;
        }
        // Every slot's values are shown, including values that trials still hold in unused slots.
        for (int32_t row = 2; row < g.Rows(); ++row)
            for (int32_t s = 0; s < slotCount; ++s)
                g.SetTextMatrix(row, mlngColFirstCVar + s, ValueText(RowTrial(row), s));
    });
}

void frmAddCVar::LoadNewCVarValArr() {
    const QxFlexGrid& g = *msgAddCVar;
    // Reads the last column, whatever layout the grid has at the time; rows the grid lacks are
    // skipped.
    const int32_t col = g.Cols() - 1;
    for (size_t t = 0; t < mstrNewCVarVal.size(); ++t) {
        const int32_t row = static_cast<int32_t>(t) + 2;
        if (row < g.Rows() && col >= 1) mstrNewCVarVal[t] = g.TextMatrix(row, col);
    }
}

void frmAddCVar::PutNewCVarValArrVal() {
    QxFlexGrid& g = *msgAddCVar;
    const int32_t col = g.Cols() - 1;
    for (size_t t = 0; t < mstrNewCVarVal.size(); ++t) {
        const int32_t row = static_cast<int32_t>(t) + 2;
        if (row < g.Rows() && !mstrNewCVarVal[t].isEmpty()) g.SetTextMatrix(row, col, mstrNewCVarVal[t]);
    }
}

// Mode 0 opens the data cells of column col in the window colour, any other mode locks them in
// light yellow; a grid with no data rows is left alone.
void frmAddCVar::SetAddCVarBackColor(int32_t col, int32_t mode) {
    QxFlexGrid& g = *msgAddCVar;
    if (g.Rows() <= 2) return;
    SetMsgItemColor(g, 1, mode == 0 ? WindowColour() : kLightYellow, 2, g.Rows() - 1, col, col);
}

// Mode 0 opens the row's cells under mixture variables in use, so their values can be adjusted to
// make room for the new one; mode 1 locks columns 1 to Cols()-2, every variable column but the
// last.
void frmAddCVar::SetAddCVarRowBackColor(int32_t row, int32_t mode) {
    QxFlexGrid& g = *msgAddCVar;
    if (mode == 0) {
        int32_t col = mlngColFirstCVar;
        for (int32_t s = 0; s < Eng.ProjStatus.NoOfCVarSlots; ++s) {
            if (Eng.ProjStatus.CVarInUse[s] != 1) continue;
            if (Eng.CVarInfoList[s].Mixture == 1) SetMsgItemColor(g, 1, WindowColour(), row, row, col, col);
            ++col;
        }
    } else if (g.Cols() > 2) {
        SetMsgItemColor(g, 1, kLightYellow, row, row, 1, g.Cols() - 2);
    }
}

void frmAddCVar::SetAddMixMode() {
    Guard("SetAddMixMode", [&] {
        // -1 marks mixture mode on; CommitInput and the OK handler read it.
        mintAddMixMode = -1;
        QxFlexGrid& g = *msgAddCVar;
        g.SetRedraw(false);
        // A hidden vertex keeps its place: only its added value is typed.
        for (int32_t row = 2; row < std::min(g.Rows(), FirstHiddenRow()); ++row) SetAddCVarRowBackColor(row, 0);
        g.SetRedraw(true);
    });
}

// Locks every data row again, hidden rows included, and turns mixture mode off.
void frmAddCVar::ReSetAddMixMode() {
    Guard("ReSetAddMixMode", [&] {
        mintAddMixMode = 0;
        QxFlexGrid& g = *msgAddCVar;
        g.SetRedraw(false);
        for (int32_t row = 2; row < g.Rows(); ++row) SetAddCVarRowBackColor(row, 1);
        g.SetRedraw(true);
    });
}

// ---------------------------------------------------------------------------
// The text boxes and the mixture rules

void frmAddCVar::txtAddCVarName_Change() {
    Guard("txtAddCVarName_Change", [&] {
        // Only the Add New layout has the new variable's column whose header this updates.
        if (mlngAddMode != 0) return;
        QxFlexGrid& g = *msgAddCVar;
        g.SetRedraw(false);
        g.SetTextMatrix(0, g.Cols() - 1, txtAddCVarName->text());
        AutoAdjustFlexGrid(g, g.Cols() - 1);
        g.SetRedraw(true);
    });
}

void frmAddCVar::txtAddCVarUnit_Change() {
    Guard("txtAddCVarUnit_Change", [&] {
        // A mixture variable needs the unit %, so any other unit while the flag is not N switches
        // mixture off; setting the flag fires txtAddCVarMix_Change, which then finds the unit is
        // not % and leaves it.
        if (txtAddCVarMix->text() != QStringLiteral("N") && txtAddCVarUnit->text() != QStringLiteral("%")) {
            ReSetAddMixMode();
            txtAddCVarMix->setText(QStringLiteral("N"));
        }
        // The mixture rule above applies in both layouts; the header update only in Add New.
        if (mlngAddMode != 0) return;
        QxFlexGrid& g = *msgAddCVar;
        g.SetRedraw(false);
        g.SetTextMatrix(1, g.Cols() - 1, txtAddCVarUnit->text());
        AutoAdjustFlexGrid(g, g.Cols() - 1);
        g.SetRedraw(true);
    });
}

void frmAddCVar::txtAddCVarMix_Change() {
    Guard("txtAddCVarMix_Change", [&] {
        const QString text = txtAddCVarMix->text();
        // Y forces the unit to %, whose change handler then leaves the flag alone, and opens the
        // mixture cells.
        if (text == QStringLiteral("Y")) {
            if (txtAddCVarUnit->text() != QStringLiteral("%")) txtAddCVarUnit->setText(QStringLiteral("%"));
            SetAddMixMode();
            mstrLastMixText = text;
        } else if (text == QStringLiteral("N") && mstrLastMixText == QStringLiteral("Y")) {
            if (txtAddCVarUnit->text() == QStringLiteral("%")) txtAddCVarUnit->setText(QString());
            ReSetAddMixMode();
            mstrLastMixText = text;
        }
    });
}

// ---------------------------------------------------------------------------
// Cells, and the choice of the removed variable

bool frmAddCVar::CellEditable(int32_t row, int32_t col) const {
    const QxFlexGrid& g = *msgAddCVar;
    // Fixed rows and columns, and cells outside the grid, are never editable.
    if (row < g.FixedRows() || col < g.FixedCols() || row >= g.Rows() || col >= g.Cols()) return false;
    return g.CellBackColorAt(row, col) == WindowColour();
}

// A cell counts as dimmed when its fore colour is neither black nor the grid's default fore
// colour; this is how a column marked by DimmMsgCol is told apart.
bool frmAddCVar::CellDimmed(int32_t row, int32_t col) const {
    const QxFlexGrid& g = *msgAddCVar;
    if (row < 0 || col < g.FixedCols() || row >= g.Rows() || col >= g.Cols()) return false;
    const QColor c = g.CellForeColorAt(row, col);
    return c != QColor(Qt::black) && c != g.ForeColor();
}

void frmAddCVar::msgAddCVar_EnterCell() {
    Guard("msgAddCVar_EnterCell", [&] {
        cmdAddCVarInsert->setEnabled(CellDimmed(msgAddCVar->Row(), msgAddCVar->Col()));
    });
}

void frmAddCVar::msgAddCVar_DblClick() {
    // In the Add Removed layout, a double-click on a dimmed cell does what Insert does.
    if (mlngAddMode == 1 && CellDimmed(msgAddCVar->Row(), msgAddCVar->Col())) cmdAddCVarInsert_Click();
}

// Example: with slots 2 and 4 unused, columns 3 and 5 are dimmed; Insert on column 3 undims and
// opens it, locks and dims column 5, and makes 3 the chosen column. Insert on an undimmed cell
// does nothing.
void frmAddCVar::cmdAddCVarInsert_Click() {
    Guard("cmdAddCVarInsert_Click", [&] {
        QxFlexGrid& g = *msgAddCVar;
        const int32_t col = g.Col();
        if (!CellDimmed(g.Row(), col)) return;
        g.SetRedraw(false);
        DimmMsgCol(g, col, 1);
        SetAddCVarBackColor(col, 0);
        if (col != mlngRemCVarCol) {
            SetAddCVarBackColor(mlngRemCVarCol, 1);
            DimmMsgCol(g, mlngRemCVarCol, 0);
        }
        mlngRemCVarCol = col;
        g.SetRedraw(true);
        cmdAddCVarInsert->setEnabled(false);
    });
}

// ---------------------------------------------------------------------------
// The checks

int32_t frmAddCVar::IsInSelectedSimplex(int32_t row) const {
    // Takes a track number (callers pass row minus 2); returns -1 when it is in the selection,
    // else 0.
    const DynList<int32_t>& sel = Eng.ChangeSimInfo.SelSimTrackNoList;
    return std::find(sel.begin(), sel.end(), row) != sel.end() ? -1 : 0;
}

// All three checks run even after one fails, so the user sees every message; the result is -1 only
// when all pass.
int32_t frmAddCVar::CheckNewCVarNUDOK() {
    int32_t ok = -1;
    if (txtAddCVarName->text().isEmpty()) {
        QuendrixMessage(300);
        ok = 0;
    }
    // The number of decimals is one digit, 0 to 9.
    const QString decimal = txtAddCVarDecimal->text();
    // Example: "3" passes; "", "12" or "x" gives message 301.
    if (decimal.size() != 1 || decimal[0] < QLatin1Char('0') || decimal[0] > QLatin1Char('9')) {
        QuendrixMessage(301);
        ok = 0;
    }
    // The mixture flag is exactly "Y" or "N".
    const QString mix = txtAddCVarMix->text();
    if (mix != QStringLiteral("Y") && mix != QStringLiteral("N")) {
        QuendrixMessage(302);
        ok = 0;
    }
    return ok;
}

// Returns -1 when every check passes, otherwise 0 with the cursor moved to the first bad cell; col
// is the added variable's column.
int32_t frmAddCVar::CheckStarredCells(int32_t col) {
    QxFlexGrid& g = *msgAddCVar;
    auto starred = [&g](int32_t row) { return g.TextMatrix(row, 0).contains(QLatin1Char('*')); };
    // In any row, a number beyond the number limit gives the limit's
    // message.  Outside the simplex a text that is no number (other than
    // "--" or nothing: no value) gives message 13, rather than the trial
    // silently getting no value; a simplex row's own check follows.
    for (int32_t row = 2; row < g.Rows(); ++row) {
        const QString text = g.TextMatrix(row, col);
        double value = 0.0;
        bool refused = false;
        if (CellNumber(text, value)) {
            refused = RefusedBeyondLimit(value);
        } else if (!text.isEmpty() && text != QLatin1String(NoValueText) && !starred(row)) {
            QuendrixMessage(13);
            refused = true;
        }
        if (refused) {
            g.SetCurrentCell(row, col);
            return 0;
        }
    }
    // Columns of the variables in use, as the current layout places them.
    std::vector<int32_t> inUse;
    for (int32_t s = 0; s < Eng.ProjStatus.NoOfCVarSlots; ++s)
        if (Eng.ProjStatus.CVarInUse[s] == 1) inUse.push_back(ColOfSlot(s));
    for (int32_t row = 2; row < g.Rows(); ++row) {
        if (!starred(row)) continue;
        // The added variable's cell, then the locked cells of the variables
        // in use ("--" where the trial has no value); an open mixture cell is
        // the mixture check's.
        std::vector<int32_t> cols{col};
        for (int32_t c : inUse)
            if (!CellEditable(row, c)) cols.push_back(c);
        for (int32_t c : cols) {
            double value = 0.0;
            // Example: a starred row with "--" in the added column, or in a locked column of a
            // variable in use, gives message 303.
            if (CellNumber(g.TextMatrix(row, c), value)) continue;
            QuendrixMessage(303);
            g.SetCurrentCell(row, c);
            return 0;
        }
    }
    return -1;
}

int32_t frmAddCVar::CheckNewCVarValOK() { return CheckStarredCells(msgAddCVar->Cols() - 1); }

int32_t frmAddCVar::CheckRemCVarValOK() { return CheckStarredCells(mlngRemCVarCol); }

// Add New runs both checks before combining them, so name, decimal and mixture messages appear
// even when a value is also wrong.
int32_t frmAddCVar::CheckAddCVarValOK() {
    if (mlngAddMode == 0) {
        const int32_t nud = CheckNewCVarNUDOK();
        const int32_t val = CheckNewCVarValOK();
        return nud == -1 && val == -1 ? -1 : 0;
    }
    return CheckRemCVarValOK();
}

// Returns 0 when the sums hold, or 1 after message 907; only rows with a text in the new column
// are tested, and the loop stops at the first violation.
int32_t frmAddCVar::CheckAddCVarMixConstraint() {
    const QxFlexGrid& g = *msgAddCVar;
    const int32_t newCol = g.Cols() - 1;
    std::vector<int32_t> mixCols;
    for (int32_t s = 0; s < Eng.ProjStatus.NoOfCVarSlots; ++s)
        if (Eng.ProjStatus.CVarInUse[s] == 1 && Eng.CVarInfoList[s].Mixture == 1) mixCols.push_back(ColOfSlot(s));
    // Each mixture value and the added value must lie in 0 to 100.
    auto inRange = [](double x) { return x >= 0.0 && x <= 100.0; };
    bool violated = false;
    // A hidden vertex lies outside the mixture region by nature (that is why
    // it was stepped over): its row is not tested.
    for (int32_t row = 2; row < std::min(g.Rows(), FirstHiddenRow()) && !violated; ++row) {
        const QString newText = g.TextMatrix(row, newCol);
        if (newText.isEmpty()) continue;
        double sum = 0.0;
        for (int32_t col : mixCols) {
            double v = 0.0;
            if (!CellNumber(g.TextMatrix(row, col), v) || !inRange(v)) {
                violated = true;
                break;
            }
            sum += v;
        }
        double added = 0.0;
        // Example: mixture cells of 40 and 50 with 10 added pass 100 to MixSumMisses100; an added
        // 120, or a text that is no number, fails before the sum is looked at.
        if (violated || !CellNumber(newText, added) || !inRange(added) || MixSumMisses100(added + sum)) violated = true;
    }
    if (!violated) return 0;
    QuendrixMessage(907);
    return 1;
}

// Returns 1 to go on and 0 to stop. The matrix has one row per selection entry and one column per
// slot in use or added, except slots whose MixFill is 1; its cells are the grid's texts.
int32_t frmAddCVar::CheckExtendedSimDet() {
    int32_t result = 0;
    Guard("CheckExtendedSimDet", [&] {
        const QxFlexGrid& g = *msgAddCVar;
        const int32_t added = AddedSlot();
        std::vector<int32_t> cols;
        for (int32_t s = 0; s < Eng.ProjStatus.NoOfCVarSlots; ++s)
            if ((Eng.ProjStatus.CVarInUse[s] == 1 || s == added) && Eng.CVarInfoList[s].MixFill != 1) cols.push_back(s);
        // In Add New the added slot lies one past the existing slots, so the loop above never
        // takes it and it is appended here.
        if (mlngAddMode == 0) cols.push_back(added);
        const DynList<int32_t>& sel = Eng.ChangeSimInfo.SelSimTrackNoList;
        VertexMatrix M(sel.Count(), static_cast<int32_t>(cols.size()));
        for (int32_t i = 0; i < sel.Count(); ++i) {
            for (size_t j = 0; j < cols.size(); ++j) {
                const int32_t s = cols[j];
                const int32_t col = s == added ? AddedCol() : ColOfSlot(s);
                M(i, static_cast<int32_t>(j)) = g.TextMatrix(SelEntryRow(i), col).toStdString();
            }
        }
        // Result 0 goes on; 1 and 2 ask with message 501 or 500 and go on only on Yes; any other
        // result leaves 0.
        const int32_t degeneration = CheckSimDegeneration(M, 0);
        if (degeneration == 0) {
            result = 1;
        } else if (degeneration == 1 || degeneration == 2) {
            result = QuendrixMessage(degeneration == 1 ? 501 : 500) == AnswerYes ? 1 : 0;
        }
    });
    return result;
}

// In Add New the column counts the in-use slots before slot: with slots 0, 2 and 3 in use, slot 3
// is in column 3; an unused slot gives -1.
int32_t frmAddCVar::ColOfSlot(int32_t slot) const {
    if (mlngAddMode == 1) return mlngColFirstCVar + slot;
    int32_t col = mlngColFirstCVar;
    for (int32_t s = 0; s < Eng.ProjStatus.NoOfCVarSlots; ++s) {
        if (Eng.ProjStatus.CVarInUse[s] != 1) continue;
        if (s == slot) return col;
        ++col;
    }
    return -1;
}

// Add New takes the slot index after all existing ones; Add Removed takes the slot of the chosen
// column.
int32_t frmAddCVar::AddedSlot() const {
    return mlngAddMode == 0 ? Eng.ProjStatus.NoOfCVarSlots : mlngRemCVarCol - mlngColFirstCVar;
}

int32_t frmAddCVar::AddedCol() const { return mlngAddMode == 0 ? msgAddCVar->Cols() - 1 : mlngRemCVarCol; }

// Values and HiddenValues split the added column at FirstHiddenRow. In mixture mode MixValues
// carries, for each mixture slot in use, that column's texts from the non-hidden rows, since the
// user may have changed them.
AddCVarCommitInput frmAddCVar::CommitInput() const {
    const QxFlexGrid& g = *msgAddCVar;
    AddCVarCommitInput in;
    in.AddMode = mlngAddMode;
    in.RemovedSlot = mlngAddMode == 1 ? AddedSlot() : -1;
    in.Name = txtAddCVarName->text();
    in.Unit = txtAddCVarUnit->text();
    in.Decimal = txtAddCVarDecimal->text();
    in.Mixture = txtAddCVarMix->text();
    const int32_t col = AddedCol();
    const int32_t hiddenRow = std::min(g.Rows(), FirstHiddenRow());
    for (int32_t row = 2; row < hiddenRow; ++row) in.Values.push_back(g.TextMatrix(row, col));
    for (int32_t row = hiddenRow; row < g.Rows(); ++row) in.HiddenValues.push_back(g.TextMatrix(row, col));
    in.MixMode = mlngAddMode == 0 && mintAddMixMode == -1;
    if (in.MixMode) {
        for (int32_t s = 0; s < Eng.ProjStatus.NoOfCVarSlots; ++s) {
            if (Eng.ProjStatus.CVarInUse[s] != 1 || Eng.CVarInfoList[s].Mixture != 1) continue;
            in.MixSlots.push_back(s);
            std::vector<QString> texts;
            for (int32_t row = 2; row < hiddenRow; ++row) texts.push_back(g.TextMatrix(row, ColOfSlot(s)));
            in.MixValues.push_back(std::move(texts));
        }
    }
    return in;
}

// ---------------------------------------------------------------------------
// OK, Change Current Simplex, Cancel, Help

void frmAddCVar::cmdAddCVarOK_Click() {
    Guard("cmdAddCVarOK_Click", [&] {
        // Commits any cell edit first, so the checks read what was typed.
        FlexGridLeaveCell(*msgAddCVar, *txtAddCVar);
        // The sequence ended under the re-shown dialog (a project was opened
        // from the recent-file list): nothing is added to that project.
        if (Eng.ProjStatus.CVarChangeActive != -1) {
            QuendrixMessage(5000, "The Add Control Variable sequence was ended by another command. "
                                  "No control variable was added.");
            cmdAddCVarCancel_Click();
            return;
        }
        // Re-shown without a modal loop, the dialog may have seen the trials
        // or the simplex change under it: it loads afresh and says so.
        if (StateChangedSinceLoad()) {
            AddCVarForm_Load();
            QuendrixMessage(5000, "The trials or the current simplex changed while this dialog was open. "
                                  "The dialog has been loaded again: please enter the values again.");
            return;
        }
        // Each check shows its own message; a failure leaves the dialog open with the typed
        // values.
        if (CheckAddCVarValOK() != -1) return;
        // The mixture check applies only to a new variable flagged as mixture.
        if (mlngAddMode == 0 && mintAddMixMode == -1 && CheckAddCVarMixConstraint() != 0) return;
        if (CheckExtendedSimDet() != 1) return;
        // Unload happens only once CommitAddCVar reports success.
        if (!CommitAddCVar(CommitInput())) return;
        Unload();
    });
}

void frmAddCVar::cmdAddCVarChangeCurrSim_Click() {
    Guard("cmdAddCVarChangeCurrSim_Click", [&] {
        QWidget* owner = parentWidget();
        // The picks are copied before anything else, so a Cancel in the change dialog can restore
        // them.
        const ChangeSimInfoRec picks = Eng.ChangeSimInfo;
        Unload();
        {
            frmChangeCurrSimplex change(owner);
            // The change dialog is destroyed at the end of this block, before its result in
            // CVarChangeInfo is read.
            change.exec();
        }
        // Cancel there keeps the sequence and the trials chosen before.
        CVarChangeInfoRec& ci = Eng.CVarChangeInfo;
        if (ci.Cancelled == -1) {
            Eng.ChangeSimInfo = picks;
            ci.Cancelled = 0;
            Eng.ProjStatus.CVarChangeActive = -1;
        }
        // A new instance loads the rows of the simplex now chosen; it lives on the heap and is
        // shown modeless.
        auto* again = new frmAddCVar(owner);
        again->ShowModeless();
    });
}

void frmAddCVar::ShowModeless() {
    // modeless_ tells the destructor to release the held slots too.
    modeless_ = true;
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    // When the dialog finishes by any button, the slots are released and the instance is deleted
    // later, outside its own signal.
    connect(this, &QDialog::finished, this, [this] {
        HoldMenuSlotsOff({});
        deleteLater();
    });
    // Keeps the menu slots listed in kHeldSlots held while the dialog is open.
    HoldMenuSlotsOff(kHeldSlots);
    show();
}

void frmAddCVar::cmdAddCVarCancel_Click() {
    Guard("cmdAddCVarCancel_Click", [&] {
        CVarChangeInfoRec& ci = Eng.CVarChangeInfo;
        // Records the sequence as cancelled and ends it; the OK handler treats any
        // CVarChangeActive other than -1 as ended.
        ci.Cancelled = -1;
        ci.AddMode = -1;
        ci.RemoveMode = 0;
        Eng.ProjStatus.CVarChangeActive = 0;
        Unload();
    });
}

void frmAddCVar::cmdAddCVarHelp_Click() {
    Guard("cmdAddCVarHelp_Click", [&] { ShowHelpContext(kHelpContext); });
}

void frmAddCVar::resizeEvent(QResizeEvent* e) {
    QxModalDialog::resizeEvent(e);
    Guard("AddCVarForm_Resize", [&] {
        // The grid takes the room the dialog gains; the buttons keep to the bottom.
        const double W = PixelsToTwipsX(e->size().width()), H = PixelsToTwipsY(e->size().height());
        const double top = H - kButtonHeight - 150;
        // Leaves a 105-twip gap above the buttons, below the grid's fixed top of 1440.
        const double gridHeight = top - 105 - 1440;
        if (W > 240 && gridHeight > 0) SetGeometryTwips(msgAddCVar, {120, 1440, W - 240, gridHeight});
        const double right = W - 120;
        SetGeometryTwips(cmdAddCVarHelp, {right - 1095, top, 1095, kButtonHeight});
        SetGeometryTwips(cmdAddCVarCancel, {right - 1095 - 345 - 1095, top, 1095, kButtonHeight});
        SetGeometryTwips(cmdAddCVarOK, {right - 1095 - 345 - 1095 - 165 - 1155, top, 1155, kButtonHeight});
        // The Change button keeps 2295 twips unless its caption needs more.
        const double changeWidth = std::max(2295.0, PixelsToTwipsX(cmdAddCVarChangeCurrSim->sizeHint().width()));
        SetGeometryTwips(cmdAddCVarChangeCurrSim, {120, top, changeWidth, kButtonHeight});
    });
}

// ---------------------------------------------------------------------------
// The command

void RunAddCVarSequence(QWidget* mainWindow) {
    Guard("mnuEditAddControlVariable_Click", [&] {
        // -1 marks the sequence active; the OK handler refuses to add when it is not.
        Eng.ProjStatus.CVarChangeActive = -1;
        // The status-bar text is kept and handed back with message 101 when the sequence ends.
        const std::string kept = GetMainStatusBarMessage();
        SetMainStatusBarMessage(14);
        CVarChangeInfoRec& ci = Eng.CVarChangeInfo;
        ci.RemoveMode = 0;
        // One more variable than now; the backup arrays are sized to the current upper bounds of
        // the in-use flags and of the database.
        ci.NewNoOfCVar = Eng.NoOfCVar + 1;
        ci.AddMode = 0;
        ci.CVarInUseBackup.ReDim(Eng.ProjStatus.CVarInUse.UBound());
        ci.AddCVarVal.ReDim(Eng.MainDbaseList.UBound());
        ci.AddCVarStatus.ReDim(Eng.MainDbaseList.UBound());
        // Cleared here, so only a Cancelled still 0 after the change dialog goes on to the Add
        // dialog.
        ci.Cancelled = 0;
        {
            frmChangeCurrSimplex change(mainWindow);
            change.exec();
        }
        if (ci.Cancelled == 0) {
            frmAddCVar add(mainWindow);
            add.exec();
        }
        SetMainStatusBarMessage(101, kept);
    });
}

}  // namespace quendrix
