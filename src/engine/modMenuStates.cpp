#include "modMenuStates.h"

#include <iterator>
#include <vector>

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
    // The items as the menus name them; slots without an item have none.
    static constexpr const char* kItems[NoOfMenuSlots] = {
        "File > New",
        "File > Open",
        "File > Close",
        "File > Save",
        "File > Save As",
        "File > Save as HTML",
        "File > Page Setup",
        "File > Print Preview",
        "File > Print",
        "File > Print Setup",
        nullptr,  // the recent-file list
        nullptr,
        "Edit > Cut",
        "Edit > Copy",
        "Edit > Paste",
        "Edit > Edit Database",
        "Edit > Insert Comment",
        "Edit > Change Current Simplex",
        "Edit > Add Control Variable",
        "Edit > Remove Control Variable(s)",
        nullptr,
        nullptr,
        "View > Zoom",
        "Optimize > Initialize Optimization",
        "Optimize > Calculate New Trial",
        "Optimize > Enter Response",
        "Optimize > Settings > Project",
        "Optimize > Settings > Control Variables",
        "Optimize > Settings > Response Variables",
        "Optimize > Settings > Optimization Algorithm",
        "Chart > Variable vs. Trial",
        "Chart > Variable vs. Variable",
        "Chart > Membership Surface",
        "Chart > Customize Chart",
        nullptr,
        nullptr,
        nullptr,
        "Window > New Window",
        "Window > Database",
        "Window > Current Trial",
        "Window > Chart",
        "Window > Arrange",
        nullptr,
        "Help > Quendrix Help",
        "Help > Microsoft Office Compatible",
        nullptr,
        "Help > Simulators > Tutorial A",
        "Help > Simulators > Tutorial B",
        "Help > Simulators > Tutorial C",
        nullptr,
    };
    if (slot >= 0 && slot < NoOfMenuSlots && kItems[slot]) return kItems[slot];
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

MenuStateFacts MenuStateFactsOf(const ProjStatusRec& ps, const CurrTrialInfoRec& ct, const MdiWinInfoRec& windows,
                                const DynList<CVarRec>& cvars, int32_t noOfCVar, int32_t noOfRVar) {
    MenuStateFacts f;
    f.Phase = PhaseOfRun(ps, ct);
    f.CVarAddPending = ps.CVarChangeActive == -1;
    f.DbaseWindows = windows.NoOfDbaseWin;
    f.ChartWindows = windows.NoOfChartWin;
    f.CurrTrialWindows = windows.NoOfCurrTrialWin;
    f.NoOfCVar = noOfCVar;
    f.NoOfCVarSlots = ps.NoOfCVarSlots;
    f.NoOfRVar = noOfRVar;
    f.Mixture = ps.MixtureProject == -1;
    f.AllMixture = AllCVarMixture(ps, cvars);
    return f;
}

namespace {

// The states of a run between events: its phase, with the restart after an
// added control variable to come (the "Add" ones), and while the first
// simplex waits for its responses, whether it was proposed since the last
// definition (a redefinition restarts it, leaving its marks).
enum RunNode : int32_t {
    NdNotDefined,
    NdDefined,
    NdFirstSimplexRedefined,
    NdFirstSimplexProposed,
    NdFirstSimplexEvaluated,
    NdTrialProposed,
    NdTrialEvaluated,
    NdReEvaluationProposed,
    NdReEvaluationEvaluated,
    NdTrialProposedAdd,
    NdTrialEvaluatedAdd,
    NdReEvaluationEvaluatedAdd,
    NoOfRunNodes
};

// One program event, or two in a row (-1 none), between two states of a run.
// `Pending`: the new trial is a reevaluation (the 'E' cells turn off).
struct RunEdge {
    RunNode From, To;
    int32_t First, Second;
    bool Pending;
};
// The roads of the program's events.  Started (new, close) leads to
// NdNotDefined from anywhere and writes every slot: it is the start.  The
// steps that restart the simplex (Change Current Simplex, a redefinition of
// the memberships, the end of Add and Remove Control Variable) propose a new
// trial; a failed step sends nothing.
constexpr RunEdge kRunEdges[] = {
    {NdNotDefined, NdDefined, WcDefined, -1, false},
    {NdDefined, NdDefined, WcDefined, -1, false},
    {NdFirstSimplexRedefined, NdFirstSimplexRedefined, WcStarted, WcDefined, false},
    {NdFirstSimplexProposed, NdFirstSimplexRedefined, WcStarted, WcDefined, false},
    {NdDefined, NdFirstSimplexProposed, WcInitialized, -1, false},
    {NdFirstSimplexRedefined, NdFirstSimplexProposed, WcInitialized, -1, false},
    {NdFirstSimplexProposed, NdFirstSimplexProposed, WcInitialized, -1, false},
    {NdFirstSimplexProposed, NdFirstSimplexEvaluated, WcFirstSimEvaluated, -1, false},
    {NdFirstSimplexEvaluated, NdTrialProposed, WcFirstReflection, -1, false},
    {NdTrialProposed, NdTrialEvaluated, WcTrialEvaluated, -1, false},
    {NdTrialProposedAdd, NdTrialEvaluatedAdd, WcTrialEvaluated, -1, false},
    {NdTrialProposed, NdTrialProposed, WcNewTrial, -1, false},
    {NdTrialEvaluated, NdTrialProposed, WcNewTrial, -1, false},
    {NdReEvaluationEvaluated, NdTrialProposed, WcNewTrial, -1, false},
    // A restart drops a reevaluation still waiting for its responses; the
    // commands it held off stay off.
    {NdReEvaluationProposed, NdTrialProposed, WcNewTrial, -1, false},
    {NdTrialEvaluated, NdReEvaluationProposed, WcNewTrial, -1, true},
    {NdReEvaluationProposed, NdReEvaluationEvaluated, WcReEvaluated, -1, false},
    {NdTrialProposed, NdTrialProposedAdd, WcAddCVar, -1, false},
    {NdTrialEvaluated, NdTrialEvaluatedAdd, WcAddCVar, -1, false},
    {NdReEvaluationEvaluated, NdReEvaluationEvaluatedAdd, WcAddCVar, -1, false},
    {NdTrialEvaluatedAdd, NdTrialProposed, WcNewTrial, WcCVarAdded, false},
    {NdReEvaluationEvaluatedAdd, NdTrialProposed, WcNewTrial, WcCVarAdded, false},
    {NdTrialProposed, NdTrialProposed, WcNewTrial, WcCVarRemoved, false},
    {NdTrialEvaluated, NdTrialProposed, WcNewTrial, WcCVarRemoved, false},
    {NdReEvaluationEvaluated, NdTrialProposed, WcNewTrial, WcCVarRemoved, false},
    {NdTrialProposed, NdTrialProposed, WcCVarRemoved, -1, false},
    {NdTrialEvaluated, NdTrialEvaluated, WcCVarRemoved, -1, false},
    {NdReEvaluationEvaluated, NdReEvaluationEvaluated, WcCVarRemoved, -1, false},
};
constexpr int32_t kFirstWindowColumn = WcDbaseOn, kLastWindowColumn = WcWinCreated;

// The slots an event may write 0 and 1 into, and those it may leave as they are.
struct ColumnWrites {
    uint64_t Set0 = 0, Set1 = 0, Keep = 0;
};

bool TutorialShape(char tutorial, int32_t cvars, const MenuStateFacts& f) {
    switch (tutorial) {
    case 'A': return cvars == 3 && f.NoOfRVar == 1 && f.Mixture;
    case 'B': return cvars == 2 && f.NoOfRVar == 2;
    case 'C': return cvars == 3 && f.NoOfRVar == 2;
    default: return false;
    }
}

// The conditions as the project decides them.  A tutorial's shape was read
// at the initialization: before the first move it is the project's; after
// it an added or removed control variable may have changed the count, within
// the slots the project holds.  Every control variable in use a mixture
// component: so it was at the last event that asked, but an added variable
// restarted at once sends no event.
ColumnWrites WritesOf(int32_t column, bool pending, const MenuStateFacts& f) {
    const bool moved = f.Phase >= RunPhase::TrialProposed;
    ColumnWrites w;
    for (int32_t slot = 0; slot < NoOfMenuSlots; ++slot) {
        const uint64_t bit = uint64_t{1} << slot;
        bool to0 = false, to1 = false, keep = false;
        switch (const char cell = WantedStateCell(slot, column)) {
        case '0': to0 = true; break;
        case '1': to1 = true; break;
        case 'P': to0 = to1 = true; break;
        case 'R': (f.NoOfRVar >= 2 ? to1 : to0) = true; break;
        case 'M':
            to0 = f.AllMixture || f.Mixture;
            to1 = !f.AllMixture;
            break;
        case 'E': (pending ? to0 : keep) = true; break;
        case 'A':
        case 'B':
        case 'C':
            if (moved) {
                to1 = TutorialShape(cell, cell == 'B' ? 2 : 3, f) && f.NoOfCVarSlots >= (cell == 'B' ? 2 : 3);
                keep = true;
            } else {
                (TutorialShape(cell, f.NoOfCVar, f) ? to1 : keep) = true;
            }
            break;
        default: keep = true; break;
        }
        if (to0) w.Set0 |= bit;
        if (to1) w.Set1 |= bit;
        if (keep) w.Keep |= bit;
    }
    return w;
}

struct NodeStates {
    uint64_t Zero = 0, One = 0;
};
NodeStates Through(const ColumnWrites& w, NodeStates in) {
    const uint64_t any = in.Zero | in.One;
    return {(w.Set0 & any) | (w.Keep & in.Zero), (w.Set1 & any) | (w.Keep & in.One)};
}

// The slots that, once the first simplex is proposed, only the activation
// of some kinds of child window turns on (`kinds`: of the columns WcDbaseOn,
// WcCurrTrial, WcChartOn, those that turn the slot on).
bool OnlyActivationTurnsOn(int32_t slot, int32_t& kinds) {
    kinds = 0;
    if (WantedStateCell(slot, WcInitialized) != '0') return false;
    for (int32_t column = WcFirstSimEvaluated; column < NoOfWantedColumns; ++column) {
        const char cell = WantedStateCell(slot, column);
        const bool activation = column == WcDbaseOn || column == WcCurrTrial || column == WcChartOn;
        if (activation && cell == '1') kinds |= 1 << column;
        if (!activation && cell != '.' && cell != '0') return false;
    }
    return kinds != 0;
}

// The roads into a waiting first simplex that the project can have taken:
// proposed since the last definition (the only one with windows), or
// redefined since; without windows, the side that most of the stored states
// of the slots that the roads leave apart take, both on a tie.
std::vector<RunNode> FirstSimplexRoads(const MenuStateFacts& f, NodeStates redefined, NodeStates proposed) {
    if (f.AnyWindow()) return {NdFirstSimplexProposed};
    int32_t forRedefined = 0, forProposed = 0;
    for (int32_t slot = 0; f.Stored && slot < NoOfMenuSlots && slot < f.Stored->Count(); ++slot) {
        const uint64_t bit = uint64_t{1} << slot;
        const bool r0 = (redefined.Zero & bit) != 0, r1 = (redefined.One & bit) != 0;
        const bool p0 = (proposed.Zero & bit) != 0, p1 = (proposed.One & bit) != 0;
        if (r0 == r1 || p0 == p1 || r0 == p0) continue;  // not set apart
        const int32_t state = (*f.Stored)[slot];
        forRedefined += state == (r1 ? 1 : 0) ? 1 : 0;
        forProposed += state == (p1 ? 1 : 0) ? 1 : 0;
    }
    if (forRedefined > forProposed) return {NdFirstSimplexRedefined};
    if (forProposed > forRedefined) return {NdFirstSimplexProposed};
    return {NdFirstSimplexRedefined, NdFirstSimplexProposed};
}

}  // namespace

MenuStatesLeft MenuStatesLeftIn(const MenuStateFacts& f) {
    NodeStates nodes[NoOfRunNodes];
    const ColumnWrites started = WritesOf(WcStarted, false, f);
    nodes[NdNotDefined] = {started.Set0, started.Set1};
    ColumnWrites edgeWrites[std::size(kRunEdges)][2];
    for (size_t e = 0; e < std::size(kRunEdges); ++e) {
        edgeWrites[e][0] = WritesOf(kRunEdges[e].First, kRunEdges[e].Pending, f);
        if (kRunEdges[e].Second >= 0) edgeWrites[e][1] = WritesOf(kRunEdges[e].Second, false, f);
    }
    ColumnWrites windowWrites[kLastWindowColumn - kFirstWindowColumn + 1];
    for (int32_t c = kFirstWindowColumn; c <= kLastWindowColumn; ++c)
        windowWrites[c - kFirstWindowColumn] = WritesOf(c, false, f);
    // Until nothing more is reached: every road is a path through these edges.
    for (bool changed = true; changed;) {
        changed = false;
        auto reach = [&](RunNode to, NodeStates s) {
            const NodeStates before = nodes[to];
            nodes[to].Zero |= s.Zero;
            nodes[to].One |= s.One;
            changed = changed || nodes[to].Zero != before.Zero || nodes[to].One != before.One;
        };
        for (size_t e = 0; e < std::size(kRunEdges); ++e) {
            const RunEdge& edge = kRunEdges[e];
            NodeStates s = nodes[edge.From];
            if ((s.Zero | s.One) == 0) continue;
            s = Through(edgeWrites[e][0], s);
            if (edge.Second >= 0) s = Through(edgeWrites[e][1], s);
            reach(edge.To, s);
        }
        // The child windows exist from the initialization on.
        for (int32_t n = NdFirstSimplexProposed; n < NoOfRunNodes; ++n)
            for (const ColumnWrites& w : windowWrites) reach(static_cast<RunNode>(n), Through(w, nodes[n]));
    }

    NodeStates here;
    auto take = [&](RunNode n) {
        here.Zero |= nodes[n].Zero;
        here.One |= nodes[n].One;
    };
    switch (f.Phase) {
    case RunPhase::NotDefined: take(NdNotDefined); break;
    case RunPhase::Defined: take(NdDefined); break;
    case RunPhase::FirstSimplexProposed:
        for (const RunNode n : FirstSimplexRoads(f, nodes[NdFirstSimplexRedefined], nodes[NdFirstSimplexProposed]))
            take(n);
        break;
    case RunPhase::FirstSimplexEvaluated: take(NdFirstSimplexEvaluated); break;
    case RunPhase::TrialProposed: take(f.CVarAddPending ? NdTrialProposedAdd : NdTrialProposed); break;
    case RunPhase::TrialEvaluated: take(f.CVarAddPending ? NdTrialEvaluatedAdd : NdTrialEvaluated); break;
    case RunPhase::ReEvaluationProposed: take(NdReEvaluationProposed); break;
    case RunPhase::ReEvaluationEvaluated:
        take(f.CVarAddPending ? NdReEvaluationEvaluatedAdd : NdReEvaluationEvaluated);
        break;
    }

    // What the windows' events left, against the windows stored.
    if (f.Phase >= RunPhase::FirstSimplexProposed) {
        const bool anyWindow = f.AnyWindow();
        const int32_t open = (f.DbaseWindows > 0 ? 1 << WcDbaseOn : 0) |
                             (f.CurrTrialWindows > 0 ? 1 << WcCurrTrial : 0) |
                             (f.ChartWindows > 0 ? 1 << WcChartOn : 0);
        for (int32_t slot = 0; slot < NoOfMenuSlots; ++slot) {
            const uint64_t bit = uint64_t{1} << slot;
            if ((here.Zero & here.One & bit) == 0) continue;
            int32_t kinds = 0;
            if (WantedStateCell(slot, WcWinCreated) == '1' && WantedStateCell(slot, WcAllClosed) == '0')
                (anyWindow ? here.Zero : here.One) &= ~bit;
            else if (OnlyActivationTurnsOn(slot, kinds) && anyWindow && (kinds & open) == 0)
                here.One &= ~bit;
        }
    }
    return {here.Zero, here.One};
}

}  // namespace quendrix
