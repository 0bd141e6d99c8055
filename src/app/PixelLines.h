#pragma once

#include <QColor>

class QPainter;

// Lines one logical pixel wide along the pixel grid, painted as filled rectangles. A pen's line
// on whole coordinates straddles two device pixels once a screen has two per logical pixel, so it
// moves half a pixel up or left and the band edges it draws lose half their width; a rectangle
// covers exactly its logical pixels at every ratio and the same pixels as the pen at ratio 1.
namespace PixelLines {

// From (x1, y1) to (x2, y2), both ends included; a line that is neither horizontal nor vertical
// is drawn with the pen.
void Line(QPainter &g, int x1, int y1, int x2, int y2, const QColor &colour);
void Point(QPainter &g, int x, int y, const QColor &colour);

} // namespace PixelLines
