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
    QxKeyCancel = 3,
    QxKeyBack = 8,
    QxKeyTab = 9,
    QxKeyReturn = 13,
    QxKeyShift = 16,
    QxKeyControl = 17,
    QxKeyMenu = 18,
    QxKeyPause = 19,
    QxKeyEscape = 27,
    QxKeySpace = 32,
    QxKeyPageUp = 33,
    QxKeyPageDown = 34,
    QxKeyEnd = 35,
    QxKeyHome = 36,
    QxKeyLeft = 37,
    QxKeyUp = 38,
    QxKeyRight = 39,
    QxKeyDown = 40,
    QxKeyInsert = 45,
    QxKeyDelete = 46,
    QxKeyF1 = 112,
    QxKeyF4 = 115,
    QxKeyF6 = 117,
};

// Character codes of key presses that have no virtual-key name above (Backspace,
// Enter and Escape have the same codes as their keys).
enum QxKeyChar : int16_t {
    QxKeyCtrlA = 1,
    QxKeyCtrlC = 3,
    QxKeyCtrlV = 22,
    QxKeyCtrlX = 24,
    QxKeyMinus = 45,
};

// Shift-state bits of a key-down event.
enum QxShiftBits : int16_t { QxShiftMask = 1, QxCtrlMask = 2, QxAltMask = 4 };

// Virtual-key code of the key in `e`; 0 when it has none.
int16_t KeyCodeOf(const QKeyEvent& e);
// Virtual-key code of a Qt key with its modifiers (Ctrl+Pause is Cancel).
int16_t KeyCodeOf(int qtKey, Qt::KeyboardModifiers mods);
// Shift state (1 Shift, 2 Ctrl, 4 Alt) of the modifiers.
int16_t ShiftOf(Qt::KeyboardModifiers mods);
// Character code of the key press in `e`; 0 when the key gives no character.
// Characters are their 16-bit code units: codes above 32767 come out
// negative and count as printable like every code above 32.  A key held
// with Alt is an access key and gives no character.
int16_t KeyAsciiOf(const QKeyEvent& e);
// True for a printable key held with Alt and without Ctrl: an access key,
// whose character is never typed (Ctrl+Alt is AltGr on some keyboards and
// types its character).
bool IsAccessKeyText(const QKeyEvent& e);
// The text a character code stands for ("" for 0).
QString KeyAsciiText(int16_t keyAscii);
// The character code of the first character of `text` (0 for "").
int16_t KeyAsciiFromText(const QString& text);

}  // namespace quendrix
