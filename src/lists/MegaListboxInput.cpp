/*
 * Turns Qt's mouse, key, focus and menu events into the list's own events and signals, and falls
 * back on QTableWidget for what no handler takes. A press goes through the row buttons,
 * MouseDownEvent and HandleCellClick before the table sees it, and mPressAnswered carries the
 * outcome on to the move, release and double-click handlers. Keys become text in keyText and run
 * through HandleKey, which ends in type selection, while a cell editor's keys are judged in
 * HandleEditorKey. Both key paths use DoTabKey to find the next editable cell.
 */
#include "lists/MegaListbox.h"

#include "app/Clock.h"
#include "app/HelpTags.h"
#include "app/MenuAccessors.h"
#include "app/MenuItem.h"
#include "lists/MegaListDelegate.h"
#include "lists/MegaListboxInternal.h"
#include "platform/Basic.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>

#include <cmath>

using namespace MegaListboxInternal;

namespace {

// The key as the framework's KeyDown hands it on: control characters for the editing keys.
QString keyText(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Backspace: return Basic::Chr(8);
    case Qt::Key_Tab:
    // Both directions give the same character, so callers that care about the direction must also
    // ask isShiftTab.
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
    // Shift is left out on purpose of the mask: a capital letter must still count as typing in
    // TypeSelect.
    return event->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier);
}

} // namespace

// ---- Input ------------------------------------------------------------------------------------

qint64 MegaListbox::Ticks()
{
    // Converts milliseconds to sixtieths of a second, so 500 ms become 30 ticks. Intervals
    // compared with this value must be in ticks too.
    return Clock::Now().toMSecsSinceEpoch() * 60 / 1000;
}

void MegaListbox::HandleSelectionChange()
{
    if (NoChange)
        return;
    // Returning true here leaves LastRow and OldSelCount untouched, so the next call still
    // compares with the state before this change.
    if (LastSelectedRowEvent(LastRow))
        return;
    const int row = ListIndex();
    const int count = SelCount();
    // The count is compared as well, because in a multiple selection rows can be added or removed
    // while ListIndex() stays the same. ChangeEvent below does not depend on this test.
    if (row != LastRow || count != OldSelCount)
        emit SelectionChanged(row);
    if (!DontFireChange)
        ChangeEvent();
    // Read again: a Change handler may have moved the selection (and handled that change).
    LastRow = ListIndex();
    OldSelCount = SelCount();
}

// Takes list coordinates and works out the cell under the pointer. Scroll bar strips, the heading
// and the space outside the cells end the method early, leaving curRow and curCol as they were, so
// coming back to the same cell from there reports no new CellMouseEnter.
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
    // Adds up column widths until the sum passes the pointer. With widths 100 and 50, no scrolling
    // and x = 120, the sums are 100 and 150, so the column is 1 and left is 100.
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

// Takes x and y relative to the cell. A true result makes mousePressEvent stop before the table's
// own press handling, so the selection, check box and editor steps there are skipped.
bool MegaListbox::HandleCellClick(int row, int column, int x, int y)
{
    if (HasColumnOptions(column) && !ShowMenuHereEvent(row, column, x, y)) {
        // An editable cell opens its menu only from its right end, so the rest stays free for
        // editing: at a width of 100, x must be above 80. Other cells with options open it from
        // anywhere.
        if (!IsEditableCell(row, column) || x > ColumnWidthActual(column) - 20) {
            DisplayOptionsMenu(row, column);
            return true;
        }
    }
    const qint64 now = Ticks();
    // The system interval is converted to ticks, 400 ms giving 24, to match Ticks(). A second
    // press on another cell is a plain click. The double-click path returns without storing the
    // press, so a third press is still timed from the first.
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
    // Two coordinate systems are in play: Qt's index and rectangle lookups need the viewport
    // point, while the list's own events and buttons need the converted point.
    const QPoint viewportPoint = event->position().toPoint();
    const QPoint at = ToListPoint(viewportPoint);
    // Cleared on every press, so an earlier answered press cannot hold back the release of one
    // that the table handles.
    mPressAnswered = false;
    if (event->button() == Qt::LeftButton && !Buts.empty() && InButton(at.x(), at.y())) {
        // The press point is kept for mouseReleaseEvent, which decides whether the button was
        // really clicked. Nothing is fired yet.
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
        // The table handles the press first, so its selection change comes before the check box
        // toggles or the editor opens.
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
    // A button fires only if the pointer stayed within 5 pixels of the press both ways: after a
    // press at x = 100, a release from 95 to 105 counts. InButton is asked again, since the
    // pointer may have slid off the button even so.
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
    // Hover tracking runs during an answered press too, but the table is then kept out, so it
    // cannot start a drag selection from a press it never received.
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

// Needs a current row, so nothing is emitted while ListIndex() is negative.
void MegaListbox::CallDoubleClick()
{
    if (ListIndex() >= 0)
        emit DoubleClick(ListIndex());
}

void MegaListbox::enterEvent(QEnterEvent *event)
{
    QTableWidget::enterEvent(event);
    // Forgetting the last cell makes the first cell hovered after entry report CellMouseEnter,
    // even if it is the one the pointer left from.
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
            // The modified flag may be false here, because Tab lies outside the printable range
            // and TypeSelect turns it down either way. Unless a handler takes it, the key goes on
            // to Qt and can move the focus.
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
        // The pointer serves only for comparison and is dropped at once, because a later key event
        // can be created at the same address.
        mEditorKeyEvent = nullptr;
        QTableWidget::keyPressEvent(event);
        return;
    }
    if (HandleKey(keyText(event), isShiftTab(event), isModified(event)))
        return;
    QTableWidget::keyPressEvent(event);
}

// Offers the key to one taker after another and stops at the first that returns true:
// DeleteKeyEvent for Backspace, DoTabKey for Tab, KeyDownEvent, then type selection. False hands
// the key back to the table.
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
    // Committing must come before closing, while the editor still holds the text. NoHint keeps Qt
    // from choosing a next cell itself, as DoTabKey does that.
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    DoTabKey(row, column, isShiftTab(event));
    return true;
}

// Selects the row that best matches the characters typed in quick succession. Only a single
// character from 32 to 126 without modifiers counts; other keys drop the cached rows and return
// false, so arrows and shortcuts reach the table.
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
    // The gap is measured from the previous key, not from the first. With keys at ticks 100, 120
    // and 160, the second joins the first, but the third comes 40 ticks later and starts a new
    // text.
    if (now < mLastTypeTime + kTypeBurstTicks) {
        mTypeBuffer += key;
    } else {
        mTypeBuffer = key;
        mCachedRows.clear();
        mCachedRowIndices.clear();
    }
    mLastTypeTime = now;

    // Within a burst only a changed row count forces a rebuild. Changed cell text is picked up at
    // the next burst, which starts with an empty cache.
    if (mCachedRows.size() != ListCount())
        RebuildTypeSelectCache();

    const int n = mTypeBuffer.size();
    for (int i = 0; i < mCachedRows.size(); ++i) {
        const QString &entry = mCachedRows.at(i);
        // The cache is sorted, so the first entry that starts with the text or sorts after it is
        // the nearest match. With "apple" and "cherry", typing "b" selects "cherry", while "z"
        // leaves the selection alone.
        if (Basic::SameText(entry.left(n), mTypeBuffer) || Basic::StrComp(entry, mTypeBuffer) > 0) {
            SetListIndex(mCachedRowIndices.at(i));
            break;
        }
    }
    return true;
}

// Builds a sorted copy of the TypeSelectColumn texts by binary insertion. Rows "pear", "apple",
// "fig" give the texts "apple", "fig", "pear" and the row numbers 1, 2, 0. An equal text goes in
// front of the entry it matched.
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
        // Both lists take the insertion at the same position, since TypeSelect uses one index for
        // the two.
        mCachedRows.insert(mid, text);
        mCachedRowIndices.insert(mid, row);
    }
}

// Opens the nearest editable cell after or before the given one, row by row. Row -1 means no
// starting cell: backward begins at the end of the last row, forward at column 1 of row 0, or at
// row 0 itself in a one-column list. If none is found, the selection is cleared and false
// returned.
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
    // The cast gives null when the editor is not a line edit, and then no text is selected.
    if (auto *line = qobject_cast<QLineEdit *>(delegate->EditorOf(model()->index(row, column))))
        line->setSelection(0, kEditorSelectAll);
}

// Qt asks here what a press or key should do to the selection, and NoUpdate keeps it as it is. An
// empty list is exempt, having no row to keep.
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

// AllEditTriggers is what Qt passes when edit(index) is called from code, so such calls get
// through and single triggers such as a double click are refused.
bool MegaListbox::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // The list itself decides when a cell is edited; Qt's own triggers are off.
    if (trigger != AllEditTriggers)
        return false;
    return QTableWidget::edit(index, trigger, event);
}

void MegaListbox::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // The cell must be looked up before the base call, which releases the editor.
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
    // PaintCellBackground picks the selection colours by this flag, which is why it also stays set
    // while a cell editor or popup of the list has the focus.
    HasFocus = true;
}

void MegaListbox::focusOutEvent(QFocusEvent *event)
{
    QTableWidget::focusOutEvent(event);
    // An option popup, a contextual menu or a cell editor of the list leaves it focused.
    if (event->reason() != Qt::PopupFocusReason && !isAncestorOf(QApplication::focusWidget()))
        HasFocus = false;
}

// A null `now`, when no widget has the focus, clears the flag as well.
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
    // Mutes HandleSelectionChange while the rows are selected one by one, so that 100 rows lead to
    // one ChangeEvent and not to one for each row.
    NoChange = true;
    for (int row = ListCount() - 1; row >= 0; --row)
        SetSelected(row, true);
    NoChange = false;
    ChangeEvent();
    return false;
}

void MegaListbox::contextMenuEvent(QContextMenuEvent *event)
{
    const QPoint at = ToListPoint(viewport()->mapFrom(this, event->pos()));
    QMenu menu(this);
    if (!ConstructContextualMenuEvent(menu, at.x(), at.y()) || menu.isEmpty())
        return;
    // A dismissed menu returns null and emits nothing. The menu ends with this method, so a
    // receiver must not keep an action that the menu owns.
    if (QAction *chosen = menu.exec(event->globalPos()))
        emit ContextualMenuAction(chosen);
}
