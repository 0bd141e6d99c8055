/*
 * Resizes a window around a fixed corner, edge or centre. PlanResize works out the target from the
 * frame and content positions alone; SmoothResize slides there if the window is really on show,
 * then sets the final geometry in either case.
 */
#include "platform/CarbonDeclares.h"

#include "platform/RuntimeException.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

namespace CarbonDeclares {

namespace {
constexpr int kSlideMilliseconds = 150;

// Half a delta, brought back to whole pixels on its own for each edge.
int minusHalf(int edge, int delta) { return int(edge - delta / 2.0); }
// Both halves cut after the sum: edges 10 and 20 with a delta of 5 become 7 and 22, 5 wider in
// all.
int plusHalf(int edge, int delta) { return int(edge + delta / 2.0); }

// The offscreen and minimal platforms have no display, so waiting for an animation there would be
// pointless.
bool onRealScreen(const QWidget &window)
{
    const QString platform = QGuiApplication::platformName();
    return window.isVisible() && platform != QStringLiteral("offscreen") && platform != QStringLiteral("minimal");
}

// Blocks until the animation ends. The window is the connection's context, so the lambda isn't
// called once the window is gone.
void slide(QWidget &window, const QRect &from, const QRect &to)
{
    QVariantAnimation animation;
    animation.setDuration(kSlideMilliseconds);
    animation.setStartValue(from);
    animation.setEndValue(to);
    QObject::connect(&animation, &QVariantAnimation::valueChanged, &window,
                     [&window](const QVariant &value) { window.setGeometry(value.toRect()); });
    QEventLoop loop;
    QObject::connect(&animation, &QVariantAnimation::finished, &loop, &QEventLoop::quit);
    animation.start();
    // User input waits, but other events run, so the window can be deleted meanwhile.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}
} // namespace

bool IsTiger() { return true; }
bool IsLeopard() { return true; }

ResizePlan PlanResize(const QRect &frame, const QPoint &content, int dW, int dH, int anchor)
{
    int top = frame.top(), left = frame.left();
    // QRect's own bottom() and right() lie one pixel inside; these edges make the final
    // subtractions give true sizes.
    int bottom = frame.top() + frame.height(), right = frame.left() + frame.width();
    int T = content.y(), L = content.x();
    switch (anchor) {
    case 0:
        bottom += dH, right += dW;
        break;
    case 1:
        left -= dW, bottom += dH, L -= dW;
        break;
    case 2:
        top -= dH, right += dW, T -= dH;
        break;
    case 3:
        // With dW 20 and dH 10, a frame at (100, 100) moves to (80, 90), and its bottom right
        // stays put.
        top -= dH, left -= dW, T -= dH, L -= dW;
        break;
    case 4:
        left = minusHalf(left, dW), bottom += dH, right = plusHalf(right, dW), L = minusHalf(L, dW);
        break;
    case 5:
        top = minusHalf(top, dH), bottom = plusHalf(bottom, dH), right += dW, T = minusHalf(T, dH);
        break;
    case 6:
        top -= dH, left = minusHalf(left, dW), right = plusHalf(right, dW), T -= dH, L = minusHalf(L, dW);
        break;
    case 7:
        top = minusHalf(top, dH), left -= dW, bottom = plusHalf(bottom, dH), T = minusHalf(T, dH), L -= dW;
        break;
    default:
        break;
    }
    return {QRect(left, top, right - left, bottom - top), QPoint(L, T)};
}

void SmoothResize(QWidget *window, int width, int height, int anchor)
{
    if (!window)
        throw NilObjectException(QStringLiteral("CarbonDeclares.SmoothResize: nil window"));
    const QRect content = window->geometry();
    const QRect frame = window->frameGeometry();
    const ResizePlan plan =
        PlanResize(frame, content.topLeft(), width - content.width(), height - content.height(), anchor);
    // An unknown anchor leaves the planned frame unchanged, so it skips the slide but still gets
    // its new size below.
    if (onRealScreen(*window) && plan.frame != frame) {
        // The frame's margins stay as they are, so the content slides with the frame.
        const QPointer<QWidget> guard(window);
        slide(*window, content, QRect(plan.content, QSize(width, height)));
        if (!guard)
            return; // closed and deleted while it slid
    }
    window->setGeometry(QRect(plan.content, QSize(width, height)));
    window->update();
}

} // namespace CarbonDeclares
