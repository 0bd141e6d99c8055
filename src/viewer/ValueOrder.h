#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>

// The order of item values when sorting by a column: numbers of every kind by value (a double
// that is no number after them all), dates by date and time, texts ignoring letter case. Values
// of different kinds order by kind: nothing, then numbers, dates, texts and anything else
// (pictures), so every pair has a definite order.
namespace ValueOrder {

enum Kind { Nothing = 0, Number, Date, Text, Other };

// A value reduced to what its order needs, so a sort reads each value once.
struct Key {
    Kind kind = Nothing;
    bool isDouble = false;
    qint64 whole = 0;     // whole numbers; dates as milliseconds since the epoch
    double number = 0.0;  // numbers held as doubles
    // Texts: case-folded once, as UTF-8, so that comparing two is comparing their bytes; their
    // first sixteen bytes also as two numbers, for a quick answer.
    QByteArray text;
    quint64 prefix = 0;
    quint64 prefix2 = 0;
};

Kind KindOf(const QVariant &value);
Key KeyOf(const QVariant &value);
// The key of a text given as UTF-8 (as a display object holds it), without making a QString of
// an ASCII one; the same key KeyOf gives for the text. With `pointIntoText` a text that folds to
// itself (most names are ASCII in lower case) is not copied: the key then reads `utf8`, which must
// stay as it is while the key is used.
Key KeyOfText(QByteArrayView utf8, bool pointIntoText = false);
// Takes a text key's quick answer from its bytes at `start` on. Keys of texts that all share
// their first `start` bytes keep their order, and names of one library, which mostly begin alike
// ("http://www."), are then still told apart without reading them.
void SetPrefixFrom(Key &key, qsizetype start);
// How many first bytes two keys' texts share.
qsizetype SharedStart(const Key &a, const Key &b);
// -1, 0 or 1.
int Compare(const Key &a, const Key &b);
int Compare(const QVariant &a, const QVariant &b);

} // namespace ValueOrder
