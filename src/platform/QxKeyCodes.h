// The one adapter between Qt's key events and the key codes the program's
// key handlers work with: the character code of a key press (Backspace 8,
// Enter 13, Escape 27, Ctrl+C 3, Ctrl+V 22, Ctrl+X 24, printable characters
// by their code) and the virtual-key code and shift state of a key going
// down (Enter 13, Left 37, Up 38, Right 39, Down 40, Delete 46, ...).
#pragma once
#include <QString>
#include <Qt>
#include <cstdint>

class QKeyEvent;

namespace quendrix {

// Virtual-key codes the program's handlers test.
enum QxKeyCode : int16_t {
    vbKeyCancel = 3,
    vbKeyBack = 8,
    vbKeyTab = 9,
    vbKeyReturn = 13,
    vbKeyShift = 16,
    vbKeyControl = 17,
    vbKeyMenu = 18,
    vbKeyPause = 19,
    vbKeyEscape = 27,
    vbKeySpace = 32,
    vbKeyPageUp = 33,
    vbKeyPageDown = 34,
    vbKeyEnd = 35,
    vbKeyHome = 36,
    vbKeyLeft = 37,
    vbKeyUp = 38,
    vbKeyRight = 39,
    vbKeyDown = 40,
    vbKeyInsert = 45,
    vbKeyDelete = 46,
    vbKeyF1 = 112,
    vbKeyF4 = 115,
    vbKeyF6 = 117,
};

// Shift-state bits of a key-down event.
enum QxShiftBits : int16_t { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };

// Virtual-key code of the key in `e`; 0 when it has none.
int16_t KeyCodeOf(const QKeyEvent& e);
// Virtual-key code of a Qt key with its modifiers (Ctrl+Pause is Cancel).
int16_t KeyCodeOf(int qtKey, Qt::KeyboardModifiers mods);
// Shift state (1 Shift, 2 Ctrl, 4 Alt) of the modifiers.
int16_t ShiftOf(Qt::KeyboardModifiers mods);
// Character code of the key press in `e`; 0 when the key gives no character.
// Characters are their 16-bit code units: codes above 32767 come out
// negative and count as printable like every code above 32.
int16_t KeyAsciiOf(const QKeyEvent& e);
// The text a character code stands for ("" for 0).
QString KeyAsciiText(int16_t keyAscii);
// The character code of the first character of `text` (0 for "").
int16_t KeyAsciiFromText(const QString& text);

}  // namespace quendrix
