// "Edit Database": the whole trial database in an editable grid laid out like
// the database window's.  Edits live in the grid until OK, which checks them,
// writes them back, recomputes the current memberships, carries them into the
// current simplex, restarts it when "&Restart" is checked and announces the
// edit, so every window loads the trials again.  Cancel (and the close box) discards them; Esc does nothing.
#pragma once
#include <cstdint>

#include "QxModalDialog.h"
#include "Twips.h"

class QCheckBox;
class QPushButton;

namespace quendrix {

class QxFlexGrid;
class QxTextBox;
struct TrialRec;

// Places of the controls for an inner size W x H (twips).
struct EditDbaseLayout {
    TwipsRect Grid, Restart, OK, Cancel, Help;
};
// `current` holds the places before the resize; sizes are kept, and the grid's
// width and height change only when the new value is above 0.
EditDbaseLayout EditDatabaseForm_Resize(const EditDbaseLayout& current, double W, double H);

// The trial whose row is the newest of the database: the pending reevaluation
// trial while a reevaluation is pending, else the proposed trial.
const TrialRec& NewestProposedTrial();

class frmEditDatabase : public QxModalDialog {
    Q_OBJECT
public:
    explicit frmEditDatabase(QWidget* parent = nullptr);

    QxFlexGrid* msgEditDbase = nullptr;
    QxTextBox* txtEditDbase = nullptr;
    QCheckBox* chkEditDbaseRestart = nullptr;
    QPushButton* cmdEditDbaseOK = nullptr;
    QPushButton* cmdEditDbaseCancel = nullptr;
    QPushButton* cmdEditDbaseHelp = nullptr;

    // Columns of the grid (the database window's layout).
    int32_t EditDbaseColInSimplex = 0;
    int32_t EditDbaseColTrialNo = 0;
    int32_t EditDbaseColFirstCVar = 1;
    int32_t EditDbaseColFirstRVar = 0;
    int32_t EditDbaseColUsedMemb = 0;
    int32_t EditDbaseColCurrMemb = 0;
    int32_t EditDbaseColTRet = 0;
    int32_t EditDbaseColType = 0;
    // -1 while "&Restart" is checked, else 0.
    int16_t EditDbaseRestartWanted = 0;

    // Load and its steps.
    void EditDatabaseForm_Load();
    void SetupEditDbaseControlMeasures();
    void SetEditDbaseWinColIndex();
    void LoadEditDbaseWinAllHeaders();
    void LoadEditDbaseWinDbaseInfo();
    void SetEditDbaseColor();

    // Events.
    void chkEditDbaseRestart_Click();
    void cmdEditDbaseOK_Click();
    void cmdEditDbaseCancel_Click();
    void cmdEditDbaseHelp_Click();

    // The commit's checks and steps.
    // Every cell the commit reads holds "", "--" or a number: 1 pass, 0 fail
    // (message 13, the cell made current).
    int32_t CheckEditDbaseTexts();
    int32_t CheckEditDbaseVal();
    int32_t CheckEditDbaseCurrSimList();
    int32_t CheckDbaseEditMixConstraint();
    void EditDbaseToMainDbaseList();
    // The proposed trial (and a pending reevaluation trial) take the values
    // of their rows once these were written back.
    void EditDbaseToProposedTrials();
    void EditCurrSimToCurrSimList();

    // Rows of the grid written back by OK: every trial's, less the newest
    // while it has no responses.
    int32_t EditDbaseRowsWritten() const;
    EditDbaseLayout Layout() const;

protected:
    void resizeEvent(QResizeEvent* e) override;
};

}  // namespace quendrix
