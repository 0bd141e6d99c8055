/*
 * Timer ticks raise the State of listed items and have the display redraw them; removing the last
 * entry asks the display to close the animator.
 */
#include "viewer/TMRAnimator.h"

#include "viewer/cObjectDisplay.h"

TMRAnimator::TMRAnimator(const cDisplayObjectRef &item, cObjectDisplay *display) : QTimer(display)
{
    SetDisplayer(display);
    AddObject(item);
    connect(this, &QTimer::timeout, this, &TMRAnimator::Action);
    setSingleShot(false);
    start(kPeriod);
}

void TMRAnimator::AddObject(const cDisplayObjectRef &item)
{
    mRowsToAnimate.append(item);
    ++mRowCount;
}

void TMRAnimator::RemoveObject(const cDisplayObjectRef &item, bool flag)
{
    Q_UNUSED(flag)
    const qsizetype index = mRowsToAnimate.indexOf(item);
    if (index < 0)
        return;
    mRowsToAnimate.removeAt(index);
    // Holds the last index, not the size, so it moves with the list and reaches -1 when that
    // empties.
    --mRowCount;
    if (mRowCount == -1 && Displayer)
        Displayer->CloseAnimator();
}

void TMRAnimator::Action()
{
    if (!Displayer) {
        stop();
        return;
    }
    // Read once: entries removed during the tick are skipped, not revisited.
    for (int n = mRowCount; n >= 0; --n) {
        // With three entries n starts at 2; if that redraw removes two, index 1 is skipped and 0
        // still steps.
        if (n >= mRowsToAnimate.size())
            continue;
        const cDisplayObjectRef item = mRowsToAnimate.at(n);
        if (item) {
            ++item->State;
            if (Displayer)
                Displayer->RefreshObject(item);
        } else {
            RemoveObject(nullptr, false);
        }
    }
}
