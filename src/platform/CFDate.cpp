/*
 * Converts between QDateTime, which counts milliseconds, and a date object, which holds seconds as
 * a double, with ReferenceDate as the common zero.
 */
#include "platform/CFDate.h"

#include "platform/RuntimeException.h"

#include <QTimeZone>

#include <cmath>

namespace {
const QString kClass = QStringLiteral("CFDate");
} // namespace

QDateTime CFDate::ReferenceDate() { return QDateTime(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc()); }

CFDate::CFDate(const QDateTime &date)
{
    if (!date.isValid())
        throw NilObjectException(QStringLiteral("CFDate.Constructor: no date"));
    // Half past midnight UTC on the reference day gives 1800000 / 1000, or 1800 seconds; earlier
    // dates give negative ones.
    const double absoluteTime = double(date.toMSecsSinceEpoch() - ReferenceDate().toMSecsSinceEpoch()) / 1000.0;
    AdoptReference(CFSystem::CFDateCreate(kCFAllocatorDefault, absoluteTime));
    AssertValidObject(QStringLiteral("Constructor"), kClass);
}

CFDate::operator QDateTime() const
{
    const double seconds = CFSystem::CFDateGetAbsoluteTime(pCFObjectRef);
    // Beyond what a date can hold, the date is left invalid.
    if (!std::isfinite(seconds) || std::abs(seconds) > 1.0e14)
        return {};
    // Rounding matters: 1.005 * 1000 falls just under 1005 as a double, and cutting it off would
    // lose a millisecond.
    return ReferenceDate().addMSecs(qint64(std::llround(seconds * 1000.0))).toLocalTime();
}
