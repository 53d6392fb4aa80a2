// "Enter Response for Reevaluated Trial": the reevaluation trial (ReEvTrial)
// with its settings, read only, one cell per response, and the number of
// earlier evaluations of the same point that each new response is averaged
// with.  OK stores the averaged responses, computes the aggregated
// membership, and the engine stores the trial and runs the tests of an
// evaluated trial.  Resizing is left to the dialog's layouts.
#pragma once
#include <cstdint>

#include "QxModalDialog.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace quendrix {

class QxFlexGrid;
class QxTextBox;

class frmDiaReEvVertDisp : public QxModalDialog {
    Q_OBJECT
public:
    // Creates the dialog and runs its Load.
    explicit frmDiaReEvVertDisp(QWidget* parent = nullptr);

    QGroupBox* fraReEvVertDispCVar = nullptr;
    QxFlexGrid* msgReEvVertDispCVar = nullptr;
    QGroupBox* fraReEvVertDispRVar = nullptr;
    QxFlexGrid* msgReEvVertDispRVar = nullptr;
    QxTextBox* txtReEvVertDispRVar = nullptr;
    QGroupBox* frmReEvUseResp = nullptr;
    QLabel* lblReEvAverage1 = nullptr;
    // The number of earlier evaluations and its up-down in one box
    // (0 to NoOfReEvFound, stepped by 1); OK reads its value.
    QSpinBox* updReEvTrialsBack = nullptr;
    QLabel* lblReEvAverage2 = nullptr;
    QPushButton* cmdReEvVertDispOK = nullptr;
    QPushButton* cmdReEvVertDispCancel = nullptr;
    QPushButton* cmdReEvVertDispHelp = nullptr;

    // --- procedures ---
    int32_t CheckReEvVertRVal();
    void LoadMsgReEvVertDispCVar();
    void LoadMsgReEvVertDispRVar();
    void PutReEvVertDispRVarVal();

    // --- events ---
    void ReEvVertDispForm_Load();
    void cmdReEvVertDispOK_Click();
    void cmdReEvVertDispCancel_Click();
    void cmdReEvVertDispHelp_Click();

private:
    void BuildControls();
};

}  // namespace quendrix
