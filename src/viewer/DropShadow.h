#pragma once

#include <QColor>
#include <QImage>

// Soft single-colour shadows of a picture's opaque shape, and the blur behind them.
namespace DropShadow {

// A picture (source size + int(radius * 3.3) each way) filled with `colour` whose
// transparency is the source's shape, faded by `amount` grey levels and blurred by `radius`.
// The source is not changed.
QImage GetDropShadow(const QImage &source, int radius, int amount, const QColor &colour);

// The shadow's mask before blurring, as grey levels (0 opaque, 255 transparent).
QImage ShadowMask(const QImage &source, int radius, int amount);

// A blurred copy of the picture, same size. The trailing arguments are accepted and ignored.
QImage Blur(const QImage &picture, int radius, int = 0, int = 0, bool = false, int = 0, int = 0,
            const QImage & = {});

// Shifts every red, green and blue value by `amount`, held within 0..255, in place.
void Brightness(QImage &picture, int amount);

// Margin added to each dimension of a shadow of `radius`.
int ShadowMargin(int radius);

} // namespace DropShadow
