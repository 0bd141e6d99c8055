#include "viewer/DropShadow.h"

#include "platform/RuntimeException.h"
#include "viewer/PicTransform.h"

#include <algorithm>
#include <vector>

namespace DropShadow {

namespace {

// One pass of a box blur over a line of one channel, edges clamped; the result goes to every
// fourth byte of `out`.
void boxBlurLine(const uchar *in, qsizetype inStride, uchar *out, int count, int radius)
{
    const int window = 2 * radius + 1;
    int sum = 0;
    for (int k = -radius; k <= radius; ++k)
        sum += in[std::clamp(k, 0, count - 1) * inStride];
    for (int i = 0; i < count; ++i) {
        out[i * 4] = uchar(sum / window);
        sum += in[std::min(i + radius + 1, count - 1) * inStride] - in[std::max(i - radius, 0) * inStride];
    }
}

// Three box passes each way approximate a Gaussian blur of the radius.
void blurChannels(QImage &image, int radius)
{
    if (radius <= 0 || image.isNull())
        return;
    const int w = image.width(), h = image.height();
    std::vector<uchar> scratch(size_t(std::max(w, h)) * 4);
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            uchar *line = image.scanLine(y);
            for (int c = 0; c < 4; ++c)
                boxBlurLine(line + c, 4, scratch.data() + c, w, radius);
            std::copy_n(scratch.data(), size_t(w) * 4, line);
        }
        const qsizetype stride = image.bytesPerLine();
        for (int x = 0; x < w; ++x) {
            uchar *column = image.bits() + x * 4;
            for (int c = 0; c < 4; ++c)
                boxBlurLine(column + c, stride, scratch.data() + c, h, radius);
            for (int y = 0; y < h; ++y)
                for (int c = 0; c < 4; ++c)
                    column[y * stride + c] = scratch[size_t(y) * 4 + c];
        }
    }
}

} // namespace

int ShadowMargin(int radius)
{
    return int(radius * 3.3);
}

QImage ShadowMask(const QImage &source, int radius, int amount)
{
    if (source.isNull())
        throw NilObjectException(QStringLiteral("DropShadow: no picture"));
    const QImage argb = source.convertToFormat(QImage::Format_ARGB32);
    const int margin = std::max(0, ShadowMargin(radius));
    QImage mask(argb.width() + margin, argb.height() + margin, QImage::Format_Grayscale8);
    mask.fill(255);
    const int left = (mask.width() - argb.width()) / 2;
    const int top = (mask.height() - argb.height()) / 2;
    for (int y = 0; y < argb.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        uchar *out = mask.scanLine(y + top) + left;
        for (int x = 0; x < argb.width(); ++x) {
            // The mask's grey: 0 where the source is opaque, 255 where it is transparent.
            const int grey = 255 - qAlpha(in[x]);
            out[x] = uchar(amount > 0 ? std::clamp(grey + amount, 0, 255) : grey);
        }
    }
    return mask;
}

QImage GetDropShadow(const QImage &source, int radius, int amount, const QColor &colour)
{
    const QImage mask = ShadowMask(source, radius, amount);
    QImage blurred = Blur(mask.convertToFormat(QImage::Format_ARGB32), radius);
    QImage result(mask.size(), QImage::Format_ARGB32);
    const QRgb rgb = colour.rgb();
    for (int y = 0; y < result.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(blurred.constScanLine(y));
        auto *out = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x)
            out[x] = qRgba(qRed(rgb), qGreen(rgb), qBlue(rgb), 255 - qRed(in[x]));
    }
    return result;
}

QImage Blur(const QImage &picture, int radius, int, int, bool, int, int, const QImage &)
{
    if (picture.isNull())
        throw NilObjectException(QStringLiteral("DropShadow.Blur: no picture"));
    QImage copy = picture.convertToFormat(QImage::Format_ARGB32);
    copy.detach();
    blurChannels(copy, radius);
    return copy;
}

void Brightness(QImage &picture, int amount)
{
    if (amount == 0 || picture.isNull())
        return;
    int table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = std::max(0, std::min(255, amount + i));
    PicTransform::ApplyChannelTable(picture, table);
}

} // namespace DropShadow
