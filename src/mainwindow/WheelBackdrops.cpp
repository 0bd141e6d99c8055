/*
 * Holds drawn tile images in a hash keyed by object address and copies a square out of one on
 * request. Entries refer to their item weakly, so a kept tile does not keep its domain alive.
 */
#include "mainwindow/WheelBackdrops.h"

#include <QSet>

#include <cmath>

void WheelBackdrops::Keep(const cDisplayObjectRef &item, const QImage &tile, QPoint at)
{
    if (!item || tile.isNull())
        return;
    // The image is shared with what was drawn, not copied.
    mKept.insert(item.get(), Kept{item, tile, at});
}

void WheelBackdrops::Forget(const cDisplayObject *item)
{
    mKept.remove(item);
}

void WheelBackdrops::Retain(const QList<cDisplayObjectRef> &items)
{
    if (mKept.isEmpty())
        return;
    // A set makes each kept entry one lookup instead of a walk through the list.
    QSet<const cDisplayObject *> wanted;
    wanted.reserve(items.size());
    for (const cDisplayObjectRef &item : items)
        wanted.insert(item.get());
    mKept.removeIf([&wanted](const auto &entry) { return !wanted.contains(entry.key()); });
}

bool WheelBackdrops::DrawUnder(QPainter &g, const cDisplayObjectRef &item, QPoint at, const QRect &square) const
{
    const auto found = mKept.constFind(item.get());
    // Another object may since have been made where a forgotten one was.
    if (found == mKept.constEnd() || found->item.lock() != item || found->at != at)
        return false;
    const QImage &tile = found->tile;
    const qreal ratio = tile.devicePixelRatio() > 0 ? tile.devicePixelRatio() : 1;
    const QRect inTile = square.translated(-at);
    // Image sizes are in device pixels, squares in logical ones: at ratio 2 a tile 400 pixels wide
    // covers 200, and a square at x 150 is read from pixel 300. Rounding down keeps the square
    // within the image.
    const QRect tileArea(0, 0, int(std::floor(tile.width() / ratio)), int(std::floor(tile.height() / ratio)));
    if (!tileArea.contains(inTile))
        return false;
    g.drawImage(QRectF(square), tile,
                QRectF(inTile.x() * ratio, inTile.y() * ratio, inTile.width() * ratio, inTile.height() * ratio));
    return true;
}
