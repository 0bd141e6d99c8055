/*
 * Fills rectangles on whole coordinates, and leaves slanted lines to the painter's pen.
 */
#include "app/PixelLines.h"

#include <QPainter>
#include <QPen>
#include <QRect>

namespace PixelLines {

void Line(QPainter &g, int x1, int y1, int x2, int y2, const QColor &colour)
{
    if (x1 != x2 && y1 != y2) {
        g.save();
        g.setPen(colour);
        g.drawLine(x1, y1, x2, y2);
        g.restore();
        return;
    }
    // Both corners count, so x from 5 to 2 fills four pixels; unsorted ends would make an invalid
    // QRect.
    g.fillRect(QRect(QPoint(qMin(x1, x2), qMin(y1, y2)), QPoint(qMax(x1, x2), qMax(y1, y2))), colour);
}

void Point(QPainter &g, int x, int y, const QColor &colour)
{
    g.fillRect(QRect(x, y, 1, 1), colour);
}

} // namespace PixelLines
