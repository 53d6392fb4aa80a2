// Message boxes by code, the status-bar texts and counters.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "PlatformServices.h"

namespace quendrix {

struct MessageTableEntry {
    int32_t Code;
    std::string Text;
    MsgIcon Icon;
    MsgButtons Buttons;
    int32_t DefaultButton;  // 1 = first button
    std::string Title;      // empty: the program's title
};

// The whole message table, in code order.
const std::vector<MessageTableEntry>& MessageTable();
// The box a code shows (a code outside the table: empty text, no icon, OK, empty title).
MessageBoxRequest MessageRequest(int32_t code, const std::string& extra);

int32_t QuendrixMessage(int32_t code, const std::string& extra = "");

// Status text of a code 0..24 (empty for any other code).
std::string StatusBarText(int32_t code);
std::string GetMainStatusBarMessage();
void SetMainStatusBarMessage(int32_t code, const std::string& text = "");
void SetNoOfCVarStatusBarMessage(int32_t mode);
void SetNoOfRVarStatusBarMessage(int32_t mode);
void SetTrialsStatusBarMessage(int32_t mode);
void SetOpenStatusBarMessage();

// A whole number in the signed form: a blank before a number that is not negative.
std::string SignedNumberText(int32_t n);

}  // namespace quendrix
