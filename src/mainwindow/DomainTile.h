#pragma once

#include "app/cDisplayObject.h"
#include "viewer/cDisplayColumn.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRegion>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

// How one domain looks in the domain viewer, apart from the window: a list row (rows of at most
// 60 pixels, with the favicon), a large-list row (taller rows, with the home-page thumbnail) or an
// icon tile (thumbnail and name), composed into one picture the viewer draws at the domain's
// place; where the progress wheel goes; and which presses on an icon tile hit nothing.
//
// The picture of a domain (its thumbnail or favicon with rounded corners, scaled, on its shadow)
// is prepared once per object and width, the thumbnail read from the library then unless the
// object holds one, and kept in the shared PictureCache: the object holds
// only its key ("cache - thumbnail"), the width it was made for ("cache-data") and, for icon
// tiles, its height ("pic-height"). Writing to "cache-data" a value that is no width (0 or -1)
// makes it be prepared anew.
namespace DomainTile {

// Rows taller than this show the thumbnail, lower ones the favicon.
constexpr int kFaviconRowLimit = 60;
// The colours of the drawing.
inline const QColor kSelectedRow{0x4D, 0x96, 0xDF};
inline const QColor kEvenRow{0xF3, 0xF6, 0xFA};
inline const QColor kOddRow{0xFF, 0xFF, 0xFF};
inline const QColor kIconSelection{0x57, 0xAA, 0xF3};

// The properties of the drawing cache.
inline const QString kCachePicture = QStringLiteral("cache - thumbnail");
inline const QString kCacheWidth = QStringLiteral("cache-data");
inline const QString kCacheHeight = QStringLiteral("pic-height");

// What the viewer tells the drawing.
struct Viewer {
    int mode = 1; // 0 icon tiles, 1 list rows
    QColor background = Qt::white;
    // Columns 0 to the last shown one.
    QList<cDisplayColumn> columns;
    int scrollX = 0;
    // The viewer control's width.
    int width = 0;
};

// What the window tells the drawing.
struct Look {
    // By label number; 0 is none.
    QList<QColor> labelColors;
    // Names shown without "http://" and "www.".
    bool domainNameOnly = true;
    QImage noFavicon;
    QImage noThumbnail;
    // The text of list rows, and the name under an icon tile.
    QFont listFont;
    QFont iconFont;
    // The device pixel ratio the tile is drawn at.
    qreal ratio = 1;
    // The stored thumbnail of a domain by its id, for a domain that holds none of its own (a
    // loaded group leaves them in the library), as the library keeps it (empty when there is
    // none); decoded as DomainLibrary::DecodeThumbnail does, no larger than the picture's box.
    // Nothing when the library could not read it: the domain is drawn as one without, and that
    // picture is not kept, so a later draw reads it again.
    // Always read on the drawing thread, which may hold the library while it lets paints run (an
    // import, a watched load): only the decoding goes to other threads.
    std::function<std::optional<QByteArray>(qint64 domainId)> storedThumbnail;
};

// One draw of one domain: the tile's size (the viewer's object width and height), the domain's
// place in the list (its parity picks the row colour), the fade of the add and remove effects
// (1 for a plain draw) and whether the object is being removed.
struct Draw {
    int width = 0;
    int height = 0;
    int index = 0;
    double brightness = 1;
    bool removing = false;
};

// The finished tile, width + 5 by height logical pixels at the look's ratio. A plain draw
// (brightness 1) that prepares the domain's picture keeps it for the next draws at that width.
QImage Compose(cDisplayObject &object, const Viewer &viewer, const Look &look, const Draw &draw);

// Prepares the pictures of the domains about to be drawn that have none kept for the draw's width,
// several at a time, and keeps them as Compose keeps the one it prepares: reading and decoding a
// screen of thumbnails is most of its first draw. Only for plain draws (brightness 1).
void PrepareAhead(const QList<cDisplayObjectRef> &objects, const Viewer &viewer, const Look &look, const Draw &draw);

// The label the domain is drawn with: 1 to the last colour, or 0 (no label) for anything else.
int LabelOf(const cDisplayObject &object, int labelCount);

// A name as shown: without the "http://" or "https://" in front of it and then the "www." in front
// (letter case ignored) when `domainNameOnly`, else as it is. The search matches the same text
// (SearchFilter::ShownNameExpression).
QString ShownText(const QString &text, bool domainNameOnly);

// A list cell's text ends at its column's right edge: dates, numbers (also once grouped in
// thousands), texts that read as numbers, and columns headed with a " Date".
bool RightAligned(int typeCode, const QString &text, const QString &heading);

// Where a progress wheel frame `frameWidth` wide is laid over a domain at `at` (content
// coordinates) in the viewer: in the large list and on icon tiles; nothing in the small list.
std::optional<QPoint> WheelPlace(int mode, int objectWidth, int objectHeight, QPoint at, int scrollX, int scrollY,
                                 int frameWidth);

// What one tick of the progress animation draws anew over the domains at `places` (content
// coordinates) wholly in view: the square of a wheel frame `frame` (logical pixels) over each, in
// viewer coordinates; nothing in the small list, which shows no wheel.
QRegion WheelArea(int mode, int objectWidth, int objectHeight, const QList<QPoint> &places, int scrollX, int scrollY,
                  QSize frame);

// Whether a press at `at` (logical pixels of the tile, its top-left corner at 0, 0) hits no domain:
// in icon mode, a point of the bare background around what the tile draws. Its picture on its
// shadow, its name, the name's label band and the selection frame count wherever they lie, whatever
// their colours (a white page picture as much as any), as a draw of the tile places them now; the
// picture is the one kept, or made and kept as a draw would.
bool PreventsClick(cDisplayObject &object, const Viewer &viewer, const Look &look, const Draw &draw, QPoint at);

} // namespace DomainTile
