// "Add Sequence -  Add Control Variable": the second step of the Add
// sequence.  The user defines a new control variable (or picks a removed one
// to put back) and types its value for the trials of the database, at least
// for the starred trials of the new simplex.  OK checks the input and runs
// the commit (modAddCVarCommit).
#pragma once
#include <QString>
#include <cstdint>
#include <vector>

#include "QxModalDialog.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace quendrix {

class QxFlexGrid;
class QxTextBox;
struct AddCVarCommitInput;
struct TrialRec;

class frmAddCVar : public QxModalDialog {
    Q_OBJECT
public:
    // Creates the dialog and runs its Load.
    explicit frmAddCVar(QWidget* parent = nullptr);
    ~frmAddCVar() override;

    QGroupBox* fraAddCVar = nullptr;
    QRadioButton* optAddNew = nullptr;
    QRadioButton* optAddRemoved = nullptr;
    QGroupBox* fraAddCVarNewInfo = nullptr;
    QLabel* lblAddCVarName = nullptr;
    QLabel* lblAddCVarUnit = nullptr;
    QLabel* lblAddCVarDecimal = nullptr;
    QLabel* lblAddCVarMix = nullptr;
    QxTextBox* txtAddCVarName = nullptr;
    QxTextBox* txtAddCVarUnit = nullptr;
    QxTextBox* txtAddCVarDecimal = nullptr;
    QxTextBox* txtAddCVarMix = nullptr;
    QPushButton* cmdAddCVarInsert = nullptr;
    QxFlexGrid* msgAddCVar = nullptr;
    QxTextBox* txtAddCVar = nullptr;
    QPushButton* cmdAddCVarChangeCurrSim = nullptr;
    QPushButton* cmdAddCVarOK = nullptr;
    QPushButton* cmdAddCVarCancel = nullptr;
    QPushButton* cmdAddCVarHelp = nullptr;

    int32_t mlngAddMode = 0;         // 0 Add New, 1 Add Removed
    int16_t mintAddMixMode = 0;      // -1 while the mixture cells are open
    int32_t mlngRemCVarCol = 0;      // Add Removed: the grid column of the variable to put back
    QString mstrLastMixText;         // the Mixture box at its last switch
    std::vector<QString> mstrNewCVarVal;  // the new column's texts kept across Add Removed

    // Column constants of the grid.
    int32_t mlngColTrialNo = 0;
    int32_t mlngColFirstCVar = 1;

    void AddCVarForm_Load();
    void SetMsgAddCVarColIndex();
    void optAddNew_Click();
    void optAddRemoved_Click();
    void LoadMsgAddCVar();
    void LoadMsgAddCVarNewHeaders();
    void LoadMsgAddCVarNewInfo();
    void LoadMsgAddCVarRemovedHeaders();
    void LoadMsgAddCVarRemovedInfo();
    void LoadNewCVarValArr();
    void PutNewCVarValArrVal();
    void SetAddCVarBackColor(int32_t col, int32_t mode);
    void SetAddCVarRowBackColor(int32_t row, int32_t mode);
    void SetAddMixMode();
    void ReSetAddMixMode();
    void txtAddCVarName_Change();
    void txtAddCVarUnit_Change();
    void txtAddCVarMix_Change();
    void msgAddCVar_EnterCell();
    void msgAddCVar_DblClick();
    void cmdAddCVarInsert_Click();
    void cmdAddCVarOK_Click();
    void cmdAddCVarChangeCurrSim_Click();
    void cmdAddCVarCancel_Click();
    void cmdAddCVarHelp_Click();

    // The checks: -1 passes, 0 fails (CheckAddCVarMixConstraint: 0 passes,
    // 1 fails; CheckExtendedSimDet: 1 goes on, 0 stops).
    int32_t CheckAddCVarValOK();
    int32_t CheckNewCVarNUDOK();
    int32_t CheckNewCVarValOK();
    int32_t CheckRemCVarValOK();
    int32_t CheckAddCVarMixConstraint();
    int32_t CheckExtendedSimDet();
    // -1 when database row `row` is among the chosen trials of the new simplex.
    int32_t IsInSelectedSimplex(int32_t row) const;
    // After the database's rows, one starred row for each hidden vertex kept
    // in the new simplex (an entry -1 of ChangeSimInfo.SelSimTrackNoList), in
    // list order: it has no database row, yet needs a value of the added
    // variable like every other vertex.
    int32_t FirstHiddenRow() const;
    // The grid row of entry i of ChangeSimInfo.SelSimTrackNoList.
    int32_t SelEntryRow(int32_t i) const;

    // The cell's back colour is the window colour: the user may edit it.
    bool CellEditable(int32_t row, int32_t col) const;
    // The cell has a text colour of its own (a removed variable's column).
    bool CellDimmed(int32_t row, int32_t col) const;
    // The grid's texts as the commit reads them.
    AddCVarCommitInput CommitInput() const;
    // Shown modeless after "Change Current Simplex...": the main window's
    // commands that would change the trials or the simplex are held off
    // until the dialog closes.
    void ShowModeless();
    bool IsModeless() const { return modeless_; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void BuildControls();
    // Column 0: "Trial No" and every data row's label, starred when chosen.
    void LoadTrialLabels();
    // The trial a data row shows: a database trial, or a hidden vertex.
    const TrialRec& RowTrial(int32_t row) const;
    // Grid column of slot `slot` in the present layout (-1: not shown).
    int32_t ColOfSlot(int32_t slot) const;
    // Message 303 for the first starred row whose cell in `col` holds no
    // number, or whose locked cell of a variable in use holds none (the
    // trial lacks that value): the determinant and the new simplex need
    // every value of the starred rows.  -1 passes, 0 fails.
    int32_t CheckStarredCells(int32_t col);
    // The slot whose column is added (the new slot or the removed one put back).
    int32_t AddedSlot() const;
    int32_t AddedCol() const;
    // The database or the simplex changed since the load (the dialog was modeless).
    bool StateChangedSinceLoad() const;
    void RememberLoadedState();

    std::vector<int32_t> hiddenEntries_;  // the entries -1 of SelSimTrackNoList
    bool modeless_ = false;
    bool updating_ = false;
    int32_t loadedLastTrackNo_ = -1;
    std::vector<int32_t> loadedSimplex_;
};

}  // namespace quendrix
