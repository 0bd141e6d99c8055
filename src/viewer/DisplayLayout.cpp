/*
 * Works out item places and scroll answers with plain arithmetic on the public fields, which the
 * caller sets beforehand. Slot turns an index into a content position; the view, hit and rectangle
 * tests take such a position and allow for the scroll offsets themselves. Icon mode fills rows of
 * Columns tiles with a gap after each, while list mode stacks rows under the heading band. The
 * static functions use none of these fields: they choose arrow-key targets and add up column
 * widths.
 */
#include "viewer/DisplayLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

void DisplayLayout::AdjustXY(int &x, int &y) const
{
    if (Mode == ListMode) {
        x = LeftPadding();
        y += ObjectHeight + ObjectPadding();
        return;
    }
    x += ObjectWidth + ObjectPadding();
    // The wrap is tested after the step: with tiles 200 wide and 3 columns, x runs 10, 220, 430,
    // then 640 meets the limit and a new row starts. With Columns 0 the limit is the left padding,
    // so every step wraps.
    if (x >= (ObjectPadding() + ObjectWidth) * Columns + LeftPadding()) {
        y += ObjectHeight + ObjectPadding();
        x = LeftPadding();
    }
}

QPoint DisplayLayout::Slot(int index) const
{
    if (Mode == ListMode)
        return {LeftPadding(), TopPadding() + index * ObjectHeight};
    const int columns = std::max(Columns, 1);
    return {LeftPadding() + (index % columns) * (ObjectWidth + ObjectPadding()),
            TopPadding() + (index / columns) * (ObjectHeight + ObjectPadding())};
}

QSize DisplayLayout::ContentSize(int count, int totalColumnWidth) const
{
    if (Mode == ListMode)
        return {totalColumnWidth, count * ObjectHeight + 1 + HeaderHeight};
    const int columns = std::max(Columns, 1);
    // A partly filled last row counts whole: 10 items in 4 columns give 3 rows. With tiles 200
    // high that makes 630, exactly where the last row's tiles end, as the top padding takes up the
    // final gap.
    const int rows = int(std::ceil(double(count) / columns));
    return {0, rows * (ObjectHeight + ObjectPadding())};
}

int DisplayLayout::OptimalColumns() const
{
    const int step = ObjectPadding() + ObjectWidth;
    return step > 0 ? Width / step : 0;
}

int DisplayLayout::ViewAreaWidth(int n) const
{
    return n * (ObjectPadding() + ObjectWidth) + 2 * LeftPadding() + 11;
}

bool DisplayLayout::ObjectInView(QPoint item, int &where) const
{
    if (Mode == ListMode) {
        if (ScrollY + HeaderHeight <= item.y() && item.y() + ObjectHeight <= ScrollY + Height)
            return true;
        where = OutVertically;
        return false;
    }
    // Vertically only the tile's top edge is tested, so one cut off at the bottom still passes. A
    // tile out both ways reports OutVertically, and `where` is left untouched when the item is in
    // view.
    if (!(ScrollY <= item.y() && item.y() <= ScrollY + Height - TopPadding())) {
        where = OutVertically;
        return false;
    }
    if (!(ScrollX <= item.x() && item.x() + ObjectWidth <= ScrollX + Width - LeftPadding())) {
        where = OutHorizontally;
        return false;
    }
    return true;
}

QRect DisplayLayout::DrawnArea(QPoint item) const
{
    return QRect(item.x() - ScrollX, item.y() - ScrollY, ObjectWidth + DrawingSlack, ObjectHeight);
}

bool DisplayLayout::CellShown(QPoint item) const
{
    const int top = ScrollY + (Mode == ListMode ? TopPadding() : 0);
    return item.y() + ObjectHeight > top && item.y() < ScrollY + Height;
}

int DisplayLayout::ScrollShowing(QPoint item) const
{
    const int topShown = item.y() - TopPadding();
    const int bottomShown = item.y() + ObjectHeight + ObjectPadding() - Height;
    if (topShown < ScrollY)
        return topShown;
    // Scrolls down just far enough: with Height 500 and ScrollY 0, a tile 200 high at y 430 gives
    // 140. With Height 150 its bottom would need 490, so the minimum picks 420 and keeps the top
    // in sight.
    if (bottomShown > ScrollY)
        return std::min(bottomShown, topShown);
    return ScrollY;
}

int DisplayLayout::FirstDrawnIndex() const
{
    if (Mode == ListMode) {
        // Rows above the view are never drawn; the walk may start one row above it.
        const int row = ObjectHeight > 0 ? (ScrollY - TopPadding()) / ObjectHeight - 1 : 0;
        return std::max(row, 0);
    }
    if (ScrollY <= TopPadding() + ObjectHeight)
        return 0;
    const int step = ObjectHeight + ObjectPadding();
    return int(std::floor(double(TopPadding() + ScrollY) / step)) * Columns;
}

bool DisplayLayout::CellContains(QPoint item, int x, int y) const
{
    const int cx = x + ScrollX;
    const int cy = y + ScrollY;
    return item.x() <= cx && cx <= item.x() + ObjectWidth && item.y() <= cy && cy <= item.y() + ObjectHeight;
}

bool DisplayLayout::CellInRect(QPoint item, int x1, int y1, int x2, int y2) const
{
    const int top = std::min(y1, y2), bottom = std::max(y1, y2);
    const int cellTop = item.y() - ScrollY;
    if (!(top < cellTop + ObjectHeight && cellTop < bottom))
        return false;
    if (Mode == ListMode)
        return true;
    const int left = std::min(x1, x2), right = std::max(x1, x2);
    const int cellLeft = item.x() - ScrollX;
    return left < cellLeft + ObjectWidth && cellLeft < right;
}

int DisplayLayout::KeyTarget(int keyCode, int mode, int anchor, int last, int columns)
{
    const bool none = anchor < 0;
    const int step = mode == ListMode ? 1 : columns;
    switch (keyCode) {
    case LeftArrowKey:
        if (mode == ListMode)
            return -1;
        return none ? last : (anchor > 0 ? anchor - 1 : -1);
    case RightArrowKey:
        if (mode == ListMode)
            return -1;
        return none ? 0 : (anchor < last ? anchor + 1 : -1);
    case UpArrowKey:
        if (none)
            return last;
        return step > 0 && anchor >= step ? anchor - step : -1;
    case DownArrowKey:
        if (none)
            return 0;
        // A step past the end yields no target instead of the last item: from index 7 with 4
        // columns and last index 10, the sum 11 gives -1. So does a column count of 0.
        return step > 0 && anchor + step <= last ? anchor + step : -1;
    default:
        return -1;
    }
}

int DisplayLayout::TotalWidth(const QList<cDisplayColumn> &columns)
{
    int sum = 0;
    for (const cDisplayColumn &column : columns)
        sum += column.WidthActual;
    return sum;
}

int DisplayLayout::RightEdge(const QList<cDisplayColumn> &columns)
{
    return ListColumnsLeft + TotalWidth(columns);
}

int DisplayLayout::EdgeNear(const QList<cDisplayColumn> &columns, int contentX)
{
    int edge = ListColumnsLeft;
    for (int i = 0; i < columns.size(); ++i) {
        edge += columns[i].WidthActual;
        if (edge - 4 < contentX && contentX < edge + 4)
            return i;
    }
    return -1;
}

int DisplayLayout::ColumnAt(const QList<cDisplayColumn> &columns, int contentX)
{
    if (contentX < ListColumnsLeft)
        return -1;
    int edge = ListColumnsLeft;
    for (int i = 0; i < columns.size(); ++i) {
        edge += columns[i].WidthActual;
        // A point exactly on an edge belongs to the column right of it, and a column of width 0 is
        // never hit.
        if (contentX < edge)
            return i;
    }
    return -1;
}
