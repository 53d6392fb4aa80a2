// Shared pieces of the project-definition tests: the shell's host, scripted
// message boxes, and the codes of the boxes that were shown.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineState.h"
#include "GuiTestSupport.h"
#include "ShellHost.h"
#include "modMessage.h"

namespace quendrix::test {

// The message-table code whose box has this text (-1 for none).
inline int32_t MessageCodeOf(const MessageBoxRequest& r) {
    for (const auto& e : MessageTable())
        if (MessageRequest(e.Code, "").Text == r.Text && e.Code != 5000 && e.Code != 5001) return e.Code;
    return -1;
}

inline std::vector<int32_t> MessageCodes(const ScriptedDialogs& d) {
    std::vector<int32_t> codes;
    for (const auto& b : d.Boxes) codes.push_back(MessageCodeOf(b));
    return codes;
}

// A test with the shell's host installed and a new project's defaults.
class ShellHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetEngineHost(&host);
        SetVariableStartValues();
        SetProjectDefaultValues();
    }
    void TearDown() override { SetEngineHost(nullptr); }
    std::vector<int32_t> Codes() const { return MessageCodes(dialogs); }

    ShellHost host;
    ScriptedDialogs dialogs;
};

}  // namespace quendrix::test
