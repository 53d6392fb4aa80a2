/*
 * Builds a spreadsheet-like grid on QTableView. A table model holds every cell, headers included,
 * and a delegate paints each cell from the grid's own colours, alignments, pictures and selection.
 * Three overlay table views share that model and delegate to keep the fixed rows, the fixed
 * columns and their corner pinned over the main viewport; scroll-bar connections and
 * LayoutOverlays keep them in step. The current cell (row_, col_) and the selection end (rowSel_,
 * colSel_) bound the selection rectangle. Setters check indexes with CheckRow/CheckCol, change the
 * model, then repaint. Sizes are kept in twips and pushed as pixels to all four views, and keys
 * and mouse events from every view pass through Navigate, ClickCell and MouseEventAt, which emit
 * the grid's signals.
 */
#include "QxFlexGrid.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>
#include <memory>

#include "PlatformServices.h"
#include "QxError.h"
#include "QxKeyCodes.h"
#include "QxText.h"
#include "Twips.h"

namespace quendrix {

// These are bit values that QxCell::flags may combine.
enum QxCellFlag : uint8_t { HasFore = 1, HasBack = 2, Bold = 4 };

// One cell of the grid's model (the model, named in the header, holds them).
struct QxCell {
    QString text;
    // fore is read only while HasFore is set, and back likewise only while HasBack is set;
    // otherwise the grid's default colours apply.
    QRgb fore = 0;
    QRgb back = 0;
    // The delegate draws a picture only when this index lies within the model's pictures.
    int32_t picture = -1;  // index into the picture pool
    int8_t align = -1;     // -1: the column's (or the header's) alignment
    int8_t picAlign = -1;  // -1: left, vertically centred
    uint8_t flags = 0;
};

namespace {
// These are the error numbers passed to RaiseError by the range checks below.
constexpr int32_t ErrInvalidRow = 30009;
constexpr int32_t ErrInvalidCol = 30010;
constexpr int32_t ErrInvalidFixed = 30011;

// Sets the text or back colour of one cell; an invalid colour gives the cell
// back the grid's default.
void SetColorOf(QxCell& cell, const QColor& color, bool back) {
    QRgb& slot = back ? cell.back : cell.fore;
    const uint8_t flag = back ? HasBack : HasFore;
    // Clearing only drops the flag; the stale colour stays in the slot but is no longer read.
    if (color.isValid()) {
        slot = color.rgb();
        cell.flags |= flag;
    } else {
        cell.flags &= static_cast<uint8_t>(~flag);
    }
}
// Qt's flags for an alignment code; General puts numbers right and other texts left.
Qt::Alignment AlignmentOfCode(int32_t a, const QString& text) {
    switch (a) {
    case QxAlignLeftTop: return Qt::AlignLeft | Qt::AlignTop;
    case QxAlignLeftCenter: return Qt::AlignLeft | Qt::AlignVCenter;
    case QxAlignLeftBottom: return Qt::AlignLeft | Qt::AlignBottom;
    case QxAlignCenterTop: return Qt::AlignHCenter | Qt::AlignTop;
    case QxAlignCenterCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
    case QxAlignCenterBottom: return Qt::AlignHCenter | Qt::AlignBottom;
    case QxAlignRightTop: return Qt::AlignRight | Qt::AlignTop;
    case QxAlignRightCenter: return Qt::AlignRight | Qt::AlignVCenter;
    case QxAlignRightBottom: return Qt::AlignRight | Qt::AlignBottom;
    default: {
        double v = 0.0;
        // The General code, and any code not listed, right-aligns a text that TextToNum reads as a
        // number and left-aligns any other text, both vertically centred.
        const bool number = TextToNum(text.toStdString(), PlatformDecimalChar(), v);
        return (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
    }
}

}  // namespace

// Every cell, header cells included, one row apiece: a row added or removed
// moves no cell of another row.  The views read the texts through the model;
// the grid repaints what it changes itself.
class QxFlexGridModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The model is flat: a valid parent has no children.
    int rowCount(const QModelIndex& p = QModelIndex()) const override { return p.isValid() ? 0 : rows; }
    int columnCount(const QModelIndex& p = QModelIndex()) const override { return p.isValid() ? 0 : cols; }
    QVariant data(const QModelIndex& i, int role) const override {
        // Only the display role yields the cell's text; the tool-tip role and every other role
        // yield an empty QVariant.
        if (!i.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole)) return {};
        if (role == Qt::ToolTipRole) return {};
        return at(i.row(), i.column()).text;
    }
    // Cells are enabled but neither selectable nor editable for Qt; the grid keeps its own
    // selection.
    Qt::ItemFlags flags(const QModelIndex&) const override { return Qt::ItemIsEnabled; }

    // at checks no bounds; the callers check first, through CheckRow/CheckCol or the delegate's
    // comparison with rows and cols.
    QxCell& at(int32_t r, int32_t c) { return (*cells[static_cast<size_t>(r)])[static_cast<size_t>(c)]; }
    const QxCell& at(int32_t r, int32_t c) const { return (*cells[static_cast<size_t>(r)])[static_cast<size_t>(c)]; }

    using Row = std::unique_ptr<std::vector<QxCell>>;
    // Each new row holds cols default cells: no picture, alignment and picture alignment from the
    // defaults, and no flags.
    Row NewRow() const { return std::make_unique<std::vector<QxCell>>(static_cast<size_t>(cols)); }

    // Each change sits between the matching begin/end calls, so the four attached views learn of
    // it. Growing appends new rows at the end, and shrinking drops rows from the end.
    void SetRowCount(int32_t n) {
        if (n > rows) {
            beginInsertRows(QModelIndex(), rows, n - 1);
            while (static_cast<int32_t>(cells.size()) < n) cells.push_back(NewRow());
            rows = n;
            endInsertRows();
        } else if (n < rows) {
            beginRemoveRows(QModelIndex(), n, rows - 1);
            cells.resize(static_cast<size_t>(n));
            rows = n;
            endRemoveRows();
        }
    }
    void SetColCount(int32_t n) {
        if (n == cols) return;
        // rows and cols change inside the begin/end pair, so views see the new count only at the
        // end notice.
        auto resizeRows = [&] {
            for (Row& row : cells) row->resize(static_cast<size_t>(n));
            cols = n;
        };
        if (n > cols) {
            beginInsertColumns(QModelIndex(), cols, n - 1);
            resizeRows();
            endInsertColumns();
        } else {
            beginRemoveColumns(QModelIndex(), n, cols - 1);
            resizeRows();
            endRemoveColumns();
        }
    }
    // r may equal rows, which appends. Only the row pointers shift, so the cells of other rows
    // stay where they are.
    void InsertRowAt(int32_t r) {
        beginInsertRows(QModelIndex(), r, r);
        cells.insert(cells.begin() + r, NewRow());
        ++rows;
        endInsertRows();
    }
    void RemoveRowAt(int32_t r) {
        beginRemoveRows(QModelIndex(), r, r);
        cells.erase(cells.begin() + r);
        --rows;
        endRemoveRows();
    }
    // Counts stay, and every cell returns to defaults, which also resets each picture index to -1,
    // so emptying the pool leaves no dangling index.
    void ClearAll() {
        for (Row& row : cells)
            for (auto& cell : *row) cell = QxCell();
        pictures.clear();
    }

    int32_t rows = 0;
    int32_t cols = 0;
    std::vector<Row> cells;
    std::vector<QPixmap> pictures;
};

// Paints a cell from the grid's own state: colours, alignment, picture,
// bold font, the selection and the current cell's focus frame.
class QxFlexGridDelegate : public QStyledItemDelegate {
public:
    // The grid is the delegate's parent, and grid_ reads the grid's state on every paint.
    explicit QxFlexGridDelegate(QxFlexGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& index) const override {
        const QxFlexGridModel& m = *grid_->model_;
        const int32_t r = index.row();
        const int32_t c = index.column();
        // An index beyond the model's counts, as may reach a view in the middle of a change, is
        // skipped.
        if (r >= m.rows || c >= m.cols) return;
        const QxCell& cell = m.at(r, c);
        const bool fixed = r < grid_->fixedRows_ || c < grid_->fixedCols_;
        // The cell's own colour comes first; otherwise the default for fixed or data cells
        // applies.
        QColor back = (cell.flags & HasBack) ? QColor(cell.back) : (fixed ? grid_->backColorFixed_ : grid_->backColor_);
        QColor fore = (cell.flags & HasFore) ? QColor(cell.fore) : (fixed ? grid_->foreColorFixed_ : grid_->foreColor_);
        const bool current = r == grid_->row_ && c == grid_->col_;
        const bool focus = grid_->hasFocus();
        // The selection highlight depends on highLight_ and, in the with-focus mode, on focus. It
        // never covers fixed cells or the current cell, which keeps its colours and gets the focus
        // frame instead.
        bool highlight = grid_->highLight_ == QxHighlightAlways ||
                         (grid_->highLight_ == QxHighlightWithFocus && focus);
        if (highlight && !fixed && !current && grid_->IsSelected(r, c)) {
            back = opt.palette.color(QPalette::Active, QPalette::Highlight);
            fore = opt.palette.color(QPalette::Active, QPalette::HighlightedText);
        }
        p->save();
        p->fillRect(opt.rect, back);
        // The text keeps a 2-pixel margin on each side.
        QRect area = opt.rect.adjusted(2, 0, -2, 0);
        if (cell.picture >= 0 && cell.picture < static_cast<int32_t>(m.pictures.size())) {
            const QPixmap& pic = m.pictures[cell.picture];
            const QSize sz = pic.deviceIndependentSize().toSize();
            // By default the picture sits one pixel in from the left, centred vertically. The
            // centre and right alignment codes are used as ranges (CenterTop through CenterBottom,
            // RightTop through RightBottom), so those codes must stay contiguous.
            QPoint at(opt.rect.left() + 1, opt.rect.top() + (opt.rect.height() - sz.height()) / 2);
            const int32_t pa = cell.picAlign;
            if (pa >= QxAlignCenterTop && pa <= QxAlignCenterBottom)
                at.setX(opt.rect.left() + (opt.rect.width() - sz.width()) / 2);
            else if (pa >= QxAlignRightTop && pa <= QxAlignRightBottom)
                at.setX(opt.rect.right() - sz.width());
            // Only the Top and Bottom codes move the picture vertically; every other code keeps it
            // centred.
            if (pa == QxAlignLeftTop || pa == QxAlignCenterTop || pa == QxAlignRightTop)
                at.setY(opt.rect.top() + 1);
            else if (pa == QxAlignLeftBottom || pa == QxAlignCenterBottom || pa == QxAlignRightBottom)
                at.setY(opt.rect.bottom() - sz.height());
            // The clip keeps a picture larger than the cell from spilling into its neighbours.
            p->setClipRect(opt.rect);
            p->drawPixmap(at, pic);
            p->setClipping(false);
        }
        if (!cell.text.isEmpty()) {
            QFont f = opt.font;
            if (cell.flags & Bold) f.setBold(true);
            p->setFont(f);
            p->setPen(fore);
            p->setClipRect(opt.rect);
            // The alignment is resolved before the text is cut, because the visible part depends
            // on it.
            const Qt::Alignment align = AlignmentFlags(cell, r, c, fixed);
            p->drawText(area, align | Qt::TextSingleLine, ShownPart(cell.text, align));
            p->setClipping(false);
        }
        // The dotted frame marks the current cell only while the grid has focus, which is why
        // focus changes repaint everything.
        if (current && focus && !fixed) {
            QPen pen(opt.palette.color(QPalette::Active, QPalette::Text));
            pen.setStyle(Qt::DotLine);
            p->setPen(pen);
            p->setBrush(Qt::NoBrush);
            p->drawRect(opt.rect.adjusted(0, 0, -1, -1));
        }
        p->restore();
    }

    // Section sizes come from the grid's width and height settings, never from the content, so
    // there is no hint.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return QSize(); }

private:
    // Of a text longer than a screen shows (a name of thousands of
    // characters), the part that the cell can show with its alignment: the
    // start, the end or the middle.
    // The part never begins or ends inside a character beyond 16 bits.
    static QString ShownPart(const QString& text, Qt::Alignment align) {
        const QString start = ScreenLineText(text);
        const qsizetype n = start.size();
        // A text that fits within ScreenLineText's limit is drawn whole.
        if (n == text.size()) return text;
        if (!(align & (Qt::AlignRight | Qt::AlignHCenter))) return start;
        // Right alignment keeps the last n characters, and centred text keeps the middle n. For
        // example, a text of 10000 characters with n = 2000 keeps 8000..10000 on the right, or
        // 4000..6000 when centred.
        qsizetype from = align & Qt::AlignRight ? text.size() - n : (text.size() - n) / 2;
        qsizetype to = from + n;
        // A start on the second half of a surrogate pair moves one on, and an end there moves one
        // back, so no half pair is shown.
        if (text.at(from).isLowSurrogate()) ++from;
        if (to < text.size() && text.at(to).isLowSurrogate()) --to;
        return text.mid(from, to - from);
    }

    Qt::Alignment AlignmentFlags(const QxCell& cell, int32_t r, int32_t c, bool fixed) const {
        int32_t a = cell.align;
        // A fixed cell defaults to left-centre, and a data cell defaults to its column's
        // alignment.
        if (a < 0) a = fixed ? QxAlignLeftCenter : grid_->colAlign_[static_cast<size_t>(c)];
        (void)r;
        return AlignmentOfCode(a, cell.text);
    }

    QxFlexGrid* grid_;
};

namespace {
// Headers are hidden and their sections have fixed sizes, so only the grid sets sizes. Qt's
// selection, editing and tab navigation are off because the grid does its own. Scrolling is per
// item, so a scroll bar value is a row or column index, which TopRow, LeftCol and the overlays
// rely on.
void SetupView(QTableView* v) {
    v->horizontalHeader()->hide();
    v->verticalHeader()->hide();
    for (QHeaderView* h : {v->horizontalHeader(), v->verticalHeader()}) {
        h->setMinimumSectionSize(0);
        h->setSectionResizeMode(QHeaderView::Fixed);
    }
    v->setSelectionMode(QAbstractItemView::NoSelection);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setTabKeyNavigation(false);
    v->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    v->setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    v->setWordWrap(false);
    v->setCornerButtonEnabled(false);
    v->setAutoScroll(false);
}

// Maps to the button codes 1, 2 and 4; any other button gives 0.
int16_t ButtonCode(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}
}  // namespace

QxFlexGrid::QxFlexGrid(QWidget* parent) : QTableView(parent) {
    // The model, the delegate and the overlays are all children of the grid.
    model_ = new QxFlexGridModel(this);
    delegate_ = new QxFlexGridDelegate(this);
    setModel(model_);
    setItemDelegate(delegate_);
    SetupView(this);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    backColor_ = palette().color(QPalette::Base);
    foreColor_ = palette().color(QPalette::Text);
    backColorFixed_ = palette().color(QPalette::Button);
    foreColorFixed_ = palette().color(QPalette::ButtonText);

    // Each overlay shows the same model through the same delegate. It has no focus, frame or
    // scroll bars, and the grid filters its viewport, so its mouse and wheel events reach the
    // grid. It stays hidden until LayoutOverlays shows it.
    auto overlay = [this] {
        auto* v = new QTableView(this);
        v->setModel(model_);
        v->setItemDelegate(delegate_);
        SetupView(v);
        v->setFocusPolicy(Qt::NoFocus);
        v->setFrameShape(QFrame::NoFrame);
        v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        v->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        v->viewport()->installEventFilter(this);
        v->viewport()->setMouseTracking(true);
        v->hide();
        return v;
    };
    top_ = overlay();
    left_ = overlay();
    corner_ = overlay();

    // The top overlay follows horizontal scrolling and the left overlay follows vertical
    // scrolling.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, top_->horizontalScrollBar(), &QScrollBar::setValue);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, left_->verticalScrollBar(), &QScrollBar::setValue);
    // When an overlay's range changes, for example after rows are added, its value may have been
    // clamped, so the main view's value is applied again.
    connect(top_->horizontalScrollBar(), &QScrollBar::rangeChanged, this,
            [this] { top_->horizontalScrollBar()->setValue(horizontalScrollBar()->value()); });
    connect(left_->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            [this] { left_->verticalScrollBar()->setValue(verticalScrollBar()->value()); });

    // The default row height is set on all four views so their rows line up.
    for (QTableView* v : {static_cast<QTableView*>(this), top_, left_, corner_})
        v->verticalHeader()->setDefaultSectionSize(DefaultRowHeightPx());
    // The current cell and the selection end are set last, because SetRows and SetCols clamp them
    // to the new sizes.
    SetCols(2);
    SetRows(2);
    row_ = col_ = rowSel_ = colSel_ = 1;
}

QxFlexGrid::~QxFlexGrid() = default;

// --- checks and repaint ------------------------------------------------------

void QxFlexGrid::CheckRow(int32_t r) const {
    // A row is valid from 0 to rows - 1.
    if (r < 0 || r >= model_->rows) RaiseError(ErrInvalidRow, "Invalid Row value");
}

void QxFlexGrid::CheckCol(int32_t c) const {
    if (c < 0 || c >= model_->cols) RaiseError(ErrInvalidCol, "Invalid Col value");
}

void QxFlexGrid::RepaintAll() {
    // Nothing is drawn while redraw is off or before the overlays exist; corner_ is created last.
    if (!redraw_ || !corner_) return;
    for (QTableView* v : {static_cast<QTableView*>(this), top_, left_, corner_}) v->viewport()->update();
}

void QxFlexGrid::UpdateCell(int32_t r, int32_t c) {
    if (!redraw_ || !corner_) return;
    QTableView* v = this;
    // The view that shows the cell is chosen: the corner overlay for a fixed row and column, the
    // top overlay for a fixed row, the left overlay for a fixed column, or the main view.
    if (r < fixedRows_ && c < fixedCols_)
        v = corner_;
    else if (r < fixedRows_)
        v = top_;
    else if (c < fixedCols_)
        v = left_;
    const QRect rect = v->visualRect(model_->index(r, c));
    // Only a cell that is at least partly in the viewport is queued for repaint.
    if (rect.isValid() && v->viewport()->rect().intersects(rect)) v->viewport()->update(rect);
}

// The shown part of rows r1..r2 and columns c1..c2 (ordered, valid) is drawn
// again: header rows and columns where the overlays show them.
void QxFlexGrid::UpdateCells(int32_t r1, int32_t r2, int32_t c1, int32_t c2) {
    if (!redraw_ || !corner_) return;
    // For each view, the union of the first and last cell rectangles covers the range, clipped to
    // that view's viewport.
    auto part = [this](QTableView* v, int32_t ra, int32_t rb, int32_t ca, int32_t cb) {
        if (ra > rb || ca > cb) return;
        const QRect first = v->visualRect(model_->index(ra, ca));
        const QRect last = v->visualRect(model_->index(rb, cb));
        const QRect shown = (first | last) & v->viewport()->rect();
        if (!shown.isEmpty()) v->viewport()->update(shown);
    };
    const int32_t fr = fixedRows_, fc = fixedCols_;
    // The range is split at the fixed rows and columns. For example, fixedRows_ = 1, fixedCols_ =
    // 1 and rows 0..5, columns 0..3 give the main view 1..5 x 1..3, the top overlay 0..0 x 1..3,
    // the left overlay 1..5 x 0..0 and the corner 0..0 x 0..0. A part with no fixed rows or
    // columns gets an empty range and is skipped.
    part(this, std::max(r1, fr), r2, std::max(c1, fc), c2);
    part(top_, r1, std::min(r2, fr - 1), std::max(c1, fc), c2);
    part(left_, std::max(r1, fr), r2, c1, std::min(c2, fc - 1));
    part(corner_, r1, std::min(r2, fr - 1), c1, std::min(c2, fc - 1));
}

void QxFlexGrid::SetRedraw(bool on) {
    // Turning redraw on repaints everything, because changes made while it was off were not drawn.
    if (redraw_ == on) return;
    redraw_ = on;
    setUpdatesEnabled(on);
    RepaintAll();
}

// Runs Qt's pending item layout now, so section positions and scroll ranges are current before the
// code measures them.
void QxFlexGrid::StartGeometryWork() { executeDelayedItemsLayout(); }

// --- structure ---------------------------------------------------------------

int32_t QxFlexGrid::Rows() const { return model_->rows; }
int32_t QxFlexGrid::Cols() const { return model_->cols; }

void QxFlexGrid::SetRows(int32_t n) {
    if (n < 0) RaiseError(ErrInvalidRow, "Invalid Row value");
    model_->SetRowCount(n);
    // New rows get -1, which means the default height.
    rowHeight_.resize(static_cast<size_t>(n), -1.0);
    // Fixed rows are cut to the new count, and the current cell and the selection end are clamped
    // to the last row, or to 0 when there are no rows.
    if (fixedRows_ > n) fixedRows_ = n;
    const int32_t last = std::max(0, n - 1);
    row_ = std::min(row_, last);
    rowSel_ = std::min(rowSel_, last);
    LayoutOverlays();
    RepaintAll();
}

void QxFlexGrid::SetCols(int32_t n) {
    if (n < 0) RaiseError(ErrInvalidCol, "Invalid Col value");
    const int32_t old = model_->cols;
    model_->SetColCount(n);
    // New columns get the default width, General alignment and no fit record; only those new
    // columns have their width applied.
    colWidth_.resize(static_cast<size_t>(n), DefaultColWidth);
    colAlign_.resize(static_cast<size_t>(n), QxAlignGeneral);
    fit_.resize(static_cast<size_t>(n));
    for (int32_t c = old; c < n; ++c) ApplyColWidth(c);
    if (fixedCols_ > n) fixedCols_ = n;
    const int32_t last = std::max(0, n - 1);
    col_ = std::min(col_, last);
    colSel_ = std::min(colSel_, last);
    LayoutOverlays();
    RepaintAll();
}

void QxFlexGrid::SetFixedRows(int32_t n) {
    // n may equal the row count, which leaves no data rows.
    if (n < 0 || n > model_->rows) RaiseError(ErrInvalidFixed, "Invalid FixedRows value");
    fixedRows_ = n;
    // Each fixed row's stored or default height is applied to all four views.
    for (int32_t r = 0; r < n; ++r) ApplyRowHeight(r);
    LayoutOverlays();
    RepaintAll();
}

void QxFlexGrid::SetFixedCols(int32_t n) {
    if (n < 0 || n > model_->cols) RaiseError(ErrInvalidFixed, "Invalid FixedCols value");
    fixedCols_ = n;
    LayoutOverlays();
    RepaintAll();
}

void QxFlexGrid::AddItem(const QString& text, int32_t index) {
    // A negative index appends; an index past the end is an error.
    if (index < 0) index = model_->rows;
    if (index > model_->rows) RaiseError(ErrInvalidRow, "Invalid Row value");
    // Rows below the insert point change their index, so the fit records of every column no longer
    // name the right rows.
    if (index < model_->rows) ForgetFits();  // the rows below move
    model_->InsertRowAt(index);
    rowHeight_.insert(rowHeight_.begin() + index, -1.0);
    // Tab-separated parts fill the new row's columns from the left. Extra parts are dropped, and
    // missing ones leave cells empty; for example, "a\tb\tc" in a two-column grid writes "a" and
    // "b".
    const QStringList parts = text.split(QLatin1Char('\t'));
    for (int32_t c = 0; c < model_->cols && c < parts.size(); ++c) {
        model_->at(index, c).text = parts[c];
        NoteWritten(index, c);
    }
    LayoutOverlays();
    RepaintAll();
}

void QxFlexGrid::RemoveItem(int32_t index) {
    CheckRow(index);
    ForgetFits();
    model_->RemoveRowAt(index);
    rowHeight_.erase(rowHeight_.begin() + index);
    // Fixed rows, the current row and the selection row are pulled within the shorter grid.
    if (fixedRows_ > model_->rows) fixedRows_ = model_->rows;
    const int32_t last = std::max(0, model_->rows - 1);
    row_ = std::min(row_, last);
    rowSel_ = std::min(rowSel_, last);
    LayoutOverlays();
    RepaintAll();
}

void QxFlexGrid::Clear() {
    // Only texts, formats and pictures go; the counts, sizes, fixed rows and columns and the
    // current cell stay.
    model_->ClearAll();
    RepaintAll();
}

// --- current cell and selection ----------------------------------------------

void QxFlexGrid::MoveCurrentCell(int32_t r, int32_t c) {
    // LeaveCell runs before the cell changes. Its handler may destroy the grid, which the QPointer
    // detects, or shrink it, so the target is clamped again afterwards.
    const bool moves = r != row_ || c != col_;
    if (moves) {
        QPointer<QxFlexGrid> self(this);
        emit LeaveCell();
        if (!self) return;
        r = std::min(r, std::max(0, model_->rows - 1));
        c = std::min(c, std::max(0, model_->cols - 1));
    }
    // A single selected cell moving to another: only those two cells change looks.
    const bool single = row_ == rowSel_ && col_ == colSel_;
    const int32_t oldRow = row_, oldCol = col_;
    row_ = r;
    col_ = c;
    rowSel_ = r;
    colSel_ = c;
    if (single && oldRow < model_->rows && oldCol < model_->cols) {
        UpdateCell(oldRow, oldCol);
        UpdateCell(r, c);
    } else {
        RepaintAll();
    }
    // RowColChange and EnterCell are sent only on a real move; SelChange is sent every time,
    // because the selection always collapses to the new cell.
    if (moves) {
        emit RowColChange();
        emit EnterCell();
    }
    emit SelChange();
}

void QxFlexGrid::SetRow(int32_t r) {
    CheckRow(r);
    MoveCurrentCell(r, col_);
}

void QxFlexGrid::SetCol(int32_t c) {
    CheckCol(c);
    MoveCurrentCell(row_, c);
}

void QxFlexGrid::SetCurrentCell(int32_t r, int32_t c) {
    CheckRow(r);
    CheckCol(c);
    MoveCurrentCell(r, c);
}

// Only the selection end moves; the current cell stays, so the whole view is repainted.
void QxFlexGrid::SetRowSel(int32_t r) {
    CheckRow(r);
    rowSel_ = r;
    RepaintAll();
    emit SelChange();
}

void QxFlexGrid::SetColSel(int32_t c) {
    CheckCol(c);
    colSel_ = c;
    RepaintAll();
    emit SelChange();
}

void QxFlexGrid::SetSelectionEnd(int32_t r, int32_t c) {
    rowSel_ = r;
    colSel_ = c;
    // Row selection stretches the end to the last column, and column selection stretches it to the
    // last row.
    if (selectionMode_ == QxSelectionByRow) colSel_ = model_->cols - 1;
    if (selectionMode_ == QxSelectionByColumn) rowSel_ = model_->rows - 1;
    RepaintAll();
    emit SelChange();
}

bool QxFlexGrid::IsSelected(int32_t r, int32_t c) const {
    // The selection is inclusive and the corners may come in either order; for example, row_ = 5
    // and rowSel_ = 2 select rows 2..5.
    return r >= std::min(row_, rowSel_) && r <= std::max(row_, rowSel_) && c >= std::min(col_, colSel_) &&
           c <= std::max(col_, colSel_);
}

void QxFlexGrid::SetHighLight(int32_t mode) {
    highLight_ = mode;
    RepaintAll();
}

void QxFlexGrid::ForEachTarget(const std::function<void(int32_t, int32_t)>& f) {
    // The current cell must be valid, for example after rows were removed.
    CheckRow(row_);
    CheckCol(col_);
    // With the repeat fill style, the change reaches every cell of the selection rectangle;
    // otherwise only the current cell changes.
    if (fillStyle_ == QxFillRepeat) {
        const int32_t r1 = std::min(row_, rowSel_), r2 = std::max(row_, rowSel_);
        const int32_t c1 = std::min(col_, colSel_), c2 = std::max(col_, colSel_);
        for (int32_t r = r1; r <= r2; ++r)
            for (int32_t c = c1; c <= c2; ++c) f(r, c);
        RepaintAll();
    } else {
        f(row_, col_);
        UpdateCell(row_, col_);
    }
}

// --- texts -------------------------------------------------------------------

QString QxFlexGrid::Text() const { return TextMatrix(row_, col_); }

void QxFlexGrid::SetText(const QString& t) {
    ForEachTarget([&](int32_t r, int32_t c) {
        model_->at(r, c).text = t;
        // Each write is recorded for the column-fit bookkeeping.
        NoteWritten(r, c);
    });
}

QString QxFlexGrid::TextMatrix(int32_t r, int32_t c) const {
    CheckRow(r);
    CheckCol(c);
    return model_->at(r, c).text;
}

void QxFlexGrid::SetTextMatrix(int32_t r, int32_t c, const QString& t) {
    CheckRow(r);
    CheckCol(c);
    model_->at(r, c).text = t;
    NoteWritten(r, c);
    UpdateCell(r, c);
}

QString QxFlexGrid::Clip(const QString& rowEnd) const {
    const int32_t r1 = std::min(row_, rowSel_), r2 = std::max(row_, rowSel_);
    const int32_t c1 = std::min(col_, colSel_), c2 = std::max(col_, colSel_);
    QString out;
    // Columns are joined with tabs and rows with rowEnd, with nothing after the last row. For
    // example, cells a, b over c, d with rowEnd "\r\n" give "a\tb\r\nc\td".
    for (int32_t r = r1; r <= r2; ++r) {
        if (r > r1) out += rowEnd;
        for (int32_t c = c1; c <= c2; ++c) {
            if (c > c1) out += QLatin1Char('\t');
            out += TextMatrix(r, c);
        }
    }
    return out;
}

void QxFlexGrid::ForEachClipPart(QStringView text, const std::function<bool(int32_t, int32_t, QStringView)>& f) const {
    CheckRow(row_);
    CheckCol(col_);
    // Parts fill the selection from its top-left cell. Parts to the right of column c2 are
    // dropped, the walk stops after row r2, and cells with no part keep their text.
    const int32_t r2 = std::max(row_, rowSel_);
    const int32_t c1 = std::min(col_, colSel_), c2 = std::max(col_, colSel_);
    // Parts end at a tab, rows at CR LF, CR or LF; the parts are views into
    // the text, so a paste of any size copies nothing but what lands.
    const qsizetype n = text.size();
    int32_t r = std::min(row_, rowSel_), c = c1;
    qsizetype start = 0;
    for (qsizetype i = 0;; ++i) {
        // At i == n a null character stands in, so the last part is still passed on.
        const QChar ch = i < n ? text[i] : QChar();
        if (i < n && ch != u'\t' && ch != u'\r' && ch != u'\n') continue;
        // A callback that returns false stops the walk.
        if (c <= c2 && !f(r, c, text.sliced(start, i - start))) return;
        if (i == n) return;
        start = i + 1;
        if (ch == u'\t') {
            ++c;
            continue;
        }
        // CR LF counts as one row end: i skips the LF.
        if (ch == u'\r' && start < n && text[start] == u'\n') start = ++i + 1;
        // A line break at the very end only ends the last row (text copied
        // from other programs ends so); it starts no empty row below.
        if (start == n || ++r > r2) return;
        // For example, "1\t2\r\n3" pasted over rows 1..2 and columns 1..2 gives f(1,1,"1"),
        // f(1,2,"2") and f(2,1,"3"), and leaves cell (2,2) unchanged.
        c = c1;
    }
}

void QxFlexGrid::SetClip(QStringView text, const ClipAdmit& admit) {
    ForEachClipPart(text, [&](int32_t r, int32_t c, QStringView part) {
        // admit may turn each part into the text to store; without it the part is copied as is.
        model_->at(r, c).text = admit ? admit(r, c, part) : part.toString();
        NoteWritten(r, c);
        return true;
    });
    RepaintAll();
}

// --- formats -----------------------------------------------------------------

QColor QxFlexGrid::CellForeColor() const { return CellForeColorAt(row_, col_); }
QColor QxFlexGrid::CellBackColor() const { return CellBackColorAt(row_, col_); }
int32_t QxFlexGrid::CellAlignment() const { return CellAlignmentAt(row_, col_); }

void QxFlexGrid::SetCellForeColor(const QColor& color) {
    ForEachTarget([&](int32_t r, int32_t c) { SetColorOf(model_->at(r, c), color, false); });
}

void QxFlexGrid::SetCellBackColor(const QColor& color) {
    ForEachTarget([&](int32_t r, int32_t c) { SetColorOf(model_->at(r, c), color, true); });
}

void QxFlexGrid::SetCellAlignment(int32_t a) {
    ForEachTarget([&](int32_t r, int32_t c) { model_->at(r, c).align = static_cast<int8_t>(a); });
}

bool QxFlexGrid::CellFontBold() const {
    CheckRow(row_);
    CheckCol(col_);
    // The current cell must be valid before its bold flag is read.
    return model_->at(row_, col_).flags & Bold;
}

void QxFlexGrid::SetCellFontBold(bool on) {
    ForEachTarget([&](int32_t r, int32_t c) {
        QxCell& cell = model_->at(r, c);
        if (on)
            cell.flags |= Bold;
        else
            cell.flags &= ~Bold;
    });
}

QPixmap QxFlexGrid::CellPicture() const {
    CheckRow(row_);
    CheckCol(col_);
    const int32_t i = model_->at(row_, col_).picture;
    // A cell with no picture gives a null pixmap.
    return i >= 0 ? model_->pictures[static_cast<size_t>(i)] : QPixmap();
}

void QxFlexGrid::SetCellPicture(const QPixmap& p) {
    int32_t index = -1;
    // A null pixmap stores -1, which removes the cell's picture.
    if (!p.isNull()) {
        // The same picture set again reuses its place in the pool.
        auto& pool = model_->pictures;
        // Pixmaps with the same cacheKey share one entry, so setting the same picture on many
        // cells grows the pool once.
        const auto same = std::find_if(pool.begin(), pool.end(),
                                       [&](const QPixmap& q) { return q.cacheKey() == p.cacheKey(); });
        // The index is taken before the push, so a new picture gets pool.size(), which is the
        // index of the pushed entry.
        index = static_cast<int32_t>(same - pool.begin());
        if (same == pool.end()) pool.push_back(p);
    }
    ForEachTarget([&](int32_t r, int32_t c) { model_->at(r, c).picture = index; });
}

int32_t QxFlexGrid::CellPictureAlignment() const {
    CheckRow(row_);
    CheckCol(col_);
    const int32_t a = model_->at(row_, col_).picAlign;
    // An unset picture alignment is reported as left-centre, which is where the delegate draws it.
    return a < 0 ? QxAlignLeftCenter : a;
}

void QxFlexGrid::SetCellPictureAlignment(int32_t a) {
    ForEachTarget([&](int32_t r, int32_t c) { model_->at(r, c).picAlign = static_cast<int8_t>(a); });
}

// The corners may come in either order. Texts and the cells' own colours are cleared, while
// alignment, pictures and bold stay.
void QxFlexGrid::ClearTextsAndColors(int32_t r1, int32_t r2, int32_t c1, int32_t c2) {
    CheckRow(r1);
    CheckRow(r2);
    CheckCol(c1);
    CheckCol(c2);
    for (int32_t r = std::min(r1, r2); r <= std::max(r1, r2); ++r)
        for (int32_t c = std::min(c1, c2); c <= std::max(c1, c2); ++c) {
            QxCell& cell = model_->at(r, c);
            cell.text.clear();
            cell.flags &= static_cast<uint8_t>(~(HasFore | HasBack));
        }
    RepaintAll();
}

void QxFlexGrid::NoteWritten(int32_t r, int32_t c) {
    ColumnFit& f = fit_[static_cast<size_t>(c)];
    // A column that was never fitted, or that must be measured whole, keeps no record.
    if (!f.fitted) return;
    // More writes than rows: measuring the whole column is as cheap.
    if (static_cast<int32_t>(f.rows.size()) >= model_->rows)
        f = ColumnFit();
    else
        f.rows.push_back(r);
}

void QxFlexGrid::ForgetFits() {
    for (ColumnFit& f : fit_) f = ColumnFit();
}

// Returns false when the column must be measured whole. Otherwise it returns the rows written
// since the fit, without rows that no longer exist; a row written twice appears twice.
bool QxFlexGrid::RowsWrittenSinceFit(int32_t c, std::vector<int32_t>& rows) const {
    CheckCol(c);
    const ColumnFit& f = fit_[static_cast<size_t>(c)];
    rows.clear();
    if (!f.fitted) return false;
    for (int32_t r : f.rows)
        if (r < model_->rows) rows.push_back(r);
    return true;
}

// A fit starts an empty record of written rows.
void QxFlexGrid::MarkColumnFitted(int32_t c) {
    CheckCol(c);
    ColumnFit& f = fit_[static_cast<size_t>(c)];
    f.fitted = true;
    f.rows.clear();
}

QColor QxFlexGrid::CellForeColorAt(int32_t r, int32_t c) const {
    CheckRow(r);
    CheckCol(c);
    const QxCell& cell = model_->at(r, c);
    if (cell.flags & HasFore) return QColor(cell.fore);
    // An unset colour is reported as the default of the cell's area: fixed or data.
    return (r < fixedRows_ || c < fixedCols_) ? foreColorFixed_ : foreColor_;
}

void QxFlexGrid::SetCellForeColorAt(int32_t r, int32_t c, const QColor& color) {
    CheckRow(r);
    CheckCol(c);
    SetColorOf(model_->at(r, c), color, false);
    UpdateCell(r, c);
}

QColor QxFlexGrid::CellBackColorAt(int32_t r, int32_t c) const {
    CheckRow(r);
    CheckCol(c);
    const QxCell& cell = model_->at(r, c);
    if (cell.flags & HasBack) return QColor(cell.back);
    return (r < fixedRows_ || c < fixedCols_) ? backColorFixed_ : backColor_;
}

void QxFlexGrid::SetCellColorsAt(int32_t r1, int32_t r2, int32_t c1, int32_t c2, const QColor& color,
                                 bool back) {
    CheckRow(r1);
    CheckRow(r2);
    CheckCol(c1);
    CheckCol(c2);
    // The corners may be given in either order; after the swap UpdateCells gets an ordered range.
    if (r1 > r2) std::swap(r1, r2);
    if (c1 > c2) std::swap(c1, c2);
    for (int32_t r = r1; r <= r2; ++r)
        for (int32_t c = c1; c <= c2; ++c) SetColorOf(model_->at(r, c), color, back);
    UpdateCells(r1, r2, c1, c2);
}

void QxFlexGrid::SetCellBackColorAt(int32_t r, int32_t c, const QColor& color) {
    CheckRow(r);
    CheckCol(c);
    SetColorOf(model_->at(r, c), color, true);
    UpdateCell(r, c);
}

int32_t QxFlexGrid::CellAlignmentAt(int32_t r, int32_t c) const {
    CheckRow(r);
    CheckCol(c);
    const int32_t a = model_->at(r, c).align;
    if (a >= 0) return a;
    // This matches the delegate: fixed cells default to left-centre, and data cells default to
    // their column's alignment.
    return (r < fixedRows_ || c < fixedCols_) ? QxAlignLeftCenter : colAlign_[static_cast<size_t>(c)];
}

Qt::Alignment QxFlexGrid::TextAlignmentAt(int32_t r, int32_t c, const QString& text) const {
    // Resolves General against the given text, so the result is always a concrete left, right or
    // centre alignment.
    return AlignmentOfCode(CellAlignmentAt(r, c), text);
}

void QxFlexGrid::SetCellAlignmentAt(int32_t r, int32_t c, int32_t a) {
    CheckRow(r);
    CheckCol(c);
    model_->at(r, c).align = static_cast<int8_t>(a);
    UpdateCell(r, c);
}

int32_t QxFlexGrid::ColAlignment(int32_t c) const {
    CheckCol(c);
    return colAlign_[static_cast<size_t>(c)];
}

void QxFlexGrid::SetColAlignment(int32_t c, int32_t a) {
    CheckCol(c);
    colAlign_[static_cast<size_t>(c)] = a;
    RepaintAll();
}

void QxFlexGrid::SetBackColor(const QColor& c) {
    backColor_ = c;
    RepaintAll();
}
void QxFlexGrid::SetForeColor(const QColor& c) {
    foreColor_ = c;
    RepaintAll();
}
void QxFlexGrid::SetBackColorFixed(const QColor& c) {
    backColorFixed_ = c;
    RepaintAll();
}
void QxFlexGrid::SetForeColorFixed(const QColor& c) {
    foreColorFixed_ = c;
    RepaintAll();
}

// --- sizes -------------------------------------------------------------------

int QxFlexGrid::DefaultRowHeightPx() const { return std::max(TwipsToPixelsY(240.0), fontMetrics().height() + 4); }

double QxFlexGrid::ColWidth(int32_t c) const {
    CheckCol(c);
    return colWidth_[static_cast<size_t>(c)];
}

void QxFlexGrid::SetColWidth(int32_t c, double twips) {
    CheckCol(c);
    // A negative width restores the default.
    const double w = twips < 0.0 ? DefaultColWidth : twips;
    // After narrowing, a text that fitted before may no longer fit, so the column is measured
    // again.
    if (w < colWidth_[static_cast<size_t>(c)]) fit_[static_cast<size_t>(c)] = ColumnFit();  // narrower: measure all again
    colWidth_[static_cast<size_t>(c)] = w;
    ApplyColWidth(c);
    // A fixed column's width changes the left overlay's width.
    if (c < fixedCols_) LayoutOverlays();
}

double QxFlexGrid::RowHeight(int32_t r) const {
    CheckRow(r);
    const double h = rowHeight_[static_cast<size_t>(r)];
    // -1 means the default height, which is reported in twips from the current pixel default.
    return h < 0.0 ? PixelsToTwipsY(DefaultRowHeightPx()) : h;
}

void QxFlexGrid::SetRowHeight(int32_t r, double twips) {
    CheckRow(r);
    // Any negative height is stored as -1 and follows the default.
    rowHeight_[static_cast<size_t>(r)] = twips < 0.0 ? -1.0 : twips;
    ApplyRowHeight(r);
    if (r < fixedRows_) LayoutOverlays();
}

void QxFlexGrid::ApplyColWidth(int32_t c) {
    const int px = TwipsToPixelsX(colWidth_[static_cast<size_t>(c)]);
    // All four views get the same section sizes, so the overlays line up with the main view.
    for (QTableView* v : {static_cast<QTableView*>(this), top_, left_, corner_}) v->horizontalHeader()->resizeSection(c, px);
}

void QxFlexGrid::ApplyRowHeight(int32_t r) {
    const double h = rowHeight_[static_cast<size_t>(r)];
    const int px = h < 0.0 ? DefaultRowHeightPx() : TwipsToPixelsY(h);
    for (QTableView* v : {static_cast<QTableView*>(this), top_, left_, corner_}) v->verticalHeader()->resizeSection(r, px);
}

void QxFlexGrid::ApplyAllSizes() {
    const int def = DefaultRowHeightPx();
    for (QTableView* v : {static_cast<QTableView*>(this), top_, left_, corner_}) {
        v->setFont(font());
        v->verticalHeader()->setDefaultSectionSize(def);
    }
    // Rows with their own height, and fixed rows, are set explicitly; other rows follow the new
    // default section size.
    for (int32_t c = 0; c < model_->cols; ++c) ApplyColWidth(c);
    for (int32_t r = 0; r < model_->rows; ++r)
        if (rowHeight_[static_cast<size_t>(r)] >= 0.0 || r < fixedRows_) ApplyRowHeight(r);
    LayoutOverlays();
}

void QxFlexGrid::changeEvent(QEvent* e) {
    QTableView::changeEvent(e);
    // The new font changes text widths, so every column is measured again. Sizes are applied only
    // once the overlays exist.
    if (e->type() == QEvent::FontChange) ForgetFits();
    if (e->type() == QEvent::FontChange && corner_) ApplyAllSizes();
}

// --- geometry ----------------------------------------------------------------

int QxFlexGrid::RowPosPx(int32_t r) const { return verticalHeader()->sectionPosition(r); }
int QxFlexGrid::ColPosPx(int32_t c) const { return horizontalHeader()->sectionPosition(c); }

int QxFlexGrid::FixedWidthPx() const {
    int w = 0;
    // Sums the pixel widths of the fixed columns, which is the width of the left overlay.
    for (int32_t c = 0; c < fixedCols_ && c < model_->cols; ++c) w += columnWidth(c);
    return w;
}

int QxFlexGrid::FixedHeightPx() const {
    int h = 0;
    for (int32_t r = 0; r < fixedRows_ && r < model_->rows; ++r) h += rowHeight(r);
    return h;
}

// A fixed cell stays at its unscrolled position, as the overlays show it. A data cell takes its
// scrolled position in the viewport.
int QxFlexGrid::CellXPx(int32_t c) const { return c < fixedCols_ ? ColPosPx(c) : columnViewportPosition(c); }
int QxFlexGrid::CellYPx(int32_t r) const { return r < fixedRows_ ? RowPosPx(r) : rowViewportPosition(r); }

QRect QxFlexGrid::CellRect(const QWidget* other) {
    CheckRow(row_);
    CheckCol(col_);
    // The current cell is scrolled into view first, so the rectangle is where it is shown.
    EnsureCellVisible(row_, col_);
    // Viewport coordinates are mapped into the grid's own; when another widget is given, the
    // corner is mapped through global coordinates into it.
    QRect r(viewport()->mapTo(this, QPoint(CellXPx(col_), CellYPx(row_))), QSize(columnWidth(col_), rowHeight(row_)));
    if (other && other != this) r.moveTopLeft(other->mapFromGlobal(mapToGlobal(r.topLeft())));
    return r;
}

double QxFlexGrid::CellLeft() { return PixelsToTwipsX(CellRect().left()); }
double QxFlexGrid::CellTop() { return PixelsToTwipsY(CellRect().top()); }
double QxFlexGrid::CellWidth() { return PixelsToTwipsX(CellRect().width()); }
double QxFlexGrid::CellHeight() { return PixelsToTwipsY(CellRect().height()); }

double QxFlexGrid::ColPos(int32_t c) const {
    CheckCol(c);
    // Adds the viewport's offset inside the grid, so the position is relative to the grid widget.
    return PixelsToTwipsX(viewport()->x() + CellXPx(c));
}

double QxFlexGrid::RowPos(int32_t r) const {
    CheckRow(r);
    return PixelsToTwipsY(viewport()->y() + CellYPx(r));
}

double QxFlexGrid::Left() const { return PixelsToTwipsX(x()); }
double QxFlexGrid::Top() const { return PixelsToTwipsY(y()); }

// --- scrolling ---------------------------------------------------------------
// Both directions scroll by whole rows and columns: the scroll value is the
// row (column) at the viewport's top (left) edge, under the header overlay.

int32_t QxFlexGrid::TopRow() const {
    // The scroll value v is the row at the viewport's top edge, but the fixed rows cover fh pixels
    // of it. The top row is the first data row that starts at or below the overlay's bottom. For
    // example, 20-pixel rows, one fixed row and v = 3 give row 4.
    const int32_t v = verticalScrollBar()->value();
    const int fh = FixedHeightPx();
    int32_t r = std::max(v, fixedRows_);
    while (r < model_->rows - 1 && RowPosPx(r) - RowPosPx(v) < fh) ++r;
    return r;
}

void QxFlexGrid::SetTopRow(int32_t r) {
    CheckRow(r);
    // With no data rows, nothing can scroll.
    if (model_->rows <= fixedRows_) return;
    StartGeometryWork();
    r = std::max(r, fixedRows_);
    const int fh = FixedHeightPx();
    // This is the inverse of TopRow: v steps back until row r starts at least fh below row v. With
    // the same example, r = 4 gives v = 3.
    int32_t v = r;
    while (v > 0 && RowPosPx(r) - RowPosPx(v) < fh) --v;
    verticalScrollBar()->setValue(v);
}

int32_t QxFlexGrid::LeftCol() const {
    const int32_t v = horizontalScrollBar()->value();
    const int fw = FixedWidthPx();
    // The same as TopRow, for columns and the fixed width.
    int32_t c = std::max(v, fixedCols_);
    while (c < model_->cols - 1 && ColPosPx(c) - ColPosPx(v) < fw) ++c;
    return c;
}

void QxFlexGrid::SetLeftCol(int32_t c) {
    CheckCol(c);
    if (model_->cols <= fixedCols_) return;
    StartGeometryWork();
    c = std::max(c, fixedCols_);
    const int fw = FixedWidthPx();
    int32_t v = c;
    while (v > 0 && ColPosPx(c) - ColPosPx(v) < fw) --v;
    horizontalScrollBar()->setValue(v);
}

bool QxFlexGrid::RowIsVisible(int32_t r) const {
    CheckRow(r);
    // Fixed rows are always on screen; a data row counts as visible when any part of it lies
    // between the overlay's bottom and the viewport's bottom.
    if (r < fixedRows_) return true;
    const int y = CellYPx(r);
    return y + rowHeight(r) > FixedHeightPx() && y < viewport()->height();
}

bool QxFlexGrid::ColIsVisible(int32_t c) const {
    CheckCol(c);
    if (c < fixedCols_) return true;
    const int x = CellXPx(c);
    return x + columnWidth(c) > FixedWidthPx() && x < viewport()->width();
}

void QxFlexGrid::EnsureCellVisible(int32_t r, int32_t c) {
    StartGeometryWork();
    // A fixed row, or one out of range, needs no vertical scroll.
    if (r >= fixedRows_ && r < model_->rows) {
        if (r < TopRow()) {
            SetTopRow(r);
        } else if (CellYPx(r) + rowHeight(r) > viewport()->height()) {
            // the first top row that shows row r whole at the bottom
            const int need = RowPosPx(r) + rowHeight(r) - viewport()->height();
            // Section positions grow with the index, so a binary search finds the lowest scroll
            // value whose row starts at need or later. For example, 20-pixel rows, a 100-pixel
            // viewport and r = 10 give need = 120, so the scroll value is 6.
            int32_t lo = 0, hi = r;
            while (lo < hi) {
                const int32_t mid = (lo + hi) / 2;
                if (RowPosPx(mid) >= need)
                    hi = mid;
                else
                    lo = mid + 1;
            }
            verticalScrollBar()->setValue(lo);
            // When the row is taller than the room below the overlay, the search would hide it
            // under the overlay, so it goes to the top instead.
            if (TopRow() > r) SetTopRow(r);
        }
    }
    if (c >= fixedCols_ && c < model_->cols) {
        if (c < LeftCol()) {
            SetLeftCol(c);
        } else if (CellXPx(c) + columnWidth(c) > viewport()->width()) {
            // The same search as for rows, using column positions and the viewport width.
            const int need = ColPosPx(c) + columnWidth(c) - viewport()->width();
            int32_t lo = 0, hi = c;
            while (lo < hi) {
                const int32_t mid = (lo + hi) / 2;
                if (ColPosPx(mid) >= need)
                    hi = mid;
                else
                    lo = mid + 1;
            }
            horizontalScrollBar()->setValue(lo);
            if (LeftCol() > c) SetLeftCol(c);
        }
    }
}

int32_t QxFlexGrid::VisibleDataRows() const {
    const int32_t top = TopRow();
    // Counts whole rows, from the top row down, that fit below the overlay; for example, 95 pixels
    // of room and 20-pixel rows give 4.
    const int avail = viewport()->height() - FixedHeightPx();
    int used = 0;
    int32_t n = 0;
    for (int32_t r = top; r < model_->rows; ++r) {
        used += rowHeight(r);
        if (used > avail) break;
        ++n;
    }
    // The result is at least 1, so page keys always move.
    return std::max(1, n);
}

// --- header overlays ---------------------------------------------------------

void QxFlexGrid::LayoutOverlays() {
    if (!corner_) return;
    const QRect vg = viewport()->geometry();
    // Each overlay covers the viewport's top or left band, cut to the viewport's size, and is
    // shown only when it has fixed rows or columns and some size.
    const int fh = std::min(FixedHeightPx(), vg.height());
    const int fw = std::min(FixedWidthPx(), vg.width());
    top_->setGeometry(vg.x(), vg.y(), vg.width(), fh);
    left_->setGeometry(vg.x(), vg.y(), fw, vg.height());
    corner_->setGeometry(vg.x(), vg.y(), fw, fh);
    top_->setVisible(fixedRows_ > 0 && fh > 0);
    left_->setVisible(fixedCols_ > 0 && fw > 0);
    corner_->setVisible(fixedRows_ > 0 && fixedCols_ > 0 && fh > 0 && fw > 0);
    // The overlays are raised above the main viewport; the corner is raised last, so it sits above
    // both bands.
    top_->raise();
    left_->raise();
    corner_->raise();
    // Each overlay shows the whole model, so a zero scroll value in a pinned direction puts its
    // fixed rows or columns in place. The free direction copies the main view's scroll value.
    top_->verticalScrollBar()->setValue(0);
    top_->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
    left_->horizontalScrollBar()->setValue(0);
    left_->verticalScrollBar()->setValue(verticalScrollBar()->value());
    corner_->horizontalScrollBar()->setValue(0);
    corner_->verticalScrollBar()->setValue(0);
}

void QxFlexGrid::updateGeometries() {
    QTableView::updateGeometries();
    // Header sections or the viewport may have moved, so the overlays are laid out again.
    LayoutOverlays();
}

void QxFlexGrid::resizeEvent(QResizeEvent* e) {
    QTableView::resizeEvent(e);
    LayoutOverlays();
}

void QxFlexGrid::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    // Scroll is sent after every move of the content, whether from the scroll bars or from code.
    emit Scroll();
}

// --- keyboard ----------------------------------------------------------------

bool QxFlexGrid::Navigate(int16_t keyCode, Qt::KeyboardModifiers mods) {
    const bool shift = mods & Qt::ShiftModifier;
    const bool ctrl = mods & Qt::ControlModifier;
    switch (keyCode) {
    case QxKeyUp: case QxKeyDown: case QxKeyLeft: case QxKeyRight:
    case QxKeyPageUp: case QxKeyPageDown: case QxKeyHome: case QxKeyEnd: break;
    // Any other key returns false, so the caller goes on to treat it as a character.
    default: return false;
    }
    const int32_t lastR = model_->rows - 1, lastC = model_->cols - 1;
    // Without data rows or data columns, the key is used up without moving anything.
    if (lastR < fixedRows_ || lastC < fixedCols_) return true;
    // Shift moves the selection end; otherwise the current cell moves.
    int32_t r = shift ? rowSel_ : row_;
    int32_t c = shift ? colSel_ : col_;
    switch (keyCode) {
    case QxKeyUp: --r; break;
    case QxKeyDown: ++r; break;
    case QxKeyLeft: --c; break;
    case QxKeyRight: ++c; break;
    case QxKeyPageUp: r -= VisibleDataRows(); break;
    case QxKeyPageDown: r += VisibleDataRows(); break;
    // Home goes to the first data column, and Ctrl+Home goes to the first data cell. End works the
    // same way toward the last column and row.
    case QxKeyHome:
        c = fixedCols_;
        if (ctrl) r = fixedRows_;
        break;
    case QxKeyEnd:
        c = lastC;
        if (ctrl) r = lastR;
        break;
    default: break;
    }
    // The result is kept within the data cells; for example, PageDown from row 3 with four rows
    // visible and ten rows in all gives row 7.
    r = std::clamp(r, fixedRows_, lastR);
    c = std::clamp(c, fixedCols_, lastC);
    if (shift) {
        SetSelectionEnd(r, c);
    } else {
        MoveCurrentCell(r, c);
        // Outside free selection mode, a move without Shift stretches the selection to the whole
        // row or column again.
        if (selectionMode_ != QxSelectionFree) SetSelectionEnd(r, c);
    }
    EnsureCellVisible(r, c);
    return true;
}

void QxFlexGrid::SetTabStops(std::function<bool(int32_t, int32_t)> isStop) { tabStop_ = std::move(isStop); }

bool QxFlexGrid::MoveToTabStop(bool forward) {
    if (!tabStop_) return false;
    // Data cells are numbered row by row: index i = (r - fixedRows_) * cols + (c - fixedCols_).
    const int32_t cols = model_->cols - fixedCols_;
    const int32_t cells = (model_->rows - fixedRows_) * cols;
    if (cols <= 0 || cells <= 0) return false;
    // Cells counted row by row from the first data cell; a current header
    // cell stands just before the first data cell of its row (or of the grid).
    int32_t next = 0;   // the first cell forward
    int32_t prev = -1;  // the first cell backward
    if (row_ >= fixedRows_) {
        const int32_t rowStart = (row_ - fixedRows_) * cols;
        // For example, one fixed row and one fixed column, three data columns and the current cell
        // (2,2) give rowStart = 3, next = 5 and prev = 3; index 5 is cell (2,3).
        next = col_ < fixedCols_ ? rowStart : rowStart + col_ - fixedCols_ + 1;
        prev = col_ < fixedCols_ ? rowStart - 1 : rowStart + col_ - fixedCols_ - 1;
    }
    // The search stops at either end of the data cells and returns false, so focus can pass on to
    // the next control.
    for (int32_t i = forward ? next : prev; i >= 0 && i < cells; i += forward ? 1 : -1) {
        const int32_t r = fixedRows_ + i / cols, c = fixedCols_ + i % cols;
        if (!tabStop_(r, c)) continue;
        MoveCurrentCell(r, c);
        if (selectionMode_ != QxSelectionFree) SetSelectionEnd(r, c);
        EnsureCellVisible(r, c);
        return true;
    }
    return false;
}

void QxFlexGrid::FocusNextControl(bool forward) { QTableView::focusNextPrevChild(forward); }

bool QxFlexGrid::focusNextPrevChild(bool next) {
    bool moved = false;
    // The tab search runs under Guard; when no tab stop is found, Qt's usual focus chain moves the
    // focus.
    Guard("QxFlexGrid_KeyDown", [&] { moved = MoveToTabStop(next); });
    return moved || QTableView::focusNextPrevChild(next);
}

void QxFlexGrid::keyPressEvent(QKeyEvent* e) {
    Guard("QxFlexGrid_KeyDown", [&] {
        QPointer<QxFlexGrid> self(this);
        // The event is accepted first and ignored again at the end only for keys the grid does not
        // keep.
        e->accept();
        int16_t code = KeyCodeOf(*e);
        if (code != 0) {
            // KeyDown goes out before navigation, and its handler may destroy the grid, which self
            // detects.
            emit KeyDown(code, ShiftOf(e->modifiers()));
            if (!self || code == 0) return;
            if (Navigate(code, e->modifiers())) return;
        }
        const int16_t ch = KeyAsciiOf(*e);
        int16_t passed = ch;
        if (ch != 0) {
            // KeyPress follows for keys that carry a character.
            emit KeyPress(passed);
            if (!self) return;
        }
        // Keys the grid has no use for go on to its window: Escape (the dialog
        // cancels), function keys and Ctrl combinations (the child window's
        // own keys).  Characters, Backspace, Enter and the clipboard keys stay.
        const bool kept = (ch >= 32 || ch < 0) || ch == 8 || ch == 13 || ch == 3 || ch == 22 || ch == 24;
        if (!kept) e->ignore();
    });
}

// Characters composed by an input method (dead keys, compose sequences)
// arrive as key presses of their own.
void QxFlexGrid::inputMethodEvent(QInputMethodEvent* e) {
    Guard("QxFlexGrid_KeyPress", [&] {
        QPointer<QxFlexGrid> self(this);
        // Each committed character becomes its own KeyPress, and the loop stops as soon as a
        // handler destroys the grid.
        const QString text = e->commitString();
        e->accept();
        for (const QChar ch : text) {
            int16_t code = KeyAsciiFromText(QString(ch));
            emit KeyPress(code);
            if (!self) return;
        }
    });
}

// --- mouse -------------------------------------------------------------------

void QxFlexGrid::ClickCell(int32_t r, int32_t c, Qt::KeyboardModifiers mods) {
    const bool fixedRow = r < fixedRows_;
    const bool fixedCol = c < fixedCols_;
    // A click on the corner cells does nothing.
    if (fixedRow && fixedCol) return;
    if (fixedRow) {
        // A click on a fixed row selects that whole column of data cells, from the first data row
        // to the last, but only when big selection is allowed and data rows exist.
        if (!allowBigSelection_ || model_->rows <= fixedRows_) return;
        MoveCurrentCell(fixedRows_, c);
        rowSel_ = model_->rows - 1;
        colSel_ = c;
        RepaintAll();
        emit SelChange();
        return;
    }
    if (fixedCol) {
        // A click on a fixed column likewise selects the whole data row.
        if (!allowBigSelection_ || model_->cols <= fixedCols_) return;
        MoveCurrentCell(r, fixedCols_);
        rowSel_ = r;
        colSel_ = model_->cols - 1;
        RepaintAll();
        emit SelChange();
        return;
    }
    // Shift-click stretches the selection; a plain click moves the current cell.
    if (mods & Qt::ShiftModifier) {
        SetSelectionEnd(r, c);
    } else {
        MoveCurrentCell(r, c);
        if (selectionMode_ != QxSelectionFree) SetSelectionEnd(r, c);
    }
    EnsureCellVisible(r, c);
}

void QxFlexGrid::MouseEventAt(QMouseEvent* e, QTableView* source, QEvent::Type type) {
    QPointer<QxFlexGrid> self(this);
    const QPoint pos = e->position().toPoint();
    const QModelIndex idx = source->indexAt(pos);
    // -1 records that the pointer is over no cell.
    mouseRow_ = idx.isValid() ? idx.row() : -1;
    mouseCol_ = idx.isValid() ? idx.column() : -1;
    // Positions are reported in twips relative to the grid widget, whichever view received the
    // event.
    const QPoint inGrid = source->viewport()->mapTo(this, pos);
    const double x = PixelsToTwipsX(inGrid.x());
    const double y = PixelsToTwipsY(inGrid.y());
    const int16_t shift = ShiftOf(e->modifiers());
    switch (type) {
    case QEvent::MouseButtonPress:
        setFocus(Qt::MouseFocusReason);
        if (e->button() == Qt::LeftButton) {
            dragging_ = true;
            // Only the left button starts a drag and clicks a cell; ClickCell's signals may
            // destroy the grid, so MouseDown is sent only if it still exists.
            if (idx.isValid()) ClickCell(idx.row(), idx.column(), e->modifiers());
        }
        if (self) emit MouseDown(ButtonCode(e->button()), shift, x, y);
        break;
    case QEvent::MouseMove:
        // A drag stretches the selection over data cells only, and only when the cell under the
        // pointer differs from the selection end, so moving within one cell does not repaint.
        if (dragging_ && (e->buttons() & Qt::LeftButton) && idx.isValid() && idx.row() >= fixedRows_ &&
            idx.column() >= fixedCols_ && (idx.row() != rowSel_ || idx.column() != colSel_)) {
            SetSelectionEnd(idx.row(), idx.column());
        }
        break;
    case QEvent::MouseButtonRelease:
        dragging_ = false;
        emit MouseUp(ButtonCode(e->button()), shift, x, y);
        // Click follows MouseUp for the left button, unless a MouseUp handler destroyed the grid.
        if (self && e->button() == Qt::LeftButton) emit Click();
        break;
    case QEvent::MouseButtonDblClick:
        if (e->button() == Qt::LeftButton) emit DblClick();
        break;
    default: break;
    }
}

void QxFlexGrid::mousePressEvent(QMouseEvent* e) {
    Guard("QxFlexGrid_MouseDown", [&] { MouseEventAt(e, this, QEvent::MouseButtonPress); });
}
void QxFlexGrid::mouseMoveEvent(QMouseEvent* e) {
    Guard("QxFlexGrid_MouseMove", [&] { MouseEventAt(e, this, QEvent::MouseMove); });
}
void QxFlexGrid::mouseReleaseEvent(QMouseEvent* e) {
    Guard("QxFlexGrid_MouseUp", [&] { MouseEventAt(e, this, QEvent::MouseButtonRelease); });
}
void QxFlexGrid::mouseDoubleClickEvent(QMouseEvent* e) {
    Guard("QxFlexGrid_DblClick", [&] { MouseEventAt(e, this, QEvent::MouseButtonDblClick); });
}

bool QxFlexGrid::eventFilter(QObject* watched, QEvent* e) {
    QTableView* source = nullptr;
    // Only the overlays' viewports are handled here; events for other objects go to the base
    // class.
    for (QTableView* v : {top_, left_, corner_})
        if (v && watched == v->viewport()) source = v;
    if (!source) return QTableView::eventFilter(watched, e);
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        const QEvent::Type type = e->type();
        // Each mouse event is handled with the overlay as its source, so indexAt uses the
        // overlay's own scroll positions. Returning true keeps the overlay from acting on the
        // event itself.
        Guard("QxFlexGrid_Mouse", [&] { MouseEventAt(static_cast<QMouseEvent*>(e), source, type); });
        return true;
    }
    case QEvent::Wheel:
        // A wheel turned over an overlay scrolls the main view.
        QCoreApplication::sendEvent(viewport(), e);
        return true;
    default: return QTableView::eventFilter(watched, e);
    }
}

void QxFlexGrid::focusInEvent(QFocusEvent* e) {
    // The handler of QAbstractScrollArea is called directly, so QAbstractItemView's own focus
    // handling does not run; the full repaint updates the highlight and the focus frame, which
    // both depend on focus.
    QAbstractScrollArea::focusInEvent(e);
    RepaintAll();
}

void QxFlexGrid::focusOutEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusOutEvent(e);
    RepaintAll();
}

}  // namespace quendrix
