// "Chart Variable vs. Variable": one chart-data entry against another, as an
// XY chart whose symbols are joined by lines or not.
#pragma once
#include <cstdint>

#include "QxModalDialog.h"

class QCheckBox;
class QComboBox;
class QPushButton;

namespace quendrix {

class frmCreate2DChart : public QxModalDialog {
    Q_OBJECT
public:
    // Creates the dialog (hidden) and runs its Load.
    explicit frmCreate2DChart(QWidget* parent);

    QCheckBox* chk2DConnect = nullptr;
    QComboBox* cbo2DXData = nullptr;
    QComboBox* cbo2DYData = nullptr;
    QPushButton* cmd2DSelect[2] = {nullptr, nullptr};
    QPushButton* cmd2DOK = nullptr;
    QPushButton* cmd2DCancel = nullptr;
    QPushButton* cmd2DHelp = nullptr;

    void Create2DChartForm_Load();
    void LoadCbo2DDataItems();
    void cmd2DSelect_Click(int Index);
    void cmd2DOK_Click();
    void cmd2DCancel_Click();
    void cmd2DHelp_Click();

private:
    void BuildControls();
};

}  // namespace quendrix
