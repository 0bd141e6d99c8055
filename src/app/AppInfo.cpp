/*
 * Answers the program's name, versions, package text and build moment, preferring what
 * QCoreApplication was given and otherwise using built-in values. The package text is the only
 * state kept here.
 */
#include "app/AppInfo.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QTime>

namespace AppInfo {

namespace {

// Returns a reference, so the getter and the setter share one string, which is created on first
// use.
QString &packageInfo()
{
    static QString text;
    return text;
}

} // namespace

QString ApplicationName()
{
    const QString fallback = QStringLiteral("Sitemarq");
    if (!QCoreApplication::instance())
        return fallback;
    // Qt names an application after its executable until the start-up names it.
    const QString name = QCoreApplication::applicationName();
    // A name equal to the executable's file name counts as not set.
    return name.isEmpty() || name == QFileInfo(QCoreApplication::applicationFilePath()).fileName() ? fallback : name;
}

QString ShortVersion()
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral(SITEMARQ_VERSION) : version;
}

QString LongVersion()
{
    return ShortVersion();
}

QString PackageInfo()
{
    return packageInfo();
}

void SetPackageInfo(const QString &text)
{
    packageInfo() = text;
}

QDateTime BuildDate()
{
    return QDateTime(QDate(2012, 8, 1), QTime(11, 20, 33), Qt::LocalTime);
}

} // namespace AppInfo
