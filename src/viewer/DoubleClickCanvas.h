#pragma once

#include "viewer/DoubleBufferCanvas.h"

#include <optional>

// A canvas that recognises double clicks itself: two releases within the system's double-click
// interval and 5 pixels of each other. A contextual click (the right button) delivers its press
// only, never a release.
class DoubleClickCanvas : public DoubleBufferCanvas {
    Q_OBJECT
public:
    using DoubleBufferCanvas::DoubleBufferCanvas;

    // Distance in pixels, on either axis, within which a second release still pairs.
    static constexpr int kDoubleClickTolerance = 5;

protected:
    virtual void MouseDown(int x, int y) { Q_UNUSED(x) Q_UNUSED(y) }
    virtual void MouseUp(int x, int y) { Q_UNUSED(x) Q_UNUSED(y) }
    virtual void doDoubleClick(int x, int y) { Q_UNUSED(x) Q_UNUSED(y) }

    // The clock and interval of double clicks, in milliseconds.
    virtual qint64 Ticks() const;
    virtual int DoubleClickInterval() const;
    // The Shift and Ctrl (Command) keys as they are now: those of the input event being
    // handled, else the keyboard's.
    virtual Qt::KeyboardModifiers KeyModifiers() const;
    // Whether a mouse button is held since a press that tracks its drag.
    bool IsTracking() const { return mTracking; }
    // Ends the tracking of the current press: its release will not be delivered (a drag took
    // the mouse).
    void EndTracking() { mTracking = false; }

    // Runs the release of a tracked press: the double-click test, then MouseUp.
    void Release(int x, int y);

    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

    qint64 lastClickTicks = 0;
    int lastClickY = 0;
    int lastClickX = 0;

    // Set while an input event is handled, so handlers read that event's modifiers.
    std::optional<Qt::KeyboardModifiers> mModifiers;

private:
    bool mTracking = false;
};
