// Helpers for GUI tests: scripted message boxes and file dialogs, a counted
// beep, and an isolated settings folder.
#pragma once
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <deque>
#include <string>
#include <vector>

#include "PlatformServices.h"

class QWidget;

namespace quendrix {
class QxChart2D;
class QxFlexGrid;
class QxTextBox;
}  // namespace quendrix
class QGraphicsScene;
class QImage;
class QWidget;

namespace quendrix::test {

// Installs the default hooks (an unexpected box fails the test and answers OK;
// settings go to a temporary folder) before every test program runs.
class GuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override;
};

// Scripts the platform dialogs for the lifetime of the object.
class ScriptedDialogs {
public:
    ScriptedDialogs();
    ~ScriptedDialogs();
    std::deque<int32_t> Answers;           // message-box answers in order; OK (1) when empty
    std::deque<std::string> FileAnswers;   // file-dialog answers; Cancel ("") when empty
    std::vector<MessageBoxRequest> Boxes;  // every box shown
    std::vector<FileDialogRequest> FileDialogs;
    std::vector<std::string> StatusWhileShown;  // panel 1's text while each box was up
    int Beeps = 0;
};

// The message-table code of a box: the same whole text (code 15's followed by
// its trial numbers, a text with %1 with any text in its place), icon,
// buttons and preselected button; -1 for a box of
// no code (the error reporter's, and 5000 and 5001 with the caller's text).
// Of two codes that show the same box (100 and 500, 101 and 501) the lower.
int32_t MessageCodeOf(const MessageBoxRequest& box);
// The codes of the boxes shown, in order.
std::vector<int32_t> ShownMessageCodes(const ScriptedDialogs& d);

// Saves a picture of `w` (or the picture given) as `name` in the folder that
// QX_SHOTS names; nothing when it names none (pictures to be judged by eye).
void SaveShot(QWidget& w, const char* name);
void SaveShot(const QImage& picture, const char* name);

// The texts that the visible text items of a graphics scene show (a chart's
// tick labels, titles and header).
std::vector<QString> ShownTexts(QGraphicsScene& scene);

// The tick labels of a chart axis (QxAxisX, QxAxisY) as shown, from the
// axis's low end to its high end.
std::vector<QString> AxisTickLabels(QxChart2D& chart, int32_t axis);

// Succeeds when `text` is a number as the program writes it with `sep`: no
// digit grouping, `sep` as the decimal separator, never "-0", an exponent as
// "E+07".  Zeros after the separator that the program leaves off may stand
// (a tick label writes as many decimals as its axis needs).
::testing::AssertionResult InProgramNotation(const QString& text, char sep);

// Types a grid cell as the user does: a key on the grid opens the in-cell
// editor, Enter writes the cell and moves on.
void TypeCell(QxFlexGrid* grid, QxTextBox* editor, int r, int c, const QString& text);

// Types `text` into `w` one key at a time, a line break as Enter.  A
// character beyond ASCII comes as the text of a key of its own, as a
// keyboard layout with that character sends it.
void TypeText(QWidget* w, const QString& text);

// Gives `w` the keyboard focus (the test fails when it does not take it).
void GiveFocus(QWidget* w);

// Leaves the system clipboard as Edit > Copy of a chart does: a picture of a
// chart control and no text.
void PutChartPictureOnClipboard();

// Pasted texts that no number cell takes: digits outside the code page
// (full-width, Arabic-Indic) in a number, a full-width number, an Arabic and
// a Cyrillic word.
std::vector<QString> ForeignNumberTexts();

// The kind of a child window: "database", "current trial", "chart", "other",
// or "none" for no window.
std::string ChildWindowKind(const QWidget* w);

// A file's bytes (empty when it cannot be read).
QByteArray FileBytes(const QString& path);

// Empties the recent-file list the shell holds (not the settings).
void ClearRecentFiles();

}  // namespace quendrix::test
