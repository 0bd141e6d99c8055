/*
 * Composes the crash report's texts and its request address, and judges the service's answer.
 * Nothing here sends anything or keeps state: each function works only from its arguments and
 * system information, and an empty address tells the caller that there is nowhere to send to.
 */
#include "crash/CrashReportRequest.h"

#include <QLocale>
#include <QSysInfo>
#include <QUrl>

namespace CrashReportRequest {

namespace {

QString encoded(const QString &value)
{
    // Encoding turns "&" into "%26", so typed text cannot start another query key. The result is
    // pure ASCII, which makes the Latin-1 conversion lossless.
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace

QString CrashLog(const QDateTime &buildDate, const QString &reportText)
{
    const QString lineFeeds = QStringLiteral("\n\n");
    return QStringLiteral("Build Date: ") + QLocale::system().toString(buildDate.date(), QLocale::LongFormat)
           + lineFeeds + reportText + lineFeeds;
}

QString SystemVersion()
{
    return QSysInfo::prettyProductName() + QLatin1Char(' ') + QSysInfo::kernelType() + QLatin1Char(' ')
           + QSysInfo::kernelVersion();
}

QString RequestURL(const QString &baseUrl, const Fields &fields)
{
    QString base = baseUrl.trimmed();
    // Trimming comes first so that trailing blanks cannot hide a slash. A base of only slashes
    // ends up empty too.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    if (base.isEmpty())
        return {};
    return base + kServicePath + QStringLiteral("?method=get&appname=") + encoded(fields.appName)
           + QStringLiteral("&appversion=") + encoded(fields.appVersion) + QStringLiteral("&sysversion=")
           + encoded(fields.sysVersion) + QStringLiteral("&name=") + encoded(fields.name)
           + QStringLiteral("&email=") + encoded(fields.email) + QStringLiteral("&message=")
           + encoded(fields.message) + QStringLiteral("&crashlog=") + encoded(fields.crashLog);
}

bool IsDelivered(int httpStatus, const QByteArray &body)
{
    return httpStatus >= 200 && httpStatus <= 299 && body.toLower().contains("success");
}

QString FailureDetails(int httpStatus, const QString &body)
{
    // If character 768 is the first half of a surrogate pair, the cut falls after 767. A shorter
    // body is shown whole, still followed by the dots.
    qsizetype shown = kShownBodyLength;
    // A character outside the basic plane is shown whole or not at all.
    if (body.size() > shown && body.at(shown - 1).isHighSurrogate())
        --shown;
    return QStringLiteral("Error Code: ") + QString::number(httpStatus) + QLatin1Char('\n')
           + QStringLiteral("Result: ") + body.left(shown) + QStringLiteral("...");
}

} // namespace CrashReportRequest
