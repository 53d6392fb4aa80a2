/*
 * Shared helpers for the trial grids: the label shown for a simplex vertex, and the name and unit
 * header rows.
 */
#include "modSimplexEditGrid.h"

#include <QString>

#include "EngineState.h"
#include "QxFlexGrid.h"

namespace quendrix {

// A hidden vertex (TrackNo -1) gets the fixed hidden label instead of a trial number.
QString VertexLabel(const TrialRec& t) {
    return t.TrackNo == -1 ? HiddenVertexLabel : QString::fromStdString(t.TrialNo.Trimmed());
}

void LoadTrialGridHeaders(QxFlexGrid& g, int32_t firstCVar, int32_t firstRVar, int32_t usedMemb, int32_t currMemb) {
    g.SetTextMatrix(0, 0, QStringLiteral("Trial No"));
    g.SetTextMatrix(0, usedMemb, QStringLiteral("Used Membership"));
    g.SetTextMatrix(0, currMemb, QStringLiteral("Current Membership"));
    int32_t col = firstCVar;
    // In-use slots fill columns in slot order and stop at firstRVar, so there are no more control
    // headers than columns.
    for (int32_t s = 0; s < Eng.ProjStatus.NoOfCVarSlots && col < firstRVar; ++s) {
        if (Eng.ProjStatus.CVarInUse[s] != 1) continue;
        g.SetTextMatrix(0, col, QString::fromStdString(Eng.CVarInfoList[s].Name));
        g.SetTextMatrix(1, col, QString::fromStdString(Eng.CVarInfoList[s].Unit));
        ++col;
    }
    for (int32_t j = 0; j < Eng.NoOfRVar; ++j) {
        g.SetTextMatrix(0, firstRVar + j, QString::fromStdString(Eng.RVarInfoList[j].Name));
        g.SetTextMatrix(1, firstRVar + j, QString::fromStdString(Eng.RVarInfoList[j].Unit));
    }
}

}  // namespace quendrix
