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

    explicit SessionBusService(QObject *parent = nullptr);

    // Registers this object and the name on `connection`.
    Claim Register(QDBusConnection connection);
    // Asks the instance that owns the name to come to the front; true when it answered.
    static bool ActivateRunningInstance(QDBusConnection connection);

    // The name as it is added, after the one domain-name rule (DomainNameRule). Empty, with
    // `error` saying why, when the rule refuses it.
    static QString CheckedName(const QString &name, QString *error);

public slots:
    Q_SCRIPTABLE void AddDomain(const QString &name);
    Q_SCRIPTABLE void Activate();

signals:
    // After the main window was brought to the front at another start's request.
    void Activated();

private:
    // Only a caller running as the same user may change the library.
    bool CallerIsThisUser();
};
