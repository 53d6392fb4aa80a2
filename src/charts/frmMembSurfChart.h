// "Membership Surface": the aggregated membership over two responses, every
// other response taken as perfect, on a 21 x 21 grid between the two
// responses' limits; turned and tilted with two scroll bars, shown as a
// surface or as contour bands.
#pragma once
#include <QString>
#include <cstdint>
#include <vector>

#include "QxModalDialog.h"

class QComboBox;
class QGroupBox;
class QPushButton;
class QScrollBar;

namespace quendrix {

class QxSurfaceChart;

class frmMembSurfChart : public QxModalDialog {
    Q_OBJECT
public:
    // Creates the dialog (hidden) and runs its Load, which draws the first surface.
    explicit frmMembSurfChart(QWidget* parent);

    QxSurfaceChart* chaMembSurf = nullptr;
    QScrollBar* vsbTilt = nullptr;
    QScrollBar* hsbRot = nullptr;
    QGroupBox* fraMembSurfApp = nullptr;
    QPushButton* cmdMembSurfApp[2] = {nullptr, nullptr};
    QGroupBox* fraMembSurfRespVar = nullptr;
    QComboBox* cboMembSurfRVar[2] = {nullptr, nullptr};
    QPushButton* cmdMembSurfSelect[2] = {nullptr, nullptr};
    QPushButton* cmdMembSurfUpdate = nullptr;
    QPushButton* cmdMembSurfClose = nullptr;
    QPushButton* cmdMembSurfHelp = nullptr;

    // The grid's side: 21 points from the low to the high limit.
    static constexpr int32_t GridPoints = 21;

    int32_t mlngXRVarIndex = 0;
    int32_t mlngYRVarIndex = 0;
    int16_t mintScrollBarsReady = 0;  // -1 once the bars are set; 0 while they are being set
    QString mstrXName, mstrYName;
    double mdblXLow = 0, mdblXHigh = 0, mdblXStep = 0;
    double mdblYLow = 0, mdblYHigh = 0, mdblYStep = 0;
    std::vector<double> mdblXVal, mdblYVal;
    std::vector<double> mdblZVal;  // GridPoints x GridPoints, first index x

    void MembSurfChartForm_Load();
    void cmdMembSurfUpdate_Click();
    void UpdateMembSurfChartData(int32_t xIndex, int32_t yIndex);
    void CreateMembSurfData(int32_t xIndex, int32_t yIndex);
    void cmdMembSurfSelect_Click(int Index);
    void cmdMembSurfApp_Click(int Index);
    void SetupScrollBars();
    void hsbRot_Change();
    void vsbTilt_Change();
    void chaMembSurf_KeyPress(int16_t& KeyAscii);
    void cmdMembSurfClose_Click();
    void cmdMembSurfHelp_Click();

private:
    void BuildControls();
    void FollowChartView();
};

}  // namespace quendrix
