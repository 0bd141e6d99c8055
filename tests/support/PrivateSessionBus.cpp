/*
 * Writes a bus configuration into a temporary folder, runs dbus-daemon with it and publishes the
 * address the daemon prints. start() gives up at the first step that fails, and changes the
 * environment only once an address line has been read.
 */
#include "PrivateSessionBus.h"

#include <QFile>

namespace {
constexpr int kStartTimeoutMs = 5000;
}

PrivateSessionBus::~PrivateSessionBus()
{
    if (mDaemon.state() != QProcess::NotRunning) {
        // A polite request comes first; the daemon is killed only if it is still running after the
        // timeout.
        mDaemon.terminate();
        if (!mDaemon.waitForFinished(kStartTimeoutMs))
            mDaemon.kill();
    }
}

bool PrivateSessionBus::start()
{
    if (!mDir.isValid())
        return false;
    const QString config = mDir.filePath(QStringLiteral("session.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QStringLiteral(
                   "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                   " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                   "<busconfig><type>session</type><listen>unix:dir=%1</listen><auth>EXTERNAL</auth>\n"
                   "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                   "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n")
                   .arg(mDir.path())
                   .toUtf8());
    file.close();
    // With --nofork the daemon remains the direct child of mDaemon, so the destructor can stop it.
    mDaemon.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    if (!mDaemon.waitForStarted(kStartTimeoutMs))
        return false;
    // Output may arrive without its line end, so this waits for a full line. The timeout applies
    // to each wait, not to the whole loop.
    while (!mDaemon.canReadLine()) {
        if (!mDaemon.waitForReadyRead(kStartTimeoutMs))
            return false;
    }
    mAddress = QString::fromUtf8(mDaemon.readLine()).trimmed();
    qputenv("DBUS_SESSION_BUS_ADDRESS", mAddress.toUtf8());
    return !mAddress.isEmpty();
}
