/*
 * Puts a list control's calls on top of QTableWidget: rows, cells, tags, types, selection,
 * scrolling and sorting. What belongs to a cell lives in the table's items; setters go through the
 * ItemAt that makes a missing item, readers through the one that answers nullptr, for which they
 * give a default. Column types and sort directions are kept in lists that grow on demand. A click
 * on a heading sets the direction, then the sorted column, then sorts, unless a handler takes it
 * over. The event methods at the end call a handler if one is set and otherwise do nothing of
 * their own.
 */
#include "lists/MegaListbox.h"

#include "lists/MegaListDelegate.h"
#include "lists/MegaListboxInternal.h"
#include "platform/Basic.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>

using namespace MegaListboxInternal;

MegaListbox::MegaListbox(QWidget *parent) : QTableWidget(parent)
{
    setItemDelegate(new MegaListDelegate(this));
    setShowGrid(false);
    setFrameShape(QFrame::NoFrame);
    setWordWrap(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Qt opens no editor on its own; EditCell does so on request.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One step of the vertical bar is one row, which lets ScrollPosition and SetScrollPosition
    // deal in row numbers.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setAutoScroll(false);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setFixedHeight(kHeadingHeight);
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    SetRowHeight(verticalHeader()->defaultSectionSize());
    setColumnCount(1);

    connect(this, &QTableWidget::itemSelectionChanged, this, &MegaListbox::HandleSelectionChange);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { FocusMoved(now); });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (disableHeaders || SortColumnEvent(column))
            return;
        // A second click on the sorted column turns 1 into -1 and back; another column starts at
        // 1. mSortedColumn must still hold the old column here.
        SetColumnSortDirection(column, column == mSortedColumn ? -ColumnSortDirection(column) : 1);
        mSortedColumn = column;
        Sort();
    });
}

MegaListbox::~MegaListbox() = default;

void MegaListbox::showEvent(QShowEvent *event)
{
    QTableWidget::showEvent(event);
    if (mOpened)
        return;
    // Set before OpenEvent, so that showing the list again, even from within that event, does not
    // open it twice.
    mOpened = true;
    mLastClickColumn = -1;
    mLastClickRow = -1;
    LastRow = -1;
    OpenEvent();
}

// ---- The framework's list store ------------------------------------------------------------

void MegaListbox::SetColumnCount(int count)
{
    setColumnCount(count);
}

// Makes the item when the cell has none, so a setter can rely on it. Row and column must exist:
// the table takes ownership of a new item only inside its bounds.
QTableWidgetItem *MegaListbox::ItemAt(int row, int column)
{
    QTableWidgetItem *cell = item(row, column);
    if (!cell) {
        cell = new QTableWidgetItem;
        cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
        setItem(row, column, cell);
    }
    return cell;
}

const QTableWidgetItem *MegaListbox::ItemAt(int row, int column) const
{
    return item(row, column);
}

void MegaListbox::AddRow(const QString &text)
{
    InsertRow(rowCount(), text);
}

// The row may run from 0 to the row count, which appends. Without a column there is no cell to
// hold the text, and it is dropped.
void MegaListbox::InsertRow(int row, const QString &text)
{
    insertRow(row);
    mLastIndex = row;
    if (columnCount() > 0)
        SetCell(row, 0, text);
}

// The further texts go on from column 2: two of them fill columns 2 and 3. SetCell adds no
// columns, so these must exist already.
void MegaListbox::AddRow(const QString &first, const QString &second, const QStringList &further)
{
    AddRow(QString());
    const int row = LastIndex();
    SetCell(row, 0, first);
    SetCell(row, 1, second);
    for (int i = 0; i < further.size(); ++i)
        SetCell(row, 2 + i, further.at(i));
}

void MegaListbox::RemoveRow(int row)
{
    removeRow(row);
}

void MegaListbox::DeleteAllRows()
{
    setRowCount(0);
}

QString MegaListbox::Cell(int row, int column) const
{
    // -1, -1 asks for the whole list: tabs between cells, kLineEnd between rows and none after the
    // last. The inner calls pass real positions, so the recursion goes one level deep.
    if (row == -1 && column == -1) {
        QStringList rows;
        for (int r = 0; r < ListCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < ColumnCount(); ++c)
                cells << Cell(r, c);
            rows << cells.join(QLatin1Char('\t'));
        }
        return rows.join(kLineEnd);
    }
    const QTableWidgetItem *cell = ItemAt(row, column);
    return cell ? cell->text() : QString();
}

void MegaListbox::SetCell(int row, int column, const QString &text)
{
    ItemAt(row, column)->setText(text);
}

QVariant MegaListbox::CellTag(int row, int column) const
{
    const QTableWidgetItem *cell = ItemAt(row, column);
    return cell ? cell->data(kTagRole) : QVariant();
}

void MegaListbox::SetCellTag(int row, int column, const QVariant &tag)
{
    ItemAt(row, column)->setData(kTagRole, tag);
}

// The row's tag rides in the item of column 0, so it moves with the row when the list is sorted.
// It is stored under kRowTagRole, not kTagRole, to stay apart from CellTag(row, 0).
QVariant MegaListbox::RowTag(int row) const
{
    const QTableWidgetItem *cell = ItemAt(row, 0);
    return cell ? cell->data(kRowTagRole) : QVariant();
}

void MegaListbox::SetRowTag(int row, const QVariant &tag)
{
    ItemAt(row, 0)->setData(kRowTagRole, tag);
}

// State 2, which the delegate draws as neither on nor off, counts as not checked.
bool MegaListbox::CellCheck(int row, int column) const
{
    return CellState(row, column) == 1;
}

void MegaListbox::SetCellCheck(int row, int column, bool checked)
{
    SetCellState(row, column, checked ? 1 : 0);
}

int MegaListbox::CellState(int row, int column) const
{
    const QTableWidgetItem *cell = ItemAt(row, column);
    return cell ? cell->data(kStateRole).toInt() : 0;
}

void MegaListbox::SetCellState(int row, int column, int state)
{
    ItemAt(row, column)->setData(kStateRole, state);
}

int MegaListbox::CellType(int row, int column) const
{
    const QTableWidgetItem *cell = ItemAt(row, column);
    const int own = cell ? cell->data(kTypeRole).toInt() : TypeDefault;
    return own != TypeDefault ? own : ColumnType(column);
}

void MegaListbox::SetCellType(int row, int column, int type)
{
    ItemAt(row, column)->setData(kTypeRole, type);
}

int MegaListbox::ColumnType(int column) const
{
    return column >= 0 && column < mColumnTypes.size() ? mColumnTypes.at(column) : TypeDefault;
}

void MegaListbox::SetColumnType(int column, int type)
{
    while (mColumnTypes.size() <= column)
        mColumnTypes << TypeDefault;
    mColumnTypes[column] = type;
    InvalidateCell(-1, column);
}

// Asks the cell and the column separately, so a cell typed TypeCheckBox in a TypeEditable column
// is editable although CellType answers TypeCheckBox.
bool MegaListbox::IsEditableCell(int row, int column) const
{
    const QTableWidgetItem *cell = ItemAt(row, column);
    return (cell && cell->data(kTypeRole).toInt() == TypeEditable) || ColumnType(column) == TypeEditable;
}

int MegaListbox::CellAlignmentOffset(int row, int column) const
{
    const QTableWidgetItem *cell = ItemAt(row, column);
    return cell ? cell->data(kOffsetRole).toInt() : 0;
}

void MegaListbox::SetCellAlignmentOffset(int row, int column, int offset)
{
    ItemAt(row, column)->setData(kOffsetRole, offset);
}

QString MegaListbox::Heading(int column) const
{
    const QTableWidgetItem *heading = horizontalHeaderItem(column);
    return heading ? heading->text() : QString();
}

void MegaListbox::SetHeading(int column, const QString &heading)
{
    if (QTableWidgetItem *existing = horizontalHeaderItem(column))
        existing->setText(heading);
    else
        setHorizontalHeaderItem(column, new QTableWidgetItem(heading));
}

int MegaListbox::ColumnWidthActual(int column) const
{
    return columnWidth(column);
}

void MegaListbox::SetColumnWidthActual(int column, int width)
{
    setColumnWidth(column, width);
}

// "120,80,60" on a list of two columns sets 120 and 80 and ignores the rest; with fewer numbers
// than columns the remaining ones keep their width.
void MegaListbox::SetColumnWidths(const QString &widths)
{
    const QStringList parts = widths.split(QLatin1Char(','));
    for (int c = 0; c < parts.size() && c < ColumnCount(); ++c)
        SetColumnWidthActual(c, int(Basic::Val(parts.at(c))));
}

bool MegaListbox::HasHeading() const
{
    // isHidden tells whether the heading was switched off; isVisible would also be false while the
    // window is not shown.
    return !horizontalHeader()->isHidden();
}

void MegaListbox::SetHasHeading(bool shown)
{
    horizontalHeader()->setVisible(shown);
}

int MegaListbox::RowHeight() const
{
    return mRowHeight;
}

// Keeps the height as given but hands the header at least 1: after 0, RowHeight answers 0 while
// the default row is 1 pixel high.
void MegaListbox::SetRowHeight(int height)
{
    mRowHeight = height;
    verticalHeader()->setDefaultSectionSize(qMax(1, height));
}

// selectedRows promises no order, so the topmost row is searched for: rows 7, 3 and 5 give 3. No
// selection gives -1.
int MegaListbox::ListIndex() const
{
    int first = -1;
    const QModelIndexList rows = selectionModel()->selectedRows();
    for (const QModelIndex &index : rows) {
        if (first < 0 || index.row() < first)
            first = index.row();
    }
    return first;
}

// A row outside the list, such as -1, clears the selection. A valid one replaces the selection and
// also becomes the current row.
void MegaListbox::SetListIndex(int row)
{
    if (row < 0 || row >= ListCount()) {
        selectionModel()->clearSelection();
        return;
    }
    selectionModel()->setCurrentIndex(model()->index(row, 0),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

int MegaListbox::SelCount() const
{
    return int(selectionModel()->selectedRows().size());
}

bool MegaListbox::Selected(int row) const
{
    return IsCellSelected(row);
}

bool MegaListbox::IsCellSelected(int row) const
{
    return row >= 0 && row < ListCount() && selectionModel()->isRowSelected(row, QModelIndex());
}

// Adds or takes away this row alone and leaves the other rows and the current row as they are,
// unlike SetListIndex.
void MegaListbox::SetSelected(int row, bool selected)
{
    selectionModel()->select(model()->index(row, 0),
                             (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect)
                                 | QItemSelectionModel::Rows);
}

int MegaListbox::SelectionType() const
{
    return selectionMode() == QAbstractItemView::SingleSelection ? 0 : 1;
}

void MegaListbox::SetSelectionType(int type)
{
    setSelectionMode(type == 0 ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection);
}

int MegaListbox::ScrollPosition() const
{
    return verticalScrollBar()->value();
}

void MegaListbox::SetScrollPosition(int row)
{
    verticalScrollBar()->setValue(row);
}

int MegaListbox::ScrollPositionX() const
{
    return horizontalScrollBar()->value();
}

bool MegaListbox::ScrollBarHorizontal() const
{
    return horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
}

void MegaListbox::SetScrollBarHorizontal(bool on)
{
    setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

bool MegaListbox::ScrollBarVertical() const
{
    return verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
}

void MegaListbox::SetScrollBarVertical(bool on)
{
    setVerticalScrollBarPolicy(on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

// Marks the column and draws the arrow but moves no rows; Sort does that. A negative column means
// that none is sorted and hides the arrow.
void MegaListbox::SetSortedColumn(int column)
{
    mSortedColumn = column;
    horizontalHeader()->setSortIndicatorShown(column >= 0);
    if (column >= 0)
        horizontalHeader()->setSortIndicator(column, ColumnSortDirection(column) < 0 ? Qt::DescendingOrder
                                                                                      : Qt::AscendingOrder);
}

// A column without a stored direction counts as ascending, so the answer is 1 or -1, never 0.
int MegaListbox::ColumnSortDirection(int column) const
{
    return column >= 0 && column < mSortDirections.size() && mSortDirections.at(column) < 0 ? -1 : 1;
}

void MegaListbox::SetColumnSortDirection(int column, int direction)
{
    while (mSortDirections.size() <= column)
        mSortDirections << 1;
    mSortDirections[column] = direction < 0 ? -1 : 1;
}

void MegaListbox::Sort()
{
    if (mSortedColumn < 0)
        return;
    SetSortedColumn(mSortedColumn);
    // Cells filled by SetCell hold text and are compared as text: ascending puts "10" before "9".
    sortItems(mSortedColumn, ColumnSortDirection(mSortedColumn) < 0 ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void MegaListbox::SetEnableDragReorder(bool on)
{
    mEnableDragReorder = on;
    setDragEnabled(on);
    setAcceptDrops(on || !mAcceptedDragTypes.isEmpty());
    setDragDropMode(on ? QAbstractItemView::DragDrop : QAbstractItemView::DropOnly);
    // A drag that ends as a move makes Qt's item view remove or clear the dragged rows; a copy
    // leaves them in place.
    setDefaultDropAction(Qt::CopyAction);
}

void MegaListbox::AcceptRawDataDrop(const QString &type)
{
    mAcceptedDragTypes << MimeTypeFor(type);
    setAcceptDrops(true);
}

// "rows" becomes "application/x-sitemarq-rows". The source of a drag must use the same name, or
// the types do not match.
QString MegaListbox::MimeTypeFor(const QString &dragType)
{
    return QStringLiteral("application/x-sitemarq-") + dragType;
}

// One negative number is enough to repaint everything: (-1, 2) redraws the whole viewport, not
// only column 2.
void MegaListbox::InvalidateCell(int row, int column)
{
    if (row < 0 || column < 0) {
        viewport()->update();
        return;
    }
    viewport()->update(visualRect(model()->index(row, column)));
}

void MegaListbox::RedrawRow(int row)
{
    if (row < 0 || row >= ListCount()) {
        viewport()->update();
        return;
    }
    viewport()->update(QRect(0, rowViewportPosition(row), viewport()->width(), rowHeight(row)));
}

void MegaListbox::EditCell(int row, int column)
{
    const QModelIndex index = model()->index(row, column);
    // Called for its effect: a cell without an item gets one, with the editable flag, before the
    // editor opens.
    ItemAt(row, column);
    QAbstractItemView::edit(index);
}

// List points count from the top of the heading, viewport points from below it: with a heading 17
// high, (10, 5) becomes (10, 22). FromListPoint goes the other way and gives a negative y for a
// point in the heading.
QPoint MegaListbox::ToListPoint(const QPoint &viewportPoint) const
{
    return viewportPoint + QPoint(0, HeaderHeight());
}

QPoint MegaListbox::FromListPoint(const QPoint &listPoint) const
{
    return listPoint - QPoint(0, HeaderHeight());
}

// ---- Events' defaults ---------------------------------------------------------------------------

bool MegaListbox::CellClickEvent(int row, int column, int x, int y)
{
    // An unset handler is not called: the test before && stops there and the answer is false. The
    // events below work alike.
    return onCellClick && onCellClick(row, column, x, y);
}

bool MegaListbox::CellDoubleClickEvent(int row, int column)
{
    return onCellDoubleClick && onCellDoubleClick(row, column);
}

bool MegaListbox::CellTextPaintEvent(CellGraphics &g, int row, int column, int x, int y)
{
    return onCellTextPaint && onCellTextPaint(g, row, column, x, y);
}

bool MegaListbox::CellBackgroundPaintEvent(CellGraphics &g, int row, int column)
{
    return onCellBackgroundPaint && onCellBackgroundPaint(g, row, column);
}

void MegaListbox::PreBackGroundPaintEvent(CellGraphics &g, int row, int column)
{
    if (onPreBackGroundPaint)
        onPreBackGroundPaint(g, row, column);
}

bool MegaListbox::LastSelectedRowEvent(int lastRow)
{
    return onLastSelectedRow && onLastSelectedRow(lastRow);
}

bool MegaListbox::ShowMenuHereEvent(int row, int column, int x, int y)
{
    return onShowMenuHere && onShowMenuHere(row, column, x, y);
}

bool MegaListbox::MouseDownEvent(int x, int y)
{
    return onMouseDown && onMouseDown(x, y);
}

bool MegaListbox::PreventHighlightOnDragOverEvent(int row, const QMimeData *item)
{
    return onPreventHighlightOnDragOver && onPreventHighlightOnDragOver(row, item);
}

QString MegaListbox::GetButtonCaptionEvent(int row) const
{
    return onGetButtonCaption ? onGetButtonCaption(row) : QString();
}

bool MegaListbox::KeyDownEvent(const QString &key)
{
    return onKeyDown && onKeyDown(key);
}

bool MegaListbox::AddRowToXMLEvent(int row, QDomElement &results, QDomDocument &document, QDomNode &node)
{
    return onAddRowToXML && onAddRowToXML(row, results, document, node);
}

bool MegaListbox::DeleteKeyEvent()
{
    return onDeleteKey && onDeleteKey();
}

bool MegaListbox::CellKeyDownEvent(int row, int column, const QString &key)
{
    return onCellKeyDown && onCellKeyDown(row, column, key);
}

// True ends a heading click before the direction or the sorted column changes, so any sorting is
// then left to the handler.
bool MegaListbox::SortColumnEvent(int column)
{
    return onSortColumn && onSortColumn(column);
}

bool MegaListbox::DragReorderRowsEvent(int newPosition)
{
    return onDragReorderRows && onDragReorderRows(newPosition);
}

bool MegaListbox::ConstructContextualMenuEvent(QMenu &menu, int x, int y)
{
    // The menu is the caller's own, passed by reference, so what the handler adds is in it on
    // return.
    return onConstructContextualMenu && onConstructContextualMenu(menu, x, y);
}
