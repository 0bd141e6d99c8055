#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
#include <QWidget>

// The draggable bar between two panes. A bar taller than wide is vertical and moves sideways;
// any other bar moves up and down. Each drag step moves the bar and, by the same amount, resizes
// the window's controls on one side and moves and resizes those on the other. The controls are
// the window's own list (WindowControls); the window names those to leave alone in AvoidControls.
class Splitter : public QWidget {
    Q_OBJECT
public:
    // The name of the main window's horizontal scroll bar, which rides with a horizontal bar.
    static const QString kScrollBarName;

    explicit Splitter(QWidget *parent = nullptr);

    int Minimum = 0;
    int Maximum = 0;
    QList<QPointer<QWidget>> AvoidControls;
    bool DrawTransparent = false;

    void HorizontalSplit(int delta);
    bool IsAvoidControl(const QWidget *control) const;

    // How far a drag step may move a bar at `position` (Left or Top) of `size` (Width or Height):
    // no lower than `minimum`, and its far edge no closer than `maximum` to the window edge at
    // `windowExtent`. The upper bound wins when both cannot be met.
    static int ClampDelta(int delta, int position, int size, int minimum, int maximum, int windowExtent);
    // A control's frame after a split of `delta` by a bar at `bar`, when the control is adjusted
    // at all: beside a vertical bar it grows (left of or at the bar's left edge) or shrinks and
    // moves (right of it); above a horizontal bar it grows, below it moves and shrinks, and a
    // control that `rides` moves with the bar from either side, keeping its height when
    // `keepsHeight`.
    static QRect SplitFrame(bool vertical, const QRect &bar, const QRect &control, int delta, bool rides,
                            bool keepsHeight);
    // Whether a control of that frame lies within the bar's extent across the split.
    static bool WithinExtent(bool vertical, const QRect &bar, const QRect &control);

signals:
    void Open();
    void Split();
    void CustomPaint(QPainter &g);

protected:
    bool IsVertical() const;
    void PickCursor();
    void VerticalSplit(int delta);
    void DrawHandlePoint(QPainter &g, int x, int y);

    // The framework's mouse events in the bar's coordinates.
    virtual bool MouseDown(int x, int y);
    virtual void MouseDrag(int x, int y);

    void showEvent(QShowEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

    int mXAnchor = 0;
    int mYAnchor = 0;

private:
    void SplitControls(bool vertical, int delta);
    bool mOpened = false;
};
