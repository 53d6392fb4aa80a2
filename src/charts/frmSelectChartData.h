// "Select One Column for Chart Data": the whole trial table, one column per
// chart-data entry; the chosen column's entry goes into the list that
// SelChartDataTarget names.
#pragma once
#include <cstdint>

#include "QxModalDialog.h"

class QPushButton;

namespace quendrix {

class QxFlexGrid;

class frmSelectChartData : public QxModalDialog {
    Q_OBJECT
public:
    // Creates the picker (hidden) and runs its Load.
    explicit frmSelectChartData(QWidget* parent);

    QxFlexGrid* msgSelectChartData = nullptr;
    QPushButton* cmdSelectChartDataSelect = nullptr;
    QPushButton* cmdSelectChartDataCancel = nullptr;
    QPushButton* cmdSelectChertDataHelp = nullptr;

    int32_t mlngTrialNoCol = 0;
    int32_t mlngFirstCVarCol = 0;
    int32_t mlngFirstRVarCol = 0;
    int32_t mlngCurrMembCol = 0;

    void SelectChartDataForm_Load();
    void SetSelectCDColIndex();
    void LoadMsgSelectChartDataHeaders();
    void LoadMsgSelectTrialInfo();
    void FinishSelection();
    void cmdSelectChartDataSelect_Click();
    void cmdSelectChartDataCancel_Click();
    void cmdSelectChertDataHelp_Click();
    void msgSelectChartData_DblClick();
    void msgSelectChartData_KeyPress(int16_t& KeyAscii);

private:
    void BuildControls();
    bool ResponsesOnly() const;
};

// Shows the picker modally over `parent` (the Select buttons, after they set
// SelChartDataTarget and SelChartDataMode).
void ShowSelectChartData(QWidget* parent);

}  // namespace quendrix
