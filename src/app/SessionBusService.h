#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QString>

// The program's object "/" on the user's session bus under the name and interface
// "com.velkweb.sitemarq". Other programs add a domain to the library with AddDomain(name), the
// way Apple events did; Activate brings the main window to the front. Owning the bus name also
// keeps one running instance per user: a second start hands over to the first and ends.
class SessionBusService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.velkweb.sitemarq")
public:
    enum class Claim { Owned, AlreadyRunning, NoBus };

    // The argument the program is started with by the copy an update replaces, which still holds
    // the name while it quits.
    static constexpr char kAfterUpdateArgument[] = "--after-update";
    // How long a copy started after an update waits for the name before it takes the name's
    // owner for another copy that runs.
    static constexpr int kAfterUpdateWaitMs = 5000;

    explicit SessionBusService(QObject *parent = nullptr);

    // Registers this object and the name on `connection`, waiting for the name as long as
    // `waitForNameMs` when another connection holds it.
    Claim Register(QDBusConnection connection, int waitForNameMs);
    // As above, waiting only when the program was started after an update.
    Claim Register(QDBusConnection connection);
    // Asks the instance that owns the name to come to the front; true when it answered.
    static bool ActivateRunningInstance(QDBusConnection connection);

    // The name as it is added, after the one domain-name rule (DomainNameRule) and in the form
    // the library keeps it. Empty, with `error` saying why, when the rule refuses it.
    static QString CheckedName(const QString &name, QString *error);

public slots:
    Q_SCRIPTABLE void AddDomain(const QString &name);
    Q_SCRIPTABLE void Activate();

signals:
    // After the main window was brought to the front at another start's request.
    void Activated();

private:
    // Waits up to `waitMs` for the name, queued at the bus; true when this connection owns it.
    bool WaitForName(QDBusConnection connection, int waitMs);
    // Only a caller running as the same user may change the library.
    bool CallerIsThisUser();
};
