#pragma once

#include <QImage>

// The dark panel draws its pictures as a colour picture and a grey mask, as the panel's look is
// given: black opaque, white transparent, a grey g at (255 - g) / 255.
namespace PanelPicture {

// A blank picture of `size` logical pixels for a screen of that pixel ratio, drawn on in logical
// coordinates; null for an empty size.
QImage Blank(const QSize &size, qreal ratio, QImage::Format format);

// The picture as ARGB32 with its alpha taken from the mask (Grayscale8, same size).
QImage WithMask(const QImage &picture, const QImage &mask);

} // namespace PanelPicture
