// Helpers shared by the grids of the simplex-editing dialogs.
#pragma once
#include <QString>
#include <cstdint>

namespace quendrix {

class QxFlexGrid;
struct TrialRec;

// The label a vertex is shown with.  A hidden vertex (an infeasible mixture
// trial stepped over, without a database row) still carries the label of
// the trial proposed after it, so it is shown as HiddenVertexLabel instead.
inline const QString HiddenVertexLabel = QStringLiteral("(hidden)");
QString VertexLabel(const TrialRec& t);

// The two header rows of a trial grid: "Trial No", the name and unit of each
// control variable in use from `firstCVar` up to `firstRVar`, of each
// response from `firstRVar`, and the two membership columns.
void LoadTrialGridHeaders(QxFlexGrid& g, int32_t firstCVar, int32_t firstRVar, int32_t usedMemb, int32_t currMemb);

}  // namespace quendrix
