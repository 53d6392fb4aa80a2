#include "modMenuStates.h"

#include "modTests.h"

namespace quendrix {

namespace {

// The wanted state each program event gives each slot.  Columns in the order
// of WantedColumn: codes 0 1 2 3 4 5 6 7, 8 on, 8 off, 9, 10 on, 10 off,
// 14 15 16 17 18.
constexpr const char* kWantedStates[NoOfMenuSlots] = {
    "111...............",  //  0 File > New
    "111...............",  //  1 File > Open
    "011...............",  //  2 File > Close
    "011...............",  //  3 File > Save
    "011...............",  //  4 File > Save As
    "001...............",  //  5 File > Save as HTML (hidden)
    "00P...............",  //  6 File > Page Setup (hidden)
    "00P...............",  //  7 File > Print Preview
    "00P...............",  //  8 File > Print
    "PPP...............",  //  9 File > Print Setup
    "111...............",  // 10 File > recent-file list
    "111...............",  // 11 (no item)
    "000.....0.10......",  // 12 Edit > Cut
    "000.....1.11......",  // 13 Edit > Copy
    "000.....0.10......",  // 14 Edit > Paste
    "000.1.E1.......01.",  // 15 Edit > Edit Database
    "001.....10........",  // 16 Edit > Insert Comment
    "000.1.E1.......01.",  // 17 Edit > Change Current Simplex
    "000.1.E1.......01.",  // 18 Edit > Add Control Variable
    "000.M.EM.......0MM",  // 19 Edit > Remove Control Variable(s)
    "111...............",  // 20 (no item)
    "111...............",  // 21 (no item)
    "001...............",  // 22 View > Zoom (hidden)
    "01100000..........",  // 23 Optimize > Initialize Optimization
    "00010101..........",  // 24 Optimize > Calculate New Trial
    "00111111..........",  // 25 Optimize > Enter Response
    "011...E1..........",  // 26 Settings > Project
    "011...E1..........",  // 27 Settings > Control Variables
    "011...E1..........",  // 28 Settings > Response Variables
    "011...E1..........",  // 29 Settings > Optimization Algorithm
    "000.1.............",  // 30 Chart > Variable vs. Trial
    "000.1.............",  // 31 Chart > Variable vs. Variable
    "0R................",  // 32 Chart > Membership Surface
    "000.....0.010.....",  // 33 Chart > Customize Chart
    "000...............",  // 34 (reserved)
    "000...............",  // 35 (reserved)
    "000...............",  // 36 (reserved)
    "001..........01...",  // 37 Window > New Window
    "001...............",  // 38 Window > Database
    "001...............",  // 39 Window > Current Trial
    "001...............",  // 40 Window > Chart
    "001..........01...",  // 41 Window > Arrange
    "001...............",  // 42 (no item)
    "111...............",  // 43 Help > Quendrix Help
    "111...............",  // 44 Help > Microsoft Office Compatible (hidden)
    "111...............",  // 45 (no item)
    "00A...............",  // 46 Simulators > Tutorial A
    "00B...............",  // 47 Simulators > Tutorial B
    "00C...............",  // 48 Simulators > Tutorial C
    "111...............",  // 49 (no item)
};

// The events that may be the last of those that write the Optimize commands
// before a run is in `phase` (one or two).  A redefinition that restarts an
// initialized project leaves its marks and sends the events of a defined
// project.
struct EntryEvents {
    int32_t Columns[2];
    int32_t Count;
};
EntryEvents EntryColumns(RunPhase phase) {
    switch (phase) {
    case RunPhase::NotDefined: return {{WcStarted}, 1};
    case RunPhase::Defined: return {{WcDefined}, 1};
    case RunPhase::FirstSimplexProposed: return {{WcDefined, WcInitialized}, 2};
    case RunPhase::FirstSimplexEvaluated: return {{WcFirstSimEvaluated}, 1};
    case RunPhase::TrialProposed: return {{WcFirstReflection, WcNewTrial}, 2};
    case RunPhase::TrialEvaluated: return {{WcTrialEvaluated, WcReEvaluated}, 2};
    case RunPhase::ReEvaluationProposed: return {{WcNewTrial}, 1};
    case RunPhase::ReEvaluationEvaluated: return {{WcReEvaluated}, 1};
    }
    return {{}, 0};
}

}  // namespace

char WantedStateCell(int32_t slot, int32_t column) {
    if (slot < 0 || slot >= NoOfMenuSlots || column < 0 || column >= NoOfWantedColumns) return '.';
    return kWantedStates[slot][column];
}

std::string MenuSlotItem(int32_t slot) {
    // The items of the slots that PhaseMenuState decides.
    static constexpr struct {
        int32_t Slot;
        const char* Item;
    } kItems[] = {
        {15, "Edit > Edit Database"},
        {17, "Edit > Change Current Simplex"},
        {18, "Edit > Add Control Variable"},
        {19, "Edit > Remove Control Variable(s)"},
        {SlotInitializeOptimization, "Optimize > Initialize Optimization"},
        {SlotCalculateNewTrial, "Optimize > Calculate New Trial"},
        {SlotEnterResponse, "Optimize > Enter Response"},
        {26, "Optimize > Settings > Project"},
        {27, "Optimize > Settings > Control Variables"},
        {28, "Optimize > Settings > Response Variables"},
        {29, "Optimize > Settings > Optimization Algorithm"},
    };
    for (const auto& i : kItems)
        if (i.Slot == slot) return i.Item;
    return "menu slot " + std::to_string(slot);
}

int32_t WantedColumnOfEvent(int32_t code, int32_t value) {
    switch (code) {
    case MCQNStarted: return WcStarted;
    case MCProjectDefined: return WcDefined;
    case MCProjectInitialized: return WcInitialized;
    case MCFirstSimplexEvaluated: return WcFirstSimEvaluated;
    case MCFirstReflectionDone: return WcFirstReflection;
    case MCTrialEvaluated: return WcTrialEvaluated;
    case MCNewTrialCalculated: return WcNewTrial;
    case MCTrialReEvaluated: return WcReEvaluated;
    case MCDbaseWinActivate: return value == 1 ? WcDbaseOn : value == 0 ? WcDbaseOff : -1;
    case MCCurrTrialWinActivate: return WcCurrTrial;
    case MCChartWinActivate: return value == 1 ? WcChartOn : value == 0 ? WcChartOff : -1;
    case MCAllMdiWinClosed: return WcAllClosed;
    case MCMdiWinCreated: return WcWinCreated;
    case MCAddCVar: return WcAddCVar;
    case MCCVarAdded: return WcCVarAdded;
    case MCCVarRemoved: return WcCVarRemoved;
    default: return -1;
    }
}

void WriteWantedColumn(int32_t column, const std::function<bool()>& printerInstalled) {
    int32_t printer = -1;  // not asked yet
    int32_t notAllMixture = -1;
    DynList<int32_t>& wanted = Eng.MCStatus.MenuStateWanted;
    for (int32_t slot = 0; slot < NoOfMenuSlots; ++slot) {
        switch (WantedStateCell(slot, column)) {
        case '0': wanted[slot] = 0; break;
        case '1': wanted[slot] = 1; break;
        case 'P':
            if (printer < 0) printer = printerInstalled() ? 1 : 0;
            wanted[slot] = printer;
            break;
        case 'R': wanted[slot] = Eng.NoOfRVar >= 2 ? 1 : 0; break;
        case 'M':
            if (notAllMixture < 0) notAllMixture = AllCVarMixture() ? 0 : 1;
            wanted[slot] = notAllMixture;
            break;
        case 'E':
            if (Eng.ProjStatus.ReEvPending == -1) wanted[slot] = 0;
            break;
        case 'A':
            if (Eng.NoOfCVar == 3 && Eng.NoOfRVar == 1 && Eng.ProjStatus.MixtureProject == -1) wanted[slot] = 1;
            break;
        case 'B':
            if (Eng.NoOfCVar == 2 && Eng.NoOfRVar == 2) wanted[slot] = 1;
            break;
        case 'C':
            if (Eng.NoOfCVar == 3 && Eng.NoOfRVar == 2) wanted[slot] = 1;
            break;
        default: break;  // unchanged
        }
    }
}

RunPhase PhaseOfRun(const ProjStatusRec& ps, const CurrTrialInfoRec& ct) {
    if (ps.FirstReflectionDone == 1) {
        const bool evaluated = ct.Evaluated == 1;
        if (ps.ReEvPending == -1) return evaluated ? RunPhase::ReEvaluationEvaluated : RunPhase::ReEvaluationProposed;
        return evaluated ? RunPhase::TrialEvaluated : RunPhase::TrialProposed;
    }
    if (ps.FirstSimEvaluated == 1) return RunPhase::FirstSimplexEvaluated;
    if (ps.FirstSimInitialized == 1) return RunPhase::FirstSimplexProposed;
    return ps.ProjDefined == 1 ? RunPhase::Defined : RunPhase::NotDefined;
}

// Only the phase events write the Optimize commands.  The commands that a
// pending reevaluation holds off stay off until its responses are entered:
// they include Add and Remove Control Variable, whose events alone would
// write them again.
int32_t PhaseMenuState(RunPhase phase, int32_t slot) {
    const bool pending = phase == RunPhase::ReEvaluationProposed;
    const bool optimize = slot >= SlotInitializeOptimization && slot <= SlotEnterResponse;
    if (!optimize && !(pending && WantedStateCell(slot, WcNewTrial) == 'E')) return -1;
    const EntryEvents entry = EntryColumns(phase);
    int32_t state = -1;
    for (int32_t k = 0; k < entry.Count; ++k) {
        char cell = WantedStateCell(slot, entry.Columns[k]);
        if (cell == 'E') cell = pending ? '0' : '.';
        if (cell != '0' && cell != '1') return -1;
        if (state != -1 && state != cell - '0') return -1;
        state = cell - '0';
    }
    return state;
}

}  // namespace quendrix
