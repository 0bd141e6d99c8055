#include "app/QuitSignals.h"

#include "app/SystemLog.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace QuitSignals {

namespace {

int gPipe[2] = {-1, -1};
std::function<void()> gQuit;

void OnSignal(int)
{
    const char byte = 1;
    // Nothing else is safe in a signal handler; a full pipe already holds a request.
    [[maybe_unused]] const ssize_t written = ::write(gPipe[0], &byte, 1);
}

void RunQuit()
{
    if (gQuit)
        gQuit();
}

} // namespace

void Install(std::function<void()> quit)
{
    gQuit = std::move(quit);
    if (gPipe[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, gPipe) != 0) {
        SystemLog::Write(QStringLiteral("QuitSignals: no socket pair; SIGTERM ends the program without saving."));
        return;
    }
    auto *notifier = new QSocketNotifier(gPipe[1], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] {
        char buffer[16];
        if (::read(gPipe[1], buffer, sizeof buffer) > 0)
            RunQuit();
    });
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);

    if (auto *gui = qobject_cast<QGuiApplication *>(qApp)) {
        // Logging out: the session waits for the program while it saves and ends.
        QObject::connect(gui, &QGuiApplication::commitDataRequest, gui, [](QSessionManager &) { RunQuit(); },
                         Qt::DirectConnection);
    }
}

} // namespace QuitSignals
