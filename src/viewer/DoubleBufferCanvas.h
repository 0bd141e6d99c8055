#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

// The base of the owner-drawn canvases. It keeps a retained picture of the control: Redraw
// marks it stale and the next paint has the subclass draw it again (Paint); drawings that must
// show at once (effects, one item) paint into the same picture and repaint the control
// immediately. Nothing is painted outside the control's paint event.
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

    // Draws straight onto the control: `draw` paints into the retained picture, which is then
    // shown at once. Inside a paint, or inside another direct drawing, it draws into that context
    // instead; a hidden control is painted whole when it appears.
    void DrawDirect(const std::function<void(QPainter &)> &draw);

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

    QImage mBackBuffer;
    bool mStale = true;
    bool mOpened = false;
    QPainter *mActivePainter = nullptr;
};
