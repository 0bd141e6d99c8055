#include "whois/LibraryDomainName.h"

#include "database/DBGlobals.h"

QString LibraryDomainName(qint64 id)
{
    const std::shared_ptr<DomainLibrary> library = DBGlobals::MyDB;
    return library ? library->GetDomainNameForId(id) : QString();
}
