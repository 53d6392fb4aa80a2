// The current-trial window: the project, the trials to run next and the
// settings as one formatted report in a read-only rich-text box.
#pragma once
#include <QMdiSubWindow>
#include <cstdint>

#include "ProjectChange.h"
#include "QxMdiChild.h"

namespace quendrix {

class QxRichTextBox;

// The program-wide state of the current-trial windows.
struct CurrTrialWinStateRec {
    // -1 from the re-creation of the saved windows after a file was opened
    // until the next CreateCurrTrialWin; 0 otherwise.
    int16_t CurrTrialWinFileLoad = 0;
};
extern CurrTrialWinStateRec Ctw;

class mdiCurrTrial : public QMdiSubWindow, public QxMdiChild {
    Q_OBJECT
    Q_INTERFACES(quendrix::QxMdiChild)
public:
    explicit mdiCurrTrial(QWidget* parent = nullptr);

    QxRichTextBox* rtxCurrTrial = nullptr;
    int32_t mlngCurrTrialWinIndex = 0;

    void CurrTrialForm_Load();
    void Form_Activate() override;
    void Form_Deactivate() override {}  // nothing when it loses the activation
    void CurrTrialForm_KeyDown(int16_t KeyCode, int16_t Shift);
    void CurrTrialForm_MouseUp(int16_t Button, const char* handler);
    // The report written again.
    void UpdateCurrTrialData();
    // A change notice: the report written again when it shows what changed.
    void ProjectChanged(const ProjectChange& change);

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool unloaded_ = false;
};

// Writes the whole report of `window`.  A failure is reported under
// "LoadCurrTrialData"; the lines written before it stay.
void LoadCurrTrialData(mdiCurrTrial& window);

}  // namespace quendrix
