/*
 * Sets up the item display and adds, removes and looks up its items. RemoveObject and
 * RemoveObjects clear the selection, announce an item while it is still in the list, take it out,
 * reposition the rest, select a neighbour and then redraw and adjust the scroll bars.
 * DeleteAllObjects empties the list without announcing each item. ObjCount is the last valid
 * index, not the number of items, so it is -1 for an empty list.
 */
#include "viewer/cObjectDisplay.h"

#include "viewer/ViewerResources.h"
#include "viewer/cObjectDisplayInternal.h"

#include <QGuiApplication>
#include <QPainter>
#include <QThread>
#include <QTimer>
#include <unordered_set>
#include <utility>

using namespace cObjectDisplayInternal;

cObjectDisplay::cObjectDisplay(QWidget *parent) : DoubleClickCanvas(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // A timer, not a queued call: it runs out after the paint that an update has asked for.
    mFreeLetGo = new QTimer(this);
    mFreeLetGo->setSingleShot(true);
    connect(mFreeLetGo, &QTimer::timeout, this, [this] { mLetGo.clear(); });
    mDragRepeat = new QTimer(this);
    mDragRepeat->setInterval(kDragRepeatMs);
    // Drag handling repeats while the button is held still: it keeps auto-scrolling and
    // following the heading band.
    connect(mDragRepeat, &QTimer::timeout, this, [this] {
        // Replays the last drag position, and stops the timer once tracking has ended or the
        // button is up.
        if (IsTracking() && (QGuiApplication::mouseButtons() & Qt::LeftButton))
            MouseDrag(mLastDrag.x(), mLastDrag.y());
        else
            mDragRepeat->stop();
    });
}

cObjectDisplay::~cObjectDisplay() = default;

// ---- Opening ----------------------------------------------------------------------------

void cObjectDisplay::Open()
{
    NoUpdate = true;
    LastAddedX = LeftPadding();
    LastAddedY = TopPadding();
    ObjectHeight = kOpenObjectHeight;
    ObjectWidth = mMode == DisplayLayout::ListMode ? GetTotalColumnWidth() : kOpenIconWidth;
    setColumnCount(1);
    NoUpdate = false;
    pheaderSortUp = ViewerResources::GetPNGPicture(QStringLiteral("header-sort-up.png"));
    pheaderSortDown = ViewerResources::GetPNGPicture(QStringLiteral("header-sort-down.png"));
    if (LightStyleHeaders)
        mHeaderHeight = kLightHeaderHeight;
    BackgroundColor = QColor(0xFF, 0xFF, 0xFF);
    // Comes last, so that a subclass such as cDomainViewer changes the mode of a display whose
    // sizes and pictures are already set.
    RaiseOpen();
}

void cObjectDisplay::closeEvent(QCloseEvent *event)
{
    CloseAnimator();
    DoubleClickCanvas::closeEvent(event);
}

// ---- Items ------------------------------------------------------------------------------

void cObjectDisplay::Pause(int milliseconds) const
{
    // Sleeps on the calling thread, so events wait meanwhile. With the default pauses an added
    // item takes at least 10 x 10 = 100 ms and a removed one 11 x 20 = 220 ms, or 2200 ms with
    // Shift.
    if (milliseconds > 0)
        QThread::msleep(ulong(milliseconds));
}

void cObjectDisplay::RunEffect(const cDisplayObjectRef &item, int index, bool shrinking)
{
    const bool slow = shrinking && (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier);
    const int pause = shrinking ? RemoveEffectPause * (slow ? 10 : 1) : AddEffectPause;
    // The factor moves by tenths in double arithmetic: ten steps in, eleven steps out.
    for (double factor = shrinking ? 1.0 : 0.1; shrinking ? factor > 0 : factor < 1.0;
         factor += shrinking ? -0.1 : 0.1) {
        // Each step is shown before the pause that follows it.
        DrawDirectNow(Layout().DrawnArea(QPoint(item->x, item->y)), [&](QPainter &g) {
            // Item positions do not move with scrolling; taking off the scroll offset gives the
            // place in the control.
            emit DrawObject(&g, item, item->x - ScrollX, item->y - ScrollY, ObjectWidth, ObjectHeight, index,
                            factor, shrinking);
        });
        Pause(pause);
    }
}

void cObjectDisplay::AddObject(const cDisplayObjectRef &item, bool withEffect)
{
    if (!item)
        return;
    AdjustLastAddedXY();
    // The item needs its place before RunEffect draws it. AdjustXY later moves LastAddedX and
    // LastAddedY on for the next item.
    item->x = LastAddedX;
    item->y = LastAddedY;
    MyObjects.append(item);
    if (withEffect)
        RunEffect(item, ObjCount(), false);
    emit ObjectAdded(item);
    AdjustXY(LastAddedX, LastAddedY);
    // With NoUpdate set, many items can be added without a redraw for each; the caller then has to
    // refresh the display.
    if (!NoUpdate) {
        RefreshDisplay();
        AdjustScrollBars();
    }
}

void cObjectDisplay::RemoveObject(const cDisplayObjectRef &item, bool withEffect)
{
    const int index = GetObjectIndex(item);
    if (index >= 0)
        RemoveObject(index, withEffect);
}

void cObjectDisplay::RemoveObject(int index, bool withEffect)
{
    if (index < 0 || index > ObjCount())
        return;
    RemoveAllSelection();
    const cDisplayObjectRef item = MyObjects.at(index);
    if (withEffect)
        RunEffect(item, index, true);
    emit ObjectRemoved(item);
    MyObjects.removeAt(index);
    // Every later item moves up a slot at once, so a hit test never finds an item where it is
    // no longer shown.
    AdjustAllShapesXY();
    // `index` now names the item that followed. Taking index 4 out of 5 items leaves 3 as the last
    // index, so that item is selected; taking out the only item reports Change with null.
    if (index <= ObjCount())
        SelectObject(MyObjects.at(index), false, true);
    else if (index - 1 >= 0)
        SelectObject(MyObjects.at(ObjCount()), false, true);
    else
        emit Change(nullptr);
    RefreshDisplay();
    AdjustScrollBars();
}

void cObjectDisplay::RemoveObjects(const QList<cDisplayObjectRef> &items)
{
    if (items.isEmpty())
        return;
    // Looking up addresses in a set keeps this to one pass over the items, instead of a search for
    // each item taken.
    std::unordered_set<const cDisplayObject *> gone;
    for (const cDisplayObjectRef &item : items)
        gone.insert(item.get());
    QList<cDisplayObjectRef> kept;
    QList<cDisplayObjectRef> taken;
    kept.reserve(MyObjects.size());
    // The kept item that takes the place of the last one taken.
    qsizetype next = -1;
    for (const cDisplayObjectRef &item : std::as_const(MyObjects)) {
        if (gone.count(item.get()) == 0) {
            kept.append(item);
            continue;
        }
        taken.append(item);
        // With B and D taken from A B C D E, `next` ends as 2, the place of E in `kept`. When the
        // last item is taken, `next` equals the size of `kept` and the last kept item is selected
        // instead.
        next = kept.size();
    }
    if (taken.isEmpty())
        return;
    DropSelection();
    for (const cDisplayObjectRef &item : std::as_const(taken))
        emit ObjectRemoved(item);
    MyObjects = std::move(kept);
    AdjustAllShapesXY();
    if (next < MyObjects.size())
        SelectObject(MyObjects.at(next), false, true);
    else if (!MyObjects.isEmpty())
        SelectObject(MyObjects.last(), false, true);
    else
        emit Change(nullptr);
    RefreshDisplay();
    AdjustScrollBars();
}

void cObjectDisplay::DeleteAllObjects()
{
    CloseAnimator();
    if (!SelectedObjects.isEmpty())
        emit Change(nullptr);
    SelectedObjects.clear();
    mLetGo.clear();
    // The exchange empties MyObjects at once, while mLetGo keeps its references to the old items
    // until mFreeLetGo runs out.
    mLetGo = std::exchange(MyObjects, {});
    if (!mLetGo.isEmpty())
        mFreeLetGo->start(0);
    ScrollX = 0;
    ScrollY = 0;
    LastAddedX = LeftPadding();
    LastAddedY = TopPadding();
    emit UpdateScrollXY(0, 0);
    Resized();
}

void cObjectDisplay::Resized()
{
    if (mMode == DisplayLayout::ListMode)
        ObjectWidth = GetTotalColumnWidth();
    else
        SetOptimalColumns();
    // Positions depend on the width or column count set just above, so they are worked out after
    // it and before the redraw.
    AdjustAllShapesXY();
    RefreshDisplay();
    AdjustScrollBars();
}

int cObjectDisplay::GetObjectIndex(const cDisplayObjectRef &item) const
{
    if (!item)
        return -1;
    for (int i = 0; i < MyObjects.size(); ++i)
        if (MyObjects.at(i) == item)
            return i;
    return -1;
}

bool cObjectDisplay::Selected(int index) const
{
    return index >= 0 && index <= ObjCount() && MyObjects.at(index)->Selected;
}

cDisplayObjectRef cObjectDisplay::GetObject(int index) const
{
    // On an empty list ObjCount is -1, so no index passes both tests and even 0 gives null.
    return index >= 0 && index <= ObjCount() ? MyObjects.at(index) : nullptr;
}
