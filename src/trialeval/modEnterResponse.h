// Optimize > Enter Response once the first move has been made: the dialogs
// for the proposed trial and for a reevaluation trial, each shown modally.
#pragma once

class QWidget;

namespace quendrix {

// The Enter Response dialog of the proposed trial (frmDiaVertDisp).
void ShowDiaVertDisp(QWidget* mainWindow);
// The Enter Response dialog of the reevaluation trial (frmDiaReEvVertDisp).
void ShowDiaReEvVertDisp(QWidget* mainWindow);

}  // namespace quendrix
