/*
 * Shows text in a read-only, unwrapped QTextEdit and writes it through a private cursor_. SetText
 * empties the document and inserts through SetSelText, which applies the current bold flag and
 * font size and turns CR LF or a lone CR into a paragraph break; Text turns the breaks back into
 * CR LF. BeginUpdate and EndUpdate nest, grouping writes into one edit block and moving the
 * visible cursor only when the outermost update ends. Tab stops, kept in millimetres, are set on
 * the paragraph at cursor_.
 */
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
    // pointSizeF is -1 for a font sized in pixels; SetSelText then sets no point size.
    fontSize_ = font().pointSizeF();
    document()->setUndoRedoEnabled(false);
    cursor_ = QTextCursor(document());
}

QString QxRichTextBox::Text() const {
    QString t = document()->toPlainText();
    // Paragraphs "a" and "b" read as "a\r\nb".
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t;
}

void QxRichTextBox::SetText(const QString& text) {
    cursor_.select(QTextCursor::Document);
    cursor_.removeSelectedText();  // the remaining first paragraph keeps its format
    if (!text.isEmpty()) SetSelText(text);
}

int32_t QxRichTextBox::SelStart() const { return cursor_.position(); }

void QxRichTextBox::SetSelStart(int32_t pos) {
    // characterCount includes the final paragraph separator, so last is the position after the
    // last character; an empty document gives 0.
    const int last = document()->characterCount() - 1;
    cursor_.setPosition(std::clamp(pos, 0, std::max(last, 0)));
    if (updating_ == 0) {
        setTextCursor(cursor_);
        ensureCursorVisible();
    }
}

void QxRichTextBox::BeginUpdate() {
    // Only the outermost call opens the edit block; inner calls just count.
    if (updating_++ == 0) cursor_.beginEditBlock();
}

void QxRichTextBox::EndUpdate() {
    // An EndUpdate without a BeginUpdate is ignored, so the count never goes below zero.
    if (updating_ == 0) return;
    if (--updating_ == 0) {
        cursor_.endEditBlock();
        setTextCursor(cursor_);
        ensureCursorVisible();
    }
}

void QxRichTextBox::SetSelText(const QString& text) {
    QTextCharFormat f;
    f.setFontWeight(bold_ ? QFont::Bold : QFont::Normal);
    if (fontSize_ > 0.0) f.setFontPointSize(fontSize_);
    QString t = text;
    // CR LF is replaced before lone CR so that it makes one break, not two.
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
    // Growing pads the new stops with 0 mm; shrinking drops the last ones.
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

void QxRichTextBox::ApplyTabs() {
    QList<QTextOption::Tab> tabs;
    // Millimetres go through twips to pixels, the unit of QTextOption::Tab positions.
    for (double mm : tabsMm_) tabs.append(QTextOption::Tab(MmToTwips(mm) / TwipsPerPixelX(), QTextOption::LeftTab));
    QTextBlockFormat bf = cursor_.blockFormat();
    bf.setTabPositions(tabs);
    cursor_.setBlockFormat(bf);
}

}  // namespace quendrix
