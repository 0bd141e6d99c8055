#pragma once

#include "whois/WhoisAnswerReader.h"
#include "whois/WhoisSettings.h"

#include <QByteArray>
#include <QDate>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <algorithm>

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
    // Why the last look-up may have found nothing apart from the registry's answer: the command
    // was ended at TimeoutMs, or it failed (could not start, crashed or ended with an error code),
    // with FailureReason saying how in a few words, or it was never run, for a name that is no
    // domain name. None when the command ran and ended by itself, whatever it printed.
    enum class Failure { None, TimedOut, CommandFailed, NotADomainName };
    Failure LastFailure = Failure::None;
    QString FailureReason;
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

    // The options put before "--" and the name (Debian's whois has no -Q; its quick look-up
    // without referrals is --no-recursion) and the time after which the command is ended and
    // what it printed so far is read: the settings as they were when the running or last
    // look-up started. Then the program and the rule-file folder.
    QStringList CommandOptions{QStringLiteral("--no-recursion")};
    int TimeoutMs = WhoisSettings::kCommandTimeout.Default;
    // The time-out in whole seconds, as messages give it (at least 1).
    static int TimeoutSeconds(int timeoutMs) { return std::max(1, (timeoutMs + 500) / 1000); }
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
    void readSettings();

    // The most of the command's error output read for FailureReason.
    static constexpr qint64 kMaxReasonBytes = 300;

    // How the finished command ended, from the process and whether the time ran out.
    void ReadFailure(QProcess &process);

    QProcess *mProcess = nullptr;
    QByteArray mAnswer;
    QTimer mTimeout;
    bool mTimedOut = false;
};
