// The counters that a project's commands raise, in one table with the most
// each may reach: what the project file holds of them is checked against
// these tops, and a command that would raise one past its top refuses at
// that moment with a message that says why, and changes nothing.  A file
// at a top therefore opens and saves, and no command leaves a state that
// Save refuses.
//
// The counters that other counters bound need no entry: the database
// windows' slots and count (at most the windows numbered), how often a
// trial was retained and the earlier evaluations of a reevaluation (at
// most the rows).
// The control-variable slots, one more with each Add Control Variable, are
// left out: a project of ten million variables is none the program holds.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace quendrix {

// The largest count a project keeps where the program uses it as a size.
inline constexpr int32_t CounterTop = 10000000;

enum class Counter : int32_t {
    TrialRow,             // CurrTrialInfo.LastTrackNo: the row of the newest trial
    TrialNumber,          // ProjStatus.LastNumTrialNo: the number of the last numbered trial
    DbaseWinCaption,      // MdiWinInfo.DbaseWinCaptionNo
    ChartWinCaption,      // MdiWinInfo.ChartWinCaptionNo
    CurrTrialWinCaption,  // MdiWinInfo.CurrTrialWinCaptionNo
    Comments,             // NoOfComments: a row's first comment adds one
    ChartFileNumber,      // MdiWinInfo.NextChartFileNo: a new chart's file takes the next
};

// The most that `counter` may reach.
int64_t CounterMost(Counter counter);
// Whether `counter`, now at `value`, may be raised by one.
bool CounterHasRoom(Counter counter, int64_t value);
// Why `counter`, at `value`, cannot be raised: one sentence for a message.
std::string CounterFullText(Counter counter, int64_t value);
// When `counter`, at `value`, has no room: shows CounterFullText (message
// 5000) and gives true; a command that raises it by one asks this first.
bool RefusedWithoutRoom(Counter counter, int64_t value);
// `value` + 1; raises ErrNoRoom with CounterFullText when there is no room
// (a step of the optimization puts back what it changed and shows that text).
int32_t RaisedCounter(Counter counter, int64_t value);

// The caption of a child window that the caption counter `counter` numbers
// `n`: the caption title of the project's windows, the kind of window and
// the number ("walk - Database:3"; a chart window's caption goes on with
// its header).
std::string NumberedCaption(Counter counter, std::string_view projCaption, int64_t n);
// The number that `caption` of a window of `counter`'s kind carries
// (NumberedCaption), read after the mark of its kind (" - Database:"): the
// least where the caption holds several, as a caption title or a chart's
// header may hold marks of their own, so that it is never more than the
// number the window was given; 0 where it carries none.
int64_t CaptionNumber(Counter counter, std::string_view caption);

}  // namespace quendrix
