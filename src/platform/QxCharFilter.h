// The one filter of what a saved text cannot hold.
//
// The project file stores its texts in Windows-1252, each with a 16-bit
// length.  A character outside the code page would turn into "?" at the next
// save, and a text too long for its length would make every save fail, both
// without a word where the text was entered.  Every box whose text is saved
// therefore refuses such a character, and whatever goes beyond its length,
// where it is typed or pasted (dropped, or composed by an input method), with
// a beep as the key filters give, and takes the rest of what came in: what
// the user sees is what is stored.
//
// - QxTextBox (the grids' cell editor and the filtered text boxes) carries
//   the filter from its construction.
// - A plain QLineEdit whose text is saved gets it with AcceptOnlyStorableText.
// - A multi-line box whose text is saved is a QxMultiLineTextBox.
// - A paste into grid cells takes StorableCellText of what it pastes.
#pragma once
#include <QPlainTextEdit>
#include <QString>
#include <cstdint>

class QLineEdit;

namespace quendrix {

// A text in the project file takes at most 65,535 bytes, one per character
// (a line break is stored as two, CR LF).
inline constexpr int MaxSavedTextBytes = 65535;
// A one-line box or a grid cell holds at most half of that (Qt's own default
// for a line edit): the captions the program builds around such a text, the
// project title's window captions among them, must still fit.
inline constexpr int MaxLineTextChars = 32767;

// True when a saved text can hold the character (a UTF-16 code unit, as the
// key handlers carry it; half of a surrogate pair never can).
bool IsStorableKey(int16_t keyAscii);
// `text` without the characters a saved text cannot hold.
QString StorableText(const QString& text);

// What a paste puts into grid cells: `clip` without the characters a saved
// text cannot hold, and each cell's part (between tabs and line breaks) cut
// to MaxLineTextChars.  Beeps when something was left out.
QString StorableCellText(const QString& clip);

// Installs the filter on a line edit (as its validator), with the length
// limit of MaxLineTextChars.
void AcceptOnlyStorableText(QLineEdit& box);

// A multi-line text box with the filter; its whole text, as stored, takes at
// most MaxSavedTextBytes.
class QxMultiLineTextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit QxMultiLineTextBox(QWidget* parent = nullptr);

    // The text as a project stores it: line breaks as CR LF.  The box's own
    // text is taken as it is (a no-break space stays one).
    QString StoredText() const;
    void SetStoredText(const QString& stored);
    // Puts `text` in place of the selection as a paste by the user does:
    // filtered, and cut to the room that is left.
    void InsertUserText(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // `text` (line breaks as LF) as the box may take it in place of its
    // selection; beeps when something was left out.
    QString Admit(const QString& text) const;
};

}  // namespace quendrix
