#include "viewer/DoubleBufferCanvas.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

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
    screen.drawImage(event->rect(), mBackBuffer, QRectF(event->rect().topLeft() * mBackBuffer.devicePixelRatio(),
                                                        event->rect().size() * mBackBuffer.devicePixelRatio()));
}

void DoubleBufferCanvas::DrawDirect(const std::function<void(QPainter &)> &draw)
{
    if (mActivePainter) {
        draw(*mActivePainter);
        return;
    }
    // A pending full paint goes first, so the direct drawing lands on the current picture. A
    // hidden control keeps its paint pending: it is painted whole when it appears.
    const bool visible = isVisible();
    if (visible)
        RenderIfStale();
    CheckBackBuffer();
    {
        QPainter g;
        beginPainter(g);
        // A direct drawing asked for while this one runs (an item redrawn under its progress
        // wheel) draws with the same painter.
        DrawWith(g, draw);
    }
    if (visible)
        repaint();
}
