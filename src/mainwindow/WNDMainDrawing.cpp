// Drawing the domains in the viewer: each domain as a list row, a large-list row or an icon tile,
// the progress wheel over domains being updated, and the presses on an icon tile's bare background
// that select nothing.

#include "mainwindow/WNDMain.h"

#include "app/MGlobals.h"
#include "app/Resources.h"
#include "app/SystemFonts.h"
#include "database/DBGlobals.h"
#include "mainwindow/DomainTile.h"
#include "prefs/PreferenceKeys.h"
#include "prefs/Preferences.h"
#include "viewer/DisplayLayout.h"

#include <QPaintDevice>
#include <QPainter>

namespace {

constexpr int kWheelFrames = 24;

} // namespace

DomainTile::Viewer WNDMain::TileViewer(DomainViewer *viewer) const
{
    DomainTile::Viewer shown;
    shown.mode = viewer->Mode();
    shown.background = viewer->BackgroundColor;
    shown.columns = viewer->ListColumns.mid(0, viewer->ColumnCount() + 1);
    shown.scrollX = viewer->ScrollX;
    shown.width = viewer->width();
    return shown;
}

DomainTile::Look WNDMain::TileLook(DomainViewer *viewer, QPainter *g) const
{
    DomainTile::Look look;
    look.labelColors = LabelColors;
    look.domainNameOnly = Preferences::instance().Value(PreferenceKeys::kDomainNameOnly);
    look.noFavicon = MGlobals::NoFavIconPicture;
    look.noThumbnail = MGlobals::NoThumbnailPic;
    // Asked of the system once: asking takes longer than drawing a tile from its kept picture.
    if (!mTileListFont)
        mTileListFont = SystemFonts::SmallSystem();
    look.listFont = *mTileListFont;
    look.iconFont = viewer->font();
    // Without a painter, as the viewer's screen draws.
    look.ratio = g && g->device() ? g->device()->devicePixelRatioF() : viewer->devicePixelRatioF();
    look.storedThumbnail = [](qint64 domainId) -> std::optional<QByteArray> {
        const auto library = DBGlobals::MyDB;
        return library ? library->ReadThumbnailText(domainId) : QByteArray();
    };
    return look;
}

void WNDMain::Displayer_DrawingObjects(DomainViewer *viewer, QPainter *g, const QList<cDisplayObjectRef> &items)
{
    if (!g)
        return;
    DomainTile::Draw draw;
    draw.width = viewer->ObjectWidth;
    draw.height = viewer->ObjectHeight;
    DomainTile::PrepareAhead(items, TileViewer(viewer), TileLook(viewer, g), draw);
}

void WNDMain::Displayer_DrawObject(DomainViewer *viewer, QPainter *g, const cDisplayObjectRef &item, int x, int y,
                                   int width, int height, int index, double factor, bool shrinking)
{
    if (!g || !item)
        return;
    const DomainTile::Viewer shown = TileViewer(viewer);
    const DomainTile::Look look = TileLook(viewer, g);

    DomainTile::Draw draw;
    draw.width = width;
    draw.height = height;
    draw.index = index;
    draw.brightness = factor;
    draw.removing = shrinking;
    const QImage tile = DomainTile::Compose(*item, shown, look, draw);
    g->drawImage(x, y, tile);
    // The wheel of a domain being updated turns over this tile until it is drawn again.
    if (item->State > 0 && factor == 1.0 && !shrinking)
        mHandling.wheelBackdrops.Keep(item, tile, QPoint(x, y));
    else
        mHandling.wheelBackdrops.Forget(item.get());
}

void WNDMain::Displayer_DrawAnimation(DomainViewer *viewer, QPainter *g, const cDisplayObjectRef &item)
{
    if (!g || !item)
        return;
    // Past the last frame the wheel starts again with the next tick.
    if (item->State > kWheelFrames) {
        item->State = 1;
        return;
    }
    const QImage frame = pProgressWheel.value(item->State - 1);
    if (frame.isNull()) {
        viewer->RefreshObject(item);
        return;
    }
    const QSize frameSize = Resources::LogicalSize(frame);
    const std::optional<QPoint> place =
        DomainTile::WheelPlace(viewer->Mode(), viewer->ObjectWidth, viewer->ObjectHeight, QPoint(item->x, item->y),
                               viewer->ScrollX, viewer->ScrollY, frameSize.width());
    // The small list shows no wheel: nothing of the row changes.
    if (!place)
        return;
    // The square under the wheel comes from the tile as last drawn; only a tile not drawn since
    // it was marked, or drawn elsewhere, is drawn again whole.
    const QPoint at(item->x - viewer->ScrollX, item->y - viewer->ScrollY);
    if (!mHandling.wheelBackdrops.DrawUnder(*g, item, at, QRect(*place, frameSize)))
        viewer->RefreshObject(item);
    g->drawImage(*place, frame);
}

bool WNDMain::Displayer_PreventObjectClick(DomainViewer *viewer, int x, int y)
{
    if (viewer->Mode() != 0)
        return false;
    // The tile the viewer's own hit test finds there, decided by where its drawing lies: a colour
    // tells nothing, since a page picture may be as white as the background.
    const DisplayLayout layout = viewer->Layout();
    for (const cDisplayObjectRef &item : std::as_const(viewer->MyObjects)) {
        if (!layout.CellContains(QPoint(item->x, item->y), x, y))
            continue;
        DomainTile::Draw draw;
        draw.width = viewer->ObjectWidth;
        draw.height = viewer->ObjectHeight;
        const QPoint inTile(x + viewer->ScrollX - item->x, y + viewer->ScrollY - item->y);
        return DomainTile::PreventsClick(*item, TileViewer(viewer), TileLook(viewer, nullptr), draw, inTile);
    }
    return false;
}
