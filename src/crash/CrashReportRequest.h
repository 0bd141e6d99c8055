#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// What the crash report window sends and how it reads the answer, apart from the window.
namespace CrashReportRequest {

// The path of the report service under its base URL.
inline const QString kServicePath = QStringLiteral("/autocrashreporter.php");
// How much of an answer's body a failure message shows.
constexpr int kShownBodyLength = 768;

struct Fields {
    QString appName;
    QString appVersion;
    QString sysVersion;
    QString name;
    QString email;
    QString message;
    QString crashLog;
};

// "Build Date: " and the build date in the system's long date format, two line feeds, the report
// text and two more line feeds.
QString CrashLog(const QDateTime &buildDate, const QString &reportText);

// The operating system's name, a blank and its version.
QString SystemVersion();

// The request's address: the base URL (trailing slashes dropped), the service path and the query
// keys in the service's order, every value percent-encoded as UTF-8. Empty when no base is set.
QString RequestURL(const QString &baseUrl, const Fields &fields);

// Whether the service took the report: a 2xx status and "success", in any letter case, in the body.
bool IsDelivered(int httpStatus, const QByteArray &body);

// The explanation of a refused report: the status, and the start of the body followed by "...".
QString FailureDetails(int httpStatus, const QString &body);

} // namespace CrashReportRequest
