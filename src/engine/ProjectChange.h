// The one notice of what changed in the project.  The engine sends it
// through EngineHost::ProjectChanged at the moment of the change, and so do
// the dialogs that change the project themselves (Edit Database, the project
// definition, the first simplex's settings, added and removed control
// variables).  The shell hands it to every open child window, and each window
// brings itself up to date with its own writers.
#pragma once
#include <cstdint>
#include <vector>

namespace quendrix {

enum class ProjectChangeKind : int32_t {
    // The trial in row Row was proposed (a new trial or a reevaluation
    // trial); the store now ends with it.
    TrialProposed,
    // The settings of the proposed trial in row Row (the user's own).
    TrialSettingsChanged,
    // The responses and memberships of the trial in row Row were stored.
    TrialResponsesStored,
    // The responses and memberships of the first simplex's rows were stored.
    FirstSimplexResponsesStored,
    // The settings of the first simplex's rows, typed by the user.
    FirstSimplexSettingsChanged,
    // Row Row left the simplex and row OtherRow entered it (-1: none).
    VertexReplaced,
    // The simplex was chosen anew: the rows LeftRows lost their in-simplex
    // mark, the rows EnteredRows have it.
    SimplexChanged,
    // The number of times row Row was retained.
    TimesRetChanged,
    // Response Index of row Row failed the plausibility test, or was
    // cleared of that mark (the cell becomes the current cell).
    ResponseFlagged,
    ResponseUnflagged,
    // Enter Response finished: the newest trial is evaluated and tested.
    TrialEvaluated,
    // The first simplex's responses were entered and tested.
    FirstSimplexEvaluated,
    // Past trials were edited (Edit Database).
    TrialsEdited,
    // The project's definitions changed; Parts tells which (DefinitionPart).
    DefinitionChanged,
    // A control variable was added, or control variables were removed.
    ControlVariableAdded,
    ControlVariablesRemoved,
};

// The parts of a DefinitionChanged notice, as bits.
enum DefinitionPart : int32_t {
    DefPartBasicInfo = 1,         // title, supervisor, notes, date
    DefPartControlVariables = 2,  // names, units, decimals
    DefPartResponses = 4,         // names, units, membership settings
    DefPartAlgorithm = 8,         // the simplex method and its settings
};

struct ProjectChange {
    ProjectChangeKind Kind = ProjectChangeKind::TrialProposed;
    int32_t Row = -1;       // the row of the trial concerned
    int32_t OtherRow = -1;  // VertexReplaced: the row that entered
    int32_t Index = -1;     // ResponseFlagged, ResponseUnflagged: the response
    int32_t Parts = 0;      // DefinitionChanged: DefinitionPart bits
    std::vector<int32_t> LeftRows{}, EnteredRows{};  // SimplexChanged
    // The notice's number, given by the shell as it delivers it, so that
    // windows can share the work of one notice.
    uint64_t Serial = 0;
};

}  // namespace quendrix
