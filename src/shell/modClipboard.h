// Edit > Cut, Copy and Paste on the system clipboard, acting on the control
// that has the keyboard focus:
//   - a text box: its selected text (a read-only box is only copied from);
//   - a read-only report text: Copy only;
//   - a grid: the selected rectangle as text, tabs between cells and the
//     platform's line end (ClipboardLineEnd) between rows, so that other
//     programs split it into rows; Cut then empties the rectangle; Cut and
//     Paste refuse a grid whose current cell is light yellow (read-only);
//   - a control that offers itself as a picture (the charts): Copy puts the
//     picture on the clipboard, Cut beeps;
//   - anything else: nothing.
// Cut and Copy first empty the clipboard, whatever the control.  Pasted text
// may break its lines with CR, LF or CR LF; a line break at its very end only
// ends the last line.  A paste takes what the control's filter admits
// (QxCharFilter.h): a number cell refuses a paste that would lose a
// character.  A clipboard without text (a chart's picture) pastes nothing:
// a beep, and the control keeps what it holds.
#pragma once
#include <QString>

namespace quendrix {

// The end of a line of text on this platform's clipboard: LF, CR LF on Windows.
QString ClipboardLineEnd();

void DoCut();
void DoCopy();
void DoPaste();

// Installs the three commands for the clipboard keys of grids and text boxes
// (KeyPressCCP); the main window does it when it is made.
void InstallClipboardCommands();

}  // namespace quendrix
