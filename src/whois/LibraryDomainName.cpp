/*
 * Reads a queued domain's stored name, and empties the queue when a name cannot be read.
 */
#include "whois/LibraryDomainName.h"

#include "database/DBGlobals.h"

std::optional<QString> LibraryDomainName(qint64 id)
{
    const std::shared_ptr<DomainLibrary> library = DBGlobals::MyDB;
    QString name;
    if (library && !library->GetDomainNameForId(id, name))
        return std::nullopt;
    return name;
}

QList<qint64> DroppedForUnreadName(qint64 taken, QList<qint64> &waiting)
{
    QList<qint64> dropped{taken};
    // Id 4 taken with 1, 2, 3 waiting gives 4, 3, 2, 1.
    while (!waiting.isEmpty())
        dropped << waiting.takeLast();
    return dropped;
}
