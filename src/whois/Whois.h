#pragma once

#include "whois/WhoisServerTable.h"

#include <QByteArray>
#include <QDate>
#include <QObject>
#include <QStringList>
#include <QTimer>

class QTcpSocket;

// A WHOIS client that asks the registry server of a domain's ending directly over TCP: one query
// line, the answer read until the server closes the connection, the name free when the answer
// holds the ending's not-found marker, and the registration fields read with the rule files.
// Every look-up ends with Done after getInfo has returned, whatever happened to the connection.
class Whois : public QObject {
    Q_OBJECT
public:
    explicit Whois(QObject *parent = nullptr);
    ~Whois() override;

    QString whoisResult;
    bool isAvailable = false;
    QDate CreationDate;
    QDate ExpiredDate;
    int LastError = 0;
    QStringList nameServers;
    QString Owner;
    QString ReferralUrl;
    QString Registrar;
    bool IsRunning = false;

    void getInfo(const QString &domainName);
    // Ends a running look-up without Done; the partial answer stays in whoisResult.
    void Stop();

    // Settings: the port, a server that answers for every ending in place of the table's (empty:
    // the table's), the time after which a silent server is given up, and the rule-file folder.
    quint16 Port = 43;
    QString ServerOverride;
    int TimeoutMs = 15000;
    QString RulesFolder;
    static constexpr qint64 kMaxAnswerBytes = 1024 * 1024;

    QString CurrentDomain() const { return domain; }

signals:
    void Done();

protected:
    QString getTLD();
    QString getWhoisServer(const QString &ending) const { return whoisServer.getWhoisServer(ending); }
    QString getNotFoundStr(const QString &ending) const { return whoisServer.getNotFoundStr(ending); }
    QString getDomain() const;
    // The handling of a completed look-up; BatchWhois handles it itself.
    virtual void HandleDone() { emit Done(); }

    QString domain;
    WhoisServerTable whoisServer;

private:
    void Connected();
    void DataAvailable();
    void Complete();

    QString cTLD;
    QTcpSocket *mSocket = nullptr;
    QByteArray mReceived;
    QTimer mTimeout;
    quint64 mLookup = 0;
};
