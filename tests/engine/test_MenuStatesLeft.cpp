// The states that the program's own events can leave in a menu slot, for the
// project's phase, its windows, its tutorial's shape and its mixture: the
// file's rules accept no other.
#include <gtest/gtest.h>

#include <string>

#include "modMenuStates.h"

namespace quendrix {
namespace {

using P = RunPhase;

// A project of 3 control variables in 3 slots and 1 response, no mixture,
// no window, in `phase`.
MenuStateFacts MenuFactsIn(RunPhase phase) {
    // Any field not set here keeps its default from MenuStateFacts, and each case's Change
    // function then alters it.
    MenuStateFacts f;
    f.Phase = phase;
    f.NoOfCVar = f.NoOfCVarSlots = 3;
    f.NoOfRVar = 1;
    return f;
}

// "0", "1" or "01": the states left in `slot`.
std::string StatesLeftText(const MenuStateFacts& f, int32_t slot) {
    // Asks the computed MenuStatesLeft whether the slot admits state 0 and whether it admits state
    // 1, and joins the answers; a slot that admits neither gives "", which the second test
    // rejects.
    const MenuStatesLeft left = MenuStatesLeftIn(f);
    return std::string(left.Admits(slot, 0) ? "0" : "") + (left.Admits(slot, 1) ? "1" : "");
}

// One table row: a label, the menu slot it checks, the phase to build the facts in, one change
// made to the base facts, and the expected text of the states left.
struct MenuLeftCase {
    const char* What;
    int32_t Slot;
    RunPhase Phase;
    // Each case is the base project of MenuFactsIn plus exactly this one change, so the table
    // shows which fact moves a slot's answer.
    void (*Change)(MenuStateFacts&);
    const char* Left;
};

void AsIs(MenuStateFacts&) {}
// Sets one window of each of the three kinds, the open-window setup used for most run-phase cases.
void OneOfEachWindow(MenuStateFacts& f) { f.DbaseWindows = f.ChartWindows = f.CurrTrialWindows = 1; }
void DbaseAndChartWindows(MenuStateFacts& f) { f.DbaseWindows = f.ChartWindows = 1; }
void DbaseWindowOnly(MenuStateFacts& f) { f.DbaseWindows = 1; }
void AddedCVarPending(MenuStateFacts& f) { f.CVarAddPending = true; }
// AllMixture3 sets AllMixture along with Mixture, while MixtureAndMore3 sets Mixture alone; Remove
// Control Variable answers "0" for the first and "01" for the second.
void AllMixture3(MenuStateFacts& f) { f.Mixture = f.AllMixture = true; }
void MixtureAndMore3(MenuStateFacts& f) { f.Mixture = true; }
void TwoCVarsOnly(MenuStateFacts& f) { f.NoOfCVar = f.NoOfCVarSlots = 2; }
// NoOfCVarSlots stays at 3 from MenuFactsIn while NoOfCVar drops to 2, which gives the "two of
// three slots" shape the Tutorial A case uses.
void TwoOfThreeSlotsMixture(MenuStateFacts& f) {
    f.NoOfCVar = 2;
    f.Mixture = f.AllMixture = true;
}
void TwoRVars(MenuStateFacts& f) { f.NoOfRVar = 2; }
// Composes the two-variable change with a second response, the shape Tutorial B is expected to
// accept.
void TwoCVarsTwoRVars(MenuStateFacts& f) {
    TwoCVarsOnly(f);
    f.NoOfRVar = 2;
}

TEST(MenuStatesLeftIn, EachSlotTakesWhatTheEventsOfTheRoadIntoTheProjectLeave) {
    const MenuLeftCase cases[] = {
        // the file's commands: Save off only with no project
        {"Save, no project", 3, P::NotDefined, AsIs, "0"},
        {"Save, defined", 3, P::Defined, AsIs, "1"},
        {"Save As, reevaluation pending", 4, P::ReEvaluationProposed, OneOfEachWindow, "1"},
        {"New, no project", 0, P::NotDefined, AsIs, "1"},
        // printing follows a printer that is not stored, once initialized
        {"Page Setup, defined", 6, P::Defined, AsIs, "0"},
        {"Page Setup, first simplex", 6, P::FirstSimplexProposed, AsIs, "01"},
        {"Print, a trial measured", 8, P::TrialEvaluated, OneOfEachWindow, "01"},
        {"Print Setup, no project", 9, P::NotDefined, AsIs, "01"},
        // the commands of a run
        {"Edit Database, defined", 15, P::Defined, AsIs, "0"},
        {"Edit Database, first simplex measured", 15, P::FirstSimplexEvaluated, OneOfEachWindow, "0"},
        {"Edit Database, trial proposed", 15, P::TrialProposed, OneOfEachWindow, "01"},  // a dropped reevaluation
        {"Edit Database, trial measured", 15, P::TrialEvaluated, OneOfEachWindow, "01"},
        {"Edit Database, reevaluation pending", 15, P::ReEvaluationProposed, OneOfEachWindow, "0"},
        {"Edit Database, reevaluation measured", 15, P::ReEvaluationEvaluated, OneOfEachWindow, "1"},
        {"Edit Database, an added variable's restart to come", 15, P::ReEvaluationEvaluated, AddedCVarPending, "0"},
        {"Change Current Simplex, defined", 17, P::Defined, AsIs, "0"},
        {"Add Control Variable, first simplex", 18, P::FirstSimplexProposed, OneOfEachWindow, "0"},
        {"Add Control Variable, added, trial measured", 18, P::TrialEvaluated, AddedCVarPending, "0"},
        {"Remove Control Variable, defined", 19, P::Defined, AsIs, "0"},
        {"Remove Control Variable, no mixture", 19, P::ReEvaluationEvaluated, AsIs, "1"},
        {"Remove Control Variable, all mixture", 19, P::ReEvaluationEvaluated, AllMixture3, "0"},
        {"Remove Control Variable, a mixture and more", 19, P::ReEvaluationEvaluated, MixtureAndMore3, "01"},
        {"Settings, no project", 26, P::NotDefined, AsIs, "0"},
        {"Settings, reevaluation pending", 29, P::ReEvaluationProposed, AsIs, "0"},
        {"Settings, reevaluation measured", 29, P::ReEvaluationEvaluated, AsIs, "1"},
        {"Chart Variable vs. Trial, first simplex measured", 30, P::FirstSimplexEvaluated, OneOfEachWindow, "0"},
        {"Chart Variable vs. Trial, trial proposed", 30, P::TrialProposed, OneOfEachWindow, "1"},
        {"Membership Surface, one response", 32, P::TrialEvaluated, AsIs, "0"},
        {"Membership Surface, two responses", 32, P::Defined, TwoRVars, "1"},
        // the windows
        {"New Window, windows open", 37, P::TrialEvaluated, DbaseWindowOnly, "1"},
        {"New Window, none open", 37, P::TrialEvaluated, AsIs, "0"},
        {"Arrange, first simplex, none open", 41, P::FirstSimplexProposed, AsIs, "0"},
        {"Window > Database, defined", 38, P::Defined, AsIs, "0"},
        {"Window > Database, first simplex, proposed or redefined since", 38, P::FirstSimplexProposed, OneOfEachWindow,
         "01"},
        {"Window > Database, trial proposed", 38, P::TrialProposed, OneOfEachWindow, "1"},
        {"Cut, no current-trial window among others", 12, P::TrialEvaluated, DbaseAndChartWindows, "0"},
        {"Cut, a current-trial window", 12, P::TrialEvaluated, OneOfEachWindow, "01"},
        {"Paste, the last window closed", 14, P::TrialEvaluated, AsIs, "01"},
        {"Paste, defined", 14, P::Defined, AsIs, "0"},
        {"Copy, a trial measured", 13, P::TrialEvaluated, DbaseWindowOnly, "01"},
        {"Insert Comment, no database window", 16, P::TrialEvaluated, AsIs, "01"},
        {"Customize Chart, no chart window among others", 33, P::TrialEvaluated, DbaseWindowOnly, "0"},
        {"Customize Chart, a chart window", 33, P::TrialEvaluated, DbaseAndChartWindows, "01"},
        // the tutorials: the shape at the initialization
        {"Tutorial A, defined", 46, P::Defined, AllMixture3, "0"},
        {"Tutorial A, first simplex of its shape", 46, P::FirstSimplexProposed, AllMixture3, "01"},
        {"Tutorial A, measured first simplex of its shape", 46, P::FirstSimplexEvaluated, AllMixture3, "1"},
        {"Tutorial A, no mixture", 46, P::FirstSimplexEvaluated, AsIs, "0"},
        {"Tutorial A, two of three slots after a move", 46, P::TrialEvaluated, TwoOfThreeSlotsMixture, "01"},
        {"Tutorial A, two responses after a move", 46, P::TrialEvaluated, TwoRVars, "0"},
        {"Tutorial B, its shape", 47, P::FirstSimplexEvaluated, TwoCVarsTwoRVars, "1"},
        {"Tutorial C, two responses, three variables", 48, P::FirstSimplexEvaluated, TwoRVars, "1"},
        {"Tutorial C, two variables", 48, P::FirstSimplexEvaluated, TwoCVarsTwoRVars, "0"},
        {"Tutorial C, two slots after a move", 48, P::TrialProposed, TwoCVarsTwoRVars, "0"},
        {"Tutorial C, one response after a move", 48, P::TrialProposed, AsIs, "0"},
    };
    // Every case builds fresh facts, so a change made for one case cannot leak into the next.
    for (const MenuLeftCase& c : cases) {
        MenuStateFacts f = MenuFactsIn(c.Phase);
        c.Change(f);
        EXPECT_EQ(StatesLeftText(f, c.Slot), c.Left) << c.What;
    }
}

// What the phase decides (the Optimize commands, and what a pending
// reevaluation holds off) is the one state left there, whatever the rest.
TEST(MenuStatesLeftIn, TheStateThePhaseDecidesIsTheOneLeft) {
    // Walks each integer from 0 up to the value of ReEvaluationEvaluated, casts it to RunPhase,
    // and pairs each phase with four different fact shapes.
    for (int32_t p = 0; p <= static_cast<int32_t>(P::ReEvaluationEvaluated); ++p) {
        for (void (*change)(MenuStateFacts&) : {AsIs, OneOfEachWindow, MixtureAndMore3, TwoCVarsTwoRVars}) {
            MenuStateFacts f = MenuFactsIn(static_cast<RunPhase>(p));
            change(f);
            for (int32_t slot = 0; slot < NoOfMenuSlots; ++slot) {
                // A negative result means the phase does not decide this slot, and then only the
                // non-empty check applies; otherwise, for example a result of 1 must yield exactly
                // the text "1", whatever the windows, mixture or variable counts.
                const int32_t decided = PhaseMenuState(f.Phase, slot);
                if (decided >= 0) {
                    EXPECT_EQ(StatesLeftText(f, slot), std::to_string(decided)) << p << " " << slot;
                }
                // Each slot must admit at least one state in every phase and shape tried, so no
                // slot is ever left without a state.
                EXPECT_NE(StatesLeftText(f, slot), "") << p << " " << slot;
            }
        }
    }
}

}  // namespace
}  // namespace quendrix
