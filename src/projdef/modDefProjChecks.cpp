/*
 * Checks the project definition on the texts its grid and boxes show. Numbers are read with
 * TextToNum and each number is tested against RefusedBeyondLimit. A failing check shows its own
 * message and returns 1. Checks that read cells through CellValue run inside Guard, since an
 * unreadable cell raises ErrTypeMismatch instead of returning. CheckMixtureDefinition combines the
 * mixture checks in the order OK needs them, and DefProjComplete reads only the engine's working
 * copies.
 */
#include "modDefProjChecks.h"

#include <cmath>

#include "EngineState.h"
#include "QxError.h"
#include "QxText.h"
#include "modCoefficients.h"
#include "modMessage.h"
#include "modRounding.h"
#include "modTests.h"

namespace quendrix {

namespace {

// Only the exact text "Y" counts, so "y" or " Y" does not mark a mixture row.
bool IsMixRow(const DefContRowTexts& r) { return r.Mixture == "Y"; }

// A cell that must hold a number here: a text that is none is a type mismatch.
double CellValue(const std::string& text) {
    double v = 0.0;
    if (!TextToNum(text, v)) RaiseError(ErrTypeMismatch);
    return v;
}

}  // namespace

// Low or high text that does not parse gives message 800, and a target text that does not parse
// gives 801. All three values then face the number limit, the target too for minimization. For a
// target value both tests run, so low 10, target 20, high 5 shows 800 and then 801. Equal limits
// fail because the comparisons are strict. Any other objective passes once the texts are read.
int32_t CheckLowTargHigh(int32_t objective, const std::string& lowText, const std::string& targText,
                         const std::string& highText) {
    int32_t result = 0;
    Guard("CheckLowTargHigh", [&] {
        double low = 0.0, targ = 0.0, high = 0.0;
        if (!TextToNum(lowText, low)) {
            QuendrixMessage(800);
            result = 1;
            return;
        }
        if (!TextToNum(targText, targ)) {
            QuendrixMessage(801);
            result = 1;
            return;
        }
        if (!TextToNum(highText, high)) {
            QuendrixMessage(800);
            result = 1;
            return;
        }
        for (double x : {low, targ, high})
            if (RefusedBeyondLimit(x)) {
                result = 1;
                return;
            }
        if (objective == ObjMinimization || objective == ObjMaximization) {
            if (!(low < high)) {
                QuendrixMessage(800);
                result = 1;
            }
        } else if (objective == ObjTargetValue) {
            if (!(low < high)) {
                QuendrixMessage(800);
                result = 1;
            }
            if (!(low < targ && targ < high)) {
                QuendrixMessage(801);
                result = 1;
            }
        }
    });
    return result;
}

int32_t GetNoOfDefMixCVar(const std::vector<DefContRowTexts>& rows) {
    int32_t n = 0;
    for (const auto& r : rows)
        if (IsMixRow(r)) ++n;
    return n;
}

// Because the last "Y" row wins, rows N, Y, Y, N give index 2.
int32_t GetDefMixFillCVarIndex(const std::vector<DefContRowTexts>& rows) {
    int32_t fill = -1;
    for (size_t i = 0; i < rows.size(); ++i)
        if (IsMixRow(rows[i])) fill = static_cast<int32_t>(i);
    return fill;
}

int32_t CheckDefMixtureNoOfMixVar(const std::vector<DefContRowTexts>& rows) {
    const int32_t n = GetNoOfDefMixCVar(rows);
    if (n == 1) {
        QuendrixMessage(900);
        return 1;
    }
    return n == 0 ? 2 : 0;
}

// A mixture row whose RefValue is no number raises, ending the sum. MixSumMisses100 decides how
// close to 100 the sum must be, for example 40 + 35 + 25.
int32_t CheckDefMixtureConstraints(const std::vector<DefContRowTexts>& rows) {
    int32_t result = 0;
    Guard("CheckDefMixtureConstraints", [&] {
        double sum = 0.0;
        for (const auto& r : rows)
            if (IsMixRow(r)) sum = sum + CellValue(r.RefValue);
        if (MixSumMisses100(sum)) {
            QuendrixMessage(901);
            result = 1;
        }
    });
    return result;
}

// The step size is read before the reference value, and the loop stops at the first row outside,
// so only one message 902 appears.
int32_t CheckDefMixtureStepRef(const std::vector<DefContRowTexts>& rows) {
    int32_t result = 0;
    Guard("CheckDefMixtureStepRef", [&] {
        for (const auto& r : rows) {
            if (!IsMixRow(r)) continue;
            const double s = CellValue(r.StepSize);
            const double ref = CellValue(r.RefValue);
            if (MixRefStepOutside(ref, s)) {
                QuendrixMessage(902);
                result = 1;
                return;
            }
        }
    });
    return result;
}

// A first simplex typed in by the user skips the whole definition. With no mixture rows it passes,
// and with one row message 900 has already been shown. Both remaining checks run even when the
// first fails, so two messages can appear.
int32_t CheckMixtureDefinition(int32_t firstSimplexType, const std::vector<DefContRowTexts>& rows) {
    if (firstSimplexType == FirstSimUserDef) return 0;
    const int32_t k = CheckDefMixtureNoOfMixVar(rows);
    if (k == 2) return 0;
    if (k == 1) return 1;
    const int32_t a = CheckDefMixtureConstraints(rows);
    const int32_t b = CheckDefMixtureStepRef(rows);
    return (a == 1 || b == 1) ? 1 : 0;
}

// Without `modified` the coefficients are not looked at. A negative CoeffOutsideModifiedRanges
// passes, while zero or above, or no coefficients at all, fails.
int32_t CheckQRanges(bool modified, const std::optional<Coefficients>& c) {
    if (!modified) return 0;
    if (c && CoeffOutsideModifiedRanges(*c) < 0) return 0;
    QuendrixMessage(16);
    return 1;
}

// Within each row, Step Size and Reference Value are tested before Decimals. Those two cells are
// not trimmed, while Decimals is: "2" passes, "  " gives 12, and "2.5", "-1" or "10" give 13.
int32_t CheckDefContReadable(const std::vector<DefContRowTexts>& rows) {
    // The first unreadable cell, in row order, names the message.
    for (const auto& r : rows) {
        for (const std::string* cell : {&r.StepSize, &r.RefValue}) {
            double v = 0.0;
            if (cell->empty() || *cell == "--") continue;
            if (!TextToNum(*cell, v)) {
                QuendrixMessage(13);
                return 1;
            }
            if (RefusedBeyondLimit(v)) return 1;
        }
        const std::string dec = Trim(r.Decimals);
        if (dec.empty()) {
            QuendrixMessage(12);
            return 1;
        }
        double d = 0.0;
        if (!TextToNum(dec, d) || d != std::floor(d) || d < 0.0 || d > 9.0) {
            QuendrixMessage(13);
            return 1;
        }
    }
    return 0;
}

// Returns 0 at the first gap: no control or response variables, an empty name, or, unless the
// first simplex is user-defined, a step size or reference value still UndefinedValue.
int32_t DefProjComplete() {
    int32_t result = 0;
    Guard("CheckIfProjDefined", [&] {
        if (Eng.DefProjNoOfCVar == 0 || Eng.DefProjNoOfRVar == 0) return;
        for (int32_t j = 0; j < Eng.DefProjNoOfCVar; ++j) {
            const CVarRec& c = Eng.DefProjCVarList[j];
            if (c.Name.empty()) return;
            if (Eng.DefProjAlgoInfo.FirstSimplexType != FirstSimUserDef &&
                (c.StepSize == UndefinedValue || c.RefValue == UndefinedValue))
                return;
        }
        for (int32_t i = 0; i < Eng.DefProjNoOfRVar; ++i)
            if (Eng.DefProjRVarList[i].Name.empty()) return;
        result = 1;
    });
    return result;
}

}  // namespace quendrix
