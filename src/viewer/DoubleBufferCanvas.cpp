#include "viewer/DoubleBufferCanvas.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <algorithm>
#include <utility>

DoubleBufferCanvas::DoubleBufferCanvas(QWidget *parent) : QWidget(parent)
{
    // The retained picture covers the whole control, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void DoubleBufferCanvas::OpenCanvas()
{
    if (mOpened)
        return;
    mOpened = true;
    Open();
}

void DoubleBufferCanvas::Redraw()
{
    mStale = true;
    update();
}

void DoubleBufferCanvas::showEvent(QShowEvent *event)
{
    OpenCanvas();
    // Whatever changed while hidden is painted anew.
    mStale = true;
    QWidget::showEvent(event);
}

bool DoubleBufferCanvas::CheckBackBuffer()
{
    const qreal ratio = devicePixelRatioF();
    const QSize wanted(std::max(1, int(width() * ratio)), std::max(1, int(height() * ratio)));
    if (!mBackBuffer.isNull() && mBackBuffer.size() == wanted && mBackBuffer.devicePixelRatio() == ratio)
        return false;
    AboutToUpdateBufferSize();
    QImage buffer(wanted, QImage::Format_ARGB32_Premultiplied);
    buffer.setDevicePixelRatio(ratio);
    buffer.fill(palette().color(QPalette::Window));
    mBackBuffer = buffer;
    mStale = true;
    BufferSizeChanged();
    return true;
}

void DoubleBufferCanvas::beginPainter(QPainter &painter)
{
    painter.begin(&mBackBuffer);
    painter.setPen(Qt::black);
}

void DoubleBufferCanvas::RenderIfStale()
{
    if (CV_NoUpdate)
        return;
    CheckBackBuffer();
    if (!mStale)
        return;
    mStale = false;
    QPainter g;
    beginPainter(g);
    if (eraseBuffer)
        g.fillRect(rect(), palette().color(QPalette::Window));
    const QScopedValueRollback<bool> whole(mDrawingWhole, true);
    DrawWith(g, [this](QPainter &painter) { Paint(painter); });
}

void DoubleBufferCanvas::DrawWith(QPainter &g, const std::function<void(QPainter &)> &draw)
{
    // Drawings asked for meanwhile use this painter: the picture takes one painter at a time.
    mActivePainter = &g;
    try {
        draw(g);
    } catch (...) {
        mActivePainter = nullptr;
        throw;
    }
    mActivePainter = nullptr;
}

void DoubleBufferCanvas::paintEvent(QPaintEvent *event)
{
    RenderIfStale();
    if (mBackBuffer.isNull())
        return;
    QPainter screen(this);
    const qreal ratio = mBackBuffer.devicePixelRatio();
    // Part by part: the parts an animation changes lie scattered over the control.
    for (const QRect &part : event->region())
        screen.drawImage(part, mBackBuffer, QRectF(part.topLeft() * ratio, part.size() * ratio));
}

void DoubleBufferCanvas::DrawDirect(const QRegion &area, const std::function<void(QPainter &)> &draw)
{
    drawDirect(area, draw, false);
}

void DoubleBufferCanvas::DrawDirectNow(const QRegion &area, const std::function<void(QPainter &)> &draw)
{
    drawDirect(area, draw, true);
}

void DoubleBufferCanvas::drawDirect(const QRegion &area, const std::function<void(QPainter &)> &draw, bool now)
{
    if (mActivePainter) {
        draw(*mActivePainter);
        if (!mDrawingWhole)
            mDrawnArea += area;
        return;
    }
    // A pending full paint goes first, so the direct drawing lands on the current picture; the
    // paint it stands for is asked for already. A hidden control keeps its paint pending: it is
    // painted whole when it appears.
    const bool visible = isVisible();
    if (visible)
        RenderIfStale();
    CheckBackBuffer();
    mDrawnArea = area;
    {
        QPainter g;
        beginPainter(g);
        // A direct drawing asked for while this one runs (an item redrawn under its progress
        // wheel) draws with the same painter.
        DrawWith(g, draw);
    }
    const QRegion drawn = std::exchange(mDrawnArea, QRegion()) & rect();
    if (!visible || drawn.isEmpty())
        return;
    // Qt gathers the areas asked for until the event loop paints them, together, once.
    if (now)
        repaint(drawn);
    else
        update(drawn);
}
