#pragma once

#include "whois/DomainQuery.h"

#include <QList>
#include <functional>
#include <optional>

// Looks up the registration data of many library domains one after the other: the most
// recently queued id first, its name read from the library only when its turn comes, each
// taken id answered exactly once, through GotDetailsForId or NamesNotRead.
class BatchDomainQuery : public DomainQuery {
    Q_OBJECT
public:
    explicit BatchDomainQuery(QObject *parent = nullptr);

    void AddSiteToCheck(qint64 id);
    void GetNextWebSiteDetails();
    // Drops one waiting look-up of the id; true when there was one. A look-up under way still answers.
    bool RemoveIDFromQueue(qint64 id);

    // How a domain's stored name is found by id: the library's by default. An id without a
    // row gives an empty text, which is answered with empty fields; nothing means the library
    // could not be read.
    std::function<std::optional<QString>(qint64)> DomainNameForId;

    int QueueLength() const { return int(DomainIds.size()); }

signals:
    void GotDetailsForId(qint64 id);
    // The name of the id taken could not be read (the library has told the user why): its
    // look-up is dropped, and so are the waiting ones, whose names the library would fail as
    // well. `ids` in the order they would have been taken.
    void NamesNotRead(const QList<qint64> &ids);

protected:
    void HandleDone() override;

private:
    QList<qint64> DomainIds;
    qint64 currentId = 0;
    bool mServing = false;
};
