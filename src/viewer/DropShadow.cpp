#include "viewer/DropShadow.h"

#include "platform/RuntimeException.h"
#include "viewer/PicTransform.h"

#include <algorithm>
#include <vector>

namespace DropShadow {

namespace {

// One pass of a box blur over a line of one channel, edges clamped; the result goes to every
// `channels`-th byte of `out`.
void boxBlurLine(const uchar *in, qsizetype inStride, uchar *out, int channels, int count, int radius)
{
    const int window = 2 * radius + 1;
    int sum = 0;
    for (int k = -radius; k <= radius; ++k)
        sum += in[std::clamp(k, 0, count - 1) * inStride];
    for (int i = 0; i < count; ++i) {
        out[i * channels] = uchar(sum / window);
        sum += in[std::min(i + radius + 1, count - 1) * inStride] - in[std::max(i - radius, 0) * inStride];
    }
}

// Three box passes each way approximate a Gaussian blur of the radius, over every one of the
// `channels` bytes of a pixel (4 for ARGB32, 1 for a grey mask).
void blurChannels(QImage &image, int channels, int radius)
{
    if (radius <= 0 || image.isNull())
        return;
    const int w = image.width(), h = image.height();
    std::vector<uchar> scratch(size_t(std::max(w, h)) * size_t(channels));
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            uchar *line = image.scanLine(y);
            for (int c = 0; c < channels; ++c)
                boxBlurLine(line + c, channels, scratch.data() + c, channels, w, radius);
            std::copy_n(scratch.data(), size_t(w) * size_t(channels), line);
        }
        const qsizetype stride = image.bytesPerLine();
        for (int x = 0; x < w; ++x) {
            uchar *column = image.bits() + qsizetype(x) * channels;
            for (int c = 0; c < channels; ++c)
                boxBlurLine(column + c, stride, scratch.data() + c, channels, h, radius);
            for (int y = 0; y < h; ++y)
                for (int c = 0; c < channels; ++c)
                    column[y * stride + c] = scratch[size_t(y) * size_t(channels) + size_t(c)];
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
    // The alpha channel alone is read, which premultiplying leaves as it is.
    const QImage argb = source.format() == QImage::Format_ARGB32_Premultiplied
                            ? source
                            : source.convertToFormat(QImage::Format_ARGB32);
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
    // The mask's one grey channel is blurred as it is: the same as blurring it as a picture,
    // whose red, green and blue all hold that grey, in a quarter of the work.
    QImage blurred = ShadowMask(source, radius, amount);
    blurChannels(blurred, 1, radius);
    // Premultiplied, as a painter draws it without converting it first.
    QImage result(blurred.size(), QImage::Format_ARGB32_Premultiplied);
    const QRgb rgb = colour.rgb();
    for (int y = 0; y < result.height(); ++y) {
        const uchar *in = blurred.constScanLine(y);
        auto *out = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x)
            out[x] = qPremultiply(qRgba(qRed(rgb), qGreen(rgb), qBlue(rgb), 255 - in[x]));
    }
    return result;
}

QImage Blur(const QImage &picture, int radius, int, int, bool, int, int, const QImage &)
{
    if (picture.isNull())
        throw NilObjectException(QStringLiteral("DropShadow.Blur: no picture"));
    QImage copy = picture.convertToFormat(QImage::Format_ARGB32);
    copy.detach();
    blurChannels(copy, 4, radius);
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
