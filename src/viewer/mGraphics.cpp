/*
 * Draws colour gradients line by line and derives pictures from others: rounded gradient tiles,
 * reduced sizes and reflections. The functions share no state; what they have in common is
 * GradientColor(), which gives the colour of one row and also drives the fading of a reflection.
 * Pictures are brought to ARGB32 before they are scaled or mirrored, so that each pixel is one
 * QRgb with its alpha. The gradient functions leave the painter with a changed pen, so callers
 * must set their own before drawing on.
 */
#include "viewer/mGraphics.h"

#include "app/PixelLines.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace mGraphics {

namespace {

int mix(double endWeight, double startWeight, int endChannel, int startChannel)
{
    // The fraction is cut off, not rounded: 127.5 becomes 127.
    return int(endWeight * endChannel + startWeight * startChannel);
}

QImage argb(const QImage &picture)
{
    // A picture already in this format comes back sharing its pixels with the original.
    return picture.format() == QImage::Format_ARGB32 ? picture : picture.convertToFormat(QImage::Format_ARGB32);
}

// Scaling carries the alpha channel along with the colours.
QImage scaled(const QImage &picture, int width, int height, bool smooth)
{
    return argb(picture).scaled(width, height, Qt::IgnoreAspectRatio,
                                smooth ? Qt::SmoothTransformation : Qt::FastTransformation);
}

} // namespace

QColor GradientColor(int row, int height, const QColor &start, const QColor &end)
{
    // Also guards the divisions below against a height of zero.
    if (height <= 0)
        return start;
    // Row 5 of 20 between a start of 100 and an end of 200 gives 0.25 * 200 + 0.75 * 100 = 125.
    // Row 0 is exactly the start colour, and a row equal to the height exactly the end colour.
    const double endWeight = double(row) / height;
    const double startWeight = double(height - row) / height;
    return QColor(mix(endWeight, startWeight, end.red(), start.red()),
                  mix(endWeight, startWeight, end.green(), start.green()),
                  mix(endWeight, startWeight, end.blue(), start.blue()));
}

void gradient(QPainter &g, int left, int right, int top, int height, const QColor &start, const QColor &end)
{
    const int rows = std::max(height, 0);
    // Both ends are included, so a height of 18 paints 19 lines, the last in the pure end colour.
    // A height of zero or less still paints one line, in the start colour.
    for (int y = top; y <= top + rows; ++y)
        PixelLines::Line(g, left, y, right, y, GradientColor(y - top, height, start, end));
    // As with a pen's lines, the last colour stays the painter's pen.
    g.setPen(GradientColor(rows, height, start, end));
}

void gradient(QPainter &g, int top, int height, const QColor &start, const QColor &end)
{
    const int width = g.device() ? g.device()->width() : 0;
    // Runs past both sides, so that the full width of the device is covered.
    gradient(g, -1, width + 5, top, height, start, end);
}

void gradientLine(QPainter &g, int x, int top, int height, const QColor &start, const QColor &end)
{
    const int rows = std::max(height, 0);
    // height is the distance from top to the last point, not the lower end: top 3 with height H -
    // 3 ends at row H.
    for (int y = top; y <= top + rows; ++y)
        PixelLines::Point(g, x, y, GradientColor(y - top, height, start, end));
    g.setPen(GradientColor(rows, height, start, end));
}

QImage FillRoundRectGradient(int width, int height, int cornerSize, const QColor &start, const QColor &end)
{
    // At least one pixel each way, as a painter cannot work on an empty image.
    QImage colours(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32);
    colours.fill(Qt::white);
    {
        QPainter g(&colours);
        gradient(g, 0, height, start, end);
    }
    // The mask: transparent everywhere but the rounded rectangle.
    QImage shape(colours.size(), QImage::Format_ARGB32);
    shape.fill(Qt::transparent);
    {
        QPainter g(&shape);
        // With smoothing off, the mask is either fully opaque or fully transparent, which gives
        // the tile hard edges.
        g.setRenderHint(QPainter::Antialiasing, false);
        g.setPen(Qt::NoPen);
        // Only the alpha of the mask is used below, so any opaque colour would do.
        g.setBrush(Qt::black);
        // cornerSize is the diameter of the corner: 10 gives a radius of 5.
        g.drawRoundedRect(QRectF(0, 0, width, height), cornerSize / 2.0, cornerSize / 2.0);
    }
    for (int y = 0; y < colours.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(colours.scanLine(y));
        const auto *mask = reinterpret_cast<const QRgb *>(shape.constScanLine(y));
        for (int x = 0; x < colours.width(); ++x)
            line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), qAlpha(mask[x]));
    }
    return colours;
}

QImage ScaleAspectRatio(const QImage &picture, int maxWidth, int maxHeight)
{
    if (picture.isNull() || (maxWidth == 0 && maxHeight == 0))
        return {};
    // A limit of zero leaves that side free: its ratio of 1 never asks for a reduction.
    const double widthRatio = maxWidth > 0 ? double(maxWidth) / picture.width() : 1.0;
    const double heightRatio = maxHeight > 0 ? double(maxHeight) / picture.height() : 1.0;
    // The smaller ratio keeps both sides within their limits: 300 x 600 in a box of 150 gives 0.5
    // and 0.25, so the result is 75 x 150.
    const double m = std::min(widthRatio, heightRatio);
    // A very long, thin picture keeps at least one pixel on its short side.
    const int newWidth = int(std::max(1.0, m * picture.width()));
    const int newHeight = int(std::max(1.0, m * picture.height()));
    // Pictures are only ever reduced. One that fits comes back as it is, sharing its pixels, so a
    // caller that writes to the result needs a copy of its own.
    if (newWidth < picture.width() || newHeight < picture.height())
        return scaled(picture, newWidth, newHeight, true);
    return picture;
}

QImage ResizeToWidth(const QImage &picture, int width, int height)
{
    Q_UNUSED(height)
    if (picture.isNull() || width >= picture.width() || width <= 0)
        return picture;
    // Keeps the proportions: 400 x 300 at a width of 100 becomes 75 high. The product is taken in
    // 64 bits, where large sizes cannot overflow it.
    const int newHeight = std::max(1, int(double(qint64(width) * picture.height()) / picture.width()));
    return scaled(picture, width, newHeight, false);
}

QImage Reflect(const QImage &picture, float ratio, float opacity)
{
    if (picture.isNull())
        return {};
    // A ratio of zero stands for the default of one third, not for no reflection.
    if (ratio == 0.0f)
        ratio = float(1.0 / 3.0);
    const QImage source = argb(picture);
    const int w = source.width();
    const int h = source.height();
    const int c = std::max(0, int(ratio * h));
    // The reflection is added below the picture: a height of 100 with ratio 0.5 gives 50 reflected
    // rows and 150 in all.
    const int newHeight = std::max(h, int(h + h * ratio));
    QImage result(w, newHeight, QImage::Format_ARGB32);
    result.fill(Qt::transparent);

    // Opacity 0.5 gives a grey of 127, so the first reflected row has an alpha of 255 - 127 = 128.
    // Towards the bottom the grey nears white and the alpha nears 0.
    const int grey = int(float(255.0 - double(opacity) * 255.0));
    for (int y = 0; y < newHeight; ++y) {
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        if (y < h) {
            std::copy_n(reinterpret_cast<const QRgb *>(source.constScanLine(y)), w, line);
            continue;
        }
        const int k = y - h;
        // Colours mirror the rows above; the transparency is the fading gradient alone.
        const int maskGrey = GradientColor(k, c, QColor(grey, grey, grey), Qt::white).red();
        // In a picture 10 rows high, k 0 mirrors row 9 and k 9 mirrors row 0. A ratio above 1 asks
        // for rows beyond the top; these have no source and turn black under the same fading.
        const auto *mirror = k < c && h - 1 - k >= 0
                                 ? reinterpret_cast<const QRgb *>(source.constScanLine(h - 1 - k))
                                 : nullptr;
        for (int x = 0; x < w; ++x) {
            const QRgb colour = mirror ? mirror[x] : qRgb(0, 0, 0);
            line[x] = qRgba(qRed(colour), qGreen(colour), qBlue(colour), 255 - maskGrey);
        }
    }
    return result;
}

} // namespace mGraphics
