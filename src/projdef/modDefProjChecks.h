// Checks of the project definition dialog, written as functions of the texts
// the dialog shows, so that they can be tried without the dialog.  Every check
// shows its own message through QuendrixMessage and returns 0 when the input
// passes and 1 when it fails; none of them changes a stored value.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "modCoefficients.h"

namespace quendrix {

// The cells of one data row of the control-variable grid that the checks read.
struct DefContRowTexts {
    std::string StepSize;  // column 3
    std::string RefValue;  // column 4
    std::string Decimals;  // column 5
    std::string Mixture;   // column 6
};

// Limits of one response: low < high, and for a target value low < target < high.
// The three texts are read in the order low, target, high; the target text is
// read whatever the objective.  A number beyond the number limit fails with
// the limit's message.
int32_t CheckLowTargHigh(int32_t objective, const std::string& lowText, const std::string& targText,
                         const std::string& highText);

// Number of rows whose Mixture cell is exactly "Y".
int32_t GetNoOfDefMixCVar(const std::vector<DefContRowTexts>& rows);
// 0-based index of the last "Y" row, -1 when there is none.
int32_t GetDefMixFillCVarIndex(const std::vector<DefContRowTexts>& rows);
// 0: two or more mixture rows, 1: exactly one (message 900), 2: none.
int32_t CheckDefMixtureNoOfMixVar(const std::vector<DefContRowTexts>& rows);
// The reference values of the mixture rows must sum to 100 (message 901).
int32_t CheckDefMixtureConstraints(const std::vector<DefContRowTexts>& rows);
// Reference value +- half the step size must stay within 0..100 (message 902).
int32_t CheckDefMixtureStepRef(const std::vector<DefContRowTexts>& rows);
// The mixture definition as OK tests it (without selecting a page).
int32_t CheckMixtureDefinition(int32_t firstSimplexType, const std::vector<DefContRowTexts>& rows);

// The coefficients of a method that moves by them (any but Basic, whose
// coefficients are fixed): with `modified` every box must hold a number
// (`c` empty when one does not) and the coefficients that OK commits must lie
// within the ranges of ModifiedCoeffRange; message 16 on failure.
int32_t CheckQRanges(bool modified, const std::optional<Coefficients>& c);

// The grid must be readable before OK reads it: Decimals a whole number 0..9
// (an empty cell gives message 12, any other bad text message 13); Step Size
// and Reference Value empty, "--" or a number (else message 13) within the
// number limit (else the limit's message).
int32_t CheckDefContReadable(const std::vector<DefContRowTexts>& rows);

// Completeness of the working copies (names, and step sizes and reference
// values unless the first simplex is typed in by the user): 1 complete, 0 not.
// Reads the working copies only and writes nothing.
int32_t DefProjComplete();

}  // namespace quendrix
