// "Simulator for Tutorial B": the simulator of tutorial B, two reagents whose absorbance and
// decomposition are measured.
#pragma once
#include "TutorSimulatorDialog.h"

class QLineEdit;
class QPushButton;

namespace quendrix {

class QxTextBox;

class frmDiaTutorB : public TutorSimulatorDialog {
    Q_OBJECT
public:
    // Creates the dialog and runs its Load.
    explicit frmDiaTutorB(QWidget* mainWindow = nullptr);
    // The simulator's fields, ranges, decimals, messages and layout.
    static const TutorDialogTable& Table();

    QxTextBox* txtReaA = nullptr;
    QxTextBox* txtReaB = nullptr;
    QLineEdit* txtTutBAbs = nullptr;
    QLineEdit* txtTutBDec = nullptr;
    QPushButton* cmdTutBDone = nullptr;
    QPushButton* cmdTutBSetRVal = nullptr;
    QPushButton* cmdTutBClose = nullptr;
    QPushButton* cmdTutBHelp = nullptr;

    void DiaTutorBForm_Load() { FormLoad(); }
    void GetTutBCVar() { GetCVar(); }
    void PutTutBRVar() { PutRVar(); }
    int32_t CheckTutBTrialImposs() { return CheckTrialImposs(); }
    void cmdTutBDone_Click() { DoneClick(); }
    void cmdTutBSetRVal_Click() { SetRValClick(); }
    void cmdTutBClose_Click() { CloseClick(); }
    void cmdTutBHelp_Click() { HelpClick(); }
};

}  // namespace quendrix
