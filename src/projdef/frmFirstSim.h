// "Enter First Simplex": the user types the settings of every trial of a
// user-defined first simplex; OK checks them and initializes the optimization.
#pragma once
#include "QxModalDialog.h"
#include "Twips.h"

class QPushButton;

namespace quendrix {

class QxFlexGrid;
class QxTextBox;

// Places of the controls for an inner size W x H (twips).
struct FirstSimLayout {
    TwipsRect Grid, OK, Cancel, Help;
};
// `current` holds the places before the resize; sizes are kept, and the grid's
// width and height change only when the new value is above 0.
FirstSimLayout FirstSimForm_Resize(const FirstSimLayout& current, double W, double H);

class frmFirstSim : public QxModalDialog {
    Q_OBJECT
public:
    explicit frmFirstSim(QWidget* parent = nullptr);

    QxFlexGrid* msgFirstSim = nullptr;
    QxTextBox* txtFirstSim = nullptr;
    QPushButton* cmdFirstSimOK = nullptr;
    QPushButton* cmdFirstSimCancel = nullptr;
    QPushButton* cmdFirstSimHelp = nullptr;

    void FirstSimForm_Load();
    void cmdFirstSimOK_Click();
    void cmdFirstSimCancel_Click();
    void cmdFirstSimHelp_Click();
    bool AllFirstSimValSet();
    int32_t CheckUserDefFirstSimMixConstraint();
    bool CheckFirstSimDet();
    void PutManSimToCurrSimList();
    // Each typed value rounded to its variable's decimals and written back.
    void RoundFirstSimValues();

    FirstSimLayout Layout() const;

protected:
    void resizeEvent(QResizeEvent* e) override;
};

}  // namespace quendrix
