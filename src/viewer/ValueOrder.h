#pragma once

#include <QString>
#include <QVariant>

// The order of item values when sorting by a column: numbers of every kind by value (a double
// that is no number after them all), dates by date and time, texts ignoring letter case. Values of different kinds order by kind: nothing,
// then numbers, dates, texts and anything else (pictures), so every pair has a definite order.
namespace ValueOrder {

enum Kind { Nothing = 0, Number, Date, Text, Other };

// A value reduced to what its order needs, so a sort reads each value once.
struct Key {
    Kind kind = Nothing;
    bool isDouble = false;
    qint64 whole = 0;     // whole numbers; dates as milliseconds since the epoch
    double number = 0.0;  // numbers held as doubles
    quint64 prefix = 0;   // texts: the first four case-folded characters, for a quick answer
    QString text;         // texts as stored
};

Kind KindOf(const QVariant &value);
Key KeyOf(const QVariant &value);
// -1, 0 or 1.
int Compare(const Key &a, const Key &b);
int Compare(const QVariant &a, const QVariant &b);

} // namespace ValueOrder
