#include "QxRichTextBox.h"

#include <QTextBlock>
#include <algorithm>
#include <QTextCursor>
#include <QTextDocument>

#include "QxError.h"
#include "Twips.h"

namespace quendrix {

QxRichTextBox::QxRichTextBox(QWidget* parent) : QTextEdit(parent) {
    setReadOnly(true);
    setAcceptRichText(false);
    setLineWrapMode(QTextEdit::NoWrap);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    fontSize_ = font().pointSizeF();
    document()->setUndoRedoEnabled(false);
    cursor_ = QTextCursor(document());
}

QString QxRichTextBox::Text() const {
    QString t = document()->toPlainText();
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t;
}

void QxRichTextBox::SetText(const QString& text) {
    if (updating_ > 0) {
        // Gathered, and written at the end of the update where it differs.
        rewriting_ = true;
        pending_.assign(1, Paragraph{{}, bold_, fontSize_});
        pendingPos_ = -1;
        if (!text.isEmpty()) AppendPending(text);
        return;
    }
    shownValid_ = false;
    cursor_.select(QTextCursor::Document);
    cursor_.removeSelectedText();  // the remaining first paragraph keeps its format
    if (!text.isEmpty()) SetSelText(text);
}

int32_t QxRichTextBox::SelStart() const { return cursor_.position(); }

void QxRichTextBox::SetSelStart(int32_t pos) {
    if (rewriting_) {
        pendingPos_ = pos;
        return;
    }
    const int last = document()->characterCount() - 1;
    cursor_.setPosition(std::clamp(pos, 0, std::max(last, 0)));
    if (updating_ == 0) {
        setTextCursor(cursor_);
        ensureCursorVisible();
    }
}

void QxRichTextBox::BeginUpdate() {
    if (updating_++ == 0) cursor_.beginEditBlock();
}

void QxRichTextBox::EndUpdate() {
    if (updating_ == 0) return;
    if (--updating_ == 0) {
        if (rewriting_) WritePending();
        cursor_.endEditBlock();
        setTextCursor(cursor_);
        ensureCursorVisible();
    }
}

void QxRichTextBox::SetSelText(const QString& text) {
    if (rewriting_) {
        AppendPending(text);
        pendingPos_ = -1;  // the insertion point follows the text
        return;
    }
    shownValid_ = false;
    QTextCharFormat f;
    f.setFontWeight(bold_ ? QFont::Bold : QFont::Normal);
    if (fontSize_ > 0.0) f.setFontPointSize(fontSize_);
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    cursor_.insertText(t, f);  // a new paragraph takes the block format of the one it splits
    if (updating_ == 0) setTextCursor(cursor_);
}

void QxRichTextBox::SetSelFontSize(double points) {
    if (points <= 0.0) RaiseError(380, "Invalid property value");
    fontSize_ = points;
}

int32_t QxRichTextBox::SelTabCount() const { return static_cast<int32_t>(tabsMm_.size()); }

void QxRichTextBox::SetSelTabCount(int32_t n) {
    if (n < 0 || n > 32) RaiseError(380, "Invalid property value");
    tabsMm_.resize(static_cast<size_t>(n), 0.0);
    ApplyTabs();
}

double QxRichTextBox::SelTabs(int32_t i) const {
    if (i < 0 || i >= SelTabCount()) RaiseError(381, "Invalid property array index");
    return tabsMm_[static_cast<size_t>(i)];
}

void QxRichTextBox::SetSelTabs(int32_t i, double mm) {
    if (i < 0 || i >= SelTabCount()) RaiseError(381, "Invalid property array index");
    tabsMm_[static_cast<size_t>(i)] = mm;
    ApplyTabs();
}

void QxRichTextBox::AppendPending(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = t.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) pending_.push_back(Paragraph{{}, bold_, fontSize_});
        if (lines[i].isEmpty()) continue;
        std::vector<Run>& runs = pending_.back().runs;
        if (!runs.empty() && runs.back().bold == bold_ && runs.back().size == fontSize_)
            runs.back().text += lines[i];
        else
            runs.push_back(Run{lines[i], bold_, fontSize_});
    }
}

void QxRichTextBox::WriteParagraph(const Paragraph& p) {
    QTextCharFormat bf;
    bf.setFontWeight(p.bold ? QFont::Bold : QFont::Normal);
    if (p.size > 0.0) bf.setFontPointSize(p.size);
    cursor_.setBlockCharFormat(bf);
    for (const Run& r : p.runs) {
        QTextCharFormat f;
        f.setFontWeight(r.bold ? QFont::Bold : QFont::Normal);
        if (r.size > 0.0) f.setFontPointSize(r.size);
        cursor_.insertText(r.text, f);
    }
}

// Writes the gathered text: paragraphs equal to the shown ones stay as they are.
void QxRichTextBox::WritePending() {
    rewriting_ = false;
    QTextDocument* doc = document();
    if (!shownValid_ || shownTabsMm_ != tabsMm_) {
        // Everything anew (the first time, or after other writes or new tab stops).
        shown_.clear();
        cursor_.select(QTextCursor::Document);
        cursor_.removeSelectedText();
        ApplyTabs();
    }
    const size_t n = pending_.size();
    for (size_t i = 0; i < n; ++i) {
        const Paragraph& p = pending_[i];
        if (i < shown_.size()) {
            if (shown_[i] == p) continue;
            const QTextBlock b = doc->findBlockByNumber(static_cast<int>(i));
            cursor_.setPosition(b.position());
            cursor_.setPosition(b.position() + b.length() - 1, QTextCursor::KeepAnchor);
            cursor_.removeSelectedText();
        } else if (i > 0) {
            cursor_.movePosition(QTextCursor::End);
            QTextCharFormat bf;
            bf.setFontWeight(p.bold ? QFont::Bold : QFont::Normal);
            if (p.size > 0.0) bf.setFontPointSize(p.size);
            cursor_.insertBlock(cursor_.blockFormat(), bf);
        } else {
            cursor_.setPosition(0);
        }
        WriteParagraph(p);
    }
    if (shown_.size() > n && n > 0) {
        // Paragraphs beyond the new text go, with the line break before them.
        const QTextBlock last = doc->findBlockByNumber(static_cast<int>(n - 1));
        cursor_.setPosition(last.position() + last.length() - 1);
        cursor_.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor_.removeSelectedText();
    }
    shown_ = std::move(pending_);
    pending_.clear();
    shownValid_ = true;
    shownTabsMm_ = tabsMm_;
    const int lastPos = doc->characterCount() - 1;
    cursor_.setPosition(std::clamp(pendingPos_ >= 0 ? pendingPos_ : lastPos, 0, std::max(lastPos, 0)));
}

void QxRichTextBox::ApplyTabs() {
    QList<QTextOption::Tab> tabs;
    for (double mm : tabsMm_) tabs.append(QTextOption::Tab(MmToTwips(mm) / TwipsPerPixelX(), QTextOption::LeftTab));
    QTextBlockFormat bf = cursor_.blockFormat();
    bf.setTabPositions(tabs);
    cursor_.setBlockFormat(bf);
}

}  // namespace quendrix
