/*
 * Tutorial B's table, with two reagent volumes and two responses. Each setting has an inclusive
 * range, and message 1002 is shown when Set finds a setting outside its range. The dialog is
 * fixed-size, and its settings come first in the tab order. The constructor points the named
 * fields and buttons at the shared dialog's widgets.
 */
#include "frmDiaTutorB.h"

#include "QxError.h"
#include "TrialEvalEntry.h"
#include "modTutor.h"

namespace quendrix {

const TutorDialogTable& frmDiaTutorB::Table() {
    // Built once on first call and kept for the program's lifetime. Ranges: 0.1 to 0.6 and 1 to
    // 2.5, limits included. Responses 1 and 2 are shown with 3 decimals.
    static const TutorDialogTable table{
        'B', "Simulator for Tutorial B", 113, TutorialBReponse,
        {
        {"Reagent &A, 0.1-0.6:", "txtReaA", "ml", 0.1, 0.6, 1815, 615},
        {"Reagent &B, 1-2.5:", "txtReaB", "ml", 1, 2.5, 1815, 615}},
        {
        {"Ab&sorbance:", "txtTutBAbs", "A.U.", 1, 3, 1815, 375, 615, 375},
        {"D&ecomposition:", "txtTutBDec", "A.U./h", 2, 3, 1815, 375, 615, 375}},
        true, 1002, false, false, "Response Variables",
        6030, 3015, 4800, 1095, {120, 120, 4455, 1335}, {120, 1560, 4455, 1335}, 120, 2040, 3720, 3720};
    return table;
}

frmDiaTutorB::frmDiaTutorB(QWidget* mainWindow) : TutorSimulatorDialog(Table(), mainWindow) {
    // Aliases follow the table's row order: reagents A and B, then absorbance and decomposition.
    txtReaA = SettingFields[0];
    txtReaB = SettingFields[1];
    txtTutBAbs = ResponseFields[0];
    txtTutBDec = ResponseFields[1];
    cmdTutBDone = CalcButton;
    cmdTutBSetRVal = SetButton;
    cmdTutBClose = CloseButton;
    cmdTutBHelp = HelpButton;
}

void ShowTutorBDialog(QWidget* mainWindow) {
    Guard("ShowTutorBDialog", [&] {
        // A stack dialog shown modally; the call returns when it closes.
        frmDiaTutorB dlg(mainWindow);
        dlg.exec();
    });
}

}  // namespace quendrix
