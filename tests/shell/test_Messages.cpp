/*
 * Tests the shell's message layer against the scripted dialogs from the test support. They cover
 * the message table read as data and the recognition of shown boxes by whole text and buttons.
 * They check the status bar's first panel, which a box changes while shown and then restores, and
 * which keeps one remembered level for stepping back. They also cover the number panels, the
 * unanticipated-error reporter with its guard against re-entry, and errors that escape an event
 * handler. Each test gets a fresh fixture whose SetUp installs the host and puts the shell in the
 * no-project state with status text 3.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QtTest/QTest>
#include <set>

#include "EngineState.h"
#include "GuiTestSupport.h"
#include "ShellHost.h"
#include "ShellState.h"
#include "frmMain.h"
#include "modErrHandler.h"
#include "modMenuControl.h"
#include "modMessage.h"

using namespace quendrix;

namespace {

class Messages : public ::testing::Test {
protected:
    // The host is installed first, and TearDown clears it again, so no later test is left pointing
    // at this fixture's host after the fixture is destroyed.
    void SetUp() override {
        SetEngineHost(&host);
        SetVariableStartValues();
        SetMCStatus(MCQNStarted, 0);  // no project: the menus and the text of a started program
        SetMainStatusBarMessage(3);
    }
    void TearDown() override { SetEngineHost(nullptr); }
    // Reads status panel i of the window; only panels 1 to 5 exist, so an index outside that range
    // gives a null panel here.
    std::string Panel(int i) const { return win.StatusPanel(i)->text().toStdString(); }

    ShellHost host;
    frmMain win;
    // Records every box asked for, its answer taken in order from Answers, the beeps, and the
    // first panel's text while each box was up.
    test::ScriptedDialogs dialogs;
};

TEST_F(Messages, TableAsData) {
    const auto& t = MessageTable();
    std::set<int32_t> codes;
    for (const auto& e : t) codes.insert(e.Code);
    // The code set must match exactly, so codes 10, 11 and 17 are absent and any added or dropped
    // entry fails here.
    const std::set<int32_t> want = {0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   12,  13,  14,  15,  16,  100,
                                    101, 200, 201, 300, 301, 302, 303, 400, 500, 501, 600, 601, 602, 700, 701, 800,
                                    801, 900, 901, 902, 903, 904, 905, 906, 907, 1000, 1001, 1002, 5000, 5001, 5002,
                                    10000};
    EXPECT_EQ(codes, want);

    // Two-part texts: statement, CR LF, question, final CR LF.
    EXPECT_EQ(MessageRequest(0, "").Text, "This action may give loss of data!\r\nDo you want to proceed?\r\n");
    EXPECT_EQ(MessageRequest(700, "").Text,
              "The current project will be closed.\r\nDo you want to save the changes you have made to the current "
              "project?\r\n");
    EXPECT_EQ(MessageRequest(1001, "").Text,
              "The trial is impossible to perform. It is violating the constraints for the simulated process.\r\n"
              "Please set the response manually for the violating trial, by using the Impossible button in the "
              "Enter Response dialog box.");
    EXPECT_EQ(MessageRequest(12, "").Text,
              "There is not nuerical values in all the cells. Please, enter values for all the cells!");
    // Code 15 appends the caller's argument to its table text, while 5001 uses the argument as its
    // whole text.
    EXPECT_EQ(MessageRequest(15, "3, 7").Text, "Optimization objective is now reached in trial no: 3, 7");
    EXPECT_EQ(MessageRequest(5001, "Any text").Text, "Any text");
    EXPECT_EQ(MessageRequest(5001, "").Buttons, MsgButtons::YesNo);

    // Same boxes, No preselected.
    for (int32_t c : {100, 500}) {
        // 500 shares 100's text, and both preselect the second button.
        EXPECT_EQ(MessageRequest(c, "").Text, MessageRequest(100, "").Text);
        EXPECT_EQ(MessageRequest(c, "").DefaultButton, 2);
    }
    EXPECT_EQ(MessageRequest(501, "").Text, MessageRequest(101, "").Text);

    // Titles, icons, buttons.
    EXPECT_EQ(MessageRequest(1000, "").Title, "Numerical Validation Failed");
    EXPECT_EQ(MessageRequest(9, "").Title, "Quendrix 98");
    int questions = 0;
    for (const auto& e : t)
        if (e.Icon == MsgIcon::Question) ++questions;
    // Exactly two table entries carry the question icon, one of them code 0.
    EXPECT_EQ(questions, 2);
    EXPECT_EQ(MessageRequest(700, "").Buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(MessageRequest(2, "").Icon, MsgIcon::Critical);
    EXPECT_EQ(MessageRequest(903, "").Icon, MsgIcon::Exclamation);

    // Outside the table (10 and 11 too): empty box, OK only, no icon, empty title.
    for (int32_t c : {10, 11, 17, 99999}) {
        const MessageBoxRequest r = MessageRequest(c, "x");
        EXPECT_EQ(r.Text, "");
        EXPECT_EQ(r.Title, "");
        EXPECT_EQ(r.Icon, MsgIcon::None);
        EXPECT_EQ(r.Buttons, MsgButtons::OK);
    }
}

// The tests' recogniser of shown boxes takes a box by its whole text and its
// buttons: a message whose text starts another's is not taken for it.
TEST_F(Messages, ShownBoxesAreRecognisedByWholeTextAndButtons) {
    // Each helper changes only one field of a real table box, to show that buttons and text must
    // both match.
    auto withButtons = [](int32_t code, MsgButtons b) {
        MessageBoxRequest r = MessageRequest(code, "");
        r.Buttons = b;
        return r;
    };
    auto withText = [](int32_t code, const std::string& text) {
        MessageBoxRequest r = MessageRequest(code, "");
        r.Text = text;
        return r;
    };
    const struct {
        MessageBoxRequest box;
        int32_t code;
    } cases[] = {
        {MessageRequest(4, ""), 4},
        {MessageRequest(5, ""), 5},
        {MessageRequest(500, ""), 100},  // 500 and 100 are the same box; 4's text only starts it
        {MessageRequest(501, ""), 101},
        {MessageRequest(15, "3, 7"), 15},  // the trial numbers follow the table's text
        {MessageRequest(700, ""), 700},
        {withButtons(4, MsgButtons::YesNo), -1},
        {withButtons(700, MsgButtons::YesNo), -1},
        {withText(4, MessageRequest(4, "").Text + " More."), -1},
        {withText(4, MessageRequest(4, "").Text.substr(10)), -1},
        {MessageRequest(5000, "Any text"), -1},
        {MessageBoxRequest{}, -1},
    };
    // The message for a failed case prints the box text, so the failing case can be identified.
    for (const auto& c : cases) EXPECT_EQ(test::MessageCodeOf(c.box), c.code) << c.box.Text;

    QuendrixMessage(4);
    QuendrixMessage(500);
    // Both calls reach the dialogs, and 500's box is reported under 100, the code the recogniser
    // gives for that shared text.
    EXPECT_EQ(test::ShownMessageCodes(dialogs), (std::vector<int32_t>{4, 100}));
}

TEST_F(Messages, BoxSetsStatusByIconBeepsOnceAndRestores) {
    // Answers are consumed in call order, so 700 returns 2 and the next three calls return 1.
    dialogs.Answers = {2, 1, 1, 1};
    EXPECT_EQ(QuendrixMessage(700), 2);
    // While a box is up, the first panel shows a text chosen by its icon, and the earlier text
    // comes back once it closes.
    EXPECT_EQ(dialogs.StatusWhileShown.back(), "Information message.");
    EXPECT_EQ(Panel(1), "No project is yet defined.");
    EXPECT_EQ(dialogs.Beeps, 1);

    QuendrixMessage(0);  // question: status unchanged while shown
    EXPECT_EQ(dialogs.StatusWhileShown.back(), "No project is yet defined.");
    QuendrixMessage(4);
    EXPECT_EQ(dialogs.StatusWhileShown.back(), "Critical message.");
    QuendrixMessage(9);
    EXPECT_EQ(dialogs.StatusWhileShown.back(), "Exclamation message.");
    EXPECT_EQ(QuendrixMessage(11), 1);  // not in the table
    EXPECT_EQ(dialogs.StatusWhileShown.back(), "No project is yet defined.");
    // Each of the five calls beeps once, including code 11, whose empty box is still shown.
    EXPECT_EQ(dialogs.Beeps, 5);
    EXPECT_EQ(Panel(1), "No project is yet defined.");
}

TEST_F(Messages, StatusTextRemembersOneLevel) {
    SetMainStatusBarMessage(12);
    EXPECT_EQ(Panel(1), "Editing database.");
    // 100 swaps the current text with the remembered one, so calling it twice returns to "No
    // project is yet defined." and then back to "Editing database.".
    SetMainStatusBarMessage(100);
    EXPECT_EQ(Panel(1), "No project is yet defined.");
    SetMainStatusBarMessage(100);  // swaps back
    EXPECT_EQ(Panel(1), "Editing database.");
    SetMainStatusBarMessage(101, "own text");
    EXPECT_EQ(Panel(1), "own text");
    // An unknown code writes an empty text rather than keeping the old one.
    SetMainStatusBarMessage(55);
    EXPECT_EQ(Panel(1), "");

    Eng.NoOfCVar = 3;
    // Code 2 asks for NoOfCVar + 1 trials: 3 + 1 gives "Select 4 trials from list.".
    SetMainStatusBarMessage(2);
    EXPECT_EQ(Panel(1), "Select 4 trials from list.");

    // A dialog opens with status 12 and shows message 800 before stepping back
    // with 100: the box leaves no trace, the step back gives the text from
    // before the dialog (not "Information message.", which would stay for good).
    SetMainStatusBarMessage(12);
    // The box's own status text must not become the remembered level, or the later 100 would step
    // back to it.
    QuendrixMessage(800);
    SetMainStatusBarMessage(100);
    EXPECT_EQ(Panel(1), "Select 4 trials from list.");
}

TEST_F(Messages, PanelWritersAndOpenStatus) {
    Eng.SimplexDim = 3;
    Eng.NoOfRVar = -2;
    // Argument 0 writes the panel from engine fields; SimplexDim 3 is padded to two places ("X =
    // 3") and -2 takes the same width with its sign.
    SetNoOfCVarStatusBarMessage(0);
    SetNoOfRVarStatusBarMessage(0);
    SetTrialsStatusBarMessage(0);
    EXPECT_EQ(Panel(3), "X =  3");
    EXPECT_EQ(Panel(4), "Y = -2");
    EXPECT_EQ(Panel(5), "Trials = 1");
    // -1 blanks the trials panel and 1 blanks panel 3, so the blank panels below come from these
    // calls, not from the open message.
    SetTrialsStatusBarMessage(-1);
    SetNoOfCVarStatusBarMessage(1);
    EXPECT_EQ(Panel(5), "");
    EXPECT_EQ(Panel(3), "");

    SetMCStatus(MCProjectDefined, 0);  // the menu states come with the file
    SetOpenStatusBarMessage();         // not initialized: panel 5 stays blank
    EXPECT_EQ(Panel(1), "Please, initialize the optimization.");
    EXPECT_EQ(Panel(3), "X =  3");
    EXPECT_EQ(Panel(5), "");

    const struct {
        int32_t evaluated, reflected, trialEvaluated, menuState;
        const char* status;
    } cases[] = {{0, 0, 0, MCProjectInitialized, "Please, enter response for the first simplex trials."},
                 {1, 0, 0, MCFirstSimplexEvaluated, "Please, calculate the next trial."},
                 {1, 1, 0, MCNewTrialCalculated, "Please, enter response for the current trial."},
                 {1, 1, 1, MCTrialEvaluated, "Please, calculate the next trial."}};
    // The flags and the menu state of each case are set together, so the open message's text can
    // be checked for each phase.
    Eng.ProjStatus.FirstSimInitialized = 1;
    for (const auto& c : cases) {
        Eng.ProjStatus.FirstSimEvaluated = c.evaluated;
        Eng.ProjStatus.FirstReflectionDone = c.reflected;
        Eng.CurrTrialInfo.Evaluated = c.trialEvaluated;
        SetMCStatus(c.menuState, 0);
        // Status 18 is written first, so the expected text proves that SetOpenStatusBarMessage
        // overwrote it.
        SetMainStatusBarMessage(18);
        SetTrialsStatusBarMessage(1);
        SetOpenStatusBarMessage();
        EXPECT_EQ(Panel(1), c.status);
        EXPECT_EQ(Panel(5), "Trials = 1");
    }
}

TEST_F(Messages, ErrorReporterTextBeepsAndStatus) {
    // The report is built from the procedure name, the number and the description, joined by CR LF
    // lines.
    EXPECT_EQ(UnanticipatedErrorText("OpenProjectFile", 53, "File not found"),
              "An unanticipated error occured. Please report the following information to Quendrix AB (publ.):\r\n"
              "Procedure: OpenProjectFile\r\nError: 53 File not found");
    UnanticipatedErrorMessage("OpenProjectFile", 53, "File not found");
    ASSERT_EQ(dialogs.Boxes.size(), 1u);
    EXPECT_EQ(dialogs.Boxes[0].Icon, MsgIcon::Critical);
    EXPECT_EQ(dialogs.Boxes[0].Buttons, MsgButtons::OK);
    EXPECT_EQ(dialogs.Boxes[0].Title, "Quendrix 98");
    EXPECT_EQ(dialogs.StatusWhileShown[0], "Critical message.");
    // The reporter's single box accounts for three beeps, unlike the one beep a table message
    // gives.
    EXPECT_EQ(dialogs.Beeps, 3);
    EXPECT_EQ(Panel(1), "No project is yet defined.");

    // A report raised while the reporter's box is up goes to standard error, not into a second box.
    Plat.MessageBoxHook = [this](const MessageBoxRequest& r) {
        dialogs.Boxes.push_back(r);
        UnanticipatedErrorMessage("Inner", 6, "Overflow");
        return int32_t{1};
    };
    UnanticipatedErrorMessage("Outer", 9, "Subscript out of range");
    // The first report's box plus the outer one make two; the inner report opened no box, and the
    // flag is cleared afterwards.
    EXPECT_EQ(dialogs.Boxes.size(), 2u);
    EXPECT_FALSE(Shl.ReportingError);
}

TEST_F(Messages, EngineFailuresReachTheReporterThroughTheHost) {
    // Guard gives the reporter the procedure name, and the raised error arrives with its number 11
    // and its text.
    Guard("CalcReflection", [] { RaiseError(ErrDivisionByZero); });
    ASSERT_EQ(dialogs.Boxes.size(), 1u);
    EXPECT_NE(dialogs.Boxes[0].Text.find("Procedure: CalcReflection\r\nError: 11 Division by zero"), std::string::npos);
}

// A box whose key handler fails without a guard of its own.
class UnguardedBox : public QLineEdit {
protected:
    void keyPressEvent(QKeyEvent* e) override {
        // Raising before the base handler means the 'z' key never reaches the edit text.
        if (e->key() == Qt::Key_Z) RaiseError(ErrDivisionByZero);
        QLineEdit::keyPressEvent(e);
    }
};

// The backstop at the event dispatch reports an escaped error under the
// receiver's name and the program goes on with the next event.
TEST_F(Messages, AnErrorEscapingAnEventHandlerIsReported) {
    UnguardedBox box;
    box.setObjectName("txtUnguarded");
    box.show();
    // The 'a' is typed normally, and the 'z' fails inside the handler and is caught at the
    // dispatch, where it is named after the object and the event's type number.
    QTest::keyClicks(&box, "az");
    ASSERT_EQ(dialogs.Boxes.size(), 1u);
    EXPECT_NE(dialogs.Boxes[0].Text.find("Procedure: txtUnguarded event 6\r\nError: 11 Division by zero"),
              std::string::npos)
        << dialogs.Boxes[0].Text;
    // Later keys are still handled, so the text becomes "ab" with no second box.
    QTest::keyClicks(&box, "b");
    EXPECT_EQ(box.text().toStdString(), "ab");
    EXPECT_EQ(dialogs.Boxes.size(), 1u);
}

TEST(MainWindow, StartsWithItsTitleAndFivePanels) {
    frmMain w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "Quendrix 98");
    // The panels are numbered from 1 to 5, and 6 returns null.
    for (int i = 1; i <= 5; ++i) EXPECT_NE(w.StatusPanel(i), nullptr);
    EXPECT_EQ(w.StatusPanel(6), nullptr);
}

}  // namespace
