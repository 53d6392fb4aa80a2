/*
 * Implements the hookable services on the single global Plat. Each function asks its hook first
 * and falls back to a Qt dialog, QApplication::beep, '.' or an empty path only when the hook is
 * unset. The real message boxes and file dialogs run modally with Plat.DialogParent as their
 * owner.
 */
#include "PlatformServices.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace quendrix {

PlatformServices Plat;

int32_t ShowMessageBox(const MessageBoxRequest& r) {
    // A hook's number is returned as is, with no mapping to the buttons of the request.
    if (Plat.MessageBoxHook) return Plat.MessageBoxHook(r);
    QMessageBox box(Plat.DialogParent);
    QString text = QString::fromStdString(r.Text);
    // Stored texts break lines with CR LF, and each such pair becomes a single LF for the box.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    box.setText(text);
    box.setWindowTitle(QString::fromStdString(r.Title));
    switch (r.Icon) {
    case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    }
    struct B {
        QMessageBox::StandardButton button;
        int32_t answer;
    };
    std::vector<B> buttons;
    switch (r.Buttons) {
    case MsgButtons::OK: buttons = {{QMessageBox::Ok, AnswerOK}}; break;
    case MsgButtons::OKCancel: buttons = {{QMessageBox::Ok, AnswerOK}, {QMessageBox::Cancel, AnswerCancel}}; break;
    case MsgButtons::YesNo: buttons = {{QMessageBox::Yes, AnswerYes}, {QMessageBox::No, AnswerNo}}; break;
    case MsgButtons::YesNoCancel:
        buttons = {{QMessageBox::Yes, AnswerYes}, {QMessageBox::No, AnswerNo}, {QMessageBox::Cancel, AnswerCancel}};
        break;
    }
    QMessageBox::StandardButtons set;
    for (const B& b : buttons) set |= b.button;
    box.setStandardButtons(set);
    // DefaultButton counts from 1, and out of range (0, negative or past the last button) falls
    // back to the first button. For example, YesNoCancel with 2 makes No the default, while
    // OKCancel with 3 makes OK the default.
    const size_t def = r.DefaultButton >= 1 && static_cast<size_t>(r.DefaultButton) <= buttons.size()
                           ? static_cast<size_t>(r.DefaultButton - 1)
                           : 0;
    box.setDefaultButton(buttons[def].button);
    // Escape answers Cancel where there is one, else the only or last button.
    box.setEscapeButton(buttons.back().button);
    box.exec();
    // When the clicked button matches none of the listed ones, the loop finds nothing and the last
    // button's answer is returned.
    const auto clicked = box.standardButton(box.clickedButton());
    for (const B& b : buttons)
        if (b.button == clicked) return b.answer;
    return buttons.back().answer;
}

std::string ShowFileDialog(const FileDialogRequest& r) {
    if (Plat.FileDialogHook) return Plat.FileDialogHook(r);
    QFileDialog dlg(Plat.DialogParent, QString::fromStdString(r.Title), QString::fromStdString(r.InitialDir),
                    QString::fromStdString(r.Filter));
    dlg.setAcceptMode(r.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Save accepts any name, while open accepts only an existing file.
    dlg.setFileMode(r.Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!r.DefaultSuffix.empty()) dlg.setDefaultSuffix(QString::fromStdString(r.DefaultSuffix));
    if (!r.InitialName.empty()) dlg.selectFile(QString::fromStdString(r.InitialName));
    // Cancel, or an accept with no file selected, gives empty text; otherwise the first selected
    // file is returned.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
    return dlg.selectedFiles().front().toStdString();
}

void PlatformBeep() {
    if (Plat.BeepHook) {
        Plat.BeepHook();
        return;
    }
    QApplication::beep();
}

char PlatformDecimalChar() { return Plat.DecimalCharHook ? Plat.DecimalCharHook() : '.'; }

std::string PlatformHelpFilePath() { return Plat.HelpFilePathHook ? Plat.HelpFilePathHook() : std::string(); }

}  // namespace quendrix
