#pragma once

#include <QImage>
#include <QPolygon>
#include <QRect>
#include <QSize>
#include <QString>

// How a tip balloon is drawn: a dark rounded panel, at 240 parts in 255 opaque, with an arrow on
// its top or bottom edge, an optional icon and a short white message with a shadow one pixel
// below it. Directions: 0 arrow on top, 1 arrow at the bottom, 2 and 3 a strip kept free on the
// left or the right, anything else neither.
namespace TipsBalloon {

constexpr int kArrowUp = 0;
constexpr int kArrowDown = 1;
constexpr int kFreeLeft = 2;
constexpr int kFreeRight = 3;

// The arrow's height, and the width of a strip kept free.
constexpr int kInset = 20;
constexpr int kArrowWidth = 20;
constexpr int kCornerDiameter = 20;
constexpr int kIconLeft = 14;
constexpr int kIconTop = 10;
constexpr int kIconGap = 4;
constexpr int kTextLeft = 20;
constexpr int kFirstBaseline = 20;
constexpr int kFontPixels = 12;
// The mask's grey level over the panel: black is opaque, white transparent.
constexpr int kPanelMaskGrey = 15;

// The panel: the window's rectangle less the inset of the direction.
QRect PanelRect(const QSize &size, int direction);
// The arrow's three corners, base first, the tip last; empty for a direction without an arrow.
QPolygon ArrowPolygon(const QSize &size, int direction);
// Where the message's first baseline starts, and the width at which it wraps.
QPoint MessageOrigin(const QSize &size, int direction, const QImage &icon);
int WrapWidth(const QSize &size, int direction, const QImage &icon);

// The panel and arrow filled, with the icon and the message drawn on them (no transparency yet).
QImage Picture(const QSize &size, int direction, const QImage &icon, const QString &message, qreal pixelRatio = 1);
// White everywhere except the panel and the arrow.
QImage Mask(const QSize &size, int direction, qreal pixelRatio = 1);
// The picture, its transparency taken from the mask's grey level.
QImage Combine(const QImage &picture, const QImage &mask);

// The height a balloon of that width needs to show the whole message (and the icon).
int FittingHeight(int width, int direction, const QImage &icon, const QString &message);

} // namespace TipsBalloon
