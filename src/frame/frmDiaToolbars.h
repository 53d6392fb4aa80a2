// "Toolbars": shows or hides the main toolbar and switches it between small
// and large pictures and between tooltips on and off.  Every click shows on
// the toolbar at once; OK keeps the choice in the program's toolbar flags,
// Cancel puts back what the flags say, and the close box does neither.
#pragma once
#include <QDialog>
#include <cstdint>

class QCheckBox;
class QGroupBox;
class QPushButton;

namespace quendrix {

class frmDiaToolbars : public QDialog {
    Q_OBJECT
public:
    explicit frmDiaToolbars(QWidget* parent = nullptr);

    QGroupBox* fraToolbars = nullptr;
    QCheckBox* chkQNToolbar = nullptr;
    QGroupBox* fraTlbOptions = nullptr;
    QCheckBox* chkLargeButt = nullptr;
    QCheckBox* chkTooltips = nullptr;
    QPushButton* cmdToolbarsOK = nullptr;
    QPushButton* cmdToolbarsCancel = nullptr;

    // The boxes from the flags; each box checked here applies its setting again.
    void DiaToolbarsForm_Load();
    void chkQNToolbar_Click();
    void chkLargeButt_Click();
    void chkTooltips_Click();
    void cmdToolbarsOK_Click();
    void cmdToolbarsCancel_Click();

    // The toolbar's pictures: 1 the large ones, 0 the small ones; other values nothing.
    static void SwitchButtons(int32_t size);
    // The toolbar's tooltips: 0 none at all, 1 the dialog's own 19 texts; other values nothing.
    static void SwichTooltip(int32_t lngToolTipState);

protected:
    void reject() override;                     // Esc: Cancel
    void closeEvent(QCloseEvent* e) override;   // the close box: neither keeps nor reverts
};

// View > Toolbars...: the dialog, modal, over `owner`.
void ShowToolbarsDialog(QWidget* owner);

}  // namespace quendrix
