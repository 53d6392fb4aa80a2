// "Enter Response for Reevaluated Trial": the load, the averaging over 0 to
// NoOfReEvFound earlier evaluations, bad rows, reopening, Cancel, and the
// reevaluation of a vertex that was impossible.
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "EnterResponseFixture.h"
#include "frmDiaReEvVertDisp.h"
#include "modReEvaluate.h"

using namespace quendrix;
using namespace quendrix::test;

namespace {

class ReEvResponseDialog : public EnterResponseDialogFixture<frmDiaReEvVertDisp> {
protected:
    // Trial 4 evaluated with `trial4`; vertex 0 (trial 1 at (10, 10), 0.8)
    // is reevaluated as trial 5 "1RE1", with one earlier evaluation.
    void Pending(int32_t responses = 1, double trial4 = 0.5) {
        Proposed(responses);
        for (double& r : Eng.EvTrial.RVarVal) r = trial4;
        EnterMembership(trial4);
        Eng.ProjStatus.ReEvIndex = 0;
        Eng.ProjStatus.ReEvPending = -1;
        ReEvaluate();
        host.Log.clear();
        host.MCCodes.clear();
    }
    QString R(int var = 0) const { return dlg->msgReEvVertDispRVar->TextMatrix(2, 1 + var); }
    void PutR(int var, const QString& t) { dlg->msgReEvVertDispRVar->SetTextMatrix(2, 1 + var, t); }
};

TEST_F(ReEvResponseDialog, LoadOfANewReevaluation) {
    Pending(2);
    auto& d = Open();
    EXPECT_EQ(d.windowTitle(), "Enter Response for Reevaluated Trial");
    EXPECT_EQ(d.HelpContextID, 76);
    EXPECT_EQ(d.frmReEvUseResp->title(), "Use Response");
    EXPECT_EQ(d.lblReEvAverage1->text(), "Average over:");
    EXPECT_EQ(d.lblReEvAverage2->text(), "trials back in time");
    EXPECT_EQ(d.updReEvTrialsBack->minimum(), 0);
    EXPECT_EQ(d.updReEvTrialsBack->maximum(), 1);
    EXPECT_EQ(d.updReEvTrialsBack->value(), 0);
    const QxFlexGrid& c = *d.msgReEvVertDispCVar;
    const QxFlexGrid& r = *d.msgReEvVertDispRVar;
    EXPECT_EQ(c.TextMatrix(0, 0), "Trial No");
    EXPECT_EQ(c.TextMatrix(0, 2), "X2");
    EXPECT_EQ(c.TextMatrix(2, 0), "1RE1");
    EXPECT_EQ(c.TextMatrix(2, 1), "10");
    EXPECT_EQ(c.TextMatrix(2, 2), "10");
    EXPECT_EQ(c.CellBackColorAt(2, 1), QColor(255, 255, 192));
    // The label as stored: 32 characters with their blanks.
    EXPECT_EQ(r.TextMatrix(2, 0), QString("1RE1").leftJustified(32, ' '));
    EXPECT_GT(r.ColWidth(0), c.ColWidth(0));
    EXPECT_EQ(r.TextMatrix(0, 2), "z");
    EXPECT_EQ(R(0), "");
    EXPECT_EQ(R(1), "");
    EXPECT_EQ(r.CellBackColorAt(2, 1), QColor(255, 255, 255));
    // The colouring loop leaves the last response cell current.
    EXPECT_EQ(r.Row(), 2);
    EXPECT_EQ(r.Col(), 2);
    QTest::keyClick(d.msgReEvVertDispRVar, Qt::Key_7);
    QTest::keyClick(d.txtReEvVertDispRVar, Qt::Key_Return);
    EXPECT_EQ(R(1), "7");
}

// Each new response is the mean of the entered one and the same response of
// the last N earlier evaluations, N from 0 to NoOfReEvFound.
TEST_F(ReEvResponseDialog, OkAveragesOverTheTrialsBack) {
    struct Case {
        int Back;
        double Expected;
    };
    for (const Case& c : {Case{0, 0.6}, Case{1, (0.6 + 0.5) / 2}, Case{2, (0.6 + 0.5 + 0.8) / 3}, Case{5, (0.6 + 0.5 + 0.8) / 3}}) {
        SCOPED_TRACE(c.Back);
        Pending();
        // Trial 4 counts as an earlier evaluation of the point, the newest one.
        Eng.ReEvInfo.NoOfReEvFound = 2;
        Eng.ReEvInfo.ReEvFoundTrackNo = DynList<int32_t>{0, 3};
        auto& d = Open();
        EXPECT_EQ(d.updReEvTrialsBack->maximum(), 2);
        d.updReEvTrialsBack->setValue(c.Back);  // beyond the maximum it stops at 2
        PutR(0, "0.6");
        d.cmdReEvVertDispOK->click();
        ASSERT_TRUE(d.IsUnloaded());
        EXPECT_EQ(Eng.ReEvInfo.ReEvTrialsBack, std::min(c.Back, 2));
        EXPECT_DOUBLE_EQ(Eng.ReEvTrial.RVarVal[0], c.Expected);
        EXPECT_DOUBLE_EQ(Eng.ReEvTrial.CurrMemb, c.Expected);
        EXPECT_EQ(Eng.ReEvTrial.Evaluated, 1);
        EXPECT_EQ(Eng.MainDbaseList[4], Eng.ReEvTrial);
        EXPECT_EQ(Eng.CurrTrialInfo.Evaluated, 1);
        EXPECT_EQ(Eng.ProjStatus.ReEvPending, -1);
        EXPECT_EQ(host.Log, (std::vector<std::string>{"Notice TrialResponsesStored 4", "Notice TrialEvaluated 4",
                                                      "SetMCStatus 7"}));
        EXPECT_EQ(Status(), "Please, calculate the next trial.");
    }
}

// Every response must be a number: 602 for an empty cell, 13 for any other text.
TEST_F(ReEvResponseDialog, OkRefusesBadResponseRows) {
    struct Case {
        QString First;
        int32_t Message;
    };
    for (const Case& c : {Case{"", 602}, Case{"-", 13}, Case{".", 13}, Case{"abc", 13}, Case{"--", 13}}) {
        SCOPED_TRACE(c.First.toStdString());
        Pending(2);
        dialogs.Boxes.clear();
        const TrialRec before = Eng.ReEvTrial;
        const auto store = Eng.MainDbaseList;
        const int32_t back = Eng.ReEvInfo.ReEvTrialsBack;
        auto& d = Open();
        PutR(0, c.First);
        PutR(1, "0.5");
        d.updReEvTrialsBack->setValue(1);
        d.cmdReEvVertDispOK->click();
        EXPECT_EQ(Codes(), (std::vector<int32_t>{c.Message}));
        EXPECT_FALSE(d.IsUnloaded());
        EXPECT_TRUE(Eng.ReEvTrial == before);
        EXPECT_TRUE(Eng.MainDbaseList == store);
        EXPECT_EQ(Eng.ReEvInfo.ReEvTrialsBack, back);
        EXPECT_TRUE(host.MCCodes.empty());
    }
}

// Opened again before the next Calculate New Trial: the stored (averaged)
// responses, the count at 0; a further OK with 1 back averages once more.
TEST_F(ReEvResponseDialog, ReopeningShowsTheStoredResponses) {
    Pending();
    {
        auto& d = Open();
        PutR(0, "0.6");
        d.updReEvTrialsBack->setValue(1);
        d.cmdReEvVertDispOK->click();
        ASSERT_TRUE(d.IsUnloaded());
    }
    auto& d = Open();
    EXPECT_EQ(R(), "0.7");  // (0.6 + 0.8) / 2
    EXPECT_EQ(d.updReEvTrialsBack->value(), 0);
    d.updReEvTrialsBack->setValue(1);
    d.cmdReEvVertDispOK->click();
    ASSERT_TRUE(d.IsUnloaded());
    EXPECT_DOUBLE_EQ(Eng.ReEvTrial.RVarVal[0], (0.7 + 0.8) / 2);
}

TEST_F(ReEvResponseDialog, CancelAndEscStoreNothing) {
    Pending();
    const TrialRec before = Eng.ReEvTrial;
    {
        auto& d = Open();
        PutR(0, "0.6");
        d.cmdReEvVertDispCancel->click();
        EXPECT_TRUE(d.IsUnloaded());
    }
    auto& d = Open();
    QApplication::setActiveWindow(&d);
    d.msgReEvVertDispRVar->setFocus();
    QTest::keyClick(d.msgReEvVertDispRVar, Qt::Key_6);
    QTest::keyClick(d.txtReEvVertDispRVar, Qt::Key_Return);  // writes the cell, presses nothing
    EXPECT_FALSE(d.IsUnloaded());
    QTest::keyClick(d.msgReEvVertDispRVar, Qt::Key_Escape);
    EXPECT_TRUE(d.IsUnloaded());
    EXPECT_TRUE(Eng.ReEvTrial == before);
    EXPECT_TRUE(host.MCCodes.empty());
    EXPECT_TRUE(host.Log.empty());
}

// The settings grid opens no editor; Copy works, Cut and Paste are refused.
TEST_F(ReEvResponseDialog, SettingsGridIsOnlyShown) {
    Pending();
    auto& d = Open();
    d.msgReEvVertDispCVar->setFocus();
    QTest::keyClick(d.msgReEvVertDispCVar, Qt::Key_5);
    QTest::keyClick(d.msgReEvVertDispCVar, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(d.msgReEvVertDispCVar, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(gCopies, 1);
    EXPECT_EQ(gPastes, 0);
    EXPECT_EQ(d.msgReEvVertDispCVar->TextMatrix(2, 1), "10");
}

// A vertex once marked impossible is measured again: the new responses count
// (the engine clears the mark when the reevaluation starts).
TEST_F(ReEvResponseDialog, ReevaluatedImpossibleVertexTakesItsNewResponses) {
    Proposed();
    for (TrialRec* t : {&Eng.CurrSimList[0], &Eng.MainDbaseList[0]}) {
        t->Impossible = 1;
        t->UsedMemb = t->CurrMemb = -1.0;
        t->RVarVal[0] = 0.0;
    }
    EnterMembership(0.5);
    Eng.ProjStatus.ReEvIndex = 0;
    Eng.ProjStatus.ReEvPending = -1;
    ReEvaluate();
    auto& d = Open();
    EXPECT_EQ(R(), "");
    PutR(0, "0.9");
    d.cmdReEvVertDispOK->click();
    ASSERT_TRUE(d.IsUnloaded());
    EXPECT_EQ(Eng.ReEvTrial.Impossible, 0);
    EXPECT_DOUBLE_EQ(Eng.ReEvTrial.CurrMemb, 0.9);
}

TEST_F(ReEvResponseDialog, ResizingKeepsEveryControlInside) {
    Pending();
    auto& d = Open();
    QApplication::processEvents();
    for (QSize s : {QSize(600, 420), QSize(1000, 700)}) {
        d.resize(s);
        QApplication::processEvents();
        const QRect inner = d.rect();
        for (QWidget* w : std::initializer_list<QWidget*>{d.fraReEvVertDispCVar, d.fraReEvVertDispRVar,
                                                          d.frmReEvUseResp, d.cmdReEvVertDispOK,
                                                          d.cmdReEvVertDispCancel, d.cmdReEvVertDispHelp})
            EXPECT_TRUE(inner.contains(w->geometry())) << w->objectName().toStdString();
        EXPECT_LT(d.fraReEvVertDispRVar->geometry().bottom(), d.cmdReEvVertDispOK->geometry().top());
        EXPECT_TRUE(d.lblReEvAverage2->isVisible());
    }
}

}  // namespace
