#include "whois/BatchWhois.h"

#include "whois/LibraryDomainName.h"

BatchWhois::BatchWhois(QObject *parent)
    : Whois(parent)
    , DomainNameForId(LibraryDomainName)
{
}

void BatchWhois::AddSiteToCheck(qint64 id)
{
    DomainIds.append(id);
    GetNextWebSiteDetails();
}

void BatchWhois::GetNextWebSiteDetails()
{
    if (DomainIds.isEmpty() || IsRunning)
        return;
    currentId = DomainIds.takeLast();
    getInfo(DomainNameForId ? DomainNameForId(currentId) : QString());
}

void BatchWhois::RemoveIDFromQueue(qint64 id)
{
    DomainIds.removeOne(id);
}

void BatchWhois::HandleDone()
{
    emit GotDetailsForId(currentId);
    GetNextWebSiteDetails();
}
