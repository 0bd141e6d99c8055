/*
 * Turns presses in the top and bottom bands into window moves and window events into calls of the
 * subclass's hooks. SetBorder stores the band heights that the press handler tests and, through
 * ApplyContentBorder, the metrics that painting uses. A drag goes to the desktop first; if it
 * declines, the mouse handlers move the window themselves until the button is released. Activation
 * and minimised state are kept in flags, updated before the matching hook runs.
 */
#include "windowing/AsyncDragWindow.h"

#include "platform/RuntimeException.h"
#include "windowing/WindowList.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

AsyncDragWindow::AsyncDragWindow(QWidget *parent, Qt::WindowFlags flags)
    : WindowMenuWindow(parent, flags)
{
}

void AsyncDragWindow::setLeft(int left)
{
    WindowMenuWindow::setLeft(left);
    lastLeft = left;
}

void AsyncDragWindow::setTop(int top)
{
    WindowMenuWindow::setTop(top);
    lastTop = top;
}

void AsyncDragWindow::OpenHandler()
{
    if (Frame() == WindowList::kMetalFrame && !Composite)
        throw RuntimeException(QStringLiteral("AsyncDragWindows with metal frames must be composite."));
    lastLeft = Left();
    lastTop = Top();
    Open();
}

bool AsyncDragWindow::SetBorder(int top, int bottom)
{
    if (!SetWindowBorder(top, bottom))
        return false;
    // The heights are stored only after SetWindowBorder has run, because it compares the new top
    // with the old one to decide on the extra layout pass.
    iTopBorder = top;
    iBottomBorder = bottom;
    return true;
}

bool AsyncDragWindow::SetWindowBorder(int top, int bottom)
{
    using BorderWindowSupport::HIContentBorderMetrics;
    // A changed top band is first applied one point deeper at the bottom, so that the whole
    // border is laid out again rather than only its top.
    if (top != iTopBorder)
        ApplyContentBorder(HIContentBorderMetrics{float(top), 0, float(bottom + 1), 0});
    // Going from 0 and 0 to a top of 20 and a bottom of 30 applies 20/31 first, then 20/30.
    ApplyContentBorder(HIContentBorderMetrics{float(top), 0, float(bottom), 0});
    return true;
}

void AsyncDragWindow::ApplyContentBorder(const BorderWindowSupport::HIContentBorderMetrics &border)
{
    mBorder = border;
    update();
}

void AsyncDragWindow::StartDrag()
{
    if (windowHandle() && windowHandle()->startSystemMove())
        return;
    // Without the desktop's move the window follows the pointer until the button is released.
    if (WindowList::CanPlaceWindows()) {
        mDraggingByHand = true;
        // The offset is taken from the frame's corner, title bar included, because move() places
        // the frame; otherwise the window would jump at the first movement.
        mDragOffset = QCursor::pos() - frameGeometry().topLeft();
    }
}

void AsyncDragWindow::changeEvent(QEvent *event)
{
    WindowMenuWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) {
        bIsFront = isActiveWindow();
        if (bIsFront)
            Activate();
        else
            Deactivate();
    } else if (event->type() == QEvent::WindowStateChange) {
        const bool minimized = isMinimized();
        // This event also comes for maximising and full screen, so the hooks run only when the
        // minimised state itself has changed.
        if (minimized == bWindowCollapsed)
            return;
        bWindowCollapsed = minimized;
        if (minimized)
            Minimize();
        else
            Restore();
    }
}

void AsyncDragWindow::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // PreventDrag is asked before the bands are tested, so it also hears of left presses outside
    // them. With both borders at 0 no point inside the window starts a drag.
    if (event->button() == Qt::LeftButton && !PreventDrag(at.x(), at.y()) &&
        (at.y() < iTopBorder || at.y() > Height() - iBottomBorder)) {
        event->accept();
        StartDrag();
        return;
    }
    if (MouseDown(at.x(), at.y()))
        event->accept();
    else
        WindowMenuWindow::mousePressEvent(event);
}

void AsyncDragWindow::mouseMoveEvent(QMouseEvent *event)
{
    // During a drag by hand the base class sees no move events.
    if (mDraggingByHand) {
        move(event->globalPosition().toPoint() - mDragOffset);
        return;
    }
    WindowMenuWindow::mouseMoveEvent(event);
}

void AsyncDragWindow::mouseReleaseEvent(QMouseEvent *event)
{
    mDraggingByHand = false;
    WindowMenuWindow::mouseReleaseEvent(event);
}

void AsyncDragWindow::paintEvent(QPaintEvent *event)
{
    // The base class paints first, so the bands lie on top of its drawing.
    WindowMenuWindow::paintEvent(event);
    QPainter painter(this);
    const auto band = [&](int top, int height) {
        if (height <= 0)
            return;
        QLinearGradient shade(0, top, 0, top + height);
        shade.setColorAt(0, palette().color(QPalette::Midlight));
        shade.setColorAt(1, palette().color(QPalette::Mid));
        painter.fillRect(QRect(0, top, width(), height), shade);
    };
    band(0, int(mBorder.top));
    band(height() - int(mBorder.bottom), int(mBorder.bottom));
}
