/*
 * Handles two kinds of drag: a row of this list moved within it, and raw data dragged here from
 * within the program. Moves and drops test for the reorder first, which needs mEnableDragReorder
 * and this list as the source. For other drags, HandleDragOver tracks the row under the pointer
 * while EnableDragFeedback is on, and HandleDrop reports that row. From HandleDragOver and
 * HandleRowReorder, true means refused.
 */
#include "lists/MegaListbox.h"

#include <QDropEvent>
#include <QMimeData>

#include <cmath>

// ---- Drag and drop ------------------------------------------------------------------------------

bool MegaListbox::AcceptsDrag(const QDropEvent *event) const
{
    // Raw data is taken only from drags this program started.
    if (!event->source())
        return false;
    const QMimeData *item = event->mimeData();
    // One matching format is enough; with no types registered, no raw data is accepted.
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
    // Scrolls by one row for each pixel the pointer is inside the bottom row's height or above the
    // heading's lower edge. In a list 200 high with rows of 20, y = 190 scrolls down 10 rows; y =
    // 15 under a heading scrolls up 6.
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
    // The row is remembered before the field is cleared, so that its redraw no longer finds it
    // marked.
    const int outlined = dragOverRow;
    dragOverRow = -1;
    viewport()->update();
    RedrawRow(outlined);
}

void MegaListbox::HandleDrop(const QMimeData *item)
{
    // The event comes before the reset, while droppedOnRow still names the target.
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
        // Qt's item views remove the dragged rows at the source after a move action. Reporting a
        // copy prevents that, as MoveRow does the whole move itself.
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
        // ListCount itself is allowed and stands for the place after the last row.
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
    // newPosition counts places before the row is taken out, so a move down loses one: row 1
    // dropped at 4 ends as row 3, and dropped at 2 it stays put.
    const int to = newPosition > from ? newPosition - 1 : newPosition;
    if (to == from || to < 0 || to >= ListCount())
        return;
    QList<QTableWidgetItem *> cells;
    // takeItem hands over ownership of the items, so removeRow does not delete them; setItem gives
    // them back to the table.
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
