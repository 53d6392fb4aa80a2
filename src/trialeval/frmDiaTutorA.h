// "Simulator for Tutorial A": the simulator of tutorial A, a three-component mixture whose solubility
// is measured; a sizable window of its own, with no range test.
#pragma once
#include "TutorSimulatorDialog.h"

class QLineEdit;
class QPushButton;

namespace quendrix {

class QxTextBox;

class frmDiaTutorA : public TutorSimulatorDialog {
    Q_OBJECT
public:
    // Creates the dialog and runs its Load.
    explicit frmDiaTutorA(QWidget* mainWindow = nullptr);
    // The simulator's fields, ranges, decimals, messages and layout.
    static const TutorDialogTable& Table();

    QxTextBox* txtTutAGlycerol = nullptr;
    QxTextBox* txtTutAPropGlyc = nullptr;
    QxTextBox* txtTutAWater = nullptr;
    QLineEdit* txtTutASolubility = nullptr;
    QPushButton* cmdTutADone = nullptr;
    QPushButton* cmdTutASetRVal = nullptr;
    QPushButton* cmdTutAClose = nullptr;
    QPushButton* cmdTutAHelp = nullptr;

    void DiaTutorAForm_Load() { FormLoad(); }
    void GetTutACVar() { GetCVar(); }
    void PutTutARVar() { PutRVar(); }
    void cmdTutADone_Click() { DoneClick(); }
    void cmdTutASetRVal_Click() { SetRValClick(); }
    void cmdTutAClose_Click() { CloseClick(); }
    void cmdTutAHelp_Click() { HelpClick(); }
};

}  // namespace quendrix
