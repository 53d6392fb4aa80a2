/*
 * Builds tutorial C's simulator dialog from one static description table and gives the controls
 * that the base dialog creates the names tutorial C uses. The constructor hands Table() to
 * TutorSimulatorDialog, then copies its setting fields, response fields and four buttons into
 * named members. ShowTutorCDialog shows the dialog modally.
 */
#include "frmDiaTutorC.h"

#include "QxError.h"
#include "TrialEvalEntry.h"
#include "modTutor.h"

namespace quendrix {

const TutorDialogTable& frmDiaTutorC::Table() {
    // The function-local static is built once, on the first call, and every dialog shares it. The
    // base constructor needs it before any member here is set.
    static const TutorDialogTable table{
        'C', "Simulator for Tutorial C", 117, TutorialCReponse,
        {
        {"&Density, 1-1.06:", "txtTutCDens", "kg/m3", 1, 1.06, 2175, 1095},
        {"&Flow, 100-400:", "txtTutCFlow", "kg/h", 100, 400, 2175, 1095},
        {"&Pressure, 1-4.5:", "txtTutCPress", "bar", 1, 4.5, 2175, 1095}},
        {
        {"&NOx:", "txtTutCNOx", "ppm", 1, 0, 1935, 375, 975, 375},
        {"NH&3:", "txtTutCNH3", "ppm", 2, 1, 1935, 375, 975, 375}},
        true, 1001, false, false, "Response Variables",
        6900, 3495, 5520, 1215, {120, 120, 5175, 1815}, {120, 2040, 5175, 1335}, 120, 2280, 3960, 3840};
    return table;
}

// The indices match the row order of Table(): settings 0–2 are density, flow and pressure, and
// responses 0–1 are NOx and NH3. Reordering the table rows changes which control each name points
// to.
frmDiaTutorC::frmDiaTutorC(QWidget* mainWindow) : TutorSimulatorDialog(Table(), mainWindow) {
    txtTutCDens = SettingFields[0];
    txtTutCFlow = SettingFields[1];
    txtTutCPress = SettingFields[2];
    txtTutCNOx = ResponseFields[0];
    txtTutCNH3 = ResponseFields[1];
    cmdTutCDone = CalcButton;
    cmdTutCSetRVal = SetButton;
    cmdTutCClose = CloseButton;
    cmdTutCHelp = HelpButton;
}

// The dialog lives on the stack, and exec() blocks until it closes. Guard wraps the whole showing
// under this name.
void ShowTutorCDialog(QWidget* mainWindow) {
    Guard("ShowTutorCDialog", [&] {
        frmDiaTutorC dlg(mainWindow);
        dlg.exec();
    });
}

}  // namespace quendrix
