#include "mainwindow/DomainTile.h"

#include "app/CharacterReferences.h"
#include "app/PictureCache.h"
#include "database/DomainLibrary.h"
#include "platform/Basic.h"
#include "viewer/DisplayLayout.h"
#include "viewer/DropShadow.h"
#include "viewer/PicTransform.h"
#include "viewer/mGraphics.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace DomainTile {

namespace {

const QString kThumbnail = QStringLiteral("thumbnail");
const QString kFavicon = QStringLiteral("favicon");
const QString kDomainName = QStringLiteral("DomainName");
const QString kLabel = QStringLiteral("label");
// The sizes the picture's metadata carries in the cache.
const QString kWidthText = QStringLiteral("picture-width");
const QString kHeightText = QStringLiteral("picture-height");

// Pictures get corners rounded on a 30 by 30 oval.
constexpr qreal kCornerRadius = 15;
// A favicon never grows a list row: larger icons are reduced to the classic size.
constexpr int kFaviconSide = 16;
constexpr int kListShadowRadius = 1;
constexpr int kIconShadowRadius = 2;
constexpr int kShadowDarkness = 75;
// Where things sit in a tile.
constexpr int kTileSlack = DisplayLayout::DrawingSlack;
constexpr int kListPictureLeft = 5;
constexpr int kRightTextInset = 20;
constexpr int kLabelDot = 15;
constexpr int kLabelDotInset = 20;
constexpr int kIconNameGap = 15;
constexpr int kIconNameInset = 10;
constexpr int kIconNameBand = 20;
constexpr int kSelectionPen = 7;
constexpr int kSmallestShrink = 5;
constexpr int kWheelInset = 30;
constexpr int kBandsKept = 64;

QSize logicalSize(const QImage &picture)
{
    const qreal ratio = picture.devicePixelRatio() > 0 ? picture.devicePixelRatio() : 1;
    return QSize(int(std::lround(picture.width() / ratio)), int(std::lround(picture.height() / ratio)));
}

QImage blank(QSize logical, qreal ratio)
{
    QImage picture(QSize(std::max(1, int(std::ceil(logical.width() * ratio))),
                         std::max(1, int(std::ceil(logical.height() * ratio)))),
                   QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    return picture;
}

// The picture with its corners rounded off on an oval of the radius, at its own size.
QImage rounded(const QImage &source, qreal radius)
{
    const QSize size = logicalSize(source);
    QImage picture = blank(size, source.devicePixelRatio() > 0 ? source.devicePixelRatio() : 1);
    QPainter g(&picture);
    g.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), radius, radius);
    g.fillPath(shape, Qt::black);
    g.setCompositionMode(QPainter::CompositionMode_SourceIn);
    g.drawImage(QRect(QPoint(0, 0), size), source);
    return picture;
}

// The picture shrunk to fit within the bounds (in logical pixels), proportions kept, drawn at the
// tile's ratio; a picture that fits already comes back as it is.
QImage fitted(const QImage &picture, int maxWidth, int maxHeight, qreal ratio)
{
    const QSize size = logicalSize(picture);
    if (picture.isNull() || size.isEmpty())
        return picture;
    const double scale = std::min(maxWidth > 0 ? double(maxWidth) / size.width() : 1.0,
                                  maxHeight > 0 ? double(maxHeight) / size.height() : 1.0);
    if (scale >= 1.0)
        return picture;
    const QSize wanted(std::max(1, int(scale * size.width())), std::max(1, int(scale * size.height())));
    QImage scaled = picture.scaled(wanted * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(ratio);
    return scaled;
}

// The picture on its soft black shadow, the picture's top-left corner at (0, 0); the picture's
// own size travels in the metadata.
QImage onShadow(const QImage &picture, int radius)
{
    const qreal ratio = picture.devicePixelRatio() > 0 ? picture.devicePixelRatio() : 1;
    QImage shadow = DropShadow::GetDropShadow(picture, int(std::lround(radius * ratio)), kShadowDarkness, Qt::black);
    shadow.setDevicePixelRatio(ratio);
    QImage block = blank(logicalSize(shadow).expandedTo(logicalSize(picture)), ratio);
    {
        QPainter g(&block);
        g.drawImage(0, 0, shadow);
        g.drawImage(0, 0, picture);
    }
    const QSize size = logicalSize(picture);
    block.setText(kWidthText, QString::number(size.width()));
    block.setText(kHeightText, QString::number(size.height()));
    return block;
}

struct Prepared {
    QImage block;
    int width = 0;
    int height = 0;
    // Made now from what the library could give: kept for the next draws.
    bool toKeep = false;
};

Prepared fromBlock(const QImage &block, bool toKeep)
{
    return {block, block.text(kWidthText).toInt(), block.text(kHeightText).toInt(), toKeep};
}

Prepared cached(const cDisplayObject &object, int width)
{
    if (object.GetProperty(kCacheWidth).toInt() != width)
        return {};
    const QVariant key = object.GetProperty(kCachePicture);
    if (!key.isValid())
        return {};
    const QImage block = PictureCache::instance().Find(key.toULongLong());
    return block.isNull() ? Prepared() : fromBlock(block, false);
}

// The stored thumbnail text the domain's picture is made from, when the draw shows a thumbnail
// and the domain holds none of its own; nothing when the library could not read it.
std::optional<QByteArray> storedText(const cDisplayObject &object, const Look &look, const Draw &draw)
{
    const bool large = draw.height > kFaviconRowLimit;
    if (!large || !look.storedThumbnail || !object.GetProperty(kThumbnail).value<QImage>().isNull())
        return QByteArray();
    return look.storedThumbnail(object.GetDomainId());
}

// Reads nothing from the library: `read` is what storedText answered for the domain.
Prepared prepare(const cDisplayObject &object, const Viewer &viewer, const Look &look, const Draw &draw,
                 const std::optional<QByteArray> &read)
{
    const QByteArray stored = read.value_or(QByteArray());
    const bool large = draw.height > kFaviconRowLimit;
    // The box the picture is fitted into, in logical pixels.
    QSize box(kFaviconSide, kFaviconSide);
    if (viewer.mode == 0) {
        const int side = draw.removing ? std::max(kSmallestShrink, int(draw.width * draw.brightness)) : draw.width;
        box = QSize(side, side);
    } else if (large) {
        box = QSize(draw.width / 2, (draw.height + 40) / 2);
    }
    QImage picture = object.GetProperty(large ? kThumbnail : kFavicon).value<QImage>();
    // A stored thumbnail is decoded no larger than the box, which makes the rest quick too.
    if (large && picture.isNull() && !stored.isEmpty())
        picture = DomainLibrary::DecodeThumbnail(stored, box * look.ratio);
    bool round = true;
    if (picture.isNull()) {
        picture = large ? look.noThumbnail : look.noFavicon;
        round = large;
    }
    if (picture.isNull()) {
        picture = blank(QSize(kFaviconSide, kFaviconSide), look.ratio);
        round = false;
    }
    // Fitted first and rounded after, on the smaller picture, with the corners it would have
    // had, had it been rounded at its own size.
    const int ownWidth = logicalSize(picture).width();
    picture = fitted(picture, box.width(), box.height(), look.ratio);
    if (round)
        picture = rounded(picture, ownWidth > 0 ? kCornerRadius * logicalSize(picture).width() / ownWidth : kCornerRadius);
    return fromBlock(onShadow(picture, viewer.mode == 1 ? kListShadowRadius : kIconShadowRadius), read.has_value());
}

void keep(cDisplayObject &object, const Prepared &prepared, const Viewer &viewer, int width)
{
    PictureCache &cache = PictureCache::instance();
    const QVariant old = object.GetProperty(kCachePicture);
    if (old.isValid())
        cache.Remove(old.toULongLong());
    const quint64 key = PictureCache::NewId();
    cache.Insert(key, prepared.block);
    object.AddProperty(kCachePicture, qint64(key));
    object.AddProperty(kCacheWidth, width);
    object.AddProperty(kCacheHeight, viewer.mode == 0 ? prepared.height : 0);
}

// A band with rounded ends fading from white at the top into the label's colour, at the ratio.
// Every domain of one label at one size has the same band, so each is made once and kept (the
// drawing runs on the window's thread only); a few sizes of eight labels are all a window shows.
QImage labelBand(int width, int height, int corner, const QColor &colour, qreal ratio)
{
    static QHash<QString, QImage> made;
    const QString key =
        QStringLiteral("%1 %2 %3 %4 %5").arg(width).arg(height).arg(corner).arg(colour.rgba()).arg(ratio);
    if (const auto found = made.constFind(key); found != made.constEnd())
        return *found;
    if (made.size() >= kBandsKept)
        made.clear();
    QImage band = mGraphics::FillRoundRectGradient(int(width * ratio), int(height * ratio), int(corner * ratio),
                                                   Qt::white, colour);
    band.setDevicePixelRatio(ratio);
    made.insert(key, band);
    return band;
}

void drawListText(QPainter &g, const cDisplayObject &object, const Viewer &viewer, const Look &look,
                  const Draw &draw)
{
    g.setFont(look.listFont);
    const QFontMetrics metrics(look.listFont);
    const int baseline = metrics.ascent() + (draw.height - metrics.height()) / 2;
    g.setPen(object.Selected ? Qt::white : Qt::black);
    int left = DisplayLayout::ListColumnsLeft;
    for (const cDisplayColumn &column : viewer.columns) {
        const int width = column.WidthActual;
        const int offset = column.ColumnAlignmentOffset;
        if (viewer.scrollX < left + width) {
            const QString key = column.ColumnTag.toString();
            QString text = CharacterReferences::Shown(key, object.GetPropertyAsString(key));
            const int room = std::max(0, width - offset);
            int x;
            if (RightAligned(object.GetPropertyType(key), text, column.ColumnName)) {
                text = metrics.elidedText(text, Qt::ElideRight, room);
                x = left + width - metrics.horizontalAdvance(text) - kRightTextInset + 1;
            } else {
                text = metrics.elidedText(ShownText(text, look.domainNameOnly), Qt::ElideRight, room);
                x = left + offset + 1;
            }
            g.drawText(x, baseline + 1, text);
        }
        left += width;
        if (viewer.width < left - viewer.scrollX)
            break;
    }
}

// Where the parts of an icon tile lie, in the tile's logical pixels.
struct IconParts {
    // The picture on its shadow.
    QRect picture;
    // The name as drawn: its text, its left edge and baseline, and the box of its line.
    QString name;
    QPoint baseline;
    QRect nameBox;
    // The label's band behind the name (empty without a label).
    QRect band;
    // The selection frame around the picture (empty when not selected).
    QRect frame;
};

IconParts iconParts(const cDisplayObject &object, const Look &look, const Draw &draw, const Prepared &picture,
                    int label)
{
    IconParts parts;
    const QSize block = logicalSize(picture.block);
    parts.picture = QRect(QPoint((draw.width - picture.width) / 2, 0), block);
    const QFontMetrics metrics(look.iconFont);
    QString name = ShownText(object.GetPropertyAsString(kDomainName), look.domainNameOnly);
    if (draw.width < metrics.horizontalAdvance(name))
        name = metrics.elidedText(name, Qt::ElideRight, draw.width - kIconNameInset);
    const int textWidth = metrics.horizontalAdvance(name);
    const int x = (draw.width - textWidth) / 2;
    const int top = picture.height + kIconNameGap;
    parts.name = metrics.elidedText(name, Qt::ElideRight, std::max(0, draw.width - x));
    parts.baseline = QPoint(x, top + metrics.ascent());
    parts.nameBox = QRect(x, top, metrics.horizontalAdvance(parts.name), metrics.height());
    if (label >= 1)
        parts.band = QRect(x - kIconNameInset, top, textWidth + kIconNameBand, metrics.height() + 2);
    // A frame seven pixels thick just inside the rectangle around the picture.
    if (object.Selected)
        parts.frame = QRect((draw.width - picture.width) / 2 - 1, 2, picture.width + kSelectionPen, picture.height);
    return parts;
}

void drawIconName(QPainter &g, const cDisplayObject &object, const Look &look, const IconParts &parts, int label)
{
    g.setFont(look.iconFont);
    if (!parts.band.isEmpty())
        g.drawImage(parts.band.topLeft(), labelBand(parts.band.width(), parts.band.height(), parts.nameBox.height(),
                                                    look.labelColors.at(label), look.ratio));
    g.setPen(Qt::black);
    g.drawText(parts.baseline, parts.name);
    if (object.Selected) {
        g.setPen(Qt::NoPen);
        g.setBrush(kIconSelection);
        QPainterPath outline;
        outline.addRect(parts.frame);
        outline.addRect(parts.frame.adjusted(kSelectionPen, kSelectionPen, -kSelectionPen, -kSelectionPen));
        outline.setFillRule(Qt::OddEvenFill);
        g.drawPath(outline);
    }
}

// The domain's picture as the next draw at this width shows it: the one kept, else made now and
// kept (a plain draw keeps the same).
Prepared pictureOf(cDisplayObject &object, const Viewer &viewer, const Look &look, const Draw &draw)
{
    Prepared picture = draw.removing ? Prepared() : cached(object, draw.width);
    if (picture.block.isNull()) {
        picture = prepare(object, viewer, look, draw, storedText(object, look, draw));
        if (picture.toKeep && draw.brightness == 1.0)
            keep(object, picture, viewer, draw.width);
    } else if (viewer.mode == 0) {
        picture.height = object.GetProperty(kCacheHeight).toInt();
    }
    return picture;
}

} // namespace

void PrepareAhead(const QList<cDisplayObjectRef> &objects, const Viewer &viewer, const Look &look, const Draw &draw)
{
    if (draw.brightness != 1.0 || draw.removing)
        return;
    QList<cDisplayObject *> missing;
    for (const cDisplayObjectRef &object : objects)
        if (object && cached(*object, draw.width).block.isNull())
            missing << object.get();
    if (missing.size() < 2)
        return;
    // The stored thumbnails are read here: this thread may hold the library (an import lets
    // paints run), and a pool thread waiting for it would never let this one go on.
    QList<std::optional<QByteArray>> stored;
    stored.reserve(missing.size());
    for (const cDisplayObject *object : std::as_const(missing))
        stored << storedText(*object, look, draw);
    // Preparing only reads the domains, so the pictures are made side by side while this thread
    // waits; the domains are written after.
    // Never destroyed: its threads end by themselves once idle.
    static QThreadPool *pool = new QThreadPool;
    std::vector<Prepared> made(size_t(missing.size()));
    std::atomic<qsizetype> next{0};
    const int workers = int(std::min<qsizetype>(missing.size(), std::max(1, QThread::idealThreadCount())));
    for (int w = 0; w < workers; ++w)
        pool->start([&] {
            for (qsizetype i; (i = next++) < missing.size();)
                made[size_t(i)] = prepare(*missing.at(i), viewer, look, draw, stored.at(i));
        });
    pool->waitForDone();
    for (qsizetype i = 0; i < missing.size(); ++i)
        if (made[size_t(i)].toKeep)
            keep(*missing.at(i), made[size_t(i)], viewer, draw.width);
}

int LabelOf(const cDisplayObject &object, int labelCount)
{
    bool number = false;
    const double value = object.GetProperty(kLabel).toDouble(&number);
    if (!number || !std::isfinite(value))
        return 0;
    const int label = int(value);
    return label >= 1 && label < labelCount ? label : 0;
}

QString ShownText(const QString &text, bool domainNameOnly)
{
    if (!domainNameOnly)
        return text;
    // Only in front: "awww.com" stays itself, and a note quoting an address keeps it.
    QStringView shown(text);
    for (const QLatin1String scheme : {QLatin1String("http://"), QLatin1String("https://")}) {
        if (shown.startsWith(scheme, Qt::CaseInsensitive)) {
            shown = shown.mid(scheme.size());
            break;
        }
    }
    if (shown.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        shown = shown.mid(4);
    return shown.toString();
}

bool RightAligned(int typeCode, const QString &text, const QString &heading)
{
    // A number is shown with its thousands grouped, which no longer reads as a number.
    const bool number = typeCode == Basic::TypeInteger || typeCode == Basic::TypeInt64 || typeCode == Basic::TypeDouble;
    return typeCode == Basic::TypeDate || number || Basic::IsNumeric(text)
           || heading.contains(QLatin1String(" Date"), Qt::CaseInsensitive);
}

QImage Compose(cDisplayObject &object, const Viewer &viewer, const Look &look, const Draw &draw)
{
    const int W = draw.width, H = draw.height;
    QImage tile = blank(QSize(W + kTileSlack, H), look.ratio);
    const int label = LabelOf(object, int(look.labelColors.size()));
    {
        QPainter g(&tile);
        g.setRenderHint(QPainter::Antialiasing);
        g.setRenderHint(QPainter::SmoothPixmapTransform);
        g.setRenderHint(QPainter::TextAntialiasing);
        if (viewer.mode == 1) {
            if (object.Selected) {
                g.fillRect(QRect(0, 0, W + kTileSlack, H), kSelectedRow);
                if (label >= 1 && !viewer.columns.isEmpty()) {
                    g.setPen(Qt::NoPen);
                    g.setBrush(look.labelColors.at(label));
                    g.drawEllipse(QRect(viewer.columns.first().WidthActual - kLabelDotInset, (H - kLabelDot) / 2,
                                        kLabelDot, kLabelDot));
                }
            } else {
                g.fillRect(QRect(0, 0, W, H), draw.index % 2 == 0 ? kEvenRow : kOddRow);
                if (label >= 1)
                    g.drawImage(0, int(H * 0.1),
                                labelBand(W, int(H - H * 0.2), int(H / 2.0), look.labelColors.at(label), look.ratio));
            }
        } else {
            // The spare columns too: the picture's shadow reaches into them, and a tile drawn
            // again over itself (under the progress wheel) must not darken it each time.
            g.fillRect(QRect(0, 0, W + kTileSlack, H), viewer.background);
        }

        const Prepared picture = pictureOf(object, viewer, look, draw);
        if (viewer.mode == 1) {
            g.drawImage(kListPictureLeft, (H - picture.height) / 2, picture.block);
            drawListText(g, object, viewer, look, draw);
        } else {
            const IconParts parts = iconParts(object, look, draw, picture, label);
            g.drawImage(parts.picture.topLeft(), picture.block);
            drawIconName(g, object, look, parts, label);
        }
    }
    if (draw.brightness != 1.0) {
        const qreal ratio = tile.devicePixelRatio();
        tile = PicTransform::brightness(tile, draw.brightness);
        tile.setDevicePixelRatio(ratio);
    }
    return tile;
}

std::optional<QPoint> WheelPlace(int mode, int objectWidth, int objectHeight, QPoint at, int scrollX, int scrollY,
                                 int frameWidth)
{
    if (mode == 1 && objectHeight > kFaviconRowLimit)
        return QPoint(at.x() + kWheelInset - scrollX, at.y() + (objectHeight - frameWidth) / 2 - scrollY);
    if (mode == 0)
        return QPoint(at.x() + (objectWidth - frameWidth) / 2 - scrollX, at.y() + kWheelInset - scrollY);
    return std::nullopt;
}

QRegion WheelArea(int mode, int objectWidth, int objectHeight, const QList<QPoint> &places, int scrollX, int scrollY,
                  QSize frame)
{
    QRegion area;
    for (const QPoint &at : places)
        if (const std::optional<QPoint> place =
                WheelPlace(mode, objectWidth, objectHeight, at, scrollX, scrollY, frame.width()))
            area += QRect(*place, frame);
    return area;
}

bool PreventsClick(cDisplayObject &object, const Viewer &viewer, const Look &look, const Draw &draw, QPoint at)
{
    if (viewer.mode != 0)
        return false;
    const Prepared picture = pictureOf(object, viewer, look, draw);
    const IconParts parts = iconParts(object, look, draw, picture, LabelOf(object, int(look.labelColors.size())));
    for (const QRect &part : {parts.picture, parts.nameBox, parts.band, parts.frame})
        if (part.contains(at))
            return false;
    return true;
}

} // namespace DomainTile
