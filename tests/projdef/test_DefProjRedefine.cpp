// OK of the project dialog once the optimization runs: which changes are
// committed, what is brought up to date, and when the optimization goes back
// to a defined project.  A running worked example with a database window and
// a current-trial window open.
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest/QTest>
#include <functional>
#include <memory>

#include "ChildWindowFixture.h"
#include "OptimizeTestSupport.h"
#include "QxFlexGrid.h"
#include "QxRichTextBox.h"
#include "QxTextBox.h"
#include "frmDiaDefProj.h"
#include "mdiCurrTrial.h"
#include "mdiDbase.h"
#include "modCalcResp.h"
#include "modMessage.h"
#include "modOptimize.h"
#include "modReEvaluate.h"

using namespace quendrix;
using namespace quendrix::test;

namespace {

class RedefineHost : public KeepingHost {
public:
    std::vector<int32_t> MCCodes;
    void SetMCStatus(int32_t code, int32_t value) override {
        MCCodes.push_back(code);
        KeepingHost::SetMCStatus(code, value);
    }
};

// The phases of a running optimization.
enum Phase { Initialized = 0, Evaluated = 1, Moved = 2 };

// The status text of a phase: what the user does next.
std::string NextStep(Phase phase) {
    switch (phase) {
    case Initialized: return "Please, enter response for the first simplex trials.";
    case Evaluated: return "Please, calculate the next trial.";
    case Moved: break;
    }
    return "Please, enter response for the current trial.";  // a proposed trial awaits its responses
}

// Markers put silently into the store and the simplex: a window that shows
// them has been written again.
const QString kDbaseMarker = QStringLiteral("Zq9");
const QString kReportMarker = QStringLiteral("Zq8");

class Redefine : public MainWindowFixture<RedefineHost> {
protected:
    void TearDown() override {
        dlg.reset();
        MainWindowFixture::TearDown();
        SetVariableStartValues();
    }

    // The worked example (X1, X2 with two decimals, "y" maximized from 0 to 1)
    // initialized with a classical first simplex; evaluated with the responses
    // 0.8, 0.6, 0.4; then moved once.  The windows of the initialization are open.
    void Running(Phase phase) {
        win->MdiArea()->closeAllSubWindows();
        QApplication::processEvents();
        WorkedExampleDefinition(FirstSimClassical, 2);
        Eng.AlgoInfo.SimplexMethod = MethodModified;
        InitializeOptimization(win);
        ASSERT_EQ(Eng.ProjStatus.FirstSimInitialized, 1);
        if (phase >= Evaluated) {
            const double y[] = {0.8, 0.6, 0.4};
            for (int32_t i = 0; i <= Eng.CurrSimList.UBound(); ++i) {
                Eng.CurrSimList[i].RVarVal[0] = y[i];
                Eng.CurrSimList[i].Evaluated = 1;
            }
            CalcFirstSimAggrMembership();
            TrialInfoToDbases(TiFirstSimEvaluated);
            Eng.ProjStatus.FirstSimEvaluated = 1;
            SetMCStatus(MCFirstSimplexEvaluated, 0);
        }
        if (phase == Moved) CalculateNewTrial();
        ASSERT_EQ(GetMainStatusBarMessage(), NextStep(phase));
        host.MCCodes.clear();
        dialogs.Boxes.clear();
        host.Errors.clear();
    }
    // Relabels, without telling any window, the store's first row and the last
    // trial the current-trial report lists (with the proposal that a restart
    // keeps the label of).
    void PutMarkers() {
        Eng.MainDbaseList[0].TrialNo = kDbaseMarker.toStdString();
        const bool moved = Eng.ProjStatus.FirstReflectionDone == 1;
        Eng.MainDbaseList[moved ? Eng.CurrTrialInfo.LastTrackNo : Eng.SimplexDim].TrialNo =
            kReportMarker.toStdString();
        if (moved) {
            Eng.EvTrial.TrialNo = kReportMarker.toStdString();
            Eng.CurrTrialInfo.LastTrialNo = kReportMarker.toStdString();
        }
    }
    mdiDbase* DbaseWin() const {
        return Shl.DbaseWinList.Count() > 0 ? qobject_cast<mdiDbase*>(Shl.DbaseWinList[0].data()) : nullptr;
    }
    mdiCurrTrial* CurrTrialWin() const {
        return Shl.CurrTrialWinList.Count() > 0 ? qobject_cast<mdiCurrTrial*>(Shl.CurrTrialWinList[0].data())
                                                 : nullptr;
    }
    bool DbaseWinRefreshed() const {
        mdiDbase* w = DbaseWin();
        return w && w->msgDbase->TextMatrix(2, Dbw.DbaseColTrialNo).startsWith(kDbaseMarker);
    }
    bool CurrTrialWinRefreshed() const {
        mdiCurrTrial* w = CurrTrialWin();
        return w && w->rtxCurrTrial->toPlainText().contains(kReportMarker);
    }
    int OpenWindows() const { return static_cast<int>(win->MdiArea()->subWindowList().size()); }

    frmDiaDefProj& Open(int tab) {
        dlg = std::make_unique<frmDiaDefProj>(win);
        dlg->SelectDefProjTab(tab);
        dlg->show();
        return *dlg;
    }
    static void Type(QLineEdit* box, const QString& text) {
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    void ClickOK() { QTest::mouseClick(dlg->cmdDefProjOK, Qt::LeftButton); }
    // The nine change flags in the order of their table, "1" for a set flag.
    std::string Flags() const {
        std::string s;
        for (int16_t f : {dlg->NoOfCVarChanged, dlg->NoOfRVarChanged, dlg->BasicInfoChanged, dlg->CVarChanged,
                          dlg->CVarStepRefMixChanged, dlg->RVarNameChanged, dlg->RVarMembChanged, dlg->AlgoChanged,
                          dlg->FirstSimTypeChanged})
            s += f == -1 ? '1' : f == 0 ? '0' : '?';
        return s;
    }

    ScriptedDialogs dialogs;
    std::unique_ptr<frmDiaDefProj> dlg;
};

const char* const kInitialize = "Please, initialize the optimization.";

struct RedefineCase {
    const char* What;
    Phase When;
    int Tab;
    std::function<void(frmDiaDefProj&)> Edit;
    // NoOfCVar NoOfRVar BasicInfo CVar CVarStepRefMix RVarName RVarMemb Algo FirstSimType
    const char* Flags;
    bool Restart;      // windows closed, whole definition committed
    bool Memberships;  // the store's current memberships recomputed
    std::vector<int32_t> MenuCodes;
    bool DbaseWindows, CurrTrialWindows;
    std::function<void()> Committed;  // what the committed definitions hold afterwards
};

TEST_F(Redefine, EdgeCases) {
    auto grid = [](frmDiaDefProj& d, int r, int c, const char* t) {
        d.msgDefCont->SetTextMatrix(r, c, QString::fromLatin1(t));
    };
    const RedefineCase cases[] = {
        {"no change", Moved, 1, [](frmDiaDefProj&) {}, "000000000", false, false, {}, false, false, [] {}},
        {"a response's unit", Moved, 3, [this](frmDiaDefProj& d) { Type(d.txtRVarUnit, "kg"); }, "000001000",
         false, false, {}, true, true,
         [] {
             EXPECT_EQ(Eng.RVarInfoList[0].Unit, "kg");
             EXPECT_EQ(Eng.RVarInfoList[0].HighLimit, 1.0);
         }},
        {"high limit after the first move", Moved, 3, [this](frmDiaDefProj& d) { Type(d.txtRVarHighLimit, "2"); },
         "000000100", false, true, {MCNewTrialCalculated}, true, true,
         [] { EXPECT_EQ(Eng.RVarInfoList[0].HighLimit, 2.0); }},
        {"high limit before the first move", Evaluated, 3,
         [this](frmDiaDefProj& d) { Type(d.txtRVarHighLimit, "2"); }, "000000100", false, true, {}, true, true,
         [] { EXPECT_EQ(Eng.RVarInfoList[0].HighLimit, 2.0); }},
        {"notes only", Moved, 1, [](frmDiaDefProj& d) { d.txtProjNotes->setPlainText("new notes"); }, "001000000",
         false, false, {}, false, true, [] { EXPECT_EQ(Eng.BasicInfo.ProjNotes, "new notes"); }},
        {"a coefficient only", Moved, 4, [this](frmDiaDefProj& d) { Type(d.txtRCoeff, "1.2"); }, "000000010", false,
         false, {}, false, true, [] { EXPECT_EQ(Eng.AlgoInfo.RCoeff, 1.2); }},
        {"a step size before the responses", Initialized, 2, [grid](frmDiaDefProj& d) { grid(d, 1, 3, "3"); },
         "000110000", true, false, {MCQNStarted, MCProjectDefined}, false, false,
         [] { EXPECT_EQ(Eng.CVarInfoList[0].StepSize, 3.0); }},
        {"the first-simplex type before the responses", Initialized, 4,
         [](frmDiaDefProj& d) { QTest::mouseClick(d.optFirstSimplex[0], Qt::LeftButton, {}, QPoint(6, 6)); },
         "000000011", true, false, {MCQNStarted, MCProjectDefined}, false, false,
         [] { EXPECT_EQ(Eng.AlgoInfo.FirstSimplexType, FirstSimModified); }},
        {"a name with a step size", Initialized, 2,
         [grid](frmDiaDefProj& d) {
             grid(d, 1, 1, "Temp");
             grid(d, 1, 3, "3");
         },
         "000110000", true, false, {MCQNStarted, MCProjectDefined}, false, false,
         [] {
             EXPECT_EQ(Eng.CVarInfoList[0].Name, "Temp");
             EXPECT_EQ(Eng.CVarInfoList[0].StepSize, 3.0);
         }},
    };
    for (const RedefineCase& c : cases) {
        SCOPED_TRACE(c.What);
        Running(c.When);
        const auto rowsBefore = Eng.MainDbaseList.Count();
        const double membBefore = Eng.MainDbaseList[0].CurrMemb;
        const ProjStatusRec phaseBefore = Eng.ProjStatus;
        const int windowsBefore = OpenWindows();
        ASSERT_GE(windowsBefore, 2);  // a database and a current-trial window
        auto& d = Open(c.Tab);
        c.Edit(d);
        PutMarkers();
        ClickOK();
        EXPECT_TRUE(d.IsUnloaded());
        EXPECT_EQ(Flags(), c.Flags);
        EXPECT_EQ(host.MCCodes, c.MenuCodes);
        // The text of what to do next, also after a new trial was proposed.
        EXPECT_EQ(GetMainStatusBarMessage(), c.Restart ? kInitialize : NextStep(c.When));
        for (const auto& b : dialogs.Boxes) ADD_FAILURE() << b.Text;
        for (const auto& e : host.Errors) ADD_FAILURE() << e;
        c.Committed();
        if (c.Restart) {
            EXPECT_EQ(OpenWindows(), 0);
            EXPECT_EQ(Eng.ProjStatus.ProjDefined, 1);
            EXPECT_EQ(Eng.ProjStatus.FirstSimInitialized, phaseBefore.FirstSimInitialized);
            EXPECT_EQ(Eng.MainDbaseList.Count(), rowsBefore);
            EXPECT_TRUE(win->findChild<QAction*>("mnuOptimizeInitializeOptimization")->isEnabled());
            EXPECT_FALSE(win->findChild<QAction*>("mnuOptimizeEnterResponse")->isEnabled());
            continue;
        }
        EXPECT_EQ(OpenWindows(), windowsBefore);
        EXPECT_EQ(DbaseWinRefreshed(), c.DbaseWindows);
        EXPECT_EQ(CurrTrialWinRefreshed(), c.CurrTrialWindows);
        if (c.Memberships)
            EXPECT_NEAR(Eng.MainDbaseList[0].CurrMemb, membBefore / 2.0, 1e-12);  // y / (2 - 0) instead of y / 1
        else
            EXPECT_EQ(Eng.MainDbaseList[0].CurrMemb, membBefore);
        // The database window shows the new memberships: they were recomputed before it was written.
        EXPECT_EQ(DbaseWin()->msgDbase->TextMatrix(2, Dbw.DbaseColCurrMemb),
                  QString::fromStdString(MembershipText(Eng.MainDbaseList[0].CurrMemb)));
    }
}

TEST_F(Redefine, CommittedReservedCountsAsANameChangeAtEveryOK) {
    Running(Moved);
    Eng.RVarInfoList[0].Reserved = 7.0;  // only a project file brings this
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        auto& d = Open(1);
        PutMarkers();
        ClickOK();
        EXPECT_TRUE(d.IsUnloaded());
        EXPECT_EQ(Flags(), "000001000");
        EXPECT_TRUE(DbaseWinRefreshed());
        EXPECT_TRUE(CurrTrialWinRefreshed());
        EXPECT_EQ(Eng.RVarInfoList[0].Reserved, 7.0);  // names only: Reserved stays
    }
    // A membership change copies every field, Reserved with it.
    auto& d = Open(3);
    Type(d.txtRVarHighLimit, "2");
    ClickOK();
    EXPECT_EQ(Flags(), "000001100");
    EXPECT_EQ(Eng.RVarInfoList[0].Reserved, 0.0);
}

TEST_F(Redefine, LoweredCountRestartsWithoutAnErrorReport) {
    Running(Initialized);
    dialogs.Answers = {AnswerOK};  // "the values beyond are lost": OK
    auto& d = Open(2);
    Type(d.txtNumOfCVar, "1");
    QTest::keyClick(d.txtNumOfCVar, Qt::Key_Return);
    ASSERT_EQ(Eng.DefProjNoOfCVar, 1);
    dialogs.Boxes.clear();
    ClickOK();
    EXPECT_TRUE(d.IsUnloaded());
    EXPECT_TRUE(host.Errors.empty());
    EXPECT_TRUE(dialogs.Boxes.empty());
    EXPECT_EQ(Flags().substr(0, 1), "1");
    EXPECT_EQ(Eng.NoOfCVar, 1);
    EXPECT_EQ(Eng.ProjStatus.NoOfCVarSlots, 1);
    EXPECT_EQ(Eng.CVarInfoList.Count(), 1);
    EXPECT_EQ(OpenWindows(), 0);
    EXPECT_EQ(host.MCCodes, (std::vector<int32_t>{MCQNStarted, MCProjectDefined}));
    EXPECT_EQ(GetMainStatusBarMessage(), kInitialize);
}

TEST_F(Redefine, NameAfterTheResponsesLeavesTheSimplexSettingsAlone) {
    // A mixture project (X2 and X3 components, X3 the fill) whose first simplex has responses.
    DefineProject(3, 1, 2, 2);
    Eng.RVarInfoList[0].Name = "y";
    Eng.RVarInfoList[0].HighLimit = 1.0;
    Eng.ProjStatus.FirstSimInitialized = 1;
    Eng.ProjStatus.FirstSimEvaluated = 1;
    Eng.ProjStatus.FirstReflectionDone = 1;
    Eng.CVarInfoList[1].RefValue = 40.0;
    Eng.CVarInfoList[2].RefValue = 60.0;
    // The fill variable is X2 here (as a project file may have it); the dialog would choose another.
    Eng.CVarInfoList[1].MixFill = 1;
    Eng.CVarInfoList[2].MixFill = 0;
    Eng.ProjStatus.MixFillCVarIndex = 1;
    const auto committed = Eng.CVarInfoList;
    auto& d = Open(2);
    d.msgDefCont->SetTextMatrix(1, 1, "Temp");
    // What the locked columns might hold by now: other steps and reference values.
    d.msgDefCont->SetTextMatrix(2, 3, "7");
    d.msgDefCont->SetTextMatrix(2, 4, "30");
    d.msgDefCont->SetTextMatrix(3, 4, "70");
    d.msgDefCont->SetTextMatrix(2, 5, "4");
    ClickOK();
    for (const auto& b : dialogs.Boxes) ADD_FAILURE() << b.Text;
    EXPECT_TRUE(d.IsUnloaded());
    EXPECT_EQ(Flags(), "000100000");
    EXPECT_EQ(Eng.CVarInfoList[0].Name, "Temp");
    EXPECT_EQ(Eng.CVarInfoList[1].Decimals, 4);
    for (int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Eng.CVarInfoList[i].StepSize, committed[i].StepSize);
        EXPECT_EQ(Eng.CVarInfoList[i].RefValue, committed[i].RefValue);
        EXPECT_EQ(Eng.CVarInfoList[i].Mixture, committed[i].Mixture);
        EXPECT_EQ(Eng.CVarInfoList[i].MixFill, committed[i].MixFill);
    }
    EXPECT_EQ(Eng.ProjStatus.MixFillCVarIndex, 1);
    EXPECT_EQ(Eng.ProjStatus.MixtureProject, -1);
    EXPECT_EQ(Eng.SimplexDim, 2);
}

TEST_F(Redefine, UnchangedOKKeepsValuesOfSeventeenDigits) {
    for (Phase phase : {Initialized, Moved}) {
        SCOPED_TRACE(phase);
        Running(phase);
        // Values no text of 15 digits gives back exactly.
        RVarRec& y = Eng.RVarInfoList[0];
        y.LowLimit = 0.1 + 0.2;          // 0.30000000000000004
        y.HighLimit = 1.0000000000000002;
        y.Influence = 0.70000000000000007;
        y.MFunction = 2.0000000000000004;
        Eng.CVarInfoList[0].StepSize = 1.0000000000000002;
        Eng.CVarInfoList[1].RefValue = 10.000000000000002;
        Eng.AlgoInfo.ECoeff = 2.0000000000000004;
        ASSERT_NE(NumToText(y.LowLimit), "0.30000000000000004");
        const auto cvars = Eng.CVarInfoList;
        const auto rvars = Eng.RVarInfoList;
        const AlgoRec algo = Eng.AlgoInfo;
        // Every page visited, every response shown.
        auto& d = Open(1);
        for (int tab : {2, 3, 4, 1}) d.SelectDefProjTab(tab);
        PutMarkers();
        ClickOK();
        EXPECT_TRUE(d.IsUnloaded());
        EXPECT_EQ(Flags(), "000000000");
        EXPECT_EQ(Eng.CVarInfoList, cvars);
        EXPECT_EQ(Eng.RVarInfoList, rvars);
        EXPECT_EQ(Eng.AlgoInfo, algo);
        EXPECT_FALSE(DbaseWinRefreshed());
        EXPECT_FALSE(CurrTrialWinRefreshed());
        EXPECT_TRUE(host.MCCodes.empty());
        EXPECT_EQ(GetMainStatusBarMessage(), NextStep(phase));
    }
}

TEST_F(Redefine, TypedBackLimitKeepsTheCommittedValue) {
    Running(Moved);
    Eng.RVarInfoList[0].HighLimit = 1.0000000000000002;
    const double committed = Eng.RVarInfoList[0].HighLimit;
    auto& d = Open(3);
    const QString shown = d.txtRVarHighLimit->text();
    Type(d.txtRVarHighLimit, "3");
    Type(d.txtRVarHighLimit, shown);  // the text the dialog wrote, again
    ClickOK();
    EXPECT_EQ(Flags(), "000000000");
    EXPECT_EQ(Eng.RVarInfoList[0].HighLimit, committed);
}

TEST_F(Redefine, HighLimitAfterAReevaluationTrialWasMeasured) {
    Running(Moved);
    // The proposed trial's responses, then a reevaluation of vertex 1 is
    // proposed and its responses are stored; the next step is not yet taken.
    Eng.EvTrial.RVarVal[0] = 0.7;
    Eng.EvTrial.Evaluated = 1;
    CalculateAggrMembership(Eng.EvTrial);
    TrialInfoToDbases(TiTrialEvaluated);
    Eng.CurrTrialInfo.Evaluated = 1;
    Eng.ProjStatus.ReEvPending = -1;
    Eng.ProjStatus.ReEvIndex = 1;
    const int32_t vertexRow = Eng.CurrSimList[1].TrackNo;
    ReEvaluate();
    Eng.ReEvTrial.RVarVal[0] = 0.5;
    Eng.ReEvTrial.Evaluated = 1;
    CalculateAggrMembership(Eng.ReEvTrial);
    TrialInfoToDbases(TiReEvTrialEvaluated);
    Eng.CurrTrialInfo.Evaluated = 1;
    const int32_t reEvRow = Eng.ReEvTrial.TrackNo;
    ASSERT_EQ(reEvRow, Eng.MainDbaseList.UBound());
    host.Errors.clear();

    auto& d = Open(3);
    Type(d.txtRVarHighLimit, "2");
    ClickOK();
    EXPECT_TRUE(d.IsUnloaded());
    EXPECT_TRUE(host.Errors.empty());
    EXPECT_EQ(Eng.ProjStatus.ReEvPending, 0);
    // Every row still holds its own number; the new trial has a row of its own.
    for (int32_t r = 0; r <= Eng.MainDbaseList.UBound(); ++r) EXPECT_EQ(Eng.MainDbaseList[r].TrackNo, r) << r;
    EXPECT_EQ(Eng.EvTrial.TrackNo, reEvRow + 1);
    EXPECT_EQ(Eng.MainDbaseList.UBound(), reEvRow + 1);
    EXPECT_EQ(Eng.MainDbaseList[reEvRow].RVarVal[0], 0.5);
    // The simplex it came from holds the measured reevaluation in the vertex's place.
    bool reEvInSimplex = false, oldVertexInSimplex = false;
    for (const TrialRec& v : Eng.CurrSimList) {
        reEvInSimplex = reEvInSimplex || v.TrackNo == reEvRow;
        oldVertexInSimplex = oldVertexInSimplex || v.TrackNo == vertexRow;
    }
    EXPECT_TRUE(reEvInSimplex);
    EXPECT_FALSE(oldVertexInSimplex);
    EXPECT_EQ(Eng.MainDbaseList[reEvRow].InSimplex, 1);
    EXPECT_EQ(Eng.MainDbaseList[vertexRow].InSimplex, 0);
    EXPECT_EQ(host.MCCodes, (std::vector<int32_t>{MCNewTrialCalculated}));
}

}  // namespace
