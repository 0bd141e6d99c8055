#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A D-Bus session bus of the test's own: a dbus-daemon that activates no services, so nothing
// installed on the machine answers in place of the test's fakes. start() points
// DBUS_SESSION_BUS_ADDRESS at it; call it before anything uses QDBusConnection::sessionBus(),
// which Qt connects only once per process. The daemon ends with the object.
class PrivateSessionBus {
public:
    PrivateSessionBus() = default;
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus &) = delete;
    PrivateSessionBus &operator=(const PrivateSessionBus &) = delete;

    bool start();
    QString address() const { return mAddress; }

private:
    QTemporaryDir mDir;
    QProcess mDaemon;
    QString mAddress;
};
