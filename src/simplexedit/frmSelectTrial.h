// "Select Trial": every trial of the database, with the vertices of the
// simplex being edited marked " *" and the picked trials marked with the
// currency sign.  Picks one trial (after Change) or the n trials of a whole
// new simplex (after Change All) and hands them back through ChangeSimInfo.
#pragma once
#include <QString>
#include <cstdint>
#include <set>
#include <vector>

#include "QxModalDialog.h"

class QPushButton;

namespace quendrix {

class QxFlexGrid;
class frmChangeCurrSimplex;

// The pick sign, the currency sign U+00A4.
inline constexpr char16_t SelMarkerSign = 0x00A4;

class frmSelectTrial : public QxModalDialog {
    Q_OBJECT
public:
    // Creates the dialog (hidden) and runs its Load; `owner` receives the picks.
    explicit frmSelectTrial(frmChangeCurrSimplex* owner);

    QxFlexGrid* msgSelectTrial = nullptr;
    QPushButton* cmdSelectTrialSelect = nullptr;
    QPushButton* cmdSelectTrialDeselect = nullptr;
    QPushButton* cmdSelectTrialOK = nullptr;
    QPushButton* cmdSelectTrialCancel = nullptr;
    QPushButton* cmdSelectTrialHelp = nullptr;

    int32_t mlngColFirstCVar = 1;
    int32_t mlngColFirstRVar = 0;
    int32_t mlngColUsedMemb = 0;
    int32_t mlngColCurrMemb = 0;

    void SelectTrialForm_Load();
    void SetSelectTrialColIndex();
    void LoadMsgSelectTrialHeaders();
    void LoadMsgSelectTrialInfo();
    void UpdateInSimMarkers();
    void InsertSelMarker(int32_t row);
    void RemoveSelMarker(int32_t row);
    void RemoveAllSelMarkers();
    void AddSelTrackNo(int32_t t);
    void RemoveSelTrackNo(int32_t t);
    void cmdSelectTrialSelect_Click();
    void cmdSelectTrialDeselect_Click();
    void cmdSelectTrialOK_Click();
    void cmdSelectTrialCancel_Click();
    void cmdSelectTrialHelp_Click();
    void msgSelectTrial_DblClick();
    // Also run by Change and Change All once the picks are cleared: the
    // buttons follow the current row, not the picks of an earlier showing.
    void msgSelectTrial_EnterCell();
    // True while the limit of picks allows one more.
    bool PickAllowed() const;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void BuildControls();
    void SetLabel(int32_t row, const QString& text);
    frmChangeCurrSimplex* owner_;
    std::vector<QString> plainLabels_;  // per listed trial
    std::set<int32_t> markedRows_;      // rows whose label carries a mark
};

}  // namespace quendrix
