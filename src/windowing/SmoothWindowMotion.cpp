/*
 * Works out anchored rectangles and moves a window to them with an animation that is a child of
 * that window. The child's object name is the only record of a running motion: Destination looks
 * it up to learn where the window is heading, and Animate to stop it before starting another. Each
 * step passes through WindowList, which decides whether the position may be set.
 */
#include "windowing/SmoothWindowMotion.h"

#include "windowing/WindowList.h"

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

namespace SmoothWindowMotion {

QRect ResizeTarget(const QRect &content, int width, int height, int anchor)
{
    const double widthChange = width - content.width();
    const double heightChange = height - content.height();
    double top = content.top();
    double left = content.left();
    // Exclusive edges, one past the last pixel, unlike QRect::bottom() and right(), so that
    // subtracting the edges below gives the size directly.
    double bottom = content.top() + content.height();
    double right = content.left() + content.width();
    switch (anchor) {
    case kTopLeft:
        bottom += heightChange;
        right += widthChange;
        break;
    case kTopRight:
        left -= widthChange;
        bottom += heightChange;
        break;
    case kBottomLeft:
        top -= heightChange;
        right += widthChange;
        break;
    case kBottomRight:
        top -= heightChange;
        left -= widthChange;
        break;
    case kTopEdge:
        left -= widthChange / 2;
        right += widthChange / 2;
        bottom += heightChange;
        break;
    case kLeftEdge:
        top -= heightChange / 2;
        bottom += heightChange / 2;
        right += widthChange;
        break;
    case kBottomEdge:
        top -= heightChange;
        left -= widthChange / 2;
        right += widthChange / 2;
        break;
    case kRightEdge:
        left -= widthChange;
        top -= heightChange / 2;
        bottom += heightChange / 2;
        break;
    default:
        return content;
    }
    // Cutting the edges, not the size, keeps both on whole pixels. Left 100 and width 200 widened
    // to 205 about the top edge gives 97.5 and 302.5, cut to 97 and 302, so the width is 205.
    const int newTop = int(top);
    const int newLeft = int(left);
    return QRect(newLeft, newTop, int(right) - newLeft, int(bottom) - newTop);
}

namespace {

const char *const kMotionName = "SmoothWindowMotion";

QVariantAnimation *RunningMotion(const QWidget *window)
{
    return window->findChild<QVariantAnimation *>(QLatin1String(kMotionName), Qt::FindDirectChildrenOnly);
}

} // namespace

QRect Destination(const QWidget *window)
{
    const QVariantAnimation *running = RunningMotion(window);
    return running ? running->endValue().toRect() : window->geometry();
}

void Animate(QWidget *window, const QRect &target, std::function<void()> done)
{
    if (!window)
        return;
    if (QVariantAnimation *running = RunningMotion(window)) {
        // A stopped animation is deleted later, not at once, so without losing its name it could
        // still be found as the running motion. Stopped before its end it emits no finished
        // signal, so its `done` is not called.
        running->setObjectName(QString());
        running->stop();
    }
    auto *animation = new QVariantAnimation(window);
    animation->setObjectName(QLatin1String(kMotionName));
    animation->setDuration(kDurationMs);
    animation->setStartValue(window->geometry());
    animation->setEndValue(target);
    const QPointer<QWidget> guard(window);
    QObject::connect(animation, &QVariantAnimation::valueChanged, window, [guard](const QVariant &value) {
        if (guard)
            WindowList::SetContentGeometry(guard, value.toRect());
    });
    QObject::connect(animation, &QVariantAnimation::finished, window, [guard, target, done = std::move(done)] {
        if (!guard)
            return;
        // The final rectangle is set before `done` runs, so the callback sees the window in its
        // place.
        WindowList::SetContentGeometry(guard, target);
        guard->update();
        if (done)
            done();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace SmoothWindowMotion
