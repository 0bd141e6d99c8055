/*
 * Supplies the program's name and version for the update texts and hands web addresses to the
 * desktop, after checking their form.
 */
#include "update/UpdateApplication.h"

#include "app/SystemLog.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

namespace UpdateApplication {

QString DisplayName()
{
    const QString name = QGuiApplication::applicationDisplayName();
    return name.isEmpty() ? QStringLiteral("Sitemarq") : name;
}

QString LongVersion()
{
    return QCoreApplication::applicationVersion();
}

QString NameAndVersion(const QString &version)
{
    return DisplayName() + QLatin1Char(' ') + version;
}

bool OpenWebPage(const QString &url)
{
    const QUrl address(url, QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    // The desktop would also open other schemes, such as local files, with whatever program is
    // registered for them. A host is required too, and a refused address goes to the log.
    if (!address.isValid() || address.host().isEmpty() || (scheme != u"http" && scheme != u"https")) {
        SystemLog::Write(QStringLiteral("Software update: not opening the address \"") + url + QLatin1Char('"'));
        return false;
    }
    return QDesktopServices::openUrl(address);
}

} // namespace UpdateApplication
