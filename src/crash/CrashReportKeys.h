#pragma once

#include "prefs/PreferenceKey.h"

#include <QString>

// Settings of the crash report window.
namespace CrashReportKeys {

// The report service's base URL, scheme included ("https://reports.example.com"); the report goes
// to its "/autocrashreporter.php". Empty: no service is configured and nothing is sent, since a
// report carries the user's name, e-mail address and text.
inline const PreferenceKey<QString> kReportService{QStringLiteral("Crash_Report_Service"), QString()};

} // namespace CrashReportKeys
