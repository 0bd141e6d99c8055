#include "sitedata/ThumbnailPicture.h"

#include <QPainter>

#include <algorithm>

namespace ThumbnailPicture {

namespace {

// The viewer's picture helper, which this folder may not include: a picture wider than `width`
// is scaled down to it without smoothing, mask included, the height following in proportion
// (truncated); any other picture comes back unchanged.
QImage resizeToWidth(const QImage &picture, int width)
{
    if (width <= 0 || width >= picture.width())
        return picture;
    const int height = std::max(1, int(double(qint64(width) * picture.height()) / picture.width()));
    return picture.convertToFormat(QImage::Format_ARGB32)
        .scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

} // namespace

QImage FromPage(const QImage &page)
{
    if (page.isNull())
        return {};
    const QImage scaled = resizeToWidth(page, kCanvasWidth);

    QImage thumbnail(kWidth, kHeight, QImage::Format_ARGB32);
    thumbnail.fill(kBackgroundColour);
    QPainter g(&thumbnail);
    g.drawImage((kCanvasWidth - scaled.width()) / 2, 0, scaled);
    // The frame goes on last, over the page.
    g.setPen(kFrameColour);
    g.setBrush(Qt::NoBrush);
    g.drawRect(0, 0, kWidth - 1, kHeight - 1);
    return thumbnail;
}

} // namespace ThumbnailPicture
