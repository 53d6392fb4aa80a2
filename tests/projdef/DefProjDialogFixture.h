// A project definition dialog on a main window, with the shell's host
// (recording the menu states asked for) and scripted message boxes.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest/QTest>
#include <memory>

#include "DefProjTestSupport.h"
#include "QxFlexGrid.h"
#include "QxTabStrip.h"
#include "QxTextBox.h"
#include "ShellState.h"
#include "frmDiaDefProj.h"
#include "frmMain.h"

namespace quendrix::test {

class RecordingShellHost : public ShellHost {
public:
    std::vector<int32_t> MCCodes;
    void SetMCStatus(int32_t code, int32_t value) override {
        MCCodes.push_back(code);
        ShellHost::SetMCStatus(code, value);
    }
};

class DefProjDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetEngineHost(&host);
        SetVariableStartValues();
        SetProjectDefaultValues();
        SetMainStatusBarMessage(3);
    }
    void TearDown() override {
        dlg.reset();
        SetEngineHost(nullptr);
    }
    // Loads the dialog, selects tab `tab` and shows it (as the main window's commands do).
    frmDiaDefProj& Open(int tab = 1) {
        dlg = std::make_unique<frmDiaDefProj>(&win);
        dlg->SelectDefProjTab(tab);
        dlg->show();
        return *dlg;
    }
    std::string Status() const { return win.StatusPanel(1)->text().toStdString(); }
    std::vector<int32_t> Codes() const { return ShownMessageCodes(dialogs); }
    QString Cell(int r, int c) const { return dlg->msgDefCont->TextMatrix(r, c); }
    void SetCell(int r, int c, const QString& t) { dlg->msgDefCont->SetTextMatrix(r, c, t); }
    // Types a cell of the control-variable grid as the user does.
    void TypeCell(int r, int c, const QString& text) {
        test::TypeCell(dlg->msgDefCont, dlg->txtDefProjFlexEdit, r, c, text);
    }
    // Replaces a box's text as the user does: select all, then type.
    static void Type(QLineEdit* box, const QString& text) {
        box->selectAll();
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
        else
            QTest::keyClicks(box, text);
    }
    // Puts text into a box as a paste does (no key filter).
    static void Paste(QLineEdit* box, const QString& text) {
        box->selectAll();
        box->insert(text);
    }
    // Clicks a check or option button on its indicator.
    static void Click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2)); }
    void ClickOK() { QTest::mouseClick(dlg->cmdDefProjOK, Qt::LeftButton); }

    RecordingShellHost host;
    frmMain win;
    ScriptedDialogs dialogs;
    std::unique_ptr<frmDiaDefProj> dlg;
};

}  // namespace quendrix::test
