#pragma once

#include <QDateTime>
#include <QString>

// What the application says about itself: its name, its version texts, the package information
// text and the build moment, as the About window and the crash report show them.
namespace AppInfo {

// "Sitemarq", or the name the start-up gave the application.
QString ApplicationName();
// The version as the program was built ("1.0.0"), or the one the start-up gave the application.
QString ShortVersion();
QString LongVersion();

// The package information text; empty unless the start-up sets one.
QString PackageInfo();
void SetPackageInfo(const QString &text);

// The fixed build moment, 1 August 2012 11:20:33 local time, that crash reports carry.
QDateTime BuildDate();

} // namespace AppInfo
