#include "mainwindow/WaitingWrites.h"

#include "database/cDB.h"

#include <QPointer>
#include <QScopeGuard>

#include <utility>

WaitingWrites::WaitingWrites(std::function<cDB *()> library, QObject *parent)
    : QObject(parent), mLibrary(std::move(library))
{
}

bool WaitingWrites::held() const
{
    const cDB *library = mLibrary();
    return library && library->TransactionHeld();
}

bool WaitingWrites::WaitIfHeld(std::function<void()> write, const QString &what)
{
    // A write released from the queue stores itself now, unless the library is held again.
    const bool behindOthers = !mReleasing && !mWaiting.isEmpty();
    if (!behindOthers && !held())
        return false;
    mWaiting.append({std::move(write), what});
    watch();
    return true;
}

void WaitingWrites::watch()
{
    if (mWatching)
        return;
    cDB *library = mLibrary();
    if (!library)
        return;
    mWatching = true;
    library->WhenFree([queue = QPointer<WaitingWrites>(this)] {
        if (!queue)
            return;
        queue->mWatching = false;
        queue->Release();
    });
}

void WaitingWrites::Release()
{
    // A write stored from here that tells a failure lets events run; writes arriving then wait
    // behind the rest, and the loop below goes on once the message is answered.
    if (mReleasing)
        return;
    while (!mWaiting.isEmpty()) {
        if (held()) {
            watch();
            return;
        }
        const Write write = mWaiting.takeFirst();
        mReleasing = true;
        const auto done = qScopeGuard([this] { mReleasing = false; });
        write.store();
    }
}

QStringList WaitingWrites::StoreBeforeClose()
{
    Release();
    QStringList lost;
    for (const Write &write : std::as_const(mWaiting))
        lost << write.what;
    mWaiting.clear();
    return lost;
}
