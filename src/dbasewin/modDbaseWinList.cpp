// The list of database windows: creation, re-creation after a project file
// was opened, removal with renumbering, and the refresh of every window.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>
#include <vector>

#include "DbaseWinEntry.h"
#include "EngineState.h"
#include "QxError.h"
#include "QxFlexGrid.h"
#include "ShellState.h"
#include "mdiDbase.h"
#include "modCounters.h"
#include "modFlexGridMisc.h"
#include "modMdiWinMisc.h"
#include "modMenuControl.h"

namespace quendrix {

namespace {
// Windows re-created from a file: never more than this, whatever the file says.
constexpr int32_t kMaxFileLoadWindows = 64;

// Returns null both for a slot outside the list, so the checked index never raises here, and for a
// slot whose window is gone or is not a database window.
mdiDbase* DbaseWinAt(int32_t slot) {
    if (slot < 0 || slot >= Shl.DbaseWinList.Count()) return nullptr;
    return qobject_cast<mdiDbase*>(Shl.DbaseWinList[slot].data());
}

// Runs f on each live database window under Guard with the given procedure name, and skips empty
// slots.
template <class F>
void ForEachDbaseWin(const char* name, F f) {
    Guard(name, [&] {
        for (int32_t i = 0; i <= Shl.DbaseWinList.UBound(); ++i)
            if (mdiDbase* w = DbaseWinAt(i)) f(*w);
    });
}
}  // namespace

void CreateDbaseWin() {
    Guard("CreateDbaseWin", [] {
        MdiWinInfoRec& m = Eng.MdiWinInfo;
        // When RefusedWithoutRoom answers true, nothing is created and no counter moves.
        if (RefusedWithoutRoom(Counter::DbaseWinCaption, m.DbaseWinCaptionNo)) return;
        Dbw.DbaseWinFileLoad = 0;
        // The new window takes slot NextDbaseWinIndex, with a negative value read as 0, and the
        // list grows to reach it while keeping the windows before it: with NextDbaseWinIndex 2 the
        // list gets slots 0 to 2, the window goes into slot 2 and NextDbaseWinIndex becomes 3.
        const int32_t i = std::max(m.NextDbaseWinIndex, 0);
        Shl.DbaseWinList.ReDimPreserve(i);
        auto* win = new mdiDbase;
        Shl.DbaseWinList[i] = win;
        win->DbaseForm_Load();
        // The window is loaded before it is added; when AddChildWindow returns false, it is shown
        // on its own.
        if (!AddChildWindow(*win)) win->show();
        m.DbaseWinCaption.ReDimPreserve(i);
        m.DbaseWinCaption[i] = win->windowTitle().toStdString();
        m.NextDbaseWinIndex = i + 1;
    });
}

void CreateDbaseWinForFileLoad() {
    Guard("CreateDbaseWinForFileLoad", [] {
        MdiWinInfoRec& m = Eng.MdiWinInfo;
        // -1 marks the loads below as file loads, where CreateDbaseWin sets 0. A file giving 5
        // windows with only 3 captions makes 3 windows, and one giving 100 of each makes 64.
        Dbw.DbaseWinFileLoad = -1;
        // A damaged count creates no more windows than there are captions.
        const int32_t n = std::clamp(std::min(m.NoOfDbaseWin, m.DbaseWinCaption.Count()), 0, kMaxFileLoadWindows);
        // The counters restart at 0 and rise with each window, so if a load raises they count only
        // the windows already made.
        m.NoOfDbaseWin = 0;
        m.NextDbaseWinIndex = 0;
        // The share lives across the whole loop, so every window after the first copies the first
        // window's cell texts.
        const DbaseLoadShare share;  // the windows show the same trials
        for (int32_t i = 0; i < n; ++i) {
            Shl.DbaseWinList.ReDimPreserve(i);
            auto* win = new mdiDbase;
            Shl.DbaseWinList[i] = win;
            win->mlngDbaseWinIndex = i;
            win->setWindowTitle(QString::fromStdString(m.DbaseWinCaption[i]));
            win->DbaseForm_Load();
            m.NoOfDbaseWin = i + 1;
            m.NextDbaseWinIndex = i + 1;
            if (!AddChildWindow(*win)) win->show();
        }
    });
}

// Repacks the list without slot index: with slots 0 to 2 and index 1, the window and caption of
// slot 2 move to slot 1, that window's mlngDbaseWinIndex becomes 1, and NextDbaseWinIndex becomes
// 2.
void RemoveDbaseWin(int32_t& index) {
    Guard("RemoveDbaseWin", [&] {
        MdiWinInfoRec& m = Eng.MdiWinInfo;
        const int32_t n = Shl.DbaseWinList.UBound();
        if (n > 0) {
            std::vector<QPointer<QWidget>> windows;
            std::vector<std::string> captions;
            // The caption list is grown to at least n, so reading captions 0 to n below cannot
            // raise.
            m.DbaseWinCaption.ReDimPreserve(std::max(n, m.DbaseWinCaption.UBound()));
            for (int32_t j = 0; j <= n; ++j) {
                windows.push_back(Shl.DbaseWinList[j]);
                captions.push_back(m.DbaseWinCaption[j]);
            }
            // ReDim empties every slot before the remaining windows are written back in order.
            Shl.DbaseWinList.ReDim(n - 1);
            int32_t k = 0;
            for (int32_t j = 0; j <= n; ++j) {
                if (j == index) continue;
                Shl.DbaseWinList[k] = windows[j];
                m.DbaseWinCaption[k] = captions[j];
                if (auto* w = qobject_cast<mdiDbase*>(windows[j].data())) w->mlngDbaseWinIndex = k;
                ++k;
            }
            m.NextDbaseWinIndex = n;
            m.NoOfDbaseWin = m.NoOfDbaseWin - 1;
        } else {
            // With one slot, the list keeps its size, and the slot is emptied and its caption
            // blanked. NextDbaseWinIndex takes n, so the next CreateDbaseWin uses slot 0.
            Shl.DbaseWinList[index] = nullptr;
            m.NextDbaseWinIndex = n;
            m.NoOfDbaseWin = 0;
            m.DbaseWinCaption[index] = "";
        }
        // The menu state for all windows closed is set only when no child window of any kind
        // remains.
        if (AllMdiWinClosed()) SetMCStatus(MCAllMdiWinClosed, 0);
    });
}

void UpdateAllDbaseWinInfo() {
    // One share covers the pass: after the first window loads, the rest take its texts, since
    // nothing changes the trials in between.
    const DbaseLoadShare share;
    ForEachDbaseWin("UpdateAllDbaseWinInfo", [](mdiDbase& w) { w.UpdateDbaseWinInfo(); });
}

void RedoAllDbaseWinInfo() {
    const DbaseLoadShare share;
    ForEachDbaseWin("RedoAllDbaseWinInfo", [](mdiDbase& w) { w.DoDbaseWinInfo(); });
}

// No share here, because only the cell fore colours are set again.
void UpdateDbaseWinCellForeColor() {
    ForEachDbaseWin("UpdateDbaseWinCellForeColor", [](mdiDbase& w) { w.SetDbaseWinCellForeColor(); });
}

void ShowDbaseWindow() {
    Guard("ShowDbaseWindow", [] {
        // With no slot used yet, a window is created. Otherwise the window in the last used slot
        // is activated, or focused when it is in no MDI area, and an empty slot does nothing.
        if (Eng.MdiWinInfo.NextDbaseWinIndex < 1) {
            CreateDbaseWin();
        } else if (mdiDbase* w = DbaseWinAt(Eng.MdiWinInfo.NextDbaseWinIndex - 1)) {
            if (QMdiArea* area = w->mdiArea())
                area->setActiveSubWindow(w);
            else
                w->setFocus();
        }
    });
}

}  // namespace quendrix
