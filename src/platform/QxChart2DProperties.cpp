/*
 * Builds a dialog from a copy of a chart model and writes the user's changes back into that copy.
 * The constructor fills five group boxes and hides a group when its editor item is listed as
 * switched off. accept calls Collect, which checks the bounds typed. On success Collect replaces
 * model_, which Result returns. shown_ keeps the bound values first shown, so that an untouched
 * bound is taken back exactly.
 */
#include "QxChart2DProperties.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>
#include <tuple>

#include "PlatformServices.h"
#include "QxChart2D.h"
#include "QxText.h"

namespace quendrix {

namespace {

struct NamedColor {
    const char* name;
    uint32_t rgb;
};
// The first entry is the model's default line colour, 0x0000FF.
const NamedColor kColors[] = {
    {"Blue", 0x0000FF},   {"Red", 0xFF0000},    {"Green", 0x008000}, {"Black", 0x000000},
    {"Magenta", 0xFF00FF}, {"Teal", 0x008080},  {"Orange", 0xFF8000}, {"Gray", 0x808080},
};
// The order matches QxChartSymbol's values 0 to 6, because the combo index is used as the symbol.
const char* const kSymbols[] = {"None", "Dot", "Box", "Triangle", "Diamond", "Cross", "Circle"};

// After the message, focus moves to the faulty box and its text is selected, ready to be typed
// over.
void Complain(const std::string& text, QLineEdit* box) {
    MessageBoxRequest r;
    r.Text = text;
    r.Title = "Chart Properties";
    r.Icon = MsgIcon::Exclamation;
    ShowMessageBox(r);
    box->setFocus();
    box->selectAll();
}

}  // namespace

QxChart2DProperties::QxChart2DProperties(const QxChart2DModel& model, QWidget* parent)
    : QDialog(parent), model_(model) {
    setWindowTitle(QStringLiteral("Chart Properties"));
    auto* top = new QVBoxLayout(this);

    fraHeader = new QGroupBox(QStringLiteral("Header"), this);
    chkHeaderShown = new QCheckBox(QStringLiteral("&Show header"), fraHeader);
    txtHeader = new QLineEdit(model.HeaderText, fraHeader);
    chkHeaderShown->setChecked(model.HeaderShown);
    auto* hl = new QHBoxLayout(fraHeader);
    hl->addWidget(chkHeaderShown);
    hl->addWidget(txtHeader, 1);
    top->addWidget(fraHeader);

    fraTitles = new QGroupBox(QStringLiteral("Axis titles"), this);
    auto* tl = new QGridLayout(fraTitles);
    const char* axisNames[2] = {"&X axis:", "&Y axis:"};
    for (int a = 0; a < 2; ++a) {
        txtTitle[a] = new QLineEdit(model.Axis(a).Title, fraTitles);
        auto* l = new QLabel(QString::fromLatin1(axisNames[a]), fraTitles);
        l->setBuddy(txtTitle[a]);
        tl->addWidget(l, a, 0);
        tl->addWidget(txtTitle[a], a, 1);
    }
    top->addWidget(fraTitles);

    fraStyle = new QGroupBox(QStringLiteral("Line and symbols"), this);
    cboColor = new QComboBox(fraStyle);
    for (const NamedColor& c : kColors) cboColor->addItem(QString::fromLatin1(c.name), c.rgb);
    // A colour not in kColors gets an extra "Custom" entry holding its value, so it is written
    // back unchanged when the user leaves it.
    int ci = cboColor->findData(model.LineColor);
    if (ci < 0) {
        cboColor->addItem(QStringLiteral("Custom"), model.LineColor);
        ci = cboColor->count() - 1;
    }
    cboColor->setCurrentIndex(ci);
    cboPattern = new QComboBox(fraStyle);
    cboPattern->addItem(QStringLiteral("No line"), QxPatternNone);
    cboPattern->addItem(QStringLiteral("Line"), QxPatternSolid);
    // Any pattern other than None shows as a line.
    cboPattern->setCurrentIndex(model.LinePattern == QxPatternNone ? 0 : 1);
    cboSymbol = new QComboBox(fraStyle);
    for (const char* s : kSymbols) cboSymbol->addItem(QString::fromLatin1(s));
    cboSymbol->setCurrentIndex(model.Symbol);
    auto* sl = new QGridLayout(fraStyle);
    const std::pair<const char*, QComboBox*> styleRows[] = {
        {"&Colour:", cboColor}, {"&Pattern:", cboPattern}, {"Sy&mbol:", cboSymbol}};
    int row = 0;
    for (const auto& [text, box] : styleRows) {
        auto* l = new QLabel(QString::fromLatin1(text), fraStyle);
        l->setBuddy(box);
        sl->addWidget(l, row, 0);
        sl->addWidget(box, row++, 1);
    }
    top->addWidget(fraStyle);

    fraBounds = new QGroupBox(QStringLiteral("Axis bounds"), this);
    auto* bl = new QGridLayout(fraBounds);
    bl->addWidget(new QLabel(QStringLiteral("Minimum"), fraBounds), 0, 1, 1, 2);
    bl->addWidget(new QLabel(QStringLiteral("Maximum"), fraBounds), 0, 3, 1, 2);
    for (int a = 0; a < 2; ++a) {
        const QxChartAxisModel& ax = model.Axis(a);
        // an automatic bound shows the value the chart has now, and keeps it when made fixed
        const auto [nowMin, nowMax] = QxChartAxisBounds(model, a);
        shown_[a][0] = ax.MinAuto ? nowMin : ax.Min;
        shown_[a][1] = ax.MaxAuto ? nowMax : ax.Max;
        bl->addWidget(new QLabel(a == 0 ? QStringLiteral("X axis") : QStringLiteral("Y axis"), fraBounds), a + 1, 0);
        chkMinAuto[a] = new QCheckBox(QStringLiteral("Automatic"), fraBounds);
        txtMin[a] = new QLineEdit(QString::fromStdString(NumToText(shown_[a][0])), fraBounds);
        chkMaxAuto[a] = new QCheckBox(QStringLiteral("Automatic"), fraBounds);
        txtMax[a] = new QLineEdit(QString::fromStdString(NumToText(shown_[a][1])), fraBounds);
        const std::pair<QCheckBox*, QLineEdit*> pairs[] = {{chkMinAuto[a], txtMin[a]}, {chkMaxAuto[a], txtMax[a]}};
        // Columns 1 and 2 hold the minimum's box and check box, and columns 3 and 4 the maximum's,
        // under the headings spanning those columns.
        int col = 1;
        for (const auto& [chk, box] : pairs) {
            connect(chk, &QCheckBox::toggled, box, &QLineEdit::setDisabled);
            bl->addWidget(box, a + 1, col++);
            bl->addWidget(chk, a + 1, col++);
        }
        // The disabled state is also set directly, because setChecked(false) on a box that is
        // already unchecked emits no toggled signal.
        chkMinAuto[a]->setChecked(ax.MinAuto);
        txtMin[a]->setDisabled(ax.MinAuto);
        chkMaxAuto[a]->setChecked(ax.MaxAuto);
        txtMax[a]->setDisabled(ax.MaxAuto);
    }
    top->addWidget(fraBounds);

    fraType = new QGroupBox(QStringLiteral("Chart type"), this);
    optLine = new QRadioButton(QStringLiteral("&Line"), fraType);
    optBar = new QRadioButton(QStringLiteral("&Bar"), fraType);
    (model.GroupType == QxChartBar ? optBar : optLine)->setChecked(true);
    auto* yl = new QHBoxLayout(fraType);
    yl->addWidget(optLine);
    yl->addWidget(optBar);
    yl->addStretch(1);
    // An XY chart (own x per point) stays XY: no switch to or from it here.
    fraType->setEnabled(model.DataLayout == QxLayoutArray);
    top->addWidget(fraType);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QxChart2DProperties::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QxChart2DProperties::reject);
    top->addWidget(buttons);

    const std::pair<int16_t, QGroupBox*> items[] = {{QxEditorHeader, fraHeader}, {QxEditorTitles, fraTitles},
                                                    {QxEditorStyle, fraStyle},   {QxEditorBounds, fraBounds},
                                                    {QxEditorChartType, fraType}};
    // Only an item listed as false hides its group; an item that is missing or listed true stays
    // shown.
    for (const auto& [id, box] : items) {
        const auto it = model.EditorItems.find(id);
        if (it != model.EditorItems.end() && !it->second) box->hide();
    }
}

bool QxChart2DProperties::Collect() {
    // Changes go into a copy first, so a refused bound leaves model_ as it was.
    QxChart2DModel m = model_;
    m.HeaderShown = chkHeaderShown->isChecked();
    m.HeaderText = txtHeader->text();
    for (int a = 0; a < 2; ++a) {
        QxChartAxisModel& ax = m.Axis(a);
        ax.Title = txtTitle[a]->text();
        ax.MinAuto = chkMinAuto[a]->isChecked();
        ax.MaxAuto = chkMaxAuto[a]->isChecked();
        const std::tuple<QLineEdit*, double*, double> bounds[] = {{txtMin[a], &ax.Min, shown_[a][0]},
                                                                  {txtMax[a], &ax.Max, shown_[a][1]}};
        for (const auto& [box, value, shown] : bounds) {
            // A disabled box belongs to an automatic bound, which keeps its stored value.
            if (!box->isEnabled()) continue;
            // a bound whose text is still the one shown keeps its exact value
            if (box->text() == QString::fromStdString(NumToText(shown))) {
                *value = shown;
                continue;
            }
            // Text is trimmed before parsing, and a parse that gives an infinity or NaN is refused
            // like text that is not a number.
            if (!TextToNum(box->text().trimmed().toStdString(), *value) || !std::isfinite(*value)) {
                Complain("Please enter a number as the bound of the axis.", box);
                return false;
            }
        }
        // This only applies when both bounds are fixed; equal bounds, such as 5 and 5, are refused
        // too.
        if (!ax.MinAuto && !ax.MaxAuto && !(ax.Min < ax.Max)) {
            Complain("The minimum of an axis must be less than its maximum.", txtMin[a]);
            return false;
        }
    }
    m.LineColor = cboColor->currentData().toUInt() & 0xFFFFFFu;
    m.LinePattern = cboPattern->currentData().toInt();
    // The index stands for the symbol because kSymbols follows the enum's order.
    m.Symbol = cboSymbol->currentIndex();
    // The type changes only for an array layout, which matches fraType being disabled for any
    // other layout.
    if (m.DataLayout == QxLayoutArray) m.GroupType = optBar->isChecked() ? QxChartBar : QxChartPlot;
    model_ = std::move(m);
    return true;
}

void QxChart2DProperties::accept() {
    // On a failed Collect the dialog stays open with the faulty box focused.
    if (Collect()) QDialog::accept();
}

}  // namespace quendrix
