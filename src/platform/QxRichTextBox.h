// The program's read-only rich-text box: plain text with bold runs and tab
// stops in millimetres, written only through its insertion point (append at
// the insertion point, the bold state of the text appended next, the tab
// stops of the paragraph at the insertion point, the whole text, and the
// insertion point's position).
#pragma once
#include <QString>
#include <QTextCursor>
#include <QTextEdit>
#include <cstdint>
#include <vector>

namespace quendrix {

class QxRichTextBox : public QTextEdit {
    Q_OBJECT
public:
    explicit QxRichTextBox(QWidget* parent = nullptr);

    // The whole text, each paragraph ending in CR LF but the last; setting it
    // replaces everything and keeps the first paragraph's tab stops.
    QString Text() const;
    void SetText(const QString& text);

    // The insertion point (characters from the start); setting it clears any selection.
    int32_t SelStart() const;
    void SetSelStart(int32_t pos);

    // Inserts `text` at the insertion point in the current bold state; CR LF,
    // CR or LF start a new paragraph with the same tab stops.
    void SetSelText(const QString& text);
    bool SelBold() const { return bold_; }
    void SetSelBold(bool on) { bold_ = on; }

    // Font size in points of the text appended next.
    double SelFontSize() const { return fontSize_; }
    void SetSelFontSize(double points);

    // Between these two the text's layout waits: a text written in many
    // pieces is laid out once, at the end.
    void BeginUpdate();
    void EndUpdate();

    // Tab stops of the paragraph at the insertion point, in millimetres.
    int32_t SelTabCount() const;
    void SetSelTabCount(int32_t n);
    double SelTabs(int32_t i) const;
    void SetSelTabs(int32_t i, double mm);

private:
    void ApplyTabs();
    QTextCursor cursor_;  // the insertion point
    int updating_ = 0;
    bool bold_ = false;
    double fontSize_ = 0.0;
    std::vector<double> tabsMm_;
};

}  // namespace quendrix
