// The response variables page of the project definition dialog: the count,
// the response shown, its objective, influence, shape and limits, with the
// echo rules between the preset lists, the text boxes and the sliders.
#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>
#include <array>
#include <cmath>
#include <QtCharts/QChart>

#include "EngineHost.h"
#include "QxCharFilter.h"
#include "QxChart2D.h"
#include "QxError.h"
#include "QxKeyCodes.h"
#include "QxText.h"
#include "QxTextBox.h"
#include "frmDiaDefProj.h"
#include "modFlexGridMisc.h"
#include "modMembInfCurve.h"
#include "modMessage.h"
#include "modRounding.h"

namespace quendrix {

namespace {

// This text labels a fourth list item. The item exists only while the value matches none of the
// three presets.
const QString kUserDefined = QStringLiteral("User Defined");

// The values of the preset items of the two lists, in item order.
constexpr std::array<double, 3> kInfluencePresets = {0.33, 0.67, 1.0};   // Low, Medium, High
// Each array is index-aligned with items 0 to 2 of its list. Index 3 is the User Defined item.
constexpr std::array<double, 3> kMFunctionPresets = {1.0, 3.0, 0.3};     // Proportional, the two fast ones

// The preset item of a value, -1 for none (exact equality of the reals).
int PresetOf(const std::array<double, 3>& presets, double v) {
    // The match is exact: 0.67 finds item 1, while 0.5 and 0.6700001 both give -1.
    for (size_t i = 0; i < presets.size(); ++i)
        if (presets[i] == v) return static_cast<int>(i);
    return -1;
}
int InfluencePreset(double v) { return PresetOf(kInfluencePresets, v); }
int MFunctionPreset(double v) { return PresetOf(kMFunctionPresets, v); }

// The value of preset item `index`; false for another item ("User Defined").
bool PresetValue(const std::array<double, 3>& presets, int index, double& value) {
    // Index -1 (no selection) and index 3 (User Defined) both return false and leave value
    // untouched.
    if (index < 0 || index >= static_cast<int>(presets.size())) return false;
    value = presets[static_cast<size_t>(index)];
    return true;
}

// Sets a flag for the lifetime of the object and puts back what it was.
class FlagScope {
public:
    // The previous value is saved, so nested scopes on one flag work: an inner scope ending while
    // an outer one is live puts back true, not false.
    explicit FlagScope(bool& flag) : flag_(flag), saved_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = saved_; }

private:
    bool& flag_;
    bool saved_;
};

// After a box's text is replaced, the caret goes to the end so typing carries on after the new
// text.
void CaretToEnd(QLineEdit* box) { box->setCursorPosition(box->text().size()); }

}  // namespace

// Builds the page that shows one response at a time. It holds the count and variable-number boxes
// with Back, Next and GoTo; name and unit; objective, influence and shape groups; the preview
// chart; and the limit boxes. It then wires each control to its handler.
void frmDiaDefProj::BuildRVarPage(QFrame* page) {
    auto* pageLayout = new QVBoxLayout(page);
    auto label = [page](const char* text) { return new QLabel(QString::fromLatin1(text), page); };
    txtNumOfRVar = new QxTextBox(page);
    txtRVarNum = new QxTextBox(page);
    txtNumOfRVar->setMaximumWidth(65);
    txtRVarNum->setMaximumWidth(65);
    cmdDefRVarBack = new QPushButton(QStringLiteral("<<&Back"), page);
    cmdDefRVarNext = new QPushButton(QStringLiteral("Ne&xt>>"), page);
    cmdDefRVarGoTo = new QPushButton(QStringLiteral("&GoTo"), page);
    for (QPushButton* b : {cmdDefRVarBack, cmdDefRVarNext, cmdDefRVarGoTo}) b->setAutoDefault(false);
    txtRVarName = new QLineEdit(page);
    txtRVarUnit = new QLineEdit(page);
    for (QLineEdit* box : {txtRVarName, txtRVarUnit}) AcceptOnlyStorableText(*box);

    // The page keeps to the dialog's own size: compact frames, and labels that
    // wrap rather than widen the page.
    auto compact = [](QLayout* l) {
        l->setContentsMargins(6, 4, 6, 4);
        l->setSpacing(4);
    };
    auto wrapping = [](const char* text, QWidget* parent) {
        auto* l = new QLabel(QString::fromLatin1(text), parent);
        l->setWordWrap(true);
        return l;
    };
    auto* fraObjective = new QGroupBox(QStringLiteral("Objective"), page);
    cboRVarObjective = new QComboBox(fraObjective);
    auto* ol = new QVBoxLayout(fraObjective);
    compact(ol);
    ol->addWidget(cboRVarObjective);

    auto* fraInfluence = new QGroupBox(QStringLiteral("Influence"), page);
    cboRVarInfluence = new QComboBox(fraInfluence);
    txtRVarNumDefInfluence = new QxTextBox(fraInfluence);
    hsbRVarNumDefInfluence = new QScrollBar(Qt::Horizontal, fraInfluence);
    // The influence slider counts in hundredths: a position p stands for p / 100, so 0 to 100
    // covers 0 to 1.
    hsbRVarNumDefInfluence->setRange(0, 100);
    hsbRVarNumDefInfluence->setSingleStep(1);
    hsbRVarNumDefInfluence->setPageStep(10);
    auto* il = new QGridLayout(fraInfluence);
    compact(il);
    il->addWidget(cboRVarInfluence, 0, 0, 1, 2);
    il->addWidget(wrapping("Numerical definition of Influence 0-1:", fraInfluence), 1, 0);
    il->addWidget(txtRVarNumDefInfluence, 1, 1);
    il->addWidget(hsbRVarNumDefInfluence, 2, 0, 1, 2);

    auto* fraShape = new QGroupBox(QStringLiteral("Shape"), page);
    cboRVarMFunction = new QComboBox(fraShape);
    txtRVarNumDefMFunction = new QxTextBox(fraShape);
    hsbRVarNumDefMfunction = new QScrollBar(Qt::Horizontal, fraShape);
    // The shape slider is piecewise linear, with 50 standing for 1. Positions below 50 cover 0.1
    // to 1 and positions above cover 1 to 10, as traced in the two change handlers.
    hsbRVarNumDefMfunction->setRange(1, 100);
    hsbRVarNumDefMfunction->setSingleStep(1);
    hsbRVarNumDefMfunction->setPageStep(10);
    auto* sl = new QGridLayout(fraShape);
    compact(sl);
    sl->addWidget(cboRVarMFunction, 0, 0, 1, 2);
    sl->addWidget(wrapping("Numerical definition of M-Function 0.1-10:", fraShape), 1, 0);
    sl->addWidget(txtRVarNumDefMFunction, 1, 1);
    sl->addWidget(hsbRVarNumDefMfunction, 2, 0, 1, 2);
    for (QxTextBox* box : {txtRVarNumDefInfluence, txtRVarNumDefMFunction}) box->setMaximumWidth(65);

    // Created in the order in which they stand, which is the order Tab visits them.
    txtRVarLowLimit = new QxTextBox(page);
    txtRVarTargetValue = new QxTextBox(page);
    txtRVarHighLimit = new QxTextBox(page);
    lblRVarTargetValue = label("Target:");
    fraMembInf = new QFrame(page);
    fraMembInf->setFrameShape(QFrame::StyledPanel);
    fraMembInf->setMinimumHeight(120);
    BuildMembInfChart();

    pageLayout->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    top->addWidget(label("No. of Response Variables:"));
    top->addWidget(txtNumOfRVar);
    top->addSpacing(6);
    top->addWidget(label("Variable No:"));
    top->addWidget(txtRVarNum);
    for (QPushButton* b : {cmdDefRVarBack, cmdDefRVarNext, cmdDefRVarGoTo}) {
        b->setMinimumWidth(60);  // narrower than a style's usual least button width
        top->addWidget(b);
    }
    top->addStretch(1);
    pageLayout->addLayout(top);
    auto* names = new QHBoxLayout;
    names->addWidget(label("Name:"));
    names->addWidget(txtRVarName, 3);
    names->addWidget(label("Unit:"));
    names->addWidget(txtRVarUnit, 2);
    pageLayout->addLayout(names);
    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(fraObjective);
    left->addWidget(fraInfluence);
    left->addWidget(fraShape);
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(label("Membership x Influence:"));
    right->addWidget(fraMembInf, 1);
    auto* limits = new QHBoxLayout;
    limits->addWidget(label("Low Limit:"));
    limits->addWidget(txtRVarLowLimit);
    limits->addWidget(lblRVarTargetValue);
    limits->addWidget(txtRVarTargetValue);
    limits->addWidget(label("High Limit:"));
    limits->addWidget(txtRVarHighLimit);
    right->addLayout(limits);
    body->addLayout(left, 2);
    body->addLayout(right, 3);
    pageLayout->addLayout(body, 1);

    // handlers
    ConnectBox(txtNumOfRVar, [this] { txtNumOfRVar_Change(); });
    connect(txtNumOfRVar, &QxTextBox::KeyPress, this, [this](int16_t& k) { txtNumOfRVar_KeyPress(k); });
    txtNumOfRVar->installEventFilter(this);
    ConnectBox(txtRVarNum, [this] { txtRVarNum_Change(); });
    connect(txtRVarNum, &QxTextBox::KeyPress, this, [this](int16_t& k) { txtRVarNum_KeyPress(k); });
    for (QxTextBox* box : {txtNumOfRVar, txtRVarNum})
        SetKeyFilterMode(*box, KeyValidUnsignedInt);
    connect(cmdDefRVarBack, &QPushButton::clicked, this, [this] { cmdDefRVarBack_Click(); });
    connect(cmdDefRVarNext, &QPushButton::clicked, this, [this] { cmdDefRVarNext_Click(); });
    connect(cmdDefRVarGoTo, &QPushButton::clicked, this, [this] { cmdDefRVarGoTo_Click(); });
    ConnectBox(txtRVarName, [this] { txtRVarName_Change(); });
    ConnectBox(txtRVarUnit, [this] { txtRVarUnit_Change(); });

    auto connectList = [this](QComboBox* list, std::function<void()> click) {
        // Each list's handler is also kept in changeHandlers_, under the list, besides running on
        // every index change.
        changeHandlers_.insert(list, click);
        connect(list, &QComboBox::currentIndexChanged, this, [click] { click(); });
    };
    connectList(cboRVarObjective, [this] { cboRVarObjective_Click(); });
    connectList(cboRVarInfluence, [this] { cboRVarInfluence_Click(); });
    connectList(cboRVarMFunction, [this] { cboRVarMFunction_Click(); });
    auto connectBar = [this](QScrollBar* bar, std::function<void()> change) {
        changeHandlers_.insert(bar, change);
        connect(bar, &QScrollBar::valueChanged, this, [change] { change(); });
    };
    connectBar(hsbRVarNumDefInfluence, [this] { hsbRVarNumDefInfluence_Change(); });
    connectBar(hsbRVarNumDefMfunction, [this] { hsbRVarNumDefMfunction_Change(); });
    // A scroll bar takes no focus by default; these two are tab stops of the page
    // (the arrow keys then move them), switched on and off with the page's other controls.
    // A scroll bar turns Left and Right the wrong way round; the dialog's key
    // filter moves these two toward the low end on Left and the high end on Right.
    for (QScrollBar* bar : {hsbRVarNumDefInfluence, hsbRVarNumDefMfunction}) {
        bar->setFocusPolicy(Qt::StrongFocus);
        bar->installEventFilter(this);
    }

    // Each of these boxes gets the same wiring: its change handler, per-key validation with a
    // fixed mode, and the same mode for pasted text.
    auto filtered = [this](QxTextBox* box, int32_t mode, std::function<void()> change) {
        ConnectBox(box, change);
        connect(box, &QxTextBox::KeyPress, this, [box, mode](int16_t& k) {
            Guard("KeyPress", [&] { k = KeyPressValidation(k, *box, mode); });
        });
        SetKeyFilterMode(*box, mode);
    };
    filtered(txtRVarNumDefInfluence, KeyValidUnsignedReal, [this] { txtRVarNumDefInfluence_Change(); });
    filtered(txtRVarNumDefMFunction, KeyValidUnsignedReal, [this] { txtRVarNumDefMFunction_Change(); });
    filtered(txtRVarLowLimit, KeyValidSignedReal, [this] { txtRVarLowLimit_Change(); });
    filtered(txtRVarHighLimit, KeyValidSignedReal, [this] { txtRVarHighLimit_Change(); });
    filtered(txtRVarTargetValue, KeyValidSignedReal, [this] { txtRVarTargetValue_Change(); });
}

// DefRVarNum counts from 1 while the list counts from 0. DefRVarNum must therefore lie between 1
// and Eng.DefProjNoOfRVar when this is called.
RVarRec& frmDiaDefProj::ShownRVar() { return Eng.DefProjRVarList[DefRVarNum - 1]; }

// The preview's fixed settings: one line over the 201 points, membership
// times influence from 0 to 1 (higher only for an influence above 1).
void frmDiaDefProj::BuildMembInfChart() {
    chaMembInf = new QxChart2D(fraMembInf);
    auto* l = new QVBoxLayout(fraMembInf);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(chaMembInf);
    chaMembInf->setFocusPolicy(Qt::NoFocus);
    chaMembInf->chart()->setMargins(QMargins(4, 4, 4, 4));
    // The batch gathers the settings below into one drawing, as in the change handlers.
    QxChart2D::Batch batch(*chaMembInf);
    chaMembInf->SetGroupType(QxChartPlot);
    chaMembInf->SetDataLayout(QxLayoutArray);
    chaMembInf->SetLineColor(QColor(0, 0, 255));
    chaMembInf->SetAxisLabelsShown(QxAxisX, false);  // the x axis runs from low to high limit
    chaMembInf->SetAxisMin(QxAxisY, 0.0);
    chaMembInf->SetAxisMax(QxAxisY, 1.0);
    // The preview starts with all points at 0 until a response is shown.
    chaMembInf->SetYValues(std::array<double, MembInfPoints>{});
}

void frmDiaDefProj::UpdateMembInfChart() {
    const MembInfValues curve = MembInfCurve(ShownRVar());
    QxChart2D::Batch batch(*chaMembInf);
    chaMembInf->SetYValues(curve.Y);
    const double top = *std::max_element(curve.Y.begin(), curve.Y.end());
    // The y axis reaches at least 1 and stretches to the highest point. For example, a peak of 1.4
    // sets the top to 1.4, and a peak of 0.67 keeps it at 1.
    chaMembInf->SetAxisMax(QxAxisY, std::max(1.0, top));
}

// ---------------------------------------------------------------------------
// Showing a response

void frmDiaDefProj::LoadDefRespControls() {
    Guard("LoadDefRespControls", [&] {
        // While showingRVar_ is set, hsbRVarNumDefMfunction_Change leaves the shape box alone when
        // the slider is moved to match it.
        FlagScope showing(showingRVar_);
        // This is a copy. Setting the boxes below runs their change handlers, which write into the
        // shown record, so later fields are read as they were before loading began.
        const RVarRec rec = ShownRVar();
        SetBoxText(txtRVarNum, IntToText(DefRVarNum));
        SetBoxText(txtRVarName, rec.Name);
        SetBoxText(txtRVarUnit, rec.Unit);
        // Only a preset value selects an item here. Any other value leaves the list's selection as
        // it stands.
        if (const int i = InfluencePreset(rec.Influence); i >= 0) SetListIndex(cboRVarInfluence, i);
        ShowNumber(txtRVarNumDefInfluence, rec.Influence);
        // An objective other than these three leaves the list's selection unchanged.
        if (rec.Objective == ObjMinimization)
            SetListIndex(cboRVarObjective, 0);
        else if (rec.Objective == ObjMaximization)
            SetListIndex(cboRVarObjective, 1);
        else if (rec.Objective == ObjTargetValue)
            SetListIndex(cboRVarObjective, 2);
        if (const int i = MFunctionPreset(rec.MFunction); i >= 0) SetListIndex(cboRVarMFunction, i);
        ShowNumber(txtRVarNumDefMFunction, rec.MFunction);
        ShowNumber(txtRVarLowLimit, rec.LowLimit);
        ShowNumber(txtRVarHighLimit, rec.HighLimit);
        ShowNumber(txtRVarTargetValue, rec.TargetValue);
    });
}

void frmDiaDefProj::LoadDefProjRVarListDefault(int32_t index) {
    // index counts from 0, unlike DefRVarNum.
    Guard("LoadDefProjRVarListDefault", [&] { SetDefaultRVar(Eng.DefProjRVarList[index]); });
}

void frmDiaDefProj::ExtendDefProjRVarList(int32_t formerCount) {
    Guard("ExtendDefProjRVarList", [&] {
        Eng.DefProjRVarList.ReDimPreserve(Eng.DefProjNoOfRVar - 1);
        // Records formerCount to count - 1 get defaults, and ReDimPreserve keeps the earlier ones.
        // For example, going from 2 to 4 defaults indices 2 and 3.
        for (int32_t i = formerCount; i < Eng.DefProjNoOfRVar; ++i) LoadDefProjRVarListDefault(i);
    });
}

// ---------------------------------------------------------------------------
// Count and navigation

void frmDiaDefProj::SetRVarNavButtons() {
    double v = 0.0;
    // The buttons follow the text in the box, not the applied engine count, so they react while a
    // count is still being typed. Unparsable text changes nothing.
    if (!TextToNum(txtNumOfRVar->text().toStdString(), v)) return;
    const int32_t n = CLng(v);
    if (n == 1) {
        cmdDefRVarBack->setEnabled(false);
        cmdDefRVarNext->setEnabled(false);
    } else if (n > 1) {
        // A shown number above the typed count, or a count below 1, matches no branch and leaves
        // both buttons as they were.
        if (DefRVarNum == 1) {
            cmdDefRVarBack->setEnabled(false);
            cmdDefRVarNext->setEnabled(true);
        } else if (DefRVarNum > 1 && DefRVarNum < n) {
            cmdDefRVarBack->setEnabled(true);
            cmdDefRVarNext->setEnabled(true);
        } else if (DefRVarNum == n) {
            cmdDefRVarBack->setEnabled(true);
            cmdDefRVarNext->setEnabled(false);
        }
    }
}

void frmDiaDefProj::txtNumOfRVar_Change() {
    Guard("txtNumOfRVar_Change", [&] {
        const std::string t = txtNumOfRVar->text().toStdString();
        // An empty box or a lone separator is not clamped, but the navigation buttons are still
        // updated below.
        if (!t.empty() && t != DecimalSeparator()) {
            double v = 0.0;
            if (!TextToNum(t, v)) {
                // Pasted text that is no count: back to the count in effect.
                SetBoxText(txtNumOfRVar, AppliedNoOfRVarText);
                return;
            }
            if (v < 1) {
                SetBoxText(txtNumOfRVar, "1");
                CaretToEnd(txtNumOfRVar);
            } else if (v > 15) {
                SetBoxText(txtNumOfRVar, "15");
                CaretToEnd(txtNumOfRVar);
            }
        }
        SetRVarNavButtons();
    });
}

void frmDiaDefProj::txtNumOfRVar_KeyPress(int16_t& KeyAscii) {
    Guard("txtNumOfRVar_KeyPress", [&] {
        if (KeyAscii == QxKeyReturn) {
            KeyAscii = 0;
            // Enter on an empty box applies nothing and leaves the count as it is.
            if (!txtNumOfRVar->text().isEmpty()) ApplyNoOfRVar(true);
        } else {
            KeyAscii = WholeNumberKeyFilter(KeyAscii);
        }
    });
}

void frmDiaDefProj::txtNumOfRVar_LostFocus() {
    Guard("txtNumOfRVar_LostFocus", [&] {
        double v = 0.0;
        // Only text that parses is applied, so leaving an empty box keeps the applied count
        // without reverting the text.
        if (TextToNum(txtNumOfRVar->text().toStdString(), v)) ApplyNoOfRVar(false);
    });
}

void frmDiaDefProj::ApplyNoOfRVar(bool byEnter) {
    const std::string t = txtNumOfRVar->text().toStdString();
    double v = 0.0;
    if (!TextToNum(t, v)) {
        SetBoxText(txtNumOfRVar, AppliedNoOfRVarText);
        return;
    }
    const int32_t n = CLng(v);
    // Shrinking needs AnswerOK from QuendrixMessage(0), just as on the control variables page.
    if (n < Eng.DefProjNoOfRVar) {
        if (QuendrixMessage(0) == AnswerOK) {
            Eng.DefProjNoOfRVar = n;
            Eng.DefProjRVarList.ReDimPreserve(n - 1);
            AppliedNoOfRVarText = t;
            double shown = 0.0;
            const bool shownIsNumber = TextToNum(txtRVarNum->text().toStdString(), shown);
            // If the shown response no longer exists, DefRVarNum moves to n before
            // LoadDefRespControls, so ShownRVar reads a surviving record. For example, with 5
            // responses, 4 shown and 3 applied, record 3 is shown.
            if (DefRVarNum > n || (shownIsNumber && shown > n)) {
                DefRVarNum = n;
                SetBoxText(txtRVarNum, IntToText(n));
                LoadDefRespControls();
            }
        } else {
            SetBoxText(txtNumOfRVar, AppliedNoOfRVarText);
            if (byEnter) CaretToEnd(txtNumOfRVar);
        }
    } else {
        double former = 0.0;
        // The former count is read before the engine count changes. Text that does not parse gives
        // 0, so every record from index 0 gets defaults.
        TextToNum(AppliedNoOfRVarText, former);
        Eng.DefProjNoOfRVar = n;
        ExtendDefProjRVarList(CLng(former));
        AppliedNoOfRVarText = t;
    }
}

void frmDiaDefProj::txtRVarNum_Change() {
    Guard("txtRVarNum_Change", [&] {
        const std::string t = txtRVarNum->text().toStdString();
        double v = 0.0;
        if (!TextToNum(t, v)) {
            if (!t.empty()) SetBoxText(txtRVarNum, "");
            return;
        }
        // The typed number is rounded and then clamped to between 1 and the applied count. For
        // example, "9" with 4 responses becomes "4".
        const double typed = std::nearbyint(v);
        if (typed <= 0) {
            SetBoxText(txtRVarNum, "1");
            CaretToEnd(txtRVarNum);
        } else if (typed > Eng.DefProjNoOfRVar) {
            SetBoxText(txtRVarNum, IntToText(Eng.DefProjNoOfRVar));
            CaretToEnd(txtRVarNum);
        }
        // GoTo is offered only while the typed number differs from the response shown.
        cmdDefRVarGoTo->setEnabled(typed != static_cast<double>(DefRVarNum));
    });
}

void frmDiaDefProj::txtRVarNum_KeyPress(int16_t& KeyAscii) {
    Guard("txtRVarNum_KeyPress", [&] {
        // Return is swallowed here, so Enter in this box does not go to the typed response.
        KeyAscii = KeyAscii == QxKeyReturn ? 0 : WholeNumberKeyFilter(KeyAscii);
    });
}

void frmDiaDefProj::cmdDefRVarBack_Click() {
    Guard("cmdDefRVarBack_Click", [&] {
        // A nonzero result from CheckLowTargHigh keeps the current response shown and the buttons
        // unchanged.
        if (CheckLowTargHigh() != 0) return;
        if (DefRVarNum > 1) {
            --DefRVarNum;
            LoadDefRespControls();
            cmdDefRVarNext->setEnabled(true);
        }
        cmdDefRVarBack->setEnabled(DefRVarNum != 1);
    });
}

void frmDiaDefProj::cmdDefRVarNext_Click() {
    Guard("cmdDefRVarNext_Click", [&] {
        if (CheckLowTargHigh() != 0) return;
        if (DefRVarNum < Eng.DefProjNoOfRVar) {
            ++DefRVarNum;
            LoadDefRespControls();
            cmdDefRVarBack->setEnabled(true);
        }
        cmdDefRVarNext->setEnabled(DefRVarNum != Eng.DefProjNoOfRVar);
    });
}

void frmDiaDefProj::cmdDefRVarGoTo_Click() {
    Guard("cmdDefRVarGoTo_Click", [&] {
        // No number to go to: GoTo does nothing.
        double v = 0.0;
        // An empty or unparsable box makes GoTo do nothing at all, and the limit check is not run.
        if (!TextToNum(txtRVarNum->text().toStdString(), v)) return;
        if (CheckLowTargHigh() != 0) return;
        const double n = std::nearbyint(v);
        // The number is rounded and clamped again here, so a value that got past txtRVarNum_Change
        // still lands on a record that exists.
        DefRVarNum = n < 1 ? 1 : n > Eng.DefProjNoOfRVar ? Eng.DefProjNoOfRVar : static_cast<int32_t>(n);
        LoadDefRespControls();
        if (DefRVarNum == Eng.DefProjNoOfRVar) {
            cmdDefRVarBack->setEnabled(true);
            cmdDefRVarNext->setEnabled(false);
        } else if (DefRVarNum == 1) {
            cmdDefRVarBack->setEnabled(false);
            cmdDefRVarNext->setEnabled(true);
        } else {
            cmdDefRVarBack->setEnabled(true);
            cmdDefRVarNext->setEnabled(true);
        }
        cmdDefRVarGoTo->setEnabled(false);
    });
}

// ---------------------------------------------------------------------------
// Name, unit, objective

void frmDiaDefProj::txtRVarName_Change() {
    // The record is updated on every change, including the write-back of the same name while
    // LoadDefRespControls fills the box.
    Guard("txtRVarName_Change", [&] { ShownRVar().Name = txtRVarName->text().toStdString(); });
}

void frmDiaDefProj::txtRVarUnit_Change() {
    Guard("txtRVarUnit_Change", [&] { ShownRVar().Unit = txtRVarUnit->text().toStdString(); });
}

void frmDiaDefProj::PutRVarObjective() {
    Guard("PutRVarObjective", [&] {
        // Items 0, 1 and 2 map to minimization, maximization and target value. No selection (-1)
        // leaves the objective unchanged.
        const int i = cboRVarObjective->currentIndex();
        if (i == 0)
            ShownRVar().Objective = ObjMinimization;
        else if (i == 1)
            ShownRVar().Objective = ObjMaximization;
        else if (i == 2)
            ShownRVar().Objective = ObjTargetValue;
    });
}

void frmDiaDefProj::SetTxtRVarTargetValueMode() {
    Guard("SetTxtRVarTargetValueMode", [&] {
        const bool target = ShownRVar().Objective == ObjTargetValue;
        // The target label and box appear only for a target-value objective.
        lblRVarTargetValue->setVisible(target);
        txtRVarTargetValue->setVisible(target);
    });
}

void frmDiaDefProj::SetCboRVarMFunctionItems() {
    Guard("SetCboRVarMFunctionItems", [&] {
        // With signals blocked, relabeling items 1 and 2 fires no click. Item 0 and any User
        // Defined item keep their text.
        const QSignalBlocker block(cboRVarMFunction);
        switch (ShownRVar().Objective) {
        case ObjMinimization:
            cboRVarMFunction->setItemText(1, QStringLiteral("Fast near Low Limit"));
            cboRVarMFunction->setItemText(2, QStringLiteral("Fast near High Limit"));
            break;
        case ObjMaximization:
            cboRVarMFunction->setItemText(1, QStringLiteral("Fast near High Limit"));
            cboRVarMFunction->setItemText(2, QStringLiteral("Fast near Low Limit"));
            break;
        case ObjTargetValue:
            cboRVarMFunction->setItemText(1, QStringLiteral("Fast near Target Value"));
            cboRVarMFunction->setItemText(2, QStringLiteral("Fast near Limits"));
            break;
        default: break;
        }
    });
}

void frmDiaDefProj::cboRVarObjective_Click() {
    Guard("cboRVarObjective_Click", [&] {
        // The order matters. The shape index is remembered first, then the objective is stored,
        // the target box is shown or hidden, and the items are relabeled. Last, the index is
        // reselected under mfunctionReselect_, so cboRVarMFunction_Click does not write a preset
        // value over the shape.
        const int remembered = cboRVarMFunction->currentIndex();
        PutRVarObjective();
        SetTxtRVarTargetValueMode();
        SetCboRVarMFunctionItems();
        {
            FlagScope reselect(mfunctionReselect_);
            SetListIndex(cboRVarMFunction, remembered);
        }
        if (!DiaDefProjLoading) UpdateMembInfChart();
    });
}

// ---------------------------------------------------------------------------
// Influence

void frmDiaDefProj::RemoveUserDefinedItem(QComboBox* list) {
    // There is only something to remove when the fourth item exists. If that item is selected, the
    // selection is cleared first, with signals blocked, so no click runs. The caller then selects
    // the matching preset.
    if (list->count() < 4) return;
    const QSignalBlocker block(list);
    if (list->currentIndex() == 3) list->setCurrentIndex(-1);
    list->removeItem(3);
}

void frmDiaDefProj::SelectUserDefinedItem(QComboBox* list) {
    // Nothing happens when User Defined is already selected. Otherwise the item is added silently
    // and selected; the click that follows finds index 3, for which PresetValue gives nothing to
    // write.
    if (list->count() == 4 && list->currentIndex() == 3) return;
    if (list->count() < 4) {
        const QSignalBlocker block(list);
        list->addItem(kUserDefined);
    }
    SetListIndex(list, 3);
}

void frmDiaDefProj::cboRVarInfluence_Click() {
    Guard("cboRVarInfluence_Click", [&] {
        double v = 0.0;  // "User Defined" writes nothing
        // A preset pick writes its value into the text box, whose change handler stores it and
        // moves the slider.
        if (PresetValue(kInfluencePresets, cboRVarInfluence->currentIndex(), v))
            SetBoxText(txtRVarNumDefInfluence, NumToText(v));
    });
}

void frmDiaDefProj::txtRVarNumDefInfluence_Change() {
    Guard("txtRVarNumDefInfluence_Change", [&] {
        // a value cut back to the limits runs this handler again inside: one drawing for both
        QxChart2D::Batch oneDrawing(*chaMembInf);
        const std::string t = txtRVarNumDefInfluence->text().toStdString();
        double v = 0.0;
        if (!t.empty() && t != DecimalSeparator() && TextToNum(t, v)) {
            // The slider is moved while influenceSetByText_ is set, so its handler does not write
            // a rounded value back into the text being typed.
            FlagScope byText(influenceSetByText_);
            if (v >= 0.0 && v <= 1.0) {
                // For example, "0.5" moves the slider to 50. Text above 1 is cut to "1" with the
                // slider at 100, and a pasted negative becomes "0" with the slider at 0.
                SetScrollValue(hsbRVarNumDefInfluence, CLng(v * 100.0));
            } else if (v < 0.0) {
                SetBoxText(txtRVarNumDefInfluence, "0");
                SetScrollValue(hsbRVarNumDefInfluence, 0);
                CaretToEnd(txtRVarNumDefInfluence);
            } else {
                SetBoxText(txtRVarNumDefInfluence, "1");
                SetScrollValue(hsbRVarNumDefInfluence, 100);
                CaretToEnd(txtRVarNumDefInfluence);
            }
        }
        double value = 0.0;
        // What is stored is read back from the box after any clamping. A box that does not parse
        // leaves the record and the list unchanged.
        if (!BoxNumber(txtRVarNumDefInfluence, value)) return;
        ShownRVar().Influence = value;
        if (const int preset = InfluencePreset(value); preset >= 0) {
            RemoveUserDefinedItem(cboRVarInfluence);
            SetListIndex(cboRVarInfluence, preset);
        } else {
            SelectUserDefinedItem(cboRVarInfluence);
        }
        if (!DiaDefProjLoading) UpdateMembInfChart();
    });
}

void frmDiaDefProj::hsbRVarNumDefInfluence_Change() {
    Guard("hsbRVarNumDefInfluence_Change", [&] {
        if (influenceSetByText_) return;  // set by the text box: nothing goes back
        // The slider position is divided by 100 and rounded to three places, so 33 gives 0.33 and
        // 67 gives 0.67. Both match a preset exactly, so the list follows.
        const double p = hsbRVarNumDefInfluence->value();
        SetBoxText(txtRVarNumDefInfluence, NumToText(OwnCRound(p / 100.0, 3)));
    });
}

// ---------------------------------------------------------------------------
// Shape

void frmDiaDefProj::cboRVarMFunction_Click() {
    Guard("cboRVarMFunction_Click", [&] {
        // While the objective handler reselects the remembered item, the click must not overwrite
        // the shape with a preset value.
        if (mfunctionReselect_) return;
        double v = 0.0;
        if (PresetValue(kMFunctionPresets, cboRVarMFunction->currentIndex(), v))
            SetBoxText(txtRVarNumDefMFunction, NumToText(v));
    });
}

void frmDiaDefProj::txtRVarNumDefMFunction_Change() {
    Guard("txtRVarNumDefMFunction_Change", [&] {
        // a value cut back to the limits runs this handler again inside: one drawing for both
        QxChart2D::Batch oneDrawing(*chaMembInf);
        const std::string t = txtRVarNumDefMFunction->text().toStdString();
        double v = 0.0;
        if (!t.empty() && t != DecimalSeparator() && TextToNum(t, v)) {
            FlagScope byText(mfunctionSetByText_);
            // A nonzero value under 0.1 is raised to 0.1 with the slider at 1. For example, 0.05
            // becomes 0.1.
            if (v != 0.0 && v < 0.1) {
                SetBoxText(txtRVarNumDefMFunction, NumToText(0.1));
                SetScrollValue(hsbRVarNumDefMfunction, 1);
                CaretToEnd(txtRVarNumDefMFunction);
            } else if (v > 10.0) {
                SetBoxText(txtRVarNumDefMFunction, "10");
                SetScrollValue(hsbRVarNumDefMfunction, 100);
                CaretToEnd(txtRVarNumDefMFunction);
            } else if (v == 1.0) {
                SetScrollValue(hsbRVarNumDefMfunction, 50);
            } else if (v > 1.0) {
                // Above 1, the slider is 5.56v + 44.4. For example, 3 gives 61.08, which becomes
                // 61, and 10 gives 100.
                SetScrollValue(hsbRVarNumDefMfunction, CLng(v * 5.56 + 44.4));
            } else if (v >= 0.1) {
                // From 0.1 up to 1, the slider is 54.4v - 4.44. For example, 0.2 gives 6.44, which
                // becomes 6, and 0.1 gives 0.998, which becomes 1.
                SetScrollValue(hsbRVarNumDefMfunction, CLng(v * 54.4 - 4.44));
            }
            // 0 stays 0 and leaves the slider where it is
        }
        double value = 0.0;
        if (!BoxNumber(txtRVarNumDefMFunction, value)) return;
        // The value is read back after clamping, and the list then shows the matching preset or
        // User Defined.
        ShownRVar().MFunction = value;
        if (const int preset = MFunctionPreset(value); preset >= 0) {
            RemoveUserDefinedItem(cboRVarMFunction);
            SetListIndex(cboRVarMFunction, preset);
        } else {
            SelectUserDefinedItem(cboRVarMFunction);
        }
        if (!DiaDefProjLoading) UpdateMembInfChart();
    });
}

void frmDiaDefProj::hsbRVarNumDefMfunction_Change() {
    Guard("hsbRVarNumDefMfunction_Change", [&] {
        const double p = hsbRVarNumDefMfunction->value();
        // A response being shown (at opening, or by Back, Next and GoTo) keeps its
        // shape: a shape near 1 that moves the slider to 50 is not replaced by 1.
        if (mfunctionSetByText_ && (showingRVar_ || DiaDefProjLoading)) return;
        // A slider set from the text box only writes back at 50. So typing 1.05 gives 50.238,
        // which becomes 50, and the box is then replaced by "1".
        if (p == 50) {
            SetBoxText(txtRVarNumDefMFunction, "1");  // also when the text box moved it here
        } else if (mfunctionSetByText_) {
            return;
        } else if (p < 50) {
            // Below 50, the value is (p + 4.44) / 54.5, rounded to three places. For example,
            // slider 1 gives 0.1 and slider 6 gives 0.191.
            SetBoxText(txtRVarNumDefMFunction, NumToText(OwnCRound((p + 4.44) / 54.5, 3)));
        } else {
            // Above 50, the value is (p - 44.4) / 5.56, rounded to three places. For example,
            // slider 61 gives 2.986 and slider 100 gives 10.
            SetBoxText(txtRVarNumDefMFunction, NumToText(OwnCRound((p - 44.4) / 5.56, 3)));
        }
    });
}

// ---------------------------------------------------------------------------
// Limits

void frmDiaDefProj::txtRVarLowLimit_Change() {
    Guard("txtRVarLowLimit_Change", [&] {
        double v = 0.0;
        // Only a parsable value is stored. The chart is redrawn in any case once loading is over,
        // using whatever the record holds.
        if (BoxNumber(txtRVarLowLimit, v)) ShownRVar().LowLimit = v;
        if (!DiaDefProjLoading) UpdateMembInfChart();
    });
}

void frmDiaDefProj::txtRVarHighLimit_Change() {
    Guard("txtRVarHighLimit_Change", [&] {
        double v = 0.0;
        // The high limit works like the low limit: stored only when it parses, with the preview
        // redrawn after loading.
        if (BoxNumber(txtRVarHighLimit, v)) ShownRVar().HighLimit = v;
        if (!DiaDefProjLoading) UpdateMembInfChart();
    });
}

void frmDiaDefProj::txtRVarTargetValue_Change() {
    Guard("txtRVarTargetValue_Change", [&] {
        double v = 0.0;
        // The target is stored even while its box is hidden, which is when the objective is not
        // target value.
        if (BoxNumber(txtRVarTargetValue, v)) ShownRVar().TargetValue = v;
        if (!DiaDefProjLoading) UpdateMembInfChart();
    });
}

}  // namespace quendrix
