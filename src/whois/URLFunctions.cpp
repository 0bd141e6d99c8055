/*
 * Checks and completes names by plain text tests.
 */
#include "whois/URLFunctions.h"

namespace URLFunctions {

bool ValidURL(const QString &text)
{
    if (text.contains(QChar(' ')))
        return false;
    // Only a first sieve: "." passes here, and DomainQuery::NormalisedName applies the strict
    // pattern.
    return text.contains(QChar('.'));
}

QString DomainAddress(const QString &storedName)
{
    const QString name = storedName.trimmed();
    return name.contains(QLatin1String("://")) ? name : QStringLiteral("http://") + name;
}

} // namespace URLFunctions
