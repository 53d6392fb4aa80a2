// Shared pieces of the tests of the comment and Edit Database dialogs.
#pragma once
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <string>
#include <vector>

#include "ChildWindowFixture.h"
#include "EngineState.h"
#include "QxFlexGrid.h"
#include "mdiDbase.h"

namespace quendrix::test {

inline mdiDbase& DbaseWinAt(int32_t slot) { return *qobject_cast<mdiDbase*>(Shl.DbaseWinList[slot].data()); }

// SmallProjectWithTrials with its two comments in the list (rows 3 and 4)
// and the newest row (5) as the proposed trial.
inline void SmallProjectWithComments() {
    SmallProjectWithTrials();
    Eng.CommentList.assign({CommentRec{3, "on four"}, CommentRec{4, "on five"}});
    Eng.NoOfComments = 2;
    Eng.EvTrial = Eng.MainDbaseList[5];
    Eng.ReEvTrial = TrialRec();
    Eng.ReEvTrial.TrackNo = -1;
    Eng.ReEvTrial.CommentIndex = -1;
}

// The comment list as (row, text) pairs, entries 0 to its highest index.
inline std::vector<std::pair<int32_t, std::string>> CommentPairs() {
    std::vector<std::pair<int32_t, std::string>> out;
    for (const auto& c : Eng.CommentList) out.emplace_back(c.TrackNo, c.CommentText);
    return out;
}

// Every trial's comment index, row by row.
inline std::vector<int32_t> CommentIndexes() {
    std::vector<int32_t> out;
    for (const auto& t : Eng.MainDbaseList) out.push_back(t.CommentIndex);
    return out;
}

}  // namespace quendrix::test
