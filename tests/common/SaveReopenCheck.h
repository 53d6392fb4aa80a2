// File > Save As and File > Open from the main window, and a check that the
// project came back as it was saved: every variable the project file stores
// (the window list and the menu states, which follow the active child
// window, aside), compared field by field; then File > Save, which writes
// the same project file again without a word.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "EngineState.h"
#include "GuiTestSupport.h"
#include "PlatformServices.h"
#include "frmMain.h"
#include "modProjectLife.h"

namespace quendrix::test {

inline void ExpectSameAfterSaveAndReopen(frmMain& win, ScriptedDialogs& dialogs) {
    ShellFileWindows fileWindows;
    ProjectFileWindows* previous = SetProjectFileWindows(&fileWindows);
    QTemporaryDir dir;
    const std::string path = (dir.path() + "/reopened.qdp").toStdString();
    dialogs.FileAnswers = {path};
    const size_t before = dialogs.Boxes.size();
    win.mnuFileSaveAs_Click();
    const size_t afterSave = dialogs.Boxes.size();
    EXPECT_EQ(afterSave, before) << "saving showed: " << dialogs.Boxes.back().Text;
    ASSERT_EQ(Eng.ProjFileInfo.HasFile, 1);
    const EngineState saved = Eng;
    const QByteArray savedBytes = FileBytes(QString::fromStdString(path));
    // Open asks whether to save the project it closes (No), and nothing else.
    dialogs.Answers = {AnswerNo};
    dialogs.FileAnswers = {path};
    win.mnuFileOpen_Click();
    QApplication::processEvents();
    EXPECT_EQ(dialogs.Boxes.size(), afterSave + 1) << "opening showed: " << dialogs.Boxes.back().Text;
    EXPECT_EQ(Eng.NoOfCVar, saved.NoOfCVar);
    EXPECT_EQ(Eng.NoOfRVar, saved.NoOfRVar);
    EXPECT_EQ(Eng.SimplexDim, saved.SimplexDim);
    EXPECT_EQ(Eng.ProjStatus, saved.ProjStatus);
    EXPECT_EQ(Eng.CurrTrialInfo, saved.CurrTrialInfo);
    EXPECT_EQ(Eng.BasicInfo, saved.BasicInfo);
    EXPECT_EQ(Eng.CVarInfoList, saved.CVarInfoList);
    EXPECT_EQ(Eng.RVarInfoList, saved.RVarInfoList);
    EXPECT_EQ(Eng.AlgoInfo, saved.AlgoInfo);
    EXPECT_EQ(Eng.CurrSimList, saved.CurrSimList);
    EXPECT_EQ(Eng.MainDbaseList, saved.MainDbaseList);
    EXPECT_EQ(Eng.RTrial, saved.RTrial);
    EXPECT_EQ(Eng.CwTrial, saved.CwTrial);
    EXPECT_EQ(Eng.CrTrial, saved.CrTrial);
    EXPECT_EQ(Eng.ETrial, saved.ETrial);
    EXPECT_EQ(Eng.EvTrial, saved.EvTrial);
    EXPECT_EQ(Eng.ReEvTrial, saved.ReEvTrial);
    EXPECT_EQ(Eng.ReEvInfo, saved.ReEvInfo);
    EXPECT_EQ(Eng.NoOfComments, saved.NoOfComments);
    EXPECT_EQ(Eng.CommentList, saved.CommentList);
    const size_t afterOpen = dialogs.Boxes.size();
    win.mnuFileSave_Click();
    EXPECT_EQ(dialogs.Boxes.size(), afterOpen) << "saving again showed: " << dialogs.Boxes.back().Text;
    EXPECT_EQ(FileBytes(QString::fromStdString(path)), savedBytes) << "the save after the open wrote other bytes";
    SetProjectFileWindows(previous);
}

}  // namespace quendrix::test
