#pragma once

#include "viewer/TMRAnimator.h"
#include "viewer/cObjectDisplay.h"

#include <QPointer>

// An item display (cObjectDisplay or a subclass) with a row animator: single rows can be stepped
// by a 50 ms timer, and an item can be added with its fade-in through one call. The animator is
// made on the first AnimateRowStart and dropped when its last row stops, when the display closes
// or when all items go.
template <class Display>
class RowAnimatedDisplay : public Display {
public:
    using Display::Display;
    using Display::RemoveObject;

    // Puts the item at the index into the row animator, creating the animator when there is none.
    void AnimateRowStart(int index)
    {
        if (index < 0 || index > this->ListCount() - 1)
            return;
        const cDisplayObjectRef item = this->MyObjects.at(index);
        if (TMRDoAnimate)
            TMRDoAnimate->AddObject(item);
        else
            TMRDoAnimate = new TMRAnimator(item, this);
    }

    // Takes one entry of the item at the index out of the row animator and shows the item at rest.
    void AnimateRowStop(int index)
    {
        if (!TMRDoAnimate || index < 0 || index > this->ListCount() - 1)
            return;
        StopAnimating(this->MyObjects.at(index));
    }

    void AddObjectWithEffect(const cDisplayObjectRef &item) { this->AddObject(item, true); }

    void RemoveObject(int index, bool withEffect = false) override
    {
        if (TMRDoAnimate)
            AnimateRowStop(index);
        Display::RemoveObject(index, withEffect);
    }

    void RemoveObjects(const QList<cDisplayObjectRef> &items) override
    {
        if (TMRDoAnimate) {
            for (const cDisplayObjectRef &item : items)
                StopAnimating(item);
        }
        Display::RemoveObjects(items);
    }

    // Drops the animator whatever it still holds. It may be the animator's own tick that asks,
    // so it is stopped now and deleted once control is back in the event loop.
    void CloseAnimator() override
    {
        if (!TMRDoAnimate)
            return;
        TMRDoAnimate->stop();
        TMRDoAnimate->SetDisplayer(nullptr);
        TMRDoAnimate->deleteLater();
        TMRDoAnimate = nullptr;
    }

    TMRAnimator *RowAnimator() const { return TMRDoAnimate; }

private:
    void StopAnimating(const cDisplayObjectRef &item)
    {
        // The last row out may drop the animator.
        if (!TMRDoAnimate)
            return;
        TMRDoAnimate->RemoveObject(item, false);
        if (item->State > 0) {
            item->State = 0;
            this->RefreshObject(item);
        }
    }

    QPointer<TMRAnimator> TMRDoAnimate;
};
