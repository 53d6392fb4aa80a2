/*
 * Translates Qt key events into the program's numeric key codes. KeyCodeOf maps a Qt key and its
 * modifiers to a virtual-key code, ShiftOf folds the modifiers into shift bits, and KeyAsciiOf
 * gives the character code of a press. KeyAsciiOf tests its steps in a fixed order: control keys
 * by key, then access keys through IsAccessKeyText, then Ctrl letters, and only then the event's
 * text. KeyAsciiText and KeyAsciiFromText convert between a character code and a one-character
 * string.
 */
#include "QxKeyCodes.h"

#include <QKeyEvent>

namespace quendrix {

int16_t ShiftOf(Qt::KeyboardModifiers mods) {
    int16_t s = 0;
    if (mods & Qt::ShiftModifier) s |= QxShiftMask;
    if (mods & Qt::ControlModifier) s |= QxCtrlMask;
    if (mods & Qt::AltModifier) s |= QxAltMask;
    return s;
}

// Letters and main-row digits keep their Qt value, which already equals the code; keypad digits
// get their own range, e.g. keypad 3 gives 96 + 3 = 99.
int16_t KeyCodeOf(int k, Qt::KeyboardModifiers mods) {
    const bool keypad = mods & Qt::KeypadModifier;
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return static_cast<int16_t>(k);  // 65 .. 90
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return static_cast<int16_t>(keypad ? 96 + (k - Qt::Key_0) : k);  // 96 .. 105 / 48 .. 57
    // Qt numbers F1..F24 consecutively, so each key is an offset from QxKeyF1: F5 gives 112 + 4 =
    // 116.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return static_cast<int16_t>(QxKeyF1 + (k - Qt::Key_F1));
    switch (k) {
    case Qt::Key_Cancel: return QxKeyCancel;
    // Ctrl+Pause reports Cancel, in step with KeyAsciiOf giving 3 for the same keys.
    case Qt::Key_Pause: return (mods & Qt::ControlModifier) ? QxKeyCancel : QxKeyPause;
    case Qt::Key_Backspace: return QxKeyBack;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return QxKeyTab;
    case Qt::Key_Clear: return 12;
    case Qt::Key_Return:
    case Qt::Key_Enter: return QxKeyReturn;
    case Qt::Key_Shift: return QxKeyShift;
    case Qt::Key_Control: return QxKeyControl;
    case Qt::Key_Alt: return QxKeyMenu;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return QxKeyEscape;
    case Qt::Key_Space: return QxKeySpace;
    case Qt::Key_PageUp: return QxKeyPageUp;
    case Qt::Key_PageDown: return QxKeyPageDown;
    case Qt::Key_End: return QxKeyEnd;
    case Qt::Key_Home: return QxKeyHome;
    case Qt::Key_Left: return QxKeyLeft;
    case Qt::Key_Up: return QxKeyUp;
    case Qt::Key_Right: return QxKeyRight;
    case Qt::Key_Down: return QxKeyDown;
    case Qt::Key_Print: return 44;
    case Qt::Key_Insert: return QxKeyInsert;
    case Qt::Key_Delete: return QxKeyDelete;
    case Qt::Key_Help: return 47;
    // Keys found both on the keypad and on the main keyboard get different codes by
    // KeypadModifier; an asterisk off the keypad gets 0.
    case Qt::Key_Asterisk: return keypad ? 106 : 0;
    case Qt::Key_Plus: return keypad ? 107 : 187;
    case Qt::Key_Minus: return keypad ? 109 : 189;
    case Qt::Key_Period: return keypad ? 110 : 190;
    case Qt::Key_Slash: return keypad ? 111 : 191;
    case Qt::Key_Comma: return 188;
    case Qt::Key_NumLock: return 144;
    case Qt::Key_ScrollLock: return 145;
    default: return 0;
    }
}

int16_t KeyCodeOf(const QKeyEvent& e) { return KeyCodeOf(e.key(), e.modifiers()); }

// Only the first UTF-16 code unit of the text is taken.
int16_t KeyAsciiFromText(const QString& text) {
    if (text.isEmpty()) return 0;
    return static_cast<int16_t>(text.at(0).unicode());
}

QString KeyAsciiText(int16_t keyAscii) {
    if (keyAscii == 0) return QString();
    // The cast through uint16_t turns negative codes back into the same code unit, so
    // KeyAsciiFromText(KeyAsciiText(x)) == x for every non-zero x.
    return QString(QChar(static_cast<char16_t>(static_cast<uint16_t>(keyAscii))));
}

bool IsAccessKeyText(const QKeyEvent& e) {
    const Qt::KeyboardModifiers mods = e.modifiers();
    const QString t = e.text();
    return (mods & Qt::AltModifier) && !(mods & Qt::ControlModifier) && !t.isEmpty() && t.at(0).isPrint();
}

int16_t KeyAsciiOf(const QKeyEvent& e) {
    const int k = e.key();
    const Qt::KeyboardModifiers mods = e.modifiers();
    // Control characters first: their text differs between platforms.
    switch (k) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Cancel: return 3;
    default: break;
    }
    // Checked after the control keys, so Alt+Enter or Alt+Backspace still give their codes.
    if (IsAccessKeyText(e)) return 0;
    const bool ctrl = mods & Qt::ControlModifier;
    const bool alt = mods & Qt::AltModifier;
    if (ctrl && !alt) {
        // Ctrl+letter counts from 1 by its place in the alphabet: Ctrl+V gives 86 - 65 + 1 = 22;
        // Ctrl with any other key gives 0 even when it has text.
        if (k >= Qt::Key_A && k <= Qt::Key_Z) return static_cast<int16_t>(k - Qt::Key_A + 1);  // Ctrl+C = 3
        if (k == Qt::Key_Pause) return 3;  // Ctrl+Break
        return 0;
    }
    const QString t = e.text();
    if (t.isEmpty()) return 0;
    const char16_t u = t.at(0).unicode();
    if (u == 127) return 0;  // Delete gives no character
    return static_cast<int16_t>(u);
}

}  // namespace quendrix
