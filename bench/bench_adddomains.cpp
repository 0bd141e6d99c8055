// Measures a burst of AddDomain calls from another program over the session bus: the main window
// open on a library of 10,000 domains (the whole library shown), another process sending 1,000
// calls at once, each with a name of its own. Reports when the other program had every answer
// (and the slowest answer), when every name was stored and shown, the transactions the library
// committed for them, and whether each name is stored exactly once; beside it the sqlite3 shell
// inserting the same names in one transaction. Needs a session bus of its own:
//
//   dbus-run-session -- bench_adddomains [calls]
//   bench_adddomains --client N      the other program: N calls at once, then the answers

#include "BenchProcess.h"
#include "BenchSupport.h"
#include "BenchWindow.h"
#include "app/MGlobals.h"
#include "app/SessionBusService.h"
#include "app/SitemarqApplication.h"
#include "database/DBGlobals.h"
#include "database/DomainLibrary.h"
#include "mainwindow/WNDMain.h"
#include "prefs/Preferences.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <sqlite3.h>
#include <unistd.h>

namespace {

using namespace BenchProcess;
using namespace BenchSupport;

QTextStream out(stdout);
constexpr int kLibrarySize = 10000;
constexpr int kDefaultCalls = 1000;
constexpr int kWaitMs = 120000;

QString NameOf(int i)
{
    return QStringLiteral("burst%1.example").arg(i);
}

// The other program: every call sent at once, then each answer waited for.
int Client(int calls)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QString identifier = SitemarqApplication::ApplicationIdentifier();
    QElapsedTimer timer;
    timer.start();
    int answered = 0, failed = 0;
    double slowest = 0;
    for (int i = 0; i < calls; ++i) {
        QDBusMessage call = QDBusMessage::createMethodCall(identifier, QStringLiteral("/"), identifier,
                                                           QStringLiteral("AddDomain"));
        call.setArguments({NameOf(i)});
        auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kWaitMs), qApp);
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [&, watcher] {
            ++answered;
            failed += watcher->isError() ? 1 : 0;
            slowest = std::max(slowest, timer.nsecsElapsed() / 1e9);
            watcher->deleteLater();
            if (answered == calls)
                QCoreApplication::quit();
        });
    }
    QCoreApplication::exec();
    out << QStringLiteral("answered %1 failed %2 last %3\n").arg(answered).arg(failed).arg(slowest, 0, 'f', 3);
    return 0;
}

int CountCommit(void *count)
{
    ++*static_cast<int *>(count);
    return 0;
}

int Server(int argc, char *argv[], int calls)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    SitemarqApplication application(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral("bench"));
    Home home;
    {
        DomainLibrary library;
        library.NewDB(kLibraryFile, FolderItem(home.folder()));
        build(library, kLibrarySize);
    }
    ::sync();
    WNDMain *window = BenchWindow::Open(home, out);
    SessionBusService service;
    if (service.Register(QDBusConnection::sessionBus()) != SessionBusService::Claim::Owned) {
        out << QStringLiteral("no session bus of its own: run it under dbus-run-session\n");
        return 1;
    }

    int commits = 0;
    sqlite3_commit_hook(DBGlobals::MyDB->LinksDb->Handle(), CountCommit, &commits);
    const int shownBefore = window->Displayer()->ListCount();
    QProcess client;
    client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    client.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--client"), QString::number(calls)});
    double stored = -1;
    QTimer watch;
    // A loop of its own: ending the application's would close the library.
    QEventLoop running;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (stored < 0 && window->Displayer()->ListCount() >= shownBefore + calls)
            stored = timer.nsecsElapsed() / 1e9;
        if ((stored >= 0 && client.state() == QProcess::NotRunning) || timer.elapsed() > kWaitMs)
            running.quit();
    });
    watch.start(1);
    running.exec();
    sqlite3_commit_hook(DBGlobals::MyDB->LinksDb->Handle(), nullptr, nullptr);
    const QString answers = QString::fromUtf8(client.readAllStandardOutput()).trimmed();

    // The library keeps the names as URLs, "http://" in front.
    RecordSetRef rows = DBGlobals::MyDB->SQLSelect(QStringLiteral(
        "SELECT count(*), count(DISTINCT domainName) FROM domains WHERE domainName LIKE 'http://burst%'"));
    const QString counts = rows ? rows->IdxField(1) + QStringLiteral(" rows, ") + rows->IdxField(2)
                                      + QStringLiteral(" names")
                                : QStringLiteral("?");
    rows.reset();
    QString script = QStringLiteral("BEGIN;\n");
    for (int i = 0; i < calls; ++i)
        script += QStringLiteral("INSERT INTO domains (domainName) VALUES ('%1');\n")
                      .arg(NameOf(i) + QStringLiteral(".shell"));
    script += QStringLiteral("COMMIT;\n");
    const QString database = home.database();
    delete window;
    DBGlobals::MyDB.reset();
    const ChildRun shellRun = shell(database, script, home.dir.path());

    out << QStringLiteral("%1 AddDomain calls at once, library of %2 domains shown:\n").arg(calls).arg(kLibrarySize);
    out << QStringLiteral("  the caller: %1 (seconds from its start)\n").arg(answers);
    out << QStringLiteral("  every name stored and shown after %1 s, in %2 commit(s); stored: %3\n")
               .arg(stored, 0, 'f', 3)
               .arg(commits)
               .arg(counts);
    out << QStringLiteral("  sqlite3 inserting the same names in one transaction: %1 s\n")
               .arg(shellRun.seconds, 0, 'f', 3);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 3 && QByteArray(argv[1]) == "--client") {
        QCoreApplication application(argc, argv);
        return Client(QByteArray(argv[2]).toInt());
    }
    return Server(argc, argv, argc >= 2 ? QByteArray(argv[1]).toInt() : kDefaultCalls);
}
