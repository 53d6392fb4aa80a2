// The first-simplex dialogs on a main window, with the recording shell host
// and scripted message boxes.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest/QTest>
#include <memory>

#include "OptimizeTestSupport.h"
#include "modMenuControl.h"
#include "QxFlexGrid.h"
#include "QxTextBox.h"
#include "frmMain.h"

namespace quendrix::test {

class FirstSimplexFixture : public ::testing::Test {
protected:
    void SetUp() override {
        QApplication::setQuitOnLastWindowClosed(false);
        SetEngineHost(&host);
        SetVariableStartValues();
        SetProjectDefaultValues();
        Eng.MCStatus = MCStatusRec();  // the menu states of a started program
        SetMCStatus(MCQNStarted, 0);
        SetMainStatusBarMessage(6);
    }
    void TearDown() override {
        SetVariableStartValues();
        SetEngineHost(nullptr);
    }
    std::string Status() const { return GetMainStatusBarMessage(); }
    std::vector<int32_t> Codes() const { return ShownMessageCodes(dialogs); }

    CommandRecordingHost host;
    frmMain win;
    ScriptedDialogs dialogs;
};

}  // namespace quendrix::test
