#include "QxModalDialog.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcutEvent>

#include "HelpService.h"
#include "QxError.h"
#include "QxKeyCodes.h"
#include "Twips.h"

namespace quendrix {

void SetGeometryTwips(QWidget* control, const TwipsRect& r) {
    control->setGeometry(TwipsToPixelsX(r.Left), TwipsToPixelsY(r.Top), TwipsToPixelsX(r.Width),
                         TwipsToPixelsY(r.Height));
}

void ResizeTwips(QWidget* window, double width, double height) {
    window->resize(TwipsToPixelsX(width), TwipsToPixelsY(height));
}

QxModalDialog::QxModalDialog(QWidget* parent) : QDialog(parent) { setModal(true); }

void QxModalDialog::SetCancelButton(QPushButton* button, std::function<void()> action) {
    cancelButton_ = button;
    cancelAction_ = std::move(action);
}

void QxModalDialog::Unload() {
    unloaded_ = true;
    done(QDialog::Rejected);
}

void QxModalDialog::RunCancel() {
    if (cancelAction_)
        cancelAction_();
    else
        Unload();
}

void QxModalDialog::showEvent(QShowEvent* e) {
    // Buttons created after construction are made non-default here as well.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    // The access keys of every control that takes keys or carries one pass through eventFilter.
    for (QWidget* w : findChildren<QWidget*>()) {
        if (w->focusPolicy() == Qt::NoFocus && !qobject_cast<QLabel*>(w)) continue;
        w->removeEventFilter(this);
        w->installEventFilter(this);
    }
    QDialog::showEvent(e);
}

bool QxModalDialog::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        // An access key that no control took types nothing, whichever control has the focus.
        const auto* k = static_cast<QKeyEvent*>(e);
        if (IsAccessKeyText(*k)) return true;
    } else if (e->type() == QEvent::Shortcut) {
        // Shared by buttons and labels; a tab's or a frame's access key keeps its own handling.
        const auto* s = static_cast<QShortcutEvent*>(e);
        const bool ours = qobject_cast<QAbstractButton*>(watched) || qobject_cast<QLabel*>(watched);
        if (ours && s->isAmbiguous() && FocusNextWithAccessKey(s->key())) return true;
    }
    return QDialog::eventFilter(watched, e);
}

bool QxModalDialog::FocusNextWithAccessKey(const QKeySequence& key) {
    const QList<QLabel*> labels = findChildren<QLabel*>();
    // A control the key leads to: a button that carries it, or the field of a label that does.
    auto leadsTo = [&](QWidget* w) {
        if (w->window() != this || !w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus))
            return false;
        if (const auto* b = qobject_cast<QAbstractButton*>(w); b && QKeySequence::mnemonic(b->text()) == key)
            return true;
        for (const QLabel* l : labels)
            if (l->buddy() == w && l->isVisible() && l->isEnabled() && QKeySequence::mnemonic(l->text()) == key)
                return true;
        return false;
    };
    QWidget* start = focusWidget() ? focusWidget() : this;
    for (QWidget* w = start->nextInFocusChain(); w && w != start; w = w->nextInFocusChain()) {
        if (leadsTo(w)) {
            w->setFocus(Qt::ShortcutFocusReason);
            return true;
        }
    }
    return false;
}

void QxModalDialog::keyPressEvent(QKeyEvent* e) {
    const int key = e->key();
    if (key == Qt::Key_F1 && e->modifiers() == Qt::NoModifier) {
        Guard("Form_KeyDown", [&] { ShowHelpContext(HelpContextID); });
        e->accept();
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        e->accept();
        // The buttons are not autoDefault (that would make Return press one
        // from any control), so the focused button's Return arrives here.
        auto* button = qobject_cast<QPushButton*>(focusWidget());
        if (button && button->isEnabled() && button->isVisible() &&
            !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            button->click();
        return;
    }
    if (key == Qt::Key_Escape) {
        e->accept();
        if (EscapeCancels && cancelButton_ && cancelButton_->isEnabled() && cancelButton_->isVisible())
            cancelButton_->click();
        return;
    }
    QDialog::keyPressEvent(e);
}

void QxModalDialog::reject() {
    // Reached by Esc only through keyPressEvent above; anything else that asks
    // the dialog to go away takes the close-box road.
    if (!unloaded_) RunCancel();
}

void QxModalDialog::closeEvent(QCloseEvent* e) {
    if (!unloaded_) RunCancel();
    if (unloaded_)
        QDialog::closeEvent(e);
    else
        e->ignore();
}

}  // namespace quendrix
