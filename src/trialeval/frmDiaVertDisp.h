// "Enter Response": the proposed trial (EvTrial) with its settings, read only,
// and one cell per response.  The user types the measured responses or
// presses Impossible; OK puts them in and computes the aggregated
// membership, and the engine stores the trial, runs the plausibility and
// objective tests and tells the windows.  User Def starts an edit of the
// settings (a trial of the user's own), Done ends it after rounding and
// checking them; the Restart box chooses how the next Calculate New Trial
// goes on.
#pragma once
#include <cstdint>
#include <vector>

#include "QxModalDialog.h"
#include "Twips.h"

class QCheckBox;
class QGroupBox;
class QPushButton;

namespace quendrix {

class QxFlexGrid;
class QxTextBox;

// Places of the controls for an inner size W x H (twips).  The grids are
// given inside their frames.  Heights of the frames and grids change only
// when the new value is above 0, widths of the grids likewise.
struct VertDispLayout {
    TwipsRect CVarFrame, CVarGrid, RVarFrame, RVarGrid, Restart, OK, Cancel, UserDef, Imposs, Help;
};
VertDispLayout DiaVertDispForm_Resize(const VertDispLayout& current, double W, double H);

class frmDiaVertDisp : public QxModalDialog {
    Q_OBJECT
public:
    // Creates the dialog and runs its Load.
    explicit frmDiaVertDisp(QWidget* parent = nullptr);

    QGroupBox* fraVertDispCVar = nullptr;
    QxFlexGrid* msgVertDispCVar = nullptr;
    QxTextBox* txtVertDispCVar = nullptr;
    QGroupBox* fraVertDispRVar = nullptr;
    QxFlexGrid* msgVertDispRVar = nullptr;
    QxTextBox* txtVertDispRVar = nullptr;
    QCheckBox* chkUserDefRestart = nullptr;
    QPushButton* cmdVerDispOK = nullptr;
    QPushButton* cmdVertDispCancel = nullptr;
    QPushButton* cmdVertDispUserDef = nullptr;
    QPushButton* cmdVertDispImposs = nullptr;
    QPushButton* cmdVertDispHelp = nullptr;

    // --- form-level state (flags: -1 true, 0 false) ---
    int16_t mblnUserDefTrial = 0;
    int16_t mblnUserDefEdit = 0;
    int16_t mblnUserDefKeyTyped = 0;
    int16_t mblnUserDefValChanged = 0;
    std::vector<double> mdblUserDefOrigVal;
    // The trial's impossible mark as the dialog sees it: a typed response
    // clears it here; EvTrial takes the mark from the cells at OK only.
    int32_t mlngImpossible = 0;
    // The Restart choice of the last Done (-1: no Done yet); OK writes it
    // into ProjStatus.UserDefRestart, Cancel drops it.
    int32_t mlngUserDefRestart = -1;
    // A Done of this showing accepted changed settings: they stay to be
    // stored through later edits that change nothing.
    bool mblnChangedSettingsAccepted = false;
    // The slot shown in each control column (entry c - 1 for column c).
    std::vector<int32_t> mlngColSlot;

    // --- procedures ---
    int32_t CheckVertRVal();
    void LoadMsgVertDispCVar();
    void LoadMsgVertDispRVar();
    void SetupVertDispControlMeasures();
    void PutVertDispCVarVal();
    void PutVertDispRVarVal();
    void StoreOrigTrial();
    void CompareOrigToNew();
    void RoundUserDefTrial();
    void CheckDetUserDef();
    int32_t CheckUserDefTrialMixConstraint();

    // --- events ---
    void VertDispForm_Load();
    void cmdVerDispOK_Click();
    void cmdVertDispCancel_Click();
    void cmdVertDispHelp_Click();
    void cmdVertDispImposs_Click();
    void cmdVertDispUserDef_Click();

    VertDispLayout Layout() const;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void BuildControls();
    void StartEdit();
    void Done();
    void ColourSettingCells();
    // Every control cell holds a number: message 12 for an empty cell, 13 for
    // one that is no number.
    bool SettingCellsAreNumbers();
};

}  // namespace quendrix
