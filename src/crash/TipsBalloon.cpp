/*
 * Draws a tip balloon into images, without needing a widget. Panel, arrow and message all take
 * their place from the same inset for the direction, which keeps them aligned. Picture paints the
 * balloon in opaque colours, Mask paints the same outline in grey on white, and Combine turns that
 * grey into the picture's alpha. FittingHeight uses the same margins and font to work out the
 * height before anything is drawn.
 */
#include "crash/TipsBalloon.h"

#include "crash/CrashWindowParts.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace TipsBalloon {

namespace {

struct Insets {
    int top = 0;
    int bottom = 0;
    int left = 0;
    int right = 0;
};

// At most one side gets the 20 pixels; an unknown direction leaves all four at 0, so the panel
// fills the whole size.
Insets insetsFor(int direction)
{
    Insets insets;
    switch (direction) {
    case kArrowUp: insets.top = kInset; break;
    case kArrowDown: insets.bottom = kInset; break;
    case kFreeLeft: insets.left = kInset; break;
    case kFreeRight: insets.right = kInset; break;
    default: break;
    }
    return insets;
}

QFont messageFont()
{
    return CrashWindowParts::WindowFont(kFontPixels, true);
}

// In logical pixels, as the layout is: an image 64 pixels wide with a ratio of 2 takes 32.
int iconWidth(const QImage &icon)
{
    return icon.isNull() ? 0 : int(icon.width() / icon.devicePixelRatio());
}

// The icon's share of the message's indent: its width and a gap, nothing without an icon.
int iconIndent(const QImage &icon)
{
    return icon.isNull() ? 0 : iconWidth(icon) + kIconGap;
}

QImage blank(const QSize &size, QImage::Format format, qreal pixelRatio, const QColor &fill)
{
    // The image has size times ratio real pixels, while the ratio set on it lets painters go on
    // using logical coordinates. A size of 200 by 80 at ratio 2 gives 400 by 160 pixels.
    QImage image(size * pixelRatio, format);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(fill);
    return image;
}

// Shared by Picture and Mask, so that the mask's outline, smoothed edges included, matches the
// picture's.
void fillShape(QPainter &painter, const QSize &size, int direction, const QColor &colour)
{
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath panel;
    panel.addRoundedRect(PanelRect(size, direction), kCornerDiameter / 2.0, kCornerDiameter / 2.0);
    painter.fillPath(panel, colour);
    const QPolygon arrow = ArrowPolygon(size, direction);
    if (!arrow.isEmpty()) {
        QPainterPath triangle;
        triangle.addPolygon(arrow);
        triangle.closeSubpath();
        painter.fillPath(triangle, colour);
    }
}

QRectF messageRect(const QSize &size, int direction, const QImage &icon, const QFontMetrics &metrics)
{
    // MessageOrigin gives a baseline, but drawText with a rectangle starts from its top, so the
    // ascent is taken off. The width is held at 0 or more for balloons too narrow for their
    // margins, and the great height keeps long text from being cut by the rectangle.
    const QPoint origin = MessageOrigin(size, direction, icon);
    return QRectF(origin.x(), origin.y() - metrics.ascent(), std::max(0, WrapWidth(size, direction, icon)), 1 << 20);
}

} // namespace

QRect PanelRect(const QSize &size, int direction)
{
    const Insets in = insetsFor(direction);
    // A 200 by 80 balloon with its arrow on top gets a panel at (0, 20), 200 wide and 60 high.
    return QRect(in.left, in.top, size.width() - in.left - in.right, size.height() - in.top - in.bottom);
}

QPolygon ArrowPolygon(const QSize &size, int direction)
{
    // The tip stands half of (width - arrow width) from the left, 10 pixels left of the middle.
    const int c = (size.width() - kArrowWidth) / 2;
    const int half = kArrowWidth / 2;
    // With a width of 200, c is 90 and half is 10: the base runs from (80, 20) to (100, 20) and
    // the tip is at (90, 0).
    if (direction == kArrowUp)
        return QPolygon({QPoint(c - half, kInset), QPoint(c + half, kInset), QPoint(c, 0)});
    if (direction == kArrowDown) {
        const int h = size.height();
        return QPolygon({QPoint(c - half, h - kInset), QPoint(c + half, h - kInset), QPoint(c, h)});
    }
    return {};
}

QPoint MessageOrigin(const QSize &size, int direction, const QImage &icon)
{
    const Insets in = insetsFor(direction);
    return QPoint(in.left + iconIndent(icon) + kTextLeft, in.top + kFirstBaseline);
}

int WrapWidth(const QSize &size, int direction, const QImage &icon)
{
    // The text keeps its margin from the panel's right edge also where a strip is kept free there.
    const Insets in = insetsFor(direction);
    // A 200 wide balloon with a 32 wide icon and no side strip leaves 200 - 36 - 40 = 124. The
    // result can be negative for a small width, so callers clamp it.
    return size.width() - in.left - in.right - iconIndent(icon) - 2 * kTextLeft;
}

QImage Picture(const QSize &size, int direction, const QImage &icon, const QString &message, qreal pixelRatio)
{
    // The black around the shape does not show in the end, since the mask is white there and
    // Combine makes it transparent.
    QImage picture = blank(size, QImage::Format_RGB32, pixelRatio, Qt::black);
    QPainter painter(&picture);
    fillShape(painter, size, direction, QColor(71, 71, 71));
    const Insets in = insetsFor(direction);
    if (!icon.isNull())
        painter.drawImage(QPoint(kIconLeft, in.top + kIconTop), icon);

    painter.setFont(messageFont());
    const QFontMetrics metrics(painter.font());
    const QRectF text = messageRect(size, direction, icon, metrics);
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    // The shadow lies one pixel below the text, not to the side.
    painter.setPen(QColor(51, 51, 51));
    // The shadow goes first so that the white text covers it where they overlap.
    painter.drawText(text.translated(0, 1), flags, message);
    painter.setPen(Qt::white);
    painter.drawText(text, flags, message);
    return picture;
}

QImage Mask(const QSize &size, int direction, qreal pixelRatio)
{
    QImage mask = blank(size, QImage::Format_RGB32, pixelRatio, Qt::white);
    QPainter painter(&mask);
    fillShape(painter, size, direction, QColor(kPanelMaskGrey, kPanelMaskGrey, kPanelMaskGrey));
    return mask;
}

QImage Combine(const QImage &picture, const QImage &mask)
{
    // Not premultiplied, so the alpha can be replaced below without touching the colour values.
    QImage combined = picture.convertToFormat(QImage::Format_ARGB32);
    const QImage grey = mask.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < combined.height() && y < grey.height(); ++y) {
        // Alpha is 255 less the mask's grey: the panel's 15 gives 240, white gives 0, and smoothed
        // edge pixels fall in between.
        auto *line = reinterpret_cast<QRgb *>(combined.scanLine(y));
        const auto *maskLine = reinterpret_cast<const QRgb *>(grey.constScanLine(y));
        for (int x = 0; x < combined.width() && x < grey.width(); ++x)
            line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), 255 - qGray(maskLine[x]));
    }
    return combined.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

int FittingHeight(int width, int direction, const QImage &icon, const QString &message)
{
    const QFontMetrics metrics(messageFont());
    // The height is still unknown; 0 will do because WrapWidth reads only the width.
    const QSize size(width, 0);
    // Must measure with the same font and wrapping flags as Picture draws with, or lines could
    // break elsewhere and the height be wrong.
    const QRect text = metrics.boundingRect(QRect(0, 0, std::max(1, WrapWidth(size, direction, icon)), 1 << 20),
                                            Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, message);
    const Insets in = insetsFor(direction);
    // Below the last line as much room as above the first: the panel's look is symmetrical.
    const int textBottom = kFirstBaseline - metrics.ascent() + text.height() + 1;
    // With an ascent of 12 and text 30 high, textBottom is 8 + 30 + 1 = 39, the 1 being the
    // shadow's row. An icon 32 high ends at 42 and so decides; 8 more below it makes 50, and an
    // arrow brings the height to 70.
    const int iconBottom = icon.isNull() ? 0 : kIconTop + int(icon.height() / icon.devicePixelRatio());
    const int content = std::max(textBottom, iconBottom) + (kFirstBaseline - metrics.ascent());
    // Never lower than one corner diameter, so that the upper and lower rounding both fit.
    return in.top + in.bottom + std::max(content, kCornerDiameter);
}

} // namespace TipsBalloon
