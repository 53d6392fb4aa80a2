#include "QxCharFilter.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QStringView>
#include <QTextDocument>
#include <QValidator>
#include <algorithm>
#include <climits>

#include "PlatformServices.h"
#include "QxText.h"

namespace quendrix {

namespace {

// The refusal: a beep, as the key filters give.
void Refuse() { PlatformBeep(); }

// Keeps only storable characters, at most MaxLineTextChars of them.
class StorableTextValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override {
        QString kept = StorableText(input);
        const bool filtered = kept.size() != input.size();
        // The caret keeps its place among the characters that stay.
        if (filtered) pos = static_cast<int>(StorableText(input.left(pos)).size());
        // What goes beyond the length is what came in last: the characters
        // just before the caret (after a program's text, the end).
        const qsizetype excess = kept.size() - MaxLineTextChars;
        if (excess > 0) {
            const qsizetype from = pos >= excess ? pos - excess : kept.size() - excess;
            kept.remove(from, excess);
            pos = static_cast<int>(std::min<qsizetype>(from, kept.size()));
        }
        if (!filtered && excess <= 0) return Acceptable;
        input = kept;
        // A text the program puts into the box is filtered silently; only
        // the user's own typing and pasting (the box has the focus) beeps.
        if (auto* box = qobject_cast<QLineEdit*>(parent()); box && box->hasFocus()) Refuse();
        return Acceptable;
    }
};

bool IsLineBreak(QChar c) { return c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator; }

// The bytes a text of the box takes when stored (a line break as CR LF).
qsizetype StoredBytes(QStringView text) {
    qsizetype n = text.size();
    for (QChar c : text)
        if (IsLineBreak(c)) ++n;
    return n;
}

// Pasted line breaks (CR LF, CR or LF) as one LF each, as the box takes them.
QString WithLfBreaks(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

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

QString StorableCellText(const QString& clip) {
    const QString kept = StorableText(clip);
    QString out;
    out.reserve(kept.size());
    qsizetype run = 0;  // characters of the current cell so far
    for (QChar c : kept) {
        const bool separator = c == u'\t' || c == u'\r' || c == u'\n';
        run = separator ? 0 : run + 1;
        if (run <= MaxLineTextChars) out += c;
    }
    if (out.size() != clip.size()) Refuse();
    return out;
}

void AcceptOnlyStorableText(QLineEdit& box) {
    // The validator cuts the text to its length with a beep; the line edit's
    // own limit would cut it silently before the validator sees it.
    box.setMaxLength(INT_MAX);
    box.setValidator(new StorableTextValidator(&box));
}

QxMultiLineTextBox::QxMultiLineTextBox(QWidget* parent) : QPlainTextEdit(parent) {}

QString QxMultiLineTextBox::StoredText() const {
    // The raw text: toPlainText would turn a no-break space into a space.
    QString t = document()->toRawText();
    QString out;
    out.reserve(t.size());
    for (QChar c : t) {
        if (IsLineBreak(c))
            out += QStringLiteral("\r\n");
        else
            out += c;
    }
    return out;
}

void QxMultiLineTextBox::SetStoredText(const QString& stored) { setPlainText(WithLfBreaks(stored)); }

QString QxMultiLineTextBox::Admit(const QString& text) const {
    QString kept = StorableText(text);
    const qsizetype taken = StoredBytes(document()->toRawText()) - StoredBytes(textCursor().selectedText());
    qsizetype room = MaxSavedTextBytes - taken;
    qsizetype n = 0;
    for (; n < kept.size(); ++n) {
        room -= IsLineBreak(kept.at(n)) ? 2 : 1;
        if (room < 0) break;
    }
    kept.truncate(n);
    if (kept != text) Refuse();
    return kept;
}

void QxMultiLineTextBox::InsertUserText(const QString& text) { insertPlainText(Admit(WithLfBreaks(text))); }

void QxMultiLineTextBox::keyPressEvent(QKeyEvent* e) {
    const bool newLine = (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
                         !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    const QString typed = newLine ? QStringLiteral("\n") : e->text();
    if (!typed.isEmpty() && (newLine || typed.at(0).unicode() >= 0x20)) {
        const QString kept = Admit(typed);
        if (kept != typed) {
            if (!kept.isEmpty()) insertPlainText(kept);
            e->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(e);
}

void QxMultiLineTextBox::inputMethodEvent(QInputMethodEvent* e) {
    if (!e->commitString().isEmpty()) {
        const QString kept = Admit(e->commitString());
        if (kept != e->commitString()) e->setCommitString(kept, e->replacementStart(), e->replacementLength());
    }
    QPlainTextEdit::inputMethodEvent(e);
}

void QxMultiLineTextBox::insertFromMimeData(const QMimeData* source) {
    if (!source || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    QMimeData plain;
    plain.setText(Admit(WithLfBreaks(source->text())));
    QPlainTextEdit::insertFromMimeData(&plain);
}

}  // namespace quendrix
