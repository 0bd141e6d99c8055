/*
 * Keeps worker threads in a mutex-guarded list of weak pointers, which callers copy under the lock
 * and then use without it, so a long wait on one thread does not block Add.
 */
#include "app/WorkerThreads.h"

#include "app/SystemLog.h"

#include <QDeadlineTimer>
#include <QList>
#include <QMutex>
#include <QPointer>
#include <QThread>

namespace WorkerThreads {

namespace {
QMutex gMutex;
QList<QPointer<QThread>> gThreads;

QList<QPointer<QThread>> snapshot()
{
    QMutexLocker lock(&gMutex);
    gThreads.removeAll(nullptr);
    return gThreads;
}
} // namespace

void Add(QThread *thread)
{
    if (!thread)
        return;
    QMutexLocker lock(&gMutex);
    if (!gThreads.contains(thread))
        gThreads << thread;
}

int Count()
{
    return int(snapshot().size());
}

bool StopAll(int timeoutMs)
{
    const QList<QPointer<QThread>> threads = snapshot();
    // All are asked before the first wait, so they wind down side by side.
    for (const QPointer<QThread> &thread : threads) {
        if (thread && thread->isRunning()) {
            thread->requestInterruption();
            thread->quit();
        }
    }
    // One deadline covers all the waits: with 5000 ms, a first thread that takes 3000 leaves 2000
    // for the rest.
    const QDeadlineTimer deadline(timeoutMs);
    bool allEnded = true;
    for (const QPointer<QThread> &thread : threads) {
        if (!thread || thread->wait(deadline))
            continue;
        allEnded = false;
        SystemLog::Write(QStringLiteral("Quit: the worker thread ") + thread->objectName()
                         + QStringLiteral(" did not stop in time."));
    }
    return allEnded;
}

} // namespace WorkerThreads
