// "Trials in First Simplex": the trials of the first simplex with their
// settings (tab 0) and the responses the user measured (tab 1).  The user may
// mark a trial impossible, and may replace the settings by settings of their
// own (User Def starts the edit mode, Done ends it).  OK stores the
// responses, computes the memberships and evaluates the first simplex.
#pragma once
#include <cstdint>
#include <vector>

#include "QxModalDialog.h"
#include "Twips.h"

class QPushButton;
class QTabWidget;

namespace quendrix {

class QxFlexGrid;
class QxTextBox;

// Places of the controls for an inner size W x H (twips); sizes of the
// buttons are kept, heights change only when the new value is above 0.
struct FirstVertLayout {
    TwipsRect Tab, Grid, OK, Cancel, UserDef, Imposs, Help;
};
FirstVertLayout FirstVertForm_Resize(const FirstVertLayout& current, double W, double H);

class frmDiaFirstVert : public QxModalDialog {
    Q_OBJECT
public:
    // Creates the dialog and runs its Load (both grids filled).
    explicit frmDiaFirstVert(QWidget* parent = nullptr);

    QTabWidget* sstbFirstVert = nullptr;
    QxFlexGrid* msgFirstVertCVar = nullptr;
    QxTextBox* txtFirstVertCVar = nullptr;
    QxFlexGrid* msgFirstVertRVar = nullptr;
    QxTextBox* txtFirstVertRVar = nullptr;
    QPushButton* cmdFirstVertOK = nullptr;
    QPushButton* cmdFirstVertCancel = nullptr;
    QPushButton* cmdFirstVertUserDef = nullptr;
    QPushButton* cmdFirstVertImposs = nullptr;
    QPushButton* cmdFirstVertHelp = nullptr;

    // --- form-level state ---
    int16_t mblnUserDefMode = 0;
    int16_t mblnUserDefSimplex = 0;
    int16_t mblnCVarEdited = 0;
    int16_t mblnSimChanged = 0;
    std::vector<std::vector<double>> mdblOrigSimplex;
    // A Done of this showing accepted changed settings (they stay pending
    // through later edits until OK stores them).
    bool ChangedSettingsAccepted = false;

    // --- events and procedures ---
    void FirstVertForm_Load();
    void LoadMsgFirstVertCVar();
    void LoadMsgFirstVertRVar();
    int32_t CheckFirstVertRVal();
    void StoreOrigSimplex();
    void CompareOrigSimToNew();
    void RoundUserDefSimplex();
    int16_t CheckChangedFirstSimDet();
    int32_t CheckChangedFirstSimMixConstraint();
    void PutFirstVertVal();
    void PutFirstVertCVarVal();
    void PutFirstVertRVarVal();
    void cmdFirstVertOK_Click();
    void cmdFirstVertCancel_Click();
    void cmdFirstVertUserDef_Click();
    void cmdFirstVertImposs_Click();
    void cmdFirstVertHelp_Click();
    void sstbFirstVert_Click();
    // Selects tab 0 (settings) or 1 (responses).
    void SelectTab(int tab);

    FirstVertLayout Layout() const;

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The grids sit on the tab pages: their places, given in the dialog, are
    // applied whenever a page has moved or changed its size.
    void PlaceGrids();
    TwipsRect gridPlace_;
    void BuildControls();
    void EnterEditMode();
    void Done();
    void LeaveEditMode();
    // Colours of the settings cells: white in the edit mode, else light yellow.
    void ColourSettingCells();
};

}  // namespace quendrix
