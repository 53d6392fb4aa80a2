#include "modChangeSimplex.h"

#include <algorithm>
#include <vector>

#include "EngineHost.h"
#include "EngineState.h"
#include "QxError.h"
#include "modRestart.h"

namespace quendrix {

int32_t GetLastTrialTrackNo() {
    int32_t result = 0;
    Guard("GetLastTrialTrackNo", [&] {
        for (int32_t r = Eng.MainDbaseList.UBound(); r >= 0; --r) {
            const TrialRec& t = Eng.MainDbaseList[r];
            if (t.Impossible == 0 && t.InSimplex == 0) {
                result = t.TrackNo;
                return;
            }
        }
    });
    return result;
}

void PutChangedSimplexToCurrSimList(int32_t n) {
    Guard("PutChangedSimplexToCurrSimList", [&] {
        // A pending reevaluation or user-defined restart belongs to the old
        // simplex: settle it now, not later on the new one.
        SettlePendingBeforeSimplexChange();
        if (Eng.ProjStatus.CVarChangeActive == -1) Eng.CurrSimList.ReDimPreserve(n - 1);
        const DynList<int32_t>& sel = Eng.ChangeSimInfo.SelSimTrackNoList;
        for (int32_t i = 0; i <= n - 1; ++i) {
            const int32_t row = sel[i];
            // A hidden vertex has no row: the entry -1 keeps the vertex that stands there.
            if (row == -1) continue;
            Eng.CurrSimList[i] = Eng.MainDbaseList[row];
        }
    });
}

void UpdateTrialsInUseInfo() {
    Guard("UpdateTrialsInUseInfo", [] {
        const DynList<int32_t>& oldRows = Eng.ChangeSimInfo.OldSimTrackNoList;
        const DynList<int32_t>& sel = Eng.ChangeSimInfo.SelSimTrackNoList;
        // The rows marked at the end are those of the current vertices: the
        // chosen rows in their order, then any vertex row a restart brought in
        // instead (a chosen row that left the simplex meanwhile is not marked).
        std::vector<int32_t> vertexRows;
        for (int32_t i = 0; i <= Eng.CurrSimList.UBound(); ++i)
            if (Eng.CurrSimList[i].TrackNo != -1) vertexRows.push_back(Eng.CurrSimList[i].TrackNo);
        auto isVertexRow = [&](int32_t row) {
            return std::find(vertexRows.begin(), vertexRows.end(), row) != vertexRows.end();
        };
        std::vector<int32_t> newRows;
        for (int32_t i = 0; i <= Eng.SimplexDim; ++i) {
            const int32_t row = sel[i];
            if (row != -1 && isVertexRow(row)) newRows.push_back(row);
        }
        for (int32_t row : vertexRows)
            if (std::find(newRows.begin(), newRows.end(), row) == newRows.end()) newRows.push_back(row);

        for (int32_t i = 0; i <= oldRows.UBound(); ++i)
            if (oldRows[i] != -1) Eng.MainDbaseList[oldRows[i]].InSimplex = 0;
        for (int32_t row : newRows) Eng.MainDbaseList[row].InSimplex = 1;

        ProjectChange change{.Kind = ProjectChangeKind::SimplexChanged};
        for (int32_t i = 0; i <= oldRows.UBound(); ++i)
            if (oldRows[i] != -1) change.LeftRows.push_back(oldRows[i]);
        change.EnteredRows = newRows;
        Host().ProjectChanged(change);
    });
}

void RecopyVerticesFromDbase() {
    Guard("RecopyVerticesFromDbase", [] {
        for (TrialRec& v : Eng.CurrSimList) {
            const int32_t row = v.TrackNo;
            if (row < 0) continue;
            Eng.MainDbaseList[row].InSimplex = 1;
            v = Eng.MainDbaseList[row];
        }
    });
}

}  // namespace quendrix
