/*
 * Keeps the menu items and toolbar buttons in step with what the program's state allows. Events
 * reach SetMCStatus: a phase or window event writes a whole column of wanted states through
 * WriteWantedColumn, and a single item code writes one slot's wanted value. UpdateAllMCStatus then
 * compares each slot's wanted and applied states. For a slot that differs, it calls the setter
 * from the MenuSlot table, which switches the item and its button and records what it applied.
 * SetQNStartedMenuStatus must run first, since it sizes the state lists in Eng.MCStatus.
 * HoldMenuSlotsOff forces listed slots to 0 over what is wanted.
 */
#include "modMenuControl.h"

#include <algorithm>
#include <utility>

#include "EngineState.h"
#include "PlatformServices.h"
#include "QxError.h"
#include "ShellState.h"
#include "modMessage.h"

namespace quendrix {

// Records the slot of every ApplyItemState call, made before any check, and every toolbar entry
// that was switched.
MenuSetterLog MCSetterLog;

namespace {

// Writes the wanted states of program event `code` (`value` for codes 8 and
// 10; any other value there changes nothing).
void StateSetter(const char* name, int32_t code, int32_t value = 0) {
    // WantedColumnOfEvent picks the event's column of the wanted-state table. A negative column
    // leaves every wanted state as it was, and the Guard is not even entered.
    const int32_t column = WantedColumnOfEvent(code, value);
    if (column >= 0) Guard(name, [&] { WriteWantedColumn(column, PrinterDriverInstalled); });
}

}  // namespace

// Returns the first of the three activations whose column agrees with MenuStateWanted in every
// slot where that column holds '0' or '1'. Other cells do not count. Returns 0 when none agrees.
int32_t ActivationShownByMenus(const MCStatusRec& s) {
    // The chart's activation first: only it enables Customize Chart; then the
    // current trial's, the only one to enable Cut and Paste.
    const std::pair<int32_t, int32_t> activations[] = {
        {MCChartWinActivate, WcChartOn}, {MCCurrTrialWinActivate, WcCurrTrial}, {MCDbaseWinActivate, WcDbaseOn}};
    for (const auto& [code, column] : activations) {
        bool shown = true;
        // The scan of a column stops at the first slot that disagrees.
        for (int32_t slot = 0; slot < NoOfMenuSlots && shown; ++slot) {
            const char cell = WantedStateCell(slot, column);
            // A slot beyond the wanted list counts as disagreeing; cell - '0' turns the characters
            // '0' and '1' into 0 and 1.
            if (cell == '0' || cell == '1') shown = s.MenuStateWanted.Count() > slot && s.MenuStateWanted[slot] == cell - '0';
        }
        if (shown) return code;
    }
    return 0;
}

bool PrinterDriverInstalled() {
    // Printing to a PDF file is always possible here, which counts as a printer.
    if (Plat.PrinterInstalledHook) return Plat.PrinterInstalledHook();
    return true;
}

// ---------------------------------------------------------------- state setters

void SetQNStartedMenuStatus() {
    // Every other setter, SetMCStatus's single-slot writes and UpdateAllMCStatus index these
    // lists, so this must run before them.
    Guard("SetQNStartedMenuStatus", [&] {
        MCStatusRec& s = Eng.MCStatus;
        // ReDim takes the highest index, so each list gets one entry per menu slot or toolbar
        // entry.
        s.MenuStateWanted.ReDim(MCStatusRec::NoOfMenuSlots - 1);
        s.MenuStateApplied.ReDim(MCStatusRec::NoOfMenuSlots - 1);
        s.ToolbarStateWanted.ReDim(MCStatusRec::NoOfToolbarSlots - 1);
        s.ToolbarStateApplied.ReDim(MCStatusRec::NoOfToolbarSlots - 1);
        // -1 equals neither 0 nor 1, so the next mode-0 pass applies every slot whose wanted state
        // is 0 or 1.
        for (int32_t i = 0; i <= s.MenuStateApplied.UBound(); ++i) s.MenuStateApplied[i] = -1;
        for (int32_t i = 0; i <= s.ToolbarStateApplied.UBound(); ++i) s.ToolbarStateApplied[i] = -1;
        WriteWantedColumn(WcStarted, PrinterDriverInstalled);
    });
}
// Each one-line setter writes its event's column through StateSetter; only the database and chart
// activations pass a value on.
void SetProjectDefinedMenuStatus() { StateSetter("SetProjectDefinedMenuStatus", MCProjectDefined); }
void SetProjectInitializedMenuStatus() { StateSetter("SetProjectInitializedMenuStatus", MCProjectInitialized); }
void SetMCFirstSimplexEvaluatedStatus() { StateSetter("SetMCFirstSimplexEvaluatedStatus", MCFirstSimplexEvaluated); }
void SetFirstReflectionDoneStatus() { StateSetter("SetFirstReflectionDoneStatus", MCFirstReflectionDone); }
void SetTrialEvaluatedStatus() { StateSetter("SetTrialEvaluatedStatus", MCTrialEvaluated); }
void SetNewTrialCalculatedStatus() { StateSetter("SetNewTrialCalculatedStatus", MCNewTrialCalculated); }
void SetTrialReEvaluatedStatus() { StateSetter("SetTrialReEvaluatedStatus", MCTrialReEvaluated); }
void SetDbaseWinActivateStatus(int32_t value) { StateSetter("SetDbaseWinActivateStatus", MCDbaseWinActivate, value); }
void SetCurrTrialWinActivateStatus() { StateSetter("SetCurrTrialWinActivateStatus", MCCurrTrialWinActivate); }
void SetChartWinActivateStatus(int32_t value) { StateSetter("SetChartWinActivateStatus", MCChartWinActivate, value); }
void SetAllMdiWinClosedStatus() { StateSetter("SetAllMdiWinClosedStatus", MCAllMdiWinClosed); }
void SetMdiWinCreatedStatus() { StateSetter("SetMdiWinCreatedStatus", MCMdiWinCreated); }
void SetAddCVarStatus() { StateSetter("SetAddCVarStatus", MCAddCVar); }
void SetCVarAddedStatus() { StateSetter("SetCVarAddedStatus", MCCVarAdded); }
void SetCVarRemovedStatus() { StateSetter("SetCVarRemovedStatus", MCCVarRemoved); }

namespace {
// The program events that move the optimization on (not the child windows' events).
bool IsPhaseCode(int32_t code) {
    // Every code numbered from MCQNStarted to MCTrialReEvaluated counts, so any event code placed
    // in that range becomes a phase code too.
    return (code >= MCQNStarted && code <= MCTrialReEvaluated) || code == MCAddCVar || code == MCCVarAdded ||
           code == MCCVarRemoved;
}
}  // namespace

// Maps a single menu-item code to its MenuSlot position, group by group. For example, 405 gives
// 405 - 377 = 28 (Response Variables settings), 501 gives 31 (Create 2D) and 701 gives 41
// (Arrange). A code outside every group gives -1.
int32_t SingleSlotOfCode(int32_t code) {
    if (code >= 100 && code <= 111) return code - 100;
    if (code == 200 || code == 201) return code - 188;
    if (code >= 203 && code <= 208) return code - 189;
    if (code >= 300 && code <= 302) return code - 280;
    if (code >= 400 && code <= 406) return code - 377;
    if (code >= 500 && code <= 503) return code - 470;
    if (code >= 600 && code <= 602) return code - 566;
    if (code == 700) return 37;
    if (code == 701) return 41;
    if (code == 702) return 42;
    // Codes 800 to 806 give slots 43 to 49, including the empty entries 45 and 49, which have no
    // setter.
    if (code >= 800 && code <= 806) return code - 757;
    return -1;
}

void SetMCStatus(int32_t code, int32_t value) {
    const bool ok = Guard("SetMCStatus", [&] {
        switch (code) {
        case MCQNStarted: SetQNStartedMenuStatus(); break;
        case MCProjectDefined: SetProjectDefinedMenuStatus(); break;
        case MCProjectInitialized: SetProjectInitializedMenuStatus(); break;
        case MCFirstSimplexEvaluated: SetMCFirstSimplexEvaluatedStatus(); break;
        case MCFirstReflectionDone: SetFirstReflectionDoneStatus(); break;
        case MCTrialEvaluated: SetTrialEvaluatedStatus(); break;
        case MCNewTrialCalculated: SetNewTrialCalculatedStatus(); break;
        case MCTrialReEvaluated: SetTrialReEvaluatedStatus(); break;
        case MCDbaseWinActivate: SetDbaseWinActivateStatus(value); break;
        case MCCurrTrialWinActivate: SetCurrTrialWinActivateStatus(); break;
        case MCChartWinActivate: SetChartWinActivateStatus(value); break;
        case MCAllMdiWinClosed: SetAllMdiWinClosedStatus(); break;
        case MCMdiWinCreated: SetMdiWinCreatedStatus(); break;
        case MCAddCVar: SetAddCVarStatus(); break;
        case MCCVarAdded: SetCVarAddedStatus(); break;
        case MCCVarRemoved: SetCVarRemovedStatus(); break;
        default: {
            // Codes in neither table (202 among them) change no slot.
            const int32_t slot = SingleSlotOfCode(code);
            // Any value is stored for a single slot; only 0 and 1 ever reach the item, because
            // ApplyItemState ignores other states.
            if (slot >= 0) Eng.MCStatus.MenuStateWanted[slot] = value;
            break;
        }
        }
    });
    // When the event's step failed, neither the pass over the slots nor the status text runs.
    if (!ok) return;
    // In mode 0, only the slots whose wanted state now differs from the applied one are switched.
    UpdateAllMCStatus(0);
    // A step of the optimization: the status text follows what the menu now offers.
    if (IsPhaseCode(code)) UpdateNextStepStatusBarMessage();
}

// ---------------------------------------------------------------- item side

namespace {

// Switches the slot's menu item and toolbar button for state 0 or 1 and
// records what it applied; any other state switches and records nothing.
void ApplyItemState(const char* name, int32_t slot, int32_t state) {
    // Logged before the state check, so calls with states other than 0 and 1 are logged too.
    MCSetterLog.RecordCall(slot);
    Guard(name, [&] {
        if (state != 0 && state != 1) return;
        const MenuSlotBinding& b = MenuSlot(slot);
        MainWindowHost* form = Shl.MainWindow;
        // A slot with neither a menu item nor a toolbar entry, such as the file list, still gets
        // its applied state recorded below, even without the main window.
        if (b.MenuItem || b.ToolbarEntry >= 0) {
            // Without the main window there is nothing to switch, and nothing is recorded.
            if (!form) return;
            // A false return from the main window for the table's item name raises error 91.
            if (b.MenuItem && !form->SetMenuItemEnabled(b.MenuItem, state == 1))
                RaiseError(91, "Object variable or With block variable not set");
            if (b.ToolbarEntry >= 0) {
                if (!form->SetToolbarEntryEnabled(b.ToolbarEntry, state == 1)) RaiseError(ErrInvalidCall);
                MCSetterLog.RecordToolbarEntry(b.ToolbarEntry);
            }
        }
        // Reached only after both switches returned. A switch that raises leaves the old applied
        // state, so the next mode-0 pass tries the slot again.
        Eng.MCStatus.MenuStateApplied[slot] = state;
        // The toolbar's applied state is indexed by the table's toolbar entry number, not by slot.
        if (b.ToolbarEntry >= 0) Eng.MCStatus.ToolbarStateApplied[b.ToolbarEntry] = state;
    });
}

}  // namespace

// Each setter hands its own name to Guard along with a fixed slot. That slot must equal the
// position of the setter's entry in the MenuSlot table. UpdateAllMCStatus calls the setter found
// at a slot, and the setter records what it applies under its own slot number.
#define QX_ITEM_SETTER(fn, slot) \
    void fn(int32_t state) { ApplyItemState(#fn, slot, state); }

QX_ITEM_SETTER(SetFileNewStatus, 0)
QX_ITEM_SETTER(SetFileOpenStatus, 1)
QX_ITEM_SETTER(SetFileCloseStatus, 2)
QX_ITEM_SETTER(SetFileSaveStatus, 3)
QX_ITEM_SETTER(SetFileSaveAsStatus, 4)
QX_ITEM_SETTER(SetFileSaveAsHTMLStatus, 5)
QX_ITEM_SETTER(SetFilePageSetupStatus, 6)
QX_ITEM_SETTER(SetFilePrintPreviewStatus, 7)
QX_ITEM_SETTER(SetFilePrintStatus, 8)
QX_ITEM_SETTER(SetFilePrintSetupStatus, 9)
QX_ITEM_SETTER(SetFileFileListStatus, 10)
QX_ITEM_SETTER(SetEditCutStatus, 12)
QX_ITEM_SETTER(SetEditCopyStatus, 13)
QX_ITEM_SETTER(SetEditPasteStatus, 14)
QX_ITEM_SETTER(SetEditEditDatabaseStatus, 15)
QX_ITEM_SETTER(SetEditInsertCommentStatus, 16)
QX_ITEM_SETTER(SetEditChangeCurrentSimplexStatus, 17)
QX_ITEM_SETTER(SetEditAddControlVariableStatus, 18)
QX_ITEM_SETTER(SetEditRemoveControlVariableStatus, 19)
QX_ITEM_SETTER(SetViewZoomStatus, 22)
QX_ITEM_SETTER(SetOptimizeInitializeOptimizationStatus, SlotInitializeOptimization)
QX_ITEM_SETTER(SetOptimizeCalculateNewTrialStatus, SlotCalculateNewTrial)
QX_ITEM_SETTER(SetOptimizeEnterResponseStatus, SlotEnterResponse)
QX_ITEM_SETTER(SetOptimizeSettingsProjectStatus, 26)
QX_ITEM_SETTER(SetOptimizeSettingsControlVariablesStatus, 27)
QX_ITEM_SETTER(SetOptimizeSettingsResponseVariablesStatus, 28)
QX_ITEM_SETTER(SetOptimizeSettingsOptimizationAlgorithmStatus, 29)
QX_ITEM_SETTER(SetChartCreate1DStatus, 30)
QX_ITEM_SETTER(SetChartCreate2DStatus, 31)
QX_ITEM_SETTER(SetChartMembSurfStatus, 32)
QX_ITEM_SETTER(SetChartCustomizeStatus, 33)
QX_ITEM_SETTER(SetWindowNewWindowStatus, 37)
QX_ITEM_SETTER(SetWindowDatabaseStatus, 38)
QX_ITEM_SETTER(SetWindowCurrTrialStatus, 39)
QX_ITEM_SETTER(SetWindowChartStatus, 40)
QX_ITEM_SETTER(SetWindowArrangeStatus, 41)
QX_ITEM_SETTER(SetHelpQuendrixHelpStatus, 43)
QX_ITEM_SETTER(SetHelpMSOfficeCompatibleStatus, 44)
QX_ITEM_SETTER(SetHelpSimulatorsTutorialAStatus, 46)
QX_ITEM_SETTER(SetHelpSimulatorsTutorialBStatus, 47)
QX_ITEM_SETTER(SetHelpSimulatorsTutorialCStatus, 48)

#undef QX_ITEM_SETTER

const MenuSlotBinding& MenuSlot(int32_t slot) {
    // One entry per slot, in slot order: the setter's name, the setter, the main window's menu
    // item name (null for none) and the toolbar entry (-1 for none). Empty entries have no setter.
    // The toolbar entries 0 to 18 each appear once, in slot order.
    static const MenuSlotBinding kSlots[NoOfMenuSlots] = {
        {"SetFileNewStatus", SetFileNewStatus, "mnuFileNew", 0},
        {"SetFileOpenStatus", SetFileOpenStatus, "mnuFileOpen", 1},
        {"SetFileCloseStatus", SetFileCloseStatus, "mnuFileClose", -1},
        {"SetFileSaveStatus", SetFileSaveStatus, "mnuFileSave", 2},
        {"SetFileSaveAsStatus", SetFileSaveAsStatus, "mnuFileSaveAs", -1},
        {"SetFileSaveAsHTMLStatus", SetFileSaveAsHTMLStatus, "mnuFileSaveAsHTML", -1},
        {"SetFilePageSetupStatus", SetFilePageSetupStatus, "mnuFilePageSetup", -1},
        {"SetFilePrintPreviewStatus", SetFilePrintPreviewStatus, "mnuFilePrintPreview", -1},
        {"SetFilePrintStatus", SetFilePrintStatus, "mnufilePrint", 3},
        {"SetFilePrintSetupStatus", SetFilePrintSetupStatus, "mnuFilePrintSetup", -1},
        {"SetFileFileListStatus", SetFileFileListStatus, nullptr, -1},
        {},
        {"SetEditCutStatus", SetEditCutStatus, "mnuEditCut", 4},
        {"SetEditCopyStatus", SetEditCopyStatus, "mnuEditCopy", 5},
        {"SetEditPasteStatus", SetEditPasteStatus, "mnuEditPaste", 6},
        {"SetEditEditDatabaseStatus", SetEditEditDatabaseStatus, "mnuEditEditDatabase", -1},
        {"SetEditInsertCommentStatus", SetEditInsertCommentStatus, "mnuEditInsertComment", 7},
        {"SetEditChangeCurrentSimplexStatus", SetEditChangeCurrentSimplexStatus, "mnuEditChangeCurrentSimplex", -1},
        {"SetEditAddControlVariableStatus", SetEditAddControlVariableStatus, "mnuEditAddControlVariable", -1},
        {"SetEditRemoveControlVariableStatus", SetEditRemoveControlVariableStatus, "mnuEditRemoveControlVariable",
         -1},
        {},
        {},
        {"SetViewZoomStatus", SetViewZoomStatus, "mnuViewZoom", -1},
        {"SetOptimizeInitializeOptimizationStatus", SetOptimizeInitializeOptimizationStatus,
         "mnuOptimizeInitializeOptimization", 8},
        {"SetOptimizeCalculateNewTrialStatus", SetOptimizeCalculateNewTrialStatus, "mnuOptimizeCalculateNewTrial",
         9},
        {"SetOptimizeEnterResponseStatus", SetOptimizeEnterResponseStatus, "mnuOptimizeEnterResponse", 10},
        {"SetOptimizeSettingsProjectStatus", SetOptimizeSettingsProjectStatus, "mnuOptimizeSettingsProject", 11},
        {"SetOptimizeSettingsControlVariablesStatus", SetOptimizeSettingsControlVariablesStatus,
         "mnuOptimizeSettingsControlVariables", -1},
        {"SetOptimizeSettingsResponseVariablesStatus", SetOptimizeSettingsResponseVariablesStatus,
         "mnuOptimizeSettingsResponseVariables", 12},
        {"SetOptimizeSettingsOptimizationAlgorithmStatus", SetOptimizeSettingsOptimizationAlgorithmStatus,
         "mnuOptimizeSettingsOptimizationAlgorithm", -1},
        {"SetChartCreate1DStatus", SetChartCreate1DStatus, "mnuChartCreate1D", 13},
        {"SetChartCreate2DStatus", SetChartCreate2DStatus, "mnuChartCreate2D", 14},
        {"SetChartMembSurfStatus", SetChartMembSurfStatus, "mnuChartMembSurf", -1},
        {"SetChartCustomizeStatus", SetChartCustomizeStatus, "mnuChartCustomize", -1},
        {},
        {},
        {},
        {"SetWindowNewWindowStatus", SetWindowNewWindowStatus, "mnuWindowNewWindow", -1},
        {"SetWindowDatabaseStatus", SetWindowDatabaseStatus, "mnuWindowDatabase", 15},
        {"SetWindowCurrTrialStatus", SetWindowCurrTrialStatus, "mnuWindowCurrentTrail", 16},
        {"SetWindowChartStatus", SetWindowChartStatus, "mnuWindowChart", 17},
        {"SetWindowArrangeStatus", SetWindowArrangeStatus, "mnuWindowArrange", -1},
        {},
        {"SetHelpQuendrixHelpStatus", SetHelpQuendrixHelpStatus, "mnuHelpQuendrixHelp", 18},
        {"SetHelpMSOfficeCompatibleStatus", SetHelpMSOfficeCompatibleStatus, "mnuHelpMSOfficeCompatible", -1},
        {},
        {"SetHelpSimulatorsTutorialAStatus", SetHelpSimulatorsTutorialAStatus, "mnuHelpSinulatorsTutorialA", -1},
        {"SetHelpSimulatorsTutorialBStatus", SetHelpSimulatorsTutorialBStatus, "mnuHelpSimulatorsTutorialB", -1},
        {"SetHelpSimulatorsTutorialCStatus", SetHelpSimulatorsTutorialCStatus, "mnuHelpSimulatorsTutorialC", -1},
        {},
    };
    // A slot out of range raises a subscript error instead of reading past the table.
    if (slot < 0 || slot >= NoOfMenuSlots) RaiseError(ErrSubscript);
    return kSlots[slot];
}

// Replaces the whole held list, so an empty list releases every slot. The mode-0 pass then
// switches newly held slots to 0 and gives released ones back their wanted state where these
// differ from what was applied.
void HoldMenuSlotsOff(const std::vector<int32_t>& heldSlots) {
    Guard("HoldMenuSlotsOff", [&] {
        Shl.MenuSlotsHeldOff = heldSlots;
        UpdateAllMCStatus(0);
    });
}

// Mode 0 switches only the slots whose wanted state differs from the applied one; any other mode
// calls every slot's setter again. The pass runs over the wanted list's indices.
void UpdateAllMCStatus(int32_t mode) {
    Guard("UpdateAllMCStatus", [&] {
        const MCStatusRec& s = Eng.MCStatus;
        const int32_t highest = s.MenuStateWanted.UBound();
        for (int32_t slot = 0; slot <= highest; ++slot) {
            // Both states are read in every mode, so a missing applied entry ends the pass.
            const bool held = std::find(Shl.MenuSlotsHeldOff.begin(), Shl.MenuSlotsHeldOff.end(), slot) !=
                              Shl.MenuSlotsHeldOff.end();
            // A held slot is applied as 0 whatever is wanted. Its wanted state stays stored, so
            // releasing the slot restores it.
            const int32_t wanted = held ? 0 : s.MenuStateWanted[slot];
            const int32_t applied = s.MenuStateApplied[slot];
            if (mode == 0 && wanted == applied) continue;
            if (slot >= NoOfMenuSlots) continue;  // a longer list has no items beyond the table
            const MenuSlotBinding& b = MenuSlot(slot);
            // The setter switches the slot and records what it applied; empty table entries have
            // no setter and are skipped.
            if (b.Setter) b.Setter(wanted);
        }
    });
}

}  // namespace quendrix
