/*
 * Creates images sized for the screen's pixel ratio and turns a grey mask into the alpha channel
 * of a colour picture.
 */
#include "domaininfo/PanelPicture.h"

namespace PanelPicture {

QImage Blank(const QSize &size, qreal ratio, QImage::Format format)
{
    if (size.isEmpty())
        return {};
    // The pixels start uninitialised, so the caller must paint all of them.
    QImage picture((QSizeF(size) * ratio).toSize(), format);
    picture.setDevicePixelRatio(ratio);
    return picture;
}

QImage WithMask(const QImage &picture, const QImage &mask)
{
    QImage combined = picture.convertToFormat(QImage::Format_ARGB32);
    const QImage grey = mask.convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < combined.height() && y < grey.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(combined.scanLine(y));
        const uchar *level = grey.constScanLine(y);
        // The mask is inverted into alpha, so grey 17 gives 238; any alpha the picture had is
        // replaced.
        for (int x = 0; x < combined.width() && x < grey.width(); ++x)
            line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), 255 - level[x]);
    }
    combined.setDevicePixelRatio(picture.devicePixelRatio());
    return combined;
}

} // namespace PanelPicture
