#pragma once

#include <QColor>
#include <QImage>

class QPainter;

// Gradients and picture scaling shared by the viewer and the other windows. Pictures are ARGB32
// QImages whose alpha channel is the mask; every helper works on a copy and never changes the
// picture it is given. Where nothing needs to change, the caller's own picture comes back
// (same cacheKey), never an enlarged one.
namespace mGraphics {

// The colour of row `row` of a vertical gradient of `height` steps from `start` (row 0) to `end`
// (row height); channels truncated. A height of 0 or less gives the start colour.
QColor GradientColor(int row, int height, const QColor &start, const QColor &end);

// Draws rows top .. top + height (height + 1 lines) from left to right, each in its gradient
// colour; the painter's pen is left in the end colour.
void gradient(QPainter &g, int left, int right, int top, int height, const QColor &start, const QColor &end);
// The same across the painter's whole device, each line overshooting both edges.
void gradient(QPainter &g, int top, int height, const QColor &start, const QColor &end);
// A one-pixel-wide gradient column at x.
void gradientLine(QPainter &g, int x, int top, int height, const QColor &start, const QColor &end);

// A width x height picture filled with the gradient, opaque only inside a rounded rectangle.
QImage FillRoundRectGradient(int width, int height, int cornerSize, const QColor &start, const QColor &end);

// Fits the picture into the box keeping its proportions (a maximum of 0 or less is no limit);
// never enlarges. A null picture or both maxima 0 give a null picture.
QImage ScaleAspectRatio(const QImage &picture, int maxWidth, int maxHeight);

// Scales the picture down to `width` keeping its proportions; a wider or equal width gives the
// picture itself. `height` has no effect.
QImage ResizeToWidth(const QImage &picture, int width, int height);

// The picture with a mirrored copy below it that fades from `opacity` to transparent; a ratio
// of 0 makes the reflection one third of the picture's height.
QImage Reflect(const QImage &picture, float ratio, float opacity);

} // namespace mGraphics
