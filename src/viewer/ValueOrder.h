#pragma once

#include <QVariant>

// The order of item values when sorting by a column: numbers of every kind by value, dates by
// date and time, texts ignoring letter case. Values of different kinds order by kind: nothing,
// then numbers, dates, texts and anything else (pictures), so every pair has a definite order.
namespace ValueOrder {

enum Kind { Nothing = 0, Number, Date, Text, Other };

Kind KindOf(const QVariant &value);
// -1, 0 or 1.
int Compare(const QVariant &a, const QVariant &b);

} // namespace ValueOrder
