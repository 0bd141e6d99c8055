/*
 * Gathers the colours, gradient pairs, pixel distances and timing that the display's drawing and
 * input code share, so that a look or a threshold is changed in one place.
 */
#pragma once

// The display's private constants, shared by the files that implement cObjectDisplay; no other
// code includes this header.

#include <QColor>

namespace cObjectDisplayInternal {

// Fixed values of the drawing.
const QColor kStripeEven(0xF3, 0xF6, 0xFA);
const QColor kStripeOdd(0xFF, 0xFF, 0xFF);
const QColor kRectangleFill(0xAA, 0xAA, 0xAA);
const QColor kRectangleFrame(0xDD, 0xDD, 0xDD);
const QColor kHeadingText(0x20, 0x20, 0x20);
const QColor kHeadingShadow(0xE6, 0xE6, 0xE6);
const QColor kGradientLine(0xE9, 0xE9, 0xE9);
const QColor kBandTopLine(0x40, 0x40, 0x40);
const QColor kBandBottomLine(0xA6, 0xA6, 0xA6);
const QColor kSeparatorTop(0xDC, 0xDC, 0xDC);
const QColor kSeparatorBottom(0xC0, 0xC0, 0xC0);
const QColor kDarkSeparator(0x96, 0x96, 0x96);
const QColor kDarkSeparatorShade(0xBB, 0xBB, 0xBB);

struct GradientPair {
    QColor start, end;
};
// Band, sorted column, sorted and pressed, other column pressed; light style first.
const GradientPair kLightGradients[] = {{QColor(0xDC, 0xDC, 0xDC), QColor(0xFF, 0xFF, 0xFF)},
                                        {QColor(0xAC, 0xAB, 0xB0), QColor(0xE6, 0xE9, 0xEE)},
                                        {QColor(0x9C, 0x93, 0xAE), QColor(0xD3, 0xD7, 0xE7)},
                                        {QColor(0xCA, 0xCA, 0xCA), QColor(0xEB, 0xEB, 0xEB)}};
// Must keep the row order of the light table, since the names below stand for the same places in
// both.
const GradientPair kDarkGradients[] = {{QColor(0xDB, 0xDB, 0xDB), QColor(0xBB, 0xBB, 0xBB)},
                                       {QColor(0xC2, 0xCF, 0xDD), QColor(0x7D, 0x93, 0xB2)},
                                       {QColor(0xA6, 0xB7, 0xCB), QColor(0x53, 0x6B, 0x90)},
                                       {QColor(0xC4, 0xC4, 0xC4), QColor(0x95, 0x95, 0x95)}};
// Row numbers of the gradient tables, from 0 to 3. SortedGradient is 1, which picks the second
// pair of either table; a new name needs a row at its place in both.
enum { BandGradient, SortedGradient, SortedPressedGradient, PressedGradient };

constexpr int kOpenObjectHeight = 150;
constexpr int kOpenIconWidth = 50;
constexpr int kLightHeaderHeight = 21;
constexpr int kNewColumnWidth = 150;
constexpr int kSortArrowInset = 15;
constexpr int kHeadingInset = 5;
constexpr int kHeadingGap = 3;
// MouseDrag waits until the pointer is more than this far from the press on either axis: 5 does
// nothing, 6 starts a drag.
constexpr int kDragThreshold = 5;
// How far below the bottom edge a drag still scrolls. With a height of 400, y = 420 scrolls by 20
// and y = 450 no longer scrolls.
constexpr int kAutoScrollZone = 50;
// Pixels for each whole wheel step, so two steps ask for 40.
constexpr int kWheelStep = 20;
constexpr int kTextAreaSlack = 5;
constexpr int kDragRepeatMs = 50;

} // namespace cObjectDisplayInternal
