#pragma once

#include <QColor>
#include <QImage>

// Stateless picture effects: channel adjustments in place, blur, resizing, a box-sampling scaler,
// a flattening copy and a soft drop shadow. Pictures are ARGB32 QImages whose alpha channel is
// the mask (255 opaque). Every picture made here is opaque and starts white; only Shadow's result
// has transparency. Where an operation has nothing to do it answers the very picture it was
// given, and a null picture stands for "no picture".
namespace ImagePlayEffectsLibrary {

// Moves every red, green and blue value by `amount`, held within 0..255; transparency untouched.
void Brightness(QImage &picture, int amount);
// Spreads the channel values away from `pivot` (percent > 0) or draws them toward it.
void Contrast(QImage &picture, double percent, int pivot);

// Mode 1 fast, 2 fast with a quarter-size stage above radius 5, anything else direct. A pattern
// other than 0 blends horizontal and vertical neighbours, 0 diagonal ones. Overlay lays the sharp
// picture over the result at half strength; expand adds int(3.3 * radius) on every side first.
// Transparency is flattened onto white.
QImage Blur(const QImage &picture, double radius, int mode, int pattern, bool overlay, bool expand = false);

// Mode 0 the platform's scaling, 1 automatic, 2 box sampling, 3 row sampling, 4 nearest pixel.
QImage Resize(const QImage &picture, double percent, int mode = 0);
// Mode 0 exactly width x height, 1 both as percentages, 2 shrink to fit keeping proportions,
// 4 percentages of at most 100; any other mode answers the picture itself.
QImage Resize(const QImage &picture, int width, int height, int mode);

// Box sampling: each new pixel averages four source pixels. Transparency is ignored.
QImage ScalePicture(const QImage &picture, int width, int height);

// An opaque copy, transparency flattened onto white.
QImage CopyPicture(const QImage &picture);

// The picture on a canvas of `colour`, larger by int(3.3 * radius) on every side and by the
// offset (percent of the picture's width and height) on the side the shadow falls to, showing
// only the picture and its shadow softened by `radius`. Brightness and contrast above 0 make
// the shadow fainter.
QImage Shadow(const QImage &picture, int radius, double horizontalOffset, double verticalOffset, int brightness,
              int contrast, const QColor &colour);

} // namespace ImagePlayEffectsLibrary
