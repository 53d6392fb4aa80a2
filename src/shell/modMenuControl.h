// The menu-state machine: program events write the wanted enabled state of the
// 50 menu slots (Eng.MCStatus.MenuStateWanted, by the engine's table in
// modMenuStates); UpdateAllMCStatus brings the menu items and toolbar buttons
// of the main window in line with them.
#pragma once
#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "EngineState.h"
#include "modMenuStates.h"

namespace quendrix {

// Records program event `code` (or stores `value` into one slot for a
// single-slot code) and then applies what changed with UpdateAllMCStatus(0).
void SetMCStatus(int32_t code, int32_t value);

// --- the sixteen state setters: they write MenuStateWanted only ---
void SetQNStartedMenuStatus();                 // 0
void SetProjectDefinedMenuStatus();            // 1
void SetProjectInitializedMenuStatus();        // 2
void SetMCFirstSimplexEvaluatedStatus();       // 3
void SetFirstReflectionDoneStatus();           // 4
void SetTrialEvaluatedStatus();                // 5
void SetNewTrialCalculatedStatus();            // 6
void SetTrialReEvaluatedStatus();              // 7
void SetDbaseWinActivateStatus(int32_t value);   // 8: 1 activated, 0 deactivated
void SetCurrTrialWinActivateStatus();          // 9
void SetChartWinActivateStatus(int32_t value);   // 10: 1 activated, 0 deactivated
void SetAllMdiWinClosedStatus();               // 14
void SetMdiWinCreatedStatus();                 // 15
void SetAddCVarStatus();                       // 16
void SetCVarAddedStatus();                     // 17
void SetCVarRemovedStatus();                   // 18

// The slot a single-slot code writes, or -1 when the code is not one.
int32_t SingleSlotOfCode(int32_t code);

// The child-window activation (MCDbaseWinActivate, MCCurrTrialWinActivate or
// MCChartWinActivate) that the wanted states of `s` show as the last one, or 0
// when they show none (as right after Initialize Optimization).  Only these
// activations and codes 0 to 2 write Cut, Copy, Paste, Insert Comment and
// Customize Chart, and a window is always deactivated before the next one is
// activated, so the pattern of those five slots names the active window's kind.
int32_t ActivationShownByMenus(const MCStatusRec& s);

// True when a printer can be used; on this platform PDF output always can,
// so only Plat.PrinterInstalledHook can say otherwise.
bool PrinterDriverInstalled();

// While a modeless dialog must not see the trials or the simplex change: the
// given slots are switched off and stay off whatever their wanted state; an
// empty list releases them to their wanted states.
void HoldMenuSlotsOff(const std::vector<int32_t>& heldSlots);

// --- the item side ---
// Applies the slots whose wanted state differs from the applied one (mode 0),
// or every slot (any other mode).
void UpdateAllMCStatus(int32_t mode);

// The 41 item setters, each switching its menu item (and toolbar button) for
// state 0 or 1 and recording what it applied; any other state does nothing.
void SetFileNewStatus(int32_t state);
void SetFileOpenStatus(int32_t state);
void SetFileCloseStatus(int32_t state);
void SetFileSaveStatus(int32_t state);
void SetFileSaveAsStatus(int32_t state);
void SetFileSaveAsHTMLStatus(int32_t state);
void SetFilePageSetupStatus(int32_t state);
void SetFilePrintPreviewStatus(int32_t state);
void SetFilePrintStatus(int32_t state);
void SetFilePrintSetupStatus(int32_t state);
void SetFileFileListStatus(int32_t state);
void SetEditCutStatus(int32_t state);
void SetEditCopyStatus(int32_t state);
void SetEditPasteStatus(int32_t state);
void SetEditEditDatabaseStatus(int32_t state);
void SetEditInsertCommentStatus(int32_t state);
void SetEditChangeCurrentSimplexStatus(int32_t state);
void SetEditAddControlVariableStatus(int32_t state);
void SetEditRemoveControlVariableStatus(int32_t state);
void SetViewZoomStatus(int32_t state);
void SetOptimizeInitializeOptimizationStatus(int32_t state);
void SetOptimizeCalculateNewTrialStatus(int32_t state);
void SetOptimizeEnterResponseStatus(int32_t state);
void SetOptimizeSettingsProjectStatus(int32_t state);
void SetOptimizeSettingsControlVariablesStatus(int32_t state);
void SetOptimizeSettingsResponseVariablesStatus(int32_t state);
void SetOptimizeSettingsOptimizationAlgorithmStatus(int32_t state);
void SetChartCreate1DStatus(int32_t state);
void SetChartCreate2DStatus(int32_t state);
void SetChartMembSurfStatus(int32_t state);
void SetChartCustomizeStatus(int32_t state);
void SetWindowNewWindowStatus(int32_t state);
void SetWindowDatabaseStatus(int32_t state);
void SetWindowCurrTrialStatus(int32_t state);
void SetWindowChartStatus(int32_t state);
void SetWindowArrangeStatus(int32_t state);
void SetHelpQuendrixHelpStatus(int32_t state);
void SetHelpMSOfficeCompatibleStatus(int32_t state);
void SetHelpSimulatorsTutorialAStatus(int32_t state);
void SetHelpSimulatorsTutorialBStatus(int32_t state);
void SetHelpSimulatorsTutorialCStatus(int32_t state);

// One row of the slot table.
struct MenuSlotBinding {
    const char* SetterName = nullptr;        // null: the slot has no item
    void (*Setter)(int32_t) = nullptr;
    const char* MenuItem = nullptr;          // the item's name; null: no control (slot 10) or no item
    int32_t ToolbarEntry = -1;               // index in ToolbarStateApplied, -1 none
};
const MenuSlotBinding& MenuSlot(int32_t slot);

// What the item setters did, for tests and diagnostics.  Cleared by the
// caller; the running program never clears it, so the lists keep only the
// first MaxEntries entries after a Clear and the count stops at its largest value.
struct MenuSetterLog {
    static constexpr size_t MaxEntries = 1000;
    int32_t Calls = 0;                              // setter calls
    std::vector<int32_t> Slots;                     // slot of each call, in order
    std::vector<int32_t> ToolbarEntriesSwitched;    // toolbar entries enabled or disabled
    void Clear() { *this = MenuSetterLog(); }
    void RecordCall(int32_t slot) {
        if (Calls < INT32_MAX) ++Calls;
        if (Slots.size() < MaxEntries) Slots.push_back(slot);
    }
    void RecordToolbarEntry(int32_t entry) {
        if (ToolbarEntriesSwitched.size() < MaxEntries) ToolbarEntriesSwitched.push_back(entry);
    }
};
extern MenuSetterLog MCSetterLog;

}  // namespace quendrix
