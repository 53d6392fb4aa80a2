/*
 * Gives the grids in-cell editing. A text box is placed over the current cell and filled from the
 * first key typed or from a double click. Each key is then checked against an input mode, and the
 * text is written back to the cell when the cell is left or a navigation key moves on.
 * WireCellEditor connects a grid's and its editor's signals to these handlers, each of which runs
 * inside Guard under its own name. Other helpers fill, align and colour rectangles of cells, and
 * widen columns to their texts, measured through the hidden form's label. The clipboard keys run
 * the commands set with SetClipboardCommands.
 */
#include "modFlexGridMisc.h"

#include <QCoreApplication>
#include <QHash>
#include <QLineEdit>
#include <algorithm>
#include <cmath>
#include <vector>

#include "PlatformServices.h"
#include "QxCharFilter.h"
#include "QxError.h"
#include "QxFlexGrid.h"
#include "QxKeyCodes.h"
#include "QxTextBox.h"
#include "Twips.h"
#include "frmInvis.h"
#include "modRounding.h"

namespace quendrix {

namespace {

// Shared by every grid; replaced only through SetClipboardCommands.
ClipboardCommands& Clipboard() {
    static ClipboardCommands commands;
    return commands;
}

void RunClipboardKey(int16_t code) {
    const ClipboardCommands& c = Clipboard();
    // Matches the key to its command; any other code, or a command left null, does nothing.
    void (*command)() = code == QxKeyCtrlC ? c.DoCopy : code == QxKeyCtrlV ? c.DoPaste : code == QxKeyCtrlX ? c.DoCut : nullptr;
    if (command) command();
}

bool IsDigit(int16_t k) { return k >= '0' && k <= '9'; }

// The decimal separator as a key code, so that a typed key can be compared with it.
int16_t SeparatorCode() { return KeyAsciiFromText(QString::fromStdString(DecimalSeparator())); }

// The editor over the current cell: the grid's position plus the cell's, the
// cell's size and alignment; a grid editor widens with its text within the
// grid's visible cells.
void PlaceEditor(QxFlexGrid& grid, QLineEdit& box) {
    // The cell's rectangle, asked for relative to the editor's parent.
    const QRect cell = grid.CellRect(box.parentWidget());
    const Qt::Alignment align =
        (grid.TextAlignmentAt(grid.Row(), grid.Col(), box.text()) & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
    if (auto* editor = qobject_cast<QxTextBox*>(&box)) {
        QWidget* viewport = grid.viewport();
        // The viewport's origin is mapped through global coordinates into the parent's, so that
        // the editor grows over the visible cells only. With no parent, global coordinates are
        // used.
        const QPoint origin = box.parentWidget() ? box.parentWidget()->mapFromGlobal(viewport->mapToGlobal(QPoint()))
                                                 : viewport->mapToGlobal(QPoint());
        editor->FollowTextWithin(cell, QRect(origin, viewport->size()), align);
        return;
    }
    // A plain line edit covers the cell exactly.
    box.setGeometry(cell);
    box.setAlignment(align);
}

void ShowEditor(QLineEdit& box) {
    box.show();
    box.raise();
    // Raised above the grid's other children, and focused so that the next keys reach it.
    box.setFocus(Qt::OtherFocusReason);
}

// The grid draws nothing while it lives, and once (when it drew before) at its end, also after a failure.
class RedrawPaused {
public:
    // The former state is saved before redraw is turned off. A nested pause therefore restores
    // false, and only the outer one restores redraw.
    explicit RedrawPaused(QxFlexGrid& grid) : grid_(grid), was_(grid.Redraw()) { grid_.SetRedraw(false); }
    ~RedrawPaused() { grid_.SetRedraw(was_); }
    RedrawPaused(const RedrawPaused&) = delete;
    RedrawPaused& operator=(const RedrawPaused&) = delete;

private:
    QxFlexGrid& grid_;
    bool was_;
};

// Written back where the editor stands, the column widened to fit.
void CommitInPlace(QxFlexGrid& grid, QLineEdit& box) {
    // Widened first, from the editor's text, then written. It is hidden last, so a later
    // leave-cell finds it hidden and writes nothing again.
    AdjustFlexGridCol(grid, box);
    grid.SetTextMatrix(grid.Row(), grid.Col(), box.text());
    box.hide();
}

}  // namespace

void SetClipboardCommands(const ClipboardCommands& commands) { Clipboard() = commands; }

int16_t KeyPressCCP(int16_t intKeyAscii) {
    // Other codes pass unchanged. These three run the command that RunClipboardKey matches to
    // them, and 0 swallows the key.
    if (intKeyAscii != 3 && intKeyAscii != 22 && intKeyAscii != 24) return intKeyAscii;
    RunClipboardKey(intKeyAscii);
    return 0;
}

bool CurrentCellReadOnly(const QxFlexGrid& grid) { return CellReadOnly(grid, grid.Row(), grid.Col()); }

bool CellReadOnly(const QxFlexGrid& grid, int32_t r, int32_t c) {
    // A cell counts as read-only only with exactly this back colour; any other colour counts as
    // editable.
    return grid.CellBackColorAt(r, c) == QColor(0xFF, 0xFF, 0xC0);
}

void WireCellEditor(QxFlexGrid& grid, QxTextBox& editor, const CellEditorWiring& wiring) {
    QxFlexGrid* g = &grid;
    QxTextBox* t = &editor;
    // The wiring is copied into every lambda, so the caller's object need not outlive the
    // connections.
    const CellEditorWiring w = wiring;
    auto mayEditCell = [w](int32_t r, int32_t c) noexcept {
        bool ok = false;
        // ok starts false, so if Guard's call does not set it, the cell counts as read-only.
        // Without MayEdit every cell may be edited.
        Guard("WireCellEditor", [&] { ok = !w.MayEdit || w.MayEdit(r, c); });
        return ok;
    };
    auto mayEdit = [g, mayEditCell] { return mayEditCell(g->Row(), g->Col()); };
    auto mode = [w]() noexcept {
        int32_t m = KeyValidNone;
        // Without Mode, or if Guard's call does not set it, the mode stays KeyValidNone.
        Guard("WireCellEditor", [&] { m = w.Mode ? w.Mode() : KeyValidNone; });
        return m;
    };
    // A paste into any cell of the grid, or into the editor, is judged by the same mode.
    grid.SetKeyModeOf([mode](int32_t, int32_t) { return mode(); });
    SetKeyFilterMode(editor, mode);
    // The editor is the context object here (the grid in the editor's connections below), so each
    // connection ends when either is destroyed.
    QObject::connect(g, &QxFlexGrid::KeyPress, t, [=](int16_t& k) {
        // A key typed on the grid opens the editor only on an editable cell. On any other cell it
        // goes to ReadOnlyKeyPress, where one is given.
        if (mayEdit())
            FlexGridEdit(*g, *t, k, mode());
        else if (w.ReadOnlyKeyPress)
            Guard("WireCellEditor", [&] { w.ReadOnlyKeyPress(k); });
    });
    QObject::connect(g, &QxFlexGrid::DblClick, t, [=] {
        if (mayEdit()) FlexGridDblClick(*g, *t);
    });
    if (w.KeyDownDeletes)
        QObject::connect(g, &QxFlexGrid::KeyDown, t, [=](int16_t& k, int16_t s) { FlexGridKeyDown(*g, *t, k, s); });
    if (w.LeaveCellWritesBack) QObject::connect(g, &QxFlexGrid::LeaveCell, t, [=] { FlexGridLeaveCell(*g, *t); });
    // The grid's tab stops use the same editability test as editing.
    g->SetTabStops(mayEditCell);
    // Once the editor is open, its keys go to EditKeyCode for moving and closing, and to
    // KeyPressValidation for filtering.
    QObject::connect(t, &QxTextBox::KeyDown, g, [=](int16_t& k, int16_t s) { EditKeyCode(*g, *t, k, s); });
    QObject::connect(t, &QxTextBox::KeyPress, g, [=](int16_t& k) { k = KeyPressValidation(k, *t, mode()); });
}

void FlexGridEdit(QxFlexGrid& ctrFlexGrid, QLineEdit& ctrTxtBox, int16_t& intKeyAscii, int32_t mode) {
    Guard("FlexGridEdit", [&] {
        const int16_t k = intKeyAscii;
        if (k == QxKeyEscape) return;  // the dialog's key (it may cancel), not an edit
        if (!NumValTest()) return;
        // Text typed earlier and not yet written back is kept, not lost.
        FlexGridLeaveCell(ctrFlexGrid, ctrTxtBox);
        if (IsClipboardKey(k)) {
            RunClipboardKey(k);
            // After a clipboard command the editor is placed again but not shown.
            PlaceEditor(ctrFlexGrid, ctrTxtBox);
            return;
        }
        // Keys above space, and negative codes, begin a new text with that character. Space and
        // control codes open the cell's own text instead.
        if (k > QxKeySpace || k < 0) {
            // The cell's text goes in first. Where a case only beeps (YesNo), the editor opens
            // with it.
            ctrTxtBox.setText(ctrFlexGrid.Text());
            const QString ch = KeyAsciiText(k);
            const int16_t sep = SeparatorCode();
            // Refusing beeps, swallows the key and opens the editor empty.
            auto refuseEmpty = [&] {
                PlatformBeep();
                intKeyAscii = 0;
                ctrTxtBox.setText(QString());
            };
            switch (mode) {
            case KeyValidText:
                if (IsStorableKey(k))
                    ctrTxtBox.setText(ch);
                else
                    refuseEmpty();
                break;
            case KeyValidSignedReal:
                // A signed real may begin with a minus, a digit or the separator.
                if (k == QxKeyMinus || IsDigit(k) || k == sep)
                    ctrTxtBox.setText(ch);
                else
                    refuseEmpty();
                break;
            case KeyValidUnsignedReal:
                if (IsDigit(k) || k == sep)
                    ctrTxtBox.setText(ch);
                else
                    refuseEmpty();
                break;
            case KeyValidUnsignedInt:
                if (IsDigit(k))
                    ctrTxtBox.setText(ch);
                else
                    refuseEmpty();
                break;
            case KeyValidYesNo:
                // Y and N are stored in upper case, whichever case was typed.
                if (k == 'Y' || k == 'y')
                    ctrTxtBox.setText(QStringLiteral("Y"));
                else if (k == 'N' || k == 'n')
                    ctrTxtBox.setText(QStringLiteral("N"));
                else
                    PlatformBeep();
                break;
            // Other modes keep the cell's text.
            default: break;
            }
            // After the first character in every row, the last one included,
            // so that the next key typed goes after it.
            SetSelStartOf(ctrTxtBox, 1);
        } else {
            ctrTxtBox.setText(ctrFlexGrid.Text());
            SetSelStartOf(ctrTxtBox, 1000);
        }
        PlaceEditor(ctrFlexGrid, ctrTxtBox);
        ShowEditor(ctrTxtBox);
    });
}

void FlexGridDblClick(QxFlexGrid& ctrFlexGrid, QLineEdit& ctrTxtBox) {
    Guard("FlexGridDblClick", [&] {
        ctrTxtBox.setText(ctrFlexGrid.Text());
        SetSelStartOf(ctrTxtBox, 1000);
        PlaceEditor(ctrFlexGrid, ctrTxtBox);
        ShowEditor(ctrTxtBox);
    });
}

void FlexGridKeyDown(QxFlexGrid& ctrFlexGrid, QLineEdit& ctrTxtBox, int16_t intKeyCode, int16_t /*intShift*/) {
    Guard("FlexGridKeyDown", [&] {
        // Only Delete acts: it empties both the cell and the editor's text, without showing or
        // hiding the editor.
        if (intKeyCode != QxKeyDelete) return;
        ctrFlexGrid.SetTextMatrix(ctrFlexGrid.Row(), ctrFlexGrid.Col(), QString());
        ctrTxtBox.setText(QString());
    });
}

void FlexGridLeaveCell(QxFlexGrid& ctrFlexGrid, QLineEdit& ctrTxtBox) {
    Guard("FlexGridLeaveCell", [&] {
        // A hidden editor holds nothing unwritten, so leaving the cell writes nothing.
        if (ctrTxtBox.isHidden()) return;
        ctrFlexGrid.SetTextMatrix(ctrFlexGrid.Row(), ctrFlexGrid.Col(), ctrTxtBox.text());
        ctrTxtBox.hide();
    });
}

int16_t KeyPressValidation(int16_t intKeyAscii, QLineEdit& box, int32_t mode) {
    // The key is swallowed (0) unless a case below sets it; this also holds when NumValTest fails,
    // a clipboard key ran, or Guard's call does not finish.
    int16_t result = 0;
    Guard("KeyPressValidation", [&] {
        if (!NumValTest()) return;
        const int16_t k = intKeyAscii;
        if (IsClipboardKey(k)) {
            RunClipboardKey(k);
            return;
        }
        const QString sepText = QString::fromStdString(DecimalSeparator());
        const int16_t sep = KeyAsciiFromText(sepText);
        // A text that already holds the separator refuses a second one. An empty separator never
        // counts as present.
        const bool hasSep = !sepText.isEmpty() && box.text().contains(sepText);
        auto beep = [] { PlatformBeep(); };
        // Enter and Escape are swallowed here; EditKeyCode handles them as key-down codes.
        const bool enterEsc = k == QxKeyReturn || k == QxKeyEscape;
        switch (mode) {
        case KeyValidText:
            if (enterEsc)
                result = 0;
            else if (IsStorableKey(k))
                result = k;
            else
                beep();
            break;
        case KeyValidSignedReal:
        case KeyValidUnsignedReal:
        case KeyValidUnsignedInt:
            if (k == QxKeyBack || k == QxKeyCtrlA)  // Ctrl+A selects the whole text
                result = k;
            else if (enterEsc)
                result = 0;
            else if (k == QxKeyMinus) {
                // The minus is taken only at the start: with the caret at 0 it is accepted, at 2
                // it beeps.
                if (mode == KeyValidSignedReal && SelStartOf(box) == 0)
                    result = k;
                else
                    beep();
            } else if (IsDigit(k))
                result = k;
            else if (k == sep) {
                // The separator is taken once, and only in the two real modes.
                if (mode != KeyValidUnsignedInt && !hasSep)
                    result = k;
                else
                    beep();
            } else
                beep();
            break;
        case KeyValidYesNo:
            if (k == QxKeyBack || k == QxKeyCtrlA)  // Ctrl+A selects the whole text
                result = k;
            else if (enterEsc)
                result = 0;
            else if (k == 'Y' || k == 'y')
                result = 'Y';
            else if (k == 'N' || k == 'n')
                result = 'N';
            else
                beep();
            break;
        // An unknown mode swallows every key.
        default: result = 0; break;
        }
    });
    return result;
}

bool IsClipboardKey(int16_t intKeyAscii) {
    return intKeyAscii == QxKeyCtrlC || intKeyAscii == QxKeyCtrlV || intKeyAscii == QxKeyCtrlX;
}

int16_t WholeNumberKeyFilter(int16_t intKeyAscii) {
    const int16_t k = intKeyAscii;
    // Backspace, Ctrl+A, the clipboard keys and digits pass; anything else beeps and is swallowed.
    if (k == QxKeyBack || k == QxKeyCtrlA || IsClipboardKey(k) || IsDigit(k)) return k;
    PlatformBeep();
    return 0;
}

void EditKeyCode(QxFlexGrid& ctrFlexGrid, QLineEdit& ctrTxtBox, int16_t& intKeyCode, int16_t intShift) {
    Guard("EditKeyCode", [&] {
        QxFlexGrid& g = ctrFlexGrid;
        switch (intKeyCode) {
        case QxKeyCancel:  // its character code is Ctrl+C's: the key goes no further
            ctrTxtBox.hide();
            g.setFocus(Qt::OtherFocusReason);
            intKeyCode = 0;
            break;
        case QxKeyEscape:
            if (ctrTxtBox.isHidden()) break;
            ctrTxtBox.hide();
            g.setFocus(Qt::OtherFocusReason);
            intKeyCode = 0;
            break;
        case QxKeyTab: {
            // The shift bit turns Tab into a move backwards.
            const bool forward = !(intShift & QxShiftMask);
            g.setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            if (!g.MoveToTabStop(forward)) {  // moving, the leave-cell handler writes the text back
                // At the last tab stop there is no cell to move to: the text is written where it
                // stands and focus leaves the grid.
                if (!ctrTxtBox.isHidden()) CommitInPlace(g, ctrTxtBox);
                g.FocusNextControl(forward);
            }
            intKeyCode = 0;
            break;
        }
        case QxKeyReturn:
        case QxKeyDown:
            g.setFocus(Qt::OtherFocusReason);
            if (intKeyCode == QxKeyDown) QCoreApplication::processEvents();
            // On the last row there is no row to move to, so the text is written where it stands.
            if (g.Row() >= g.Rows() - 1) {
                g.SetRow(g.Row());
                CommitInPlace(g, ctrTxtBox);
            } else {
                g.SetRow(g.Row() + 1);  // the leave-cell handler writes the text back
            }
            break;
        case QxKeyUp:
            g.setFocus(Qt::OtherFocusReason);
            QCoreApplication::processEvents();
            // At the first row below the fixed ones, Up writes the text in place; Left and Right
            // below do the same at the edge columns.
            if (g.Row() <= g.FixedRows())
                CommitInPlace(g, ctrTxtBox);
            else
                g.SetRow(g.Row() - 1);
            break;
        case QxKeyLeft:
            g.setFocus(Qt::OtherFocusReason);
            QCoreApplication::processEvents();
            if (g.Col() <= g.FixedCols())
                CommitInPlace(g, ctrTxtBox);
            else
                g.SetCol(g.Col() - 1);
            break;
        case QxKeyRight:
            g.setFocus(Qt::OtherFocusReason);
            QCoreApplication::processEvents();
            if (g.Col() >= g.Cols() - 1)
                CommitInPlace(g, ctrTxtBox);
            else
                g.SetCol(g.Col() + 1);
            break;
        case QxKeyDelete:
            // Delete in the editor empties both it and the cell, and closes the editor.
            ctrTxtBox.setText(QString());
            g.SetTextMatrix(g.Row(), g.Col(), QString());
            ctrTxtBox.hide();
            break;
        default: break;
        }
    });
}

void AdjustFlexGridCol(QxFlexGrid& ctrFlexGrid, QLineEdit& ctrTxtBox) {
    Guard("AdjustFlexGridCol", [&] {
        // OwnTextWidth already holds a 1.1 margin, and the column gets 1.1 times that. A text of
        // 1000 twips gives w = 1100, so a column of 900 becomes about 1210.
        const double w = OwnTextWidth(ctrTxtBox.text(), ctrFlexGrid);
        const int32_t c = ctrFlexGrid.Col();
        if (ctrFlexGrid.ColWidth(c) < w) ctrFlexGrid.SetColWidth(c, CLng(1.1 * w));
    });
}

void AutoAdjustFlexGrid(QxFlexGrid& grid, int32_t col) {
    Guard("AutoAdjustFlexGrid", [&] {
        // Every cell measured at the last fit is covered by the column's width
        // (a column is never narrowed), so only the texts written since count.
        const TextWidthMeasure measure(grid);
        std::vector<int32_t> written;
        auto widthOf = [&](const QString& text) { return measure.Width(text); };
        auto adjust = [&](int32_t c) {
            double w = grid.ColWidth(c);
            bool raised = false;
            auto consider = [&](int32_t r) {
                const double tw = widthOf(grid.TextMatrix(r, c));
                if (tw > w) {
                    w = tw;
                    raised = true;
                }
            };
            // Where the grid cannot tell which rows were written, every row is measured, the fixed
            // ones included.
            if (grid.RowsWrittenSinceFit(c, written)) {
                for (int32_t r : written) consider(r);
            } else {
                for (int32_t r = 0; r < grid.Rows(); ++r) consider(r);
            }
            // Columns only ever widen. With a column of 1000 and a widest measure of 1200, it
            // becomes about 1320.
            if (raised) grid.SetColWidth(c, CLng(1.1 * w));
            // Marked even when unchanged, so that the next fit looks only at rows written after
            // this one.
            grid.MarkColumnFitted(c);
        };
        // A negative column fits every column.
        if (col < 0) {
            for (int32_t c = 0; c < grid.Cols(); ++c) adjust(c);
        } else {
            adjust(col);
        }
    });
}

void FillMsgSelectionText(QxFlexGrid& grid, const QString& text) {
    Guard("FillMsgSelectionText", [&] {
        // The rectangle runs between the current cell and the selection's end, in either
        // direction: Row 5 with RowSel 2 gives rows 2 to 5.
        const int32_t r1 = std::min(grid.Row(), grid.RowSel()), r2 = std::max(grid.Row(), grid.RowSel());
        const int32_t c1 = std::min(grid.Col(), grid.ColSel()), c2 = std::max(grid.Col(), grid.ColSel());
        const RedrawPaused paused(grid);  // one repaint for the whole rectangle
        for (int32_t r = r1; r <= r2; ++r)
            for (int32_t c = c1; c <= c2; ++c) grid.SetTextMatrix(r, c, text);
    });
}

void FlexGridAlign(QxFlexGrid& grid, int32_t row, int32_t col, int32_t code) {
    Guard("FlexGridAlign", [&] {
        // SetCellAlignment acts on the current cell, so the cell is moved there and back.
        const int32_t oldRow = grid.Row();
        const int32_t oldCol = grid.Col();
        grid.SetRow(row);
        grid.SetCol(col);
        grid.SetCellAlignment(code);
        grid.SetRow(oldRow);
        grid.SetCol(oldCol);
    });
}

void DimmMsgCol(QxFlexGrid& grid, int32_t col, int32_t mode) {
    Guard("DimmMsgCol", [&] {
        // For a grid with no rows, last is -1 and no rows are coloured.
        const int32_t last = grid.Rows() - 1;
        const int32_t fixed = grid.FixedRows();
        // Mode 0 colours the fixed rows with one grey and the other rows with another; mode 1
        // colours every row black; any other mode does nothing.
        if (mode == 0) {
            if (fixed > 0) SetMsgItemColor(grid, 0, QColor(128, 128, 128), 0, fixed - 1, col, col);
            if (last >= fixed) SetMsgItemColor(grid, 0, QColor(192, 192, 192), fixed, last, col, col);
        } else if (mode == 1) {
            if (last >= 0) SetMsgItemColor(grid, 0, QColor(Qt::black), 0, last, col, col);
        }
    });
}

void SetMsgItemColor(QxFlexGrid& grid, int32_t mode, const QColor& colour, int32_t row1, int32_t row2,
                     int32_t col1, int32_t col2) {
    Guard("SetMsgItemColor", [&] {
        // The cells are coloured in place: the current cell and selection never
        // move, and only the part of the rectangle that is shown is drawn again, once.
        if (mode == 0 || mode == 1) grid.SetCellColorsAt(row1, row2, col1, col2, colour, mode == 1);
    });
}

namespace {
// The measuring label's font with the control's font name and size.
QFont MeasureFont(const QWidget& control) {
    // Weight, style and the rest come from the label's font; only the family and size come from
    // the control.
    QFont f = GetfrmInvis().lblSize->font();
    const QFont& cf = control.font();
    f.setFamily(cf.family());
    // A font set in pixels has no point size (pointSizeF is not above 0), so its pixel size is
    // copied instead.
    if (cf.pointSizeF() > 0)
        f.setPointSizeF(cf.pointSizeF());
    else
        f.setPixelSize(cf.pixelSize());
    return f;
}
}  // namespace

double OwnTextWidth(const QString& text, const QWidget& control) {
    double result = 0.0;
    // The result stays 0 if Guard's call does not set it.
    Guard("OwnTextWidth", [&] { result = GetfrmInvis().LabelWidth(ScreenLineText(text), MeasureFont(control)) * 1.1; });
    return result;
}

TextWidthMeasure::TextWidthMeasure(const QWidget& control)
    : measure_(&GetfrmInvis().MeasureFor(MeasureFont(control))),
      minPx_(GetfrmInvis().lblSize->minimumWidth()),
      maxPx_(GetfrmInvis().lblSize->maximumWidth()) {}

double TextWidthMeasure::Width(const QString& text) const {
    const int px = measure_->LabelTextPixels(ScreenLineText(text));
    // The label keeps within its own least and greatest width, as it does when it takes the text.
    return PixelsToTwipsX(std::clamp(px, minPx_, std::max(minPx_, maxPx_))) * 1.1;
}

}  // namespace quendrix
