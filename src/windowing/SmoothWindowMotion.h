#pragma once

#include <QRect>
#include <functional>

class QWidget;

// Animated moves and resizes of a window's content rectangle. The animation runs on the event
// loop, never blocking it; the exact final rectangle is set when it ends.
namespace SmoothWindowMotion {

// Where anchored resizing keeps the window: the corner or edge that stays in place.
enum Anchor {
    kTopLeft = 0,
    kTopRight = 1,
    kBottomLeft = 2,
    kBottomRight = 3,
    kTopEdge = 4,    // the width change is split evenly left and right
    kLeftEdge = 5,   // the height change is split evenly up and down
    kBottomEdge = 6,
    kRightEdge = 7,
};

constexpr int kDurationMs = 200;

// The rectangle `content` becomes when resized to width x height around the anchor; split
// changes are computed in floating point and each edge cut to whole pixels. Any other anchor
// leaves the rectangle as it is.
QRect ResizeTarget(const QRect &content, int width, int height, int anchor);

// Animates the window's content rectangle to `target`, then sets it exactly (the position only
// where windows can place themselves), repaints the window and calls `done`. A motion still
// running on the window is stopped: the new one starts from where the window stands.
void Animate(QWidget *window, const QRect &target, std::function<void()> done = {});

// Where the window's content will be once its running motion ends: its geometry when still,
// so that a resize asked for during a motion adds to the motion's end.
QRect Destination(const QWidget *window);

} // namespace SmoothWindowMotion
