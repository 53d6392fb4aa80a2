// The project definition dialog: four pages on one tab strip (basic
// information, control variables, response variables, algorithm).  The pages
// edit working copies of the project's definitions only; OK checks them and
// commits them, Cancel drops them.
//
// A control's change handler also runs when the program sets the control:
// the program sets controls through the Set... functions below, which set the
// value without Qt's signals and then run the handler when the value really
// changed; the user's edits reach the same handlers through Qt's signals.
#pragma once
#include "QxCharFilter.h"
#include "QxModalDialog.h"
#include <QHash>
#include <QPair>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "EngineState.h"
#include "modDefProjChecks.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QStackedWidget;

namespace quendrix {

class QxFlexGrid;
class QxTabStrip;
class QxTextBox;
class QxChart2D;

class frmDiaDefProj : public QxModalDialog {
    Q_OBJECT
public:
    // Creates the dialog and runs its Load: the working copies are filled
    // from the project and the controls from the working copies.
    explicit frmDiaDefProj(QWidget* parent = nullptr);
    ~frmDiaDefProj() override;

    // Selects tab n (1..4) as the program does (leave and show steps); false when refused.
    bool SelectDefProjTab(int n);
    // Puts the focus in the first enabled control of page 1..4 (as the dialog opens).
    void FocusFirstDefProjControl(int page);
    // The selected tab, 1..4.
    int SelectedDefProjTab() const;

    // --- the dialog ---
    QxTabStrip* tabDefProj = nullptr;
    QStackedWidget* stkDefProjTab = nullptr;  // the page frames; the current one is in front
    std::array<QFrame*, 4> fraDefProjTab{};
    QPushButton* cmdDefProjOK = nullptr;
    QPushButton* cmdDefProjCancel = nullptr;
    QPushButton* cmdDefProjHelp = nullptr;

    // --- basic information ---
    QLabel* lblProjTitle = nullptr;
    QLineEdit* txtProjTitle = nullptr;
    QLabel* lblProjDate = nullptr;
    QLineEdit* txtProjDate = nullptr;
    QLabel* lblProjSuperv = nullptr;
    QLineEdit* txtProjSuperv = nullptr;
    QGroupBox* fraProjNotes = nullptr;
    QxMultiLineTextBox* txtProjNotes = nullptr;

    // --- control variables ---
    QLabel* lblNumOfCVar = nullptr;
    QxTextBox* txtNumOfCVar = nullptr;
    QxFlexGrid* msgDefCont = nullptr;
    QxTextBox* txtDefProjFlexEdit = nullptr;

    // --- response variables ---
    QxTextBox* txtNumOfRVar = nullptr;
    QxTextBox* txtRVarNum = nullptr;
    QPushButton* cmdDefRVarBack = nullptr;
    QPushButton* cmdDefRVarNext = nullptr;
    QPushButton* cmdDefRVarGoTo = nullptr;
    QLineEdit* txtRVarName = nullptr;
    QLineEdit* txtRVarUnit = nullptr;
    QComboBox* cboRVarObjective = nullptr;
    QComboBox* cboRVarInfluence = nullptr;
    QxTextBox* txtRVarNumDefInfluence = nullptr;
    QScrollBar* hsbRVarNumDefInfluence = nullptr;
    QComboBox* cboRVarMFunction = nullptr;
    QxTextBox* txtRVarNumDefMFunction = nullptr;
    QScrollBar* hsbRVarNumDefMfunction = nullptr;
    QxTextBox* txtRVarLowLimit = nullptr;
    QLabel* lblRVarTargetValue = nullptr;
    QxTextBox* txtRVarTargetValue = nullptr;
    QxTextBox* txtRVarHighLimit = nullptr;
    // The membership preview under "Membership x Influence:".
    QFrame* fraMembInf = nullptr;
    QxChart2D* chaMembInf = nullptr;

    // --- algorithm ---
    QGroupBox* fraAlgoFirstSim = nullptr;
    std::array<QRadioButton*, 3> optFirstSimplex{};
    QGroupBox* fraSimplexMethod = nullptr;
    std::array<QRadioButton*, 2> optSimplexMethod{};
    QxTextBox* txtRCoeff = nullptr;
    QxTextBox* txtCnegCoeff = nullptr;
    QxTextBox* txtCposCoeff = nullptr;
    QxTextBox* txtECoeff = nullptr;
    QGroupBox* fraReevaluation = nullptr;
    QCheckBox* chkReevaluate = nullptr;
    QComboBox* cboAlgReEvSett = nullptr;
    std::array<QLabel*, 2> lblAlgNoCVar{};

    // --- form-level state ---
    int16_t NoOfCVarChanged = 0;
    int16_t NoOfRVarChanged = 0;
    int16_t BasicInfoChanged = 0;
    int16_t CVarChanged = 0;
    int16_t CVarStepRefMixChanged = 0;
    int16_t RVarNameChanged = 0;
    int16_t RVarMembChanged = 0;
    int16_t AlgoChanged = 0;
    int16_t FirstSimTypeChanged = 0;
    int16_t DiaDefProjLoading = 0;
    int32_t DefRVarNum = 1;
    std::string AppliedNoOfCVarText;
    std::string AppliedNoOfRVarText;

    // --- the dialog's events and procedures ---
    void DiaDefProjForm_Load();
    void DiaDefProjForm_Activate();
    void LoadDiaDefProjDisplayValues();
    void LoadDiaDefProjControls();
    void PutDiaDefProjValuesToDefProjLists();
    // 1 when the working copies define a whole project, else 0 (writes nothing).
    int32_t CheckIfProjDefined();
    // Commits the whole definition; false when a failure was reported.
    bool PutDefProjValuesToMainLists();
    void DefProjBasicInfoToMainList();
    void DefProjCVarToMainList();
    void DefProjRVarToMainList(int32_t mode);
    void DefProjAlgoToMainList();
    void cmdDefProjOK_Click();
    void cmdDefProjCancel_Click();
    void cmdDefProjHelp_Click();
    // OK for a project whose first simplex is initialized: the redefinition
    // of a running project.  Commits what changed and brings the memberships,
    // the simplex and the windows up to date, or restarts from a defined
    // project when a count, a step size, a reference value, a mixture flag
    // or the first-simplex type changed before the first responses.
    void RedefineRunningProject();
    // Sets (never clears) the nine change flags: the committed definitions
    // against the working copies.
    void CheckDefProjChanges();
    // The whole definition committed and the optimization back to a defined project.
    void RestartDefinedProject();

    // --- checks, reading what the controls show ---
    int32_t CheckLowTargHigh();
    int32_t CheckMixtureDefinition();
    int32_t CheckQRanges();
    int32_t GetNoOfDefMixCVar();
    int32_t GetDefMixFillCVarIndex();
    // The data rows of the grid as the checks read them.
    std::vector<DefContRowTexts> DefContRows() const;

    // --- pages and tab order ---
    // Leaving page `tab` (1..4); false refuses the switch.
    bool tabDefProj_BeforeClick(int tab);
    void tabDefProj_Click(int tab);
    void SetDefProjTabStop(int page, bool flag);
    void ClearAllDefProjTabStop();
    void lblProjTitle_Click();
    // The controls of one page that are tab stops while it is shown.
    std::vector<QWidget*> DefProjTabStops(int page) const;

    // --- control variables page ---
    void msgDefCont_DblClick();
    void msgDefCont_KeyDown(int16_t& KeyCode, int16_t Shift);
    void msgDefCont_KeyPress(int16_t& KeyAscii);
    void DefProjFlexGridEdit(int16_t& KeyAscii);
    void msgDefCont_LeaveCell();
    void AdjustMsgDefContCol();
    void txtDefProjFlexEdit_KeyPress(int16_t& KeyAscii);
    void txtDefProjFlexEdit_KeyDown(int16_t& KeyCode, int16_t Shift);
    void DefProjEditKeyCode(int16_t& KeyCode, int16_t Shift);
    void txtDefProjFlexEdit_Change();
    void txtNumOfCVar_Change();
    void txtNumOfCVar_KeyPress(int16_t& KeyAscii);
    void txtNumOfCVar_LostFocus();
    void SizeMsgDefCont(int32_t n);
    void ExtendMsgDefCont(int32_t oldCount);
    void LoadMsgDefContDefault(int32_t row);
    // The key mode of a grid column.
    static int32_t DefContKeyMode(int32_t col);
    // A data cell whose fore colour marks it locked.
    bool DefContCellLocked(int32_t row, int32_t col) const;
    // Greys a column (mode 0) or puts it back to black (mode 1).
    void DimmDefContCol(int32_t col, int32_t mode);

    // --- response variables page ---
    void LoadDefRespControls();
    void LoadDefProjRVarListDefault(int32_t index);
    void ExtendDefProjRVarList(int32_t formerCount);
    void PutRVarObjective();
    void SetTxtRVarTargetValueMode();
    void SetCboRVarMFunctionItems();
    void UpdateMembInfChart();
    void BuildMembInfChart();
    void txtNumOfRVar_Change();
    void txtNumOfRVar_KeyPress(int16_t& KeyAscii);
    void txtNumOfRVar_LostFocus();
    void txtRVarNum_Change();
    void txtRVarNum_KeyPress(int16_t& KeyAscii);
    void cmdDefRVarBack_Click();
    void cmdDefRVarNext_Click();
    void cmdDefRVarGoTo_Click();
    void txtRVarName_Change();
    void txtRVarUnit_Change();
    void cboRVarObjective_Click();
    void cboRVarInfluence_Click();
    void txtRVarNumDefInfluence_Change();
    void hsbRVarNumDefInfluence_Change();
    void cboRVarMFunction_Click();
    void txtRVarNumDefMFunction_Change();
    void hsbRVarNumDefMfunction_Change();
    void txtRVarLowLimit_Change();
    void txtRVarHighLimit_Change();
    void txtRVarTargetValue_Change();

    // --- algorithm page ---
    void optFirstSimplex_Click(int index);
    void optSimplexMethod_Click(int index);
    void chkReevaluate_Click();
    void cboAlgReEvSett_Click();
    void txtRCoeff_Change();
    void txtCnegCoeff_Change();
    void txtCposCoeff_Change();
    void txtECoeff_Change();

    // --- setting controls as the program (the handler runs on a real change) ---
    void SetBoxText(QLineEdit* box, const std::string& text);
    void SetScrollValue(QScrollBar* bar, int value);
    void SetListIndex(QComboBox* list, int index);
    void SetOptionValue(QRadioButton* option);
    void SetCheckValue(QCheckBox* box, bool checked);
    // Shows a number in a box (SetBoxText) and remembers the value behind the text.
    void ShowNumber(QLineEdit* box, double value);
    // The text a grid cell gets for a number, remembered with the value behind it.
    QString ShownCellNumber(int32_t row, int32_t col, double value);
    // The number a box or grid cell holds: the remembered value while the text is
    // still what the dialog wrote, else the text read as a number; false when it is none.
    bool BoxNumber(const QLineEdit* box, double& value) const;
    bool CellNumber(int32_t row, int32_t col, const QString& text, double& value) const;

    // The response shown on the page (entry DefRVarNum - 1 of the working list).
    RVarRec& ShownRVar();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void BuildControls();
    void BuildBasicPage(QFrame* page);
    void BuildCVarPage(QFrame* page);
    void BuildRVarPage(QFrame* page);
    void BuildAlgoPage(QFrame* page);
    void ConnectBox(QLineEdit* box, std::function<void()> change);
    void RemoveUserDefinedItem(QComboBox* list);
    void SelectUserDefinedItem(QComboBox* list);
    void ApplyNoOfCVar(bool byEnter);
    void ApplyNoOfRVar(bool byEnter);
    void SetRVarNavButtons();

    QHash<QObject*, std::function<void()>> changeHandlers_;
    // The numbers the dialog wrote into boxes and cells, with the exact values
    // they stand for: a text shows at most 15 significant digits, so a text
    // that is still what the dialog wrote reads back as the value it was
    // written for, not as a neighbour of it.  Keyed by box (cell 0) or grid cell.
    QHash<QPair<const QObject*, int>, QPair<QString, double>> shownNumbers_;
    // Guards: a slider set by its text box's handler writes nothing back; the
    // objective handler's re-selection of the shape item writes nothing.
    bool influenceSetByText_ = false;
    bool mfunctionSetByText_ = false;
    bool mfunctionReselect_ = false;
    // Set while LoadDefRespControls shows a response.
    bool showingRVar_ = false;
};

}  // namespace quendrix
