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
// - A paste into grid cells goes in through PasteAdmitted.
//
// A number or yes/no field (a grid cell or a line edit whose key filter, a
// KeyValidMode of modFlexGridMisc.h, is not text) is stricter: a paste, a
// drop or composed text that would lose a character there, or bring in one
// that cannot be typed there, is refused whole with a beep, so that no number
// is stored other than as it came in.
#pragma once
#include <QPlainTextEdit>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

class QLineEdit;

namespace quendrix {

class QxFlexGrid;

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
// `text` with `instead` in place of each character a saved text cannot hold.
QString StorableText(const QString& text, QChar instead);

// The text of a number or yes/no field of key filter `mode` after the user
// changed `before` into `after`: `after` when every character that came in
// could have been typed there (and a real keeps one decimal separator at
// most), or when `after` is a number as the program writes numbers (E
// notation included; without a minus sign in an unsigned real field); y and n
// come into a yes/no field as Y and N.  Nothing when the change is refused.
// A change that only took characters away is always taken.
std::optional<QString> FieldTextAfterChange(int32_t mode, const QString& before, const QString& after);

// Pastes `clip` into the selected rectangle of `grid` (QxFlexGrid::SetClip),
// each cell's part judged by the cell's key filter (QxFlexGrid::KeyModeAt).
// A text cell takes its part without the characters a saved text cannot
// hold, cut to MaxLineTextChars, with a beep when something was left out; any
// other cell takes its part as FieldTextAfterChange from an empty text admits
// it, or the whole paste is refused: false, with a beep, and no cell changes.
bool PasteAdmitted(QxFlexGrid& grid, const QString& clip);

// Installs the filter on a line edit (as its validator), with the length
// limit of MaxLineTextChars.
void AcceptOnlyStorableText(QLineEdit& box);
// The key filter of a line edit's text, asked at every change the user makes
// (the grids' editor follows the cell it stands on); the filter of
// AcceptOnlyStorableText is installed when the box has none.
void SetKeyFilterMode(QLineEdit& box, std::function<int32_t()> mode);
// The same for a box whose filter never changes.
inline void SetKeyFilterMode(QLineEdit& box, int32_t mode) {
    SetKeyFilterMode(box, [mode] { return mode; });
}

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
