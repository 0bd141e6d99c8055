/*
 * Turns mouse presses and releases into MouseDown, MouseUp and doDoubleClick calls for a subclass.
 * A press starts the tracking, a release counts only while it lasts, and Release compares it with
 * the stored time and place of the previous one.
 */
#include "viewer/DoubleClickCanvas.h"

#include <QApplication>
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <cstdlib>

qint64 DoubleClickCanvas::Ticks() const
{
    // The monotonic clock counts from system start, so a cleared last release (0) lies far back.
    QElapsedTimer now;
    now.start();
    return now.msecsSinceReference();
}

int DoubleClickCanvas::DoubleClickInterval() const
{
    return QApplication::doubleClickInterval();
}

Qt::KeyboardModifiers DoubleClickCanvas::KeyModifiers() const
{
    return mModifiers ? *mModifiers : QGuiApplication::keyboardModifiers();
}

void DoubleClickCanvas::mousePressEvent(QMouseEvent *event)
{
    mModifiers = event->modifiers();
    const QPoint at = event->position().toPoint();
    // Set before MouseDown, so a handler that calls EndTracking there suppresses the release.
    mTracking = event->button() != Qt::RightButton;
    MouseDown(at.x(), at.y());
    mModifiers.reset();
    event->accept();
}

void DoubleClickCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (!mTracking)
        return;
    mTracking = false;
    mModifiers = event->modifiers();
    const QPoint at = event->position().toPoint();
    Release(at.x(), at.y());
    mModifiers.reset();
}

void DoubleClickCanvas::Release(int x, int y)
{
    const qint64 now = Ticks();
    if (now - lastClickTicks <= DoubleClickInterval() && std::abs(x - lastClickX) <= kDoubleClickTolerance &&
        std::abs(y - lastClickY) <= kDoubleClickTolerance)
        doDoubleClick(x, y);
    // Stored between the two calls: a value doDoubleClick gives these fields is overwritten, while
    // one set in MouseUp stays for the next release.
    lastClickTicks = now;
    lastClickX = x;
    lastClickY = y;
    MouseUp(x, y);
}
