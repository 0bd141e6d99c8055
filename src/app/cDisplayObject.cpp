#include "app/cDisplayObject.h"

#include "app/Clock.h"
#include "app/mLocalization.h"
#include "platform/Basic.h"

#include <QLocale>
#include <cmath>

void cDisplayObject::AddProperty(const QString &key, const QVariant &value)
{
    Properties.SetValue(key, value);
}

QVariant cDisplayObject::GetProperty(const QString &key) const
{
    return Properties.Value(key);
}

qint64 cDisplayObject::GetDomainId() const
{
    const QVariant value = GetProperty(QStringLiteral("domainId"));
    const int id = value.isValid() ? int(value.toDouble()) : 0;
    return id >= 0 ? id : -1;
}

void cDisplayObject::EditProperty(const QString &key, const QVariant &value)
{
    Properties.ReplaceValue(key, value);
}

QVariant cDisplayObject::GetPropertyById(int index) const
{
    return Properties.ValueAt(index);
}

QString cDisplayObject::GetPropertyAsString(const QString &key) const
{
    if (!Properties.HasKey(key))
        return {};
    return DisplayText(GetProperty(key));
}

QString cDisplayObject::DisplayText(const QVariant &value)
{
    switch (Basic::VarType(value)) {
    case Basic::TypeDate: {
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
        const double rounded = std::round(value.toDouble());
        if (rounded == 0)
            return {};
        return QLocale().toString(qint64(rounded));
    }
    default:
        return value.toString();
    }
}

int cDisplayObject::PropertyCount() const
{
    return Properties.Count();
}

QString cDisplayObject::GetKey(int index) const
{
    return Properties.Key(index);
}

int cDisplayObject::GetPropertyType(int index) const
{
    return Basic::VarType(Properties.ValueAt(index));
}

int cDisplayObject::GetPropertyType(const QString &key) const
{
    return Basic::VarType(GetProperty(key));
}
