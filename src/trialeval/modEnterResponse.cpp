/*
 * Shows each Enter Response dialog modally over the main window; Guard reports a failure under the
 * function's name.
 */
#include "QxError.h"
#include "TrialEvalEntry.h"
#include "frmDiaReEvVertDisp.h"
#include "frmDiaVertDisp.h"

namespace quendrix {

void ShowDiaVertDisp(QWidget* mainWindow) {
    Guard("ShowDiaVertDisp", [&] {
        frmDiaVertDisp dlg(mainWindow);
        dlg.exec();
    });
}

void ShowDiaReEvVertDisp(QWidget* mainWindow) {
    Guard("ShowDiaReEvVertDisp", [&] {
        frmDiaReEvVertDisp dlg(mainWindow);
        dlg.exec();
    });
}

}  // namespace quendrix
