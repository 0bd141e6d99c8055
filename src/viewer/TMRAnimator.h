#pragma once

#include "app/cDisplayObject.h"

#include <QList>
#include <QPointer>
#include <QTimer>

class cObjectDisplay;

// Advances the animation step of a list of a display's items every 50 ms and redraws them. The
// same item may be listed more than once; it then steps once per entry. When its last entry goes
// the animator asks the display to drop it.
class TMRAnimator : public QTimer {
    Q_OBJECT
public:
    static constexpr int kPeriod = 50;

    // Starts ticking at once with the one item.
    TMRAnimator(const cDisplayObjectRef &item, cObjectDisplay *display);

    void AddObject(const cDisplayObjectRef &item);
    void SetDisplayer(cObjectDisplay *display) { Displayer = display; }
    // Removes the item's first entry; the flag has no effect.
    void RemoveObject(const cDisplayObjectRef &item, bool flag);
    // One animation tick.
    void Action();

    // The last index of the animated entries, -1 for none.
    int RowCount() const { return mRowCount; }
    const QList<cDisplayObjectRef> &RowsToAnimate() const { return mRowsToAnimate; }

private:
    QList<cDisplayObjectRef> mRowsToAnimate;
    QPointer<cObjectDisplay> Displayer;
    int mRowCount = -1;
};
