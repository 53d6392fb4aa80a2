/*
 * Keeps one table row per counter, holding its top and its refusal sentence, and uses that table
 * to answer whether a counter may be raised, to build the refusal text and to give the raised
 * value. It also builds numbered window captions from a mark for each window kind, and reads the
 * number back as the least number found after any occurrence of that mark. RowOf and CaptionMark
 * raise ErrInternal for a counter they do not list.
 */
#include "modCounters.h"

#include "EngineHost.h"
#include "QxError.h"
#include "QxText.h"

namespace quendrix {

namespace {

// One entry of kCounters: the counter, the highest value it may reach, and its refusal sentence
// with one # for the value.
struct CounterRow {
    Counter Which;
    int64_t Most;
    const char* Full;  // "#": the value
};

// The trial number is a 32-bit whole number, and the next one must be one too.
constexpr CounterRow kCounters[] = {
    {Counter::TrialRow, CounterTop,
     "The trial database holds # trials, the most a project can hold: no further trial can be added."},
    {Counter::TrialNumber, 2147483646,
     "The last trial is numbered #, the largest number a trial can take: no further trial can be numbered."},
    {Counter::DbaseWinCaption, CounterTop,
     "The database windows of the project have been numbered up to #, the most a project can number: no further "
     "database window can be opened."},
    {Counter::ChartWinCaption, CounterTop,
     "The chart windows of the project have been numbered up to #, the most a project can number: no further chart "
     "window can be opened."},
    {Counter::CurrTrialWinCaption, CounterTop,
     "The current-trial windows of the project have been numbered up to #, the most a project can number: no "
     "further current-trial window can be opened."},
    {Counter::Comments, CounterTop,
     "The project holds # comments, the most a project can hold: no further comment can be added."},
    {Counter::ChartFileNumber, CounterTop,
     "The chart files of the project have been numbered up to #, the most a project can number: no further chart "
     "window can be opened."},
};

const CounterRow& RowOf(Counter counter) {
    for (const CounterRow& r : kCounters)
        if (r.Which == counter) return r;
    RaiseError(ErrInternal);
}

// What follows the caption title in the caption of a window that `counter` numbers.
std::string_view CaptionMark(Counter counter) {
    switch (counter) {
    case Counter::DbaseWinCaption: return " - Database:";
    case Counter::ChartWinCaption: return " - Chart:";
    case Counter::CurrTrialWinCaption: return " - Current Trial(s):";
    default: RaiseError(ErrInternal);
    }
}

}  // namespace

int64_t CounterMost(Counter counter) { return RowOf(counter).Most; }

// Room means strictly below the top: with the top 2147483646, a trial number of 2147483645 may
// still be raised once, and 2147483646 may not.
bool CounterHasRoom(Counter counter, int64_t value) { return value < CounterMost(counter); }

std::string CounterFullText(Counter counter, int64_t value) {
    std::string s = RowOf(counter).Full;
    // TrialRow holds the index of the newest row, so the text names value + 1, the count of rows 0
    // .. value.
    s.replace(s.find('#'), 1, IntToText(counter == Counter::TrialRow ? value + 1 : value));
    return s;
}

bool RefusedWithoutRoom(Counter counter, int64_t value) {
    if (CounterHasRoom(counter, value)) return false;
    Host().QuendrixMessage(5000, CounterFullText(counter, value));
    return true;
}

int32_t RaisedCounter(Counter counter, int64_t value) {
    if (!CounterHasRoom(counter, value)) RaiseError(ErrNoRoom, CounterFullText(counter, value));
    // The cast stays in range, since a counter with room is below its top and every top plus one
    // still fits in 32 bits.
    return static_cast<int32_t>(value + 1);
}

std::string NumberedCaption(Counter counter, std::string_view projCaption, int64_t n) {
    std::string caption(projCaption);
    caption += CaptionMark(counter);
    return caption + IntToText(n);
}

int64_t CaptionNumber(Counter counter, std::string_view caption) {
    const std::string_view mark = CaptionMark(counter);
    int64_t least = 0;
    // Every occurrence of the mark is tried, and each search resumes one character after the last
    // find, so marks inside a caption title or chart header are seen too.
    for (size_t at = caption.find(mark); at != std::string_view::npos; at = caption.find(mark, at + 1)) {
        size_t digit = at + mark.size();
        // A mark with no digit after it is passed over.
        if (digit >= caption.size() || caption[digit] < '0' || caption[digit] > '9') continue;
        int64_t n = 0;
        // Beyond 18 digits a number is larger than any counter's top anyway.
        for (; digit < caption.size() && caption[digit] >= '0' && caption[digit] <= '9' && n < 100000000000000000;
             ++digit)
            n = n * 10 + (caption[digit] - '0');
        // 0 stands for none found yet, so for "walk - Database:7 - Database:3" least goes 7, then
        // 3; a number 0 read here is replaced by any later number.
        if (least == 0 || n < least) least = n;
    }
    return least;
}

}  // namespace quendrix
