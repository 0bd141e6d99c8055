#include "whois/BatchDomainQuery.h"

#include "whois/LibraryDomainName.h"

BatchDomainQuery::BatchDomainQuery(QObject *parent)
    : DomainQuery(parent)
    , DomainNameForId(LibraryDomainName)
{
}

void BatchDomainQuery::AddSiteToCheck(qint64 id)
{
    DomainIds.append(id);
    GetNextWebSiteDetails();
}

void BatchDomainQuery::GetNextWebSiteDetails()
{
    // Names answered at once (invalid, or gone from the library) come back through HandleDone
    // while this loop runs; the loop, not a nested call, takes the next id.
    if (mServing)
        return;
    mServing = true;
    while (!DomainIds.isEmpty() && !IsRunning()) {
        currentId = DomainIds.takeLast();
        const std::optional<QString> name = DomainNameForId ? DomainNameForId(currentId) : QString();
        if (name)
            GetInfo(*name);
        else
            emit NamesNotRead(DroppedForUnreadName(currentId, DomainIds));
    }
    mServing = false;
}

bool BatchDomainQuery::RemoveIDFromQueue(qint64 id)
{
    return DomainIds.removeOne(id);
}

void BatchDomainQuery::HandleDone()
{
    emit GotDetailsForId(currentId);
    GetNextWebSiteDetails();
}
