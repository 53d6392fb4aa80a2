// Edit > Remove Control Variable(s) while the proposed trial has no
// responses: message 400 answered Yes opens Enter Response first, No goes
// straight on; the selection dialog follows either way.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <string>
#include <vector>

#include "SimplexEditFixture.h"
#include "frmDiaVertDisp.h"
#include "frmSelectCVarDel.h"
#include "modMessage.h"

using namespace quendrix;
using namespace quendrix::test;

namespace {

class RemoveCommand : public SimplexEditFixture {
protected:
    // Closes each dialog the command shows with its Cancel, noting its class in order.
    void CancelEachDialog() {
        QTimer::singleShot(0, [this] {
            QWidget* m = QApplication::activeModalWidget();
            if (auto* vd = qobject_cast<frmDiaVertDisp*>(m)) {
                shown.push_back("frmDiaVertDisp");
                CancelEachDialog();  // the next dialog, once this one is gone
                vd->cmdVertDispCancel->click();
            } else if (auto* sel = qobject_cast<frmSelectCVarDel*>(m)) {
                shown.push_back("frmSelectCVarDel");
                sel->cmdCVarDelCancel->click();
            }
        });
    }
    std::vector<std::string> shown;
};

TEST_F(RemoveCommand, Message400AnsweredYesThenNo) {
    for (int32_t answer : {6, 7}) {
        SCOPED_TRACE(answer);
        RunningExample();  // the newest trial is proposed without responses
        ASSERT_EQ(Eng.EvTrial.Evaluated, 0);
        dialogs.Boxes.clear();
        dialogs.Answers = {answer};
        shown.clear();
        CancelEachDialog();
        win.mnuEditRemoveControlVariable_Click();
        EXPECT_EQ(Codes(), (std::vector<int32_t>{400}));
        const std::vector<std::string> expected =
            answer == 6 ? std::vector<std::string>{"frmDiaVertDisp", "frmSelectCVarDel"}
                        : std::vector<std::string>{"frmSelectCVarDel"};
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(Eng.ProjStatus.CVarChangeActive, 0);
        EXPECT_EQ(Eng.NoOfCVar, 2);
    }
}

}  // namespace
