/*
 * Maps numeric message codes to message-box requests (text, icon, buttons, default button, title),
 * shows them while the main window's status bar says what kind of box is up, and keeps the first
 * status panel telling the user the project's next step. MessageRequest looks a code up in a
 * constant table built on first use. QuendrixMessage chooses a status text from the box's icon and
 * hands over to ShowBoxWithStatus, which puts back both the panel text and Shl.PrevStatusText once
 * the box closes. SetMainStatusBarMessage stores the panel's old text in Shl.PrevStatusText before
 * each write, so code 100 can bring it back. Panels 3 to 5 show the control variable, response
 * variable and trial counts.
 */
#include "modMessage.h"

#include <QApplication>
#include <QCursor>

#include "EngineState.h"
#include "QxError.h"
#include "QxText.h"
#include "ShellState.h"
#include "modMenuControl.h"

namespace quendrix {

namespace {

const std::string CRLF = "\r\n";

// A statement, a line break, a question and a final line break.
std::string TwoPart(const std::string& statement, const std::string& question) {
    // For example, TwoPart("A", "B") gives "A\r\nB\r\n": the question always sits on its own line
    // and ends with a break.
    return statement + CRLF + question + CRLF;
}

// Used alone by codes 4 and 5, and as the statement of the questions 100, 101, 500 and 501.
const std::string kDegenerated =
    "You have specified a simplex that is degenerated. The simplex algorithm can't move in all control variable "
    "dimensions.";
const std::string kCloseToDegenerating =
    "You have specified a simplex that is close to degenerating. The simplex algorithm can't move in all control "
    "variable dimensions.";
const std::string kProceedWithSimplex = "Do you want to proceed with the simplex?";
// Inserted in the middle of a sentence by codes 908 and 909. It starts with a space and ends with
// "is ", so the texts before and after it join into one sentence.
const std::string kRoundedFirstSimplex =
    " once its trial settings are rounded to the decimals of the control variables. The simplex algorithm can't "
    "move in all control variable dimensions. The step size is ";
const std::string kProjectClosed = "The current project will be closed.";
// Used alone by code 1002 and as the second line of code 1001.
const std::string kSetManually =
    "Please set the response manually for the violating trial, by using the Impossible button in the Enter "
    "Response dialog box.";

using I = MsgIcon;
using B = MsgButtons;

// Each entry holds a code, a text, an icon, buttons, a default button and a title; an empty title
// is replaced by Shl.AppTitle in MessageRequest. Codes are sparse and looked up by value, not
// position. Codes 5000 and 5001 have empty texts because MessageRequest puts the caller's extra
// text in their place. The YesNo questions 100, 101, 500, 501 and 909 set DefaultButton to 2.
std::vector<MessageTableEntry> BuildTable() {
    return {
        {0, TwoPart("This action may give loss of data!", "Do you want to proceed?"), I::Question, B::OKCancel, 1, ""},
        {1, TwoPart("The project has not been fully defined!", "Do you want to leave the project definition?"),
         I::Question, B::OKCancel, 1, ""},
        {2, TwoPart("You have specified a first simplex that is degenerated. The simplex algorithm can't move in all "
                    "control variable dimensions.",
                    "Do you want to reenter the first simplex?"),
         I::Critical, B::YesNo, 1, ""},
        {3, TwoPart("You have specified a first simplex that is close to degenerating. The simplex algorithm can't "
                    "move in all control variable dimensions.",
                    "Do you want to reenter the first simplex?"),
         I::Critical, B::YesNo, 1, ""},
        {4, kDegenerated, I::Critical, B::OK, 1, ""},
        {5, kCloseToDegenerating, I::Critical, B::OK, 1, ""},
        {6, TwoPart("One trial in the Current Simplex has launched the Reevaluation Rule.", "Do you want to reevaluate?"),
         I::Information, B::YesNo, 1, ""},
        {7, "You have changed the Current Trial in a way that will degenerate the simplex. The simplex algorithm "
            "can't move in all control variable dimensions.",
         I::Critical, B::OK, 1, ""},
        {8, "You have changed the Current Trial in a way that is close to degenerating the simplex. The simplex "
            "algorithm can't move in all control variable dimensions.",
         I::Critical, B::OK, 1, ""},
        {9, "One or more entered response values differs very much from those recorded earlier for the current "
            "simplex. Please, check the responses marked in the database!",
         I::Exclamation, B::OK, 1, ""},
        {12, "There is not nuerical values in all the cells. Please, enter values for all the cells!", I::Exclamation,
         B::OK, 1, ""},
        {13, "There is non numerical values in cells. Please, enter nuerical values in all the cells!", I::Exclamation,
         B::OK, 1, ""},
        {14, "More than one trial in the first simplex is outside the membership range or impossible to perform. It "
             "may be difficult for the simplex to find the direction of more favorable conditions.",
         I::Exclamation, B::OK, 1, ""},
        {15, "Optimization objective is now reached in trial no: ", I::Information, B::OK, 1, ""},
        {16, "The entered coefficients for the modified simplex method are not within the valid ranges. Please adjust "
             "the coefficients.",
         I::Information, B::OK, 1, ""},
        {100, TwoPart(kDegenerated, kProceedWithSimplex), I::Critical, B::YesNo, 2, ""},
        {101, TwoPart(kCloseToDegenerating, kProceedWithSimplex), I::Critical, B::YesNo, 2, ""},
        {200, "Please, enter values for all the control variables used in the optimization for the trials in the "
              "current simplex!",
         I::Information, B::OK, 1, ""},
        {201, "Please, enter values for all the response variables for the current simplex!", I::Information, B::OK, 1,
         ""},
        {300, "Please, enter a Name for the new control variable to add!", I::Information, B::OK, 1, ""},
        {301, "Please, enter the Decimal value for the new control variable to add!", I::Information, B::OK, 1, ""},
        {302, "Please, enter Mixture information for the new control variable to add!", I::Information, B::OK, 1, ""},
        {303, "Please, enter values for all the trials in the current simplex, marked with stars.", I::Information,
         B::OK, 1, ""},
        {400, TwoPart("The last trial in the database is not evaluated. It will not be selectable for the simplex when "
                      "changing the number of control variables.",
                      "Do you want to enter response values for the last trial?"),
         I::Information, B::YesNo, 1, ""},
        {500, TwoPart(kDegenerated, kProceedWithSimplex), I::Critical, B::YesNo, 2, ""},
        {501, TwoPart(kCloseToDegenerating, kProceedWithSimplex), I::Critical, B::YesNo, 2, ""},
        {600, "Please, enter values for all the response variables for the first simplex!", I::Information, B::OK, 1,
         ""},
        {601, "Please, enter values for all the response variables for the current trial!", I::Information, B::OK, 1,
         ""},
        {602, "Please, enter values for all the response variables for the current re-evaluation trial!",
         I::Information, B::OK, 1, ""},
        {700, TwoPart(kProjectClosed, "Do you want to save the changes you have made to the current project?"),
         I::Information, B::YesNoCancel, 1, ""},
        {701, TwoPart(kProjectClosed, "Do you want to close the current project?"), I::Information, B::YesNoCancel, 1,
         ""},
        {800, "The High Limit must be greater than the Low Limit!", I::Information, B::OK, 1, ""},
        {801, "The Target Value must be between the Low Limit and the High Limit!", I::Information, B::OK, 1, ""},
        {900, "Only one mixture variable has been specified. Please specify at least two, or none.", I::Information,
         B::OK, 1, ""},
        {901, "The definition of the Reference Values for the mixture variables does not conform with the mixture "
              "constraint.",
         I::Information, B::OK, 1, ""},
        {902, "The definition of the Step Sizes for the mixture variables does not conform with the mixture "
              "constraint.",
         I::Information, B::OK, 1, ""},
        {903, "The calculated first simplex does not conform with the mixture constraints. Please adjust Reference "
              "Values and/or Step Sizes for the mixture variables.",
         I::Exclamation, B::OK, 1, ""},
        {904, "The specifyed first simplex does not conform with the mixture constraints. Please adjust the settings "
              "for the mixture variables.",
         I::Exclamation, B::OK, 1, ""},
        {905, "The adjusted trial settings does not conform with the mixture constraints. Please adjust the trial "
              "settings for the mixture variables, or Cancel.",
         I::Exclamation, B::OK, 1, ""},
        {906, "The adjusted trial settings does not conform with the mixture constraints. Please adjust the trial "
              "settings for the mixture variables.",
         I::Exclamation, B::OK, 1, ""},
        {907, "The entered trial settings does not conform with the mixture constraints. Please adjust the trial "
              "settings for the mixture variables.",
         I::Exclamation, B::OK, 1, ""},
        // The extra text (the control variables' names) takes the place of %1.
        {908, "The calculated first simplex is degenerated" + kRoundedFirstSimplex +
                  "too small for the number of decimals of: %1. Please enlarge the Step Size or the Decimals "
                  "(Optimize > Settings > Control Variables) and initialize the optimization again.",
         I::Critical, B::OK, 1, ""},
        {909, TwoPart("The calculated first simplex is close to degenerating" + kRoundedFirstSimplex +
                          "small for the number of decimals of: %1.",
                      kProceedWithSimplex),
         I::Critical, B::YesNo, 2, ""},
        {1000, "Numerical validation test failed. Your system does not handle decimal separators and/or digit "
               "grouping symbols in a consistent manner. Please adjust the Regional Settings in the Control Panel.",
         I::Information, B::OK, 1, "Numerical Validation Failed"},
        {1001, "The trial is impossible to perform. It is violating the constraints for the simulated process." + CRLF +
                   kSetManually,
         I::Information, B::OK, 1, ""},
        {1002, kSetManually, I::Information, B::OK, 1, ""},
        {5000, "", I::Information, B::OK, 1, ""},
        {5001, "", I::Information, B::YesNo, 1, ""},
        {5002, "There is no printer driver installed on your computer! Printer related functions requires that a "
               "printer driver is installed.",
         I::Information, B::OK, 1, ""},
        {10000, "This function is not available in this beta version of Quendrix 98!", I::Information, B::OK, 1, ""},
    };
}

}  // namespace

const std::vector<MessageTableEntry>& MessageTable() {
    // A function-local static is built once, on the first call, and every later call returns the
    // same vector.
    static const std::vector<MessageTableEntry> table = BuildTable();  // constant data
    return table;
}

// Linear search that stops at the first entry with this code. The extra text is used in one of
// three ways: it replaces the first %1 (codes 908 and 909), it is appended (code 15: extra "7"
// gives "...trial no: 7"), or it becomes the whole text (5000, 5001). For any other code it is
// ignored.
MessageBoxRequest MessageRequest(int32_t code, const std::string& extra) {
    MessageBoxRequest r;
    for (const MessageTableEntry& e : MessageTable()) {
        if (e.Code != code) continue;
        r.Text = e.Text;
        if (const size_t at = e.Text.find(ExtraTextPlace); at != std::string::npos)
            r.Text.replace(at, ExtraTextPlace.size(), extra);
        if (code == 15) r.Text += extra;
        if (code == 5000 || code == 5001) r.Text = extra;
        r.Icon = e.Icon;
        r.Buttons = e.Buttons;
        r.DefaultButton = e.DefaultButton;
        r.Title = e.Title.empty() ? Shl.AppTitle : e.Title;
        return r;
    }
    return r;  // not in the table: empty text, no icon, OK, empty title
}

// Both the panel text and Shl.PrevStatusText are saved first, because every
// SetMainStatusBarMessage call overwrites PrevStatusText. A negative statusCode leaves the bar as
// it is, and beeps of zero or less make no sound.
int32_t ShowBoxWithStatus(const MessageBoxRequest& box, int32_t statusCode, int32_t beeps) {
    const std::string remembered = GetMainStatusBarMessage();
    const std::string rememberedPrevious = Shl.PrevStatusText;
    if (statusCode >= 0) SetMainStatusBarMessage(statusCode);
    for (int32_t i = 0; i < beeps; ++i) PlatformBeep();
    // A box shown during a command's hourglass waits for the user: the
    // ordinary pointer while it is up.
    const bool busy = QApplication::overrideCursor() != nullptr;
    // The arrow cursor is pushed only when an override cursor is already set, so that
    // restoreOverrideCursor pops only what was pushed here.
    if (busy) QApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    const int32_t answer = ShowMessageBox(box);
    if (busy) QApplication::restoreOverrideCursor();
    // Code 101 shows the remembered text again. If that text is a next-step text,
    // SetMainStatusBarMessage swaps in the current next step, because the box's answer may have
    // moved the project on.
    SetMainStatusBarMessage(101, remembered);
    // The call above set PrevStatusText to the box's own status text; this puts back the value
    // from before the box.
    Shl.PrevStatusText = rememberedPrevious;
    return answer;
}

int32_t QuendrixMessage(int32_t code, const std::string& extra) {
    // Stays 0 unless ShowBoxWithStatus returns an answer inside the guarded body.
    int32_t answer = 0;
    Guard("QuendrixMessage", [&] {
        const MessageBoxRequest r = MessageRequest(code, extra);
        int32_t status = -1;  // a question box and a box without icon leave the text
        // Critical shows "Critical message." (10), Exclamation shows "Exclamation message." (23)
        // and Information shows "Information message." (11). Question boxes keep the current text,
        // so code 24 is never used from here.
        switch (r.Icon) {
        case MsgIcon::Critical: status = 10; break;
        case MsgIcon::Exclamation: status = 23; break;
        case MsgIcon::Information: status = 11; break;
        default: break;
        }
        answer = ShowBoxWithStatus(r, status, 1);
    });
    return answer;
}

// Indexed directly by code; the 25 entries match the range check 0 to 24, and any code outside it
// gives an empty string.
std::string StatusBarText(int32_t code) {
    static const char* const kTexts[] = {
        "",
        "Select 1 trial from list.",
        nullptr,  // code 2 names the number of trials to select
        "No project is yet defined.",
        "Defining a new project.",
        "Please, initialize the optimization.",
        "Initializing.",
        "Please, enter response for the first simplex trials.",
        "Please, calculate the next trial.",
        "Please, enter response for the current trial.",
        "Critical message.",
        "Information message.",
        "Editing database.",
        "Changing current simplex.",
        "Adding control variable.",
        "Removing control variable.",
        "Creating chart.",
        "Customizing current chart.",
        "Saving current project.",
        "Printing database.",
        "Printing current trial(s).",
        "Printing chart.",
        "Opening project.",
        "Exclamation message.",
        "Question message.",
    };
    // Code 2 is handled before the range check, so its null entry is never returned. With
    // Eng.NoOfCVar = 3 it reads "Select 4 trials from list.".
    if (code == 2) return "Select " + IntToText(Eng.NoOfCVar + 1) + " trials from list.";
    if (code < 0 || code > 24) return {};
    return kTexts[code];
}

std::string GetMainStatusBarMessage() {
    std::string r;
    Guard("GetMainStatusBarMessage", [&] {
        // Text of panel 1, or empty when there is no main window.
        if (Shl.MainWindow) r = Shl.MainWindow->StatusPanelText(1);
    });
    return r;
}

namespace {
// Exactly the codes NextStepStatusCode can return. Because IsNextStepText compares text, an
// identical string set through code 101 also counts as a next-step text.
constexpr int32_t NextStepCodes[] = {3, 5, 7, 8, 9};

bool IsNextStepText(const std::string& text) {
    for (int32_t c : NextStepCodes)
        if (text == StatusBarText(c)) return true;
    return false;
}
}  // namespace

// Slots past the list's upper bound count as not offered. Enter Response off gives 5 if Initialize
// Optimization is on, else 3. Enter Response and Calculate New Trial both on gives 8. Otherwise it
// gives 7 before the first reflection and 9 after it. For example, a defined but uninitialized
// project with only Initialize Optimization on gets 5, "Please, initialize the optimization.".
int32_t NextStepStatusCode() {
    const DynList<int32_t>& wanted = Eng.MCStatus.MenuStateWanted;
    auto offered = [&](int32_t slot) { return slot <= wanted.UBound() && wanted[slot] == 1; };
    if (!offered(SlotEnterResponse)) return offered(SlotInitializeOptimization) ? 5 : 3;
    if (offered(SlotCalculateNewTrial)) return 8;
    return Eng.ProjStatus.FirstReflectionDone == 0 ? 7 : 9;
}

void UpdateNextStepStatusBarMessage() {
    Guard("UpdateNextStepStatusBarMessage", [&] {
        const std::string shown = GetMainStatusBarMessage();
        const int32_t code = NextStepStatusCode();
        // Only an out-of-date next-step text is replaced. Texts such as "Editing database." stay
        // until their action sets the panel again.
        if (IsNextStepText(shown) && shown != StatusBarText(code)) SetMainStatusBarMessage(code);
    });
}

void SetMainStatusBarMessage(int32_t code, const std::string& text) {
    Guard("SetMainStatusBarMessage", [&] {
        std::string next;
        // Code 100 shows the text the panel had before the previous call, code 101 shows the given
        // text, and any other code shows its StatusBarText, which is empty for unknown codes.
        if (code == 100)
            next = Shl.PrevStatusText;
        else if (code == 101)
            next = text;
        else
            next = StatusBarText(code);
        // A next step's text that comes back says what is to be done now: the
        // action that showed its own text meanwhile may have moved the project on.
        if ((code == 100 || code == 101) && IsNextStepText(next)) next = StatusBarText(NextStepStatusCode());
        MainWindowHost* w = Shl.MainWindow;
        // Saved before the write, so that after two calls in a row, code 100 brings back what the
        // first call showed. With no main window, PrevStatusText becomes empty.
        Shl.PrevStatusText = w ? w->StatusPanelText(1) : std::string();
        if (w) w->SetStatusPanelText(1, next);
    });
}

// Non-negative numbers get a leading space where a minus sign would go: 5 gives " 5" and -2 gives
// "-2".
std::string SignedNumberText(int32_t n) { return n < 0 ? IntToText(n) : " " + IntToText(n); }

namespace {
void SetPanel(int index, const std::string& text) {
    // Does nothing when there is no main window.
    if (Shl.MainWindow) Shl.MainWindow->SetStatusPanelText(index, text);
}
}  // namespace

void SetNoOfCVarStatusBarMessage(int32_t mode) {
    // Mode 0 shows Eng.SimplexDim and any other mode clears panel 3. SimplexDim 3 gives "X =  3",
    // with two spaces from the sign place.
    Guard("SetNoOfCVarStatusBarMessage", [&] { SetPanel(3, mode == 0 ? "X = " + SignedNumberText(Eng.SimplexDim) : ""); });
}

void SetNoOfRVarStatusBarMessage(int32_t mode) {
    Guard("SetNoOfRVarStatusBarMessage", [&] { SetPanel(4, mode == 0 ? "Y = " + SignedNumberText(Eng.NoOfRVar) : ""); });
}

void SetTrialsStatusBarMessage(int32_t mode) {
    Guard("SetTrialsStatusBarMessage", [&] {
        // The count is the list's upper bound plus one, so an upper bound of 4 shows "Trials = 5".
        SetPanel(5, mode == 0 ? "Trials = " + IntToText(Eng.MainDbaseList.UBound() + 1) : "");
    });
}

void SetOpenStatusBarMessage() {
    Guard("SetOpenStatusBarMessage", [&] {
        // The loaded project's menu states came with it: they tell the next step.
        SetMainStatusBarMessage(NextStepStatusCode());
        SetNoOfCVarStatusBarMessage(0);
        SetNoOfRVarStatusBarMessage(0);
        // The trial count only once there are trials.
        if (Eng.ProjStatus.FirstSimInitialized != 0) SetTrialsStatusBarMessage(0);
    });
}

}  // namespace quendrix
