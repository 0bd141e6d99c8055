#include "viewer/ValueOrder.h"

#include <QDateTime>

#include <cmath>

namespace ValueOrder {

namespace {

template <typename T>
int sign(const T &a, const T &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

Kind KindOf(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return Nothing;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return Number;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return Date;
    case QMetaType::QString:
        return Text;
    default:
        return Other;
    }
}

Key KeyOf(const QVariant &value)
{
    Key key;
    key.kind = KindOf(value);
    switch (key.kind) {
    case Number:
        key.isDouble = value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
        if (key.isDouble)
            key.number = value.toDouble();
        else
            key.whole = value.toLongLong();
        break;
    case Date:
        key.whole = value.typeId() == QMetaType::QDate ? value.toDate().startOfDay().toMSecsSinceEpoch()
                                                        : value.toDateTime().toMSecsSinceEpoch();
        break;
    case Text: {
        key.text = value.toString();
        for (int i = 0; i < 4; ++i) {
            const char16_t unit = i < key.text.size() ? QChar(key.text.at(i)).toCaseFolded().unicode() : 0;
            key.prefix = (key.prefix << 16) | unit;
        }
        break;
    }
    default:
        break;
    }
    return key;
}

int Compare(const Key &a, const Key &b)
{
    if (a.kind != b.kind)
        return sign(int(a.kind), int(b.kind));
    switch (a.kind) {
    case Number: {
        // A double that is no number has no place among numbers: it goes after all of them, so
        // the order stays one a sort can rely on.
        const bool aIsNaN = a.isDouble && std::isnan(a.number);
        const bool bIsNaN = b.isDouble && std::isnan(b.number);
        if (aIsNaN || bIsNaN)
            return sign(int(aIsNaN), int(bIsNaN));
        // Whole numbers compare exactly; a double on either side compares as doubles.
        if (!a.isDouble && !b.isDouble)
            return sign(a.whole, b.whole);
        return sign(a.isDouble ? a.number : double(a.whole), b.isDouble ? b.number : double(b.whole));
    }
    case Date:
        return sign(a.whole, b.whole);
    case Text: {
        // Texts that differ in their first four characters (ignoring case) are ordered by them.
        if (a.prefix != b.prefix)
            return sign(a.prefix, b.prefix);
        const int c = QString::compare(a.text, b.text, Qt::CaseInsensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    default:
        return 0;
    }
}

int Compare(const QVariant &a, const QVariant &b)
{
    return Compare(KeyOf(a), KeyOf(b));
}

} // namespace ValueOrder
