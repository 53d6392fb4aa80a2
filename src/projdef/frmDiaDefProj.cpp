/*
 * Modal dialog that edits a working copy of the project definition (the Eng.DefProj* fields),
 * loaded from the main lists when the dialog is built. The working copy is shown on four pages:
 * basic information, a grid of control variables, response variables and the algorithm.
 * Program-side setters change a control with its signals blocked and then run the handler
 * registered for it, so code and user edits take the same path. Numbers shown are remembered with
 * their exact value, and reading the same text back returns that value. OK reads the controls into
 * the working copy and runs its checks before copying anything to the main lists. Tab switches
 * move the tab stops so that Tab reaches only the visible page.
 */
#include "frmDiaDefProj.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "EngineHost.h"
#include "HelpService.h"
#include "ProjDefEntry.h"
#include "QxCharFilter.h"
#include "QxError.h"
#include "QxFlexGrid.h"
#include "QxHourglass.h"
#include "QxTabStrip.h"
#include "QxText.h"
#include "QxTextBox.h"
#include "ShellState.h"
#include "Twips.h"
#include "modFlexGridMisc.h"
#include "modMessage.h"
#include "modProjectLife.h"

namespace quendrix {

namespace {

// Caption and help context of each page (tab 1..4).
struct PageInfo {
    const char* Caption;
    int32_t HelpContext;
};
// Indexed by tab number minus one. The caption becomes the window title when a tab is clicked, and
// the help context feeds both HelpContextID and the Help button.
constexpr PageInfo kPages[4] = {
    {"Definition of Basic Project Information", 61},
    {"Definition of Control Variables", 62},
    {"Definition of Response Variables", 63},
    {"Definition of Optimization Algorithm", 69},
};

// Which fields of a response a copy takes: the names only, every field the
// dialog edits (all but Reserved, which the program never sets), or all.
enum RVarFields { RVarFieldsNames, RVarFieldsEdited, RVarFieldsAll };
void CopyRVar(const RVarRec& from, RVarRec& to, RVarFields fields) {
    if (fields == RVarFieldsNames) {
        to.Name = from.Name;
        to.Unit = from.Unit;
        return;
    }
    // Saved before the whole-record assignment, which overwrites it; only the Edited mode puts it
    // back.
    const double reserved = to.Reserved;
    to = from;
    if (fields == RVarFieldsEdited) to.Reserved = reserved;
}

// The client area of the designed dialog, in twips.
constexpr double kDialogWidthTwips = 9075;
constexpr double kDialogHeightTwips = 6870;

}  // namespace

// ---------------------------------------------------------------------------
// Construction and Load

frmDiaDefProj::frmDiaDefProj(QWidget* parent) : QxModalDialog(parent) {
    // This title lasts only until a tab is clicked, which sets the page caption instead.
    setWindowTitle(QStringLiteral("DefProj"));
    setSizeGripEnabled(true);
    // The controls must exist before Load, which fills them from the working copy.
    BuildControls();
    // The designed size, in the middle of the screen.
    resize(TwipsToPixelsX(kDialogWidthTwips), TwipsToPixelsY(kDialogHeightTwips));
    // The dialog is centred on the parent's screen, or on the primary screen when there is no
    // parent.
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    // Load runs in the constructor, so the dialog is filled before the caller picks a tab or calls
    // exec.
    DiaDefProjForm_Load();
    // No button for Esc: a stray Escape must not throw away a whole
    // definition.  The close box is Cancel: nothing committed, the next
    // step's text given back.
    SetCancelButton(cmdDefProjCancel, [this] { cmdDefProjCancel_Click(); });
    EscapeCancels = false;
}

frmDiaDefProj::~frmDiaDefProj() = default;

void frmDiaDefProj::BuildControls() {
    auto* outer = new QVBoxLayout(this);
    tabDefProj = new QxTabStrip(this);
    tabDefProj->addTab(QStringLiteral("Basic &Information"));
    tabDefProj->addTab(QStringLiteral("Control &Variables"));
    tabDefProj->addTab(QStringLiteral("&Response Variables"));
    tabDefProj->addTab(QStringLiteral("&Algorithm"));
    tabDefProj->setExpanding(false);
    stkDefProjTab = new QStackedWidget(this);
    for (int i = 0; i < 4; ++i) {
        fraDefProjTab[i] = new QFrame(stkDefProjTab);
        fraDefProjTab[i]->setFrameShape(QFrame::NoFrame);
        stkDefProjTab->addWidget(fraDefProjTab[i]);
    }
    outer->addWidget(tabDefProj);
    outer->addWidget(stkDefProjTab, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdDefProjOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdDefProjCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdDefProjHelp = new QPushButton(QStringLiteral("&Help"), this);
    for (QPushButton* b : {cmdDefProjOK, cmdDefProjCancel, cmdDefProjHelp}) {
        b->setAutoDefault(false);  // Enter in a text box is the box's own key
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);

    BuildBasicPage(fraDefProjTab[0]);
    BuildCVarPage(fraDefProjTab[1]);
    BuildRVarPage(fraDefProjTab[2]);
    BuildAlgoPage(fraDefProjTab[3]);

    // Both handlers turn the strip's 0-based index into the 1-based page number. BeforeClick gets
    // the page being left, and its result is false when that page's checks fail.
    tabDefProj->BeforeClick = [this](int oldIndex, int) { return tabDefProj_BeforeClick(oldIndex + 1); };
    connect(tabDefProj, &QxTabStrip::TabClicked, this, [this](int index) { tabDefProj_Click(index + 1); });
    connect(cmdDefProjOK, &QPushButton::clicked, this, [this] { cmdDefProjOK_Click(); });
    connect(cmdDefProjCancel, &QPushButton::clicked, this, [this] { cmdDefProjCancel_Click(); });
    connect(cmdDefProjHelp, &QPushButton::clicked, this, [this] { cmdDefProjHelp_Click(); });
}

void frmDiaDefProj::BuildBasicPage(QFrame* page) {
    auto* g = new QGridLayout(page);
    lblProjTitle = new QLabel(QStringLiteral("Project Title:"), page);
    txtProjTitle = new QLineEdit(page);
    lblProjDate = new QLabel(QStringLiteral("Project Date:"), page);
    txtProjDate = new QLineEdit(page);
    lblProjSuperv = new QLabel(QStringLiteral("Project Supervisor:"), page);
    txtProjSuperv = new QLineEdit(page);
    fraProjNotes = new QGroupBox(QStringLiteral("Project Notes"), page);
    txtProjNotes = new QxMultiLineTextBox(fraProjNotes);
    txtProjNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtProjNotes->setTabChangesFocus(true);
    auto* nl = new QVBoxLayout(fraProjNotes);
    nl->addWidget(txtProjNotes);
    g->addWidget(lblProjTitle, 0, 0);
    g->addWidget(txtProjTitle, 0, 1, 1, 3);
    g->addWidget(lblProjDate, 1, 0);
    g->addWidget(txtProjDate, 1, 1);
    g->addWidget(lblProjSuperv, 1, 2);
    g->addWidget(txtProjSuperv, 1, 3);
    g->addWidget(fraProjNotes, 2, 0, 1, 4);
    g->setRowStretch(2, 1);
    g->setColumnStretch(3, 1);
    for (QLineEdit* box : {txtProjTitle, txtProjDate, txtProjSuperv}) AcceptOnlyStorableText(*box);
    // Watched in eventFilter: a click on the label sends the focus to the title box.
    lblProjTitle->installEventFilter(this);
}

// The handler is stored under the control so that the program-side setters can run it. textEdited
// itself fires only for user edits, not for setText.
void frmDiaDefProj::ConnectBox(QLineEdit* box, std::function<void()> change) {
    changeHandlers_.insert(box, change);
    connect(box, &QLineEdit::textEdited, this, [change] { change(); });
}

// Program-side setters: the control takes the value without Qt's signals, and
// the control's handler runs when the value really changed.
void frmDiaDefProj::SetBoxText(QLineEdit* box, const std::string& text) {
    // Same text returns at once, so the handler runs only on a real change. A box with no
    // registered handler just takes the text.
    const QString t = QString::fromStdString(text);
    if (box->text() == t) return;
    {
        const QSignalBlocker block(box);
        box->setText(t);
    }
    if (auto it = changeHandlers_.find(box); it != changeHandlers_.end()) (*it)();
}

void frmDiaDefProj::SetScrollValue(QScrollBar* bar, int value) {
    if (bar->value() == value) return;
    {
        const QSignalBlocker block(bar);
        bar->setValue(value);
    }
    if (bar->value() != value) return;  // outside the bar's range: nothing moved
    if (auto it = changeHandlers_.find(bar); it != changeHandlers_.end()) (*it)();
}

// An index past the last item is ignored, and so is the handler.
void frmDiaDefProj::SetListIndex(QComboBox* list, int index) {
    if (list->currentIndex() == index || index >= list->count()) return;
    {
        const QSignalBlocker block(list);
        list->setCurrentIndex(index);
    }
    if (auto it = changeHandlers_.find(list); it != changeHandlers_.end()) (*it)();
}

// Checking one option unchecks its auto-exclusive siblings, whose signals would fire too, so every
// radio button under the same parent is blocked. The blockers are released before the handler
// runs, and only the chosen option's handler runs.
void frmDiaDefProj::SetOptionValue(QRadioButton* option) {
    if (option->isChecked()) return;
    std::vector<std::unique_ptr<QSignalBlocker>> blocks;
    for (QObject* o : option->parent()->children())
        if (auto* r = qobject_cast<QRadioButton*>(o)) blocks.push_back(std::make_unique<QSignalBlocker>(r));
    option->setChecked(true);
    blocks.clear();
    if (auto it = changeHandlers_.find(option); it != changeHandlers_.end()) (*it)();
}

void frmDiaDefProj::SetCheckValue(QCheckBox* box, bool checked) {
    if (box->isChecked() == checked) return;
    {
        const QSignalBlocker block(box);
        box->setChecked(checked);
    }
    if (auto it = changeHandlers_.find(box); it != changeHandlers_.end()) (*it)();
}

// Keyed by (box, 0), the text is stored with the exact double, so BoxNumber returns that same
// double as long as the box still shows this text.
void frmDiaDefProj::ShowNumber(QLineEdit* box, double value) {
    const QString text = QString::fromStdString(NumToText(value));
    shownNumbers_.insert({box, 0}, {text, value});
    SetBoxText(box, text.toStdString());
}

QString frmDiaDefProj::ShownCellNumber(int32_t row, int32_t col, double value) {
    const QString text = QString::fromStdString(NumToText(value));
    // The key row*16+col stays unique while col is below 16: row 2, column 3 gives 35, and no
    // other cell of the 7-column grid shares it.
    shownNumbers_.insert({msgDefCont, row * 16 + col}, {text, value});
    return text;
}

namespace {
// The remembered value is used only when the current text equals the text that was shown. After an
// edit the new text is parsed with TextToNum, and the result is false if it cannot be read.
bool RememberedOrRead(const QHash<QPair<const QObject*, int>, QPair<QString, double>>& shown,
                      QPair<const QObject*, int> key, const QString& text, double& value) {
    if (auto it = shown.find(key); it != shown.end() && it->first == text) {
        value = it->second;
        return true;
    }
    return TextToNum(text.toStdString(), value);
}
}  // namespace

bool frmDiaDefProj::BoxNumber(const QLineEdit* box, double& value) const {
    return RememberedOrRead(shownNumbers_, {box, 0}, box->text(), value);
}

bool frmDiaDefProj::CellNumber(int32_t row, int32_t col, const QString& text, double& value) const {
    return RememberedOrRead(shownNumbers_, {msgDefCont, row * 16 + col}, text, value);
}

void frmDiaDefProj::DiaDefProjForm_Load() {
    Hourglass hourglass;
    Guard("DiaDefProjForm_Load", [&] {
        // -1 marks the load in progress. It is set back to 0 inside the guard and again after it,
        // so it ends at 0 even if a guarded step stops early.
        DiaDefProjLoading = -1;
        SetMainStatusBarMessage(4);
        DefRVarNum = 1;
        {
            // With signals blocked, clearing and refilling the lists runs no change handler, and
            // index -1 leaves each list blank until the working copy selects an entry.
            const QSignalBlocker b1(cboRVarInfluence), b2(cboRVarObjective), b3(cboRVarMFunction),
                b4(cboAlgReEvSett);
            cboRVarInfluence->clear();
            cboRVarInfluence->addItems({"Low", "Medium", "High"});
            cboRVarObjective->clear();
            cboRVarObjective->addItems({"Minimization", "Maximization", "Target Value"});
            cboRVarMFunction->clear();
            cboRVarMFunction->addItems({"Proportional", "Fast near High Limit", "Fast near Low Limit"});
            cboAlgReEvSett->clear();
            cboAlgReEvSett->addItems({"No.var + 1", "No.var + 3"});
            for (QComboBox* c : {cboRVarInfluence, cboRVarObjective, cboRVarMFunction, cboAlgReEvSett})
                c->setCurrentIndex(-1);  // nothing selected until the working copy says so
        }
        NoOfCVarChanged = NoOfRVarChanged = BasicInfoChanged = CVarChanged = CVarStepRefMixChanged = 0;
        RVarNameChanged = RVarMembChanged = AlgoChanged = FirstSimTypeChanged = 0;
        // The order matters: the working copy is copied from the main lists first, and the
        // controls are then filled from it.
        LoadDiaDefProjDisplayValues();
        LoadDiaDefProjControls();
        cboAlgReEvSett->setEnabled(chkReevaluate->isChecked());
        AppliedNoOfCVarText = IntToText(Eng.DefProjNoOfCVar);
        AppliedNoOfRVarText = IntToText(Eng.DefProjNoOfRVar);
        // With a single response there is nothing to move to. Otherwise Back starts disabled
        // because DefRVarNum starts at 1.
        if (Eng.DefProjNoOfRVar == 1) {
            cmdDefRVarGoTo->setEnabled(false);
            cmdDefRVarBack->setEnabled(false);
            cmdDefRVarNext->setEnabled(false);
        } else {
            cmdDefRVarGoTo->setEnabled(true);
            cmdDefRVarBack->setEnabled(false);
            cmdDefRVarNext->setEnabled(true);
        }
        // Once the first simplex has responses, the counts and the first-simplex frame are
        // disabled, and grid columns 3, 4 and 6 (Step Size, Reference Value, Mixture) are dimmed.
        if (Eng.ProjStatus.FirstSimEvaluated == 1) {
            txtNumOfCVar->setEnabled(false);
            txtNumOfRVar->setEnabled(false);
            fraAlgoFirstSim->setEnabled(false);
            DimmDefContCol(3, 0);
            DimmDefContCol(4, 0);
            DimmDefContCol(6, 0);
        }
        // Every tab stop is switched off here; a page's stops come back when its tab is clicked.
        ClearAllDefProjTabStop();
        DiaDefProjLoading = 0;
        UpdateMembInfChart();
    });
    DiaDefProjLoading = 0;
}

void frmDiaDefProj::LoadDiaDefProjDisplayValues() {
    Guard("LoadDiaDefProjDisplayValues", [&] {
        Eng.DefProjBasicInfo = Eng.BasicInfo;
        Eng.DefProjNoOfCVar = Eng.NoOfCVar;
        Eng.DefProjNoOfRVar = Eng.NoOfRVar;
        Eng.DefProjCVarList.ReDimPreserve(Eng.DefProjNoOfCVar - 1);
        Eng.DefProjRVarList.ReDimPreserve(Eng.DefProjNoOfRVar - 1);
        // Only slots with CVarInUse 1 are copied, packed from index 0: slots in use {1, 0, 1} give
        // working entries 0 and 1 taken from slots 0 and 2.
        int32_t j = 0;
        for (int32_t i = 0; i < Eng.ProjStatus.NoOfCVarSlots; ++i) {
            if (Eng.ProjStatus.CVarInUse[i] != 1) continue;
            Eng.DefProjCVarList[j] = Eng.CVarInfoList[i];
            ++j;
        }
        for (int32_t i = 0; i < Eng.DefProjNoOfRVar; ++i)
            CopyRVar(Eng.RVarInfoList[i], Eng.DefProjRVarList[i], RVarFieldsEdited);
        Eng.DefProjAlgoInfo = Eng.AlgoInfo;
    });
}

void frmDiaDefProj::LoadDiaDefProjControls() {
    Guard("LoadDiaDefProjControls", [&] {
        // basic information
        txtProjTitle->setText(QString::fromStdString(Eng.DefProjBasicInfo.ProjTitle));
        txtProjDate->setText(QString::fromStdString(Eng.DefProjBasicInfo.ProjDate));
        txtProjSuperv->setText(QString::fromStdString(Eng.DefProjBasicInfo.ProjSupervisor));
        txtProjNotes->SetStoredText(QString::fromStdString(Eng.DefProjBasicInfo.ProjNotes));

        // control variables
        SetBoxText(txtNumOfCVar, IntToText(Eng.DefProjNoOfCVar));
        SizeMsgDefCont(Eng.DefProjNoOfCVar);
        const char* headers[] = {"Name", "Unit", "Step Size", "Reference Value", "Decimals", "Mixture"};
        for (int c = 1; c <= 6; ++c) msgDefCont->SetTextMatrix(0, c, QString::fromLatin1(headers[c - 1]));
        auto stepRefText = [this](int32_t r, int32_t col, double v) {
            return v == UndefinedValue ? QStringLiteral("--") : ShownCellNumber(r, col, v);
        };
        for (int32_t j = 0; j < Eng.DefProjNoOfCVar; ++j) {
            const CVarRec& c = Eng.DefProjCVarList[j];
            const int32_t r = j + 1;
            msgDefCont->SetTextMatrix(r, 1, QString::fromStdString(c.Name));
            msgDefCont->SetTextMatrix(r, 2, QString::fromStdString(c.Unit));
            // Step size and reference value are written only for a defined project, and
            // UndefinedValue shows as "--". Other cells are written for every row, with grid row r
            // holding working entry r-1.
            if (Eng.ProjStatus.ProjDefined == 1) {
                msgDefCont->SetTextMatrix(r, 3, stepRefText(r, 3, c.StepSize));
                msgDefCont->SetTextMatrix(r, 4, stepRefText(r, 4, c.RefValue));
            }
            msgDefCont->SetTextMatrix(r, 5, QString::fromStdString(IntToText(c.Decimals)));
            msgDefCont->SetTextMatrix(r, 6, c.Mixture != 0 ? QStringLiteral("Y") : QStringLiteral("N"));
        }
        for (int c = 0; c < msgDefCont->Cols(); ++c) AutoAdjustFlexGrid(*msgDefCont, c);
        txtDefProjFlexEdit->setText(QString());

        // response variables
        SetBoxText(txtNumOfRVar, IntToText(Eng.DefProjNoOfRVar));
        LoadDefRespControls();

        // algorithm
        const AlgoRec a = Eng.DefProjAlgoInfo;
        // Option 0, 1 and 2 stand for Modified, Classical and UserDef. For the method, Basic is
        // option 1 and Modified option 0. A value outside these cases, or a ReEvOn or ReEvSetting
        // outside 0/1 and the two settings, leaves the control as it was.
        if (a.FirstSimplexType == FirstSimModified)
            SetOptionValue(optFirstSimplex[0]);
        else if (a.FirstSimplexType == FirstSimClassical)
            SetOptionValue(optFirstSimplex[1]);
        else if (a.FirstSimplexType == FirstSimUserDef)
            SetOptionValue(optFirstSimplex[2]);
        if (a.SimplexMethod == MethodBasic)
            SetOptionValue(optSimplexMethod[1]);
        else if (a.SimplexMethod == MethodModified)
            SetOptionValue(optSimplexMethod[0]);
        if (a.ReEvOn == 0)
            SetCheckValue(chkReevaluate, false);
        else if (a.ReEvOn == 1)
            SetCheckValue(chkReevaluate, true);
        if (a.ReEvSetting == ReEvNoVarPlus1)
            SetListIndex(cboAlgReEvSett, 0);
        else if (a.ReEvSetting == ReEvNoVarPlus3)
            SetListIndex(cboAlgReEvSett, 1);
        lblAlgNoCVar[1]->setText(QString::fromStdString(IntToText(Eng.DefProjNoOfCVar)));
        // ShowNumber lets CheckQRanges read back these exact coefficients while the boxes are
        // untouched.
        ShowNumber(txtRCoeff, Eng.DefProjAlgoInfo.RCoeff);
        ShowNumber(txtCnegCoeff, Eng.DefProjAlgoInfo.CnegCoeff);
        ShowNumber(txtCposCoeff, Eng.DefProjAlgoInfo.CposCoeff);
        ShowNumber(txtECoeff, Eng.DefProjAlgoInfo.ECoeff);
    });
}

void frmDiaDefProj::DiaDefProjForm_Activate() {
    const int tab = SelectedDefProjTab();
    if (tab >= 1 && tab <= 4) HelpContextID = kPages[tab - 1].HelpContext;
}

void frmDiaDefProj::changeEvent(QEvent* e) {
    // Runs each time the dialog becomes the active window; the base class still gets the event.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        Guard("DiaDefProjForm_Activate", [&] { DiaDefProjForm_Activate(); });
    QxModalDialog::changeEvent(e);
}

// ---------------------------------------------------------------------------
// Reading the controls back and committing

void frmDiaDefProj::PutDiaDefProjValuesToDefProjLists() {
    // Only the basic information and the control-variable grid are read here. Step size and
    // reference value cells that are empty or show "--" become UndefinedValue, and any other
    // unreadable cell raises ErrTypeMismatch.
    Guard("PutDiaDefProjValuesToDefProjLists", [&] {
        Eng.DefProjBasicInfo.ProjTitle = txtProjTitle->text().toStdString();
        Eng.DefProjBasicInfo.ProjDate = txtProjDate->text().toStdString();
        Eng.DefProjBasicInfo.ProjSupervisor = txtProjSuperv->text().toStdString();
        Eng.DefProjBasicInfo.ProjNotes = txtProjNotes->StoredText().toStdString();
        // A single "Y" row makes no mixture, so it gets no fill variable either.
        const int32_t fill = GetNoOfDefMixCVar() >= 2 ? GetDefMixFillCVarIndex() : -1;
        for (int32_t j = 0; j < Eng.DefProjNoOfCVar; ++j) {
            const int32_t r = j + 1;
            CVarRec& c = Eng.DefProjCVarList[j];
            c.Name = msgDefCont->TextMatrix(r, 1).toStdString();
            c.Unit = msgDefCont->TextMatrix(r, 2).toStdString();
            auto readStepRef = [&](int col) {
                const QString t = msgDefCont->TextMatrix(r, col);
                if (t.isEmpty() || t == QStringLiteral("--")) return UndefinedValue;
                double v = 0.0;
                if (!CellNumber(r, col, t, v)) RaiseError(ErrTypeMismatch);
                return v;
            };
            c.StepSize = readStepRef(3);
            c.RefValue = readStepRef(4);
            double d = 0.0;
            if (!TextToNum(msgDefCont->TextMatrix(r, 5).toStdString(), d)) RaiseError(ErrTypeMismatch);
            c.Decimals = CLng(d);
            const QString mix = msgDefCont->TextMatrix(r, 6);
            // A Mixture cell showing neither "N" nor "Y" leaves the working value as it was.
            if (mix == QStringLiteral("N"))
                c.Mixture = 0;
            else if (mix == QStringLiteral("Y"))
                c.Mixture = 1;
            c.MixFill = j == fill ? 1 : 0;
        }
    });
}

// 0 means the definition is incomplete, as cmdDefProjOK_Click reads it.
int32_t frmDiaDefProj::CheckIfProjDefined() { return DefProjComplete(); }

bool frmDiaDefProj::PutDefProjValuesToMainLists() {
    return Guard("PutDefProjValuesToMainLists", [&] {
        DefProjBasicInfoToMainList();
        Eng.NoOfCVar = Eng.DefProjNoOfCVar;
        // The slot layout, the mixture flag and SimplexDim are rebuilt only before the first
        // reflection; after that only the values are copied into the slots in use. For example, 4
        // variables with 3 "Y" rows give MixtureProject -1 and SimplexDim 3.
        if (Eng.ProjStatus.FirstReflectionDone == 0) {
            Eng.ProjStatus.NoOfCVarSlots = Eng.NoOfCVar;
            Eng.ProjStatus.CVarInUse.ReDim(Eng.NoOfCVar - 1);
            for (int32_t i = 0; i < Eng.NoOfCVar; ++i) Eng.ProjStatus.CVarInUse[i] = 1;
            const int32_t m = GetNoOfDefMixCVar();
            if (m < 2) {
                Eng.ProjStatus.MixtureProject = 0;
                Eng.SimplexDim = Eng.NoOfCVar;
            } else {
                Eng.ProjStatus.MixtureProject = -1;
                Eng.ProjStatus.MixFillCVarIndex = GetDefMixFillCVarIndex();
                Eng.SimplexDim = Eng.NoOfCVar - 1;
            }
        }
        Eng.NoOfRVar = Eng.DefProjNoOfRVar;
        Eng.CVarInfoList.ReDim(Eng.NoOfCVar - 1);
        Eng.RVarInfoList.ReDim(Eng.NoOfRVar - 1);
        DefProjCVarToMainList();
        // Mode 1 copies every response field, Reserved included.
        DefProjRVarToMainList(1);
        DefProjAlgoToMainList();
    });
}

void frmDiaDefProj::DefProjBasicInfoToMainList() {
    Guard("DefProjBasicInfoToMainList", [&] { Eng.BasicInfo = Eng.DefProjBasicInfo; });
}

void frmDiaDefProj::DefProjCVarToMainList() {
    Guard("DefProjCVarToMainList", [&] {
        // Once the first simplex has responses the step sizes, reference values
        // and mixture columns are locked: the simplex was built on them, so only
        // what names and shows a variable is taken.
        const bool namesOnly = Eng.ProjStatus.FirstSimEvaluated == 1;
        // j walks the packed working list while i walks the slots, mirroring
        // LoadDiaDefProjDisplayValues; Decimals is also copied when only names are taken.
        int32_t j = 0;
        for (int32_t i = 0; i < Eng.ProjStatus.NoOfCVarSlots; ++i) {
            if (Eng.ProjStatus.CVarInUse[i] != 1) continue;
            const CVarRec& from = Eng.DefProjCVarList[j];
            CVarRec& to = Eng.CVarInfoList[i];
            if (namesOnly) {
                to.Name = from.Name;
                to.Unit = from.Unit;
                to.Decimals = from.Decimals;
            } else {
                to = from;
            }
            ++j;
        }
    });
}

void frmDiaDefProj::DefProjRVarToMainList(int32_t mode) {
    Guard("DefProjRVarToMainList", [&] {
        // Mode 1 takes every field; any other mode takes Name and Unit only.
        for (int32_t i = 0; i < Eng.NoOfRVar; ++i)
            CopyRVar(Eng.DefProjRVarList[i], Eng.RVarInfoList[i], mode == 1 ? RVarFieldsAll : RVarFieldsNames);
    });
}

void frmDiaDefProj::DefProjAlgoToMainList() {
    Guard("DefProjAlgoToMainList", [&] { Eng.AlgoInfo = Eng.DefProjAlgoInfo; });
}

// ---------------------------------------------------------------------------
// OK, Cancel, Help and the ways out

void frmDiaDefProj::cmdDefProjOK_Click() {
    Guard("cmdDefProjOK_Click", [&] {
        // On the grid page, the cell editor's text is first put back into the grid so that the
        // checks and the read see it.
        if (SelectedDefProjTab() == 2) FlexGridLeaveCell(*msgDefCont, *txtDefProjFlexEdit);
        // A cell that cannot be read stops OK before anything is read or committed.
        if (CheckDefContReadable(DefContRows()) != 0) {
            SelectDefProjTab(2);
            return;
        }
        PutDiaDefProjValuesToDefProjLists();
        // For an incomplete definition, an OK answer to the message closes the dialog without
        // committing; any other answer leaves it open.
        if (CheckIfProjDefined() == 0) {
            // ProjDefined keeps its value: nothing is committed here.
            if (QuendrixMessage(1) == AnswerOK) {
                SetMainStatusBarMessage(100);
                Unload();
            }
            return;
        }
        // Each check returns nonzero on failure and keeps the dialog open. The working copy
        // already holds the values read above.
        if (CheckLowTargHigh() != 0) return;
        if (CheckMixtureDefinition() != 0) return;
        if (CheckQRanges() != 0) return;
        // A running project goes through RedefineRunningProject instead; on that path this method
        // neither unloads the dialog nor sets ProjDefined.
        if (Eng.ProjStatus.FirstSimInitialized == 0) {
            if (!PutDefProjValuesToMainLists()) return;
            Eng.ProjStatus.ProjDefined = 1;
            SetNewProjCap();
            Host().SetMCStatus(MCProjectDefined, 0);
            SetMainStatusBarMessage(5);
            Unload();
        } else {
            RedefineRunningProject();
        }
    });
}

void frmDiaDefProj::cmdDefProjCancel_Click() {
    // Nothing goes to the main lists; the working copy keeps whatever was already read into it.
    Guard("cmdDefProjCancel_Click", [&] {
        SetMainStatusBarMessage(100);
        Unload();
    });
}

void frmDiaDefProj::cmdDefProjHelp_Click() {
    Guard("cmdDefProjHelp_Click", [&] {
        const int tab = SelectedDefProjTab();
        if (tab >= 1 && tab <= 4) ShowHelpContext(kPages[tab - 1].HelpContext);
    });
}

bool frmDiaDefProj::eventFilter(QObject* watched, QEvent* e) {
    // Returning false lets the label still receive its press.
    if (watched == lblProjTitle && e->type() == QEvent::MouseButtonPress) {
        Guard("lblProjTitle_Click", [&] { lblProjTitle_Click(); });
        return false;
    }
    if ((watched == hsbRVarNumDefInfluence || watched == hsbRVarNumDefMfunction) && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        // Unmodified Left and Right move the two response scroll bars by one step and are consumed
        // here.
        if (k->modifiers() == Qt::NoModifier && (k->key() == Qt::Key_Left || k->key() == Qt::Key_Right)) {
            static_cast<QScrollBar*>(watched)->triggerAction(k->key() == Qt::Key_Left
                                                                 ? QAbstractSlider::SliderSingleStepSub
                                                                 : QAbstractSlider::SliderSingleStepAdd);
            return true;
        }
    }
    if (e->type() == QEvent::FocusOut) {
        // A message box or menu taking the focus for a moment is not leaving the box.
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (watched == txtNumOfCVar) txtNumOfCVar_LostFocus();
            if (watched == txtNumOfRVar) txtNumOfRVar_LostFocus();
        }
    }
    return QxModalDialog::eventFilter(watched, e);
}

// ---------------------------------------------------------------------------
// The checks as OK and the pages run them

std::vector<DefContRowTexts> frmDiaDefProj::DefContRows() const {
    // Row 0 holds the headers and is skipped, so entry 0 is grid row 1. Each entry holds columns 3
    // to 6 as text.
    std::vector<DefContRowTexts> rows;
    for (int32_t r = 1; r < msgDefCont->Rows(); ++r)
        rows.push_back({msgDefCont->TextMatrix(r, 3).toStdString(), msgDefCont->TextMatrix(r, 4).toStdString(),
                        msgDefCont->TextMatrix(r, 5).toStdString(), msgDefCont->TextMatrix(r, 6).toStdString()});
    return rows;
}

int32_t frmDiaDefProj::CheckLowTargHigh() {
    int32_t objective = -1;
    // The objective of the response on show is used. If reading it fails, the result is 0 and
    // nothing is blocked.
    if (!Guard("CheckLowTargHigh", [&] { objective = ShownRVar().Objective; })) return 0;
    return quendrix::CheckLowTargHigh(objective, txtRVarLowLimit->text().toStdString(),
                                      txtRVarTargetValue->text().toStdString(),
                                      txtRVarHighLimit->text().toStdString());
}

int32_t frmDiaDefProj::CheckMixtureDefinition() {
    // Once the first simplex has responses the Step Size, Reference Value and
    // Mixture cells are locked and OK takes nothing from them: what they show
    // was checked when it was entered, or was set by the program (a variable
    // added during the run has -1 for both), and the user could mend nothing.
    if (Eng.ProjStatus.FirstSimEvaluated == 1) return 0;
    const int32_t result = quendrix::CheckMixtureDefinition(Eng.DefProjAlgoInfo.FirstSimplexType, DefContRows());
    // On failure the grid page is shown so that the cells at fault are in view.
    if (result != 0) SelectDefProjTab(2);
    return result;
}

int32_t frmDiaDefProj::CheckQRanges() {
    // Every method but Basic moves by the coefficients typed: also one that
    // a project file holds and no option shows.  Once every box reads as a
    // number, its handler has put that number in the working copy: the
    // numbers OK commits are judged, as the project file's rule judges them.
    double v = 0.0;
    // v is scratch; only whether all four boxes read matters, and the first unreadable box ends
    // the test. An unreadable box passes no coefficients; the first argument is true for any
    // method but Basic.
    const bool readable =
        BoxNumber(txtRCoeff, v) && BoxNumber(txtCnegCoeff, v) && BoxNumber(txtCposCoeff, v) && BoxNumber(txtECoeff, v);
    const int32_t result =
        quendrix::CheckQRanges(!optSimplexMethod[1]->isChecked(),
                               readable ? std::optional<Coefficients>(CoefficientsOf(Eng.DefProjAlgoInfo))
                                        : std::nullopt);
    if (result != 0) SelectDefProjTab(4);
    return result;
}

// Both are worked out from the grid's current text, not from the working copy.
int32_t frmDiaDefProj::GetNoOfDefMixCVar() { return quendrix::GetNoOfDefMixCVar(DefContRows()); }
int32_t frmDiaDefProj::GetDefMixFillCVarIndex() { return quendrix::GetDefMixFillCVarIndex(DefContRows()); }

// ---------------------------------------------------------------------------
// Pages, captions, help contexts and tab stops

bool frmDiaDefProj::SelectDefProjTab(int n) { return tabDefProj->SelectTab(n - 1); }

int frmDiaDefProj::SelectedDefProjTab() const { return tabDefProj->currentIndex() + 1; }

// tab is the page being left. Page 2 first puts the cell editor's text into the grid, and page 3
// is kept on screen when the limits fail the check. Each page that is left loses its tab stops so
// that Tab cannot reach hidden controls.
bool frmDiaDefProj::tabDefProj_BeforeClick(int tab) {
    bool allow = true;
    Guard("tabDefProj_BeforeClick", [&] {
        switch (tab) {
        case 1: SetDefProjTabStop(1, false); break;
        case 2:
            FlexGridLeaveCell(*msgDefCont, *txtDefProjFlexEdit);
            SetDefProjTabStop(2, false);
            break;
        case 3:
            if (CheckLowTargHigh() != 0) {
                allow = false;
                return;
            }
            SetDefProjTabStop(3, false);
            break;
        case 4: SetDefProjTabStop(4, false); break;
        default: break;
        }
    });
    return allow;
}

void frmDiaDefProj::tabDefProj_Click(int tab) {
    Guard("tabDefProj_Click", [&] {
        // Page numbers outside 1..4 are ignored.
        if (tab < 1 || tab > 4) return;
        stkDefProjTab->setCurrentWidget(fraDefProjTab[tab - 1]);
        setWindowTitle(QString::fromLatin1(kPages[tab - 1].Caption));
        HelpContextID = kPages[tab - 1].HelpContext;
        // Only the shown page's controls become tab stops.
        SetDefProjTabStop(tab, true);
        // The focus was on a control of the page just hidden (a page switched by
        // its key): the stack hands it to the new page's frame, which takes no
        // keys; it goes to the tab strip, as after a click on a tab.
        if (QApplication::focusWidget() == fraDefProjTab[tab - 1]) tabDefProj->setFocus(Qt::TabFocusReason);
    });
}

// In Tab order, first to last; FocusFirstDefProjControl focuses the first enabled control in this
// list.
std::vector<QWidget*> frmDiaDefProj::DefProjTabStops(int page) const {
    switch (page) {
    case 1: return {txtProjTitle, txtProjDate, txtProjSuperv, txtProjNotes};
    case 2: return {txtNumOfCVar, msgDefCont};
    case 3:
        return {txtNumOfRVar,           txtRVarNum,         txtRVarName,           txtRVarUnit,
                cboRVarObjective,       cboRVarInfluence,   txtRVarNumDefInfluence, hsbRVarNumDefInfluence,
                cboRVarMFunction,       txtRVarNumDefMFunction, hsbRVarNumDefMfunction, txtRVarLowLimit,
                txtRVarTargetValue,     txtRVarHighLimit};
    case 4:
        return {optFirstSimplex[0], optFirstSimplex[1], optFirstSimplex[2], optSimplexMethod[0],
                optSimplexMethod[1], txtRCoeff,         txtCnegCoeff,       txtCposCoeff,
                txtECoeff,           chkReevaluate,     cboAlgReEvSett};
    default: return {};
    }
}

// A tab stop is a control that Tab reaches; a control that is none still takes the focus on a click.
static void SetTabStop(QWidget* w, bool on) {
    if (w->focusPolicy() == Qt::NoFocus) return;  // never focusable: no tab-stop property
    // When switched on, combo boxes get WheelFocus, the usual policy for a combo box, and all
    // other controls get StrongFocus; when switched off, a control gets ClickFocus.
    w->setFocusPolicy(on ? (qobject_cast<QComboBox*>(w) ? Qt::WheelFocus : Qt::StrongFocus) : Qt::ClickFocus);
}

void frmDiaDefProj::SetDefProjTabStop(int page, bool flag) {
    Guard("SetDefProjTabStop", [&] {
        for (QWidget* w : DefProjTabStops(page)) SetTabStop(w, flag);
    });
}

void frmDiaDefProj::ClearAllDefProjTabStop() {
    Guard("ClearAllDefProjTabStop", [&] {
        // Every child is switched off first; then the tab strip, the three buttons and the grid
        // editor are switched back on, so they are reachable on every page.
        for (QWidget* w : findChildren<QWidget*>()) SetTabStop(w, false);
        for (QWidget* w : std::initializer_list<QWidget*>{tabDefProj, cmdDefProjOK, cmdDefProjCancel, cmdDefProjHelp,
                                                          txtDefProjFlexEdit})
            SetTabStop(w, true);
    });
}

void frmDiaDefProj::FocusFirstDefProjControl(int page) {
    // If no control of the page is enabled, the focus stays where it was.
    for (QWidget* w : DefProjTabStops(page))
        if (w->isEnabled()) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
}

void frmDiaDefProj::lblProjTitle_Click() { txtProjTitle->setFocus(Qt::MouseFocusReason); }

// ---------------------------------------------------------------------------

void ShowDefProjDialog(int tab) {
    Guard("ShowDefProjDialog", [&] {
        frmDiaDefProj dlg(MainWindowWidget());
        // The focus moves to the page only when the tab selection succeeds. The dialog is
        // destroyed when the guarded call ends.
        if (dlg.SelectDefProjTab(tab)) dlg.FocusFirstDefProjControl(tab);
        dlg.exec();
    });
}

}  // namespace quendrix
