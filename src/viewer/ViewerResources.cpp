/*
 * Finds a picture by name, first in the resource folder and then among drawings made here with
 * QPainter. GetPNGPicture falls through to builtIn when the file is absent or a RuntimeException
 * is thrown on the way, and builtIn has a blank for names it does not know.
 */
#include "viewer/ViewerResources.h"

#include "app/Resources.h"
#include "platform/RuntimeException.h"

#include <QPainter>
#include <QPainterPath>

namespace ViewerResources {

namespace {

QImage blank(int width, int height)
{
    QImage picture(width, height, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it has to be filled before a shape is drawn on part
    // of it.
    picture.fill(Qt::transparent);
    return picture;
}

QImage sortArrow(bool up)
{
    // As the shipped arrows: centred in a heading band 21 pixels high when drawn at y 1.
    QImage picture = blank(9, 20);
    QPainter g(&picture);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(0x50, 0x50, 0x50));
    QPainterPath arrow;
    if (up) {
        arrow.moveTo(1, 12);
        arrow.lineTo(8, 12);
        // As y grows downwards, a base at 12 and a tip at 8 point up; 4.5 is halfway between 1 and
        // 8.
        arrow.lineTo(4.5, 8);
    } else {
        arrow.moveTo(1, 8);
        arrow.lineTo(8, 8);
        arrow.lineTo(4.5, 12);
    }
    arrow.closeSubpath();
    g.drawPath(arrow);
    return picture;
}

QImage dragBadge()
{
    QImage picture = blank(40, 40);
    QPainter g(&picture);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(0xF0, 0xF0, 0xF0));
    g.drawRoundedRect(QRectF(2, 2, 28, 32), 3, 3);
    // Drawn second, to cover the corner of the rounded rectangle. It spans 18 to 39 both ways,
    // which takes in the start of a one-digit count that cDomainViewer puts at 23, 32.
    g.setBrush(QColor(0xD0, 0x20, 0x20));
    g.drawEllipse(QRectF(18, 18, 21, 21));
    return picture;
}

QImage builtIn(const QString &name)
{
    if (name == QLatin1String("header-sort-up.png"))
        return sortArrow(true);
    if (name == QLatin1String("header-sort-down.png"))
        return sortArrow(false);
    if (name == QLatin1String("domains-drag.png"))
        return dragBadge();
    return blank(32, 32);
}

} // namespace

QImage GetPNGPicture(const QString &name)
{
    try {
        if (Resources::GetResourceFolder().Child(name).Exists())
            return Resources::GetPNGPicture(name);
    } catch (const RuntimeException &) {
        // No bundle (as in tests): the viewer's own drawing stands in.
    }
    return builtIn(name);
}

} // namespace ViewerResources
