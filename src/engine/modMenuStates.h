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
// The menu item of a slot that PhaseMenuState decides, as the menus name it
// ("Optimize > Enter Response"); "menu slot <n>" for any other slot.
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

}  // namespace quendrix
