// The control variables page of the project definition dialog: the count box
// and the grid with its in-cell editor and companion rules.
#include <QFrame>
#include <QGridLayout>
#include <QLabel>

#include "EngineHost.h"
#include "QxCharFilter.h"
#include "QxError.h"
#include "QxFlexGrid.h"
#include "QxKeyCodes.h"
#include "QxText.h"
#include "QxTextBox.h"
#include "frmDiaDefProj.h"
#include "modFlexGridMisc.h"
#include "modMessage.h"
#include "modRounding.h"

namespace quendrix {

namespace {
// Cells drawn in this gray foreground count as locked. DefContCellLocked compares against it, so
// the editor, the key handlers, the tab stops and the Mixture rule all skip such cells.
const QColor kLockedFore(0xC0, 0xC0, 0xC0);
}  // namespace

// Builds the page. The count box sits above a seven-column grid with one fixed header row and one
// fixed label column. A single hidden, frameless text box serves as the in-cell editor for every
// column. The method then wires the grid, the editor and the count box to their handlers.
void frmDiaDefProj::BuildCVarPage(QFrame* page) {
    auto* g = new QGridLayout(page);
    lblNumOfCVar = new QLabel(QStringLiteral("No. of Control Variables:"), page);
    txtNumOfCVar = new QxTextBox(page);
    txtNumOfCVar->setMaximumWidth(65);
    msgDefCont = new QxFlexGrid(page);
    msgDefCont->SetCols(7);
    msgDefCont->SetFixedRows(1);
    msgDefCont->SetFixedCols(1);
    txtDefProjFlexEdit = new QxTextBox(page);
    txtDefProjFlexEdit->setFrame(false);
    txtDefProjFlexEdit->setFont(QFont(QStringLiteral("Arial"), 9));
    // The editor stays hidden until a double click or a typed key opens it over a cell.
    // msgDefCont_LeaveCell checks its visibility to tell whether an edit is pending.
    txtDefProjFlexEdit->hide();
    g->addWidget(lblNumOfCVar, 0, 0);
    g->addWidget(txtNumOfCVar, 0, 1);
    g->setColumnStretch(2, 1);
    g->addWidget(msgDefCont, 1, 0, 1, 3);
    g->setRowStretch(1, 1);

    ConnectBox(txtNumOfCVar, [this] { txtNumOfCVar_Change(); });
    connect(txtNumOfCVar, &QxTextBox::KeyPress, this, [this](int16_t& k) { txtNumOfCVar_KeyPress(k); });
    // With this filter installed, the dialog's own eventFilter receives the count box's events
    // before the box does.
    txtNumOfCVar->installEventFilter(this);

    connect(msgDefCont, &QxFlexGrid::DblClick, this, [this] { msgDefCont_DblClick(); });
    connect(msgDefCont, &QxFlexGrid::KeyDown, this, [this](int16_t& k, int16_t s) { msgDefCont_KeyDown(k, s); });
    connect(msgDefCont, &QxFlexGrid::KeyPress, this, [this](int16_t& k) { msgDefCont_KeyPress(k); });
    connect(msgDefCont, &QxFlexGrid::LeaveCell, this, [this] { msgDefCont_LeaveCell(); });
    // The predicate is asked for each cell at navigation time, so a cell that becomes locked later
    // is skipped from then on.
    msgDefCont->SetTabStops([this](int32_t r, int32_t c) { return !DefContCellLocked(r, c); });
    connect(txtDefProjFlexEdit, &QxTextBox::KeyPress, this, [this](int16_t& k) { txtDefProjFlexEdit_KeyPress(k); });
    connect(txtDefProjFlexEdit, &QxTextBox::KeyDown, this,
            [this](int16_t& k, int16_t s) { txtDefProjFlexEdit_KeyDown(k, s); });
    // The shared editor sets the editor's text itself: every change runs the companion rules.
    connect(txtDefProjFlexEdit, &QLineEdit::textChanged, this, [this] { txtDefProjFlexEdit_Change(); });
    // A paste is judged by the key filter of the column it lands in.
    msgDefCont->SetKeyModeOf([](int32_t, int32_t c) { return DefContKeyMode(c); });
    // The editor moves between columns that have different rules, so its filter mode is a function
    // that reads the current column each time, not a fixed value.
    SetKeyFilterMode(*txtDefProjFlexEdit, [this] { return DefContKeyMode(msgDefCont->Col()); });
    SetKeyFilterMode(*txtNumOfCVar, KeyValidUnsignedInt);
}

// Column 0 holds the row labels, so it and any column past 6 get KeyValidNone. For example, column
// 4 is judged as a signed real and column 6 as a yes/no key.
int32_t frmDiaDefProj::DefContKeyMode(int32_t col) {
    switch (col) {
    case 1:
    case 2: return KeyValidText;
    case 3: return KeyValidUnsignedReal;
    case 4: return KeyValidSignedReal;
    case 5: return KeyValidUnsignedInt;
    case 6: return KeyValidYesNo;
    default: return KeyValidNone;
    }
}

// The lock test is exact QColor equality: a cell in any other gray counts as unlocked. Repainting
// a cell with another color unlocks it.
bool frmDiaDefProj::DefContCellLocked(int32_t row, int32_t col) const {
    return msgDefCont->CellForeColorAt(row, col) == kLockedFore;
}

void frmDiaDefProj::DimmDefContCol(int32_t col, int32_t mode) { DimmMsgCol(*msgDefCont, col, mode); }

// ---------------------------------------------------------------------------
// The grid and its editor

void frmDiaDefProj::msgDefCont_DblClick() {
    Guard("msgDefCont_DblClick", [&] {
        if (!DefContCellLocked(msgDefCont->Row(), msgDefCont->Col()))
            FlexGridDblClick(*msgDefCont, *txtDefProjFlexEdit);
    });
}

void frmDiaDefProj::msgDefCont_KeyDown(int16_t& KeyCode, int16_t Shift) {
    Guard("msgDefCont_KeyDown", [&] {
        if (!DefContCellLocked(msgDefCont->Row(), msgDefCont->Col()))
            FlexGridKeyDown(*msgDefCont, *txtDefProjFlexEdit, KeyCode, Shift);
    });
}

void frmDiaDefProj::msgDefCont_KeyPress(int16_t& KeyAscii) {
    Guard("msgDefCont_KeyPress", [&] {
        // Typing opens the editor only when the selection stays within one column (ColSel equals
        // Col). The selection may span rows, and txtDefProjFlexEdit_Change then applies its rules
        // to all of them.
        if (msgDefCont->ColSel() == msgDefCont->Col() && !DefContCellLocked(msgDefCont->Row(), msgDefCont->Col()))
            DefProjFlexGridEdit(KeyAscii);
    });
}

void frmDiaDefProj::DefProjFlexGridEdit(int16_t& KeyAscii) {
    Guard("DefProjFlexGridEdit", [&] {
        // The current column's key mode is passed so that the key that opens the editor is judged
        // like the keys that follow it.
        FlexGridEdit(*msgDefCont, *txtDefProjFlexEdit, KeyAscii, DefContKeyMode(msgDefCont->Col()));
    });
}

void frmDiaDefProj::msgDefCont_LeaveCell() {
    Guard("msgDefCont_LeaveCell", [&] {
        // A hidden editor means nothing was edited, so leaving the cell must not overwrite the
        // cell's text.
        if (!txtDefProjFlexEdit->Visible()) return;
        // The column is adjusted first, then the editor's text is written to the cell it covered,
        // and only then is the editor hidden.
        AdjustMsgDefContCol();
        msgDefCont->SetTextMatrix(msgDefCont->Row(), msgDefCont->Col(), txtDefProjFlexEdit->text());
        txtDefProjFlexEdit->hide();
    });
}

void frmDiaDefProj::AdjustMsgDefContCol() {
    Guard("AdjustMsgDefContCol", [&] { AdjustFlexGridCol(*msgDefCont, *txtDefProjFlexEdit); });
}

void frmDiaDefProj::txtDefProjFlexEdit_KeyPress(int16_t& KeyAscii) {
    Guard("txtDefProjFlexEdit_KeyPress", [&] {
        // KeyAscii is replaced by what the validation returns for the column under the editor. A
        // key that opened a multi-row edit is judged by the same column.
        KeyAscii = KeyPressValidation(KeyAscii, *txtDefProjFlexEdit, DefContKeyMode(msgDefCont->Col()));
    });
}

void frmDiaDefProj::txtDefProjFlexEdit_KeyDown(int16_t& KeyCode, int16_t Shift) {
    Guard("txtDefProjFlexEdit_KeyDown", [&] { DefProjEditKeyCode(KeyCode, Shift); });
}

void frmDiaDefProj::DefProjEditKeyCode(int16_t& KeyCode, int16_t Shift) {
    Guard("DefProjEditKeyCode", [&] { EditKeyCode(*msgDefCont, *txtDefProjFlexEdit, KeyCode, Shift); });
}

void frmDiaDefProj::txtDefProjFlexEdit_Change() {
    Guard("txtDefProjFlexEdit_Change", [&] {
        QxTextBox& ed = *txtDefProjFlexEdit;
        const int32_t col = msgDefCont->Col();
        // Row and RowSel can come in either order. For example, Row 5 and RowSel 2 give r1 = 2 and
        // r2 = 5. Only columns 2 and 6 are written into the grid live, across all these rows;
        // other columns reach the grid only through msgDefCont_LeaveCell, and only for the current
        // cell.
        const int32_t r1 = std::min(msgDefCont->Row(), msgDefCont->RowSel());
        const int32_t r2 = std::max(msgDefCont->Row(), msgDefCont->RowSel());
        if (col == 2) {
            const QString text = ed.text();
            for (int32_t r = r1; r <= r2; ++r) {
                // A selection that reaches the header row (row 0) leaves the header untouched.
                if (r < msgDefCont->FixedRows()) continue;
                // Column 2 is copied into each selected row on every keystroke. Any text other
                // than "%" then turns a "Y" flag into "N". For example, typing "g" over a row
                // flagged Y sets that row's column 6 to N.
                msgDefCont->SetTextMatrix(r, 2, text);
                // A locked Mixture cell keeps its flag: the variable's mixture role is fixed by then.
                if (msgDefCont->TextMatrix(r, 6) != QStringLiteral("N") && text != QStringLiteral("%") &&
                    !DefContCellLocked(r, 6))
                    msgDefCont->SetTextMatrix(r, 6, QStringLiteral("N"));
            }
        } else if (col == 5) {
            // Column 5 keeps only the first character, so pasting "34" leaves "3".
            if (ed.text().size() > 1) {
                ed.setText(ed.text().left(1));  // raises this handler again, which finds one character
                ed.setCursorPosition(ed.text().size());
            }
        } else if (col == 6) {
            // Column 6 keeps the last character, so pressing Y over an "N" gives "NY" and then
            // "Y". A new key therefore replaces the flag instead of being refused.
            if (ed.text().size() > 1) {
                ed.setText(ed.text().right(1));
                ed.setCursorPosition(ed.text().size());
                return;  // the change above has run the rules with the one character
            }
            const QString text = ed.text();
            for (int32_t r = r1; r <= r2; ++r) {
                if (r < msgDefCont->FixedRows()) continue;
                msgDefCont->SetTextMatrix(r, 6, text);
                // "Y" forces the row's column 2 to "%". "N" clears column 2 only if it holds "%"
                // and leaves any other text. An empty flag is written without touching column 2.
                if (text == QStringLiteral("Y")) {
                    if (msgDefCont->TextMatrix(r, 2) != QStringLiteral("%"))
                        msgDefCont->SetTextMatrix(r, 2, QStringLiteral("%"));
                } else if (text == QStringLiteral("N")) {
                    if (msgDefCont->TextMatrix(r, 2) == QStringLiteral("%")) msgDefCont->SetTextMatrix(r, 2, QString());
                }
            }
        }
    });
}

// ---------------------------------------------------------------------------
// Rows of the grid

void frmDiaDefProj::SizeMsgDefCont(int32_t n) {
    Guard("SizeMsgDefCont", [&] {
        // The grid gets one header row plus n data rows, labeled "C Var 1" to "C Var n". For
        // example, n = 3 gives 4 rows. Every label is rewritten, including those of rows that
        // already existed.
        msgDefCont->SetRows(n + 1);
        for (int32_t r = 1; r <= n; ++r)
            msgDefCont->SetTextMatrix(r, 0, QString::fromStdString("C Var " + IntToText(r)));
    });
}

// Expects Eng.DefProjNoOfCVar to be raised already. ReDimPreserve takes the last index (count - 1)
// and keeps existing entries, and only rows oldCount+1 to the new count get defaults. For example,
// going from 2 to 5 defaults rows 3, 4 and 5.
void frmDiaDefProj::ExtendMsgDefCont(int32_t oldCount) {
    Guard("ExtendMsgDefCont", [&] {
        SizeMsgDefCont(Eng.DefProjNoOfCVar);
        Eng.DefProjCVarList.ReDimPreserve(Eng.DefProjNoOfCVar - 1);
        for (int32_t r = oldCount + 1; r <= Eng.DefProjNoOfCVar; ++r) LoadMsgDefContDefault(r);
    });
}

// Columns 3 and 4 are not written, so a new row keeps whatever text the grid already holds in
// those cells.
void frmDiaDefProj::LoadMsgDefContDefault(int32_t row) {
    Guard("LoadMsgDefContDefault", [&] {
        msgDefCont->SetTextMatrix(row, 1, QString());
        msgDefCont->SetTextMatrix(row, 2, QString());
        msgDefCont->SetTextMatrix(row, 5, QStringLiteral("3"));
        msgDefCont->SetTextMatrix(row, 6, QStringLiteral("N"));
    });
}

// ---------------------------------------------------------------------------
// The count box

void frmDiaDefProj::txtNumOfCVar_Change() {
    Guard("txtNumOfCVar_Change", [&] {
        const std::string t = txtNumOfCVar->text().toStdString();
        // An empty box or a lone decimal separator is typing in progress and is left as it is. The
        // count is not applied here, only on Enter or focus loss.
        if (t.empty() || t == DecimalSeparator()) return;
        double v = 0.0;
        if (!TextToNum(t, v)) {
            // Pasted text that is no count: back to the count in effect.
            SetBoxText(txtNumOfCVar, AppliedNoOfCVarText);
            return;
        }
        // Out-of-range text is clamped at once to between 1 and 15, so "20" becomes "15" and "0"
        // becomes "1". The caret is moved back to the end after the replacement.
        if (v < 1) {
            SetBoxText(txtNumOfCVar, "1");
            txtNumOfCVar->setCursorPosition(txtNumOfCVar->text().size());
        } else if (v > 15) {
            SetBoxText(txtNumOfCVar, "15");
            txtNumOfCVar->setCursorPosition(txtNumOfCVar->text().size());
        }
    });
}

void frmDiaDefProj::txtNumOfCVar_KeyPress(int16_t& KeyAscii) {
    Guard("txtNumOfCVar_KeyPress", [&] {
        if (KeyAscii == QxKeyReturn) {
            // The Return key is consumed before the count is applied, so it reaches the box as 0.
            KeyAscii = 0;
            ApplyNoOfCVar(true);
        } else {
            KeyAscii = WholeNumberKeyFilter(KeyAscii);
        }
    });
}

void frmDiaDefProj::txtNumOfCVar_LostFocus() {
    Guard("txtNumOfCVar_LostFocus", [&] { ApplyNoOfCVar(false); });
}

// A smaller count needs AnswerOK from QuendrixMessage(0). On OK, the engine count, the grid and
// the list all shrink; on any other answer, the box returns to the applied text. A count that is
// equal or larger is applied without asking.
void frmDiaDefProj::ApplyNoOfCVar(bool byEnter) {
    const std::string t = txtNumOfCVar->text().toStdString();
    if (t.empty()) return;
    double v = 0.0;
    if (!TextToNum(t, v)) {
        SetBoxText(txtNumOfCVar, AppliedNoOfCVarText);
        return;
    }
    const int32_t n = CLng(v);
    if (n < Eng.DefProjNoOfCVar) {
        if (QuendrixMessage(0) == AnswerOK) {
            Eng.DefProjNoOfCVar = n;
            SizeMsgDefCont(n);
            Eng.DefProjCVarList.ReDimPreserve(n - 1);
            AppliedNoOfCVarText = t;
        } else {
            SetBoxText(txtNumOfCVar, AppliedNoOfCVarText);
            // Only an Enter-driven apply moves the caret to the end; a focus loss leaves it where
            // it is.
            if (byEnter) txtNumOfCVar->setCursorPosition(txtNumOfCVar->text().size());
        }
    } else {
        Eng.DefProjNoOfCVar = n;
        double old = 0.0;
        // The result is not checked. If the applied text does not parse, old stays 0 and every row
        // from 1 up gets defaults. For example, applied "4" and new "6" default rows 5 and 6,
        // while an equal count defaults none.
        TextToNum(AppliedNoOfCVarText, old);
        ExtendMsgDefCont(CLng(old));
        AppliedNoOfCVarText = t;
    }
}

}  // namespace quendrix
