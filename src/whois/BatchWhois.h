#pragma once

#include "whois/Whois.h"

#include <QList>
#include <functional>
#include <optional>

// The port-43 client with a queue of domain ids, served last in, first out, one at a time; each
// id is reported through GotDetailsForId in place of Done, or through NamesNotRead.
class BatchWhois : public Whois {
    Q_OBJECT
public:
    explicit BatchWhois(QObject *parent = nullptr);

    void AddSiteToCheck(qint64 id);
    void GetNextWebSiteDetails();
    void RemoveIDFromQueue(qint64 id);

    // How a domain's stored name is found by id: the library's by default. An id without a
    // row gives an empty text, which is answered with empty fields; nothing means the library
    // could not be read.
    std::function<std::optional<QString>(qint64)> DomainNameForId;

signals:
    void GotDetailsForId(qint64 id);
    // As BatchDomainQuery's: the look-up whose name could not be read and the waiting ones are
    // dropped; told through the events, as every look-up ends.
    void NamesNotRead(const QList<qint64> &ids);

protected:
    void HandleDone() override;

private:
    qint64 currentId = 0;
    QList<qint64> DomainIds;
};
