#pragma once

#include "app/cDisplayObject.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPoint>
#include <QRect>

#include <memory>

// The tiles of the domains being updated as they were last drawn, so that a step of the progress
// wheel draws again only the square under the wheel, from the kept tile, instead of composing
// the whole tile anew on every tick. A tile is kept where it was drawn: a tile drawn again
// replaces it, and one drawn elsewhere since (scrolled, laid out anew) is no longer found.
class WheelBackdrops {
public:
    // Keeps the tile drawn for the domain with its top-left corner at `at` (viewer coordinates).
    void Keep(const cDisplayObjectRef &item, const QImage &tile, QPoint at);
    void Forget(const cDisplayObject *item);
    // Keeps only the tiles of `items`: the others are out of view or no longer updating.
    void Retain(const QList<cDisplayObjectRef> &items);
    void Clear() { mKept.clear(); }
    int Count() const { return int(mKept.size()); }

    // Draws onto g the part `square` (viewer coordinates) of the tile kept for the domain, when
    // one is kept at `at` and covers the square; false (nothing drawn) otherwise.
    bool DrawUnder(QPainter &g, const cDisplayObjectRef &item, QPoint at, const QRect &square) const;

private:
    struct Kept {
        std::weak_ptr<cDisplayObject> item;
        QImage tile;
        QPoint at;
    };
    QHash<const cDisplayObject *, Kept> mKept;
};
