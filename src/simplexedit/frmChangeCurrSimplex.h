// "Change Simplex to Use": the trials that will make up the current simplex,
// one row per vertex.  Change and Change All pick database trials in the
// Select Trial dialog.  In a plain change OK restarts the optimization from
// the chosen trials; in an Add or Remove sequence the dialog only collects
// them (ChangeSimInfo) and its caller commits.
#pragma once
#include <cstdint>

#include "QxModalDialog.h"

class QLabel;
class QPushButton;

namespace quendrix {

class QxFlexGrid;
class frmSelectTrial;
struct TrialRec;

class frmChangeCurrSimplex : public QxModalDialog {
    Q_OBJECT
public:
    // Creates the dialog and runs its Load (which also loads the Select Trial dialog, hidden).
    explicit frmChangeCurrSimplex(QWidget* parent = nullptr);

    QLabel* lblChangeCurrSimplex = nullptr;
    QxFlexGrid* msgChangeCurrSimplex = nullptr;
    QPushButton* cmdChangeCurrSimplexChange = nullptr;
    QPushButton* cmdChangeCurrSimplexChangeAll = nullptr;
    QPushButton* cmdChangeCurrSimplexOK = nullptr;
    QPushButton* cmdChangeCurrSimplexCancel = nullptr;
    QPushButton* cmdChangeCurrSimplexHelp = nullptr;
    frmSelectTrial* SelectTrial = nullptr;

    // Columns of the grid (SetListColIndex).
    int32_t mlngColFirstCVar = 1;
    int32_t mlngColFirstRVar = 0;
    int32_t mlngColUsedMemb = 0;
    int32_t mlngColCurrMemb = 0;

    void ChangeCurrSimplexForm_Load();
    void SetListColIndex();
    void LoadMsgChangeCurrTrialHeaders();
    void LoadMsgChangeCurrSimplexInfo();
    // Row p + 2 from the trial of row t (-1: the hidden vertex p of the current simplex).
    void UpdateMsgChangeCurrSimplexInfo(int32_t p, int32_t t);
    void cmdChangeCurrSimplexChange_Click();
    void cmdChangeCurrSimplexChangeAll_Click();
    void cmdChangeCurrSimplexOK_Click();
    void cmdChangeCurrSimplexCancel_Click();
    void cmdChangeCurrSimplexHelp_Click();
    void msgChangeCurrSimplex_DblClick();
    // After a complete pick in the Select Trial dialog.
    void UpdateCurrSim();
    // Messages 5 and 4 when the chosen simplex is close to degenerating or degenerated.
    void CheckSelSimDeterminant();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void BuildControls();
    // Hides the Select Trial dialog and closes this one.
    void UnloadBoth();
};

// The trial shown for vertex position p when the list holds row t.
const TrialRec& ChangeSimRowTrial(int32_t p, int32_t t);
// The degeneracy (DegenResult, CheckSimDegeneration in `mode`) of the simplex
// that the chosen trials (ChangeSimInfo.SelSimTrackNoList) make over the
// control variables in use other than a mixture's fill.  Raises "Subscript
// out of range" when fewer such variables are in use than the trials need.
int32_t ChosenSimplexDegeneration(int32_t mode);
// A trial's label without blanks at either end.
QString PlainTrialLabel(const TrialRec& t);

}  // namespace quendrix
