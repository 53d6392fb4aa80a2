// The base of the program's modal dialogs that take typed values in grids:
// the keyboard and close-box rules every such dialog shares.
//   - No button of the dialog is a default button: Enter and Return press the
//     button that has the focus (as Space does) and no other.  In a grid they
//     open the in-cell editor, in the editor they commit the cell and move on
//     (the editor's own keys), anywhere else they do nothing.
//   - Esc is the dialog's Cancel button, and does nothing while that button is
//     disabled, or in a dialog whose EscapeCancels is false (there a stray key
//     must not throw the user's edits away).  In a grid's open cell editor Esc
//     only ends that edit (the editor's own key).
//   - Alt+letter is an access key and never types its letter into a field.
//     An access key that only one enabled control carries presses that button
//     (or moves to that label's field); one that several carry moves the focus
//     to the next of them after the focus, in tab order, and presses nothing.
//   - The close box acts as Cancel (the cancel action runs even while the
//     Cancel button is disabled, so no state of the dialog traps the user).
//   - F1 shows the dialog's help topic.
#pragma once
#include <QDialog>
#include <cstdint>
#include <functional>

class QKeySequence;
class QPushButton;

namespace quendrix {

struct TwipsRect;
// Places a control at a rectangle given in twips (pixels of the screen).
void SetGeometryTwips(QWidget* control, const TwipsRect& r);
// Gives the dialog an inner size in twips.
void ResizeTwips(QWidget* window, double width, double height);

class QxModalDialog : public QDialog {
    Q_OBJECT
public:
    explicit QxModalDialog(QWidget* parent = nullptr);

    // The button Esc presses and the action of the close box (its click handler).
    void SetCancelButton(QPushButton* button, std::function<void()> action);
    // The topic F1 shows.
    int32_t HelpContextID = 0;
    // False: Esc does nothing (the close box still cancels).
    bool EscapeCancels = true;
    // True once the dialog has been unloaded (OK, Cancel, the close box).
    bool IsUnloaded() const { return unloaded_; }
    // Closes the dialog for good; the modal loop that shows it ends.
    void Unload();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void reject() override;

private:
    void RunCancel();
    // False when no control of the dialog leads the access key anywhere.
    bool FocusNextWithAccessKey(const QKeySequence& key);
    QPushButton* cancelButton_ = nullptr;
    std::function<void()> cancelAction_;
    bool unloaded_ = false;
};

}  // namespace quendrix
