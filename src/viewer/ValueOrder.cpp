#include "viewer/ValueOrder.h"

#include <QDateTime>

namespace ValueOrder {

namespace {

template <typename T>
int sign(const T &a, const T &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

QDateTime asDateTime(const QVariant &value)
{
    return value.typeId() == QMetaType::QDate ? value.toDate().startOfDay() : value.toDateTime();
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

int Compare(const QVariant &a, const QVariant &b)
{
    const Kind kindA = KindOf(a), kindB = KindOf(b);
    if (kindA != kindB)
        return sign(int(kindA), int(kindB));
    switch (kindA) {
    case Number:
        // Whole numbers compare exactly; a double on either side compares as a double.
        if (a.typeId() != QMetaType::Double && a.typeId() != QMetaType::Float &&
            b.typeId() != QMetaType::Double && b.typeId() != QMetaType::Float)
            return sign(a.toLongLong(), b.toLongLong());
        return sign(a.toDouble(), b.toDouble());
    case Date:
        return sign(asDateTime(a), asDateTime(b));
    case Text: {
        const int c = QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    default:
        return 0;
    }
}

} // namespace ValueOrder
