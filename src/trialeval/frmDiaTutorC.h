// "Simulator for Tutorial C": the simulator of tutorial C, a process whose NOx and NH3 emissions
// are measured.
#pragma once
#include "TutorSimulatorDialog.h"

class QLineEdit;
class QPushButton;

namespace quendrix {

class QxTextBox;

class frmDiaTutorC : public TutorSimulatorDialog {
    Q_OBJECT
public:
    // Creates the dialog and runs its Load.
    explicit frmDiaTutorC(QWidget* mainWindow = nullptr);
    // The simulator's fields, ranges, decimals, messages and layout.
    static const TutorDialogTable& Table();

    QxTextBox* txtTutCDens = nullptr;
    QxTextBox* txtTutCFlow = nullptr;
    QxTextBox* txtTutCPress = nullptr;
    QLineEdit* txtTutCNOx = nullptr;
    QLineEdit* txtTutCNH3 = nullptr;
    QPushButton* cmdTutCDone = nullptr;
    QPushButton* cmdTutCSetRVal = nullptr;
    QPushButton* cmdTutCClose = nullptr;
    QPushButton* cmdTutCHelp = nullptr;

    void DiaTutorCForm_Load() { FormLoad(); }
    void GetTutCCVar() { GetCVar(); }
    void PutTutCRVar() { PutRVar(); }
    int32_t CheckTutCTrialImposs() { return CheckTrialImposs(); }
    void cmdTutCDone_Click() { DoneClick(); }
    void cmdTutCSetRVal_Click() { SetRValClick(); }
    void cmdTutCClose_Click() { CloseClick(); }
    void cmdTutCHelp_Click() { HelpClick(); }
};

}  // namespace quendrix
