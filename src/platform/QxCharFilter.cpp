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
#include "QxFlexGrid.h"
#include "QxText.h"
#include "modFlexGridMisc.h"
#include "modRounding.h"

namespace quendrix {

namespace {

// The refusal: a beep, as the key filters give.
void Refuse() { PlatformBeep(); }

// Keeps only storable characters, at most MaxLineTextChars of them; in a
// number or yes/no field, refuses a change of the user's that brings in a
// character the field cannot take.
class StorableTextValidator : public QValidator {
public:
    explicit StorableTextValidator(QLineEdit* box) : QValidator(box), last_(box->text()) {}
    void SetMode(std::function<int32_t()> mode) {
        mode_ = std::move(mode);
        if (auto* box = qobject_cast<QLineEdit*>(parent())) last_ = box->text();
    }
    State validate(QString& input, int& pos) const override {
        auto* box = qobject_cast<QLineEdit*>(parent());
        const int32_t mode = mode_ ? mode_() : KeyValidText;
        // The user's own change (typed, pasted, dropped) leaves the box a step
        // to undo; a text the program sets leaves none.
        if (mode != KeyValidText && box && box->isModified()) {
            const std::optional<QString> admitted = FieldTextAfterChange(mode, last_, input);
            if (!admitted) {
                Refuse();
                return Invalid;  // the box takes the change back whole
            }
            input = *admitted;
            last_ = input;
            return Acceptable;
        }
        Filter(input, pos, box);
        last_ = input;
        return Acceptable;
    }

private:
    static void Filter(QString& input, int& pos, const QLineEdit* box) {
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
        if (!filtered && excess <= 0) return;
        input = kept;
        // A text the program puts into the box is filtered silently; only
        // the user's own typing and pasting (the box has the focus) beeps.
        if (box && box->hasFocus()) Refuse();
    }

    std::function<int32_t()> mode_;  // the key filter; unset: text
    mutable QString last_;           // the text before the change being judged
};

bool IsAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// A character that the key filter of `mode` lets through when it is typed.
bool TypableIn(int32_t mode, QChar c, const QString& sep) {
    const bool isSep = sep.size() == 1 && c == sep.at(0);
    switch (mode) {
    case KeyValidSignedReal: return IsAsciiDigit(c) || isSep || c == u'-';
    case KeyValidUnsignedReal: return IsAsciiDigit(c) || isSep;
    case KeyValidUnsignedInt: return IsAsciiDigit(c);
    case KeyValidYesNo: return c == u'Y' || c == u'y' || c == u'N' || c == u'n';
    default: return false;
    }
}

// A number as the program writes numbers, in a real field; an unsigned one
// takes it without a minus sign.
bool WrittenNumber(int32_t mode, const QString& text) {
    if (mode != KeyValidSignedReal && mode != KeyValidUnsignedReal) return false;
    if (mode == KeyValidUnsignedReal && text.contains(u'-')) return false;
    double x = 0.0;
    return StorableText(text) == text && TextToNum(text.toStdString(), x);
}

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

std::optional<QString> FieldTextAfterChange(int32_t mode, const QString& before, const QString& after) {
    if (mode == KeyValidText) return after;
    // What came in: `after` without what it shares with `before` at either end.
    qsizetype head = 0;
    while (head < before.size() && head < after.size() && before.at(head) == after.at(head)) ++head;
    qsizetype tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before.at(before.size() - 1 - tail) == after.at(after.size() - 1 - tail))
        ++tail;
    const qsizetype cameIn = after.size() - head - tail;
    if (cameIn == 0) return after;
    if (after.size() > MaxLineTextChars) return std::nullopt;
    if (WrittenNumber(mode, after)) return after;
    const QString sep = QString::fromStdString(DecimalSeparator());
    QString out = after;
    for (qsizetype i = head; i < head + cameIn; ++i) {
        if (!TypableIn(mode, after.at(i), sep)) return std::nullopt;
        if (mode == KeyValidYesNo) out[i] = after.at(i).toUpper();
    }
    const bool real = mode == KeyValidSignedReal || mode == KeyValidUnsignedReal;
    if (real && sep.size() == 1 && after.count(sep.at(0)) > 1) return std::nullopt;
    return out;
}

std::optional<QList<QStringList>> AdmittedGridPaste(const QxFlexGrid& grid, const QString& clip) {
    const int32_t r1 = std::min(grid.Row(), grid.RowSel()), r2 = std::max(grid.Row(), grid.RowSel());
    const int32_t c1 = std::min(grid.Col(), grid.ColSel()), c2 = std::max(grid.Col(), grid.ColSel());
    // Only what lands inside the rectangle is pasted, and judged.
    QList<QStringList> rows = QxFlexGrid::ClipCells(clip);
    if (rows.size() > r2 - r1 + 1) rows.resize(r2 - r1 + 1);
    bool leftOut = false;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QStringList& parts = rows[i];
        if (parts.size() > c2 - c1 + 1) parts.resize(c2 - c1 + 1);
        for (qsizetype j = 0; j < parts.size(); ++j) {
            QString& part = parts[j];
            const int32_t mode = grid.KeyModeAt(r1 + static_cast<int32_t>(i), c1 + static_cast<int32_t>(j));
            if (mode == KeyValidText) {
                const QString kept = StorableText(part).left(MaxLineTextChars);
                leftOut = leftOut || kept != part;
                part = kept;
            } else if (const std::optional<QString> admitted = FieldTextAfterChange(mode, QString(), part)) {
                part = *admitted;
            } else {
                Refuse();
                return std::nullopt;
            }
        }
    }
    if (leftOut) Refuse();
    return rows;
}

void AcceptOnlyStorableText(QLineEdit& box) {
    // The validator cuts the text to its length with a beep; the line edit's
    // own limit would cut it silently before the validator sees it.
    box.setMaxLength(INT_MAX);
    box.setValidator(new StorableTextValidator(&box));
}

void SetKeyFilterMode(QLineEdit& box, std::function<int32_t()> mode) {
    auto filter = [&box] { return dynamic_cast<StorableTextValidator*>(const_cast<QValidator*>(box.validator())); };
    if (!filter()) AcceptOnlyStorableText(box);
    filter()->SetMode(std::move(mode));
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
