// What a project file holds beyond its bytes: the domain of every stored
// field (one table, in QNPRules.cpp) and the rules of a valid project, which
// tie the fields together.  Open checks them on the staging copy before
// anything changes, Save on the engine's variables before anything is
// written: what Save writes, open accepts.
//
// A file that breaks one is refused whole, with the first fault named; only
// a chart is a part of its own.  A chart whose definition or file name is
// damaged is dropped when the chart windows are re-created from the file
// (LoadChartsFromFile, with a message that names it), and the rest of the
// project opens.  Save refuses a damaged chart definition like any other
// damage, and gives a chart whose file name is not a plain one a new name.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "QNPCodec.h"

namespace quendrix {

// The most characters a one-line box or a grid cell of the dialogs takes
// (MaxLineTextChars): the longest project title, date, supervisor, and
// name or unit of a variable.
inline constexpr int32_t QNPMaxLineTextChars = 32767;
// The most characters of a file's name: a longer chart file name names no file.
inline constexpr int32_t QNPMaxFileNameChars = 255;

// The domains and rules that every file read and every state saved must
// keep: every number finite; every field within its domain (the table of
// QNPRules.cpp: flags 1 or 0, or -1 or 0; codes among their values;
// counters from 0 to the tops of modCounters; indices -1 or from 0; the
// shapes, influences and decimals as the project dialog takes them; the
// step sizes, reference values, limits and targets, and every trial's
// settings and responses, within the number limit; the wanted menu states 1
// or 0; names no longer than its boxes hold); the coefficients as the
// Algorithm tab takes them for the simplex method; the phases in their
// order; the counts of control variables, slots, responses, comments,
// windows and trials against the lists they count; the simplex dimension
// against the variables; the mixture's marks and fill against one another,
// and the mixture of each vertex in use and of every row summing to 100; a
// defined project's response limits in order; the indices of the fill
// variable, of the vertex to be reevaluated, of the vertices' and the
// trials' rows, of the comments and of the earlier evaluations of a
// reevaluation; every trial's lists against the slots and responses, once
// the trials are in use whatever windows the file holds; the first simplex
// in rows 0 to k, each row with its vertex's settings, until the first
// move; the proposed trial, a pending reevaluation trial (the vertex to be
// reevaluated, measured again, and a copy of its row) and the candidates as
// the next step takes them; how often a trial was retained; each comment's
// row holding it; and the fields that the program derives from others,
// derived again and compared: the last trial number (the highest that the
// rows hold) and the rows' numbers (each above the ones before it), the
// newest trial's label (its row's), the earlier evaluations that the last
// reevaluation found (none before one has begun), and the caption numbers
// (none of a window re-created above its counter); the chart files; and in
// each menu slot a state that the program's own events can leave
// (MenuStatesLeftIn).  Raises QNPFormatError naming the first fault.  A
// damaged chart definition or chart file name is no fault of a file read
// (the chart is dropped when its window is re-created).
void CheckStagedProject(const QNPStagingRec& s);
// The same on the engine's variables as a save writes them, under the
// header `header`: a save checks them before it writes anything.  Here a
// damaged chart is a fault.
void CheckProjectToSave(const EngineState& e, const QNPHeaderRec& header);
// The rules on what the chart code sets while a save is under way (the
// chart files' names and their next number): a save checks them again once
// it has named them.
void CheckChartFilesToSave(const EngineState& e);

// A chart file name as a project file may hold it: a plain name of a file in
// the project's folder (no folder part, not "." or "..", not absolute), of
// at most QNPMaxFileNameChars characters.
bool IsPlainChartFileName(const std::string& name);
// Why a chart whose definition holds `name` has no chart file to be loaded
// from ("its chart file name ... does not name a file in the project's
// folder"); "" for a plain name, for "" (never saved) and "F" (the last
// save failed).
std::string ChartFileNameFault(const std::string& name);
// Why the chart definition `def` cannot be shown in a project of
// `responses` responses and the control-variable slots `cvarInUse`: its
// type none of line, bar, XY and 3D, or a column that it reads (the y
// column, and an XY chart's x column) none of the project's: a control
// variable in use, a response, or the current membership.  "" when it can.
std::string ChartDefinitionFault(const ChartRec& def, int32_t responses, const DynList<int32_t>& cvarInUse);

}  // namespace quendrix
