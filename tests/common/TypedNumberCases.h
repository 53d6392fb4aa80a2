// Numbers typed at the edge of the number limit and far beyond it, written
// with digits only as the number keys of the grids and boxes allow, and the
// count of boxes that refused a number beyond the limit.
#pragma once
#include <QString>
#include <cctype>
#include <string>
#include <vector>

#include "GuiTestSupport.h"
#include "modRounding.h"

namespace quendrix::test {

struct TypedNumberCase {
    const char* Name;
    QString Text;
    bool Accepted;
};

// `lead` followed by `zeros` zeros.
inline QString Digits(const char* lead, int zeros) {
    return QString::fromLatin1(lead) + QString(zeros, QLatin1Char('0'));
}

inline const std::vector<TypedNumberCase>& TypedNumberCases() {
    static const std::vector<TypedNumberCase> cases = {
        {"the limit", Digits("1", 100), true},
        {"minus the limit", Digits("-1", 100), true},
        {"just beyond", Digits("1000000000000001", 85), false},
        {"minus just beyond", Digits("-1000000000000001", 85), false},
        {"1E+308", Digits("1", 308), false},
        {"-9E+307", Digits("-9", 307), false},
    };
    return cases;
}

// A case's name as a test's name.
inline std::string TypedNumberCaseName(const ::testing::TestParamInfo<size_t>& info) {
    std::string n = TypedNumberCases()[info.param].Name;
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
}

// The boxes shown that refused a typed number beyond the limit.
inline int LimitRefusals(const ScriptedDialogs& d) {
    int n = 0;
    for (const MessageBoxRequest& b : d.Boxes)
        if (b.Text == NumberLimitEntryMessage()) ++n;
    return n;
}

}  // namespace quendrix::test
