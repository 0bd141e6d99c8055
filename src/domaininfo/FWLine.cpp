/*
 * Draws a two-row separator into an image on the first show and paints that image from then on.
 */
#include "domaininfo/FWLine.h"

#include "domaininfo/PanelPicture.h"

#include <QPainter>
#include <QShowEvent>

FWLine::FWLine(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QImage FWLine::DrawLine(const QSize &size, const QColor &upper, qreal ratio)
{
    QImage picture = PanelPicture::Blank(size, ratio, QImage::Format_ARGB32);
    if (picture.isNull())
        return {};
    picture.fill(Qt::transparent);
    const int y1 = size.height() / 2 - 1;
    const int y2 = size.height() / 2;
    QPainter g(&picture);
    // A height of 1 puts the upper row at -1, so only the lower one is drawn; a height of 10 uses
    // rows 4 and 5.
    if (y1 >= 0) {
        g.setPen(upper);
        g.drawLine(0, y1, size.width(), y1);
    }
    g.setPen(kLowerColor);
    g.drawLine(0, y2, size.width(), y2);
    return picture;
}

void FWLine::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (mOpened || event->spontaneous())
        return;
    mOpened = true;
    // Slots called directly can still change size or myColor, since the drawing follows.
    emit OPen();
    mPicture = DrawLine(size(), myColor, devicePixelRatioF());
}

void FWLine::paintEvent(QPaintEvent *)
{
    if (mPicture.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, mPicture);
}
