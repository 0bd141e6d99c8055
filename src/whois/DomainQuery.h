#pragma once

#include "whois/WhoisAnswerReader.h"

#include <QByteArray>
#include <QDate>
#include <QObject>
#include <QStringList>
#include <QTimer>

class QProcess;

// Fetches the registration record of one domain by running the system whois command and
// reading its answer with the rule files. GetInfo returns at once; Done tells the owner that
// the result fields may be read, and only while its handler runs (Owner and MyDomain stay
// until the next GetInfo). One command at a time.
class DomainQuery : public QObject {
    Q_OBJECT
public:
    explicit DomainQuery(QObject *parent = nullptr);
    ~DomainQuery() override;

    // 0, or 100 when the command printed nothing.
    int LastError = 0;
    QStringList nameServers;
    QString Registrar;
    QString ReferralUrl;
    QDate CreationDate;
    QDate ExpiredDate;
    QString MyDomain;
    QString Owner;

    void GetInfo(const QString &domain);
    // Ends a running command; its Done does not come.
    void Stop();
    bool IsRunning() const;

    // Settings: the options put before "--" and the name (Debian's whois has no -Q; its quick
    // look-up without referrals is --no-recursion), the time after which the command is
    // ended and what it printed so far is read, the program, and the rule-file folder.
    QStringList CommandOptions{QStringLiteral("--no-recursion")};
    int TimeoutMs = 3000;
    QString Program = QStringLiteral("whois");
    QString RulesFolder = DefaultRulesFolder();

    // The "tlds" folder among the program's resources; an empty text, after telling the user
    // once, when the program has none.
    static QString DefaultRulesFolder();

    // The most a command may print; the rest is dropped.
    static constexpr qint64 kMaxAnswerBytes = 1024 * 1024;

    // The registrable ASCII name whois is run for, or an empty text for a name that must not
    // reach the command (a blank, no point, or a label that is not letters, digits and inner "-").
    static QString NormalisedName(const QString &domain);
    static QString GetTLDFromURL(const QString &text) { return WhoisAnswerReader::GetTLDFromURL(text); }

signals:
    void Done();

protected:
    // The handling of a finished query; a subclass that handles it itself overrides this.
    virtual void HandleDone() { emit Done(); }

private:
    void Completed();
    void collectOutput();
    void resetResult();

    QProcess *mProcess = nullptr;
    QByteArray mAnswer;
    QTimer mTimeout;
};
