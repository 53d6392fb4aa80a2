// The error reporter.
#pragma once
#include <cstdint>
#include <string>

namespace quendrix {

// Text of the report for one failure.
std::string UnanticipatedErrorText(const std::string& procedure, int32_t number, const std::string& description);
// Reports one unexpected failure: status text, three beeps, a critical box.
void UnanticipatedErrorMessage(const std::string& procedure, int32_t number, const std::string& description);

}  // namespace quendrix
