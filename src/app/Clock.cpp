#include "app/Clock.h"

#include <QMutex>

namespace Clock {

namespace {
QMutex gMutex;
QDateTime gTestTime;

// The framework counts local wall-clock seconds from 1904-01-01 00:00, so the count is taken
// between local times as if both were UTC: a setting keeps its wall-clock meaning.
QDateTime asUtcWallClock(const QDateTime &when)
{
    const QDateTime local = when.toLocalTime();
    return QDateTime(local.date(), local.time(), Qt::UTC);
}

const QDateTime kEpoch1904(QDate(1904, 1, 1), QTime(0, 0), Qt::UTC);
} // namespace

QDateTime Now()
{
    QMutexLocker lock(&gMutex);
    return gTestTime.isValid() ? gTestTime : QDateTime::currentDateTime();
}

double TotalSecondsNow()
{
    return TotalSeconds(Now());
}

double TotalSeconds(const QDateTime &when)
{
    return double(kEpoch1904.msecsTo(asUtcWallClock(when))) / 1000.0;
}

QDateTime FromTotalSeconds(double seconds)
{
    const QDateTime wall = kEpoch1904.addMSecs(qint64(seconds * 1000.0));
    return QDateTime(wall.date(), wall.time(), Qt::LocalTime);
}

void SetTestTime(const QDateTime &when)
{
    QMutexLocker lock(&gMutex);
    gTestTime = when;
}

} // namespace Clock
