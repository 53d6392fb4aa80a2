// The tutorial simulators: which trial they read and write, their range
// tests and messages, Set's enabling and the vertex cycle, the refusals of
// bad input, and their windows, keys and layout.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <functional>
#include <memory>

#include "HelpService.h"
#include "OptimizeTestSupport.h"
#include "QxText.h"
#include "QxTextBox.h"
#include "TrialEvalState.h"
#include "Twips.h"
#include "TypedNumberCases.h"
#include "frmDiaTutorA.h"
#include "frmDiaTutorB.h"
#include "frmDiaTutorC.h"
#include "frmMain.h"
#include "modProjectLife.h"
#include "modRounding.h"

namespace quendrix::test {
namespace {

// Engine host that keeps each unanticipated-error report as "procedure|number|description" instead
// of showing it. Tests can then demand an empty list, or one exact entry such as
// "TutorialAReponse|6|Overflow" in the overflow test.
class KeepErrorsHost : public ShellHost {
public:
    std::vector<std::string> Errors;
    void UnanticipatedErrorMessage(const std::string& procedure, int32_t number,
                                   const std::string& description) override {
        Errors.push_back(procedure + "|" + std::to_string(number) + "|" + description);
    }
};

// A deterministic stand-in for the uniform generator, restartable so that a
// test can replay the deviates a dialog used.
struct Uniforms {
    // Starts at 1, so every freshly built Uniforms gives the same sequence of values.
    uint32_t state = 1;
    // Each call advances the state by one linear congruential step, which wraps modulo 2^32 in
    // uint32_t. The top 24 bits are then divided by 2^24, so the result lies in [0, 1). Worked
    // from state 1: the new state is 1103527590, 1103527590 >> 8 = 4310654, and 4310654 / 16777216
    // ≈ 0.2569.
    double operator()() {
        state = state * 1103515245u + 12345u;
        return static_cast<double>(state >> 8) / 16777216.0;
    }
};

// Each test gets a fresh parent window, a fresh set of scripted message boxes and a fresh error
// host. Every dialog under test is parented to win and draws its random deviates from uniforms.
class TutorDialogs : public ::testing::Test {
protected:
    // The order matters here. Quitting on the last closed window is turned off, so closing a
    // dialog cannot end the application in mid-run. The DPI is fixed at 96 so that twip
    // conversions in the layout test give fixed numbers. The host is installed before the project
    // defaults so that any report made during setup lands in host.Errors. The feed is attached
    // only after Restart, so the first draw comes from a fresh generator.
    void SetUp() override {
        QApplication::setQuitOnLastWindowClosed(false);
        SetScreenDpiForTests(96, 96);
        SetEngineHost(&host);
        SetVariableStartValues();
        SetProjectDefaultValues();
        Tev.TutorVertexIndex = 0;
        Restart();
        EngServices.Random.Feed = [this] { return uniforms(); };
    }
    // Undoes SetUp. The feed is removed and the saved-deviate flag cleared before the host and DPI
    // are dropped, so no later test reuses this test's deviates.
    void TearDown() override {
        EngServices.Random.Feed = nullptr;
        EngServices.SavedDeviateValid = 0;
        SetVariableStartValues();
        SetEngineHost(nullptr);
        SetScreenDpiForTests(0, 0);
    }
    // Restarts the deviates: the next calculation uses the same ones as the last restart.
    void Restart() {
        // Both the generator and the engine's saved-deviate flag are reset together. Resetting
        // only the generator would leave the flag as it was, and the model could then see
        // different deviates than Expected replays.
        uniforms = Uniforms();
        EngServices.SavedDeviateValid = 0;
    }
    // A project of the tutorial's shape with an initialized, unevaluated first simplex.
    static void Project(char letter, const std::vector<std::vector<double>>& vertices) {
        // DefineProject is called with the arguments each tutorial shape takes. The vertex lists
        // from Vertices have three entries for A and B and four for C.
        if (letter == 'A') DefineProject(3, 1, 3);
        if (letter == 'B') DefineProject(2, 2);
        if (letter == 'C') DefineProject(3, 2);
        std::vector<TrialRec> v;
        for (size_t i = 0; i < vertices.size(); ++i) {
            // Each vertex is built with its list position as index, and its control values are
            // copied position by position.
            TrialRec t = MakeVertex({}, 0.0, static_cast<int32_t>(i));
            for (size_t j = 0; j < vertices[i].size(); ++j) t.CVarVal[static_cast<int64_t>(j)] = vertices[i][j];
            // Vertices start unevaluated, so a test can see exactly which ones Set marks as
            // evaluated.
            t.Evaluated = 0;
            v.push_back(t);
        }
        SetFirstSimplex(v);
        // Left unevaluated, so the dialogs read vertices from CurrSimList through the vertex index
        // rather than from EvTrial or ReEvTrial.
        Eng.ProjStatus.FirstSimEvaluated = 0;
    }
    // Middle settings of each tutorial. For B and C they lie inside the ranges that kRangeCases
    // shows the simulators accept.
    static std::vector<double> Centre(char letter) {
        if (letter == 'A') return {30, 30, 40};
        if (letter == 'B') return {0.35, 1.75};
        return {1.03, 245, 2.9};
    }
    // Builds the k+1 vertices: i runs 0..2 for A and B and 0..3 for C. Only the first coordinate
    // moves, by a fixed step per vertex. For example, B gives 0.35, 0.40 and 0.45, and C gives
    // 1.03, 1.035, 1.04 and 1.045, all inside the accepted ranges, so every vertex passes the
    // range test.
    static std::vector<std::vector<double>> Vertices(char letter) {
        std::vector<std::vector<double>> v;
        for (int i = 0; i <= (letter == 'C' ? 3 : 2); ++i) {
            std::vector<double> c = Centre(letter);
            c[0] += (letter == 'A' ? 5.0 : letter == 'B' ? 0.05 : 0.005) * i;
            v.push_back(c);
        }
        return v;
    }
    // Building the dialog loads it: the range tests check for the load message right after Make,
    // before any click.
    std::unique_ptr<TutorSimulatorDialog> Make(char letter) {
        if (letter == 'A') return std::make_unique<frmDiaTutorA>(&win);
        if (letter == 'B') return std::make_unique<frmDiaTutorB>(&win);
        return std::make_unique<frmDiaTutorC>(&win);
    }
    // The simulator of a project of its shape, shown and active.
    std::unique_ptr<TutorSimulatorDialog> Active(char letter) {
        Project(letter, Vertices(letter));
        Tev.TutorVertexIndex = 0;
        auto d = Make(letter);
        d->show();
        d->activateWindow();
        // EXPECT rather than ASSERT, because gtest's fatal ASSERT macros can only be used in
        // functions returning void.
        EXPECT_TRUE(QTest::qWaitForWindowActive(d.get()));
        return d;
    }
    // Current text of each field, in field order, for comparison against Shown.
    static std::vector<std::string> Texts(const std::vector<QxTextBox*>& f) {
        std::vector<std::string> t;
        for (auto* b : f) t.push_back(b->text().toStdString());
        return t;
    }
    static std::vector<std::string> Texts(const std::vector<QLineEdit*>& f) {
        std::vector<std::string> t;
        for (auto* b : f) t.push_back(b->text().toStdString());
        return t;
    }
    // Fields are compared as text, so the expected numbers are formatted with NumToText as well.
    static std::vector<std::string> Shown(const std::vector<double>& v) {
        std::vector<std::string> t;
        for (double x : v) t.push_back(NumToText(x));
        return t;
    }
    static void Type(TutorSimulatorDialog& d, const std::vector<std::string>& values) {
        // Value i goes into setting field i; fields beyond the given values keep their text.
        for (size_t i = 0; i < values.size(); ++i) d.SettingFields[i]->setText(QString::fromStdString(values[i]));
    }
    // The responses the dialog's model gives for `settings` with the deviates since the last Restart.
    std::vector<double> Expected(const TutorSimulatorDialog& d, const std::vector<double>& settings) {
        // Restarting first makes the model consume the same deviates the dialog will draw after
        // the final Restart. Each response is rounded to its table's Decimals, so it compares
        // equal to what the dialog shows and stores.
        Restart();
        std::vector<double> r;
        for (const auto& table : d.Table().Responses)
            r.push_back(OwnRound(d.Table().Model(settings, table.ResponseNo), table.Decimals));
        // The second Restart leaves the generator where the dialog's next calculation must start,
        // so the dialog reproduces the values computed here.
        Restart();
        return r;
    }
    // Returns the message codes shown since the last clear and then clears them, so each check
    // sees only the messages of one action.
    std::vector<int32_t> Codes() {
        auto c = ShownMessageCodes(dialogs);
        dialogs.Boxes.clear();
        return c;
    }
    // The trial's responses as a vector, directly comparable with Expected.
    static std::vector<double> Responses(const TrialRec& t) { return {t.RVarVal.begin(), t.RVarVal.end()}; }

    KeepErrorsHost host;
    frmMain win;
    ScriptedDialogs dialogs;
    Uniforms uniforms;
};

// ---------------------------------------------------------------------------
// Range tests and their messages

struct RangeCase {
    // Which simulator the case applies to.
    char letter;
    // Settings given to vertex 0, or typed into the fields, depending on the test.
    std::vector<double> settings;
    // Whether the simulator's range test accepts the settings.
    bool feasible;
};

// The true cases sit exactly on the bounds, showing that the bounds are inclusive. Each false case
// moves one coordinate just past a bound and keeps the others at the centre. For example, B {0.09,
// 1.75} falls below the 0.1 that {0.1, 1} shows is accepted.
const RangeCase kRangeCases[] = {
    {'A', {150, -20, 3}, true},  // A has no range test
    {'B', {0.1, 1}, true},       {'B', {0.6, 2.5}, true},          {'B', {0.09, 1.75}, false},
    {'B', {0.61, 1.75}, false},  {'B', {0.35, 0.99}, false},       {'B', {0.35, 2.51}, false},
    {'C', {1, 100, 1}, true},    {'C', {1.06, 400, 4.5}, true},    {'C', {0.999, 245, 2.9}, false},
    {'C', {1.061, 245, 2.9}, false}, {'C', {1.03, 99.9, 2.9}, false}, {'C', {1.03, 400.1, 2.9}, false},
    {'C', {1.03, 245, 0.99}, false}, {'C', {1.03, 245, 4.51}, false},
};

// Code expected when Set is pressed on out-of-range settings: 1002 for B, 1001 otherwise. A never
// reaches it, since every A case is feasible.
int32_t SetMessage(char letter) { return letter == 'B' ? 1002 : 1001; }

// For each case vertex 0 itself carries the case settings. Messages are checked after load, after
// Calc. and after Set.
TEST_F(TutorDialogs, RangeLimitsReadFromTheTrial) {
    for (const auto& c : kRangeCases) {
        SCOPED_TRACE(std::string(1, c.letter) + " " + NumToText(c.settings[0]) + " " + NumToText(c.settings[1]));
        std::vector<std::vector<double>> v = Vertices(c.letter);
        v[0] = c.settings;
        Project(c.letter, v);
        Tev.TutorVertexIndex = 0;
        dialogs.Boxes.clear();
        auto d = Make(c.letter);
        // An out-of-range trial already shows 1001 once when the dialog loads.
        EXPECT_EQ(Codes(), c.feasible ? std::vector<int32_t>{} : std::vector<int32_t>{1001}) << "Load";
        EXPECT_EQ(Texts(d->SettingFields), Shown(c.settings));
        // Set starts disabled and needs a Calc. first.
        EXPECT_FALSE(d->SetButton->isEnabled());
        // Computed before DoneClick, because Expected ends with a Restart, so the dialog then
        // draws the same deviates.
        const auto want = Expected(*d, c.settings);
        d->DoneClick();
        EXPECT_EQ(Codes(), c.feasible ? std::vector<int32_t>{} : std::vector<int32_t>{1001}) << "Calc.";
        // For infeasible settings the response fields stay empty instead of showing model values.
        EXPECT_EQ(Texts(d->ResponseFields),
                  c.feasible ? Shown(want) : std::vector<std::string>(want.size(), ""));
        EXPECT_TRUE(d->SetButton->isEnabled()) << "every Calc. enables Set";
        d->SetRValClick();
        EXPECT_EQ(Codes(), c.feasible ? std::vector<int32_t>{} : std::vector<int32_t>{SetMessage(c.letter)}) << "Set";
        // An infeasible trial is neither marked evaluated nor given responses; they stay 0.
        EXPECT_EQ(Eng.CurrSimList[0].Evaluated, c.feasible ? 1 : 0);
        EXPECT_EQ(Responses(Eng.CurrSimList[0]), c.feasible ? want : std::vector<double>(want.size(), 0.0));
        // Set moved on to the next vertex whether it stored or not, with no message for it.
        EXPECT_EQ(Tev.TutorVertexIndex, 1);
        // After the move, the next vertex's settings are loaded, the responses are cleared and Set
        // is disabled again.
        EXPECT_EQ(Texts(d->SettingFields), Shown(v[1]));
        EXPECT_EQ(Texts(d->ResponseFields), std::vector<std::string>(want.size(), ""));
        EXPECT_FALSE(d->SetButton->isEnabled());
    }
    EXPECT_TRUE(host.Errors.empty());
}

// Vertex 0 keeps the in-range centre settings, so the load shows nothing. The case settings are
// typed instead, and the range test applies to what was typed.
TEST_F(TutorDialogs, RangeLimitsTyped) {
    for (const auto& c : kRangeCases) {
        SCOPED_TRACE(std::string(1, c.letter) + " " + NumToText(c.settings[0]) + " " + NumToText(c.settings[1]));
        Project(c.letter, Vertices(c.letter));
        Tev.TutorVertexIndex = 0;
        dialogs.Boxes.clear();
        auto d = Make(c.letter);
        EXPECT_TRUE(Codes().empty());
        Type(*d, Shown(c.settings));
        d->DoneClick();
        EXPECT_EQ(Codes(), c.feasible ? std::vector<int32_t>{} : std::vector<int32_t>{1001});
        d->SetRValClick();
        EXPECT_EQ(Codes(), c.feasible ? std::vector<int32_t>{} : std::vector<int32_t>{SetMessage(c.letter)});
        // Feasible typed settings are evaluated and stored as responses, but the next line shows
        // the trial's own settings are not overwritten.
        EXPECT_EQ(Eng.CurrSimList[0].Evaluated, c.feasible ? 1 : 0);
        // The trial keeps its own settings.
        EXPECT_EQ(Values(Eng.CurrSimList[0]), Vertices(c.letter)[0]);
    }
}

// ---------------------------------------------------------------------------
// Typed settings, the vertex cycle, the trial after the first simplex

TEST_F(TutorDialogs, TypedSettingsChangeOnlyTheResponses) {
    // Each simulator in turn calculates with typed settings and then stores the responses.
    for (char letter : {'A', 'B', 'C'}) {
        SCOPED_TRACE(letter);
        Project(letter, Vertices(letter));
        Tev.TutorVertexIndex = 0;
        auto d = Make(letter);
        std::vector<double> typed = Centre(letter);
        // Only the last coordinate moves: A 40 to 47, B 1.75 to 2.25, C 2.9 to 3.4, all still in
        // range.
        typed.back() += letter == 'A' ? 7 : 0.5;
        Type(*d, Shown(typed));
        const auto want = Expected(*d, typed);
        d->DoneClick();
        EXPECT_EQ(Texts(d->ResponseFields), Shown(want));
        // Decimals: A 3; B 3 and 3; C 0 and 1.
        for (size_t j = 0; j < want.size(); ++j)
            EXPECT_EQ(want[j], OwnRound(want[j], d->Table().Responses[j].Decimals));
        // Set stores the responses computed from the typed values, while the trial keeps vertex
        // 0's settings.
        d->SetRValClick();
        EXPECT_EQ(Responses(Eng.CurrSimList[0]), want);
        EXPECT_EQ(Values(Eng.CurrSimList[0]), Vertices(letter)[0]);
        // With the index reset to 0, GetCVar reloads the fields from the trial, showing that the
        // typed values were never written back.
        Tev.TutorVertexIndex = 0;
        d->GetCVar();
        EXPECT_EQ(Texts(d->SettingFields), Shown(Vertices(letter)[0]));
    }
    // Same decimals as listed above, read from the static tables without a dialog.
    EXPECT_EQ(std::vector<int32_t>({frmDiaTutorA::Table().Responses[0].Decimals,
                                    frmDiaTutorB::Table().Responses[0].Decimals,
                                    frmDiaTutorB::Table().Responses[1].Decimals,
                                    frmDiaTutorC::Table().Responses[0].Decimals,
                                    frmDiaTutorC::Table().Responses[1].Decimals}),
              std::vector<int32_t>({3, 3, 3, 0, 1}));
    EXPECT_TRUE(host.Errors.empty());
}

// Pressing Calc. and Set once per vertex must visit each vertex in list order.
TEST_F(TutorDialogs, KPlusOneSetsVisitEveryVertexAndWrap) {
    for (char letter : {'A', 'B', 'C'}) {
        SCOPED_TRACE(letter);
        const auto v = Vertices(letter);
        Project(letter, v);
        Tev.TutorVertexIndex = 0;
        auto d = Make(letter);
        // Before each Calc., the fields must show vertex i; after Set, that vertex is marked
        // evaluated.
        for (size_t i = 0; i < v.size(); ++i) {
            EXPECT_EQ(Texts(d->SettingFields), Shown(v[i]));
            d->DoneClick();
            d->SetRValClick();
            EXPECT_EQ(Eng.CurrSimList[static_cast<int64_t>(i)].Evaluated, 1);
        }
        // After k+1 Sets the index wraps to 0 and the first vertex is shown again.
        EXPECT_EQ(Tev.TutorVertexIndex, 0);
        EXPECT_EQ(Texts(d->SettingFields), Shown(v[0]));
        // An index left past the last vertex starts again at 0 when the dialog loads.
        Tev.TutorVertexIndex = static_cast<int32_t>(v.size()) + 3;
        // Loading with the index at v.size() + 3 resets it to 0 before reading a vertex.
        auto again = Make(letter);
        EXPECT_EQ(Tev.TutorVertexIndex, 0);
        EXPECT_EQ(Texts(again->SettingFields), Shown(v[0]));
    }
}

// Once FirstReflectionDone is set, the dialog works on EvTrial when ReEvPending is 0 and on
// ReEvTrial when it is -1.
TEST_F(TutorDialogs, AfterTheFirstMoveTheProposedOrTheReevaluationTrial) {
    for (char letter : {'A', 'B', 'C'}) {
        for (int16_t reEv : {int16_t{0}, int16_t{-1}}) {
            SCOPED_TRACE(std::string(1, letter) + (reEv ? " reevaluation" : " proposed"));
            Project(letter, Vertices(letter));
            Eng.ProjStatus.FirstReflectionDone = 1;
            Eng.ProjStatus.ReEvPending = reEv;
            // Copies of vertices 1 and 2, whose first settings differ, so the shown fields tell
            // which trial was read.
            Eng.EvTrial = Eng.CurrSimList[1];
            Eng.ReEvTrial = Eng.CurrSimList[2];
            // Set to 1 so the next checks can see that the index is neither used nor advanced.
            Tev.TutorVertexIndex = 1;
            // References into Eng, so the checks after Set read the engine's own copies.
            TrialRec& target = reEv ? Eng.ReEvTrial : Eng.EvTrial;
            const TrialRec& other = reEv ? Eng.EvTrial : Eng.ReEvTrial;
            auto d = Make(letter);
            EXPECT_EQ(Texts(d->SettingFields), Shown(Values(target)));
            const auto want = Expected(*d, Values(target));
            d->DoneClick();
            d->SetRValClick();
            EXPECT_EQ(Responses(target), want);
            EXPECT_EQ(target.Evaluated, 1);
            EXPECT_EQ(other.Evaluated, 0);
            EXPECT_EQ(Tev.TutorVertexIndex, 1) << "no vertex counting after the first move";
            EXPECT_EQ(Texts(d->SettingFields), Shown(Values(target))) << "Set keeps showing the same trial";
            // Because EvTrial and ReEvTrial are copies, the simplex vertices themselves must stay
            // unevaluated.
            for (const auto& t : Eng.CurrSimList) EXPECT_EQ(t.Evaluated, 0);
        }
    }
}

// ---------------------------------------------------------------------------
// Refused input

TEST_F(TutorDialogs, SettingsThatAreNoNumbersGiveMessage13AndStoreNothing) {
    // Each bad string goes into the second setting field and must be refused with code 13.
    for (char letter : {'A', 'B', 'C'}) {
        for (const char* bad : {"", "abc", "-", "1,5,"}) {
            SCOPED_TRACE(std::string(1, letter) + " '" + bad + "'");
            Project(letter, Vertices(letter));
            Tev.TutorVertexIndex = 0;
            dialogs.Boxes.clear();
            auto d = Make(letter);
            // Calc. before any good calculation: no responses, Set stays disabled.
            d->SettingFields[1]->setText(QString::fromLatin1(bad));
            // Calc. with a bad field: message 13, no responses, Set still disabled.
            d->DoneClick();
            EXPECT_EQ(Codes(), std::vector<int32_t>{13});
            EXPECT_EQ(Texts(d->ResponseFields), std::vector<std::string>(d->ResponseFields.size(), ""));
            EXPECT_FALSE(d->SetButton->isEnabled());
            // After a good calculation: the shown responses and Set stay as they were ...
            Type(*d, Shown(Vertices(letter)[0]));
            // A good Calc., whose responses are kept for comparison.
            d->DoneClick();
            const auto shown = Texts(d->ResponseFields);
            d->SettingFields[1]->setText(QString::fromLatin1(bad));
            // A second refusal must not clear the earlier responses or disable Set.
            d->DoneClick();
            EXPECT_EQ(Codes(), std::vector<int32_t>{13});
            EXPECT_EQ(Texts(d->ResponseFields), shown);
            EXPECT_TRUE(d->SetButton->isEnabled());
            // ... and Set stops at once: nothing stored, no move, the field kept for correcting.
            d->SetRValClick();
            // Set refuses too, with no other message, before storing or moving on.
            EXPECT_EQ(Codes(), std::vector<int32_t>{13});
            EXPECT_EQ(Eng.CurrSimList[0].Evaluated, 0);
            EXPECT_EQ(Tev.TutorVertexIndex, 0);
            EXPECT_EQ(d->SettingFields[1]->text().toStdString(), bad);
            EXPECT_EQ(Texts(d->ResponseFields), shown);
            EXPECT_TRUE(d->SetButton->isEnabled());
            // Corrected, Set stores.
            Type(*d, Shown(Vertices(letter)[0]));
            // The earlier good responses are still shown, so this Set stores them and moves on to
            // vertex 1 without a new Calc.
            d->SetRValClick();
            EXPECT_TRUE(Codes().empty());
            EXPECT_EQ(Eng.CurrSimList[0].Evaluated, 1);
            EXPECT_EQ(Tev.TutorVertexIndex, 1);
        }
    }
    EXPECT_TRUE(host.Errors.empty());
}

// Only B and C, since A has no range test to leave the responses empty.
TEST_F(TutorDialogs, SetWithAnEmptyResponseGivesMessage12AndGoesOn) {
    for (char letter : {'B', 'C'}) {
        SCOPED_TRACE(letter);
        std::vector<std::vector<double>> v = Vertices(letter);
        Project(letter, v);
        Tev.TutorVertexIndex = 0;
        dialogs.Boxes.clear();
        auto d = Make(letter);
        std::vector<double> outside = Centre(letter);
        // 5 lies above the first upper bound of both B (0.6) and C (1.06).
        outside[0] = 5;
        Type(*d, Shown(outside));
        d->DoneClick();  // range test fails: responses stay empty, Set enabled
        EXPECT_EQ(Codes(), std::vector<int32_t>{1001});
        // Typing good settings without a Calc. leaves the response fields empty, so Set meets an
        // empty response.
        Type(*d, Shown(Centre(letter)));
        d->SetRValClick();
        // Message 12: the trial is not stored and its responses stay 0. The dialog still moves to
        // vertex 1, loads it and disables Set.
        EXPECT_EQ(Codes(), std::vector<int32_t>{12});
        EXPECT_EQ(Eng.CurrSimList[0].Evaluated, 0);
        EXPECT_EQ(Responses(Eng.CurrSimList[0]), std::vector<double>(2, 0.0));
        EXPECT_EQ(Tev.TutorVertexIndex, 1);
        EXPECT_EQ(Texts(d->SettingFields), Shown(v[1]));
        EXPECT_FALSE(d->SetButton->isEnabled());
    }
    EXPECT_TRUE(host.Errors.empty());
}

// A typed response goes into the trial: one beyond the number limit is
// refused with the limit's message and stores nothing; Set goes on.
TEST_F(TutorDialogs, ResponsesBeyondTheNumberLimitAreRefused) {
    // Each shared typed-number case is written into B's second response field.
    for (const TypedNumberCase& c : TypedNumberCases()) {
        SCOPED_TRACE(c.Name);
        Project('B', Vertices('B'));
        Tev.TutorVertexIndex = 0;
        dialogs.Boxes.clear();
        auto d = Make('B');
        // Calc. first, so both response fields are filled and Set is enabled.
        d->DoneClick();
        d->ResponseFields[1]->setText(c.Text);
        d->SetRValClick();
        // Only rejected texts produce a limit refusal, and only those leave the trial unevaluated.
        EXPECT_EQ(LimitRefusals(dialogs), c.Accepted ? 0 : 1);
        EXPECT_EQ(Eng.CurrSimList[0].Evaluated, c.Accepted ? 1 : 0);
        // Set moves to the next vertex whether the response was accepted or not.
        EXPECT_EQ(Tev.TutorVertexIndex, 1);
        // No non-finite number may reach the engine's data.
        EXPECT_TRUE(EveryNumberFinite());
    }
    EXPECT_TRUE(host.Errors.empty());
}

// Two settings of 1E+300 make the A model overflow. The response shows "0", the error is reported
// once under the model's procedure name with number 6, and Set is still enabled.
TEST_F(TutorDialogs, OverflowInAShowsZeroAndIsReportedUnderTheModel) {
    Project('A', Vertices('A'));
    auto d = Make('A');
    Type(*d, {"1E+300", "1E+300", "0"});
    d->DoneClick();
    EXPECT_EQ(Texts(d->ResponseFields), std::vector<std::string>{"0"});
    EXPECT_EQ(host.Errors, std::vector<std::string>{"TutorialAReponse|6|Overflow"});
    EXPECT_TRUE(d->SetButton->isEnabled());
}

// The index lives in Tev, and none of the three reset calls touches it. That is why SetUp and each
// test set it explicitly.
TEST_F(TutorDialogs, TheVertexIndexOutlivesTheProject) {
    Tev.TutorVertexIndex = 2;
    ClearOptimization();
    SetVariableStartValues();
    SetProjectDefaultValues();
    EXPECT_EQ(Tev.TutorVertexIndex, 2);
}

// ---------------------------------------------------------------------------
// Windows, keys and layout

struct FormFacts {
    // Simulator the facts belong to.
    char letter;
    // Expected window title.
    const char* caption;
    // Help context ID the dialog must carry and pass to help.
    int32_t help;
    // Object names in tab order; the first gets the focus when the dialog opens.
    std::vector<const char*> tabOrder;
    // Each pair is an Alt+key and the object name it must focus.
    std::vector<std::pair<Qt::Key, const char*>> accessKeys;  // Alt + key -> focus
};

// A starts its tab order at the button cmdTutADone, while B and C start at a field. A has no field
// access keys, B only Alt+B, and C Alt+D, Alt+F and Alt+P.
const FormFacts kForms[] = {
    {'A', "Simulator for Tutorial A", 135,
     {"cmdTutADone", "cmdTutAClose", "cmdTutAHelp", "txtTutAGlycerol", "txtTutAPropGlyc", "txtTutAWater",
      "cmdTutASetRVal"},
     {}},
    {'B', "Simulator for Tutorial B", 113,
     {"txtReaA", "txtReaB", "cmdTutBDone", "cmdTutBClose", "cmdTutBHelp", "cmdTutBSetRVal"},
     {{Qt::Key_B, "txtReaB"}}},
    {'C', "Simulator for Tutorial C", 117,
     {"txtTutCDens", "txtTutCFlow", "txtTutCPress", "cmdTutCDone", "cmdTutCClose", "cmdTutCHelp",
      "cmdTutCSetRVal"},
     {{Qt::Key_D, "txtTutCDens"}, {Qt::Key_F, "txtTutCFlow"}, {Qt::Key_P, "txtTutCPress"}}},
};

// Checks title, help ID, tab order, access keys, F1/Help and Alt+S for each simulator.
TEST_F(TutorDialogs, CaptionsHelpTabOrderAndAccessKeys) {
    win.show();
    for (const auto& f : kForms) {
        SCOPED_TRACE(f.letter);
        Project(f.letter, Vertices(f.letter));
        Tev.TutorVertexIndex = 0;
        auto d = Make(f.letter);
        EXPECT_EQ(d->windowTitle().toStdString(), f.caption);
        EXPECT_EQ(d->HelpContextID, f.help);
        d->show();
        d->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        // The first entry of the tab order holds the focus as soon as the dialog is active.
        EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), f.tabOrder[0]) << "opens on the first";
        // Set is listed last in tabOrder and is only a tab stop while enabled, so Calc. is clicked
        // before walking the order.
        d->CalcButton->click();  // &Set takes the focus only while enabled
        d->findChild<QWidget*>(QLatin1String(f.tabOrder[0]))->setFocus();
        std::vector<std::string> order;
        // Records the focus and presses Tab once per entry, so after tabOrder.size() presses the
        // focus should be back at the first entry.
        for (size_t i = 0; i < f.tabOrder.size(); ++i) {
            order.push_back(QApplication::focusWidget()->objectName().toStdString());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        EXPECT_EQ(order, std::vector<std::string>(f.tabOrder.begin(), f.tabOrder.end()));
        EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), f.tabOrder[0]) << "the order wraps";
        for (const auto& [key, target] : f.accessKeys) {
            // The focus starts on Close each time, so a move to the target field is visible.
            d->CloseButton->setFocus();
            QTest::keyClick(d.get(), key, Qt::AltModifier);
            EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), target);
        }
        // F1 and &Help show the dialog's topic.
        dialogs.Boxes.clear();
        // F1 in a field and the Help button each give one box. Its text is what
        // HelpUnavailableText gives for the engine's help path and this dialog's ID.
        QTest::keyClick(d->SettingFields[0], Qt::Key_F1);
        d->HelpButton->click();
        ASSERT_EQ(dialogs.Boxes.size(), 2u);
        for (const auto& b : dialogs.Boxes) EXPECT_EQ(b.Text, HelpUnavailableText(Eng.HelpFilePath, f.help));
        // Alt+S presses the enabled &Set (a button's access key clicks it after a short animation).
        d->SettingFields[0]->setFocus();
        QTest::keyClick(d.get(), Qt::Key_S, Qt::AltModifier);
        // QTRY_VERIFY polls until Set is disabled, which happens once Set has stored vertex 0 and
        // moved on.
        QTRY_VERIFY(!d->SetButton->isEnabled());
        EXPECT_EQ(Eng.CurrSimList[0].Evaluated, 1);
        EXPECT_FALSE(d->SetButton->isEnabled());
        // Unloaded before the next simulator's dialog is made.
        d->Unload();
    }
}

// Alt+letter is an access key and never types its letter: not while &Set is
// disabled (Alt+S), not for a letter no control carries (Alt+L).  Where two
// controls carry one (C&alc. and "Reagent &A" in B) it moves the focus to the
// next of them in tab order and presses nothing.
TEST_F(TutorDialogs, AccessKeysNeverTypeAndSharedOnesMoveTheFocus) {
    // First part: in every simulator, Alt+S and Alt+L, with and without Shift, leave the fields
    // and the focus untouched.
    win.show();
    for (char letter : {'A', 'B', 'C'}) {
        SCOPED_TRACE(letter);
        auto d = Active(letter);
        // All three simulators start with Set disabled, which is what makes Alt+S a key for a
        // disabled button here.
        ASSERT_FALSE(d->SetButton->isEnabled());
        const auto settings = Texts(d->SettingFields);
        for (QxTextBox* field : d->SettingFields) {
            field->setFocus();
            field->setCursorPosition(1);  // typed text would go into the number, not replace it
            // Four key clicks per field: S and L, each with Alt and with Alt+Shift.
            for (Qt::Key key : {Qt::Key_S, Qt::Key_L})
                for (Qt::KeyboardModifiers mods :
                     {Qt::KeyboardModifiers(Qt::AltModifier), Qt::AltModifier | Qt::ShiftModifier})
                    QTest::keyClick(field, key, mods);
            EXPECT_EQ(QApplication::focusWidget(), field);
        }
        EXPECT_EQ(Texts(d->SettingFields), settings);
        EXPECT_FALSE(d->SetButton->isEnabled());
        EXPECT_EQ(Eng.CurrSimList[0].Evaluated, 0);
        d->Unload();
    }

    // Second part: in B, "&A" is shared by C&alc. (cmdTutBDone) and the "Reagent &A" label of
    // txtReaA.
    auto d = Active('B');
    int calcs = 0;
    // Counts Calc. clicks, which must stay 0.
    QObject::connect(d->CalcButton, &QPushButton::clicked, [&] { ++calcs; });
    // Each pair is a start and the expected focus after Alt+A. It moves to the next carrier in tab
    // order and wraps: from txtReaB forward to cmdTutBDone, and from cmdTutBHelp round to txtReaA.
    const std::pair<const char*, const char*> moves[] = {
        {"txtReaA", "cmdTutBDone"}, {"cmdTutBDone", "txtReaA"}, {"txtReaB", "cmdTutBDone"}, {"cmdTutBHelp", "txtReaA"}};
    for (const auto& [from, to] : moves) {
        d->findChild<QWidget*>(QLatin1String(from))->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), to) << "from " << from;
        EXPECT_FALSE(d->CalcButton->isDown()) << "a button's access key starts its click by pressing it down";
    }
    // No calculation ran, no response appeared and no 'a' was typed into the first setting.
    EXPECT_EQ(calcs, 0);
    EXPECT_EQ(Texts(d->ResponseFields), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(d->SettingFields[0]->text(), QString::fromStdString(NumToText(Vertices('B')[0][0])));
    // Alt+B, carried by one label only, moves into its field as before.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_B, Qt::AltModifier);
    // The focus ends in txtReaB, the second setting field.
    EXPECT_EQ(QApplication::focusWidget(), d->SettingFields[1]);
    d->Unload();
}

// Checks Enter in a field, Esc, the close box and Return on a focused button for each simulator.
TEST_F(TutorDialogs, EscEnterAndTheCloseBox) {
    win.show();
    for (char letter : {'A', 'B', 'C'}) {
        SCOPED_TRACE(letter);
        Project(letter, Vertices(letter));
        Tev.TutorVertexIndex = 0;
        auto d = Make(letter);
        d->show();
        d->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
        // Enter in a field presses no button.
        d->CalcButton->click();
        const auto shown = Texts(d->ResponseFields);
        d->SettingFields[0]->setFocus();
        // Both the main Return key and the keypad Enter are tried.
        QTest::keyClick(d->SettingFields[0], Qt::Key_Return);
        QTest::keyClick(d->SettingFields[0], Qt::Key_Enter);
        EXPECT_EQ(Eng.CurrSimList[0].Evaluated, 0);
        EXPECT_EQ(Texts(d->ResponseFields), shown);
        EXPECT_FALSE(d->IsUnloaded());
        // A QDialog presses its default button on Enter, so no button may be default or
        // auto-default.
        for (QPushButton* b : d->findChildren<QPushButton*>()) {
            EXPECT_FALSE(b->isDefault());
            EXPECT_FALSE(b->autoDefault());
        }
        // Esc clicks &Close in A only.
        QTest::keyClick(d->SettingFields[0], Qt::Key_Escape);
        // Only A unloads on Esc; B and C stay visible.
        EXPECT_EQ(d->IsUnloaded(), letter == 'A');
        if (!d->IsUnloaded()) {
            EXPECT_TRUE(d->isVisible());
            d->close();  // the close box is &Close
            EXPECT_TRUE(d->IsUnloaded());
        }
        EXPECT_EQ(Eng.CurrSimList[0].Evaluated, 0) << "closing stores nothing";
        // A second dialog closed right after showing also unloads.
        auto e = Make(letter);
        e->show();
        e->close();
        EXPECT_TRUE(e->IsUnloaded());
        // Return on a focused button presses it.
        auto f = Active(letter);
        f->CalcButton->setFocus();
        // Return on the focused Calc. button clicks it, which enables Set.
        QTest::keyClick(f->CalcButton, Qt::Key_Return);
        EXPECT_TRUE(f->SetButton->isEnabled());
        f->CloseButton->setFocus();
        // Return on the focused Close button unloads the dialog.
        QTest::keyClick(f->CloseButton, Qt::Key_Return);
        EXPECT_TRUE(f->IsUnloaded());
    }
}

// Sizes are compared in twips at the 96 DPI fixed in SetUp.
TEST_F(TutorDialogs, WindowKindsAndLayout) {
    // Large enough that B and C, centred over the main window, lie inside its frame.
    win.resize(1000, 800);
    win.show();
    struct Layout {
        char letter;
        double w, h, buttonLeft, buttonWidth;
        TwipsRect settings, responses;
    };
    const Layout layouts[] = {
        {'A', 6645, 3030, 5400, 1095, {120, 120, 5055, 1815}, {120, 2040, 5055, 855}},
        {'B', 6030, 3015, 4800, 1095, {120, 120, 4455, 1335}, {120, 1560, 4455, 1335}},
        {'C', 6900, 3495, 5520, 1215, {120, 120, 5175, 1815}, {120, 2040, 5175, 1335}},
    };
    // Converts a pixel rectangle to twips axis by axis.
    auto twips = [](const QRect& r) {
        return TwipsRect{PixelsToTwipsX(r.x()), PixelsToTwipsY(r.y()), PixelsToTwipsX(r.width()),
                         PixelsToTwipsY(r.height())};
    };
    for (const auto& l : layouts) {
        SCOPED_TRACE(l.letter);
        Project(l.letter, Vertices(l.letter));
        Tev.TutorVertexIndex = 0;
        auto d = Make(l.letter);
        d->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
        const QRect screen = d->screen()->availableGeometry();
        // The whole frame must fit the available screen area, not just the client area.
        EXPECT_TRUE(screen.contains(d->frameGeometry())) << "on the screen, its title bar included";
        EXPECT_EQ(PixelsToTwipsX(d->width()), l.w);
        EXPECT_EQ(PixelsToTwipsY(d->height()), l.h);
        // Button tops are the same in all three forms, each button 375 high; left and width vary
        // per form.
        const double tops[] = {240, 720, 1320, 1800};
        QPushButton* buttons[] = {d->CalcButton, d->SetButton, d->CloseButton, d->HelpButton};
        const char* texts[] = {"C&alc.", "&Set", "&Close", "&Help"};
        for (int b = 0; b < 4; ++b) {
            EXPECT_EQ(twips(buttons[b]->geometry()), (TwipsRect{l.buttonLeft, tops[b], l.buttonWidth, 375}));
            EXPECT_EQ(buttons[b]->text().toStdString(), texts[b]);
        }
        EXPECT_EQ(twips(d->SettingsFrame->geometry()), l.settings);
        EXPECT_EQ(twips(d->ResponsesFrame->geometry()), l.responses);
        EXPECT_EQ(d->SettingsFrame->title().toStdString(), "Control Variables");
        for (auto* r : d->ResponseFields) {
            // Response fields are disabled and 1455 twips wide in each form.
            EXPECT_FALSE(r->isEnabled());
            EXPECT_EQ(twips(r->geometry()).Width, 1455);
        }
        // A is a top-level window with minimize and maximize buttons and can be resized; B and C
        // are parented to win with a fixed size.
        const bool own = l.letter == 'A';
        EXPECT_EQ(d->parentWidget() == nullptr, own) << "A is a window of its own";
        EXPECT_EQ(bool(d->windowFlags() & Qt::WindowMinimizeButtonHint), own);
        EXPECT_EQ(bool(d->windowFlags() & Qt::WindowMaximizeButtonHint), own);
        EXPECT_EQ(d->minimumSize() == d->maximumSize(), !own) << "B and C have a fixed size";
        if (own) {
            // Centred on the screen: the dialog's own placement, not the screen's corner.
            const QPoint c = d->frameGeometry().center(), m = screen.center();
            EXPECT_LE(std::abs(c.x() - m.x()), 50);
            EXPECT_LE(std::abs(c.y() - m.y()), 50);
            // Resizing moves no control.
            const QRect calc = d->CalcButton->geometry(), frame = d->SettingsFrame->geometry();
            // Grows A by 200 by 100 pixels; the calc button and settings frame must keep their
            // geometry.
            d->resize(d->width() + 200, d->height() + 100);
            QApplication::processEvents();
            EXPECT_EQ(d->CalcButton->geometry(), calc);
            EXPECT_EQ(d->SettingsFrame->geometry(), frame);
        } else {
            // B and C are centred on the main window's frame instead of the screen.
            const QPoint c = d->frameGeometry().center(), m = win.frameGeometry().center();
            // Qt allows for the title bar it expects the window manager to add.
            EXPECT_LE(std::abs(c.x() - m.x()), 50);
            EXPECT_LE(std::abs(c.y() - m.y()), 50);
            EXPECT_TRUE(win.frameGeometry().contains(d->frameGeometry())) << "over the main window";
        }
        d->Unload();
    }
}

// Each help-menu item opens its simulator modally and ends with DialogEnd::Closed. WithDialog runs
// the first lambda while the dialog is open, after the second lambda opens it.
TEST_F(TutorDialogs, HelpSimulatorsShowsEachDialogModally) {
    win.show();
    Project('B', Vertices('B'));
    bool modal = false;
    EXPECT_EQ(WithDialog<frmDiaTutorB>(
                  [&](frmDiaTutorB& d) {
                      // Recorded inside the lambda because the dialog only exists while it is
                      // open.
                      modal = d.isModal();
                      // Calc., Set and Close through the modal B dialog, so vertex 0 must end up
                      // evaluated.
                      d.cmdTutBDone_Click();
                      d.cmdTutBSetRVal_Click();
                      d.cmdTutBClose->click();
                  },
                  [&] { win.mnuHelpSimulatorsTutorialB_Click(); }),
              DialogEnd::Closed);
    EXPECT_TRUE(modal);
    EXPECT_EQ(Eng.CurrSimList[0].Evaluated, 1);
    // A and C are only opened and closed.
    Project('A', Vertices('A'));
    EXPECT_EQ(WithDialog<frmDiaTutorA>([](frmDiaTutorA& d) { d.cmdTutAClose_Click(); },
                                       [&] { win.mnuHelpSinulatorsTutorialA_Click(); }),
              DialogEnd::Closed);
    Project('C', Vertices('C'));
    EXPECT_EQ(WithDialog<frmDiaTutorC>([](frmDiaTutorC& d) { d.cmdTutCClose_Click(); },
                                       [&] { win.mnuHelpSimulatorsTutorialC_Click(); }),
              DialogEnd::Closed);
    EXPECT_TRUE(host.Errors.empty());
}

}  // namespace
}  // namespace quendrix::test
