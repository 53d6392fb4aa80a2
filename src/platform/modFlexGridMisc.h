// The in-place cell editor shared by every grid dialog: one hidden text box
// per grid, laid over the current cell while the user types and written back
// when the user leaves the cell; the key filter of grid cells and numeric
// text boxes; automatic column widths; cell alignment; the text-width measure.
//
// How a dialog wires a grid `msgX` and its editor `txtX` (a QxTextBox, a
// child of the grid's container, hidden at start):
//   msgX KeyPress  -> if the cell may be edited: FlexGridEdit(msgX, txtX, KeyAscii, mode of msgX.Col())
//   msgX DblClick  -> if the cell may be edited: FlexGridDblClick(msgX, txtX)
//   msgX LeaveCell -> FlexGridLeaveCell(msgX, txtX)
//   txtX KeyDown   -> EditKeyCode(msgX, txtX, KeyCode, Shift)
//   msgX tab stops -> the cells that may be edited (msgX.SetTabStops)
//   txtX KeyPress  -> KeyAscii = KeyPressValidation(KeyAscii, txtX, mode of msgX.Col())
//   OK and other buttons that read the grid: FlexGridLeaveCell(msgX, txtX) first
//   after filling the grid: AutoAdjustFlexGrid(msgX, -1)
#pragma once
#include <QColor>
#include <QFont>
#include <QString>
#include <cstdint>
#include <functional>

#include "frmInvis.h"

class QLineEdit;
class QWidget;

namespace quendrix {

class QxFlexGrid;
class QxTextBox;

// The key filter of a grid cell or text box.
enum KeyValidMode : int32_t {
    KeyValidText = 0,
    KeyValidSignedReal = 1,
    KeyValidUnsignedReal = 2,
    KeyValidUnsignedInt = 3,
    KeyValidNone = 4,
    KeyValidYesNo = 5,
};

// A key pressed on the grid opens the editor over the current cell.  A
// visible editor is written back into its cell first.  Escape opens none:
// it is the dialog's key.
void FlexGridEdit(QxFlexGrid& ctrFlexGrid, QLineEdit& ctrTxtBox, int16_t& intKeyAscii, int32_t mode);
void FlexGridDblClick(QxFlexGrid& ctrFlexGrid, QLineEdit& ctrTxtBox);
void FlexGridKeyDown(QxFlexGrid& ctrFlexGrid, QLineEdit& ctrTxtBox, int16_t intKeyCode, int16_t intShift);
// A visible editor's text goes into the current cell and the editor hides.
void FlexGridLeaveCell(QxFlexGrid& ctrFlexGrid, QLineEdit& ctrTxtBox);
// The character code to let through (0 drops the key).
int16_t KeyPressValidation(int16_t intKeyAscii, QLineEdit& box, int32_t mode);
// Ctrl+C, Ctrl+V or Ctrl+X.
bool IsClipboardKey(int16_t intKeyAscii);
// The key filter of the dialogs' count and number boxes: digits, Backspace,
// Ctrl+A and the clipboard keys reach the box (the box does the clipboard
// work); any other key beeps and is dropped (0).  Enter is the caller's.
int16_t WholeNumberKeyFilter(int16_t intKeyAscii);
// A key going down in the open editor: Enter, the arrows and Delete as the
// editor always had them; Tab (Shift+Tab) ends the edit and moves to the
// next (previous) tab stop of the grid, or on to the next (previous)
// control after the last (first) one; Esc ends the edit without writing it
// back (the cell keeps its old text) and leaves the focus on the grid, as
// Ctrl+Break does.  The code becomes 0 for these keys, so that they go no
// further (the dialog's Esc, Ctrl+Break's character code, a focus move).
void EditKeyCode(QxFlexGrid& ctrFlexGrid, QLineEdit& ctrTxtBox, int16_t& intKeyCode, int16_t intShift);
void AdjustFlexGridCol(QxFlexGrid& ctrFlexGrid, QLineEdit& ctrTxtBox);
// col below 0: every column.  Columns are only ever widened.
void AutoAdjustFlexGrid(QxFlexGrid& grid, int32_t col);
void FillMsgSelectionText(QxFlexGrid& grid, const QString& text);
void FlexGridAlign(QxFlexGrid& grid, int32_t row, int32_t col, int32_t code);
// Column colours of a locked column.  Mode 0: header rows dark grey
// (128, 128, 128), data rows grey (192, 192, 192); mode 1: every row black;
// other modes nothing.
void DimmMsgCol(QxFlexGrid& grid, int32_t col, int32_t mode);
// Text colour (mode 0) or back colour (mode 1) of rows row1..row2 of columns
// col1..col2; the current cell, the selection and the fill style stay as they were.
void SetMsgItemColor(QxFlexGrid& grid, int32_t mode, const QColor& colour, int32_t row1, int32_t row2,
                     int32_t col1, int32_t col2);
// Width of `text` in the control's font name and size, in twips, times 1.1
// (of a text longer than a screen shows, the width of what it shows:
// ScreenLineText).
double OwnTextWidth(const QString& text, const QWidget& control);
// The same measure for many texts in one font, without the label's layout:
// one set of font metrics per font, and each text measured once (the hidden form keeps them).
class TextWidthMeasure {
public:
    explicit TextWidthMeasure(const QWidget& control);
    double Width(const QString& text) const;  // twips, times 1.1, as OwnTextWidth

private:
    frmInvis::FontMeasure* measure_;  // valid while no other font is measured
    int minPx_ = 0;
    int maxPx_ = 0;
};

// The wiring above in one call, for a dialog that follows it as it stands.
struct CellEditorWiring {
    // KeyValidMode of the current cell (required); a paste into any cell of
    // the grid or into the editor is judged by it too (QxCharFilter.h).
    std::function<int32_t()> Mode;
    // The dialog's test of a cell (row, column); unset: every data cell.  The
    // cells that may be edited are also the grid's tab stops.
    std::function<bool(int32_t, int32_t)> MayEdit;
    // Key press on a cell that may not be edited (e.g. the clipboard keys); unset: nothing.
    std::function<void(int16_t&)> ReadOnlyKeyPress;
    bool KeyDownDeletes = false;       // grid Delete empties the cell (FlexGridKeyDown)
    bool LeaveCellWritesBack = true;   // false: the dialog connects its own leave-cell handler
};
void WireCellEditor(QxFlexGrid& grid, QxTextBox& editor, const CellEditorWiring& wiring);

// Edit > Cut, Copy and Paste acting on the active control.  The clipboard
// module installs them at start-up; until then Ctrl+X, Ctrl+C and Ctrl+V
// in a grid or a filtered text box only stop the key.
struct ClipboardCommands {
    void (*DoCut)() = nullptr;
    void (*DoCopy)() = nullptr;
    void (*DoPaste)() = nullptr;
};
void SetClipboardCommands(const ClipboardCommands& commands);
// The clipboard keys typed into a control: Ctrl+C runs DoCopy, Ctrl+V DoPaste,
// Ctrl+X DoCut, and each gives 0 so that the control does not act on the key;
// any other code comes back unchanged.
int16_t KeyPressCCP(int16_t intKeyAscii);
// Light yellow, RGB (255, 255, 192): the back colour of grid cells the user cannot change.
inline constexpr uint32_t ReadOnlyCellRgb = 0xFFFFC0;
// True when the grid's current cell carries the read-only back colour: Cut
// and Paste refuse such a cell (Copy does not look at the colour).
bool CurrentCellReadOnly(const QxFlexGrid& grid);
// The same for any cell.
bool CellReadOnly(const QxFlexGrid& grid, int32_t r, int32_t c);

}  // namespace quendrix
