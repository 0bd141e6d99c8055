/*
 * Feeds queued ids one by one to the port-43 look-up: adding an id or finishing a look-up tries to
 * start the next, and a running one makes that attempt do nothing.
 */
#include "whois/BatchWhois.h"

#include "whois/LibraryDomainName.h"

#include <QTimer>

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
    const std::optional<QString> name = DomainNameForId ? DomainNameForId(currentId) : QString();
    if (name) {
        getInfo(*name);
        return;
    }
    // Told through the events, as every look-up ends.
    const QList<qint64> dropped = DroppedForUnreadName(currentId, DomainIds);
    QTimer::singleShot(0, this, [this, dropped] { emit NamesNotRead(dropped); });
}

void BatchWhois::RemoveIDFromQueue(qint64 id)
{
    DomainIds.removeOne(id);
}

void BatchWhois::HandleDone()
{
    // Receivers must read the result fields during this signal, because the next look-up clears
    // them.
    emit GotDetailsForId(currentId);
    GetNextWebSiteDetails();
}
