#pragma once

#include "sitedata/TimeOutSocket.h"

#include <QDateTime>
#include <QList>
#include <QTimer>

#include <functional>

// Checks library domains one after the other for an HTTP answer: a HEAD request for each stored
// name, the last id of the list first. A status outside 199 to 399, a failed request or a check
// that times out is a down verdict: it is logged in the downTime table and reported with
// DomainDown. Every finished domain is reported with DomainChecked, the end of the list with
// CheckComplete. A domain whose name cannot be read from the library is not checked and gets no
// verdict: the library has said why, and the log says which domain it was.
class HTTPDomainTester : public TimeOutSocket {
    Q_OBJECT
public:
    explicit HTTPDomainTester(QObject *parent = nullptr);

    // Replaces the list of domain ids still to check and goes on with its last id at once; the
    // domain under way, if any, is reported as checked without a verdict.
    void AddWebSites(const QList<int> &ids);
    void checkNextURL();

    // The stored name of the domain being checked; empty when none is.
    QString currentURL;
    // Asked with each down verdict's write to the library: true when it takes the write and runs
    // it later, once the library is free (the main window holds it while an import or a batch
    // owns the library's transaction); unset or false, the write is made at once.
    std::function<bool(const std::function<void()> &write)> HoldWrite;

signals:
    void DomainDown(int domainId);
    void CheckComplete();
    void DomainChecked(int domainId);

protected:
    bool AuthenticationRequired(const InternetHeaders &headers, const QString &realm, QString &name,
                                QString &password) override;
    void Error(int code) override;
    void HeadersReceived(const InternetHeaders &headers, int httpStatus) override;
    void TimedOut() override;
    bool PassEvent(Event event) override;

private:
    bool takeVerdict();
    void judge(bool down, int code);
    void WriteError(int code);
    // Stores a down-time row for a domain still in the library, and commits it.
    static void storeDownTime(int domainId, const QDateTime &when, int code);
    void skipUnread();

    QList<int> webSites;
    int CurrentID = -1;
    // The domain being checked has had its verdict; later events of its request are ignored.
    bool mJudged = false;
    // Counts the tester's steps, so that a step begun inside an event handler is not taken twice.
    quint64 mStep = 0;
    QTimer mConnectTimer;
};
