/*
 * Runs the "Current Trial(s)" MDI child window: a rich text box that shows the trials to run and
 * is refreshed whenever a relevant project change is announced. Load registers the window in
 * Eng.MdiWinInfo, except while Ctw.CurrTrialWinFileLoad is set, and closeEvent unregisters it
 * once. Keys and right-button releases from the window and from the text box all go to the same
 * handlers, which lead to FormKeyDown and the popup menu.
 */
#include "mdiCurrTrial.h"

#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>

#include "EngineState.h"
#include "QxError.h"
#include "QxKeyCodes.h"
#include "QxRichTextBox.h"
#include "QxText.h"
#include "ShellState.h"
#include "TrialEvalEntry.h"
#include "Twips.h"
#include "modCounters.h"
#include "modMdiWinMisc.h"
#include "modMenuControl.h"

namespace quendrix {

// Window state shared by every Current Trial window. While CurrTrialWinFileLoad is nonzero, Load
// bumps no counters and reports no window creation.
CurrTrialWinStateRec Ctw;

namespace {
// Matches only when Ctrl is the sole modifier, with key 87, F4, F6 or Tab; Ctrl+Shift+Tab is not a
// window key.
bool IsWindowKey(int16_t key, int16_t shift) {
    return shift == QxCtrlMask && (key == 87 || key == QxKeyF4 || key == QxKeyF6 || key == QxKeyTab);
}
}  // namespace

mdiCurrTrial::mdiCurrTrial(QWidget* parent) : QMdiSubWindow(parent) {
    setObjectName(QStringLiteral("mdiCurrTrial"));
    // The window is deleted after closing, so unloaded_ stops notifications that arrive in the
    // meantime.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Current Trial(s)"));
    resize(TwipsToPixelsX(9450), TwipsToPixelsY(6135));
    rtxCurrTrial = new QxRichTextBox(this);
    rtxCurrTrial->setObjectName(QStringLiteral("rtxCurrTrial"));
    // The report's font: its one-tab labels end beyond the label column, its
    // two-tab labels before it (Arial has the same metrics where this is missing).
    QFont f;
    f.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    f.setPointSizeF(10.0);
    rtxCurrTrial->setFont(f);
    rtxCurrTrial->document()->setDefaultFont(f);
    rtxCurrTrial->setContextMenuPolicy(Qt::PreventContextMenu);
    rtxCurrTrial->installEventFilter(this);
    rtxCurrTrial->viewport()->installEventFilter(this);
    setWidget(rtxCurrTrial);  // fills the client area, also after each resize
    connect(&Shl.Notifier, &QxProjectNotifier::changed, this, &mdiCurrTrial::ProjectChanged);
}

void mdiCurrTrial::CurrTrialForm_Load() {
    Guard("CurrTrialForm_Load", [&] {
        MdiWinInfoRec& m = Eng.MdiWinInfo;
        if (Ctw.CurrTrialWinFileLoad == 0) {
            // Takes the next index and bumps the window count and caption number; with
            // CurrTrialWinCaptionNo at 2, the new window's caption is numbered 3.
            mlngCurrTrialWinIndex = m.NextCurrTrialWinIndex;
            m.NoOfCurrTrialWin = m.NoOfCurrTrialWin + 1;
            m.CurrTrialWinCaptionNo = m.CurrTrialWinCaptionNo + 1;
            setWindowTitle(QString::fromStdString(NumberedCaption(Counter::CurrTrialWinCaption, m.ProjCaption,
                                                                  m.CurrTrialWinCaptionNo)));
        }
        // The report is filled in both cases, including a load from file.
        UpdateCurrTrialData();
        if (Ctw.CurrTrialWinFileLoad == 0) SetMCStatus(MCMdiWinCreated, 0);
    });
}

void mdiCurrTrial::Form_Activate() {
    Guard("CurrTrialForm_Activate", [] { SetMCStatus(MCCurrTrialWinActivate, 0); });
}

void mdiCurrTrial::CurrTrialForm_KeyDown(int16_t KeyCode, int16_t Shift) {
    Guard("CurrTrialForm_KeyDown", [&] { FormKeyDown(*this, KeyCode, Shift); });
}

// The handler name is passed so that errors are reported under the window's or the text box's
// name.
void mdiCurrTrial::CurrTrialForm_MouseUp(int16_t Button, const char* handler) {
    Guard(handler, [&] {
        if (Button == 2) PopupMainMenu(QStringLiteral("mnuPopCurrTrial"), QCursor::pos());
    });
}

void mdiCurrTrial::UpdateCurrTrialData() {
    Guard("UpdateCurrTrialData", [&] { LoadCurrTrialData(*this); });
}

void mdiCurrTrial::ProjectChanged(const ProjectChange& change) {
    if (unloaded_) return;  // closed, waiting to be deleted
    switch (change.Kind) {
    case ProjectChangeKind::TrialProposed:
    case ProjectChangeKind::TrialEvaluated:
    case ProjectChangeKind::FirstSimplexEvaluated:
    case ProjectChangeKind::TrialsEdited:
    case ProjectChangeKind::ControlVariableAdded:
    case ProjectChangeKind::ControlVariablesRemoved:
        UpdateCurrTrialData();
        break;
    case ProjectChangeKind::DefinitionChanged:
        // A definition change with no parts set leaves the report alone.
        if (change.Parts != 0) UpdateCurrTrialData();
        break;
    default:
        break;  // the report shows the trials to run, not the store's cells
    }
}

void mdiCurrTrial::closeEvent(QCloseEvent* e) {
    QMdiSubWindow::closeEvent(e);
    // A refused close, or a second close, must not unregister the window again.
    if (!e->isAccepted() || unloaded_) return;
    // Set before RemoveCurrTrialWin, so ProjectChanged already ignores signals while it runs.
    unloaded_ = true;
    Guard("CurrTrialForm_Unload", [&] { RemoveCurrTrialWin(mlngCurrTrialWinIndex); });
}

void mdiCurrTrial::keyPressEvent(QKeyEvent* e) {
    const int16_t key = KeyCodeOf(*e);
    const int16_t shift = ShiftOf(e->modifiers());
    CurrTrialForm_KeyDown(key, shift);
    // Window keys end here; other keys also reach the base window.
    if (IsWindowKey(key, shift)) return;
    QMdiSubWindow::keyPressEvent(e);
}

void mdiCurrTrial::mouseReleaseEvent(QMouseEvent* e) {
    QMdiSubWindow::mouseReleaseEvent(e);
    CurrTrialForm_MouseUp(e->button() == Qt::RightButton ? 2 : 0, "CurrTrialForm_MouseUp");
}

bool mdiCurrTrial::eventFilter(QObject* watched, QEvent* e) {
    if (watched == rtxCurrTrial && (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride)) {
        // Key preview: the window's keys come first and go no further.
        auto* k = static_cast<QKeyEvent*>(e);
        const int16_t key = KeyCodeOf(*k);
        const int16_t shift = ShiftOf(k->modifiers());
        if (IsWindowKey(key, shift)) {
            // Accepting the shortcut override keeps Qt's shortcuts from taking the key, so it
            // arrives again as a KeyPress.
            if (e->type() == QEvent::ShortcutOverride) {
                e->accept();  // the key comes back as a key press
                return true;
            }
            CurrTrialForm_KeyDown(key, shift);
            return true;
        }
        // Other keys are seen by the handler and still reach the text box.
        if (e->type() == QEvent::KeyPress) CurrTrialForm_KeyDown(key, shift);
        return false;
    }
    if (watched == rtxCurrTrial->viewport() && e->type() == QEvent::MouseButtonRelease) {
        auto* m = static_cast<QMouseEvent*>(e);
        // The release goes on to the base filter after the popup is shown.
        CurrTrialForm_MouseUp(m->button() == Qt::RightButton ? 2 : 0, "rtxCurrTrial_MouseUp");
    }
    return QMdiSubWindow::eventFilter(watched, e);
}

}  // namespace quendrix
