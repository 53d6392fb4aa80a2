#include "QxTextBox.h"

#include <QKeyEvent>
#include <QPointer>

#include "QxCharFilter.h"
#include "QxKeyCodes.h"

namespace quendrix {

int SelStartOf(const QLineEdit& box) {
    return box.hasSelectedText() ? box.selectionStart() : box.cursorPosition();
}

void SetSelStartOf(QLineEdit& box, int pos) {
    box.deselect();
    box.setCursorPosition(std::max(0, std::min(pos, static_cast<int>(box.text().size()))));
}

QxTextBox::QxTextBox(QWidget* parent) : QLineEdit(parent) { AcceptOnlyStorableText(*this); }

int QxTextBox::SelStart() const { return SelStartOf(*this); }
void QxTextBox::SetSelStart(int pos) { SetSelStartOf(*this, pos); }

void QxTextBox::keyPressEvent(QKeyEvent* e) {
    QPointer<QxTextBox> self(this);
    int16_t code = KeyCodeOf(*e);
    if (code != 0) {
        emit KeyDown(code, ShiftOf(e->modifiers()));
        if (!self) return;
        if (code == 0) {
            e->accept();
            return;
        }
    }
    const int16_t original = KeyAsciiOf(*e);
    if (original == 0) {
        // Keys without a character (arrows, Delete, Home ...) edit as usual.
        QLineEdit::keyPressEvent(e);
        return;
    }
    int16_t ch = original;
    emit KeyPress(ch);
    if (!self) return;
    if (ch == 0) {
        // A handler that drops Enter keeps it from the dialog's default button
        // (the cell editor moves on Enter).  Escape goes on to the window so
        // that the dialog can cancel.
        if (original == 27)
            e->ignore();
        else
            e->accept();
        return;
    }
    if (ch == original) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    // The handler changed the character: type the new one instead.
    if (ch == 8) {
        backspace();
    } else if (ch >= 32 || ch < 0) {
        insert(KeyAsciiText(ch));
    }
    e->accept();
}

}  // namespace quendrix
