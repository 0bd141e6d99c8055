#include "app/SessionBusService.h"

#include "app/DomainNameRule.h"
#include "app/MainWindowAccess.h"
#include "app/SitemarqApplication.h"
#include "app/SystemLog.h"

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusReply>
#include <QWidget>

#include <unistd.h>

namespace {
const QString kObjectPath = QStringLiteral("/");
}

SessionBusService::SessionBusService(QObject *parent) : QObject(parent) {}

SessionBusService::Claim SessionBusService::Register(QDBusConnection connection)
{
    if (!connection.isConnected())
        return Claim::NoBus;
    if (!connection.registerObject(kObjectPath, this, QDBusConnection::ExportScriptableSlots)) {
        SystemLog::Write(QStringLiteral("SessionBusService: could not register the object: ")
                         + connection.lastError().message());
        return Claim::NoBus;
    }
    if (connection.registerService(SitemarqApplication::ApplicationIdentifier()))
        return Claim::Owned;
    connection.unregisterObject(kObjectPath);
    const QDBusReply<bool> taken = connection.interface()->isServiceRegistered(SitemarqApplication::ApplicationIdentifier());
    return taken.isValid() && taken.value() ? Claim::AlreadyRunning : Claim::NoBus;
}

bool SessionBusService::ActivateRunningInstance(QDBusConnection connection)
{
    const QString name = SitemarqApplication::ApplicationIdentifier();
    QDBusMessage call = QDBusMessage::createMethodCall(name, kObjectPath, name, QStringLiteral("Activate"));
    const QDBusMessage answer = connection.call(call, QDBus::Block, 5000);
    return answer.type() == QDBusMessage::ReplyMessage;
}

QString SessionBusService::CheckedName(const QString &name, QString *error)
{
    const DomainNameRule::Verdict verdict = DomainNameRule::Check(name);
    if (error)
        *error = verdict.reason;
    return verdict.name;
}

bool SessionBusService::CallerIsThisUser()
{
    if (!calledFromDBus())
        return true;
    const QDBusReply<uint> uid = connection().interface()->serviceUid(message().service());
    return uid.isValid() && uid.value() == ::getuid();
}

void SessionBusService::AddDomain(const QString &name)
{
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
    SitemarqApplication::HandleAppleEvent(QStringLiteral("DOMA"), QStringLiteral("ADD-"), domain);
}

void SessionBusService::Activate()
{
    if (!CallerIsThisUser()) {
        sendErrorReply(QDBusError::AccessDenied, QStringLiteral("Only the user's own programs may do this."));
        return;
    }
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
