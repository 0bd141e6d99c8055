#include "viewer/ImagePlayEffectsLibrary.h"

#include "viewer/DropShadow.h"
#include "viewer/PicTransform.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace ImagePlayEffectsLibrary {

namespace {

constexpr int kHalfStrength = 255 - 0x7F; // a mask of #7F7F7F
constexpr double kShadowMarginFactor = 3.3;
// Beyond this a picture side is refused rather than allocated.
constexpr double kLargestSide = 32767;

enum BlurMode { FastBlur = 1, QuarterStageBlur = 2 };
enum PercentMode { PlatformScaling = 0, AutomaticScaling = 1, BoxSampling = 2, RowSampling = 3, NearestPixel = 4 };
enum SizeMode { ExactSize = 0, PercentSize = 1, FitWithin = 2, ShrinkPercentSize = 4 };

// Drops the fraction; values beyond the range of int are held at its ends.
int trunc(double value)
{
    if (std::isnan(value))
        return 0;
    return int(std::clamp(std::trunc(value), double(std::numeric_limits<int>::min()),
                          double(std::numeric_limits<int>::max())));
}

bool sizeFits(double width, double height)
{
    return width >= 1 && height >= 1 && width <= kLargestSide && height <= kLargestSide;
}

// A new opaque white picture, or null when that size cannot be made.
QImage newPicture(double width, double height)
{
    if (!sizeFits(width, height))
        return {};
    QImage picture(trunc(width), trunc(height), QImage::Format_ARGB32);
    if (!picture.isNull())
        picture.fill(qRgb(255, 255, 255));
    return picture;
}

QImage argb(const QImage &picture)
{
    return picture.format() == QImage::Format_ARGB32 ? picture : picture.convertToFormat(QImage::Format_ARGB32);
}

int mixChannel(int over, int under, int alpha)
{
    return (over * alpha + under * (255 - alpha)) / 255;
}

// Replaces every pixel of `target` that `source`, placed at (x, y), covers by
// combine(target pixel, source pixel); whatever falls outside the target is clipped.
template <typename Combine>
void overlap(QImage &target, const QImage &source, int x, int y, Combine combine)
{
    const QImage over = argb(source);
    const int left = std::max(0, x), right = std::min(target.width(), x + over.width());
    const int top = std::max(0, y), bottom = std::min(target.height(), y + over.height());
    for (int ty = top; ty < bottom; ++ty) {
        auto *line = reinterpret_cast<QRgb *>(target.scanLine(ty));
        const auto *from = reinterpret_cast<const QRgb *>(over.constScanLine(ty - y));
        for (int tx = left; tx < right; ++tx)
            line[tx] = combine(line[tx], from[tx - x]);
    }
}

// Lays the colours of `source` over those of `target` at (x, y), through the source's own
// transparency or, when `alpha` is 0 or more, through that one level; the target's transparency
// is kept.
void blendOnto(QImage &target, const QImage &source, int x, int y, int alpha = -1)
{
    overlap(target, source, x, y, [alpha](QRgb d, QRgb s) {
        const int a = alpha >= 0 ? alpha : qAlpha(s);
        return qRgba(mixChannel(qRed(s), qRed(d), a), mixChannel(qGreen(s), qGreen(d), a),
                     mixChannel(qBlue(s), qBlue(d), a), qAlpha(d));
    });
}

// The mask of a picture as an opaque grey picture: black where the picture is opaque, white where
// it is transparent; a picture without transparency gives an all-black mask.
QImage maskPicture(const QImage &picture)
{
    const QImage source = argb(picture);
    QImage mask = newPicture(source.width(), source.height());
    if (mask.isNull())
        return {};
    for (int y = 0; y < source.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        auto *out = reinterpret_cast<QRgb *>(mask.scanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            const int grey = 255 - qAlpha(in[x]);
            out[x] = qRgb(grey, grey, grey);
        }
    }
    return mask;
}

// Writes a grey picture into the transparency of `target` at (x, y): black opaque, white clear.
void drawIntoMask(QImage &target, const QImage &mask, int x, int y)
{
    overlap(target, mask, x, y,
            [](QRgb d, QRgb grey) { return qRgba(qRed(d), qGreen(d), qBlue(d), 255 - qRed(grey)); });
}

// Makes `target` opaque wherever `shape` is, in proportion to the shape's own opacity.
void addOpacity(QImage &target, const QImage &shape, int x, int y)
{
    overlap(target, shape, x, y, [](QRgb d, QRgb s) {
        const int clear = (255 - qAlpha(d)) * (255 - qAlpha(s)) / 255;
        return qRgba(qRed(d), qGreen(d), qBlue(d), 255 - clear);
    });
}

// The whole picture scaled into a new opaque picture of that size by the platform.
QImage platformScaled(const QImage &picture, int width, int height)
{
    QImage result = newPicture(width, height);
    if (result.isNull())
        return {};
    blendOnto(result, argb(picture).scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), 0, 0);
    return result;
}

void applyTable(QImage &picture, const int (&table)[256])
{
    PicTransform::ApplyChannelTable(picture, table);
}

// Four half-strength blends of shifted copies for every pixel of radius, largest shift first.
void directBlur(QImage &work, double radius, int pattern)
{
    static constexpr int kCross[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    static constexpr int kDiagonal[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    const auto &offsets = pattern != 0 ? kCross : kDiagonal;
    // A shift as wide as the picture reaches no pixel, so larger radii add only idle passes.
    const int passes = std::min(trunc(std::fabs(radius)), std::max(work.width(), work.height()) - 1);
    for (int n = passes; n >= 1; --n) {
        for (const auto &offset : offsets) {
            const QImage scratch = work.copy();
            blendOnto(work, scratch, offset[0] * n, offset[1] * n, kHalfStrength);
        }
    }
}

// Box-sampling step and back shift for one axis's scale factor.
void sampling(double factor, double &step, double &backShift)
{
    if (factor > 0.5) {
        step = 0.5;
        backShift = 0.45;
    } else if (factor < 0.5) {
        step = 2;
        backShift = 0.75;
    } else {
        step = 1;
        backShift = 0;
    }
}

} // namespace

void Brightness(QImage &picture, int amount)
{
    if (amount == 0 || picture.isNull())
        return;
    int table[256];
    for (int v = 0; v < 256; ++v)
        table[v] = std::clamp(v + amount, 0, 255);
    applyTable(picture, table);
}

void Contrast(QImage &picture, double percent, int pivot)
{
    if (percent == 0 || picture.isNull())
        return;
    int table[256];
    for (int v = 0; v < 256; ++v)
        table[v] = trunc(std::clamp(v + (percent / 100) * (v - pivot), 0.0, 255.0));
    applyTable(picture, table);
}

QImage CopyPicture(const QImage &picture)
{
    if (picture.isNull())
        return {};
    QImage copy = newPicture(picture.width(), picture.height());
    if (!copy.isNull())
        blendOnto(copy, picture, 0, 0);
    return copy;
}

QImage Blur(const QImage &picture, double radius, int mode, int pattern, bool overlay, bool expand)
{
    if (radius == 0)
        return picture;
    if (picture.isNull())
        return {};
    const double margin = expand ? std::max(0.0, std::trunc(kShadowMarginFactor * radius)) : 0.0;
    QImage work = newPicture(picture.width() + 2 * margin, picture.height() + 2 * margin);
    if (work.isNull())
        return {};
    const int m = int(margin);
    blendOnto(work, picture, m, m);
    const int width = work.width(), height = work.height();

    if ((mode == FastBlur || mode == QuarterStageBlur) && radius > 1) {
        const double s = 0.4 * radius;
        // A blur wider than the picture changes nothing more; the cap bounds the time it takes.
        const int k = std::min(trunc(radius - std::round(s)), std::max(width, height));
        if (mode == QuarterStageBlur && radius > 5) {
            work = Resize(work, 25);
            work = Blur(work, 0.5 * k, 0, pattern, false);
            work = Resize(work, 200);
            work = Blur(work, std::max(s, 1.0), 0, pattern, false);
            work = Resize(work, width, height, ExactSize);
        } else {
            work = Resize(work, 50);
            work = DropShadow::Blur(work, k, 0, pattern, false, 10, 10, {});
            work = Resize(work, width, height, ExactSize);
            if (mode == FastBlur)
                work = DropShadow::Blur(work, 1, 0, pattern, false, 10, 10, {});
        }
        work = argb(work);
    } else {
        directBlur(work, radius, pattern);
    }

    if (overlay) {
        const QImage sharp = CopyPicture(picture);
        blendOnto(work, sharp, m, m, kHalfStrength);
    }
    return work;
}

QImage Resize(const QImage &picture, double percent, int mode)
{
    if (picture.isNull() || percent == 100)
        return picture;
    const double f = percent / 100;
    const double tw = f * picture.width();
    const double th = f * picture.height();
    if (tw == 0 || th == 0)
        return picture;

    if (mode == BoxSampling)
        return ScalePicture(picture.depth() == 32 ? picture : CopyPicture(picture), trunc(tw), trunc(th));
    if (mode == AutomaticScaling)
        mode = f < 0.11 ? NearestPixel : f < 0.5 ? RowSampling : PlatformScaling;

    QImage result = newPicture(tw, th);
    if (result.isNull())
        return picture;
    const QImage source = argb(picture);
    const double rowStep = double(source.height()) / result.height();
    if (mode == RowSampling) {
        for (int i = 0; i < result.height(); ++i) {
            const int row = trunc(rowStep * i);
            const QImage line = source.copy(0, row, source.width(), 1)
                                    .scaled(result.width(), 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            blendOnto(result, line, 0, i);
        }
    } else if (mode == NearestPixel) {
        const double columnStep = double(source.width()) / result.width();
        std::vector<int> columns(static_cast<size_t>(result.width()));
        for (int i = 0; i < result.width(); ++i)
            columns[size_t(i)] = trunc(columnStep * i);
        for (int j = 0; j < result.height(); ++j) {
            const auto *in = reinterpret_cast<const QRgb *>(source.constScanLine(trunc(rowStep * j)));
            auto *out = reinterpret_cast<QRgb *>(result.scanLine(j));
            for (int i = 0; i < result.width(); ++i)
                out[i] = in[columns[size_t(i)]] | 0xFF000000u;
        }
    } else {
        result = platformScaled(source, result.width(), result.height());
    }
    return result.isNull() ? picture : result;
}

QImage Resize(const QImage &picture, int width, int height, int mode)
{
    if (picture.isNull())
        return {};
    double tw = 0, th = 0;
    switch (mode) {
    case ExactSize:
        tw = width;
        th = height;
        break;
    case PercentSize:
    case ShrinkPercentSize: {
        // The shrinking form never enlarges.
        const double a = mode == ShrinkPercentSize ? std::min(width, 100) : width;
        const double b = mode == ShrinkPercentSize ? std::min(height, 100) : height;
        tw = trunc(picture.width() * (a / 100));
        th = trunc(picture.height() * (b / 100));
        break;
    }
    case FitWithin:
        if (width < 1 || height < 1)
            break; // nothing fits a box without area
        tw = picture.width();
        th = picture.height();
        while (width < tw || height < th) {
            const double factor = width < tw ? width / tw : height / th;
            tw = trunc(tw * factor);
            th = trunc(th * factor);
        }
        break;
    default:
        break;
    }
    if (tw == 0 && th == 0)
        return picture;
    const QImage result = sizeFits(tw, th) ? platformScaled(picture, int(tw), int(th)) : QImage();
    return result.isNull() ? picture : result;
}

QImage ScalePicture(const QImage &picture, int width, int height)
{
    if (picture.isNull())
        return {};
    QImage result = newPicture(width, height);
    if (result.isNull())
        return {};
    const QImage source = argb(picture);
    const int lastColumn = source.width() - 1, lastRow = source.height() - 1;
    double stepX = 0, backX = 0, stepY = 0, backY = 0;
    sampling(double(width) / source.width(), stepX, backX);
    sampling(double(height) / source.height(), stepY, backY);

    // Enlarging twentyfold or more lets the last samples fall past the source; they read its edge.
    const auto column = [&](double x) { return std::clamp(trunc(x), 0, lastColumn); };
    const auto row = [&](double y) { return std::clamp(trunc(y), 0, lastRow); };
    std::vector<double> xs(static_cast<size_t>(width));
    for (int j = 0; j < width; ++j)
        xs[size_t(j)] = double(source.width()) / width * j - backX;

    for (int i = 0; i < height; ++i) {
        const double y = double(source.height()) / height * i - backY;
        const auto *upper = reinterpret_cast<const QRgb *>(source.constScanLine(row(y)));
        const auto *lower = reinterpret_cast<const QRgb *>(source.constScanLine(row(y + stepY)));
        auto *out = reinterpret_cast<QRgb *>(result.scanLine(i));
        for (int j = 0; j < width; ++j) {
            const int left = column(xs[size_t(j)]), right = column(xs[size_t(j)] + stepX);
            const QRgb p[4] = {upper[left], upper[right], lower[left], lower[right]};
            out[j] = qRgb((qRed(p[0]) + qRed(p[1]) + qRed(p[2]) + qRed(p[3])) / 4,
                          (qGreen(p[0]) + qGreen(p[1]) + qGreen(p[2]) + qGreen(p[3])) / 4,
                          (qBlue(p[0]) + qBlue(p[1]) + qBlue(p[2]) + qBlue(p[3])) / 4);
        }
    }
    return result;
}

QImage Shadow(const QImage &picture, int radius, double horizontalOffset, double verticalOffset, int brightness,
              int contrast, const QColor &colour)
{
    if (picture.isNull())
        return {};
    const int dx = trunc(picture.width() * (horizontalOffset / 100));
    const int dy = trunc(picture.height() * (verticalOffset / 100));

    const QImage mask = maskPicture(picture);
    QImage shape = radius < 1 ? CopyPicture(mask) : Blur(mask, radius, FastBlur, 1, false, true);
    if (shape.isNull())
        return picture;
    if (brightness > 0)
        Brightness(shape, brightness);
    if (contrast > 0)
        Contrast(shape, contrast, 127);

    const int m = std::max(0, trunc(kShadowMarginFactor * radius));
    QImage result = newPicture(picture.width() + 2.0 * m + std::abs(dx), picture.height() + 2.0 * m + std::abs(dy));
    if (result.isNull())
        return picture;
    // The colour layer: the shadow colour with the picture laid over it; all of it clear at first.
    result.fill(qRgba(colour.red(), colour.green(), colour.blue(), 0));
    const int x0 = horizontalOffset < 0 ? m - dx : m;
    const int y0 = verticalOffset < 0 ? m - dy : m;
    blendOnto(result, picture, x0, y0);

    // The transparency: the shadow's shape at its offset, then the picture's own opacity.
    drawIntoMask(result, shape, std::max(dx, 0), std::max(dy, 0));
    addOpacity(result, picture, x0, y0);
    return result;
}

} // namespace ImagePlayEffectsLibrary
