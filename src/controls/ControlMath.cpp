/*
 * Converts real numbers to integers and builds the two-colour gradients on that. Both conversions
 * first settle the fraction and then share clampToInt; DrawGradient asks GradientColor for each
 * row's colour.
 */
#include "controls/ControlMath.h"

#include <QPainter>

#include <cmath>
#include <limits>

namespace ControlMath {

namespace {

// The range tests must come before the cast, because casting a double outside int's range is
// undefined in C++.
int clampToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

} // namespace

int ToInteger(double value)
{
    return clampToInt(std::trunc(value));
}

int Round(double value)
{
    return clampToInt(std::round(value));
}

QColor GradientColor(const QColor &top, const QColor &bottom, int step, int count)
{
    if (count < 1)
        return top;
    // For step 1 of 4 the weights are 0.75 and 0.25, so channels 250 and 223 give 243.25, cut to
    // 243.
    const double topWeight = double(count - step) / count;
    const double bottomWeight = double(step) / count;
    auto channel = [&](int a, int b) { return qBound(0, ToInteger(a * topWeight + b * bottomWeight), 255); };
    return QColor(channel(top.red(), bottom.red()), channel(top.green(), bottom.green()),
                  channel(top.blue(), bottom.blue()));
}

void DrawGradient(QPainter &g, int left, int right, int top, int height, const QColor &topColour,
                  const QColor &bottomColour)
{
    if (height < 1)
        return;
    // Runs height + 1 times, so the last row has exactly the bottom colour.
    for (int step = 0; step <= height; ++step) {
        g.setPen(GradientColor(topColour, bottomColour, step, height));
        g.drawLine(left, top + step, right, top + step);
    }
}

} // namespace ControlMath
