// The menu-state machine against its table, and the item setters against the
// real menu items and toolbar buttons of the main window.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "EngineState.h"
#include "GuiTestSupport.h"
#include "PlatformServices.h"
#include "ShellHost.h"
#include "ShellState.h"
#include "frmMain.h"
#include "modMenuControl.h"
#include "modMenuStates.h"

using namespace quendrix;

namespace {

// The wanted state each event gives each slot, written out here on its own.
// Columns: codes 0 1 2 3 4 5 6 7, 8 on, 8 off, 9, 10 on, 10 off, 14 15 16 17 18.
const char* const kTable[50] = {
    "111...............", "111...............", "011...............", "011...............",
    "011...............", "001...............", "00P...............", "00P...............",
    "00P...............", "PPP...............", "111...............", "111...............",
    "000.....0.10......", "000.....1.11......", "000.....0.10......", "000.1.E1.......01.",
    "001.....10........", "000.1.E1.......01.", "000.1.E1.......01.", "000.M.EM.......0MM",
    "111...............", "111...............", "001...............", "01100000..........",
    "00010101..........", "00111111..........", "011...E1..........", "011...E1..........",
    "011...E1..........", "011...E1..........", "000.1.............", "000.1.............",
    "0R................", "000.....0.010.....", "000...............", "000...............",
    "000...............", "001..........01...", "001...............", "001...............",
    "001...............", "001..........01...", "001...............", "111...............",
    "111...............", "111...............", "00A...............", "00B...............",
    "00C...............", "111...............",
};
// One SetMCStatus call; the value matters only for codes 8 and 10.
struct Event {
    int32_t Code;
    int32_t Value;
};
// The call behind each column of kTable, whose 50 rows are the slots. A cell is '0' or '1', '.'
// for a slot left alone, or a letter settled by Expected. E.g. row 6, column 2 is 'P', so code 2
// sets slot 6 to 1 only when a printer is present.
const Event kColumns[18] = {{0, 0}, {1, 0}, {2, 0}, {3, 0},  {4, 0},  {5, 0},  {6, 0},  {7, 0},  {8, 1},
                            {8, 0}, {9, 0}, {10, 1}, {10, 0}, {14, 0}, {15, 0}, {16, 0}, {17, 0}, {18, 0}};

// The toolbar entry of each slot that has a button, and the button's key.
const std::map<int, std::pair<int, std::string>> kSlotButtons = {
    {0, {0, "File-New"}},
    {1, {1, "File-Open"}},
    {3, {2, "File-Save"}},
    {8, {3, "File-Print"}},
    {12, {4, "Edit-Cut"}},
    {13, {5, "Edit-Copy"}},
    {14, {6, "Edit-Paste"}},
    {16, {7, "Edit-Insert Note"}},
    {23, {8, "Optimize-Initialize Optimization"}},
    {24, {9, "Optimize-Calculate New Trial"}},
    {25, {10, "Optimize-Enter Response"}},
    {26, {11, "Optimise-Settings-Project"}},
    {28, {12, "Optimize-Settings-Control Variables"}},
    {30, {13, "Chart - 1D Chart"}},
    {31, {14, "Chart - 2D Chart"}},
    {38, {15, "Database"}},
    {39, {16, "Current Trial"}},
    {40, {17, "Chart Window"}},
    {43, {18, "Help-Quendrix Help"}},
};
// The nine slots with no setter, hence no item or button; their applied state stays -1.
// kSlotButtons maps 19 of the other 41 slots to a toolbar entry (0-18) and the button's key.
const std::set<int> kNoItem = {11, 20, 21, 34, 35, 36, 42, 45, 49};

// The engine conditions that letter cells depend on; -1 in MixtureProject and ReEvPending means
// true.
struct Scenario {
    bool Printer;
    int32_t NoOfCVar, NoOfRVar;
    int16_t MixtureProject;
    bool AllMixture;
    int16_t ReEvPending;
};

class MenuControl : public ::testing::Test {
protected:
    void SetUp() override {
        SetEngineHost(&host);
        SetVariableStartValues();
        // Each printer query is counted, so a test can check that an event asks once however many
        // 'P' cells it has.
        Plat.PrinterInstalledHook = [this] {
            ++printerAsked;
            return printer;
        };
        // The log is a global shared by every test, so it is cleared first.
        MCSetterLog.Clear();
    }
    void TearDown() override {
        Plat.PrinterInstalledHook = nullptr;
        SetEngineHost(nullptr);
    }
    void Apply(const Scenario& s) {
        printer = s.Printer;
        Eng.NoOfCVar = s.NoOfCVar;
        Eng.NoOfRVar = s.NoOfRVar;
        Eng.ProjStatus.MixtureProject = s.MixtureProject;
        Eng.ProjStatus.ReEvPending = s.ReEvPending;
        // ReDim takes an upper bound, so NoOfCVar - 1 gives NoOfCVar elements: with 3 variables,
        // indices 0 to 2.
        Eng.CVarInfoList.ReDim(s.NoOfCVar - 1);
        Eng.ProjStatus.CVarInUse.ReDim(s.NoOfCVar - 1);
        for (int i = 0; i < s.NoOfCVar; ++i) {
            Eng.ProjStatus.CVarInUse[i] = 1;
            // Variable 0 is a mixture only with AllMixture and the others always are, so an 'M'
            // cell sees "all mixture" exactly when AllMixture is set.
            Eng.CVarInfoList[i].Mixture = (s.AllMixture || i > 0) ? 1 : 0;
        }
    }
    // What a cell of the table says under a scenario; `before` for "unchanged".
    static int32_t Expected(char cell, const Scenario& s, int32_t before) {
        // E.g. under Tutorial B (2 control, 2 response variables) a 'B' cell gives 1, and under
        // any other scenario it keeps before. An 'E' cell gives 0 only with a reevaluation
        // pending.
        switch (cell) {
        case '0': return 0;
        case '1': return 1;
        case 'P': return s.Printer ? 1 : 0;
        case 'R': return s.NoOfRVar >= 2 ? 1 : 0;
        case 'M': return s.AllMixture ? 0 : 1;
        case 'E': return s.ReEvPending == -1 ? 0 : before;
        case 'A': return (s.NoOfCVar == 3 && s.NoOfRVar == 1 && s.MixtureProject == -1) ? 1 : before;
        case 'B': return (s.NoOfCVar == 2 && s.NoOfRVar == 2) ? 1 : before;
        case 'C': return (s.NoOfCVar == 3 && s.NoOfRVar == 2) ? 1 : before;
        default: return before;
        }
    }
    // Turns the toolbar entries the setters switched into button keys via their positions, in
    // switching order.
    std::vector<std::string> KeysSwitched() const {
        std::vector<std::string> keys;
        for (int entry : MCSetterLog.ToolbarEntriesSwitched)
            keys.push_back(frmMain::ToolbarButtonKey(frmMain::ToolbarEntryPosition(entry)));
        return keys;
    }

    ShellHost host;
    frmMain win;
    test::ScriptedDialogs dialogs;
    // The answer the hook gives; Apply sets it per scenario.
    bool printer = true;
    int printerAsked = 0;
};

TEST_F(MenuControl, WantedStatesFollowTheTableUnderEveryCondition) {
    const Scenario scenarios[] = {
        {true, 2, 2, 0, false, 0},    // Tutorial B; R on
        {false, 3, 1, -1, true, -1},  // Tutorial A; no printer; all mixture; reevaluation pending
        {true, 3, 1, 0, false, 0},    // no tutorial
        {false, 3, 2, -1, false, -1},  // Tutorial C with mixture
        {true, 3, 2, 0, true, 0},     // Tutorial C without mixture
        {true, 1, 1, 0, false, 0},    // nothing special
    };
    const int32_t kSentinel = 7;  // a state no event writes: shows the slots an event leaves alone
    for (const Scenario& s : scenarios) {
        // Each column starts from scratch (scenario, code 0 to build the arrays, then the
        // sentinel), so one event's effect is seen apart from the others.
        for (int col = 0; col < 18; ++col) {
            Apply(s);
            SetMCStatus(0, 0);
            // Code 0 rebuilds the arrays, so the sentinel goes in after it and only for other
            // columns. Column 0 has no '.' or conditional cell, so its before of 0 is never used.
            if (col > 0)
                for (int slot = 0; slot < 50; ++slot) Eng.MCStatus.MenuStateWanted[slot] = kSentinel;
            // Reset after code 0, which itself queries the printer for slot 9's 'P'.
            printerAsked = 0;
            SetMCStatus(kColumns[col].Code, kColumns[col].Value);
            int expectedAsks = 0;
            for (int slot = 0; slot < 50; ++slot) {
                const char cell = kTable[slot][col];
                // Several 'P' cells still mean one question: column 2 has 'P' in slots 6 to 9 and
                // expects one call of the hook.
                if (cell == 'P') expectedAsks = 1;
                // The module's own table must agree with this one cell by cell.
                EXPECT_EQ(WantedStateCell(slot, col), cell);
                EXPECT_EQ(Eng.MCStatus.MenuStateWanted[slot], Expected(cell, s, col == 0 ? 0 : kSentinel))
                    << "slot " << slot << " code " << kColumns[col].Code << " value " << kColumns[col].Value
                    << " cvar " << s.NoOfCVar << " rvar " << s.NoOfRVar;
            }
            EXPECT_EQ(printerAsked, expectedAsks) << "code " << kColumns[col].Code;
        }
    }
}

TEST_F(MenuControl, CodeZeroCreatesTheArraysAfresh) {
    // Arrays of wrong sizes (4 elements, empty, 71 elements) show that code 0 replaces them
    // outright.
    Eng.MCStatus.MenuStateWanted.ReDim(3);
    Eng.MCStatus.ToolbarStateWanted.ReDim(-1);
    Eng.MCStatus.MenuStateApplied.ReDim(70);
    SetQNStartedMenuStatus();
    EXPECT_EQ(Eng.MCStatus.MenuStateWanted.Count(), 50);
    EXPECT_EQ(Eng.MCStatus.MenuStateApplied.Count(), 50);
    EXPECT_EQ(Eng.MCStatus.ToolbarStateWanted, DynList<int32_t>(19, 0));
    // -1 means never applied, so the next update switches every control whatever it showed.
    EXPECT_EQ(Eng.MCStatus.ToolbarStateApplied, DynList<int32_t>(19, -1));
    EXPECT_EQ(Eng.MCStatus.MenuStateApplied, DynList<int32_t>(50, -1));
}

TEST_F(MenuControl, CodesOutsideBothTablesAndOddValuesChangeNoSlot) {
    // Codes 0, 1 and 2 fill the record with real states, so a stray write would show.
    Apply({true, 2, 2, 0, false, 0});
    SetMCStatus(0, 0);
    SetMCStatus(1, 0);
    SetMCStatus(2, 0);
    const MCStatusRec before = Eng.MCStatus;
    MCSetterLog.Clear();
    // 202 and 807 fall in gaps of the single-slot ranges, and 11-13, 19 and 99 in gaps of the
    // event table. Codes 8 and 10 accept only the values 0 and 1.
    for (Event e : {Event{202, 1}, Event{11, 0}, Event{12, 1}, Event{13, 0}, Event{19, 1}, Event{99, 0},
                    Event{807, 1}, Event{-1, 0}, Event{8, 2}, Event{10, -1}})
        SetMCStatus(e.Code, e.Value);
    EXPECT_EQ(Eng.MCStatus, before);
    EXPECT_EQ(MCSetterLog.Calls, 0);
}

TEST_F(MenuControl, SingleSlotCodes) {
    std::map<int, int> want;
    // The ranges map to consecutive slots: 405 gives 405 - 377 = 28 and 805 gives 805 - 757 = 48.
    // Every other code from 0 to 999 maps to -1.
    for (int c = 100; c <= 111; ++c) want[c] = c - 100;
    want[200] = 12;
    want[201] = 13;
    for (int c = 203; c <= 208; ++c) want[c] = c - 189;
    for (int c = 300; c <= 302; ++c) want[c] = c - 280;
    for (int c = 400; c <= 406; ++c) want[c] = c - 377;
    for (int c = 500; c <= 503; ++c) want[c] = c - 470;
    for (int c = 600; c <= 602; ++c) want[c] = c - 566;
    want[700] = 37;
    want[701] = 41;
    want[702] = 42;
    for (int c = 800; c <= 806; ++c) want[c] = c - 757;
    for (int code = 0; code < 1000; ++code) {
        const auto it = want.find(code);
        EXPECT_EQ(SingleSlotOfCode(code), it == want.end() ? -1 : it->second) << code;
    }
    for (const auto& [code, slot] : want) {
        SetMCStatus(0, 0);
        // A single-slot code stores its value verbatim, 5 here, unchecked.
        SetMCStatus(code, 5);
        EXPECT_EQ(Eng.MCStatus.MenuStateWanted[slot], 5) << code;
    }

    // 701 switches Window > Arrange on; 600-602 change reserved slots and no control.
    SetMCStatus(0, 0);
    MCSetterLog.Clear();
    SetMCStatus(701, 1);
    EXPECT_TRUE(win.mnuWindowArrange->isEnabled());
    // Only slot 41's setter runs, since no other wanted state differs from its applied one.
    EXPECT_EQ(MCSetterLog.Slots, std::vector<int32_t>{41});
    MCSetterLog.Clear();
    // Slots 34 to 36 have no setter, so these codes store a state but switch nothing.
    for (int code : {600, 601, 602}) SetMCStatus(code, 1);
    EXPECT_EQ(MCSetterLog.Calls, 0);

    // 805 with 2: stored, offered to its setter at every pass, never recorded.
    SetMCStatus(805, 1);
    EXPECT_TRUE(win.mnuHelpSimulatorsTutorialC->isEnabled());
    MCSetterLog.Clear();
    SetMCStatus(805, 2);
    EXPECT_EQ(Eng.MCStatus.MenuStateWanted[48], 2);
    EXPECT_EQ(Eng.MCStatus.MenuStateApplied[48], 1);
    EXPECT_TRUE(win.mnuHelpSimulatorsTutorialC->isEnabled());
    // Wanted (2) and applied (1) still differ, so each pass offers slot 48 again: one offer from
    // the call above plus three passes make four entries.
    for (int pass = 0; pass < 3; ++pass) UpdateAllMCStatus(0);
    EXPECT_EQ(MCSetterLog.Slots, (std::vector<int32_t>{48, 48, 48, 48}));
    EXPECT_EQ(Eng.MCStatus.MenuStateApplied[48], 1);
    EXPECT_TRUE(win.mnuHelpSimulatorsTutorialC->isEnabled());
}

TEST_F(MenuControl, SequenceOfCodesZeroToEighteen) {
    Apply({true, 2, 2, 0, false, 0});
    struct Step {
        int Code;
        std::vector<int32_t> Slots;
        std::vector<std::string> Keys;
    };
    std::vector<int32_t> all;
    std::vector<std::string> allKeys;
    // Code 0 switches all 41 slots with a setter, because every applied state starts at -1.
    // allKeys is in entry order since entries rise with slots.
    for (int s = 0; s < 50; ++s)
        if (!kNoItem.count(s)) all.push_back(s);
    for (const auto& [slot, b] : kSlotButtons) allKeys.push_back(b.second);
    // Each later code lists only the slots whose wanted state it changes, in slot order, with the
    // keys of their buttons. Codes 11 to 13 are outside the table, and 18 changes nothing in this
    // scenario.
    const std::vector<Step> steps = {
        {0, all, allKeys},
        {1, {2, 3, 4, 23, 26, 27, 28, 29, 32},
         {"File-Save", "Optimize-Initialize Optimization", "Optimise-Settings-Project",
          "Optimize-Settings-Control Variables"}},
        {2, {5, 6, 7, 8, 16, 22, 25, 37, 38, 39, 40, 41, 47},
         {"File-Print", "Edit-Insert Note", "Optimize-Enter Response", "Database", "Current Trial", "Chart Window"}},
        {3, {23, 24}, {"Optimize-Initialize Optimization", "Optimize-Calculate New Trial"}},
        {4, {15, 17, 18, 19, 24, 30, 31}, {"Optimize-Calculate New Trial", "Chart - 1D Chart", "Chart - 2D Chart"}},
        {5, {24}, {"Optimize-Calculate New Trial"}},
        {6, {24}, {"Optimize-Calculate New Trial"}},
        {7, {24}, {"Optimize-Calculate New Trial"}},
        {8, {13}, {"Edit-Copy"}},
        {9, {12, 14}, {"Edit-Cut", "Edit-Paste"}},
        {10, {12, 14, 33}, {"Edit-Cut", "Edit-Paste"}},
        {11, {}, {}},
        {12, {}, {}},
        {13, {}, {}},
        {14, {37, 41}, {}},
        {15, {37, 41}, {}},
        {16, {15, 17, 18, 19}, {}},
        {17, {15, 17, 18, 19}, {}},
        {18, {}, {}},
    };
    for (const Step& st : steps) {
        MCSetterLog.Clear();
        // Codes 8 and 10 take 1, reporting a window active; every other code takes 0.
        SetMCStatus(st.Code, (st.Code == 8 || st.Code == 10) ? 1 : 0);
        EXPECT_EQ(MCSetterLog.Calls, static_cast<int32_t>(st.Slots.size())) << "code " << st.Code;
        EXPECT_EQ(MCSetterLog.Slots, st.Slots) << "code " << st.Code;
        EXPECT_EQ(KeysSwitched(), st.Keys) << "code " << st.Code;
        // Applied equals wanted for every slot that has an item.
        for (int s = 0; s < 50; ++s) {
            if (kNoItem.count(s)) continue;
            EXPECT_EQ(Eng.MCStatus.MenuStateApplied[s], Eng.MCStatus.MenuStateWanted[s]) << s;
        }
    }
    // The end state as the user sees it: each slot's item and button agree with the wanted state.
    for (int s = 0; s < 50; ++s) {
        const MenuSlotBinding& b = MenuSlot(s);
        // A hidden item reports disabled whatever its state, so only visible items are compared.
        QAction* item = b.MenuItem ? win.MenuItem(b.MenuItem) : nullptr;
        if (item && item->isVisible()) {
            EXPECT_EQ(item->isEnabled(), Eng.MCStatus.MenuStateWanted[s] == 1) << s;
        }
        if (b.ToolbarEntry >= 0) {
            // ToolbarEntryButton takes the entry index (0-18), not the toolbar position.
            EXPECT_EQ(win.ToolbarEntryButton(b.ToolbarEntry)->isEnabled(), Eng.MCStatus.MenuStateWanted[s] == 1);
        }
    }
}

// A message about a stored menu state names each slot of an item by the
// item the menus show.
TEST_F(MenuControl, ItemsThatMessagesNameAreTheMenus) {
    // Climbs from the action to the QMenu holding it, then to that menu's own action, prefixing
    // titles until the menu bar, which is no QMenu, ends the climb.
    auto path = [](QAction* item) {
        QString text = item->text();
        for (QAction* at = item;;) {
            QMenu* menu = nullptr;
            for (QObject* o : at->associatedObjects())
                if ((menu = qobject_cast<QMenu*>(o))) break;
            if (!menu) break;
            text = menu->title() + " > " + text;
            at = menu->menuAction();
        }
        // "&Membership Surface..." under "&Chart" becomes "Chart > Membership Surface", and
        // Settings > Project becomes "Optimize > Settings > Project".
        return text.remove(u'&').remove(QStringLiteral("...")).toStdString();
    };
    // Every slot of an item is named as the menus name it (the rules name any
    // slot whose state a file gets wrong); the others by their number.
    int named = 0;
    for (int32_t slot = 0; slot < NoOfMenuSlots; ++slot) {
        if (!MenuSlot(slot).MenuItem) {
            // The ten slots without an item are named by number, e.g. "menu slot 34".
            EXPECT_EQ(MenuSlotItem(slot), "menu slot " + std::to_string(slot));
            continue;
        }
        ++named;
        EXPECT_EQ(MenuSlotItem(slot), path(win.MenuItem(MenuSlot(slot).MenuItem))) << slot;
    }
    EXPECT_EQ(named, 40);
}

TEST_F(MenuControl, UpdateModes) {
    // Wanted states are those of code 0 while applied states stay -1, so the first pass finds
    // every slot different.
    SetQNStartedMenuStatus();  // the state of code 0, not yet applied
    // Whatever the controls showed before.
    win.mnuFileClose->setEnabled(false);
    win.mnuFileNew->setEnabled(false);
    MCSetterLog.Clear();
    // Mode 0 switches slots whose wanted state differs from the applied one: here all 41 setters,
    // 40 items (slot 10 has none) and all 19 toolbar entries.
    UpdateAllMCStatus(0);
    EXPECT_EQ(MCSetterLog.Calls, 41);
    std::set<QAction*> items;
    for (int32_t s : MCSetterLog.Slots)
        if (MenuSlot(s).MenuItem) items.insert(win.MenuItem(MenuSlot(s).MenuItem));
    EXPECT_EQ(items.size(), 40u);
    EXPECT_EQ(MCSetterLog.ToolbarEntriesSwitched.size(), 19u);
    EXPECT_EQ(Eng.MCStatus.MenuStateApplied[10], 1);  // slot 10 records without a control
    EXPECT_TRUE(win.mnuFileNew->isEnabled());
    for (int s : kNoItem) EXPECT_EQ(Eng.MCStatus.MenuStateApplied[s], -1);
    for (int e = 0; e < 19; ++e) EXPECT_NE(Eng.MCStatus.ToolbarStateApplied[e], -1);

    MCSetterLog.Clear();
    // Nothing differs any more, so a second mode-0 pass calls no setter.
    UpdateAllMCStatus(0);
    EXPECT_EQ(MCSetterLog.Calls, 0);

    // Mode 1 switches everything again, even a control changed behind the machine's back.
    win.mnuFileNew->setEnabled(false);
    MCSetterLog.Clear();
    UpdateAllMCStatus(1);
    EXPECT_EQ(MCSetterLog.Calls, 41);
    EXPECT_TRUE(win.mnuFileNew->isEnabled());
}

TEST_F(MenuControl, SlotsAndButtons) {
    int setters = 0, items = 0, buttons = 0;
    for (int s = 0; s < 50; ++s) {
        const MenuSlotBinding& b = MenuSlot(s);
        // Exactly the slots of kNoItem lack a setter.
        EXPECT_EQ(b.Setter == nullptr, kNoItem.count(s) == 1) << s;
        if (b.Setter) ++setters;
        if (b.MenuItem) ++items;
        const auto it = kSlotButtons.find(s);
        EXPECT_EQ(b.ToolbarEntry, it == kSlotButtons.end() ? -1 : it->second.first) << s;
        if (b.ToolbarEntry >= 0) {
            ++buttons;
            EXPECT_EQ(win.ToolbarEntryButton(b.ToolbarEntry)->data().toString().toStdString(), it->second.second);
        }
    }
    EXPECT_EQ(setters, 41);
    EXPECT_EQ(items, 40);
    EXPECT_EQ(buttons, 19);
    EXPECT_STREQ(MenuSlot(32).MenuItem, "mnuChartMembSurf");
    EXPECT_EQ(win.MenuItem(MenuSlot(32).MenuItem), win.mnuChartMembSurf);

    // Settings > Response Variables takes the button keyed "...Control Variables" with it.
    SetMCStatus(0, 0);
    // Control Variables turns on, but the button at position 19 stays off because it follows slot
    // 28, not slot 27.
    SetMCStatus(406, 1);  // slot 29
    SetMCStatus(404, 1);  // slot 27
    EXPECT_TRUE(win.mnuOptimizeSettingsControlVariables->isEnabled());
    EXPECT_FALSE(win.ToolbarButton(19)->isEnabled());
    SetMCStatus(405, 1);  // slot 28
    EXPECT_TRUE(win.mnuOptimizeSettingsResponseVariables->isEnabled());
    EXPECT_TRUE(win.ToolbarButton(19)->isEnabled());
    EXPECT_EQ(win.ToolbarButton(19)->data().toString(), "Optimize-Settings-Control Variables");
    SetMCStatus(405, 0);
    EXPECT_FALSE(win.ToolbarButton(19)->isEnabled());
    // Entry 12 is the button at position 19.
    EXPECT_EQ(Eng.MCStatus.ToolbarStateApplied[12], 0);
}

TEST_F(MenuControl, PrintItemsFollowThePrinter) {
    printer = false;
    // Codes 0 and 1 both query for slot 9, Print Setup, and both get "no".
    SetMCStatus(0, 0);
    EXPECT_FALSE(win.mnuFilePrintSetup->isEnabled());
    SetMCStatus(1, 0);
    EXPECT_FALSE(win.mnuFilePrintSetup->isEnabled());
    SetMCStatus(2, 0);
    for (QAction* a : {win.mnuFilePageSetup, win.mnuFilePrintPreview, win.mnufilePrint, win.mnuFilePrintSetup})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    // Position 6 is the File-Print button, tied to slot 8.
    EXPECT_FALSE(win.ToolbarButton(6)->isEnabled());

    // Without a hook PDF output counts as a printer.
    Plat.PrinterInstalledHook = nullptr;
    EXPECT_TRUE(PrinterDriverInstalled());
    // Code 2 is sent again so its 'P' cells take the new answer.
    SetMCStatus(2, 0);
    for (QAction* a : {win.mnuFilePrintPreview, win.mnufilePrint, win.mnuFilePrintSetup})
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_EQ(Eng.MCStatus.MenuStateApplied[6], 1);  // Page Setup is hidden: its state shows nowhere
    EXPECT_TRUE(win.ToolbarButton(6)->isEnabled());
}

TEST_F(MenuControl, CodeNineIgnoresItsValue) {
    SetMCStatus(0, 0);
    // Code 10 with 1 reports a chart active. Code 9 then acts with any value, 5 here: Cut, Copy
    // and Paste turn on and Customize turns off.
    SetMCStatus(10, 1);
    SetMCStatus(9, 5);
    EXPECT_TRUE(win.mnuEditCut->isEnabled());
    EXPECT_TRUE(win.mnuEditCopy->isEnabled());
    EXPECT_TRUE(win.mnuEditPaste->isEnabled());
    EXPECT_FALSE(win.mnuChartCustomize->isEnabled());
}

// Before the main window exists nothing can be switched: nothing is recorded
// except the recent-file slot, which has no control, and nothing is reported.
TEST_F(MenuControl, WithoutTheMainWindowNothingIsApplied) {
    SetMainWindowHost(nullptr);
    SetMCStatus(0, 0);
    SetMainWindowHost(&win);
    EXPECT_TRUE(dialogs.Boxes.empty());
    // Only slot 10, which needs no control, records its state; the rest stay -1.
    for (int s = 0; s < 50; ++s) EXPECT_EQ(Eng.MCStatus.MenuStateApplied[s], s == 10 ? 1 : -1) << s;
    MCSetterLog.Clear();
    UpdateAllMCStatus(0);
    // With the window back, a mode-0 pass catches up on the other 40 slots.
    EXPECT_EQ(MCSetterLog.Calls, 40);
}

TEST_F(MenuControl, FailuresAreReportedUnderTheirNames) {
    // A single-slot code before the arrays exist: reported, no update.
    Eng.MCStatus.MenuStateWanted.ReDim(-1);
    MCSetterLog.Clear();
    SetMCStatus(100, 1);
    ASSERT_EQ(dialogs.Boxes.size(), 1u);
    EXPECT_NE(dialogs.Boxes[0].Text.find("SetMCStatus"), std::string::npos) << dialogs.Boxes[0].Text;
    EXPECT_EQ(MCSetterLog.Calls, 0);

    // A state setter that fails still lets the update run.
    dialogs.Boxes.clear();
    // With the wanted array still empty, code 1's state setter fails and is reported as
    // SetProjectDefinedMenuStatus.
    SetMCStatus(1, 0);
    ASSERT_EQ(dialogs.Boxes.size(), 1u);
    EXPECT_NE(dialogs.Boxes[0].Text.find("SetProjectDefinedMenuStatus"), std::string::npos);

    // An applied array that is too short ends the pass, reported once.
    SetMCStatus(0, 0);
    dialogs.Boxes.clear();
    // ReDimPreserve(9) keeps 10 elements, too few for 50 slots.
    Eng.MCStatus.MenuStateApplied.ReDimPreserve(9);
    MCSetterLog.Clear();
    UpdateAllMCStatus(1);
    ASSERT_EQ(dialogs.Boxes.size(), 1u);
    EXPECT_NE(dialogs.Boxes[0].Text.find("UpdateAllMCStatus"), std::string::npos);
}

}  // namespace

namespace {

// The running program never clears the setters' log: it stays bounded.
TEST(MenuSetterLogBound, KeepsAtMostMaxEntries) {
    MCSetterLog.Clear();
    // No fixture here: the arrays are built directly so the setter has states to write.
    SetQNStartedMenuStatus();
    // MaxEntries + 50 calls with alternating values: Calls counts every one, while Slots stops at
    // MaxEntries.
    for (size_t i = 0; i < MenuSetterLog::MaxEntries + 50; ++i) SetFileNewStatus(static_cast<int32_t>(i % 2));
    EXPECT_EQ(MCSetterLog.Calls, static_cast<int32_t>(MenuSetterLog::MaxEntries + 50));
    EXPECT_EQ(MCSetterLog.Slots.size(), MenuSetterLog::MaxEntries);
    EXPECT_LE(MCSetterLog.ToolbarEntriesSwitched.size(), MenuSetterLog::MaxEntries);
    // Cleared again because the log is a global that other tests read.
    MCSetterLog.Clear();
}

}  // namespace
