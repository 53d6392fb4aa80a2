#include "QxTextBox.h"

#include <QKeyEvent>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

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

QxTextBox::QxTextBox(QWidget* parent) : QLineEdit(parent) {
    AcceptOnlyStorableText(*this);
    connect(this, &QLineEdit::textChanged, this, [this] { FitToText(); });
}

void QxTextBox::FollowTextWithin(const QRect& cell, const QRect& limit, Qt::Alignment alignment) {
    cell_ = cell;
    limit_ = limit;
    following_ = true;
    setAlignment(alignment);
    FitToText();
}

void QxTextBox::FitToText() {
    if (!following_) return;
    // The width the whole text needs, as the box itself measures its size hint.
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    const QMargins m = textMargins();
    const int textWidth = fontMetrics().horizontalAdvance(text()) + m.left() + m.right() + 4 + 1;  // margins, caret
    const int wanted = style()->sizeFromContents(QStyle::CT_LineEdit, &opt, QSize(textWidth, cell_.height()), this).width();
    QRect r = cell_;
    if (wanted > r.width()) {
        if (alignment() & Qt::AlignRight)
            r.setLeft(std::max(limit_.left(), r.right() - wanted + 1));
        else
            r.setRight(std::min(limit_.right(), r.left() + wanted - 1));
        r = r.united(cell_);
    }
    if (r != geometry()) setGeometry(r);
}

int QxTextBox::SelStart() const { return SelStartOf(*this); }
void QxTextBox::SetSelStart(int pos) { SetSelStartOf(*this, pos); }

bool QxTextBox::event(QEvent* e) {
    // Tab never reaches keyPressEvent: the widget moves the focus first.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool tab = k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab;
        if (tab && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            QPointer<QxTextBox> self(this);
            int16_t code = QxKeyTab;
            const int16_t shift = ShiftOf(k->modifiers()) | (k->key() == Qt::Key_Backtab ? QxShiftMask : 0);
            emit KeyDown(code, shift);
            if (!self || code == 0) {
                e->accept();
                return true;
            }
        }
    }
    return QLineEdit::event(e);
}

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
    if (IsAccessKeyText(*e)) {
        e->ignore();  // an access key that no control took: the line edit would type it
        return;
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
