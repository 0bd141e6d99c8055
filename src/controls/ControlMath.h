#pragma once

#include <QColor>

class QPainter;

// The arithmetic the custom controls share: every real result that becomes a whole number of
// pixels, colour channel or level goes through here, so all controls convert the same way and a
// division by zero or an infinite result never reaches a geometry call.
namespace ControlMath {

// Drops the fraction (toward zero). Not-a-number gives 0; values past the integer range stop at
// its ends.
int ToInteger(double value);
// Rounds to the nearest whole number, halves away from zero, with ToInteger's guards.
int Round(double value);

// Row `step` of a two-colour gradient of `count` steps: `top` at step 0, `bottom` at step count.
// A count below 1 gives the top colour rather than dividing by zero.
QColor GradientColor(const QColor &top, const QColor &bottom, int step, int count);

// Horizontal lines for every row from `top` to `top` + `height`, both included, from x `left` to
// `right`, each in its gradient colour. Nothing is drawn for a height below 1.
void DrawGradient(QPainter &g, int left, int right, int top, int height, const QColor &topColour,
                  const QColor &bottomColour);

} // namespace ControlMath
