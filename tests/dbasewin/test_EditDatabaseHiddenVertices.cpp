// Edit Database while the current simplex holds vertices without a database
// row (infeasible mixture trials stepped over): OK commits, the hidden
// vertices keep their values, and the project saves and opens again as it was.
#include <gtest/gtest.h>

#include "MenuRunSupport.h"

#include <QCheckBox>
#include <QPushButton>

#include "ChildWindowFixture.h"
#include "GuiTestSupport.h"
#include "SaveReopenCheck.h"
#include "frmEditDatabase.h"

using namespace quendrix;
using namespace quendrix::test;

namespace {

class EditDatabaseHiddenVertices : public ChildWindowFixture {};

std::vector<TrialRec> HiddenVertices() {
    std::vector<TrialRec> out;
    for (const TrialRec& v : Eng.CurrSimList)
        if (v.TrackNo == -1) out.push_back(v);
    return out;
}

TEST_F(EditDatabaseHiddenVertices, OKCommits) {
    struct Case {
        const char* name;
        const char* yieldOfTrial3;  // typed into the vertex row of trial 3; null: no edit
        bool restart;
    };
    const Case cases[] = {
        {"no change", nullptr, false},
        {"an edited response of a vertex", "55", false},
        {"an edited response and a restart", "55", true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ScriptedDialogs dialogs;
        RunToHiddenVertices(*win);
        const std::vector<TrialRec> hidden = HiddenVertices();
        const int32_t lastRow = Eng.CurrTrialInfo.LastTrackNo;
        ASSERT_TRUE(win->mnuEditEditDatabase->isEnabled());
        const DialogEnd end = WithDialog<frmEditDatabase>(
            [&](frmEditDatabase& d) {
                QxFlexGrid& g = *d.msgEditDbase;
                ASSERT_EQ(g.TextMatrix(4, 0).trimmed(), "3 *");
                if (k.yieldOfTrial3) TypeCell(&g, d.txtEditDbase, 4, d.EditDbaseColFirstRVar, k.yieldOfTrial3);
                if (k.restart) d.chkEditDbaseRestart->click();
                d.cmdEditDbaseOK->click();
            },
            [&] { win->mnuEditEditDatabase->trigger(); });
        EXPECT_EQ(end, DialogEnd::Closed);
        EXPECT_TRUE(host.Errors.empty()) << host.Errors.front();
        EXPECT_TRUE(dialogs.Boxes.empty()) << dialogs.Boxes.front().Text;
        const double yield = k.yieldOfTrial3 ? 55 : 60;
        EXPECT_EQ(Eng.MainDbaseList[2].RVarVal[0], yield);
        if (k.restart) {
            EXPECT_EQ(Eng.CurrTrialInfo.LastTrackNo, lastRow);  // the unmeasured proposal's row is reused
        } else {
            EXPECT_EQ(HiddenVertices(), hidden);
            for (const TrialRec& v : Eng.CurrSimList) {
                if (v.TrackNo != 2) continue;
                EXPECT_EQ(v.RVarVal[0], yield);
            }
        }
        ExpectSameAfterSaveAndReopen(*win, dialogs);
        host.Errors.clear();
        Area().closeAllSubWindows();
    }
}

}  // namespace
