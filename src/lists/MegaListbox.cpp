#include "lists/MegaListbox.h"

#include "app/Clock.h"
#include "app/Presenter.h"
#include "app/HelpTags.h"
#include "app/MenuAccessors.h"
#include "app/MenuItem.h"
#include "app/PixelLines.h"
#include "app/StringUtils.h"
#include "app/SystemFonts.h"
#include "platform/Basic.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>

#include <cmath>

namespace {

enum Roles {
    kTagRole = Qt::UserRole + 1,
    kStateRole,
    kTypeRole,
    kOffsetRole,
    kRowTagRole,
};

constexpr int kScrollBarStrip = 16;
constexpr int kButtonGap = 5;
constexpr int kButtonPadding = 16;
constexpr int kButtonCorner = 16;
constexpr int kEditorSelectAll = 1000000;
constexpr int kTypeBurstTicks = 30;
constexpr int kClickTolerance = 6;

const QColor kUnfocusedStart(0xA1, 0xB0, 0xCF);
const QColor kUnfocusedEnd(0x71, 0x85, 0xAB);
const QColor kUnfocusedTop(0x91, 0xA0, 0xC0);
const QColor kDraggedColumn(0xB0, 0xB0, 0xB0);
const QColor kDragOutline(0x3E, 0x54, 0xDE);
const QColor kPlainButton(0x88, 0x99, 0xBC);
const QColor kPlainCaptionSelected(0x88, 0xA0, 0xC6);
const QColor kBevelTop(0xF6, 0xF6, 0xF6);
const QColor kBevelBottom(0xE2, 0xE2, 0xE2);
const QColor kBevelOutline(0xA0, 0xA0, 0xA0);
const QColor kBevelCaption(0x22, 0x22, 0x22);

// A channel blended between two colours as the row goes from 0 to `span`.
int blend(int from, int to, int step, int span)
{
    return int(double(from) * (span - step) / span + double(to) * step / span);
}

QColor blend(const QColor &from, const QColor &to, int step, int span)
{
    return QColor(blend(from.red(), to.red(), step, span), blend(from.green(), to.green(), step, span),
                  blend(from.blue(), to.blue(), step, span));
}

// Horizontal lines from `top` to `top + height`, both included, blending from one colour to the other.
void paintGradient(QPainter &p, int top, int height, int width, const QColor &from, const QColor &to)
{
    if (height < 1)
        return;
    for (int y = top; y <= top + height; ++y) {
        PixelLines::Line(p, -1, y, width, y, blend(from, to, y - top, height));
    }
}

// The key as the framework's KeyDown hands it on: control characters for the editing keys.
QString keyText(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Backspace: return Basic::Chr(8);
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return Basic::Chr(9);
    case Qt::Key_Return: return Basic::Chr(13);
    case Qt::Key_Enter: return Basic::Chr(3);
    case Qt::Key_Left: return Basic::Chr(28);
    case Qt::Key_Right: return Basic::Chr(29);
    case Qt::Key_Up: return Basic::Chr(30);
    case Qt::Key_Down: return Basic::Chr(31);
    case Qt::Key_Delete: return Basic::Chr(127);
    default: return event->text();
    }
}

bool isShiftTab(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Backtab || event->modifiers().testFlag(Qt::ShiftModifier);
}

bool isModified(const QKeyEvent *event)
{
    return event->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier);
}

} // namespace

// Paints every cell through the list's own painting rules and reports editor keys to it.
class MegaListDelegate : public QStyledItemDelegate {
public:
    explicit MegaListDelegate(MegaListbox *list) : QStyledItemDelegate(list), mList(list) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int row = index.row();
        const int column = index.column();
        const QRect rect = option.rect;
        painter->save();
        painter->translate(rect.topLeft());
        painter->setClipRect(0, 0, rect.width(), rect.height());
        CellGraphics g{*painter, rect.width(), rect.height()};

        const bool selected = mList->IsCellSelected(row);
        const bool backgroundDone = mList->PaintCellBackground(g, row, column);
        const QPalette::ColorGroup group = mList->HasFocus ? QPalette::Active : QPalette::Inactive;
        if (!backgroundDone && selected)
            painter->fillRect(0, 0, rect.width(), rect.height(), option.palette.color(group, QPalette::Highlight));

        painter->setFont(mList->font());
        painter->setPen(selected && !mList->UseGradient ? option.palette.color(group, QPalette::HighlightedText)
                                                        : QColor(Qt::black));
        const int x = mList->CellTextLeft(row, column);
        if (mList->CellType(row, column) == MegaListbox::TypeCheckBox) {
            QStyleOptionViewItem box(option);
            box.rect = QRect(x - MegaListbox::kCheckBoxWidth, (rect.height() - 13) / 2, 13, 13);
            box.state &= ~QStyle::State_Selected;
            const int state = mList->CellState(row, column);
            box.state |= state == 1 ? QStyle::State_On : state == 2 ? QStyle::State_NoChange : QStyle::State_Off;
            mList->style()->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, mList);
        }
        const QFontMetrics metrics(painter->font());
        const int y = (rect.height() - metrics.height()) / 2 + metrics.ascent();
        if (!mList->PaintCellText(g, row, column, x, y))
            painter->drawText(x, y, mList->Cell(row, column));
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return QSize(mList->ColumnWidthActual(0), mList->GetRowHeight());
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        mEditing.insert(editor, QPersistentModelIndex(index));
        connect(editor, &QObject::destroyed, this, [this, editor] { mEditing.remove(editor); });
        return editor;
    }

    QModelIndex IndexOf(QWidget *editor) const { return mEditing.value(editor); }

    QWidget *EditorOf(const QModelIndex &index) const
    {
        for (auto it = mEditing.cbegin(); it != mEditing.cend(); ++it) {
            if (it.value() == index)
                return it.key();
        }
        return nullptr;
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *editor = qobject_cast<QWidget *>(object);
        if (editor && event->type() == QEvent::KeyPress) {
            const QModelIndex index = mEditing.value(editor);
            auto *key = static_cast<QKeyEvent *>(event);
            if (index.isValid() && mList->HandleEditorKey(editor, index.row(), index.column(), key))
                return true;
            // Forgotten once the key has been delivered, so a later event at the same address is not taken for it.
            mList->mEditorKeyEvent = key;
            QTimer::singleShot(0, mList, [list = mList] { list->mEditorKeyEvent = nullptr; });
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    MegaListbox *mList;
    mutable QHash<QWidget *, QPersistentModelIndex> mEditing;
};

// ---------------------------------------------------------------------------------------------

MegaListbox::MegaListbox(QWidget *parent) : QTableWidget(parent)
{
    setItemDelegate(new MegaListDelegate(this));
    setShowGrid(false);
    setFrameShape(QFrame::NoFrame);
    setWordWrap(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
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
        SetColumnSortDirection(column, column == mSortedColumn ? -ColumnSortDirection(column) : 1);
        mSortedColumn = column;
        Sort();
    });
}

MegaListbox::~MegaListbox() = default;

// ---- The framework's list store ------------------------------------------------------------

void MegaListbox::SetColumnCount(int count)
{
    setColumnCount(count);
}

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

void MegaListbox::InsertRow(int row, const QString &text)
{
    insertRow(row);
    mLastIndex = row;
    if (columnCount() > 0)
        SetCell(row, 0, text);
}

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

QVariant MegaListbox::RowTag(int row) const
{
    const QTableWidgetItem *cell = ItemAt(row, 0);
    return cell ? cell->data(kRowTagRole) : QVariant();
}

void MegaListbox::SetRowTag(int row, const QVariant &tag)
{
    ItemAt(row, 0)->setData(kRowTagRole, tag);
}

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

void MegaListbox::SetColumnWidths(const QString &widths)
{
    const QStringList parts = widths.split(QLatin1Char(','));
    for (int c = 0; c < parts.size() && c < ColumnCount(); ++c)
        SetColumnWidthActual(c, int(Basic::Val(parts.at(c))));
}

bool MegaListbox::HasHeading() const
{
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

void MegaListbox::SetRowHeight(int height)
{
    mRowHeight = height;
    verticalHeader()->setDefaultSectionSize(qMax(1, height));
}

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

void MegaListbox::SetSortedColumn(int column)
{
    mSortedColumn = column;
    horizontalHeader()->setSortIndicatorShown(column >= 0);
    if (column >= 0)
        horizontalHeader()->setSortIndicator(column, ColumnSortDirection(column) < 0 ? Qt::DescendingOrder
                                                                                      : Qt::AscendingOrder);
}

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
    sortItems(mSortedColumn, ColumnSortDirection(mSortedColumn) < 0 ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void MegaListbox::SetEnableDragReorder(bool on)
{
    mEnableDragReorder = on;
    setDragEnabled(on);
    setAcceptDrops(on || !mAcceptedDragTypes.isEmpty());
    setDragDropMode(on ? QAbstractItemView::DragDrop : QAbstractItemView::DropOnly);
    setDefaultDropAction(Qt::CopyAction);
}

void MegaListbox::AcceptRawDataDrop(const QString &type)
{
    mAcceptedDragTypes << MimeTypeFor(type);
    setAcceptDrops(true);
}

QString MegaListbox::MimeTypeFor(const QString &dragType)
{
    return QStringLiteral("application/x-sitemarq-") + dragType;
}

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
    ItemAt(row, column);
    QAbstractItemView::edit(index);
}

QPoint MegaListbox::ToListPoint(const QPoint &viewportPoint) const
{
    return viewportPoint + QPoint(0, HeaderHeight());
}

QPoint MegaListbox::FromListPoint(const QPoint &listPoint) const
{
    return listPoint - QPoint(0, HeaderHeight());
}

// ---- Option popups ---------------------------------------------------------------------------

void MegaListbox::SetColumnOptions(int column, const MegaListOptionsRef &options)
{
    if (column < 0)
        return;
    if (size_t(column) >= mPopupOptions.size())
        mPopupOptions.resize(size_t(column) + 1);
    mPopupOptions[size_t(column)] = options;
    InvalidateCell(-1, column);
}

MegaListOptionsRef MegaListbox::ColumnOptions(int column) const
{
    if (column < 0 || size_t(column) >= mPopupOptions.size())
        return nullptr;
    return mPopupOptions[size_t(column)];
}

bool MegaListbox::HasColumnOptions(int column) const
{
    return ColumnOptions(column) != nullptr;
}

void MegaListbox::DisplayOptionsMenu(int row, int column)
{
    if (!ActivePopupMenu) {
        Presenter::instance().Beep();
        Presenter::Tell(QStringLiteral("No popupmenu was set for ") + objectName() + Basic::EndOfLine + Basic::EndOfLine
                            + QStringLiteral("Set the ActivePopupmenu in the open event of the list box to a new "
                                             "MegaListPopup instance."),
                        {}, Presenter::Icon::Note, this);
        return;
    }
    const MegaListOptionsRef options = ColumnOptions(column);
    const int chosen = ActivePopupMenu->Show(options);
    if (chosen < 0 || !options || chosen >= options->Options.size())
        return;
    const QString text = options->Options.at(chosen);
    SetCell(row, column, text);
    InvalidateCell(row, column);
    emit CellOptionChange(row, column, text, chosen);
}

// ---- Rows and columns -------------------------------------------------------------------------

void MegaListbox::AddArray(const QStringList &texts, bool unique)
{
    for (const QString &text : texts) {
        if (unique && IndexOf(text, 0, 0) >= 0)
            continue;
        AddRow(text);
    }
}

void MegaListbox::RemoveSingleRow(int row)
{
    if (SelCount() != 1) {
        RemoveRow(row);
        return;
    }
    RemoveRow(row);
    if (row > ListCount() - 1) {
        SetListIndex(row - 1);
    } else {
        SetListIndex(-1);
        SetListIndex(row);
    }
}

void MegaListbox::RemoveSelectedRows()
{
    const int selected = SelCount();
    if (selected == 0)
        return;
    int removed = 0;
    for (int row = ListCount() - 1; row >= 0 && removed < selected; --row) {
        if (Selected(row)) {
            RemoveRow(row);
            ++removed;
        }
    }
}

int MegaListbox::GetRowHeight() const
{
    return DefaultRowHeight != -1 ? DefaultRowHeight : RowHeight();
}

int MegaListbox::GetRowFromY(int y) const
{
    const int height = GetRowHeight();
    const int inRows = y - (HasHeading() ? kHeadingHeight : 0);
    // Integer division truncates toward zero, as the row arithmetic expects.
    const int quotient = height == 0 ? 0 : inRows / height;
    return quotient + ScrollPosition();
}

int MegaListbox::IndexOf(const QString &text, int column, int firstRow) const
{
    for (int row = qMax(0, firstRow); row < ListCount(); ++row) {
        if (Basic::SameText(Cell(row, column), text))
            return row;
    }
    return -1;
}

int MegaListbox::getRowByText(const QString &text, int column) const
{
    return IndexOf(text, column, 0);
}

int MegaListbox::GetColumnFromHeader(const QString &heading) const
{
    for (int column = 0; column < ColumnCount(); ++column) {
        if (Basic::SameText(Heading(column), heading))
            return column;
    }
    return -1;
}

int MegaListbox::ColumnLeft(int column) const
{
    if (column < 0 || column >= ColumnCount())
        return 0;
    int left = 0;
    for (int c = 0; c < column; ++c)
        left += ColumnWidthActual(c);
    return left;
}

int MegaListbox::GetActualColumnWidths() const
{
    int total = 0;
    for (int c = 0; c < ColumnCount(); ++c)
        total += ColumnWidthActual(c);
    return total;
}

bool MegaListbox::HorizontalScrollBarVisible() const
{
    if (!ScrollBarHorizontal() || ColumnCount() == 0)
        return false;
    const int last = ColumnCount() - 1;
    return width() < ColumnLeft(last) + ColumnWidthActual(last);
}

int MegaListbox::isWithinColumn(int x, int, bool leftHalf) const
{
    int left = 0;
    for (int c = 0; c < ColumnCount(); ++c) {
        const int width = ColumnWidthActual(c);
        const double middle = left + width / 2.0;
        if (leftHalf ? (left < x && x < middle) : (middle < x && x < left + width))
            return c;
        left += width;
    }
    return -1;
}

bool MegaListbox::HasACheckedRow(int column) const
{
    for (int row = 0; row < ListCount(); ++row) {
        if (CellCheck(row, column))
            return true;
    }
    return false;
}

int MegaListbox::GetNumberOfCheckedRows(int column) const
{
    int count = 0;
    for (int row = 0; row < ListCount(); ++row)
        count += CellCheck(row, column) ? 1 : 0;
    return count;
}

void MegaListbox::SelectAll(int column, bool value)
{
    for (int row = 0; row < ListCount(); ++row)
        SetCellCheck(row, column, value);
}

void MegaListbox::DeselectAllCheckedItems(int column)
{
    for (int row = ListCount() - 1; row >= 0; --row)
        SetCellCheck(row, column, false);
}

void MegaListbox::GetSelectedRows(int column, QStringList &texts) const
{
    int left = SelCount();
    for (int row = ListCount() - 1; row >= 0 && left > 0; --row) {
        if (Selected(row)) {
            texts << Cell(row, column);
            --left;
        }
    }
}

QStringList MegaListbox::GetColumnAsArray(int column) const
{
    QStringList texts;
    for (int row = 0; row < ListCount(); ++row)
        texts << Cell(row, column);
    return texts;
}

QVariantList MegaListbox::GetColumnTagsAsArray(int column) const
{
    QVariantList tags;
    for (int row = 0; row < ListCount(); ++row)
        tags << CellTag(row, column);
    return tags;
}

QStringList MegaListbox::GetCheckedRowsAsText(int column) const
{
    QStringList texts;
    for (int row = 0; row < ListCount(); ++row) {
        if (CellState(row, 0) == 1)
            texts << Cell(row, column);
    }
    return texts;
}

void MegaListbox::SetDraggingColumn(int column)
{
    mDraggingcolumn = column;
    InvalidateCell(-1, column);
    viewport()->update();
}

// ---- Painting ---------------------------------------------------------------------------------

bool MegaListbox::WindowIsActive() const
{
    return isActiveWindow();
}

bool MegaListbox::PaintCellBackground(CellGraphics &g, int row, int column)
{
    QPainter &p = g.painter;
    const int scrollX = ScrollPositionX();
    if (scrollX != lastScrollX) {
        const int delta = scrollX - lastScrollX;
        lastScrollX = scrollX;
        emit scrolledX(delta);
    }

    if (mDraggingcolumn >= 0 && column == mDraggingcolumn) {
        p.fillRect(0, 0, g.Width, g.Height, kDraggedColumn);
        return true;
    }

    PreBackGroundPaintEvent(g, row, column);

    if (UseAlternateRows)
        p.fillRect(0, 0, g.Width, g.Height, row % 2 == 0 ? EvenColor : OddColor);

    const bool selected = IsCellSelected(row);
    if (UseGradient && selected) {
        const bool focused = WindowIsActive() && isEnabled() && HasFocus;
        const QColor start = focused ? SelectionGradientStart : kUnfocusedStart;
        const QColor end = focused ? SelectionGradientEnd : kUnfocusedEnd;
        const QColor top = focused ? SelectionGradientTop : kUnfocusedTop;
        paintGradient(p, 0, GetRowHeight(), g.Width, start, end);
        PixelLines::Line(p, 0, 0, g.Width, 0, top);
    }

    const bool existing = row >= 0 && row < ListCount();
    if (existing && column == ButtonColumn)
        PaintRowButtons(g, row);
    if (existing && !NoAutoDrawOptionsMenu && HasColumnOptions(column))
        DrawPopup(g, 0);

    if (CellBackgroundPaintEvent(g, row, column))
        return true;

    if (row == dragOverRow && column == 0 && existing) {
        const int height = GetRowHeight();
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(selected ? QColor(Qt::white) : kDragOutline, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(1, 1, g.Width - 3 - 2, height - 2), height / 4.0, height / 4.0);
        p.restore();
    }
    return UseGradient;
}

bool MegaListbox::PaintCellText(CellGraphics &g, int row, int column, int x, int y)
{
    if (mDraggingcolumn >= 0 && column == mDraggingcolumn)
        return true;
    if (UseGradient)
        g.painter.setPen(IsCellSelected(row) ? QColor(Qt::white) : QColor(Qt::black));
    if (!NoAutoDrawOptionsMenu && HasColumnOptions(column))
        DrawPopup(g, 0);
    return CellTextPaintEvent(g, row, column, x, y);
}

void MegaListbox::DrawPopup(CellGraphics &g, int top)
{
    QPainter &p = g.painter;
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    const int c = top + GetRowHeight() / 2;
    const int w = g.Width;
    const QPoint up[] = {{w - 8, c - 2}, {w - 4, c - 2}, {w - 6, c - 5}};
    const QPoint down[] = {{w - 8, c + 2}, {w - 4, c + 2}, {w - 6, c + 5}};
    p.drawPolygon(up, 3);
    p.drawPolygon(down, 3);
    p.restore();
}

QString MegaListbox::ButtonCaption(const cListButton &button, int row) const
{
    return button.Caption.isEmpty() ? GetButtonCaptionEvent(row) : button.Caption;
}

int MegaListbox::ButtonWidth(const QString &caption) const
{
    return QFontMetrics(SystemFonts::SmallSystem(true)).horizontalAdvance(caption) + kButtonPadding;
}

void MegaListbox::PaintRowButtons(CellGraphics &g, int row)
{
    const bool selected = IsCellSelected(row);
    const QFont font = SystemFonts::SmallSystem(true);
    const QFontMetrics metrics(font);
    int used = 0;
    for (const cListButtonRef &button : Buts) {
        const QString caption = ButtonCaption(*button, row);
        if (caption == cListButton::kNoButton)
            continue;
        const int w = ButtonWidth(caption);

        QImage picture(w, kButtonHeight, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter face(&picture);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(0, 0, w, kButtonHeight), kButtonCorner / 2.0, kButtonCorner / 2.0);
        face.setClipPath(shape);
        if (button->Beveled) {
            paintGradient(face, 0, kButtonHeight, w, kBevelTop, kBevelBottom);
            face.setClipping(false);
            face.setPen(kBevelOutline);
            face.setBrush(Qt::NoBrush);
            face.drawRoundedRect(QRectF(0.5, 0.5, w - 1, kButtonHeight - 1), kButtonCorner / 2.0,
                                 kButtonCorner / 2.0);
        } else {
            face.fillPath(shape, selected ? QColor(Qt::white) : kPlainButton);
        }
        face.setFont(font);
        face.setPen(button->Beveled ? kBevelCaption : selected ? kPlainCaptionSelected : QColor(Qt::white));
        face.drawText((w - metrics.horizontalAdvance(caption)) / 2 + 1,
                      (kButtonHeight - metrics.height()) / 2 + metrics.ascent(), caption);
        face.end();

        used += w + kButtonGap;
        g.painter.drawImage(g.Width - used, (GetRowHeight() - kButtonHeight) / 2, picture);
    }
}

void MegaListbox::paintEvent(QPaintEvent *event)
{
    QTableWidget::paintEvent(event);
    // The bands below the last row are painted too, so stripes and backgrounds fill the list.
    const int height = GetRowHeight();
    if (height < 1 || ColumnCount() == 0)
        return;
    int top = 0;
    int band = ListCount();
    if (ListCount() > 0)
        top = rowViewportPosition(ListCount() - 1) + rowHeight(ListCount() - 1);
    QPainter painter(viewport());
    for (; top < viewport()->height(); top += height, ++band) {
        for (int c = 0; c < ColumnCount(); ++c) {
            painter.save();
            painter.translate(columnViewportPosition(c), top);
            painter.setClipRect(0, 0, ColumnWidthActual(c), height);
            CellGraphics g{painter, ColumnWidthActual(c), height};
            PaintCellBackground(g, band, c);
            painter.restore();
        }
    }
}

// ---- Row buttons ------------------------------------------------------------------------------

void MegaListbox::AddButton(const cListButtonRef &button)
{
    Buts.push_back(button);
}

cListButtonRef MegaListbox::InButton(int x, int y) const
{
    if (HasHeading() && y <= HeaderHeight())
        return nullptr;
    const int row = GetRowFromY(y);
    if (row < 0 || row >= ListCount())
        return nullptr;
    const int right = ColumnLeft(ButtonColumn) + ColumnWidthActual(ButtonColumn);
    int used = 0;
    for (const cListButtonRef &button : Buts) {
        const QString caption = ButtonCaption(*button, row);
        if (caption == cListButton::kNoButton)
            continue;
        used += ButtonWidth(caption) + kButtonGap;
        if (right - used < x && x < right)
            return button;
    }
    return nullptr;
}

QString MegaListbox::getButtonCaptionForRow(int row) const
{
    return GetButtonCaptionEvent(row);
}

int MegaListbox::getButtonWidthForRow(int row) const
{
    return ButtonWidth(GetButtonCaptionEvent(row));
}

// ---- Events' defaults ---------------------------------------------------------------------------

bool MegaListbox::CellClickEvent(int row, int column, int x, int y)
{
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
    return onConstructContextualMenu && onConstructContextualMenu(menu, x, y);
}

// ---- Input ------------------------------------------------------------------------------------

qint64 MegaListbox::Ticks()
{
    return Clock::Now().toMSecsSinceEpoch() * 60 / 1000;
}

void MegaListbox::showEvent(QShowEvent *event)
{
    QTableWidget::showEvent(event);
    if (mOpened)
        return;
    mOpened = true;
    mLastClickColumn = -1;
    mLastClickRow = -1;
    LastRow = -1;
    OpenEvent();
}

void MegaListbox::HandleSelectionChange()
{
    if (NoChange)
        return;
    if (LastSelectedRowEvent(LastRow))
        return;
    const int row = ListIndex();
    const int count = SelCount();
    if (row != LastRow || count != OldSelCount)
        emit SelectionChanged(row);
    if (!DontFireChange)
        ChangeEvent();
    // Read again: a Change handler may have moved the selection (and handled that change).
    LastRow = ListIndex();
    OldSelCount = SelCount();
}

void MegaListbox::HandlePointer(int x, int y)
{
    emit MouseMove(x, y);
    if (verticalScrollBar()->isVisible() && x >= width() - kScrollBarStrip)
        return;
    if (horizontalScrollBar()->isVisible() && y >= height() - kScrollBarStrip)
        return;
    if (HasHeading() && y < HeaderHeight())
        return;
    const int row = rowAt(FromListPoint(QPoint(x, y)).y());
    if (row < 0 || row >= ListCount())
        return;
    int column = -1;
    int left = 0;
    for (int c = 0, total = 0; c < ColumnCount(); ++c) {
        total += ColumnWidthActual(c);
        if (x + ScrollPositionX() < total) {
            column = c;
            break;
        }
        left = total;
    }
    if (column < 0)
        return;

    emit CellMouseOver(row, column);

    if (ShowHelpTag) {
        const QString text = Cell(row, column);
        if (CellTextClipped(row, column)) {
            const QPoint at = mapToGlobal(QPoint(left, RowHeight() * (row - ScrollPosition() + 2)));
            HelpTags::ShowTag(at.x(), at.y(), text);
        } else {
            HelpTags::HideTag();
        }
    }

    if (row != curRow || column != curCol) {
        emit CellMouseEnter(row, column);
        curRow = row;
        curCol = column;
    }
}

bool MegaListbox::HandleCellClick(int row, int column, int x, int y)
{
    if (HasColumnOptions(column) && !ShowMenuHereEvent(row, column, x, y)) {
        if (!IsEditableCell(row, column) || x > ColumnWidthActual(column) - 20) {
            DisplayOptionsMenu(row, column);
            return true;
        }
    }
    const qint64 now = Ticks();
    if (UseDoubleClick && now - mLastClickTicks <= QApplication::doubleClickInterval() * 60 / 1000
        && row == mLastClickRow && column == mLastClickColumn)
        return CellDoubleClickEvent(row, column);
    mLastClickTicks = now;
    mLastClickRow = row;
    mLastClickColumn = column;
    return CellClickEvent(row, column, x, y);
}

void MegaListbox::mousePressEvent(QMouseEvent *event)
{
    const QPoint viewportPoint = event->position().toPoint();
    const QPoint at = ToListPoint(viewportPoint);
    mPressAnswered = false;
    if (event->button() == Qt::LeftButton && !Buts.empty() && InButton(at.x(), at.y())) {
        LastClickX = at.x();
        LastClickY = at.y();
        mPressAnswered = true;
        return;
    }
    if (MouseDownEvent(at.x(), at.y())) {
        mPressAnswered = true;
        return;
    }
    const QModelIndex index = indexAt(viewportPoint);
    if (event->button() == Qt::LeftButton && index.isValid()) {
        const QRect cell = visualRect(index);
        const int x = viewportPoint.x() - cell.left();
        const int y = viewportPoint.y() - cell.top();
        if (HandleCellClick(index.row(), index.column(), x, y))
            return;
        QTableWidget::mousePressEvent(event);
        const int box = TextInset + CellAlignmentOffset(index.row(), index.column());
        if (CellType(index.row(), index.column()) == TypeCheckBox && x >= box && x < box + kCheckBoxWidth) {
            SetCellCheck(index.row(), index.column(), !CellCheck(index.row(), index.column()));
            InvalidateCell(index.row(), index.column());
            emit CellAction(index.row(), index.column());
        } else if (IsEditableCell(index.row(), index.column())) {
            EditCell(index.row(), index.column());
        }
        return;
    }
    QTableWidget::mousePressEvent(event);
}

void MegaListbox::mouseReleaseEvent(QMouseEvent *event)
{
    if (!mPressAnswered) {
        QTableWidget::mouseReleaseEvent(event);
        return;
    }
    // Only a press the list answered itself delivers its release here, as the framework does.
    mPressAnswered = false;
    const QPoint at = ToListPoint(event->position().toPoint());
    const int row = GetRowFromY(at.y());
    if (row < ListCount() && std::abs(at.x() - LastClickX) < kClickTolerance
        && std::abs(at.y() - LastClickY) < kClickTolerance) {
        if (cListButtonRef button = InButton(at.x(), at.y()))
            emit ListButtonAction(button, row);
    }
    emit MouseUp(at.x(), at.y());
}

void MegaListbox::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = ToListPoint(event->position().toPoint());
    HandlePointer(at.x(), at.y());
    if (!mPressAnswered)
        QTableWidget::mouseMoveEvent(event);
}

void MegaListbox::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt hands the second press of a double click over as this event. It is a press like the
    // first one (MouseDown, a row button, the option popup, CellClick and with it the cell's
    // double-click detection), and then the list's double click, unless the press was answered.
    mousePressEvent(event);
    if (!mPressAnswered)
        emit DoubleClick(ListIndex());
}

void MegaListbox::CallDoubleClick()
{
    if (ListIndex() >= 0)
        emit DoubleClick(ListIndex());
}

void MegaListbox::enterEvent(QEnterEvent *event)
{
    QTableWidget::enterEvent(event);
    curRow = -1;
    curCol = -1;
}

void MegaListbox::leaveEvent(QEvent *event)
{
    QTableWidget::leaveEvent(event);
    curRow = -1;
    curCol = -1;
    emit CellMouseOut();
    HelpTags::HideTag();
}

bool MegaListbox::event(QEvent *event)
{
    // Tab and Shift-Tab reach the key rules before Qt moves the focus.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            if (HandleKey(keyText(key), isShiftTab(key), false))
                return true;
        }
    }
    return QTableWidget::event(event);
}

void MegaListbox::keyPressEvent(QKeyEvent *event)
{
    // A key the cell editor passes on (Return ends the edit) is no key for the list.
    if (event == mEditorKeyEvent || CellEditorOpen()) {
        mEditorKeyEvent = nullptr;
        QTableWidget::keyPressEvent(event);
        return;
    }
    if (HandleKey(keyText(event), isShiftTab(event), isModified(event)))
        return;
    QTableWidget::keyPressEvent(event);
}

bool MegaListbox::HandleKey(const QString &key, bool shift, bool modified)
{
    if (key == Basic::Chr(8) && DeleteKeyEvent())
        return true;
    if (EnableTabColumns && key == Basic::Chr(9) && DoTabKey(-1, 0, shift))
        return true;
    if (KeyDownEvent(key))
        return true;
    if (!EnableTypeSelection)
        return false;
    return TypeSelect(key, modified);
}

bool MegaListbox::HandleEditorKey(QWidget *editor, int row, int column, QKeyEvent *event)
{
    const QString key = keyText(event);
    if (CellKeyDownEvent(row, column, key))
        return true;
    if (!EnableTabColumns || key != Basic::Chr(9))
        return false;
    // The edit ends before the next cell's editor opens.
    auto *delegate = static_cast<MegaListDelegate *>(itemDelegate());
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    DoTabKey(row, column, isShiftTab(event));
    return true;
}

bool MegaListbox::TypeSelect(const QString &key, bool modified)
{
    const qint64 now = Ticks();
    const uint code = key.size() == 1 ? key.at(0).unicode() : 0;
    if (code < 32 || code > 126 || modified) {
        mTypeBuffer = key;
        mLastTypeTime = now;
        mCachedRows.clear();
        mCachedRowIndices.clear();
        return false;
    }
    if (now < mLastTypeTime + kTypeBurstTicks) {
        mTypeBuffer += key;
    } else {
        mTypeBuffer = key;
        mCachedRows.clear();
        mCachedRowIndices.clear();
    }
    mLastTypeTime = now;

    if (mCachedRows.size() != ListCount())
        RebuildTypeSelectCache();

    const int n = mTypeBuffer.size();
    for (int i = 0; i < mCachedRows.size(); ++i) {
        const QString &entry = mCachedRows.at(i);
        if (Basic::SameText(entry.left(n), mTypeBuffer) || Basic::StrComp(entry, mTypeBuffer) > 0) {
            SetListIndex(mCachedRowIndices.at(i));
            break;
        }
    }
    return true;
}

void MegaListbox::RebuildTypeSelectCache()
{
    mCachedRows.clear();
    mCachedRowIndices.clear();
    for (int row = 0; row < ListCount(); ++row) {
        const QString text = Cell(row, TypeSelectColumn);
        int lo = 0;
        int hi = int(mCachedRows.size()) - 1;
        int mid = hi / 2;
        while (hi >= lo) {
            const int order = Basic::StrComp(text, mCachedRows.at(mid));
            if (order < 0)
                hi = mid - 1;
            else if (order == 0)
                break;
            else
                lo = mid + 1;
            mid = lo + (hi - lo) / 2;
            if (hi < lo)
                mid = lo;
        }
        mCachedRows.insert(mid, text);
        mCachedRowIndices.insert(mid, row);
    }
}

bool MegaListbox::DoTabKey(int row, int column, bool backward)
{
    const int lastColumn = ColumnCount() - 1;
    if (!backward) {
        if (row == -1 && ColumnCount() > 1)
            row = 0;
        for (int i = row; i < ListCount(); ++i) {
            for (int j = i == row ? column + 1 : 0; j <= lastColumn; ++j) {
                if (i >= 0 && IsEditableCell(i, j)) {
                    doEditCell(i, j);
                    return true;
                }
            }
        }
    } else {
        if (row == -1)
            row = ListCount();
        for (int i = row; i >= 0; --i) {
            for (int j = i == row ? column - 1 : lastColumn; j >= 0; --j) {
                if (i < ListCount() && IsEditableCell(i, j)) {
                    doEditCell(i, j);
                    return true;
                }
            }
        }
    }
    SetListIndex(-1);
    return false;
}

void MegaListbox::doEditCell(int row, int column)
{
    EditCell(row, column);
    auto *delegate = static_cast<MegaListDelegate *>(itemDelegate());
    if (auto *line = qobject_cast<QLineEdit *>(delegate->EditorOf(model()->index(row, column))))
        line->setSelection(0, kEditorSelectAll);
}

QItemSelectionModel::SelectionFlags MegaListbox::selectionCommand(const QModelIndex &index, const QEvent *event) const
{
    const QItemSelectionModel::SelectionFlags command = QTableWidget::selectionCommand(index, event);
    // A click below the rows or one that would deselect the chosen row leaves the selection.
    if (RequiresSelection && SelectionType() == 0 && ListCount() > 0
        && (!index.isValid() || command.testFlag(QItemSelectionModel::Deselect)
            || command.testFlag(QItemSelectionModel::Toggle)))
        return QItemSelectionModel::NoUpdate;
    return command;
}

bool MegaListbox::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // The list itself decides when a cell is edited; Qt's own triggers are off.
    if (trigger != AllEditTriggers)
        return false;
    return QTableWidget::edit(index, trigger, event);
}

void MegaListbox::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    const QModelIndex index = static_cast<MegaListDelegate *>(itemDelegate())->IndexOf(editor);
    QTableWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (index.isValid()) {
        CellLostFocusEvent(index.row(), index.column());
        emit CellAction(index.row(), index.column());
    }
}

int MegaListbox::CellTextLeft(int row, int column) const
{
    const int checkBox = CellType(row, column) == TypeCheckBox ? kCheckBoxWidth : 0;
    return TextInset + CellAlignmentOffset(row, column) + checkBox;
}

bool MegaListbox::CellTextClipped(int row, int column) const
{
    return ColumnWidthActual(column) < QFontMetrics(QApplication::font()).horizontalAdvance(Cell(row, column));
}

bool MegaListbox::CursorOverText(int x, int y) const
{
    const QPoint at = FromListPoint(QPoint(x, y));
    const int row = rowAt(at.y());
    const int column = columnAt(at.x());
    if (row < 0 || column < 0)
        return false;
    const int textWidth = QFontMetrics(font()).horizontalAdvance(Cell(row, column));
    const int checkBox = CellType(row, column) == TypeCheckBox ? kCheckBoxWidth : 0;
    return x <= textWidth + CellAlignmentOffset(row, column) + checkBox + 10;
}

void MegaListbox::focusInEvent(QFocusEvent *event)
{
    QTableWidget::focusInEvent(event);
    HasFocus = true;
}

void MegaListbox::focusOutEvent(QFocusEvent *event)
{
    QTableWidget::focusOutEvent(event);
    // An option popup, a contextual menu or a cell editor of the list leaves it focused.
    if (event->reason() != Qt::PopupFocusReason && !isAncestorOf(QApplication::focusWidget()))
        HasFocus = false;
}

void MegaListbox::FocusMoved(QWidget *now)
{
    // The focus may leave from the list's cell editor, which the list itself does not see.
    if (HasFocus && now != this && !isAncestorOf(now))
        HasFocus = false;
}

void MegaListbox::enableMenuItems()
{
    const bool editing = CellEditorOpen();
    if (MenuItem *selectAll = MenuAccessors::EditSelectAll())
        selectAll->setEnabled(SelectionType() == 1 || editing);
    EnableMenuItems();
}

bool MegaListbox::handleMenu(const QString &name)
{
    if (!Basic::SameText(name, QStringLiteral("EditSelectAll")))
        return MenuHandler::handleMenu(name);
    NoChange = true;
    for (int row = ListCount() - 1; row >= 0; --row)
        SetSelected(row, true);
    NoChange = false;
    ChangeEvent();
    return false;
}

// ---- Drag and drop ------------------------------------------------------------------------------

bool MegaListbox::AcceptsDrag(const QDropEvent *event) const
{
    // Raw data is taken only from drags this program started.
    if (!event->source())
        return false;
    const QMimeData *item = event->mimeData();
    for (const QString &type : mAcceptedDragTypes) {
        if (item->hasFormat(type))
            return true;
    }
    return false;
}

bool MegaListbox::HandleDragOver(int x, int y, const QMimeData *item)
{
    if (!EnableDragFeedback)
        return false;
    int row = GetRowFromY(y);
    if (row < 0 || row >= ListCount()) {
        droppedOnRow = -1;
        dragOverRow = -1;
        RedrawRow(row);
        row = -1;
    }
    if (PreventHighlightOnDragOverEvent(row, item)) {
        droppedOnRow = -1;
        RedrawRow(row);
        RedrawRow(dragOverRow);
        dragOverRow = -1;
        return true;
    }
    droppedOnRow = row;
    if (row != dragOverRow)
        RedrawRow(dragOverRow);

    const int height = GetRowHeight();
    if (y > this->height() - height)
        SetScrollPosition(ScrollPosition() + std::abs(this->height() - y - height));
    else if (y < HeaderHeight())
        SetScrollPosition(ScrollPosition() + y - HeaderHeight());

    DraggingOverRowEvent(row);
    RedrawRow(row);
    dragOverRow = row;
    return false;
}

void MegaListbox::HandleDragExit()
{
    const int outlined = dragOverRow;
    dragOverRow = -1;
    viewport()->update();
    RedrawRow(outlined);
}

void MegaListbox::HandleDrop(const QMimeData *item)
{
    DroppedOnRowEvent(droppedOnRow, item);
    droppedOnRow = -1;
    dragOverRow = -1;
}

void MegaListbox::dragEnterEvent(QDragEnterEvent *event)
{
    if (AcceptsDrag(event) || (mEnableDragReorder && event->source() == this))
        event->acceptProposedAction();
    else
        event->ignore();
}

void MegaListbox::dragMoveEvent(QDragMoveEvent *event)
{
    const QPoint at = ToListPoint(event->position().toPoint());
    if (mEnableDragReorder && event->source() == this) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
        return;
    }
    if (!AcceptsDrag(event) || HandleDragOver(at.x(), at.y(), event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void MegaListbox::dragLeaveEvent(QDragLeaveEvent *event)
{
    HandleDragExit();
    event->accept();
}

void MegaListbox::dropEvent(QDropEvent *event)
{
    const QPoint at = ToListPoint(event->position().toPoint());
    if (mEnableDragReorder && event->source() == this) {
        const int newPosition = qBound(0, GetRowFromY(at.y()), ListCount());
        if (!HandleRowReorder(newPosition)) {
            event->setDropAction(Qt::CopyAction);
            event->accept();
        }
        return;
    }
    if (!AcceptsDrag(event)) {
        event->ignore();
        return;
    }
    HandleDrop(event->mimeData());
    event->acceptProposedAction();
}

bool MegaListbox::HandleRowReorder(int newPosition)
{
    const int from = ListIndex();
    if (from < 0 || DragReorderRowsEvent(newPosition))
        return true;
    MoveRow(from, newPosition);
    return false;
}

void MegaListbox::MoveRow(int from, int newPosition)
{
    const int to = newPosition > from ? newPosition - 1 : newPosition;
    if (to == from || to < 0 || to >= ListCount())
        return;
    QList<QTableWidgetItem *> cells;
    for (int c = 0; c < ColumnCount(); ++c)
        cells << takeItem(from, c);
    NoChange = true;
    removeRow(from);
    insertRow(to);
    for (int c = 0; c < ColumnCount(); ++c)
        setItem(to, c, cells.at(c));
    NoChange = false;
    SetListIndex(to);
}

void MegaListbox::contextMenuEvent(QContextMenuEvent *event)
{
    const QPoint at = ToListPoint(viewport()->mapFrom(this, event->pos()));
    QMenu menu(this);
    if (!ConstructContextualMenuEvent(menu, at.x(), at.y()) || menu.isEmpty())
        return;
    if (QAction *chosen = menu.exec(event->globalPos()))
        emit ContextualMenuAction(chosen);
}

// ---- Export, clipboard and column layout --------------------------------------------------------

QDomDocument MegaListbox::AsXML()
{
    // Element names come from headings; an invalid one must be reported, not written.
    const auto policy = QDomImplementation::invalidDataPolicy();
    QDomImplementation::setInvalidDataPolicy(QDomImplementation::ReturnNullNode);
    auto restore = qScopeGuard([policy] { QDomImplementation::setInvalidDataPolicy(policy); });

    QDomDocument document;
    QDomElement results = document.createElement(QStringLiteral("results"));
    document.appendChild(results);
    for (int c = 0; c < ColumnCount(); ++c) {
        QDomElement header = document.createElement(QStringLiteral("header"));
        results.appendChild(header);
        header.appendChild(document.createTextNode(Basic::ReplaceAll(Heading(c), QStringLiteral(" "), QString())));
    }
    QDomNode node;
    for (int r = 0; r < ListCount(); ++r) {
        if (AddRowToXMLEvent(r, results, document, node))
            continue;
        QDomElement result = document.createElement(QStringLiteral("result"));
        results.appendChild(result);
        for (int c = 0; c < ColumnCount(); ++c) {
            const QString name = Heading(c).toLower().remove(QLatin1Char(' '));
            QDomElement field = document.createElement(name);
            if (field.isNull()) {
                Presenter::Tell(QStringLiteral("Query Error ")
                                    + QStringLiteral("\"%1\" is not a valid XML element name.").arg(name),
                                {}, Presenter::Icon::Stop, this);
                return QDomDocument();
            }
            result.appendChild(field);
            field.appendChild(document.createTextNode(Cell(r, c)));
        }
    }
    return document;
}

QStringList MegaListbox::Headings() const
{
    QStringList headings;
    for (int c = 0; c < ColumnCount(); ++c)
        headings << Heading(c);
    return headings;
}

QString MegaListbox::AsTabDelimited() const
{
    return Headings().join(QLatin1Char('\t')) + kLineEnd + Cell(-1, -1);
}

QString MegaListbox::AsCSV() const
{
    // Every cell quoted as standard CSV writes it; commas and line ends stay inside the quotes.
    auto quoted = [](const QString &text) {
        return QLatin1Char('"') + StringUtils::CSVify(text) + QLatin1Char('"');
    };
    QString text = Headings().join(QLatin1Char(',')) + kCSVLineEnd;
    for (int r = 0; r < ListCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < ColumnCount(); ++c)
            cells << quoted(Cell(r, c));
        text += cells.join(QLatin1Char(',')) + kCSVLineEnd;
    }
    return text;
}

void MegaListbox::CopyColumnToClipboard(int column) const
{
    QApplication::clipboard()->setText(GetColumnAsArray(column).join(QLatin1Char('\n')));
}

void MegaListbox::PastClipboardtoColumn(int column)
{
    const QString text = QApplication::clipboard()->text();
    if (column >= ColumnCount() || text.isEmpty())
        return;
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList pieces = text.split(lineEnd);
    // A copied column usually ends with a line end; it does not mean one more empty row.
    if (pieces.size() > 1 && pieces.last().isEmpty())
        pieces.removeLast();
    for (const QString &piece : pieces) {
        AddRow(QString());
        SetCell(LastIndex(), column, piece);
    }
}

void MegaListbox::ColumnWidthsSave()
{
    if (!savedColumnWidths)
        savedColumnWidths = std::make_unique<Dictionary>();
    for (int c = 0; c < ColumnCount(); ++c) {
        if (ColumnWidthActual(c) > 0)
            savedColumnWidths->SetValue(Heading(c), ColumnWidthActual(c));
    }
}

void MegaListbox::ColumnWidthsApply(int defaultWidth)
{
    if (!savedColumnWidths)
        return;
    QStringList widths;
    for (int c = 0; c < ColumnCount(); ++c) {
        int w = savedColumnWidths->Value(Heading(c), defaultWidth).toInt();
        if (w < 1)
            w = QFontMetrics(font()).horizontalAdvance(Heading(c));
        SetColumnWidthActual(c, w);
        widths << QString::number(w);
    }
    SetColumnWidths(widths.join(QLatin1Char(',')));
}

void MegaListbox::SwapColumn(int first, int second)
{
    if (first == second)
        return;
    const int firstWidth = ColumnWidthActual(first);
    SetColumnWidthActual(first, ColumnWidthActual(second));
    SetColumnWidthActual(second, firstWidth);

    const QString firstHeading = Heading(first);
    SetHeading(first, Heading(second));
    SetHeading(second, firstHeading);

    if (mDraggingcolumn == first)
        mDraggingcolumn = second;
    else if (mDraggingcolumn == second)
        mDraggingcolumn = first;

    for (int row = 0; row < ListCount(); ++row) {
        const QString text = Cell(row, first);
        SetCell(row, first, Cell(row, second));
        SetCell(row, second, text);
        const QVariant tag = CellTag(row, first);
        SetCellTag(row, first, CellTag(row, second));
        SetCellTag(row, second, tag);
    }

    if (mSortedColumn >= 0 && (mSortedColumn == first || mSortedColumn == second)) {
        const int direction = ColumnSortDirection(mSortedColumn);
        const int moved = mSortedColumn == first ? second : first;
        SetColumnSortDirection(moved, direction);
        SetSortedColumn(moved);
    }
}

QImage MegaListbox::GetColumnAsPicture(int column, int extraHeight)
{
    QWidget *host = window();
    const QPoint origin = mapTo(host, QPoint(0, 0));
    const int height = this->height() + extraHeight - (HorizontalScrollBarVisible() ? 14 : 0);
    const QRect area(origin.x() + ColumnLeft(column) - ScrollPositionX(), origin.y() - extraHeight,
                     ColumnWidthActual(column), height);
    return host->grab(area).toImage();
}
