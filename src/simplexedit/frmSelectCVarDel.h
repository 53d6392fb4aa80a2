// The Remove sequence: the user marks the control variables to take out of
// the optimization (mixture variables are not offered), then chooses the
// trials of the smaller simplex in the Change Simplex to Use dialog; OK there
// commits the removal and restarts the optimization, once the smaller
// simplex is sound or the user chose to go on with it.
#pragma once
#include <cstdint>
#include <vector>

#include "QxModalDialog.h"

class QPushButton;

namespace quendrix {

class QxFlexGrid;

class frmSelectCVarDel : public QxModalDialog {
    Q_OBJECT
public:
    explicit frmSelectCVarDel(QWidget* parent = nullptr);

    QxFlexGrid* msgCVarDel = nullptr;
    QPushButton* cmdCVarDelSel = nullptr;
    QPushButton* cmdCVarDelOK = nullptr;
    QPushButton* cmdCVarDelCancel = nullptr;
    QPushButton* cmdCVarDelHelp = nullptr;

    int32_t mlngNoSelected = 0;
    // The slot of each listed column (index 0 = grid column 1) and its mark.
    std::vector<int32_t> ColSlot;
    std::vector<bool> ColMarked;

    void SelectCVarDelForm_Load();
    void LoadMsgSelectCVarDelHeaders();
    void LoadMsgCVarDelDataInfo();
    void cmdCVarDelSel_Click();
    void cmdCVarDelOK_Click();
    void cmdCVarDelCancel_Click();
    void cmdCVarDelHelp_Click();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void BuildControls();
    void DrawMark(int32_t col);
    // The simplex the chosen trials make without the marked variables, tested
    // as the Add sequence tests its extended one: 1 goes on (a sound simplex,
    // or Yes to message 501 or 500), 0 stops.
    int32_t CheckReducedSimDet();
    void CommitRemoval();
};

}  // namespace quendrix
