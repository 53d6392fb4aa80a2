/*
 * Tutorial A's table, with one solubility response computed from three mixture components. The
 * constructor points the named fields and buttons at the widgets the shared dialog built, in table
 * order.
 */
#include "frmDiaTutorA.h"

#include "QxError.h"
#include "TrialEvalEntry.h"
#include "modTutor.h"

namespace quendrix {

const TutorDialogTable& frmDiaTutorA::Table() {
    // Built once on first call; the static outlives every dialog that holds a reference to it. The
    // 0 to 0 ranges are never read, since range testing is off.
    static const TutorDialogTable table{
        'A', "Simulator for Tutorial A", 135, TutorialAReponse,
        {
        {"Glycerol:", "txtTutAGlycerol", "%", 0, 0, 1815, 735},
        {"Propylene Glycol:", "txtTutAPropGlyc", "%", 0, 0, 1815, 855},
        {"Water:", "txtTutAWater", "%", 0, 0, 1815, 735}},
        {
        {"Solubility:", "txtTutASolubility", "mg/l", 1, 3, 1815, 255, 735, 255}},
        false, 0, true, true, "Response Variable",
        6645, 3030, 5400, 1095, {120, 120, 5055, 1815}, {120, 2040, 5055, 855}, 240, 2160, 3720, 3720};
    return table;
}

frmDiaTutorA::frmDiaTutorA(QWidget* mainWindow) : TutorSimulatorDialog(Table(), mainWindow) {
    // Field aliases follow the table's row order: Glycerol, Propylene Glycol, Water, then
    // Solubility.
    txtTutAGlycerol = SettingFields[0];
    txtTutAPropGlyc = SettingFields[1];
    txtTutAWater = SettingFields[2];
    txtTutASolubility = ResponseFields[0];
    cmdTutADone = CalcButton;
    cmdTutASetRVal = SetButton;
    cmdTutAClose = CloseButton;
    cmdTutAHelp = HelpButton;
}

void ShowTutorADialog(QWidget* mainWindow) {
    Guard("ShowTutorADialog", [&] {
        // The dialog lives on the stack and exec blocks until it closes.
        frmDiaTutorA dlg(mainWindow);
        dlg.exec();
    });
}

}  // namespace quendrix
