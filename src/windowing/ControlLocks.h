#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

// Keeps controls at their places while their window is resized: each control has the rectangle
// it was laid out at for the window's design size, and the window edges it is held to. A control
// held to the left and right edges grows with the window's width; one held to the right edge only
// keeps its distance from it; the same holds for top and bottom.
class ControlLocks {
public:
    enum Edge { Left = 1, Top = 2, Right = 4, Bottom = 8 };

    explicit ControlLocks(const QSize &designSize) : mDesignSize(designSize) {}

    // Places the control at `frame` (for the design size) and holds it to `edges`.
    void Add(QWidget *control, const QRect &frame, int edges);
    // Places every control for a content area of `size`.
    void Apply(const QSize &size) const;
    // Where a control laid out at `frame` with `edges` lies in a content area of `size`.
    QRect FrameFor(const QRect &frame, int edges, const QSize &size) const;
    // `frame` after the content area changed by (dW, dH): a control held to both edges of a
    // pair stretches, one held to the far edge alone moves, any other keeps its place.
    static QRect Follow(const QRect &frame, int edges, int dW, int dH);

private:
    struct Entry {
        QPointer<QWidget> control;
        QRect frame;
        int edges;
    };
    QSize mDesignSize;
    QList<Entry> mEntries;
};
