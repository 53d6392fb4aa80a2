// The list of current-trial windows: creation, re-creation after a project
// file was opened, removal with renumbering, and the refresh of every report.
#include <QMdiArea>
#include <algorithm>
#include <vector>

#include "EngineState.h"
#include "QxError.h"
#include "ShellState.h"
#include "TrialEvalEntry.h"
#include "mdiCurrTrial.h"
#include "modCounters.h"
#include "modMdiWinMisc.h"
#include "modMenuControl.h"

namespace quendrix {

namespace {
// Windows re-created from a file: never more than this, whatever the file says.
constexpr int32_t kMaxFileLoadWindows = 64;

mdiCurrTrial* CurrTrialWinAt(int32_t slot) {
    // An index outside the list gives nullptr, and so does a slot that is empty or holds a widget
    // other than mdiCurrTrial, so callers simply skip such slots.
    if (slot < 0 || slot >= Shl.CurrTrialWinList.Count()) return nullptr;
    return qobject_cast<mdiCurrTrial*>(Shl.CurrTrialWinList[slot].data());
}
}  // namespace

void CreateCurrTrialWin() {
    Guard("CreateCurrTrialWin", [] {
        MdiWinInfoRec& m = Eng.MdiWinInfo;
        // When RefusedWithoutRoom refuses, the function returns before it touches the window list
        // or the captions.
        if (RefusedWithoutRoom(Counter::CurrTrialWinCaption, m.CurrTrialWinCaptionNo)) return;
        // A window made here ends the file-load state that CreateCurrTrialWinForFileLoad set.
        Ctw.CurrTrialWinFileLoad = 0;
        // ReDimPreserve takes the upper bound. A NextCurrTrialWinIndex of 2 keeps slots 0 and 1
        // and adds slot 2 for the new window. A negative index is treated as 0.
        const int32_t i = std::max(m.NextCurrTrialWinIndex, 0);
        Shl.CurrTrialWinList.ReDimPreserve(i);
        auto* win = new mdiCurrTrial;
        Shl.CurrTrialWinList[i] = win;
        win->CurrTrialForm_Load();
        // A window that AddChildWindow does not take is shown on its own.
        if (!AddChildWindow(*win)) win->show();
        m.CurrTrialWinCaption.ReDimPreserve(i);
        // The caption is stored at the window's index, so the caption and window lists stay
        // parallel.
        m.CurrTrialWinCaption[i] = win->windowTitle().toStdString();
        m.NextCurrTrialWinIndex = i + 1;
    });
}

void CreateCurrTrialWinForFileLoad() {
    Guard("CreateCurrTrialWinForFileLoad", [] {
        MdiWinInfoRec& m = Eng.MdiWinInfo;
        Ctw.CurrTrialWinFileLoad = -1;
        // A damaged count creates no more windows than there are captions.
        const int32_t n =
            std::clamp(std::min(m.NoOfCurrTrialWin, m.CurrTrialWinCaption.Count()), 0, kMaxFileLoadWindows);
        // n is worked out before the counts are reset. With NoOfCurrTrialWin 5 and three captions,
        // three windows are made, and never more than 64. The counts then start at 0 and rise
        // after each window is placed, so a failure partway leaves them equal to the windows
        // already made.
        m.NoOfCurrTrialWin = 0;
        m.NextCurrTrialWinIndex = 0;
        for (int32_t i = 0; i < n; ++i) {
            Shl.CurrTrialWinList.ReDimPreserve(i);
            auto* win = new mdiCurrTrial;
            Shl.CurrTrialWinList[i] = win;
            win->mlngCurrTrialWinIndex = i;
            win->setWindowTitle(QString::fromStdString(m.CurrTrialWinCaption[i]));
            m.NoOfCurrTrialWin = i + 1;
            m.NextCurrTrialWinIndex = i + 1;
            win->CurrTrialForm_Load();
            if (!AddChildWindow(*win)) win->show();
        }
    });
}

void RemoveCurrTrialWin(int32_t& index) {
    Guard("RemoveCurrTrialWin", [&] {
        MdiWinInfoRec& m = Eng.MdiWinInfo;
        // u is the list's upper bound, so u > 0 means at least two slots.
        const int32_t u = Shl.CurrTrialWinList.UBound();
        if (u > 0) {
            std::vector<QPointer<QWidget>> windows;
            std::vector<std::string> captions;
            // The caption list is widened to at least u, so every caption index read below exists.
            m.CurrTrialWinCaption.ReDimPreserve(std::max(u, m.CurrTrialWinCaption.UBound()));
            for (int32_t j = 0; j <= u; ++j) {
                windows.push_back(Shl.CurrTrialWinList[j]);
                captions.push_back(m.CurrTrialWinCaption[j]);
            }
            // Both lists shrink by one. The loop copies every entry except `index` back in order,
            // and each moved window learns its new slot. With u = 2 and index 0, the windows of
            // slots 1 and 2 move to slots 0 and 1.
            Shl.CurrTrialWinList.ReDim(u - 1);
            m.CurrTrialWinCaption.ReDim(u - 1);
            int32_t k = 0;
            for (int32_t j = 0; j <= u; ++j) {
                if (j == index) continue;
                Shl.CurrTrialWinList[k] = windows[j];
                m.CurrTrialWinCaption[k] = captions[j];
                if (auto* w = qobject_cast<mdiCurrTrial*>(windows[j].data())) w->mlngCurrTrialWinIndex = k;
                ++k;
            }
            // After removal the upper bound is u - 1, so the next free index is u.
            m.NextCurrTrialWinIndex = u;
            m.NoOfCurrTrialWin = m.NoOfCurrTrialWin - 1;
        } else {
            // With a single slot the entry is only cleared, not removed, and the count drops to 0.
            Shl.CurrTrialWinList[index] = nullptr;
            m.NextCurrTrialWinIndex = u;
            m.NoOfCurrTrialWin = 0;
        }
        // When no MDI window of any kind is left, the menu status records it.
        if (AllMdiWinClosed()) SetMCStatus(MCAllMdiWinClosed, 0);
    });
}

void UpdateCurrTrialWinData() {
    Guard("UpdateCurrTrialWinData", [] {
        // Only the first NoOfCurrTrialWin slots are refreshed, bounded by the list's size.
        // UpdateAllCurrTrialWinData below walks every slot up to the upper bound, whatever the
        // count says.
        const int32_t n = std::min(Eng.MdiWinInfo.NoOfCurrTrialWin, Shl.CurrTrialWinList.Count());
        for (int32_t i = 0; i < n; ++i)
            if (mdiCurrTrial* w = CurrTrialWinAt(i)) w->UpdateCurrTrialData();
    });
}

void UpdateAllCurrTrialWinData() {
    Guard("UpdateAllCurrTrialWinData", [] {
        for (int32_t i = 0; i <= Shl.CurrTrialWinList.UBound(); ++i)
            if (mdiCurrTrial* w = CurrTrialWinAt(i)) w->UpdateCurrTrialData();
    });
}

void ShowCurrTrialWindow() {
    Guard("ShowCurrTrialWindow", [] {
        // With no window made yet, a new one is created. Otherwise the last window, at
        // NextCurrTrialWinIndex - 1, is activated in its MDI area, or given focus when it has no
        // area.
        if (Eng.MdiWinInfo.NextCurrTrialWinIndex < 1) {
            CreateCurrTrialWin();
        } else if (mdiCurrTrial* w = CurrTrialWinAt(Eng.MdiWinInfo.NextCurrTrialWinIndex - 1)) {
            if (QMdiArea* area = w->mdiArea())
                area->setActiveSubWindow(w);
            else
                w->setFocus();
        }
    });
}

}  // namespace quendrix
