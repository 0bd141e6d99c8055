/*
 * Moves or stretches controls by the difference between the current size and the design size. Each
 * placement starts from the stored frame, not the control's present one, so repeated resizes add
 * up no error.
 */
#include "windowing/ControlLocks.h"

void ControlLocks::Add(QWidget *control, const QRect &frame, int edges)
{
    control->setGeometry(frame);
    mEntries.append({control, frame, edges});
}

void ControlLocks::Apply(const QSize &size) const
{
    for (const Entry &entry : mEntries)
        if (entry.control)
            entry.control->setGeometry(FrameFor(entry.frame, entry.edges, size));
}

QRect ControlLocks::FrameFor(const QRect &frame, int edges, const QSize &size) const
{
    return Follow(frame, edges, size.width() - mDesignSize.width(), size.height() - mDesignSize.height());
}

QRect ControlLocks::Follow(const QRect &frame, int edges, int dW, int dH)
{
    QRect placed = frame;
    // With dW = 50, a frame at left 10 and width 100 becomes 150 wide when held to both sides, or
    // moves to left 60 when held to the right alone.
    if (edges & Right) {
        if (edges & Left)
            placed.setWidth(frame.width() + dW);
        else
            placed.moveLeft(frame.left() + dW);
    }
    if (edges & Bottom) {
        if (edges & Top)
            placed.setHeight(frame.height() + dH);
        else
            placed.moveTop(frame.top() + dH);
    }
    return placed;
}
