// The program's one grid control: a table of cells with header rows at the
// top and header columns at the left that stay in place while the rest
// scrolls, a current cell and a selected rectangle, per-cell text, colours,
// alignment, bold font and picture, and column widths and row heights in
// twips.  Every grid of the program is one of these.
//
// Numbering is 0-based and includes the header ("fixed") rows and columns:
// rows 0 .. FixedRows()-1 are headers, data rows follow.  The current cell
// (Row, Col) may be set on any cell by the program, also on a header cell;
// the user moves it among the data cells only.  LeaveCell is raised just
// before the current cell changes, whoever changes it.
//
// Invalid row or column numbers raise QxError (30009 "Invalid Row value",
// 30010 "Invalid Col value"); callers run inside Guard.  Handlers connected
// to the signals run directly inside the call that raised them and must not
// throw (wrap them in Guard).
#pragma once
#include <QColor>
#include <QEvent>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QStringView>
#include <QTableView>
#include <cstdint>
#include <functional>
#include <vector>

namespace quendrix {

class QxFlexGridModel;
class QxFlexGridDelegate;

// Cell alignment codes of the grid.
enum QxFlexAlign : int32_t {
    QxAlignLeftTop = 0,
    QxAlignLeftCenter = 1,
    QxAlignLeftBottom = 2,
    QxAlignCenterTop = 3,
    QxAlignCenterCenter = 4,
    QxAlignCenterBottom = 5,
    QxAlignRightTop = 6,
    QxAlignRightCenter = 7,
    QxAlignRightBottom = 8,
    QxAlignGeneral = 9,  // numbers right, other texts left; vertically centred
};

// What a cell-format assignment applies to.
enum QxFlexFillStyle : int32_t { QxFillSingle = 0, QxFillRepeat = 1 };
// How a click selects.
enum QxFlexSelectionMode : int32_t { QxSelectionFree = 0, QxSelectionByRow = 1, QxSelectionByColumn = 2 };
// When the selected cells are shown highlighted.
enum QxFlexHighLight : int32_t { QxHighlightNever = 0, QxHighlightAlways = 1, QxHighlightWithFocus = 2 };

class QxFlexGrid : public QTableView {
    Q_OBJECT
public:
    explicit QxFlexGrid(QWidget* parent = nullptr);
    ~QxFlexGrid() override;

    // --- structure ---
    int32_t Rows() const;
    void SetRows(int32_t n);  // keeps the texts of the rows that stay
    int32_t Cols() const;
    void SetCols(int32_t n);
    int32_t FixedRows() const { return fixedRows_; }
    void SetFixedRows(int32_t n);
    int32_t FixedCols() const { return fixedCols_; }
    void SetFixedCols(int32_t n);
    // Inserts a row at `index` (-1 = at the end); tabs in `text` separate the cells' texts.
    void AddItem(const QString& text, int32_t index = -1);
    void RemoveItem(int32_t index);
    // Empties every cell: texts, colours, alignments, fonts and pictures.
    void Clear();
    // Empties the texts and gives back the default colours of rows r1..r2 of
    // columns c1..c2; alignments, fonts and pictures stay.
    void ClearTextsAndColors(int32_t r1, int32_t r2, int32_t c1, int32_t c2);

    // --- current cell and selection ---
    int32_t Row() const { return row_; }
    void SetRow(int32_t r);  // LeaveCell first when it changes; the selection becomes the cell
    int32_t Col() const { return col_; }
    void SetCol(int32_t c);
    int32_t RowSel() const { return rowSel_; }
    void SetRowSel(int32_t r);
    int32_t ColSel() const { return colSel_; }
    void SetColSel(int32_t c);
    // Row and column at once (one LeaveCell).
    void SetCurrentCell(int32_t r, int32_t c);
    bool IsSelected(int32_t r, int32_t c) const;
    int32_t SelectionMode() const { return selectionMode_; }
    void SetSelectionMode(int32_t mode) { selectionMode_ = mode; }
    int32_t HighLight() const { return highLight_; }
    void SetHighLight(int32_t mode);
    // A click on a header cell selects its whole column or row.
    bool AllowBigSelection() const { return allowBigSelection_; }
    void SetAllowBigSelection(bool on) { allowBigSelection_ = on; }

    // --- texts ---
    QString Text() const;  // the current cell's text
    void SetText(const QString& t);  // QxFillRepeat: every selected cell
    QString TextMatrix(int32_t r, int32_t c) const;
    void SetTextMatrix(int32_t r, int32_t c, const QString& t);
    // The selected rectangle as text: cells separated by tabs, rows by `rowEnd`
    // (a carriage return unless told otherwise).
    QString Clip(const QString& rowEnd = QStringLiteral("\r")) const;
    // Fills the selected rectangle from its top-left cell; a tab goes to the next
    // column, a line break (CR, LF or CR LF) to the next row; text beyond the
    // rectangle is dropped and cells the text does not reach keep their text.
    // A line break at the very end of the text only ends the last row.
    // `admit`, when given, makes each part into the text of its cell.
    using ClipAdmit = std::function<QString(int32_t r, int32_t c, QStringView part)>;
    void SetClip(QStringView text, const ClipAdmit& admit = {});
    // The parts of `text` that SetClip puts into cells, in its order, each
    // with its cell: f(r, c, part) until f returns false.
    void ForEachClipPart(QStringView text, const std::function<bool(int32_t r, int32_t c, QStringView part)>& f) const;

    // --- what a cell takes ---
    // The key filter (a KeyValidMode, modFlexGridMisc.h) of cell (r, c), by
    // which a paste into the cell is judged; text (0) while none is set.
    void SetKeyModeOf(std::function<int32_t(int32_t r, int32_t c)> mode) { keyMode_ = std::move(mode); }
    int32_t KeyModeAt(int32_t r, int32_t c) const { return keyMode_ ? keyMode_(r, c) : 0; }

    // --- formats of the current cell (QxFillRepeat: every selected cell) ---
    int32_t FillStyle() const { return fillStyle_; }
    void SetFillStyle(int32_t s) { fillStyle_ = s; }
    QColor CellForeColor() const;  // the colour in effect (default when none set)
    void SetCellForeColor(const QColor& c);  // an invalid QColor puts back the default
    QColor CellBackColor() const;
    void SetCellBackColor(const QColor& c);
    int32_t CellAlignment() const;  // QxFlexAlign
    void SetCellAlignment(int32_t a);
    bool CellFontBold() const;
    void SetCellFontBold(bool on);
    QPixmap CellPicture() const;
    void SetCellPicture(const QPixmap& p);  // a null pixmap removes it
    // Where the picture sits in its cell (QxFlexAlign; default left, vertically centred).
    int32_t CellPictureAlignment() const;
    void SetCellPictureAlignment(int32_t a);
    // The same for any cell, without moving the current cell.
    QColor CellForeColorAt(int32_t r, int32_t c) const;
    void SetCellForeColorAt(int32_t r, int32_t c, const QColor& color);
    QColor CellBackColorAt(int32_t r, int32_t c) const;
    void SetCellBackColorAt(int32_t r, int32_t c, const QColor& color);
    // Text colour (back false) or back colour of every cell of rows r1..r2 and
    // columns c1..c2, with one repaint of the part of them that is shown.
    void SetCellColorsAt(int32_t r1, int32_t r2, int32_t c1, int32_t c2, const QColor& color, bool back);
    int32_t CellAlignmentAt(int32_t r, int32_t c) const;
    void SetCellAlignmentAt(int32_t r, int32_t c, int32_t a);
    // How `text` stands in cell (r, c): the cell's alignment, General resolved
    // for that text (numbers right, other texts left).
    Qt::Alignment TextAlignmentAt(int32_t r, int32_t c, const QString& text) const;
    // Alignment of the data cells of a column that have none of their own.
    int32_t ColAlignment(int32_t c) const;
    void SetColAlignment(int32_t c, int32_t a);
    // Default colours of data and header cells.
    QColor BackColor() const { return backColor_; }
    void SetBackColor(const QColor& c);
    QColor ForeColor() const { return foreColor_; }
    void SetForeColor(const QColor& c);
    QColor BackColorFixed() const { return backColorFixed_; }
    void SetBackColorFixed(const QColor& c);
    QColor ForeColorFixed() const { return foreColorFixed_; }
    void SetForeColorFixed(const QColor& c);

    // --- sizes in twips ---
    double ColWidth(int32_t c) const;
    void SetColWidth(int32_t c, double twips);  // below 0: the default width
    double RowHeight(int32_t r) const;
    void SetRowHeight(int32_t r, double twips);  // below 0: the default height
    static constexpr double DefaultColWidth = 960.0;

    // --- geometry of the current cell inside the grid (twips); reading them
    //     first scrolls the cell into view ---
    double CellLeft();
    double CellTop();
    double CellWidth();
    double CellHeight();
    // The same rectangle in pixels, in the coordinates of `other` (the grid itself when null).
    QRect CellRect(const QWidget* other = nullptr);
    // Left and top of any cell inside the grid as it is scrolled now (twips).
    double ColPos(int32_t c) const;
    double RowPos(int32_t r) const;
    // The grid's position in its container (twips).
    double Left() const;
    double Top() const;

    // --- column fitting: which texts of a column changed since it was last fitted ---
    // True with the rows written since MarkColumnFitted(c) (a row may repeat);
    // false when every cell must be measured (never fitted, narrowed since,
    // the font changed, rows inserted or removed in the middle).
    bool RowsWrittenSinceFit(int32_t c, std::vector<int32_t>& rows) const;
    void MarkColumnFitted(int32_t c);

    // --- scrolling ---
    int32_t TopRow() const;  // first data row shown below the header rows
    void SetTopRow(int32_t r);
    int32_t LeftCol() const;
    void SetLeftCol(int32_t c);
    bool RowIsVisible(int32_t r) const;
    bool ColIsVisible(int32_t c) const;
    // Scrolls so that the cell is fully shown below and right of the headers.
    void EnsureCellVisible(int32_t r, int32_t c);

    // --- Tab: the cells that Tab and Shift+Tab stop at, row by row (a dialog's
    //     editable cells).  Without stops Tab leaves the grid at once; from
    //     the last stop Tab goes on to the next control, from the first
    //     Shift+Tab to the previous one.  The test must not throw. ---
    void SetTabStops(std::function<bool(int32_t r, int32_t c)> isStop);
    // Makes the next stop after the current cell (the previous one when
    // !forward) current, scrolled into view; false when there is none.
    bool MoveToTabStop(bool forward);
    // Gives the focus to the next (previous) control after the grid.
    void FocusNextControl(bool forward);

    // --- mouse: the cell under the pointer at the last mouse event (-1 outside any cell) ---
    int32_t MouseRow() const { return mouseRow_; }
    int32_t MouseCol() const { return mouseCol_; }

    // --- drawing ---
    bool Redraw() const { return redraw_; }
    void SetRedraw(bool on);

signals:
    // Just before the current cell changes (Row and Col still name the cell being left).
    void LeaveCell();
    // Right after the current cell changed.
    void EnterCell();
    void RowColChange();
    void SelChange();
    void Scroll();
    // Key events of the program (codes of QxKeyCodes.h): KeyDown with the
    // virtual-key code (set to 0 to stop the key), then KeyPress with the
    // character code, for keys that give one.
    void KeyDown(int16_t& KeyCode, int16_t Shift);
    void KeyPress(int16_t& KeyAscii);
    void Click();
    void DblClick();
    // Button: 1 left, 2 right, 4 middle; X and Y in twips inside the grid.
    void MouseDown(int16_t Button, int16_t Shift, double X, double Y);
    void MouseUp(int16_t Button, int16_t Shift, double X, double Y);

protected:
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void updateGeometries() override;
    void changeEvent(QEvent* e) override;

private:
    friend class QxFlexGridDelegate;
    void CheckRow(int32_t r) const;
    void CheckCol(int32_t c) const;
    void MoveCurrentCell(int32_t r, int32_t c);  // raises LeaveCell when it changes
    void SetSelectionEnd(int32_t r, int32_t c);
    void ForEachTarget(const std::function<void(int32_t, int32_t)>& f);
    void RepaintAll();
    void UpdateCell(int32_t r, int32_t c);
    void UpdateCells(int32_t r1, int32_t r2, int32_t c1, int32_t c2);
    void ApplyColWidth(int32_t c);
    void ApplyRowHeight(int32_t r);
    void ApplyAllSizes();
    void LayoutOverlays();
    int FixedWidthPx() const;
    int FixedHeightPx() const;
    int DefaultRowHeightPx() const;
    int CellXPx(int32_t c) const;  // left edge inside the viewport
    int CellYPx(int32_t r) const;
    void MouseEventAt(QMouseEvent* e, QTableView* source, QEvent::Type type);
    void ClickCell(int32_t r, int32_t c, Qt::KeyboardModifiers mods);
    bool Navigate(int16_t keyCode, Qt::KeyboardModifiers mods);
    int32_t VisibleDataRows() const;
    void StartGeometryWork();
    int RowPosPx(int32_t r) const;  // content position, not scrolled
    int ColPosPx(int32_t c) const;

    QxFlexGridModel* model_ = nullptr;
    QxFlexGridDelegate* delegate_;
    QTableView* top_ = nullptr;     // header rows, scrolls sideways with the grid
    QTableView* left_ = nullptr;    // header columns, scrolls up and down with the grid
    QTableView* corner_ = nullptr;  // header rows x header columns, never scrolls
    int32_t fixedRows_ = 1;
    int32_t fixedCols_ = 1;
    int32_t row_ = 1;
    int32_t col_ = 1;
    int32_t rowSel_ = 1;
    int32_t colSel_ = 1;
    int32_t fillStyle_ = QxFillSingle;
    int32_t selectionMode_ = QxSelectionFree;
    int32_t highLight_ = QxHighlightAlways;
    std::function<int32_t(int32_t, int32_t)> keyMode_;
    bool allowBigSelection_ = true;
    bool redraw_ = true;
    bool dragging_ = false;
    int32_t mouseRow_ = -1;
    int32_t mouseCol_ = -1;
    std::function<bool(int32_t, int32_t)> tabStop_;
    std::vector<double> colWidth_;   // twips, one per column
    std::vector<double> rowHeight_;  // twips, one per row; below 0 = default
    std::vector<int32_t> colAlign_;
    // Per column: fitted since the last full measure, and the rows written since.
    struct ColumnFit {
        bool fitted = false;
        std::vector<int32_t> rows;
    };
    std::vector<ColumnFit> fit_;
    void NoteWritten(int32_t r, int32_t c);
    void ForgetFits();
    QColor backColor_;
    QColor foreColor_;
    QColor backColorFixed_;
    QColor foreColorFixed_;
};

}  // namespace quendrix
