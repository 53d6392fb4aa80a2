#include "QxModalDialog.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>

#include "HelpService.h"
#include "QxError.h"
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
    QDialog::showEvent(e);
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
