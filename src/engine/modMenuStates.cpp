#include "modMenuStates.h"

#include "modTests.h"

namespace quendrix {

namespace {

// The wanted state each program event gives each slot, and the slot's item.
// Columns in the order of WantedColumn: codes 0 1 2 3 4 5 6 7, 8 on, 8 off,
// 9, 10 on, 10 off, 14 15 16 17 18.
struct WantedRow {
    const char* Cells;
    const char* Item;
};
constexpr WantedRow kWantedStates[NoOfMenuSlots] = {
    {"111...............", "File > New"},
    {"111...............", "File > Open"},
    {"011...............", "File > Close"},
    {"011...............", "File > Save"},
    {"011...............", "File > Save As"},
    {"001...............", "File > Save as HTML"},
    {"00P...............", "File > Page Setup"},
    {"00P...............", "File > Print Preview"},
    {"00P...............", "File > Print"},
    {"PPP...............", "File > Print Setup"},
    {"111...............", "File > recent-file list"},
    {"111...............", "(no item)"},
    {"000.....0.10......", "Edit > Cut"},
    {"000.....1.11......", "Edit > Copy"},
    {"000.....0.10......", "Edit > Paste"},
    {"000.1.E1.......01.", "Edit > Edit Database"},
    {"001.....10........", "Edit > Insert Comment"},
    {"000.1.E1.......01.", "Edit > Change Current Simplex"},
    {"000.1.E1.......01.", "Edit > Add Control Variable"},
    {"000.M.EM.......0MM", "Edit > Remove Control Variable(s)"},
    {"111...............", "(no item)"},
    {"111...............", "(no item)"},
    {"001...............", "View > Zoom"},
    {"01100000..........", "Optimize > Initialize Optimization"},
    {"00010101..........", "Optimize > Calculate New Trial"},
    {"00111111..........", "Optimize > Enter Response"},
    {"011...E1..........", "Optimize > Settings > Project"},
    {"011...E1..........", "Optimize > Settings > Control Variables"},
    {"011...E1..........", "Optimize > Settings > Response Variables"},
    {"011...E1..........", "Optimize > Settings > Optimization Algorithm"},
    {"000.1.............", "Chart > Variable vs. Trial"},
    {"000.1.............", "Chart > Variable vs. Variable"},
    {"0R................", "Chart > Membership Surface"},
    {"000.....0.010.....", "Chart > Customize Chart"},
    {"000...............", "(no item)"},
    {"000...............", "(no item)"},
    {"000...............", "(no item)"},
    {"001..........01...", "Window > New Window"},
    {"001...............", "Window > Database"},
    {"001...............", "Window > Current Trial"},
    {"001...............", "Window > Chart"},
    {"001..........01...", "Window > Arrange"},
    {"001...............", "(no item)"},
    {"111...............", "Help > Quendrix Help"},
    {"111...............", "Help > Microsoft Office Compatible"},
    {"111...............", "(no item)"},
    {"00A...............", "Help > Simulators > Tutorial A"},
    {"00B...............", "Help > Simulators > Tutorial B"},
    {"00C...............", "Help > Simulators > Tutorial C"},
    {"111...............", "(no item)"},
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
    return kWantedStates[slot].Cells[column];
}

const char* MenuSlotItem(int32_t slot) {
    if (slot < 0 || slot >= NoOfMenuSlots) return "(no item)";
    return kWantedStates[slot].Item;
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
