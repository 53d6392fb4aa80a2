// The one filter of characters that a saved text cannot hold.
//
// The project file stores its texts in Windows-1252; a character outside it
// would turn into "?" at the next save without a word.  Every box whose text
// is saved therefore refuses such a character where it is typed or pasted
// (dropped, or composed by an input method), with a beep as the key filters
// give, and takes the rest of what came in: what the user sees is what is
// stored.
//
// - QxTextBox (the grids' cell editor and the filtered text boxes) carries
//   the filter from its construction.
// - A plain QLineEdit whose text is saved gets it with AcceptOnlyStorableText.
// - A multi-line box whose text is saved is a QxMultiLineTextBox.
#pragma once
#include <QPlainTextEdit>
#include <QString>
#include <cstdint>

class QLineEdit;

namespace quendrix {

// True when a saved text can hold the character (a UTF-16 code unit, as the
// key handlers carry it; half of a surrogate pair never can).
bool IsStorableKey(int16_t keyAscii);
// `text` without the characters a saved text cannot hold.
QString StorableText(const QString& text);

// Installs the filter on a line edit (as its validator).
void AcceptOnlyStorableText(QLineEdit& box);

// A multi-line text box with the filter.
class QxMultiLineTextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit QxMultiLineTextBox(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void insertFromMimeData(const QMimeData* source) override;
};

}  // namespace quendrix
