/*
 * Turns mouse, wheel, key, focus and context menu events into changes of selection, column width,
 * sort order and scroll position. The Qt handlers at the end unpack each event and pass plain
 * coordinates or key text to the methods above them, which report back through signals. A press
 * and the drag after it share state: LastX and LastY hold the pressed point, a dragRectHeight
 * above zero means a selection rectangle is running, and ColumnToResize and HeaderDown are -1 when
 * idle. Hovering near a column edge sets ColumnToResize before the button goes down, and MouseUp
 * settles whichever gesture was running.
 */
#include "viewer/cObjectDisplay.h"

#include "app/CharacterReferences.h"
#include "app/MenuAccessors.h"
#include "app/MenuItem.h"
#include "app/StringFunctions.h"
#include "viewer/cObjectDisplayInternal.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>

using namespace cObjectDisplayInternal;

// ---- Mouse --------------------------------------------------------------------------------

cDisplayObjectRef cObjectDisplay::GetObjectAtOffset(int x, int y) const
{
    // A point the hook claims counts as empty space, so MouseDown clears the selection there.
    if (PreventObjectClick && PreventObjectClick(x, y))
        return nullptr;
    const DisplayLayout layout = Layout();
    // The first item in index order whose cell holds the point wins.
    for (const cDisplayObjectRef &item : MyObjects)
        if (layout.CellContains(QPoint(item->x, item->y), x, y))
            return item;
    return nullptr;
}

double cObjectDisplay::TextWidth(const QString &text) const
{
    return StringFunctions::GetStringWidth(text, QStringLiteral("System"), 12);
}

// True when x lies beyond the text, or beyond the right edge of column 0. MouseDown then treats
// the press as one beside the name. With the text ending at 120, x = 125 still counts as on it and
// 126 does not.
bool cObjectDisplay::InColumnTextArea(int x, const cDisplayObjectRef &item, int column) const
{
    if (mColumnCount < 0 || !item || column < 0 || column > mColumnCount)
        return false;
    // Measured from where the rows draw column 0, so a press on a name's last letters is on it.
    const QString key = ListColumns.at(column).ColumnTag.toString();
    const double textEnd = DisplayLayout::ListColumnsLeft + ColumnAlignment(0)
                           + TextWidth(CharacterReferences::Shown(key, item->GetPropertyAsString(key)));
    return x > DisplayLayout::RightEdge(ListColumns.mid(0, 1)) || x > textEnd + kTextAreaSlack;
}

// A plain press replaces the selection, Control toggles the pressed item, and Shift extends from
// the item selected last.
void cObjectDisplay::MouseDown(int x, int y)
{
    setFocus(Qt::MouseFocusReason);
    dragRectWidth = 0;
    dragRectHeight = 0;
    // A press in the heading band keeps the selection and the old LastX and LastY; MouseDrag picks
    // the pressed heading from here.
    if (mMode == DisplayLayout::ListMode && y <= mHeaderHeight)
        return;
    const cDisplayObjectRef item = GetObjectAtOffset(x, y);
    LastX = x;
    LastY = y;
    if (!item) {
        // Selecting nothing is one Change, however many items were selected.
        DropSelection();
        emit Change(nullptr);
        RefreshDisplay();
        return;
    }

    const Qt::KeyboardModifiers modifiers = KeyModifiers();
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool command = modifiers & Qt::ControlModifier;

    // A lone selected item is set aside instead of cleared at once, so that moving the selection
    // from one item to another redraws two items and not the whole display.
    cDisplayObjectRef setAside;
    // An already selected item pressed on its text keeps the whole selection, so several items can
    // be dragged together.
    if (!shift && !command &&
        (!item->Selected || (mMode == DisplayLayout::ListMode && InColumnTextArea(x, item, 0)))) {
        if (SelCount() == 1)
            setAside = SelectedObjects.first();
        else
            RemoveAllSelection();
    }

    // The range joins quietly: the Change of the press below tells of the whole of it.
    if (shift && SelCount() > 0) {
        const int anchor = GetObjectIndex(SelectedObjects.last());
        const int clicked = GetObjectIndex(item);
        if (anchor >= 0) {
            // Going up, from 5 to 2, the loop takes 5, 4, 3 and 2. Going down, from 2 to 5, it
            // takes 2, 3 and 4, and the pressed item 5 joins with the SelectObject call below.
            if (clicked <= anchor) {
                for (int i = anchor; i >= clicked; --i)
                    SelectObject(MyObjects.at(i), true, true);
            } else {
                for (int i = anchor; i < clicked; ++i)
                    SelectObject(MyObjects.at(i), true, true);
            }
        }
    }

    AdjustScrollForObject(item);

    const bool swapOne = setAside && setAside != item;
    if (swapOne) {
        SelectObject(setAside, true, false);
        RefreshObject(setAside);
    } else if (!setAside) {
        RefreshDisplay();
    }
    SelectObject(item, true, command ? !item->Selected : true);
    if (swapOne)
        RefreshObject(item);

    // Both signals go out after the selection has settled, Change first.
    emit Change(item);
    emit MouseDownObject(item, x, y);
}

void cObjectDisplay::MouseUp(int x, int y)
{
    Q_UNUSED(x) Q_UNUSED(y)
    mDragRepeat->stop();
    // The signal carries the column's index, so it must go out before ColumnToResize is cleared.
    if (ColumnToResize >= 0)
        emit ColumnsAdjusted(ColumnToResize);
    ColumnToResize = -1;
    DragStartX = -1;

    if (HeaderDown >= 0) {
        bool resort = false;
        // A click on the heading already sorted by reverses its direction, for example 1 to -1.
        // setHeadingIndex returns early for an unchanged index, so the reversed order needs its
        // own Sort.
        if (mHeadingIndex == HeaderDown) {
            setColumnSortDirection(HeaderDown, -ColumnSortDirection(HeaderDown));
            resort = true;
        }
        NoUpdate = true;
        setHeadingIndex(HeaderDown);
        if (resort)
            Sort();
        HeaderDown = -1;
        NoUpdate = false;
        RefreshDisplay();
    } else if (dragRectHeight > 0) {
        // The release that ends a rectangle never begins a double click.
        lastClickTicks = 0;
        dragRectWidth = 0;
        dragRectHeight = 0;
        RefreshDisplay();
    }
}

void cObjectDisplay::MouseMove(int x, int y)
{
    if (mMode == DisplayLayout::ListMode) {
        // Cleared on each move, so a resize stays armed just while the pointer is near an edge.
        ColumnToResize = -1;
        if (y >= 0 && y <= mHeaderHeight) {
            // Column edges are in content coordinates, hence the added ScrollX. DragStartX is
            // turned back: an edge at 300 with ScrollX 40 gives 260, and dragging to 280 widens
            // the column by 20.
            const int column = DisplayLayout::EdgeNear(ListColumns, x + ScrollX);
            if (column >= 0) {
                setCursor(Qt::SplitHCursor);
                ColumnToResize = column;
                DragStartX = DisplayLayout::RightEdge(ListColumns.mid(0, column + 1)) - ScrollX;
                DragColumnOriginalWidth = ListColumns.at(column).WidthActual;
                return;
            }
        }
    }
    if (cursor().shape() == Qt::SplitHCursor)
        unsetCursor();
}

void cObjectDisplay::doDoubleClick(int x, int y)
{
    if (mMode == DisplayLayout::ListMode && y <= mHeaderHeight)
        return;
    if (const cDisplayObjectRef item = GetObjectAtOffset(x, y))
        emit DoubleClickObject(item);
}

bool cObjectDisplay::MouseWheel(int x, int y, int deltaX, int deltaY)
{
    // The target is not clamped here: at ScrollY 10, one step back asks for -10. Returning false
    // makes wheelEvent ignore the event, so Qt passes it on to the parent widget.
    Q_UNUSED(x) Q_UNUSED(y)
    emit UpdateScrollXY(ScrollX + kWheelStep * deltaX, ScrollY + kWheelStep * deltaY);
    return false;
}

bool cObjectDisplay::ConstructContextualMenu(QMenu *base, int x, int y)
{
    if (mMode == DisplayLayout::ListMode && y <= mHeaderHeight) {
        // The display's own columns menu goes before the application's. popup returns at once, so
        // the hook below is still asked about the base menu.
        QMenu *columns = ViewColumnsMenu.data();
        if (!columns) {
            if (MenuItem *item = MenuAccessors::ViewColumns())
                columns = item->Submenu();
        }
        if (columns)
            columns->popup(QCursor::pos());
    }
    return ConstructContextualMenuEvent(base, x, y);
}

// Adds nothing and returns false, so contextMenuEvent shows no menu.
bool cObjectDisplay::ConstructContextualMenuEvent(QMenu *base, int x, int y)
{
    Q_UNUSED(base) Q_UNUSED(x) Q_UNUSED(y)
    return false;
}

// ---- Keys ---------------------------------------------------------------------------------

void cObjectDisplay::DoKeyDown(const QString &key)
{
    // A key without text, such as Shift alone, gives -1.
    const int code = key.isEmpty() ? -1 : key.at(0).unicode();
    if (code != DisplayLayout::BackspaceKey && ListCount() >= 2) {
        const cDisplayObjectRef anchor = SelectedObjects.isEmpty() ? nullptr : SelectedObjects.last();
        const int target =
            DisplayLayout::KeyTarget(code, mMode, anchor ? GetObjectIndex(anchor) : -1, ObjCount(), Columns);
        // A negative target means that the key moves nothing.
        if (target >= 0) {
            const cDisplayObjectRef item = MyObjects.at(target);
            AdjustScrollForObject(item);
            const Qt::KeyboardModifiers modifiers = KeyModifiers();
            if (!(modifiers & (Qt::ShiftModifier | Qt::ControlModifier))) {
                RemoveAllSelection();
                SelectObject(item, false, true);
                RefreshDisplay();
            } else {
                SelectObject(item, false, true);
                if (anchor)
                    RefreshObject(anchor);
                RefreshObject(item);
            }
        }
    }
    // Sent for every key, after any move, so listeners see the new selection.
    emit KeyDown(key);
}

// ---- Qt events ----------------------------------------------------------------------------

void cObjectDisplay::mousePressEvent(QMouseEvent *event)
{
    DoubleClickCanvas::mousePressEvent(event);
    mLastDrag = event->position().toPoint();
    if (IsTracking()) {
        // Drag handling runs from the press on, moving or not, as the heading click needs.
        mModifiers = event->modifiers();
        MouseDrag(mLastDrag.x(), mLastDrag.y());
        mModifiers.reset();
        mDragRepeat->start();
    }
}

void cObjectDisplay::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (IsTracking() && (event->buttons() & Qt::LeftButton)) {
        mLastDrag = at;
        MouseDrag(at.x(), at.y());
        // Tracking is tested again because MouseDrag ends it when the owner's drag takes over; the
        // repeat must not start then.
        if (IsTracking() && !mDragRepeat->isActive())
            mDragRepeat->start();
    } else if (!event->buttons()) {
        MouseMove(at.x(), at.y());
    }
}

void cObjectDisplay::mouseReleaseEvent(QMouseEvent *event)
{
    mDragRepeat->stop();
    DoubleClickCanvas::mouseReleaseEvent(event);
}

void cObjectDisplay::wheelEvent(QWheelEvent *event)
{
    // A positive step moves the view towards the end of the content. Touchpads send fractions
    // of a step; they add up until a whole step is reached.
    mWheelAngle -= event->angleDelta();
    // Division drops the fraction, which stays in mWheelAngle. With 120 to a step, three turns of
    // 50 give 0, 0 and then 1 step, with 30 left over.
    const QPoint steps(mWheelAngle.x() / QWheelEvent::DefaultDeltasPerStep,
                       mWheelAngle.y() / QWheelEvent::DefaultDeltasPerStep);
    mWheelAngle -= steps * QWheelEvent::DefaultDeltasPerStep;
    const QPoint at = event->position().toPoint();
    if (steps.isNull() || !MouseWheel(at.x(), at.y(), steps.x(), steps.y()))
        event->ignore();
}

void cObjectDisplay::keyPressEvent(QKeyEvent *event)
{
    QString key;
    switch (event->key()) {
    // The Delete key deletes as Backspace does on the keyboards the commands were made for.
    case Qt::Key_Backspace:
    case Qt::Key_Delete: key = KeyText(DisplayLayout::BackspaceKey); break;
    case Qt::Key_Left: key = KeyText(DisplayLayout::LeftArrowKey); break;
    case Qt::Key_Right: key = KeyText(DisplayLayout::RightArrowKey); break;
    case Qt::Key_Up: key = KeyText(DisplayLayout::UpArrowKey); break;
    case Qt::Key_Down: key = KeyText(DisplayLayout::DownArrowKey); break;
    default: key = event->text(); break;
    }
    // Held just for this call, so the modifiers of this key press do not leak into later handling.
    mModifiers = event->modifiers();
    DoKeyDown(key);
    mModifiers.reset();
    event->accept();
}

void cObjectDisplay::focusInEvent(QFocusEvent *event)
{
    GotFocus();
    DoubleClickCanvas::focusInEvent(event);
}

void cObjectDisplay::focusOutEvent(QFocusEvent *event)
{
    LostFocus();
    DoubleClickCanvas::focusOutEvent(event);
}

void cObjectDisplay::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    // exec blocks until the menu closes and returns null when nothing was chosen, so the local
    // menu outlives its use.
    if (ConstructContextualMenu(&menu, event->pos().x(), event->pos().y()) && !menu.isEmpty()) {
        if (QAction *chosen = menu.exec(event->globalPos()))
            emit ContextualMenuAction(chosen);
    }
    event->accept();
}
