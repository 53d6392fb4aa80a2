// A change notice as one line of text, for the tests' logs: the kind's
// name, then what it names (row, other row, response index, parts; for
// SimplexChanged the rows that left, "/" and the rows that entered).
#pragma once
#include <iterator>
#include <string>

#include "ProjectChange.h"

namespace quendrix::test {

// Starts from the kind's name and appends the fields that kind carries; a VertexReplaced notice
// with Row 3 and OtherRow 5 reads "VertexReplaced 3 5".
inline std::string NoticeText(const ProjectChange& c) {
    using K = ProjectChangeKind;
    // Looked up by the kind's numeric value, so the order here must follow the order of
    // ProjectChangeKind.
    static const char* const names[] = {"TrialProposed",
                                        "TrialSettingsChanged",
                                        "TrialResponsesStored",
                                        "FirstSimplexResponsesStored",
                                        "FirstSimplexSettingsChanged",
                                        "VertexReplaced",
                                        "SimplexChanged",
                                        "TimesRetChanged",
                                        "ResponseFlagged",
                                        "ResponseUnflagged",
                                        "TrialEvaluated",
                                        "FirstSimplexEvaluated",
                                        "TrialsEdited",
                                        "DefinitionChanged",
                                        "ControlVariableAdded",
                                        "ControlVariablesRemoved"};
    // The cast to size_t turns a negative kind into a huge index, so it also takes the fallback
    // and reads "Kind-1"; a value of 16 or more reads "Kind16" and so on.
    const auto k = static_cast<size_t>(c.Kind);
    std::string t = k < std::size(names) ? names[k] : "Kind" + std::to_string(static_cast<int32_t>(c.Kind));
    switch (c.Kind) {
    case K::VertexReplaced: return t + " " + std::to_string(c.Row) + " " + std::to_string(c.OtherRow);
    case K::ResponseFlagged:
    case K::ResponseUnflagged: return t + " " + std::to_string(c.Row) + " " + std::to_string(c.Index);
    case K::DefinitionChanged: return t + " " + std::to_string(c.Parts);
    // The "/" is written even when both lists are empty; left rows {2} and entered rows {4, 5}
    // give "SimplexChanged 2 / 4 5".
    case K::SimplexChanged:
        for (int32_t r : c.LeftRows) t += " " + std::to_string(r);
        t += " /";
        for (int32_t r : c.EnteredRows) t += " " + std::to_string(r);
        return t;
    // A negative Row means no row, and the notice is just the bare name.
    default: return c.Row >= 0 ? t + " " + std::to_string(c.Row) : t;
    }
}

}  // namespace quendrix::test
