// File > New as a new user fills it in, through the main window's menu and
// the real project dialog.
#pragma once
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <vector>

#include "GuiTestSupport.h"
#include "OptimizeTestSupport.h"
#include "QxFlexGrid.h"
#include "QxText.h"
#include "frmDiaDefProj.h"
#include "frmMain.h"
#include "modMessage.h"

namespace quendrix::test {

// Replaces a box's text as the user does: select all, then type.
inline void RetypeBox(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
}

// What the user types for a control variable and a response in File > New.
struct NewCVar {
    QString Name, Unit;
    double Step, Ref;
    QString Decimals;
    bool Mixture;
};
struct NewRVar {
    QString Name, Unit, Objective, Low, High;
};

// File > New filled in: the title, the control variables typed into the
// grid, the responses one by one, and the first simplex's option on the
// Algorithm tab (0 Modified, 1 Classical, 2 User Defined; -1 keeps the
// default); every other setting keeps its default.
inline void NewProjectFromMenu(frmMain& win, const ScriptedDialogs& dialogs, const QString& title,
                               const std::vector<NewCVar>& cvars, const std::vector<NewRVar>& rvars,
                               int firstSimplexOption = -1) {
    const DialogEnd end = WithDialog<frmDiaDefProj>(
        [&](frmDiaDefProj& d) {
            RetypeBox(d.txtProjTitle, title);
            ASSERT_TRUE(d.SelectDefProjTab(2));
            RetypeBox(d.txtNumOfCVar, QString::number(cvars.size()));
            QTest::keyClick(d.txtNumOfCVar, Qt::Key_Return);
            for (size_t i = 0; i < cvars.size(); ++i) {
                const NewCVar& v = cvars[i];
                const int r = static_cast<int>(i) + 1;
                TypeCell(d.msgDefCont, d.txtDefProjFlexEdit, r, 1, v.Name);
                if (v.Mixture)
                    TypeCell(d.msgDefCont, d.txtDefProjFlexEdit, r, 6, "Y");  // the unit becomes %
                else if (!v.Unit.isEmpty())
                    TypeCell(d.msgDefCont, d.txtDefProjFlexEdit, r, 2, v.Unit);
                TypeCell(d.msgDefCont, d.txtDefProjFlexEdit, r, 3, QString::fromStdString(NumToText(v.Step)));
                TypeCell(d.msgDefCont, d.txtDefProjFlexEdit, r, 4, QString::fromStdString(NumToText(v.Ref)));
                TypeCell(d.msgDefCont, d.txtDefProjFlexEdit, r, 5, v.Decimals);
            }
            ASSERT_TRUE(d.SelectDefProjTab(3));
            RetypeBox(d.txtNumOfRVar, QString::number(rvars.size()));
            QTest::keyClick(d.txtNumOfRVar, Qt::Key_Return);
            for (size_t j = 0; j < rvars.size(); ++j) {
                const NewRVar& v = rvars[j];
                if (j > 0) QTest::mouseClick(d.cmdDefRVarNext, Qt::LeftButton);
                RetypeBox(d.txtRVarName, v.Name);
                RetypeBox(d.txtRVarUnit, v.Unit);
                d.cboRVarObjective->setCurrentIndex(d.cboRVarObjective->findText(v.Objective));
                RetypeBox(d.txtRVarLowLimit, v.Low);
                RetypeBox(d.txtRVarHighLimit, v.High);
            }
            if (firstSimplexOption >= 0) {
                ASSERT_TRUE(d.SelectDefProjTab(4));
                QRadioButton* o = d.optFirstSimplex[static_cast<size_t>(firstSimplexOption)];
                QTest::mouseClick(o, Qt::LeftButton, {}, QPoint(6, o->height() / 2));
            }
            QTest::mouseClick(d.cmdDefProjOK, Qt::LeftButton);
        },
        [&] { win.mnuFileNew->trigger(); });
    ASSERT_EQ(end, DialogEnd::Closed) << ::testing::PrintToString(ShownMessageCodes(dialogs));
    ASSERT_EQ(Eng.ProjStatus.ProjDefined, 1);
    ASSERT_EQ(Eng.NoOfCVar, static_cast<int32_t>(cvars.size()));
    ASSERT_EQ(Eng.NoOfRVar, static_cast<int32_t>(rvars.size()));
    for (size_t i = 0; i < cvars.size(); ++i) {
        const CVarRec& v = Eng.CVarInfoList[static_cast<int32_t>(i)];
        EXPECT_EQ(v.Name, cvars[i].Name.toStdString());
        EXPECT_EQ(v.Unit, cvars[i].Mixture ? "%" : cvars[i].Unit.toStdString());
        EXPECT_EQ(v.StepSize, cvars[i].Step);
        EXPECT_EQ(v.RefValue, cvars[i].Ref);
        EXPECT_EQ(v.Mixture, cvars[i].Mixture ? 1 : 0);
    }
    for (size_t j = 0; j < rvars.size(); ++j) {
        const RVarRec& v = Eng.RVarInfoList[static_cast<int32_t>(j)];
        EXPECT_EQ(v.Name, rvars[j].Name.toStdString());
        EXPECT_EQ(NumToText(v.HighLimit), rvars[j].High.toStdString());
    }
    if (firstSimplexOption >= 0) {
        EXPECT_EQ(Eng.AlgoInfo.FirstSimplexType, firstSimplexOption == 2 ? FirstSimUserDef : firstSimplexOption);
    }
    EXPECT_EQ(GetMainStatusBarMessage(), "Please, initialize the optimization.");
}

}  // namespace quendrix::test
