#include "app/Localizable.h"

#include <QCoreApplication>
#include <QMutex>

namespace Localizable {

namespace {
QMutex gSiteMutex;
QString gMakerWebSite = QStringLiteral("https://www.sitemarq.com");
} // namespace

QString Lookup(const char *module, const char *name, const QString &builtIn, const QString &language)
{
    Q_UNUSED(language) // Qt answers for the installed translators, that is the user's language.
    const QString translated = QCoreApplication::translate(module, name);
    return translated == QLatin1String(name) ? builtIn : translated;
}

QString MakerWebSite()
{
    QMutexLocker lock(&gSiteMutex);
    return gMakerWebSite;
}

QString MakerSupportPage()
{
    QString site = MakerWebSite();
    while (site.endsWith(QChar('/')))
        site.chop(1);
    return site + QStringLiteral("/support/");
}

void SetMakerWebSite(const QString &url)
{
    QMutexLocker lock(&gSiteMutex);
    gMakerWebSite = url;
}

} // namespace Localizable
