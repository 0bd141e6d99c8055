/*
 * Claims the application's name on the session bus, so that one copy runs per session, and answers
 * calls made to that name. Register either becomes the owner or reports that another copy holds
 * the name; ActivateRunningInstance sends that copy an Activate call. AddDomain and Activate are
 * the receiving side, and both first check that the caller runs under the same user. They can also
 * be called directly within the program, in which case no D-Bus reply is sent.
 */
#include "app/SessionBusService.h"

#include "app/DomainNameRule.h"
#include "app/MainWindowAccess.h"
#include "app/SitemarqApplication.h"
#include "app/SystemLog.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusReply>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <unistd.h>

namespace {
// Register exports the object at this path and ActivateRunningInstance calls it there, so both
// must use the same one.
const QString kObjectPath = QStringLiteral("/");
}

SessionBusService::SessionBusService(QObject *parent) : QObject(parent) {}

SessionBusService::Claim SessionBusService::Register(QDBusConnection connection)
{
    const bool afterUpdate = QCoreApplication::arguments().contains(QLatin1String(kAfterUpdateArgument));
    return Register(connection, afterUpdate ? kAfterUpdateWaitMs : 0);
}

SessionBusService::Claim SessionBusService::Register(QDBusConnection connection, int waitForNameMs)
{
    if (!connection.isConnected())
        return Claim::NoBus;
    // The object is exported before the name is claimed, so a call that arrives as soon as the
    // name is owned finds something to answer it.
    if (!connection.registerObject(kObjectPath, this, QDBusConnection::ExportScriptableSlots)) {
        SystemLog::Write(QStringLiteral("SessionBusService: could not register the object: ")
                         + connection.lastError().message());
        return Claim::NoBus;
    }
    if (connection.registerService(SitemarqApplication::ApplicationIdentifier()))
        return Claim::Owned;
    if (waitForNameMs > 0 && WaitForName(connection, waitForNameMs))
        return Claim::Owned;
    // This copy will not serve calls, so its object is withdrawn. The bus is then asked whether
    // the name has an owner, to tell a running copy from a claim that failed for another reason.
    connection.unregisterObject(kObjectPath);
    const QDBusReply<bool> taken = connection.interface()->isServiceRegistered(SitemarqApplication::ApplicationIdentifier());
    return taken.isValid() && taken.value() ? Claim::AlreadyRunning : Claim::NoBus;
}

bool SessionBusService::WaitForName(QDBusConnection connection, int waitMs)
{
    const QString name = SitemarqApplication::ApplicationIdentifier();
    QDBusConnectionInterface *bus = connection.interface();
    // In the bus's queue for the name, this connection gets it as soon as its owner lets go.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> queued = bus->registerService(
        name, QDBusConnectionInterface::QueueService, QDBusConnectionInterface::DontAllowReplacement);
    if (!queued.isValid())
        return false;
    // Ownership is judged by comparing the owner with this connection's unique bus name, since the
    // name being registered could also mean another copy has it.
    const auto owned = [&] {
        const QDBusReply<QString> owner = bus->serviceOwner(name);
        return owner.isValid() && owner.value() == connection.baseService();
    };
    // The owner may have let go just after the request was queued, so ownership is checked once
    // more before waiting.
    if (queued.value() != QDBusConnectionInterface::ServiceRegistered && !owned()) {
        QEventLoop wait;
        QTimer::singleShot(waitMs, &wait, &QEventLoop::quit);
        connect(bus, &QDBusConnectionInterface::serviceRegistered, &wait, [&wait, &name](const QString &acquired) {
            if (acquired == name)
                wait.quit();
        });
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // The loop ends on the timeout as well as on the signal, so the bus is asked which of the two
    // it was.
    if (owned())
        return true;
    // Out of the queue again, so the name never comes to a copy that has decided to end.
    bus->unregisterService(name);
    return false;
}

bool SessionBusService::ActivateRunningInstance(QDBusConnection connection)
{
    const QString name = SitemarqApplication::ApplicationIdentifier();
    // The application identifier serves as both the service name and the interface name.
    QDBusMessage call = QDBusMessage::createMethodCall(name, kObjectPath, name, QStringLiteral("Activate"));
    const QDBusMessage answer = connection.call(call, QDBus::Block, 5000);
    // An error reply, including a refusal by Activate or no answer within 5000 ms, counts as
    // failure.
    return answer.type() == QDBusMessage::ReplyMessage;
}

QString SessionBusService::CheckedName(const QString &name, QString *error)
{
    const DomainNameRule::Verdict verdict = DomainNameRule::Check(name);
    // The reason is written whatever the verdict, so callers judge by whether the returned name is
    // empty.
    if (error)
        *error = verdict.reason;
    return DomainNameRule::LibraryForm(verdict.name);
}

bool SessionBusService::CallerIsThisUser()
{
    // This comes first because message() and connection() describe a caller only during a D-Bus
    // call. If the user id cannot be fetched, the caller is refused.
    if (!calledFromDBus())
        return true;
    const QDBusReply<uint> uid = connection().interface()->serviceUid(message().service());
    return uid.isValid() && uid.value() == ::getuid();
}

void SessionBusService::AddDomain(const QString &name)
{
    // A direct call always passes this check, so the error reply here needs no calledFromDBus()
    // test, unlike the replies below.
    if (!CallerIsThisUser()) {
        sendErrorReply(QDBusError::AccessDenied, QStringLiteral("Only the user's own programs may add domains."));
        return;
    }
    QString error;
    const QString domain = CheckedName(name, &error);
    if (domain.isEmpty()) {
        if (calledFromDBus())
            sendErrorReply(QDBusError::InvalidArgs, error);
        return;
    }
    // Before the main window opens and after it has closed, nothing would store the domain.
    if (!MainWindowAccess::instance()) {
        if (calledFromDBus())
            sendErrorReply(QDBusError::Failed, QStringLiteral("No library is open to add the domain to."));
        return;
    }
    // The main window only takes the name here and stores it with the others of its burst, so
    // the caller is answered at once.
    SitemarqApplication::HandleAppleEvent(QStringLiteral("DOMA"), QStringLiteral("ADD-"), domain);
}

void SessionBusService::Activate()
{
    if (!CallerIsThisUser()) {
        sendErrorReply(QDBusError::AccessDenied, QStringLiteral("Only the user's own programs may do this."));
        return;
    }
    // Without a main window there is nothing to raise, but Activated is still emitted for its
    // listeners.
    if (MainWindowAccess *main = MainWindowAccess::instance()) {
        QWidget *window = main->Window();
        if (window->isMinimized())
            window->showNormal();
        window->show();
        window->raise();
        window->activateWindow();
    }
    emit Activated();
}
