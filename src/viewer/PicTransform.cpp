/*
 * Recolours pictures through a 256-entry table, which brightness builds and applies to a clone,
 * while ApplyChannelTable rewrites the picture it is given.
 */
#include "viewer/PicTransform.h"

#include <algorithm>

namespace PicTransform {

void ApplyChannelTable(QImage &picture, const int (&table)[256])
{
    if (picture.format() != QImage::Format_ARGB32)
        picture = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = line[x];
            line[x] = qRgba(table[qRed(p)], table[qGreen(p)], table[qBlue(p)], qAlpha(p));
        }
    }
}

QImage brightness(const QImage &picture, double factor)
{
    if (picture.isNull())
        return {};
    if (factor == 1.0)
        return picture;
    int table[256];
    for (int i = 0; i < 256; ++i) {
        // Darkening scales toward black, lightening divides the distance to white: 100 becomes 50
        // at factor 0.5 and 177 at factor 2.
        const int entry = factor < 1.0 ? int(factor * i) : (i == 255 ? 255 : int(255 - (255 - i) / factor));
        table[i] = std::clamp(entry, 0, 255);
    }
    QImage copy = ClonePicture(picture);
    ApplyChannelTable(copy, table);
    return copy;
}

QImage ClonePicture(const QImage &picture)
{
    if (picture.isNull())
        return {};
    QImage copy = picture.convertToFormat(QImage::Format_ARGB32);
    // convertToFormat may share the pixels when the format already matches.
    copy.detach();
    return copy;
}

} // namespace PicTransform
