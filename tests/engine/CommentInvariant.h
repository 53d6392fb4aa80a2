// The rule that ties the comment list to the trial store: each comment
// belongs to a row that points back at it, every other row has none, and the
// proposed trial (or a pending reevaluation trial) carries its row's comment.
#pragma once
#include <algorithm>
#include <string>

#include "EngineState.h"

namespace quendrix::test {

// What breaks the rule ("" when it holds).
inline std::string CommentListFault() {
    const EngineState& e = Eng;
    const int32_t rows = e.MainDbaseList.Count();
    const std::string count = std::to_string(e.NoOfComments) + " comments";
    if (e.NoOfComments < 0 || e.CommentList.Count() != std::max(e.NoOfComments, 1))
        return count + " in a list of " + std::to_string(e.CommentList.Count()) + " entries";
    for (int32_t c = 0; c < e.NoOfComments; ++c) {
        const int32_t row = e.CommentList[c].TrackNo;
        if (row < 0 || row >= rows)
            return "comment " + std::to_string(c) + " belongs to row " + std::to_string(row) + " of " +
                   std::to_string(rows);
        if (e.MainDbaseList[row].CommentIndex != c)
            return "comment " + std::to_string(c) + " belongs to row " + std::to_string(row) + ", which has comment " +
                   std::to_string(e.MainDbaseList[row].CommentIndex);
    }
    // Before a first simplex the store is the reset's one empty record.
    if (e.ProjStatus.FirstSimInitialized != 1) return {};
    for (int32_t r = 0; r < rows; ++r) {
        const int32_t c = e.MainDbaseList[r].CommentIndex;
        if (c == -1) continue;
        if (c < 0 || c >= e.NoOfComments || e.CommentList[c].TrackNo != r)
            return "row " + std::to_string(r) + " has comment " + std::to_string(c) + " of " + count;
    }
    const int32_t last = e.CurrTrialInfo.LastTrackNo;
    const TrialRec* proposed = e.ProjStatus.ReEvPending != 0      ? &e.ReEvTrial
                               : e.ProjStatus.FirstReflectionDone ? &e.EvTrial
                                                                  : nullptr;
    if (proposed && proposed->TrackNo == last && last >= 0 && last < rows &&
        proposed->CommentIndex != e.MainDbaseList[last].CommentIndex)
        return "the proposed trial has comment " + std::to_string(proposed->CommentIndex) + ", its row " +
               std::to_string(last) + " comment " + std::to_string(e.MainDbaseList[last].CommentIndex);
    return {};
}

}  // namespace quendrix::test
