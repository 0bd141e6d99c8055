// Measures the start of the program: from the process's start to the main window shown, and to
// its viewer filled with the library's domains, for libraries of 0, 10,000 and 100,000 domains,
// beside the sqlite3 shell reading the same rows and columns. Each start is a process of its own,
// offscreen. The window is shown before its viewer is filled: it reads the domains once drawn.
//
//   bench_startup                 all three sizes, five starts each (the median is reported)
//   bench_startup --start HOME N  one start on the library in HOME, which holds N domains

#include "BenchSupport.h"
#include "app/MenuRouter.h"
#include "app/SitemarqApplication.h"
#include "database/DomainLibrary.h"
#include "mainwindow/DomainLoading.h"
#include "mainwindow/Startup.h"
#include "mainwindow/WNDMain.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <ctime>
#include <unistd.h>

using namespace BenchSupport;

namespace {

QTextStream out(stdout);
constexpr int kStarts = 5;
// How long a start may wait for the viewer to fill before it reports it as not filled.
constexpr int kFillWaitMs = 5000;

// Seconds since this process was started, from the kernel's record of its start.
double SecondsSinceProcessStart()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // The fields after the command name, which may itself hold spaces, start after its ')'.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    const double started = fields.value(19).toDouble() / double(sysconf(_SC_CLK_TCK));
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9 - started;
}

// One start: the program's own start-up, watched from inside until the window shows and its
// viewer holds every domain; prints "shown <s> filled <s or -> viewer <count>".
int StartOnce(int argc, char *argv[], int expected)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    SitemarqApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sitemarq"));
    QApplication::setApplicationVersion(QStringLiteral(SITEMARQ_VERSION));
    double shown = -1;
    double filled = -1;
    int held = 0;
    QString statement;
    QTimer watch;
    QElapsedTimer sinceShown;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        WNDMain *window = WNDMain::existing();
        if (!window || !window->windowHandle() || !window->windowHandle()->isExposed())
            return;
        if (shown < 0) {
            shown = SecondsSinceProcessStart();
            sinceShown.start();
        }
        held = window->Displayer()->ListCount();
        const bool complete = held >= expected && !window->FillingAtStart();
        if (complete && filled < 0) {
            filled = SecondsSinceProcessStart();
            statement = DomainLoading::Statement(cLibraryListbox::kWholeLibrarySQL, window->GetColumnHeaders());
        }
        if (complete || sinceShown.elapsed() > kFillWaitMs) {
            watch.stop();
            MenuRouter::instance().Quit();
        }
    });
    watch.start(1);
    Startup::Run(application);
    out << QStringLiteral("shown %1 filled %2 viewer %3\n")
               .arg(shown, 0, 'f', 3)
               .arg(filled < 0 ? QStringLiteral("-") : QString::number(filled, 'f', 3))
               .arg(held);
    out << QStringLiteral("statement %1\n").arg(statement);
    return 0;
}

struct Start {
    double shown = -1;
    double filled = -1;
    // The statement the viewer was filled with.
    QString statement;
};

Start RunStart(const QString &home, int count)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // No session bus: a running copy of the program is left alone and answers nothing.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
    if (::geteuid() == 0)
        environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--start"), home, QString::number(count)});
    child.waitForFinished(120000);
    Start start;
    for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
        if (line.startsWith("statement "))
            start.statement = QString::fromUtf8(line.mid(10));
        if (!line.startsWith("shown "))
            continue;
        const QList<QByteArray> fields = line.split(' ');
        start.shown = fields.value(1).toDouble();
        start.filled = fields.value(3) == "-" ? -1 : fields.value(3).toDouble();
    }
    return start;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int RunAll()
{
    out << QStringLiteral("Start of the program, median of %1 starts, offscreen\n").arg(kStarts);
    for (const int count : {0, 10000, 100000}) {
        QTemporaryDir home;
        const QString folder = home.path() + QStringLiteral("/data/Sitemarq");
        QDir().mkpath(folder);
        QDir().mkpath(home.path() + QStringLiteral("/config"));
        QDir().mkpath(home.path() + QStringLiteral("/cache"));
        {
            DomainLibrary library;
            library.NewDB(QStringLiteral("Sitemarq Database"), FolderItem(folder));
            build(library, count);
        }
        ::sync();
        std::vector<double> shown;
        std::vector<double> filled;
        QString statement = QStringLiteral("SELECT * FROM Domains");
        for (int i = 0; i < kStarts; ++i) {
            const Start start = RunStart(home.path(), count);
            shown.push_back(start.shown);
            if (start.filled >= 0)
                filled.push_back(start.filled);
            if (!start.statement.isEmpty())
                statement = start.statement;
        }
        // The same columns the viewer read.
        const ChildRun sqlite = shell(folder + QStringLiteral("/Sitemarq Database"),
                                      QStringLiteral(".output /dev/null\n") + statement + QStringLiteral(";\n"),
                                      home.path());
        out << QStringLiteral("  %1 domains: window shown %2 s, viewer filled %3 | sqlite3 reads the rows in %4 s\n")
                   .arg(count, 6)
                   .arg(Median(shown), 0, 'f', 2)
                   .arg(filled.size() == shown.size() ? QString::number(Median(filled), 'f', 2) + QStringLiteral(" s")
                                                      : QStringLiteral("- (the viewer stays empty)"))
                   .arg(sqlite.seconds, 0, 'f', 3);
        out.flush();
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 4 && QByteArray(argv[1]) == "--start")
        return StartOnce(argc, argv, QByteArray(argv[3]).toInt());
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(SITEMARQ_VERSION));
    return RunAll();
}
