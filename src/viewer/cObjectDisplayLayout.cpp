/*
 * Works out where the items lie, how many columns fit and what scrolling is needed, by asking a
 * DisplayLayout filled from the current members. Each change of size, mode or column count is
 * stored in the members first, since the layout is read from them, and the content size then goes
 * to the owner through UpdateBars. Scrolling is only asked for here: the methods emit
 * UpdateScrollXY and leave ScrollX and ScrollY alone. The owner may resize the display while it
 * handles UpdateBars, which AdjustScrollBars() expects.
 */
#include "viewer/cObjectDisplay.h"

#include "viewer/cObjectDisplayInternal.h"

#include <algorithm>

using namespace cObjectDisplayInternal;

DisplayLayout cObjectDisplay::Layout() const
{
    // A snapshot: later changes to the members do not reach it, so code that changes Columns,
    // ObjectWidth or the scroll position has to take a new one before it calculates further.
    DisplayLayout layout;
    layout.Mode = mMode;
    layout.ObjectWidth = ObjectWidth;
    layout.ObjectHeight = ObjectHeight;
    layout.HeaderHeight = mHeaderHeight;
    layout.Columns = Columns;
    layout.ScrollX = ScrollX;
    layout.ScrollY = ScrollY;
    layout.Width = width();
    layout.Height = height();
    return layout;
}

// ---- Layout -------------------------------------------------------------------------------

void cObjectDisplay::AdjustAllShapesXY()
{
    const DisplayLayout layout = Layout();
    int x = layout.LeftPadding(), y = layout.TopPadding();
    // AdjustXY moves x and y on to the next place, so each item gets the place reached by the walk
    // before it. Places are in content coordinates, with no scrolling subtracted.
    for (const cDisplayObjectRef &item : std::as_const(MyObjects)) {
        item->x = x;
        item->y = y;
        layout.AdjustXY(x, y);
    }
}

void cObjectDisplay::AdjustLastAddedXY()
{
    if (ListCount() < 1) {
        LastAddedX = LeftPadding();
        LastAddedY = TopPadding();
        return;
    }
    // The place after the last item, where the next one added will go. It is derived from that
    // item's stored place, which therefore has to be up to date.
    LastAddedX = MyObjects.last()->x;
    LastAddedY = MyObjects.last()->y;
    AdjustXY(LastAddedX, LastAddedY);
}

void cObjectDisplay::SetColumns(int n)
{
    if (n <= 0)
        return;
    // The count is kept even when the width comes out the same and nothing is redrawn. The items'
    // stored places are not touched here; AdjustAllShapesXY() does that.
    Columns = n;
    const int wanted = Layout().ViewAreaWidth(n);
    if (wanted != ViewAreaWidth) {
        ViewAreaWidth = wanted;
        RefreshDisplay();
        AdjustScrollBars();
    }
}

bool cObjectDisplay::SetOptimalColumns()
{
    if (mMode != DisplayLayout::IconMode)
        return false;
    const int n = Layout().OptimalColumns();
    if (n == Columns)
        return false;
    SetColumns(n);
    return true;
}

void cObjectDisplay::AdjustObjectSize(int width, int height)
{
    if (width == ObjectWidth && height == ObjectHeight)
        return;
    ObjectWidth = width;
    ObjectHeight = height;
    // The column count comes before the places, which depend on it.
    SetOptimalColumns();
    AdjustAllShapesXY();
    RefreshDisplay();
    AdjustScrollBars();
}

void cObjectDisplay::AdjustRelativeObjectSize(int dw, int dh)
{
    if (dw != 0 || dh != 0)
        AdjustObjectSize(ObjectWidth + dw, ObjectHeight + dh);
}

void cObjectDisplay::SetObjectHeight(int value)
{
    ObjectHeight = value;
    AdjustScrollBars();
}

void cObjectDisplay::AdjustScrollBars()
{
    if (NoUpdate)
        return;
    // The owner makes room for a scroll bar that appears by narrowing the display, and gives the
    // room back when the bar goes: the tiles are laid out again for the width left, so that none
    // lies under the bar, and that content reported. A second pass is the last: fewer columns
    // make more rows, which keep the bar, and more columns fewer rows, which need none.
    for (int pass = 0; pass < 2; ++pass) {
        const QSize content = Layout().ContentSize(ListCount(), GetTotalColumnWidth());
        mReportedHeight = content.height();
        // Read before the signal, because the owner may resize the display inside it. A width of
        // 800 before and 783 after means that a bar has appeared and the columns must be counted
        // again.
        const int widthBefore = width();
        emit UpdateBars(content.width(), content.height());
        if (mMode != DisplayLayout::IconMode || width() == widthBefore)
            return;
        const int columns = Layout().OptimalColumns();
        if (columns <= 0 || columns == Columns)
            return;
        // Set directly, as SetColumns() would call AdjustScrollBars() again from inside this loop.
        Columns = columns;
        ViewAreaWidth = Layout().ViewAreaWidth(columns);
        AdjustAllShapesXY();
        RefreshDisplay();
    }
}

int cObjectDisplay::GetTotalColumnWidth() const
{
    // Rows reach at least the right edge of the view: a width of 500 scrolled by 40, with columns
    // ending at 300, gives 540.
    return std::max(width() + ScrollX, DisplayLayout::RightEdge(ListColumns));
}

void cObjectDisplay::setColumnCount(int n)
{
    // n is the index of the last column, not a count: 2 keeps three columns and -1 none. The loop
    // adds missing columns with their starting width, so the resize only ever cuts.
    n = std::max(n, -1);
    while (ListColumns.size() < n + 1)
        ListColumns.append(cDisplayColumn(QString(), kNewColumnWidth));
    ListColumns.resize(n + 1);
    mColumnCount = n;
    RefreshDisplay();
}

bool cObjectDisplay::ObjectInView(const cDisplayObjectRef &item, int &where) const
{
    return item && Layout().ObjectInView(QPoint(item->x, item->y), where);
}

void cObjectDisplay::RefreshDisplay()
{
    Redraw();
}

// ---- View mode and scrolling --------------------------------------------------------------

void cObjectDisplay::setMode(int value)
{
    // Stored first, because SetOptimalColumns() does nothing unless the mode is already IconMode.
    mMode = value;
    if (mMode == DisplayLayout::ListMode)
        ObjectWidth = GetTotalColumnWidth();
    else
        SetOptimalColumns();
    emit ViewChanged();
    Resized();
    ScrollToSelection();
}

void cObjectDisplay::AdjustScrollForObject(const cDisplayObjectRef &item)
{
    if (!item)
        return;
    // However far above or below the view the item lies, the least scrolling that shows it whole.
    const DisplayLayout layout = Layout();
    const QPoint at(item->x, item->y);
    const int y = layout.ScrollShowing(at);
    int where = 0;
    // At most one request goes out: sideways scrolling is considered only when the vertical
    // position needs no change.
    if (y != ScrollY)
        emit UpdateScrollXY(ScrollX, y);
    else if (!layout.ObjectInView(at, where) && where == DisplayLayout::OutHorizontally)
        emit UpdateScrollXY(item->x - LeftPadding(), ScrollY);
}

void cObjectDisplay::ScrollToSelection()
{
    if (SelCount() == 0)
        return;
    const cDisplayObjectRef item = GetObject(Listindex());
    int where = 0;
    // Puts the first selected item at the top of the view, whereas AdjustScrollForObject() moves
    // no further than it must.
    if (item && !ObjectInView(item, where))
        emit UpdateScrollXY(ScrollX, item->y - TopPadding());
}

void cObjectDisplay::ScrollToEnd()
{
    if (ListCount() > 0)
        emit UpdateScrollXY(ScrollX, MyObjects.last()->y + ObjectHeight);
}
