/*
 * Reads and writes a display item's values by turning a key into an index in the name table and
 * using that index in the packed values. Names and values must therefore keep equal counts and the
 * same order, which the constructor checks by count and AddProperty keeps up by adding to both.
 * Reading a missing key gives an empty result instead of an error. Text for the viewer goes
 * through DisplayText, which chooses its form by the value's type code.
 */
#include "app/cDisplayObject.h"

#include "app/Clock.h"
#include "app/mLocalization.h"
#include "platform/Basic.h"
#include "platform/RuntimeException.h"

#include <QLocale>
#include <cmath>

cDisplayObject::cDisplayObject() : mNames(PropertyNames::Empty()) {}

cDisplayObject::cDisplayObject(PropertyNames::Ref names, PropertyValues values)
    : mNames(std::move(names)), mValues(std::move(values))
{
    if (!mNames || mNames->Count() != mValues.Count())
        throw RuntimeException(QStringLiteral("A display item needs one value per name"));
}

void cDisplayObject::AddProperty(const QString &key, const QVariant &value)
{
    const int index = mNames->IndexOf(key);
    if (index >= 0) {
        mValues.Set(index, value);
        return;
    }
    // The longer table is built before anything changes, so a failure here leaves names and values
    // matching; it is installed only once the value has been appended.
    PropertyNames::Ref longer = mNames->With(key);
    mValues.Append(value);
    mNames = std::move(longer);
}

QVariant cDisplayObject::GetProperty(const QString &key) const
{
    const int index = mNames->IndexOf(key);
    return index < 0 ? QVariant() : mValues.Value(index);
}

qint64 cDisplayObject::GetDomainId() const
{
    const QVariant value = GetProperty(QStringLiteral("domainId"));
    // Going through double cuts off fractions and turns text that is no number into 0: 12.9 gives
    // 12, "abc" gives 0.
    const int id = value.isValid() ? int(value.toDouble()) : 0;
    return id >= 0 ? id : -1;
}

void cDisplayObject::EditProperty(const QString &key, const QVariant &value)
{
    const int index = mNames->IndexOf(key);
    if (index >= 0)
        mValues.Set(index, value);
}

QVariant cDisplayObject::GetPropertyById(int index) const
{
    return mValues.Value(index);
}

QString cDisplayObject::GetPropertyAsString(const QString &key) const
{
    const int index = mNames->IndexOf(key);
    return index < 0 ? QString() : DisplayText(mValues.Value(index));
}

QString cDisplayObject::DisplayText(const QVariant &value)
{
    switch (Basic::VarType(value)) {
    case Basic::TypeDate: {
        // The time of day is dropped, so 00:01 and 23:59 today both show as Today.
        const QDate date = value.typeId() == QMetaType::QDate ? value.toDate() : value.toDateTime().date();
        const QDate today = Clock::Now().date();
        if (date == today)
            return mLocalization::kToday();
        if (date == today.addDays(-1))
            return mLocalization::kYesterday();
        if (date == today.addDays(1))
            return mLocalization::ktommorow();
        // The abbreviated form: short month name, day and year, in the user's locale.
        return QLocale().toString(date, QStringLiteral("MMM d, yyyy"));
    }
    case Basic::TypeInt64:
    case Basic::TypeDouble:
    case Basic::TypeInteger: {
        // Rounding comes before the zero test: 0.4 shows as an empty text, 0.5 as 1.
        const double rounded = std::round(value.toDouble());
        if (rounded == 0)
            return {};
        // A number no 64-bit whole number holds (infinite, not a number) is not converted.
        constexpr double kBeyond = 9223372036854775808.0; // 2^63
        // The negated range test also catches NaN, for which both comparisons are false. 2^63
        // itself is refused because qint64 ends one below it.
        if (!(rounded > -kBeyond && rounded < kBeyond))
            return mLocalization::kUnknown();
        return QLocale().toString(qint64(rounded));
    }
    default:
        return value.toString();
    }
}

int cDisplayObject::PropertyCount() const
{
    return mValues.Count();
}

QString cDisplayObject::GetKey(int index) const
{
    if (index < 0 || index >= mNames->Count())
        throw OutOfBoundsException(QStringLiteral("Display item key %1 out of range").arg(index));
    return mNames->Name(index);
}

int cDisplayObject::GetPropertyType(int index) const
{
    return mValues.TypeCode(index);
}

int cDisplayObject::GetPropertyType(const QString &key) const
{
    const int index = mNames->IndexOf(key);
    return index < 0 ? Basic::TypeNil : mValues.TypeCode(index);
}

StoredPictureRef cDisplayObject::GetStoredPicture(const QString &key) const
{
    const int index = mNames->IndexOf(key);
    return index < 0 ? StoredPictureRef() : mValues.StoredPictureAt(index);
}
