#include "modEnterResponse.h"

namespace quendrix {

void ShowDiaVertDisp(QWidget* /*mainWindow*/) {
    // Call point: opens the Enter Response dialog of the proposed trial.
}

void ShowDiaReEvVertDisp(QWidget* /*mainWindow*/) {
    // Call point: opens the Enter Response dialog of the reevaluation trial.
}

}  // namespace quendrix
