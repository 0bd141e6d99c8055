#pragma once

// What the benchmarks that open the main window share: a home of their own for each run, each
// size measured in a process of its own, and the median of repeated runs.

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace BenchProcess {

inline const QString kLibraryFile = QStringLiteral("Sitemarq Database");

inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

// The home of one run: the library in its data folder, the settings and the cache beside it; the
// XDG folders point into it while the run lasts.
struct Home {
    QTemporaryDir dir;
    QString folder() const { return dir.path() + QStringLiteral("/data/Sitemarq"); }
    QString database() const { return folder() + QLatin1Char('/') + kLibraryFile; }

    Home()
    {
        QDir().mkpath(folder());
        QDir().mkpath(dir.path() + QStringLiteral("/config"));
        QDir().mkpath(dir.path() + QStringLiteral("/cache"));
        qputenv("HOME", dir.path().toLocal8Bit());
        qputenv("XDG_DATA_HOME", (dir.path() + QStringLiteral("/data")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (dir.path() + QStringLiteral("/config")).toLocal8Bit());
        qputenv("XDG_CACHE_HOME", (dir.path() + QStringLiteral("/cache")).toLocal8Bit());
    }
};

// Before the application object is made: offscreen unless a platform is named, the web engine's
// sandbox off for root, and no session bus, so a running copy of the program is left alone.
inline void PrepareEnvironment()
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

// Runs a program (looked for on PATH unless `args` names it with its folder) with the arguments
// after its name, and waits until it ends. False when it could not be started.
inline bool RunAndWait(std::vector<QByteArray> args)
{
    std::vector<char *> childArguments;
    for (QByteArray &arg : args)
        childArguments.push_back(arg.data());
    childArguments.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, childArguments[0], nullptr, nullptr, childArguments.data(), environ) != 0)
        return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return true;
}

// Runs this program again for each size, one after the other, with the size as its argument, so
// that no size measures what another left in memory. False when a run could not be started.
inline bool RunSizesApart(const std::vector<const char *> &sizes)
{
    for (const char *size : sizes)
        if (!RunAndWait({QCoreApplication::applicationFilePath().toLocal8Bit(), QByteArray(size)}))
            return false;
    return true;
}

} // namespace BenchProcess
