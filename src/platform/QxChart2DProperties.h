// The chart's customize editor: a small dialog on a copy of the chart model
// for the header, the axis titles, colour, line and symbol, the axis bounds
// (an automatic one shows the value the chart has now) and line or bar.  A
// line or bar chart never becomes XY here, nor the other way round.  Groups
// whose editor item is switched off are not shown.
#pragma once
#include <QDialog>

#include "QxChart2DModel.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace quendrix {

class QxChart2DProperties : public QDialog {
    Q_OBJECT
public:
    explicit QxChart2DProperties(const QxChart2DModel& model, QWidget* parent = nullptr);

    // The model with the dialog's changes (valid after accept()).
    const QxChart2DModel& Result() const { return model_; }
    // Takes the controls into the model; a bad bound shows a message and keeps the dialog open.
    void accept() override;

    // controls (public for the tests)
    QGroupBox* fraHeader = nullptr;
    QCheckBox* chkHeaderShown = nullptr;
    QLineEdit* txtHeader = nullptr;
    QGroupBox* fraTitles = nullptr;
    QLineEdit* txtTitle[2] = {nullptr, nullptr};
    QGroupBox* fraStyle = nullptr;
    QComboBox* cboColor = nullptr;
    QComboBox* cboPattern = nullptr;
    QComboBox* cboSymbol = nullptr;
    QGroupBox* fraBounds = nullptr;
    QCheckBox* chkMinAuto[2] = {nullptr, nullptr};
    QLineEdit* txtMin[2] = {nullptr, nullptr};
    QCheckBox* chkMaxAuto[2] = {nullptr, nullptr};
    QLineEdit* txtMax[2] = {nullptr, nullptr};
    QGroupBox* fraType = nullptr;
    QRadioButton* optLine = nullptr;
    QRadioButton* optBar = nullptr;

private:
    bool Collect();
    QxChart2DModel model_;
    double shown_[2][2] = {};  // per axis the minimum and maximum first shown
};

}  // namespace quendrix
