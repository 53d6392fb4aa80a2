#include "QxCharFilter.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QStringView>
#include <QValidator>

#include "PlatformServices.h"
#include "QxText.h"

namespace quendrix {

namespace {

// The refusal: a beep, as the key filters give.
void Refuse() { PlatformBeep(); }

// Keeps only storable characters; false when something was taken out.
class StorableTextValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override {
        const QString kept = StorableText(input);
        if (kept.size() == input.size()) return Acceptable;
        // The caret keeps its place among the characters that stay.
        pos = static_cast<int>(StorableText(input.left(pos)).size());
        input = kept;
        // A text the program puts into the box is filtered silently; only
        // the user's own typing and pasting (the box has the focus) beeps.
        if (auto* box = qobject_cast<QLineEdit*>(parent()); box && box->hasFocus()) Refuse();
        return Acceptable;
    }
};

}  // namespace

bool IsStorableKey(int16_t keyAscii) {
    const char16_t u = static_cast<char16_t>(static_cast<uint16_t>(keyAscii));
    return !QChar::isSurrogate(u) && IsCp1252Char(u);
}

QString StorableText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;  // a character beyond 16 bits: never in the code page
            continue;
        }
        if (!c.isSurrogate() && IsCp1252Char(c.unicode())) out += c;
    }
    return out;
}

void AcceptOnlyStorableText(QLineEdit& box) { box.setValidator(new StorableTextValidator(&box)); }

QxMultiLineTextBox::QxMultiLineTextBox(QWidget* parent) : QPlainTextEdit(parent) {}

void QxMultiLineTextBox::keyPressEvent(QKeyEvent* e) {
    const QString typed = e->text();
    if (!typed.isEmpty() && typed.at(0).unicode() >= 0x20 && StorableText(typed) != typed) {
        Refuse();
        e->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

void QxMultiLineTextBox::inputMethodEvent(QInputMethodEvent* e) {
    const QString kept = StorableText(e->commitString());
    if (kept != e->commitString()) {
        Refuse();
        e->setCommitString(kept, e->replacementStart(), e->replacementLength());
    }
    QPlainTextEdit::inputMethodEvent(e);
}

void QxMultiLineTextBox::insertFromMimeData(const QMimeData* source) {
    if (!source || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    const QString text = source->text();
    const QString kept = StorableText(text);
    if (kept == text) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    Refuse();
    QMimeData plain;
    plain.setText(kept);
    QPlainTextEdit::insertFromMimeData(&plain);
}

}  // namespace quendrix
