/*
 * Gives a toggle button its four triangle pictures, for closed and open, each at rest and held.
 * They are drawn when the control's Open signal arrives, at the size and pixel ratio it has then.
 */
#include "domaininfo/FWDisclosure.h"

#include "domaininfo/PanelPicture.h"

#include <QPainter>
#include <QPolygon>

FWDisclosure::FWDisclosure(QWidget *parent)
    : canvasbutton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    connect(this, &canvasbutton::Open, this, &FWDisclosure::OpenTriangle);
}

QImage FWDisclosure::DrawTriangle(const QSize &size, bool open, const QColor &colour, qreal ratio)
{
    const int w = size.width();
    const int h = size.height();
    QImage picture = PanelPicture::Blank(size, ratio, QImage::Format_ARGB32);
    if (picture.isNull())
        return {};
    picture.fill(Qt::transparent);
    // Corners for a 10 by 8 control: closed (0,0), (10,4), (0,8); open (0,0), (10,0), (5,8).
    const QPolygon triangle = open ? QPolygon({QPoint(0, 0), QPoint(w, 0), QPoint(w / 2, h)})
                                   : QPolygon({QPoint(0, 0), QPoint(w, h / 2), QPoint(0, h)});
    QPainter g(&picture);
    // Without this the painter's default pen would outline the triangle in black.
    g.setPen(Qt::NoPen);
    g.setBrush(colour);
    g.drawPolygon(triangle);
    return picture;
}

void FWDisclosure::OpenTriangle()
{
    SetEnablePress(true);
    SetType(ToggleButton);
    SetPressedPicture(DrawTriangle(size(), false, kHeld, devicePixelRatioF()));
    SetStandbyPicture(DrawTriangle(size(), false, kRest, devicePixelRatioF()));
    SetVStandbyPicture(DrawTriangle(size(), true, kRest, devicePixelRatioF()));
    SetVPressedPicture(DrawTriangle(size(), true, kHeld, devicePixelRatioF()));
}
