// The algorithm page of the project definition dialog: first simplex,
// simplex method with its coefficients, and the reevaluation rule.
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "QxCharFilter.h"
#include "QxError.h"
#include "QxText.h"
#include "QxTextBox.h"
#include "frmDiaDefProj.h"
#include "modCoefficients.h"
#include "modFlexGridMisc.h"

namespace quendrix {

// The page is a two-column grid: the first-simplex group above the reevaluation group in column 0,
// and the simplex-method group beside them. Row 1 takes the spare height.
void frmDiaDefProj::BuildAlgoPage(QFrame* page) {
    auto* g = new QGridLayout(page);

    fraAlgoFirstSim = new QGroupBox(QStringLiteral("First Simplex"), page);
    auto* fl = new QVBoxLayout(fraAlgoFirstSim);
    const char* firstCaptions[] = {"Modified", "Classical", "User Defined"};
    // The option order 0..2 is the index that optFirstSimplex_Click maps to a first-simplex type,
    // so reordering captions here changes what each option stores.
    for (int i = 0; i < 3; ++i) {
        optFirstSimplex[i] = new QRadioButton(QString::fromLatin1(firstCaptions[i]), fraAlgoFirstSim);
        fl->addWidget(optFirstSimplex[i]);
    }
    fl->addStretch(1);

    fraSimplexMethod = new QGroupBox(QStringLiteral("Simplex Method"), page);
    auto* ml = new QGridLayout(fraSimplexMethod);
    optSimplexMethod[0] = new QRadioButton(QStringLiteral("Modified"), fraSimplexMethod);
    optSimplexMethod[1] = new QRadioButton(QStringLiteral("Basic"), fraSimplexMethod);
    ml->addWidget(optSimplexMethod[0], 0, 0);
    ml->addWidget(optSimplexMethod[1], 1, 0);
    auto* heading = new QLabel(QStringLiteral("Coefficients"), fraSimplexMethod);
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSize(12);
    heading->setFont(bold);
    ml->addWidget(heading, 2, 0, 1, 2);
    txtRCoeff = new QxTextBox(fraSimplexMethod);
    txtCnegCoeff = new QxTextBox(fraSimplexMethod);
    txtCposCoeff = new QxTextBox(fraSimplexMethod);
    txtECoeff = new QxTextBox(fraSimplexMethod);
    // The ranges in these captions are only text; nothing on this page enforces them.
    const char* coeffLabels[] = {"R reflection 1 - 2:", "C- contraction 0.3 - 0.7:", "C+ contraction 0.3 - 0.7 of R:",
                                 "E expansion 1.5 - 3 of R:"};
    QxTextBox* coeffs[] = {txtRCoeff, txtCnegCoeff, txtCposCoeff, txtECoeff};
    // Label i goes in column 0 and box i in column 1 of row 3 + i (rows 3..6), so row 7 is the
    // empty row whose stretch pushes them to the top.
    for (int i = 0; i < 4; ++i) {
        ml->addWidget(new QLabel(QString::fromLatin1(coeffLabels[i]), fraSimplexMethod), 3 + i, 0);
        ml->addWidget(coeffs[i], 3 + i, 1);
        coeffs[i]->setMaximumWidth(90);
    }
    ml->setRowStretch(7, 1);

    fraReevaluation = new QGroupBox(QStringLiteral("&Reevaluation"), page);
    auto* rl = new QGridLayout(fraReevaluation);
    chkReevaluate = new QCheckBox(QStringLiteral("Reevaluate"), fraReevaluation);
    cboAlgReEvSett = new QComboBox(fraReevaluation);
    lblAlgNoCVar[0] = new QLabel(QStringLiteral("No. variables:"), fraReevaluation);
    lblAlgNoCVar[1] = new QLabel(fraReevaluation);
    rl->addWidget(chkReevaluate, 0, 0, 1, 2);
    rl->addWidget(new QLabel(QStringLiteral("Setting:"), fraReevaluation), 1, 0);
    rl->addWidget(cboAlgReEvSett, 1, 1);
    rl->addWidget(lblAlgNoCVar[0], 2, 0);
    rl->addWidget(lblAlgNoCVar[1], 2, 1);
    rl->setRowStretch(3, 1);

    g->addWidget(fraAlgoFirstSim, 0, 0);
    g->addWidget(fraReevaluation, 1, 0);
    // The simplex-method group spans both grid rows in column 1.
    g->addWidget(fraSimplexMethod, 0, 1, 2, 1);
    g->setRowStretch(1, 1);

    for (int i = 0; i < 3; ++i) {
        QRadioButton* o = optFirstSimplex[i];
        // The handler is stored twice: in changeHandlers_ for when the program sets the option,
        // and on toggled for the user. Toggled fires for the option switched off as well as the
        // one switched on, so only the latter runs the handler.
        changeHandlers_.insert(o, [this, i] { optFirstSimplex_Click(i); });
        connect(o, &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) optFirstSimplex_Click(i);
        });
    }
    for (int i = 0; i < 2; ++i) {
        QRadioButton* o = optSimplexMethod[i];
        changeHandlers_.insert(o, [this, i] { optSimplexMethod_Click(i); });
        connect(o, &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) optSimplexMethod_Click(i);
        });
    }
    changeHandlers_.insert(chkReevaluate, [this] { chkReevaluate_Click(); });
    // Toggled fires on both checking and unchecking, and the handler reads the state itself, so
    // one connection serves both directions.
    connect(chkReevaluate, &QCheckBox::toggled, this, [this] { chkReevaluate_Click(); });
    changeHandlers_.insert(cboAlgReEvSett, [this] { cboAlgReEvSett_Click(); });
    connect(cboAlgReEvSett, &QComboBox::currentIndexChanged, this, [this] { cboAlgReEvSett_Click(); });

    // Each coefficient box gets its change handler through ConnectBox. Each key press is replaced
    // by what KeyPressValidation returns for the unsigned-real mode, and the box's filter mode is
    // set to match.
    auto coefficient = [this](QxTextBox* box, std::function<void()> change) {
        ConnectBox(box, change);
        connect(box, &QxTextBox::KeyPress, this, [box](int16_t& k) {
            Guard("KeyPress", [&] { k = KeyPressValidation(k, *box, KeyValidUnsignedReal); });
        });
        SetKeyFilterMode(*box, KeyValidUnsignedReal);
    };
    coefficient(txtRCoeff, [this] { txtRCoeff_Change(); });
    coefficient(txtCnegCoeff, [this] { txtCnegCoeff_Change(); });
    coefficient(txtCposCoeff, [this] { txtCposCoeff_Change(); });
    coefficient(txtECoeff, [this] { txtECoeff_Change(); });
}

void frmDiaDefProj::optFirstSimplex_Click(int index) {
    Guard("optFirstSimplex_Click", [&] {
        // Option index 0, 1, 2 picks Modified, Classical or User Defined. An index outside 0..2
        // leaves the working copy's type as it was.
        const int32_t types[] = {FirstSimModified, FirstSimClassical, FirstSimUserDef};
        if (index >= 0 && index < 3) Eng.DefProjAlgoInfo.FirstSimplexType = types[index];
    });
}

void frmDiaDefProj::optSimplexMethod_Click(int index) {
    Guard("optSimplexMethod_Click", [&] {
        QxTextBox* boxes[] = {txtRCoeff, txtCnegCoeff, txtCposCoeff, txtECoeff};
        if (index == 0) {
            Eng.DefProjAlgoInfo.SimplexMethod = MethodModified;
            // Only the Modified method lets the user edit the coefficients; the boxes keep
            // whatever numbers they held.
            for (QxTextBox* b : boxes) b->setEnabled(true);
        } else if (index == 1) {
            Eng.DefProjAlgoInfo.SimplexMethod = MethodBasic;
            // The working copy takes the Basic method's own numbers even where
            // a box already shows their text for a number a little apart.
            for (int32_t i = 0; i < 4; ++i) ShowNumber(boxes[i], BasicCoefficients[i]);
            SetCoefficients(Eng.DefProjAlgoInfo, BasicCoefficients);
            // The boxes are disabled only after their values are shown, so the Basic numbers stay
            // visible but cannot be edited while Basic is selected.
            for (QxTextBox* b : boxes) b->setEnabled(false);
        }
    });
}

void frmDiaDefProj::chkReevaluate_Click() {
    Guard("chkReevaluate_Click", [&] {
        const bool on = chkReevaluate->isChecked();
        // The working copy stores the flag as 1 or 0, not as a bool.
        Eng.DefProjAlgoInfo.ReEvOn = on ? 1 : 0;
        // The setting list is usable only while reevaluation is on, but its selection and the
        // stored setting are kept when it is switched off.
        cboAlgReEvSett->setEnabled(on);
    });
}

void frmDiaDefProj::cboAlgReEvSett_Click() {
    Guard("cboAlgReEvSett_Click", [&] {
        const int i = cboAlgReEvSett->currentIndex();
        // Index 0 stores ReEvNoVarPlus1 and index 1 stores ReEvNoVarPlus3. Any other index, such
        // as -1 for an empty list, leaves the stored setting unchanged.
        if (i == 0)
            Eng.DefProjAlgoInfo.ReEvSetting = ReEvNoVarPlus1;
        else if (i == 1)
            Eng.DefProjAlgoInfo.ReEvSetting = ReEvNoVarPlus3;
    });
}

// A coefficient box stores its number when it holds one, else nothing.
void frmDiaDefProj::txtRCoeff_Change() {
    // BoxNumber returns the remembered value while the text is still what ShowNumber wrote, so a
    // Basic coefficient shown at 15 significant digits reads back exactly. Its return value is not
    // used here.
    Guard("txtRCoeff_Change", [&] { BoxNumber(txtRCoeff, Eng.DefProjAlgoInfo.RCoeff); });
}
void frmDiaDefProj::txtCnegCoeff_Change() {
    // Same rule as the R box, writing the working copy's contraction C- coefficient.
    Guard("txtCnegCoeff_Change", [&] { BoxNumber(txtCnegCoeff, Eng.DefProjAlgoInfo.CnegCoeff); });
}
void frmDiaDefProj::txtCposCoeff_Change() {
    // Same rule, writing the C+ coefficient.
    Guard("txtCposCoeff_Change", [&] { BoxNumber(txtCposCoeff, Eng.DefProjAlgoInfo.CposCoeff); });
}
void frmDiaDefProj::txtECoeff_Change() {
    // Same rule, writing the expansion coefficient.
    Guard("txtECoeff_Change", [&] { BoxNumber(txtECoeff, Eng.DefProjAlgoInfo.ECoeff); });
}

}  // namespace quendrix
