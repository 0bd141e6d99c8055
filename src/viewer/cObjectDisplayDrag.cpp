#include "viewer/cObjectDisplay.h"

#include "viewer/cObjectDisplayInternal.h"

#include <QTimer>
#include <algorithm>
#include <cstdlib>

using namespace cObjectDisplayInternal;

// ---- Dragging: the heading band, column widths and the selection rectangle ----------------

void cObjectDisplay::MouseDrag(int x, int y)
{
    if (mMode == DisplayLayout::ListMode && dragRectHeight < 1) {
        if (ColumnToResize >= 0) {
            cDisplayColumn &column = ListColumns[ColumnToResize];
            column.WidthActual = std::max(DragColumnOriginalWidth + x - DragStartX, column.MinWidthActual);
            RefreshDisplay();
            AdjustScrollBars();
        } else if (y >= 0 && y <= mHeaderHeight && x >= 0 && x < width()) {
            const int column = DisplayLayout::ColumnAt(ListColumns, x + ScrollX);
            if (column >= 0)
                HeaderDown = column;
            RefreshDisplay();
            AdjustScrollBars();
        } else if (HeaderDown >= 0) {
            HeaderDown = -1;
            setHeadingIndex(-1);
            RefreshDisplay();
        }
    }

    const bool inProgress = dragRectHeight > 0;
    if (!inProgress && std::abs(x - LastX) <= kDragThreshold && std::abs(y - LastY) <= kDragThreshold)
        return;
    if (!inProgress) {
        if ((mMode == DisplayLayout::ListMode && y <= mHeaderHeight) || ColumnToResize >= 0)
            return;
        // The owner's drag runs its own event loop: no repeated drag handling may start another.
        const bool repeating = mDragRepeat->isActive();
        mDragRepeat->stop();
        if (MouseDragEvent(x, y)) {
            EndTracking();
            return;
        }
        if (repeating)
            mDragRepeat->start();
    }

    dragRectWidth = x;
    dragRectHeight = y;
    NoUpdate = true;
    CheckifObjectInRect(LastX, LastY, x, y);

    const int H = height();
    if (H < y && y < H + kAutoScrollZone) {
        const int maximum = VerticalScrollMaximum ? VerticalScrollMaximum() : std::max(0, mReportedHeight - H);
        if (ScrollY < maximum)
            LastY -= y - H;
        emit UpdateScrollXY(0, ScrollY + y - H);
    } else if (y < mHeaderHeight) {
        const int d = std::abs(y);
        if (ScrollY > 0)
            LastY += d;
        emit UpdateScrollXY(0, ScrollY - d);
    }

    NoUpdate = false;
    RefreshDisplay();
}

void cObjectDisplay::CheckifObjectInRect(int x1, int y1, int x2, int y2)
{
    // Items outside leave the selection in one pass and items inside join it in index order; a
    // selection that changed raises one Change, with the last item that joined (else the latest
    // still selected), so the owner reacts once however many items the rectangle takes.
    const DisplayLayout layout = Layout();
    QList<cDisplayObjectRef> joining;
    bool leaving = false;
    for (const cDisplayObjectRef &item : std::as_const(MyObjects)) {
        const bool inside = layout.CellInRect(QPoint(item->x, item->y), x1, y1, x2, y2);
        if (inside && !item->Selected) {
            joining.append(item);
        } else if (!inside && item->Selected) {
            item->Selected = false;
            leaving = true;
        }
    }
    if (leaving)
        SelectedObjects.removeIf([](const cDisplayObjectRef &item) { return !item->Selected; });
    for (const cDisplayObjectRef &item : std::as_const(joining))
        SelectObject(item, true, true);
    if (!joining.isEmpty())
        emit Change(joining.last());
    else if (leaving)
        emit Change(SelectedObjects.isEmpty() ? nullptr : SelectedObjects.last());
}

bool cObjectDisplay::MouseDragEvent(int x, int y)
{
    Q_UNUSED(x) Q_UNUSED(y)
    return false;
}
