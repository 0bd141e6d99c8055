#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QWidget>

#include <functional>

// Renders a widget the way its screen shows it and probes the result in logical pixels. A test
// program registered with sitemarq_test_at_2x runs its render tests a second time with
// QT_SCALE_FACTOR=2, so the same probes check the drawing of a high-density screen.
namespace RenderProbe {

// The device pixel ratio of this run: 1, or 2 in the second run.
int Ratio();

// The widget as drawn on its screen: device pixels, in ARGB32, carrying the ratio. With the
// environment variable SITEMARQ_KEEP_RENDERS naming a folder, the render is also saved there as
// "<name>@<ratio>x.png" for a person to look at.
QImage Render(QWidget &widget, const QString &name = {});

// Fills the window's background with one colour, against which a probe finds what its controls drew.
void FillBackground(QWidget &window, const QColor &colour);

// The colour at a logical point: its top-left device pixel.
QRgb At(const QImage &render, int x, int y);

// The logical box around every device pixel for which `match` holds, within `area` (logical; the
// whole render when empty); an empty rectangle when none does.
QRect Bounds(const QImage &render, const std::function<bool(QRgb)> &match, const QRect &area = {});

// Whether a colour is darker than `level` in every channel: glyphs and text on the light faces.
bool Darker(QRgb colour, int level);
// Whether two colours differ by more than `tolerance` in some channel.
bool Differs(QRgb a, QRgb b, int tolerance = 8);

} // namespace RenderProbe
