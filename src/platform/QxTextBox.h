// A single-line text box that raises the program's key events: KeyDown with
// the virtual-key code and shift state, then KeyPress with the character
// code, which a handler may change (the changed character is typed instead)
// or set to 0 (the key is dropped).  Used as the grids' in-cell editor and
// as the dialogs' filtered text boxes.  A character that a saved text cannot
// hold is refused however it comes in (QxCharFilter.h).  Tab and Shift+Tab
// raise KeyDown too: a handler that sets the code to 0 has used the key,
// else the focus moves on as usual.  An access key (Alt+letter) types nothing.
#pragma once
#include <QLineEdit>
#include <QRect>
#include <cstdint>

namespace quendrix {

class QxTextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit QxTextBox(QWidget* parent = nullptr);

    // Caret position, 0-based; setting it past the end puts the caret at the
    // end and clears the selection.
    int SelStart() const;
    void SetSelStart(int pos);
    // The control's own visibility flag (true even while its window is not shown).
    bool Visible() const { return !isHidden(); }
    // As a grid's cell editor: the box stands over `cell` with the cell's
    // alignment and widens as its text grows, up to `limit` (both in its
    // parent's coordinates): to the right, or to the left for right-aligned text.
    void FollowTextWithin(const QRect& cell, const QRect& limit, Qt::Alignment alignment);

signals:
    // Connected handlers run directly and must not throw.  Setting the code
    // to 0 in KeyDown stops the key; in KeyPress it drops the character.
    void KeyDown(int16_t& KeyCode, int16_t Shift);
    void KeyPress(int16_t& KeyAscii);

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void FitToText();
    QRect cell_;
    QRect limit_;
    bool following_ = false;
};

// Caret position of any line edit as the program counts it: the start of the
// selection when text is selected, else the cursor position.
int SelStartOf(const QLineEdit& box);
void SetSelStartOf(QLineEdit& box, int pos);

}  // namespace quendrix
