#pragma once

#include <QRect>

class QWidget;

// Tests of the running system's version, and the animated window resize.
namespace CarbonDeclares {

// Every system this program runs on has what 10.4 and 10.5 brought, so the modern paths run.
bool IsTiger();
bool IsLeopard();

// Resizes the window's content to width by height, keeping the point named by the anchor
// where it is (0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right, 4 top centre,
// 5 left middle, 6 bottom centre, 7 right middle), sliding there when the window is shown on a
// real screen, and redraws it. Another anchor keeps the top-left corner without animating.
void SmoothResize(QWidget *window, int width, int height, int anchor);

// The new frame and content positions of a resize by (dW, dH) around the anchor; frame is the
// whole window, content the top-left of its content area.
struct ResizePlan {
    QRect frame;
    QPoint content;
};
ResizePlan PlanResize(const QRect &frame, const QPoint &content, int dW, int dH, int anchor);

} // namespace CarbonDeclares
