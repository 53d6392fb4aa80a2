// The wanted menu states that the program events give the 50 menu slots
// (the table of the menu-state machine), and which of them the phase of a
// run decides.  The shell's state setters write an event's states with
// WriteWantedColumn and switch the menu items; the project file's rules ask
// PhaseMenuState what the states of a stored project may be.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "EngineState.h"

namespace quendrix {

inline constexpr int32_t NoOfMenuSlots = MCStatusRec::NoOfMenuSlots;
// The slots of the Optimize commands, which tell what the user can do next.
inline constexpr int32_t SlotInitializeOptimization = 23, SlotCalculateNewTrial = 24, SlotEnterResponse = 25;

// Columns of the table: one per program event, codes 8 and 10 with two each.
enum WantedColumn : int32_t {
    WcStarted = 0,
    WcDefined,
    WcInitialized,
    WcFirstSimEvaluated,
    WcFirstReflection,
    WcTrialEvaluated,
    WcNewTrial,
    WcReEvaluated,
    WcDbaseOn,
    WcDbaseOff,
    WcCurrTrial,
    WcChartOn,
    WcChartOff,
    WcAllClosed,
    WcWinCreated,
    WcAddCVar,
    WcCVarAdded,
    WcCVarRemoved,
    NoOfWantedColumns
};
// One cell: '0' or '1' a fixed state, '.' unchanged, or a condition letter
// P (printer), R (two responses), M (not all mixture), E (reevaluation pending),
// A, B, C (the tutorial simulators).
char WantedStateCell(int32_t slot, int32_t column);
// The menu item of a slot, as the menus name it ("Optimize > Enter
// Response"); "menu slot <n>" for a slot of no item.
std::string MenuSlotItem(int32_t slot);

// The column of program event `code` (codes 8 and 10 with their `value`, 1
// or 0); -1 for a code or value that is none of the table's.
int32_t WantedColumnOfEvent(int32_t code, int32_t value);
// Writes the wanted states of one column into Eng.MCStatus.MenuStateWanted;
// the conditions are read from Eng, and `printerInstalled` is asked at most
// once, only when the column needs it.
void WriteWantedColumn(int32_t column, const std::function<bool()>& printerInstalled);

// The phase of a run, from the marks of the project and of its newest trial.
enum class RunPhase : int32_t {
    NotDefined,
    Defined,                // no first simplex yet
    FirstSimplexProposed,   // initialized, its responses to come
    FirstSimplexEvaluated,  // no move yet
    TrialProposed,          // a move made, the trial's responses to come
    TrialEvaluated,
    ReEvaluationProposed,  // a reevaluation pending, its responses to come
    ReEvaluationEvaluated,
};
RunPhase PhaseOfRun(const ProjStatusRec& ps, const CurrTrialInfoRec& ct);
// The wanted state that every road into `phase` leaves in `slot` and that
// nothing done within the phase changes: 1 or 0, or -1 where the phase does
// not decide it.  The phase decides the three Optimize commands (but Enter
// Response while the first simplex waits for its responses, which a
// redefinition that restarts the project turns off), and, while a
// reevaluation waits for its responses, the commands it holds off.
int32_t PhaseMenuState(RunPhase phase, int32_t slot);

// What a stored project tells of the events that can have left its menu
// states: the phase of its run, an added control variable whose restart is
// to come, its child windows, and the shape its tutorial and mixture
// conditions read.
struct MenuStateFacts {
    RunPhase Phase = RunPhase::NotDefined;
    bool CVarAddPending = false;  // CVarChangeActive -1: the restart after an added variable to come
    int32_t DbaseWindows = 0, ChartWindows = 0, CurrTrialWindows = 0;
    int32_t NoOfCVar = 0, NoOfCVarSlots = 0, NoOfRVar = 0;
    bool Mixture = false;     // a mixture project
    bool AllMixture = false;  // every control variable in use a mixture component
    // The states stored, where they are to tell the two roads into a waiting
    // first simplex apart (proposed, or redefined since): null, either road.
    const DynList<int32_t>* Stored = nullptr;
    // Whether a child window is stored: each count on its own, as a file may hold any.
    bool AnyWindow() const { return DbaseWindows > 0 || ChartWindows > 0 || CurrTrialWindows > 0; }
};
MenuStateFacts MenuStateFactsOf(const ProjStatusRec& ps, const CurrTrialInfoRec& ct, const MdiWinInfoRec& windows,
                                const DynList<CVarRec>& cvars, int32_t noOfCVar, int32_t noOfRVar);

// The states that the program's own events can leave in each slot of a
// project of `f`: bit `slot` of Zero where state 0 can be left, of One where
// state 1 can.  Worked out from the table: every road of events from the
// start into the project's phase (defining, restarting, initializing, the
// steps, a reevaluation, adding and removing control variables, the child
// windows' events), each cell's condition taken as the project decides it
// (the printer, which is not stored, either way; the tutorials' shapes at
// the initialization, which an added or removed variable may hide since).
// While the first simplex waits for its responses, the road is the one that
// the windows stored (only the proposal opens any) or most of the stored
// states of the slots that the two roads set apart tell.
// The child windows stored narrow what the windows' events left: New Window
// and Arrange are on exactly while a window is open, and Cut and Paste (the
// current trial's) or Customize Chart (a chart's) stay on only while such a
// window is open or none at all (an active window closed as the last one).
struct MenuStatesLeft {
    uint64_t Zero = 0, One = 0;
    bool Admits(int32_t slot, int32_t state) const {
        const uint64_t bit = uint64_t{1} << slot;
        return state == 0 ? (Zero & bit) != 0 : state == 1 && (One & bit) != 0;
    }
};
MenuStatesLeft MenuStatesLeftIn(const MenuStateFacts& f);

}  // namespace quendrix
