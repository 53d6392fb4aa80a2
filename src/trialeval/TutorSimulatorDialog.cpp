/*
 * A tutorial simulator dialog that reads the settings of the trial awaiting responses into its
 * fields, feeds the typed settings to the table's model on Calc. and stores the shown responses
 * into that trial on Set. Every difference between simulators comes from the TutorDialogTable
 * reference, which is kept for the dialog's lifetime and drives layout, names, range limits and
 * messages. Calc. enables Set, and Set disables it again after storing, clearing the responses and
 * loading the next trial's settings. During the first simplex, each Set moves Tev.TutorVertexIndex
 * on to the next vertex; TutorTrial wraps it back to 0 past the last one.
 */
#include "TutorSimulatorDialog.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "EngineState.h"
#include "HelpService.h"
#include "QxError.h"
#include "QxText.h"
#include "QxTextBox.h"
#include "TrialEvalState.h"
#include "modMessage.h"
#include "modRounding.h"

namespace quendrix {

namespace {
// Layout in twips; kButtonTops is indexed in the order of the buttons array in BuildControls
// (Calc., Set, Close, Help).
constexpr double kButtonHeight = 375;
constexpr double kButtonTops[4] = {240, 720, 1320, 1800};  // Calc., Set, Close, Help
// One top per row, shared by both frames, so each frame has room for three rows at most.
constexpr double kRowTops[3] = {360, 840, 1320};
constexpr double kFieldWidth = 1455, kFieldHeight = 285, kLabelHeight = 375;
// Message numbers for QuendrixMessage: a setting that is no number, a response that is no number,
// and settings outside their range.
constexpr int32_t MsgNotANumber = 13, MsgEmptyResponse = 12, MsgOutsideRange = 1001;
}  // namespace

// The simplex has SimplexDim + 1 vertices, at indices 0 to SimplexDim; with SimplexDim 2, index 3
// is set back to 0 and vertex 0 is returned.
TrialRec& TutorTrial() {
    if (Eng.ProjStatus.FirstReflectionDone == 0) {
        if (Tev.TutorVertexIndex > Eng.SimplexDim) Tev.TutorVertexIndex = 0;
        return Eng.CurrSimList[Tev.TutorVertexIndex];
    }
    // Once the first reflection is done, the index is neither read nor wrapped.
    return Eng.ProjStatus.ReEvPending != 0 ? Eng.ReEvTrial : Eng.EvTrial;
}

// A window of its own gets no parent, so it is not kept above the main window.
TutorSimulatorDialog::TutorSimulatorDialog(const TutorDialogTable& table, QWidget* mainWindow)
    : QxModalDialog(table.OwnWindow ? nullptr : mainWindow), table_(table) {
    setWindowTitle(QString::fromLatin1(table.Caption));
    if (table.OwnWindow) {
        // A window of its own with minimize and maximize buttons and a taskbar
        // entry.  Its place is left to the dialog's own placement (centred on
        // the screen): claiming a place without giving one would put its inner
        // corner at the screen's and its title bar above the screen.
        setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                       Qt::WindowCloseButtonHint);
        // The own window can be resized, so only its starting client size is set.
        ResizeTwips(this, table.ClientWidth, table.ClientHeight);
    } else {
        setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                       Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        // The fixed dialog's client area is set in pixels converted from the table's twips.
        setFixedSize(TwipsToPixelsX(table.ClientWidth), TwipsToPixelsY(table.ClientHeight));
    }
    BuildControls();
    FormLoad();
}

// With Letter 'B', Name("cmdTut", "Done_Click") gives "cmdTutBDone_Click", the name each Guard
// reports.
std::string TutorSimulatorDialog::Name(const char* prefix, const char* suffix) const {
    return std::string(prefix) + table_.Letter + suffix;
}

void TutorSimulatorDialog::BuildControls() {
    const QString letter = QString(QLatin1Char(table_.Letter));
    SettingsFrame = new QGroupBox(QStringLiteral("Control Variables"), this);
    ResponsesFrame = new QGroupBox(QString::fromLatin1(table_.ResponsesFrame), this);
    SettingsFrame->setObjectName(QStringLiteral("fraTut%1CVar").arg(letter));
    ResponsesFrame->setObjectName(QStringLiteral("fraTut%1RVar").arg(letter));
    SetGeometryTwips(SettingsFrame, table_.SettingsFrameRect);
    SetGeometryTwips(ResponsesFrame, table_.ResponsesFrameRect);

    // Setting row i takes its top from kRowTops[i]; tutorial A fills three rows, B two.
    for (size_t i = 0; i < table_.Settings.size(); ++i) {
        const TutorSettingRow& s = table_.Settings[i];
        const double top = kRowTops[i];
        auto* label = new QLabel(QString::fromLatin1(s.Label), SettingsFrame);
        auto* field = new QxTextBox(SettingsFrame);
        auto* unit = new QLabel(QString::fromLatin1(s.Unit), SettingsFrame);
        field->setObjectName(QLatin1String(s.Field));
        label->setObjectName(QStringLiteral("lblTut%1CVar%2").arg(letter).arg(i));
        label->setBuddy(field);  // the label's access key moves the focus into its field
        SetGeometryTwips(label, {table_.LabelLeft, top, s.LabelWidth, kLabelHeight});
        SetGeometryTwips(field, {table_.FieldLeft, top, kFieldWidth, kFieldHeight});
        SetGeometryTwips(unit, {table_.UnitLeft, top, s.UnitWidth, kLabelHeight});
        SettingLabels.push_back(label);
        SettingFields.push_back(field);
    }
    for (size_t j = 0; j < table_.Responses.size(); ++j) {
        const TutorResponseRow& r = table_.Responses[j];
        const double top = kRowTops[j];
        // The fields are disabled, so their labels take no access key: the
        // letter is only underlined and leaves the buttons' keys unambiguous.
        QString text = QString::fromLatin1(r.Label);
        // For "Ab&sorbance:", amp is 2 and the text becomes "Ab<u>s</u>orbance:"; a trailing '&'
        // or none leaves the text unchanged.
        if (const int amp = text.indexOf(QLatin1Char('&')); amp >= 0 && amp + 1 < text.size())
            text = text.left(amp).toHtmlEscaped() + QStringLiteral("<u>") + text.mid(amp + 1, 1).toHtmlEscaped() +
                   QStringLiteral("</u>") + text.mid(amp + 2).toHtmlEscaped();
        auto* label = new QLabel(ResponsesFrame);
        // Rich text is used only when an underline was inserted, so a plain label never has its
        // text read as markup.
        label->setTextFormat(text.contains(QLatin1String("<u>")) ? Qt::RichText : Qt::PlainText);
        label->setText(text);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        auto* field = new QLineEdit(ResponsesFrame);
        auto* unit = new QLabel(QString::fromLatin1(r.Unit), ResponsesFrame);
        unit->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        field->setObjectName(QLatin1String(r.Field));
        field->setEnabled(false);
        label->setObjectName(QStringLiteral("lblTut%1RVar%2").arg(letter).arg(j));
        SetGeometryTwips(label, {table_.LabelLeft, top, r.LabelWidth, r.LabelHeight});
        SetGeometryTwips(field, {table_.FieldLeft, top, kFieldWidth, kFieldHeight});
        SetGeometryTwips(unit, {table_.ResponseUnitLeft, top, r.UnitWidth, r.UnitHeight});
        ResponseLabels.push_back(label);
        ResponseFields.push_back(field);
    }
    // This runs after the loop so that it reaches both the label and the unit of every setting
    // row, since each is a QLabel child of the frame.
    for (QLabel* l : SettingsFrame->findChildren<QLabel*>()) l->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    CalcButton = new QPushButton(QStringLiteral("C&alc."), this);
    SetButton = new QPushButton(QStringLiteral("&Set"), this);
    CloseButton = new QPushButton(QStringLiteral("&Close"), this);
    HelpButton = new QPushButton(QStringLiteral("&Help"), this);
    CalcButton->setObjectName(QStringLiteral("cmdTut%1Done").arg(letter));
    SetButton->setObjectName(QStringLiteral("cmdTut%1SetRVal").arg(letter));
    CloseButton->setObjectName(QStringLiteral("cmdTut%1Close").arg(letter));
    HelpButton->setObjectName(QStringLiteral("cmdTut%1Help").arg(letter));
    QPushButton* buttons[4] = {CalcButton, SetButton, CloseButton, HelpButton};
    // No button becomes the default when it takes focus, and each is placed at its own top from
    // kButtonTops.
    for (int b = 0; b < 4; ++b) {
        buttons[b]->setAutoDefault(false);
        SetGeometryTwips(buttons[b], {table_.ButtonLeft, kButtonTops[b], table_.ButtonWidth, kButtonHeight});
    }

    // Tab order: A starts with its buttons, B and C with their settings; &Set is last.
    std::vector<QWidget*> order;
    // For A the order is Calc., Close, Help, the settings, then Set; for B and C it is the
    // settings, Calc., Close, Help, then Set.
    auto addButtons = [&] { order.insert(order.end(), {CalcButton, CloseButton, HelpButton}); };
    if (table_.ButtonsFirstInTabOrder) addButtons();
    order.insert(order.end(), SettingFields.begin(), SettingFields.end());
    if (!table_.ButtonsFirstInTabOrder) addButtons();
    order.push_back(SetButton);
    // Each adjacent pair is chained, so one fewer call is made than there are widgets.
    for (size_t i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);
    // The response fields and frames take no focus.
    for (QLineEdit* r : ResponseFields) r->setFocusPolicy(Qt::NoFocus);

    connect(CalcButton, &QPushButton::clicked, this, [this] { DoneClick(); });
    connect(SetButton, &QPushButton::clicked, this, [this] { SetRValClick(); });
    connect(CloseButton, &QPushButton::clicked, this, [this] { CloseClick(); });
    connect(HelpButton, &QPushButton::clicked, this, [this] { HelpClick(); });
    // Esc clicks &Close only in a window of its own; the close box is &Close in every simulator.
    SetCancelButton(table_.OwnWindow ? CloseButton : nullptr, [this] { CloseClick(); });
}

void TutorSimulatorDialog::showEvent(QShowEvent* e) {
    QxModalDialog::showEvent(e);
    // The dialog opens with the focus on the first control of its tab order.
    (table_.ButtonsFirstInTabOrder ? static_cast<QWidget*>(CalcButton) : SettingFields.front())->setFocus();
}

// ---------------------------------------------------------------------------

void TutorSimulatorDialog::FormLoad() {
    // Loading shows the trial's settings and warns if they are outside the range. It then clears
    // the responses and leaves Set disabled until Calc. has run.
    const std::string name = Name("DiaTutor", "Form_Load");
    Guard(name.c_str(), [&] {
        HelpContextID = table_.HelpContext;
        GetCVar();
        if (CheckTrialImposs() == 1) QuendrixMessage(MsgOutsideRange);
        EmptyResponseFields();
        SetButton->setEnabled(false);
    });
}

void TutorSimulatorDialog::GetCVar() {
    const std::string name = Name("GetTut", "CVar");
    Guard(name.c_str(), [&] {
        // Fields are filled by index: field i shows CVarVal[i] of the trial TutorTrial picks now.
        const TrialRec& trial = TutorTrial();
        for (size_t i = 0; i < SettingFields.size(); ++i)
            SettingFields[i]->setText(QString::fromStdString(NumToText(trial.CVarVal[static_cast<int64_t>(i)])));
    });
}

bool TutorSimulatorDialog::ReadSettingFields(std::vector<double>& values) const {
    // The vector is reset to zeros first; at the first field that is no number the reading stops,
    // and later entries stay 0.
    values.assign(SettingFields.size(), 0.0);
    for (size_t i = 0; i < SettingFields.size(); ++i)
        if (!TextToNum(SettingFields[i]->text().toStdString(), values[i])) return false;
    return true;
}

int32_t TutorSimulatorDialog::CheckTrialImposs() {
    // A table without range testing always reports feasible, so tutorial A never shows the range
    // message.
    if (!table_.RangeTest) return 0;
    int32_t result = 0;
    const std::string name = Name("CheckTut", "TrialImposs");
    Guard(name.c_str(), [&] {
        std::vector<double> values;
        if (!ReadSettingFields(values)) RaiseError(ErrTypeMismatch);
        for (size_t i = 0; i < values.size(); ++i)
            if (values[i] < table_.Settings[i].Low || values[i] > table_.Settings[i].High) result = 1;
    });
    return result;
}

void TutorSimulatorDialog::EmptyResponseFields() {
    for (QLineEdit* r : ResponseFields) r->clear();
}

void TutorSimulatorDialog::PutRVar() {
    const std::string name = Name("PutTut", "RVar");
    Guard(name.c_str(), [&] {
        // Every field is read before anything is stored: an empty one stores nothing.
        std::vector<double> values(ResponseFields.size(), 0.0);
        for (size_t j = 0; j < ResponseFields.size(); ++j)
            if (!TextToNum(ResponseFields[j]->text().toStdString(), values[j])) {
                QuendrixMessage(MsgEmptyResponse);
                return;
            }
        for (double v : values)
            if (RefusedBeyondLimit(v)) return;
        TrialRec& trial = TutorTrial();
        // The trial must have a slot for every response field before any slot is written.
        if (trial.RVarVal.Count() < static_cast<int32_t>(values.size())) RaiseError(ErrSubscript);
        for (size_t j = 0; j < values.size(); ++j) trial.RVarVal[static_cast<int64_t>(j)] = values[j];
        // The trial is marked evaluated only after all its responses are written.
        trial.Evaluated = 1;
    });
}

void TutorSimulatorDialog::DoneClick() {
    const std::string name = Name("cmdTut", "Done_Click");
    Guard(name.c_str(), [&] {
        std::vector<double> values;
        // Settings that are no numbers give no responses; &Set stays as it was.
        if (!ReadSettingFields(values)) {
            QuendrixMessage(MsgNotANumber);
            return;
        }
        // With settings outside the range, the response fields keep what they held, but Set is
        // still enabled below.
        if (CheckTrialImposs() == 1) {
            QuendrixMessage(MsgOutsideRange);
        } else {
            for (size_t j = 0; j < ResponseFields.size(); ++j) {
                const TutorResponseRow& r = table_.Responses[j];
                // Each response is the model's value for its ResponseNo, rounded by OwnRound to
                // the row's decimals (3 in tutorials A and B), which is also what Set stores.
                const double v = OwnRound(table_.Model(values, r.ResponseNo), r.Decimals);
                ResponseFields[j]->setText(QString::fromStdString(NumToText(v)));
            }
        }
        SetButton->setEnabled(true);
    });
}

void TutorSimulatorDialog::SetRValClick() {
    const std::string name = Name("cmdTut", "SetRVal_Click");
    Guard(name.c_str(), [&] {
        std::vector<double> values;
        // A setting that is no number stops &Set here, so the user can correct it.
        if (!ReadSettingFields(values)) {
            QuendrixMessage(MsgNotANumber);
            return;
        }
        // Outside the range, the table's own Set message is shown and nothing is stored.
        if (CheckTrialImposs() == 1)
            QuendrixMessage(table_.SetMessage);
        else
            PutRVar();
        // Whether or not anything was stored, the responses are cleared and the next trial's
        // settings are loaded.
        EmptyResponseFields();
        // Only during the first simplex does the vertex index advance; GetCVar then goes through
        // TutorTrial, which wraps it.
        if (Eng.ProjStatus.FirstReflectionDone == 0) ++Tev.TutorVertexIndex;
        GetCVar();
        SetButton->setEnabled(false);
    });
}

void TutorSimulatorDialog::CloseClick() {
    const std::string name = Name("cmdTut", "Close_Click");
    // Closing unloads the dialog, the same path the close box and, in a window of its own, Esc
    // take.
    Guard(name.c_str(), [&] { Unload(); });
}

void TutorSimulatorDialog::HelpClick() {
    const std::string name = Name("cmdTut", "Help_Click");
    // Help opens the topic of the table's help context, the same one FormLoad sets as the dialog's
    // HelpContextID.
    Guard(name.c_str(), [&] { ShowHelpContext(table_.HelpContext); });
}

}  // namespace quendrix
