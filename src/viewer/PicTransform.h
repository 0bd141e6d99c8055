#pragma once

#include <QImage>

// Whole-picture colour changes. Both work on a copy: the caller's picture never changes.
namespace PicTransform {

// A copy lightened (factor above 1) or darkened (below 1) through a channel table; factor 1
// gives the picture itself, a null picture gives a null picture. Transparency is kept.
QImage brightness(const QImage &picture, double factor);

// A full ARGB32 copy of the picture with its transparency and the colour values under it.
QImage ClonePicture(const QImage &picture);

// Maps the red, green and blue channels through `table` (256 entries), alpha untouched.
void ApplyChannelTable(QImage &picture, const int (&table)[256]);

} // namespace PicTransform
