#pragma once

#include <QImage>
#include <QRegion>
#include <QWidget>
#include <functional>

// The base of the owner-drawn canvases. It keeps a retained picture of the control: Redraw
// marks it stale and the next paint has the subclass draw it again (Paint); drawings of a part
// (one item, a step of an animation) paint into the same picture at once and have only that part
// shown, at the next paint, so that many of them in one turn of the event loop cost one paint of
// the window. Nothing is painted outside the control's paint event.
class DoubleBufferCanvas : public QWidget {
    Q_OBJECT
public:
    explicit DoubleBufferCanvas(QWidget *parent = nullptr);

    // While true the control paints nothing new; the screen keeps its last picture.
    bool CV_NoUpdate = false;

    // Runs the opening once: the subclass's Open. Called on the first show at the latest.
    void OpenCanvas();
    bool IsOpen() const { return mOpened; }

    // Asks for a repaint of the whole control soon.
    virtual void Redraw();

    // The retained picture (device pixels) as it stands.
    const QImage &BackBuffer() const { return mBackBuffer; }

protected:
    virtual void Open() {}
    // Draw the whole control area into g (logical coordinates, the control's size).
    virtual void Paint(QPainter &g) { Q_UNUSED(g) }
    virtual void AboutToUpdateBufferSize() {}
    virtual void BufferSizeChanged() {}

    // Draws straight onto the control: `draw` paints into the retained picture at once, and the
    // part `area` of the control (control coordinates) shows it at the next paint, with whatever
    // else was drawn meanwhile. Inside a paint it draws into that paint's context; inside another
    // direct drawing, into that one's, its area added to the other's. A hidden control is painted
    // whole when it appears.
    void DrawDirect(const QRegion &area, const std::function<void(QPainter &)> &draw);
    // The same, shown before it returns: for effects whose steps hold the event loop.
    void DrawDirectNow(const QRegion &area, const std::function<void(QPainter &)> &draw);

    // Clear the whole picture before each paint; for a Paint that does not cover the area.
    bool eraseBuffer = false;

    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool CheckBackBuffer();
    void RenderIfStale();
    void beginPainter(QPainter &painter);
    // Runs `draw` with `g` as the painter that drawings asked for meanwhile use.
    void DrawWith(QPainter &g, const std::function<void(QPainter &)> &draw);
    void drawDirect(const QRegion &area, const std::function<void(QPainter &)> &draw, bool now);

    QImage mBackBuffer;
    bool mStale = true;
    bool mOpened = false;
    QPainter *mActivePainter = nullptr;
    // While the whole picture is drawn (Paint), drawings inside it show with it.
    bool mDrawingWhole = false;
    // What the direct drawing under way has changed so far.
    QRegion mDrawnArea;
};
