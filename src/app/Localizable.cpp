#include "app/Localizable.h"

#include <QCoreApplication>
#include <QMutex>

namespace Localizable {

namespace {
QMutex gSiteMutex;
// Empty until the settings name one: no request or referral goes to a host nobody chose.
QString gMakerWebSite;
} // namespace

QString Lookup(const char *module, const char *name, const QString &builtIn, const QString &language)
{
    Q_UNUSED(language) // Qt answers for the installed translators, that is the user's language.
    const QString translated = QCoreApplication::translate(module, name);
    return translated == QLatin1String(name) ? builtIn : translated;
}

QString Filled(const QString &text, const QStringList &values)
{
    QString filled;
    filled.reserve(text.size());
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar c = text.at(at);
        if (c == QLatin1Char('^') && at + 1 < text.size() && text.at(at + 1).isDigit()) {
            const int index = text.at(at + 1).digitValue();
            if (index < values.size()) {
                filled += values.at(index);
                ++at;
                continue;
            }
        }
        filled += c;
    }
    return filled;
}

QString MakerWebSite()
{
    QMutexLocker lock(&gSiteMutex);
    return gMakerWebSite;
}

namespace {
// A page of the maker's site: the site without its closing "/" and the path; empty without a site.
QString MakerPage(const QString &path)
{
    QString site = MakerWebSite();
    if (site.isEmpty())
        return {};
    while (site.endsWith(QChar('/')))
        site.chop(1);
    return site + path;
}
} // namespace

QString MakerSupportPage()
{
    return MakerPage(QStringLiteral("/support/"));
}

QString MakerProductsPage()
{
    return MakerPage(QStringLiteral(
        "/products.php?utm_source=software&utm_medium=sitemarq&utm_content=menu&utm_campaign=productspage"));
}

void SetMakerWebSite(const QString &url)
{
    QMutexLocker lock(&gSiteMutex);
    gMakerWebSite = url;
}

} // namespace Localizable
