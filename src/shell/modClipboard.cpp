#include "modClipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextEdit>

#include "EngineHost.h"
#include "QxCharFilter.h"
#include "QxClipboardPicture.h"
#include "QxError.h"
#include "QxFlexGrid.h"
#include "modFlexGridMisc.h"
#include "modMdiWinMisc.h"

namespace quendrix {

namespace {

enum class ControlKind { TextBox, RichTextBox, Grid, Picture, Other };

// The focused control and what the clipboard commands take it for; the
// tests run in the order text box, read-only report text, grid, picture.
struct ActiveControl {
    ControlKind Kind = ControlKind::Other;
    QWidget* Widget = nullptr;
    QxFlexGrid* Grid = nullptr;
    QxClipboardPicture* Picture = nullptr;
};

bool IsReadOnlyText(const QWidget* w) {
    if (auto* t = qobject_cast<const QTextEdit*>(w)) return t->isReadOnly();
    if (auto* t = qobject_cast<const QPlainTextEdit*>(w)) return t->isReadOnly();
    return false;
}

ActiveControl FindActiveControl() {
    ActiveControl a;
    QWidget* w = QApplication::focusWidget();
    // While the program itself is not the active one (and no dialog is up),
    // the control that last had the focus in the current child window.
    if (!w && !QApplication::activeModalWidget())
        if (QMdiArea* area = ChildWindowArea())
            if (QMdiSubWindow* child = area->currentSubWindow()) w = child->focusWidget();
    if (!w) return a;
    if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->lineEdit()) w = combo->lineEdit();
    a.Widget = w;
    if (qobject_cast<QLineEdit*>(w) || ((qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)) &&
                                        !IsReadOnlyText(w))) {
        a.Kind = ControlKind::TextBox;
    } else if (qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)) {
        a.Kind = ControlKind::RichTextBox;
    } else if (auto* grid = qobject_cast<QxFlexGrid*>(w)) {
        a.Kind = ControlKind::Grid;
        a.Grid = grid;
    } else {
        // A picture control may hold the focus through an inner widget of its own.
        for (QWidget* p = w; p; p = p->isWindow() ? nullptr : p->parentWidget())
            if (auto* picture = qobject_cast<QxClipboardPicture*>(p)) {
                a.Kind = ControlKind::Picture;
                a.Picture = picture;
                break;
            }
    }
    return a;
}

QClipboard& SystemClipboard() { return *QApplication::clipboard(); }

// The selected text of a text box or report text.
QString SelectedText(QWidget* w) {
    if (auto* line = qobject_cast<QLineEdit*>(w)) return line->selectedText();
    if (auto* text = qobject_cast<QTextEdit*>(w)) return text->textCursor().selection().toPlainText();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) return plain->textCursor().selection().toPlainText();
    return {};
}

bool IsReadOnlyBox(const QWidget* w) {
    if (auto* line = qobject_cast<const QLineEdit*>(w)) return line->isReadOnly();
    return IsReadOnlyText(w);
}

// A line break at the very end of pasted text only ends its last line.
QString WithoutFinalLineBreak(QString text) {
    if (text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
    else if (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    return text;
}

// The selection of a text box becomes `text`; a single-line box takes the
// text without a final line break, a multi-line box with its breaks made LF.
// A box whose text is saved takes only what it can hold.
void ReplaceSelection(QWidget* w, const QString& text) {
    if (auto* line = qobject_cast<QLineEdit*>(w)) {
        line->insert(WithoutFinalLineBreak(text));
        return;
    }
    if (auto* saved = qobject_cast<QxMultiLineTextBox*>(w)) {
        saved->InsertUserText(text);
        return;
    }
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (auto* edit = qobject_cast<QTextEdit*>(w))
        edit->insertPlainText(lines);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        plain->insertPlainText(lines);
}

}  // namespace

QString ClipboardLineEnd() {
#ifdef Q_OS_WIN
    return QStringLiteral("\r\n");
#else
    return QStringLiteral("\n");
#endif
}

void DoCut() {
    Guard("DoCut", [] {
        const ActiveControl a = FindActiveControl();
        SystemClipboard().clear();
        switch (a.Kind) {
        case ControlKind::TextBox:
            SystemClipboard().setText(SelectedText(a.Widget));
            if (!IsReadOnlyBox(a.Widget)) ReplaceSelection(a.Widget, QString());
            break;
        case ControlKind::Grid:
            if (CurrentCellReadOnly(*a.Grid)) break;
            SystemClipboard().setText(a.Grid->Clip(ClipboardLineEnd()));
            FillMsgSelectionText(*a.Grid, QString());
            break;
        case ControlKind::Picture: Host().Beep(); break;
        case ControlKind::RichTextBox:
        case ControlKind::Other: break;
        }
    });
}

void DoCopy() {
    Guard("DoCopy", [] {
        const ActiveControl a = FindActiveControl();
        SystemClipboard().clear();
        switch (a.Kind) {
        case ControlKind::TextBox:
        case ControlKind::RichTextBox: SystemClipboard().setText(SelectedText(a.Widget)); break;
        case ControlKind::Grid: SystemClipboard().setText(a.Grid->Clip(ClipboardLineEnd())); break;
        case ControlKind::Picture: a.Picture->CopyToClipboard(1); break;
        case ControlKind::Other: break;
        }
    });
}

void DoPaste() {
    Guard("DoPaste", [] {
        const ActiveControl a = FindActiveControl();
        // A clipboard without text (a chart's picture) has nothing to paste:
        // the control keeps what it holds.
        const QString text = SystemClipboard().text();
        switch (a.Kind) {
        case ControlKind::TextBox:
            if (IsReadOnlyBox(a.Widget)) break;
            if (text.isEmpty())
                Host().Beep();
            else
                ReplaceSelection(a.Widget, text);
            break;
        case ControlKind::Grid:
            if (CurrentCellReadOnly(*a.Grid)) break;
            if (text.isEmpty())
                Host().Beep();
            else
                PasteAdmitted(*a.Grid, text);
            break;
        case ControlKind::RichTextBox:
        case ControlKind::Picture:
        case ControlKind::Other: break;
        }
    });
}

void InstallClipboardCommands() {
    ClipboardCommands c;
    c.DoCut = &DoCut;
    c.DoCopy = &DoCopy;
    c.DoPaste = &DoPaste;
    SetClipboardCommands(c);
}

}  // namespace quendrix
