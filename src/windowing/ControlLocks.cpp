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
    const int dx = size.width() - mDesignSize.width();
    const int dy = size.height() - mDesignSize.height();
    QRect placed = frame;
    if (edges & Right) {
        if (edges & Left)
            placed.setWidth(frame.width() + dx);
        else
            placed.moveLeft(frame.left() + dx);
    }
    if (edges & Bottom) {
        if (edges & Top)
            placed.setHeight(frame.height() + dy);
        else
            placed.moveTop(frame.top() + dy);
    }
    return placed;
}
