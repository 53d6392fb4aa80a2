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

// True when a saved text can hold every character of `text`.
bool IsStorable(QStringView text) {
    for (QChar c : text)
        if (c.unicode() >= 0x80 && (c.isSurrogate() || !IsCp1252Char(c.unicode()))) return false;
    return true;
}

// A character that the key filter of `mode` lets through when it is typed.
bool TypableIn(int32_t mode, QChar c, QStringView sep) {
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
bool WrittenNumber(int32_t mode, QStringView text) {
    if (mode != KeyValidSignedReal && mode != KeyValidUnsignedReal) return false;
    if (mode == KeyValidUnsignedReal && text.contains(u'-')) return false;
    double x = 0.0;
    const QByteArray utf8 = text.toUtf8();
    return IsStorable(text) && TextToNum(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())), x);
}

// How a number or yes/no field of key filter `mode` takes the text `after`
// whose characters from `from` to `to` came in (FieldTextAfterChange).
enum class FieldTake { Refused, AsIs, UpperCase };
FieldTake TakeFieldText(int32_t mode, QStringView after, qsizetype from, qsizetype to, QStringView sep) {
    if (from == to) return FieldTake::AsIs;
    if (after.size() > MaxLineTextChars) return FieldTake::Refused;
    bool typable = true;
    bool lower = false;
    for (qsizetype i = from; i < to && typable; ++i) {
        typable = TypableIn(mode, after.at(i), sep);
        lower = lower || after.at(i) == u'y' || after.at(i) == u'n';
    }
    const bool real = mode == KeyValidSignedReal || mode == KeyValidUnsignedReal;
    if (typable && !(real && sep.size() == 1 && after.count(sep.at(0)) > 1))
        return lower && mode == KeyValidYesNo ? FieldTake::UpperCase : FieldTake::AsIs;
    // The cheap test first: most pasted numbers are plain digits.
    return WrittenNumber(mode, after) ? FieldTake::AsIs : FieldTake::Refused;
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

namespace {
// `text` with each character a saved text cannot hold dropped (`instead`
// null) or replaced by `instead`.
QString Storable(const QString& text, const QChar* instead) {
    if (IsStorable(text)) return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A character beyond 16 bits (a surrogate pair) is never in the code page.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
        } else if (!c.isSurrogate() && IsCp1252Char(c.unicode())) {
            out += c;
            continue;
        }
        if (instead) out += *instead;
    }
    return out;
}
}  // namespace

QString StorableText(const QString& text) { return Storable(text, nullptr); }

QString StorableText(const QString& text, QChar instead) { return Storable(text, &instead); }

std::optional<QString> FieldTextAfterChange(int32_t mode, const QString& before, const QString& after) {
    if (mode == KeyValidText) return after;
    // What came in: `after` without what it shares with `before` at either end.
    qsizetype head = 0;
    while (head < before.size() && head < after.size() && before.at(head) == after.at(head)) ++head;
    qsizetype tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before.at(before.size() - 1 - tail) == after.at(after.size() - 1 - tail))
        ++tail;
    const qsizetype to = after.size() - tail;
    if (head == to) return after;
    switch (TakeFieldText(mode, after, head, to, QString::fromStdString(DecimalSeparator()))) {
    case FieldTake::Refused: return std::nullopt;
    case FieldTake::AsIs: return after;
    case FieldTake::UpperCase: break;
    }
    QString out = after;
    for (qsizetype i = head; i < to; ++i) out[i] = out.at(i).toUpper();
    return out;
}

bool PasteAdmitted(QxFlexGrid& grid, const QString& clip) {
    std::optional<QString> sep;  // asked once, and only for a number cell
    bool leftOut = false;        // a text cell loses something
    bool upperCased = false;     // a yes/no cell takes y or n
    bool refused = false;
    // Judged first, so that a refused part leaves every cell as it was; only
    // the parts that land are judged.
    grid.ForEachClipPart(clip, [&](int32_t r, int32_t c, QStringView part) {
        const int32_t mode = grid.KeyModeAt(r, c);
        if (mode == KeyValidText) {
            leftOut = leftOut || part.size() > MaxLineTextChars || !IsStorable(part);
            return true;
        }
        if (part.isEmpty()) return true;
        if (!sep) sep = QString::fromStdString(DecimalSeparator());
        const FieldTake take = TakeFieldText(mode, part, 0, part.size(), *sep);
        refused = take == FieldTake::Refused;
        upperCased = upperCased || take == FieldTake::UpperCase;
        return !refused;
    });
    if (refused) {
        Refuse();
        return false;
    }
    if (leftOut) Refuse();
    if (!leftOut && !upperCased) {
        grid.SetClip(clip);
        return true;
    }
    grid.SetClip(clip, [&](int32_t r, int32_t c, QStringView part) {
        const int32_t mode = grid.KeyModeAt(r, c);
        if (mode == KeyValidText) return StorableText(part.toString()).left(MaxLineTextChars);
        return mode == KeyValidYesNo ? part.toString().toUpper() : part.toString();
    });
    return true;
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
