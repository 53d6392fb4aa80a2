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

// A test with the shell's host installed and a new project's defaults.
class ShellHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetEngineHost(&host);
        SetVariableStartValues();
        SetProjectDefaultValues();
    }
    void TearDown() override { SetEngineHost(nullptr); }
    std::vector<int32_t> Codes() const { return ShownMessageCodes(dialogs); }

    ShellHost host;
    ScriptedDialogs dialogs;
};

}  // namespace quendrix::test
