// What the three tutorial simulators share: a dialog that shows the settings
// of the trial awaiting responses, computes simulated responses for the
// settings in its fields (Calc.) and stores the shown responses into that
// trial (Set).  Each simulator is this dialog with its own table: captions,
// fields, feasible ranges, decimals, messages and layout.
#pragma once
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "QxModalDialog.h"
#include "Twips.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quendrix {

class QxTextBox;
struct TrialRec;

// One setting field: its label, unit, feasible range (limits included) and widths.
struct TutorSettingRow {
    const char* Label;
    const char* Field;  // object name of the field
    const char* Unit;
    double Low, High;
    double LabelWidth, UnitWidth;
};

// One response field: the model's response number and the decimals shown and stored.
struct TutorResponseRow {
    const char* Label;
    const char* Field;
    const char* Unit;
    int32_t ResponseNo;
    int32_t Decimals;
    double LabelWidth, LabelHeight, UnitWidth, UnitHeight;
};

struct TutorDialogTable {
    char Letter;  // 'A', 'B' or 'C': the procedures' names are made from it
    const char* Caption;
    int32_t HelpContext;
    double (*Model)(const std::vector<double>& settings, int32_t response);
    std::vector<TutorSettingRow> Settings;
    std::vector<TutorResponseRow> Responses;
    bool RangeTest;          // false: no range test and no message
    int32_t SetMessage;      // the message when &Set finds the settings outside
    bool OwnWindow;          // a sizable window of its own (else a fixed dialog centred on the main window)
    bool ButtonsFirstInTabOrder;
    const char* ResponsesFrame;
    // layout in twips
    double ClientWidth, ClientHeight;
    double ButtonLeft, ButtonWidth;
    TwipsRect SettingsFrameRect, ResponsesFrameRect;
    double LabelLeft, FieldLeft, UnitLeft, ResponseUnitLeft;
};

class TutorSimulatorDialog : public QxModalDialog {
    Q_OBJECT
public:
    TutorSimulatorDialog(const TutorDialogTable& table, QWidget* mainWindow);

    const TutorDialogTable& Table() const { return table_; }

    std::vector<QxTextBox*> SettingFields;
    std::vector<QLineEdit*> ResponseFields;
    std::vector<QLabel*> SettingLabels, ResponseLabels;
    QGroupBox* SettingsFrame = nullptr;
    QGroupBox* ResponsesFrame = nullptr;
    QPushButton* CalcButton = nullptr;
    QPushButton* SetButton = nullptr;
    QPushButton* CloseButton = nullptr;
    QPushButton* HelpButton = nullptr;

    // The steps shared by the three simulators (the forms give them their names).
    void FormLoad();
    void GetCVar();
    void PutRVar();
    int32_t CheckTrialImposs();
    void DoneClick();
    void SetRValClick();
    void CloseClick();
    void HelpClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void BuildControls();
    // The setting fields read as numbers; false when one is no number.
    bool ReadSettingFields(std::vector<double>& values) const;
    void EmptyResponseFields();
    std::string Name(const char* prefix, const char* suffix) const;

    const TutorDialogTable& table_;
};

// The trial the simulators work on: during the first simplex the vertex
// TutorVertexIndex (set back to 0 when past the last vertex), else the
// reevaluation trial while one is pending, else the proposed trial.
TrialRec& TutorTrial();

}  // namespace quendrix
