// Message boxes by code, the status-bar texts and counters.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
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

// Where a table text takes the extra text of its message, when not at its end.
inline constexpr std::string_view ExtraTextPlace = "%1";

// The whole message table, in code order.
const std::vector<MessageTableEntry>& MessageTable();
// The box a code shows (a code outside the table: empty text, no icon, OK, empty title).
MessageBoxRequest MessageRequest(int32_t code, const std::string& extra);

int32_t QuendrixMessage(int32_t code, const std::string& extra = "");
// Shows a box with panel 1 saying status `statusCode` while it is up (below 0:
// unchanged) after `beeps` beeps, and returns the pressed button.  Afterwards
// panel 1 and the remembered text are as before: a box leaves no trace, so a
// dialog that steps back (code 100) after a box gets the text from before the
// dialog, not the box's.
int32_t ShowBoxWithStatus(const MessageBoxRequest& box, int32_t statusCode, int32_t beeps);

// Status text of a code 0..24 (empty for any other code).
std::string StatusBarText(int32_t code);
std::string GetMainStatusBarMessage();
void SetMainStatusBarMessage(int32_t code, const std::string& text = "");
void SetNoOfCVarStatusBarMessage(int32_t mode);
void SetNoOfRVarStatusBarMessage(int32_t mode);
void SetTrialsStatusBarMessage(int32_t mode);
void SetOpenStatusBarMessage();

// The status text that says what to do next, as the menu offers it: 3 "No
// project is yet defined.", 5 "Please, initialize the optimization.", 7 or 9
// (the responses of the first simplex or of the current trial) while Enter
// Response is offered and Calculate New Trial is not, else 8 "Please,
// calculate the next trial.".  The one place that decides these texts: after
// an action with a text of its own (a dialog, a box) panel 1 shows this one
// again, so a restart made by a dialog is followed by the text of its new trial.
int32_t NextStepStatusCode();
// Panel 1 takes the next step's text when it shows a next step's text (an
// action with a text of its own brings the next step back when it ends).
void UpdateNextStepStatusBarMessage();

// A whole number in the signed form: a blank before a number that is not negative.
std::string SignedNumberText(int32_t n);

}  // namespace quendrix
