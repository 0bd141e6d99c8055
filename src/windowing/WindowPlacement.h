#pragma once

#include <QList>
#include <QRect>
#include <QSize>

class QWidget;

// Where a window goes on the screen. A window is never placed with its title bar off the
// screen's available area, so its menus and its title bar stay in reach: one larger than the
// area (a high scale factor on a small screen, a frame stored on a larger screen) is shrunk to
// it as far as its minimum size allows. Frames are window frames, title bar included.
namespace WindowPlacement {

// The frame a window wanted at `wanted` is given in `available`. A frame that lies within the
// area is kept as it is. Otherwise, along each axis: its length is cut to the area's, never below
// `minimum`, and it is moved into the area; a frame still longer than the area (its minimum is)
// starts at the area's start.
QRect FitFrame(const QRect &wanted, const QSize &minimum, const QRect &available);

// The area of `areas` holding the largest part of `frame`; `fallback` when it lies on none.
QRect AreaOf(const QRect &frame, const QList<QRect> &areas, const QRect &fallback);

// A frame of that size centred on the area.
QRect Centred(const QSize &size, const QRect &available);

// The window's frame, title bar included: its frame geometry once shown; before, its size with
// the title bar and borders the window manager gives the windows already shown.
QRect Frame(const QWidget *window);

// Gives the window the frame FitFrame makes of `wanted` (its minimum size taken from the window).
// The position is left alone where windows cannot place themselves. When the window manager's
// title bar is not known yet, the frame is fitted again once the window is shown with it.
void Place(QWidget *window, const QRect &wanted, const QRect &available);

// Place with the window's frame centred on the area.
void CentreOn(QWidget *window, const QRect &available);

} // namespace WindowPlacement
