// "Chart Variable vs. Trial": one chart-data entry against the trial
// sequence, as a line or a bar chart.
#pragma once
#include <cstdint>

#include "QxModalDialog.h"

class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace quendrix {

class frmCreate1DChart : public QxModalDialog {
    Q_OBJECT
public:
    // Creates the dialog (hidden) and runs its Load.
    explicit frmCreate1DChart(QWidget* parent);

    QRadioButton* opt1DType[2] = {nullptr, nullptr};
    QComboBox* cbo1DYData = nullptr;
    QPushButton* cmd1DSelect = nullptr;
    QPushButton* cmd1DOK = nullptr;
    QPushButton* cmd1DCancel = nullptr;
    QPushButton* cmd1DHelp = nullptr;

    int32_t mlngChartType = 0;  // ChartTypeCode: 0 line, 1 bar

    void Create1DChartForm_Load();
    void LoadCbo1DYDataItems();
    void opt1DType_Click(int Index);
    void cmd1DSelect_Click();
    void cmd1DOK_Click();
    void cmd1DCancel_Click();
    void cmd1DHelp_Click();

private:
    void BuildControls();
};

}  // namespace quendrix
